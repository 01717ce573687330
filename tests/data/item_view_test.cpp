// Item and gem views over the sample tables: the bag's item stacks and gem groups.

#include <gtest/gtest.h>

#include "data/item_view.h"
#include "view_test_support.h"

namespace data {
namespace {

HeldStone gem(long long id, long long code, long long position = 0, std::optional<long long> num = std::nullopt)
{
    HeldStone s;
    s.id = id;
    s.code = code;
    s.position = position;
    s.num = num;
    return s;
}

class ItemViewTest : public testing::SampleViewTest {};

TEST_F(ItemViewTest, AnItemStackJoinsItsRow)
{
    std::map<long long, HeldItem> items;
    items[5] = HeldItem{5, 2, 3};
    items[5].extra["islocked"] = 1;
    items[5].extra["PromoteLv"] = "6";
    const auto view = getCommonItemDataWithUId(repo(), 5, items, trace());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->UID, 5);
    EXPECT_EQ(view->Id, 2);
    EXPECT_EQ(view->Num, 3);
    EXPECT_EQ(view->Name, "进化石");
    EXPECT_EQ(view->Type, 2);
    EXPECT_EQ(view->quality, 3);
    EXPECT_EQ(view->Ico, "icon_2");
    EXPECT_EQ(view->MaxLv, 99);
    EXPECT_EQ(view->islocked, 1.0);
    EXPECT_EQ(view->PromoteLv, 6.0);
    EXPECT_FALSE(view->StrengthId0);
    EXPECT_FALSE(view->IsSelected);
}

TEST_F(ItemViewTest, ListedStacksHoldSomethingAndHaveARow)
{
    std::map<long long, HeldItem> items;
    items[1] = HeldItem{1, 1, 2};
    items[2] = HeldItem{2, 2, 0};     // none left
    items[3] = HeldItem{3, 77777, 1}; // no Item row
    items[4] = HeldItem{4, 30, 5};
    const auto views = getAllItemsDataWithExceptedUids(repo(), items, trace());
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].UID, 1);
    EXPECT_EQ(views[1].UID, 4);
    EXPECT_TRUE(traced("- -! no DataId:77777"));
    EXPECT_FALSE(getCommonItemDataWithUId(repo(), 3, items, trace()));
    EXPECT_FALSE(getCommonItemDataWithUId(repo(), 99, items, trace()));
}

TEST_F(ItemViewTest, GemsGroupByCodeAndJoinTheBagList)
{
    std::map<long long, HeldStone> stones;
    stones[1] = gem(1, 7001);
    stones[2] = gem(2, 7101, 0, 4);
    stones[3] = gem(3, 7001, 0, 6); // a further gem counts one
    stones[4] = gem(4, 7001, 2);    // set in equipment
    stones[5] = gem(5, 7001);
    stones[6] = gem(6, 7999); // no stone row
    const auto before = stones;

    std::vector<ItemView> bag = getAllItemsDataWithExceptedUids(repo(), {{1, HeldItem{1, 1, 2}}}, trace());
    PacketStoneState state;
    state.StoneNum[1] = 1;
    for (int listing = 0; listing < 2; ++listing) {
        std::vector<ItemView> list = bag;
        auto& out = getAllStonesDataWithExceptedUids(repo(), stones, state, list, trace());
        EXPECT_EQ(&out, &list);
        ASSERT_EQ(list.size(), 3u) << listing; // the group without a stone row is left out
        EXPECT_EQ(list[0].Type, 1);            // the item stack stays first
        EXPECT_EQ(list[1].UID, 1);
        EXPECT_EQ(list[1].Id, 7001);
        EXPECT_EQ(list[1].Num, 3);
        EXPECT_EQ(list[1].Type, kStoneItemType);
        EXPECT_EQ(list[1].quality, 2); // the gem's tone
        EXPECT_EQ(list[1].Name, "1级红宝石");
        EXPECT_EQ(list[2].Id, 7101);
        EXPECT_EQ(list[2].Num, 4);
        EXPECT_TRUE(state.StoneNum.empty());
        EXPECT_EQ(state.StoneTable.size(), 3u);
    }
    EXPECT_TRUE(traced("7999"));
    EXPECT_EQ(stones.size(), before.size());
    EXPECT_EQ(stones[3].num, 6);
}

TEST_F(ItemViewTest, NoGemsLeaveTheListAsItWas)
{
    std::vector<ItemView> list(2);
    PacketStoneState state;
    getAllStonesDataWithExceptedUids(repo(), {}, state, list, trace());
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(ItemViewTest, AGemWithoutNumCountsOne)
{
    std::map<long long, HeldStone> stones{{8, gem(8, 7102)}, {9, gem(9, 7103, 0, 5)}};
    EXPECT_EQ(getCommonStoneDataWithUId(repo(), 8, stones, trace())->Num, 1);
    EXPECT_EQ(getCommonStoneDataWithUId(repo(), 9, stones, trace())->Num, 5);
    EXPECT_FALSE(getCommonStoneDataWithUId(repo(), 10, stones, trace()));
}

TEST(ItemViewsKept, ColoursFiltersAndSelection)
{
    EXPECT_EQ(getColorString(1), "灰");
    EXPECT_EQ(getColorString(6), "橙");
    EXPECT_FALSE(getColorString(7));

    std::vector<ItemView> list(4);
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i].UID = static_cast<long long>(i + 1);
        list[i].Color = 3;
    }
    list[0].islocked = 1;
    list[1].Color = 4;
    list[2].StrengthId0 = 0;
    auto kept = list;
    removeItemFromTable(kept, true, false, 3, true);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].UID, 4);
    kept = list;
    removeItemFromTable(kept, false, false, -1, false);
    EXPECT_EQ(kept.size(), 4u);

    setItemsTableSelectWithUids(list, {2, 4, 9});
    EXPECT_FALSE(list[0].IsSelected);
    EXPECT_TRUE(list[1].IsSelected);
    EXPECT_TRUE(list[3].IsSelected);
}

} // namespace
} // namespace data
