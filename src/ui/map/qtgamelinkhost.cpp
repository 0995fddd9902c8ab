#include "ui/map/qtgamelinkhost.h"

#include "ui/map/mapwindow.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>

namespace brindle {

void QtGameLinkHost::DEBG(const std::string& what) {
    m_map.DEBG(what);
}

void QtGameLinkHost::letEventsRun() {
    QCoreApplication::processEvents();
}

void QtGameLinkHost::waitForEvents(int milliseconds) {
    // processEvents with a time limit returns as soon as nothing is pending, which would make
    // every wait spin a core: a local loop sleeps until an event or the timer comes.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

KeyStateTracker::KeyStateTracker(QObject* parent) : QObject(parent) {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

bool KeyStateTracker::held(int virtualKey) const {
    if (virtualKey == Key::Control)
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    return m_down.count(virtualKey) > 0;
}

bool KeyStateTracker::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Letters share their virtual-key codes with their upper-case characters.
        const int code = key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z ? key->key() : 0;
        if (code != 0 && !key->isAutoRepeat()) {
            if (type == QEvent::KeyPress)
                m_down.insert(code);
            else
                m_down.erase(code);
        }
    } else if (type == QEvent::ApplicationDeactivate) {
        m_down.clear(); // keys released elsewhere are never seen
    }
    return QObject::eventFilter(watched, event);
}

} // namespace brindle
