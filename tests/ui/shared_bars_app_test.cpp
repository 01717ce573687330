// The bars, the stamina refresh, the badges, the notice pop-up and the ticker on a running game.

#include "ui/shared_bars_app.h"

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "app/request_test_support.h"
#include "app/server_time.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/scroll_view.h"
#include "ui/notice_popup.h"

namespace ui {
namespace {

struct OnTheGame : apptest::RequestTest {
    void SetUp() override
    {
        RequestTest::SetUp();
        app().modules().exec("utils");
        app().modules().exec("win02a"); // the bars' player panel and ticker
        auto& store = app().state<app::Win01bData>();
        store.playerInfo = data::PlayerInfo{};
        store.playerInfo->userId = 10001;
        store.playerInfo->power = 40;
        store.playerInfo->powerMax = 60;
        app().state<app::ServerClock>().replySeconds = kNow;
    }
    // A running screen whose root layer has the two bar areas.
    host::NodePtr barScreen(const std::string& key)
    {
        auto scene = showScreen(key);
        auto layer = host::Node::create();
        layer->addChild(host::Node::create(), 0, kTopAreaTag);
        layer->addChild(host::Node::create(), 0, kBottomAreaTag);
        scene->addChild(layer);
        return layer;
    }
    std::size_t silentStaminaPosts() { return postsOf(GetMiniInfo::code.code()); }
    SharedBarsState& bars() { return app().state<SharedBarsState>(); }

    static constexpr long long kNow = 2'000'000'000;
};

TEST_F(OnTheGame, OneStaminaTimerHoweverOftenTheRefreshIsAsked)
{
    app().state<app::Win01bData>().playerInfo->recentRisePower = (kNow - 120) * 1000;
    for (int i = 0; i < 4; ++i) {
        RecentRisePower(app()); // the home entry, the result screen, the stamina reply...
    }
    h.advance(179);
    EXPECT_EQ(silentStaminaPosts(), 0u);
    h.advance(2);
    EXPECT_EQ(silentStaminaPosts(), 1u);
    EXPECT_FALSE(mask()); // silent
    EXPECT_EQ(h.http().posts().back().body, "c=Player&m=getMiniInfo&params={}&k=KEY");
    h.advance(400);
    EXPECT_EQ(silentStaminaPosts(), 1u);

    app().state<app::Win01bData>().playerInfo->recentRisePower = (kNow - 300) * 1000;
    RecentRisePower(app());
    EXPECT_EQ(silentStaminaPosts(), 2u); // due at once
    app().state<app::Win01bData>().playerInfo->power = 60;
    app().state<app::Win01bData>().playerInfo->recentRisePower = (kNow - 10) * 1000;
    RecentRisePower(app());
    h.advance(400);
    EXPECT_EQ(silentStaminaPosts(), 2u); // full: nothing armed
}

TEST_F(OnTheGame, BarsAttachAndTheTickerRunsWhileTheScreenShowsTheTopBar)
{
    bars().msgAnnouncementInfo = {{"维护公告", 2, 0, 0}};
    auto layer = barScreen("homeScene");
    addTopAndDownCCB(app(), *layer);
    ASSERT_TRUE(bars().TopTipsCCB);
    ASSERT_TRUE(bars().DownMenuCCB);
    EXPECT_EQ(host::childByTags(layer.get(), {kTopAreaTag, 0}), bars().TopTipsCCB.get());
    auto& ticker = app().state<NoticeState>().ticker;
    ASSERT_TRUE(ticker.timer());
    auto* label = dynamic_cast<host::LabelTTF*>(host::childByTags(bars().TopTipsCCB.get(), {100, 2}));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "维护公告");

    // A screen without the top bar: the ticker stops at its next tick.
    auto bare = barScreen("renwuScene");
    addTopAndDownCCB(app(), *bare, {.noTop = true});
    h.advance(0.2);
    EXPECT_FALSE(ticker.timer());
}

TEST_F(OnTheGame, ShopBadgeFromDrawRecordsTicketsAndCooldowns)
{
    auto& repository = app().state<app::RepositoryState>().repository;
    repository.RepositoryInsertData("Card_Draw", data::Columns{{"ID", 4.0}, {"cd", 600.0}});
    repository.RepositoryInsertData("Card_Draw", data::Columns{{"ID", 8.0}, {"cd", 3600.0}});
    auto layer = barScreen("homeScene");
    addTopAndDownCCB(app(), *layer); // no draw records: the badge shows
    auto badge = [&] { return bars().DownMenuCCB->getChildByTag(kShopBadgeTag); };
    ASSERT_TRUE(badge());
    EXPECT_TRUE(host::childByTags(badge().get(), {1})); // the "new" marker layout

    const double tenSecondsAgo = static_cast<double>(kNow - 10) * 1000;
    bars().cardDrawInfo = std::vector<CardDrawRecord>{{3, 0}, {6, 0}, {4, tenSecondsAgo}, {7, 0}};
    MakeshopTips(app());
    EXPECT_FALSE(badge());
    EXPECT_TRUE(app().state<app::Win01bData>().isfirstyiwanchouka);
    app().state<app::Win01bData>().playerHoldItemInfo[5] = data::HeldItem{.id = 5, .itemCode = 19, .num = 1};
    MakeshopTips(app());
    EXPECT_TRUE(badge());
}

TEST_F(OnTheGame, NoticePopUpOpensOnceRefillsAndCloses)
{
    noticeInit(app()); // no notice list yet
    EXPECT_FALSE(running()->getChildByTag(kNoticeLayerTag));
    app().modules().exec("gui_notice");
    bars().msgNoticeInfo = std::vector<Notice>{{3, "三", "内容三"}, {1, "一", "内容一"}};
    noticeInit(app());
    auto layer = running()->getChildByTag(kNoticeLayerTag);
    ASSERT_TRUE(layer);
    auto* view = dynamic_cast<host::ScrollView*>(host::childByTags(layer->getChildren().front().get(), {2, 2}));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->touchPriority(), -128);
    EXPECT_EQ(view->getContainer()->getChildrenCount(), 5u); // two notices of two labels, the header

    bars().msgNoticeInfo = std::vector<Notice>{};
    noticeInit(app()); // asked again while open: the open one is refilled
    std::size_t layers = 0;
    for (const auto& child : running()->getChildren()) {
        layers += child->getTag() == kNoticeLayerTag ? 1 : 0;
    }
    EXPECT_EQ(layers, 1u);
    EXPECT_EQ(view->getContainer()->getChildrenCount(), 1u); // the header alone

    auto* close = dynamic_cast<host::MenuItem*>(host::childByTags(layer->getChildren().front().get(), {2, 1, 1}));
    ASSERT_NE(close, nullptr);
    close->activate();
    EXPECT_FALSE(running()->getChildByTag(kNoticeLayerTag));
}

} // namespace
} // namespace ui
