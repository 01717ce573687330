// The team mission list and the reward screen against the dev server on loopback. From home the
// team button opens the list (49003); a board is opened, its difficulty changed and a room asked
// for (49001); the room screen, not built yet, is stood in for by an init set on its key, which
// checks what the list hands it and creates the room on the team server as the room will. A
// second client quick-joins (49002) and is handed that room. The reward screen, entered with a
// room record as the victory leaves it, counts up, shows its icons and returns home through
// 53001. Every request body as the dev server received it.

#include <gtest/gtest.h>

#include <optional>

#include "app/long_connection.h"
#include "app/scene_table.h"
#include "app/screen_registry.h"
#include "app/team_messages.h"
#include "app/team_mode_state.h"
#include "host/engine/director.h"
#include "host/engine/layer.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "proto/team_msg.pb.h"
#include "screens/login/login_test_support.h"
#include "screens/team/mission_list.h"
#include "screens/team/team_entries.h"
#include "screens/team/team_reward.h"
#include "ui/scroll_view_ex.h"

namespace {

namespace pb = com::vekt::velin::network::proto;
using namespace team;

// What the stand-in room init was handed.
struct RoomCall {
    std::string host;
    int port = 0;
    long long missionCode = 0;
    std::optional<long long> teamId;
};

class TeamRoad : public logintest::LoginLoopbackTest {
protected:
    void toHome(const std::string& account)
    {
        if (account != "tester") {
            server.state().addAccount({account, "1", "", {devserver::Role{0, 1, account}}});
        }
        ASSERT_NO_FATAL_FAILURE(start(1, account, "1"));
        // A client started before this one keeps running its frames (its connections stay served).
        backend->setBeforeFrame([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (otherBackend) {
                otherBackend->frame();
            }
        });
        app->settings().setString(data::kServerId1.key, "1");
        ASSERT_NO_FATAL_FAILURE(pressStart());
        ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene"); }, 6000)) << dump();
        ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump() << serverLog();
        backend->frames(30);
        auto& player = *app->state<app::Win01bData>().playerInfo;
        player.level = 30; // above the team gate and the fixture's difficulty limits but one
        standInRoom();
    }

    // The room screen's init, through the registry, as the room will have it: it takes what the
    // list handed over, logs in on the long connection and, without a room id, creates a room.
    void standInRoom()
    {
        app::App* a = app.get();
        app->state<app::ScreenRegistry>().setInit("multiModelRoomScene", [this, a](app::App&, host::Scene&) {
            auto args = app::takeScreenArguments(*a, kMultiModelRoomScene);
            ASSERT_TRUE(args);
            room = RoomCall{args->address.host(), args->address.port(),
                            static_cast<long long>(args->missionRow.numberOr("ID", 0)), args->teamId};
            auto& connection = a->longConnection();
            connection.SetAccountAddr(args->address);
            connection.onMessage<pb::LoginGame_S2C_Msg>(
                [a, code = room->missionCode, create = !args->teamId](const pb::LoginGame_S2C_Msg& m) {
                    a->longConnection().setAccountConnect(m.retcode() == 1);
                    if (create && m.retcode() == 1) {
                        app::onLongConCreateTeamCallBack(*a, code, std::nullopt);
                    }
                });
            connection.onMessage<pb::CreateTeam_S2C_Msg>([this](const pb::CreateTeam_S2C_Msg& m) { created = m; });
            connection.LongConLogin(std::nullopt, true);
        });
    }

    // The room's layout is the room's: a scene with a plain layer, built ahead of the switch,
    // stands in for it.
    std::string serverLog() const
    {
        std::string out;
        for (const auto& e : server.logEntries()) {
            out += e.server + " " + e.path + " " + e.c + "." + e.m + " " + std::to_string(e.code) + "\n";
        }
        return out;
    }

    void prebuildRoom()
    {
        roomScene = host::Scene::create();
        auto layer = host::Layer::create();
        roomScene->addChild(layer);
        roomScene->setAttachment("rootLayer", host::WeakNodePtr(layer));
        roomScene->setAttachment(app::kCreatedMark, true);
        app->state<app::SceneTable>().set("multiModelRoomScene", roomScene);
    }

    void handler(const char* name, int tag)
    {
        auto fn = app->handlers().get(name);
        ASSERT_TRUE(fn) << name;
        auto sender = host::MenuItem::create();
        sender->setTag(tag);
        fn(*sender);
    }

    std::vector<std::string> bodies(const std::string& needle) const
    {
        std::vector<std::string> out;
        for (const auto& e : server.logEntries()) {
            if (e.path.find(needle) != std::string::npos || e.m == needle) {
                out.push_back(e.body);
            }
        }
        return out;
    }

    std::string label(std::string_view member) const
    {
        auto layer = app::rootLayerOf(*app->director().runningScene());
        auto node = layer ? std::dynamic_pointer_cast<host::LabelTTF>(layer->getMember(std::string(member))) : nullptr;
        return node ? node->getString() : "<none>";
    }

    std::optional<RoomCall> room;
    std::optional<pb::CreateTeam_S2C_Msg> created;
    host::ScenePtr roomScene;
    host::HeadlessBackend* otherBackend = nullptr;
};

TEST_F(TeamRoad, FromHomeTheListCreatesARoomAndASecondClientQuickJoinsIt)
{
    ASSERT_NO_FATAL_FAILURE(toHome("tester"));
    ASSERT_NO_FATAL_FAILURE(handler("TTmenuhomepageSelector02_02", 0));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("multiModelListScene") && !multiModelList(*app).cells.empty(); }))
        << dump();
    EXPECT_EQ(bodies("getGroupInfo"), std::vector<std::string>{"c=Mission&m=getGroupInfo&params={}&k=***"});
    // Type 5, then type 1; the type without a board (2) and the code without a row are left out.
    const auto& list = multiModelList(*app);
    EXPECT_EQ(list.allMissionType, (std::vector<int>{5, 1}));
    EXPECT_EQ(list.currentMissionIDs.at(5), 500011);
    EXPECT_TRUE(traced("code 500021 has no board"));
    EXPECT_TRUE(traced("code 599991 has no board"));

    // The board of type 5 opens; 0.2 s later its selector hangs on the cell.
    tapBoard(*app, 5);
    backend->frames(20);
    auto cell = std::dynamic_pointer_cast<ui::ScrollViewExCell>(list.cells.front().lock());
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->isExpanded);
    auto selector = cell->getChildByTag(kSelectorTag);
    ASSERT_TRUE(selector) << dump();
    // The toggle shows the two difficulties beside the current one (1): 2 and 3.
    ASSERT_NO_FATAL_FAILURE(handler(kToggleHandler, 5));
    EXPECT_FALSE(selector->getMember("diffEntry1")->isVisible());
    EXPECT_TRUE(selector->getMember("diffEntry2")->isVisible());
    EXPECT_TRUE(selector->getMember("diffEntry3")->isVisible());
    chooseDifficulty(*app, 5, 2);
    EXPECT_EQ(multiModelList(*app).currentMissionIDs.at(5), 500012);
    EXPECT_FALSE(selector->getMember("diffEntry2")->isVisible());

    // Create: the platform server's team server, saved, and the room's init with the chosen row.
    prebuildRoom();
    ASSERT_NO_FATAL_FAILURE(handler(kCreateHandler, 5));
    ASSERT_TRUE(waitFor([this] { return room.has_value(); })) << dump();
    EXPECT_EQ(bodies("getMostIdleServer"), std::vector<std::string>{"k=***"});
    EXPECT_EQ(room->host, "127.0.0.1");
    EXPECT_EQ(room->port, ports.team);
    EXPECT_EQ(room->missionCode, 500012);
    EXPECT_FALSE(room->teamId);
    const std::string user = std::to_string(app->state<app::Win01bData>().playerInfo->userId);
    EXPECT_EQ(app->settings().getInteger("MModelState" + user), 0);
    EXPECT_EQ(app->settings().getString("MModelHost" + user), "127.0.0.1");
    EXPECT_EQ(app->settings().getInteger("MModelPort" + user), ports.team);
    // The stand-in room creates the room on that server.
    ASSERT_TRUE(waitFor([this] { return created.has_value(); })) << dump();
    ASSERT_EQ(created->retcode(), 1);
    // The room the team server made from the CreateTeam it received: the chosen mission, this player.
    EXPECT_EQ(created->teamdto().instanceid(), 500012);
    EXPECT_EQ(created->teamdto().captain(), app->state<app::Win01bData>().playerInfo->userId);
    const long long roomId = created->teamdto().id();

    // A second client quick-joins the same mission and is handed that room.
    auto firstRoom = std::move(roomScene);
    auto first = std::move(app);
    auto firstBackend = std::move(backend);
    auto firstDriver = std::move(driver);
    firstBackend->setBeforeFrame([] {});
    // The first client's idle HTTP connections hold the dev server's workers until their
    // keep-alive runs out (5 s): the second client's requests wait for that.
    std::this_thread::sleep_for(std::chrono::milliseconds(5500));
    otherBackend = firstBackend.get();
    room.reset();
    lines.clear();
    ASSERT_NO_FATAL_FAILURE(toHome("mate"));
    ASSERT_NO_FATAL_FAILURE(handler("TTmenuhomepageSelector02_02", 0));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("multiModelListScene") && !multiModelList(*app).cells.empty(); }))
        << dump();
    chooseDifficulty(*app, 5, 2);
    prebuildRoom();
    ASSERT_NO_FATAL_FAILURE(handler(kQuickJoinHandler, 5));
    ASSERT_TRUE(waitFor([this] { return room.has_value(); })) << dump();
    EXPECT_EQ(bodies("quikJoin").back(), "k=***&instanceId=500012");
    EXPECT_EQ(room->missionCode, 500012);
    EXPECT_EQ(room->teamId, roomId);
    EXPECT_EQ(room->port, ports.team);

    // Another mission has no waiting room: teamId 0 opens the room without a room id.
    room.reset();
    ASSERT_NO_FATAL_FAILURE(handler("TTmenuhomepageSelector02_02", 0)); // from the room back to the list
    ASSERT_TRUE(waitFor([this] { return sceneRunning("multiModelListScene") && !multiModelList(*app).cells.empty(); }))
        << dump();
    prebuildRoom();
    ASSERT_NO_FATAL_FAILURE(handler(kQuickJoinHandler, 1));
    ASSERT_TRUE(waitFor([this] { return room.has_value(); })) << dump();
    EXPECT_EQ(bodies("quikJoin").back(), "k=***&instanceId=500001");
    EXPECT_EQ(room->missionCode, 500001);
    EXPECT_FALSE(room->teamId);

    driver.reset();
    backend.reset();
    app.reset();
    otherBackend = nullptr;
    firstDriver.reset();
    firstBackend.reset();
    first.reset();
}

TEST_F(TeamRoad, TheRewardScreenCountsUpShowsItsIconsAndReturnsHomeWithFreshFigures)
{
    ASSERT_NO_FATAL_FAILURE(toHome("tester"));
    // The room record as the victory leaves it: mission 500011 (800 coins, 200 experience), a
    // wave of 100 coins, a card twice and an equipment, and a type the screen leaves out.
    pb::TeamDTO team;
    team.set_serverid(1);
    team.set_host("127.0.0.1");
    team.set_port(1);
    team.set_id(1001);
    team.set_instanceid(500011);
    auto* wave = team.add_teambonusdto();
    wave->set_type(1);
    auto bonus = [wave](int type, int code, int num) {
        auto* b = wave->add_missionbonusdto();
        b->set_type(type);
        b->set_code(code);
        b->set_num(num);
    };
    bonus(1, 0, 100);
    bonus(6, 4004001, 1);
    bonus(6, 4004001, 2);
    bonus(7, 8101, 1);
    bonus(3, 0, 50);
    app->state<app::TeamModeState>().TeamInfo = team;
    // The fixture's player as 53001 will bring it, with other figures than the store holds now.
    auto& player = *app->state<app::Win01bData>().playerInfo;
    const long long money = player.money;
    player.money = 1;
    app::openScreen(*app, "multiModelRewardScene");
    ASSERT_TRUE(waitFor([this] { return sceneRunning("multiModelRewardScene"); })) << dump();
    const auto& s = rewardScreen(*app);
    EXPECT_EQ(s.summary.coins, 900);
    EXPECT_EQ(s.summary.exp, 200);
    // 900 coins at 7 a frame: the last frame shows 900, never 903.
    backend->frames(60);
    const auto midway = std::stoll(label(kCoinLabel));
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 900);
    ASSERT_TRUE(waitFor([&s] { return s.iconsShown; }, 600));
    EXPECT_EQ(label(kCoinLabel), "900");
    EXPECT_EQ(label(kExpLabel), "200");
    auto layer = app::rootLayerOf(*app->director().runningScene());
    EXPECT_TRUE(layer->getMember("rewardIcon1")->isVisible());
    EXPECT_TRUE(layer->getMember("rewardIcon2")->isVisible());
    EXPECT_FALSE(layer->getMember("rewardIcon3")->isVisible());
    auto cardLabel = std::dynamic_pointer_cast<host::LabelTTF>(
        layer->getMember("rewardIcon1")->getParent()->getChildByTag(kRewardLabelTag));
    ASSERT_TRUE(cardLabel);
    EXPECT_NE(cardLabel->getString().find("\nx3"), std::string::npos) << cardLabel->getString();

    // The return: 53001, the store merged, home.
    const auto playerInfos = [this] {
        std::vector<std::string> out;
        for (const auto& e : server.logEntries()) {
            if (e.c == "Player" && e.m == "getInfo") {
                out.push_back(e.body);
            }
        }
        return out;
    };
    const auto before = playerInfos().size();
    ASSERT_NO_FATAL_FAILURE(handler(kRewardReturnHandler, 0));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene"); })) << dump();
    ASSERT_GT(playerInfos().size(), before);
    EXPECT_EQ(playerInfos()[before], "c=Player&m=getInfo&params={}&k=***");
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->money, money);
}

} // namespace
