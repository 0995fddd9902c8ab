// The yardstick for start-up: a bare Qt Widgets window with a menu bar and a tree view, at
// the size of Brindle's first screen. bench_startup starts it beside brindle.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QTreeView>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Bare Qt Widgets window");
    QMenu* file = window.menuBar()->addMenu("&File");
    file->addAction("&Open");
    file->addSeparator();
    file->addAction("&Quit", &app, &QCoreApplication::quit);
    window.menuBar()->addMenu("&Edit")->addAction("&Undo");
    window.menuBar()->addAction("&About");

    QStandardItemModel model;
    model.appendRow(new QStandardItem("Item"));
    auto* tree = new QTreeView(&window);
    tree->setModel(&model);
    window.setCentralWidget(tree);
    window.resize(545, 94); // 8175 x 1410 twips, Brindle's compact window
    window.show();
    return app.exec();
}
