/*
 * Shows one vehicle line of the document and writes the user's changes back one token at a time.
 * showVehicle stores the index and fill reads that line into the widgets, while modelChosen and
 * boxEdited go the other way through setVehicleField. Two flags keep the directions apart:
 * m_filling stops a row set by the panel from counting as a choice, and m_editing stops
 * documentChanged from refilling in the middle of the panel's own edit. The document may be null,
 * and then the panel is built but shows no vehicle.
 */
#include "ui/vehicles/vehiclepanel.h"

#include "core/edit/classline.h"
#include "core/edit/serverdocument.h"
#include "core/ini/treebuild.h"
#include "core/platform/datafolder.h"
#include "core/platform/paths.h"
#include "core/text/textfile.h"
#include "core/text/textutil.h"
#include "ui/widgets/picture.h"
#include "ui/widgets/qtext.h"
#include "ui/widgets/uncut.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>

namespace brindle {
namespace {

constexpr std::array<const char*, 6> BoxNames = {"X", "Y", "Z", "Angle", "Colour 1", "Colour 2"};
// Offset 6, one past the last box, has to land exactly on GeneralBox. A seventh name without a
// matching change to the merge ids stops the build instead of sharing an id with another field.
static_assert(MergeIdOf(MergeId::VehicleBox, BoxNames.size()) == MergeIdOf(MergeId::GeneralBox),
              "a merge id for each box");
constexpr std::array<const char*, 6> BoxTips = {
    "Where the vehicle stands: west to east",
    "Where the vehicle stands: south to north",
    "Where the vehicle stands: height",
    "Which way the vehicle faces, in degrees",
    "The first colour's number; -1 for a random colour",
    "The second colour's number; -1 for a random colour"};

// Indexes count from 0 and captions from 1, so index 6 is formatted as 7.
std::string VehicleCaption(std::size_t index) {
    return "Vehicle " + FormatZeroHash(static_cast<std::int64_t>(index + 1));
}

} // namespace

std::string VehiclePicturePath(const std::string& programFolder, std::int32_t model) {
    return DataFolderFor(programFolder, "images", FolderExists) + PathSeparator + "images" +
           PathSeparator + "vehicles" + PathSeparator + std::to_string(model) + ".jpg";
}

VehiclePanel::VehiclePanel(ServerDocument* document, std::string programFolder, QWidget* parent)
    : QFrame(parent), m_document(document), m_programFolder(std::move(programFolder)) {
    setObjectName("vehiclePanel");
    setFrameShape(QFrame::StyledPanel);

    picture = new QLabel(this);
    picture->setObjectName("vehiclePicture");
    picture->setGeometry(8, 8, 176, 110);
    picture->setAlignment(Qt::AlignCenter);
    picture->setStyleSheet("background: #202020; color: white;");

    caption = new QLabel(this);
    caption->setObjectName("vehicleCaption");
    caption->setGeometry(192, 8, 150, 110);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    caption->setWordWrap(true);
    QFont bold = caption->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    caption->setFont(bold);

    models = new QListWidget(this);
    models->setObjectName("vehicleModels");
    models->setGeometry(8, 124, 337, 150);
    models->setIconSize(QSize(48, 30));
    models->setToolTip("The vehicle's model");
    connect(models, &QListWidget::currentRowChanged, this, &VehiclePanel::modelChosen);

    // Boxes 0 to 2 fill the left column and 3 to 5 the right. Box 4 gets column 1 and row 1: its
    // label stands at x 180, y 312 and its box at x 244.
    for (int i = 0; i < 6; ++i) {
        const int column = i < 3 ? 0 : 1;
        const int row = i % 3;
        auto* label = new QLabel(QString(BoxNames[static_cast<std::size_t>(i)]) + ":", this);
        label->setGeometry(8 + column * 172, 284 + row * 28, 62, 22);
        QLineEdit* box = new QLineEdit(this);
        box->setObjectName(QString("vehicleBox%1").arg(i));
        Uncut(box);
        box->setGeometry(72 + column * 172, 284 + row * 28, 100, 22);
        box->setToolTip(BoxTips[static_cast<std::size_t>(i)]);
        label->setBuddy(box);
        boxes[static_cast<std::size_t>(i)] = box;
        // textEdited: only what the user types is an edit, never what the panel shows.
        connect(box, &QLineEdit::textEdited, this,
                [this, i](const QString& text) { boxEdited(i, text); });
    }

    line = new QLineEdit(this);
    line->setObjectName("vehicleLine");
    Uncut(line);
    line->setGeometry(8, 372, 337, 22);
    line->setReadOnly(true);
    line->setToolTip("The vehicle line as it now stands in the file");

    if (m_document) {
        m_subscription =
            m_document->addObserver([this](const DocumentChange& c) { documentChanged(c); });
        // The signal is application-wide, so a focus move outside this panel ends the typing too.
        // Passing this as context drops the connection when the panel is destroyed.
        connect(qApp, &QApplication::focusChanged, this, [this] {
            if (m_document)
                m_document->endTyping();
        });
    }
}

void VehiclePanel::showVehicle(std::size_t index) {
    // The catalogue's pictures are read when a vehicle is first shown, not with the window.
    if (models->count() == 0) {
        m_filling = true;
        // List rows follow the catalogue's order, and fill finds a row by subtracting
        // FirstVehicleModel from the id. The catalogue therefore has to stay sorted and without
        // gaps, or the wrong row is selected.
        for (const VehicleModel& model : VehicleModels()) {
            auto* item =
                new QListWidgetItem(QString("%1 - %2").arg(model.id).arg(Q(model.name)), models);
            // modelChosen reads the id back from here, not from the row or the shown text.
            item->setData(Qt::UserRole, model.id);
            const QPixmap pixmap = LoadCataloguePicture(
                PathQ(VehiclePicturePath(m_programFolder, model.id)), devicePixelRatioF());
            if (!pixmap.isNull())
                item->setIcon(QIcon(pixmap));
        }
        m_filling = false;
    }
    m_index = index;
    fill();
}

// Rereads everything from the document, so it can be called at any time. With no document, no
// index or no such line, text stays empty: the boxes and the list are disabled and the caption
// says so.
void VehiclePanel::fill() {
    std::optional<std::string> text;
    if (m_document && m_index)
        text = m_document->ini().vehicleLine(*m_index);
    const std::vector<std::string> tokens = VehicleTokens(text.value_or(""));
    // A line may have fewer tokens than there are boxes; the missing ones read as empty.
    auto token = [&tokens](std::size_t i) { return i < tokens.size() ? tokens[i] : std::string(); };

    m_filling = true;
    const std::int32_t model = RoundToInt32Or0(Val(token(0)));
    const std::string name = VehicleModelName(model);
    // A line whose model has no catalogue name still shows its first token as written, so the user
    // sees what the file holds.
    caption->setText(text ? Q(VehicleCaption(*m_index)) + "\n" +
                                (name.empty() ? QString("model %1").arg(Q(token(0))) : Q(name))
                          : QString("No vehicle"));
    int row = -1;
    if (!name.empty())
        row = model - FirstVehicleModel;
    // Row -1 clears the current row for an unknown model. Setting a row raises currentRowChanged,
    // which modelChosen ignores while m_filling is set; without that, merely showing a vehicle
    // would edit it.
    models->setCurrentRow(row);
    if (row >= 0)
        models->scrollToItem(models->item(row));
    // Token 0 is the model, so box i shows token i + 1: box 3, the angle, shows token 4.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        boxes[i]->setEnabled(text.has_value());
        // A box the user is typing in keeps its text and cursor: the file has it already.
        if (boxes[i]->text() != Q(token(i + 1)))
            boxes[i]->setText(Q(token(i + 1)));
        // Has to follow setEnabled and setText, since the mark depends on both the enabled state
        // and the text.
        markBox(static_cast<int>(i));
    }
    models->setEnabled(text.has_value());
    line->setText(text ? Q(*text) : QString());
    line->setCursorPosition(0);
    showPicture(name.empty() ? -1 : model);
    m_filling = false;
}

void VehiclePanel::showPicture(std::int32_t model) {
    const qreal ratio = picture->devicePixelRatioF();
    const QPixmap pixmap =
        model < 0 ? QPixmap()
                  : LoadCataloguePicture(PathQ(VehiclePicturePath(m_programFolder, model)), ratio);
    if (pixmap.isNull()) {
        picture->setPixmap({});
        picture->setText(model < 0 ? "Not a vehicle model" : "No picture");
        return;
    }
    // Shrunk for the screen's pixels, not the points, so a dense screen keeps its detail.
    QPixmap shown =
        pixmap.scaled(picture->size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // At ratio 2 the 176 by 110 label takes a pixmap of up to 352 by 220 pixels. Without the ratio
    // set on it, it would be laid out at twice the label's size.
    shown.setDevicePixelRatio(ratio);
    picture->setPixmap(shown);
}

void VehiclePanel::markBox(int box) {
    QLineEdit* edit = boxes[static_cast<std::size_t>(box)];
    const std::string text = S(edit->text());
    // A disabled box has no vehicle behind it, so its empty text is not marked as a problem.
    const std::string problem = edit->isEnabled() ? SpawnCoordProblem(text) : std::string();
    edit->setProperty("invalid", !problem.empty());
    if (problem.empty()) {
        edit->setStyleSheet({});
        edit->setToolTip(BoxTips[static_cast<std::size_t>(box)]);
        return;
    }
    edit->setStyleSheet("color: #d00000; background: #ffe0e0; border: 1px solid #d00000;");
    edit->setToolTip(Q(problem) + ".\nThe vehicle line keeps it as typed.");
}

void VehiclePanel::modelChosen(int row) {
    if (m_filling || row < 0 || !m_document || !m_index)
        return;
    const int id = models->item(row)->data(Qt::UserRole).toInt();
    // The edit may notify this panel's own observer before it returns; the flag leaves the refill
    // to the call below.
    m_editing = true;
    std::string error;
    m_document->setVehicleField(*m_index, 0, std::to_string(id),
                                "Model of " + VehicleCaption(*m_index), -1, &error);
    m_editing = false;
    // Runs whether or not the edit was taken, so the list, caption and picture end up agreeing
    // with the document.
    fill();
}

// Marking a box does not block the edit: a value with a problem is still passed to the document.
// Only the line below is refreshed afterwards, not the boxes, so the text and cursor under the
// user's hands stay put.
void VehiclePanel::boxEdited(int box, const QString& text) {
    markBox(box);
    // A file token is one word: an emptied box keeps the file's token until it is typed in.
    const std::string token = S(text);
    // A space or tab would split the token and shift the ones after it: "12 5" typed as X would
    // push Y into the place of Z.
    if (!m_document || !m_index || token.empty() || token.find_first_of(" \t") != std::string::npos)
        return;
    m_editing = true;
    std::string error;
    // Field 0 is the model, so box 2, the height, writes field 3. The merge id differs per box,
    // unlike the -1 that modelChosen passes.
    m_document->setVehicleField(*m_index, box + 1, token,
                                std::string(BoxNames[static_cast<std::size_t>(box)]) + " of " +
                                    VehicleCaption(*m_index),
                                MergeIdOf(MergeId::VehicleBox, box), &error);
    m_editing = false;
    line->setText(Q(m_document->ini().vehicleLine(*m_index).value_or("")));
    line->setCursorPosition(0);
}

// A vehicle change refills the panel only if it is for the shown index; the three broader kinds
// always do, as they may touch or move this line. The index is kept even if its line is gone, so
// the panel fills again when a later change brings the line back.
void VehiclePanel::documentChanged(const DocumentChange& change) {
    if (m_editing || !m_index)
        return;
    if (change.kind == DocumentChange::Kind::Whole || change.kind == DocumentChange::Kind::Lines ||
        change.kind == DocumentChange::Kind::Entries ||
        (change.kind == DocumentChange::Kind::Vehicle && change.vehicleIndex == *m_index))
        fill();
}

} // namespace brindle
