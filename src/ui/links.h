#pragma once
// Navigation links: a link id (1 to 31) turns into a move to its screen, after the feature gate the
// link passes through. The task rows, the seven-day goals, the get-stronger window, the power-up
// suggestions, the unlock links of the level-up screen and the item-source pop-up store ids rather
// than knowing how to open their targets.
//
// A screen that is not built yet (no init in the screen registry) is not switched to: the link
// writes a debug line and does nothing else. Home actions that are not built yet are traced alike.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/request.h"

namespace app {
class App;
}

namespace ui {

// What a link hands the screen it opens; the screen's init reads it with takeLinkArguments.
struct LinkArguments {
    std::string key;                         // the screen it is for
    std::optional<long long> missionCode;    // `gui03_init`: the mission to jump to
    bool elite = false;                      // `gui03_init`: the elite page
    std::string cardListMode;                // `gui13_init`: the mode of `gui13Model`
    std::optional<int> shopPage;             // `gui31_init`
    std::optional<nlohmann::json> growTasks; // `gui23_init`: the growth-task list
};

struct LinkState {
    std::optional<LinkArguments> pending;
};

// The arguments a link left for the screen of `key`, taken (once).
std::optional<LinkArguments> takeLinkArguments(app::App& app, const std::string& key);

// Modes of the card list (`gui13Model`).
inline constexpr const char* kCardlevelup = "kCardlevelup";
inline constexpr const char* kJinhuacard = "jinhuacard";
inline constexpr const char* kCardlinghun = "kCardlinghun";

// The requests links 22 and 31 send; the home screen's handlers 45 and 44 open their screens.
struct GetSecretInfo {
    static constexpr app::RequestCode code{4, 45};
    using Reply = nlohmann::json;
    static constexpr std::string_view kOpenReply = "not typed yet: the secret shop's goods, kept whole by home";
    app::GameCall call() const { return app::GameCall::of("Market", "getSecretInfo"); }
};
struct GetMarketInfo {
    static constexpr app::RequestCode code{4, 44};
    using Reply = nlohmann::json;
    static constexpr std::string_view kOpenReply = "not typed yet: the market's goods, kept whole by home";
    app::GameCall call() const { return app::GameCall::of("Market", "getInfo"); }
};

// `linkToPage`: the id as a number (a data table's id, or a button tag divided by 1000); anything
// that is not a whole number 1 to 31 shows "功能暂未开启". `argument`: the mission code of links
// 7 and 8, the growth-task list of link 23.
void linkToPage(app::App& app, std::optional<double> id, const nlohmann::json& argument = nullptr);

} // namespace ui
