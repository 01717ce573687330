#pragma once
// `win07d`: the first design's card level-up screen on `shengjiScene`. Its widgets are the
// "oldLevelUp" part of "Gui14" (the current level-up screen's layout, whose own members stay),
// its material rows "Cell07g", its effects "GUIWindow07d01" (a material vanishes), "GUIWindow07d02"
// (a copy flies to the main card) and "GUIWindow07d03" (the main card glows). A main card takes up
// to six materials; the prediction shows the level, exp and figures they give, capped at the
// card's level cap, and the request goes to the legacy card manager. Its answer runs the effects
// and then the 2 s exp-bar run through every level gained.

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/card_legacy.h"
#include "legacy/screens/old_growth.h"
#include "host/engine/scheduler.h"

namespace app {
class App;
}
namespace host {
class Node;
class ProgressTimer;
class TableView;
} // namespace host

namespace legacy {

inline constexpr std::string_view kOldLevelUpModule = "win07d";
inline constexpr std::string_view kOldLevelUpScene = "shengjiScene";
inline constexpr std::string_view kOldLevelUpLayout = "Gui14";
inline constexpr std::string_view kOldLevelUpPanel = "oldLevelUp";
inline constexpr std::string_view kOldLevelUpRow = "Cell07g";
// The tip when the experience table lacks a row the prediction needs.
inline constexpr std::string_view kNoExpRowTip = "经验表缺少该等级的数据";
inline constexpr std::string_view kOldLevelUpEffects[] = {"GUIWindow07d01", "GUIWindow07d02", "GUIWindow07d03"};
// The members of the screen's part of "Gui14" and of its row.
inline constexpr std::string_view kOldLevelUpMembers[] = {
    "oldLevelUp",     "lblHaveMoney", "lblHaveGold", "pnlMainCard",  "pnlNoMainCard", "imgName",
    "lblName",        "imgAvatar",    "lblLevel",    "lblExp",       "imgExpBar",     "lblHp",
    "lblAtk",         "lblDef",       "lblAddedHp",  "lblAddedAtk",  "lblAddedDef",   "lblGetExp",
    "lblCost",        "btnLevelUp",   "pnlMaterial", "materialList", "lblEmptyList",  "btnOk",
    "lblPanelGetExp", "lblPanelCost", "btnSlot1",    "imgSlotHead1", "imgSlotFrame1", "imgSlotEmpty1"};
inline constexpr std::string_view kOldLevelUpRowMembers[] = {"imgFrame", "btnHead",  "btnSelect",  "imgCheck",
                                                             "lblName",  "lblLevel", "lblOfferExp"};
inline constexpr std::string_view kOldLevelUpHandlers[] = {"menuhomepageSelector07_09",  "menuhomepageSelector07_110",
                                                           "menuhomepageSelector07_114", "menuhomepageSelector07_13",
                                                           "menuhomepageSelector07_14",  "menuhomepageSelector07_27",
                                                           "menuhomepageSelector07_28",  "menuhomepageSelector07_29"};

inline constexpr int win07dMaxMaterialCardsNum = 6;
inline constexpr int win07dCol = 1;
inline constexpr double win07dXSpan = 0;
inline constexpr double kExpBarSeconds = 2.0;

struct OldMaterial {
    data::OlderCardRecord card;
    double offerExp = 0;
};

struct Win07dData {
    std::optional<data::OlderCardRecord> targetCard; // absent: no main card
    std::optional<data::OlderCardRecord> predictCard;
    std::vector<OldMaterial> materialCards;
    std::vector<std::size_t> selectedCards;     // indices into materialCards, in selection order
    std::array<std::size_t, 6> currMaterials{}; // per slot: 0 empty, else index + 1
    double getExpNum = 0;
    double costGoldNum = 0;
    double haveMoney = 0;
    double haveGold = 0;
    double addedExp = 0, addedHP = 0, addedPA = 0, addedPD = 0;
    bool isShowPanel = false;
    bool isUnenableCellSelect = false;
    bool isValueChange = false;
    bool predictionCapped = false;
    // The run after an answer.
    host::TimerId ticker = 0;
    host::TimerId blink = 0;
    double elapsed = 0;
    int levelsPassed = 0;
    double shownMax = 0;
    bool running = false; // effects or the bar run under way (touches covered)
    long long answeredUid = 0;
};

struct Win07dTable {
    std::weak_ptr<host::Node> root;  // the scene's root layer
    std::weak_ptr<host::Node> panel; // "oldLevelUp"
    std::weak_ptr<host::ProgressTimer> bar;
    std::weak_ptr<host::TableView> list;
    std::weak_ptr<host::Node> cover;
};

// One leg of the exp-bar run: from and to in percent, over `seconds`; a level passes after every
// leg but the last.
struct BarLeg {
    double from = 0;
    double to = 0;
    double seconds = 0;
};
// The run from s % to e % through n levels in 2 s at one speed.
std::vector<BarLeg> expBarLegs(double s, double e, int n);
struct BarPoint {
    double percent = 0;
    int levelsPassed = 0;
};
BarPoint expBarAt(const std::vector<BarLeg>& legs, double t);

// The material order: `prof` 4 first (higher offered exp first among them), then by quality and
// level, lower first.
void sortMaterials(std::vector<OldMaterial>& list);

// The level-up handlers (`kOldLevelUpHandlers`) as a screen that carries them defines them: its
// name (for traces and the picker), its own exit, main card id (0: none), level-up button and
// closing of the material panel.
struct CarriedLevelUp {
    std::string screen;
    std::function<void()> exit;
    std::function<long long()> mainUid;
    std::function<void()> levelUp;
    std::function<void()> closePanel;
};
void defineLevelUpHandlers(app::App& app, OwnHandlers& own, CarriedLevelUp screen);

void win07dModule(app::App& app);
Win07dData& win07dData(app::App& app);
Win07dTable& win07dTable(app::App& app);

// Opens the screen on the running `shengjiScene`; 0 keeps the main card of the last visit.
void win07d_init(app::App& app, long long uid = 0);
// Selecting or giving up material i (from its row, its row's button or its slot).
void toggleMaterial(app::App& app, std::size_t index);
void tapSlot(app::App& app, int slot);
void closeMaterialPanel(app::App& app);
// `menuhomepageSelector07_13`.
void levelUpButton(app::App& app);
// `levelupCardCallback` of this screen.
void levelupCardCallback(app::App& app, long long uid);
// `win07dExit`: the ticker and the blinking stop.
void win07dExit(app::App& app);

} // namespace legacy
