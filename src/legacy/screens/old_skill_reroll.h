#pragma once
// `win07o`: the skill re-roll screen on `skillXiLianScene` (our layout "GUIWindow07o"; the scene
// list keeps no layout for the key and nothing opens the screen). It re-rolls the card's four
// re-rollable skills for money; the rolled skills show in their places until they are kept.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/open_screen.h"
#include "data/card_legacy.h"
#include "legacy/screens/old_reroll.h"
#include "legacy/screens/old_strengthen.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace legacy {

inline constexpr std::string_view kSkillRerollModule = "win07o";
inline constexpr std::string_view kSkillRerollLayout = "GUIWindow07o";
inline constexpr app::ScreenKey<OldCardArguments> kSkillXiLianScene{"skillXiLianScene"};
inline constexpr std::string_view kSkillRerollMembers[] = {
    "lblHaveMoney", "lblHaveGold", "imgName",        "imgAvatar",    "imgSkill1",     "imgSkill2",
    "imgSkill3",    "imgSkill4",   "imgSkill5",      "lblSkill1",    "lblSkill2",     "lblSkill3",
    "lblSkill4",    "lblSkill5",   "lblSkillDetail", "lblCostMoney", "pnlInitXiLian", "pnlSaveXiLian"};
inline constexpr std::string_view kSkillRerollHandlers[] = {"menuhomepageSelector07_82", "menuhomepageSelector07_83"};
// The slot touch layer's priority (it never swallows).
inline constexpr int kSkillTouchPriority = -127;

struct Win07oData {
    data::OlderCardRecord currCard;
    CardSkills skills;                      // the card's default and re-rollable skills
    std::vector<std::int32_t> xiLianSkills; // the last result, in slot order
    int currSkillIndex = 1;                 // 1 to 5
    bool isShowCurrCard = true;
    double haveMoney = 0;
    double haveGold = 0;
    double costMoney = 0;
    std::string detail; // the description shown
};

void win07oModule(app::App& app);
Win07oData& win07oData(app::App& app);
void skillXiLianSceneInit(app::App& app, host::Scene& scene);
void win07o_init(app::App& app, host::Scene& scene, long long uid);

void rollSkills(app::App& app, int tag); // `menuhomepageSelector07_82`: tags 1 and 3 send
void keepRolledSkills(app::App& app);    // `menuhomepageSelector07_83`
// The slot touch: true (claimed) when the world point is on a slot's icon.
bool touchSkillSlot(app::App& app, host::Vec2 world);

} // namespace legacy
