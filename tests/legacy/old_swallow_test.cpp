// The swallow and batch swallow screens: their rules, and a swallow, a batch swallow with its
// save and a reset, each a round trip to the dev server's legacy world peer. The scene list gives
// the swallow screen's key no layout, so the tests stand in a scene of our layout under the key.

#include <gtest/gtest.h>

#include "app/define.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_registry.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "legacy/net/card_mgr.h"
#include "legacy/net/card_swallow.h"
#include "legacy/net/packet_names.h"
#include "legacy/screens/old_batch_swallow.h"
#include "legacy/screens/old_growth.h"
#include "legacy/screens/old_swallow.h"
#include "world_peer_fixture.h"

namespace {

using legacy::SwallowCheck;
using legacy::SwallowRefusal;

TEST(SwallowRules, ShareIsTenPercentOnlyAtTheMainCardsMaximumLevel)
{
    // The levels have to be equal: one below the maximum and one above it both give the lower
    // share.
    EXPECT_EQ(legacy::swallowRate(60, 60), 0.1);
    EXPECT_EQ(legacy::swallowRate(59, 60), 0.05);
    EXPECT_EQ(legacy::swallowRate(61, 60), 0.05);
    // 30 of 120 is 25 percent.
    EXPECT_EQ(legacy::swallowExpPercent(30, 120), 25);
    EXPECT_EQ(legacy::swallowExpPercent(0, 0), 100) << "no division by zero: the bar is full";
}

TEST(SwallowRules, ChecksRunInTheirOrder)
{
    // A state in which both a swallow and a reset are allowed. Each later case spoils part of it,
    // so a refusal can be traced to what was changed.
    const SwallowCheck ready{.hasMain = true,
                             .hasCost = true,
                             .tunShiCiShu = 2,
                             .haveMoney = 10,
                             .costMoney = 5,
                             .haveGold = 10,
                             .costGold = 5};
    struct Case {
        const char* what;
        SwallowCheck check;
        std::optional<SwallowRefusal> swallow;
        std::optional<SwallowRefusal> reset;
    };
    // Copies `ready` and changes the copy, so the cases do not affect one another.
    auto with = [&](auto change) {
        SwallowCheck c = ready;
        change(c);
        return c;
    };
    // An empty optional means the action is allowed. The second case fails several checks at once,
    // yet both functions name only the missing main card, which shows that this check comes first.
    const Case cases[] = {
        {"ready", ready, std::nullopt, std::nullopt},
        {"no main card, nothing else either",
         SwallowCheck{.hasMain = false, .hasCost = false, .tunShiCiShu = 9, .haveMoney = 0, .costMoney = 5},
         SwallowRefusal{"cy", "请先选择主卡牌"}, SwallowRefusal{"cy", "请先选择主卡牌"}},
        {"no cost card and full", with([](SwallowCheck& c) {
             // Two faults at once: the missing cost card is reported before the full count of 5. A
             // reset needs no cost card and has swallows to undo, so it is still allowed.
             c.hasCost = false;
             c.tunShiCiShu = 5;
         }),
         SwallowRefusal{"cr", "请选择被吞噬的伙伴"}, std::nullopt},
        {"five swallows done", with([](SwallowCheck& c) { c.tunShiCiShu = 5; }), SwallowRefusal{"cr", "继承次数已满"},
         std::nullopt},
        {"short of money", with([](SwallowCheck& c) { c.haveMoney = 4; }), SwallowRefusal{"cr", "银子不足"},
         std::nullopt},
        {"nothing inherited", with([](SwallowCheck& c) { c.tunShiCiShu = 0; }), std::nullopt,
         SwallowRefusal{"cr", "无信息可重置"}},
        {"short of gold", with([](SwallowCheck& c) { c.haveGold = 4; }), std::nullopt,
         SwallowRefusal{"cr", "元宝不足"}},
    };
    // The same state goes through both functions, which shows what each ignores: lack of money
    // stops only the swallow, lack of gold only the reset.
    for (const auto& c : cases) {
        EXPECT_EQ(legacy::swallowRefusal(c.check), c.swallow) << c.what;
        EXPECT_EQ(legacy::resetRefusal(c.check), c.reset) << c.what;
    }
}

TEST(SwallowRules, BatchRatesRoundDownAndNeverDivideByZero)
{
    // The rate is the trial's gain over the main card as a percentage of the cost card's value:
    // (179 - 100) / 1000 is 7.9 percent, cut to 7.
    struct Case {
        double trial, main, cost;
        int rate;
    };
    const Case cases[] = {
        {179, 100, 1000, 7},                                    // 7.9 % shows 7
        {150, 100, 1000, 5},                                    // exact
        {90, 100, 1000, -1},                                    // below the main card's own value
        {150, 100, 0, 0},                                       // a cost card without inherited HP
        {100, 100, 1000, 0}, {150, 100, 1e-300, 1'000'000'000}, // a share past an int's range is held
    };
    for (const auto& c : cases) {
        EXPECT_EQ(legacy::batchSwallowRate(c.trial, c.main, c.cost), c.rate) << c.trial << " " << c.cost;
    }
    // A single rate may be negative, as the -1 above shows, but the best of a batch starts from 0.
    EXPECT_EQ(legacy::bestSwallowRate({-3, -1, -7, -2, -9}), 0) << "never below 0";
    EXPECT_EQ(legacy::bestSwallowRate({1, 9, 4, 0, 2}), 9);
}

class SwallowRoad : public legacytest::WorldPeer {
protected:
    void SetUp() override
    {
        WorldPeer::SetUp();
        loadTables();
        for (const char* module : {"win07m", "win07n"}) {
            h.app().modules().exec(module);
        }
        h.app().director().pushScene(host::Scene::create());
        h.frames(1);
    }

    // Our layout's scene under the key the scene list leaves without one, put on screen.
    void standInSwallowScene()
    {
        // The scene has to be named, entered in the scene table and pushed. The table entry is
        // what swallowRoot reads, so this runs before it.
        auto scene = app::buildLayoutScene(h.app(), std::string(legacy::kSwallowLayout));
        ASSERT_TRUE(scene);
        scene->setName(std::string(legacy::kSwallowSceneKey));
        h.app().state<app::SceneTable>().set(std::string(legacy::kSwallowSceneKey), scene);
        h.app().director().pushScene(scene);
        h.frames(1);
    }
    host::NodePtr swallowRoot()
    {
        // Read from the scene table rather than the running scene, so the swallow screen can still
        // be inspected while the batch screen lies on top of it.
        return app::rootLayerOf(*h.app().state<app::SceneTable>().scene(std::string(legacy::kSwallowSceneKey)));
    }
    std::string text(const host::Node& root, std::string_view member)
    {
        auto label = legacy::memberOf<host::LabelTTF>(root, member);
        return label ? label->getString() : "<none>";
    }
    bool shown(const host::Node& root, std::string_view member)
    {
        auto n = legacy::memberOf<host::Node>(root, member);
        return n && n->isVisible();
    }
    // The confirm button of a confirmation panel, by its tag.
    std::shared_ptr<host::MenuItem> confirmOf(const host::Node& root, std::string_view panel, int tag)
    {
        auto p = legacy::memberOf<host::Node>(root, panel);
        std::shared_ptr<host::MenuItem> found;
        // A std::function, because the lambda has to call itself for each child.
        std::function<void(const host::Node&)> walk = [&](const host::Node& n) {
            for (const auto& c : n.getChildren()) {
                if (auto item = std::dynamic_pointer_cast<host::MenuItem>(c); item && item->getTag() == tag) {
                    // The walk does not stop at a match: if two items carried the tag, the last
                    // one visited would be returned. With no panel or no match the result is null.
                    found = item;
                }
                walk(*c);
            }
        };
        if (p) {
            walk(*p);
        }
        return found;
    }
    // Gives null for a card the client no longer holds, which is how the test sees that a cost
    // card was spent. The unit is looked up anew on each call, so no pointer is kept across an
    // answer.
    const legacy::Unit* unit(legacy::WorldPeerClient& client, double uid)
    {
        return client.player()->cardMgr().getUnit(legacy::FieldValue{uid});
    }
};

TEST_F(SwallowRoad, SwallowBatchSwallowWithItsSaveAndResetAgainstThePeer)
{
    auto& client = install();
    ASSERT_TRUE(pollUntil(client, [&] { return client.player()->cardMgr().units().size() >= 3; }));
    client.player()->basicInfo().unit().set("Money", 1e6);
    client.player()->basicInfo().unit().set("Gold", 1e4);
    standInSwallowScene();
    auto root = swallowRoot();
    ASSERT_TRUE(root);

    // A swallow: card 1 swallows card 2.
    legacy::win07m_init(h.app(), 1, 2);
    // A reference to the screen's own data, kept for the whole test: later polls see the card
    // change through it without fetching it again.
    auto& m = legacy::win07mData(h.app());
    ASSERT_EQ(m.currCard.uid(), 1);
    ASSERT_EQ(m.costCard.uid(), 2);
    EXPECT_EQ(text(*root, "lblSwallowPerNum"), "0/5");
    EXPECT_TRUE(shown(*root, "imgAvatarCostCard"));
    // The tap only opens the confirmation panel; the request is sent by the item with tag 3 inside
    // it.
    legacy::swallowTapSwallow(h.app());
    ASSERT_TRUE(shown(*root, "pnlSwallow"));
    auto confirm = confirmOf(*root, "pnlSwallow", 3);
    ASSERT_TRUE(confirm);
    confirm->activate();
    EXPECT_FALSE(confirm->isEnabled()) << "disabled from the first tap until the answer";
    // A second tap and a direct call, both before the answer, must add no request; the count of
    // one per packet at the end of the test confirms it.
    confirm->activate();
    EXPECT_FALSE(legacy::swallowConfirm(h.app(), 3)) << "nothing more is sent before the answer";
    ASSERT_TRUE(pollUntil(client, [&] { return shown(*root, "pnlResult"); }));
    EXPECT_TRUE(confirm->isEnabled());
    EXPECT_EQ(m.costCard.uid(), 0) << "the cost card is spent";
    EXPECT_EQ(unit(client, 2), nullptr);
    const double inheritedHp = unit(client, 1)->real("TunShiShengMingZiZhi").value_or(0);
    EXPECT_GT(inheritedHp, 0);
    // Card 1 started at 0/5 with nothing inherited, so the amount just added is also its total.
    EXPECT_EQ(m.addedHp, inheritedHp);
    EXPECT_EQ(m.currCard.tunShiCiShu, 1);
    EXPECT_EQ(text(*root, "lblSwallowPerNum"), "1/5");
    EXPECT_EQ(text(*root, "lblResultTips"), "恭喜您，获得继承比例为" + legacy::wholeText(m.rate * 100) + "%");
    EXPECT_EQ(text(*root, "lblHpAdded"), "+" + legacy::wholeText(inheritedHp));
    EXPECT_FALSE(shown(*root, "imgAvatarCostCard"));
    legacy::swallowCloseResult(h.app());
    EXPECT_FALSE(shown(*root, "pnlResult"));

    // A batch swallow of card 1 by card 3, saved: the swallow screen opens anew for card 3.
    legacy::win07n_init(h.app(), 3, 1);
    h.frames(1);
    ASSERT_EQ(h.app().director().runningScene()->getName(), legacy::kBatchSwallowSceneKey);
    auto batchRoot = app::rootLayerOf(*h.app().director().runningScene());
    EXPECT_TRUE(shown(*batchRoot, "pnlInit"));
    legacy::batchSwallowTap(h.app());
    ASSERT_TRUE(pollUntil(client, [&] { return shown(*batchRoot, "pnlResult"); }));
    auto& n = legacy::win07nData(h.app());
    // The answer swaps the panels: the starting one goes and the one with the choices appears.
    EXPECT_FALSE(shown(*batchRoot, "pnlInit"));
    EXPECT_TRUE(shown(*batchRoot, "pnlHandle"));
    // Builds the expected text from the stored rates, with a percent sign after each and a
    // full-width comma between them: 1, 9, 4, 0, 2 becomes "1%，9%，4%，0%，2%".
    std::string rates;
    for (std::size_t i = 0; i < n.rates.size(); ++i) {
        EXPECT_GE(n.rates[i], 0);
        // 10 percent is also the higher of the two shares swallowRate can give.
        EXPECT_LE(n.rates[i], 10);
        rates += std::to_string(n.rates[i]) + (i + 1 < n.rates.size() ? "%，" : "%");
    }
    EXPECT_EQ(text(*batchRoot, "lblRates"), rates);
    EXPECT_EQ(text(*batchRoot, "lblHighRate"), std::to_string(legacy::bestSwallowRate(n.rates)) + "%");
    EXPECT_GT(legacy::bestSwallowRate(n.rates), 0);
    legacy::batchSwallowSave(h.app());
    // The save's answer is seen on the swallow screen's data, which moves from card 1 to card 3.
    ASSERT_TRUE(pollUntil(client, [&] { return m.currCard.uid() == 3; }));
    EXPECT_EQ(m.costCard.uid(), 0) << "the spent cost card is not chosen again";
    EXPECT_EQ(unit(client, 1), nullptr);
    // The whole batch counts as one swallow, however many trials it held.
    EXPECT_EQ(m.currCard.tunShiCiShu, 1);
    EXPECT_EQ(text(*root, "lblSwallowPerNum"), "1/5");
    EXPECT_EQ(h.app().director().runningScene()->getName(), legacy::kBatchSwallowSceneKey) << "still pushed";

    // A reset on the swallow screen, once the batch screen is popped.
    h.app().director().popScene();
    h.frames(1);
    // Card 3 has one swallow from the batch, which the reset needs; with a count of 0 it would be
    // refused.
    legacy::swallowTapReset(h.app());
    ASSERT_TRUE(shown(*root, "pnlReset"));
    // The reset panel confirms with tag 1, where the swallow panel uses 3.
    ASSERT_TRUE(legacy::swallowConfirm(h.app(), 1));
    // The panel closes only with the answer, so this waits for the whole round trip.
    ASSERT_TRUE(pollUntil(client, [&] { return !shown(*root, "pnlReset"); }));
    EXPECT_EQ(m.currCard.tunShiCiShu, 0);
    // The field comes back as an optional, so it has to be present and 0; a missing field would
    // not equal 0.
    EXPECT_EQ(unit(client, 3)->real("TunShiShengMingZiZhi"), 0);
    EXPECT_EQ(text(*root, "lblSwallowPerNum"), "0/5");

    // Every packet reached the peer once and was answered.
    for (const std::string_view packet : {app::C_W_CARD_SWALLOW, legacy::packet::cardSwallowBatch,
                                          legacy::packet::cardSwallowSave, app::C_W_CARD_SWALLOW_RESET}) {
        const auto asked = logOf(packet);
        // Exactly one entry each, so the repeated confirmations above sent nothing extra; code 0
        // marks a request the peer accepted.
        ASSERT_EQ(asked.size(), 1u) << packet;
        EXPECT_EQ(asked[0].code, 0) << packet;
    }
}

TEST_F(SwallowRoad, ThePeerRefusesWhatTheRulesRefuse)
{
    auto& client = install();
    ASSERT_TRUE(pollUntil(client, [&] { return client.player()->cardMgr().units().size() >= 3; }));
    // A save without trials, a reset with nothing inherited, a swallow of the card itself.
    legacy::sendCardSwallowSaveRequest(h.app(), 1, 1);
    legacy::sendCardSwallowResetRequest(h.app(), 1);
    legacy::sendCardSwallowRequest(h.app(), 1, 1);
    legacy::sendCardSwallowBatchRequest(h.app(), 1, 6, 2, 2);
    // Waits for the packet sent last; the three sent before it are then expected in the log as
    // well.
    ASSERT_TRUE(pollUntil(client, [&] { return logOf(legacy::packet::cardSwallowBatch).size() == 1; }));
    for (const std::string_view packet : {legacy::packet::cardSwallowSave, app::C_W_CARD_SWALLOW_RESET,
                                          app::C_W_CARD_SWALLOW, legacy::packet::cardSwallowBatch}) {
        const auto asked = logOf(packet);
        ASSERT_EQ(asked.size(), 1u) << packet;
        // Code 1 is the peer's refusal, against 0 for the accepted requests of the test above.
        EXPECT_EQ(asked[0].code, 1) << packet;
    }
    // Card 1 was named as its own cost card; the refusal must leave it in the client's hands.
    EXPECT_NE(unit(client, 1), nullptr);
}

// The game's own scene list gives the four keys no layout: switching to one changes nothing.
TEST(SwallowScenes, TheKeysLeadNowhereInTheGamesTables)
{
    for (const char* key : {"xilianScene", "batchXiLianScene", "skillXiLianScene", "swallowScene"}) {
        // Checked twice: the lookup finds no layout for the key, and no entry of the scene list
        // carries it.
        EXPECT_FALSE(app::layoutOfScene(key)) << key;
        for (const auto& f : app::SceneFiles()) {
            EXPECT_NE(f.key, key);
        }
    }
}

} // namespace
