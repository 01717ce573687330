#pragma once
// Navigation links: a link id (1 to 31) turns into a move to its screen, after the feature gate the
// link passes through. The task rows, the seven-day goals, the get-stronger window, the power-up
// suggestions, the unlock links of the level-up screen and the item-source pop-up store ids rather
// than knowing how to open their targets.
//
// Screens open through `app::openScreen` (the keys with arguments are in link_screens.h); home
// actions are entry points of the home hub (link_entries.h).

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "data/market_records.h"
#include "ui/link_screens.h"

namespace app {
class App;
}

namespace ui {

// The requests links 22 and 31 send; the home screen's handlers 45 and 44 open their screens.
struct GetSecretInfo {
    static constexpr app::RequestCode code{4, 45};
    using Reply = data::SecretInfoReply;
    app::GameCall call() const { return app::GameCall::of("Market", "getSecretInfo"); }
};
struct GetMarketInfo {
    static constexpr app::RequestCode code{4, 44};
    using Reply = data::MarketInfoReply;
    app::GameCall call() const { return app::GameCall::of("Market", "getInfo"); }
};

// `linkToPage`: the id as a number (a data table's id, or a button tag divided by 1000); anything
// that is not a whole number 1 to 31 shows "功能暂未开启". `argument`: the mission code of links
// 7 and 8, the growth-task list of link 23.
void linkToPage(app::App& app, std::optional<double> id, const nlohmann::json& argument = nullptr);

} // namespace ui
