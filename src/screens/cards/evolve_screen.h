/*
 * Names the layout members and declares the states, request and entry points that make up the
 * evolution screen. An opening passes a held card's id as `EvolveArguments`, which ends in
 * `Gui15Data` as the card on screen. Filling adds the cost there and the item counts in
 * `Gui15Table`. `evolveAction` reads these, notes the step in `EvolveFlow` and sends `EvolveCard`,
 * and the reply's `EvolveResult` names the card to show next. `gui15Module` creates the states, so
 * it has to run before the other functions.
 */
#pragma once
// `gui15`: the evolution screen on `jinhuaScene` (layout "Gui15", slot 11). One held card beside
// the form it advances into, with the money and the four evolve items the step costs; the
// evolution (button tag 1) and the breakthrough (tag 2) send `Card.evolve` (11001) and share its
// reply, which plays "Gui15.3" ("promotion") or "chraup" by the step. The evolve-item buttons open
// the item-source pop-up ("Gui15.1", item_sources.h). The module also holds the earlier level-up
// design's handlers (evolve_legacy.h).

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "app/open_screen.h"
#include "app/request.h"
#include "data/card_view.h"
#include "data/mission_records.h"
#include "data/player_store.h"
#include "host/engine/node.h"

namespace app {
class App;
}
namespace host {
class Node;
class Scene;
} // namespace host

namespace cards {

// Used twice: the module reserves this slot, and `EvolveCard` builds its request code from it. The
// two must agree for the reply to reach its handler.
inline constexpr int kEvolveSlot = 11;
inline constexpr const char* kEvolveModule = "gui15";
inline constexpr const char* kEvolveKey = "jinhuaScene";
// The section of the text table that holds this screen's tips and labels. The values of
// `StepRefusal`, apart from the closed gate's, are indexes into it.
inline constexpr std::string_view kEvolveSection = "gui15";
inline constexpr std::string_view kActionHandler = "TTmenuhomepageSelector11_19";
inline constexpr std::string_view kItemSourceHandler = "detailMessage_callback";
inline constexpr std::string_view kResultLayout = "Gui15.3";
inline constexpr std::string_view kFinalFormLayout = "popPublicHint";
inline constexpr std::string_view kBreakthroughLayout = "chraup";
inline constexpr const char* kPromotionTimeline = "promotion";
inline constexpr int kResultPriority = -128;
// After a breakthrough the result layer stays up and goes on claiming touches at -128. The layer
// that waits for the player's touch is added over it with this separate, lower number.
inline constexpr int kAfterBreakthroughPriority = -136;

// The layout's members, named as `gui15Table` names them.
inline constexpr std::string_view kBarSprite = "barsprite";
inline constexpr std::string_view kImgSprite = "imgsprite";
inline constexpr std::string_view kCardLvl1 = "lblCardLvl1";
inline constexpr std::string_view kCardLvlMark = "lblCardLvlspr";
// Hidden at every filling, together with `kCardMaxLvl2`.
inline constexpr std::string_view kCardMaxLvl1 = "lblCardMaxLvl1";
inline constexpr std::string_view kMiddleLabel = "middleLabel";
inline constexpr std::string_view kCostGold = "lblCostGoldNum1";
// The four slot arrays run in parallel: one index gives the menu, icon, held count and need of the
// same slot. Index 4 has no counterpart in the route's four items, so that slot is hidden at each
// filling.
inline constexpr std::array<std::string_view, 5> kSlotMenus = {
    "lblCostbaoshiMenu1", "lblCostbaoshiMenu2", "lblCostbaoshiMenu3", "lblCostbaoshiMenu4", "lblCostbaoshiMenu5"};
inline constexpr std::array<std::string_view, 5> kSlotIcons = {
    "lblCostbaoshiicon1", "lblCostbaoshiicon2", "lblCostbaoshiicon3", "lblCostbaoshiicon4", "lblCostbaoshiicon5"};
inline constexpr std::array<std::string_view, 5> kSlotHeld = {
    "lblCostbaoshiNum1", "lblCostbaoshiNum2", "lblCostbaoshiNum3", "lblCostbaoshiNum4", "lblCostbaoshiNum5"};
inline constexpr std::array<std::string_view, 5> kSlotNeed = {
    "lblCostbaoshiNum1b", "lblCostbaoshiNum2b", "lblCostbaoshiNum3b", "lblCostbaoshiNum4b", "lblCostbaoshiNum5b"};
inline constexpr std::string_view kNextBar = "Nextbarsprite";
inline constexpr std::string_view kNextImg = "Nextimgsprite";
inline constexpr std::string_view kCardLvl2 = "lblCardLvl2";
inline constexpr std::string_view kCardMaxLvl2 = "lblCardMaxLvl2";
inline constexpr std::string_view kNextStar = "Nextstar";
inline constexpr std::string_view kHpNum = "lblHPNum";
inline constexpr std::string_view kPaNum = "lblPANum";
inline constexpr std::string_view kPdNum = "lblPDNum";
inline constexpr std::string_view kAddHp = "lblAddHPNum";
inline constexpr std::string_view kAddPa = "lblAddPANum";
inline constexpr std::string_view kAddPd = "lblAddPDNum";
inline constexpr std::string_view kCurName = "curName";
inline constexpr std::string_view kAttackTypeIcon = "attackType";
// Index i here and in `kEvolveStarDim` is the same star place. At most one of the two is shown,
// and neither for an empty place.
inline constexpr std::array<std::string_view, 6> kEvolveStarLight = {"starLight1", "starLight2", "starLight3",
                                                                     "starLight4", "starLight5", "starLight6"};
inline constexpr std::array<std::string_view, 6> kEvolveStarDim = {"starDim1", "starDim2", "starDim3",
                                                                   "starDim4", "starDim5", "starDim6"};
inline constexpr std::string_view kActSkill = "actskill";
inline constexpr std::string_view kPassSkill = "passskill";
inline constexpr std::string_view kSkillRound = "skillround";
inline constexpr std::string_view kAoyiDec = "aoyiDec";
inline constexpr std::string_view kPriendDec = "priendDec";
inline constexpr std::string_view kJinhuaMenu = "jinhuaMenu";
inline constexpr std::string_view kEvolveButton = "evolveButton";
inline constexpr std::string_view kBreakButton = "breakButton";
// Repeats every member name declared above, with the arrays written out entry by entry. A name
// added above does not appear here by itself.
inline constexpr std::string_view kEvolveMembers[] = {kBarSprite,
                                                      kImgSprite,
                                                      kCardLvl1,
                                                      kCardLvlMark,
                                                      kCardMaxLvl1,
                                                      kMiddleLabel,
                                                      kCostGold,
                                                      kSlotMenus[0],
                                                      kSlotMenus[1],
                                                      kSlotMenus[2],
                                                      kSlotMenus[3],
                                                      kSlotMenus[4],
                                                      kSlotIcons[0],
                                                      kSlotIcons[1],
                                                      kSlotIcons[2],
                                                      kSlotIcons[3],
                                                      kSlotIcons[4],
                                                      kSlotHeld[0],
                                                      kSlotHeld[1],
                                                      kSlotHeld[2],
                                                      kSlotHeld[3],
                                                      kSlotHeld[4],
                                                      kSlotNeed[0],
                                                      kSlotNeed[1],
                                                      kSlotNeed[2],
                                                      kSlotNeed[3],
                                                      kSlotNeed[4],
                                                      kNextBar,
                                                      kNextImg,
                                                      kCardLvl2,
                                                      kCardMaxLvl2,
                                                      kNextStar,
                                                      kHpNum,
                                                      kPaNum,
                                                      kPdNum,
                                                      kAddHp,
                                                      kAddPa,
                                                      kAddPd,
                                                      kCurName,
                                                      kAttackTypeIcon,
                                                      kEvolveStarLight[0],
                                                      kEvolveStarLight[1],
                                                      kEvolveStarLight[2],
                                                      kEvolveStarLight[3],
                                                      kEvolveStarLight[4],
                                                      kEvolveStarLight[5],
                                                      kEvolveStarDim[0],
                                                      kEvolveStarDim[1],
                                                      kEvolveStarDim[2],
                                                      kEvolveStarDim[3],
                                                      kEvolveStarDim[4],
                                                      kEvolveStarDim[5],
                                                      kActSkill,
                                                      kPassSkill,
                                                      kSkillRound,
                                                      kAoyiDec,
                                                      kPriendDec,
                                                      kJinhuaMenu,
                                                      kEvolveButton,
                                                      kBreakButton};

// `gui15Data`, with the earlier level-up design's fields that each filling resets.
struct Gui15Data {
    // Set when the screen opens with a card id, and replaced after an evolution's timeline by a
    // view of the merged card. The rows of the current and next form are both looked up from it.
    std::optional<data::CardView> targetCard; // none: `UID` 0
    // Written by each filling from the card's `EvolveMoney`, and read again when a step button is
    // pressed.
    double costGoldNum = 0;
    // The card id from the last reply; the touch after a breakthrough opens the card detail with
    // it.
    long long cardEvolveInfo = 0;
    long long missionInfo = 0;
    std::vector<data::EssenceRecord> missionEssenceInfo;
    // The earlier design's.
    std::vector<long long> selectedCards;
    // `resetLegacyFields` does not touch this one, unlike the lists beside it.
    std::vector<data::CardView> materialCards;
    // Six entries from the start. A filling sets them to 0 without changing the length, so code
    // may index 0 to 5.
    std::vector<long long> currMaterials = std::vector<long long>(6, 0);
    std::vector<long long> deletedCardUIDs;
    double haveMoney = 0;
    double haveGold = 0;
    bool isShowPanel = false;
    double addedExp = 0;
    double addedHP = 0;
    double addedMD = 0;
    double addedPA = 0;
    double addedPD = 0;
    double getExpNum = 0;
    std::optional<data::CardView> predictCard;
    bool isSelectBelowGreen = false;
    // This and the fields after it keep their values across fillings; the reset stops at
    // `isSelectBelowGreen`.
    bool isUnenableCellSelect = false;
    bool isValueChange = false;
    int showValueChangeHandler = 0;
    long long ItemCode = 0;
};

// `gui15Table`: the held count of each evolve item, taken at each filling.
struct Gui15Table {
    // Index k matches `itemCode[k]` of the route. An unused slot or an item not held is 0.
    std::array<double, 4> itemnum{};
    // Weak, so that this state, which outlives the screen, does not keep a closed scene's nodes
    // alive.
    host::WeakNodePtr root;
};

// The module's own: the step sent (0 none, 1 evolution, 2 breakthrough) and the card to show next.
struct EvolveFlow {
    // Set just before the request goes out and put back to 0 when the reply arrives. The request
    // body does not say which step it is.
    int pendingStep = 0;
    // The opening's id at first, then the id from each reply. At 0 the evolution's finish handler
    // keeps the present target.
    long long cardToShow = 0;
};

// `NatureflashNode`: the element-flash sub-layout of the breakthrough result last built.
struct EvolveFlashState {
    // Cleared and set again each time a breakthrough result is built. It is weak, so it becomes
    // null with that layout.
    host::WeakNodePtr NatureflashNode;
};

// `Card.evolve`: the card on screen's id, a whole number in the body.
struct EvolveResult {
    static constexpr std::string_view kJsonName = "evolve";
    long long cardEvolveInfo = 0;
    nlohmann::json extra = nlohmann::json::object();
    // `Self` is deduced, so the same function takes a constant or a changeable result.
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        // Marks the id as required: without it there would be no card to show after the step.
        v.require("cardEvolveInfo");
        v("cardEvolveInfo", s.cardEvolveInfo);
    }
};
struct EvolveCard {
    // Slot 11 with number 1 within it, which is the 11001 named at the top.
    static constexpr app::RequestCode code{kEvolveSlot, 1};
    using Reply = data::WithStore<EvolveResult>;
    // The held card's `UID`, not the `Id` that finds its table row.
    long long masterCardId = 0;
    // The body has this one field, the same for both kinds of step.
    app::GameCall call() const
    {
        return app::GameCall::of("Card", "evolve", app::Params().number("masterCardId", masterCardId));
    }
};

// The opening: the held card's id.
struct EvolveArguments {
    // 0 means no card was given, and the screen then keeps the target it had.
    long long uid = 0;
};
// The same key text as `kEvolveKey`; a change to one needs the other changed too.
inline constexpr app::ScreenKey<EvolveArguments> kEvolveScene{"jinhuaScene"};

// Run this before any opening: the functions below use the states it makes.
void gui15Module(app::App& app);
// The registry's init: `gui15_init` with the opening's card.
void gui15Init(app::App& app, host::Scene& scene);
// Stores the root, sets up the guide for the scene's enter event, adds the shared bars, then
// fills. If the scene has no root layer it stops after noting the id.
void gui15_init(app::App& app, host::Scene& scene, long long uid);
// Fills the screen for `targetCard`: comparison, items, cost.
void fillEvolveScreen(app::App& app);
// `TTmenuhomepageSelector11_19` with the button's tag.
void evolveAction(app::App& app, int tag, host::Node* button);
// The evolution screen's root layer while it runs, or null.
host::Node* evolveRoot(app::App& app);

} // namespace cards
