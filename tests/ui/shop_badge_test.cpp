#include "ui/shop_badge.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ui {
namespace {

// A bottom bar with its menu (0/1) and the shop button (item 5) at (200, 30).
struct ShopBadge : ::testing::Test {
    ShopBadge()
    {
        auto holder = host::Node::create();
        auto menu = host::Node::create();
        auto shop = host::Node::create();
        shop->setPosition(200, 30);
        menu->addChild(shop, 0, kShopButtonEntry);
        holder->addChild(menu, 0, 1);
        bar->addChild(holder, 0, 0);
        inputs.serverTime = 1'000'000;
        inputs.freeDrawCd = 600;
        inputs.tenDrawCd = 3600;
        inputs.makeBadge = [this] {
            ++built;
            return host::Node::create();
        };
    }
    host::NodePtr badge() const { return bar->getChildByTag(kShopBadgeTag); }
    CardDrawRecord secondsAgo(long long type, long long seconds) const
    {
        return {type, static_cast<double>((inputs.serverTime - seconds) * 1000 + 999)};
    }

    host::NodePtr bar = host::Node::create();
    ShopBadgeInputs inputs;
    int built = 0;
};

TEST_F(ShopBadge, NoRecordsShowTheBadgeBesideTheShopButton)
{
    MakeshopTips(bar.get(), inputs);
    ASSERT_NE(badge(), nullptr);
    EXPECT_EQ(badge()->getPosition(), (host::Vec2{180, 40}));
    EXPECT_EQ(built, 1); // the second kind finds one present
}

TEST_F(ShopBadge, RecentFreeDrawRemovesItUnlessSomethingAddsItBack)
{
    inputs.records = {{3, 0}, {6, 0}, secondsAgo(4, 10)};
    MakeshopTips(bar.get(), inputs);
    EXPECT_EQ(badge(), nullptr);

    inputs.records.push_back(secondsAgo(8, 3600)); // the ten-draw is free again
    MakeshopTips(bar.get(), inputs);
    EXPECT_NE(badge(), nullptr);

    inputs.records.pop_back();
    inputs.heldTickets = 1;
    MakeshopTips(bar.get(), inputs);
    EXPECT_NE(badge(), nullptr);
}

TEST_F(ShopBadge, FreeDrawAfterItsCooldownReplacesTheBadge)
{
    inputs.records = {{3, 0}, {6, 0}, secondsAgo(4, 600)};
    MakeshopTips(bar.get(), inputs);
    EXPECT_NE(badge(), nullptr);
    // Neither a type-4 nor a type-8 record: the badge stays as it was.
    inputs.records = {{3, 0}, {6, 0}};
    MakeshopTips(bar.get(), inputs);
    EXPECT_NE(badge(), nullptr);
    bar->removeChildByTag(kShopBadgeTag);
    MakeshopTips(bar.get(), inputs);
    EXPECT_EQ(badge(), nullptr);
}

TEST_F(ShopBadge, TypeSevenMarksTheFirstTenDrawAndNoBarChangesNothing)
{
    inputs.records = {{7, 0}};
    EXPECT_TRUE(MakeshopTips(nullptr, inputs).firstTenDrawMade);
    EXPECT_EQ(built, 0);
    EXPECT_FALSE(MakeshopTips(bar.get(), ShopBadgeInputs{}).firstTenDrawMade);
}

TEST(CardDrawRecords, ReadsNumbersOrNumericTextAndRefusesTheRest)
{
    auto records = readCardDrawRecords(nlohmann::json::parse(R"([{"type": "4", "commitTime": 5000}, {"type": 3}])"));
    ASSERT_TRUE(records.ok()) << records.error();
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ(records.value()[0].type, 4);
    EXPECT_EQ(records.value()[0].commitTime, 5000);
    EXPECT_TRUE(readCardDrawRecords(nullptr).ok());
    for (const char* bad : {R"([{"commitTime": 1}])", R"([{"type": 4, "commitTime": "x"}])", R"({"type": 4})"}) {
        EXPECT_FALSE(readCardDrawRecords(nlohmann::json::parse(bad)).ok()) << bad;
    }
}

TEST(EquipmentBadge, FollowsThePrompt)
{
    auto bar = host::Node::create();
    MakeEquipmentTips(bar.get(), true); // no badge node: skipped
    auto badge = host::Node::create();
    badge->setVisible(false);
    bar->addChild(badge, 0, kEquipmentBadgeTag);
    MakeEquipmentTips(bar.get(), true);
    EXPECT_TRUE(badge->isVisible());
    MakeEquipmentTips(bar.get(), false);
    EXPECT_FALSE(badge->isVisible());
}

} // namespace
} // namespace ui
