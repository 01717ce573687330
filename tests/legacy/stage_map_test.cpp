// The earlier stage map (`win04b`) with the test's legacy client against the dev server's legacy
// world peer: the progress and gift flags it shows, the acts it lists and entering an act, which
// opens the support-player list (its request checked in the peer's log).

#include <gtest/gtest.h>

#include <tuple>

#include "app/data_modules.h"
#include "legacy/net/legacy_client.h"
#include "legacy/screens/stage_map.h"
#include "legacy/screens/support_list.h"
#include "screens/campaign/stage_map_tables.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"
#include "world_peer_fixture.h"

namespace {

class StageMap : public legacytest::WorldPeer {
protected:
    void SetUp() override
    {
        WorldPeer::SetUp();
        h.app().entries().define<ui::FreshGuider>(
            [this](const std::string&, const std::string& step, host::Node*) { guided.push_back(step); });
        h.app().modules().exec("win04b");
        // The mission table's rows (test values): stage 1 with four acts, stage 2 with two and
        // one elite act.
        h.app().modules().exec("repository");
        auto& repo = h.app().state<app::RepositoryState>().repository;
        for (const auto& [id, minLevel, cost] : {std::tuple{200101.0, 1.0, 5.0},
                                                 {200102.0, 3.0, 6.0},
                                                 {200103.0, 5.0, 7.0},
                                                 {200104.0, 7.0, 8.0},
                                                 {200201.0, 9.0, 9.0},
                                                 {200202.0, 11.0, 10.0},
                                                 {300201.0, 12.0, 12.0}}) {
            repo.RepositoryInsertData("Mission", {{"ID", id}, {"MinLv", minLevel}, {"Consume", cost}});
        }
    }

    // Logged in with the cards, at `level`, the progress at `progress` and gift masks.
    legacy::WorldPeerClient& loggedIn(std::int64_t level, std::int64_t progress, std::int64_t mask2 = 0)
    {
        auto& client = install();
        EXPECT_TRUE(pollUntil(client, [&] { return client.player()->cardMgr().getUnit(1.0) != nullptr; }));
        auto& basic = client.player()->basicInfo().unit();
        basic.set("Level", level);
        basic.set("Power", 50);
        basic.set("PackageCardMax", 100);
        auto* record = client.player()->mapMgr()->unit();
        record->recordmapId = progress;
        record->prizeMask2 = mask2;
        h.app().state<legacy::MapInfoSlot>().MAP_INFO = {
            {1, "map1", "stage1_"}, {3, "map2", "stage2_"}, {5, "map3", "stage3_"}};
        return client;
    }
    app::Win04bData& d() { return h.app().state<app::Win04bData>(); }
    std::size_t asked(std::string_view packet) const
    {
        std::size_t n = 0;
        for (auto& e : legacyLog()) {
            n += e.path == packet ? 1 : 0;
        }
        return n;
    }
    void tap(std::string_view handler, int tag = 0)
    {
        auto node = host::Node::create();
        node->setTag(tag);
        h.app().handlers().get(std::string(handler))(*node);
    }

    std::vector<std::string> guided;
};

TEST(StageMapFigures, GiftFlagsAndMissionCodes)
{
    struct Case {
        std::int64_t stage, mask1, mask2;
        bool claimed;
    };
    for (const Case c : {Case{1, 0, 1, true},
                         {1, 1, 0, false},
                         {2, 0, 2, true},
                         {31, 0, std::int64_t{1} << 30, true},
                         {31, 1, 0, false},
                         {32, 1, 0, true}, // 31 stages in the second mask, not 32
                         {32, 0, std::int64_t{1} << 31, false},
                         {33, 2, 0, true}}) {
        EXPECT_EQ(legacy::stageGiftClaimed(c.stage, c.mask1, c.mask2), c.claimed) << c.stage;
    }
    EXPECT_EQ(legacy::missionCode(2, 1, 1), 200101);
    EXPECT_EQ(legacy::missionCode(3, 12, 5), 301205);
    const std::vector<legacy::StageMapInfo> maps{{4, "", ""}, {8, "", ""}, {10, "", ""}};
    EXPECT_EQ(legacy::mapOfStage(maps, 1), 1);
    EXPECT_EQ(legacy::mapOfStage(maps, 4), 1);
    EXPECT_EQ(legacy::mapOfStage(maps, 5), 2);
    EXPECT_EQ(legacy::mapOfStage(maps, 10), 3);
    EXPECT_EQ(legacy::mapOfStage(maps, 11), 0);
}

TEST_F(StageMap, BackFromVictoryShowsTheCompletedStageWithItsGiftRowFirst)
{
    loggedIn(6, 200301);
    legacy::win04b_init(h.app(), true);
    EXPECT_EQ(d().currStage, 3);
    EXPECT_EQ(d().displayID, 200201);
    EXPECT_EQ(d().displayMap, 2);
    EXPECT_TRUE(legacy::stageComplete(h.app()));
    EXPECT_EQ(legacy::actCounter(h.app()), "2/2");
    EXPECT_EQ(legacy::actRowCount(h.app()), 3u);
    // The gift row enters nothing; row 2 is the newest act.
    legacy::tapActRow(h.app(), 1);
    h.frames(1);
    EXPECT_EQ(asked(legacy::kTeamListRequest), 0u);
    EXPECT_EQ(d().currScenes.at(2).ID, 200202);
    // In elite mode row 1 is the stage's elite act (level 12 asked of a level 6 player).
    tap(legacy::kEliteModeHandler);
    EXPECT_EQ(legacy::actRowCount(h.app()), 1u);
    legacy::tapActRow(h.app(), 1);
    EXPECT_EQ(h.countLines("tip: 等级不足"), 1u);
}

TEST_F(StageMap, NewestReachedActOfTheCurrentStageIsNotComplete)
{
    loggedIn(6, 200202);
    legacy::win04b_init(h.app());
    EXPECT_EQ(d().displayID, 200202);
    EXPECT_FALSE(legacy::stageComplete(h.app()));
    EXPECT_EQ(legacy::actCounter(h.app()), "1/2");
    EXPECT_EQ(legacy::actRowCount(h.app()), 2u);
    // A stage button shows that stage's reached acts; the map buttons stop at the ends.
    tap(legacy::kStageButtonHandler, 1);
    EXPECT_EQ(d().displayID, 200101);
    EXPECT_TRUE(legacy::stageComplete(h.app()));
    EXPECT_EQ(legacy::actCounter(h.app()), "4/4");
    tap(legacy::kPreviousMapHandler);
    EXPECT_EQ(d().displayMap, 1);
    for (int i = 0; i < 3; ++i) {
        tap(legacy::kNextMapHandler);
    }
    EXPECT_EQ(d().displayMap, 3);
    tap(legacy::kEliteModeHandler);
    EXPECT_EQ(d().mapType, legacy::kEliteMode);
    tap(legacy::kNormalModeHandler);
    EXPECT_EQ(d().mapType, legacy::kNormalMode);
}

TEST_F(StageMap, EnteringAnActChecksLevelPowerAndCardSpaceThenAsksForSupport)
{
    auto& client = loggedIn(6, 200202);
    legacy::win04b_init(h.app());
    const auto held = static_cast<std::int64_t>(client.player()->cardMgr().units().size());
    auto& basic = client.player()->basicInfo().unit();
    struct Case {
        std::int64_t level, power, space;
        const char* tip;
    };
    // Act 200201 asks level 9 and 9 power.
    for (const Case c : {Case{8, 9, held + 1, "tip: 等级不足"},
                         {9, 8, held + 1, "tip: 行动力不足"},
                         {9, 9, held, "tip: 包裹空间不足"}}) {
        basic.set("Level", c.level);
        basic.set("Power", c.power);
        basic.set("PackageCardMax", c.space);
        const auto before = h.countLines(c.tip);
        legacy::tapActRow(h.app(), 2);
        EXPECT_EQ(h.countLines(c.tip), before + 1) << c.tip;
    }
    h.frames(1);
    EXPECT_EQ(asked(legacy::kTeamListRequest), 0u);
    // Equal values are accepted: the support list opens for the act and asks the peer.
    basic.set("Level", 9);
    basic.set("Power", 9);
    basic.set("PackageCardMax", held + 1);
    legacy::tapActRow(h.app(), 2);
    EXPECT_TRUE(pollUntil(client, [&] { return asked(legacy::kTeamListRequest) == 1; }));
    EXPECT_EQ(legacy::supportListState(h.app()).win03a_sceneData->ID, 200201);
    EXPECT_TRUE(pollUntil(client, [&] { return legacy::supportListState(h.app()).supportList.size() == 2; }));
}

TEST_F(StageMap, TutorialLevelsSetTheBackFlagAndAskForTheOpeningStep)
{
    loggedIn(4, 200201);
    legacy::win04b_init(h.app());
    EXPECT_TRUE(d().isCombatBack); // stage 1's gift is not claimed
    EXPECT_EQ(d().displayID, 200101);
    EXPECT_EQ(guided, std::vector<std::string>{"SceneTable.homeScene.libao1_level4.gd"});
    auto* record = legacy::legacyPlayer(h.app(), "test")->mapMgr()->unit();
    record->prizeMask2 = 1;
    legacy::win04b_init(h.app());
    EXPECT_FALSE(d().isCombatBack);
    EXPECT_EQ(d().displayID, 200201);
    EXPECT_EQ(guided.back(), "SceneTable.homeScene.diyimu_level4.gd");
}

TEST_F(StageMap, WithoutTheMapListOrAClientTheOpeningStopsWithATrace)
{
    legacy::win04b_init(h.app());
    EXPECT_EQ(h.countLines("win04b_init: g_client does not exist in this client; stopped"), 1u);
    loggedIn(6, 200202);
    h.app().state<legacy::MapInfoSlot>().MAP_INFO.clear();
    legacy::win04b_init(h.app());
    EXPECT_EQ(h.countLines("win04b_init: MAP_INFO is defined nowhere; stopped"), 1u);
    tap(legacy::kClaimGiftHandler);
    EXPECT_EQ(h.countLines("menuhomepageSelector04_30: mapMgr.sendClaimStagePrize is defined nowhere; stopped"), 1u);
    EXPECT_TRUE(guided.empty());
}

} // namespace
