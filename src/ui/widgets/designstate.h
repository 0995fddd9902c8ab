#pragma once

// What a panel's controls show before anything is read into them: box texts, checked
// buttons, label texts and styles, hidden controls and places. A read starts from it, so the
// same file always shows the same panel, whatever file was read before.

#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

namespace brindle {

class DesignState {
  public:
    // Remembers every control below `root`, not `root` itself.
    void take(QWidget& root);
    bool taken() const { return m_taken; }
    // Puts every remembered control back without raising its change or click handlers.
    void restore() const;

  private:
    struct Control {
        QPointer<QWidget> widget;
        QRect geometry;
        bool hidden = false;
        QString styleSheet;
        std::optional<QString> text; // a line edit's or a label's
        std::optional<bool> checked; // a checkable button's
        std::optional<QPalette> palette;
        std::optional<QPixmap> pixmap; // a label showing a picture instead of a text
    };
    std::vector<Control> m_controls;
    bool m_taken = false;
};

} // namespace brindle
