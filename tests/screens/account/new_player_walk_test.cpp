// A new player's first steps against the dev server on the virtual clock: the first-card choice,
// the intro, the first tutorial battle with its guide bubbles, the nickname and home, where the
// guide's mask lets only the guided tap through.

#include "account_test_support.h"
#include "app/win01b_data.h"
#include "screens/account/first_card.h"
#include "screens/account/nickname.h"
#include <cmath>

#include "combat/combat_procedure.h"
#include "combat/combat_record.h"
#include "screens/combat/combat_screen.h"
#include "screens/tutorial/fresh_guider.h"
#include "screens/tutorial/guide_mask.h"

namespace {

using NewPlayerWalk = accounttest::AccountLoopbackTest;

bool hasBoard(const host::Node& scene)
{
    for (const auto& child : scene.getChildren()) {
        if (child->getName() == "Missionboard") {
            return true;
        }
    }
    return false;
}

TEST_F(NewPlayerWalk, FromTheFirstCardThroughTheTutorialBattleToHome)
{
    startAtFirstCard("walker");
    ASSERT_TRUE(driver->tapHandler(std::string(app::kCardTabHandlers[1])));
    ASSERT_TRUE(driver->tapHandler(std::string(app::kStarterCards[1].confirmHandler)));
    ASSERT_TRUE(waitFor([this] { return running("combatScene"); }, 8000)) << dump();
    EXPECT_NE(lastRequest("selectCard")->body.find("params={cardCode:4004701}"), std::string::npos);
    EXPECT_NE(lastRequest("updateGuideStep")->body.find("params={step:1}"), std::string::npos);

    // The battle: each bubble takes one tap anywhere; between them the player shoots by dragging.
    auto& guider = app->state<tutorial::FreshGuiderState>();
    std::vector<std::string> shown;
    int shots = 0;
    int boards = 0;
    std::vector<std::string> states;
    // A drag away from the boss in slot 12 shoots the shooter's ball at it (field points are half
    // of the screen's).
    auto aimAway = [this]() -> host::Vec2 {
        auto& rec = app->state<app::CombatAppState>().globals.gCombat;
        combat::CombatUnit* shooter = rec && rec->Procedure ? rec->unit(rec->Procedure->nowAvailableTarget) : nullptr;
        combat::CombatUnit* boss = rec ? rec->unit(12) : nullptr;
        if (!shooter || !boss || !shooter->rootNode || !boss->rootNode || !shooter->rootNode->getParent() ||
            !boss->rootNode->getParent()) {
            return {320, 200};
        }
        const host::Vec2 from = shooter->rootNode->getParent()->getPosition();
        const host::Vec2 to = boss->rootNode->getParent()->getPosition();
        const double dx = to.x - from.x;
        const double dy = to.y - from.y;
        const double d = std::max(1.0, std::hypot(dx, dy));
        return {320 - 120 * dx / d, 300 - 120 * dy / d};
    };
    for (int round = 0; round < 400 && !running("nicknameScene"); ++round) {
        backend->frames(10);
        auto scene = app->director().runningScene();
        auto mask = scene ? tutorial::guideMaskOf(*scene) : nullptr;
        if (mask && guider.curStep && guider.curGuideName == "battle_fight" &&
            (shown.empty() || shown.back() != *guider.curStep)) {
            shown.push_back(*guider.curStep);
            backend->advance(0.6); // the bubble's entrance
            driver->tapAt({160, 400});
            continue;
        }
        if (scene && hasBoard(*scene)) {
            backend->advance(1.0); // the board's entrance
            if (driver->tapHandler("TTmenumailPageSelectorTarget")) {
                ++boards;
            }
            continue;
        }
        if (running("combatScene")) {
            if (auto& rec = app->state<app::CombatAppState>().globals.gCombat) {
                states.push_back(
                    std::to_string(rec->combatState) + "/" + std::to_string(rec->isFirstYinDao.value_or(-1)) + " hp " +
                    (rec->unit(12)
                         ? std::to_string(rec->unit(12)->HP) + " pron " + std::to_string(rec->unit(12)->pronhp)
                         : "-"));
            }
            driver->drag({320, 300}, aimAway(), 8);
            ++shots;
        }
    }
    ASSERT_TRUE(running("nicknameScene"))
        << "steps " << testing::PrintToString(shown) << ", shots " << shots << ", boards " << boards
        << apptest::joinLines(
               std::vector<std::string>(states.end() - std::min<std::ptrdiff_t>(40, std::ssize(states)), states.end()))
        << "\n"
        << dump();
    EXPECT_EQ(shown.front(), "1");
    EXPECT_EQ(shown.back(), "9");
}

} // namespace
