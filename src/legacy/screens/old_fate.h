#pragma once
// `gui19`: the older fate screen on `yuanfenScene` (layout "Gui19", slot 12). For a main card it
// shows its attack type and attribute, HP, attack and speed, the family it bonds with and five
// fate slots; a list of "Gui12.4" cells (5 a row) offers the held cards that fit the bond, and a
// tap sends `Card.fate` (12001). The reply shows the bond's gains, marks the next free slot with
// the partner's attribute, closes the list and merges the reply's cards into the store. The screen
// carries the old level-up screen's handlers and answer hook with its own state. Nothing in the
// game opens it; the bond table `Union` has no data file (tests supply one).
//
// The candidate rows and the carried level-up parts are shared with the soul screen (`gui24`).

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/open_screen.h"
#include "app/request_builder.h"
#include "app/scene_fuc.h"
#include "data/card_view.h"
#include "data/player_store.h"
#include "host/engine/geometry.h"
#include "legacy/net/card_callbacks.h"
#include "legacy/screens/old_growth.h"

namespace app {
class App;
}
namespace host {
class Node;
class Scene;
class TableView;
} // namespace host

namespace legacy {

inline constexpr std::string_view kOldFateModule = "gui19";
inline constexpr std::string_view kOldFateScene = "yuanfenScene";
inline constexpr std::string_view kOldFateLayout = "Gui19";
inline constexpr int kOldFateSlot = 12;
inline constexpr std::string_view kOldFateListHandler = "TTmenuhomepageSelector11_20";
inline constexpr int kFateSlots = 5;

// The members of "Gui19" the screen asks for.
inline constexpr std::string_view kOldFateMembers[] = {
    "playerPanel",   "imgAttackType", "imgAttackAttribute", "lblHp",        "lblAtk",        "lblSpeed",
    "lblAddedHp",    "lblAddedAtk",   "lblAddedSpeed",      "lblBond",      "pnlCards",      "pnlMaterial",
    "lblCost",       "lblGetExp",     "imgFateFrame1",      "imgFateAttr1", "imgFateFrame2", "imgFateAttr2",
    "imgFateFrame3", "imgFateAttr3",  "imgFateFrame4",      "imgFateAttr4", "imgFateFrame5", "imgFateAttr5"};
// The handler names "Gui19" binds: the list button and the carried level-up handlers.
inline constexpr std::string_view kOldFateHandlers[] = {"TTmenuhomepageSelector01_13", "TTmenuhomepageSelector11_20",
                                                        "menuhomepageSelector07_09",   "menuhomepageSelector07_110",
                                                        "menuhomepageSelector07_114",  "menuhomepageSelector07_13",
                                                        "menuhomepageSelector07_14",   "menuhomepageSelector07_27",
                                                        "menuhomepageSelector07_28",   "menuhomepageSelector07_29"};

// --- what the fate and soul screens share ---------------------------------------------------------

inline constexpr double kOldCellPitch = 62;

// Rows for n candidates at `perRow` a row: none for 0, else floor((n - 1) / perRow + 1).
std::size_t oldCardRowCount(std::size_t n, std::size_t perRow);
// Row `row` (from 1) of a candidate list, `rowSize` big: up to `perRow` "Gui12.4" cells scaled
// 0.9, the k-th at x = (k - 1) x 62 - 5 (after every fifth, one line higher), y = -27, each with
// the card's attack-attribute picture, "Lv " and its level, its selection mark when `IsSelected`
// and its button tagged with the card's place (from 1), whose tap calls `tap(place)`.
std::shared_ptr<host::Node> oldCardRow(app::App& app, const std::vector<data::CardView>& cards, std::size_t row,
                                       std::size_t perRow, host::Size rowSize,
                                       const std::function<void(std::size_t place)>& tap);
// The main card part of these screens: HP, attack and speed (two decimals) in `lblHp`, `lblAtk`
// and `lblSpeed`, the card's attack type and attribute pictures.
void showOldCardFigures(app::App& app, const host::Node& root, double hp, double attack, double speed,
                        const data::CardView& card);
// The player panel filled afresh (`refreshPlayerInfo` of the home hub, when it is loaded).
void refreshOldPlayerPanel(app::App& app, const host::Node& root);
// The cell of `place` in row `row` of a list (found by its button's tag), or null.
host::Node* oldCardCell(host::TableView& list, std::size_t row, std::size_t place);
// The carried level-up state of the fate and soul screens (`gui19Data`'s and `gui24Data`'s
// fields of the old level-up screen that these screens use).
struct CarriedLevelUpState {
    long long answeredUid = 0; // the unit of the last answer
    bool running = false;
    int answers = 0;
};
// What each of these screens holds for the run: its own handlers and its answer hook.
struct OldCardScreenParts {
    OwnHandlers own;
    std::unique_ptr<OpenScreenHook<LevelupCardCallback>> hook;
};
// The module part both screens share: their own handlers defined where nothing defines them, and
// the answer hook in front, running `carriedLevelUpAnswer` on `state` while `root` shows.
void holdOldCardParts(app::App& app, OldCardScreenParts& parts, std::function<std::shared_ptr<host::Node>()> root,
                      CarriedLevelUpState& state);
// The opening both screens share, on the built scene `key`: its root layer, whose exit runs
// `exit`, with the screen's own buttons bound, its hook in front, the player panel refreshed and the
// three gain labels emptied. Null (traced for `screen`) when the scene is not built.
std::shared_ptr<host::Node> openOldCardRoot(app::App& app, std::string_view key, std::string_view screen,
                                            const OldCardScreenParts& parts, std::function<void()> exit);
// The material panel moved 230 to the right at once, then shown.
void parkMaterialPanel(const host::Node& root);
// The level-up button of these screens: the old level-up screen's refusals; no material can be
// chosen here, so with a main card it answers "请选择材料卡牌".
void carriedLevelUpButton(app::App& app, host::Node* scene, bool hasMainCard);
// `levelupCardCallback` of these screens: stores the unit; no slot is filled and the layout has no
// exp bar, so the run ends at once and the touch cover always goes.
void carriedLevelUpAnswer(app::App& app, CarriedLevelUpState& state, host::Node* scene, long long uid);

// --- the fate screen ------------------------------------------------------------------------------

// A pair of the store's fate pairs (`playerHoldCardFateInfo`), filled by nothing in the game.
struct FatePair {
    long long masterId = 0;
    long long viceId = 0;
};
struct HeldFatePairs {
    std::vector<FatePair> playerHoldCardFateInfo;
};

// `gui19Data`.
struct Gui19Data {
    std::optional<data::CardView> targetCard;
    std::optional<data::CardView> predictCard;
    data::CardView selectedTargetCard; // UID 0 until a request is sent
    std::optional<long long> viceId;
    std::vector<data::CardView> allCards;
    std::vector<data::CardView> currAllCards;
    std::vector<long long> selectedCardUIDs;
    std::string pressedTag;
    CarriedLevelUpState levelUp;
};

struct Gui19Table {
    std::weak_ptr<host::Node> root;
    std::weak_ptr<host::Node> cardPanel;
    std::weak_ptr<host::TableView> list;
};

// `Card.fate` (12001): the main card's and the partner's ids.
struct OldFateRequest {
    static constexpr app::RequestCode code{kOldFateSlot, 1};
    using Reply = data::StorePart<data::kCardStep>;
    long long masterCardId = 0;
    long long viceCardId = 0;
    app::GameCall call() const;
};

// The gains of a bond row: "+" and the figure for each of HP, attack and speed that is not 0
// (HP and attack in their shortest form, speed with two decimals); nothing for a 0.
struct BondGains {
    std::optional<std::string> hp;
    std::optional<std::string> attack;
    std::optional<std::string> speed;
};
BondGains bondGains(double baseHp, double baseAttack, double baseSpeed);
// The bond description: "和" + the name of the family's card (code family x 100 + 1) + "组队增加属性".
std::optional<std::string> bondText(const data::Repository& repository, long long fateCode);

// The card a switch into the fate or soul screen opens them on (0 keeps the last one).
struct OldCardScreenArguments {
    long long uid = 0;
};
inline constexpr app::ScreenKey<OldCardScreenArguments> kOldFateKey{"yuanfenScene"};
inline constexpr app::ScreenKey<OldCardScreenArguments> kOldSoulKey{"linghunScene"};

void gui19Module(app::App& app);
void yuanfenSceneInit(app::App& app, host::Scene& scene);
Gui19Data& gui19Data(app::App& app);
Gui19Table& gui19Table(app::App& app);
// Opens the screen on the built `yuanfenScene`; 0 keeps the main card of the last visit.
void gui19_init(app::App& app, long long uid = 0);
void openFateCandidates(app::App& app);                 // `TTmenuhomepageSelector11_20`
void sendFateRequest(app::App& app, std::size_t place); // `TTmenuhomepageSelector11_11`
void onOldFateReply(app::App& app, const OldFateRequest::Reply& reply);
// `gui19Exit`: the touch cover goes.
void gui19Exit(app::App& app);

} // namespace legacy
