// The VIP screen with scripted replies: the progress of the own level, the levels a player may pick,
// the details pop-up's own pick, the pack panel's bought state and the gift pack found by its level,
// the purchase checks and reply, and the way back by how the screen was opened.

#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "app/data_modules.h"
#include "app/entry_points.h"
#include "app/layout_binding.h"
#include "app/open_screen.h"
#include "app/session.h"
#include "app/startup_entries.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "data/translate.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "screens/home/home_state.h"
#include "screens/shop/vip_screen.h"
#include "ui/market_lists.h"
#include "ui/shared_bars.h"
#include "ui/ui_services.h"

namespace shop {
namespace {

// Builds a market row whose numbers all follow from the level, so expected values can be worked
// out: level 2 has id 102 and item code 1002. buyLimit set to true marks the pack as used up.
data::MarketRow packRow(long long level, bool used)
{
    data::MarketRow r;
    r.id = 100 + level;
    r.itemCode = 1000 + level;
    r.itemBuyType = 1;
    r.vipLvlLimit = level;
    r.buyLimit = used;
    r.moneyType = 2;
    return r;
}

// Starts the headless app with a VIP 3 player and a hand-made market table, so the screen has its
// rows without a market request. Tests open the screen through the app's own navigation, call its
// functions directly, and read the outcome from three places: the screen's table, the named layout
// members, and the bodies posted.
class VipScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(h.startUp().failedModule);
        h.app().entries().define<app::EnterGameScene>([] {});
        auto& repo = h.app().state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        h.runUntil([&repo] { return repo.loadFinished(); }, 500);
        ASSERT_TRUE(h.runUntil([this] { return h.app().state<app::ModuleLoader>().ended; }, 600));
        for (const char* module : {"httpPost", "connection", "Error", "win01b", "win02a", "gui31"}) {
            h.app().modules().exec(module);
        }
        auto& session = h.app().state<app::Session>();
        session.otherSeverIp = "game.test:1";
        session.playerKey = "KEY";
        data::PlayerInfo p;
        p.userId = 10001;
        p.level = 20;
        p.guideStep = 15;
        // With level 3 the highest level that can be picked is 3 + 4 = 7. totalGold feeds the
        // progress label, gold is what a purchase is checked against.
        p.vipLevel = 3;
        p.totalGold = 300;
        p.gold = 1000;
        h.app().state<app::Win01bData>().playerInfo = p;
        // Level 1's row is missing: its pack must not be taken from level 2's place.
        auto& table = h.app().state<ui::MarketLists>().VipMarkTable;
        for (long long level = 0; level <= 14; ++level) {
            if (level != 1) {
                // From level 2 on, a row's index is one less than its level: level 2 sits at index
                // 1. Looking a pack up by index instead of vipLvlLimit would give the wrong row.
                // The own level's pack alone starts as used up.
                table.push_back(packRow(level, level == 3));
            }
        }
    }
    // The scene's name tells that the switch is done; the extra frames let the screen finish
    // filling its labels before a test reads them.
    void open(GuiVipModel mode)
    {
        app::openScreen(h.app(), kVipScene, {.mode = mode});
        ASSERT_TRUE(h.runUntil([this] { return h.director().runningScene()->getName() == "VipScene"; }, 200));
        h.frames(3);
    }
    // Looks the member up afresh at each call, starting from the weak topNode, so a panel rebuilt
    // after a pick or a reply is read in its current state. Gives null once the screen is gone.
    template <class T = host::Node>
    std::shared_ptr<T> member(std::string_view name)
    {
        auto top = vip().topNode.lock();
        return top ? app::layoutMember<T>(h.app(), *top, name) : nullptr;
    }
    // A missing label gives "?", so the comparison fails with a readable text instead of a null
    // access.
    std::string label(std::string_view name)
    {
        auto l = member<host::LabelTTF>(name);
        return l ? l->getString() : "?";
    }
    GuiVipTable& vip() { return h.app().state<GuiVipTable>(); }
    int sent(std::string_view what) const
    {
        int n = 0;
        for (const auto& p : h.http().posts()) {
            n += p.body.find(what) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    // Searches whole subtrees, but just those of scene children at the tip z-order, so the same
    // words elsewhere on the screen do not count. The text must match exactly, and a match is kept
    // while the remaining nodes are visited.
    bool tipShown(const std::string& text)
    {
        bool found = false;
        for (const auto& child : h.director().runningScene()->getChildren()) {
            if (child->getZOrder() == app::kTipZOrder) {
                host::forEachDescendant(*child, [&](host::Node& n) {
                    const auto* l = dynamic_cast<const host::LabelTTF*>(&n);
                    found = found || (l != nullptr && l->getString() == text);
                });
            }
        }
        return found;
    }
    // Expected tips come from the app's own text table, so a changed wording does not break the
    // tests.
    const data::TranslateTable& texts() { return ui::texts(h.app()); }

    apptest::AppHarness h;
};

TEST_F(VipScreen, TheOwnLevelsProgressAndPackShowWhenItOpens)
{
    open(GuiVipModel::shopToVip);
    EXPECT_EQ(vip().mode, 1);
    // The way in is also kept outside the screen's own table, as 1 for the shop and 2 for home.
    EXPECT_EQ(h.app().state<home::BackModes>().vipMode, std::optional<int>(1));
    EXPECT_EQ(vip().IndexTag, 3);
    const auto* row = ui::repository(h.app()).find("Vip", 3.0);
    ASSERT_NE(row, nullptr);
    // Read from the data table rather than written down. If needgold were 1000, the label would
    // read 300/1000 and the tip would name the missing 700.
    const long long need = static_cast<long long>(row->numberOr("needgold", 0));
    EXPECT_EQ(label(kVipExpTTF), "300/" + std::to_string(need));
    EXPECT_EQ(label(kVipTips), texts().part("gui_Vip", 1, 1).value_or("") + std::to_string(need - 300) +
                                   texts().part("gui_Vip", 1, 2).value_or(""));
    // The own pack is used up: the price hidden, the mark shown, the buy disabled.
    EXPECT_FALSE(member(kVipPriceGroup)->isVisible());
    EXPECT_TRUE(member(kBoughtMark)->isVisible());
    EXPECT_FALSE(member<host::MenuItem>(kBuyMenu)->isEnabled());
    // Level 3's row gives 1000 + 3.
    EXPECT_EQ(vip().TagitemCode, std::optional<long long>(1003));
    EXPECT_FALSE(vip().itemPackData.empty()) << "the pack's contents";
}

TEST_F(VipScreen, APlayerPicksUpToFourLevelsAboveTheOwnAndEachLevelSellsItsOwnPack)
{
    open(GuiVipModel::homeToVip);
    EXPECT_EQ(h.app().state<home::BackModes>().vipMode, std::optional<int>(2));
    // 3 + 5 is one level too far: a tip appears and the pick stays where it was.
    pickLevel(h.app(), 8);
    EXPECT_TRUE(tipShown(texts().textOrEmpty("gui_Vip", 3)));
    EXPECT_EQ(vip().IndexTag, 3);

    pickLevel(h.app(), 7);
    EXPECT_EQ(vip().IndexTag, 7);
    EXPECT_TRUE(member<host::MenuItem>(kBuyMenu)->isEnabled()) << "above the own level the buy shows enabled";
    // The enabled button does not mean the pack can be bought; the level check sits in the
    // purchase itself, which tips and posts nothing.
    buyVipPack(h.app());
    EXPECT_TRUE(tipShown(texts().textOrEmpty("gui31", 16)));
    EXPECT_EQ(sent("m=buy"), 0);

    // Level 1's market row is missing: no pack to buy there, not level 2's.
    pickLevel(h.app(), 1);
    EXPECT_FALSE(member<host::MenuItem>(kBuyMenu)->isEnabled());
    buyVipPack(h.app());
    EXPECT_EQ(sent("m=buy"), 0);

    pickLevel(h.app(), 2);
    // One gold short is refused, and exactly 120 is enough, so the pair pins the edge of the price
    // check.
    h.app().state<app::Win01bData>().playerInfo->gold = 119; // level 2's pack costs 120
    buyVipPack(h.app());
    EXPECT_TRUE(tipShown(texts().textOrEmpty("gui32", 57)));
    EXPECT_EQ(sent("m=buy"), 0);
    h.app().state<app::Win01bData>().playerInfo->gold = 120;
    buyVipPack(h.app());
    // The code sent is the market row's id, 100 + 2, in quotes, and not the item code 1002.
    EXPECT_EQ(sent("c=Market&m=buy&params={code:'102',num:1}"), 1);

    // The reply uses level 2's pack up: the panel shows it bought.
    nlohmann::json rows = nlohmann::json::array();
    // Unlike the starting table this one has a row for level 1 too. Levels 2 and 3 are used up:
    // the purchase just made and the own pack from before.
    for (long long level = 0; level <= 14; ++level) {
        rows.push_back({{"id", 100 + level},
                        {"itemCode", 1000 + level},
                        {"itemBuyType", 1},
                        {"vipLvlLimit", level},
                        {"buyLimit", level == 2 || level == 3}});
    }
    // The purchase has to be out before a reply can be given for it.
    h.frames(2);
    ASSERT_TRUE(h.http().answer(59001, nlohmann::json{{"errorCode", 0},
                                                      {"result",
                                                       {{"marketInfo", rows},
                                                        {"playerPackBonusInfo", {{{"id", 40}}}},
                                                        {"playerMiniInfo", {{"gold", 0}}}}}}
                                           .dump()));
    h.frames(3);
    // The refresh keeps the picked level; falling back to the own level 3 would also show a bought
    // pack, so this check tells the two apart.
    EXPECT_EQ(vip().IndexTag, 2);
    EXPECT_FALSE(member<host::MenuItem>(kBuyMenu)->isEnabled());
    EXPECT_TRUE(member(kBoughtMark)->isVisible());
    EXPECT_EQ(h.app().state<app::Win01bData>().playerInfo->gold, 0);
}

// The pop-up and the pack panel each hold a level of their own, detailsTag and IndexTag. Were they
// one value, browsing the details would change which pack the buy button asks for.
TEST_F(VipScreen, TheDetailsKeepTheirOwnPickAndCloseWithoutMovingThePacksLevel)
{
    open(GuiVipModel::shopToVip);
    pickLevel(h.app(), 5);
    showVipDetails(h.app());
    ASSERT_TRUE(vip().details.lock());
    // The pop-up starts at the player's own level, not at the 5 picked on the panel.
    EXPECT_EQ(vip().detailsTag, 3);
    pickDetailsLevel(h.app(), 14); // any level, also far above the own
    EXPECT_EQ(vip().detailsTag, 14);
    auto text = app::layoutMember<host::LabelTTF>(h.app(), *vip().details.lock(), kDetailsText);
    ASSERT_TRUE(text);
    const auto* row = ui::repository(h.app()).find("Vip", 14.0);
    // The description goes through the same detailsText() the screen uses, so the comparison is
    // with the prepared text and not the raw table cell.
    EXPECT_EQ(text->getString(), detailsText(row->textOr("desc", "")));
    showVipDetails(h.app()); // already open: nothing
    // A single close has to leave the weak pointer empty even after the second show call.
    closeVipDetails(h.app());
    EXPECT_FALSE(vip().details.lock());
    EXPECT_EQ(vip().IndexTag, 5) << "the buy button still acts on the level picked before";
    EXPECT_EQ(vip().TagitemCode, std::optional<long long>(1005));
}

} // namespace
} // namespace shop
