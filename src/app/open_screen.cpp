/*
 * Hands arguments to the next screen through one shared slot, which openScreenWith fills before
 * switching and takeHandOver empties for the matching key.
 */
#include "app/open_screen.h"

#include "app/application.h"

namespace app {

namespace detail {

void openScreenWith(App& app, std::string_view key, std::any arguments, SwitchOptions options)
{
    auto& handOver = app.state<SceneSwitchState>().handOver;
    handOver.key = std::string(key);
    handOver.arguments = std::move(arguments);
    switchScene(app, std::string(key), std::move(options));
}

std::any takeHandOver(App& app, std::string_view key)
{
    auto& handOver = app.state<SceneSwitchState>().handOver;
    // Another screen's key leaves the slot untouched for its owner.
    if (handOver.key != key) {
        return {};
    }
    // With the key cleared, a second take finds nothing.
    handOver.key.clear();
    return std::exchange(handOver.arguments, {});
}

} // namespace detail

void openScreen(App& app, std::string_view key, SwitchOptions options)
{
    detail::openScreenWith(app, key, {}, std::move(options));
}

} // namespace app
