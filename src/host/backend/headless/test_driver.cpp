/*
 * Plays and inspects a running scene from outside: input goes through the DrivenLoop, and queries
 * walk the node tree afresh on each call, so no nodes are kept between frames. The handler and
 * text lookups build on findAll, and taps on nodes end in tapAt. Input methods run frames
 * themselves, so the scene may have changed or been replaced by the time they return.
 */
#include "host/backend/headless/test_driver.h"

#include <sstream>

#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/rich_text.h"
#include "host/engine/text_field.h"
#include "host/util/number_text.h"

namespace host {

namespace {

// Depth first, a node before its children; this order decides which match counts as the first.
void walk(const NodePtr& node, const std::function<void(const NodePtr&)>& fn)
{
    fn(node);
    for (const auto& c : node->getChildren()) {
        walk(c, fn);
    }
}

void list(const Node& node, int depth, std::ostringstream& out)
{
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << node.describe() << '\n';
    for (const auto& c : node.getChildren()) {
        list(*c, depth + 1, out);
    }
}

} // namespace

// An empty optional means the node is of none of these types, while a label without text gives an
// empty string.
std::optional<std::string> shownText(const Node& node)
{
    if (auto* l = dynamic_cast<const LabelTTF*>(&node)) {
        return l->getString();
    }
    if (auto* l = dynamic_cast<const LabelBMFont*>(&node)) {
        return l->getString();
    }
    if (auto* l = dynamic_cast<const LabelAtlas*>(&node)) {
        return l->getString();
    }
    if (auto* r = dynamic_cast<const RichText*>(&node)) {
        return r->plainText();
    }
    if (auto* f = dynamic_cast<const CursorTextField*>(&node)) {
        return f->displayText();
    }
    return std::nullopt;
}

std::string listTree(const Node& root)
{
    std::ostringstream out;
    list(root, 0, out);
    return out.str();
}

void TestDriver::tapAt(Vec2 world)
{
    loop_.touchBegan(world);
    // The frame in between lets an update see the touch held down; the one after the end has the
    // release taken in before the call returns.
    loop_.frame();
    loop_.touchEnded(world);
    loop_.frame();
}

void TestDriver::drag(Vec2 from, Vec2 to, int steps)
{
    loop_.touchBegan(from);
    loop_.frame();
    for (int i = 1; i <= steps; ++i) {
        // t runs from 1/steps to 1, so the last move lands on `to`: 5 steps over 100 units stop at
        // 20, 40, 60, 80 and 100. With steps of 0 no move is sent.
        const double t = static_cast<double>(i) / steps;
        loop_.touchMoved(from + (to - from) * t);
        loop_.frame();
    }
    loop_.touchEnded(to);
    loop_.frame();
}

bool TestDriver::tapNode(const Node& node)
{
    auto root = scene();
    if (!root || !node.isRunning() || !node.isVisibleInTree() || !(root.get() == &node || root->isAncestorOf(&node))) {
        return false;
    }
    const Size s = node.getContentSize();
    // The middle is taken in the node's own space, (50, 20) for a 100 by 40 box, and then
    // converted. True tells that the touch was sent, not that this node handled it.
    tapAt(node.convertToWorldSpace({s.width / 2, s.height / 2}));
    return true;
}

bool TestDriver::tapHandler(const std::string& name)
{
    for (const auto& n : findAll([&](const Node& n) {
             auto* item = dynamic_cast<const MenuItem*>(&n);
             return item != nullptr && item->handlerName() == name && n.isVisibleInTree();
         })) {
        // Returns on the first pass, so later matches are not tried even if this tap is refused.
        return tapNode(*n);
    }
    return false;
}

bool TestDriver::typeInto(Node& node, const std::string& text)
{
    auto* field = dynamic_cast<CursorTextField*>(&node);
    if (field == nullptr) {
        return false;
    }
    if (!field->isAttached() && !field->attachWithIME()) {
        return false;
    }
    const bool ok = field->insertText(text);
    // Runs whether or not the text was accepted; the field's answer is kept from before the frame.
    loop_.frame();
    return ok;
}

NodePtr TestDriver::scene() const
{
    return loop_.director().runningScene();
}

NodePtr TestDriver::findByTagPath(const std::string& path) const
{
    NodePtr node = scene();
    std::istringstream in(path);
    std::string step;
    while (node && std::getline(in, step, '/')) {
        // Empty steps are passed over, so "/3//1" finds the same node as "3/1", and an empty path
        // gives the scene itself.
        if (step.empty()) {
            continue;
        }
        const auto tag = parseNumber<int>(step);
        if (!tag) {
            return nullptr;
        }
        node = node->getChildByTag(*tag);
    }
    return node;
}

// Hidden items count here, unlike in tapHandler, so the item found may be one that tapHandler
// passes over.
NodePtr TestDriver::findByHandler(const std::string& name) const
{
    auto found = findAll([&](const Node& n) {
        auto* item = dynamic_cast<const MenuItem*>(&n);
        return item != nullptr && item->handlerName() == name;
    });
    return found.empty() ? nullptr : found.front();
}

std::vector<NodePtr> TestDriver::findAll(const std::function<bool(const Node&)>& match) const
{
    std::vector<NodePtr> out;
    if (auto root = scene()) {
        walk(root, [&](const NodePtr& n) {
            if (match(*n)) {
                out.push_back(n);
            }
        });
    }
    return out;
}

std::vector<std::string> TestDriver::visibleTexts() const
{
    std::vector<std::string> out;
    for (const auto& n : findAll([](const Node& n) { return n.isVisibleInTree(); })) {
        if (auto t = shownText(*n)) {
            out.push_back(*t);
        }
    }
    return out;
}

// Searches one node's text at a time, so a phrase split over two labels is not found. An empty
// needle matches as soon as one text is visible.
bool TestDriver::showsText(const std::string& needle) const
{
    for (const auto& t : visibleTexts()) {
        if (t.find(needle) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string TestDriver::listNodes() const
{
    auto root = scene();
    return root ? listTree(*root) : std::string{};
}

} // namespace host
