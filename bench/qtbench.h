#pragma once

// Shared by the benchmarks that need a Qt application: offscreen unless told otherwise, and
// without the offscreen platform's notes on what it cannot do (raise, size hints), which are
// expected here and would bury the results.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>

namespace brindle::bench {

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

} // namespace brindle::bench
