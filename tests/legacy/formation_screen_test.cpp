// The earlier formation screen (`win05a`) reached through the scene switch with the test's legacy
// client against the dev server's legacy world peer: the six positions, a drag that swaps two
// cards (the swap sent to the peer, bytes checked in its log), the start transition and its way
// point report, and the way on to the formation-array screen and back to the stage map.

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "devserver/frame.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/touch.h"
#include "host/net/byte_stream.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packet_names.h"
#include "legacy/net/player_repository.h"
#include "legacy/screens/formation_array.h"
#include "legacy/screens/formation_screen.h"
#include "legacy/screens/support_list.h"
#include "world_peer_fixture.h"

namespace {

class FormationScreen : public legacytest::WorldPeer {
protected:
    // Logged in, the default line-up holding held cards 1 to 4 in slots 1 to 4 (slot 5 empty),
    // shown at positions 1 to 6 in order; the screen opened through the switch.
    legacy::WorldPeerClient& opened()
    {
        h.app().modules().exec("repository");
        auto& client = install();
        EXPECT_TRUE(pollUntil(client, [&] { return client.player()->cardMgr().getUnit(4.0) != nullptr; }));
        legacy::Unit lineUp;
        lineUp.set("name", std::string("default"));
        for (int p = 1; p <= 6; ++p) {
            lineUp.set("armyPos" + std::to_string(p), std::int64_t{p});
        }
        for (int slot = 1; slot <= 4; ++slot) {
            lineUp.set("army" + std::to_string(slot), static_cast<double>(slot));
        }
        client.player()->armyMgr()->units().addUnit(lineUp);
        h.app().director().pushScene(host::Scene::create());
        app::switchScene(h.app(), std::string(legacy::kEarlierFormationScene));
        h.advance(1.0);
        return client;
    }
    legacy::Unit& lineUp(legacy::WorldPeerClient& client)
    {
        return *client.player()->armyMgr()->units().getUnit(legacy::FieldValue{std::string("default")});
    }
    host::NodePtr position(int p)
    {
        auto layer = legacy::formationScreenState(h.app()).layer.lock();
        auto holder = layer ? layer->getMember("positions") : nullptr;
        return holder ? holder->getChildByTag(p) : nullptr;
    }
    void drag(host::Vec2 from, host::Vec2 to)
    {
        auto& touch = h.app().director().touchDispatcher();
        touch.touchBegan(from);
        h.advance(0.2);
        touch.touchMoved(to);
        touch.touchEnded(to);
        h.advance(0.3);
    }
    static host::Vec2 at(int p) { return legacy::kCardPosition[static_cast<std::size_t>(p) - 1]; }
};

TEST_F(FormationScreen, TheSwitchShowsTheLineUpAndADropSwapsTwoPositionsAtThePeer)
{
    auto& client = opened();
    ASSERT_NE(position(1), nullptr);
    // Slots 5 (empty) and 6 (the support card, none here) leave their positions hidden.
    for (const auto& [p, shown] : {std::pair{1, true}, {4, true}, {5, false}, {6, false}}) {
        EXPECT_EQ(position(p)->isVisible(), shown) << p;
    }
    auto leader = position(1)->getChildByTag(legacy::kCardNodeTag)->getChildByTag(legacy::kCardLeaderTag);
    EXPECT_TRUE(leader->isVisible());
    EXPECT_FALSE(position(2)->getChildByTag(legacy::kCardNodeTag)->getChildByTag(legacy::kCardLeaderTag)->isVisible());
    // Held card 2's base row has three stars: three shown, three hidden.
    const auto dataId = client.player()->cardMgr().getUnit(2.0)->integer("DataId").value_or(0);
    h.app().state<app::RepositoryState>().repository.RepositoryInsertData(
        "Card", {{"ID", static_cast<double>(dataId)}, {"star", 3.0}, {"pic", std::string("card_001")}});
    drag(at(2), at(2)); // a drop on its own position fills the positions again
    auto stars = position(2)->getChildByTag(legacy::kCardNodeTag)->getChildByTag(legacy::kCardStarsTag);
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(stars->getChildByTag(n)->isVisible(), n <= 3) << n;
    }
    // A drop on its own position, or outside all six, changes nothing.
    drag(at(2), {160, 470});
    EXPECT_EQ(position(2)->getPosition().x, at(2).x);
    EXPECT_TRUE(logOf(legacy::packet::setArmyPosRequest).empty());
    // Position 4's card on position 2: the slots swap in the line-up and one request goes out.
    drag(at(4), at(2));
    EXPECT_EQ(lineUp(client).integer("armyPos2"), 4);
    EXPECT_EQ(lineUp(client).integer("armyPos4"), 2);
    ASSERT_TRUE(pollUntil(client, [&] { return !logOf(legacy::packet::setArmyPosRequest).empty(); }));
    const auto sent = logOf(legacy::packet::setArmyPosRequest);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, 0);
    host::net::ByteStream body;
    body.writeText("default");
    body.writeInt8(2);
    body.writeInt8(4);
    EXPECT_EQ(sent[0].body, devserver::toHex(body.bytes()));
    EXPECT_EQ(position(2)->getPosition().x, at(2).x);
    EXPECT_EQ(position(2)->getPosition().y, at(2).y);
}

TEST_F(FormationScreen, SlotSixShowsTheSupportChosenOnTheSupportListOrASupportCard)
{
    auto& client = opened();
    auto level = [&] {
        auto card = position(6)->getChildByTag(legacy::kCardNodeTag);
        return std::dynamic_pointer_cast<host::LabelTTF>(card->getChildByTag(legacy::kCardLevelTag))->getString();
    };
    // The support player taken on the support list, whose record the peer's player query fills:
    // its captain card (level 20) with the leader mark.
    h.app().modules().exec("win03a");
    ASSERT_TRUE(legacy::sendTeamEventRequest(h.app(), legacy::kTeamEventChosen, 50000001));
    EXPECT_EQ(client.player()->teamMgr()->getZhuZhanPlayerId(), 50000001);
    bool answered = false;
    ASSERT_TRUE(legacy::queryPlayerlistdetail(
        h.app(), [&](const std::vector<legacy::PlayerRecord*>&) { answered = true; }, {50000001}));
    ASSERT_TRUE(pollUntil(client, [&] { return answered; }));
    drag(at(1), at(1)); // fills the positions again
    ASSERT_TRUE(position(6)->isVisible());
    EXPECT_EQ(level(), "Lv20");
    EXPECT_TRUE(position(6)->getChildByTag(legacy::kCardNodeTag)->getChildByTag(legacy::kCardLeaderTag)->isVisible());
    // A support card by data id shows at level 1; one with no base row, a player without a
    // record's captain, or going on without a support (team event 5) leave it hidden.
    h.app().state<app::RepositoryState>().repository.RepositoryInsertData("Card", {{"ID", 4004002.0}, {"star", 2.0}});
    struct Case {
        legacy::LegacyTeamMgr::Record record;
        bool shown;
    };
    for (const Case& c : {Case{{.Type = legacy::kCardTeamType, .cardDataId = 4004002}, true},
                          Case{{.Type = legacy::kCardTeamType, .cardDataId = 4009999}, false},
                          Case{{.Type = legacy::kHelperTeamType, .zhuZhanPlayerId = 50000077}, false}}) {
        client.player()->teamMgr()->unit() = c.record;
        drag(at(1), at(1));
        EXPECT_EQ(position(6)->isVisible(), c.shown) << c.record.cardDataId << " " << c.record.zhuZhanPlayerId;
        if (c.shown) {
            EXPECT_EQ(level(), "Lv1");
        }
    }
    ASSERT_TRUE(legacy::sendTeamEventRequest(h.app(), legacy::kTeamEventWithout));
    EXPECT_EQ(client.player()->teamMgr()->unit().Type, 0);
    drag(at(1), at(1));
    EXPECT_FALSE(position(6)->isVisible());
}

TEST_F(FormationScreen, StartRunsTheTransitionAndReportsTheWayPointThenTheButtonsLeadOn)
{
    auto& client = opened();
    auto layer = legacy::formationScreenState(h.app()).layer.lock();
    auto start = std::dynamic_pointer_cast<host::MenuItem>(layer->getMember("startButton"));
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->activate());
    EXPECT_FALSE(start->isEnabled());
    h.advance(1.0);
    ASSERT_TRUE(pollUntil(client, [&] { return logOf(legacy::packet::arrivedWayPointRequest).size() == 1; }));
    host::net::ByteStream one;
    one.writeInt8(1);
    EXPECT_EQ(logOf(legacy::packet::arrivedWayPointRequest)[0].body, devserver::toHex(one.bytes()));
    legacy::EnterStage(h.app());
    EXPECT_EQ(h.countLines("EnterStage: the battle layout GUIWindow06d is none of this client's layouts; stopped"), 1u);
    // The formation-array control loads `win05b`, whose screen opens; its 05_06 replaces the back.
    h.app().handlers().get(std::string(legacy::kEarlierFormationArrayHandler))(*start);
    h.frames(1);
    EXPECT_EQ(h.app().director().runningScene(),
              h.app().state<app::SceneTable>().scene(std::string(legacy::kFormationUpgradeScene)));
}

TEST_F(FormationScreen, TheBackControlOpensTheStageMapAndWithoutAClientTheInitStops)
{
    legacy::win05aInit(h.app());
    EXPECT_EQ(h.countLines("win05aInit: g_client does not exist in this client; stopped"), 1u);
    opened();
    h.app().handlers().get(std::string(legacy::kEarlierFormationBackHandler))(*host::Node::create());
    h.advance(1.0);
    EXPECT_EQ(h.app().director().runningScene(), h.app().state<app::SceneTable>().scene("qujingScene"));
}

} // namespace
