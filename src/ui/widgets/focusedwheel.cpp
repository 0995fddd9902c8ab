#include "ui/widgets/focusedwheel.h"

#include <QEvent>
#include <QWidget>

namespace brindle {

namespace {

class FocusedWheelFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || static_cast<QWidget*>(watched)->hasFocus())
            return false;
        // Ignored and filtered: Qt hands a wheel nobody accepted to the parent.
        event->ignore();
        return true;
    }
};

} // namespace

void TakeWheelOnlyWhenFocused(QWidget* widget) {
    // WheelFocus, the drop-down's default, would give the focus to the first wheel turn.
    widget->setFocusPolicy(Qt::StrongFocus);
    widget->installEventFilter(new FocusedWheelFilter(widget));
}

} // namespace brindle
