#pragma once
// The partner hub (module `gui11`, scene `wujianScene`, slot 43, layout "Gui11"): the menu of the
// card screens, five rows leading to the formation, the card list in its level-up, evolve and soul
// modes and the fate screen. A closed row shows its lock and the level that opens it; an open row
// shows the new badge while the prompt flags the game server sent for it are set. Every enter asks
// for the prompts again, silently (43001).

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "data/prompt_flags.h"
#include "data/unlock_gates.h"
#include "host/engine/node.h"
#include "host/engine/table_view.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace cards {

inline constexpr std::string_view kHubSceneKey = "wujianScene";
inline constexpr int kHubSlot = 43;
inline constexpr std::string_view kHubRowLayout = "Gui11.1";
inline constexpr std::string_view kBadgeLayout = "UI_Identifer_new";
inline constexpr std::string_view kBadgeTimeline = "Default Timeline";
inline constexpr const char* kPartnerSheet = "ccbResources/partner/partner_font.plist";
inline constexpr const char* kBepowerSheet = "ccbResources/bepower/bepower.plist";

// Layout "Gui11": the places of the five rows, where the guide's holes fall.
inline constexpr std::string_view kLineupEntry = "lineupEntry";
inline constexpr std::string_view kLevelUpEntry = "levelUpEntry";
inline constexpr std::string_view kEvolutionEntry = "evolutionEntry";
inline constexpr std::string_view kFateEntry = "fateEntry";
inline constexpr std::string_view kSoulEntry = "soulEntry";
inline constexpr std::string_view kHubMembers[] = {kLineupEntry, kLevelUpEntry, kEvolutionEntry, kFateEntry,
                                                   kSoulEntry};

inline constexpr host::Size kHubListSize{319, 300};
inline constexpr host::Vec2 kHubListPosition{0, 65};
inline constexpr host::Size kHubRowSize{319, 60};
inline constexpr host::Vec2 kHubRowPlace{160, 25};
inline constexpr host::Vec2 kHubBadgePlace{125, 15};
inline constexpr int kHubRows = 5;

// Row layout "Gui11.1": its children by tag.
inline constexpr int kRowTitleTag = 1;
inline constexpr int kRowIconTag = 2;
inline constexpr int kRowLockTag = 3;
inline constexpr int kRowLockLabelTag = 4;
inline constexpr int kRowBadgeTag = 9;

struct HubRow {
    std::string_view title; // frame of the partner sheet
    std::string_view icon;
    data::Gate gate;
    bool lockShown; // the formation's gate only decides its badge
    std::string_view promptKey;
};
inline constexpr std::array<HubRow, kHubRows> kHubRowTable = {{
    {"font_336.png", "icon_3013.png", data::Gate::FormationFour, false, "11"},
    {"font_328.png", "icon_3007.png", data::Gate::Upgrade, true, "1"},
    {"font_329.png", "icon_3006.png", data::Gate::Evolution, true, "2"},
    {"font_330.png", "icon_3014.png", data::Gate::Fate, true, "3"},
    {"font_331.png", "icon_3008.png", data::Gate::Upshift, true, "4"},
}};

// How a row looks: its lock with the level that opens the row, or its badge.
struct HubRowLook {
    bool locked = false;
    std::optional<double> openLevel;
    bool badge = false;
    bool operator==(const HubRowLook&) const = default;
};
// Row 1..5 by its gate (asked silently) and whether its prompt key is set.
HubRowLook hubRowLook(int row, const data::GateContext& gates, const std::function<bool(std::string_view)>& prompted);

// 43001: "c=Player&m=getPrompt&params={rank:'a'}", the current line-up's prompts.
struct HubPromptReply {
    static constexpr std::string_view kJsonName = "hubPrompt";
    data::PromptFlags playerPromptInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("playerPromptInfo");
        v("playerPromptInfo", s.playerPromptInfo);
    }
};
struct GetHubPrompt {
    static constexpr app::RequestCode code{kHubSlot, 1};
    using Reply = HubPromptReply;
    std::string rank = "a"; // "a".."e" only; anything else goes as "a"
    app::GameCall call() const;
};

// `gui11Table`: the list view while the hub shows it (from init to the scene's exit).
struct Gui11Table {
    std::weak_ptr<host::TableView> list;
};

void gui11Module(app::App& app);
void gui11_Init(app::App& app, host::Scene& scene);
// A row's tap, rows from 1.
void onHubRow(app::App& app, int row);
// Handler 1 of slot 43: the prompts replace home's whole; the hub reloads while it holds its list.
void onHubPrompts(app::App& app, const HubPromptReply& reply);

} // namespace cards
