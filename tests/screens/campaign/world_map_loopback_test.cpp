// The world map against the dev server on loopback: from home the map opens with the player's
// chapters, a star chest is claimed and an elite mission entered, and the road goes on towards
// the support pick.

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "app/core_globals.h"
#include "app/data_modules.h"
#include "app/loopback_test_support.h"
#include "app/scene_switch.h"
#include "app/startup_entries.h"
#include "app/entry_points.h"
#include "app/win01b_data.h"
#include "data/player_store.h"
#include "app/player_store_app.h"
#include "host/backend/headless/test_driver.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "devserver/envelope.h"
#include "host/engine/layer.h"
#include "screens/campaign/area_map.h"
#include "screens/campaign/campaign_entries.h"
#include "screens/campaign/campaign_globals.h"
#include "screens/campaign/chapter_lists.h"
#include "screens/campaign/stage_map_tables.h"
#include "screens/campaign/stage_detail.h"
#include "screens/campaign/stage_list.h"
#include "screens/campaign/stage_sweep.h"
#include "screens/campaign/world_map.h"
#include "ui/icons.h"
#include "ui/link_screens.h"
#include "ui/ui_entries.h"
#include "screens/campaign/campaign_state.h"

namespace {

// The player record, as the home screen has it before the map opens.
struct TestPlayerInfo {
    static constexpr app::RequestCode code{4, 901};
    using Reply = data::StoreUpdate;
    app::GameCall call() const { return app::GameCall::of("Player", "getInfo"); }
};

class WorldMapLoopback : public apptest::LoopbackTest {
protected:
    void SetUp() override
    {
        LoopbackTest::SetUp();
        for (const char* module :
             {"scene", "translate", "repository", "win01b", "popAward", "unlock", "utils", "win04b"}) {
            app->modules().exec(module);
        }
        // Loaded tables start the game (the account screen without a saved account); the map is
        // opened from the stand-in home and must stay.
        app->entries().define<app::EnterGameScene>([] {});
        auto& repo = app->state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        ASSERT_TRUE(backend->runUntil([&repo] { return repo.loadFinished(); }, 500));
        ASSERT_NO_FATAL_FAILURE(finishModuleLoader());
        logIn();
        bool merged = false;
        app->state<app::SceneFuc>().on<TestPlayerInfo>([this, &merged](const data::StoreUpdate& u) {
            app::updateDataCache(*app, u);
            merged = true;
        });
        app::send(*app, TestPlayerInfo{});
        ASSERT_TRUE(waitFor([&merged] { return merged; })) << dump();
        ASSERT_TRUE(app->state<app::Win01bData>().playerInfo);
    }

    bool logged(const std::string& body) const
    {
        for (const auto& e : server.logEntries()) {
            if (e.body == body) {
                return true;
            }
        }
        return false;
    }
    std::string bodies() const
    {
        std::string out;
        for (const auto& e : server.logEntries()) {
            out += e.body + "\n";
        }
        return out;
    }
    // The registered scene of that key is the one running.
    bool showing(const std::string& key) const
    {
        auto scene = app->state<app::SceneTable>().scene(key);
        return scene && scene == app->director().runningScene();
    }
    bool traced(const std::string& part) const
    {
        for (const auto& l : lines) {
            if (l.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // Opens the map as the home screen does and waits until its chapters are drawn.
    void openMap(std::optional<long long> missID = std::nullopt, bool elite = false)
    {
        app::openScreen(*app, ui::kMapScene, {.missionCode = missID, .elite = elite});
        ASSERT_TRUE(waitFor([this] {
            return area() != nullptr && !app->state<app::CampaignLists>().gkListProp.empty();
        })) << dump();
        backend->advance(1); // the switch's touch lock
    }
    host::NodePtr area() { return app::singleMapNode(app->state<app::Win04bTable>()); }
    std::string labelOf(const host::Node& root, const std::string& member)
    {
        auto label = std::dynamic_pointer_cast<host::LabelTTF>(root.getMember(member));
        return label ? label->getString() : "<none>";
    }
    host::MenuItem* itemWithTag(const std::string& handler, int tag)
    {
        host::TestDriver driver(*backend);
        for (const auto& n : driver.findAll([&](const host::Node& node) {
                 const auto* item = dynamic_cast<const host::MenuItem*>(&node);
                 return item != nullptr && item->handlerName() == handler && node.getTag() == tag;
             })) {
            return dynamic_cast<host::MenuItem*>(n.get());
        }
        return nullptr;
    }
};

TEST_F(WorldMapLoopback, FromHomeTheMapShowsChaptersClaimsAChestAndEntersAnEliteMission)
{
    // The home screen's campaign button: the module first, so that the map's buttons bind.
    app->modules().exec("gui03");
    app::switchScene(*app, "mapScene");
    // No top mission yet: the map asks for it (31002) and draws itself from the reply.
    ASSERT_TRUE(waitFor([this] { return area() != nullptr && app->state<app::Win01bData>().missionInfo; })) << dump();
    EXPECT_EQ(*app->state<app::Win01bData>().missionInfo, 200202);
    EXPECT_TRUE(logged("c=Mission&m=getInfo&params={}&k=***")) << bodies();
    backend->frames(5);
    auto map = area();
    EXPECT_EQ(labelOf(*map, "chapterName1"), "第1章");
    EXPECT_EQ(labelOf(*map, "chapterProgress1"), "<4/4>");
    EXPECT_EQ(labelOf(*map, "chapterProgress2"), "<1/2>"); // the newest stage of the last chapter is uncleared
    EXPECT_FALSE(map->getMember("chapterButton3")->isVisible());

    // The chest overview comes silently; chapter 1 has one of three claimed: its chest stays.
    ASSERT_TRUE(waitFor([this] { return logged("c=Mission&m=starBonusInfo&params={}&k=***"); })) << bodies();
    ASSERT_TRUE(waitFor([this] { return !app->state<app::CoreGlobals>().freshData.needFreshMap; })) << dump();
    EXPECT_TRUE(map->getMember("chestGroup1")->isVisible());
    EXPECT_FALSE(map->getMember("chestGroup3")->isVisible()); // not reached: no chest

    host::TestDriver driver(*backend);
    auto* chest = itemWithTag("TTmenuSelector03_StarReward", 101);
    ASSERT_NE(chest, nullptr);
    backend->advance(1); // the switch's touch lock
    ASSERT_TRUE(driver.tapNode(*chest));
    ASSERT_TRUE(waitFor([this] { return app->state<app::Gui03Table>().starPopup.lock() != nullptr; })) << dump();
    EXPECT_TRUE(logged("c=Mission&m=getInfoByGc&params={groupCode:2001}&k=***")) << bodies();
    EXPECT_TRUE(driver.showsText("9/12"));
    auto* claim2 = itemWithTag("TTmenuhomepageSelector03StarBonus", 2);
    auto* claim1 = itemWithTag("TTmenuhomepageSelector03StarBonus", 1);
    auto* claim3 = itemWithTag("TTmenuhomepageSelector03StarBonus", 3);
    ASSERT_TRUE(claim1 && claim2 && claim3);
    EXPECT_FALSE(claim1->isEnabled()); // claimed already
    EXPECT_TRUE(claim2->isEnabled());
    EXPECT_FALSE(claim3->isEnabled()); // 12 stars needed
    ASSERT_TRUE(driver.tapNode(*claim2));
    auto popup = app->state<app::Gui03Table>().starPopup.lock();
    ASSERT_TRUE(popup);
    auto& root = *popup->getChildren().front();
    // Claimed only once the server says so.
    EXPECT_FALSE(root.getMember("claimedMark2")->isVisible());
    ASSERT_TRUE(waitFor([this] { return campaign::campaignProgress(*app).missionStarBonusInfo.size() == 2; }))
        << dump();
    EXPECT_TRUE(logged("c=Mission&m=starBonus&params={configId:2}&k=***")) << bodies();
    EXPECT_TRUE(root.getMember("claimedMark2")->isVisible());
    EXPECT_FALSE(claim2->isEnabled());
    // The claim's reward packs show in the reward pop-up; its OK closes it.
    auto ok = driver.findAll([](const host::Node& n) {
        return dynamic_cast<const host::MenuItem*>(&n) != nullptr && n.getTag() == 1 && n.getParent() != nullptr &&
               n.getParent()->getTag() == 22;
    });
    ASSERT_EQ(ok.size(), 1U);
    ASSERT_TRUE(driver.tapNode(*ok.front()));
    backend->frames(1);
    ASSERT_TRUE(driver.tapHandler("TTmenuSelectorClose"));
    backend->frames(1);
    EXPECT_FALSE(app->state<app::Gui03Table>().starPopup.lock());
    backend->advance(1.2);

    // The elite page: the state first (31007), then the icons of area 1.
    ASSERT_TRUE(driver.tapHandler("TTmenuSelectorSwitchMissionType"));
    ASSERT_TRUE(waitFor([this] { return app->state<app::Gui03Table>().pageIndex == 2; })) << dump();
    EXPECT_TRUE(logged("c=Mission&m=getEssenceInfo&params={}&k=***")) << bodies();
    ASSERT_EQ(app->state<app::Gui03Table>().allEssenceData, (std::vector<long long>{300101, 300102, 300201}));
    auto elite = app->state<app::Gui03Table>().eliteLayer.lock();
    ASSERT_TRUE(elite);
    auto icon = elite->getChildren().at(1); // after the veil
    auto button = std::dynamic_pointer_cast<host::MenuItem>(icon->getMember("iconButton"));
    ASSERT_TRUE(button);
    ASSERT_TRUE(driver.tapNode(*button)); // selects it: the detail card
    auto card = app->state<app::Gui03Table>().eliteCard.lock();
    ASSERT_TRUE(card);
    backend->advance(1.1);
    // The card's enter button takes the tap: no activity difficulty menu lies over it here.
    EXPECT_FALSE(card->getMember("difficultyMenu")->isVisible());
    // Each drop shows its icon on its frame, as the stage card's drops do.
    auto strip = card->getMember("dropStrip");
    ASSERT_TRUE(strip);
    ASSERT_FALSE(strip->getChildren().empty());
    for (const auto& cell : strip->getChildren()) {
        auto frame = cell->getMember("dropFrame");
        ASSERT_TRUE(frame);
        EXPECT_TRUE(frame->getChildByTag(ui::kIconTag));
    }
    ASSERT_TRUE(driver.tapNode(*card->getMember("fightButton")));
    ASSERT_TRUE(waitFor([this] { return showing("zhuzhanScene"); })) << dump();
    EXPECT_TRUE(logged("c=Mission&m=enterEssence&params={missionCode:300101}&k=***")) << bodies();
    // The support pick lists the entry's candidate over the map's area, whose chapters are shut.
    backend->frames(30);
    EXPECT_TRUE(driver.showsText("林间旅人"));
    auto pick = app::rootLayerOf(*app->director().runningScene());
    ASSERT_TRUE(pick);
    auto holder = pick->getChildByTag(app::kMapHolderTag);
    ASSERT_TRUE(holder);
    auto backdrop = holder->getChildByTag(app::kAreaLayerTag);
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop, app->state<app::CampaignMapState>().mapccb);
    EXPECT_FALSE(backdrop->getMember("chapterOverlay")->isVisible());
    EXPECT_FALSE(std::dynamic_pointer_cast<host::MenuItem>(backdrop->getMember("chapterButton1"))->isEnabled());
    const auto& tally = app->state<app::Gui06Table>();
    EXPECT_EQ(tally.fighterMoney, 120);
    EXPECT_EQ(tally.fighterExp, 60);
    EXPECT_EQ(tally.missionFightKey.size(), 16U) << tally.missionFightKey; // the key the entry handed out
    EXPECT_EQ(campaign::campaignProgress(*app).missionFriendCardInfo.size(), 2U);
    // Only the stage list's entry starts the fight clock: this elite fight, right after the login,
    // reports no seconds.
    EXPECT_FALSE(app->state<campaign::Gui04Table>().clock.fightTimes) << "the elite entry starts no fight clock";
}

TEST_F(WorldMapLoopback, AFailedClaimLeavesTheRewardUnclaimedAndClaimableAgain)
{
    // The answer waits until the test has seen the button wait for it (see below).
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server.onGame("Mission", "starBonus", [released](const devserver::GameRequest&, devserver::ServerContext&) {
        released.wait_for(std::chrono::seconds(10));
        return devserver::errorEnvelope(3102, "busy");
    });
    ASSERT_NO_FATAL_FAILURE(openMap());
    host::TestDriver driver(*backend);
    ASSERT_TRUE(driver.tapNode(*itemWithTag("TTmenuSelector03_StarReward", 101)));
    ASSERT_TRUE(waitFor([this] { return app->state<app::Gui03Table>().starPopup.lock() != nullptr; })) << dump();
    auto* claim2 = itemWithTag("TTmenuhomepageSelector03StarBonus", 2);
    ASSERT_TRUE(claim2 && claim2->isEnabled());
    const bool tapped = driver.tapNode(*claim2);
    const bool waiting = !claim2->isEnabled(); // waits for the answer
    release.set_value();
    ASSERT_TRUE(tapped);
    EXPECT_TRUE(waiting);
    ASSERT_TRUE(waitFor([this] { return logged("c=Mission&m=starBonus&params={configId:2}&k=***"); })) << bodies();
    ASSERT_TRUE(waitFor([claim2] { return claim2->isEnabled(); })) << dump();
    auto& root = *app->state<app::Gui03Table>().starPopup.lock()->getChildren().front();
    EXPECT_FALSE(root.getMember("claimedMark2")->isVisible());
    EXPECT_TRUE(root.getMember("unclaimedMark2")->isVisible());
    EXPECT_EQ(campaign::campaignProgress(*app).missionStarBonusInfo.size(), 1U);
}

TEST_F(WorldMapLoopback, AFailedChapterRequestGivesTheMapItsDragBack)
{
    // The answer waits until the test has seen the map without its drag; a loopback reply can
    // otherwise arrive within the tap's own frame.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server.onGame("Mission", "getInfoByGc", [released](const devserver::GameRequest&, devserver::ServerContext&) {
        released.wait_for(std::chrono::seconds(10));
        return devserver::errorEnvelope(1001, "no such chapter");
    });
    ASSERT_NO_FATAL_FAILURE(openMap());
    auto layer = std::dynamic_pointer_cast<host::Layer>(app::runningMapLayer(*app));
    ASSERT_TRUE(layer);
    host::TestDriver driver(*backend);
    const bool tapped = driver.tapNode(*itemWithTag("TTmenuSelector03_StarReward", 101));
    const bool dragOff = !layer->isTouchEnabled(); // no drag while the pop-up is asked for
    release.set_value();
    ASSERT_TRUE(tapped);
    EXPECT_TRUE(dragOff);
    ASSERT_TRUE(waitFor([this] { return logged("c=Mission&m=getInfoByGc&params={groupCode:2001}&k=***"); }))
        << bodies();
    ASSERT_TRUE(waitFor([&layer] { return layer->isTouchEnabled(); })) << dump();
    EXPECT_FALSE(app->state<app::Gui03Table>().starPopup.lock());
}

TEST_F(WorldMapLoopback, ADragFlagLeftFromAnEarlierVisitDoesNotBlockTheJumpToAChapter)
{
    app->modules().exec("gui03");
    app->state<app::Gui03Table>().isMoved = true; // the last touch of an earlier visit dragged the map
    ASSERT_NO_FATAL_FAILURE(openMap(200201));
    ASSERT_TRUE(waitFor([this] { return showing("stageScene"); })) << dump();
    EXPECT_EQ(app->state<app::CampaignLists>().curGkIndex, 2);
    // The stage list shows chapter 2's reached stages, newest first.
    ASSERT_TRUE(waitFor([this] { return !app->state<campaign::StageListState>().stageRows.empty(); })) << dump();
    EXPECT_EQ(app->state<campaign::StageListState>().stageRows.front().id, 200202);
}

// The scroll brings the newest chapter (2 here) to the height at which a new player's first
// chapter stands unscrolled, where the tutorial's hole over the first chapter lies.
TEST_F(WorldMapLoopback, TheScrollBringsTheNewestChapterWhereTheFirstStandsUnscrolled)
{
    ASSERT_NO_FATAL_FAILURE(openMap());
    auto map = area();
    backend->advance(1.6); // past the 0.5 s wait and the 1 s scroll
    const double target = app->state<app::Gui03Table>().mapposy;
    EXPECT_LT(target, 0);
    EXPECT_DOUBLE_EQ(map->getPosition().y, target);
    auto button = map->getMember("chapterButton2");
    const host::Vec2 centre =
        button->convertToWorldSpace({button->getContentSize().width / 2, button->getContentSize().height / 2});
    EXPECT_DOUBLE_EQ(centre.y, 275);
    auto first = map->getMember("chapterButton1");
    EXPECT_DOUBLE_EQ(first->getPosition().y / 2, 275); // the first chapter's height on the map at rest
}

TEST_F(WorldMapLoopback, TheDragMovesTheMapAndATapInTheSameTouchIsIgnored)
{
    ASSERT_NO_FATAL_FAILURE(openMap());
    backend->advance(1); // the first scroll to the newest chapter has ended
    auto map = area();
    const double before = map->getPosition().y;
    host::TestDriver driver(*backend);
    driver.drag({160, 200}, {160, 260}, 5);
    EXPECT_TRUE(app->state<app::Gui03Table>().isMoved);
    EXPECT_NE(map->getPosition().y, before);
    EXPECT_LE(map->getPosition().y, 0);
    EXPECT_EQ(app->state<app::Gui03Data>().finalMapY, map->getPosition().y);
    // A chapter tap after the drag does nothing; the next touch clears the flag.
    lines.clear();
    itemWithTag("TTmenuhomepageSelector03_001", 1)->activate();
    backend->frames(5);
    EXPECT_FALSE(showing("stageScene"));
    driver.tapAt({300, 20});
    EXPECT_FALSE(app->state<app::Gui03Table>().isMoved);
}

TEST_F(WorldMapLoopback, TheElitePurchaseSpendsGoldAndRaisesTheCount)
{
    ASSERT_NO_FATAL_FAILURE(openMap());
    host::TestDriver driver(*backend);
    ASSERT_TRUE(driver.tapHandler("TTmenuSelectorSwitchMissionType"));
    ASSERT_TRUE(waitFor([this] { return app->state<app::Gui03Table>().pageIndex == 2; })) << dump();
    auto layer = app::runningMapLayer(*app);
    EXPECT_TRUE(layer->getMember("eliteCountBox")->isVisible());
    EXPECT_EQ(labelOf(*layer, "eliteCountLabel"), "3");
    backend->advance(0.3);
    ASSERT_TRUE(driver.tapHandler("buyMissionEssenceChallengeNum"));
    backend->frames(1);
    ASSERT_TRUE(driver.showsText("是否花费20钻石购买一次精英挑战次数？"));
    auto ok = driver.findAll([](const host::Node& n) {
        const auto* menu = dynamic_cast<const host::Menu*>(n.getParent());
        return dynamic_cast<const host::MenuItem*>(&n) != nullptr && n.getTag() != 1 && menu != nullptr &&
               menu->touchPriority() == -132; // the purchase pop-up's confirm
    });
    ASSERT_EQ(ok.size(), 1U);
    ASSERT_TRUE(driver.tapNode(*ok.front()));
    ASSERT_TRUE(waitFor([this] { return logged("c=Mission&m=buyChapNum&params={type:2}&k=***"); })) << bodies();
    ASSERT_TRUE(waitFor([this, layer] { return labelOf(*layer, "eliteCountLabel") == "4"; })) << dump();
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->gold, 360);
    // Back to the normal page (the switch's 1 s lock over): the box goes, the chapters come back.
    backend->advance(1.1);
    ASSERT_TRUE(driver.tapHandler("TTmenuSelectorSwitchMissionType"));
    EXPECT_EQ(app->state<app::Gui03Table>().pageIndex, 1);
    EXPECT_FALSE(layer->getMember("eliteCountBox")->isVisible());
    EXPECT_TRUE(area()->getMember("chapterButton1")->isVisible());
}

TEST_F(WorldMapLoopback, ACardOfAThreeStarMissionSweepsItOnceAndOnlyThree)
{
    ASSERT_NO_FATAL_FAILURE(openMap());
    host::TestDriver driver(*backend);
    ASSERT_TRUE(driver.tapHandler("TTmenuSelectorSwitchMissionType"));
    ASSERT_TRUE(waitFor([this] { return app->state<app::Gui03Table>().pageIndex == 2; })) << dump();
    auto elite = app->state<app::Gui03Table>().eliteLayer.lock();
    ASSERT_TRUE(elite);
    auto iconButton = [&elite](int place) {
        for (const auto& icon : elite->getChildren()) {
            if (icon->getName() == "eliteIcon" + std::to_string(place)) {
                return std::dynamic_pointer_cast<host::MenuItem>(icon->getMember("iconButton"));
            }
        }
        return std::shared_ptr<host::MenuItem>();
    };
    auto sweepOf = [this] {
        auto card = app->state<app::Gui03Table>().eliteCard.lock();
        return card ? std::dynamic_pointer_cast<host::MenuItem>(card->getMember("sweepButton")) : nullptr;
    };
    // Mission 2 has no stars yet: its panel opens and its sweep refuses.
    ASSERT_TRUE(driver.tapNode(*iconButton(2)));
    backend->advance(0.6);
    ASSERT_TRUE(driver.tapNode(*sweepOf()));
    auto panel = app->state<app::Gui03Table>().buttonccb.lock();
    ASSERT_TRUE(panel);
    EXPECT_EQ(labelOf(*panel, "countLabel"), "5");
    backend->advance(0.6);
    ASSERT_TRUE(driver.tapNode(*panel->getMember("sweepOnce")));
    EXPECT_TRUE(driver.showsText("未通关，无法扫荡"));
    // Mission 1 has three: the sweep goes out and its reply leads towards the result screen.
    backend->advance(1.2);
    ASSERT_TRUE(driver.tapNode(*iconButton(1)));
    backend->advance(0.6);
    ASSERT_TRUE(driver.tapNode(*sweepOf()));
    panel = app->state<app::Gui03Table>().buttonccb.lock();
    ASSERT_TRUE(panel);
    backend->advance(0.6);
    ASSERT_TRUE(driver.tapNode(*panel->getMember("sweepOnce")));
    ASSERT_TRUE(waitFor([this] { return showing("overScene"); })) << dump();
    EXPECT_TRUE(logged("c=Mission&m=sweepEssence&params={missionCode:300101,friendId:0,tenFlag:0}&k=***")) << bodies();
    EXPECT_EQ(campaign::campaignProgress(*app).missionSweepNum, 4);
    EXPECT_TRUE(app->state<app::Gui03Table>().isSweepFinishToBack);
    const auto& tally = app->state<app::Gui06Table>();
    EXPECT_EQ(tally.fighterMoney, 320); // the waves' 120 and the end bonus's 200
    EXPECT_EQ(tally.fighterItem, std::vector<long long>{2});
    // The result screen counts the tally up and leads back to the map's elite page.
    host::NodePtr next;
    ASSERT_TRUE(waitFor([this, &next] {
        auto root = app::rootLayerOf(*app->director().runningScene());
        next = root ? root->getMember("continueButton") : nullptr;
        return next && next->isVisible();
    })) << dump();
    backend->frames(60);
    ASSERT_TRUE(driver.tapNode(*next));
    ASSERT_TRUE(waitFor([this] { return showing("mapScene") && app->state<app::Gui03Table>().pageIndex == 2; }))
        << dump();
}

// The map shows the guide step of the player's guide step, the guide's name first.
TEST_F(WorldMapLoopback, TheMapShowsTheGuideStepOfTheGuideStep)
{
    std::vector<std::pair<std::string, std::string>> shown;
    // The guide's own module first: loaded later, it would define its entry again over the stand-in.
    app->modules().exec("freshGuider");
    app->entries().define<ui::FreshGuider>(
        [&shown](const std::string& guide, const std::string& step, host::Node*) { shown.emplace_back(guide, step); });
    app->state<app::Win01bData>().playerInfo->guideStep = 5;
    openMap();
    ASSERT_FALSE(HasFatalFailure());
    // The map is built once its chapters are in; the step follows on that frame or a later one.
    EXPECT_TRUE(waitFor([&shown] {
        return std::find(shown.begin(), shown.end(),
                         std::pair<std::string, std::string>{"gongneng_yindao1", "bagview_4"}) != shown.end();
    })) << ::testing::PrintToString(shown);
}

// The campaign road of the stage list: a chapter tapped on the map opens its stage list, a cleared
// stage is swept (its result follows), the result's way back opens the list again, and the stage is
// entered with the fight clock running on to the support pick. The dev server receives each step.
TEST_F(WorldMapLoopback, AChapterOpensItsStageListWhereAStageIsSweptThenEnteredOnToTheSupportPick)
{
    ASSERT_NO_FATAL_FAILURE(openMap());
    host::TestDriver driver(*backend);
    server.clearLog();
    itemWithTag("TTmenuhomepageSelector03_001", 1)->activate();
    ASSERT_TRUE(waitFor([this] { return showing("stageScene"); })) << dump();
    auto* visit = campaign::stageVisit(*app);
    ASSERT_TRUE(waitFor([visit] { return visit != nullptr && visit->iconButtons.size() == 4; })) << dump();
    EXPECT_TRUE(logged("c=Mission&m=getInfoByGc&params={groupCode:2001}&k=***")) << bodies();
    // Stage 3 of the list (200102, three stars): its card, its sweep panel, one sweep.
    backend->advance(1.1); // the icons' touch lock of the automatic opening
    ASSERT_TRUE(driver.tapNode(*visit->iconButtons[2].lock()));
    auto card = visit->card.lock();
    ASSERT_TRUE(card);
    ASSERT_TRUE(driver.tapNode(*card->getMember(std::string(campaign::kCardSweep))));
    auto panel = app->state<app::Gui03Table>().buttonccb.lock();
    ASSERT_TRUE(panel) << dump();
    ASSERT_TRUE(driver.tapNode(*panel->getMember(std::string(campaign::kSweepOnce))));
    ASSERT_TRUE(waitFor([this] { return showing("overScene"); })) << dump();
    EXPECT_TRUE(logged("c=Mission&m=sweep&params={missionCode:200102,friendId:0,tenFlag:0}&k=***")) << bodies();
    const auto userId = server.context().state.session(app->state<app::Session>().playerKey)->userId;
    const auto progress = server.context().state.progress(userId);
    EXPECT_EQ(progress["campaign"]["missionSweepNum"], 4) << "the server spent a free sweep";
    EXPECT_EQ(progress["power"], 48 - 6) << "the role's stamina";
    EXPECT_EQ(campaign::campaignProgress(*app).missionSweepNum, 4);
    // The result's way back: the stage list again, with the swept stage's card open.
    campaign::openStageList(*app, "combatBack");
    ASSERT_TRUE(waitFor([this] { return showing("stageScene"); })) << dump();
    visit = campaign::stageVisit(*app);
    ASSERT_TRUE(waitFor([visit] { return visit != nullptr && visit->card.lock() != nullptr; })) << dump();
    EXPECT_EQ(app->state<campaign::StageListState>().selectedIconIndex, 3);
    // The card's enter button enters the stage.
    backend->advance(1.1);
    card = visit->card.lock();
    ASSERT_TRUE(driver.tapNode(*card->getMember(std::string(campaign::kCardEnter))));
    ASSERT_TRUE(waitFor([this] { return logged("c=Mission&m=enter&params={missionCode:200102}&k=***"); })) << bodies();
    auto& clock = app->state<campaign::Gui04Table>().clock;
    ASSERT_TRUE(waitFor([&clock] { return clock.fightTimes.has_value(); })) << dump();
    ASSERT_TRUE(waitFor([this] { return showing("zhuzhanScene"); })) << dump();
    EXPECT_EQ(app->state<app::Gui06Table>().missionFightKey.size(), 16U) << "the key of the server's open fight";
    EXPECT_EQ(campaign::campaignProgress(*app).missionFriendCardInfo.size(), 2U);
    const double end = clock.CombatEndTime;
    backend->advance(2.05);
    EXPECT_DOUBLE_EQ(clock.CombatEndTime, end + 2000) << "the fight clock runs through the support pick";
    // Nothing else reached the server on the way.
    std::vector<std::string> methods;
    for (const auto& e : server.logEntries()) {
        if (e.server == "game" && e.c == "Mission") {
            methods.push_back(e.m);
        }
    }
    EXPECT_EQ(methods, (std::vector<std::string>{"getInfoByGc", "sweep", "enter"}));
}

} // namespace
