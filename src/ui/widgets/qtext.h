#pragma once

// The core speaks 8-bit text (the INI's code page); the window speaks QString.

#include <QDir>
#include <QFile>
#include <QString>
#include <string>

namespace brindle {

inline QString Q(const std::string& latin1) {
    return QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size()));
}

inline std::string S(const QString& text) {
    QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Paths are not text: they keep their bytes from the command line or a dialog to the file
// system and back. Linux names files in bytes that Qt decodes as UTF-8 whatever the locale;
// Windows in UTF-16, which the core holds as UTF-8 and widens at each call. Never Latin-1.
// Qt's "/" becomes Windows' own separator there, so a path in a message reads as one path.
inline std::string PathS(const QString& path) {
#ifdef Q_OS_WIN
    const QByteArray bytes = QDir::toNativeSeparators(path).toUtf8();
#else
    const QByteArray bytes = QFile::encodeName(path);
#endif
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A path as the user sees it; a byte that is not UTF-8 shows as U+FFFD.
inline QString PathQ(const std::string& path) {
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
#ifdef Q_OS_WIN
    return QString::fromUtf8(bytes);
#else
    return QFile::decodeName(bytes);
#endif
}

} // namespace brindle
