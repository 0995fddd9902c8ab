#pragma once

// The general panels' frames: a thin rounded grey border with a bold caption set into it at
// the top left. Drawn here rather than by a style sheet: a sheet on a panel puts every control
// in it under the sheet's style, which makes the panel slower to build and to style.

#include <QGroupBox>

namespace brindle {

class FramedGroup : public QGroupBox {
    Q_OBJECT
  public:
    FramedGroup(const QString& title, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace brindle
