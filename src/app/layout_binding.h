#pragma once
// The game's layout binder: named members on their owner, buttons bound to the handler their name
// holds when the layout is built, and timeline call-backs by the first character of their name:
//   "&"  resets the layer's animated nodes to their layout places; binds nothing;
//   "@"  binds `doHit` (defined by no module, so nothing runs);
//   "$"  "$<tag>Z...": the root's child <tag> is removed once "Default Timeline" has run its
//        length, and `moveMask` (defined by no module) is bound;
//   else binds `runAnimations`, which only writes a debug line.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/layout.h"

namespace app {

class App;

// A binder given the handler names its layout's screen declares binds no other name, so that a
// layout file naming a handler of another use (a sale, a purchase) reaches nothing.
class GameLayoutBinder : public host::LayoutBinder {
public:
    explicit GameLayoutBinder(App& app, std::optional<std::vector<std::string_view>> allowed = std::nullopt)
        : app_(app), allowed_(std::move(allowed))
    {}

    bool registMember(host::Node& owner, const std::string& name, const host::NodePtr& node) override;
    bool registMethod(host::Node& item, const std::string& name) override;
    bool registCallBack(host::Node& root, const std::string& name, host::LayoutAnimationManager& manager) override;

    // Button names that nothing defined when the layout was built.
    const std::vector<std::string>& unknownNames() const { return unknown_; }
    // Button names defined or not that the layout's screen does not declare, left unbound.
    const std::vector<std::string>& undeclaredNames() const { return undeclared_; }

private:
    App& app_;
    std::optional<std::vector<std::string_view>> allowed_;
    std::vector<std::string> unknown_;
    std::vector<std::string> undeclared_;
};

// A named member of a layout root (or owner) that the code asks for, as type T. The member must be
// declared with its screen (screen_registry.h) so that the layout sweep checks every layout has
// it; a member that is missing anyway, or of another type, is a warning and gives null.
template <class T>
std::shared_ptr<T> layoutMember(App& app, const host::Node& owner, std::string_view name);
void warnMissingMember(App& app, const host::Node& owner, std::string_view name, bool present);

// Reports what `binder` could not bind while it built the layout `name`: names that nothing
// defines and names its screen does not declare, as warnings.
void reportBinding(App& app, const std::string& name, const GameLayoutBinder& binder);

// Builds a layout with the game's binder; members go on `owner` (the root when null). A layout
// whose screen declares its handlers (screen_registry.h) binds only those. Names that nothing
// defines, or that the screen does not declare, are reported as warnings. Nothing when the layout
// is missing or malformed.
std::optional<host::LayoutInstance> buildLayout(App& app, const std::string& name, host::Node* owner = nullptr);

template <class T>
std::shared_ptr<T> layoutMember(App& app, const host::Node& owner, std::string_view name)
{
    host::NodePtr node = owner.getMember(std::string(name));
    auto typed = std::dynamic_pointer_cast<T>(node);
    if (!typed) {
        warnMissingMember(app, owner, name, node != nullptr);
    }
    return typed;
}

} // namespace app
