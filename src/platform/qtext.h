#pragma once

// The core speaks 8-bit text (the INI's code page); the window speaks QString.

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

// A path from a dialog or the command line, in the system's file-name encoding.
inline std::string PathS(const QString& path) {
    QByteArray bytes = path.toLocal8Bit();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

inline QString PathQ(const std::string& path) {
    return QString::fromLocal8Bit(path.c_str());
}

} // namespace brindle
