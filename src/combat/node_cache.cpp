/*
 * Turns layout names into new node graphs and plays the timelines those graphs carry. A cached
 * request looks in the table, has cacheInto parse and store the document on a miss, and lets the
 * reader build a fresh graph from it; an uncached request parses the file each time. Both
 * getCCBINode forms meet in the one that takes a LayoutCacheReach, so it also serves callers
 * without a CombatContext. Documents are shared and const, so clearing the table leaves intact one
 * that a caller still holds.
 */
#include "combat/node_cache.h"

#include <fstream>
#include <sstream>

#include "host/engine/actions_instant.h"
#include "host/engine/layout_animation.h"

namespace combat {

namespace {

void echoTo(const LayoutCacheReach& reach, const std::string& line)
{
    if (reach.echo) {
        reach.echo(line);
    }
}

std::shared_ptr<const host::LayoutDocument> parseFromFile(const LayoutCacheReach& reach, host::LayoutReader& reader,
                                                          const std::string& name)
{
    std::ifstream in(reader.directory() / (name + ".json"), std::ios::binary);
    if (!in) {
        echoTo(reach, "layout " + name + ": no such layout");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    host::LayoutError error;
    auto doc = reader.parse(name, text.str(), error);
    if (!doc) {
        echoTo(reach, "layout " + error.text());
    }
    return doc;
}

std::shared_ptr<const host::LayoutDocument> cacheInto(const LayoutCacheReach& reach, host::LayoutReader& reader,
                                                      const std::string& name)
{
    auto& table = reach.table;
    // An empty optional is an absent cache, not an empty table. A name already stored also gives
    // null here, so null does not prove a failed parse, and getCCBINode has to search the table
    // before it calls this.
    if (!table || table->count(name) != 0) {
        return nullptr;
    }
    auto doc = parseFromFile(reach, reader, name);
    // A failed parse is not stored, so the next request for the name reads the file again.
    if (!doc) {
        return nullptr;
    }
    (*table)[name] = doc;
    return doc;
}

// The result refers to the context's own members and its echo captures the context by reference,
// so it must not outlive `ctx`.
LayoutCacheReach reachOf(CombatContext& ctx)
{
    return LayoutCacheReach{ctx.globals.nodeDataTable, ctx.layouts, ctx.binder,
                            [&ctx](const std::string& line) { ctx.echo(line); }};
}

} // namespace

host::LayoutAnimationManager* animationManagerOf(host::Node* root)
{
    if (root == nullptr) {
        return nullptr;
    }
    return host::layoutAnimationManager(*root).get(); // the root keeps it alive
}

bool runTimeline(host::Node* root, const std::string& name)
{
    host::LayoutAnimationManager* timelines = animationManagerOf(root);
    return timelines != nullptr && timelines->runAnimationsForSequenceNamed(name);
}

void runTimelineThenRemove(const host::NodePtr& root, const std::string& name)
{
    if (!root) {
        return;
    }
    host::LayoutAnimationManager* timelines = animationManagerOf(root.get());
    if (timelines == nullptr || !timelines->hasSequence(name)) {
        // After the node's actions already queued (a pick-up's or a trap's clean-up call).
        root->setVisible(false);
        root->runAction(host::RemoveSelf::create());
        return;
    }
    // The callback lives in the manager, which the root keeps alive; a strong pointer here would
    // make a cycle and the node would never be freed.
    host::WeakNodePtr weak = root;
    timelines->setCompletedCallback([weak](const std::string&) {
        if (auto held = weak.lock()) {
            held->removeFromParent(true);
        }
    });
    timelines->runAnimationsForSequenceNamed(name);
}

std::shared_ptr<const host::LayoutDocument> cacheCCBData(CombatContext& ctx, const std::string& name,
                                                         host::LayoutReader* reader)
{
    return cacheInto(reachOf(ctx), reader != nullptr ? *reader : ctx.layouts, name);
}

host::NodePtr getCCBINode(CombatContext& ctx, const std::optional<std::string>& name, bool useCache, bool removeOnEnd)
{
    return getCCBINode(reachOf(ctx), name, useCache, removeOnEnd);
}

host::NodePtr getCCBINode(const LayoutCacheReach& reach, const std::optional<std::string>& name, bool useCache,
                          bool removeOnEnd)
{
    if (!name) {
        return nullptr;
    }
    host::LayoutReader& reader = reach.reader;
    std::shared_ptr<const host::LayoutDocument> doc;
    if (useCache) {
        auto& table = reach.table;
        if (table) {
            if (auto it = table->find(*name); it != table->end()) {
                doc = it->second;
            }
        }
        // With no table, cacheInto gives null as well, so a cached request then ends without a
        // node instead of falling back to the file.
        if (!doc) {
            doc = cacheInto(reach, reader, *name);
        }
    } else {
        doc = parseFromFile(reach, reader, *name);
    }
    std::optional<host::LayoutInstance> inst;
    if (doc) {
        inst = reader.build(*doc, nullptr, reach.binder);
    }
    if (!inst) {
        echoTo(reach, "getCCBINode: no node for " + *name);
        return nullptr;
    }
    host::NodePtr root = inst->root;
    // The callback ignores the timeline's name: whichever one reports its end first takes the root
    // off its parent.
    if (removeOnEnd && inst->animationManager) {
        host::WeakNodePtr weak = root;
        inst->animationManager->setCompletedCallback([weak](const std::string&) {
            if (auto node = weak.lock()) {
                node->removeFromParent(true);
            }
        });
    }
    return root;
}

std::size_t clearNodeDataTable(CombatGlobals& globals)
{
    // Counted before the table is replaced. An absent cache counts as 0 and exists afterwards, so
    // this call also switches caching on.
    const std::size_t released = globals.nodeDataTable ? globals.nodeDataTable->size() : 0;
    globals.nodeDataTable = NodeDataTable{};
    return released;
}

} // namespace combat
