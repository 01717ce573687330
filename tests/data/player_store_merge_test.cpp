// updateDataCache: full lists before deltas, the counts beside the maps, and replies that cannot
// be read leaving the store as it was.

#include <gtest/gtest.h>

#include "data/player_store.h"

namespace {

using nlohmann::json;

json card(long long id, long long code = 4004001, long long lvl = 1)
{
    return {{"id", id}, {"cardCode", code}, {"lvl", lvl}, {"hp", 100}, {"attack", 50}, {"speed", 90}};
}

json item(long long id, long long num, long long code = 1)
{
    return {{"id", id}, {"itemCode", code}, {"num", num}};
}

// The store with the equipment list beside it, as the application holds them.
struct Store {
    data::Win01bData win01bData;
    data::EquipsDataInDb equips;
    std::optional<std::string> merge(const json& result) { return data::updateDataCache(win01bData, equips, result); }
};

Store storeWith(const json& result)
{
    Store store;
    auto e = store.merge(result);
    EXPECT_FALSE(e) << *e;
    return store;
}

TEST(PlayerStoreMerge, FullCardListIsAppliedBeforeAdditions)
{
    auto store =
        storeWith({{"playerHoldCardInfo", {card(1), card(2)}}, {"playerCardAddInfo", {card(2, 4004001, 9), card(3)}}});
    const auto& cards = store.win01bData.playerHoldCardInfo;
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards.at(2).lvl, 9); // replaced by the addition, not counted twice
    EXPECT_EQ(store.win01bData.cardsize, 3);
}

TEST(PlayerStoreMerge, CardCountFollowsAdditionsAndDeletions)
{
    Store store;
    // Additions before any full list start from an empty collection and a count of 0.
    ASSERT_FALSE(store.merge({{"playerCardAddInfo", {card(5)}}}));
    EXPECT_EQ(store.win01bData.cardsize, 1);
    // A deleted id that is not held changes nothing.
    ASSERT_FALSE(store.merge({{"playerCardDelInfo", {5, 77}}}));
    EXPECT_TRUE(store.win01bData.playerHoldCardInfo.empty());
    EXPECT_EQ(store.win01bData.cardsize, 0);
    // A full list with no records sets the count to 0 even after drift.
    store.win01bData.cardsize = 12;
    ASSERT_FALSE(store.merge({{"playerHoldCardInfo", json::array()}}));
    EXPECT_EQ(store.win01bData.cardsize, 0);
}

// A later full list replaces the tables in the nodes they had: whatever the order, the
// repeats and the sizes of the two lists, the tables are what the second list alone gives.
TEST(PlayerStoreMerge, AFullListOverAnotherIsTheSecondListAlone)
{
    const json first = {{"playerHoldCardInfo", {card(1), card(2), card(3), card(4)}},
                        {"playerHoldItemInfo", {item(1, 5), item(2, 5)}}};
    const struct {
        const char* name;
        json second;
    } cases[] = {
        {"shorter, out of order, a repeat",
         {{"playerHoldCardInfo", {card(9, 4004001, 2), card(2, 4004001, 3), card(2, 4004001, 4)}},
          {"playerHoldItemInfo", {item(7, 1), item(1, 0), item(3, 2)}}}},
        {"longer",
         {{"playerHoldCardInfo", {card(0), card(1), card(2), card(3), card(4), card(5, 4004001, 6)}},
          {"playerHoldItemInfo", {item(1, 1), item(2, 2), item(3, 3)}}}},
        {"empty", {{"playerHoldCardInfo", json::array()}, {"playerHoldItemInfo", json::array()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = storeWith(first);
        ASSERT_FALSE(store.merge(c.second));
        const auto alone = storeWith(c.second);
        EXPECT_EQ(store.win01bData.playerHoldCardInfo, alone.win01bData.playerHoldCardInfo);
        EXPECT_EQ(store.win01bData.cardsize, alone.win01bData.cardsize);
        EXPECT_EQ(store.win01bData.playerHoldItemInfo, alone.win01bData.playerHoldItemInfo);
        EXPECT_EQ(store.win01bData.itemsize, alone.win01bData.itemsize);
    }
    auto store = storeWith(first);
    ASSERT_FALSE(store.merge(cases[0].second));
    const auto& cards = store.win01bData.playerHoldCardInfo;
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards.at(2).lvl, 4); // the later of the two
    EXPECT_EQ(cards.at(9).lvl, 2);
    EXPECT_EQ(store.win01bData.playerHoldItemInfo.count(1), 0u); // a stack of 0 is not held
}

TEST(PlayerStoreMerge, FullListThenDeletionInOneReply)
{
    auto store = storeWith({{"playerCardDelInfo", {"2"}}, {"playerHoldCardInfo", {card(1), card(2)}}});
    EXPECT_EQ(store.win01bData.playerHoldCardInfo.count(2), 0u);
    EXPECT_EQ(store.win01bData.cardsize, 1);
}

TEST(PlayerStoreMerge, ItemCasesFromTheRules)
{
    struct Case {
        const char* name;
        json reply;
        std::map<long long, long long> numsAfter; // id -> num
        long long itemsizeAfter;
    };
    const json full = {{"playerHoldItemInfo", {item(1, 5), item(2, 4)}}};
    const std::vector<Case> cases = {
        {"delete with a count left replaces the stack", {{"playerItemDelInfo", {item(1, 3)}}}, {{1, 3}, {2, 4}}, 2},
        {"delete with count 0 removes the stack", {{"playerItemDelInfo", {item(1, 0)}}}, {{2, 4}}, 1},
        {"delete of an item not held changes nothing", {{"playerItemDelInfo", {item(9, 0)}}}, {{1, 5}, {2, 4}}, 2},
        {"addition of a held id replaces it", {{"playerItemAddInfo", {item(2, 8)}}}, {{1, 5}, {2, 8}}, 2},
        {"addition of a new id adds and counts", {{"playerItemAddInfo", {item(3, 1)}}}, {{1, 5}, {2, 4}, {3, 1}}, 3},
        {"full list keeps only stacks above 0 but counts all",
         {{"playerHoldItemInfo", {item(1, 2), item(4, 0)}}},
         {{1, 2}},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = storeWith(full);
        ASSERT_FALSE(store.merge(c.reply));
        std::map<long long, long long> nums;
        for (const auto& [id, held] : store.win01bData.playerHoldItemInfo) {
            nums[id] = held.num;
        }
        EXPECT_EQ(nums, c.numsAfter);
        EXPECT_EQ(store.win01bData.itemsize, c.itemsizeAfter);
    }
}

TEST(PlayerStoreMerge, ADeleteRecordTakesTheHeldRecordsPlace)
{
    auto store = storeWith({{"playerHoldItemInfo", {item(1, 5, 100)}}});
    ASSERT_FALSE(store.merge({{"playerItemDelInfo", {item(1, 3, 100)}}}));
    const auto& held = store.win01bData.playerHoldItemInfo.at(1);
    EXPECT_EQ(held.itemCode, 100);
    EXPECT_EQ(held.num, 3);
}

TEST(PlayerStoreMerge, EquipmentListKeepsServerOrder)
{
    auto piece = [](long long id, long long level = 0) { return json{{"id", id}, {"code", 30001}, {"level", level}}; };
    auto store = storeWith({{"playerHoldEquipInfo", {piece(1), piece(2), piece(3), piece(4)}}});
    ASSERT_FALSE(store.merge({{"playerEquipDelInfo", {1, 3}}}));
    ASSERT_FALSE(store.merge({{"playerEquipAddInfo", {piece(4, 5), piece(9)}}}));
    std::vector<long long> ids;
    for (const auto& e : store.equips.list) {
        ids.push_back(e.id);
    }
    EXPECT_EQ(ids, (std::vector<long long>{2, 4, 9}));
    EXPECT_EQ(store.equips.list[1].level, 5); // replaced in place
}

TEST(PlayerStoreMerge, GemAddedAfterFullListIsWalkedOnce)
{
    auto gem = [](long long id) { return json{{"id", id}, {"code", 50001}}; };
    auto store = storeWith({{"playerHoldStoneInfo", {gem(1), gem(2)}}});
    ASSERT_FALSE(store.merge({{"playerStoneAddInfo", {gem(3), gem(2)}}, {"playerStoneDelInfo", {8}}}));
    std::vector<long long> walked;
    for (const auto& [id, stone] : store.win01bData.playerHoldStoneInfo) {
        walked.push_back(stone.id);
        EXPECT_EQ(stone.count(), 1); // no num: counts as one
    }
    EXPECT_EQ(walked, (std::vector<long long>{1, 2, 3}));
}

TEST(PlayerStoreMerge, GemCasesFromTheRules)
{
    auto gem = [](long long id) { return json{{"id", id}, {"code", 50001}}; };
    struct Case {
        const char* name;
        json reply;
        std::vector<long long> idsAfter;
    };
    const std::vector<Case> cases = {
        {"deletion of a held gem removes it", {{"playerStoneDelInfo", {2}}}, {1, 3}},
        {"deletion of every held gem empties the list", {{"playerStoneDelInfo", {3, "1", 2}}}, {}},
        {"deletion of a gem not held changes nothing", {{"playerStoneDelInfo", {9}}}, {1, 2, 3}},
        {"an addition and its deletion in one reply: the deletion comes last",
         {{"playerStoneDelInfo", {4}}, {"playerStoneAddInfo", {gem(4)}}},
         {1, 2, 3}},
        {"a full list and a deletion in one reply: the deletion comes last",
         {{"playerStoneDelInfo", {5}}, {"playerHoldStoneInfo", {gem(5), gem(6)}}},
         {6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = storeWith({{"playerHoldStoneInfo", {gem(1), gem(2), gem(3)}}});
        ASSERT_FALSE(store.merge(c.reply));
        std::vector<long long> ids;
        for (const auto& [id, stone] : store.win01bData.playerHoldStoneInfo) {
            EXPECT_EQ(stone.id, id);
            ids.push_back(id);
        }
        EXPECT_EQ(ids, c.idsAfter);
    }
}

TEST(PlayerStoreMerge, LineupsFillFiveMapsAndKeepTheListAsSent)
{
    json fate = {{"a", {card(7), card(3)}}, {"c", json::array()}};
    auto store = storeWith({{"playerHoldFateCardInfo", fate},
                            {"playerHoldEquipCardInfo", {{"b", {card(3)}}}},
                            {"playerHoldCardHsingInfo", {{{"hid", 7}, {"rank", "a"}, {"position", 1}}}}});
    const auto& s = store.win01bData;
    ASSERT_EQ(s.playerHoldFateCardInfo.size(), 5u);
    EXPECT_EQ(s.playerHoldFateCardInfo.at("a").size(), 2u);
    EXPECT_TRUE(s.playerHoldFateCardInfo.at("e").empty());
    ASSERT_EQ(s.TempplayerHoldFateCardInfo.at("a").size(), 2u);
    EXPECT_EQ(s.TempplayerHoldFateCardInfo.at("a")[0].id, 7); // order as sent
    ASSERT_EQ(s.playerHoldEquipCardInfo.size(), 5u);
    EXPECT_EQ(s.playerHoldEquipCardInfo.at("b").count(3), 1u);
    EXPECT_TRUE(s.playerHoldEquipCardInfo.at("a").empty());
    ASSERT_EQ(s.playerHoldCardHsingInfo.size(), 1u);
    EXPECT_EQ(s.playerHoldCardHsingInfo[0].rank, "a");
}

TEST(PlayerStoreMerge, PlayerMiniInfoCopiesListedFieldsOnly)
{
    Store store;
    // Before any player record a mini record is ignored.
    ASSERT_FALSE(store.merge({{"playerMiniInfo", {{"gold", 5}}}}));
    EXPECT_FALSE(store.win01bData.playerInfo);

    ASSERT_FALSE(store.merge({{"playerInfo",
                               {{"userId", 10001},
                                {"userId_Str", "10001"},
                                {"gold", 380},
                                {"money", 7},
                                {"nickName", "甲"},
                                {"equipLimit", 50},
                                {"registerTime", 3}}}}));
    ASSERT_FALSE(store.merge({{"playerMiniInfo",
                               {{"gold", 0},
                                {"money", nullptr},
                                {"nickName", false},
                                {"soul", "12"},
                                {"userId", "999"},
                                {"equipLimit", 80},
                                {"registerTime", 9},
                                {"inviteCode", ""}}}}));
    const auto& p = *store.win01bData.playerInfo;
    EXPECT_EQ(p.gold, 0);        // 0 counts as present
    EXPECT_EQ(p.money, 7);       // null is not copied
    EXPECT_EQ(p.nickName, "甲"); // false is not copied
    EXPECT_EQ(p.soul, 12);       // numeric text
    EXPECT_EQ(p.userId, 10001);  // not a listed field
    EXPECT_EQ(p.equipLimit, 50); // not listed either
    EXPECT_EQ(p.registerTime, 3);
    EXPECT_EQ(p.inviteCode, "");
}

TEST(PlayerStoreMerge, UnreadableReplyLeavesTheStoreAsItWas)
{
    auto store = storeWith({{"playerInfo", {{"userId", 1}, {"gold", 10}}}, {"playerHoldCardInfo", {card(1)}}});
    struct Case {
        const char* name;
        json reply;
        const char* mentions;
    };
    const std::vector<Case> cases = {
        {"card without id",
         {{"playerInfo", {{"gold", 99}}}, {"playerCardAddInfo", {{{"cardCode", 1}}}}},
         "playerCardAddInfo[0].id"},
        {"level that is not a number", {{"playerHoldCardInfo", {{{"id", 2}, {"lvl", "high"}}}}}, "lvl"},
        {"list that is a text", {{"playerHoldItemInfo", "none"}}, "playerHoldItemInfo"},
        {"mini field of the wrong kind", {{"playerMiniInfo", {{"gold", {1, 2}}}}}, "playerMiniInfo.gold"},
        {"gem id with a fraction", {{"playerStoneDelInfo", {1.5}}}, "playerStoneDelInfo[0]"},
        {"line-up list that is a number", {{"playerHoldFateCardInfo", {{"a", 3}}}}, "playerHoldFateCardInfo.a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto copy = store;
        auto e = copy.merge(c.reply);
        ASSERT_TRUE(e);
        EXPECT_NE(e->find(c.mentions), std::string::npos) << *e;
        EXPECT_EQ(copy.win01bData.playerInfo->gold, 10);
        EXPECT_EQ(copy.win01bData.playerHoldCardInfo.size(), 1u);
        EXPECT_EQ(copy.win01bData.cardsize, 1);
        EXPECT_TRUE(copy.win01bData.playerHoldItemInfo.empty());
    }
}

TEST(PlayerStoreMerge, ResultsThatAreNotObjectsAreIgnored)
{
    auto store = storeWith({{"playerHoldCardInfo", {card(1)}}});
    for (const json& result : {json(1001), json("text"), json(nullptr), json::array()}) {
        EXPECT_FALSE(store.merge(result));
    }
    EXPECT_EQ(store.win01bData.cardsize, 1);
}

TEST(PlayerStoreMerge, SingleStepsReadOnlyTheirFields)
{
    Store store;
    // The card step does not look at the (broken) item fields.
    ASSERT_FALSE(data::updateCardCache(store.win01bData, store.equips,
                                       {{"playerHoldCardInfo", {card(1)}}, {"playerHoldItemInfo", 5}}));
    EXPECT_EQ(store.win01bData.cardsize, 1);
    ASSERT_FALSE(data::updatePlayerCache(store.win01bData, store.equips,
                                         {{"playerInfo", {{"level", 3}}}, {"playerHoldCardInfo", json::array()}}));
    EXPECT_EQ(store.win01bData.playerInfo->level, 3);
    EXPECT_EQ(store.win01bData.cardsize, 1);
}

} // namespace
