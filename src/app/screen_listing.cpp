/*
 * Turns a node tree into indented text by walking it depth first, parents before children.
 */
#include "app/screen_listing.h"

namespace app {

namespace {

void describeInto(const host::Node& node, int depth, bool includeHidden, std::string& out)
{
    // Leaves out the whole subtree, so a visible child of a hidden node is not listed either.
    if (!includeHidden && !node.isVisible()) {
        return;
    }
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += node.describe();
    out += '\n';
    for (const auto& child : node.getChildren()) {
        describeInto(*child, depth + 1, includeHidden, out);
    }
}

} // namespace

std::string describeTree(const host::Node& root, bool includeHidden)
{
    std::string out;
    describeInto(root, 0, includeHidden, out);
    return out;
}

} // namespace app
