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

struct NewPlayerWalk : accounttest::AccountLoopbackTest {
    std::string lastRequestBody(const std::string& method) const
    {
        const auto entry = lastRequest(method);
        return entry ? entry->body : std::string();
    }
};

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
    EXPECT_EQ(requests("registerPlayer"), 1);
    EXPECT_EQ(requests("getInfo"), 1);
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
            // A bubble swallows every touch; a drag hint lets every touch through.
            const bool hint = shown.back() == "2" || shown.back() == "10";
            EXPECT_EQ(mask->holes().empty(), !hint) << "step " << shown.back();
            if (!hint) {
                EXPECT_EQ(app->director().scheduler().timeScale(), 0) << "step " << shown.back() << " freezes";
            }
            driver->tapAt({160, 400});
            EXPECT_EQ(app->director().scheduler().timeScale(), 1) << "step " << shown.back() << " resumes";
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
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "4", "5", "10", "6", "7", "2", "9"}));
    EXPECT_EQ(lastRequestBody("updateGuideStep").find("params={step:2}") != std::string::npos, true)
        << "the last wave's victory";

    // The nickname, then home.
    ASSERT_TRUE(waitFor([this] { return layoutNode("nicknameScene", std::string(app::kNameFieldPlace)) != nullptr; }));
    auto place = layoutNode("nicknameScene", std::string(app::kNameFieldPlace));
    std::shared_ptr<host::CursorTextField> field;
    for (const auto& child : place->getParent()->getChildren()) {
        if (auto f = std::dynamic_pointer_cast<host::CursorTextField>(child)) {
            field = f;
        }
    }
    ASSERT_TRUE(field);
    ASSERT_TRUE(driver->typeInto(*field, "远行队"));
    ASSERT_TRUE(driver->tapHandler(std::string(app::kNameConfirmHandler)));
    ASSERT_TRUE(waitFor([this] { return running("homeScene"); }, 6000)) << dump();
    EXPECT_NE(lastRequest("updateNickName")->body.find("params={nickName:'远行队'}"), std::string::npos);
    const auto account = server.state().account("walker");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->roles.front().nickName, "远行队");
    EXPECT_EQ(account->roles.front().guideStep, 2);
    EXPECT_EQ(account->roles.front().cardCode, 4004701);

    // Home at guide step 2: the bubble, then the hole over the recruit button.
    ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
    backend->advance(1.0);
    auto homeMask = [this] { return tutorial::guideMaskOf(*app->director().runningScene()); };
    ASSERT_TRUE(homeMask()) << dump();
    EXPECT_EQ(guider.curGuideName, std::optional<std::string>("gongneng_yindao"));
    EXPECT_EQ(guider.curStep, std::optional<std::string>("1"));
    driver->tapAt({160, 300});
    ASSERT_TRUE(homeMask());
    EXPECT_EQ(guider.curStep, std::optional<std::string>("1.5"));
    ASSERT_EQ(homeMask()->holes().size(), 1u);
    lines.clear();
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_02")); // the partner button, outside the hole
    backend->frames(5);
    EXPECT_TRUE(running("homeScene"));
    EXPECT_TRUE(homeMask());
    EXPECT_FALSE(traced("wujianScene")) << dump();
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_05")); // the recruit button, in the hole
    // The shop opens after two round trips to the server (its information, then the stamina
    // purchases) and a short delay.
    ASSERT_TRUE(waitFor([this] { return running("shopScene"); }, 600)) << dump();

    // The guided draw: the hole over tier 3, then over the pop-up's free button, then over the card.
    ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
    backend->advance(1.0);
    auto shopMask = [this] { return tutorial::guideMaskOf(*app->director().runningScene()); };
    ASSERT_TRUE(shopMask()) << dump();
    EXPECT_EQ(guider.curStep, std::optional<std::string>("2"));
    driver->tapAt({268, 82});
    backend->frames(2);
    backend->advance(0.5);
    EXPECT_EQ(guider.curStep, std::optional<std::string>("3"));
    driver->tapAt({95, 140});
    ASSERT_TRUE(waitFor([this] { return lastRequest("draw") && app->http().pending() == 0; })) << dump();
    EXPECT_NE(lastRequest("draw")->body.find("params={type:6,tenFlag:0}"), std::string::npos);
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->guideStep, 3);
    backend->advance(3.0);
    EXPECT_EQ(guider.curStep, std::optional<std::string>("3.5")) << dump();
    driver->tapAt({160, 240});
    ASSERT_TRUE(waitFor([this] { return running("liebiaoScene"); }, 600)) << dump();
    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_13"));
    EXPECT_TRUE(waitFor([this] { return running("homeScene"); }, 600)) << "at guide step 3 the detail goes home";
}

// The guide engine's switch decides the road: off, the choice leads to the nickname screen.
TEST_F(NewPlayerWalk, TheGuideEnginesSwitchOffLeadsToTheNicknameScreen)
{
    startAtFirstCard("switcher");
    app->state<tutorial::FreshGuiderState>().yindaoSwtich = false;
    ASSERT_TRUE(driver->tapHandler(std::string(app::kCardTabHandlers[0])));
    ASSERT_TRUE(driver->tapHandler(std::string(app::kStarterCards[0].confirmHandler)));
    ASSERT_TRUE(waitFor([this] { return running("nicknameScene"); })) << dump();
    EXPECT_FALSE(traced("PlaycombatEffect"));
    const auto& notBuilt = app->entries().notBuiltCalls();
    EXPECT_EQ(std::ranges::count(notBuilt, std::string("yindaoSwtich")), 0);
}

} // namespace
