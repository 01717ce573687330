#pragma once
// Drives a run the way a player would: taps and drags through the loop's touch input (the real
// touch dispatch headless, the mouse events of the window's loop), typing into fields, and reading
// what the screen shows.

#include <optional>
#include <string>
#include <vector>

#include "host/backend/headless/driven_loop.h"
#include "host/backend/headless/headless_backend.h"
#include "host/engine/node.h"

namespace host {

class TestDriver {
public:
    explicit TestDriver(DrivenLoop& loop) : loop_(loop) {}

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            loop_.frame();
        }
    }
    void advance(double seconds) { loop_.advance(seconds); }

    // A touch that begins and ends at a point (world design units), one frame apart.
    void tapAt(Vec2 world);
    // A touch moved from `from` to `to` in `steps` moves, one frame each.
    void drag(Vec2 from, Vec2 to, int steps = 5);

    // Taps the middle of a node's box. False when the node is not on the running scene or not
    // visible there.
    bool tapNode(const Node& node);
    // Taps the first visible menu item whose handler name is `name`.
    bool tapHandler(const std::string& name);
    // Types into a text field (focusing it first); false when the node is not a field or refused.
    bool typeInto(Node& field, const std::string& text);

    // Nodes of the running scene.
    NodePtr scene() const;
    // "3/1/2": child tag 3 of the scene, its child tag 1, then 2. Null when a step is missing.
    NodePtr findByTagPath(const std::string& path) const;
    NodePtr findByHandler(const std::string& name) const;
    std::vector<NodePtr> findAll(const std::function<bool(const Node&)>& match) const;

    // Texts of the visible labels of the running scene, in drawing order.
    std::vector<std::string> visibleTexts() const;
    bool showsText(const std::string& needle) const;
    // The running scene as indented lines of Node::describe().
    std::string listNodes() const;

private:
    DrivenLoop& loop_;
};

// The text a label-like node shows (labels, rich text, text fields); nothing for other nodes.
std::optional<std::string> shownText(const Node& node);
std::string listTree(const Node& root);

} // namespace host
