#pragma once
// Children reached by a path of tags, the way layouts are addressed from code ("1/1/999/2").

#include <initializer_list>
#include <span>

#include "host/engine/node.h"

namespace host {

// The node reached from `from` by the child tags in turn; null when `from` or a step is missing.
Node* childByTags(Node* from, std::initializer_list<int> tags);
const Node* childByTags(const Node* from, std::initializer_list<int> tags);
Node* childByTags(Node* from, std::span<const int> tags);
const Node* childByTags(const Node* from, std::span<const int> tags);

} // namespace host
