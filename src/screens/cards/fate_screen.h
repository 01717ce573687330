#pragma once
// `gui33`: the fate screen on `FateScene` (layout "Gui33", slot 25). A pager of the five line-ups
// with their four fighting cards ("Gui33.1"), the selected card's five fates with their bonuses and
// the power they add, and the line-up's fate-slot grid ("Gui33.2" rows of five): open slots, slots
// that open at a higher level and slots for sale. An open slot is filled from the card list pushed
// in its fate mode (`Card.fate`, 25001), a filled one changed or emptied from the row's action bar
// (`Card.unFate`), a slot for sale bought after `Player.buyFateInfo` (25002) and a confirm panel
// ("Gui33.7", `Player.buyFate` 25003; short of gold "Gui31.1"). The partners view (mode 3) lists
// the partners of the selected card's fates in the grid beside its detail pane.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/open_screen.h"
#include "data/player_store_records.h"
#include "host/engine/node.h"
#include "screens/cards/fate_rules.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace cards {

inline constexpr const char* kFateModule = "gui33";
inline constexpr const char* kFateKey = "FateScene";
inline constexpr std::string_view kFateSection = "gui33";
inline constexpr std::string_view kFatePageLayout = "Gui33.1";
inline constexpr std::string_view kFateRowLayout = "Gui33.2";
inline constexpr std::string_view kEffectLineLayout = "Gui33.6";
inline constexpr std::string_view kFateConfirmLayout = "Gui33.7";
inline constexpr std::string_view kFateGoldShortLayout = "Gui31.1";
inline constexpr std::string_view kFateDetailsHandler = "TTmenuhomepageSelector33_01";
inline constexpr std::string_view kFatePlaceHandler = "TTmenuhomepageSelector33_02";
inline constexpr std::string_view kFateBackHandler = "TTmenuhomepageSelector33_03";
inline constexpr std::string_view kFateSlotHandler = "TTmenuhomepageSelector33_05";
inline constexpr std::string_view kFateChangeHandler = "TTmenuhomepageSelector33_06";
inline constexpr std::string_view kFateRemoveHandler = "TTmenuhomepageSelector33_07";
inline constexpr std::string_view kFateCancelHandler = "TTmenuhomepageSelector33_08";
inline constexpr std::string_view kFateConfirmHandler = "TTmenuhomepageSelector33_09";

// Tags of "Gui33" from the root layer.
inline constexpr int kTopHolderTag = 1; // child 0 the top bar, child 1 the line-up marks
inline constexpr int kIndicatorTag = 1;
inline constexpr int kContentTag = 2;      // `topNode`
inline constexpr int kBottomHolderTag = 3; // nodes 5 to 7 shown in the slots view only
inline constexpr int kPagerTag = 1;
inline constexpr int kDetailPaneTag = 2;
inline constexpr int kFatePaneTag = 3;
inline constexpr int kPointerTag = 4;
inline constexpr int kConfirmPanelTag = 6;
inline constexpr int kGoldPanelTag = 7;
inline constexpr int kGridTag = 10;
inline constexpr int kPowerTag = 10;

enum class FateMode { kSlots = 1, kPicking = 2, kPartners = 3 };

// `gui33Table`, fresh at every `gui33_Init`.
struct Gui33Table {
    host::WeakNodePtr topNode;
    host::WeakNodePtr topNode1;
    host::WeakNodePtr upNode;
    host::WeakNodePtr rankList;
    host::WeakNodePtr fateList;
    int rankIndex = 1;
    int posIndex = 1;
    long long fateGridNum = 0;
    long long numRows = 1;
    // Slots view: the line-up's fate cards by slot number; partners view: every card of it.
    std::map<long long, long long> hsFateList;
    // What the grid shows by cell number: card codes, and in the partners view their presence.
    std::map<long long, long long> floorFadeList;
    long long activityNum = 0;
    std::map<int, host::WeakNodePtr> descList;
    std::optional<long long> changeData; // the card code of the filled slot last tapped
    std::vector<data::HeldCard> bagList;
    std::vector<long long> totalFateList;
    long long selectedCard = 0;
    std::optional<long long> buyInfo; // the `Player_Fate` ID of the purchase under way
    host::WeakNodePtr confirmPanel;
    host::WeakNodePtr chargePanel;
    bool barOpen = false;
};

// The module's state for the whole run.
struct FateScreenState {
    FateMode mode = FateMode::kSlots;
    std::string letter = "a";
    long long gridRow = 1;
    long long column = 1;
    std::map<long long, data::HeldCard> fighting; // by position 1 to 4
    std::optional<std::string> askedLetter;
    std::optional<int> lastPage;
};

// The opening from the formation: its line-up letter.
struct FateArguments {
    std::string letter;
};
inline constexpr app::ScreenKey<FateArguments> kFateScene{"FateScene"};

void gui33Module(app::App& app);
// The registry's init: `gui33_Init` with the opening's letter, if any.
void gui33Init(app::App& app, host::Scene& scene);
void gui33_Init(app::App& app, host::Scene& scene, std::optional<std::string> letter);

// The screen's root layer while it runs, or null.
host::Node* fateRoot(app::App& app);
// Selects fighting position p (`TTmenuhomepageSelector33_02`).
void selectFatePosition(app::App& app, int position);
// The slot tap of column c on the current grid row (`TTmenuhomepageSelector33_05`).
void tapFateSlot(app::App& app, int column);
// `addFadeCard`: the picked card into the chosen slot.
void addFadeCard(app::App& app);
// The partners view of the selected card (`TTmenuhomepageSelector33_01`).
void openFatePartners(app::App& app);
// `TTmenuhomepageSelector33_03` with the button's tag.
void fateBack(app::App& app, int tag);
// The grid's row page r (from 0) while it is built, or null.
host::Node* fateGridRow(app::App& app, long long row);
// Scrolls the grid to row r (from 0), which becomes the current grid row.
void scrollFateGrid(app::App& app, long long row);
// The line-up page of the current line-up, or null.
host::Node* currentFatePage(app::App& app);

} // namespace cards
