#pragma once

// Shared by the benchmarks that need a Qt application: offscreen unless told otherwise, and
// without the offscreen platform's notes on what it cannot do (raise, size hints), which are
// expected here and would bury the results; the parts of a main window; Google Benchmark's
// main around a QApplication.

#include "core/ini/configtree.h"
#include "core/ini/servermodel.h"
#include "fakes/fixedclock.h"
#include "fakes/scripteddialogs.h"
#include "ui/app/mainwindow.h"
#include "ui/app/program.h"
#include "ui/classes/showmewindow.h"
#include "ui/map/mapwindow.h"

#include <QApplication>
#include <QByteArray>
#include <QMouseEvent>
#include <QString>
#include <QWindow>
#include <QtGlobal>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>

namespace brindle::bench {

// Shows a window and lets it be exposed; false when the platform never exposed it.
inline bool ShowAndWait(QWidget& window) {
    window.show();
    for (int i = 0; i < 100 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    return window.windowHandle() && window.windowHandle()->isExposed();
}

// A mouse event as the platform delivers one, at a point that may lie between pixels.
inline void SendMouse(QWidget& w, QEvent::Type type, QPointF at, Qt::MouseButton button,
                      Qt::MouseButtons held) {
    QMouseEvent event(type, at, w.mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}

inline void QuietOffscreen(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (type == QtWarningMsg && message.startsWith("This plugin does not support"))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Call before the application object exists.
inline void PrepareQtBenchmark() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietOffscreen);
}

// A program that only reads, over the program folder: the build puts peds.txt and weapons.txt
// beside the executables.
struct WindowParts {
    ScriptedDialogs dialogs;
    FixedClock clock;
    std::unique_ptr<Program> program;

    MainWindow& makeWindow() {
        const ProgramSeams seams{dialogs,
                                 clock,
                                 QCoreApplication::applicationDirPath().toStdString(),
                                 std::string("."),
                                 nullptr,
                                 nullptr,
                                 false};
        program = std::make_unique<Program>(seams);
        return program->window();
    }
};

// Google Benchmark's main with a QApplication around the run. `prepare` runs once the
// application exists; false stops before any benchmark.
template <typename Prepare> int RunQtBenchmarks(int argc, char** argv, Prepare prepare) {
    PrepareQtBenchmark();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QApplication app(argc, argv);
    if (!prepare())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

inline int RunQtBenchmarks(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv, [] { return true; });
}

} // namespace brindle::bench
