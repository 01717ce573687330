#pragma once
// `openScreen`: the one way a screen opens another. The switch runs the target entry's module
// before its layout builds, then its init; a key whose screen is not built yet is traced by the
// switch, recorded, and the running screen stays.
//
// A target that takes arguments declares its key as a `ScreenKey<Args>` beside the code that opens
// it (its area's entries header, or the shared layer's when a shared service opens it); the
// caller hands an `Args`, the target's init takes it once with `takeScreenArguments`. A wrong
// argument type does not compile, and the caller needs nothing of the target but the key. Keys
// that come from data, and screens that take nothing, open by their plain key.

#include <any>
#include <optional>
#include <string_view>
#include <utility>

#include "app/scene_switch.h"

namespace app {

class App;

template <class Args>
struct ScreenKey {
    using Arguments = Args;
    std::string_view name;
};

// Opens the screen of `key`, handing it nothing (a waiting hand-over of another opening goes).
void openScreen(App& app, std::string_view key, SwitchOptions options = {});

namespace detail {
void openScreenWith(App& app, std::string_view key, std::any arguments, SwitchOptions options);
std::any takeHandOver(App& app, std::string_view key);
} // namespace detail

template <class Args>
void openScreen(App& app, ScreenKey<Args> key, Args arguments, SwitchOptions options = {})
{
    detail::openScreenWith(app, key.name, std::any(std::move(arguments)), std::move(options));
}

// The arguments the last opening handed the screen of `key`, taken (once); nothing when it was
// opened by its plain key or by a switch of its own.
template <class Args>
std::optional<Args> takeScreenArguments(App& app, ScreenKey<Args> key)
{
    std::any handed = detail::takeHandOver(app, key.name);
    if (auto* arguments = std::any_cast<Args>(&handed)) {
        return std::move(*arguments);
    }
    return std::nullopt;
}

} // namespace app
