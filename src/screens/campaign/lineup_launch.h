#pragma once
// `gui06`: the battle line-up pick and launch (`fighterScene`, layout "Gui06", one page "Gui06.1"
// a line-up). The page at rest becomes the current line-up and its cards go into `gArmyMgr`; the
// fight button checks the bags and the line-up and hands over to the battle loading screen.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/repository.h"
#include "data/translate.h"
#include "data/win01b_data.h"
#include "screens/campaign/fight_handover.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace campaign {

inline constexpr std::string_view kLineupPageHolder = "pageHolder";
inline constexpr std::string_view kLineupTitle = "titleLabel";
inline constexpr std::string_view kFightButton = "fightButton";
inline constexpr std::string_view kLineupLeft = "leftArrow";
inline constexpr std::string_view kLineupRight = "rightArrow";
inline constexpr std::string_view kLineupMembers[] = {kLineupPageHolder, kLineupTitle, kFightButton, kLineupLeft,
                                                      kLineupRight};
inline constexpr std::string_view kLineupPageLayout = "Gui06.1";
inline constexpr std::string_view kPagePower = "powerLabel";
inline constexpr std::string_view kPageHp = "hpLabel";
inline constexpr std::string_view kPageMark = "pageLabel";
inline constexpr std::string_view kPageNext = "nextArrow";
inline constexpr std::string_view kPagePrevious = "previousArrow";
// The buttons' handler names.
inline constexpr const char* kFightHandler = "TTmenuhomepageSelector03_06";
inline constexpr const char* kPageNextHandler = "TTmenuhomepageSelector03_11";
inline constexpr const char* kPagePreviousHandler = "TTmenuhomepageSelector03_12";
inline constexpr const char* kLineupLeftHandler = "TTmenuCallBack_06_leftAllow";
inline constexpr const char* kLineupRightHandler = "TTmenuCallBack_06_rightAllow";
// "slot1".."slot4" (each with "slotNName", "slotNLevel", "slotNFrame"), "summary1".."summary4".
inline constexpr std::string_view kLineupPageMembers[] = {
    kPagePower,   kPageHp,      kPageMark,    "slot1",      "slot2",      "slot3",      "slot4",      "slot1Name",
    "slot2Name",  "slot3Name",  "slot4Name",  "slot1Level", "slot2Level", "slot3Level", "slot4Level", "slot1Frame",
    "slot2Frame", "slot3Frame", "slot4Frame", "summary1",   "summary2",   "summary3",   "summary4"};

// One fighting slot of a page.
struct LineupSlot {
    bool filled = false;
    long long id = 0; // the held card's
    long long cardCode = 0;
    std::string name;
    std::string level;
    int element = 0;
    double attack = 0;
    double hp = 0;
    long long power = 0;
};

// A row of the element summary: the attack sum, its element's name and the support bonus.
struct ElementSummary {
    int element = 0;
    long long attack = 0;
    std::string name;
    std::optional<long long> bonus;
};

struct LineupPage {
    std::array<LineupSlot, 4> slots;
    std::vector<ElementSummary> summary; // at most four
    long long power = 0;
    long long hp = 0;
    // Empty texts for 0.
    std::string powerText() const { return power == 0 ? "" : std::to_string(power); }
    std::string hpText() const { return hp == 0 ? "" : std::to_string(hp); }
};

// The page of a line-up letter with the support card's bonus.
LineupPage lineupPage(const data::Win01bData& store, const data::Repository& repo, const data::TranslateTable& texts,
                      const SupportPick& support, const std::string& letter);

// The list came to rest on page p (1 to 5): the current line-up, and its cards into `gArmyMgr`.
void comeToRest(FightHandover& fight, app::Gui06Table& tally, const data::Win01bData& store, int page);

enum class LaunchCheck { ItemBagFull, CardBagFull, NoFightingCard, Launch };
// The fight button's checks in their order; only the first failing one counts.
LaunchCheck checkLaunch(const FightHandover& fight, const data::Win01bData& store);
// A launch at level 2 or below before guide step 12, with the guide on: the tutorial battle.
bool isTutorialLaunch(const data::Win01bData& store, bool blockOne);

// What the line-up pick leaves for the battle loading screen: launched, and as a tutorial battle.
struct LaunchState {
    bool launched = false;
    bool tutorial = false;
};

// The launch's hand-over to the battle's inputs: the mission, the line-ups of `gArmyMgr` (each
// the fighting cards by their slots), the chosen line-up and supporter, the supporters offered,
// the tutorial flag, and `gui06Table` as the record the battle writes its stars and drops into.
void handToBattle(app::App& app);

void gui06_init(app::App& app, host::Scene& scene);
void gui06Module(app::App& app);

} // namespace campaign
