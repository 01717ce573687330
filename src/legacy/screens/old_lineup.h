#pragma once
// `win07b`: the old line-up screen's state and logic (scene `zhengrongScene`): the five slots of
// the line-up "default" opening with the player's level, the carousel's sizes and current slot,
// the four equipment positions of the current slot with the item waiting to be worn, and the
// growth buttons that open the old level-up, evolution and strengthen screens.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/open_screen.h"
#include "data/card_legacy.h"
#include "host/engine/geometry.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace legacy {

inline constexpr std::string_view kLineupModule = "win07b";
inline constexpr std::array<int, 5> kSlotOpenLevels{1, 1, 3, 10, 20};
inline constexpr double kCarouselCell = 226;
inline constexpr double kCarouselHeight = 283;
inline constexpr int kCarouselCells = 7; // a spacer, the five slots' detail cells, a spacer

// `win07b_init(slot, item)` handed to `zhengrongScene`; `marker` is the true of the level-4 step.
struct LineupArguments {
    int slot = 1;
    double item = 0;
    bool marker = false;
};
inline constexpr app::ScreenKey<LineupArguments> kLineupScene{"zhengrongScene"};
inline constexpr std::string_view kLineupCellLayout = "Cell07j";
// Our text of the welcome ticker in the bottom strip (`scvWelcome`), moved every 0.2 s.
inline constexpr std::string_view kWelcomeTips = "欢迎来到阵容！长按卡槽可上阵卡牌或查看卡牌详情";
inline constexpr double kWelcomeTipsInterval = 0.2;
// clang-format off
inline constexpr std::string_view kLineupMembers[] = {
    "lblTotalCP", "nodCarousel", "btnPrev", "btnNext", "btnFormation", "btnHelper",
    "nodSlot1", "imgHighlight1", "btnSlot1", "imgQuality1", "imgLevelBg1", "lblLevel1", "imgLock1",
    "nodSlot2", "imgHighlight2", "btnSlot2", "imgQuality2", "imgLevelBg2", "lblLevel2", "imgLock2",
    "nodSlot3", "imgHighlight3", "btnSlot3", "imgQuality3", "imgLevelBg3", "lblLevel3", "imgLock3",
    "nodSlot4", "imgHighlight4", "btnSlot4", "imgQuality4", "imgLevelBg4", "lblLevel4", "imgLock4",
    "nodSlot5", "imgHighlight5", "btnSlot5", "imgQuality5", "imgLevelBg5", "lblLevel5", "imgLock5",
    "btnEquip1", "imgEquipIcon1", "imgEquipFrame1", "btnEquip2", "imgEquipIcon2", "imgEquipFrame2",
    "btnEquip3", "imgEquipIcon3", "imgEquipFrame3", "btnEquip4", "imgEquipIcon4", "imgEquipFrame4",
    "scvWelcome"};
inline constexpr std::string_view kLineupHandlers[] = {
    "menuhomepageSelector07_50", "menuhomepageSelector07_51", "menuhomepageSelector07_52",
    "menuhomepageSelector07_53", "menuhomepageSelector07_55", "menuhomepageSelector07_56",
    "menuhomepageSelector07_57", "menuhomepageSelector07_58", "menuhomepageSelector07_59",
    "menuhomepageSelector07_60", "menuhomepageSelector07_61", "menuhomepageSelector08_20",
    "menuhomepageSelector08_21"};
inline constexpr std::string_view kLineupCellMembers[] = {
    "imgCard", "pnlInfo", "imgName", "imgEvolve", "imgProf", "imgLook", "lblLevel", "lblExp", "lblBetter", "lblStrength",
    "lblHp", "lblAtk", "lblDef", "pnlStar1", "pnlStar2", "pnlStar3", "pnlStar4", "pnlStar5", "pnlStar6",
    "pnlBtns", "pnlBtnsBeyond60", "btnLevelUp", "btnStrengthen", "btnChange", "btnEvolve", "btnStrengthen60",
    "btnReroll", "btnChange60", "pnlEmptyTip", "pnlLockTip", "lblLockTip"};
inline constexpr std::string_view kLineupCellHandlers[] = {
    "menuhomepageSelector07_32", "menuhomepageSelector07_33", "menuhomepageSelector07_34",
    "menuhomepageSelector07_35"};
// clang-format on

struct Win07bSlot {
    data::OlderCardRecord card;
    bool isExist = false;
};
struct EquipPosition {
    double item = 0;  // the item worn, 0 none
    std::string icon; // shown icon; empty hidden
    int quality = 0;  // the square frame's quality, counted from 0
};

struct Win07bData {
    int currIndex = 1;
    int touchButtonIndex = 1;
    bool isExecuteMenuClick = true;
    std::array<Win07bSlot, 5> inCombatCards;
    std::array<bool, 5> isOpenSlotTable{};
    double pendingItem = 0;
    bool itemMarker = false;
    std::array<EquipPosition, 4> equipment;
    std::string totalCP; // the label: floor(totalCP / 10)
};

void win07bModule(app::App& app);
Win07bData& win07bData(app::App& app);

bool slotOpen(double level, int slot);
// The carousel at scroll offset x: the five detail cells' scales and the slot at the centre.
struct CarouselState {
    std::array<double, 5> scales{};
    int current = 1;
};
CarouselState carouselAt(double x);
// The carousel moved to x: the current slot and the equipment positions follow.
void carouselScrolled(app::App& app, double x);

// The registry's init of `zhengrongScene`: `win07b_init` with the handed arguments (slot 1 when
// none): the buttons bound, the touch layer, the carousel, the slots and the per-frame update.
void zhengrongSceneInit(app::App& app, host::Scene& scene);
void win07b_init(app::App& app, host::Scene& scene, const LineupArguments& args);
// The bar: each slot's picture, quality frame, level and lock; the highlight of the current slot.
void refreshBar(app::App& app);
// The touch layer: a touch on an open slot's button starts the 1 s long press; moving or lifting
// cancels it. The slot-button tap (`menuhomepageSelector07_57` to `_61`) after a long press does
// nothing; otherwise it centres the slot.
bool lineupTouchBegan(app::App& app, host::Vec2 world);
void lineupTouchStopped(app::App& app);
void slotButtonTap(app::App& app, int slot);
// A tap on carousel cell n (1 to 7, the spacers not open): the slot action of slot n - 1.
void carouselCellTapped(app::App& app, int cell);
// The carousel moved so that `slot` is at the centre.
void centreSlot(app::App& app, int slot, bool animated);

// `win07b_init(slot, item)`: item > 0 is an item to wear; `marker` the true of the level-4 step.
void win07b_init(app::App& app, int slot = 1, double item = 0, bool marker = false);
// The slot action (a long press or a carousel cell): an empty slot opens the card picker, a card
// its details.
void slotAction(app::App& app, int slot);
// `menuhomepageSelector08_20` / `_21`.
void previousSlot(app::App& app);
void nextSlot(app::App& app);
// `menuhomepageSelector07_50` to `_53`.
void equipButton(app::App& app, int position);
// `ItemEquipEventCallBack`.
void ItemEquipEventCallBack(app::App& app);
void refreshEquipment(app::App& app);
// `menuhomepageSelector07_33` (level-up or evolution), `_34` (strengthen), `_32` (batch re-roll),
// `_35` (the picker for the current slot).
void growthButton(app::App& app, int handler);

} // namespace legacy
