#pragma once
// `gui34`: the soul level-up screen on `openGearsScene` (layout "Gui34", slot 33). The main card,
// opened from the card list's soul mode, beside the preview of the soul level a deputy raises it
// to, with the cost and the stat gains; the deputy (a card of the family or a soul item) is picked
// in the card list pushed in its soul-deputy mode. The upgrade checks its choice in order, asks
// first when the deputy's levels would pass the cap ("Gui_reconnect"), and sends `Card.upShift`
// (33001); the answer's card is shown after the store merge.

#include <optional>
#include <string_view>
#include <variant>

#include "app/open_screen.h"
#include "data/card_lists.h"
#include "data/player_store_records.h"
#include "host/engine/node.h"
#include "screens/cards/soul_rules.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace cards {

inline constexpr const char* kSoulModule = "gui34";
inline constexpr const char* kSoulKey = "openGearsScene";
inline constexpr std::string_view kSoulSection = "gui34";
inline constexpr std::string_view kSoulUpgradeHandler = "TTmenuhomepageSelector34_01";
inline constexpr std::string_view kSoulListHandler = "TTmenuhomepageSelector34_02";
inline constexpr std::string_view kSoulDeputyHandler = "TTmenuhomepageSelector34_03";
inline constexpr std::string_view kSoulBackHandler = "TTmenuhomepageSelector34_04";
inline constexpr std::string_view kSoulEffectLayout = "Gui34_txa";
inline constexpr int kSoulConfirmTag = 3401;

// `gui34Table`.
struct Gui34Table {
    std::optional<data::HeldCard> mainCard;
    std::optional<std::variant<data::HeldCard, data::SoulItemEntry>> deputyCard;
    double needMoney = 0;
    std::map<int, host::WeakNodePtr> descList;
    host::WeakNodePtr topNode;
};

// The opening from the card list's soul mode: the main card's held id.
struct SoulArguments {
    long long uid = 0;
};
inline constexpr app::ScreenKey<SoulArguments> kSoulScene{"openGearsScene"};

void gui34Module(app::App& app);
void gui34Init(app::App& app, host::Scene& scene);
void gui34_init(app::App& app, host::Scene& scene, long long uid);
// The deputy picked in the card list, which has popped itself off this screen.
void gui34_initP(app::App& app, const data::SoulMaterial& deputy);
// `TTmenuhomepageSelector34_01`: the checks, then the request or the over-cap confirmation.
void soulUpgrade(app::App& app);
// `TTmenuhomepageSelector34_03`: the deputy picker.
void pickSoulDeputy(app::App& app);
// The screen's root layer while it runs, or null.
host::Node* soulRoot(app::App& app);

} // namespace cards
