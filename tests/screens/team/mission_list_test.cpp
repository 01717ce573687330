// The team mission list with the request stand-in: the top figures, a locked board's tip, the
// spirit-or-tickets rule and its tip, a board with one open and two locked difficulties, and the
// skip-once flag around a screen opened over the list.

#include <gtest/gtest.h>

#include "screens/campaign/world_map.h"

#include "app/app_fixture.h"
#include "app/data_modules.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/session.h"
#include "app/team_mode_state.h"
#include "app/win01b_data.h"
#include "host/backend/headless/test_driver.h"
#include "host/engine/director.h"
#include "host/native/data_file.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/progress_timer.h"
#include "host/engine/scroll_view.h"
#include "screens/team/mission_list.h"
#include "screens/tutorial/fresh_guider.h"
#include "ui/ui_services.h"
#include "ui/scroll_view_ex.h"

namespace {

using namespace team;

class MissionList : public ::testing::Test {
protected:
    MissionList() : h(apptest::debugHarnessOptions()) {}

    void SetUp() override
    {
        for (const char* module : {"translate", "httpPost", "connection", "Error", "utils", "unlock", "win02a"}) {
            app().modules().exec(module);
        }
        auto& session = app().state<app::Session>();
        session.otherSeverIp = "game.test:1";
        session.PlatformSeverIp = "platform.test:2";
        session.playerKey = "KEY";
        auto& repo = app().state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        ASSERT_TRUE(h.runUntil([&repo] { return repo.loadFinished(); }, 500));
        data::PlayerInfo p;
        p.userId = 10001;
        p.level = 11; // below 500013's 12, above 500011's and 500012's 10, below 500001's 15
        p.money = 99999;
        p.gold = 100000;
        p.spirit = 12;
        p.spiritMax = 10;
        app().state<app::Win01bData>().playerInfo = p;
        auto home = host::Scene::create();
        home->setName("homeScene");
        h.director().runWithScene(home);
        h.frames(1);
    }

    void open()
    {
        app::switchScene(app(), "multiModelListScene");
        h.frames(3);
    }

    // Answers the list request with the fixture's codes.
    void answerList()
    {
        const nlohmann::json reply{
            {"errorCode", 0},
            {"result",
             {{"missionGroupInfo", {{{"code", 500011}}, {{"code", 500012}}, {{"code", 500013}}, {{"code", 500001}}}}}}};
        ASSERT_TRUE(h.http().answer(49003, reply.dump()));
        h.frames(3);
    }

    int posted(int code) const
    {
        int n = 0;
        for (const auto& r : h.http().posts()) {
            n += r.requestCode == std::to_string(code) ? 1 : 0;
        }
        return n;
    }

    bool shows(const std::string& text) { return host::TestDriver(h.backend()).showsText(text); }

    std::string label(std::string_view member)
    {
        auto layer = app::rootLayerOf(*h.director().runningScene());
        auto l = std::dynamic_pointer_cast<host::LabelTTF>(layer->getMember(std::string(member)));
        return l ? l->getString() : "<none>";
    }

    void tap(const char* handler, int tag)
    {
        auto fn = app().handlers().get(handler);
        ASSERT_TRUE(fn);
        auto sender = host::MenuItem::create();
        sender->setTag(tag);
        fn(*sender);
        h.frames(2);
    }

    app::App& app() { return h.app(); }
    apptest::AppHarness h;
};

TEST_F(MissionList, FiguresLockedBoardAndTheLockedDifficulties)
{
    open();
    EXPECT_EQ(posted(49003), 1);
    EXPECT_EQ(label(kMoneyText), "99999");
    EXPECT_EQ(label(kGoldText), "10W");
    EXPECT_EQ(label(kSpiritText), "12/10");
    auto layer = app::rootLayerOf(*h.director().runningScene());
    auto bar = std::dynamic_pointer_cast<host::ProgressTimer>(layer->getMember(std::string(kSpiritBar)));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getPercentage(), 100); // spirit above its maximum: a full bar
    answerList();
    auto& list = multiModelList(app());
    ASSERT_EQ(list.allMissionType, (std::vector<int>{5, 1}));
    // The list's double-tap guard on the frames' clock.
    auto view = std::dynamic_pointer_cast<ui::ScrollViewEx>(layer->getChildByTag(kListTag));
    ASSERT_TRUE(view);
    view->setMillisecondClock([this] { return static_cast<std::int64_t>(h.director().totalTime() * 1000); });

    // Type 1 needs level 15: the tip, and the cell stays closed.
    tapBoard(app(), 1);
    EXPECT_TRUE(shows("需要等级达到15级才能挑战"));
    auto locked = std::dynamic_pointer_cast<ui::ScrollViewExCell>(list.cells[1].lock());
    ASSERT_TRUE(locked);
    EXPECT_FALSE(locked->isExpanded);

    // Type 5 opens; its third difficulty (level 12) is disabled with its level shown.
    h.advance(0.6); // the list's double-tap guard
    tapBoard(app(), 5);
    h.advance(0.3);
    auto cell = std::dynamic_pointer_cast<ui::ScrollViewExCell>(list.cells[0].lock());
    ASSERT_TRUE(cell && cell->isExpanded);
    auto selector = cell->getChildByTag(kSelectorTag);
    ASSERT_TRUE(selector);
    auto third = std::dynamic_pointer_cast<host::MenuItem>(selector->getMember("diffEntry3"));
    ASSERT_TRUE(third);
    EXPECT_FALSE(third->isEnabled());
    EXPECT_TRUE(std::dynamic_pointer_cast<host::MenuItem>(selector->getMember("diffEntry2"))->isEnabled());
    tap(kToggleHandler, 5);
    EXPECT_TRUE(third->isVisible());
    EXPECT_TRUE(selector->getMember("diffLock3")->isVisible());
    EXPECT_EQ(std::dynamic_pointer_cast<host::LabelTTF>(selector->getMember("diffText3"))->getString(), "12级开启");
    EXPECT_FALSE(selector->getMember("diffLock2")->isVisible());
    // Tapping the open board closes it and takes the selector away at once.
    h.advance(0.6);
    tapBoard(app(), 5);
    EXPECT_FALSE(cell->getChildByTag(kSelectorTag));
}

TEST_F(MissionList, SpiritOrTicketsDecidesTheRequest)
{
    auto& player = *app().state<app::Win01bData>().playerInfo;
    player.spirit = 2; // 500011 costs 2 spirit or 1 ticket
    open();
    answerList();
    tap(kCreateHandler, 5);
    EXPECT_EQ(posted(49001), 1) << "spirit at exactly the cost";
    // The room screen opens on the chosen server, without the room of an earlier visit.
    app().state<app::TeamModeState>().TeamInfo.emplace().set_id(1001);
    ASSERT_TRUE(h.http().answer(49001, R"({"errorCode": 0, "result": {"host": "127.0.0.1", "port": 4000}})"));
    h.advance(0.5);
    EXPECT_EQ(h.director().runningScene(), app().state<app::SceneTable>().scene("multiModelRoomScene"));
    EXPECT_EQ(app().settings().getString("MModelHost10001"), "127.0.0.1");
    EXPECT_FALSE(app().state<app::TeamModeState>().TeamInfo);

    player.spirit = 1;
    tap(kQuickJoinHandler, 5);
    EXPECT_EQ(posted(49002), 0);
    EXPECT_TRUE(shows("多人模式体力不足"));

    // One team ticket held, counted when the screen opens.
    app().state<app::Win01bData>().playerHoldItemInfo[7] = {.id = 7, .itemCode = 21, .num = 1};
    app::switchScene(app(), "homeScene");
    h.frames(3);
    open();
    answerList();
    tap(kQuickJoinHandler, 5);
    ASSERT_EQ(posted(49002), 1);
    EXPECT_EQ(h.http().lastPost()->body, "k=KEY&instanceId=500011");
}

// The platform server's host and port go through the address check: a reply whose host is no host
// name opens nothing and saves nothing.
TEST_F(MissionList, AServerChoiceThatIsNoAddressOpensNothing)
{
    open();
    answerList();
    const auto asked = app().state<app::SceneSwitchState>().unbuiltAsked.size();
    for (const char* reply : {R"({"errorCode": 0, "result": {"host": "evil.test/x?y=", "port": 4000}})",
                              R"({"errorCode": 0, "result": {"host": "127.0.0.1", "port": 70000}})",
                              R"({"errorCode": 0, "result": {"host": 7, "port": 4000}})"}) {
        tap(kCreateHandler, 5);
        ASSERT_TRUE(h.http().answer(49001, reply));
        h.advance(0.5);
        EXPECT_EQ(app().state<app::SceneSwitchState>().unbuiltAsked.size(), asked) << reply;
        EXPECT_EQ(app().settings().getString("MModelHost10001"), "") << reply;
    }
}

// The record reads host and port as the address check took them from the reply: every pair
// gives an address both ways or neither (a number is no host, digits are a port).
TEST(ServerChoiceRecord, TheTypedFieldsAcceptWhatTheReplysFieldsDid)
{
    const nlohmann::json hosts[] = {
        "127.0.0.1", "game.test", "7", 7, nullptr, "", "evil.test/x", true, nlohmann::json::object()};
    const nlohmann::json ports[] = {4000, "4000", 4000.0, 4000.5, 0, 65536, "x", nullptr, 1e308, -1};
    for (const auto& host : hosts) {
        for (const auto& port : ports) {
            SCOPED_TRACE(host.dump() + " " + port.dump());
            const auto before = app::TeamServerAddress::fromPlatformReply(host, port);
            nlohmann::json reply = {{"teamId", 1}};
            if (!host.is_null()) {
                reply["host"] = host;
            }
            if (!port.is_null()) {
                reply["port"] = port;
            }
            const auto read = data::fromJson<ServerChoice>(reply);
            const auto address = read ? app::TeamServerAddress::fromPlatformReply(read->host, read->port) : before;
            EXPECT_EQ(read && address.ok(), before.ok());
            if (before && read && address) {
                EXPECT_EQ(address->host(), before->host());
                EXPECT_EQ(address->port(), before->port());
            }
        }
    }
}

TEST_F(MissionList, TheSkipOnceFlagSparesOneListRequest)
{
    open();
    EXPECT_EQ(posted(49003), 1);
    answerList();
    auto& list = multiModelList(app());
    // A screen opened over the list sets the flag (the card detail from a drop); coming back sends nothing.
    list.needCon = false;
    h.advance(1.0);
    app::switchScene(app(), "multiModelListScene");
    h.advance(1.0);
    EXPECT_EQ(posted(49003), 1);
    EXPECT_TRUE(list.needCon);
    // The next fresh opening asks again.
    app::switchScene(app(), "multiModelListScene");
    h.advance(1.0);
    EXPECT_EQ(posted(49003), 2);
}

// The campaign map's remembered root and pop-up: the list's opening drops the pop-up, a fresh
// leaving drops both; a leaving for a screen opened over the list keeps them.
TEST_F(MissionList, TheCampaignMapsRememberedNodesAreDroppedOnLeaving)
{
    auto& map = app().state<app::Gui03Table>();
    auto root = host::Node::create();
    auto popup = host::Node::create();
    map.topNode = root;
    map.buttonccb = popup;
    open();
    EXPECT_TRUE(map.buttonccb.expired());
    EXPECT_FALSE(map.topNode.expired());
    map.buttonccb = popup;
    multiModelList(app()).needCon = false;
    app::switchScene(app(), "homeScene");
    h.advance(1.0);
    EXPECT_FALSE(map.topNode.expired()) << "kept while a screen is open over the list";
    app::switchScene(app(), "multiModelListScene");
    h.advance(1.0);
    map.buttonccb = popup;
    app::switchScene(app(), "homeScene");
    h.advance(1.0);
    EXPECT_TRUE(map.topNode.expired());
    EXPECT_TRUE(map.buttonccb.expired());
}

// The drop strip: 42.5 apart from x 23, a drop without a row leaves its place empty; a tap on a
// drop within 200 ms of the strip's last movement opens nothing, and a card drop's tap clears the
// skip-once flag before the card detail opens.
TEST_F(MissionList, TheDropStripItsGapsAndItsTapGuard)
{
    app().modules().exec("win08a");
    // Difficulty 3 of the group with a drop that has no row.
    auto table = host::native::parseDataFile(
        "ID\tmissiontype\tlvlLimit\tdropitem\tdropitemtype\n500013\t5\t12\t[2,777777,3]\t[4,4,4]\n", "data/t.dat");
    ASSERT_TRUE(table);
    app().state<app::RepositoryState>().repository.insertRows("Mission_group", std::move(table).value());
    open();
    answerList();
    auto layer = app::rootLayerOf(*h.director().runningScene());
    auto view = std::dynamic_pointer_cast<ui::ScrollViewEx>(layer->getChildByTag(kListTag));
    view->setMillisecondClock([this] { return static_cast<std::int64_t>(h.director().totalTime() * 1000); });
    tapBoard(app(), 5);
    h.advance(0.3);
    auto& list = multiModelList(app());
    auto cell = std::dynamic_pointer_cast<ui::ScrollViewExCell>(list.cells[0].lock());
    auto strip = std::dynamic_pointer_cast<host::ScrollView>(cell->childNode->getMember(std::string(kDropStrip)));
    ASSERT_TRUE(strip);
    chooseDifficulty(app(), 5, 3);
    const auto& placed = strip->getContainer()->getChildren();
    ASSERT_EQ(placed.size(), 2U);
    EXPECT_DOUBLE_EQ(placed[0]->getPositionX(), 23);
    EXPECT_DOUBLE_EQ(placed[1]->getPositionX(), 2 * 42.5 + 23) << "the third keeps its place";
    EXPECT_DOUBLE_EQ(strip->getContainerSize().width, 3 * 42.5);

    chooseDifficulty(app(), 5, 1); // drops: item 2, piece 9001, card 4004001, equipment 8101
    host::MenuItem* card = nullptr;
    const auto& icons = strip->getContainer()->getChildren();
    ASSERT_EQ(icons.size(), 4U);
    host::forEachDescendant(*icons[2], [&](host::Node& n) {
        if (auto* item = dynamic_cast<host::MenuItem*>(&n); item != nullptr && card == nullptr) {
            card = item;
        }
    });
    ASSERT_TRUE(card);
    list.scrollTime = h.director().totalTime() * 1000 - 100; // moved 100 ms ago
    card->activate();
    EXPECT_TRUE(list.needCon) << "within 200 ms: nothing opens";
    list.scrollTime = h.director().totalTime() * 1000 - 300;
    card->activate();
    EXPECT_FALSE(list.needCon) << "the card detail opens over the list";
}

// The team guide's second step starts on the list at level 23 while a level guide is armed.
TEST_F(MissionList, TheTeamGuideGoesOnAtLevelTwentyThree)
{
    app().modules().exec("freshGuider");
    struct Case {
        long long level;
        long long flag;
        const char* step;
    };
    for (const Case c : {Case{23, 1, "ZDYD_02"}, Case{23, 0, ""}, Case{24, 1, ""}}) {
        auto& guider = app().state<tutorial::FreshGuiderState>();
        guider.curStep.reset();
        app().state<app::Win01bData>().playerInfo->level = c.level;
        *ui::homeGuideStep(app()) = c.flag;
        open();
        h.frames(30);
        EXPECT_EQ(guider.curStep.value_or(""), c.step) << c.level << " " << c.flag;
    }
}

} // namespace
