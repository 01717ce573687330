// The legacy modules nothing in the game loads, loaded here, against the dev server's legacy
// world peer on loopback: each module's request reaches the peer (its bytes checked in the
// peer's log) and the peer's answer from the fixtures fills the module's records and lists.

#include <gtest/gtest.h>

#include "app/define.h"
#include "devserver/frame.h"
#include "legacy/net/elite_map_mgr.h"
#include "legacy/net/party_member_mgr.h"
#include "legacy/net/party_mgr.h"
#include "legacy/net/player_repository.h"
#include "world_peer_fixture.h"

namespace {

using host::net::ByteStream;

// Each test runs one module, connects a client and polls until an answer has changed the module's
// state; most send a request through the module's own call first. The request's body in the peer's
// log is then compared with bytes written by hexOf, and the records with known values. Request and
// answer are apart in time, so results are read after a poll has succeeded. The helpers supply the
// logged-in client, the matching log entry and the expected bytes.
class LegacyModulesPeer : public legacytest::WorldPeer {
protected:
    // The client, connected and logged in (the login's card records have arrived).
    legacy::WorldPeerClient& loggedIn()
    {
        auto& client = install();
        // The login counts as done once card 1 is held. EXPECT is used because a failing ASSERT
        // returns without a value and cannot stand in a function that returns a client.
        EXPECT_TRUE(pollUntil(client, [&] { return client.player()->cardMgr().getUnit(1.0) != nullptr; }));
        return client;
    }
    // The last log entry of `packet`, polled for.
    devserver::LogEntry logged(legacy::WorldPeerClient& client, std::string_view packet)
    {
        devserver::LogEntry found;
        EXPECT_TRUE(pollUntil(client, [&] {
            // The loop does not stop at a match, so a later entry for the same packet replaces an
            // earlier one. On a timeout the check fails and the caller gets an empty entry.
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

TEST_F(LegacyModulesPeer, GuildListDetailsAndMembersRoundTrip)
{
    h.app().modules().exec("party");
    EXPECT_NE(h.app().modules().needsOf("party").size(), 0u);
    auto& client = loggedIn();
    auto& g = legacy::partyGlobals(h.app());
    auto& members = legacy::partyMemberGlobals(h.app());
    int refreshed = 0;
    // Set before the request, so that the answer finds it in place however early it comes.
    g.refreshPartyNumList = [&] { ++refreshed; };

    ASSERT_TRUE(legacy::partyBaseMgr::getAllParty(h.app(), 1, ""));
    ASSERT_TRUE(pollUntil(client, [&] { return refreshed == 1; }));
    // The body is the number 1 alone; the empty text given to getAllParty adds no bytes.
    EXPECT_EQ(logged(client, "download all party").body, hexOf([](ByteStream& s) { s.writeInt32(1); }));
    EXPECT_EQ(g.g_PartyNum, 2);
    ASSERT_EQ(g.PartyList.size(), 2u);
    EXPECT_EQ(g.PartyListMap.at(302).text("Name"), "紫霞府");

    // The player's own guild: its details and its member list.
    client.player()->basicInfo().unit().set("Party", std::int64_t{301});
    ASSERT_TRUE(legacy::partyBaseMgr::seeParty(h.app(), 301));
    ASSERT_TRUE(pollUntil(client, [&] { return g.PlayerPartyMoreInfo.has_value(); }));
    EXPECT_EQ(g.PlayerPartyMoreInfo->text("Placard"), "同心协力");
    EXPECT_EQ(g.PlayerPartyMoreInfo->integer("NewMoney"), 9000);

    // The call takes no guild id, so the player's own record must hold one first: the request
    // carries the 301 set above, followed by 0.
    ASSERT_TRUE(legacy::getPartyMemberInfo(h.app()));
    ASSERT_TRUE(pollUntil(client, [&] { return members.partyMembers.size() == 3; }));
    EXPECT_EQ(logged(client, "download party user").body, hexOf([](ByteStream& s) {
                  s.writeInt32(301);
                  s.writeInt32(0);
              }));
    EXPECT_EQ(members.recvPartyCount, 3);
    std::vector<std::string> order;
    for (const auto& m : members.partyMembers) {
        order.push_back(m.text("playerName").value_or(""));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"青云子", "寒江", "白露"})) << "by office, no office last";
    EXPECT_EQ(members.partyMembers[0].integer("UID"), 50000001);
    EXPECT_EQ(members.partyMembers[0].integer("Donate"), 300);

    // A guild the peer does not hold is refused, and the refusal stops the handler.
    ASSERT_TRUE(legacy::partyBaseMgr::seeParty(h.app(), 999));
    // A refused answer leaves a stop entry and no new details, so the wait is for that text. The
    // log shows the request with code 1, and the details of guild 301 remain.
    auto& stops = h.app().state<legacy::LegacyPackets>().stops;
    ASSERT_TRUE(pollUntil(client, [&] {
        return std::any_of(stops.begin(), stops.end(),
                           [](const std::string& s) { return s.starts_with("HandelTheParty: the world refused"); });
    }));
    EXPECT_EQ(legacyLog().back().code, 1);
    EXPECT_EQ(g.PlayerPartyMoreInfo->integer("PId"), 301);
}

TEST_F(LegacyModulesPeer, JoinRequestsAndSearchRoundTrip)
{
    h.app().modules().exec("partyMember");
    auto& client = loggedIn();
    auto& members = legacy::partyMemberGlobals(h.app());
    int searched = 0;
    members.refreshSearchList = [&] { ++searched; };

    ASSERT_TRUE(legacy::showRequestedPlayer(h.app()));
    ASSERT_TRUE(pollUntil(client, [&] { return members.requestPlayers.size() == 2; }));
    EXPECT_EQ(logged(client, "query apply party").body, "");
    EXPECT_EQ(members.requestPlayers[1].text("playerName"), "山鬼");

    ASSERT_TRUE(legacy::search(h.app(), 7, "云"));
    ASSERT_TRUE(pollUntil(client, [&] { return searched == 1; }));
    // The text goes out before the number, although search takes them the other way round.
    EXPECT_EQ(logged(client, "Query Player for Party").body, hexOf([](ByteStream& s) {
                  s.writeText("云");
                  s.writeInt32(7);
              }));
    EXPECT_EQ(members.searchCount, 2);
    ASSERT_EQ(members.searchingPlayers.size(), 2u);
    EXPECT_EQ(members.searchingPlayers[1].integer("pId"), 50000032);
}

TEST_F(LegacyModulesPeer, PlayerListQueryFillsTheOtherPlayersRecords)
{
    h.app().modules().exec("clientPlayerRepository");
    auto& client = loggedIn();
    std::vector<legacy::PlayerRecord*> got;
    bool called = false;
    // The callback runs when the answer arrives, not during this call, so it stores the list and
    // sets a flag for the poll to wait on.
    ASSERT_TRUE(legacy::queryPlayerlistdetail(h.app(),
                                              [&](const std::vector<legacy::PlayerRecord*>& players) {
                                                  got = players;
                                                  called = true;
                                              },
                                              {50000001, 50000002, 123}));
    ASSERT_TRUE(pollUntil(client, [&] { return called; }));
    EXPECT_EQ(logged(client, app::C_W_QUERY_PLAYERLIST_INFO).body, hexOf([](ByteStream& s) {
                  // The number of ids comes first, then the ids in the order asked.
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
    // An unknown player still takes a place and a record, so the results line up with the ids by
    // index: 123 is got[2], and the repository counts 3.
    EXPECT_EQ(got[2]->mCardMgr.units().size(), 0u) << "a player the peer does not know has no line-up";
    EXPECT_EQ(legacy::playerRepository(h.app()).count(), 3u);
}

TEST_F(LegacyModulesPeer, EliteMapsArriveAfterTheLogin)
{
    h.app().modules().exec("eliteMapMgr");
    // The module has already run by now, ahead of the login's map records. The wait below is on
    // the maps themselves and not on card 1, so loggedIn is not needed.
    auto& client = install();
    legacy::NetMultiUnit& maps = legacy::eliteMapMgrOf(h.app(), *client.player());
    ASSERT_TRUE(pollUntil(client, [&] { return maps.units().size() == 2; }));
    // Records are looked up by a typed value, so the id is wrapped as a 64-bit integer.
    EXPECT_EQ(maps.getUnit(legacy::FieldValue{std::int64_t{300101}})->integer("times"), 2);
    EXPECT_EQ(h.countLines("eliteMap init_add UId=300101 times=2 cooldown=nil"), 1u);
    // Without a cooldown manager the record's times stand.
    EXPECT_EQ(legacy::getRemainingTimes(h.app(), *client.player(), 300101), 2);
    // A map without a record gives no value, which keeps it apart from a map with 0 times left.
    EXPECT_EQ(legacy::getRemainingTimes(h.app(), *client.player(), 999), std::nullopt);
}

} // namespace
