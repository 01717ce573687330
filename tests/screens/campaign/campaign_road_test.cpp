// The campaign screens of this module in a row against the dev server on loopback: the activity
// board's entry, the support pick, the line-up and its launch, then (as the battle's result reply
// leaves it) the friend offer with its two requests, the result screen and the way back; a stage
// fought from the support pick through the whole battle to its result reply, the result screens
// and home; and from the start-up, home's map button to the world map.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/data_modules.h"
#include "app/entry_points.h"
#include "app/loopback_test_support.h"
#include "app/startup_entries.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_registry.h"
#include "app/win01b_data.h"
#include "host/backend/headless/test_driver.h"
#include "devserver/object_literal.h"
#include "host/engine/director.h"
#include "screens/campaign/activity_board.h"
#include "screens/campaign/area_map.h"
#include "screens/campaign/campaign_globals.h"
#include "screens/campaign/lineup_launch.h"
#include "screens/campaign/mission_results.h"
#include "screens/campaign/stage_detail.h"
#include "screens/campaign/stage_list.h"
#include "screens/campaign/fight_handover.h"
#include "screens/campaign/support_pick.h"
#include "screens/campaign/world_map.h"
#include "screens/combat/combat_screen.h"
#include "screens/combat/load_flash.h"
#include "screens/login/login_test_support.h"
#include "screens/campaign/campaign_state.h"

namespace {

// The stage list's entry of a campaign stage (its screen is another module's): the dev server
// opens the fight and issues its key.
struct EnterStage {
    static constexpr app::RequestCode code{22, 1};
    struct Reply {
        static constexpr std::string_view kJsonName = "missionEnter";
        std::string missionFightKey;
        nlohmann::json extra = nlohmann::json::object();
        template <class Self, class V>
        static void visit(Self& s, V& v)
        {
            v.require("missionFightKey");
            v("missionFightKey", s.missionFightKey);
        }
    };
    long long missionCode = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Mission", "enter", app::Params().number("missionCode", missionCode));
    }
};

class CampaignRoad : public apptest::LoopbackTest {
protected:
    void SetUp() override
    {
        LoopbackTest::SetUp();
        for (const char* module : {"scene", "translate", "repository", "win01b", "utils", "AnalyticsTracker",
                                   "gui_mission_activity", "gui05", "gui06", "gui07"}) {
            app->modules().exec(module);
        }
        // Loaded tables start the game (the account screen without a saved account); this scene must stay.
        app->entries().define<app::EnterGameScene>([] {});
        auto& repo = app->state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        ASSERT_TRUE(backend->runUntil([&repo] { return repo.loadFinished(); }, 500));
        ASSERT_NO_FATAL_FAILURE(finishModuleLoader());
        data::PlayerInfo p;
        p.userId = 10001;
        p.userId_Str = "10001";
        p.level = 12; // as the dev server's player record has it
        p.power = 50;
        p.powerMax = 60;
        p.friendMax = 5;
        p.cardsLimit = 50;
        p.bagsLimit = 50;
        auto& store = app->state<app::Win01bData>();
        auto& progress = campaign::campaignProgress(*app);
        store.playerInfo = p;
        data::LineupCard card;
        card.id = 1;
        card.cardCode = 4004001;
        card.hp = 100;
        card.attack = 50;
        card.speed = 30;
        card.rankMap["a"] = 1;
        store.playerHoldFateCardInfo["a"][1] = card;
        auto& fight = campaign::handover(*app);
        fight.missionActivityInfo = {campaign::ActivityRecord{.code = 400001}};
        progress.missionChapNum["6"] = data::MissionPool{.sysNum = 2};
    }

    std::string running() const { return app->director().runningScene()->getName(); }
    bool reach(const std::string& key)
    {
        return waitFor([this, key] { return app->director().runningScene()->getName() == key; });
    }
    // The first node under the running scene that holds the member, tapped.
    bool tapMember(const std::string& name)
    {
        host::NodePtr found;
        host::forEachDescendant(*app->director().runningScene(), [&](host::Node& n) {
            if (!found) {
                found = n.getMember(name);
            }
        });
        backend->frames(60); // past the switch's touch lock
        return found && host::TestDriver(*backend).tapNode(*found);
    }
    // The params of the last request of a Mission method as the dev server received them.
    nlohmann::json sentParams(const std::string& m) const
    {
        nlohmann::json found;
        for (const auto& entry : server.logEntries()) {
            const auto from = entry.body.find("params=");
            const auto to = entry.body.find("&k=");
            if (entry.c == "Mission" && entry.m == m && from != std::string::npos && to != std::string::npos) {
                if (auto parsed = devserver::parseObjectLiteral(entry.body.substr(from + 7, to - from - 7))) {
                    found = parsed.value();
                }
            }
        }
        return found;
    }
    int replyCode(const std::string& m) const
    {
        int code = -1;
        for (const auto& entry : server.logEntries()) {
            if (entry.c == "Mission" && entry.m == m) {
                code = entry.code;
            }
        }
        return code;
    }
    bool sent(const std::string& body) const
    {
        for (const auto& e : server.logEntries()) {
            if (e.body == body) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(CampaignRoad, BoardSupportLineupLaunchResultAndBack)
{
    logIn();
    app::switchScene(*app, "missionActivityScene");
    ASSERT_TRUE(reach("missionActivityScene")) << running() << dump();
    app::send(*app, campaign::EnterActivity{400001});
    ASSERT_TRUE(reach("zhuzhanScene")) << dump();
    EXPECT_TRUE(sent("c=Mission&m=enterActivity&params={missionCode:400001}&k=***"));

    // Row 3: a player who is not a friend yet.
    host::NodePtr third;
    int rows = 0;
    host::forEachDescendant(*app->director().runningScene(), [&](host::Node& n) {
        if (auto button = n.getMember("pickButton")) {
            if (++rows == 3) {
                third = button;
            }
        }
    });
    ASSERT_TRUE(third) << rows;
    backend->frames(60);
    ASSERT_TRUE(host::TestDriver(*backend).tapNode(*third));
    ASSERT_TRUE(reach("fighterScene")) << running() << dump();
    auto& fight = campaign::handover(*app);
    EXPECT_EQ(fight.gui05Data.friendId, "30003");
    EXPECT_EQ(fight.rank, "a");
    // The battle itself is another test's: its loading screen stands still here.
    app->state<app::ScreenRegistry>().setInit("LoadFlashScene", [](app::App&, host::Scene&) {});
    ASSERT_TRUE(tapMember("fightButton"));
    ASSERT_TRUE(waitFor([this] { return app->state<campaign::LaunchState>().launched; })) << dump();
    EXPECT_EQ((*fight.gArmyMgr.rank("a"))[1].id, "1");

    // The battle's result reply (the battle's own part) hands over here.
    campaign::gui06Table(*app).combatStar = 2;
    campaign::campaignProgress(*app).NowLevel = app->state<app::Win01bData>().playerInfo->level; // no level rise
    campaign::showFightResult(*app);
    ASSERT_TRUE(reach("overfriendScene")) << dump();
    ASSERT_TRUE(tapMember("sendButton"));
    ASSERT_TRUE(reach("overScene")) << dump();
    EXPECT_TRUE(sent("c=Friend&m=friendList&params={}&k=***"));
    EXPECT_TRUE(sent("c=Friend&m=request&params={friendName:'路人甲'}&k=***"));

    ASSERT_TRUE(waitFor([this] {
        auto root = app::rootLayerOf(*app->director().runningScene());
        auto button = root ? root->getMember("continueButton") : nullptr;
        return button && button->isVisible();
    }));
    // No level rise: the replies on the way may have brought the server's level.
    campaign::campaignProgress(*app).NowLevel = app->state<app::Win01bData>().playerInfo->level;
    ASSERT_TRUE(tapMember("continueButton"));
    ASSERT_TRUE(reach("missionActivityScene")) << running() << dump();
    EXPECT_FALSE(fight.combatAlive);
}

TEST_F(CampaignRoad, AStageFoughtFromTheSupportPickThroughTheBattleToTheResultAndHome)
{
    constexpr long long kMission = 200102; // two waves
    for (const char* module : {"combatProcedure", "LoadFlash", "gui0701", "gui0703"}) {
        app->modules().exec(module);
    }
    logIn();
    // The stage list answers the entry (its screen stands in); home stands in as its scene.
    app->state<app::SceneTable>().set("stageScene", app->director().runningScene());
    app->state<app::ScreenRegistry>().setInit("homeScene", [](app::App&, host::Scene&) {});
    auto& store = app->state<app::Win01bData>();
    auto& p = *store.playerInfo;
    auto& progress = campaign::campaignProgress(*app);
    p.level = 11; // one below the dev server's record, which the result reply brings
    p.exp = 340;
    store.playerHoldFateCardInfo.clear();
    const auto& repo = app->state<app::RepositoryState>().repository;
    for (long long slot : {1, 2}) {
        data::LineupCard card;
        card.id = slot;
        card.cardCode = slot == 1 ? 4004001 : 4004101;
        const data::Record* row = repo.find("Card", static_cast<double>(card.cardCode));
        ASSERT_NE(row, nullptr);
        card.hp = 100000;
        card.attack = 5000;
        card.speed = row->numberOr("baseSpeed", 0);
        card.rankMap["a"] = slot;
        store.playerHoldFateCardInfo["a"][slot] = card;
    }
    store.isautoFight = true; // automatic shots
    auto& g = campaign::globals(*app);
    g.activityAble = 0;
    g.curGkID = kMission;
    data::SupportCandidate friendCard;
    friendCard.friendId = "20001";
    friendCard.friendName = "老朋友";
    friendCard.friendLvl = 15;
    friendCard.cardCode = 4004001;
    friendCard.lvl = 9;
    friendCard.attack = 420;
    friendCard.friendFlag = true;
    data::SupportCandidate npc = friendCard;
    npc.friendId = "npc1";
    npc.npcFlag = true;
    npc.friendFlag = false;
    app->state<app::SceneFuc>().on<EnterStage>([this, friendCard, npc](const EnterStage::Reply& reply) {
        campaign::enterSupportPick(*app, {.missionFightKey = reply.missionFightKey, .candidates = {friendCard, npc}});
    });
    app::send(*app, EnterStage{kMission});
    ASSERT_TRUE(reach("zhuzhanScene")) << running() << dump();

    ASSERT_TRUE(tapMember("pickButton")); // row 1: the friend
    ASSERT_TRUE(reach("fighterScene")) << running() << dump();
    auto& fight = campaign::handover(*app);
    EXPECT_EQ(fight.gui05Data.friendId, "20001");
    ASSERT_TRUE(tapMember("fightButton"));
    ASSERT_TRUE(reach("LoadFlashScene")) << running() << dump();
    auto& inputs = app->state<app::BattleInputs>();
    EXPECT_EQ(&inputs.prep(), static_cast<combat::BattlePreparation*>(&campaign::gui06Table(*app)));
    ASSERT_EQ(inputs.army.rank("a")->size(), 2u) << "the fighting cards of line-up a, by their slots";
    EXPECT_EQ((*inputs.army.rank("a"))[1].position, 2);

    // The whole battle with automatic shots; the coins collect themselves.
    auto& results = app->state<app::BattleResults>();
    ASSERT_TRUE(backend->runUntil([&results] { return results.replies == 1; }, 60000)) << running() << dump();
    const nlohmann::json finish = sentParams("finish");
    EXPECT_EQ(finish.value("missionCode", 0LL), kMission);
    EXPECT_EQ(finish.value("friendId", ""), "20001");
    EXPECT_EQ(finish.value("rank", ""), "a");
    const auto& tally = campaign::gui06Table(*app);
    EXPECT_GE(tally.combatStar, 1);
    EXPECT_LE(tally.combatStar, 3);
    EXPECT_EQ(finish.value("star", 0), tally.combatStar) << "the battle's stars are the tally's";
    EXPECT_EQ(finish.value("missionFightKey", ""), "***"); // masked in the log
    EXPECT_EQ(replyCode("finish"), 0) << "the server took the key it issued";

    // The reply: the figures from before it, the new ones, the end bonus in the tally.
    EXPECT_EQ(progress.NowExp, 340);
    EXPECT_EQ(progress.NowLevel, 11);
    EXPECT_EQ(progress.NowPower, 50);
    EXPECT_EQ(store.playerInfo->exp, 470) << "the stage's 70 and its drops' 60";
    EXPECT_EQ(store.playerInfo->level, 12);
    EXPECT_EQ(store.missionInfo, 200202) << "the campaign's newest open stage, not the stage fought";
    EXPECT_EQ(progress.missionEndBonusInfo.size(), 1u);
    EXPECT_EQ(tally.fighterMoney, 100);

    // A friend's card: the plain result screen, then the level-up screen and home.
    ASSERT_TRUE(reach("overScene")) << running() << dump();
    ASSERT_TRUE(waitFor([this] {
        auto root = app::rootLayerOf(*app->director().runningScene());
        auto button = root ? root->getMember("continueButton") : nullptr;
        return button && button->isVisible();
    })) << dump();
    ASSERT_TRUE(tapMember("continueButton"));
    ASSERT_TRUE(reach("levelupScene")) << running() << dump();
    EXPECT_TRUE(fight.combatAlive) << "the level-up screen ends the battle state";
    ASSERT_TRUE(tapMember("homeButton"));
    ASSERT_TRUE(reach("homeScene")) << running() << dump();
    EXPECT_FALSE(fight.combatAlive);
}

// From the start-up: the account's home, then its map button.
struct HomeToMap : logintest::LoginLoopbackTest {
    // Taps chapter 1 on the world map (the last visible chapter button of tag 1).
    void tapFirstChapter()
    {
        host::Node* chapter = nullptr;
        for (const auto& n : driver->findAll([](const host::Node& node) {
                 const auto* item = dynamic_cast<const host::MenuItem*>(&node);
                 return item != nullptr && item->handlerName() == "TTmenuhomepageSelector03_001" &&
                        node.getTag() == 1 && node.isVisibleInTree();
             })) {
            chapter = n.get();
        }
        ASSERT_NE(chapter, nullptr) << driver->listNodes();
        ASSERT_TRUE(driver->tapNode(*chapter));
    }
    std::string running() const { return app->director().runningScene()->getName(); }
    bool reach(const std::string& key)
    {
        return waitFor([this, key] { return running() == key; });
    }
    // The first node under the running scene holding the member, tapped past the switch's lock.
    bool tapMember(const std::string& name)
    {
        backend->advance(1.1);
        host::NodePtr found;
        host::forEachDescendant(*app->director().runningScene(), [&](host::Node& n) {
            if (!found && n.isVisibleInTree()) {
                found = n.getMember(name);
            }
        });
        return found && driver->tapNode(*found);
    }
    // The area map under the running stage list's map holder, or null.
    host::NodePtr stageListMap() const
    {
        auto root = app::rootLayerOf(*app->director().runningScene());
        auto holder = root ? root->getMember(std::string(campaign::kMapHolder)) : nullptr;
        return holder ? holder->getChildByTag(app::kAreaLayerTag) : nullptr;
    }
    // Home's map button, the first chapter's stage list, the third stage's card, its entry and
    // the support pick's first row: the line-up of that stage.
    void walkToLineup()
    {
        backend->advance(1.0);
        ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_12")) << driver->listNodes();
        ASSERT_TRUE(reach("mapScene")) << running() << dump();
        ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0 && app::runningMapLayer(*app); })) << dump();
        backend->advance(1.1);
        ASSERT_NO_FATAL_FAILURE(tapFirstChapter());
        ASSERT_TRUE(reach("stageScene")) << running() << dump();
        auto* visit = campaign::stageVisit(*app);
        ASSERT_TRUE(waitFor([&visit, this] {
            visit = campaign::stageVisit(*app);
            return visit != nullptr && visit->iconButtons.size() >= 3 && visit->card.lock() != nullptr;
        })) << dump();
        EXPECT_TRUE(stageListMap()) << "the first visit shows the area map";
        backend->advance(1.1); // the icons' lock after the automatic opening
        ASSERT_TRUE(driver->tapNode(*visit->iconButtons[2].lock()));
        auto card = visit->card.lock();
        ASSERT_TRUE(card);
        backend->advance(1.1);
        ASSERT_TRUE(driver->tapNode(*card->getMember(std::string(campaign::kCardEnter))));
        ASSERT_TRUE(reach("zhuzhanScene")) << running() << dump();
        ASSERT_TRUE(tapMember("pickButton")); // row 1
        ASSERT_TRUE(reach("fighterScene")) << running() << dump();
    }
};

TEST_F(HomeToMap, TheMapButtonOfHomeOpensTheWorldMap)
{
    startAtHome();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
    backend->advance(1.0); // the switch's touch lock
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_12")) << driver->listNodes();
    ASSERT_TRUE(waitFor([this] { return app->director().runningScene()->getName() == "mapScene"; }))
        << app->director().runningScene()->getName() << dump();
    // The map asks for its star chests (31010) on entry.
    ASSERT_TRUE(waitFor([this] { return requests("starBonusInfo") == 1 && app->http().pending() == 0; })) << dump();
    EXPECT_EQ(app->state<app::Gui03Table>().pageIndex, 1);
    EXPECT_TRUE(app::runningMapLayer(*app));
}

// The way back: the stage list's back button leads to the map, the map's back button and the
// bottom bar's home button lead home.
TEST_F(HomeToMap, TheStageListAndTheMapLeadBackHome)
{
    startAtHome();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
    const auto running = [this] { return app->director().runningScene()->getName(); };
    const auto reach = [this, &running](const std::string& key) {
        return waitFor([this, &running, key] { return running() == key && app->http().pending() == 0; });
    };
    const auto openMap = [&] {
        backend->advance(1.1);
        ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_12")) << driver->listNodes();
        ASSERT_TRUE(reach("mapScene")) << running() << dump();
        ASSERT_TRUE(waitFor([this] { return app::runningMapLayer(*app) != nullptr; })) << dump();
        backend->advance(1.1);
    };
    ASSERT_NO_FATAL_FAILURE(openMap());
    ASSERT_NO_FATAL_FAILURE(tapFirstChapter());
    ASSERT_TRUE(reach("stageScene")) << running() << dump();
    backend->advance(1.1);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_13")) << driver->listNodes();
    ASSERT_TRUE(reach("mapScene")) << running() << dump();
    backend->advance(1.1);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_13")) << driver->listNodes();
    ASSERT_TRUE(reach("homeScene")) << running() << dump();

    ASSERT_NO_FATAL_FAILURE(openMap());
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_01")) << driver->listNodes();
    ASSERT_TRUE(reach("homeScene")) << running() << dump();
}

// The main road from the start-up: the seeded account logs in to home, opens the world map, its
// first chapter's stage list and a stage's card, enters it, picks the friend's card, launches its
// line-up into the whole battle with automatic shots, and comes home through the result and
// level-up screens; every game request of the road is checked where the dev server took it.
TEST_F(HomeToMap, TheMainRoadFromLoginThroughAStagesBattleBackHome)
{
    constexpr long long kMission = 200102; // the third stage of chapter 1, two waves
    startAtHome();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
    server.clearLog();
    ASSERT_NO_FATAL_FAILURE(walkToLineup());
    const std::string friendId = campaign::handover(*app).gui05Data.friendId;
    EXPECT_FALSE(friendId.empty());
    // Cards strong enough that the automatic shots win both waves; the local level one below the
    // server's record, so that the result brings a level rise.
    auto& store = app->state<app::Win01bData>();
    for (auto& [letter, cards] : store.playerHoldFateCardInfo) {
        for (auto& [id, c] : cards) {
            c.hp = 100000;
            c.attack = 5000;
        }
    }
    const long long level = store.playerInfo->level;
    store.playerInfo->level = level - 1;
    store.isautoFight = true;
    ASSERT_TRUE(tapMember("fightButton"));
    ASSERT_TRUE(reach("LoadFlashScene")) << running() << dump();
    ASSERT_TRUE(reach("combatScene")) << running() << dump();
    const double battleStart = backend->clock().seconds();
    auto& results = app->state<app::BattleResults>();
    ASSERT_TRUE(backend->runUntil([&results] { return results.replies == 1; }, 60000)) << running() << dump();
    const double battleSeconds = backend->clock().seconds() - battleStart;

    // The result screens, the level-up screen, home.
    ASSERT_TRUE(waitFor([this] {
        return running() == "overScene" || running() == "overfriendScene" || running() == "rewardScene";
    })) << running()
        << dump();
    for (int screen = 0; screen < 3 && running() != "levelupScene"; ++screen) {
        const std::string at = running();
        ASSERT_TRUE(waitFor([this, &at] {
            auto root = app::rootLayerOf(*app->director().runningScene());
            for (const char* name : {"continueButton", "skipButton"}) {
                if (auto b = root ? root->getMember(name) : nullptr; b && b->isVisibleInTree()) {
                    return true;
                }
            }
            return running() != at;
        })) << at
            << dump();
        if (running() == at) {
            ASSERT_TRUE(tapMember("continueButton") || tapMember("skipButton")) << at;
            ASSERT_TRUE(waitFor([this, &at] { return running() != at; })) << at << dump();
        }
    }
    ASSERT_TRUE(reach("levelupScene")) << running() << dump();
    EXPECT_EQ(store.playerInfo->level, level);
    ASSERT_TRUE(tapMember("homeButton"));
    ASSERT_TRUE(reach("homeScene")) << running() << dump();

    // The game server saw the road's Mission requests in order, each as the client built it.
    std::vector<std::string> methods;
    for (const auto& e : server.logEntries()) {
        if (e.server == "game" && e.c == "Mission") {
            methods.push_back(e.m);
            EXPECT_EQ(e.code, 0) << e.m << ": " << e.body;
        }
    }
    // The map asks for its star chests on entry, the stage list for the chapter's records.
    EXPECT_EQ(methods, (std::vector<std::string>{"starBonusInfo", "getInfoByGc", "enter", "finish"}));
    EXPECT_EQ(lastBody("enter"), "c=Mission&m=enter&params={missionCode:" + std::to_string(kMission) + "}&k=***");
    const std::string finish = lastBody("finish");
    const auto from = finish.find("params=");
    const auto to = finish.find("&k=");
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << finish;
    auto params = devserver::parseObjectLiteral(finish.substr(from + 7, to - from - 7));
    ASSERT_TRUE(params.ok()) << finish;
    const nlohmann::json& p = params.value();
    EXPECT_EQ(p.value("missionCode", 0LL), kMission);
    EXPECT_EQ(p.value("friendId", ""), friendId);
    EXPECT_EQ(p.value("rank", ""), "a");
    EXPECT_EQ(p.value("star", 0), campaign::gui06Table(*app).combatStar);
    EXPECT_EQ(p.value("missionFightKey", ""), "***"); // masked in the log; the server took the one it issued
    // The stage list's ticker counted the battle's whole seconds: two waves take more than five; the
    // ticker keeps the phase of the entry, so its first second may end early, and the game ran on
    // while the reply came (how long depends on the machine).
    EXPECT_GT(p.value("costTime", -1LL), 5) << battleSeconds;
    EXPECT_LE(p.value("costTime", -1LL), static_cast<long long>(battleSeconds) + 1) << battleSeconds;
}

// After a battle without a level rise the result screen's continue leads back to the stage list,
// which shows its area map again (the map node the line-up held comes back under its holder).
TEST_F(HomeToMap, TheStageListShowsItsMapAgainAfterABattle)
{
    startAtHome();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
    ASSERT_NO_FATAL_FAILURE(walkToLineup());
    // The battle is the road test's: its loading screen stands still here.
    app->state<app::ScreenRegistry>().setInit("LoadFlashScene", [](app::App&, host::Scene&) {});
    ASSERT_TRUE(tapMember("fightButton"));
    ASSERT_TRUE(waitFor([this] { return app->state<campaign::LaunchState>().launched; })) << dump();
    // The line-up's backdrop, its chapter buttons disabled, goes with the line-up: kept, the world
    // map would show it after the battle with chapters that take no tap.
    ASSERT_TRUE(reach("LoadFlashScene")) << running() << dump();
    EXPECT_FALSE(app->state<app::CampaignMapState>().mapccb);

    // The result reply's hand-over: no level rise, a friend's support card (no friend offer).
    auto& store = app->state<app::Win01bData>();
    campaign::gui06Table(*app).combatStar = 2;
    auto& progress = campaign::campaignProgress(*app);
    progress.NowLevel = store.playerInfo->level;
    for (auto& candidate : progress.missionFriendCardInfo) {
        candidate.friendFlag = true;
        candidate.npcFlag = false;
    }
    store.missionInfo = 200102;
    campaign::showFightResult(*app);
    ASSERT_TRUE(reach("overScene")) << running() << dump();
    ASSERT_TRUE(waitFor([this] {
        auto root = app::rootLayerOf(*app->director().runningScene());
        auto button = root ? root->getMember("continueButton") : nullptr;
        return button && button->isVisible();
    })) << dump();
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector07_033")) << driver->listNodes();
    ASSERT_TRUE(reach("stageScene")) << running() << dump();
    ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0 && campaign::stageVisit(*app) != nullptr; }))
        << dump();
    auto map = stageListMap();
    ASSERT_TRUE(map) << "the stage list's holder holds no area map";
    EXPECT_TRUE(map->isVisibleInTree());
    EXPECT_EQ(map.get(), app->state<app::CampaignMapState>().mapccb.get());
}

} // namespace
