// The stamina and card capacity pop-ups: the offer, the decisions, and the requests through the
// dev server on loopback.

#include <gtest/gtest.h>

#include "app/entry_points.h"
#include "app/startup_entries.h"
#include "app/loopback_test_support.h"
#include "app/data_modules.h"
#include "app/win01b_data.h"
#include "campaign_test_support.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/sprite.h"
#include "host/engine/director.h"
#include "screens/campaign/stamina_bar.h"
#include "screens/campaign/world_map.h"
#include "screens/campaign/card_capacity_popup.h"
#include "screens/campaign/stamina_purchase_popup.h"

namespace {

using campaign::BuyPowerDecision;
using campaign::PowerPurchase;

class StaminaOffer : public campaigntest::CampaignTest {};

// The sample ladder: rows 1 and 2 at VIP 0, row 3 at VIP 1 ... six rows.
TEST_F(StaminaOffer, TheOfferFollowsTheLadderAndTheAllowance)
{
    player().vipLevel = 0;
    // No purchase record at all counts as nothing bought yet: the offer is the ladder's first step
    // and the whole allowance remains.
    auto offer = campaign::staminaOffer(repo(), player(), std::nullopt);
    EXPECT_EQ(offer.allowance, 2);
    EXPECT_EQ(offer.remaining, 2);
    EXPECT_EQ(offer.step, 1);
    EXPECT_EQ(offer.price, 50);
    EXPECT_EQ(offer.power, 60);
    EXPECT_EQ(campaign::offerText(offer, true), "是否确认花费钻石x50恢复体力x60?");
    // The flag chooses only the wording: a plain question when true, a notice that stamina is
    // short when false. Price and amount are the same.
    EXPECT_EQ(campaign::offerText(offer, false), "体力不足，花费钻石x50恢复体力x60?");
    EXPECT_EQ(campaign::decideBuyPower(offer, player()), BuyPowerDecision::Send);

    offer = campaign::staminaOffer(repo(), player(), std::vector<PowerPurchase>{{.configId = 1}, {.configId = 2}});
    // Steps 1 and 2 are bought, so step 3 is next. It is still named although the allowance of 2
    // is used up, and the decision below refuses it by the remaining count.
    EXPECT_EQ(offer.step, 3);
    EXPECT_EQ(offer.remaining, 0);
    EXPECT_EQ(campaign::decideBuyPower(offer, player()), BuyPowerDecision::NoPurchaseLeft);

    player().power = 60;
    // The same offer has no purchase left, yet the full stamina is what gets reported, so that
    // check comes first.
    EXPECT_EQ(campaign::decideBuyPower(offer, player()), BuyPowerDecision::AtCap);
}

TEST_F(StaminaOffer, PastTheLastStepOrTheLadderNothingIsOffered)
{
    player().vipLevel = 10;
    auto offer = campaign::staminaOffer(repo(), player(), std::vector<PowerPurchase>{{.configId = 24}});
    EXPECT_FALSE(offer.step);
    EXPECT_EQ(campaign::offerText(offer, false), "体力不足，今天购买次数已达上限！");
    EXPECT_EQ(campaign::decideBuyPower(offer, player()), BuyPowerDecision::NoPurchaseLeft);
    // The sample ladder has fewer rows than 24: past its last row there is no price to charge.
    offer = campaign::staminaOffer(repo(), player(), std::vector<PowerPurchase>{{.configId = 6}});
    EXPECT_FALSE(offer.step);
    EXPECT_EQ(campaign::decideBuyPower(offer, player()), BuyPowerDecision::NoPurchaseLeft);
}

TEST_F(StaminaOffer, OneDiamondShortOpensTheRechargePopUp)
{
    // The first step costs 50, so 49 is the highest amount that must still be refused.
    player().gold = 49;
    const auto offer = campaign::staminaOffer(repo(), player(), std::nullopt);
    EXPECT_EQ(campaign::decideBuyPower(offer, player()), BuyPowerDecision::NeedRecharge);
}

// The purchase is charged for: a reply that carries no record of the new figures is one that does
// not decode (the player is told), not an empty success.
TEST(StaminaPurchaseReply, AResultThatIsNoRecordDoesNotDecode)
{
    for (const nlohmann::json& result :
         {nlohmann::json::array(), nlohmann::json("ok"), nlohmann::json(1), nlohmann::json(nullptr)}) {
        EXPECT_FALSE(campaign::BuyPowerReply::fromJsonValue(result, "result").ok()) << result.dump();
    }
    // The nested braces build a list with one record that holds nothing but its step number; that
    // is enough to decode.
    const auto reply = campaign::BuyPowerReply::fromJsonValue({{"playerBuyPowerInfo", {{{"configId", 1}}}}}, "result");
    ASSERT_TRUE(reply.ok()) << reply.error();
    ASSERT_TRUE(reply.value().playerBuyPowerInfo);
    EXPECT_EQ(reply.value().playerBuyPowerInfo->size(), 1u);
}

TEST_F(StaminaOffer, AReplyRendersTheWholeOfferAgain)
{
    app().modules().exec("popBuyPowerDiamond");
    campaign::popBuyPowerDiamond(app(), true);
    harness.frames(20);
    EXPECT_TRUE(driver.showsText("是否确认花费钻石x50恢复体力x60?"));
    campaign::BuyPowerReply reply;
    // With step 1 recorded the next offer is step 2, at 100 diamonds.
    reply.playerBuyPowerInfo = std::vector<PowerPurchase>{{.configId = 1}};
    // The reply is given straight to its handler while the pop-up is open, so the test covers the
    // new rendering without a server.
    campaign::onBuyPower(app(), reply);
    harness.frames(1);
    // The label names the step the next tap buys, not the one just bought.
    EXPECT_TRUE(driver.showsText("是否确认花费钻石x100恢复体力x60?"));
    // The old text must be gone as well, so a second label drawn over the first would not pass.
    EXPECT_FALSE(driver.showsText("是否确认花费钻石x50恢复体力x60?"));
}

TEST_F(StaminaOffer, CapacityCountAndDecisions)
{
    store().cardsize = 100;
    EXPECT_EQ(campaign::capacityText(store()), "（100/100）");
    EXPECT_EQ(campaign::decideCapacityPurchase(player()), campaign::CapacityDecision::Send);
    // Nothing but the base limit changes here, and that alone brings the role to the ceiling.
    player().cardsLimit = 290;
    EXPECT_EQ(campaign::decideCapacityPurchase(player()), campaign::CapacityDecision::AtCeiling);
    player().gold = 49;
    // The limit is still at the ceiling, so this answer shows that the diamonds are checked before
    // it.
    EXPECT_EQ(campaign::decideCapacityPurchase(player()), campaign::CapacityDecision::NeedRecharge);
}

class PurchaseLoopback : public apptest::LoopbackTest {
protected:
    void SetUp() override
    {
        LoopbackTest::SetUp();
        for (const char* module : {"scene", "translate", "repository", "win01b", "AnalyticsTracker",
                                   "popBuyPowerDiamond", "popLimitPacketDiamond"}) {
            app->modules().exec(module);
        }
        // Loaded tables start the game (the account screen without a saved account); this scene must stay.
        app->entries().define<app::EnterGameScene>([] {});
        auto& repo = app->state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        // The tables arrive over several frames, so the backend runs until the repository reports
        // the end or the limit is reached.
        ASSERT_TRUE(backend->runUntil([&repo] { return repo.loadFinished(); }, 500));
        ASSERT_NO_FATAL_FAILURE(finishModuleLoader());
        data::PlayerInfo p;
        p.userId = 10001; // the seeded role: replies for anyone else are dropped
        p.userId_Str = "10001";
        p.gold = 1000;
        p.power = 10;
        p.powerMax = 60;
        // 90 places and 10 bought ones make 100, which the card count below fills exactly.
        p.cardsLimit = 90;
        p.cardsBuyLimit = 10;
        app->state<app::Win01bData>().playerInfo = p;
        app->state<app::Win01bData>().cardsize = 100;
    }
    // Compares the whole body, so a wrong parameter, an extra field or another order counts as not
    // sent.
    bool sent(const std::string& body)
    {
        for (const auto& e : server.logEntries()) {
            if (e.body == body) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(PurchaseLoopback, TheStaminaPurchaseReachesTheServerAndItsReplyTheStore)
{
    logIn();
    app::send(*app, campaign::BuyPower{1});
    auto& fight = campaign::handover(*app);
    // The record is unset until the reply has been handled, so its presence is the sign to go on.
    ASSERT_TRUE(waitFor([&fight] { return fight.playerBuyPowerInfo.has_value(); })) << dump();
    EXPECT_EQ(fight.playerBuyPowerInfo->size(), 2u); // the dev server's fixture
    // The balance is taken from the reply and not worked out on the client: 1000 less the price of
    // 50 would be 950.
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->gold, 330);
    EXPECT_TRUE(sent("c=Player&m=buyPower&params={configId:1}&k=***"));
}

TEST_F(PurchaseLoopback, TheStaminaPurchaseRefreshesTheMapsStaminaBar)
{
    logIn();
    // The map's root layer with its stamina bar wired, as the map's enter event leaves it.
    auto layer = host::Layer::create();
    auto image = host::Sprite::create();
    image->setContentSize({70, 5});
    layer->addChild(image);
    auto label = host::LabelTTF::create("", "", 10);
    layer->addChild(label);
    // The stamina bar finds its image and label by these member names, so both must be set before
    // `initPowerNode` runs.
    layer->setMember(std::string(app::kPowerBar), image);
    layer->setMember(std::string(app::kPowerLabel), label);
    app->director().runningScene()->addChild(layer);
    app::initPowerNode(*app, *layer);
    ASSERT_EQ(label->getString(), "10/60");
    // The table is created only when there is none yet, so one that already exists is kept.
    if (app->findState<app::Gui03Table>() == nullptr) {
        app->makeState<app::Gui03Table>();
    }
    // The purchase's reply finds the map's bar through this node; a layer that is merely in the
    // scene would not be enough.
    app->state<app::Gui03Table>().topNode = layer;

    app::send(*app, campaign::BuyPower{1});
    auto& fight = campaign::handover(*app);
    ASSERT_TRUE(waitFor([&fight] { return fight.playerBuyPowerInfo.has_value(); })) << dump();
    const auto& p = *app->state<app::Win01bData>().playerInfo;
    // If the stamina were still 10, the old label would match the check below without any refresh.
    EXPECT_NE(p.power, 10) << "the purchase brought stamina";
    EXPECT_EQ(label->getString(), app::staminaText(p.power, p.powerMax));
}

TEST_F(PurchaseLoopback, TheCapacityPurchaseRefreshesTheOpenCount)
{
    logIn();
    // The role on the server has the ten places the client's record shows.
    const auto session = server.context().state.session(app->state<app::Session>().playerKey);
    ASSERT_TRUE(session);
    // The server works from its own record. Setting it to 10 makes the purchase of five places end
    // at 15, the value awaited below.
    server.context().state.editProgress(session->userId, [](nlohmann::json& doc) { doc["cardsBuyLimit"] = 10; });
    campaign::popLimitPacketDiamond(*app);
    backend->frames(20);
    host::TestDriver driver(*backend);
    EXPECT_TRUE(driver.showsText("（100/100）"));
    app::send(*app, campaign::BuyLimit{});
    auto& store = app->state<app::Win01bData>();
    ASSERT_TRUE(waitFor([&store] { return store.playerInfo->cardsBuyLimit == 15; })) << dump();
    // The store changes first; one more frame passes before the label is read. 90 + 15 gives the
    // 105 it must show.
    backend->frames(1);
    EXPECT_TRUE(driver.showsText("（100/105）"));
    EXPECT_TRUE(sent("c=Player&m=buyLimit&params={type:1}&k=***"));
}

} // namespace
