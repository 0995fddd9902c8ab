/*
 * Mirrors the map window's four bounds, its WorldBounds line and its status text in a small form,
 * and passes typed sides back to that window. Nothing is computed here: sideTyped hands the text
 * to the map window and shows the problem it returns, while showMap copies the editor's texts into
 * the widgets each time boundsShown fires. Every array is indexed by the same side number, 0 to 3
 * for upper x, lower x, upper y, lower y, so their orders must change together.
 */
#include "ui/map/boundspanel.h"

#include "core/map/boundseditor.h"
#include "ui/map/mapwindow.h"
#include "ui/widgets/qtext.h"
#include "ui/widgets/uncut.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brindle {
namespace {

constexpr const char* Heads[4] = {"#upper_x:", "#lower_x:", "#upper_y:", "#lower_y:"};
constexpr const char* Edges[4] = {"the east edge", "the west edge", "the north edge",
                                  "the south edge"};

QString SideTip(int side) {
    return QString("The %1 of the world bounds (%2): type a number and press Enter")
        .arg(SideNames[side], Edges[side]);
}

} // namespace

BoundsPanel::BoundsPanel(MapWindow& map, QWidget* parent) : QFrame(parent), m_map(map) {
    setObjectName("boundsPanel");
    setFrameShape(QFrame::StyledPanel);

    auto* intro = new QLabel("The box the server keeps players in, in world units. Type a side "
                             "and press Enter, or drag the box on the map; Shift+drag draws a "
                             "new one.",
                             this);
    intro->setObjectName("boundsIntro");
    intro->setGeometry(8, 8, 337, 48);
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    QFont bold = font();
    bold.setBold(true);
    const char* names[] = {"boundsUpperX", "boundsLowerX", "boundsUpperY", "boundsLowerY"};
    for (int i = 0; i < 4; ++i) {
        // Rows sit 30 pixels apart, at 64, 94, 124 and 154; the last ends at 176, clear of the
        // WorldBounds line at 190.
        const int y = 64 + 30 * i;
        auto* head = new QLabel(Heads[i], this);
        head->setGeometry(8, y, 64, 22);
        auto* box = new QLineEdit(this);
        box->setObjectName(names[i]);
        Uncut(box);
        box->setGeometry(76, y, 110, 22);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(bold);
        box->setToolTip(SideTip(i));
        head->setBuddy(box);
        auto* edge = new QLabel(Edges[i], this);
        edge->setGeometry(194, y, 150, 22);
        sides[static_cast<std::size_t>(i)] = box;
        connect(box, &QLineEdit::editingFinished, this, [this, i] { sideTyped(i); });
        // textEdited fires for the user's typing but not for setText, so a refusal's red goes at
        // the next keystroke and showMap has to clear it itself.
        connect(box, &QLineEdit::textEdited, this, [this, i] { markSide(i, {}); });
    }

    line = new QLineEdit(this);
    line->setObjectName("boundsLine");
    Uncut(line);
    line->setGeometry(8, 190, 337, 22);
    line->setReadOnly(true);
    line->setToolTip("The line to put in the server INI");
    copy = new QPushButton("Copy", this);
    copy->setObjectName("copyBoundsLine");
    copy->setGeometry(294, 218, 51, 24);
    copy->setToolTip("Put the WorldBounds line on the clipboard");
    connect(copy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(line->text()); });

    status = new QLabel(this);
    status->setObjectName("boundsStatus");
    status->setGeometry(8, 250, 337, 48);
    status->setWordWrap(true);
    status->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    connect(&m_map, &MapWindow::boundsShown, this, &BoundsPanel::showMap);
    // Connecting replays no earlier signal, so the first fill is done by hand.
    showMap();
}

// The boxes are children, deleted by the QWidget base only after this class's own members are
// gone; a late editingFinished would then run sideTyped on a half-destroyed panel.
BoundsPanel::~BoundsPanel() {
    for (QLineEdit* box : sides)
        box->disconnect(this);
}

void BoundsPanel::showMap() {
    const BoundsEditor& e = m_map.editor();
    const std::array<const std::string*, 4> shown = {&e.upperXText, &e.lowerXText, &e.upperYText,
                                                     &e.lowerYText};
    for (std::size_t i = 0; i < 4; ++i) {
        QLineEdit* box = sides[i];
        // A box being typed in, or refused, keeps its text until the side itself changes.
        if (*shown[i] == m_shown[i])
            continue;
        if (box->text() != Q(*shown[i]))
            box->setText(Q(*shown[i]));
        // Needed even when setText was skipped because the text already matched: the flag from
        // typing would otherwise survive and send the side again.
        box->setModified(false);
        markSide(static_cast<int>(i), {});
        m_shown[i] = *shown[i];
    }
    if (line->text() != Q(e.WorldBounds)) {
        line->setText(Q(e.WorldBounds));
        line->setCursorPosition(0);
    }
    status->setText(Q(e.statusText));
}

// editingFinished comes on Enter and again when focus leaves; the modified flag lets only the
// first through for an accepted text.
void BoundsPanel::sideTyped(int side) {
    QLineEdit* box = sides[static_cast<std::size_t>(side)];
    if (!box->isModified())
        return;
    box->setModified(false);
    const std::string problem = m_map.typeSide(side, S(box->text()));
    markSide(side, problem);
    // A refused text counts as still unsent, so the next Enter or loss of focus tries it again.
    box->setModified(!problem.empty());
}

void BoundsPanel::markSide(int side, const std::string& problem) {
    QLineEdit* box = sides[static_cast<std::size_t>(side)];
    box->setProperty("invalid", !problem.empty());
    if (problem.empty()) {
        box->setStyleSheet({});
        box->setToolTip(SideTip(side));
        return;
    }
    box->setStyleSheet("color: #d00000; background: #ffe0e0; border: 1px solid #d00000;");
    box->setToolTip(Q(problem) + "\nThe world bounds keep their " + SideNames[side] + ".");
}

} // namespace brindle
