#include "tree/treeview.h"

#include "platform/qtext.h"
#include "tree/imagelist.h"
#include "tree/treebuild.h"

#include <QMenu>
#include <QMouseEvent>
#include <array>

namespace brindle {

namespace {
// Items keep their position in the tree, not a copy of their key.
constexpr int PositionRole = Qt::UserRole;

// One icon per picture, shared by every node that shows it.
const QIcon& PictureIcon(int image) {
    static const std::array<QIcon, Picture::Count + 1> icons = [] {
        std::array<QIcon, Picture::Count + 1> all;
        for (int i = 1; i <= Picture::Count; ++i)
            all[static_cast<std::size_t>(i)] = QIcon(ImageListPicture(i));
        return all;
    }();
    return icons[static_cast<std::size_t>(image >= 1 && image <= Picture::Count ? image : 0)];
}
} // namespace

TreeView::TreeView(ConfigTree& tree, QWidget* parent) : QTreeWidget(parent), m_tree(tree) {
    setObjectName("TV");
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(20, 20));
    setEditTriggers(QAbstractItemView::NoEditTriggers); // captions are never edited in place
    setUniformRowHeights(true);
    for (int position = 1; position <= m_tree.count(); ++position)
        nodeAdded(position);
    m_tree.setObserver(this);

    // Expanding or collapsing a node selects it, without the click.
    auto selectItem = [this](QTreeWidgetItem* item) {
        QSignalBlocker block(this);
        setCurrentItem(item);
    };
    connect(this, &QTreeWidget::itemExpanded, this, selectItem);
    connect(this, &QTreeWidget::itemCollapsed, this, selectItem);
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem*, int) { emit nodeClicked(Q(selectedKey())); });
}

TreeView::~TreeView() {
    m_tree.setObserver(nullptr);
}

QTreeWidgetItem* TreeView::itemAt(int position) const {
    if (position < 1 || position > static_cast<int>(m_items.size()))
        return nullptr;
    return m_items[static_cast<std::size_t>(position - 1)];
}

QTreeWidgetItem* TreeView::itemForKey(const std::string& key) const {
    return itemAt(m_tree.positionOf(key));
}

std::string TreeView::selectedKey() const {
    QTreeWidgetItem* item = currentItem();
    if (!item)
        return {};
    const int position = item->data(0, PositionRole).toInt();
    return position >= 1 && position <= m_tree.count() ? m_tree.node(position).key : std::string();
}

void TreeView::selectPosition(int position) {
    if (QTreeWidgetItem* item = itemAt(position)) {
        QSignalBlocker block(this);
        setCurrentItem(item);
    }
}

void TreeView::nodeAdded(int position) {
    const TreeNode& node = m_tree.node(position);
    QTreeWidgetItem* parent = itemForKey(node.parentKey);
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setData(0, PositionRole, position);
    m_items.push_back(item);
    applyNode(position);
}

void TreeView::nodeChanged(int position) {
    applyNode(position);
}

void TreeView::nodesRemoved(int firstPosition) {
    // Children go with their parents; delete from the end so no item is deleted twice.
    while (static_cast<int>(m_items.size()) >= firstPosition) {
        delete m_items.back();
        m_items.pop_back();
    }
}

void TreeView::applyNode(int position) {
    QTreeWidgetItem* item = itemAt(position);
    if (!item)
        return;
    const TreeNode& node = m_tree.node(position);
    const QString text = Q(node.text);
    if (item->text(0) != text)
        item->setText(0, text);
    if (item->data(0, Qt::UserRole + 1).toInt() != node.image) {
        item->setData(0, Qt::UserRole + 1, node.image);
        item->setIcon(0, PictureIcon(node.image));
    }
}

void TreeView::mousePressEvent(QMouseEvent* event) {
    // The context menu follows the selected node, not the node under the pointer, so a
    // right press must not move the selection.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void TreeView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        if (m_contextMenu && ClassifyNodeKey(selectedKey()).Kind == 1) {
            emit contextMenuShown();
            m_contextMenu->popup(event->globalPosition().toPoint());
        }
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

} // namespace brindle
