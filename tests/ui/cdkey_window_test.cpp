/*
 * Drives the gift-code window from opening to reply over a fake HTTP side, with time moved by
 * hand. The fixture sets up a session and a player with 100 gold, then shows the settings screen;
 * a case opens the window, enters a code, and checks what was posted. It may then answer the
 * request and look at the store, the reward state and the text on screen. The checks on code
 * spelling and on reading rewards run without the window.
 */
#include "ui/cdkey_window.h"

#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/session.h"
#include "host/engine/menu.h"
#include "ui/pop_award.h"
#include "ui/settings_screen.h"
#include "ui_fixture.h"

namespace {

using nlohmann::json;

class CDKeyWindowTest : public uitest::UiTest {
protected:
    CDKeyWindowTest()
    {
        // The session and the player come before the screen is shown; 100 gold is the value later
        // cases compare with to see whether a reply was merged.
        auto& session = app().state<app::Session>();
        session.otherSeverIp = "game.test:1";
        session.playerKey = "KEY";
        data::PlayerInfo p;
        p.userId = 10001;
        p.gold = 100;
        store().playerInfo = p;
        app().modules().exec("gui35");
        app::switchScene(app(), "settingScene");
        harness.advance(1.0);
    }
    // Opens a window on the settings screen; with `settle` the opening has ended.
    std::shared_ptr<ui::CDKeyWindow> open(bool settle = true)
    {
        app().modules().exec("CDKeyWindow");
        auto window = ui::CDKeyWindow::create(app());
        EXPECT_TRUE(window);
        window->renderTo(*app::rootLayerOf(*harness.director().runningScene()));
        harness.frames(1);
        if (settle) {
            // Clicks are ignored until the opening has ended, so a case that uses the buttons has
            // to settle first.
            harness.advance(0.3);
        }
        return window;
    }
    // Reaches a button through the fixed tags of the layout: 1 goes back, 2 sends the code. The
    // window must still be open, since its weak pointer is locked and used directly.
    host::MenuItem& button(ui::CDKeyWindow& w, int tag)
    {
        return *std::dynamic_pointer_cast<host::MenuItem>(
            w.window.lock()->content()->getChildByTag(2)->getChildByTag(80)->getChildByTag(tag));
    }
    // Counts only posts with the gift-code request's number, so requests of other screens do not
    // disturb the result.
    std::size_t sent() const
    {
        std::size_t n = 0;
        for (const auto& post : harness.http().posts()) {
            n += post.requestCode == "50001";
        }
        return n;
    }
    // Answers the waiting gift-code request and runs two frames for the reply to be handled. A
    // failed assertion here leaves this helper only, not the calling test.
    void reply(const json& envelope)
    {
        ASSERT_TRUE(harness.http().answer(50001, envelope.dump()));
        harness.frames(2);
    }
    std::string text(std::size_t index) { return app().state<data::TranslateTable>().textOrEmpty("gui26", index); }
};

// An empty code passes this check, as it holds no wrong character; the window refuses it
// separately when the button is tapped.
TEST(VerifyKey, LettersAndDigitsOnly)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"AbC123", true}, {"0", true},     {"zZ09", true},   {"ab 12", false}, {"ab-12", false},
        {"ab_12", false}, {"码12", false}, {"ab12'", false}, {"a\n", false},   {"", true},
    };
    for (const auto& [code, ok] : cases) {
        EXPECT_EQ(ui::CDKeyWindow::verifyKey(code), ok) << code;
    }
}

TEST_F(CDKeyWindowTest, OpensWithTitleAndFieldAndButtonsInertDuringTheOpening)
{
    auto w = open(false);
    EXPECT_TRUE(driver.showsText(text(4)));
    EXPECT_EQ(w->tempInput->getPlaceholder(), text(5));
    EXPECT_EQ(w->tempInput->maxLength(), 14u);
    EXPECT_FALSE(w->enableClick);
    w->tempInput->setString("AbC123");
    // Both handlers are called directly, without a tap, so it is the enableClick state that must
    // hold them back: nothing is sent and the window stays.
    w->onActivationBtnClicked();
    w->onBackBtnClicked();
    harness.advance(0.3);
    EXPECT_EQ(sent(), 0u);
    EXPECT_TRUE(w->enableClick);
    EXPECT_TRUE(w->window.lock()->getParent());
    EXPECT_TRUE(button(*w, 1).isVisible());
}

TEST_F(CDKeyWindowTest, CodesThatAreNotLettersAndDigitsAreRefusedOnThePhone)
{
    auto w = open();
    for (const std::string code : {"", "ab 12", "礼包码", "ab-12"}) {
        w->tempInput->setString(code);
        ASSERT_TRUE(driver.tapNode(button(*w, 2)));
        EXPECT_TRUE(driver.showsText(text(2))) << code;
        harness.advance(1.5);
    }
    EXPECT_EQ(sent(), 0u);
    EXPECT_TRUE(w->window.lock()->getParent());
    EXPECT_EQ(w->tempInput->getString(), "ab-12"); // the text stays for the player to correct
}

TEST_F(CDKeyWindowTest, AValidCodeClosesAtOnceAndIsSentOnce)
{
    auto w = open();
    ASSERT_TRUE(driver.typeInto(*w->tempInput, "AbC123"));
    ASSERT_TRUE(driver.tapNode(button(*w, 2)));
    EXPECT_EQ(sent(), 1u);
    // The code stands in single quotes inside the params, and k is the session's playerKey.
    EXPECT_EQ(harness.http().posts().back().body, "c=Canal&m=cdkey&params={cdkey:'AbC123'}&k=KEY");
    // A second tap while it shrinks: the pending request is not sent again.
    harness.advance(0.05);
    // The local pointer keeps the window object alive while it closes, so a late click can still
    // reach the handler.
    w->onActivationBtnClicked();
    EXPECT_EQ(sent(), 1u);
    harness.advance(0.3);
    EXPECT_FALSE(w->window.lock());
}

TEST_F(CDKeyWindowTest, RewardsOfTheReplyShowInTheRewardPopUp)
{
    auto w = open();
    w->tempInput->setString("GIFT2026");
    w->onActivationBtnClicked();
    reply(
        {{"errorCode", 0},
         {"result",
          {{"playerInfo", {{"userId", 10001}, {"gold", 150}}}, {"playerPackBonusInfo", json::array({{{"id", 2}}})}}}});
    EXPECT_EQ(store().playerInfo->gold, 150);
    EXPECT_TRUE(app().state<ui::GiftCodeState>().playerPackBonusInfo);
    harness.frames(1);
    EXPECT_TRUE(driver.showsText(":50")); // pack 2: 50 gold
}

TEST_F(CDKeyWindowTest, AReplyWithoutRewardsMergesAndTips)
{
    auto w = open();
    w->tempInput->setString("GIFT2026");
    w->onActivationBtnClicked();
    reply({{"errorCode", 0}, {"result", {{"playerInfo", {{"userId", 10001}, {"gold", 170}}}}}});
    EXPECT_EQ(store().playerInfo->gold, 170);
    EXPECT_TRUE(driver.showsText(text(6)));
}

TEST_F(CDKeyWindowTest, ARefusalShowsItsErrorAndMergesNothing)
{
    auto w = open();
    w->tempInput->setString("USED01");
    w->onActivationBtnClicked();
    // The refused reply carries a playerInfo on purpose: its 999 gold must not reach the store.
    reply({{"errorCode", 4001}, {"result", {{"playerInfo", {{"gold", 999}}}}}});
    EXPECT_EQ(store().playerInfo->gold, 100);
    EXPECT_TRUE(driver.showsText("cdkey已使用"));
}

// Rewards of neither shape were kept and showed nothing, without a word: now they are unreadable.
TEST_F(CDKeyWindowTest, AReplyThatDoesNotReadChangesNothing)
{
    // None but the first of these is a readable reward: an object with other fields, a word, a
    // pack whose id is no number, and a list of bare numbers.
    const json rewards[] = {json::array({{{"id", 2}}}), json{{"pack", 2}}, "two", json::array({{{"id", "x"}}}),
                            json::array({2})};
    for (std::size_t k = 0; k < std::size(rewards); ++k) {
        SCOPED_TRACE(rewards[k].dump());
        auto w = open();
        w->tempInput->setString("GIFT2026");
        w->onActivationBtnClicked();
        // Round 0 pairs readable rewards with an unreadable player; the others pair a readable
        // player of 300 gold with unreadable rewards. Gold staying at 100 in every round shows
        // that one bad half keeps the other from being stored.
        const json player = k == 0 ? json{{"gold", "lots"}} : json{{"gold", 300}};
        reply({{"errorCode", 0}, {"result", {{"playerInfo", player}, {"playerPackBonusInfo", rewards[k]}}}});
        EXPECT_EQ(store().playerInfo->gold, 100);
        EXPECT_FALSE(app().state<ui::GiftCodeState>().playerPackBonusInfo);
        EXPECT_FALSE(driver.showsText(":50"));
        EXPECT_FALSE(driver.showsText(text(6)));
        harness.advance(3.0);
    }
}

TEST(GiftRewards, ReadsAPackListOrOneItemId)
{
    const auto packs = ui::GiftRewards::fromJsonValue(json::parse(R"([{"id":1},{"id":"2"}])"), "r");
    ASSERT_TRUE(packs.ok()) << packs.error();
    ASSERT_EQ(packs->packs.size(), 2u);
    EXPECT_EQ(packs->packs[1].id, 2);
    EXPECT_FALSE(packs->itemId);
    // A single value, as a number or as text, is an item id, and then the pack list stays empty.
    for (const json& item : {json(1001), json("1001")}) {
        const auto one = ui::GiftRewards::fromJsonValue(item, "r");
        ASSERT_TRUE(one.ok()) << one.error();
        EXPECT_EQ(one->itemId, 1001);
        EXPECT_TRUE(one->packs.empty());
    }
    EXPECT_TRUE(ui::GiftRewards::fromJsonValue(json::object(), "r").ok()) << "the server's empty {}";
    // An id must be a whole number that fits its type: 1.5 has a fraction and 1e300 is far out of
    // range.
    EXPECT_FALSE(ui::GiftRewards::fromJsonValue(1.5, "r").ok());
    EXPECT_FALSE(ui::GiftRewards::fromJsonValue(1e300, "r").ok());
}

TEST_F(CDKeyWindowTest, TheWindowSwallowsTouchesAndBackClosesIt)
{
    int& below = touchesBelow();
    auto w = open();
    driver.tapAt({5, 240}); // beside the window, above the bottom bar
    EXPECT_EQ(below, 0);
    ASSERT_TRUE(driver.tapNode(button(*w, 1)));
    harness.advance(0.3);
    EXPECT_FALSE(w->window.lock());
    driver.tapAt({5, 240}); // beside the window, above the bottom bar
    // The same tap now gets through, which proves that the earlier count of 0 came from the window
    // and not from a spot with nothing under it.
    EXPECT_EQ(below, 1);
}

} // namespace
