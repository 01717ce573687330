/*
 * Checks helpers that copy held items into a map by id, select repository rows by a column's
 * value, and add or remove held cards by id. Every test builds its own small input in memory, so
 * none depends on another.
 */
#include "data/table_utils.h"

#include <gtest/gtest.h>

namespace data {
namespace {

TEST(CopyTable, KeepsEntriesWithStockUnderTheirIds)
{
    // Entries with num 0 or -1 are left out, and the second entry for id 7 replaces the first, so
    // a single entry with num 5 remains.
    const std::vector<HeldItem> list{{.id = 7, .itemCode = 19, .num = 2},
                                     {.id = 8, .itemCode = 20, .num = 0},
                                     {.id = 9, .itemCode = 21, .num = -1},
                                     {.id = 7, .itemCode = 19, .num = 5}};
    const auto table = copyTable(list);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.at(7).num, 5);
    EXPECT_TRUE(copyTable(std::vector<HeldItem>{}).empty());
}

TEST(GetRepositoryData, RowsWhoseColumnEqualsTheValue)
{
    Repository repository;
    repository.RepositoryInsertData("Stone", Columns{{"ID", 1.0}, {"type", 2.0}});
    repository.RepositoryInsertData("Stone", Columns{{"ID", 2.0}, {"type", std::string("2")}});
    repository.RepositoryInsertData("Stone", Columns{{"ID", 3.0}, {"type", 3.0}});
    repository.RepositoryInsertData("Stone", Columns{{"ID", 4.0}});
    // Number 2 and text "2" both match the value 2.0; row 3 holds another value and row 4 lacks
    // the column.
    const auto rows = getRepositoryData(repository, "Stone", "type", 2.0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->numberOr("ID", 0), 1);
    EXPECT_EQ(rows[1]->numberOr("ID", 0), 2);
    EXPECT_TRUE(getRepositoryData(repository, "Missing", "type", 2.0).empty());
}

TEST(CardInfo, InsertAndRemoveByCardId)
{
    Win01bData store;
    InsertCardInfo(store, HeldCard{.id = 5, .cardCode = 1000101});
    InsertCardInfo(store, HeldCard{.id = 6, .cardCode = 1000201});
    InsertCardInfo(store, HeldCard{.id = 5, .cardCode = 1000301});
    ASSERT_EQ(store.playerHoldCardInfo.size(), 2u);
    EXPECT_EQ(store.playerHoldCardInfo.at(5).cardCode, 1000301);
    // Removal goes by id alone: this card carries no code, yet it removes the one stored with
    // 1000301.
    RemoveCardInfo(store, HeldCard{.id = 5});
    EXPECT_EQ(store.playerHoldCardInfo.count(5), 0u);
    EXPECT_EQ(store.playerHoldCardInfo.size(), 1u);
}

} // namespace
} // namespace data
