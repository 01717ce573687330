/*
 * Checks that a list of tags is followed one level of children at a time, and that a gap or a null
 * start gives null.
 */
#include "host/engine/node_path.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(NodePath, FollowsTagsAndStopsAtAGap)
{
    auto root = Node::create();
    auto a = Node::create();
    auto b = Node::create();
    root->addChild(a, 0, 3);
    a->addChild(b, 0, 80);
    EXPECT_EQ(childByTags(root.get(), {3, 80}), b.get());
    EXPECT_EQ(childByTags(root.get(), {3, 81}), nullptr);
    EXPECT_EQ(childByTags(static_cast<Node*>(nullptr), {3}), nullptr);
    // With no tags there is no step to take, so the start comes back.
    EXPECT_EQ(childByTags(root.get(), {}), root.get());
}

} // namespace
} // namespace host
