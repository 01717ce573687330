#pragma once
// `win07h`: the aptitude re-roll screen on `xilianScene` (our layout "GUIWindow07h"; the scene
// list keeps no layout for the key, so switching to it does nothing). One roll per tap re-rolls
// the card's unlocked aptitudes for money; the result is kept or discarded. Requests and answers
// go through the legacy card manager.

#include <array>
#include <string_view>
#include <vector>

#include "app/open_screen.h"
#include "data/card_legacy.h"
#include "legacy/net/card_callbacks.h"
#include "legacy/screens/old_reroll.h"
#include "legacy/screens/old_strengthen.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace legacy {

inline constexpr std::string_view kAptitudeModule = "win07h";
inline constexpr std::string_view kAptitudeLayout = "GUIWindow07h";
inline constexpr app::ScreenKey<OldCardArguments> kXilianScene{"xilianScene"};
inline constexpr std::string_view kAptitudeMembers[] = {
    "lblHaveMoney", "lblHaveGold",  "imgName",     "imgAvatar",   "lblHp",       "lblAtk",
    "lblDef",       "imgHpArrow",   "imgAtkArrow", "imgDefArrow", "lblHpChange", "lblAtkChange",
    "lblDefChange", "lblCostMoney", "pnlCostGold", "lblCostGold", "lblCostItem", "pnlInit",
    "pnlSave",      "btnLockHp",    "btnLockAtk",  "btnLockDef"};
inline constexpr std::string_view kAptitudeHandlers[] = {
    "menuhomepageSelector07_75", "menuhomepageSelector07_76", "menuhomepageSelector07_77", "menuhomepageSelector07_78",
    "menuhomepageSelector07_79", "menuhomepageSelector07_80", "menuhomepageSelector07_81"};

struct Win07hData : AptitudeLocks {
    data::OlderCardRecord currCard;
    Aptitudes maxGif{0, 0, 0};
    bool isPhy = false;
    double nowHp = 0, nowAtk = 0, nowDef = 0;
    double haveMoney = 0;
    double haveGold = 0;
    double costMoney = 0;
    double costGold = 0;
    int costItem = 1;
    int haveItem = 0;
    // The rows of the last result (kept to store the kept aptitudes; none: nothing to keep).
    std::vector<XiLianRow> rows;
    std::array<ChangeMark, 3> marks{};
};

void win07hModule(app::App& app);
Win07hData& win07hData(app::App& app);
void xilianSceneInit(app::App& app, host::Scene& scene);
void win07h_init(app::App& app, host::Scene& scene, long long uid);

// `menuhomepageSelector07_79` to `_81`: aptitude 0 HP, 1 attack, 2 defence.
void toggleAptitudeLock(app::App& app, int aptitude);
void rollAptitudes(app::App& app);            // `menuhomepageSelector07_75`
void saveAptitudes(app::App& app, bool keep); // `_78` keep, `_77` discard
void aptitudeTab(app::App& app, int tag);     // `_76`: tag 1 the batch screen

} // namespace legacy
