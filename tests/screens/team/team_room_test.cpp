// The team room: the seats and battle cards of two, three and four members in any order held,
// the seat badges and the crown, the login answer's table by screen and saved state, the
// pre-start overlay with its notices, an ignored start notice without a room and the exit pop-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/data_modules.h"
#include "app/long_connection.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/team_mode_state.h"
#include "app/win01b_data.h"
#include "data/settings_keys.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "proto/team_msg.pb.h"
#include "screens/combat/combat_entries.h"
#include "screens/team/room_rules.h"
#include "screens/team/team_entries.h"
#include "screens/team/team_room.h"
#include "ui/services_app.h"

namespace {

namespace pb = com::vekt::velin::network::proto;
using namespace team;

constexpr long long kMe = 10001;

// A room of members at `positions` (in the order held); member at position p has user id
// 20000 + p (kMe for `mine`) and cards 1000p + 1 and 1000p + 2 at line-up positions 1 and 2.
pb::TeamDTO roomOf(const std::vector<int>& positions, int mine)
{
    pb::TeamDTO team;
    team.set_serverid(1);
    team.set_host("h");
    team.set_port(1);
    team.set_id(77);
    team.set_password("");
    team.set_autostart(false);
    team.set_instanceid(500011);
    team.set_creator(kMe);
    team.set_createtime(0);
    team.set_captain(kMe);
    for (const int p : positions) {
        auto* m = team.add_memberdto();
        m->set_userid(p == mine ? kMe : 20000 + p);
        m->set_name("member" + std::to_string(p));
        m->set_position(p);
        m->set_status(p == 3 ? 2 : 1);
        for (int c = 1; c <= 2; ++c) {
            auto* card = m->add_carddto();
            card->set_cardcode(1000 * p + c);
            card->set_position(c);
        }
    }
    return team;
}

TEST(RoomSeats, TwoThreeAndFourMembersInAnyOrderSeatByPosition)
{
    struct Case {
        std::vector<int> positions; // sorted; every order of them is tried
        int mine;
        long long myPos1;
        long long myPos2;
        std::vector<int> cards; // battle cards 1..4 as member position * 1000 + card
    };
    const Case cases[] = {
        {{1, 2}, 1, 2, 3, {1001, 1002, 2001, 2002}},       {{1, 2}, 2, 4, 5, {1001, 1002, 2001, 2002}},
        {{2, 4}, 4, 4, 5, {2001, 2002, 4001, 4002}},       {{1, 3, 4}, 1, 2, 3, {1001, 1002, 3001, 4001}},
        {{1, 3, 4}, 3, 4, 0, {1001, 1002, 3001, 4001}},    {{1, 3, 4}, 4, 5, 0, {1001, 1002, 3001, 4001}},
        {{1, 2, 3, 4}, 1, 2, 0, {1001, 2001, 3001, 4001}}, {{1, 2, 3, 4}, 3, 4, 0, {1001, 2001, 3001, 4001}},
        {{1, 2, 3, 4}, 4, 5, 0, {1001, 2001, 3001, 4001}},
    };
    for (const auto& c : cases) {
        auto order = c.positions;
        do {
            pb::TeamDTO team = roomOf(order, c.mine);
            const auto seats = assignTeamSeats(team, kMe);
            ASSERT_TRUE(seats);
            const std::string label = "held " + std::to_string(order.front()) + ".. mine " + std::to_string(c.mine);
            EXPECT_EQ(seats->myIDPos, c.mine) << label;
            EXPECT_EQ(seats->myPos1, c.myPos1) << label;
            EXPECT_EQ(seats->myPos2, c.myPos2) << label;
            ASSERT_TRUE(seats->cardsSet);
            std::vector<int> codes;
            std::vector<int> owners;
            for (std::size_t k = 0; k < seats->rankA.size(); ++k) {
                codes.push_back(seats->rankA[k].cardcode());
                owners.push_back(seats->memPos[k]);
                EXPECT_EQ(seats->status[k], seats->memPos[k] == 3 ? 2 : 1) << label;
            }
            EXPECT_EQ(codes, c.cards) << label;
            for (std::size_t k = 0; k < codes.size(); ++k) {
                EXPECT_EQ(owners[k], codes[k] / 1000) << label;
            }
            // The members are left sorted by position.
            for (int i = 1; i < team.memberdto_size(); ++i) {
                EXPECT_LT(team.memberdto(i - 1).position(), team.memberdto(i).position());
            }
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

TEST(RoomSeats, AnAbsentPlayerChangesNothingAndAloneGivesNoCards)
{
    pb::TeamDTO team = roomOf({3, 1}, 0);
    EXPECT_FALSE(assignTeamSeats(team, kMe));
    EXPECT_EQ(team.memberdto(0).position(), 3) << "not sorted either";

    pb::TeamDTO alone = roomOf({2}, 2);
    const auto seats = assignTeamSeats(alone, kMe);
    ASSERT_TRUE(seats);
    EXPECT_FALSE(seats->cardsSet);
    EXPECT_EQ(seats->myPos1, 1);
    EXPECT_FALSE(seats->myPos2);
    EXPECT_TRUE(seats->rankA.empty());
}

TEST(RoomRules, BadgesAndTeamPower)
{
    EXPECT_EQ(seatBadge(1), "0:");
    EXPECT_EQ(seatBadge(4), "3:");
    EXPECT_EQ(missionTypeBadge(4), 1);
    EXPECT_EQ(missionTypeBadge(1), 3);
    EXPECT_EQ(missionTypeBadge(5), 2);
    EXPECT_EQ(turnBadge(0), 1);
    EXPECT_EQ(turnBadge(3), 3);
    // 100 hp, 150 attack, 150 speed: 150 + 150 + 150 + 0.5 = 450.5 -> 451 (ceil, home shows 450).
    EXPECT_EQ(teamPower({100, 0, 0, 0}, {150, 0, 0, 0}, {150, 0, 0, 0}), 451 + 3);
}

class RoomScreen : public ::testing::Test {
protected:
    RoomScreen() : h(apptest::debugHarnessOptions()) {}

    void SetUp() override
    {
        for (const char* module : {"translate", "httpPost", "connection", "Error", "utils", "unlock", "win02a"}) {
            app().modules().exec(module);
        }
        auto& repo = app().state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        ASSERT_TRUE(h.runUntil([&repo] { return repo.loadFinished(); }, 500));
        data::PlayerInfo p;
        p.userId = kMe;
        p.level = 30;
        p.spirit = 5;
        p.spiritMax = 10;
        app().state<app::Win01bData>().playerInfo = p;
        auto home = host::Scene::create();
        home->setName("homeScene");
        h.director().runWithScene(home);
        h.frames(1);
    }

    app::App& app() { return h.app(); }

    void open(std::optional<long long> teamId = std::nullopt)
    {
        auto address = app::TeamServerAddress::fromPlatformReply("127.0.0.1", 4000);
        ASSERT_TRUE(address);
        const auto* row = app().state<app::RepositoryState>().repository.find("Mission_group", 500011.0);
        ASSERT_NE(row, nullptr);
        app::openScreen(app(), kMultiModelRoomScene, MultiModelRoomArguments{*address, *row, teamId});
        h.frames(3);
        ASSERT_TRUE(running("multiModelRoomScene"));
    }

    bool running(const char* key)
    {
        auto scene = app().state<app::SceneTable>().scene(key);
        return scene && h.director().runningScene() == scene;
    }

    template <class Msg>
    void deliver(const char* name, const Msg& msg)
    {
        auto& c = app().longConnection();
        const auto type = c.dictionaries().s2c(name);
        ASSERT_TRUE(type) << name;
        const auto* entry = c.longFuc().find(*type);
        ASSERT_NE(entry, nullptr) << name;
        entry->handler(msg);
    }

    host::NodePtr seatPart(int seat, int tag)
    {
        auto layer = multiModelRoom(app()).layer.lock();
        auto node = layer ? layer->getMember(std::string(kSeat[seat - 1])) : nullptr;
        auto content = node ? node->getChildByTag(kSeatContentTag) : nullptr;
        return content ? content->getChildByTag(tag) : nullptr;
    }

    std::string badge(int seat)
    {
        auto label = std::dynamic_pointer_cast<host::LabelAtlas>(seatPart(seat, kSeatBadgeTag));
        return label ? label->getString() : (seatPart(seat, kSeatWaitingTag) ? "waiting" : "<none>");
    }

    std::string name(int seat)
    {
        auto label = std::dynamic_pointer_cast<host::LabelTTF>(seatPart(seat, kSeatNameTag));
        return label ? label->getString() : "";
    }

    long long saved() { return ui::loadMultiModelInteger(app(), data::kMModelState); }

    apptest::AppHarness h;
};

TEST_F(RoomScreen, SeatsShowMembersByPositionWithTheirBadgesInAnyOrder)
{
    open();
    struct Case {
        std::vector<int> held;
        std::vector<std::string> badges;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {{2, 1}, {"0:", "1:", "waiting", "waiting"}, {"member1", "member2", "", ""}},
        {{4, 1, 3}, {"0:", "1:", "2:", "waiting"}, {"member1", "member3", "member4", ""}},
        {{3, 4, 2, 1}, {"0:", "1:", "2:", "3:"}, {"member1", "member2", "member3", "member4"}},
    };
    for (const auto& c : cases) {
        pb::CreateTeam_S2C_Msg reply;
        reply.set_retcode(1);
        *reply.mutable_teamdto() = roomOf(c.held, 0);
        reply.mutable_teamdto()->set_captain(20000 + c.held.back());
        deliver("CreateTeam", reply);
        for (int seat = 1; seat <= 4; ++seat) {
            EXPECT_EQ(badge(seat), c.badges[seat - 1]) << c.held.size() << " members, seat " << seat;
            if (!c.names[seat - 1].empty()) {
                EXPECT_EQ(name(seat), c.names[seat - 1]);
            }
        }
        // The crown sits on the captain's seat only (the last held member).
        const int captainSeat =
            static_cast<int>(std::ranges::count_if(c.held, [&c](int p) { return p < c.held.back(); }) + 1);
        for (int seat = 1; seat <= static_cast<int>(c.held.size()); ++seat) {
            EXPECT_EQ(seatPart(seat, kSeatCrownTag) != nullptr, seat == captainSeat) << "seat " << seat;
        }
    }
    // A captain change moves the crown and nothing else.
    pb::ChangeCaptainNotice_S2C_Msg change;
    change.mutable_newcaptaindto()->set_userid(20001);
    deliver("ChangeCaptainNotice", change);
    EXPECT_TRUE(seatPart(1, kSeatCrownTag));
    EXPECT_FALSE(seatPart(2, kSeatCrownTag));
    EXPECT_EQ(name(4), "member4");
}

// The badge text "0:" is read from "/" on the seat digits (27 wide, "0" to "9" and the plus): seat 1
// draws the digit 1, and the ":" falls past the sheet's last glyph and draws nothing. Read from
// "0" it drew "0+".
TEST_F(RoomScreen, ASeatBadgeDrawsItsSeatNumber)
{
    open();
    pb::CreateTeam_S2C_Msg reply;
    reply.set_retcode(1);
    *reply.mutable_teamdto() = roomOf({1, 2}, 0);
    deliver("CreateTeam", reply);
    for (int seat = 1; seat <= 2; ++seat) {
        auto label = std::dynamic_pointer_cast<host::LabelAtlas>(seatPart(seat, kSeatBadgeTag));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), std::to_string(seat - 1) + ":");
        EXPECT_EQ(label->startChar(), '/') << "seat " << seat;
    }
}

TEST_F(RoomScreen, AJoinNoticeOfASeatedMemberUpdatesItsSeatAndBallsAreNamedByLineupPlace)
{
    open();
    pb::CreateTeam_S2C_Msg reply;
    reply.set_retcode(1);
    *reply.mutable_teamdto() = roomOf({1, 2}, 1);
    deliver("CreateTeam", reply);
    pb::JoinTeamNotice_S2C_Msg joined;
    *joined.mutable_memberdto() = roomOf({3}, 0).memberdto(0);
    deliver("JoinTeamNotice", joined);
    // The same notice again, and one of the first member with a new name: each updates its seat.
    joined.mutable_memberdto()->set_name("renamed3");
    deliver("JoinTeamNotice", joined);
    pb::JoinTeamNotice_S2C_Msg again;
    *again.mutable_memberdto() = roomOf({1}, 1).memberdto(0);
    again.mutable_memberdto()->set_name("renamed1");
    deliver("JoinTeamNotice", again);
    const auto& info = app().state<app::TeamModeState>().TeamInfo;
    ASSERT_TRUE(info);
    EXPECT_EQ(info->memberdto_size(), 3);
    EXPECT_EQ(name(1), "renamed1");
    EXPECT_EQ(name(3), "renamed3");
    EXPECT_EQ(badge(4), "waiting");

    // Three members: the first member's two cards, then one card each; every ball is named by
    // its owner's position and its card's place in that owner's line-up, as the relay names it.
    const auto& army = app().state<app::BattleInputs>().army;
    std::vector<std::pair<int, int>> balls;
    for (std::size_t k = 0; k < army.ranks[0].size(); ++k) {
        balls.emplace_back(army.memPos[k], army.ranks[0][k].position);
    }
    EXPECT_EQ(balls, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}, {3, 1}}));

    // Cards sent without a position take their place in the member's list.
    pb::TeamDTO bare = roomOf({1, 2}, 1);
    for (auto& m : *bare.mutable_memberdto()) {
        for (auto& card : *m.mutable_carddto()) {
            card.clear_position();
        }
    }
    const auto seats = assignTeamSeats(bare, kMe);
    ASSERT_TRUE(seats);
    std::vector<int> places;
    for (const auto& card : seats->rankA) {
        places.push_back(card.position());
    }
    EXPECT_EQ(places, (std::vector<int>{1, 2, 1, 2}));
}

TEST_F(RoomScreen, TheLoginAnswerActsByScreenAndSavedState)
{
    pb::LoginGame_S2C_Msg ok;
    ok.set_retcode(1);
    // Room, saved 0: 11, and the mission becomes the room's.
    open();
    deliver("LoginGame", ok);
    EXPECT_EQ(saved(), 11);
    EXPECT_EQ(multiModelRoom(app()).curGroupGkID, 500011);
    EXPECT_TRUE(running("multiModelRoomScene"));
    // Held in a room on the server: nothing here (ReEnterTeam follows).
    pb::LoginGame_S2C_Msg inTeam = ok;
    inTeam.set_inteam(true);
    deliver("LoginGame", inTeam);
    EXPECT_EQ(saved(), 11);
    // Room, saved 11, no room on the server: back to the list with 0.
    deliver("LoginGame", ok);
    EXPECT_EQ(saved(), 0);
    h.frames(3);
    EXPECT_TRUE(running("multiModelListScene"));
    // Home: the battle is over.
    ui::saveMultiModelData(app(), data::kMModelState, 21LL);
    app::switchScene(app(), "homeScene");
    h.frames(3);
    deliver("LoginGame", ok);
    EXPECT_EQ(saved(), 0);
    // A failed login changes nothing.
    ui::saveMultiModelData(app(), data::kMModelState, 11LL);
    pb::LoginGame_S2C_Msg refused;
    refused.set_retcode(1003);
    deliver("LoginGame", refused);
    EXPECT_EQ(saved(), 11);
}

TEST_F(RoomScreen, AWaitingRoomFoundFromHomeOpensTheRoomScreenInIt)
{
    // Home, after a login the server answered with a room whose battle has not begun.
    app().modules().exec("multiModelRoom");
    app::switchScene(app(), "homeScene");
    h.frames(3);
    auto address = app::TeamServerAddress::fromPlatformReply("127.0.0.1", 4000);
    ASSERT_TRUE(address);
    app().longConnection().SetAccountAddr(*address);
    pb::ReEnterTeam_S2C_Msg back;
    *back.mutable_teamdto() = roomOf({2, 1}, 1);
    back.mutable_teamdto()->set_status(1);
    deliver("ReEnterTeam", back);
    h.frames(3);
    ASSERT_TRUE(running("multiModelRoomScene"));
    EXPECT_EQ(saved(), 11);
    EXPECT_EQ(multiModelRoom(app()).teamId, 77);
    EXPECT_FALSE(multiModelRoom(app()).create);
    EXPECT_EQ(name(1), "member1");
    EXPECT_EQ(name(2), "member2");
    EXPECT_EQ(badge(3), "waiting");
}

TEST_F(RoomScreen, PreStartOverlayComesAndGoesAndAStartWithoutARoomIsIgnored)
{
    open();
    pb::StartNotice_S2C_Msg start;
    *start.mutable_teamdto() = roomOf({1, 2}, 1);
    start.set_random(5);
    deliver("StartNotice", start);
    h.frames(3);
    EXPECT_TRUE(running("multiModelRoomScene")) << "no room is held: ignored";

    pb::CreateTeam_S2C_Msg reply;
    reply.set_retcode(1);
    *reply.mutable_teamdto() = roomOf({1, 2}, 1);
    deliver("CreateTeam", reply);
    deliver("PreStartNotice", pb::PreStartNotice_S2C_Msg{});
    EXPECT_EQ(saved(), 21);
    EXPECT_FALSE(multiModelRoom(app()).preStartEffect.expired());
    EXPECT_FALSE(multiModelRoom(app()).preStartBlocker.expired());
    // A member leaves: the redraw takes the overlay away; the cancellation finds nothing.
    pb::LeaveTeamNotice_S2C_Msg left;
    left.mutable_memberdto()->set_userid(20002);
    deliver("LeaveTeamNotice", left);
    EXPECT_TRUE(multiModelRoom(app()).preStartEffect.expired());
    EXPECT_EQ(badge(2), "waiting");
    deliver("CancalStart", pb::CancalStart_S2C_Msg{});
    EXPECT_EQ(saved(), 21) << "the cancellation leaves the saved state";
}

TEST_F(RoomScreen, TheExitPopupOpensOnceAndItsConfirmLeavesForTheList)
{
    open();
    openExitPopup(app());
    auto popup = multiModelRoom(app()).exitPopup.lock();
    ASSERT_TRUE(popup);
    openExitPopup(app());
    EXPECT_EQ(multiModelRoom(app()).exitPopup.lock(), popup) << "only one";
    app().handlers().get(kCancelHandler)(*popup);
    EXPECT_TRUE(multiModelRoom(app()).exitPopup.expired());
    openExitPopup(app());
    ui::saveMultiModelData(app(), data::kMModelState, 11LL);
    app().handlers().get(kConfirmHandler)(*multiModelRoom(app()).exitPopup.lock());
    EXPECT_EQ(saved(), 0);
    h.frames(3);
    EXPECT_TRUE(running("multiModelListScene"));
}

} // namespace
