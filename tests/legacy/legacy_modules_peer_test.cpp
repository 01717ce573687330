// The legacy modules nothing in the game loads, loaded here, against the dev server's legacy
// world peer on loopback: each module's request reaches the peer (its bytes checked in the
// peer's log) and the peer's answer from the fixtures fills the module's records and lists.

#include <gtest/gtest.h>

#include "app/define.h"
#include "devserver/frame.h"
#include "legacy/net/player_repository.h"
#include "world_peer_fixture.h"

namespace {

using host::net::ByteStream;

class LegacyModulesPeer : public legacytest::WorldPeer {
protected:
    // The client, connected and logged in (the login's card records have arrived).
    legacy::WorldPeerClient& loggedIn()
    {
        auto& client = install();
        EXPECT_TRUE(pollUntil(client, [&] { return client.player()->cardMgr().getUnit(1.0) != nullptr; }));
        return client;
    }
    // The last log entry of `packet`, polled for.
    devserver::LogEntry logged(legacy::WorldPeerClient& client, std::string_view packet)
    {
        devserver::LogEntry found;
        EXPECT_TRUE(pollUntil(client, [&] {
            for (const auto& e : legacyLog()) {
                if (e.path == packet) {
                    found = e;
                }
            }
            return !found.path.empty();
        })) << packet;
        return found;
    }
    static std::string hexOf(const std::function<void(ByteStream&)>& write)
    {
        ByteStream s;
        write(s);
        return devserver::toHex(s.bytes());
    }
};

TEST_F(LegacyModulesPeer, PlayerListQueryFillsTheOtherPlayersRecords)
{
    h.app().modules().exec("clientPlayerRepository");
    auto& client = loggedIn();
    std::vector<legacy::PlayerRecord*> got;
    bool called = false;
    ASSERT_TRUE(legacy::queryPlayerlistdetail(h.app(),
                                              [&](const std::vector<legacy::PlayerRecord*>& players) {
                                                  got = players;
                                                  called = true;
                                              },
                                              {50000001, 50000002, 123}));
    ASSERT_TRUE(pollUntil(client, [&] { return called; }));
    EXPECT_EQ(logged(client, app::C_W_QUERY_PLAYERLIST_INFO).body, hexOf([](ByteStream& s) {
                  s.writeUInt(3, 8);
                  s.writeInt32(50000001);
                  s.writeInt32(50000002);
                  s.writeInt32(123);
              }));
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0]->mCardMgr.units().size(), 2u) << "slots 1 and 3 are occupied";
    const legacy::Unit* captain = legacy::PlayerMethod::getcaptinCardInfo(*got[0]);
    ASSERT_NE(captain, nullptr);
    EXPECT_EQ(captain->integer("DataId"), 4004001);
    EXPECT_EQ(legacy::PlayerMethod::getcaptinCardInfo(*got[1])->integer("Level"), 9);
    EXPECT_EQ(got[2]->mCardMgr.units().size(), 0u) << "a player the peer does not know has no line-up";
    EXPECT_EQ(legacy::playerRepository(h.app()).count(), 3u);
}

} // namespace
