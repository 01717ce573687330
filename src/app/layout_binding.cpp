/*
 * Connects the names written in a layout to the game's code while the layout is being built.
 * buildLayout makes one binder per build and passes it to the layout builder for members, buttons
 * and timeline call-backs; reportBinding then logs the names the binder collected on the way.
 * Handlers are looked up once, at build time, and each one bound is wrapped so that its errors go
 * to the error hook.
 */
#include "app/layout_binding.h"

#include <algorithm>
#include <charconv>

#include <spdlog/spdlog.h>

#include "app/application.h"
#include "app/error_hook.h"
#include "app/screen_registry.h"
#include "host/engine/actions.h"
#include "host/engine/layout.h"
#include "host/engine/layout_animation.h"

namespace app {

namespace {

// The child tag written between "$" and "Z".
std::optional<int> maskTag(const std::string& name)
{
    // The search starts after the "$", so "$12Z3" gives tag 12, while "$Z" and a name without a Z
    // give nothing.
    const auto z = name.find('Z', 1);
    if (z == std::string::npos || z == 1) {
        return std::nullopt;
    }
    int tag = 0;
    const char* first = name.data() + 1;
    const char* last = name.data() + z;
    auto [ptr, ec] = std::from_chars(first, last, tag);
    // The number must fill the whole stretch: "$1aZ" stops at the a and gives nothing, and a value
    // too large for an int fails through ec.
    if (ec != std::errc{} || ptr != last) {
        return std::nullopt;
    }
    return tag;
}

// A bound handler that raises reports to the error hook instead of ending the frame loop.
host::NamedHandler underHook(App& app, host::NamedHandler fn)
{
    // The stored closure keeps a bare pointer, so the App must outlive every node and animation
    // manager holding such a handler.
    App* a = &app;
    return [a, fn = std::move(fn)](host::Node& sender) { underErrorHook(*a, [&] { fn(sender); }); };
}

} // namespace

bool GameLayoutBinder::registMember(host::Node& owner, const std::string& name, const host::NodePtr& node)
{
    owner.setMember(name, node);
    return true;
}

bool GameLayoutBinder::registMethod(host::Node& item, const std::string& name)
{
    // No list at all lets every name through, whereas an empty list lets none through.
    if (allowed_ && std::find(allowed_->begin(), allowed_->end(), name) == allowed_->end()) {
        undeclared_.push_back(name);
        item.bindTapHandler({}, name);
        return false;
    }
    host::NamedHandler fn = app_.handlers().get(name);
    if (!fn) {
        unknown_.push_back(name);
        item.bindTapHandler({}, name); // keeps the name for listings and the test driver
        return false;
    }
    return item.bindTapHandler(underHook(app_, std::move(fn)), name);
}

bool GameLayoutBinder::registCallBack(host::Node& root, const std::string& name, host::LayoutAnimationManager& manager)
{
    app_.debug().echo(name);
    if (name.empty()) {
        return false;
    }
    // The handler is bound under the call-back's own name, not the global's, because the timeline
    // refers to it by that name.
    auto bindGlobal = [&](const std::string& global) {
        if (host::NamedHandler fn = app_.handlers().get(global)) {
            manager.bindCallback(name, underHook(app_, std::move(fn)));
            return true;
        }
        return false;
    };
    switch (name.front()) {
    case '&':
        manager.resetToBasePositions();
        return false;
    case '@':
        return bindGlobal("doHit");
    case '$': {
        const auto tag = maskTag(name);
        host::NodePtr child = tag ? root.getChildByTag(*tag) : nullptr;
        if (!child) {
            app_.debug().echo("unKnown mask error 0!");
            return false;
        }
        const double wait = manager.getSequenceDuration("Default Timeline");
        child->runAction(host::Sequence::create(host::DelayTime::create(wait), host::RemoveSelf::create()));
        // The child's removal is already scheduled here, so a false result only says that moveMask
        // was not bound.
        return bindGlobal("moveMask");
    }
    default: {
        DebugOutput* debug = &app_.debug();
        manager.bindCallback(name, [debug, name](host::Node&) { debug->echo("runAnimations " + name); });
        return true;
    }
    }
}

void warnMissingMember(App& app, const host::Node& owner, std::string_view name, bool present)
{
    const std::string where = owner.getName().empty() ? std::string(owner.typeName()) : owner.getName();
    warning(app, "layout member \"" + std::string(name) + "\" of " + where +
                     (present ? " is not of the type the code asks for" : " is missing"));
}

void reportBinding(App& app, const std::string& name, const GameLayoutBinder& binder)
{
    for (const auto& unknown : binder.unknownNames()) {
        spdlog::warn("layout {}: no handler is defined for \"{}\"", name, unknown);
    }
    for (const auto& undeclared : binder.undeclaredNames()) {
        warning(app, "layout " + name + ": \"" + undeclared + "\" is not a handler its screen declares; not bound");
    }
}

std::optional<host::LayoutInstance> buildLayout(App& app, const std::string& name, host::Node* owner)
{
    GameLayoutBinder binder(app, declaredHandlers(name));
    auto inst = app.layouts().build(name, owner, binder);
    // Runs before the result is looked at, so names collected by a build that gives nothing are
    // reported too.
    reportBinding(app, name, binder);
    return inst;
}

} // namespace app
