/*
 * Keeps the tree in flat containers: a node's position is its index in the deque plus one, child
 * lists hold positions with slot 0 for the roots, and a hash index maps keys to positions. Adding
 * a node extends all three together, so a parent has a lower position than its children.
 * Truncation relies on that order when it cuts all three back. Adds, edits and truncation report
 * to the observer, if one is set.
 */
#include "core/ini/configtree.h"

#include <algorithm>
#include <utility>

namespace brindle {

ConfigTree::ConfigTree(const ConfigTree& other)
    : m_nodes(other.m_nodes), m_children(other.m_children), m_observer(other.m_observer),
      m_addRuns(other.m_addRuns) {
    // The index holds views into key strings, so copying the other tree's index would tie this one
    // to the other's nodes.
    m_positions.reserve(m_nodes.size());
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
        m_positions.emplace(m_nodes[i].key, static_cast<int>(i) + 1);
}

ConfigTree& ConfigTree::operator=(const ConfigTree& other) {
    if (this != &other) {
        // Moving the deque hands over its storage without relocating the nodes, so the views built
        // for the copy stay valid.
        ConfigTree copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void ConfigTree::reserve(int nodes) {
    if (nodes <= count())
        return;
    m_positions.reserve(static_cast<std::size_t>(nodes));
    // One list more than there are nodes, because slot 0 belongs to the roots.
    m_children.reserve(static_cast<std::size_t>(nodes) + 1);
}

AddResult ConfigTree::addNode(const std::string& parentKey, const std::string& key,
                              const std::string& text) {
    if (m_positions.count(key))
        return AddResult::DuplicateKey;
    const int parent = parentKey.empty() ? 0 : positionOf(parentKey);
    // An unknown key also gives 0, the roots' slot; without this check an orphan would become a
    // root.
    if (!parentKey.empty() && parent == 0)
        return AddResult::MissingParent;
    const int row = static_cast<int>(m_children[static_cast<std::size_t>(parent)].size());
    if (m_observer)
        m_observer->nodeAboutToBeAdded(parent, row);
    m_nodes.push_back(TreeNode{key, text, 0, parent, row});
    m_children.emplace_back();
    // The view must be of the stored key, since the caller's string may not outlive the call.
    // After the push, count() is the new node's position.
    m_positions.emplace(m_nodes.back().key, count());
    m_children[static_cast<std::size_t>(parent)].push_back(count());
    if (m_observer)
        m_observer->nodeAdded(count());
    return AddResult::Added;
}

void ConfigTree::setImage(int position, int image) {
    if (position < 1 || position > count())
        return;
    m_nodes[static_cast<std::size_t>(position - 1)].image = image;
    if (m_observer)
        m_observer->nodeChanged(position);
}

void ConfigTree::setText(int position, const std::string& text) {
    if (position < 1 || position > count())
        return;
    m_nodes[static_cast<std::size_t>(position - 1)].text = text;
    if (m_observer)
        m_observer->nodeChanged(position);
}

const std::string& ConfigTree::parentKey(const TreeNode& node) const {
    static const std::string none;
    return node.parent >= 1 && node.parent <= count() ? this->node(node.parent).key : none;
}

const std::vector<int>& ConfigTree::children(int position) const {
    static const std::vector<int> none;
    if (position < 0 || position > count())
        return none;
    return m_children[static_cast<std::size_t>(position)];
}

int ConfigTree::positionOf(const std::string& key) const {
    auto it = m_positions.find(key);
    return it == m_positions.end() ? 0 : it->second;
}

void ConfigTree::beginAdds() {
    if (m_addRuns++ == 0 && m_observer)
        m_observer->addsBegun();
}

void ConfigTree::endAdds() {
    if (m_addRuns > 0 && --m_addRuns == 0 && m_observer)
        m_observer->addsEnded();
}

void ConfigTree::truncate(int keep) {
    if (keep < 0 || keep >= count())
        return;
    // Children come after their parents, so the nodes that go are, under each node that
    // stays, the tail of its children; everything else goes with one of those.
    for (int parent = 0; parent <= keep; ++parent) {
        std::vector<int>& siblings = m_children[static_cast<std::size_t>(parent)];
        // Positions are appended in rising order, so each list is sorted. With keep 3 and children
        // 2, 4, 5, the search stops at 4 and rows 1 to 2 go.
        auto firstGone = std::upper_bound(siblings.begin(), siblings.end(), keep);
        if (firstGone == siblings.end())
            continue;
        const int firstRow = static_cast<int>(firstGone - siblings.begin());
        if (m_observer)
            m_observer->nodesAboutToBeRemoved(parent, firstRow,
                                              static_cast<int>(siblings.size()) - 1);
        siblings.erase(firstGone, siblings.end());
        if (m_observer)
            m_observer->nodesRemoved();
    }
    // Erase before shrinking the deque: the index's views point into the keys of the nodes about
    // to be destroyed.
    for (int position = keep + 1; position <= count(); ++position)
        m_positions.erase(m_nodes[static_cast<std::size_t>(position - 1)].key);
    m_nodes.resize(static_cast<std::size_t>(keep));
    m_children.resize(static_cast<std::size_t>(keep) + 1);
}

} // namespace brindle
