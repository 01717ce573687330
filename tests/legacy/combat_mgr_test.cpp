// The legacy combat manager: battle begin from a recorded stream, the fate-set bonuses, the
// battle opening's table, the end event and the cast-spell request's bytes.

#include "legacy/net/combat_mgr.h"

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "app/define.h"
#include "legacy/net/card_mgr.h"
#include "legacy/net/item_mgr.h"
#include "legacy/net/packet_names.h"
#include "legacy_test_support.h"

namespace {

using host::net::ByteStream;
using legacy::BattleOpening;
using legacy::CombatMode;

class StaticMap : public legacy::LegacyMapMgr {
public:
    legacy::LegacyMapRecord* unit() override { return &record; }
    std::int64_t enumHPMask() const override { return 0xFFFF; }
    legacy::LegacyMapRecord record;
};

// The fixture carries the same name as the manager it exercises, so the manager has to be written
// `legacy::CombatMgr` here; the bare name means the fixture. Each test gets its own harness,
// repository rows and recording client, and the client's map is the StaticMap member.
class CombatMgr : public ::testing::Test {
protected:
    CombatMgr() : h(apptest::debugHarnessOptions())
    {
        h.app().modules().exec("repository");
        legacytest::runLegacyModules(h.app());
        auto& repo = h.app().state<app::RepositoryState>().repository;
        // Families 40040 and 40041 form fate set 9; family 40050 stands alone.
        repo.RepositoryInsertData("Card", {{"ID", 4004001.0}, {"StatsID", 7.0}, {"Set1", 9.0}});
        repo.RepositoryInsertData("Card", {{"ID", 4004101.0}, {"StatsID", 7.0}, {"Set1", 9.0}});
        repo.RepositoryInsertData("Card", {{"ID", 4004102.0}, {"StatsID", 7.0}, {"Set1", 9.0}});
        repo.RepositoryInsertData("Card", {{"ID", 4005001.0}, {"StatsID", 7.0}});
        // A card's family is its id without the last two digits: 4004001 belongs to 40040, while
        // 4004101 and 4004102 both belong to 40041. The columns pair up, so with the set complete
        // a 40040 card gains entry 501 (1000 hit points) and a 40041 card entry 502 (2000).
        repo.RepositoryInsertData(
            "Union", {{"ID", 9.0}, {"Union1", 40040.0}, {"Union2", 40041.0}, {"Stats1ID", 501.0}, {"Stats2ID", 502.0}});
        // The stat rows of levels 1 to 20 of entry 7, and the two union entries.
        for (int level = 1; level <= 20; ++level) {
            // The row id is the card's StatsID times 10000 plus the level: StatsID 7 at level 10
            // reads row 70010, 1000 hit points, and at level 5 row 70005, 500. Vigour stays 30 at
            // each level.
            repo.RepositoryInsertData("Stats", {{"ID", 70000.0 + level}, {"MaxHP", 100.0 * level}, {"Vigour", 30.0}});
        }
        repo.RepositoryInsertData("Stats", {{"ID", 501.0}, {"MaxHP", 1000.0}});
        repo.RepositoryInsertData("Stats", {{"ID", 502.0}, {"MaxHP", 2000.0}});
        client = &legacytest::installRecordingClient(h.app());
        client->map = &map;
    }

    // Battle begin needs both halves: the unit in the card manager, keyed by its UId as a real
    // number, and the army entry that puts this UId at a position. Combat records are looked up by
    // whole-number position instead, so getUnit takes 1.0 there and std::int64_t{1} here.
    void holdCard(double uid, std::int64_t dataId, int level, int pos)
    {
        legacy::Unit card;
        card.set("UId", uid);
        card.set("DataId", dataId);
        card.set("Level", std::int64_t{level});
        client->player()->cardMgr().addUnit(card);
        client->army.cards[pos] = uid;
    }

    // A battle-begin body: exit flag, mode, six seeds, session.
    static std::string beginStream(int mode, int session)
    {
        // The order and widths must match what the begin handler reads. All six seeds are written
        // however many cards are placed, and position p gets 1000 + p, so a test can tell from the
        // seed whether an empty position was skipped correctly.
        ByteStream s;
        s.writeFlag(false);
        s.writeInt8(static_cast<std::int8_t>(mode));
        for (int i = 1; i <= 6; ++i) {
            s.writeInt32(1000 + i);
        }
        s.writeInt8(static_cast<std::int8_t>(session));
        return s.bytes();
    }

    legacy::CombatMgr& mgr() { return client->player()->combatMgr(); }

    apptest::AppHarness h;
    legacytest::RecordingClient* client = nullptr;
    StaticMap map;
};

TEST_F(CombatMgr, BattleBeginFromARecordedStream)
{
    holdCard(1, 4004001, 10, 1);
    holdCard(2, 4004101, 5, 3);
    holdCard(3, 4005001, 5, 5);
    map.record.HPMask = 0b0010; // bit 1: position 1 alive; positions 3 and 5 start dead
    map.record.mapId = 200002;
    map.record.wayPoint = "4";
    std::vector<BattleOpening> opened;
    // Defined before the packet is delivered, because the opening is announced while the begin
    // event is handled. Map 200002 with way point "4" in normal mode is the first row of the
    // opening table further down, hence the scene and flag expected at the end.
    h.app().entries().define<legacy::LegacyBattleOpen>([&](const BattleOpening& o) { opened.push_back(o); });

    const std::string body = beginStream(0, 17);
    ASSERT_TRUE(legacy::deliverPacket(h.app(), legacy::packet::combatBeginEvent, 0, body));
    EXPECT_EQ(mgr().units().size(), 3u) << "empty positions consume their seed and make no record";
    EXPECT_EQ(mgr().sessionId, 17);
    EXPECT_EQ(mgr().combatMode, CombatMode::Normal);

    const legacy::Unit* first = mgr().getUnit(std::int64_t{1});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->integer("RandomSeed"), 1001);
    // Level 10 of entry 7 (100 × 10) plus the union entry of family 40040 (1000).
    EXPECT_EQ(mgr().read(*first, "MaxHP"), 2000);
    EXPECT_EQ(first->real("HP"), 1000) << "alive: full hit points, taken before the fate bonuses";
    EXPECT_EQ(first->real("HPMAX"), 1000);
    // Row 70010 has Vigour 30, so the expected 70 is 100 less 30.
    EXPECT_EQ(first->real("SP"), 70) << "the ultimate maximum less the vigour";
    const legacy::Unit* third = mgr().getUnit(std::int64_t{3});
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->integer("RandomSeed"), 1003);
    EXPECT_EQ(third->real("HP"), 0) << "mask bit clear: no hit points";
    // Position 3 is dead, yet its card still counts for the set: it completes the pair for
    // position 1 and takes its own bonus. Its level 5 row gives the 500.
    EXPECT_EQ(mgr().read(*third, "MaxHP"), 500 + 2000) << "family 40041's entry";
    EXPECT_EQ(mgr().read(*mgr().getUnit(std::int64_t{5}), "MaxHP"), 500) << "a card in no complete set";
    // The generator of each card is its own, seeded by its record.
    host::native::LcgGenerator expected(1001);
    // Both generators must be at their first draw. If battle begin took a number from the card's
    // generator, the two sequences would be out of step and this comparison would fail.
    EXPECT_EQ(mgr().extras(1)->random->nextInt(1, 100), expected.nextInt(1, 100));

    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].scene, "combatScene");
    EXPECT_TRUE(opened[0].flag);

    // A body cut inside the seeds fails that packet alone.
    EXPECT_FALSE(legacy::deliverPacket(h.app(), legacy::packet::combatBeginEvent, 0, body.substr(0, 10)));

    // The end event removes the records of all twelve positions without notices.
    ASSERT_TRUE(legacy::deliverPacket(h.app(), legacy::packet::combatEndEvent, 0, {}));
    // The truncated begin packet just before does not stop later packets: the end event is still
    // delivered, empties the list and puts the session back to -1.
    EXPECT_TRUE(mgr().units().empty());
    EXPECT_EQ(mgr().sessionId, -1);
}

TEST_F(CombatMgr, FateSetsNeedEveryFamilyOnTheSameSide)
{
    // Two cards of one member family and none of the other: not complete.
    EXPECT_TRUE(legacy::combatUnion_getStatId(h.app(), {{1, 4004101}, {2, 4004102}}).empty());
    // The input pairs a position with a card id and the result maps a set id to its positions.
    // Positions come back in ascending order although they went in as 4, 1, 2, and both 40041
    // cards are listed, not just the first that fills the family.
    const auto sets = legacy::combatUnion_getStatId(h.app(), {{4, 4004101}, {1, 4004001}, {2, 4004102}});
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets.at(9), (std::vector<int>{1, 2, 4}));

    // The enemy side's sets from the enemy cards alone: an enemy of family 40041 at position 7
    // does not complete the set with the player's card at position 1.
    holdCard(1, 4004001, 1, 1);
    // Takes the card off its position again, so the combat records come from the two units added
    // by hand below and not from the army.
    client->army.cards.clear();
    legacy::Unit player;
    player.set("Pos", std::int64_t{1});
    player.set("DataId", std::int64_t{4004001});
    player.set("Level", std::int64_t{1});
    legacy::Unit enemy;
    enemy.set("Pos", std::int64_t{7});
    enemy.set("DataId", std::int64_t{4004101});
    enemy.set("Level", std::int64_t{1});
    mgr().addCombatCard(h.app(), player, nullptr);
    mgr().addCombatCard(h.app(), enemy, nullptr);
    // Runs after both cards are in, since sets are worked out from the records present. Level 1
    // gives each card 100. Had the two sides been pooled, the set would be complete and the values
    // would be 1100 at position 1 and 2100 at position 7.
    mgr().addUnionStat(h.app());
    EXPECT_EQ(mgr().read(*mgr().getUnit(std::int64_t{1}), "MaxHP"), 100);
    EXPECT_EQ(mgr().read(*mgr().getUnit(std::int64_t{7}), "MaxHP"), 100);
    legacy::Unit refused;
    refused.set("Pos", std::int64_t{8});
    EXPECT_EQ(mgr().addCombatCard(h.app(), refused, nullptr), nullptr) << "no DataId";
}

TEST(BattleOpening, TableOfModesMapsAndWayPoints)
{
    struct Case {
        CombatMode mode;
        std::int64_t map;
        const char* way;
        bool onCombat;
        std::optional<BattleOpening> expected;
    };
    // std::nullopt means that no battle opens. On map 200001 way point "3" raises the flag and "4"
    // opens nothing; on 200002 these are "4" and "5". Map 300104 gives an opening with an empty
    // scene name. Map 400001 opens nothing in normal mode but does in hero mode, even with an
    // empty way point, and hero mode keeps "combatScene" although onCombat is true.
    const Case cases[] = {
        {CombatMode::Normal, 200002, "4", false, BattleOpening{"combatScene", "GUIWindow06d", true}},
        {CombatMode::Normal, 200002, "1", true, BattleOpening{"combatScene2", "GUIWindow06d", false}},
        {CombatMode::Normal, 200001, "3", false, BattleOpening{"combatScene", "GUIWindow06d", true}},
        {CombatMode::Normal, 200001, "4", false, std::nullopt},
        {CombatMode::Normal, 200001, "2", false, BattleOpening{"combatScene", "GUIWindow06d", false}},
        {CombatMode::Normal, 200002, "5", false, std::nullopt},
        {CombatMode::Normal, 300104, "9", false, BattleOpening{"", "GUIWindow06d", true}},
        {CombatMode::Normal, 400001, "3", false, std::nullopt},
        {CombatMode::Hero, 400001, "", true, BattleOpening{"combatScene", "GUIWindow06d", true}},
        {CombatMode::PvP, 0, "", false, BattleOpening{"PVPcombatScene", "GUIWindow06f", true}},
    };
    for (const auto& c : cases) {
        const auto got = legacy::battleOpening(c.mode, c.map, c.way, c.onCombat);
        // Must be an ASSERT: the checks below dereference `expected` once `got` holds a value,
        // which is valid only when both agree.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.map << " " << c.way;
        if (got) {
            EXPECT_EQ(got->scene, c.expected->scene) << c.map << " " << c.way;
            EXPECT_EQ(got->layout, c.expected->layout);
            EXPECT_EQ(got->flag, c.expected->flag) << c.map << " " << c.way;
        }
    }
}

TEST_F(CombatMgr, CastSpellBytesAndTheTally)
{
    mgr().sessionId = 4;
    // The three targets cover the cases: 11 is ready with a drop of its own and a pending list, 12
    // is not ready, and 13 is ready with just a pending number and no list.
    std::vector<legacy::CombatHit> hits{{11, 300, {{1, 2, 77}}, true}, {12, 50, {}, false}, {13, 9, {}, true}};
    std::map<int, legacy::PendingDrops> pending{{11, {std::nullopt, {{0, 1, 5}, {3, 2, 6}}}}, {13, {1, {}}}};
    ASSERT_TRUE(legacy::sendCombatCastSpellRequest(h.app(), 1, 2, 3, hits, pending));
    ByteStream e;
    // The header is the session, the three arguments 1, 2 and 3, and then the number of hits,
    // which is also 3.
    for (int v : {4, 1, 2, 3, 3}) {
        e.writeInt8(static_cast<std::int8_t>(v));
    }
    e.writeInt8(11);
    e.writeInt32(300);
    // The count of the hit's own drops comes first, then each drop as 8, 16 and 32 bits. The
    // pending count that follows is written for ready hits alone, so target 12 ends after one zero
    // byte and target 13 has two.
    e.writeInt8(1);
    e.writeInt8(1);
    e.writeInt16(2);
    e.writeInt32(77);
    e.writeInt8(2); // target 11's pending list
    e.writeInt8(0);
    e.writeInt16(1);
    e.writeInt32(5);
    e.writeInt8(3);
    e.writeInt16(2);
    e.writeInt32(6);
    e.writeInt8(12);
    e.writeInt32(50);
    e.writeInt8(0); // no drops, not ready
    e.writeInt8(13);
    e.writeInt32(9);
    e.writeInt8(0);
    e.writeInt8(0); // a pending number: 0, and the entry goes
    ASSERT_EQ(client->sent.size(), 1u);
    EXPECT_EQ(client->sent[0].first, app::C_W_CAST_SPELL);
    EXPECT_EQ(client->sent[0].second, e.bytes());
    // The tally counts entries, not quantities. Of the three drops sent, {0, 1, 5} is the card and
    // {1, 2, 77} the item, which adds one in spite of its 2; {3, 2, 6} adds to neither.
    EXPECT_EQ(client->tally.cardcount, 1);
    EXPECT_EQ(client->tally.itemcount, 1);
    EXPECT_FALSE(pending.contains(13));
    // The hits are passed by reference and lose their ready mark once sent.
    EXPECT_FALSE(hits[0].readyToSend);

    EXPECT_FALSE(legacy::sendCombatDropRequest(h.app(), {})) << "nothing for an empty list";
    // Just the session, the first value and the last go out for this drop: 4, 2 and 99. The middle
    // 1 is not in the bytes.
    ASSERT_TRUE(legacy::sendCombatDropRequest(h.app(), {{2, 1, 99}}));
    ByteStream d;
    d.writeInt8(4);
    d.writeInt8(2);
    d.writeInt32(99);
    EXPECT_EQ(client->sent.back().second, d.bytes());
}

TEST_F(CombatMgr, InfoEventReadsTheDerivedValuesThatFollow)
{
    legacy::Unit record;
    for (const auto& [name, value] :
         std::vector<std::pair<const char*, std::int64_t>>{{"Pos", 2},
                                                           {"DataId", 4005001},
                                                           {"Level", 1},
                                                           {"RandomSeed", 5},
                                                           {"HP", 40},
                                                           {"SP", 3},
                                                           {"Ready", 0},
                                                           {"SynStatSet", legacy::kSynNeedSyn | legacy::kSynYes},
                                                           {"Rounds", 0}}) {
        record.set(name, value);
    }
    // A separate manager does the writing, so the client's own manager first learns of the card
    // from the packet.
    legacy::CombatMgr writer = legacy::combatMgr(h.app()).create(nullptr);
    writer.addUnit(record);
    ByteStream s;
    writer.writeStream(s, "init", std::int64_t{2});
    legacy::StatSet values;
    // The derived values must follow the record directly in the stream. The set has no stat rows
    // behind it, so its MaxHP comes to 1, which tells it apart from the 100 that card 4005001
    // computes from row 70001.
    values.calculateStat();
    values.writeStream(s); // MaxHP 1, the rest 0
    ASSERT_TRUE(legacy::deliverPacket(h.app(), legacy::packet::combatInfoEvent, 0, s.bytes()));
    const legacy::Unit* card = mgr().getUnit(std::int64_t{2});
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->integer("SynStatSet"), legacy::kSynYes) << "the sync bit is cleared";
    EXPECT_EQ(card->real("HP"), 40) << "the record's own hit points stay";
    EXPECT_EQ(mgr().read(*card, "MaxHP"), 1) << "read from the stream over the computed 100";
    EXPECT_TRUE(h.app().state<legacy::CombatMgrState>().HaveCardMgr);
}

TEST_F(CombatMgr, ItemCullingNoticeSeesTheOldIds)
{
    std::vector<std::int64_t> before;
    h.app().entries().define<legacy::CullingItemCallback>([&](const legacy::Unit&, const legacy::OldView& old) {
        // A missing old value is recorded as -1, so it cannot pass for the old id 1. The callback
        // must see 1 in all four fields even though the packet carries 2.
        for (const char* f : {"StrengthId0", "StrengthId1", "StrengthId2", "StrengthId3"}) {
            before.push_back(old.integer(f).value_or(-1));
        }
    });
    legacy::Unit item;
    item.set("UId", 5.0);
    for (const char* f : {"StrengthId0", "StrengthId1", "StrengthId2", "StrengthId3"}) {
        item.set(f, std::int64_t{1});
    }
    client->player()->itemMgr().addUnit(item);
    legacy::NetMultiUnit writer = legacy::itemMgr(h.app()).create();
    for (const char* f : {"StrengthId0", "StrengthId1", "StrengthId2", "StrengthId3"}) {
        item.set(f, std::int64_t{2});
    }
    writer.addUnit(item);
    ByteStream s;
    // Writes just the four named fields of the item with UId 5. The client already holds that item
    // with the old ids, so the notice has something to compare with.
    writer.writeStream(s, "culling", 5.0, {"StrengthId0", "StrengthId1", "StrengthId2", "StrengthId3"});
    ASSERT_TRUE(legacy::deliverPacket(h.app(), app::W_C_ITEM_INFO_RESP, 0, s.bytes()));
    EXPECT_EQ(before, (std::vector<std::int64_t>{1, 1, 1, 1}));
    EXPECT_EQ(client->player()->itemMgr().getUnit(5.0)->integer("StrengthId2"), 2);
}

} // namespace
