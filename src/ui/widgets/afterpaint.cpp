/*
 * Runs a callback once, after a window's next paint or after a time limit, whichever comes first,
 * through a helper object that the window owns.
 */
#include "ui/widgets/afterpaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace brindle {

namespace {

class PaintWatch : public QObject {
  public:
    PaintWatch(QWidget& window, std::function<void()> then, int fallbackMs)
        : QObject(&window), m_then(std::move(then)) {
        window.installEventFilter(this);
        QTimer::singleShot(fallbackMs, this, &PaintWatch::run);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Queued: the paint is still going on, and what runs next would hold back its flush.
        if (event->type() == QEvent::Paint && !m_due) {
            m_due = true;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, &PaintWatch::run);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void run() {
        // Both timers may get here; the first run empties m_then, so the second does nothing.
        if (!m_then)
            return;
        // The callback is moved out and the deletion queued beforehand, because the callback may
        // destroy the window and this object with it.
        const std::function<void()> then = std::move(m_then);
        m_then = nullptr;
        deleteLater();
        then();
    }

    std::function<void()> m_then;
    bool m_due = false;
};

} // namespace

void AfterNextPaint(QWidget& window, std::function<void()> then, int fallbackMs) {
    new PaintWatch(window, std::move(then), fallbackMs);
}

} // namespace brindle
