#pragma once

#include <QFrame>
#include <string>

class QLabel;

namespace brindle {

// The white strip above the panels naming what is being edited.
class ToolBar : public QFrame {
    Q_OBJECT
  public:
    explicit ToolBar(QWidget* parent = nullptr);

    void SetToolBar(const std::string& newCaption, int captionImage,
                    const std::string& secondaryData);
    void SetModifying(int team, int cls);
    // A null pixmap clears the model picture.
    void setPedPicture(const QPixmap& picture);

    QString caption() const;
    QString secondary() const;
    int image() const { return m_image; }
    bool hasPedPicture() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Caption and secondary line side by side where both fit, else one above the other.
    void layOutTexts();

    QString m_caption = "No Data";
    QString m_secondary = "No Data";
    QLabel* m_toolCaption;
    QLabel* m_toolImage;
    QLabel* m_lblModifying;
    QLabel* m_pedImg;
    int m_image = 0;
};

} // namespace brindle
