/*
 * Shows a pedestrian model's picture above a list of catalogue entries and sends the user's choice
 * of an entry on as a class edit. Two paths meet in lstPedsClick(): the list's row signal, which
 * goes on to write the model number, and SelectModelEntry(), which fills the panel with that
 * signal blocked and so writes nothing. From there ShowModel() loads the picture, or a note saying
 * why there is none, and tells listeners. The entries must be set before a model is selected,
 * because the number is looked up in them.
 */
#include "ui/classes/modelpanel.h"

#include "core/edit/classline.h"
#include "core/edit/edithistory.h"
#include "core/platform/datafolder.h"
#include "core/platform/paths.h"
#include "core/text/textfile.h"
#include "core/text/textutil.h"
#include "ui/classes/classpaneledits.h"
#include "ui/widgets/picture.h"
#include "ui/widgets/qtext.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>

namespace brindle {

namespace {

// White text on a dark band as wide as the text: readable on light and dark pictures alike.
class BandedLabel : public QLabel {
  public:
    BandedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

  protected:
    // The band is painted before the base class draws the text, or it would cover it. It is 3
    // pixels wider than the text and partly see-through (alpha 170 of 255), and an empty label
    // gets no band.
    void paintEvent(QPaintEvent* event) override {
        if (!text().isEmpty()) {
            QPainter p(this);
            const int width = fontMetrics().horizontalAdvance(text()) + 3;
            p.fillRect(QRect(0, 0, width, height()), QColor(0, 0, 0, 170));
        }
        QLabel::paintEvent(event);
    }
};

} // namespace

// The number is used without padding, so model 7 gives "images", then "7.jpg", under the folder
// that DataFolderFor() picks.
std::string ModelPicturePath(const std::string& programFolder, std::int32_t number) {
    return DataFolderFor(programFolder, "images", FolderExists) + PathSeparator + "images" +
           PathSeparator + std::to_string(number) + ".jpg";
}

std::string WeaponPicturePath(const std::string& programFolder, std::int32_t number) {
    return DataFolderFor(programFolder, "images", FolderExists) + PathSeparator + "images" +
           PathSeparator + "weapons" + PathSeparator + std::to_string(number) + ".jpg";
}

ModelPanel::ModelPanel(std::string programFolder, QWidget* parent)
    : QFrame(parent), m_programFolder(std::move(programFolder)) {
    setObjectName("DISPLAY2");
    setFrameShape(QFrame::StyledPanel);

    // The picture is drawn unscaled from its top-left; the panel shows it from (152, 88) on.
    picPed = new QLabel(this);
    picPed->setObjectName("picPed");
    // The negative offset hides the left 152 and top 88 pixels, so the right and bottom edges both
    // fall at 353 in the panel (505 - 152 and 441 - 88).
    picPed->setGeometry(-152, -88, 505, 441);
    picPed->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picPed->setStyleSheet("background: black;");

    pedIDStatus = new BandedLabel("No Data", picPed);
    pedIDStatus->setObjectName("pedIDStatus");
    // Placed in the picture's coordinates: (160, 424) there is (8, 336) in the panel, just below
    // the note's area, which ends at 328.
    pedIDStatus->setGeometry(160, 424, 329, 14);
    pedIDStatus->setStyleSheet("color: white; background: transparent;");
    QFont small("Arial");
    small.setPointSizeF(6.75);
    pedIDStatus->setFont(small);

    // Where the picture shows, in the part of picPed the panel does not cut off.
    pictureNote = new QLabel(this);
    pictureNote->setObjectName("pictureNote");
    pictureNote->setGeometry(8, 8, 329, 320);
    pictureNote->setAlignment(Qt::AlignCenter);
    pictureNote->setWordWrap(true);
    pictureNote->setStyleSheet("color: #d0d0d0; background: transparent;");
    QFont noteFont("Arial");
    noteFont.setPointSizeF(11);
    noteFont.setBold(true);
    pictureNote->setFont(noteFont);
    // The note lies over the picture label, so mouse events are let through to what is beneath it.
    pictureNote->setAttribute(Qt::WA_TransparentForMouseEvents);
    pictureNote->hide();

    lstPeds = new QListWidget(this);
    lstPeds->setObjectName("lstPeds");
    // Shorter than the catalogue's 158 pixels: the class line fits below it.
    lstPeds->setGeometry(8, 360, 329, 130);
    lstPeds->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont bold("Arial");
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    lstPeds->setFont(bold);
    // Filling the panel selects with this signal blocked: what arrives here is the user's.
    connect(lstPeds, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0)
            return;
        // The picture is shown first, then the number is written. An entry without a number, or a
        // panel without edits attached, changes nothing in the file.
        const std::optional<std::int32_t> number = lstPedsClick();
        if (number && m_edits)
            m_edits->edit(ClassField.ModelId, std::to_string(*number), "Model",
                          MergeIdOf(MergeId::ClassModel));
    });

    classLine = new ClassLineBox(this);
    classLine->setGeometry(8, 497, 329, 23);
}

// Without edits the panel still shows models but writes nothing and emits no modifyingChanged. The
// line box stays as it is until the next lineChanged.
void ModelPanel::setClassEdits(ClassEdits* edits) {
    m_edits = edits;
    if (edits)
        connect(edits, &ClassEdits::lineChanged, classLine, &ClassLineBox::setLine);
}

void ModelPanel::setEntries(const std::vector<std::string>& entries) {
    m_entries = entries;
    // Clearing and refilling can move the current row, which would otherwise pass for the user's
    // choice and be written to the class.
    QSignalBlocker block(lstPeds);
    lstPeds->clear();
    for (const std::string& entry : entries)
        lstPeds->addItem(Q(entry));
}

void ModelPanel::SelectModelEntry(std::optional<std::int32_t> number) {
    if (!number) {
        QSignalBlocker block(lstPeds);
        // Qt keeps the current row and the selection apart, so both are cleared.
        lstPeds->setCurrentRow(-1);
        lstPeds->clearSelection();
        pedIDStatus->setText("No Data");
        showNoPicture("No model number in the class line");
        return;
    }
    auto index = FindModelEntry(m_entries, *number);
    if (!index) {
        // Another model's entry and picture would pass for this class's.
        QSignalBlocker block(lstPeds);
        lstPeds->setCurrentRow(-1);
        lstPeds->clearSelection();
        pedIDStatus->setText("Pedestrian: " + Q(FormatZeroHash(*number)));
        showNoPicture(QString("Model %1 is not in the catalogue").arg(*number));
        return;
    }
    {
        // Blocked for this one call: the row handler would write the number back as an edit while
        // the panel is only being filled.
        QSignalBlocker block(lstPeds);
        lstPeds->setCurrentRow(static_cast<int>(*index));
    }
    lstPeds->scrollToItem(lstPeds->currentItem());
    // Called directly because the signal was blocked; it also refreshes the picture when the row
    // was already current. The returned number is dropped, so no edit follows.
    lstPedsClick();
}

std::optional<std::int32_t> ModelPanel::lstPedsClick() {
    const int row = lstPeds->currentRow();
    // List rows and m_entries run in step, as setEntries() adds one item for each entry in order.
    // A row of -1 means nothing is chosen.
    if (row < 0 || static_cast<std::size_t>(row) >= m_entries.size())
        return std::nullopt;
    auto number = ModelEntryNumber(m_entries[static_cast<std::size_t>(row)]);
    if (!number)
        return std::nullopt; // an entry without a number stands for no model
    ShowModel(*number);
    return number;
}

void ModelPanel::ShowModel(std::int32_t number) {
    // The team and class come from the edits' selection, so there is nothing to announce without
    // them.
    if (m_edits)
        emit modifyingChanged(m_edits->selection().team, m_edits->selection().cls);
    pedIDStatus->setText("Pedestrian: " + Q(FormatZeroHash(number)));
    const QPixmap picture =
        LoadCataloguePicture(PathQ(ModelPicturePath(m_programFolder, number)), devicePixelRatioF());
    if (picture.isNull())
        showNoPicture(QString("Model %1: no picture").arg(number));
    else
        showPicture(picture);
    // Sent in both cases: a null picture tells listeners to stop showing the previous model's.
    emit pictureShown(picture);
}

void ModelPanel::showPicture(const QPixmap& picture) {
    picPed->setPixmap(picture);
    pictureNote->hide();
}

void ModelPanel::showNoPicture(const QString& why) {
    // An empty pixmap removes the last model's picture, leaving the label's black background
    // behind the pale note.
    picPed->setPixmap(QPixmap());
    pictureNote->setText(why);
    pictureNote->show();
}

} // namespace brindle
