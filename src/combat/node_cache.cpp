#include "combat/node_cache.h"

#include <fstream>
#include <sstream>

#include "host/engine/layout_animation.h"

namespace combat {

namespace {

std::shared_ptr<const host::LayoutDocument> parseFromFile(CombatContext& ctx, host::LayoutReader& reader,
                                                          const std::string& name)
{
    std::ifstream in(reader.directory() / (name + ".json"), std::ios::binary);
    if (!in) {
        ctx.echo("layout " + name + ": no such layout");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    host::LayoutError error;
    auto doc = reader.parse(name, text.str(), error);
    if (!doc) {
        ctx.echo("layout " + error.text());
    }
    return doc;
}

} // namespace

host::LayoutAnimationManager* animationManagerOf(host::Node* root)
{
    if (root == nullptr) {
        return nullptr;
    }
    return host::layoutAnimationManager(*root).get();
}

bool runTimeline(host::Node* root, const std::string& name)
{
    host::LayoutAnimationManager* timelines = animationManagerOf(root);
    return timelines != nullptr && timelines->runAnimationsForSequenceNamed(name);
}

std::shared_ptr<const host::LayoutDocument> cacheCCBData(CombatContext& ctx, const std::string& name,
                                                         host::LayoutReader* reader)
{
    auto& table = ctx.globals.nodeDataTable;
    if (!table || table->count(name) != 0) {
        return nullptr;
    }
    auto doc = parseFromFile(ctx, reader != nullptr ? *reader : ctx.layouts, name);
    if (!doc) {
        return nullptr;
    }
    (*table)[name] = doc;
    return doc;
}

host::NodePtr getCCBINode(CombatContext& ctx, const std::optional<std::string>& name, bool useCache, bool removeOnEnd)
{
    if (!name) {
        return nullptr;
    }
    host::LayoutReader& reader = ctx.layouts;
    std::shared_ptr<const host::LayoutDocument> doc;
    if (useCache) {
        auto& table = ctx.globals.nodeDataTable;
        if (table) {
            if (auto it = table->find(*name); it != table->end()) {
                doc = it->second;
            }
        }
        if (!doc) {
            doc = cacheCCBData(ctx, *name, &reader);
        }
    } else {
        doc = parseFromFile(ctx, reader, *name);
    }
    std::optional<host::LayoutInstance> inst;
    if (doc) {
        inst = reader.build(*doc, nullptr, ctx.binder);
    }
    if (!inst) {
        ctx.echo("getCCBINode: no node for " + *name);
        return nullptr;
    }
    host::NodePtr root = inst->root;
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
    const std::size_t released = globals.nodeDataTable ? globals.nodeDataTable->size() : 0;
    globals.nodeDataTable = NodeDataTable{};
    return released;
}

} // namespace combat
