#pragma once

// The tree view shows the ConfigTree through an item model that reads the nodes where they
// are: no copy per node, so a tree of thousands of classes and vehicles costs the view
// nothing but the rows on screen.

#include "core/ini/configtree.h"

#include <QAbstractItemModel>
#include <QTreeView>
#include <string>
#include <vector>

class QMenu;

namespace brindle {

// A vehicle node ("vehicle07").
bool IsVehicleKey(const std::string& key);
// What the view shows for a node: a vehicle numbered with its model's name ("Vehicle 7 —
// landstal"), every other node its text.
QString ShownCaption(const std::string& key, const std::string& text);

class ConfigTreeModel : public QAbstractItemModel, public TreeObserver {
    Q_OBJECT
  public:
    explicit ConfigTreeModel(ConfigTree& tree, QObject* parent = nullptr);
    ~ConfigTreeModel() override;

    // Invalid for positions outside the tree.
    QModelIndex indexOf(int position) const;
    static int positionOf(const QModelIndex& index);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void nodeAboutToBeAdded(int parentPosition, int row) override;
    void nodeAdded(int position) override;
    void nodeChanged(int position) override;
    void nodesAboutToBeRemoved(int parentPosition, int firstRow, int lastRow) override;
    void nodesRemoved() override;
    void addsBegun() override;
    void addsEnded() override;

  private:
    // A parent the view knows whose children from `firstRow` on were added during a run of
    // adds and are not told yet.
    struct Held {
        int parent;
        int firstRow;
    };
    const Held* held(int parentPosition) const;
    // Whether the view knows of the node: none of the rows on its way up is held.
    bool told(int position) const;
    // The children of `parentPosition` the view knows of.
    int toldRows(int parentPosition) const;
    void tellHeld();

    ConfigTree& m_tree;
    bool m_holding = false;
    // In order of the first held add under each; a read holds two or three.
    std::vector<Held> m_held;
};

class TreeView : public QTreeView {
    Q_OBJECT
  public:
    TreeView(ConfigTree& tree, QWidget* parent = nullptr);

    void setContextMenu(QMenu* menu) { m_contextMenu = menu; }
    // The pop-up menu under the current node, as the Menu key and Shift+F10 open it.
    void showContextMenuAtCurrent();

    ConfigTreeModel& treeModel() const { return *m_model; }
    QModelIndex indexOf(int position) const { return m_model->indexOf(position); }
    QModelIndex indexForKey(const std::string& key) const;
    std::string selectedKey() const;
    // Selects without raising the click, as the reader and expand/collapse do.
    void selectPosition(int position);
    // The keys of the nodes shown open, and opening them again after the tree was rebuilt
    // (keys it no longer has are passed over).
    std::vector<std::string> expandedKeys() const;
    void expandKeys(const std::vector<std::string>& keys);
    // True while a key that walks the tree (not Enter) makes a node current.
    bool walkingByKeyboard() const { return m_walking; }

  signals:
    // The user made a node current (click, keyboard, expand arrow) or clicked it again:
    // carries the key of the selected node.
    void nodeClicked(const QString& key);
    void contextMenuShown();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // A mark around the current node while the keyboard is in the tree.
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void selectIndex(const QModelIndex& index);
    void clickedByUser();

    ConfigTree& m_tree;
    ConfigTreeModel* m_model;
    QMenu* m_contextMenu = nullptr;
    // Inside a mouse or key event of the user's: a node made current then shows its panel.
    int m_userInput = 0;
    // A press already showed the panel of the node it made current; its click need not.
    bool m_shownByPress = false;
    bool m_walking = false;
};

} // namespace brindle
