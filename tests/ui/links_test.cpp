// Each link id's target, the gates on the way, the requests some links send, and the guide-step
// update with its request codes.

#include "ui/links.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "app/request_test_support.h"
#include "app/screen_registry.h"
#include "ui/guide_step.h"
#include "ui/link_entries.h"

namespace ui {
namespace {

constexpr const char* kLinkScreens[] = {"mapScene",    "shopScene",   "friendsScene",        "homeScene",
                                        "PacketScene", "bagScene",    "FateScene",           "equipmentScene",
                                        "renwuScene",  "buzhenScene", "multiModelListScene", "RankScene"};

// The screens' layouts stand in as plain layers.
apptest::HarnessOptions withScreenLayouts()
{
    apptest::HarnessOptions options;
    options.debug = 1;
    for (const char* key : kLinkScreens) {
        // The result of layoutOfScene is dereferenced at once, so each key in the list must be a
        // scene with a layout.
        options.extraLayouts[std::string(*app::layoutOfScene(key))] = apptest::plainLayout();
    }
    return options;
}

// Records what a link can lead to: a home action in calls, a screen in opened with the arguments
// it took, and a request in the HTTP posts. A test can thus check both that the right thing
// happened and that nothing else did.
struct Links : apptest::RequestTest {
    Links() : RequestTest(withScreenLayouts()) {}

    void SetUp() override
    {
        RequestTest::SetUp();
        for (const char* module : {"translate", "utils", "unlock"}) {
            app().modules().exec(module);
        }
        // Each pair is a gate's ID and the level that opens it, so gate 4 opens at level 12. These
        // are the levels that ClosedGatesTipAndStop expects in its tips.
        for (auto [gate, level] : {std::pair{3.0, 6.0},
                                   {4.0, 12.0},
                                   {6.0, 14.0},
                                   {7.0, 10.0},
                                   {16.0, 15.0},
                                   {17.0, 4.0},
                                   {18.0, 15.0},
                                   {19.0, 11.0},
                                   {20.0, 15.0},
                                   {21.0, 16.0},
                                   {23.0, 13.0},
                                   {28.0, 22.0}}) {
            app().state<app::RepositoryState>().repository.RepositoryInsertData(
                "Openlv", data::Columns{{"ID", gate}, {"openlv", level}});
        }
        auto& store = app().state<app::Win01bData>();
        store.playerInfo = data::PlayerInfo{};
        // Level 30 is above the highest gate, 22, so links pass unless a test lowers the level.
        store.playerInfo->level = 30;
        // The top mission reached, against which the mission links compare their code.
        store.missionInfo = 200105;
        auto& entries = app().entries();
        entries.define<links::OpenActivityView>([this](std::optional<int> tab) {
            calls.push_back("openActivityView " + (tab ? std::to_string(*tab) : std::string("-")));
        });
        entries.define<links::ActivityMissionAction>(
            [this](int, host::MenuItem* sender) { calls.push_back(sender ? "missions with sender" : "missions"); });
        entries.define<links::ArenaAction>([this](int tag, host::MenuItem* sender) {
            calls.push_back("arena " + std::to_string(tag) + (sender ? " with item" : ""));
        });
        entries.define<links::TaskAction>([this](int, host::MenuItem*) { calls.push_back("tasks"); });
        // Link 28 loads the window's module first; the stand-in defined after it wins.
        app().modules().exec("strengthen");
        entries.define<links::PopStrengthenWindow>([this] { calls.push_back("get stronger"); });
        for (const char* key : kLinkScreens) {
            app().state<app::ScreenRegistry>().setInit(key, [this, key = std::string(key)](app::App& a, host::Scene&) {
                opened.push_back(key);
                // Each init asks for the arguments of all four kinds, whichever screen opens, so
                // arguments addressed to another screen or left from an earlier opening would show
                // up.
                map = app::takeScreenArguments(a, kMapScene);
                bag = app::takeScreenArguments(a, kBagScene);
                shop = app::takeScreenArguments(a, kShopScene);
                tasks = app::takeScreenArguments(a, kTaskScene);
            });
        }
    }
    void level(long long l) { app().state<app::Win01bData>().playerInfo->level = l; }
    // Follows a link and lets a delayed switch happen.
    void link(std::optional<double> id, const nlohmann::json& argument = nullptr)
    {
        // All records are emptied so that a test sees this link's effects only. The tips are not,
        // which is why tests look at the last tip or compare the count.
        calls.clear();
        opened.clear();
        map.reset();
        bag.reset();
        shop.reset();
        tasks.reset();
        h.http().clearPosts();
        linkToPage(app(), id, argument);
        h.advance(0.5);
    }

    std::vector<std::string> calls;
    std::vector<std::string> opened;
    // What the opened screen's init took.
    std::optional<MapSceneArguments> map;
    std::optional<BagSceneArguments> bag;
    std::optional<ShopSceneArguments> shop;
    std::optional<TaskSceneArguments> tasks;
};

TEST_F(Links, EachScreenLinkOpensItsScreen)
{
    struct Case {
        int id;
        const char* key;
    };
    // Several ids share a screen, such as 9, 10 and 12 with the bag; what sets them apart are the
    // arguments, checked in the next test.
    const Case cases[] = {
        {1, "mapScene"},     {2, "shopScene"},    {3, "friendsScene"},
        {4, "homeScene"},    {5, "PacketScene"},  {9, "bagScene"},
        {10, "bagScene"},    {11, "FateScene"},   {12, "bagScene"},
        {13, "PacketScene"}, {14, "mapScene"},    {16, "equipmentScene"},
        {21, "shopScene"},   {24, "buzhenScene"}, {25, "multiModelListScene"},
        {29, "RankScene"},   {30, "PacketScene"},
    };
    for (const auto& c : cases) {
        link(c.id);
        EXPECT_EQ(opened, std::vector<std::string>{c.key}) << "link " << c.id;
        // A screen link must not trigger a home action on top.
        EXPECT_TRUE(calls.empty()) << "link " << c.id;
    }
    // The quotient is exactly 9 and is taken as link 9, although the id is a double. A fraction
    // such as 9.5 is refused in RequestLinksAndTheRest.
    link(9000.0 / 1000); // a button tag divided by 1000
    EXPECT_EQ(opened, std::vector<std::string>{"bagScene"});
}

TEST_F(Links, ArgumentsReachTheScreen)
{
    link(9);
    ASSERT_TRUE(bag);
    EXPECT_EQ(bag->cardListMode, kCardlevelup);
    link(10);
    // value() throws when the screen took no arguments, so a missing hand-over fails the test
    // instead of reading an empty optional.
    EXPECT_EQ(bag.value().cardListMode, kJinhuacard);
    link(12);
    EXPECT_EQ(bag.value().cardListMode, kCardlinghun);
    link(14);
    EXPECT_TRUE(map.value().elite);
    EXPECT_FALSE(map->missionCode);
    link(21);
    EXPECT_EQ(shop.value().shopPage, 2);
    // With an array as argument link 23 opens the task screen and hands the array on. Without one
    // it runs the task action instead, as HomeActionsAndActivityTabs shows.
    link(23, nlohmann::json::array({1, 2}));
    EXPECT_EQ(opened, std::vector<std::string>{"renwuScene"});
    EXPECT_EQ(tasks.value().growTasks, nlohmann::json::array({1, 2}));
    // A plain link hands nothing, and nothing an earlier opening left behind.
    link(1);
    EXPECT_EQ(opened, std::vector<std::string>{"mapScene"});
    EXPECT_FALSE(map);
}

TEST_F(Links, MissionLinksCompareWithTheTopMission)
{
    // The top mission itself, 200105, is still open; the next code, 200106, is beyond it and gives
    // only a tip.
    link(7, 200105);
    EXPECT_EQ(opened, std::vector<std::string>{"mapScene"});
    EXPECT_EQ(map.value().missionCode, 200105);
    EXPECT_FALSE(map->elite);
    link(7, 200106);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(tips().back(), "该关卡暂未开启");
    // Without a mission code there is nothing to go to, so no screen opens.
    link(7);
    EXPECT_TRUE(opened.empty());
    link(8, 300203); // the elite page decides what is open
    EXPECT_EQ(map.value().missionCode, 300203);
    EXPECT_TRUE(map->elite);
    link(8);
    EXPECT_TRUE(opened.empty());
}

TEST_F(Links, HomeActionsAndActivityTabs)
{
    struct Case {
        int id;
        const char* call;
    };
    // Links 6, 17, 18 and 20 share one action and differ in the tab; 15 and 27 run the same one.
    // Link 19 passes tag 5 together with a menu item, while the mission action gets no sender.
    const Case cases[] = {
        {6, "openActivityView -"},
        {15, "missions"},
        {17, "openActivityView 20"},
        {18, "openActivityView 30"},
        {19, "arena 5 with item"},
        {20, "openActivityView 10"},
        {23, "tasks"},
        {27, "missions"},
        {28, "get stronger"},
    };
    for (const auto& c : cases) {
        link(c.id);
        EXPECT_EQ(calls, std::vector<std::string>{c.call}) << "link " << c.id;
        EXPECT_TRUE(opened.empty()) << "link " << c.id;
    }
}

TEST_F(Links, ClosedGatesTipAndStop)
{
    struct Case {
        int id;
        long long level;
        const char* openLevel;
    };
    // Each level is one below what the gate asks, the nearest value that must still be refused:
    // link 8 is tried at 11 and the tip names 12.
    const Case cases[] = {
        {8, 11, "12"},  {9, 3, "4"},  {10, 9, "10"},  {11, 14, "15"}, {12, 12, "13"}, {14, 11, "12"},
        {15, 13, "14"}, {16, 5, "6"}, {18, 10, "11"}, {19, 14, "15"}, {22, 15, "16"}, {25, 14, "15"},
    };
    for (const auto& c : cases) {
        level(c.level);
        // The code goes along because link 8 opens nothing without one, so that a closed gate is
        // the only thing left to stop it. The other links get it too.
        link(c.id, 300203);
        EXPECT_TRUE(opened.empty()) << "link " << c.id;
        EXPECT_TRUE(calls.empty()) << "link " << c.id;
        // This matters for link 22, which would otherwise send its request: the gate has to stop
        // it before anything goes out.
        EXPECT_TRUE(h.http().posts().empty()) << "link " << c.id;
        EXPECT_EQ(tips().back(), std::string("需要等级达到") + c.openLevel + "级才能开启") << "link " << c.id;
    }
    // Link 27 passes gate 28 and gate 6 before the action.
    level(22);
    // Gate 6 is raised from 14 to 23, above the player's level. The tip then names 23, which shows
    // that gate 28 was passed and gate 6 did the stopping.
    app().state<app::RepositoryState>().repository.RepositoryInsertData("Openlv",
                                                                        data::Columns{{"ID", 6.0}, {"openlv", 23.0}});
    link(27);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(tips().back(), "需要等级达到23级才能开启");
}

TEST_F(Links, RequestLinksAndTheRest)
{
    // Links 22 and 31 open no screen themselves; each sends one request, told apart by its code,
    // 4045 or 4044.
    link(22);
    ASSERT_EQ(h.http().posts().size(), 1u);
    EXPECT_EQ(h.http().posts()[0].requestCode, "4045");
    EXPECT_EQ(h.http().posts()[0].body, "c=Market&m=getSecretInfo&params={}&k=KEY");
    EXPECT_EQ(h.http().posts()[0].url, "game.test:1/ZUDudIzozev/api?");
    answer(4045, {{"errorCode", 0}, {"result", nlohmann::json::object()}});
    // Following a link clears the earlier posts, so the single post found next belongs to link 31
    // alone.
    link(31);
    ASSERT_EQ(h.http().posts().size(), 1u);
    EXPECT_EQ(h.http().posts()[0].body, "c=Market&m=getInfo&params={}&k=KEY");
    EXPECT_EQ(h.http().posts()[0].requestCode, "4044");

    // Link 26 does nothing at all, not even a tip. As old tips stay in the list, only an unchanged
    // count can show that.
    const std::size_t before = tips().size();
    link(26);
    EXPECT_TRUE(opened.empty() && calls.empty() && h.http().posts().empty());
    EXPECT_EQ(tips().size(), before);
    // Ids above and below the range, no id and a fraction all end in the same tip instead of being
    // rounded or ignored.
    for (std::optional<double> id : {std::optional<double>(32), std::optional<double>(0), std::optional<double>(),
                                     std::optional<double>(9.5), std::optional<double>(-1)}) {
        link(id);
        EXPECT_EQ(tips().back(), "功能暂未开启");
        EXPECT_TRUE(opened.empty());
    }
}

TEST_F(Links, ScreensNotBuiltYetAreTracedAndNotSwitchedTo)
{
    auto& registry = app().state<app::ScreenRegistry>();
    // An empty init marks the screen as not built, replacing the recording one from SetUp.
    registry.setInit("RankScene", {});
    const auto before = running();
    // Drops the lines written so far, so the count at the end covers this link only.
    h.clearLines();
    link(29);
    EXPECT_TRUE(opened.empty());
    // The old scene must keep running; the request for the screen is only noted in unbuiltAsked.
    EXPECT_EQ(running(), before);
    EXPECT_EQ(app().state<app::SceneSwitchState>().unbuiltAsked, std::vector<std::string>{"RankScene"});
    // One trace, from the switch: nothing else about the screen.
    EXPECT_EQ(std::ranges::count_if(h.debugLines(),
                                    [](const std::string& l) { return l.find("RankScene") != std::string::npos; }),
              1);
}

TEST_F(Links, GuideStepCodesAndTheLocalStep)
{
    updateGuideStep(app(), 5, "homeScene");
    // The local step changes when the request is sent and does not wait for the reply.
    EXPECT_EQ(app().state<app::Win01bData>().playerInfo->guideStep, 5); // before any reply
    ASSERT_EQ(h.http().posts().size(), 1u);
    EXPECT_EQ(h.http().posts()[0].requestCode, "4050");
    EXPECT_EQ(h.http().posts()[0].body, "c=Player&m=updateGuideStep&params={step:5}&k=KEY");
    EXPECT_TRUE(mask()); // the normal form: masked, with a pending record

    showScreen("homeScene"); // its replies reach it while it exists
    int replies = 0;
    // The reply to code 4050, the home scene's, must reach the handler registered for
    // UpdateGuideStep<4>.
    app().state<app::SceneFuc>().on<UpdateGuideStep<4>>([&](const data::PlayerUpdate&) { ++replies; });
    answer(4050, {{"errorCode", 0}, {"result", {{"ok", 1}}}});
    EXPECT_EQ(replies, 1);

    // The scene decides the code, so the same update has a different one on each of these screens.
    EXPECT_EQ(guideStepCode("combatScene"), 7050);
    EXPECT_EQ(guideStepCode("equipmentScene"), 37050);
    EXPECT_EQ(guideStepCode("selectedScene"), 21050);
    // An unknown scene falls back to 21020, which is not selectedScene's 21050.
    EXPECT_EQ(guideStepCode("noSuchScene"), 21020);
    // The fallback is a working path: the request goes out under that code and the local step
    // moves to 9 as usual.
    updateGuideStep(app(), 9, "noSuchScene");
    EXPECT_EQ(h.http().posts().back().requestCode, "21020");
    EXPECT_EQ(app().state<app::Win01bData>().playerInfo->guideStep, 9);
}

} // namespace
} // namespace ui
