// The first-card choice against the dev server: the three tabs, the confirm lock, and the new
// player's road from the choice to the tutorial battle's entry, or, with the tutorial off, to the
// nickname screen and a named team.

#include "account_test_support.h"
#include "app/entry_points.h"
#include "app/reply_router.h"
#include "app/scene_table.h"
#include "app/win01b_data.h"
#include "data/settings_keys.h"
#include "devserver/envelope.h"
#include "host/engine/menu.h"
#include "screens/account/first_card.h"
#include "screens/account/nickname.h"
#include "screens/combat/combat_screen.h"
#include "screens/login/intro.h"

namespace {

using FirstCard = accounttest::AccountLoopbackTest;

// A null node reads as hidden, so a false result covers both a node that is there but hidden and
// one the layout lookup did not find.
bool visible(const host::NodePtr& node)
{
    return node && node->isVisible();
}

// False for a disabled item, and also for a null node or one that is not a menu item, because the
// cast then yields null.
bool enabled(const host::NodePtr& node)
{
    auto item = std::dynamic_pointer_cast<host::MenuItem>(node);
    return item && item->isEnabled();
}

TEST_F(FirstCard, ATabShowsItsCardAsTheCandidate)
{
    startAtFirstCard();
    auto node = [this](const std::string& stem, int n) {
        return layoutNode("selectedScene", stem + std::to_string(n));
    };
    // Four slots, so the index equals the number in the node names (1 to 3) and slot 0 stays
    // unused. The positions must be read before the first tap, because tabs move the cards and
    // later checks measure from here.
    host::Vec2 rest[4];
    for (int n = 1; n <= 3; ++n) {
        rest[n] = node("card", n)->getPosition();
        EXPECT_TRUE(visible(node("hint", n)));
        EXPECT_FALSE(visible(node("detail", n)));
    }
    // The handler table counts from 0 while the node names count from 1: entry 0 is the tab of
    // card 1.
    ASSERT_TRUE(driver->tapHandler(std::string(app::kCardTabHandlers[0])));
    backend->frames(30);
    EXPECT_EQ(node("card", 1)->getPosition().x, rest[1].x + 40) << "68 right, then 28 back";
    ASSERT_TRUE(driver->tapHandler(std::string(app::kCardTabHandlers[1])));
    // Two frames are enough for the switch itself: visibility, the enabled tabs and card 1's jump
    // from 40 right back to its rest place. Card 2's own movement needs the longer run further
    // down.
    backend->frames(2);
    EXPECT_FALSE(enabled(node("tab", 2)));
    EXPECT_TRUE(enabled(node("tab", 1)));
    EXPECT_TRUE(enabled(node("tab", 3)));
    EXPECT_FALSE(visible(node("marker", 1)));
    EXPECT_TRUE(visible(node("marker", 2)));
    EXPECT_FALSE(visible(node("detail", 1)));
    EXPECT_TRUE(visible(node("detail", 2)));
    EXPECT_FALSE(visible(node("cover", 2)));
    EXPECT_TRUE(visible(node("cover", 1)));
    EXPECT_TRUE(visible(node("cover", 3)));
    EXPECT_TRUE(visible(layoutNode("selectedScene", std::string(app::kSharedPanel))));
    EXPECT_EQ(node("card", 1)->getPosition().x, rest[1].x) << "back at its rest place";
    for (int n = 1; n <= 3; ++n) {
        EXPECT_FALSE(visible(node("hint", n)));
    }
    backend->frames(30);
    EXPECT_EQ(node("card", 2)->getPosition().x, rest[2].x) << "30 left and back";
    EXPECT_DOUBLE_EQ(node("marker", 2)->getScale(), 0.4);
    ASSERT_TRUE(driver->tapHandler(std::string(app::kCardTabHandlers[2])));
    backend->frames(30);
    EXPECT_EQ(node("card", 3)->getPosition().x, rest[3].x + 24) << "48 right, then back to 24";
    EXPECT_EQ(node("card", 2)->getPosition().x, rest[2].x);
}

TEST_F(FirstCard, TwoConfirmsWithinTheLockSendOneChoice)
{
    // Replaces the server's answer to the choice with a refusal. The sleep holds that answer back
    // for 50 ms of real time.
    server.onGame("Player", "selectCard", [](const devserver::GameRequest&, devserver::ServerContext&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return devserver::errorEnvelope(100, "请求错误，请再试一次");
    });
    startAtFirstCard();
    ASSERT_TRUE(driver->tapHandler(std::string(app::kCardTabHandlers[0])));
    // Both taps come with no frame run between them, so the second falls inside the lock that the
    // first one set.
    ASSERT_TRUE(driver->tapHandler(std::string(app::kStarterCards[0].confirmHandler)));
    ASSERT_TRUE(driver->tapHandler(std::string(app::kStarterCards[0].confirmHandler)));
    ASSERT_TRUE(waitFor([this] { return requests("selectCard") == 1; })) << dump();
    // One second is still inside the 1.5 s lock, and gives a wrongly sent second request time to
    // show up in the count. The 0.6 s further down brings the total to 1.6 s, just past the lock.
    backend->advance(1);
    EXPECT_EQ(requests("selectCard"), 1);
    // A refusal leaves the screen; the button works again once its 1.5 s are over.
    EXPECT_TRUE(running("selectedScene"));
    // A refused choice does not go on to fetch the player, yet the card code set at the tap stays
    // in place.
    EXPECT_EQ(requests("getInfo"), 0);
    EXPECT_EQ(app->state<app::LoginGlobals>().loginCardCode, 4004001);
    backend->advance(0.6);
    ASSERT_TRUE(driver->tapHandler(std::string(app::kStarterCards[0].confirmHandler)));
    ASSERT_TRUE(waitFor([this] { return requests("selectCard") == 2; })) << dump();
}

// Whether the intro before the first battle shows its layer.
bool introShowing(app::App& app)
{
    const auto* intro = app.findState<app::IntroState>();
    return intro != nullptr && intro->layer.lock() != nullptr;
}

TEST_F(FirstCard, TheChoiceLeadsThroughTheIntroToTheTutorialBattle)
{
    startAtFirstCard();
    ASSERT_TRUE(driver->tapHandler(std::string(app::kCardTabHandlers[1])));
    ASSERT_TRUE(driver->tapHandler(std::string(app::kStarterCards[1].confirmHandler)));
    // Must stand before the first wait: no frame has run since the tap, so the value can only come
    // from the tap itself.
    EXPECT_EQ(app->state<app::LoginGlobals>().loginCardCode, 4004701) << "set before the server answers";
    ASSERT_TRUE(waitFor([this] { return introShowing(*app); })) << dump();
    const auto choice = lastRequest("selectCard");
    ASSERT_TRUE(choice);
    EXPECT_NE(choice->body.find("c=Player&m=selectCard&params={cardCode:4004701}&k=***"), std::string::npos)
        << choice->body;
    EXPECT_EQ(requests("getInfo"), 1);
    ASSERT_TRUE(waitFor([this] { return requests("updateGuideStep") == 1; })) << dump();
    EXPECT_NE(lastRequest("updateGuideStep")->body.find("params={step:1}"), std::string::npos);
    const auto& player = app->state<app::Win01bData>().playerInfo;
    ASSERT_TRUE(player);
    EXPECT_EQ(player->guideStep, 1);
    // The size is asserted first because front() on an empty list is undefined.
    ASSERT_EQ(app->state<app::Win01bData>().TempplayerHoldFateCardInfo["a"].size(), 1u);
    EXPECT_EQ(app->state<app::Win01bData>().TempplayerHoldFateCardInfo["a"].front().cardCode, 4004701);
    // The intro plays out into the first tutorial battle, with the chosen card.
    ASSERT_TRUE(waitFor(
        [this] { return app->modules().isLoaded("combatProcedure") && app->state<app::BattleInputs>().firstTutorial; },
        6000))
        << dump();
    EXPECT_EQ(app->state<app::LoginGlobals>().loginCardCode, 4004701);
    EXPECT_TRUE(waitFor([this] { return app->director().runningScene()->getName() == "combatScene"; }, 600));
    EXPECT_FALSE(app->state<app::SceneTable>().scene("nicknameScene")) << "no nickname screen was built";
    // From here the server's own record is checked, so a guide step or card changed only on the
    // client would fail.
    const auto session = server.state().account("rookie");
    ASSERT_TRUE(session);
    ASSERT_EQ(session->roles.size(), 1u);
    EXPECT_EQ(session->roles.front().guideStep, 1);
    EXPECT_EQ(session->roles.front().cardCode, 4004701);
}

TEST_F(FirstCard, WithTheTutorialOffTheNewPlayerNamesTheTeam)
{
    startAtFirstCard("captain");
    // The switch is replaced after the start-up but before the confirm, since the road is chosen
    // once the choice has been made.
    app->entries().define<app::YindaoSwtich>([] { return false; });
    ASSERT_TRUE(driver->tapHandler(std::string(app::kCardTabHandlers[2])));
    ASSERT_TRUE(driver->tapHandler(std::string(app::kStarterCards[2].confirmHandler)));
    ASSERT_TRUE(waitFor([this] { return running("nicknameScene"); })) << dump();
    EXPECT_FALSE(introShowing(*app));
    ASSERT_TRUE(waitFor([this] { return requests("updateGuideStep") == 1; })) << dump();

    auto place = layoutNode("nicknameScene", std::string(app::kNameFieldPlace));
    ASSERT_TRUE(place);
    std::shared_ptr<host::CursorTextField> field;
    // The place node only marks a position; the text field is a sibling of it, found by its type.
    // If several siblings matched, the last would be used.
    for (const auto& child : place->getParent()->getChildren()) {
        if (auto f = std::dynamic_pointer_cast<host::CursorTextField>(child)) {
            field = f;
        }
    }
    ASSERT_TRUE(field);
    ASSERT_TRUE(driver->typeInto(*field, "潮汐队"));
    ASSERT_TRUE(driver->tapHandler(std::string(app::kNameConfirmHandler)));
    // Home may run before the second player fetch is answered; a slow build gets there first.
    auto playerFetches = [this] {
        int n = 0;
        for (const auto& e : server.logEntries()) {
            n += (e.c == "Player" && e.m == "getInfo") ? 1 : 0;
        }
        return n;
    };
    // The server logs the second fetch when it takes it; its reply (guide step 2) comes later.
    ASSERT_TRUE(waitFor([&] {
        const auto& info = app->state<app::Win01bData>().playerInfo;
        return running("homeScene") && playerFetches() == 2 && info && info->nickName == "潮汐队" &&
               info->guideStep == 2;
    })) << dump();
    const auto named = lastRequest("updateNickName");
    ASSERT_TRUE(named);
    EXPECT_NE(named->body.find("params={nickName:'潮汐队'}"), std::string::npos) << named->body;
    // One step request follows the choice (step 1) and one follows the name (step 2).
    EXPECT_EQ(requests("updateGuideStep"), 2);
    EXPECT_NE(lastRequest("updateGuideStep")->body.find("params={step:2}"), std::string::npos);
    EXPECT_EQ(playerFetches(), 2) << "after the choice and after the name";
    EXPECT_EQ(app->settings().getString(data::kNickName.key, ""), "潮汐队");
    const auto& player = app->state<app::Win01bData>().playerInfo;
    ASSERT_TRUE(player);
    EXPECT_EQ(player->nickName, "潮汐队");
    EXPECT_EQ(player->guideStep, 2);
    const auto account = server.state().account("captain");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->roles.front().nickName, "潮汐队");
    EXPECT_EQ(account->roles.front().guideStep, 2);
    EXPECT_EQ(account->roles.front().cardCode, 4004101);
}

} // namespace

namespace {

// A refused request of the slot while a guided step is pending reaches handler 51: with the
// tutorial on, the step is sent again and home opens; with it off nothing happens.
TEST_F(FirstCard, ARefusalDuringAGuidedStepGoesHomeWithTheTutorialOn)
{
    server.onGame("Player", "selectCard", [](const devserver::GameRequest&, devserver::ServerContext&) {
        return devserver::errorEnvelope(100, "请求错误，请再试一次");
    });
    // The order matters: the pass with the tutorial off stays on the choice screen, so the second
    // pass can start from there, while the pass with it on leaves for home.
    for (const bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial on" : "tutorial off");
        // Only the first pass starts the app; the second goes on with the same app and server.
        if (!app) {
            startAtFirstCard();
        }
        app->entries().define<app::YindaoSwtich>([tutorial] { return tutorial; });
        lines.clear();
        // The server's log grows across both passes, so each compares with its own starting
        // counts: for the choice, 0 becomes 1 in the first pass and 1 becomes 2 in the second.
        const int steps = requests("updateGuideStep");
        const int choices = requests("selectCard");
        // Marks a guided step as pending. It is set anew in each pass, and before the send, so
        // that the refusal finds it.
        app->state<app::ReplyRouterState>().YDconnect = true;
        // Sent directly rather than through the confirm button, so neither a tab nor the button's
        // lock plays a part.
        app::send(*app, app::SelectCard{4004001});
        ASSERT_TRUE(waitFor([this, choices] { return requests("selectCard") == choices + 1; })) << dump();
        // The count rises when the server takes the request, before its refusal is back. These
        // frames let the refusal be handled; without them the checks that nothing happened could
        // pass too early.
        backend->frames(20);
        if (tutorial) {
            ASSERT_TRUE(waitFor([this, steps] { return requests("updateGuideStep") == steps + 1; })) << dump();
            EXPECT_TRUE(waitFor([this] { return running("homeScene"); })) << dump();
        } else {
            EXPECT_EQ(requests("updateGuideStep"), steps);
            EXPECT_FALSE(running("homeScene"));
            EXPECT_TRUE(running("selectedScene"));
        }
    }
}

} // namespace
