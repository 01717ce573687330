#pragma once
// `win07a`: the earlier card picker on `bagScene` (the current card list's key and layout "GUI13",
// whose init and handlers stay), cells of five "Gui12.4" cards a row. It lists the held cards in
// one of five modes and sells a selection through the legacy card manager. The picker takes over
// none of the current card list's names: its card taps, level-up hand-over and cancel buttons are
// bound by member, and its sell notice runs only while the picker is shown. Nothing in the game
// opens it (its openers use the three-value form, which is refused); a test calls `win07a_init`.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "data/card_view.h"
#include "host/engine/geometry.h"
#include "host/engine/scheduler.h"

namespace app {
class App;
}
namespace host {
class Node;
class TableView;
} // namespace host
namespace legacy {
struct Unit;
}

namespace legacy {

inline constexpr std::string_view kCardPickerModule = "win07a";
inline constexpr std::string_view kCardPickerScene = "bagScene";
inline constexpr std::string_view kPickerCellLayout = "Gui12.4";
inline constexpr std::string_view kPickerSortHandler = "TTmenuhomepageSelector11_10";
inline constexpr std::string_view kPickerSellHandler = "menuhomepageSelectorZB_35";

// Members of "GUI13" the picker asks for (hidden in the current card list's use).
inline constexpr std::string_view kPickerGroup = "pickerGroup";
inline constexpr std::string_view kPickerMembers[] = {"pickerGroup",        "btnSort", "lblSortCdt", "pnl1", "pnl2",
                                                      "lbl3lblQuantityNum", "pnlCards"};
inline constexpr std::string_view kPickerHandlers[] = {kPickerSortHandler, kPickerSellHandler};
// Members of "Gui12.4" the picker asks for (hidden in the warning strip's use).
inline constexpr std::string_view kPickerCellMembers[] = {"attributeIcon", "levelLabel", "lineupMark",
                                                          "newMark",       "maxMark",    "selectMark",
                                                          "selectLabel",   "cardMenu",   "cardButton"};
// The children of a bottom panel, by tag.
enum PickerPanelTag : int {
    kPanelOKLabel = 3,
    kPanelMoneyNum = 7,
    kPanelQuantityNum = 8,
    kPanelCardNum = 9,
    kPanelMenu = 10,
    kPanelCancel = 1,
    kPanelOK = 2,
};

// `Win07aModel`.
enum class Win07aModel : int {
    kNormal = 0,
    kLevelUpCardSelect = 1,
    kLevelUpMaterialsSelect = 2,
    kAdvanceMaterialsSelect = 3,
    kCardList = 4,
};

inline constexpr int kCardsPerRow = 5;
inline constexpr double kPickerCellSide = 62;
inline constexpr double kLongPressSeconds = 1.0;

// `win07aData`. `allCards` and `currAllCards` are one list here (the shown one is sorted in place).
struct Win07aData {
    Win07aModel model = Win07aModel::kNormal;
    std::optional<std::vector<long long>> modelData;
    std::vector<data::CardView> allCards;
    std::vector<long long> selectedCardUIDs;
    std::size_t cardMaxSelect = 5;
    std::size_t cardMaxNum = 30;
    long long getMoney = 0;
    int sortCdt = 1;
};

// The widgets an opening finds, and the module state that lasts the run.
struct Win07aState {
    Win07aData data;
    std::weak_ptr<host::Node> root;
    std::weak_ptr<host::Node> panel; // the panel in use
    std::weak_ptr<host::Node> lblSortCdt;
    std::weak_ptr<host::TableView> lvCards;
    host::Vec2 touchBegan;
    std::size_t scrollStartRow = 0;
    host::TimerId longPressTimer = 0;
    bool tapFlag = true;
    std::weak_ptr<host::Node> sellConfirm;
    bool opened = false;
};

void win07aModule(app::App& app);
Win07aState& cardPickerState(app::App& app);

// Opens the picker on the built `bagScene`: without a model in selling mode with no mode data.
void win07a_init(app::App& app, std::optional<Win07aModel> model = std::nullopt,
                 std::optional<std::vector<long long>> modelData = std::nullopt);

// True while the picker is the bag scene's screen and that scene is shown.
bool cardPickerShown(app::App& app);

// The three orders, 1 to 3, on the shown list (in place); the sale value of the selection.
void sortPickerCards(std::vector<data::CardView>& cards, int sortCdt);
long long pickerSaleValue(app::App& app);
// The rows of n cards (5 a row).
std::size_t pickerRowCount(std::size_t n);

// The handlers, by what they do (the layouts' and the cells' buttons reach them).
void nextPickerOrder(app::App& app);                     // `TTmenuhomepageSelector11_10`
void tapPickerCard(app::App& app, std::size_t place);    // `TTmenuhomepageSelector11_11`
void sellPickerSelection(app::App& app);                 // `menuhomepageSelectorZB_35`
void handPickerToLevelUp(app::App& app);                 // `menuhomepageSelectorZB_27`
void pickerSellNotice(app::App& app);                    // the picker's `sellCardCallback`
void refreshPickerLock(app::App& app, const Unit& unit); // `win07aData.refreshLockFunc`

// The long press: the touch's start, its move or end, and the timer's firing.
void pickerTouchBegan(app::App& app, host::Vec2 point);
void pickerTouchStopped(app::App& app);
void pickerLongPressFired(app::App& app);

} // namespace legacy
