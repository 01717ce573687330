// The old evolution screen (`win07g`), opened through the current evolution screen's leftover
// entry with the test's legacy client, against the dev server's legacy world peer.

#include <gtest/gtest.h>

#include "app/define.h"
#include "app/entry_points.h"
#include "app/scene_table.h"
#include "devserver/frame.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "legacy/net/card_callbacks.h"
#include "legacy/screens/old_card.h"
#include "legacy/screens/old_evolution.h"
#include "legacy/screens/old_growth.h"
#include "screens/cards/evolve_legacy.h"
#include "ui/ui_entries.h"
#include "world_peer_fixture.h"

namespace {

using host::net::ByteStream;

// Drives the old evolution screen from end to end: the fixture logs a client in, edits that
// client's own money, card and item records, opens the screen and calls its button functions
// directly. The tests then read the outcome from the screen's shared data and nodes, the printed
// tip lines and the peer's packet log. The count-up figures are checked apart, from two card
// records and a time. Helpers that change the player go through `client`, so loggedIn must run
// before atCap or pills.
constexpr long long kPill = 107210001;

class OldEvolution : public legacytest::WorldPeer {
protected:
    void SetUp() override
    {
        WorldPeer::SetUp();
        loadTables();
        h.app().entries().define<ui::FreshGuider>([](const std::string&, const std::string&, host::Node*) {});
        h.app().modules().exec("win07g");
        // An empty scene gives the director something running before the screen opens; opened()
        // dereferences the running scene, and the last test compares against it.
        h.app().director().pushScene(host::Scene::create());
        h.frames(1);
    }
    // The cards arrive through polling, so this waits for at least three before a test touches
    // one. The money is set on the client's own record.
    legacy::WorldPeerClient& loggedIn(double money)
    {
        auto& c = install();
        EXPECT_TRUE(pollUntil(c, [&] { return c.player()->cardMgr().units().size() >= 3; }));
        c.player()->basicInfo().unit().set("Money", money);
        client = &c;
        return c;
    }
    // The card at the level cap of its quality, so that it can evolve.
    void atCap(long long uid)
    {
        const auto card = legacy::oldCardRecord(h.app(), uid);
        ASSERT_TRUE(card);
        // The cap is quality * 20 + 20: quality 2 gives level 60, and a missing quality counts as
        // 0 and gives 20.
        client->player()
            ->cardMgr()
            .getUnit(static_cast<double>(uid))
            ->set("Level", static_cast<std::int64_t>(card->quality.value_or(0) * 20 + 20));
    }
    // Each pill is its own unit with a distinct UId from 900 up, so two units show as a held count
    // of 2.
    void pills(int count)
    {
        for (int i = 0; i < count; ++i) {
            legacy::Unit unit;
            unit.set("UId", 900.0 + i);
            unit.set("DataId", kPill);
            client->player()->itemMgr().addUnit(unit);
        }
    }
    // Steps the clock by 0.1 s up to 20 times, so the scene has about 2 s to appear before this
    // reports failure.
    bool opened(long long uid)
    {
        app::callEntry<cards::Win07gOpen>(h.app(), uid);
        for (int i = 0; i < 20; ++i) {
            h.advance(0.1);
            if (h.app().director().runningScene()->getName() == "advanceScene") {
                return true;
            }
        }
        return false;
    }
    host::Node& root() { return *app::rootLayerOf(*h.app().director().runningScene()); }
    std::string text(std::string_view name)
    {
        auto l = legacy::memberOf<host::LabelTTF>(root(), name);
        return l ? l->getString() : "<none>";
    }
    bool shown(std::string_view name)
    {
        auto n = legacy::memberOf<host::Node>(root(), name);
        return n && n->isVisible();
    }
    legacy::Win07gData& data() { return legacy::win07gData(h.app()); }

    legacy::WorldPeerClient* client = nullptr;
};

TEST(OldEvolutionFigures, CountUpRisesByTheSecondAndEndsAtTheNewFigures)
{
    data::OlderCardRecord from;
    from.level = 40;
    from.maxLevel = 40;
    from.HP = 100;
    from.Attack = 30;
    from.Speed = 10;
    data::OlderCardRecord to = from;
    to.maxLevel = 60;
    to.HP = 140;
    to.Attack = 90;
    to.Speed = 15;
    struct Case {
        double t, maxLevel, hp, atk, def;
    };
    // HP and attack rise by 50 a second and stop at the new value: at 0.5 s HP is 125, at 1.0 s it
    // would be 150 but holds at 140. The level cap gains one per half second, 43 at 1.9 s, then
    // jumps to 60 at 2.0 s.
    for (const Case c : {Case{0, 40, 100, 30, 10},
                         {0.5, 41, 125, 55, 15},
                         {1.0, 42, 140, 80, 15},
                         {1.9, 43, 140, 90, 15},
                         {2.0, 60, 140, 90, 15}}) {
        const auto at = legacy::countUpAt(from, to, c.t);
        EXPECT_EQ(at.maxLevel, c.maxLevel) << c.t;
        EXPECT_EQ(at.hp, c.hp) << c.t;
        EXPECT_EQ(at.atk, c.atk) << c.t;
        EXPECT_EQ(at.def, c.def) << c.t;
    }
}

TEST_F(OldEvolution, EvolvesWithPillsAndTheConfirmWaitsForTheAnswer)
{
    loggedIn(1e9);
    atCap(1);
    pills(2);
    // Read before evolving, because the answer replaces the card's ID.
    const auto code = legacy::oldCardRecord(h.app(), 1)->ID.value_or(0);
    ASSERT_TRUE(opened(1));
    legacy::chooseMaterial(h.app(), false);
    EXPECT_EQ(text("lblCostItemNum"), std::to_string(data().neededItemNum) + "/2");
    legacy::evolveButton(h.app());
    ASSERT_TRUE(shown("pnlConfirm"));
    auto confirm = legacy::memberOf<host::MenuItem>(root(), "btnConfirm");
    ASSERT_TRUE(confirm->activate());
    EXPECT_FALSE(confirm->isEnabled()) << "the confirm waits for the answer";
    legacy::confirmButton(h.app(), 1); // a second tap sends nothing
    ASSERT_TRUE(pollUntil(*client, [&] { return data().isResultState; }));
    const auto asked = logOf(app::C_W_CARD_ADVANCE);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].code, 0);
    // The expected body in wire order: the card's UId as a double, the kind, then a zero count of
    // materials.
    ByteStream body;
    body.writeDouble(1);
    body.writeInt8(2);
    body.writeInt8(0);
    EXPECT_EQ(asked[0].body, devserver::toHex(body.bytes())) << "pills: kind 2, no material ids";
    EXPECT_EQ(data().currCard.ID, code + 1) << "the next form, as the peer answered";
    EXPECT_FALSE(shown("pnlConfirm"));
    EXPECT_TRUE(confirm->isEnabled());
    EXPECT_FALSE(shown("pnlRight")) << "the result state";
    // The result panel counts up for 2 s.
    h.advance(2.2);
    // A ticker of 0 after 2.2 s shows that the count-up has ended.
    EXPECT_EQ(data().ticker, 0u);
    // The first tap on the evolve button only leaves the result state.
    legacy::evolveButton(h.app());
    EXPECT_FALSE(data().isResultState);
    EXPECT_FALSE(shown("pnlConfirm"));
}

TEST_F(OldEvolution, CardMaterialsAreTheCheapestOfTheFamily)
{
    loggedIn(1e9);
    // Cards 13, 21 (4022301) and 22 (4022302) share a family; no other held card does.
    ASSERT_TRUE(opened(13));
    legacy::chooseMaterial(h.app(), true);
    std::vector<long long> uids;
    for (const auto& c : data().myAllCards) {
        uids.push_back(c.UID.value_or(0));
    }
    EXPECT_EQ(uids.size(), 2u);
    EXPECT_TRUE(std::find(uids.begin(), uids.end(), 21) != uids.end());
    EXPECT_TRUE(std::find(uids.begin(), uids.end(), 22) != uids.end());
    // Needed comes before held: three cards are wanted and two are there, which is why the evolve
    // button below gives the shortage tip.
    EXPECT_EQ(text("lblCostCardNum"), "3/2");
    // Below the cap the button answers with the level tip instead, so the card is raised first and
    // the screen opened again.
    atCap(13);
    ASSERT_TRUE(opened(13));
    legacy::evolveButton(h.app());
    EXPECT_EQ(h.countLines("tip: {cr/材料卡牌数量不足}"), 1u);
    legacy::chooseMaterial(h.app(), false);
    legacy::evolveButton(h.app());
    EXPECT_EQ(h.countLines("tip: {cr/进化丹数量不足}"), 1u);
    EXPECT_TRUE(logOf(app::C_W_CARD_ADVANCE).empty());
}

TEST_F(OldEvolution, BelowTheCapTheTipNamesIt)
{
    loggedIn(1e9);
    ASSERT_TRUE(opened(1));
    legacy::evolveButton(h.app());
    EXPECT_EQ(h.countLines("tip: {cr/成长等级未达到当前品质上限等级}"), 1u);
    EXPECT_FALSE(shown("pnlConfirm"));
}

// install() is not called here, so no legacy client exists when the entry runs.
TEST_F(OldEvolution, WithoutTheClientTheLeftoverStopsAndThePlayerStays)
{
    const auto before = h.app().director().runningScene();
    app::callEntry<cards::Win07gOpen>(h.app(), 1);
    h.advance(1.0);
    EXPECT_EQ(h.app().director().runningScene(), before);
    EXPECT_TRUE(logOf(app::C_W_CARD_ADVANCE).empty());
}

} // namespace
