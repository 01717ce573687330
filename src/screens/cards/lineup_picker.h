#pragma once
// The line-up slot picker (module `gui1201`, scene `sureScene`, slot 9, layout "Gui12.2", rows
// "Gui_card_12.5"): every card that may stand in a line-up, in one of six orders; a card already in
// this line-up, or of a family already in it, is refused; an accepted card opens the compare panel
// ("Gui12.6", `showgui1203`), whose confirm sends the change (`Card.hsing`, 9001). The reply merges
// into the store, rebuilds the evolvable line-up cards and reopens the formation; during the
// tutorial's steps 3 and 7 it advances the step and goes home.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/open_screen.h"
#include "app/request.h"
#include "data/card_lists.h"
#include "data/card_view.h"
#include "data/player_store.h"
#include "data/player_store_records.h"
#include "host/engine/geometry.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"
#include "host/engine/table_view.h"
#include "ui/guide_step.h"

namespace app {
class App;
}
namespace host {
class Scene;
class MenuItem;
} // namespace host

namespace cards {

inline constexpr std::string_view kPickerSceneKey = "sureScene";
inline constexpr int kPickerSlot = 9;
inline constexpr std::string_view kPickerRowLayout = "Gui_card_12.5";
inline constexpr std::string_view kComparePanelLayout = "Gui12.6";
inline constexpr const char* kPickRowPowerDigits = "number/font_669.png";

// Layout "Gui12.2".
inline constexpr std::string_view kPickSortButton = "sortButton";
inline constexpr std::string_view kPickSortLabel = "sortLabel";
inline constexpr std::string_view kOccupantPanel = "occupantPanel";
inline constexpr std::string_view kOccupantBar = "occupantBar";
inline constexpr std::string_view kOccupantAttackType = "occupantAttackType";
inline constexpr std::string_view kOccupantPassiveIcon = "occupantPassiveIcon";
inline constexpr std::string_view kOccupantName = "occupantName";
inline constexpr std::string_view kOccupantLevel = "occupantLevel";
inline constexpr std::string_view kOccupantStars = "occupantStars";
inline constexpr std::string_view kOccupantMaxStars = "occupantMaxStars";
inline constexpr std::string_view kOccupantHp = "occupantHp";
inline constexpr std::string_view kOccupantAttack = "occupantAttack";
inline constexpr std::string_view kOccupantSpeed = "occupantSpeed";
inline constexpr std::string_view kOccupantActiveName = "occupantActiveName";
inline constexpr std::string_view kOccupantCooldown = "occupantCooldown";
inline constexpr std::string_view kOccupantPassiveName = "occupantPassiveName";
inline constexpr std::string_view kCompareConfirm = "compareConfirm";
inline constexpr std::string_view kPickerMembers[] = {
    kPickSortButton,      kPickSortLabel,  kOccupantPanel, kOccupantBar,        kOccupantAttackType,
    kOccupantPassiveIcon, kOccupantName,   kOccupantLevel, kOccupantStars,      kOccupantMaxStars,
    kOccupantHp,          kOccupantAttack, kOccupantSpeed, kOccupantActiveName, kOccupantCooldown,
    kOccupantPassiveName, kCompareConfirm};

// Layout "Gui12.6".
inline constexpr std::string_view kCompareBar = "compareBar";
inline constexpr std::string_view kCompareAttackType = "compareAttackType";
inline constexpr std::string_view kComparePassiveIcon = "comparePassiveIcon";
inline constexpr std::string_view kCompareName = "compareName";
inline constexpr std::string_view kCompareLevel = "compareLevel";
inline constexpr std::string_view kCompareStars = "compareStars";
inline constexpr std::string_view kCompareMaxStars = "compareMaxStars";
inline constexpr std::string_view kCompareHp = "compareHp";
inline constexpr std::string_view kCompareAttack = "compareAttack";
inline constexpr std::string_view kCompareSpeed = "compareSpeed";
inline constexpr std::string_view kCompareHpDiff = "compareHpDiff";
inline constexpr std::string_view kCompareAttackDiff = "compareAttackDiff";
inline constexpr std::string_view kCompareSpeedDiff = "compareSpeedDiff";
inline constexpr std::string_view kCompareActiveName = "compareActiveName";
inline constexpr std::string_view kCompareCooldown = "compareCooldown";
inline constexpr std::string_view kCompareActiveDesc = "compareActiveDesc";
inline constexpr std::string_view kComparePassiveName = "comparePassiveName";
inline constexpr std::string_view kComparePassiveDesc = "comparePassiveDesc";
inline constexpr std::string_view kCompareMembers[] = {
    kCompareBar,        kCompareAttackType,  kComparePassiveIcon, kCompareName,       kCompareLevel,
    kCompareStars,      kCompareMaxStars,    kCompareHp,          kCompareAttack,     kCompareSpeed,
    kCompareHpDiff,     kCompareAttackDiff,  kCompareSpeedDiff,   kCompareActiveName, kCompareCooldown,
    kCompareActiveDesc, kComparePassiveName, kComparePassiveDesc};

inline constexpr host::Size kPickerListSize{318, 290};
inline constexpr host::Vec2 kPickerListPosition{0, 60};
inline constexpr host::Size kPickerRowSize{300, 73};
inline constexpr host::Vec2 kPickerRowPlace{160, 35};
inline constexpr double kPickerSlideSeconds = 0.33;
inline constexpr double kPickerSlide = 100;
inline constexpr int kPickerListTag = 10;
inline constexpr int kComparePanelTag = 190;
inline constexpr host::Vec2 kComparePlace{160, 164};
inline constexpr host::Vec2 kCompareEmptyPlace{160, 240};
inline constexpr host::Vec2 kBuzhenAnchor{130, 292};

// A row "Gui_card_12.5": its children by tag.
enum RowTag : int {
    kPickRowFrame = 1,
    kPickRowLevel = 2,
    kPickRowStars = 3,
    kPickRowName = 6,
    kPickRowInLineup = 7,
    kPickRowSelected = 10,
    kPickRowPowerHolder = 11,
    kPickRowPowerLabel = 20,
    kPickRowDetails = 15,
};

// What the formation hands the picker; the card detail reopens it with the stored values.
struct PickerArguments {
    bool occupied = false;
    int position = 1;
    std::string rank = "a";
    std::optional<std::string> model; // the formation's return scene
};
inline constexpr app::ScreenKey<PickerArguments> kSureScene{"sureScene"};

// `gui1201Model`.
enum Gui1201Model : int {
    kNormal = 0,
    kLevelUpCardSelect = 1,
    kLevelUpMaterialsSelect = 2,
    kAdvanceMaterialsSelect = 3
};

// `gui1201Table`: the opening's state.
struct Gui1201Table {
    std::string rank = "a";
    int cardTag = 1;
    bool toshow = false;
    std::optional<std::string> model;
    std::weak_ptr<host::TableView> lvCards;
    host::WeakNodePtr pnlCards;
};

// `gui1201Data`: kept from the module's first run; the order chosen stays for later openings.
struct Gui1201Data {
    static constexpr std::size_t cardMaxSelect = 5;
    int sortCdt = 1;
    std::vector<data::CardView> allCards; // `currAllCards` is the same list
    std::optional<data::CardView> currCardData;
    std::optional<data::CardView> targetCard;
    host::Vec2 buzhenYDPos{};
    Gui1201Model model = kNormal;
    std::vector<long long> selectedCardUIDs;
    std::size_t selectedNum = 0;
    double getMoney = 0;
    std::size_t cardMaxNum = 30;
    int selectIndex = 1;
    int tabIndex = 4;
    int oldTabIndex = 0;
    std::optional<host::TimerId> tickNum;
};

// --- the rules, without the screen -------------------------------------------------------------

// Sorts by order 1..6 (others as 1), every key descending; order 1 puts the cards outside line-up
// `letter` first.
void sortCandidates(std::vector<data::CardView>& cards, int order, const std::string& letter);

enum class Refusal { None, AlreadyHere, SameFamily };
// The row tap's test of `target` for a position of line-up `letter`: a card already in the line-up
// (any position, fate slots too), then a family already in it (a card may replace one of its own
// family at an occupied position).
Refusal rowRefusal(const std::vector<data::LineupPlacement>& entries, const data::HeldCards& held,
                   const std::string& letter, std::optional<long long> occupant, long long targetUid,
                   long long targetCode);
// `TTmenuhomepageSelector11_011`'s test: the family alone, the occupant's family counting too.
Refusal familyRefusal(const std::vector<data::LineupPlacement>& entries, const data::HeldCards& held,
                      const std::string& letter, bool occupied, long long targetCode);
// Whether a card stands in line-up `letter` (any position).
bool inLineup(const std::vector<data::LineupPlacement>& entries, const std::string& letter, long long uid);

// A difference label: "+n" above 0, "-n" below, nothing for 0.
std::optional<std::string> differenceText(double target, double occupant, bool tenths);

// 9001: "c=Card&m=hsing&params={position:2,masterCardId:1234,rank:'b'}".
struct ChangeLineup {
    static constexpr app::RequestCode code{kPickerSlot, 1};
    using Reply = data::StoreUpdate;
    int position = 1; // 1..4
    long long masterCardId = 0;
    std::string rank = "a"; // "a".."e"
    app::GameCall call() const;
    // Whether the fields may go out as they are (positions 1..4, an id above 0, a letter a..e).
    bool valid() const;
};
using PickerGuideStep = ui::UpdateGuideStep<kPickerSlot>;

void gui1201Module(app::App& app);
void gui1201_init(app::App& app, host::Scene& scene);
// `showgui1203`: the compare panel for the candidate of row `row` (from 1).
void showgui1203(app::App& app, std::size_t row);
// `sellCardCallback`: the candidates loaded, sorted and shown again (the card list's sale reply
// would call it; no flow of the game sells from here).
void sellCardCallback(app::App& app);
// Handler 51 of slot 9: the tutorial's way home at steps 3 and 7.
void onPickerTutorialFailure(app::App& app);

} // namespace cards
