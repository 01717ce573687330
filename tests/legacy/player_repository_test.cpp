// The store of other players' records: the cap and its eviction order, the records it makes, the
// player list request and its reply, and the record readers.

#include "legacy/net/player_repository.h"

#include <gtest/gtest.h>

#include "app/define.h"
#include "legacy/net/card_mgr.h"
#include "legacy_test_support.h"

namespace {

using host::net::ByteStream;

class PlayerRepository : public ::testing::Test {
protected:
    PlayerRepository() : h(apptest::debugHarnessOptions())
    {
        legacytest::runLegacyModules(h.app());
        h.app().modules().exec("clientPlayerRepository");
        // The repository takes its time from this function, so a test sets a record's age by
        // changing clock and never has to wait.
        repo().now = [this] { return clock; };
    }
    app::App& app() { return h.app(); }
    legacy::ClientPlayerRepository& repo() { return legacy::playerRepository(app()); }

    // One player of a player list reply: the id, the "default" line-up with cards in `slots`,
    // then a card record per occupied slot.
    static void writePlayer(app::App& a, ByteStream& out, std::int32_t id, const std::map<int, double>& slots)
    {
        out.writeInt32(id);
        // The line-up and the cards are written by the same classes that the modules register, so
        // the bytes follow those classes' fields.
        legacy::NetMultiUnit army = legacy::armyMgr(a).create();
        legacy::Unit lineUp;
        lineUp.set("armyName", std::string("default"));
        for (int s = 1; s <= 5; ++s) {
            // All five slots are written, and 0 marks an empty one. The reader learns from these
            // numbers how many card records come next.
            lineUp.set("army" + std::to_string(s), slots.contains(s) ? slots.at(s) : 0.0);
        }
        army.addUnit(lineUp);
        army.writeStream(out, "add", std::string("default"));
        legacy::NetMultiUnit cards = legacy::cardMgr(a).create();
        // A std::map runs through its keys in ascending order, so the cards follow in the order of
        // their slots.
        for (const auto& [slot, uid] : slots) {
            legacy::Unit card;
            card.set("UId", uid);
            card.set("DataId", std::int64_t{4004000 + slot});
            // The level repeats the slot number, which lets a test tell from a card which slot it
            // was written for.
            card.set("Level", std::int64_t{slot});
            card.set("Exp", std::int64_t{0});
            card.set("IsLocked", std::int64_t{0});
            cards.addUnit(card);
            cards.writeStream(out, "add", uid);
        }
    }

    apptest::AppHarness h;
    std::int64_t clock = 1000;
};

TEST_F(PlayerRepository, TheFiveHundredAndFirstPlayerEvictsTheOldest)
{
    for (std::int64_t id = 1; id <= 500; ++id) {
        // Player 1 is stored at 1001 and player 500 at 1500, so the order of age is the order of
        // the ids.
        clock = 1000 + id; // player 1 is the oldest, 500 the newest
        legacy::addPlayer(app(), id);
    }
    EXPECT_EQ(repo().count(), 500u);
    // Storing a held player again when full removes nothing and makes it the newest.
    clock = 2000;
    // Player 1 moves from 1001 to 2000, which leaves player 2, stored at 1002, as the oldest.
    legacy::PlayerRecord& again = legacy::newPlayer(app(), 1);
    EXPECT_EQ(repo().count(), 500u);
    EXPECT_EQ(again.createTime, 2000);
    // So the 501st distinct player now evicts player 2, not player 1.
    clock = 2001;
    legacy::addPlayer(app(), 501);
    EXPECT_EQ(repo().count(), 500u);
    EXPECT_EQ(repo().find(2), nullptr);
    EXPECT_NE(repo().find(1), nullptr);
    EXPECT_NE(repo().find(501), nullptr);
    // Among equal times the smallest id goes, never the record just stored.
    for (std::int64_t id = 502; id <= 504; ++id) {
        // The clock stays at 2001 for these three. Each one pushes out the oldest record still
        // held: 502 removes player 3, 503 removes 4, and 504 removes 5.
        legacy::addPlayer(app(), id);
    }
    EXPECT_EQ(repo().find(3), nullptr);
    EXPECT_EQ(repo().find(5), nullptr);
    EXPECT_NE(repo().find(504), nullptr);
    EXPECT_TRUE(repo().remove(504));
    EXPECT_FALSE(repo().remove(504));
    EXPECT_EQ(repo().count(), 499u);
}

TEST_F(PlayerRepository, RecordsTakeTheInformationRecordAndGetPlayerMakesOneOnce)
{
    legacy::Unit info;
    info.set("playerId", std::int64_t{50000007});
    info.set("playerName", std::string("阿明"));
    info.set("Level", std::int64_t{12});
    info.set("sex", std::int64_t{1});
    legacy::Unit card;
    card.set("UId", 9.0);
    card.set("DataId", std::int64_t{4004001});
    legacy::Unit lineUp;
    lineUp.set("armyName", std::string("default"));
    lineUp.set("army1", 9.0);
    legacy::PlayerRecord* r = legacy::addPlayerInfo(app(), &info, {card}, {}, lineUp);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->playerName, "阿明");
    EXPECT_EQ(r->level, 12);
    EXPECT_EQ(r->sex, 1);
    EXPECT_EQ(r->accountId, 0);
    EXPECT_EQ(r->createTime, 1000);
    // The captain is the card whose UId is named by army1. Both are 9.0 here, and both are set as
    // doubles.
    const legacy::Unit* captain = legacy::PlayerMethod::getcaptinCardInfo(*r);
    ASSERT_NE(captain, nullptr);
    EXPECT_EQ(captain->integer("DataId"), 4004001);
    // Without an information record nothing is stored, which the count of 2 at the end confirms:
    // only 50000007 and 77 are held.
    EXPECT_EQ(legacy::addPlayerInfo(app(), nullptr, {}, {}, std::nullopt), nullptr);

    EXPECT_EQ(repo().find(77), nullptr);
    legacy::PlayerRecord& made = legacy::getPlayer(app(), 77);
    // Comparing addresses shows that the second call returns the stored record and doesn't make a
    // new one.
    EXPECT_EQ(&legacy::getPlayer(app(), 77), &made);
    EXPECT_EQ(made.playerName, "");
    EXPECT_EQ(legacy::PlayerMethod::getcaptinCardInfo(made), nullptr) << "no line-up, no cards";
    EXPECT_EQ(repo().count(), 2u);
    legacy::TestPrint(app());
    // One line is printed for each held player, and the id appears twice in it.
    EXPECT_EQ(h.countLines("77 77"), 1u);
    EXPECT_EQ(h.countLines("50000007 50000007"), 1u);
}

TEST_F(PlayerRepository, PlayerListReplyCarriesOneCardPerOccupiedSlotAndCallsTheNewestCallbackOnce)
{
    auto& client = legacytest::installRecordingClient(app());
    int first = 0;
    std::vector<std::vector<std::int64_t>> second;
    ASSERT_TRUE(legacy::queryPlayerlistdetail(app(), [&](const auto&) { ++first; }, {50000001}));
    // The request body holds only a count and the ids, with nothing to match a reply to its
    // request. One callback is kept at a time, and this call replaces the first one before any
    // reply arrives.
    ASSERT_TRUE(legacy::queryPlayerlistdetail(app(),
                                              [&](const std::vector<legacy::PlayerRecord*>& players) {
                                                  std::vector<std::int64_t> ids;
                                                  for (auto* p : players) {
                                                      ids.push_back(p->playerId);
                                                  }
                                                  second.push_back(ids);
                                              },
                                              {50000001, 50000002}));
    ASSERT_EQ(client.sent.size(), 2u);
    ByteStream expected;
    expected.writeUInt(2, 8);
    expected.writeInt32(50000001);
    expected.writeInt32(50000002);
    EXPECT_EQ(client.sent[1], std::make_pair(std::string(app::C_W_QUERY_PLAYERLIST_INFO), expected.bytes()));

    ByteStream reply;
    reply.writeUInt(2, 8);
    writePlayer(app(), reply, 50000001, {{1, 11.0}, {3, 13.0}});
    // A player with no occupied slot has a line-up of zeros and no card records after it, so the
    // reader must not expect a card.
    writePlayer(app(), reply, 50000002, {});
    ASSERT_TRUE(legacy::deliverPacket(app(), app::C_W_QUERY_PLAYERLIST_INFO_RESP, 0, reply.bytes()));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, (std::vector<std::vector<std::int64_t>>{{50000001, 50000002}}));
    const legacy::PlayerRecord* p = repo().find(50000001);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->mCardMgr.units().size(), 2u);
    // Slot 1 is the captain's, and the cards carry their slot number as level, so level 1 shows
    // that the right card was picked.
    EXPECT_EQ(legacy::PlayerMethod::getcaptinCardInfo(*p)->integer("Level"), 1);
    // The callback went with the reply: a second reply calls nothing.
    ASSERT_TRUE(legacy::deliverPacket(app(), app::C_W_QUERY_PLAYERLIST_INFO_RESP, 0, reply.bytes()));
    EXPECT_EQ(second.size(), 1u);
}

TEST_F(PlayerRepository, CountsTheBodyCannotHoldEndThePacket)
{
    ByteStream reply;
    // Announces 200 players in front of only 4 bytes. The count has to be held against the bytes
    // left before any player is stored.
    reply.writeUInt(200, 8);
    reply.writeInt32(50000001);
    EXPECT_FALSE(legacy::deliverPacket(app(), app::C_W_QUERY_PLAYERLIST_INFO_RESP, 0, reply.bytes()));
    EXPECT_EQ(repo().count(), 0u) << "nothing kept for a count the body cannot hold";
    // A line-up naming a card the body does not carry fails in the card read.
    ByteStream cut;
    cut.writeUInt(1, 8);
    writePlayer(app(), cut, 50000003, {{2, 5.0}});
    // Three bytes are cut from the end, so the line-up is whole and names card 5, but that card's
    // record breaks off.
    EXPECT_FALSE(legacy::deliverPacket(app(), app::C_W_QUERY_PLAYERLIST_INFO_RESP, 0,
                                       cut.bytes().substr(0, cut.bytes().size() - 3)));
    // The count travels in 8 bits, which reach 255 at most. A list of 256 would be written as 0,
    // so it has to be refused.
    EXPECT_FALSE(legacy::queryPlayerlistdetail(app(), nullptr, std::vector<std::int64_t>(256, 1)));
}

TEST_F(PlayerRepository, RecordReadersFillTheirPlayersFields)
{
    ByteStream in;
    in.writeInt32(50000009);
    in.writeInt32(17);
    in.writeText("对手");
    in.writeInt16(30);
    // This number and the 8-bit 9 further down are not checked afterwards, but they have to be
    // there: the fields are read in order, and leaving one out would shift all that follow.
    in.writeInt32(4);
    in.writeInt32(4004002);
    in.writeInt8(9);
    in.writeInt32(1234);
    EXPECT_EQ(legacy::readArenaPlayerInfoRecvPacket(app(), in), 50000009);
    const legacy::PlayerRecord* r = repo().find(50000009);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->arenaRank, 17);
    EXPECT_EQ(r->playerName, "对手");
    EXPECT_EQ(r->level, 30);
    EXPECT_EQ(r->captainDataId, 4004002);
    EXPECT_EQ(r->arenjiFen, 1234);

    ByteStream support;
    support.writeInt32(50000010);
    support.writeText("助战");
    support.writeInt16(8);
    support.writeInt32(2);
    support.writeInt32(4004003);
    support.writeInt8(3);
    // The flag that closes the entry is what isFriend is taken from.
    support.writeFlag(true);
    EXPECT_EQ(legacy::readZhuZhanPlayerInfoRecvPacket(app(), support), 50000010);
    EXPECT_TRUE(repo().find(50000010)->isFriend);
    ByteStream shortEntry;
    shortEntry.writeInt32(50000011);
    // Called directly, the reader lets the error out to its caller, while a packet that goes
    // through deliverPacket reports a body that is too short by returning false.
    EXPECT_THROW(legacy::readComPlayerInfoRecvPacket(app(), shortEntry), legacy::RecordError);
}

} // namespace
