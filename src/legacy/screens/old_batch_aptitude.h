#pragma once
// `win07l`: the batch aptitude re-roll screen on `batchXiLianScene` (our layout "GUIWindow07l",
// the change pop-up "Cell07N"; the scene list keeps no layout for the key, so switching to it
// does nothing). One or five rolls per tap at a gold cost set by the locked aptitudes; one row of
// the result is kept, and a pop-up shows how the card's stats changed.

#include <array>
#include <optional>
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

inline constexpr std::string_view kBatchAptitudeModule = "win07l";
inline constexpr std::string_view kBatchAptitudeLayout = "GUIWindow07l";
inline constexpr std::string_view kAptitudeChangeLayout = "Cell07N";
inline constexpr app::ScreenKey<OldCardArguments> kBatchXiLianScene{"batchXiLianScene"};
// The cells' members are "pnlCell<n>", "btnCell<n>" (tagged n) and per aptitude
// "img<n>Hp"/"lbl<n>Hp", "img<n>Atk"/"lbl<n>Atk", "img<n>Def"/"lbl<n>Def", n from 1 to 5.
inline constexpr std::string_view kBatchAptitudeMembers[] = {
    "lblHaveMoney", "lblHaveGold", "pnlNoCard",  "pnlCard",    "imgName",  "imgAvatar", "lblHp",       "lblAtk",
    "lblDef",       "btnLockHp",   "btnLockAtk", "btnLockDef", "pnlHint",  "pnlResult", "imgCostOnce", "imgCostFive",
    "pnlSave",      "pnlCell1",    "pnlCell2",   "pnlCell3",   "pnlCell4", "pnlCell5",  "btnCell1",    "btnCell2",
    "btnCell3",     "btnCell4",    "btnCell5",   "img1Hp",     "lbl1Hp",   "img1Atk",   "lbl1Atk",     "img1Def",
    "lbl1Def",      "img2Hp",      "lbl2Hp",     "img2Atk",    "lbl2Atk",  "img2Def",   "lbl2Def",     "img3Hp",
    "lbl3Hp",       "img3Atk",     "lbl3Atk",    "img3Def",    "lbl3Def",  "img4Hp",    "lbl4Hp",      "img4Atk",
    "lbl4Atk",      "img4Def",     "lbl4Def",    "img5Hp",     "lbl5Hp",   "img5Atk",   "lbl5Atk",     "img5Def",
    "lbl5Def"};
inline constexpr std::string_view kBatchAptitudeHandlers[] = {
    "menuhomepageSelector07_75", "menuhomepageSelector07_76", "menuhomepageSelector07_79",
    "menuhomepageSelector07_80", "menuhomepageSelector07_81", "menuhomepageSelector07_88",
    "menuhomepageSelector07_91", "menuhomepageSelector07_92", "menuhomepageSelector07_110"};
inline constexpr std::string_view kAptitudeChangeMembers[] = {"lblHp", "lblAtk", "lblDef"};

struct Win07lData : AptitudeLocks {
    data::OlderCardRecord currCard; // UID 0 or absent: no card chosen
    Aptitudes maxGif{0, 0, 0};
    bool isPhy = false;
    std::vector<XiLianRow> nowValues; // at most five rows
    int selectIndex = 0;              // 1 to 5; 0 none
    double haveMoney = 0;
    double haveGold = 0;
    double costGold = 0;
    std::optional<CostFrames> costFrames;              // the x1 and x5 cost pictures; none hidden
    std::array<bool, 3> lockEnabled{true, true, true}; // the lock buttons
    std::vector<std::array<ChangeMark, 3>> marks;      // per result row
    std::optional<std::array<ChangeMark, 3>> popup;    // the last change pop-up's figures
    int keptRow = 0;                                   // the row the keep request named
};

void win07lModule(app::App& app);
Win07lData& win07lData(app::App& app);
void batchXiLianSceneInit(app::App& app, host::Scene& scene);
void win07l_init(app::App& app, host::Scene& scene, long long uid = 0);

// `menuhomepageSelector07_79` to `_81`: aptitude 0 HP, 1 attack, 2 defence.
void toggleBatchLock(app::App& app, int aptitude);
void batchRoll(app::App& app, int times);      // `_75` x1, `_91` x5
void batchKeep(app::App& app);                 // `_92`
void selectBatchCell(app::App& app, int cell); // a cell's select button
void batchTab(app::App& app, int tag);         // `_76`: tag 2 the single re-roll screen

} // namespace legacy
