#include "ui/tree/treeview.h"

#include "core/edit/structureedits.h"
#include "core/ini/treebuild.h"
#include "ui/tree/imagelist.h"
#include "ui/widgets/qtext.h"

#include <QContextMenuEvent>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>

namespace brindle {

namespace {
// One icon per picture, shared by every node that shows it, made at its first request: a
// file of a few teams needs a few of the forty, and drawing them all held back its showing.
const QIcon& PictureIcon(int image) {
    static std::array<QIcon, Picture::Count + 1> icons;
    const auto at = static_cast<std::size_t>(image >= 1 && image <= Picture::Count ? image : 0);
    if (at != 0 && icons[at].isNull())
        icons[at] = QIcon(ImageListPicture(image));
    return icons[at];
}

// The menu creates and deletes classes, teams and vehicles: it opens where one of them, or
// their group ("Teams", "Vehicles"), is selected.
bool OffersContextMenu(const std::string& key) {
    const int kind = ClassifyNodeKey(key).Kind;
    return kind == 1 || kind == 2 || key.starts_with("team") || key == "cars";
}
} // namespace

bool IsVehicleKey(const std::string& key) {
    return VehicleOfKey(key).has_value();
}

QString ShownCaption(const std::string& key, const std::string& text) {
    const std::optional<std::size_t> vehicle = VehicleOfKey(key);
    if (!vehicle)
        return Q(text);
    // The node's text stays the model's name; the view numbers it as the map's tooltip does.
    return "Vehicle " + QString::number(*vehicle + 1) + " " + QChar(0x2014) + " " + Q(text);
}

// An index carries its node's position; the tree's positions start at 1, so 0 is never a
// valid node.
ConfigTreeModel::ConfigTreeModel(ConfigTree& tree, QObject* parent)
    : QAbstractItemModel(parent), m_tree(tree) {
    m_tree.setObserver(this);
}

ConfigTreeModel::~ConfigTreeModel() {
    m_tree.setObserver(nullptr);
}

QModelIndex ConfigTreeModel::indexOf(int position) const {
    if (position < 1 || position > m_tree.count() || !told(position))
        return {};
    return createIndex(m_tree.node(position).row, 0, static_cast<quintptr>(position));
}

int ConfigTreeModel::positionOf(const QModelIndex& index) {
    return index.isValid() ? static_cast<int>(index.internalId()) : 0;
}

QModelIndex ConfigTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const int parentPosition = positionOf(parent);
    const std::vector<int>& children = m_tree.children(parentPosition);
    if (column != 0 || row < 0 || row >= toldRows(parentPosition))
        return {};
    return createIndex(row, 0, static_cast<quintptr>(children[static_cast<std::size_t>(row)]));
}

QModelIndex ConfigTreeModel::parent(const QModelIndex& child) const {
    const int position = positionOf(child);
    if (position < 1 || position > m_tree.count())
        return {};
    return indexOf(m_tree.node(position).parent);
}

int ConfigTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return 0;
    return toldRows(positionOf(parent));
}

int ConfigTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant ConfigTreeModel::data(const QModelIndex& index, int role) const {
    const int position = positionOf(index);
    if (position < 1 || position > m_tree.count())
        return {};
    const TreeNode& node = m_tree.node(position);
    switch (role) {
    case Qt::DisplayRole:
        // Captions are INI bytes, but the root's is the file's name.
        if (node.parent == 0)
            return PathQ(node.text);
        return ShownCaption(node.key, node.text);
    case Qt::DecorationRole:
        if (IsVehicleKey(node.key)) {
            static const QIcon car(VehiclePicture());
            return car;
        }
        if (node.image >= 1 && node.image <= Picture::Count)
            return PictureIcon(node.image);
        if (node.key == "cars") {
            // Picture 0 in the data: without a picture its caption would stand left of its
            // siblings'.
            static const QIcon car(VehiclesPicture());
            return car;
        }
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags ConfigTreeModel::flags(const QModelIndex& index) const {
    // Captions are never edited in place.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

const ConfigTreeModel::Held* ConfigTreeModel::held(int parentPosition) const {
    for (const Held& h : m_held)
        if (h.parent == parentPosition)
            return &h;
    return nullptr;
}

bool ConfigTreeModel::told(int position) const {
    if (m_held.empty())
        return true;
    for (int at = position; at >= 1 && at <= m_tree.count();) {
        const TreeNode& node = m_tree.node(at);
        if (const Held* h = held(node.parent); h && node.row >= h->firstRow)
            return false;
        at = node.parent;
    }
    return true;
}

int ConfigTreeModel::toldRows(int parentPosition) const {
    if (const Held* h = held(parentPosition))
        return h->firstRow;
    return static_cast<int>(m_tree.children(parentPosition).size());
}

// Told one at a time, a read's thousands of nodes cost the view a layout each; held, a
// parent's new rows are one insert, and a row under a new node needs none.
void ConfigTreeModel::nodeAboutToBeAdded(int parentPosition, int row) {
    if (!m_holding) {
        beginInsertRows(indexOf(parentPosition), row, row);
        return;
    }
    if ((parentPosition == 0 || told(parentPosition)) && !held(parentPosition))
        m_held.push_back({parentPosition, row});
}

void ConfigTreeModel::nodeAdded(int) {
    if (!m_holding)
        endInsertRows();
}

void ConfigTreeModel::nodeChanged(int position) {
    // A node not told yet is read whole when it is.
    if (!told(position))
        return;
    const QModelIndex index = indexOf(position);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::DecorationRole});
}

void ConfigTreeModel::nodesAboutToBeRemoved(int parentPosition, int firstRow, int lastRow) {
    // The rows that go are rows the view knows.
    tellHeld();
    beginRemoveRows(indexOf(parentPosition), firstRow, lastRow);
}

void ConfigTreeModel::addsBegun() {
    m_holding = true;
}

void ConfigTreeModel::addsEnded() {
    m_holding = false;
    tellHeld();
}

void ConfigTreeModel::tellHeld() {
    // Parent by parent, each insert showing its rows with everything below them; the parents
    // still held keep their new rows hidden meanwhile.
    while (!m_held.empty()) {
        const Held h = m_held.front();
        const int last = static_cast<int>(m_tree.children(h.parent).size()) - 1;
        const QModelIndex parent = indexOf(h.parent);
        beginInsertRows(parent, h.firstRow, last);
        m_held.erase(m_held.begin());
        endInsertRows();
    }
}

void ConfigTreeModel::nodesRemoved() {
    endRemoveRows();
}

TreeView::TreeView(ConfigTree& tree, QWidget* parent)
    : QTreeView(parent), m_tree(tree), m_model(new ConfigTreeModel(tree, this)) {
    setObjectName("TV");
    setModel(m_model);
    setHeaderHidden(true);
    setIconSize(QSize(20, 20));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);

    // Expanding or collapsing a node selects it, without the click.
    connect(this, &QTreeView::expanded, this, &TreeView::selectIndex);
    connect(this, &QTreeView::collapsed, this, &TreeView::selectIndex);
    connect(this, &QTreeView::clicked, this, [this](const QModelIndex&) {
        if (!m_shownByPress)
            clickedByUser();
        m_shownByPress = false;
    });
}

void TreeView::clickedByUser() {
    emit nodeClicked(Q(selectedKey()));
}

std::vector<std::string> TreeView::expandedKeys() const {
    std::vector<std::string> keys;
    for (int position = 1; position <= m_tree.count(); ++position)
        if (isExpanded(indexOf(position)))
            keys.push_back(m_tree.node(position).key);
    return keys;
}

void TreeView::expandKeys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys)
        if (const QModelIndex index = indexForKey(key); index.isValid())
            expand(index);
}

QModelIndex TreeView::indexForKey(const std::string& key) const {
    return indexOf(m_tree.positionOf(key));
}

std::string TreeView::selectedKey() const {
    const int position = ConfigTreeModel::positionOf(currentIndex());
    return position >= 1 && position <= m_tree.count() ? m_tree.node(position).key : std::string();
}

void TreeView::selectPosition(int position) {
    selectIndex(indexOf(position));
}

void TreeView::selectIndex(const QModelIndex& index) {
    if (!index.isValid())
        return;
    setCurrentIndex(index);
}

// Whatever the user does that makes another node current shows that node's panel, so the
// highlight and the panel always agree; the reader's own selecting shows nothing.
void TreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    if (m_userInput == 0 || !current.isValid() || current == previous)
        return;
    m_shownByPress = true;
    clickedByUser();
}

void TreeView::mousePressEvent(QMouseEvent* event) {
    // The context menu follows the selected node, not the node under the pointer, so a
    // right press must not move the selection.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    m_shownByPress = false;
    ++m_userInput;
    QTreeView::mousePressEvent(event);
    --m_userInput;
}

void TreeView::mouseMoveEvent(QMouseEvent* event) {
    ++m_userInput;
    QTreeView::mouseMoveEvent(event);
    --m_userInput;
}

void TreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    ++m_userInput;
    QTreeView::mouseDoubleClickEvent(event);
    --m_userInput;
}

void TreeView::showContextMenuAtCurrent() {
    if (!m_contextMenu || m_contextMenu->isVisible() || !OffersContextMenu(selectedKey()))
        return;
    const QRect row = visualRect(currentIndex());
    emit contextMenuShown();
    m_contextMenu->popup(viewport()->mapToGlobal(row.isValid() ? row.bottomLeft() : QPoint()));
}

void TreeView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    // The mouse's menu comes at the right button's release.
    if (event->reason() == QContextMenuEvent::Keyboard)
        showContextMenuAtCurrent();
}

void TreeView::paintEvent(QPaintEvent* event) {
    QTreeView::paintEvent(event);
    if (!hasFocus() || !currentIndex().isValid())
        return;
    const QRect row = visualRect(currentIndex());
    if (!row.isValid())
        return;
    QPainter painter(viewport());
    QPen pen(palette().color(QPalette::Highlight).darker(150));
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(row.adjusted(0, 0, -1, -1));
}

void TreeView::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    viewport()->update();
}

void TreeView::focusOutEvent(QFocusEvent* event) {
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

void TreeView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        event->accept();
        showContextMenuAtCurrent();
        return;
    }
    // Enter shows the current node's panel as a click on it does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        event->accept();
        clickedByUser();
        return;
    }
    ++m_userInput;
    m_walking = true;
    QTreeView::keyPressEvent(event);
    m_walking = false;
    --m_userInput;
}

void TreeView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        if (m_contextMenu && OffersContextMenu(selectedKey())) {
            emit contextMenuShown();
            m_contextMenu->popup(event->globalPosition().toPoint());
        }
        return;
    }
    ++m_userInput;
    QTreeView::mouseReleaseEvent(event);
    --m_userInput;
}

} // namespace brindle
