// The old strengthen (`win07e`) and refine (`win07f`) screens with the test's legacy client,
// against the dev server's legacy world peer: each request is checked in the peer's log.

#include <gtest/gtest.h>

#include <cmath>

#include "app/define.h"
#include "app/open_screen.h"
#include "app/scene_table.h"
#include "devserver/frame.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "legacy/net/card_callbacks.h"
#include "legacy/screens/old_card.h"
#include "legacy/screens/old_growth.h"
#include "legacy/screens/old_refine.h"
#include "legacy/screens/old_strengthen.h"
#include "ui/ui_entries.h"
#include "world_peer_fixture.h"

namespace {

using host::net::ByteStream;

// Replaces the card formulas with round numbers, so that the label texts can be worked out by
// hand. One strength level adds 3 HP, 2 attack and 1 defence; one refine level adds 10, 4 and 2.
// Texts such as "+3" and "-10" in the tests below come from these steps, so a change here changes
// those expectations too.
class FixedRules : public legacy::OldCardRules {
public:
    // A card at strength 0 pays for level 1: 10 x 1 = 10, the text lblCostMoney shows and more
    // than the 5 held in the refusal test.
    double getStrengthMoney(double level) const override { return 10 * level; }
    legacy::HpAtkDef getStrengthHpAtkDef(const data::OlderCardRecord& card) const override
    {
        const double s = card.strength.value_or(0);
        return {100 + 3 * s, 50 + 2 * s, 20 + s};
    }
    // Gold costs a flat 5 whatever the refine level, so a purse of 3 is too small and one of 100
    // is enough.
    double getBetterMoneyOrGold(bool money, double better) const override { return money ? 100 + better : 5; }
    legacy::HpAtkDef getBetterHpAtkDef(const data::OlderCardRecord& card) const override
    {
        const double b = card.better.value_or(0);
        return {10 * b, 4 * b, 2 * b};
    }
};

class OldGrowth : public legacytest::WorldPeer {
protected:
    void SetUp() override
    {
        WorldPeer::SetUp();
        loadTables();
        // An empty handler under this entry lets the screens call it without anything happening.
        h.app().entries().define<ui::FreshGuider>([](const std::string&, const std::string&, host::Node*) {});
        h.app().modules().exec("win07e");
        h.app().modules().exec("win07f");
        legacy::setOldCardRules(h.app(), std::make_unique<FixedRules>());
        // A screen to switch from.
        h.app().director().pushScene(host::Scene::create());
        h.frames(1);
    }
    // Waits for the cards before writing the purse and the level, so the values a test asks for
    // are in place when it opens a screen. It uses EXPECT because ASSERT needs a function
    // returning void; a timeout is therefore reported but does not stop the test.
    legacy::WorldPeerClient& loggedIn(double money, double gold = 0, std::int64_t level = 40)
    {
        auto& c = install();
        EXPECT_TRUE(pollUntil(c, [&] { return c.player()->cardMgr().units().size() >= 3; }));
        c.player()->basicInfo().unit().set("Money", money);
        c.player()->basicInfo().unit().set("Gold", gold);
        c.player()->basicInfo().unit().set("Level", level);
        // cardOfQuality and the tests read the client through this pointer, so loggedIn has to run
        // before them.
        client = &c;
        return c;
    }
    // The first held card whose quality is at least (or, with `below`, under) `quality`.
    long long cardOfQuality(double quality, bool below = false)
    {
        for (const auto& [key, unit] : client->player()->cardMgr().units()) {
            const auto uid = static_cast<long long>(unit.real("UId").value_or(0));
            if (auto card = legacy::oldCardRecord(h.app(), uid)) {
                // A record without a quality counts as 0, so it can only match when `below` is
                // set.
                const double q = card->quality.value_or(0);
                if (below ? q < quality : q >= quality) {
                    return uid;
                }
            }
        }
        // 0 means that no held card fits. The screens take the same value as "no card chosen", so
        // callers check it before opening one.
        return 0;
    }
    // Opens a screen for a card, or for none when uid is 0, and steps time until the scene is
    // running: at most 20 x 0.1 = 2 s. Only the scene's name is compared.
    bool openOn(const app::ScreenKey<legacy::OldCardArguments>& key, long long uid)
    {
        app::openScreen(h.app(), key, {uid});
        for (int i = 0; i < 20; ++i) {
            h.advance(0.1);
            auto running = h.app().director().runningScene();
            if (running && running->getName() == key.name) {
                return true;
            }
        }
        return false;
    }
    host::Node& root()
    {
        auto r = app::rootLayerOf(*h.app().director().runningScene());
        EXPECT_NE(r, nullptr);
        return *r;
    }
    std::string text(std::string_view name)
    {
        auto l = legacy::memberOf<host::LabelTTF>(root(), name);
        // A missing label gives a text no screen shows, so the comparison fails readably instead
        // of crashing on a null pointer.
        return l ? l->getString() : "<none>";
    }
    bool shown(std::string_view name)
    {
        auto n = legacy::memberOf<host::Node>(root(), name);
        // A member that is not in the scene counts as hidden.
        return n && n->isVisible();
    }
    std::shared_ptr<host::MenuItem> button(std::string_view name)
    {
        return legacy::memberOf<host::MenuItem>(root(), name);
    }
    void tap(std::string_view name)
    {
        auto b = button(name);
        ASSERT_NE(b, nullptr) << name;
        // An ASSERT here leaves only tap itself; the calling test runs on to its own next check.
        ASSERT_TRUE(b->activate()) << name;
    }
    // Builds the request body as the peer's log keeps it: the uid as a double, then one signed
    // byte per value, all in hex. Values therefore have to stay within 127.
    static std::string bodyOf(double uid, std::initializer_list<int> bytes)
    {
        ByteStream s;
        s.writeDouble(uid);
        for (int b : bytes) {
            s.writeInt8(static_cast<std::int8_t>(b));
        }
        return devserver::toHex(s.bytes());
    }

    legacy::WorldPeerClient* client = nullptr;
};

TEST_F(OldGrowth, OneKeyIsOfferedAboveTenOpenLevels)
{
    loggedIn(1e6);
    const long long uid = 1;
    const double level = legacy::oldCardRecord(h.app(), uid)->level.value_or(0);
    // The boundary lies between the first two cases: strength level + 10 leaves 10 open levels and
    // no offer, level + 9 leaves 11 and the offer appears.
    struct Case {
        double strength;
        bool oneKey;
    };
    // Open levels: level + 20 - strength.
    for (const Case c : {Case{level + 10, false}, {level + 9, true}, {0, true}}) {
        // Written before the screen opens, since the choice of panel is made from the card as it
        // stands then.
        legacy::oldCardGrowth(h.app(), uid).strength = c.strength;
        ASSERT_TRUE(openOn(legacy::kStrengthScene, uid));
        EXPECT_EQ(shown("pnlHaveOneKey"), c.oneKey) << c.strength;
        EXPECT_EQ(shown("pnlNoOneKey"), !c.oneKey) << c.strength;
        // The blank scene takes the screen away, so the next openOn cannot be satisfied by the
        // previous case's scene of the same name.
        h.app().director().replaceScene(host::Scene::create());
        h.frames(1);
    }
}

TEST_F(OldGrowth, StrengthenOnceAndOneKeyAreSentAndAnswered)
{
    loggedIn(1e6);
    const long long uid = 1;
    const double level = legacy::oldCardRecord(h.app(), uid)->level.value_or(0);
    ASSERT_TRUE(openOn(legacy::kStrengthScene, uid));
    EXPECT_EQ(text("lblSuccessRate"), "100%");
    EXPECT_EQ(text("lblCostMoney"), "10");
    legacy::strengthenOnce(h.app());
    // The flag is raised by the answer, not by the tap, so the checks after this see the finished
    // round trip.
    ASSERT_TRUE(pollUntil(*client, [&] { return legacy::win07eData(h.app()).isShowAddedValues; }));
    auto asked = logOf(app::C_W_CARD_STRENGTH);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].code, 0);
    EXPECT_EQ(asked[0].body, bodyOf(1, {1}));
    EXPECT_EQ(legacy::win07eData(h.app()).currCard.strength, 1);
    // From strength 0 to 1 the fixed rules give HP 100 to 103 and defence 20 to 21.
    EXPECT_EQ(text("lblAddedHp"), "+3");
    EXPECT_EQ(text("lblAddedDef"), "+1");
    // The success effect holds the buttons for 1 s.
    EXPECT_FALSE(button("btnOneKeyStrength")->isEnabled());
    h.advance(1.1);
    EXPECT_TRUE(button("btnOneKeyStrength")->isEnabled());

    // One-key asks for every open level at once, after the question; cancelling sends nothing.
    const int open = static_cast<int>(level + 20 - 1);
    // This only stores the count and asks; the request goes out from onKeyConfirm, where 1
    // confirms and 2 cancels.
    legacy::strengthenOneKey(h.app());
    EXPECT_EQ(legacy::win07eData(h.app()).oneKeyStrengthLevel, open);
    legacy::onKeyConfirm(h.app(), 2);
    EXPECT_EQ(logOf(app::C_W_CARD_STRENGTH).size(), 1u);
    legacy::onKeyConfirm(h.app(), 1);
    ASSERT_TRUE(pollUntil(*client, [&] { return logOf(app::C_W_CARD_STRENGTH).size() == 2; }));
    EXPECT_EQ(logOf(app::C_W_CARD_STRENGTH)[1].body, bodyOf(1, {open}));
    // 1 + open equals level + 20, so the card ends exactly at its ceiling. The log is polled first
    // because the request is logged before its answer reaches the screen.
    ASSERT_TRUE(pollUntil(*client, [&] { return legacy::win07eData(h.app()).currCard.strength == 1 + open; }));
}

TEST_F(OldGrowth, StrengthenRefusalsSendNothing)
{
    loggedIn(5);
    ASSERT_TRUE(openOn(legacy::kStrengthScene, 0));
    legacy::strengthenOnce(h.app());
    EXPECT_EQ(h.countLines("tip: {cy/请先选择主卡牌}"), 1u);
    EXPECT_FALSE(shown("pnlMainCard"));
    // With no card chosen the screen falls back to the panel without one-key.
    EXPECT_TRUE(shown("pnlNoOneKey"));
    ASSERT_TRUE(openOn(legacy::kStrengthScene, 1));
    legacy::strengthenOnce(h.app()); // costs 10, holds 5
    EXPECT_EQ(h.countLines("tip: {cr/银子不足}"), 1u);
    // At the ceiling: the pop-up, nothing sent.
    legacy::win07eData(h.app()).currCard.strength = 120;
    legacy::strengthenOnce(h.app());
    legacy::strengthenOneKey(h.app());
    EXPECT_TRUE(logOf(app::C_W_CARD_STRENGTH).empty());
}

TEST_F(OldGrowth, TheSwitchPanelNeedsLevel35)
{
    // The player's level decides, not a card's: no card is chosen here, and 34 and 35 are the two
    // sides of the limit.
    for (const std::int64_t level : {34, 35}) {
        loggedIn(1e6, 0, level);
        ASSERT_TRUE(openOn(legacy::kStrengthScene, 0));
        EXPECT_EQ(shown("pnlSwitchBtn"), level >= 35) << level;
    }
}

TEST_F(OldGrowth, RefineWithMoneyAndGoldIsSentAndItsOutcomeShown)
{
    // Gold 3 is below the fixed cost of 5, so the money refine can pass and the gold one is
    // refused in the same test.
    loggedIn(1e6, 3);
    const long long uid = cardOfQuality(2);
    ASSERT_NE(uid, 0) << "a held card of quality 2 or more";
    ASSERT_TRUE(openOn(legacy::kBetterScene, uid));
    EXPECT_EQ(text("lblMoneySuccessRate"), "50%");
    EXPECT_EQ(text("lblCostGold"), "5");
    // The flag picks the currency: false pays with money, true with gold.
    legacy::refine(h.app(), false);
    ASSERT_TRUE(pollUntil(*client, [&] { return legacy::win07fData(h.app()).isShowAddedValues; }));
    ASSERT_EQ(logOf(app::C_W_CARD_BETTER).size(), 1u);
    EXPECT_EQ(logOf(app::C_W_CARD_BETTER)[0].body, bodyOf(static_cast<double>(uid), {1, 1}));
    EXPECT_EQ(text("lblBetter"), "+1");
    EXPECT_EQ(text("lblAddedHp"), "+10");
    // Gold below the cost: the pop-up, nothing sent.
    legacy::refine(h.app(), true);
    EXPECT_EQ(logOf(app::C_W_CARD_BETTER).size(), 1u);

    // An answer one level lower: red signed drops and the red failure label.
    legacy::Unit unit;
    unit.set("UId", static_cast<double>(uid));
    unit.set("XiaoQiangHua", std::int64_t{0});
    legacy::betterCardCallback(h.app(), unit, legacy::OldView(unit));
    EXPECT_EQ(text("lblAddedHp"), "-10");
    EXPECT_EQ(text("lblAddedAtk"), "-4");
    auto fail = legacy::memberOf<host::Node>(root(), "pnlFailTips");
    ASSERT_TRUE(fail && fail->isVisible());
    auto label = std::dynamic_pointer_cast<host::LabelTTF>(fail->getChildByTag(3));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), legacy::kBetterLevelDecress);
    EXPECT_FALSE(button("btnGoldBetter")->isEnabled());
    h.advance(1.1);
    EXPECT_TRUE(button("btnGoldBetter")->isEnabled());
}

TEST_F(OldGrowth, RefineLimits)
{
    // Both purses cover the costs, so a refusal here can only come from the card's quality or its
    // refine limit.
    loggedIn(1e6, 100);
    const long long low = cardOfQuality(2, true);
    const long long high = cardOfQuality(2);
    // The held cards may all be of quality 2 or more; then there is nothing to try, and 0 would
    // open the screen without a card.
    if (low != 0) {
        ASSERT_TRUE(openOn(legacy::kBetterScene, low));
        legacy::refine(h.app(), false);
        legacy::refine(h.app(), true);
    }
    ASSERT_NE(high, 0);
    // At the limit of its quality (5 x 2^(quality - 2)) the gold cost is 0 and the tip names it.
    const double quality = legacy::oldCardRecord(h.app(), high)->quality.value_or(2);
    // Quality 2 gives 5 x 1 = 5 and quality 4 gives 5 x 4 = 20. Set before opening, so the screen
    // starts at the limit.
    legacy::oldCardGrowth(h.app(), high).better = 5 * std::pow(2.0, quality - 2);
    ASSERT_TRUE(openOn(legacy::kBetterScene, high));
    EXPECT_EQ(text("lblCostGold"), "0");
    legacy::refine(h.app(), false);
    const std::string name = legacy::oldCardRecord(h.app(), high)->Name.value_or("");
    EXPECT_EQ(h.countLines("tip: {cr/" + name + "}{cy/的精炼强化等级达到上限}"), 1u);
    // Covers both halves of the test: neither the low card's two attempts nor the one at the limit
    // reached the peer.
    EXPECT_TRUE(logOf(app::C_W_CARD_BETTER).empty());
}

TEST_F(OldGrowth, StrengthenAndRefineHandTheCardToEachOther)
{
    // Level 40 is above the 35 the switch panel asks for.
    loggedIn(1e6, 0, 40);
    ASSERT_TRUE(openOn(legacy::kStrengthScene, 1));
    tap("btnSwitch");
    // Bounded at 2 s, so a switch that never comes fails at the assertion below instead of looping
    // forever.
    for (int i = 0; i < 20 && h.app().director().runningScene()->getName() != "betterScene"; ++i) {
        h.advance(0.1);
    }
    ASSERT_EQ(h.app().director().runningScene()->getName(), "betterScene");
    EXPECT_EQ(legacy::win07fData(h.app()).currCard.UID, 1);
    tap("btnBack");
    for (int i = 0; i < 20 && h.app().director().runningScene()->getName() != "strengthScene"; ++i) {
        h.advance(0.1);
    }
    ASSERT_EQ(h.app().director().runningScene()->getName(), "strengthScene");
    // The way back carries the card as well: the strengthen screen opens on card 1 again, not
    // empty.
    EXPECT_EQ(legacy::win07eData(h.app()).currCard.UID, 1);
}

} // namespace
