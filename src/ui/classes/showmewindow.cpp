#include "ui/classes/showmewindow.h"

#include "ui/widgets/noblanks.h"
#include "ui/widgets/uncut.h"

#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>

namespace brindle {

namespace {
QFont Font(const char* family, double points, bool bold) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
} // namespace

ShowMeWindow::ShowMeWindow(QWidget* parent)
    // A title hint without buttons is what gives a sizable frame under X11 window managers;
    // the title itself stays empty.
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("Form1");
    // Blank, not empty: for an empty title the window manager is shown the program's name.
    setWindowTitle(" ");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128));
    p.setColor(QPalette::WindowText, Qt::black); // readable on the grey in any desktop scheme
    setPalette(p);
    setFont(Font("Arial", 8, false));
    resize(301, 568);
}

const std::array<QLineEdit*, 3>& ShowMeWindow::coords() {
    buildControls();
    return m_coords;
}

void ShowMeWindow::buildControls() {
    if (m_built)
        return;
    m_built = true;
    buildHeading();
    auto* picture = new QWidget(this);
    picture->setObjectName("Picture1");
    picture->setGeometry(0, 88, 305, 441);
    const char* axes[] = {"X", "Y", "Z"};
    const char* colours[] = {"#ff0000", "#00c000", "#0000ff"};
    const int lefts[] = {16, 104, 192};
    for (int i = 0; i < 3; ++i)
        m_coords[static_cast<std::size_t>(i)] =
            buildCoordRow(*picture, i, axes[i], colours[i], lefts[i]);
    buildActions(*picture);
    fitHeading();
    // Made while shown, children show only when told.
    if (isVisible())
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->show();
}

void ShowMeWindow::showEvent(QShowEvent* event) {
    // Shown to be seen (not for the undrawn moment at start): with its controls.
    if (updatesEnabled())
        buildControls();
    QWidget::showEvent(event);
}

void ShowMeWindow::buildHeading() {
    auto* band = new QLabel(this);
    band->setObjectName("Label2");
    band->setGeometry(-8, 56, 321, 33);
    band->setStyleSheet("background: white; border: 1px solid #404040;");
    m_band = band;
    auto* heading = new QLabel("ShowMe", this);
    heading->setObjectName("Label4");
    heading->setGeometry(0, 56, 297, 33);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFont(Font("Arial", 20.25, true));
    m_heading = heading;
}

QLineEdit* ShowMeWindow::buildCoordRow(QWidget& picture, int index, const char* axis,
                                       const char* colour, int left) {
    auto* head = new QLabel(axis, &picture);
    head->setObjectName(QString("Label1_%1").arg(index));
    head->setGeometry(left, 40, 89, 40);
    head->setAlignment(Qt::AlignCenter);
    head->setFont(Font("Arial", 24, true));
    head->setStyleSheet(QString("color: %1;").arg(colour));
    auto* box = new QLineEdit("0.0", &picture);
    box->setObjectName(QString("coord%1").arg(index));
    Uncut(box);
    box->setGeometry(left, 80, 89, 19);
    box->setAlignment(Qt::AlignCenter);
    box->setFont(Font("Arial", 8.25, true));
    // Its colour on its own ground: a dark desktop scheme would leave the blue unreadable.
    box->setStyleSheet(QString("color: %1; background: white;").arg(colour));
    box->setValidator(new NoBlanksValidator(box));
    return box;
}

void ShowMeWindow::buildActions(QWidget& picture) {
    auto* frame = new QGroupBox("I want to...", &picture);
    frame->setObjectName("Frame1");
    frame->setGeometry(16, 112, 265, 113);
    frame->setFont(Font("Arial", 8.25, true));
    // Both need the game's own position; they have no action here.
    auto* insert = new QPushButton("Insert my current ingame location", frame);
    insert->setObjectName("Command1");
    insert->setGeometry(8, 24, 249, 33);
    auto* teleport = new QPushButton("Teleport to inputted coordinates", frame);
    teleport->setObjectName("Command2");
    teleport->setGeometry(8, 64, 249, 33);

    auto* note = new QLabel("When specifying coordinates from the 2D map to your left, it is "
                            "required for the game to be open in order to calculate the Z "
                            "coordinate value. Quillmark, with your permission, does this "
                            "automatically.",
                            &picture);
    note->setObjectName("Label3");
    note->setGeometry(16, 240, 265, 64);
    note->setWordWrap(true);
    note->setFont(Font("Arial", 8.25, false));
    auto* calculate = new QRadioButton("Calculate Z from ingame", &picture);
    calculate->setObjectName("Option1");
    calculate->setGeometry(16, 304, 193, 17);
}

void ShowMeWindow::setOwner(QWidget& owner) {
    if (parentWidget() == &owner)
        return;
    disconnect(m_ownerGone);
    setParent(&owner, windowFlags()); // setParent would otherwise drop the window flags
    // Emitted before the owner deletes its children.
    m_ownerGone =
        connect(&owner, &QObject::destroyed, this, [this] { setParent(nullptr, windowFlags()); });
}

void ShowMeWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitHeading();
}

void ShowMeWindow::fitHeading() {
    if (!m_band)
        return;
    m_band->resize(std::max(321, width() + 20), m_band->height());
    m_heading->resize(std::max(297, width() - 4), m_heading->height());
}

void ShowMeWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return; // minimised: the window system keeps the window
    // Not from inside the hide: Qt is still working on the window.
    QTimer::singleShot(0, this, [this] {
        if (isHidden() && testAttribute(Qt::WA_WState_Created))
            destroy();
    });
}

void DockForm1(ShowMeWindow& showMe, QWidget& mainWindow, bool spawnPanelVisible,
               const DockPlace& place) {
    if (!spawnPanelVisible) {
        if (showMe.isVisible())
            showMe.hide();
        return;
    }
    // Only here: taking it over during start-up left the main window unmapped under openbox
    // now and then.
    showMe.setOwner(mainWindow);
    if (showMe.isHidden())
        showMe.show(); // with its controls: drawn from now on, it makes them as it shows
    // Outer edges meet: ShowMeWindow's frame starts where the main window's frame ends.
    const QRect frame = mainWindow.frameGeometry();
    const int decoration = showMe.frameGeometry().height() - showMe.height();
    const QSize formFrame(showMe.frameGeometry().width(), frame.height());
    const QPoint target =
        place ? place(frame, formFrame) : QPoint(frame.x() + frame.width(), frame.y());
    showMe.move(target);
    // Platforms differ on whether move() places the frame or the client area: correct by
    // what the frame ended up at.
    const QPoint off = showMe.frameGeometry().topLeft() - target;
    if (!off.isNull())
        showMe.move(target - off);
    showMe.resize(showMe.width(), frame.height() - decoration);
}

} // namespace brindle
