// Fragment views over the sample tables.

#include <gtest/gtest.h>

#include "data/card_piece_view.h"
#include "view_test_support.h"

namespace data {
namespace {

// Follows held fragments into views that join the fragment's own row with the card it makes. The
// list form applies the same join to each entry and drops those it cannot or should not show.
class CardPieceViewTest : public testing::SampleViewTest {};

TEST_F(CardPieceViewTest, AFragmentShowsTheCardItMakes)
{
    // The view's num is the 12 held, while num in localData is the 20 needed.
    const HeldCardPiece entry{3, 9001, 12};
    const auto view = getCardPieceData(repo(), &entry, trace());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->ID, 3);
    EXPECT_EQ(view->num, 12);
    EXPECT_EQ(view->Icon, "head_4004001");
    EXPECT_EQ(view->desc, "擅长火焰剑术的少年剑士。");
    EXPECT_EQ(view->NowQuality, 3);
    EXPECT_EQ(view->AttackAttribute, 1);
    EXPECT_EQ(view->localData.numberOr("num", 0), 20); // needed to make the card
}

TEST_F(CardPieceViewTest, ListsLeaveOutEmptyAndUnknownFragments)
{
    // Entry 2 has a count of 0 and entry 3 has no row; the others keep their order.
    const std::vector<HeldCardPiece> list{{1, 9003, 4}, {2, 9001, 0}, {3, 8888, 5}, {4, 9002, 1}};
    const auto views = getAllCardPieceData(repo(), list, trace());
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].ID, 1);
    EXPECT_EQ(views[1].ID, 4);
    EXPECT_TRUE(traced("未找到该碎片 8888"));
    EXPECT_FALSE(getCardPieceData(repo(), nullptr, trace()));
}

} // namespace
} // namespace data
