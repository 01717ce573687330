// The earlier stage map (`win04b`) with the test's legacy client against the dev server's legacy
// world peer: the progress and gift flags it shows, the acts it lists and entering an act, which
// opens the support-player list (its request checked in the peer's log).

#include <gtest/gtest.h>

#include <tuple>

#include "app/data_modules.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "devserver/frame.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/progress_timer.h"
#include "host/engine/rich_text.h"
#include "host/engine/table_view.h"
#include "host/net/byte_stream.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packet_names.h"
#include "legacy/screens/stage_map.h"
#include "legacy/screens/old_lineup.h"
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
        h.app().state<legacy::MapInfoSlot>().MAP_INFO = maps;
        return client;
    }
    // The map list of the tests: the earlier logic tests' one, or the screen's four stages a map.
    std::vector<legacy::StageMapInfo> maps{{1, "map1", "stage1_"}, {3, "map2", "stage2_"}, {5, "map3", "stage3_"}};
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
    EXPECT_EQ(h.countLines("tip: {cr/等级不足}"), 1u);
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
    for (const Case c : {Case{8, 9, held + 1, "tip: {cr/等级不足}"},
                         {9, 8, held + 1, "tip: {cr/行动力不足}"},
                         {9, 9, held, "tip: {cr/包裹空间不足}"}}) {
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
    // Nothing displayed: the claim names stage 0, which the peer refuses; no gift bit is set.
    auto& client = *static_cast<legacy::WorldPeerClient*>(legacy::legacyClient(h.app()));
    tap(legacy::kClaimGiftHandler);
    EXPECT_TRUE(pollUntil(
        client, [&] { return h.countLines("claimPrizeCallback: the world refused the request (result 1)") == 1; }));
    EXPECT_EQ(client.player()->mapMgr()->unit()->prizeMask2, 0);
    EXPECT_TRUE(guided.empty());
}

TEST_F(StageMap, AClaimedGiftAtLevelFourOrFiveOpensTheOldLineup)
{
    for (const std::int64_t level : {4, 5}) {
        loggedIn(level, 200201);
        h.app().director().pushScene(host::Scene::create());
        h.frames(1);
        legacy::claimPrizeCallback(h.app(), 0);
        for (int i = 0; i < 20 && h.app().director().runningScene()->getName() != "zhengrongScene"; ++i) {
            h.advance(0.1);
        }
        EXPECT_EQ(h.app().director().runningScene()->getName(), "zhengrongScene") << level;
        EXPECT_EQ(legacy::win07bData(h.app()).touchButtonIndex, 1) << level;
    }
}

// The screen itself: `qujingScene` reached through the scene switch, its layout bound and filled
// from the client's progress, the gift claimed at the dev server's legacy peer.
class StageMapScreen : public StageMap {
protected:
    void SetUp() override
    {
        StageMap::SetUp();
        maps = {{4, "map1", "stage1_"}, {8, "map2", "stage2_"}, {12, "map3", "stage3_"}};
        auto& repo = h.app().state<app::RepositoryState>().repository;
        repo.RepositoryInsertData("Mission", {{"ID", 200201.0},
                                              {"MinLv", 9.0},
                                              {"Consume", 9.0},
                                              {"MuName", std::string("1")},
                                              {"MapName", std::string("幽暗森林")},
                                              {"GiftEXP", 120.0},
                                              {"GiftMoney", 3000.0},
                                              {"GiftID", 7.0}});
        repo.RepositoryInsertData("Mission", {{"ID", 200202.0},
                                              {"MinLv", 11.0},
                                              {"Consume", 10.0},
                                              {"MuName", std::string("2")},
                                              {"EliteMonster", 1.0}});
    }
    legacy::WorldPeerClient& opened(std::int64_t level, std::int64_t progress, std::int64_t mask2 = 0)
    {
        auto& client = loggedIn(level, progress, mask2);
        h.app().director().pushScene(host::Scene::create()); // the screen the switch leaves
        app::switchScene(h.app(), std::string(legacy::kStageMapScene));
        h.advance(1.0);
        return client;
    }
    host::NodePtr root()
    {
        auto scene = h.app().state<app::SceneTable>().scene(std::string(legacy::kStageMapScene));
        return scene ? app::rootLayerOf(*scene) : nullptr;
    }
    std::shared_ptr<host::TableView> list()
    {
        return std::dynamic_pointer_cast<host::TableView>(table().lvScenes.lock());
    }
    app::Win04bTable& table() { return h.app().state<app::Win04bTable>(); }
    std::string text(const host::NodePtr& owner, std::string_view name)
    {
        auto label = owner ? std::dynamic_pointer_cast<host::LabelTTF>(owner->getMember(std::string(name))) : nullptr;
        return label ? label->getString() : "<none>";
    }
    // The content of the act list's row r (from 1).
    host::NodePtr row(std::size_t r)
    {
        auto l = list();
        auto cell = l ? l->cellAtIndex(r - 1) : nullptr;
        return cell && !cell->getChildren().empty() ? cell->getChildren().front() : nullptr;
    }
    host::NodePtr map(int m) { return root() ? root()->getMember("map" + std::to_string(m)) : nullptr; }
    std::shared_ptr<host::MenuItem> stageButton(int m, int stage)
    {
        auto node = map(m);
        auto menu = node ? node->getChildByTag(legacy::kStageMenuTag) : nullptr;
        return menu ? std::dynamic_pointer_cast<host::MenuItem>(menu->getChildByTag(stage)) : nullptr;
    }
};

TEST_F(StageMapScreen, TheSwitchOpensTheCompletedStageWithItsGiftRowAndTheLockedStages)
{
    opened(6, 200301);
    ASSERT_NE(root(), nullptr);
    // Through the switch the screen behaves as on a return from battle: stage 2 shown complete.
    EXPECT_EQ(d().displayID, 200201);
    EXPECT_TRUE(d().isCombatBack);
    EXPECT_EQ(text(root(), "actCounter"), "2/2");
    EXPECT_EQ(text(root(), "stageTitleText"), "第2关");
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->numberOfCells(), 3u);
    // Row 1 the gift row, its claim button on; then the newest act first, the boss act marked.
    ASSERT_NE(row(1), nullptr);
    auto claim = std::dynamic_pointer_cast<host::MenuItem>(row(1)->getMember("claimButton"));
    ASSERT_NE(claim, nullptr);
    EXPECT_TRUE(claim->isEnabled());
    EXPECT_EQ(text(row(2), "titleText"), "第2幕");
    EXPECT_EQ(text(row(2), "costLabel"), "10");
    EXPECT_TRUE(row(2)->getMember("bossMark")->isVisible());
    EXPECT_EQ(text(row(3), "titleShadow"), "第1幕");
    EXPECT_FALSE(row(3)->getMember("bossMark")->isVisible());
    EXPECT_FALSE(row(3)->getMember("newMark")->isVisible());
    EXPECT_EQ(root()->getMember("Guide01"), list());
    // Map 1 alone; stages 1 to 3 open, 4 on locked with its clock; the marker on stage 3.
    EXPECT_TRUE(map(1)->isVisible());
    EXPECT_FALSE(map(2)->isVisible());
    EXPECT_FALSE(map(3)->isVisible());
    struct Case {
        int stage;
        bool open;
    };
    for (const Case c : {Case{1, true}, {3, true}, {4, false}}) {
        ASSERT_NE(stageButton(1, c.stage), nullptr) << c.stage;
        EXPECT_EQ(stageButton(1, c.stage)->isEnabled(), c.open) << c.stage;
    }
    EXPECT_FALSE(stageButton(2, 5)->isEnabled());
    auto clocks = map(1)->getChildByTag(legacy::kClocksTag);
    EXPECT_FALSE(clocks->getChildByTag(2)->isVisible()); // stage 3's clock
    EXPECT_TRUE(clocks->getChildByTag(3)->isVisible());  // stage 4's clock
    auto marker = table().nodIndicator.lock();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getParent(), map(1).get());
    EXPECT_EQ(marker->getPosition().x, stageButton(1, 3)->getPosition().x);
}

TEST_F(StageMapScreen, AnIncompleteStageMarksItsNewestActAndARowTapAsksForSupport)
{
    auto& client = opened(11, 200202);
    EXPECT_EQ(d().displayID, 200202);
    EXPECT_EQ(text(root(), "actCounter"), "1/2");
    ASSERT_EQ(list()->numberOfCells(), 2u);
    EXPECT_TRUE(row(1)->getMember("newMark")->isVisible());
    EXPECT_EQ(text(row(1), "titleText"), "第2幕");
    // A stage button opens its acts: the map's menu and dragging go off, the panels slide in.
    auto button = stageButton(1, 1);
    ASSERT_TRUE(button->activate());
    EXPECT_EQ(d().displayID, 200101);
    EXPECT_FALSE(dynamic_cast<host::Menu*>(button->getParent())->isEnabled());
    EXPECT_EQ(list()->numberOfCells(), 5u); // gift row and four acts
    // Back: the menus and the map drag on, the panels out; a drag stays within the map's bounds.
    h.app().handlers().get(std::string(legacy::kStageBackHandler))(*button);
    h.advance(0.5);
    EXPECT_TRUE(dynamic_cast<host::Menu*>(button->getParent())->isEnabled());
    EXPECT_EQ(root()->getMember("stagePanel")->getPosition().x, 320);
    EXPECT_EQ(root()->getMember("mapNamePanel")->getPosition().x, -232.5);
    EXPECT_TRUE(root()->isTouchEnabled());
    for (const auto& [dx, x] : {std::pair{100.0, 260.0}, {100.0, 289.0}, {-400.0, 32.0}}) {
        legacy::dragMaps(h.app(), dx);
        EXPECT_EQ(map(1)->getPositionX(), x) << dx;
    }
    EXPECT_EQ(map(2)->getPositionX(), 160); // hidden maps stay
    // A tap on row 2 of stage 2 (act 200201) goes on to the support list, asked of the peer.
    tap(legacy::kStageButtonHandler, 2);
    legacy::tapActRow(h.app(), 2);
    EXPECT_TRUE(pollUntil(client, [&] { return asked(legacy::kTeamListRequest) == 1; }));
    EXPECT_EQ(legacy::supportListState(h.app()).win03a_sceneData->ID, 200201);
}

TEST_F(StageMapScreen, TheGiftIsClaimedAtThePeerAndTheClaimButtonGoesOff)
{
    auto& client = opened(6, 200301);
    auto claim = std::dynamic_pointer_cast<host::MenuItem>(row(1)->getMember("claimButton"));
    ASSERT_TRUE(claim->activate());
    auto panel = table().pnlReward.lock();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(text(panel, "expLabel"), "120");
    EXPECT_EQ(text(panel, "moneyLabel"), "3000");
    EXPECT_NE(text(panel, "messageText").find("幽暗森林"), std::string::npos);
    EXPECT_NE(text(panel, "messageText").find('\n'), std::string::npos); // broken at width 17
    tap(legacy::kClaimGiftHandler);
    ASSERT_TRUE(pollUntil(client, [&] { return client.player()->mapMgr()->unit()->prizeMask2 == 2; }));
    const auto claims = logOf(legacy::packet::claimStagePrizeRequest);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].code, 0);
    host::net::ByteStream stage;
    stage.writeInt16(2);
    EXPECT_EQ(claims[0].body, devserver::toHex(stage.bytes()));
    // Below level 4 the answer refreshes the screen and pops the panel; the flag is cleared.
    h.advance(0.5);
    EXPECT_FALSE(table().pnlReward.lock());
    EXPECT_FALSE(d().isCombatBack);
    EXPECT_EQ(d().displayID, 200301); // the new stage now
    EXPECT_TRUE(d().stageRewardState.at(2));
    tap(legacy::kStageButtonHandler, 2);
    auto again = std::dynamic_pointer_cast<host::MenuItem>(row(1)->getMember("claimButton"));
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isEnabled());
}

TEST_F(StageMapScreen, ARefusedActIsARedTipOnTheScreenForOneSecond)
{
    opened(8, 200202);
    legacy::tapActRow(h.app(), 2); // act 200201 asks level 9
    EXPECT_EQ(h.countLines("tip: {cr/等级不足}"), 1u);
    // The refusal is a red rich-text label in an empty tip for 1 s, placed by the text's bytes.
    auto scene = h.app().state<app::SceneTable>().scene(std::string(legacy::kStageMapScene));
    ASSERT_TRUE(scene);
    const auto isTip = [](host::Node& n) {
        const auto* rich = dynamic_cast<const host::RichText*>(&n);
        return rich != nullptr && rich->getString() == "{cr/等级不足}";
    };
    const auto tips = apptest::findNodes(*scene, isTip);
    ASSERT_EQ(tips.size(), 1u);
    const auto* rich = dynamic_cast<const host::RichText*>(tips[0]);
    EXPECT_EQ(rich->maxWidth(), 200);
    EXPECT_EQ(rich->getFontSize(), 12);
    EXPECT_DOUBLE_EQ(rich->getPositionX(), -12.0 / 6 * 10);
    EXPECT_DOUBLE_EQ(rich->getPositionY(), 5);
    h.advance(1.6);
    EXPECT_TRUE(apptest::findNodes(*scene, isTip).empty());
}

TEST_F(StageMapScreen, TheRefresherFillsPowerAndEnergyAndTheGiftContentsPopupClosesOnATap)
{
    auto& client = opened(6, 200301);
    auto& basic = client.player()->basicInfo().unit();
    basic.set("Power", 30);
    basic.set("MaxPower", 120);
    basic.set("Energy", 5);
    basic.set("MaxEnergy", 0); // no maximum: an empty bar, not a division by zero
    legacy::refreshStageMapPlayer(h.app());
    auto panel = root(); // the panel's members are on the root
    EXPECT_EQ(text(panel, "powerLabel"), "30/120");
    EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<host::ProgressTimer>(panel->getMember("powerBar"))->getPercentage(), 25);
    EXPECT_EQ(text(panel, "energyLabel"), "5/0");
    EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<host::ProgressTimer>(panel->getMember("energyBar"))->getPercentage(), 0);
    // Gift contents: without the package table the path stops; a money package shows its count.
    tap(legacy::kGiftContentsHandler);
    EXPECT_EQ(h.countLines("menuhomepageSelector04_43: PackageRepository is not among the data files; stopped"), 1u);
    auto& repo = h.app().state<app::RepositoryState>().repository;
    repo.RepositoryInsertData("PackageRepository", {{"ID", 7.0}, {"Type", 0.0}, {"ItemShow", 3000.0}});
    auto* running = h.app().director().runningScene().get();
    const auto before = running->getChildren().size();
    tap(legacy::kGiftContentsHandler);
    ASSERT_EQ(running->getChildren().size(), before + 1);
    auto popup = running->getChildren().back();
    auto slot = popup->getMember("slot1");
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->isVisible());
    EXPECT_EQ(std::dynamic_pointer_cast<host::LabelTTF>(slot->getChildByTag(3))->getString(), "金钱");
    EXPECT_EQ(std::dynamic_pointer_cast<host::LabelTTF>(slot->getChildByTag(4))->getString(), "3000");
    EXPECT_FALSE(popup->getMember("slot2")->isVisible());
    h.tap({20, 20});
    EXPECT_EQ(running->getChildren().size(), before);
    // A card or item package shows the first card or item of its drop; a drop with neither stops.
    repo.RepositoryInsertData("PackageRepository", {{"ID", 7.0}, {"Type", 2.0}, {"DropID", 1.0}, {"ItemShow", 1.0}});
    tap(legacy::kGiftContentsHandler);
    EXPECT_EQ(h.countLines("menuhomepageSelector04_43: the gift's drop holds no card or item; stopped"), 1u);
    EXPECT_EQ(running->getChildren().size(), before);
    repo.RepositoryInsertData("Drop", {{"ID", 1.0}, {"ItemPkgID", 1.0}});
    struct Case {
        double type;
        double id;
        const char* text;
    };
    for (const Case& c : {Case{0, 4004001, "卡牌"}, Case{1, 101, "装备"}}) {
        repo.RepositoryInsertData("ItemPkg",
                                  {{"ID", c.type + 1}, {"ItemRate", 1.0}, {"ItemType", c.type}, {"ItemID", c.id}});
        repo.RepositoryInsertData("Drop", {{"ID", 1.0}, {"ItemPkgID", c.type + 1}});
        tap(legacy::kGiftContentsHandler);
        ASSERT_EQ(running->getChildren().size(), before + 1) << c.text;
        auto shown = running->getChildren().back()->getMember("slot1");
        EXPECT_EQ(std::dynamic_pointer_cast<host::LabelTTF>(shown->getChildByTag(3))->getString(), c.text);
        EXPECT_EQ(std::dynamic_pointer_cast<host::LabelTTF>(shown->getChildByTag(4))->getString(), "1");
        h.tap({20, 20});
        EXPECT_EQ(running->getChildren().size(), before);
    }
}

} // namespace
