/*
 * Keeps what one evolution needs between its steps: the names to look up in the layouts, the
 * working state and the functions that move it on. `win07g_init` opens the screen on a card,
 * `chooseMaterial` picks the way to pay, `evolveButton` and `confirmButton` take the player's
 * decision, and `advanceCardCallback` receives the unit that comes back. They all take the `App`
 * and meet in one `Win07gData`, reached through `win07gData`. The count-up is kept apart as a
 * function of two card records and a time.
 */
#pragma once
// `win07g`: the old evolution screen on `advanceScene` (layout "GUIWindow07g", the material-info
// pop-up "Cell07L", the result panel "Cell08a", the banner "GUIWindow07g02" and the effect
// "GUIWindow07g03"). A card at the level cap of its quality turns into its next form for money and
// either three cards of its family or evolution pills; the result panel counts the figures up
// from the old form to the new over 2 s.

#include <memory>
#include <string_view>
#include <vector>

#include "app/open_screen.h"
#include "data/card_legacy.h"
#include "host/engine/scheduler.h"
#include "legacy/screens/old_strengthen.h"

namespace host {
class Node;
class Scene;
} // namespace host

namespace legacy {

// Only a reference to `Unit` passes through this header, so the declaration is enough and
// includers don't pull in its definition.
struct Unit;

inline constexpr std::string_view kEvolutionModule = "win07g";
// These are plain strings, so the compiler can't notice a name that differs from the layout's. A
// member renamed there has to be renamed here by hand, letter for letter.
inline constexpr std::string_view kEvolutionMembers[] = {"imgName",
                                                         "imgAvatar",
                                                         "pnlMainCard",
                                                         "pnlNoMainCard",
                                                         "lblHaveMoneyNum",
                                                         "lblHaveGoldNum",
                                                         "lblCostMoneyNum",
                                                         "pnlLeft",
                                                         "lblCardLevelPerNum",
                                                         "pnlQuality",
                                                         "lblHp",
                                                         "lblAtk",
                                                         "lblDef",
                                                         "pnlRight",
                                                         "lblPredictedCardLevelPerNum",
                                                         "pnlPredictedQuality",
                                                         "lblPredictedHp",
                                                         "lblPredictedAtk",
                                                         "lblPredictedDef",
                                                         "lblAddedHp",
                                                         "lblAddedAtk",
                                                         "lblAddedDef",
                                                         "imgCannotAdvanceTip",
                                                         "btnChooseCard",
                                                         "btnChooseItem",
                                                         "costCard",
                                                         "btnCostCard",
                                                         "imgCostCardFrame",
                                                         "lblCostCardNum",
                                                         "imgCostCardMark",
                                                         "costItem",
                                                         "btnCostItem",
                                                         "imgCostItemFrame",
                                                         "lblCostItemNum",
                                                         "pnlConfirm",
                                                         "lblConfirmCard",
                                                         "lblConfirmItem",
                                                         "btnConfirm",
                                                         "btnConfirmCancel",
                                                         "btnAdvance"};
// Handler names are matched as text too. Some belong to functions declared below:
// `menuhomepageSelector07_20` is `evolveButton` and `menuhomepageSelector01_40` is
// `confirmButton`.
inline constexpr std::string_view kEvolutionHandlers[] = {
    "menuhomepageSelector01_40",  "menuhomepageSelector07_110", "menuhomepageSelector07_111",
    "menuhomepageSelector07_112", "menuhomepageSelector07_113", "menuhomepageSelector07_20",
    "menuhomepageSelector07_27",  "menuhomepageSelector07_28",  "menuhomepageSelector07_29",
    "menuhomepageSelector07_65",  "menuhomepageSelector07_66",  "showConfirmTipsClick"};
// The pop-up is a layout of its own, so its members are listed apart from the main screen's.
inline constexpr std::string_view kEvolutionInfoMembers[] = {"pnlCardInfo", "lblCardInfo", "pnlItemInfo",
                                                             "lblItemInfo"};
inline constexpr std::string_view kEvolutionInfoHandlers[] = {"menuhomepageSelector07_112"};
// `imgName`, `imgAvatar`, `lblHp`, `lblAtk` and `lblDef` also stand in `kEvolutionMembers`. The
// same name means a different node in each layout, so a lookup must start from the right root.
inline constexpr std::string_view kEvolutionResultMembers[] = {"pnlStars1", "pnlStars2",   "imgName", "imgAvatar",
                                                               "lblLevel",  "lblMaxLevel", "lblHp",   "lblAtk",
                                                               "lblDef",    "btnClose"};

// The card records are held by value, as copies: a later change to the player's cards doesn't
// reach them until they are filled again.
struct Win07gData {
    data::OlderCardRecord currCard;
    data::OlderCardRecord predictedCard; // UID 0 or absent: none
    std::vector<data::OlderCardRecord> myAllCards;
    // Each way to pay has its own pair of counts, held and needed: this one for cards, the later
    // one for the item `neededItemID`. Keeping both filled lets the player switch without losing
    // either.
    int haveCardNum = 0;
    int neededCardNum = 0;
    long long neededItemID = 0;
    int neededItemNum = 0;
    int haveItemNum = 0;
    // Money and gold are doubles, which hold whole amounts exactly up to 2^53.
    double haveMoney = 0;
    double haveGold = 0;
    double costMoney = 0;
    bool isChooseCard = false;
    bool isResultState = false;
    bool waiting = false; // a request is out: the confirm button stays disabled until its answer
    // The count-up.
    data::OlderCardRecord before;
    // `before` and `after` are full copies of both ends, so the count-up doesn't depend on
    // `currCard` or `predictedCard` staying the same while it runs.
    data::OlderCardRecord after;
    host::TimerId ticker = 0;
    // Seconds since the count-up began, the quantity `countUpAt` takes as `t`.
    double elapsed = 0;
};

void win07gModule(app::App& app);
// Returns a reference to the shared state, so a change made through it is seen by the other
// functions of the screen.
Win07gData& win07gData(app::App& app);
void advanceSceneInit(app::App& app, host::Scene& scene);
void win07g_init(app::App& app, host::Scene& scene, long long uid = 0);

void evolveButton(app::App& app);           // `menuhomepageSelector07_20`
// The tag of the pressed button comes in as a number, so one handler name can serve several
// buttons.
void confirmButton(app::App& app, int tag); // `menuhomepageSelector01_40`
void chooseMaterial(app::App& app, bool cards);
void advanceCardCallback(app::App& app, const Unit& unit);
// The count-up's figures t seconds in: max level, HP, attack, defence.
struct CountUp {
    // Doubles, because a figure on its way between two whole numbers has a fraction, the level
    // included. Rounding is left to whoever shows them.
    double maxLevel = 0, hp = 0, atk = 0, def = 0;
};
// Needs neither the `App` nor the timer: both ends and the time come in as arguments, so the
// figures at a given moment can be worked out without running the screen.
CountUp countUpAt(const data::OlderCardRecord& from, const data::OlderCardRecord& to, double t);

} // namespace legacy
