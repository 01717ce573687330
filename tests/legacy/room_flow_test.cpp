// The old team-room flow: the seating by team size and order, the room error texts, the hub's
// answers to the room messages (with the mended leave, kick and captain change), the team list's
// page label and join, the mission-group order, the carousel's power and bonus tally, the team-info
// seat rows and the harness's fixed frames.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/long_connection.h"
#include "app/open_screen.h"
#include "app/scene_table.h"
#include "app/session.h"
#include "app/team_messages.h"
#include "app/team_mode_state.h"
#include "data/json_record.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/net/varint_frame.h"
#include "legacy/room/group_formation.h"
#include "legacy/room/room_flow.h"
#include "legacy/room/room_harness.h"
#include "legacy/room/room_hub.h"
#include "proto/game_msg.pb.h"
#include "screens/combat/combat_entries.h"
#include "screens/login/login_entries.h"
#include "ui/ui_fixture.h"
#include "ui/ui_services.h"

namespace {

namespace pb = com::vekt::velin::network::proto;

// The user id of this player throughout these tests. Codes made by member() for this player are
// 70011, 70012 and so on.
constexpr long long kMe = 7001;

// Builds a member whose card codes tell whose they are: code = userId * 10 + the pair's first
// number, so user 8 gets 81 and 82 and kMe gets 70011 and 70012. The pair's second number is the
// card's position within the member, apart from the member's own position in the team.
pb::MemberDTO member(long long userId, int position, std::vector<std::pair<int, int>> cards = {{1, 1}, {2, 2}})
{
    pb::MemberDTO m;
    m.set_userid(userId);
    m.set_name("p" + std::to_string(userId));
    m.set_position(position);
    for (const auto& [code, pos] : cards) {
        pb::CardDTO* c = m.add_carddto();
        c->set_cardcode(static_cast<int>(userId * 10 + code));
        c->set_position(pos);
    }
    return m;
}

// Builds a team for mission group 500001. With captain left at 0 the first listed member becomes
// captain, and an empty list gives captain 0; creator takes the argument as passed, so it stays 0
// in that case. The order of members is kept, which matters because several seatings go by the
// listed order.
pb::TeamDTO team(int id, std::vector<pb::MemberDTO> members, long long captain = 0)
{
    pb::TeamDTO t;
    t.set_serverid(1);
    t.set_host("");
    t.set_port(0);
    t.set_id(id);
    t.set_password("");
    t.set_autostart(false);
    t.set_instanceid(500001);
    t.set_creator(captain);
    t.set_createtime(0);
    t.set_captain(captain != 0 ? captain : (members.empty() ? 0 : members[0].userid()));
    for (auto& m : members) {
        *t.add_memberdto() = m;
    }
    return t;
}

// Reduces a seating to its card codes in seat order, so that a case can state its expected seats
// as a plain list.
std::vector<int> seatCodes(const legacy::Seating& s)
{
    std::vector<int> out;
    for (const auto& c : s.cards) {
        out.push_back(c.cardcode());
    }
    return out;
}

TEST(RoomSeating, SeatsByTeamSizeAndOrder)
{
    // One seating and its expected outcome. The cards are listed in seat order, and memPos holds
    // for each of the four seats the position of the member whose card sits there. The seats of
    // the user are given by myPos1 and myPos2, where 0 means no second seat.
    struct Case {
        const char* what;
        pb::TeamDTO team;
        long long user;
        std::vector<int> cards;
        std::array<int, 4> memPos;
        long long myPos1;
        long long myPos2;
    };
    // In these cases myPos is the index of the seat plus 2. In the first one user 8 has the lower
    // position and takes seats 0 and 1, so kMe sits at 2 and 3 and gets 4 and 5. With two members
    // the position decides who leads; with three or four the listed order does, and with three the
    // first listed member seats two cards while the others seat their first.
    const Case cases[] = {
        {"two, lower position second: the second leads",
         team(1, {member(kMe, 3), member(8, 1)}),
         kMe,
         {81, 82, 70011, 70012},
         {1, 1, 3, 3},
         4,
         5},
        {"two, equal positions: the second listed leads",
         team(1, {member(kMe, 2), member(8, 2)}),
         8,
         {81, 82, 70011, 70012},
         {2, 2, 2, 2},
         2,
         3},
        {"two, a first listed card at position 2 comes second",
         team(1, {member(kMe, 1, {{1, 2}, {2, 1}}), member(8, 2)}),
         kMe,
         {70012, 70011, 81, 82},
         {1, 1, 2, 2},
         2,
         3},
        {"three, the first listed",
         team(1, {member(kMe, 1), member(8, 2), member(9, 3)}),
         kMe,
         {70011, 70012, 81, 91},
         {1, 1, 2, 3},
         2,
         3},
        {"three, the second listed",
         team(1, {member(8, 1), member(kMe, 2), member(9, 3)}),
         kMe,
         {81, 82, 70011, 91},
         {1, 1, 2, 3},
         4,
         0},
        {"three, the third listed",
         team(1, {member(8, 1), member(9, 2), member(kMe, 3)}),
         kMe,
         {81, 82, 91, 70011},
         {1, 1, 2, 3},
         5,
         0},
        {"four: each member's first card, the third listed gets slot 4",
         team(1, {member(8, 4), member(9, 3), member(kMe, 2), member(6, 1)}),
         kMe,
         {81, 91, 70011, 61},
         {4, 3, 2, 1},
         4,
         0},
    };
    for (const Case& c : cases) {
        const legacy::SeatingResult r = legacy::seatTeam(c.team, c.user);
        // The seating is dereferenced below, so a refusal has to stop the test here; its error
        // text is printed with the name of the case.
        ASSERT_TRUE(r.seating) << c.what << ": " << r.error;
        EXPECT_TRUE(r.seating->seated) << c.what;
        EXPECT_EQ(seatCodes(*r.seating), c.cards) << c.what;
        EXPECT_EQ(r.seating->memPos, c.memPos) << c.what;
        EXPECT_EQ(r.seating->myPos1, c.myPos1) << c.what;
        EXPECT_EQ(r.seating->myPos2, c.myPos2) << c.what;
    }
}

TEST(RoomSeating, ALoneMemberAndTheRefusals)
{
    // A lone member is no error: a seating comes back, but with seated false. Its myPos1 is 1, a
    // value that none of the seated cases gives, and myIDPos repeats the member's own position, 3.
    const auto lone = legacy::seatTeam(team(1, {member(kMe, 3)}), kMe);
    ASSERT_TRUE(lone.seating);
    EXPECT_FALSE(lone.seating->seated);
    EXPECT_EQ(lone.seating->myPos1, 1);
    EXPECT_EQ(lone.seating->myIDPos, 3);

    // A user who is not among the members has no seat to be given, so the seating is refused with
    // this exact text.
    EXPECT_EQ(legacy::seatTeam(team(1, {member(8, 1), member(9, 2)}), kMe).error, "No me!");
    // Five members are more than the four seats can hold. The refusal names the count, which is
    // what the search for "5 members" relies on.
    const auto five =
        legacy::seatTeam(team(1, {member(kMe, 1), member(2, 2), member(3, 3), member(4, 4), member(5, 5)}), kMe);
    EXPECT_FALSE(five.seating);
    EXPECT_NE(five.error.find("5 members"), std::string::npos) << five.error;
    // In a team of two each member fills two of the four seats, so three cards are refused here
    // and a single card is refused below, even though the other member brings the right two.
    const auto three = legacy::seatTeam(team(1, {member(kMe, 1, {{1, 1}, {2, 2}, {3, 3}}), member(8, 2)}), kMe);
    EXPECT_FALSE(three.seating);
    const auto one = legacy::seatTeam(team(1, {member(kMe, 1, {{1, 1}}), member(8, 2)}), kMe);
    EXPECT_FALSE(one.seating);
}

// Base of the tests that need a running app with the room hub's module loaded and a known player,
// but no connection: a test that sends messages calls logIn() itself. Screens other than the hub
// need their own module loaded by the test before they are opened.
class RoomFlowTest : public uitest::UiTest {
protected:
    RoomFlowTest()
    {
        for (const char* module : {"httpPost", "connection", "combatProcedure"}) {
            app().modules().exec(module);
        }
        // playerInfo is an optional, so it has to be created before its fields are written through
        // the arrow. The id and the name match what member(kMe, ...) builds, so this player is
        // found in the teams of the tests.
        store().playerInfo.emplace();
        store().playerInfo->userId = kMe;
        store().playerInfo->nickName = "p7001";
        app().modules().exec("gui_room");
    }

    // Brings the long connection to the logged-in state without a network: the address is set
    // first, the login starts the connection, and the harness then reports it as connected. An
    // ASSERT that fails in here returns from this helper only, not from the test that called it.
    void logIn()
    {
        auto& connection = app().longConnection();
        app().state<app::Session>().playerKey = "room-key";
        auto address = app::TeamServerAddress::fromPlatformReply("127.0.0.1", 9100);
        ASSERT_TRUE(address.ok());
        connection.SetAccountAddr(*address);
        connection.LongConLogin(connection.dictionaries().c2s(app::kLoginGameName), false);
        harness.tcp().injectConnected(true);
        harness.frames(1);
        ASSERT_TRUE(connection.g_isAccountConnect());
        // Drops whatever went out during the login, so that envelopes() counts only the messages
        // the test itself causes.
        harness.tcp().clearSent();
    }

    // The envelopes sent since the last clear.
    std::vector<pb::GameMsg> envelopes()
    {
        std::vector<pb::GameMsg> out;
        for (const std::string& frame : harness.tcp().sent()) {
            // A new splitter for each sent buffer means that no bytes carry over from one to the
            // next. Each buffer must therefore hold exactly one whole frame by itself.
            host::net::FrameSplitter splitter;
            auto cut = splitter.feed(frame);
            EXPECT_EQ(cut.frames.size(), 1u);
            // Rebuilds the frame from its body and a fresh length prefix. Equality shows that the
            // prefix is the exact one for this length and that no bytes trail the body.
            EXPECT_EQ(frame, app::tempVarintBytes(cut.frames[0].size()) + cut.frames[0]);
            pb::GameMsg e;
            EXPECT_TRUE(e.ParseFromString(cut.frames[0]));
            out.push_back(e);
        }
        return out;
    }

    // Finds the key by comparing the running scene with the scene table's entry for each room-flow
    // key, by identity and not by name. An empty string means that no scene of the flow is
    // running.
    std::string runningKey()
    {
        auto running = harness.director().runningScene();
        for (std::string_view key : legacy::kRoomFlowScenes) {
            if (running && app().state<app::SceneTable>().scene(std::string(key)) == running) {
                return std::string(key);
            }
        }
        return "";
    }

    // Opens a screen and runs two frames before the caller looks at it. State that the screen
    // shows, such as the team list or the held team, is set before this call.
    void open(std::string_view key)
    {
        app::openScreen(app(), key);
        harness.frames(2);
    }

    // Returns the app's own optional by reference, so a test can put a team in place or read the
    // current one. Assigning here goes round the hub's handlers: the seats in the army and myPos1
    // are not touched by it.
    std::optional<pb::TeamDTO>& held() { return app().state<app::TeamModeState>().TeamInfo; }
    // Collects the label texts of the scene that runs at the time of the call. The result is a
    // copy, so it has to be taken again after a screen change.
    std::vector<std::string> shown() { return labelTexts(*harness.director().runningScene()); }
};

TEST_F(RoomFlowTest, ErrorTextsAndTheOpeningOfTheOwnTeamOn1001)
{
    open(legacy::kRoomHubScene);
    legacy::showRoomError(app(), 1004);
    EXPECT_TRUE(has(shown(), app().state<app::TeamModeState>().errorCodeDes.at(1004)));
    EXPECT_TRUE(traced("当前不在任何队伍内"));
    // Clears the trace of 1004, so that the empty check after the next call speaks for 2001 alone:
    // that code leaves no debug line.
    harness.clearLines();
    legacy::showRoomError(app(), 2001);
    EXPECT_TRUE(harness.debugLines().empty());

    // 1001 with a team list that does not hold this player and no team held: the tip only.
    app().state<legacy::RoomFlowState>().TeamList = legacy::TeamListPage{{team(5, {member(8, 1)})}, 1, 1};
    legacy::showRoomError(app(), 1001);
    harness.frames(2);
    EXPECT_EQ(runningKey(), "roomScene");
    // With this player in a listed team: that team is held and its info opens.
    app().state<legacy::RoomFlowState>().TeamList->teamDTO.push_back(team(6, {member(8, 1), member(kMe, 2)}));
    // Team 5 is still listed first but holds only user 8, so the search has to go on to team 6,
    // whose second member is kMe.
    legacy::showRoomError(app(), 1001);
    harness.frames(2);
    ASSERT_TRUE(held());
    EXPECT_EQ(held()->id(), 6);
    EXPECT_EQ(runningKey(), "teamInfoScene");
}

// No logIn() here: the tap itself has to start the connection. The player gets a tip and stays on
// the hub, and exactly one connect goes out, to the test server's port.
TEST_F(RoomFlowTest, TheHubButtonsWhileNotLoggedInTipAndLogInToTheTestServer)
{
    open(legacy::kRoomHubScene);
    ASSERT_TRUE(driver.tapHandler("createRoomMedelSelectorCallback"));
    EXPECT_TRUE(has(shown(), "正在连接组队服务器，请稍后再试"));
    ASSERT_EQ(harness.tcp().connects().size(), 1u);
    EXPECT_EQ(harness.tcp().connects()[0].host, "127.0.0.1");
    EXPECT_EQ(harness.tcp().connects()[0].port, app::kTestServerPort);
    EXPECT_EQ(runningKey(), "roomScene");
}

TEST_F(RoomFlowTest, MendedAnswersLeaveNoStaleTeam)
{
    logIn();
    open(legacy::kRoomHubScene);
    // The value 2 marks the flow as joining and 1 as creating.
    app().state<legacy::RoomFlowState>().curTeamIs_createOrJoin = 2;
    pb::JoinTeam_S2C_Msg joined;
    joined.set_retcode(1);
    *joined.mutable_teamdto() = team(9, {member(8, 1), member(kMe, 2)});
    // The answer is handed straight to the hub's handler. Retcode 1 is success: the team becomes
    // the held one, its info opens and the seats are filled. Both members have two cards and user
    // 8 leads by position 1, so kMe starts at the third seat and myPos1 is 4.
    legacy::onRoomJoinTeam(app(), joined);
    harness.frames(2);
    EXPECT_EQ(runningKey(), "teamInfoScene");
    EXPECT_EQ(app().state<app::TeamModeState>().myPos1, 4);
    EXPECT_EQ(app().state<app::BattleInputs>().army.ranks[0].size(), 4u);

    // A captain change names the new captain and updates its own entry: no entry is doubled.
    pb::ChangeCaptainNotice_S2C_Msg change;
    // The old captain is named by id only, while the new one comes with a full record. Its
    // position 1 and cards 70015 and 70016 differ from what is held (position 2, cards 70011 and
    // 70012), so an update in place can be told from an entry left alone.
    change.mutable_oldcaptaindto()->set_userid(8);
    *change.mutable_newcaptaindto() = member(kMe, 1, {{5, 1}, {6, 2}});
    legacy::onRoomChangeCaptain(app(), change);
    ASSERT_EQ(held()->memberdto_size(), 2);
    EXPECT_EQ(held()->captain(), kMe);
    EXPECT_EQ(held()->memberdto(0).userid(), 8);
    EXPECT_EQ(held()->memberdto(1).userid(), kMe);
    EXPECT_EQ(held()->memberdto(1).position(), 1);
    EXPECT_EQ(held()->memberdto(1).carddto(0).cardcode(), 70015);

    // A leave notice of a user who is no member removes nothing; a join notice of a listed member
    // does not list it twice: its entry takes the notice's record where it stands (the seats of
    // three or four go by the order held).
    pb::LeaveTeamNotice_S2C_Msg stranger;
    stranger.mutable_memberdto()->set_userid(4242);
    legacy::onRoomLeaveNotice(app(), stranger);
    EXPECT_EQ(held()->memberdto_size(), 2);
    pb::JoinTeamNotice_S2C_Msg again;
    *again.mutable_memberdto() = member(8, 1);
    // The name differs from the "p8" that member() gave, so the check below can tell that the
    // notice's record replaced the held one.
    again.mutable_memberdto()->set_name("renamed");
    legacy::onRoomJoinNotice(app(), again);
    ASSERT_EQ(held()->memberdto_size(), 2);
    EXPECT_EQ(held()->memberdto(0).userid(), 8);
    EXPECT_EQ(held()->memberdto(0).name(), "renamed");

    // This player kicked: the team and the seats go, a tip shows, the team list opens (joining).
    pb::BeTickedNotice_S2C_Msg kicked;
    // The id in the notice decides: it names kMe, so this is about the own player and not another
    // member, and the whole team is let go instead of one entry.
    kicked.mutable_memberdto()->set_userid(kMe);
    legacy::onRoomBeTicked(app(), kicked);
    harness.frames(2);
    EXPECT_FALSE(held());
    EXPECT_FALSE(app().state<app::TeamModeState>().myPos1);
    EXPECT_TRUE(app().state<app::BattleInputs>().army.ranks[0].empty());
    EXPECT_EQ(runningKey(), "roomTeamScene");
    EXPECT_TRUE(has(shown(), "你已被队长移出队伍"));

    // A successful leave clears the team and returns to the hub.
    held() = team(9, {member(kMe, 1)});
    pb::LeaveTeam_S2C_Msg left;
    left.set_retcode(1);
    legacy::onRoomLeaveTeam(app(), left);
    harness.frames(2);
    EXPECT_FALSE(held());
    EXPECT_EQ(runningKey(), "roomScene");
    // A refused leave keeps the team and shows the code's text.
    held() = team(9, {member(kMe, 1)});
    // The same message with a code other than 1 is a refusal. The team was put back first, because
    // the successful leave had cleared it.
    left.set_retcode(1009);
    legacy::onRoomLeaveTeam(app(), left);
    EXPECT_TRUE(held());
    EXPECT_TRUE(traced("战斗已开始，不能退出队伍"));
}

TEST_F(RoomFlowTest, AStartNoticeCountsOnlyForTheHeldTeamOnARoomScreen)
{
    logIn();
    auto& connection = app().longConnection();
    // The handler is looked up by the number that the dictionary gives for the message name, and
    // is then called directly. This tests the handler that is really registered for the type,
    // without sending a frame through the connection.
    const int startType = *connection.dictionaries().s2c("StartNotice");
    pb::StartNotice_S2C_Msg notice;
    *notice.mutable_teamdto() = team(12, {member(kMe, 1), member(8, 2)});
    notice.set_random(99);
    const app::LongFuc::Entry* entry = connection.longFuc().find(startType);
    ASSERT_NE(entry, nullptr);

    // Outside the flow's screens the hub does not answer.
    held() = notice.teamdto();
    entry->handler(notice);
    EXPECT_TRUE(traced("StartNotice outside the old room flow dropped"));
    // Another team's notice on a room screen: ignored.
    open(legacy::kTeamInfoScene);
    // Same members as in the notice but id 11 instead of 12, so the id alone tells the teams
    // apart.
    held() = team(11, {member(kMe, 1), member(8, 2)});
    entry->handler(notice);
    EXPECT_EQ(runningKey(), "teamInfoScene");
    EXPECT_TRUE(traced("is not the held team's"));
    // The cancel notice changes nothing.
    pb::CancalStart_S2C_Msg cancel;
    connection.longFuc().find(*connection.dictionaries().s2c("CancalStart"))->handler(cancel);
    // Still team 11: neither the other team's start notice nor the cancel replaced or cleared the
    // held team.
    EXPECT_EQ(held()->id(), 11);
}

TEST_F(RoomFlowTest, TeamListPageLabelRowsAndTheJoinFallback)
{
    // The label is not made of the page number: the page with the values 2 and 13 reads 13/13, and
    // an empty one reads 0/0 although its page is 1.
    EXPECT_EQ(legacy::teamPageLabel({{}, 1, 0}), "0/0");
    legacy::TeamListPage page{{team(1, {member(8, 1)}), team(2, {member(9, 1)}), team(3, {member(kMe, 1)})}, 2, 13};
    EXPECT_EQ(legacy::teamPageLabel(page), "13/13");

    app().modules().exec("gui_room01");
    app().state<legacy::RoomFlowState>().TeamList = page;
    page.teamDTO[0].set_captain(4242); // a captain who is no member: the layout's text stays
    app().state<legacy::RoomFlowState>().TeamList = page;
    open(legacy::kTeamListScene);
    const auto texts = shown();
    EXPECT_TRUE(has(texts, "13/13"));
    EXPECT_TRUE(has(texts, "队长"));
    EXPECT_TRUE(has(texts, "p9"));
    // Each listed team has one member, shown against the four places of a full team.
    EXPECT_TRUE(has(texts, "1/4"));

    // A join on a team no longer listed keeps the mission group set, or falls back to 400101.
    auto& flow = app().state<legacy::RoomFlowState>();
    // Team 77 is not in the list, so its mission group is unknown. With no group set the fallback
    // is taken, while the team is chosen all the same: curSelectTeamId becomes 77.
    flow.curGroupGkID = 0;
    legacy::joinTeamCallbackSelector01(app(), 77);
    EXPECT_EQ(flow.curGroupGkID, legacy::kFallbackGroup);
    EXPECT_EQ(flow.curTeamIs_createOrJoin, 2);
    EXPECT_EQ(legacy::curSelectTeamId(app()), 77);
    flow.curGroupGkID = 500002;
    legacy::joinTeamCallbackSelector01(app(), 78);
    EXPECT_EQ(flow.curGroupGkID, 500002);
    // Team 2 is listed, so its own instance id, 500001, replaces the 500002 set before.
    legacy::joinTeamCallbackSelector01(app(), 2);
    EXPECT_EQ(flow.curGroupGkID, 500001);
    // Already in a held team (by user id): the tip, nothing changed.
    held() = team(3, {member(kMe, 1)});
    // Team 1 is listed and could be chosen, but kMe is a member of the held team 3. The choice
    // stays at 2 from the join before.
    legacy::joinTeamCallbackSelector01(app(), 1);
    EXPECT_EQ(legacy::curSelectTeamId(app()), 2);
}

TEST_F(RoomFlowTest, MissionGroupsAreListedByCode)
{
    // The codes arrive as 600009, 500002, 500001, so the rows can only match if they are sorted
    // and not just kept in the order of the reply.
    const auto info = data::fromJson<legacy::MissionGroupReply>(nlohmann::json::parse(
        R"({"missionGroupInfo": [{"code": 600009, "name": "x"}, {"code": 500002, "subName": "b"},
                                 {"code": 500001, "subName": "a"}]})"));
    ASSERT_TRUE(info) << info.error();
    const auto rows = legacy::missionGroupRows(ui::repository(app()), info->missionGroupInfo);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].code, 500001);
    EXPECT_EQ(rows[1].code, 500002);
    EXPECT_EQ(rows[2].code, 600009);
    // The row's entry carries the reply's subName under the key xgName, and the old key is gone.
    EXPECT_EQ(rows[0].entry["xgName"], "a");
    EXPECT_FALSE(rows[0].entry.contains("subName"));
    // The reply holds no turn, so the 20 does not come from it. For 600009 both desc and turn are
    // 0.
    EXPECT_EQ(rows[0].turn, 20);
    EXPECT_EQ(rows[2].desc, 0);
    EXPECT_EQ(rows[2].turn, 0);
    EXPECT_TRUE(legacy::missionGroupRows(ui::repository(app()), {}).empty());
    // A group without a whole-number code costs the reply, which then changes nothing.
    EXPECT_FALSE(data::fromJson<legacy::MissionGroupReply>(
        nlohmann::json::parse(R"({"missionGroupInfo": [{"code": 500001}, {"code": 1.5}]})")));
}

TEST_F(RoomFlowTest, TeamInfoSeatRowsByView)
{
    app().modules().exec("gui_room06");
    auto& flow = app().state<legacy::RoomFlowState>();
    // The captain is given explicitly, since kMe is listed second and team() would otherwise make
    // user 8 the captain.
    held() = team(4, {member(8, 1), member(kMe, 2), member(9, 3)}, kMe); // this player is the captain
    flow.curTeamIs_createOrJoin = 1;
    open(legacy::kTeamInfoScene);
    auto root = app::rootLayerOf(*harness.director().runningScene());
    // Rows carry the tag 100 + seat, and the kick button inside a row carries the seat itself,
    // which is what the kick handler receives. The lambda captures root by reference, so once root
    // is reassigned below it looks at the newly opened screen.
    auto kick = [&](int seat) {
        return std::dynamic_pointer_cast<host::MenuItem>(root->getChildByTag(100 + seat)->getMember("kickButton"));
    };
    // Three members, yet there is a fourth row: free seats are shown as well, with a text for
    // waiting and no kick button.
    ASSERT_NE(root->getChildByTag(104), nullptr);
    EXPECT_FALSE(kick(1)->isVisible()); // the first listed member, whoever it is
    EXPECT_TRUE(kick(2)->isVisible());
    EXPECT_EQ(kick(2)->getTag(), 2);
    EXPECT_FALSE(kick(4)->isVisible());
    EXPECT_TRUE(has(shown(), "等待加入"));
    // A member leaves: the third moves to seat 2, and a kick there names it.
    pb::LeaveTeamNotice_S2C_Msg left;
    left.mutable_memberdto()->set_userid(8);
    // User 8 was the first of three, so the list is now kMe and 9. The seat number is resolved
    // against this shortened list, so a kick on seat 2 names user 9.
    legacy::onRoomLeaveNotice(app(), left);
    EXPECT_TRUE(has(shown(), "p9"));
    logIn();
    legacy::TickMemberCallbackSelector01(app(), 2);
    const auto sent = envelopes();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type(), *app().longConnection().dictionaries().c2s("TickMember"));
    // The kick goes out under its own type, but its body is parsed as a JoinTeam message with the
    // user id of the kicked member.
    pb::JoinTeam_C2S_Msg body;
    ASSERT_TRUE(body.ParseFromString(sent[0].content()));
    EXPECT_EQ(body.userid(), 9);

    // Member view (the captain is another member, whichever way this player came): no start
    // button, no kick button.
    held()->set_captain(9);
    // The flag still says creating while the captain is now user 9. The view goes by the captain
    // of the held team and not by how the player got here.
    flow.curTeamIs_createOrJoin = 1;
    open(legacy::kTeamInfoScene);
    root = app::rootLayerOf(*harness.director().runningScene());
    EXPECT_FALSE(root->getMember("startButton")->isVisible());
    // With the start button hidden, the leave button stands at x 160.
    EXPECT_EQ(root->getMember("leaveButton")->getPositionX(), 160);
    for (int seat = 1; seat <= 4; ++seat) {
        EXPECT_FALSE(kick(seat)->isVisible()) << seat;
    }
    // Neither view: no seat rows.
    flow.curTeamIs_createOrJoin = 0;
    open(legacy::kTeamInfoScene);
    root = app::rootLayerOf(*harness.director().runningScene());
    EXPECT_EQ(root->getChildByTag(101), nullptr);
}

TEST_F(RoomFlowTest, TheCarouselsArrowsWrapAndItsButtonsFollowTheMode)
{
    app().modules().exec("gui_group_formation");
    auto& flow = app().state<legacy::RoomFlowState>();
    flow.curGroupGkID = 500001;
    flow.curTeamIs_createOrJoin = 1;
    open(legacy::kFormationScene);
    EXPECT_TRUE(has(shown(), "组队副本\n组队·骷髅王"));
    // The table keeps only a weak reference to the list. Locking it here holds the list alive for
    // the arrow checks below.
    auto list = app().state<legacy::GuiGroupTable>().lvcards.lock();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->numberOfCells(), 5u);
    EXPECT_EQ(list->getContentOffset().x, 0); // the first line-up while home has not run
    // The next arrow of page 5 shows page 1, the previous arrow of page 1 shows page 5.
    auto arrow = [&](int page, const char* handler) -> host::MenuItem* {
        legacy::showFormationPage(app(), page);
        harness.frames(1);
        host::NodePtr cell = list->cellAtIndex(static_cast<std::size_t>(page - 1));
        host::MenuItem* found = nullptr;
        if (cell) {
            host::forEachDescendant(*cell, [&](host::Node& n) {
                if (auto* item = dynamic_cast<host::MenuItem*>(&n); item != nullptr && item->handlerName() == handler) {
                    found = item;
                }
            });
        }
        return found;
    };
    host::MenuItem* next = arrow(5, legacy::kFormationNextHandler);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->activate());
    // An offset of 0 is page 1. Each further page moves the content one cell width to the left, so
    // page 5 stands at -4 widths, as checked for the previous arrow below.
    EXPECT_EQ(list->getContentOffset().x, 0);
    host::MenuItem* previous = arrow(1, legacy::kFormationPreviousHandler);
    ASSERT_NE(previous, nullptr);
    ASSERT_TRUE(previous->activate());
    EXPECT_EQ(list->getContentOffset().x, -4 * legacy::kCarouselCellSize.width);

    // Confirm while creating: a room for the mission group, without password; two presses, two
    // messages.
    logIn();
    ASSERT_TRUE(driver.tapHandler("create_joinTeamConfirmCallback"));
    ASSERT_TRUE(driver.tapHandler("create_joinTeamConfirmCallback"));
    auto sent = envelopes();
    ASSERT_EQ(sent.size(), 2u);
    pb::CreateTeam_C2S_Msg create;
    ASSERT_TRUE(create.ParseFromString(sent[1].content()));
    EXPECT_EQ(create.instanceid(), 500001);
    EXPECT_FALSE(create.has_password());
    // Joining: the chosen team.
    harness.tcp().clearSent();
    flow.curTeamIs_createOrJoin = 2;
    // curSelectTeamId gives a reference to the stored choice, so the test can set it without going
    // through the team list.
    legacy::curSelectTeamId(app()) = 1005;
    ASSERT_TRUE(driver.tapHandler("create_joinTeamConfirmCallback"));
    sent = envelopes();
    ASSERT_EQ(sent.size(), 1u);
    pb::JoinTeam_C2S_Msg join;
    ASSERT_TRUE(join.ParseFromString(sent[0].content()));
    EXPECT_EQ(join.teamid(), 1005);
    // Back while joining: the team list.
    app().modules().exec("gui_room01");
    ASSERT_TRUE(driver.tapHandler("createTeamBackSelector_05"));
    harness.frames(2);
    EXPECT_EQ(runningKey(), "roomTeamScene");
}

TEST(RoomCarousel, PowerIsRoundedUpOnceAndTheSlotsAreClearedBeforeRefilling)
{
    data::Win01bData store;
    data::Repository repo;
    // Puts a card in the three places that a formation page draws on: the held cards for the
    // level, the cards by rank for hp, attack and speed, and the placements for the position. The
    // position counts from 1, so position 3 fills slots[2].
    auto card = [&store](long long hid, const std::string& rank, long long pos, double hp, double attack,
                         double speed) {
        store.playerHoldCardInfo[hid] = {.id = hid, .cardCode = 4004001, .lvl = 5};
        data::LineupCard c;
        c.id = hid;
        c.cardCode = 4004001;
        c.hp = hp;
        c.attack = attack;
        c.speed = speed;
        store.playerHoldFateCardInfo[rank][hid] = c;
        store.playerHoldCardHsingInfo.push_back({.hid = hid, .rank = rank, .position = pos});
    };
    card(1, "a", 1, 1000, 100, 100.3);
    legacy::FormationPage page = legacy::formationPage(store, repo, "a");
    EXPECT_EQ(page.totalPower, 1667); // 1666.8666...
    EXPECT_EQ(page.totalHp, 1000);
    EXPECT_EQ(page.slots[0].level, "LV.5");
    // Two slots of 1000.4 each: 2001, not 2002.
    card(2, "b", 1, 0, 1000.4, 0);
    card(3, "b", 3, 0, 1000.4, 0);
    page = legacy::formationPage(store, repo, "b");
    // The sum 2000.8 is rounded up once to 2001. Rounding each slot first would give 1001 + 1001 =
    // 2002.
    EXPECT_EQ(page.totalPower, 2001);
    EXPECT_TRUE(page.slots[0].filled);
    EXPECT_FALSE(page.slots[1].filled);
    EXPECT_TRUE(page.slots[2].filled);
    // A rank without cards has an empty text for its power, not a zero.
    EXPECT_EQ(legacy::formationPage(store, repo, "c").powerText(), "");
    // A fate slot (position 5) neither shows nor reaches the line-ups.
    card(4, "a", 5, 50, 50, 50);
    combat::ArmyMgr army;
    // A leftover card in rank c, which has no cards in the store. Ranks a, b and c are indexes 0,
    // 1 and 2.
    army.ranks[2] = {combat::LineupCard{.cardCode = 99}};
    legacy::refreshFormationArmy(army, store);
    EXPECT_EQ(army.ranks[0][0].cardCode, 4004001);
    EXPECT_EQ(army.ranks[0][1].cardCode, 0);
    EXPECT_EQ(army.ranks[2][0].cardCode, 0); // cleared, not kept from before
    EXPECT_EQ(army.ranks[1][2].cardCode, 4004001);
    // Still 1000 and not 1050: the hp of the card at position 5 does not enter the total.
    EXPECT_EQ(legacy::formationPage(store, repo, "a").totalHp, 1000);
}

TEST(RoomCarousel, TheBonusTallyByWave)
{
    legacy::GuiGroupTable table;
    // Money from before the tally, so the total shows that the reply is added: 5 + 100 + 7 = 112.
    table.fighterMoney = 5;
    const auto reply = data::fromJson<legacy::MissionGroupReply>(nlohmann::json::parse(R"({"missionGroupBonusInfo": {
        "a": [{"type": 1, "code": 0, "num": 100}],
        "b": [{"type": 4, "code": 3001, "num": 2}, {"type": 8, "code": 0, "num": 30}],
        "c": [{"type": 4, "code": 3001, "num": 1}, {"type": 6, "code": 4004001, "num": 1}, {"type": 1, "num": 7}],
        "e": [{"type": 9, "code": 1, "num": 1}, null]}})"));
    ASSERT_TRUE(reply) << reply.error();
    legacy::tallyGroupBonus(table, *reply);
    using Shown = std::vector<std::pair<long long, int>>;
    EXPECT_EQ(table.fighterItemShow[0], (Shown{{1, 1}}));
    // An item is shown once for each piece, as a pair of code and type: a count of 2 gives two
    // equal pairs. The experience of 30 in the same wave goes to its total and has no pair here.
    EXPECT_EQ(table.fighterItemShow[1], (Shown{{3001, 4}, {3001, 4}}));
    EXPECT_EQ(table.fighterItemShow[2], (Shown{{3001, 4}, {4004001, 6}}));
    // Wave d is absent from the reply, and wave e has only an unknown type and a null. Both stay
    // without a list, and neither makes the parse or the tally fail.
    EXPECT_FALSE(table.fighterItemShow[3]);
    EXPECT_FALSE(table.fighterItemShow[4]);
    // Equal codes are merged across waves: 2 in wave b and 1 in wave c make one entry with the
    // count 3.
    EXPECT_EQ(table.fighterItem, (std::vector<long long>{3001}));
    EXPECT_EQ(table.fighterItemnum, (std::vector<long long>{3}));
    EXPECT_EQ(table.fighterCard, (std::vector<long long>{4004001}));
    EXPECT_EQ(table.fighterMoney, 112); // added to what was there
    EXPECT_EQ(table.fighterExp, 30);
    // This map counts waves from 1, so key 3 is wave c, whereas fighterItemShow above has wave c
    // at index 2.
    EXPECT_EQ(table.fighterMoneyShow.at(3), 7);
}

TEST(RoomCarousel, AHugeCountIsTalliedInFullButShownOnlyUpToItsCap)
{
    legacy::GuiGroupTable table;
    const auto reply = data::fromJson<legacy::MissionGroupReply>(nlohmann::json::parse(R"({"missionGroupBonusInfo": {
        "a": [{"type": 4, "code": 3001, "num": 9007199254740992}, {"type": 4, "code": 3001, "num": 9007199254740992}],
        "b": [{"type": 6, "code": 4004001, "num": 9007199254740992}]}})"));
    ASSERT_TRUE(reply) << reply.error();
    legacy::tallyGroupBonus(table, *reply);
    // The two counts together end at kMaxWholeNumber, while the cap on shown drops does not touch
    // this total.
    EXPECT_EQ(table.fighterItemnum, (std::vector<long long>{data::kMaxWholeNumber}));
    // The cap holds for each bonus entry and not for the wave, so two entries for the same item
    // show twice the cap.
    EXPECT_EQ(table.fighterItemShow[0]->size(), static_cast<std::size_t>(2 * combat::kMostDropsShown));
    // Cards are stored one element for each copy, without a count, so the cap also bounds this
    // list. Without it a count of this size would ask for more memory than there is.
    EXPECT_EQ(table.fighterCard.size(), static_cast<std::size_t>(combat::kMostDropsShown));
}

TEST_F(RoomFlowTest, TheHarnessSendsItsFixedFramesInDebugRunsOnly)
{
    app().modules().exec("gui0201");
    ASSERT_TRUE(app().handlers().has("TTmenuhomepageSelector02_13"));
    legacy::harnessCreateTeamSend(app());
    EXPECT_TRUE(harness.tcp().sent().empty()); // not logged in
    logIn();
    legacy::harnessCreateTeamSend(app());
    legacy::harnessJoinTeamSend(app());
    legacy::harnessLeaveTeamSend(app());
    legacy::harnessTickMemberSend(app());
    legacy::harnessStartGameSend(app());
    const auto sent = envelopes();
    ASSERT_EQ(sent.size(), 5u);
    // The numbers are in the order of the five calls above. They are written out here instead of
    // being taken from the dictionary, because the harness's frames are fixed.
    const int types[] = {10007, 10011, 10015, 10019, 10025};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(sent[i].type(), types[i]);
        EXPECT_EQ(sent[i].flag(), 0);
        EXPECT_EQ(sent[i].id(), 0);
    }
    EXPECT_EQ(sent[0].content(), legacy::harnessCreateTeam().SerializeAsString());
    pb::CreateTeam_C2S_Msg create;
    ASSERT_TRUE(create.ParseFromString(sent[0].content()));
    EXPECT_EQ(create.name(), "1111111");
    EXPECT_EQ(create.carddto(1).cardcode(), 4004701);
    EXPECT_FALSE(create.has_password());
    EXPECT_FALSE(create.carddto(0).has_soullvl());
    EXPECT_LT(harness.tcp().sent()[0].size(), 130u);
    // A varint carries seven bits in each byte, so a body of up to 127 bytes has a one-byte prefix
    // equal to its length: 100 bytes are preceded by the byte 100. The cast keeps the byte from
    // being read as a signed char.
    EXPECT_EQ(static_cast<unsigned char>(harness.tcp().sent()[0][0]), sent[0].ByteSizeLong()); // one-byte prefix
    pb::JoinTeam_C2S_Msg tick;
    ASSERT_TRUE(tick.ParseFromString(sent[3].content()));
    EXPECT_EQ(tick.userid(), 1);
    EXPECT_EQ(tick.carddto_size(), 1);
    // Leave and start carry no body; the type number says it all.
    EXPECT_TRUE(sent[2].content().empty());
    EXPECT_TRUE(sent[4].content().empty());

    // The team mode's senders still send the player's own values under the table's numbers.
    harness.tcp().clearSent();
    app::onLongConJoinTeamCallBack(app(), 5);
    const auto own = envelopes();
    ASSERT_EQ(own.size(), 1u);
    pb::JoinTeam_C2S_Msg join;
    ASSERT_TRUE(join.ParseFromString(own[0].content()));
    // The name comes from the player record set in the fixture, in contrast to the fixed "1111111"
    // of the harness.
    EXPECT_EQ(join.name(), "p7001");
    EXPECT_EQ(join.teamid(), 5);
}

TEST(RoomHarnessModule, RegistersNothingOutsideADebugRun)
{
    // A plain AppHarness is no debug run. The module can be executed as before, but its handler
    // does not appear.
    apptest::AppHarness h;
    h.app().modules().exec("gui0201");
    EXPECT_FALSE(h.app().handlers().has("TTmenuhomepageSelector02_13"));
}

TEST(RoomFlowStart, NothingInTheGameLoadsTheFlow)
{
    apptest::AppHarness h;
    // Start-up has to succeed first: had it stopped at a failed module, the room modules could be
    // missing for that reason and the checks below would prove nothing.
    ASSERT_FALSE(h.startUp().failedModule);
    for (const char* module : {"gui_room", "gui_room01", "gui_room02", "gui_room03", "gui_room04", "gui_room05",
                               "gui_room06", "gui_group_formation", "gui0201"}) {
        EXPECT_FALSE(h.app().modules().isLoaded(module)) << module;
    }
}

} // namespace
