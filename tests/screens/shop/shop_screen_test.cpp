// The shop on the headless client with scripted replies: the market tab's request while its list
// is empty, the tier-2 ticket draw with no gold, a refused draw, and the tutorial's failed draw.

#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "app/data_modules.h"
#include "app/entry_points.h"
#include "app/reply_router.h"
#include "app/scene_switch.h"
#include "app/session.h"
#include "app/startup_entries.h"
#include "app/win01b_data.h"
#include "host/engine/director.h"
#include "host/engine/menu.h"
#include "screens/login/login_entries.h"
#include "screens/shop/shop_screen.h"
#include "ui/market_lists.h"
#include "ui/shared_bars.h"

namespace shop {
namespace {

// Boots the headless app once per test, fills in a session and a player by hand, and then calls
// the shop's entry functions directly. The test itself plays the server: a request stays
// unanswered until answer() hands back a reply for its code, and sent() counts what was posted so
// far. The tests go through open() first, because the tab, tier and draw calls act on a running
// shop.
class ShopScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GoogleTest skips the test body when an ASSERT fails in SetUp, so no test runs on a
        // half-started app.
        ASSERT_FALSE(h.startUp().failedModule);
        h.app().entries().define<app::EnterGameScene>([] {});
        auto& repo = h.app().state<app::RepositoryState>().repository;
        // load() starts the work and reports an immediate failure; the rows arrive while the app
        // is stepped, hence the wait that follows.
        ASSERT_FALSE(repo.load());
        h.runUntil([&repo] { return repo.loadFinished(); }, 500);
        ASSERT_TRUE(h.runUntil([this] { return h.app().state<app::ModuleLoader>().ended; }, 600));
        for (const char* module : {"httpPost", "connection", "Error", "win02a", "gui31"}) {
            h.app().modules().exec(module);
        }
        auto& session = h.app().state<app::Session>();
        session.otherSeverIp = "game.test:1";
        session.playerKey = "KEY";
        data::PlayerInfo p;
        p.userId = 10001;
        p.level = 12;
        // Step 15 keeps draws on the ordinary path; the last test sets step 2 to get the guided
        // one. Gold is left at its default, which the ticket test relies on.
        p.guideStep = 15;
        h.app().state<app::Win01bData>().playerInfo = p;
        h.app().state<ui::SharedBarsState>().cardDrawInfo = std::vector<ui::CardDrawRecord>{{1, 0}, {3, 0}, {6, 0}};
    }
    // Has to return void, because an ASSERT leaves the function it stands in with a plain return.
    void open()
    {
        app::switchScene(h.app(), "shopScene");
        ASSERT_TRUE(h.runUntil([this] { return runningShop(h.app()) != nullptr; }, 120));
        ASSERT_TRUE(answer(23014, {{"canalFirstChargeInfo", false}}));
        h.advance(1.0);
    }
    // Wraps the result in the errorCode/result envelope. A refusal passes a plain string as the
    // result and a nonzero error. The frames before let a request made just now go out, the frames
    // after let the reply be handled before the caller checks anything.
    bool answer(int code, nlohmann::json result, long long error = 0)
    {
        h.frames(2);
        const bool answered =
            h.http().answer(code, nlohmann::json{{"errorCode", error}, {"result", std::move(result)}}.dump());
        h.frames(2);
        return answered;
    }
    // Counts posts whose body contains the text, over the whole test. Expected numbers are
    // therefore running totals, and a fragment such as "tenFlag:1" matches a ten-draw of any type.
    int sent(std::string_view what) const
    {
        int n = 0;
        for (const auto& p : h.http().posts()) {
            n += p.body.find(what) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    ShopState& state() { return h.app().state<ShopState>(); }

    apptest::AppHarness h;
};

TEST_F(ShopScreen, AnEmptyMarketAsksAgainAtEveryTapAndAHeldOneIsShownWithoutARequest)
{
    open();
    selectTab(h.app(), 2, nullptr);
    EXPECT_EQ(sent("c=Market&m=getInfo&params={}"), 1);
    // Answered, but with no rows: what decides the next request is whether rows are held, not
    // whether the market was asked before.
    ASSERT_TRUE(answer(23012, {{"marketInfo", nlohmann::json::array()}}));
    selectTab(h.app(), 1, nullptr);
    selectTab(h.app(), 2, nullptr);
    EXPECT_EQ(sent("c=Market&m=getInfo&params={}"), 2) << "still empty: asked again";
    // The extra braces make the JSON library build an array with one object in it.
    ASSERT_TRUE(answer(23012, {{"marketInfo", {{{"id", 1}, {"itemCode", 2001}, {"itemBuyType", 0}}}}}));
    EXPECT_TRUE(h.app().state<Gui31Table>().lvcards1.lock()) << "the market's list view";
    selectTab(h.app(), 1, nullptr);
    selectTab(h.app(), 2, nullptr);
    EXPECT_EQ(sent("c=Market&m=getInfo&params={}"), 2) << "the rows held: no request";
}

// The starting scale is 0.8 so that a pulse ending at a fixed 1.0 would show. The second tap lands
// while the button is scaled by the first; taking that passing scale as the one to return to would
// leave the button off 0.8.
TEST_F(ShopScreen, PressedButtonsPulseAndComeBackToTheirOwnScale)
{
    open();
    h.app().state<app::LoginGlobals>().openChargeSwitch = false; // the recharge stops at its tip
    for (const char* name :
         {"TTmenuhomepageSelector31_82", "TTmenuhomepageSelector31_001", "TTmenuhomepageSelector31_004"}) {
        auto handler = h.app().handlers().get(name);
        ASSERT_TRUE(handler) << name;
        auto button = host::MenuItem::create();
        button->setScale(0.8);
        runningShop(h.app())->addChild(button);
        handler(*button);
        handler(*button); // a second tap during the pulse
        h.advance(1.0);
        EXPECT_DOUBLE_EQ(button->getScaleX(), 0.8) << name << " left at another scale";
        EXPECT_DOUBLE_EQ(button->getScaleY(), 0.8) << name;
        button->removeFromParent();
    }
}

TEST_F(ShopScreen, ATicketPaysTheSingleDrawButNeverTheTen)
{
    // The map key repeats the item's own id; the ticket is recognised by its item code.
    h.app().state<app::Win01bData>().playerHoldItemInfo[7] = data::HeldItem{.id = 7, .itemCode = 19, .num = 1};
    open();
    state().clocks[0].running = true; // tier 2's countdown runs: the paid draw
    tapTier(h.app(), 2, nullptr);
    // The paid draw of tier 2 has type 5, the same number that goes into the request body below.
    EXPECT_EQ(state().drawType[2], 5);
    singleDraw(h.app(), nullptr);
    EXPECT_EQ(sent("c=Card&m=draw&params={type:5,tenFlag:0}"), 1);
    EXPECT_EQ(h.app().state<Gui31Table>().zhaomuItem, 1);
    tenDraw(h.app(), nullptr);
    EXPECT_EQ(sent("tenFlag:1"), 0) << "0 gold: the ten-draw is refused";
}

// The same free draw fails twice, first at guide step 15 and then at step 2. The first failure
// leaves the player in the shop, the second leads home, so the step makes the difference.
TEST_F(ShopScreen, ARefusedDrawBuildsNoRevealAndAFailedGuidedDrawGoesHome)
{
    open();
    tapTier(h.app(), 3, nullptr);
    freeDraw(h.app(), nullptr);
    ASSERT_EQ(sent("c=Card&m=draw&params={type:8,tenFlag:0}"), 1);
    // The result is a string here, where a successful draw would carry data; the handler has to
    // look at the error before the result.
    ASSERT_TRUE(answer(23006, "免费抽卡CD", 5003));
    h.frames(2);
    EXPECT_FALSE(state().poster.lock());
    EXPECT_TRUE(runningShop(h.app()));

    // At guide step 2 a failed guided draw moves the guide on to 3 and goes home.
    h.app().state<app::Win01bData>().playerInfo->guideStep = 2;
    h.app().state<app::ReplyRouterState>().YDconnect = true;
    h.advance(1.0);
    freeDraw(h.app(), nullptr);
    ASSERT_TRUE(answer(23006, "抽卡所需道具或货币不足", 5001));
    h.frames(2);
    // The step is posted although the draw failed, so the guide does not hold the player at a draw
    // that cannot succeed.
    EXPECT_EQ(sent("c=Player&m=updateGuideStep&params={step:3}"), 1);
    EXPECT_TRUE(h.runUntil([this] { return h.director().runningScene()->getName() == "homeScene"; }, 200));
}

} // namespace
} // namespace shop
