#pragma once

// The "World Boundaries" window. This holds its frame and its game-link log; the map, the
// rectangle and its numbers are drawn here too once the map arrives.

#include <QWidget>
#include <string>

class QPlainTextEdit;
class QLineEdit;
class QLabel;

namespace brindle {

class MapWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MapWindow(QWidget* parent = nullptr);

    // Places the rectangle of an INI's worldbounds value.
    void ArrangeTests(const std::string& worldBounds);
    // Appends a line to the game-link log ("showme debug").
    void DEBG(const std::string& what);

    const std::string& lastWorldBounds() const { return m_worldBounds; }
    QString debugText() const;

  signals:
    // Closing the map window ends the program.
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    std::string m_worldBounds;
    QLineEdit* m_boundsLine;
    QPlainTextEdit* m_debug;
};

} // namespace brindle
