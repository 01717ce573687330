#pragma once
// Layouts: our own JSON files, res/layouts/NAME.json, each a node tree with named members, button
// handler names and timelines (docs/layouts.md). A document is parsed once and instantiated many
// times; buttons bind, when an instance is built, to the function their name holds at that moment.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/engine/node.h"

namespace host {

class LayoutAnimationManager;
struct EngineServices;

// A function a layout may name: a button's tap or a timeline call-back. The sender is the tapped
// item or the layout's root node.
using NamedHandler = std::function<void(Node& sender)>;

// Handler functions by name. Registering a name again replaces the earlier function for layouts
// loaded from then on.
class HandlerRegistry {
public:
    void set(const std::string& name, NamedHandler fn) { handlers_[name] = std::move(fn); }
    void remove(const std::string& name) { handlers_.erase(name); }
    // The function the name holds now, or nothing.
    NamedHandler get(const std::string& name) const;
    bool has(const std::string& name) const { return handlers_.count(name) != 0; }

private:
    std::map<std::string, NamedHandler> handlers_;
};

// The animation manager the layout reader attaches to every layout root it builds; null for a
// node that is no layout root.
std::shared_ptr<LayoutAnimationManager> layoutAnimationManager(const Node& root);
void attachLayoutAnimationManager(Node& root, const std::shared_ptr<LayoutAnimationManager>& manager);

// The three binding hooks a layout calls while it is built. Each answers whether it handled the
// binding; the default binder stores members on the owner and binds handlers from a registry.
class LayoutBinder {
public:
    virtual ~LayoutBinder() = default;
    virtual bool registMember(Node& owner, const std::string& name, const NodePtr& node);
    // `item` is a menu item (or any node with a tap): bind its tap to `name`.
    virtual bool registMethod(Node& item, const std::string& name) = 0;
    // A timeline call-back keyframe named `name` on the layout's root.
    virtual bool registCallBack(Node& root, const std::string& name, LayoutAnimationManager& manager) = 0;
};

class RegistryBinder : public LayoutBinder {
public:
    explicit RegistryBinder(const HandlerRegistry& registry) : registry_(registry) {}
    bool registMethod(Node& item, const std::string& name) override;
    bool registCallBack(Node& root, const std::string& name, LayoutAnimationManager& manager) override;
    // Names asked for that nothing defined (a warning in a run, a failure in the layout sweep).
    const std::vector<std::string>& unknownNames() const { return unknown_; }

private:
    const HandlerRegistry& registry_;
    std::vector<std::string> unknown_;
};

struct LayoutError {
    std::string file;
    std::string nodePath; // "root/children[2]" style
    std::string field;
    std::string message;
    std::string text() const;
};

// One keyframe track of a timeline: a property of one node over time.
struct TimelineTrack {
    std::string nodeId;   // the node's "id" in the layout
    std::string property; // position, scale, scaleX, scaleY, rotation, opacity, visible, color
    struct Key {
        double time = 0;
        std::vector<double> value; // 1 to 3 numbers; visible: 0 or 1
        std::string easing;        // "linear" (default), "instant", "easeIn", "easeOut", "easeInOut"
    };
    std::vector<Key> keys;
};

struct TimelineDef {
    std::string name;
    double duration = 0;
    std::vector<TimelineTrack> tracks;
    std::vector<std::pair<double, std::string>> callbacks; // time, call-back name
    std::string next;                                      // timeline chained after this one, if any
};

// A parsed layout, ready to be built any number of times.
struct LayoutDocument {
    std::string name;
    std::string file;
    nlohmann::json root;
    std::vector<TimelineDef> timelines;
    std::string autoPlay; // timeline started when an instance is built
};

struct NodeBuildContext;
// Builds a node of one type from its layout fields; unknown fields are ignored by the reader.
using NodeFactory = std::function<std::variant<NodePtr, LayoutError>(const nlohmann::json& fields, NodeBuildContext&)>;

struct NodeBuildContext {
    const LayoutDocument& document;
    std::string path;
    EngineServices* services = nullptr;
    // Common fields a type's factory has already applied its own way ("size" of a sprite).
    std::set<std::string> consumed;
    LayoutError error(const std::string& field, const std::string& message) const;
};

struct LayoutInstance {
    NodePtr root;
    std::shared_ptr<LayoutAnimationManager> animationManager;
    std::map<std::string, NodePtr> nodesById;
};

// A node of this type is another layout, built in place ("layout": its name) with its own
// animation manager on its root; the node's own fields and children apply to that root.
inline constexpr const char* kLayoutFileType = "LayoutFile";
inline constexpr int kMaxLayoutNesting = 8;

class LayoutReader {
public:
    // Layouts live in `directory` as NAME.json.
    explicit LayoutReader(std::filesystem::path directory, EngineServices* services = nullptr);

    void registerType(const std::string& type, NodeFactory factory);
    bool hasType(const std::string& type) const { return factories_.count(type) != 0; }

    // Parses (once; later calls give the cached document). Nothing when the file is missing;
    // an error naming file, node path and field when it is malformed.
    std::variant<std::shared_ptr<const LayoutDocument>, LayoutError> document(const std::string& name);
    std::shared_ptr<const LayoutDocument> parse(const std::string& name, const std::string& text, LayoutError& error);
    bool exists(const std::string& name) const;
    // Drops the parsed document, so that the next use reads the file again; false when none was
    // held. Instances already built keep what they were built from.
    bool release(const std::string& name);

    // Builds an instance, binding members on `owner` (the root when null) and handlers through
    // `binder`. A missing layout gives no node; a malformed one gives no node and sets lastError().
    std::optional<LayoutInstance> build(const std::string& name, Node* owner, LayoutBinder& binder);
    std::optional<LayoutInstance> build(const LayoutDocument& doc, Node* owner, LayoutBinder& binder);
    const std::optional<LayoutError>& lastError() const { return lastError_; }

    const std::filesystem::path& directory() const { return directory_; }

private:
    std::variant<NodePtr, LayoutError> buildNode(const LayoutDocument& doc, const nlohmann::json& j,
                                                 const std::string& path, LayoutInstance& inst, Node& owner,
                                                 LayoutBinder& binder,
                                                 std::vector<std::pair<NodePtr, std::string>>& methods);

    std::variant<NodePtr, LayoutError> buildLayoutFile(const nlohmann::json& j, const NodeBuildContext& ctx,
                                                       LayoutBinder& binder);

    std::filesystem::path directory_;
    EngineServices* services_;
    int nesting_ = 0;
    std::map<std::string, NodeFactory> factories_;
    std::map<std::string, std::shared_ptr<const LayoutDocument>> cache_;
    std::optional<LayoutError> lastError_;
};

// Reads the fields every node has (position, size, anchor, scale, rotation, visible, opacity,
// colour, tag, z). Used by the type factories too.
std::optional<LayoutError> applyCommonFields(Node& node, const nlohmann::json& j, const NodeBuildContext& ctx);

} // namespace host
