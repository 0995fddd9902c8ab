/*
 * Shows the lines ListOtherLines finds in the open document as a table, and lets the user edit,
 * add and delete them. Changes never go straight into the table's rows: they go to the
 * ServerDocument, whose change notice reaches documentChanged, and refresh then has the model read
 * all rows anew. That reading waits while a cell is being committed or the panel is hidden, with
 * m_stale marking that it is due. Text the document cannot take is refused, and the reason appears
 * in the status label.
 */
#include "ui/general/otherlinespanel.h"

#include "core/edit/serverdocument.h"
#include "ui/widgets/qtext.h"
#include "ui/widgets/uncut.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>

namespace brindle {
namespace {

// Qt's line edit cuts what it holds at 32,767 characters; a value of the file may be longer.
class UncutDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class chooses the editor by the type of the cell's value. The cast gives null for
    // anything but a line edit, and such an editor is returned unchanged.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            Uncut(line);
        return editor;
    }
};

// The file holds 8-bit text: a character beyond Latin-1 would be written as "?".
std::optional<QString> NotLatin1(const QString& text) {
    // Reports the first character that does not fit, or nothing when all do, so empty text passes.
    // U+00E9 is accepted and U+20AC refused. A character outside the 16-bit range is stored as two
    // surrogates, both above 0xFF, so it is refused as well.
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return QString("the file holds 8-bit text: \"%1\" is not one of its characters").arg(c);
    return std::nullopt;
}

} // namespace

OtherLinesModel::OtherLinesModel(ServerDocument* document, QObject* parent)
    : QAbstractTableModel(parent), m_document(document) {}

// m_rows is a snapshot of the document, replaced as a whole. The reset makes views drop their
// selection, current cell and open editors, so a caller that wants to keep its place must note it
// beforehand. Without an open document the table is empty.
void OtherLinesModel::reload() {
    beginResetModel();
    if (m_document && m_document->isOpen())
        m_rows = ListOtherLines(m_document->ini());
    else
        m_rows.clear();
    endResetModel();
}

// Only the invisible root has rows. Cells have no children, so a valid parent must give 0, here
// and in columnCount.
int OtherLinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int OtherLinesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// The value column differs by role: a secret one is masked for display but handed over in full for
// editing. An empty secret is shown as empty, so a missing password can be seen. Rows marked
// NotRead are set apart by grey italics.
QVariant OtherLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const OtherLine& row = m_rows[static_cast<std::size_t>(index.row())];
    const bool notRead = row.why == OtherLine::Why::NotRead;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case KeyColumn:
            return Q(row.key);
        case ValueColumn:
            // Shown masked as the password boxes are; the editor gets the value itself.
            if (role == Qt::DisplayRole && IsSecretKey(row.key) && !row.value.empty())
                return QString("********");
            return Q(row.value);
        case LineColumn:
            return static_cast<qulonglong>(row.line);
        case NoteColumn:
            return Q(OtherLineNote(row));
        }
        return {};
    // The note is the tip in every column, so it can be read from any cell of the row.
    case Qt::ToolTipRole:
        return Q(OtherLineNote(row));
    case Qt::TextAlignmentRole:
        if (index.column() == LineColumn)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::FontRole:
        if (notRead) {
            QFont italic;
            italic.setItalic(true);
            return italic;
        }
        return {};
    case Qt::ForegroundRole:
        if (notRead)
            return QColor(Qt::darkGray);
        return {};
    }
    return {};
}

QVariant OtherLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Indexed by section, so the order of the names has to match the column constants.
    static const char* const Names[ColumnCount] = {"Key", "Value", "Line", "Note"};
    return section >= 0 && section < ColumnCount ? QString(Names[section]) : QVariant();
}

Qt::ItemFlags OtherLinesModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // A line the reader takes nothing from has no key or value to edit: it can only go.
    const bool entry = m_rows[static_cast<std::size_t>(index.row())].entry.has_value();
    if (entry && (index.column() == KeyColumn || index.column() == ValueColumn))
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Sends the edit to the document and leaves m_rows alone; the new text shows only after the next
// reload. Every refusal returns false, but only unsuitable text or an error from the document also
// emits a reason.
bool OtherLinesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount() || !m_document)
        return false;
    // A copy, so that the entry passed on does not depend on m_rows while the document changes and
    // notifies its observers.
    const OtherLine row = m_rows[static_cast<std::size_t>(index.row())];
    if (!row.entry || (index.column() != KeyColumn && index.column() != ValueColumn))
        return false;
    const QString text = value.toString();
    if (const std::optional<QString> why = NotLatin1(text)) {
        emit refused(*why);
        return false;
    }
    std::string error;
    // The document tells the panel, which reads the table anew once the editor closed.
    m_committing = true;
    const bool taken = index.column() == KeyColumn
                           ? m_document->setEntryKey(*row.entry, S(text), &error)
                           : m_document->setEntryValue(*row.entry, S(text), &error);
    // Lowered as soon as the document's call returns, so a refresh queued during the call finds it
    // down once the event loop runs it.
    m_committing = false;
    if (!taken)
        emit refused(Q(error));
    return taken;
}

OtherLinesPanel::OtherLinesPanel(ServerDocument* document, QWidget* parent)
    : QFrame(parent), m_document(document), m_model(new OtherLinesModel(document, this)) {
    setObjectName("otherLinesPanel");
    setFrameShape(QFrame::StyledPanel);

    table = new QTableView(this);
    // A view does not take ownership of its delegate; the table is given as its parent so that it
    // is deleted with it.
    table->setItemDelegate(new UncutDelegate(table));
    table->setObjectName("otherLinesTable");
    // The model must be set before the header and column settings below, since those address
    // columns that exist only once there is a model.
    table->setModel(m_model);
    // Cells, not rows: the keyboard sees which cell F2 or typing edits; Delete takes out the
    // lines of every selected cell.
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    table->setTabKeyNavigation(false); // Tab leaves the table for the boxes below
    // Though hidden, this header still decides the row heights. The file's own line numbers are in
    // the Line column.
    table->verticalHeader()->hide();
    // One line of text a row, as a list of the file's lines reads.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->setWordWrap(false);
    QHeaderView* header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(OtherLinesModel::LineColumn, QHeaderView::ResizeToContents);
    header->setStretchLastSection(true);
    table->setColumnWidth(OtherLinesModel::KeyColumn, 100);
    table->setColumnWidth(OtherLinesModel::ValueColumn, 130);
    table->setToolTip("Every line of the file no other panel shows. Type in a key or value to "
                      "change it; Delete takes the selected lines out.");
    // Brings the table's key presses to eventFilter, which handles Delete.
    table->installEventFilter(this);
    connect(m_model, &OtherLinesModel::refused, this, &OtherLinesPanel::showRefusal);

    auto* keyLabel = new QLabel("&Key:", this);
    newKey = new QLineEdit(this);
    newKey->setObjectName("otherLinesKey");
    Uncut(newKey);
    newKey->setToolTip("The key of a new line, such as SCRIPT or PLUGIN");
    keyLabel->setBuddy(newKey);
    auto* valueLabel = new QLabel("Val&ue:", this);
    newValue = new QLineEdit(this);
    newValue->setObjectName("otherLinesValue");
    Uncut(newValue);
    newValue->setToolTip("The value of the new line");
    valueLabel->setBuddy(newValue);
    addButton = new QPushButton("Add Ro&w", this);
    addButton->setObjectName("otherLinesAdd");
    addButton->setToolTip("Adds \"key = value\" after the last line of the same key, else where "
                          "lines of its kind stand, else at the end of the file");
    deleteButton = new QPushButton("De&lete", this);
    deleteButton->setObjectName("otherLinesDelete");
    deleteButton->setToolTip("Takes the selected lines out of the file (Delete)");
    status = new QLabel(this);
    status->setObjectName("otherLinesStatus");
    status->setWordWrap(true);
    status->setStyleSheet("color: #b00000;");

    connect(addButton, &QPushButton::clicked, this, [this] { addRow(); });
    // Enter in the key box goes on to the value, Enter there adds the line.
    connect(newKey, &QLineEdit::returnPressed, this, [this] {
        // An empty key, or one of spaces only, keeps the focus here.
        if (!newKey->text().trimmed().isEmpty())
            newValue->setFocus();
    });
    connect(newValue, &QLineEdit::returnPressed, this, [this] { addRow(); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { deleteSelected(); });

    // The boxes and buttons above the table, so they stay in sight however tall the file's
    // table grows or however little of the panel a small screen shows.
    auto* entry = new QHBoxLayout;
    entry->addWidget(keyLabel);
    // The stretch factors share the spare width 2 to 3, so 500 pixels would give about 200 to the
    // key and 300 to the value.
    entry->addWidget(newKey, 2);
    entry->addWidget(valueLabel);
    entry->addWidget(newValue, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton);
    buttons->addWidget(deleteButton);
    buttons->addWidget(status, 1);
    // The keyboard goes as the eye does: the boxes, the buttons, then the table.
    setTabOrder(newKey, newValue);
    setTabOrder(newValue, addButton);
    setTabOrder(addButton, deleteButton);
    setTabOrder(deleteButton, table);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(entry);
    layout->addLayout(buttons);
    layout->addWidget(table, 1);

    // Subscribing comes last because the observer uses status and table, which must exist by then.
    // The lambda holds this, so the subscription must not outlive the panel.
    if (m_document)
        m_subscription = m_document->addObserver(
            [this](const DocumentChange& change) { documentChanged(change); });
}

// Resetting the model in the middle of a commit would pull the editor away from under the view, so
// the reading is then queued for the event loop. m_refreshQueued lets several notices during one
// commit share a single queued call, and naming this as the context drops the call if the panel is
// destroyed first.
void OtherLinesPanel::refresh() {
    if (m_model->committing()) {
        m_stale = true;
        if (!m_refreshQueued) {
            m_refreshQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_refreshQueued = false;
                    refresh();
                },
                Qt::QueuedConnection);
        }
        return;
    }
    // After the reload only the row and column numbers of this index are used. The row is limited
    // to the last one left: with row 9 current and 7 rows remaining, row 6 becomes current. A
    // selection of several cells is not brought back.
    const QModelIndex current = table->currentIndex();
    m_model->reload();
    m_stale = false;
    const int rows = m_model->rowCount();
    if (current.isValid() && rows > 0)
        table->setCurrentIndex(
            m_model->index(std::min(current.row(), rows - 1), std::max(current.column(), 0)));
    emit refreshed();
}

// Saved and History notices leave both the table and a shown refusal as they are. Any other change
// clears the refusal and makes the rows stale; a hidden panel puts off the reading until
// showEvent.
void OtherLinesPanel::documentChanged(const DocumentChange& change) {
    if (change.kind == DocumentChange::Kind::Saved || change.kind == DocumentChange::Kind::History)
        return;
    status->clear();
    m_stale = true;
    if (isVisible())
        refresh();
}

void OtherLinesPanel::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    if (m_stale)
        refresh();
}

void OtherLinesPanel::showRefusal(const QString& reason) {
    // Adds the full stop itself, so reasons are passed without one.
    status->setText("Not written: " + reason + ".");
}

// On any refusal both boxes keep their text, so that it can be corrected and tried again; they are
// cleared only once the line is in the document.
bool OtherLinesPanel::addRow() {
    if (!m_document || !m_document->isOpen())
        return false;
    const QString key = newKey->text();
    const QString value = newValue->text();
    for (const QString& text : {key, value})
        if (const std::optional<QString> why = NotLatin1(text)) {
            showRefusal(*why);
            return false;
        }
    // Copied before the change, because a visible panel refreshes within addEntry and replaces the
    // model's rows.
    const std::vector<OtherLine> before = m_model->rows();
    std::string error;
    if (!m_document->addEntry(S(key), S(value), &error)) {
        showRefusal(Q(error));
        return false;
    }
    // A hidden panel was only marked stale by the notice, so the rows are read here; otherwise the
    // search below would compare the old rows with themselves.
    if (m_stale)
        refresh();
    // The new row is the first that differs from the rows before it.
    const std::vector<OtherLine>& after = m_model->rows();
    std::size_t added = 0;
    while (added < before.size() && added < after.size() &&
           before[added].line == after[added].line && before[added].key == after[added].key)
        ++added;
    if (added < after.size())
        table->setCurrentIndex(
            m_model->index(static_cast<int>(added), OtherLinesModel::ValueColumn));
    table->scrollTo(table->currentIndex());
    newKey->clear();
    newValue->clear();
    status->clear();
    return true;
}

// Line numbers are gathered before anything is removed, because the change notice can reset the
// model and the selection with it. A row with several selected cells gives its number once per
// cell, so removeFileLines must cope with repeats and with any order.
bool OtherLinesPanel::deleteSelected() {
    if (!m_document || !m_document->isOpen())
        return false;
    std::vector<std::size_t> lines;
    for (const QModelIndex& index : table->selectionModel()->selectedIndexes())
        lines.push_back(m_model->rows()[static_cast<std::size_t>(index.row())].line);
    if (lines.empty())
        return false;
    std::string error;
    if (!m_document->removeFileLines(lines, &error)) {
        showRefusal(Q(error));
        return false;
    }
    status->clear();
    // A click on the button moved the focus there; giving it back lets the keyboard carry on in
    // the table.
    table->setFocus();
    return true;
}

bool OtherLinesPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // A cell's editor takes its own Delete key: this one reaches the table only outside it.
        deleteSelected();
        // The key counts as handled even if nothing was selected or the document refused, so the
        // table itself never acts on it.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace brindle
