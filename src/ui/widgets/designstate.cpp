/*
 * Takes a snapshot of the controls below a widget and later puts it back. take walks all
 * descendants, skips those that belong to another control, and stores for the rest the place,
 * hidden state and style, plus text, check or picture by type. restore goes through the same list
 * and changes nothing in the snapshot, so it can be repeated.
 */
#include "ui/widgets/designstate.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace brindle {

namespace {

// The parts a control lays out itself (a box's eye button, a list's scroll bars) are the
// control's own business.
bool InsideAControl(const QWidget& root, const QWidget* w) {
    // The walk stops before root, so a root that is itself a scroll area does not rule out its
    // children. A label inside a nested scroll area is skipped, while the scroll area itself is
    // kept.
    for (const QWidget* up = w->parentWidget(); up && up != &root; up = up->parentWidget())
        if (qobject_cast<const QLineEdit*>(up) || qobject_cast<const QAbstractButton*>(up) ||
            qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractSpinBox*>(up) ||
            qobject_cast<const QAbstractScrollArea*>(up))
            return true;
    return false;
}

} // namespace

void DesignState::take(QWidget& root) {
    m_controls.clear();
    for (QWidget* w : root.findChildren<QWidget*>()) {
        if (InsideAControl(root, w))
            continue;
        Control c;
        c.widget = w;
        c.geometry = w->geometry();
        // isHidden tells whether the control itself is hidden; isVisible would also be false for
        // every control of a window not yet shown.
        c.hidden = w->isHidden();
        c.styleSheet = w->styleSheet();
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            c.text = edit->text();
        else if (auto* label = qobject_cast<QLabel*>(w)) {
            c.palette = label->palette();
            if (!label->pixmap().isNull())
                c.pixmap = label->pixmap();
            else
                c.text = label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w);
                   button && button->isCheckable())
            c.checked = button->isChecked();
        m_controls.push_back(std::move(c));
    }
    m_taken = true;
}

void DesignState::restore() const {
    for (const Control& c : m_controls) {
        QWidget* w = c.widget;
        // The pointer turns null when a control is deleted after take, and its entry is then
        // passed over.
        if (!w)
            continue;
        // Lasts to the end of this pass of the loop and silences this control only.
        const QSignalBlocker block(w);
        if (w->styleSheet() != c.styleSheet)
            w->setStyleSheet(c.styleSheet);
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && c.text)
            edit->setText(*c.text);
        else if (auto* label = qobject_cast<QLabel*>(w)) {
            // A label holds either a picture or a text, and setting one drops the other, so only
            // the kind that was stored is put back.
            if (c.pixmap)
                label->setPixmap(*c.pixmap);
            else if (c.text)
                label->setText(*c.text);
            if (c.palette)
                label->setPalette(*c.palette);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && c.checked) {
            // An exclusive pair refuses to clear its checked button; a design with neither
            // checked must come back as it was.
            QButtonGroup* group = button->group();
            const bool groupExclusive = group && group->exclusive();
            const bool autoExclusive = button->autoExclusive();
            if (groupExclusive)
                group->setExclusive(false);
            button->setAutoExclusive(false);
            button->setChecked(*c.checked);
            button->setAutoExclusive(autoExclusive);
            if (groupExclusive)
                group->setExclusive(true);
        }
        w->setGeometry(c.geometry);
        w->setHidden(c.hidden);
    }
}

} // namespace brindle
