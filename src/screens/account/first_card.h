#pragma once
// The first-card choice `login08` ("Login_08", scene key "selectedScene", slot 21): three starter
// cards behind three tabs, each with its confirm button. The choice is sent (21001), the player
// information fetched again (21002), the tutorial moves to step 1 and the intro leads into the
// first tutorial battle; with the tutorial switched off the nickname screen follows instead.

#include <array>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/entry_points.h"
#include "screens/account/account_entries.h"
#include "app/request.h"
#include "data/player_store.h"
#include "host/engine/geometry.h"
#include "host/engine/node.h"
#include "ui/guide_step.h"

namespace app {

class App;

// The starter cards by their confirm handlers, in tab order.
struct StarterCard {
    std::string_view confirmHandler;
    long long cardCode;
};
inline constexpr std::array<StarterCard, 3> kStarterCards{{{"TTmenuhomepageSelector01_0804", 4004001},
                                                           {"TTmenuhomepageSelector01_0805", 4004701},
                                                           {"TTmenuhomepageSelector01_0806", 4004101}}};
inline constexpr std::array<std::string_view, 3> kCardTabHandlers{
    "TTmenuhomepageSelector01_0801", "TTmenuhomepageSelector01_0802", "TTmenuhomepageSelector01_0803"};

// Layout members of "Login_08", per card place n = 1..3: "tab"n, "marker"n, "detail"n,
// "cover"n, "card"n; and the shared panel and the three hints.
inline constexpr std::string_view kFirstCardMembers[] = {
    "tab1",   "tab2",   "tab3",  "marker1", "marker2", "marker3",     "detail1", "detail2", "detail3", "cover1",
    "cover2", "cover3", "card1", "card2",   "card3",   "sharedPanel", "hint1",   "hint2",   "hint3"};
inline constexpr std::string_view kSharedPanel = "sharedPanel";

inline constexpr double kConfirmLockSeconds = 1.5;

// "c=Player&m=selectCard&params={cardCode:...}", code 21001.
struct SelectCard {
    static constexpr RequestCode code{21, 1};
    using Reply = data::Unread;
    long long cardCode = 0;
    GameCall call() const { return GameCall::of("Player", "selectCard", Params().number("cardCode", cardCode)); }
};
// The player information after the choice, code 21002.
struct FirstCardPlayerInfo {
    static constexpr RequestCode code{21, 2};
    using Reply = data::StoreUpdate;
    GameCall call() const { return GameCall::of("Player", "getInfo"); }
};
using FirstCardGuideStep = ui::UpdateGuideStep<21>;

// True unless the guide engine says it is off.
bool tutorialSwitchOn(App& app);

// One visit: the card pictures' rest places, as the layout put them.
struct Login08Visit {
    std::array<host::Vec2, 3> restPlaces{};
};

// Tab n (1..3): card n becomes the candidate.
void showCandidate(App& app, int n);
// Confirm of the card `cardCode` by the button `sender`.
void chooseFirstCard(App& app, host::Node& sender, long long cardCode);

// The init step of the switch to "selectedScene": the main music and the rest places.
void login08SceneInit(App& app, host::Scene& scene);

// The module body of `login08`.
void login08Module(App& app);

} // namespace app
