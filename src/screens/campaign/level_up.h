#pragma once
// `gui0703`: the player level-up screen (`levelupScene`, layout "GUI07.6"), after a result screen
// whose fight or sweep raised the level: the new level's grants, how the limits grew, and up to
// three links to what the level unlocks. Each of its buttons ends the battle state.

#include <array>
#include <string>
#include <string_view>

#include "data/repository.h"
#include "data/translate.h"
#include "data/win01b_data.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace campaign {

inline constexpr std::string_view kLevelUpMembers[] = {
    "levelLabel",     "expGauge",  "moneyLabel",     "goldLabel",  "powerLabel",  "powerGrant", "powerMaxLabel",
    "powerMaxGrowth", "bagsLabel", "bagsGrowth",     "cardsLabel", "cardsGrowth", "caption1",   "caption2",
    "caption3",       "caption4",  "unlockArea",     "link1",      "link2",       "link3",      "linkText1",
    "linkText2",      "linkText3", "continueButton", "homeButton"};
// The buttons' handler names: continue, home and the three unlock links (by their tags 1 to 3).
inline constexpr const char* kLevelUpContinueHandler = "TTmenuhomepageSelector11_190";
inline constexpr const char* kLevelUpHomeHandler = "TTmenuhomepageSelector11_188";
inline constexpr const char* kLevelUpLinkHandler = "TTmenuhomepageSelector11_189";

struct UnlockSlot {
    long long link = 0;
    std::string icon;
    std::string font;
    std::string text;
};

// What the panel shows; `filled` is false when the new or the old level has no `Player` row.
struct LevelUpPanel {
    bool filled = false;
    long long level = 0;
    double expFill = 0;
    long long moneyBonus = 0;
    long long goldBonus = 0;
    long long powerBefore = 0;
    std::string powerGrant;
    long long oldPowerMax = 0;
    std::string powerMaxGrowth;
    long long oldBags = 0;
    std::string bagsGrowth;
    long long oldCards = 0;
    std::string cardsGrowth;
    bool unlockShown = false;
    std::array<UnlockSlot, 3> slots;
};
LevelUpPanel levelUpPanel(const data::Repository& repo, const data::Win01bData& store, long long nowLevel);

// The guide steps the opening shows: the home-button step, the go-to step (and the pending mark).
struct LevelUpGuides {
    bool homeStep = false;
    bool goToStep = false;
};
LevelUpGuides levelUpGuides(long long guideStep, long long level);

// The link ids of the last opening's slots.
struct LevelUpState {
    std::array<long long, 3> links{};
    bool stored = false;
};

void gui0703_init(app::App& app, host::Scene& scene);
void gui0703Module(app::App& app);

} // namespace campaign
