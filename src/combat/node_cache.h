#pragma once
// The layout node cache: layouts that a battle builds many times (hit effects, enemy and ball
// bodies, banners) are parsed from their files once and then built from memory.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "combat/combat_context.h"

namespace combat {

// The layout's manager of timelines, as a built layout carries it; null for other nodes.
host::LayoutAnimationManager* animationManagerOf(host::Node* root);

// Runs the named timeline of a built layout; false when the node has no timelines or no such one.
bool runTimeline(host::Node* root, const std::string& name);

// Runs the named timeline of a built layout and takes the node off its parent when it ends; a
// node without that timeline is hidden at once and goes after the actions it already runs, so
// that no leftover stays on the field.
void runTimelineThenRemove(const host::NodePtr& root, const std::string& name);

// Parses the layout `name` into the cache and gives it; nothing when the cache does not exist,
// already holds the name, or the file cannot be parsed (a debug line says which). `reader`
// parses (the context's when null).
std::shared_ptr<const host::LayoutDocument> cacheCCBData(CombatContext& ctx, const std::string& name,
                                                         host::LayoutReader* reader = nullptr);

// What the cache is used through outside a running battle: the table, the reader that parses and
// builds, the binder of the built nodes and where debug lines go (none when empty).
struct LayoutCacheReach {
    std::optional<NodeDataTable>& table;
    host::LayoutReader& reader;
    host::LayoutBinder& binder;
    std::function<void(const std::string&)> echo;
};

// A new node graph of the layout: from the cache (filled now when the name is missing) with
// `useCache`, else straight from its file. With `removeOnEnd` the root removes itself from its
// parent when its timeline ends. Nothing, with a debug line, when the layout cannot be had.
host::NodePtr getCCBINode(CombatContext& ctx, const std::optional<std::string>& name, bool useCache = true,
                          bool removeOnEnd = false);
host::NodePtr getCCBINode(const LayoutCacheReach& reach, const std::optional<std::string>& name, bool useCache = true,
                          bool removeOnEnd = false);

// Releases every cached layout and starts a new empty cache; says how many were released.
std::size_t clearNodeDataTable(CombatGlobals& globals);

} // namespace combat
