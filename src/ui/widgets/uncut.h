#pragma once

// Qt's line edit cuts what it holds at 32,767 characters; a value of the file may be longer, so
// every box that shows one takes any length.

#include <QLineEdit>
#include <limits>

namespace brindle {

inline QLineEdit* Uncut(QLineEdit* box) {
    box->setMaxLength(std::numeric_limits<int>::max());
    return box;
}

} // namespace brindle
