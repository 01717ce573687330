// The stage detail card: drops from the mission row's JSON columns, what each family's card shows,
// the activity difficulty menu, and the icons of the activity stages.

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/scroll_view.h"
#include "screens/campaign/stage_detail.h"
#include "ui/icons.h"
#include "campaign_test_support.h"

namespace {

using campaigntest::CampaignLoopback;

// Drives the stage list on the campaign loopback fixture and reads the results back from the
// detail card. The fixture looks the card up anew on each call through the current visit, so a
// test sees the card that is there after a tap. Two tests hand mission rows straight to
// stageDrops; the others open a list first and then read named members of the card's layout. The
// activity fixture builds on the first one and hands over a single activity row before it opens
// the list.
class StageDetail : public CampaignLoopback {
protected:
    const data::Repository& repo() { return app->state<app::RepositoryState>().repository; }
    // Null both when there is no visit and when the visit's weak handle has lost its card. A test
    // that keeps the returned pointer keeps that card alive.
    host::NodePtr card()
    {
        auto* visit = campaign::stageVisit(*app);
        return visit != nullptr ? visit->card.lock() : nullptr;
    }
    // Dereferences the card unchecked, so a test has to make sure there is one first. A member
    // that is not in the layout counts as not visible, so a false result does not tell hidden from
    // absent.
    bool visible(std::string_view member)
    {
        auto node = app::layoutMember<host::Node>(*app, *card(), member);
        return node && node->isVisible();
    }
};

TEST_F(StageDetail, DropsComeFromTheJsonColumnsAndSkipWhatHasNoRow)
{
    struct Case {
        const char* table;
        long long code;
        std::vector<std::pair<long long, bool>> drops; // type, has a row
    };
    const Case cases[] = {
        {"Mission", 200101, {{4, true}, {6, true}}},
        {"Mission", 200102, {{4, true}, {10, true}}},
        {"Mission", 200103, {{7, true}, {4, true}}},
        {"Mission", 200104, {{6, true}, {4, false}}}, // item 999 does not exist
        {"Mission", 200202, {}},
        {"Mission_essence", 300101, {{4, true}, {4, true}, {10, true}}},
        {"Mission_activity", 400002, {{6, true}, {6, true}}},
    };
    for (const auto& c : cases) {
        const auto* row = repo().find(c.table, static_cast<double>(c.code));
        ASSERT_NE(row, nullptr) << c.code;
        const auto drops = campaign::stageDrops(repo(), *row);
        // Stops here on a mismatch, because the loop below reads both lists with the same index.
        ASSERT_EQ(drops.size(), c.drops.size()) << c.code;
        for (std::size_t i = 0; i < drops.size(); ++i) {
            // Positions count from 1 while the index counts from 0: the second drop of 200101 has
            // index 1 and position 2.
            EXPECT_EQ(drops[i].position, static_cast<int>(i) + 1) << c.code;
            EXPECT_EQ(drops[i].type, c.drops[i].first) << c.code << " drop " << i;
            // A drop without a row stays in the list with a null row. 200104 therefore still gives
            // two drops, though its card shows one cell.
            EXPECT_EQ(drops[i].row != nullptr, c.drops[i].second) << c.code << " drop " << i;
        }
    }
    // Cells lie 48 apart on one line: position 3 is at 25 + 2 * 48 = 121.
    EXPECT_EQ(campaign::dropCellPosition(1), (host::Vec2{25, 31}));
    EXPECT_EQ(campaign::dropCellPosition(3), (host::Vec2{121, 31}));
}

TEST_F(StageDetail, DropColumnsThatAreNoListsGiveNoDrops)
{
    // The type column lacks its closing bracket. One unreadable column is enough to leave the row
    // without drops, even though the other one is a proper list.
    data::Record odd(
        data::Columns{{"ID", 1.0}, {"dropitemtype", std::string("[4,6")}, {"dropitem", std::string("[2]")}});
    EXPECT_TRUE(campaign::stageDrops(repo(), odd).empty());
    // Two types against one item give one drop, so an entry without its partner in the other
    // column is not counted.
    data::Record uneven(
        data::Columns{{"ID", 2.0}, {"dropitemtype", std::string("[4,6]")}, {"dropitem", std::string("[2]")}});
    EXPECT_EQ(campaign::stageDrops(repo(), uneven).size(), 1u);
    // Unlike a broken list, an unknown type in a proper list keeps its drop and only leaves the
    // row null.
    data::Record unknownType(
        data::Columns{{"ID", 3.0}, {"dropitemtype", std::string("[5]")}, {"dropitem", std::string("[2]")}});
    const auto drops = campaign::stageDrops(repo(), unknownType);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].row, nullptr);
}

TEST_F(StageDetail, ACampaignCardShowsNoChallengeTextPowerOrAttribute)
{
    openChapter(1);
    ASSERT_TRUE(card());
    EXPECT_EQ(app::layoutMember<host::LabelTTF>(*app, *card(), campaign::kCardStageName)->getString(), "骷髅王座");
    EXPECT_EQ(app::layoutMember<host::LabelTTF>(*app, *card(), campaign::kCardStamina)->getString(), "-8");
    EXPECT_EQ(app::layoutMember<host::LabelTTF>(*app, *card(), campaign::kCardCaption4)->getString(), "8回合内通关");
    for (auto hidden :
         {campaign::kCardLimit, campaign::kCardCaption1, campaign::kCardCaption2, campaign::kCardRecommend,
          campaign::kCardAttr, campaign::kDifficultyMenu, campaign::kCardEliteBadge}) {
        EXPECT_FALSE(visible(hidden)) << hidden;
    }
    EXPECT_TRUE(visible(campaign::kCardSweep));
    EXPECT_TRUE(visible(campaign::kCardNormalBadge));
    // 200104's drops: a card and an item id without a row, so one cell.
    auto view = app::layoutMember<host::ScrollView>(*app, *card(), campaign::kCardDrops);
    EXPECT_EQ(view->getContainer()->getChildrenCount(), 1u);
    EXPECT_DOUBLE_EQ(view->getContainerSize().width, 100);
    // The card's head sits on its frame, drawn over it, not hidden under it.
    auto frame =
        app::layoutMember<host::Sprite>(*app, *view->getContainer()->getChildren().front(), campaign::kDropFrame);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->getChildByTag(ui::kIconTag));
    auto enter = app::layoutMember<host::MenuItem>(*app, *card(), campaign::kCardEnter);
    // The enter button carries the stage code as its tag, which tells the tests which stage a card
    // belongs to.
    EXPECT_EQ(enter->getTag(), 200104);
}

TEST_F(StageDetail, TappingAnotherIconReplacesTheCard)
{
    openChapter(1);
    // Holding the old card keeps it alive after the swap, so its missing parent can still be
    // checked below.
    auto first = card();
    campaign::TTmenuMissionIconSelecter(*app, 2, nullptr);
    ASSERT_TRUE(card());
    EXPECT_NE(card(), first);
    EXPECT_EQ(first->getParent(), nullptr);
    // Icons count from 1 with the newest stage first: 200104 is icon 1, so icon 2 is 200103.
    EXPECT_EQ(app::layoutMember<host::MenuItem>(*app, *card(), campaign::kCardEnter)->getTag(), 200103);
    EXPECT_EQ(app->state<campaign::Gui04Table>().curSelectIndex, 2);
}

class ActivityStages : public StageDetail {
protected:
    void SetUp() override
    {
        StageDetail::SetUp();
        app::ActivityEntry row;
        row.id = 400001;
        row.xgName = "金币副本";
        row.lvlLimit = 8;
        // Has to be set before the list opens, since the icons are made from the rows handed over
        // here.
        campaign::mapData(*app).activityData = {row};
        campaign::openStageList(*app);
        // The scene is not up yet when openStageList returns, so the set-up waits for it and then
        // runs a few frames before a test reads icons.
        ASSERT_TRUE(waitFor([this] { return campaign::runningStageScene(*app) != nullptr; }));
        backend->frames(3);
    }
};

TEST_F(ActivityStages, TheHandedOverRowsGetIconsWithoutStarsOrPath)
{
    EXPECT_EQ(campaign::globals(*app).activityAble, 1);
    ASSERT_EQ(visitIcons().size(), 1u);
    auto maps = campaign::mapsTableNode(*app);
    EXPECT_DOUBLE_EQ(maps->getPositionY(), -100);
    EXPECT_EQ(maps->getChildByTag(campaign::kPathTag), nullptr);
    auto icon = visitIcons()[0].lock();
    // The button lies two levels below the icon's root, and the star row is looked up from that
    // root.
    EXPECT_FALSE(app::layoutMember<host::Node>(*app, *icon->getParent()->getParent(), campaign::kStarRow)->isVisible());
    EXPECT_FALSE(last("getInfoByGc")) << "activity stages ask for no records";
}

TEST_F(ActivityStages, TheDifficultyMenuFansOutThenChoosesAndRestylesTheIcon)
{
    campaign::TTmenuMissionIconSelecter(*app, 1, nullptr);
    ASSERT_TRUE(card());
    EXPECT_FALSE(visible(campaign::kCardSweep));
    EXPECT_TRUE(visible(campaign::kDifficulty1));
    EXPECT_FALSE(visible(campaign::kDifficulty3));
    // One handler does both steps: with the menu closed a tap fans it out, and with the menu open
    // the number tapped is the choice.
    campaign::TTmenuActivityDifficultySelecter(*app, 1, nullptr);
    EXPECT_TRUE(app->state<campaign::StageListState>().difficultyMenuOpen);
    EXPECT_TRUE(visible(campaign::kDifficulty2));
    EXPECT_TRUE(visible(campaign::kDifficulty3));
    // The buttons turn visible at once but move to their places over time, so the position is read
    // only after this step.
    backend->advance(0.3);
    auto button3 = app::layoutMember<host::Node>(*app, *card(), campaign::kDifficulty3);
    EXPECT_NEAR(button3->getPositionY(), 61 + 50, 0.01) << "the second of the others rises by 50";
    campaign::TTmenuActivityDifficultySelecter(*app, 3, nullptr);
    EXPECT_FALSE(app->state<campaign::StageListState>().difficultyMenuOpen);
    // The choice replaces the row itself, 400001 by 400003. The card's name and enter tag have to
    // follow, or the button would still enter the old difficulty.
    EXPECT_EQ(app->state<campaign::StageListState>().stageRows[0].id, 400003);
    EXPECT_EQ(app::layoutMember<host::MenuItem>(*app, *card(), campaign::kCardEnter)->getTag(), 400003);
    EXPECT_EQ(app::layoutMember<host::LabelTTF>(*app, *card(), campaign::kCardStageName)->getString(), "进化副本");
    EXPECT_TRUE(visible(campaign::kDifficulty3));
    EXPECT_FALSE(visible(campaign::kDifficulty1));
}

TEST_F(ActivityStages, ActivityEntryChecksTheLevelOnlyAndSendsEnterActivity)
{
    // With no stamina at all the request must still go out, which shows that stamina does not hold
    // back an activity entry.
    app->state<app::Win01bData>().playerInfo->power = 0;
    campaign::enterStage(*app, 400001, nullptr);
    ASSERT_TRUE(waitFor([this] { return last("enterActivity").has_value(); })) << dump();
    EXPECT_EQ(last("enterActivity")->body, "c=Mission&m=enterActivity&params={missionCode:400001}&k=***");
}

} // namespace
