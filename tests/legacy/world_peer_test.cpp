// The legacy client object against the dev server's legacy world peer on loopback: the card
// level-up road end to end, and the paths that stop without a client object.

#include "legacy/net/world_peer_client.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "app/core_globals.h"
#include "app/define.h"
#include "devserver/frame.h"
#include "devserver/server.h"
#include "host/engine/node.h"
#include "host/net/posix_tcp_client.h"
#include "legacy/net/card_callbacks.h"
#include "legacy/net/card_mgr.h"
#include "legacy/net/combat_mgr.h"
#include "legacy_test_support.h"
#include "world_peer_fixture.h"

namespace {

using host::net::ByteStream;
using legacytest::WorldPeer;

TEST_F(WorldPeer, CardLevelUpIsCheckedAtThePeerAndItsNoticeReachesTheCallback)
{
    std::vector<long long> levelled;
    h.app().entries().define<legacy::LevelupCardCallback>([&](long long id) { levelled.push_back(id); });
    auto& client = install();
    legacy::NetMultiUnit& cards = client.player()->cardMgr();
    // The player login answers with the player's cards (the seeded player information).
    ASSERT_TRUE(pollUntil(client, [&] { return cards.getUnit(1.0) != nullptr && cards.getUnit(2.0) != nullptr; }));
    const auto before = cards.getUnit(1.0)->integer("Level").value_or(0);

    ASSERT_TRUE(legacy::sendCardLevelupRequest(h.app(), 1, {2}));
    ASSERT_TRUE(pollUntil(client, [&] { return !levelled.empty(); }));
    EXPECT_EQ(levelled, std::vector<long long>{1});
    EXPECT_EQ(cards.getUnit(1.0)->integer("Level"), before + 1);
    EXPECT_EQ(cards.getUnit(2.0), nullptr) << "the material's delete record removed it";
    EXPECT_EQ(client.armyUpdates(), std::vector<double>{1}) << "the line-up update before the notice";

    // The peer read the body as the card manager wrote it, and logged the bytes.
    ByteStream expected;
    expected.writeDouble(1);
    expected.writeInt8(1);
    expected.writeDouble(2);
    const auto log = legacyLog();
    const auto levelUp = std::find_if(log.begin(), log.end(),
                                      [](const devserver::LogEntry& e) { return e.path == app::C_W_CARD_LEVEL_UP; });
    ASSERT_NE(levelUp, log.end());
    EXPECT_EQ(levelUp->code, 0);
    EXPECT_EQ(levelUp->body, devserver::toHex(expected.bytes()));
    EXPECT_EQ(log.front().path, app::C_W_PLAYER_LOGIN);

    // The material is gone at the peer too: a second level-up with it is refused, and the
    // refusal stops the handler without touching the cards.
    ASSERT_TRUE(legacy::sendCardLevelupRequest(h.app(), 1, {2}));
    auto& stops = h.app().state<legacy::LegacyPackets>().stops;
    ASSERT_TRUE(pollUntil(client, [&] {
        return std::any_of(stops.begin(), stops.end(),
                           [](const std::string& s) { return s.find("refused") != std::string::npos; });
    }));
    EXPECT_EQ(legacyLog().back().code, 1);
    EXPECT_EQ(levelled.size(), 1u);
}

TEST_F(WorldPeer, ABodyThatDoesNotMatchItsFormIsRefused)
{
    auto& client = install();
    ASSERT_TRUE(pollUntil(client, [&] { return client.player()->cardMgr().getUnit(1.0) != nullptr; }));
    // A level-up claiming three materials with one id behind it.
    auto& packet = h.app().state<app::CoreGlobals>().SendPacket;
    packet.clear();
    packet.writeDouble(1);
    packet.writeInt8(3);
    packet.writeDouble(2);
    ASSERT_TRUE(legacy::worldSend(h.app(), "test", app::C_W_CARD_LEVEL_UP));
    ASSERT_TRUE(pollUntil(client, [&] { return legacyLog().size() >= 2; }));
    EXPECT_EQ(legacyLog().back().code, 1);
    EXPECT_NE(client.player()->cardMgr().getUnit(2.0), nullptr);
}

TEST_F(WorldPeer, WithoutTheClientTheLeftoverEndButtonStopsCleanly)
{
    h.app().modules().exec("combatProcedure");
    auto handler = h.app().handlers().get("menuhomepageSelector06_11");
    ASSERT_TRUE(handler);
    auto button = host::Node::create();
    handler(*button);
    EXPECT_FALSE(button->isVisible());
    const auto& stops = h.app().state<legacy::LegacyPackets>().stops;
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0], "sendCombatEndRequest: g_client does not exist in this client; stopped");
    EXPECT_TRUE(legacyLog().empty());

    // With the client the same button's end request reaches the peer, whose end event clears
    // the battle's records.
    auto& client = install();
    ASSERT_TRUE(pollUntil(client, [&] { return client.connected(); }));
    handler(*button);
    ASSERT_TRUE(pollUntil(client, [&] {
        const auto log = legacyLog();
        return std::any_of(log.begin(), log.end(),
                           [](const devserver::LogEntry& e) { return e.path == "CombatEndRequest"; });
    }));
}

} // namespace
