/*
 * Shows the classes of all teams, of one team or a single class as a read-only table under a
 * heading. Each show method empties the table and sets its columns, then addClassRow appends rows
 * whose cells must follow those columns. The cells hold copies of the text, so a later change in
 * the model appears only after another show call.
 */
#include "ui/classes/summarypanel.h"

#include "core/edit/nodedispatch.h"
#include "core/edit/serverdocument.h"
#include "core/ini/servermodel.h"
#include "core/text/textutil.h"
#include "ui/widgets/qtext.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace brindle {

namespace {

// A position that is negative or past the end gives an empty string, so a class line with too few
// tokens shows blanks: with three tokens, position 2 is the last and 3 gives nothing.
std::string TokenAt(const std::vector<std::string>& tokens, std::int32_t position) {
    return position >= 0 && static_cast<std::size_t>(position) < tokens.size()
               ? tokens[static_cast<std::size_t>(position)]
               : std::string();
}

} // namespace

// A slot counts when its line is not empty, each adding 0 or 1. A team out of range has no
// classes, so callers need not check it first.
int ClassesOfTeam(const ServerModel& model, int team) {
    if (team < 0 || team >= TeamCount)
        return 0;
    int count = 0;
    for (const std::string& line : model.ClassSlots[static_cast<std::size_t>(team)])
        count += !line.empty();
    return count;
}

SummaryPanel::SummaryPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("summaryPanel");
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    m_heading = new QLabel(this);
    m_heading->setObjectName("summaryHeading");
    m_heading->setWordWrap(true);
    // Lets the user copy the class line that showClass puts here.
    m_heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_heading);
    m_table = new QTableWidget(this);
    m_table->setObjectName("summaryTable");
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table, 1);
}

QString SummaryPanel::heading() const {
    return m_heading->text();
}

// Returns the name from the first list entry with this id, or nothing when there is no list or no
// match; addClassRow then shows the number alone.
QString SummaryPanel::modelName(std::int32_t model) const {
    if (m_peds)
        for (const std::string& entry : *m_peds)
            if (IdFromListEntry(entry) == model) {
                // Splits at the first dash, so "7 - A-B" gives "A-B". Without a dash, npos + 1
                // wraps to 0 and the whole entry is returned.
                const std::size_t dash = entry.find('-');
                return Q(TrimLeadingSpaces(entry.substr(dash + 1)));
            }
    return {};
}

// Appends one row. teamColumn must agree with the headers the caller has set: five columns with
// the team, four without.
void SummaryPanel::addClassRow(const ServerModel& model, int team, int cls, bool teamColumn) {
    const std::vector<std::string> tokens = ShownClassTokens(model, m_document, team, cls);
    const ClassFieldPositions& f = ClassField;
    const std::int32_t modelId = RoundToInt32Or0(Val(TokenAt(tokens, f.ModelId)));
    const QString name = modelName(modelId);
    QStringList weapons;
    for (const WeaponField& w : f.Weapons) {
        const std::string id = TokenAt(tokens, w.WeaponId);
        // Compares text, not numbers: an empty id, "0" and "-1" are left out, while "00" would be
        // listed. Id "5" with rounds "20" shows as "5 (20)".
        if (!id.empty() && id != "0" && id != "-1")
            weapons << Q(id) + " (" + Q(TokenAt(tokens, w.Rounds)) + ")";
    }
    QStringList cells;
    if (teamColumn)
        cells << "Team " + Q(FormatZeroHash(team));
    cells << "Class #" + Q(FormatZeroHash(cls))
          << QString::number(modelId) + (name.isEmpty() ? QString() : " " + name)
          << Q(TokenAt(tokens, f.PosX)) + ", " + Q(TokenAt(tokens, f.PosY)) + ", " +
                 Q(TokenAt(tokens, f.PosZ))
          << (weapons.isEmpty() ? QString("none") : weapons.join(", "));
    // The count before the insertion is the new row's index. Filling it cell by cell relies on the
    // table not sorting itself meanwhile.
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    for (int column = 0; column < cells.size(); ++column)
        m_table->setItem(row, column, new QTableWidgetItem(cells[column]));
}

void SummaryPanel::showTeams(const ServerModel& model) {
    // Drops the old rows and their items; addClassRow only appends, so without this they would
    // stay above the new ones.
    m_table->setRowCount(0);
    m_table->setColumnCount(5);
    m_table->setHorizontalHeaderLabels({"Team", "Class", "Model", "Spawn (x, y, z)", "Weapons"});
    int teams = 0, classes = 0;
    for (int team = 0; team < TeamCount; ++team) {
        const int count = ClassesOfTeam(model, team);
        // Only teams with at least one class count: teams holding 3, 0 and 1 classes give "2 teams
        // with 4 classes."
        teams += count > 0;
        classes += count;
        for (int cls = 0; cls < SlotsPerTeam; ++cls)
            if (!model.ClassSlots[static_cast<std::size_t>(team)][static_cast<std::size_t>(cls)]
                     .empty())
                addClassRow(model, team, cls, true);
    }
    m_heading->setText(QString("%1 team%2 with %3 class%4.")
                           .arg(teams)
                           .arg(teams == 1 ? "" : "s")
                           .arg(classes)
                           .arg(classes == 1 ? "" : "es"));
    // Has to follow the filling, since the widths are taken from the cells present now.
    m_table->resizeColumnsToContents();
}

// Indexes the slots directly, so the team must be from 0 to TeamCount - 1; ClassesOfTeam's range
// check does not apply here.
void SummaryPanel::showTeam(const ServerModel& model, int team) {
    m_table->setRowCount(0);
    m_table->setColumnCount(4);
    m_table->setHorizontalHeaderLabels({"Class", "Model", "Spawn (x, y, z)", "Weapons"});
    for (int cls = 0; cls < SlotsPerTeam; ++cls)
        if (!model.ClassSlots[static_cast<std::size_t>(team)][static_cast<std::size_t>(cls)]
                 .empty())
            addClassRow(model, team, cls, false);
    // The table started empty and each class added one row, so the row count is the class count.
    const int count = m_table->rowCount();
    m_heading->setText(QString("Team %1 has %2 class%3.")
                           .arg(Q(FormatZeroHash(team)))
                           .arg(count)
                           .arg(count == 1 ? "" : "es"));
    m_table->resizeColumnsToContents();
}

// Unlike the other two views, this adds its row without checking whether the slot is empty.
void SummaryPanel::showClass(const ServerModel& model, int team, int cls) {
    m_table->setRowCount(0);
    m_table->setColumnCount(4);
    m_table->setHorizontalHeaderLabels({"Class", "Model", "Spawn (x, y, z)", "Weapons"});
    addClassRow(model, team, cls, false);
    // Joined from the same tokens the row was made from, not from the model's slot text, so
    // heading and row agree.
    const std::string line = JoinTokens(ShownClassTokens(model, m_document, team, cls));
    m_heading->setText("Class #" + Q(FormatZeroHash(cls)) + " of Team " + Q(FormatZeroHash(team)) +
                       ":\nclass = " + Q(line) +
                       "\nIts Model ID, Spawn location and Weapons items edit it.");
    m_table->resizeColumnsToContents();
}

} // namespace brindle
