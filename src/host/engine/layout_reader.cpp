/*
 * Turns layout JSON into live node trees. document() reads and caches the parsed file, build()
 * walks it through buildNode(), and the binder connects members, tap handlers and timeline
 * call-backs. Errors travel back as LayoutError values that end the build at the first bad field,
 * and build() keeps that error in lastError_. A nested layout goes through build() again on the
 * same reader, so nesting_ and lastError_ are shared across levels.
 */
#include "host/engine/layout.h"

#include <fstream>
#include <sstream>

#include <spdlog/spdlog.h>

#include "host/engine/json_util.h"
#include "host/engine/layout_animation.h"

namespace host {

using nlohmann::json;

// An unknown name gives an empty handler rather than an error, and RegistryBinder tests for that.
NamedHandler HandlerRegistry::get(const std::string& name) const
{
    auto it = handlers_.find(name);
    return it == handlers_.end() ? NamedHandler{} : it->second;
}

bool LayoutBinder::registMember(Node& owner, const std::string& name, const NodePtr& node)
{
    owner.setMember(name, node);
    return true;
}

// A name missing from the registry is noted in unknown_ and answered with false. build() ignores
// the result, so the layout still builds.
bool RegistryBinder::registMethod(Node& item, const std::string& name)
{
    NamedHandler fn = registry_.get(name);
    if (!fn) {
        unknown_.push_back(name);
        // Keep the name on the item so listings and the driver can still find it.
        item.bindTapHandler({}, name);
        return false;
    }
    return item.bindTapHandler(std::move(fn), name);
}

// A failed lookup binds nothing, so hasCallback() stays false for the name and the timeline passes
// that keyframe without a call.
bool RegistryBinder::registCallBack(Node&, const std::string& name, LayoutAnimationManager& manager)
{
    NamedHandler fn = registry_.get(name);
    if (!fn) {
        unknown_.push_back(name);
        return false;
    }
    manager.bindCallback(name, std::move(fn));
    return true;
}

// Leaves out empty parts. A bad pos on the root's first child reads, after the file:
// root/children[0]: field "pos": expected [number, number].
std::string LayoutError::text() const
{
    std::string out = file;
    if (!nodePath.empty()) {
        out += ": " + nodePath;
    }
    if (!field.empty()) {
        out += ": field \"" + field + "\"";
    }
    return out + ": " + message;
}

LayoutError NodeBuildContext::error(const std::string& field, const std::string& message) const
{
    return LayoutError{document.file, path, field, message};
}

namespace {

// Binary mode hands the parser the bytes unchanged. An empty file gives an empty string, not
// nullopt, so it is not mistaken for a missing layout.
std::optional<std::string> readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// On false, out may hold old or partial values, so callers must read it after a true result only.
bool numberList(const json& v, std::size_t n, std::vector<double>& out)
{
    if (!v.is_array() || v.size() != n) {
        return false;
    }
    out.clear();
    for (const auto& x : v) {
        if (!x.is_number()) {
            return false;
        }
        out.push_back(x.get<double>());
    }
    return true;
}

} // namespace

// Fields are applied as they are checked, so an error can leave the node half set; buildNode()
// then returns the error instead of the node. The contains() tests matter because operator[] on a
// const json object is undefined for a missing key.
std::optional<LayoutError> applyCommonFields(Node& node, const json& j, const NodeBuildContext& ctx)
{
    std::vector<double> v;
    auto pair = [&](const char* key, auto setter) -> std::optional<LayoutError> {
        // A key in ctx.consumed is skipped, which lets a factory, handed the same ctx beforehand,
        // claim pos, size or anchor for itself. The other fields do not look there.
        if (!j.contains(key) || ctx.consumed.count(key) != 0) {
            return std::nullopt;
        }
        if (!numberList(j[key], 2, v)) {
            return ctx.error(key, "expected [number, number]");
        }
        setter(v[0], v[1]);
        return std::nullopt;
    };
    auto number = [&](const char* key, auto setter) -> std::optional<LayoutError> {
        if (!j.contains(key)) {
            return std::nullopt;
        }
        if (!j[key].is_number()) {
            return ctx.error(key, "expected a number");
        }
        setter(j[key].get<double>());
        return std::nullopt;
    };
    auto boolean = [&](const char* key, auto setter) -> std::optional<LayoutError> {
        if (!j.contains(key)) {
            return std::nullopt;
        }
        if (!j[key].is_boolean()) {
            return ctx.error(key, "expected true or false");
        }
        setter(j[key].get<bool>());
        return std::nullopt;
    };
    if (j.contains("tag")) {
        if (!j["tag"].is_number_integer()) {
            return ctx.error("tag", "expected an integer");
        }
        node.setTag(j["tag"].get<int>());
    }
    // Checked but not applied: the parent reads z when it adds the child, and json's value()
    // throws on a type mismatch.
    if (j.contains("z") && !j["z"].is_number_integer()) {
        return ctx.error("z", "expected an integer");
    }
    if (j.contains("name")) {
        if (!j["name"].is_string()) {
            return ctx.error("name", "expected text");
        }
        node.setName(j["name"].get<std::string>());
    }
    if (auto e = pair("pos", [&](double x, double y) { node.setPosition(x, y); }))
        return e;
    if (auto e = pair("size", [&](double w, double h) { node.setContentSize({w, h}); }))
        return e;
    if (auto e = pair("anchor", [&](double x, double y) { node.setAnchorPoint({x, y}); }))
        return e;
    if (j.contains("scale")) {
        if (j["scale"].is_number()) {
            node.setScale(j["scale"].get<double>());
        } else if (numberList(j["scale"], 2, v)) {
            node.setScale(v[0], v[1]);
        } else {
            return ctx.error("scale", "expected a number or [sx, sy]");
        }
    }
    if (auto e = number("rotation", [&](double r) { node.setRotation(r); }))
        return e;
    if (auto e = number("opacity", [&](double o) { node.setOpacity(std::clamp(o, 0.0, 255.0)); }))
        return e;
    if (auto e = boolean("visible", [&](bool b) { node.setVisible(b); }))
        return e;
    if (auto e = boolean("ignoreAnchor", [&](bool b) { node.ignoreAnchorPointForPosition(b); }))
        return e;
    if (auto e = boolean("flipX", [&](bool b) { node.setFlipX(b); }))
        return e;
    if (auto e = boolean("flipY", [&](bool b) { node.setFlipY(b); }))
        return e;
    if (j.contains("color")) {
        if (!numberList(j["color"], 3, v)) {
            return ctx.error("color", "expected [r, g, b]");
        }
        // The clamp comes first because converting a double outside the target's range is
        // undefined. The cast drops the fraction, so 127.9 gives 127.
        auto c = [](double x) { return static_cast<std::uint8_t>(std::clamp(x, 0.0, 255.0)); };
        node.setColor({c(v[0]), c(v[1]), c(v[2])});
    }
    return std::nullopt;
}

// Registers the plain node type; further types must be added through registerType() before a
// layout that uses them is built.
LayoutReader::LayoutReader(std::filesystem::path directory, EngineServices* services)
    : directory_(std::move(directory)), services_(services)
{
    registerType("Node",
                 [](const json&, NodeBuildContext&) -> std::variant<NodePtr, LayoutError> { return Node::create(); });
}

// Registering a type again replaces its factory.
void LayoutReader::registerType(const std::string& type, NodeFactory factory)
{
    factories_[type] = std::move(factory);
}

// Drops the cached document, so the next document() call reads the file again. Managers of layouts
// built from the cached copy share it and keep it alive.
bool LayoutReader::release(const std::string& name)
{
    return cache_.erase(name) != 0;
}

// Looks at the disk, not the cache. With the error_code overload a failed lookup answers false
// instead of throwing.
bool LayoutReader::exists(const std::string& name) const
{
    std::error_code ec;
    return std::filesystem::is_regular_file(directory_ / (name + ".json"), ec);
}

namespace {

// The errors of a timeline name the document's file, the entry's path and the field.
struct TimelineError {
    // Held by reference, so this object must not outlive the document it was made from.
    const std::string& file;
    LayoutError operator()(const std::string& path, const std::string& field, const std::string& msg) const
    {
        return LayoutError{file, path, field, msg};
    }
};

// One keyframe at `kp`, appended to the track's keys (which stay in time order).
std::optional<LayoutError> parseKey(const json& key, const std::string& kp, const TimelineError& err,
                                    TimelineTrack& track)
{
    if (!key.is_object() || !key.contains("t") || !key["t"].is_number()) {
        return err(kp, "t", "expected a time");
    }
    TimelineTrack::Key kf;
    kf.time = key["t"].get<double>();
    if (!key.contains("v")) {
        return err(kp, "v", "expected a value");
    }
    const json& v = key["v"];
    if (v.is_number()) {
        kf.value = {v.get<double>()};
    } else if (v.is_boolean()) {
        // Stored as 1 or 0, so that a visible track can test the number against zero.
        kf.value = {v.get<bool>() ? 1.0 : 0.0};
    } else if (v.is_array() && !v.empty() && v.size() <= 3 &&
               std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); })) {
        // The list has one to three numbers here. No accepted form gives an empty value, which is
        // why apply() can read v[0] without a size check.
        for (const auto& x : v) {
            kf.value.push_back(x.get<double>());
        }
    } else {
        return err(kp, "v", "expected a number, true/false or a list of up to 3 numbers");
    }
    if (key.contains("easing")) {
        // The text is not compared with the known easings; an unknown one plays as linear.
        kf.easing = key["easing"].is_string() ? key["easing"].get<std::string>() : "";
    }
    // Equal times pass and make a jump: with an earlier key, then 10 and 50 both at 1 s, the value
    // nears 10 before that time and is 50 from it on.
    if (!track.keys.empty() && kf.time < track.keys.back().time) {
        return err(kp, "t", "keyframes must be in time order");
    }
    track.keys.push_back(std::move(kf));
    return std::nullopt;
}

// One track at `tp`: a node's property and its keyframes, appended to the timeline's tracks.
std::optional<LayoutError> parseTrack(const json& tr, const std::string& tp, const TimelineError& err, TimelineDef& def)
{
    if (!tr.is_object() || !tr.contains("node") || !tr["node"].is_string()) {
        return err(tp, "node", "expected the id of a node");
    }
    if (!tr.contains("property") || !tr["property"].is_string()) {
        return err(tp, "property", "expected a property name");
    }
    TimelineTrack track;
    track.nodeId = tr["node"].get<std::string>();
    track.property = tr["property"].get<std::string>();
    // Matches the branches of LayoutAnimationManager::apply(). A new property needs an entry in
    // both places, or it is rejected here or ignored there.
    static constexpr const char* known[] = {"position", "scale",   "scaleX",  "scaleY",
                                            "rotation", "opacity", "visible", "color"};
    // The std::string on one side makes this compare text, not pointers.
    if (std::find(std::begin(known), std::end(known), track.property) == std::end(known)) {
        return err(tp, "property", "unknown property \"" + track.property + "\"");
    }
    // valueAt() reads the first key without a check, so an empty list has to be refused.
    if (!tr.contains("keys") || !tr["keys"].is_array() || tr["keys"].empty()) {
        return err(tp, "keys", "expected a list of keyframes");
    }
    for (std::size_t q = 0; q < tr["keys"].size(); ++q) {
        if (auto e = parseKey(tr["keys"][q], tp + "/keys[" + std::to_string(q) + "]", err, track)) {
            return e;
        }
    }
    def.tracks.push_back(std::move(track));
    return std::nullopt;
}

// One timeline at `path`: its name, duration, next timeline, tracks and callbacks (sorted by time).
std::optional<LayoutError> parseTimeline(const json& t, const std::string& path, const TimelineError& err,
                                         TimelineDef& def)
{
    if (!t.is_object() || !t.contains("name") || !t["name"].is_string()) {
        return err(path, "name", "expected a timeline with a name");
    }
    def.name = t["name"].get<std::string>();
    if (!t.contains("duration") || !t["duration"].is_number() || t["duration"].get<double>() < 0) {
        return err(path, "duration", "expected a duration in seconds");
    }
    def.duration = t["duration"].get<double>();
    if (t.contains("next")) {
        if (!t["next"].is_string()) {
            return err(path, "next", "expected a timeline name");
        }
        def.next = t["next"].get<std::string>();
    }
    // Both lists are optional, but their type is settled before the loops below index them.
    if (t.contains("tracks") && !t["tracks"].is_array()) {
        return err(path, "tracks", "expected a list");
    }
    if (t.contains("callbacks") && !t["callbacks"].is_array()) {
        return err(path, "callbacks", "expected a list");
    }
    for (std::size_t k = 0; t.contains("tracks") && k < t["tracks"].size(); ++k) {
        if (auto e = parseTrack(t["tracks"][k], path + "/tracks[" + std::to_string(k) + "]", err, def)) {
            return e;
        }
    }
    for (std::size_t k = 0; t.contains("callbacks") && k < t["callbacks"].size(); ++k) {
        const json& cb = t["callbacks"][k];
        const std::string cp = path + "/callbacks[" + std::to_string(k) + "]";
        if (!cb.is_object() || !cb.contains("t") || !cb["t"].is_number() || !cb.contains("name") ||
            !cb["name"].is_string()) {
            return err(cp, "name", "expected {\"t\": time, \"name\": text}");
        }
        def.callbacks.emplace_back(cb["t"].get<double>(), cb["name"].get<std::string>());
    }
    // update() walks the call-backs with one forward index, so they must be in time order. Unlike
    // keyframes they may be listed in any order, and the stable sort keeps file order for equal
    // times.
    std::stable_sort(def.callbacks.begin(), def.callbacks.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return std::nullopt;
}

std::optional<LayoutError> parseTimelines(const json& list, LayoutDocument& doc)
{
    // parse() fills doc.file before calling this, and the error text depends on it.
    const TimelineError err{doc.file};
    if (!list.is_array()) {
        return err("", "timelines", "expected a list");
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        TimelineDef def;
        if (auto e = parseTimeline(list[i], "timelines[" + std::to_string(i) + "]", err, def)) {
            return e;
        }
        doc.timelines.push_back(std::move(def));
    }
    return std::nullopt;
}

} // namespace

// Returns null and fills error on failure; on success error is left alone. The names in next and
// autoPlay are not looked up here: an unknown one simply does not start.
std::shared_ptr<const LayoutDocument> LayoutReader::parse(const std::string& name, const std::string& text,
                                                          LayoutError& error)
{
    auto doc = std::make_shared<LayoutDocument>();
    doc->name = name;
    doc->file = (directory_ / (name + ".json")).string();
    auto parsed = parseJson(text);
    if (auto* e = std::get_if<JsonError>(&parsed)) {
        error = LayoutError{doc->file, "", "", e->message};
        return nullptr;
    }
    json& j = std::get<json>(parsed);
    if (!j.is_object() || !j.contains("root") || !j["root"].is_object()) {
        error = LayoutError{doc->file, "", "root", "expected an object with a \"root\" node"};
        return nullptr;
    }
    if (j.contains("timelines")) {
        if (auto e = parseTimelines(j["timelines"], *doc)) {
            error = *e;
            return nullptr;
        }
    }
    if (j.contains("autoPlay")) {
        if (!j["autoPlay"].is_string()) {
            error = LayoutError{doc->file, "", "autoPlay", "expected a timeline name"};
            return nullptr;
        }
        doc->autoPlay = j["autoPlay"].get<std::string>();
    }
    // Moves the node tree out of the parsed JSON instead of copying it, so this has to come after
    // the checks that read j.
    doc->root = std::move(j["root"]);
    return doc;
}

// Failures are not cached, so a file that is added or corrected later is picked up on the next
// call.
std::variant<std::shared_ptr<const LayoutDocument>, LayoutError> LayoutReader::document(const std::string& name)
{
    if (auto it = cache_.find(name); it != cache_.end()) {
        return it->second;
    }
    const auto path = directory_ / (name + ".json");
    auto text = readFile(path);
    if (!text) {
        // build() compares this exact message to tell a missing file from a broken one; change
        // both together.
        return LayoutError{path.string(), "", "", "no such layout"};
    }
    LayoutError error;
    auto doc = parse(name, *text, error);
    if (!doc) {
        return error;
    }
    cache_[name] = doc;
    return doc;
}

// Builds one node and its subtree, depth first. Members are registered on owner during the walk,
// while handlers are collected in methods, children before their parent, for build() to bind once
// the tree is complete.
std::variant<NodePtr, LayoutError> LayoutReader::buildNode(const LayoutDocument& doc, const json& j,
                                                           const std::string& path, LayoutInstance& inst, Node& owner,
                                                           LayoutBinder& binder,
                                                           std::vector<std::pair<NodePtr, std::string>>& methods)
{
    NodeBuildContext ctx{doc, path, services_};
    if (!j.is_object()) {
        return ctx.error("", "expected a node object");
    }
    if (!j.contains("type") || !j["type"].is_string()) {
        return ctx.error("type", "expected a node type");
    }
    const std::string type = j["type"].get<std::string>();
    std::variant<NodePtr, LayoutError> made;
    // Handled apart from factories_ because a nested layout needs the binder, which a factory is
    // not given.
    if (type == kLayoutFileType) {
        made = buildLayoutFile(j, ctx, binder);
    } else {
        auto factory = factories_.find(type);
        if (factory == factories_.end()) {
            return ctx.error("type", "unknown node type \"" + type + "\"");
        }
        made = factory->second(j, ctx);
    }
    if (auto* e = std::get_if<LayoutError>(&made)) {
        return *e;
    }
    NodePtr node = std::get<NodePtr>(made);
    if (!node) {
        return ctx.error("type", "no \"" + type + "\" node could be made");
    }
    // For a nested layout this runs on its finished root: a pos given here overrides the one in
    // the nested file, while an absent field keeps the nested value.
    if (auto e = applyCommonFields(*node, j, ctx)) {
        return *e;
    }
    if (j.contains("id")) {
        if (!j["id"].is_string()) {
            return ctx.error("id", "expected text");
        }
        // A repeated id keeps the node stored last, so a child replaces its parent under the same
        // id. Ids inside a nested layout are not added, as that build fills its own instance.
        inst.nodesById[j["id"].get<std::string>()] = node;
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) {
            return ctx.error("children", "expected a list");
        }
        for (std::size_t i = 0; i < j["children"].size(); ++i) {
            const json& cj = j["children"][i];
            auto child =
                buildNode(doc, cj, path + "/children[" + std::to_string(i) + "]", inst, owner, binder, methods);
            if (auto* e = std::get_if<LayoutError>(&child)) {
                return *e;
            }
            const NodePtr& c = std::get<NodePtr>(child);
            // The recursive call has already applied the child's tag and checked its z, so both
            // can be used here; a missing z counts as 0.
            node->layoutChildParent().addChild(c, cj.value("z", 0), c->getTag());
        }
    }
    if (j.contains("member")) {
        if (!j["member"].is_string()) {
            return ctx.error("member", "expected text");
        }
        binder.registMember(owner, j["member"].get<std::string>(), node);
    }
    if (j.contains("handler")) {
        if (!j["handler"].is_string()) {
            return ctx.error("handler", "expected a handler name");
        }
        methods.emplace_back(node, j["handler"].get<std::string>());
    }
    return node;
}

// Builds the named layout with no owner, so its members land on its own root instead of the outer
// owner.
std::variant<NodePtr, LayoutError> LayoutReader::buildLayoutFile(const json& j, const NodeBuildContext& ctx,
                                                                 LayoutBinder& binder)
{
    if (!j.contains("layout") || !j["layout"].is_string()) {
        return ctx.error("layout", "expected the name of a layout");
    }
    // Without this limit a layout that contains itself would recurse until the stack runs out.
    if (nesting_ >= kMaxLayoutNesting) {
        return ctx.error("layout", "layouts nested deeper than " + std::to_string(kMaxLayoutNesting));
    }
    const std::string name = j["layout"].get<std::string>();
    ++nesting_;
    auto nested = build(name, nullptr, binder);
    --nesting_;
    // The nested build has just set lastError_. Its text, with its own file and path, is folded
    // into this error, so a deep failure reads as a chain from the outer file inwards.
    if (!nested) {
        const std::string why = lastError_ ? lastError_->text() : "no such layout";
        return ctx.error("layout", "\"" + name + "\" does not build: " + why);
    }
    // The nested instance ends here, but its manager lives on through the attachment on the root,
    // whose scheduled update keeps driving it.
    return nested->root;
}

std::optional<LayoutInstance> LayoutReader::build(const std::string& name, Node* owner, LayoutBinder& binder)
{
    // Holds a share of the document for the whole build, so a release() made by the binder
    // meanwhile does not destroy it.
    auto docOr = document(name);
    if (auto* e = std::get_if<LayoutError>(&docOr)) {
        lastError_ = *e;
        // A missing layout is recorded but not logged here; when it was nested, the outer build
        // logs it as part of its own error.
        if (e->message != "no such layout") {
            spdlog::error("layout {}", e->text());
        }
        return std::nullopt;
    }
    return build(*std::get<std::shared_ptr<const LayoutDocument>>(docOr), owner, binder);
}

std::optional<LayoutInstance> LayoutReader::build(const LayoutDocument& doc, Node* owner, LayoutBinder& binder)
{
    // Cleared so that an error from an earlier build is not read as one from this build.
    lastError_.reset();
    LayoutInstance inst;
    std::vector<std::pair<NodePtr, std::string>> methods;
    // Members of a layout without an owner go on its root, which exists only once built: collect
    // them on a stand-in and move them over.
    auto standIn = Node::create();
    Node& memberOwner = owner != nullptr ? *owner : *standIn;
    auto made = buildNode(doc, doc.root, "root", inst, memberOwner, binder, methods);
    if (auto* e = std::get_if<LayoutError>(&made)) {
        lastError_ = *e;
        spdlog::error("layout {}", e->text());
        return std::nullopt;
    }
    inst.root = std::get<NodePtr>(made);
    if (owner == nullptr) {
        for (const auto& [name, weak] : standIn->members()) {
            if (auto n = weak.lock()) {
                binder.registMember(*inst.root, name, n);
            }
        }
    }
    // Runs once the tree and its members are in place, so a binder can use both. The result is
    // ignored: an unknown handler does not fail the build.
    for (auto& [node, name] : methods) {
        binder.registMethod(*node, name);
    }

    // Weak because the root holds the manager: strong pointers back to the nodes would form a
    // cycle and keep the whole tree alive.
    std::map<std::string, WeakNodePtr> weakIds;
    for (auto& [id, n] : inst.nodesById) {
        weakIds[id] = n;
    }
    // The document must outlive the manager; share the caller's copy when it is ours.
    std::shared_ptr<const LayoutDocument> docPtr;
    // Compares addresses, not just names: a caller's own document may carry the name of a cached
    // one, and it is then copied.
    if (auto it = cache_.find(doc.name); it != cache_.end() && it->second.get() == &doc) {
        docPtr = it->second;
    } else {
        docPtr = std::make_shared<LayoutDocument>(doc);
    }
    // The constructor records the nodes' base values, so this must follow the build of the tree
    // and precede autoPlay.
    inst.animationManager = std::make_shared<LayoutAnimationManager>(docPtr, weakIds, inst.root);
    for (const auto& tl : doc.timelines) {
        for (const auto& [t, cbName] : tl.callbacks) {
            (void)t;
            // A name used by several keyframes is bound once. One that the binder could not bind
            // is offered again at its next keyframe.
            if (!inst.animationManager->hasCallback(cbName)) {
                binder.registCallBack(*inst.root, cbName, *inst.animationManager);
            }
        }
    }
    attachLayoutAnimationManager(*inst.root, inst.animationManager);
    // The scheduled function does not keep the manager alive; once the manager is gone, the frame
    // update does nothing.
    std::weak_ptr<LayoutAnimationManager> weakMgr = inst.animationManager;
    inst.root->scheduleUpdate([weakMgr](double dt) {
        if (auto m = weakMgr.lock()) {
            m->update(dt);
        }
    });
    // Comes last because starting a timeline applies time 0 at once, and by now the base values
    // are recorded and the call-backs bound. Call-backs at time 0 wait for the first update().
    if (!doc.autoPlay.empty()) {
        inst.animationManager->runAnimationsForSequenceNamed(doc.autoPlay);
    }
    return inst;
}

namespace {
constexpr const char* kAnimationManagerAttachment = "layout.animationManager";
} // namespace

// Asks for the stored type itself, a shared_ptr, so it must match what
// attachLayoutAnimationManager() puts there. A root without the attachment gives null.
std::shared_ptr<LayoutAnimationManager> layoutAnimationManager(const Node& root)
{
    const auto* m = root.attachment<std::shared_ptr<LayoutAnimationManager>>(kAnimationManagerAttachment);
    return m != nullptr ? *m : nullptr;
}

// Stores a strong reference, which is what keeps a nested layout's manager alive after its
// instance is gone.
void attachLayoutAnimationManager(Node& root, const std::shared_ptr<LayoutAnimationManager>& manager)
{
    root.setAttachment(kAnimationManagerAttachment, manager);
}

} // namespace host
