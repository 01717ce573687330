/*
 * Walks down the tree one tag at a time, with each overload ending in the const span version.
 */
#include "host/engine/node_path.h"

namespace host {

Node* childByTags(Node* from, std::initializer_list<int> tags)
{
    return childByTags(from, std::span<const int>(tags.begin(), tags.size()));
}

const Node* childByTags(const Node* from, std::initializer_list<int> tags)
{
    return childByTags(from, std::span<const int>(tags.begin(), tags.size()));
}

Node* childByTags(Node* from, std::span<const int> tags)
{
    return const_cast<Node*>(childByTags(static_cast<const Node*>(from), tags));
}

const Node* childByTags(const Node* from, std::span<const int> tags)
{
    const Node* node = from;
    for (int tag : tags) {
        if (node == nullptr) {
            return nullptr;
        }
        // The temporary owner dies here, but the parent's list still holds the child, so the raw
        // pointer stays valid.
        node = node->getChildByTag(tag).get();
    }
    return node;
}

} // namespace host
