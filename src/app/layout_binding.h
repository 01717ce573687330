#pragma once
// The game's layout binder: named members on their owner, buttons bound to the handler their name
// holds when the layout is built, and timeline call-backs by the first character of their name:
//   "&"  resets the layer's animated nodes to their layout places; binds nothing;
//   "@"  binds `doHit` (defined by no module, so nothing runs);
//   "$"  "$<tag>Z...": the root's child <tag> is removed once "Default Timeline" has run its
//        length, and `moveMask` (defined by no module) is bound;
//   else binds `runAnimations`, which only writes a debug line.

#include <optional>
#include <string>
#include <vector>

#include "host/engine/layout.h"

namespace app {

class App;

class GameLayoutBinder : public host::LayoutBinder {
public:
    explicit GameLayoutBinder(App& app) : app_(app) {}

    bool registMember(host::Node& owner, const std::string& name, const host::NodePtr& node) override;
    bool registMethod(host::Node& item, const std::string& name) override;
    bool registCallBack(host::Node& root, const std::string& name, host::LayoutAnimationManager& manager) override;

    // Button names that nothing defined when the layout was built.
    const std::vector<std::string>& unknownNames() const { return unknown_; }

private:
    App& app_;
    std::vector<std::string> unknown_;
};

// Builds a layout with the game's binder; members go on `owner` (the root when null). Names that
// nothing defines are reported as warnings. Nothing when the layout is missing or malformed.
std::optional<host::LayoutInstance> buildLayout(App& app, const std::string& name, host::Node* owner = nullptr);

} // namespace app
