/*
 * Keeps the tree as a flat list in order of insertion, with a map from key to 1-based position
 * beside it; the two must change together. A parent has to be added before its children, so
 * cutting the tail never orphans a node that stays. An observer, when set, is told once the change
 * is in place.
 */
#include "tree/configtree.h"

namespace brindle {

AddResult ConfigTree::addNode(const std::string& parentKey, const std::string& key,
                              const std::string& text) {
    if (m_positions.count(key))
        return AddResult::DuplicateKey;
    if (!parentKey.empty() && !m_positions.count(parentKey))
        return AddResult::MissingParent;
    m_nodes.push_back(TreeNode{key, parentKey, text, 0});
    m_positions.emplace(key, count());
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

int ConfigTree::positionOf(const std::string& key) const {
    auto it = m_positions.find(key);
    return it == m_positions.end() ? 0 : it->second;
}

void ConfigTree::truncate(int keep) {
    if (keep < 0 || keep >= count())
        return;
    // Keys are erased while the nodes still hold them. With 5 nodes and keep 3, positions 4 and 5
    // go and the observer hears 4.
    for (int position = keep + 1; position <= count(); ++position)
        m_positions.erase(m_nodes[static_cast<std::size_t>(position - 1)].key);
    m_nodes.resize(static_cast<std::size_t>(keep));
    if (m_observer)
        m_observer->nodesRemoved(keep + 1);
}

} // namespace brindle
