#pragma once

// The configuration tree as data: keyed nodes in order of adding. The window mirrors it into
// its tree view; the reader, the dump and the tests work on this alone.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brindle {

struct TreeNode {
    std::string key;
    std::string text;
    int image = 0;  // 1-based index into the image list, 0 for none
    int parent = 0; // the parent's position, 0 for a root
    int row = 0;    // place among the parent's children, from 0
};

enum class AddResult { Added, DuplicateKey, MissingParent };

// Told before and after each change, so an item model can announce it in the order views
// expect. Parent position 0 stands for the roots.
class TreeObserver {
  public:
    virtual ~TreeObserver() = default;
    // The next node becomes child `row` of `parentPosition`.
    virtual void nodeAboutToBeAdded(int parentPosition, int row) = 0;
    virtual void nodeAdded(int position) = 0;   // 1-based
    virtual void nodeChanged(int position) = 0; // text or image
    // Children `firstRow` to `lastRow` of `parentPosition` go, with everything below them.
    virtual void nodesAboutToBeRemoved(int parentPosition, int firstRow, int lastRow) = 0;
    virtual void nodesRemoved() = 0;
    // A run of adds begins and ends (see ConfigTree::AddRun). In between an observer may tell
    // of the added nodes at the end, one range of rows per parent, rather than one at a time.
    virtual void addsBegun() {}
    virtual void addsEnded() {}
};

class ConfigTree {
  public:
    ConfigTree() = default;
    // A copy looks its keys up in its own nodes.
    ConfigTree(const ConfigTree& other);
    ConfigTree& operator=(const ConfigTree& other);
    ConfigTree(ConfigTree&&) = default;
    ConfigTree& operator=(ConfigTree&&) = default;
    ~ConfigTree() = default;

    // Room for this many nodes in all, so a read's adds do not grow the key index step by step.
    void reserve(int nodes);
    // An empty parent key adds a root.
    AddResult addNode(const std::string& parentKey, const std::string& key,
                      const std::string& text);
    void setImage(int position, int image);
    void setText(int position, const std::string& text);

    int count() const { return static_cast<int>(m_nodes.size()); }
    const TreeNode& node(int position) const {
        return m_nodes.at(static_cast<std::size_t>(position - 1));
    }
    // 0 when no node has the key.
    int positionOf(const std::string& key) const;
    // The key of the node's parent, empty for a root.
    const std::string& parentKey(const TreeNode& node) const;
    // Positions of the children of `position` in order of adding; 0 gives the roots.
    const std::vector<int>& children(int position) const;
    const std::deque<TreeNode>& nodes() const { return m_nodes; }

    // Removes every node after the first `keep` ones.
    void truncate(int keep);

    void setObserver(TreeObserver* observer) { m_observer = observer; }

    // Holds a run of adds, as a read makes thousands of them; runs may nest, the outermost
    // one counts.
    class AddRun {
      public:
        explicit AddRun(ConfigTree& tree) : m_tree(tree) { m_tree.beginAdds(); }
        ~AddRun() { m_tree.endAdds(); }
        AddRun(const AddRun&) = delete;
        AddRun& operator=(const AddRun&) = delete;

      private:
        ConfigTree& m_tree;
    };
    void beginAdds();
    void endAdds();

  private:
    std::deque<TreeNode> m_nodes; // grows without moving what it holds
    // By position; [0] holds the roots.
    std::vector<std::vector<int>> m_children = std::vector<std::vector<int>>(1);
    // Keys seen in the nodes' own keys, which stay where they are until their node goes.
    std::unordered_map<std::string_view, int> m_positions;
    TreeObserver* m_observer = nullptr;
    int m_addRuns = 0;
};

} // namespace brindle
