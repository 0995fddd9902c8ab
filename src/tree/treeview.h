#pragma once

// The tree view mirrors the ConfigTree: every node added there appears here, with its
// picture, in order of adding.

#include "tree/configtree.h"

#include <QTreeWidget>
#include <vector>

class QMenu;

namespace brindle {

class TreeView : public QTreeWidget, public TreeObserver {
    Q_OBJECT
  public:
    TreeView(ConfigTree& tree, QWidget* parent = nullptr);
    ~TreeView() override;

    void setContextMenu(QMenu* menu) { m_contextMenu = menu; }

    QTreeWidgetItem* itemAt(int position) const;
    QTreeWidgetItem* itemForKey(const std::string& key) const;
    std::string selectedKey() const;
    // Selects without raising the click, as the reader and expand/collapse do.
    void selectPosition(int position);

    void nodeAdded(int position) override;
    void nodeChanged(int position) override;
    void nodesRemoved(int firstPosition) override;

  signals:
    // A click in the tree: carries the key of the selected node.
    void nodeClicked(const QString& key);
    void contextMenuShown();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void applyNode(int position);

    ConfigTree& m_tree;
    std::vector<QTreeWidgetItem*> m_items;
    QMenu* m_contextMenu = nullptr;
};

} // namespace brindle
