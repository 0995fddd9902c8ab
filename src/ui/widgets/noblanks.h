#pragma once

#include <QValidator>

namespace brindle {

// A blank in a token box would split one class-line token into two and shift the rest, so
// these boxes drop blanks as they are typed or pasted.
class NoBlanksValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        for (int i = input.size() - 1; i >= 0; --i)
            if (input[i].isSpace()) {
                input.remove(i, 1);
                if (i < pos)
                    --pos;
            }
        return Acceptable;
    }
};

} // namespace brindle
