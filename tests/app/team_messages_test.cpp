// The room senders over the long connection: the card pair of line-up "a", the framing of each
// message (varint length, envelope of the message's client-to-server number), nothing while not
// logged in; the result texts of errorcode.json and the tip that shows one.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/long_connection.h"
#include "app/session.h"
#include "app/team_messages.h"
#include "app/team_mode_state.h"
#include "app/win01b_data.h"
#include "app_fixture.h"
#include "host/engine/label.h"
#include "host/net/varint_frame.h"
#include "proto/game_msg.pb.h"
#include "proto/team_msg.pb.h"

namespace {

namespace pb = com::vekt::velin::network::proto;

struct RoomHarness : apptest::AppHarness {
    host::ScenePtr scene = host::Scene::create();
    RoomHarness() : apptest::AppHarness(apptest::HarnessOptions{{640, 960}, /*debug=*/1})
    {
        for (const char* module : {"httpPost", "connection", "translate"}) {
            app().modules().exec(module);
        }
        director().runWithScene(scene);
        frames(1);
        auto& store = app().state<app::Win01bData>();
        store.playerInfo.emplace();
        store.playerInfo->nickName = "队长";
        store.playerInfo->level = 23;
        // Line-up "a" holds a card at position 1 only; position 3 and line-up "b" are never sent.
        store.playerHoldCardInfo[11] = {
            .id = 11, .cardCode = 4004001, .lvl = 7, .hp = 812.5, .attack = 90.25, .speed = 100.3, .soulLvl = 2};
        store.playerHoldCardInfo[12] = {.id = 12, .cardCode = 4004101, .lvl = 3};
        store.playerHoldCardInfo[13] = {.id = 13, .cardCode = 4004201, .lvl = 4};
        // `hid` links a place in a line-up to the card with that id. Card 13 stands at position 2
        // but in line-up "b", so a search by position alone would wrongly fill the second entry of
        // the pair.
        store.playerHoldCardHsingInfo = {{.hid = 11, .rank = "a", .position = 1},
                                         {.hid = 12, .rank = "a", .position = 3},
                                         {.hid = 13, .rank = "b", .position = 2}};
    }

    // Key and address are set before `LongConLogin()`, and the connection is reported only after
    // it. The fatal assertions return from this helper alone, not from the calling test.
    void logIn()
    {
        auto& connection = app().longConnection();
        app().state<app::Session>().playerKey = "room-key";
        auto address = app::TeamServerAddress::fromPlatformReply("127.0.0.1", 9100);
        ASSERT_TRUE(address.ok());
        connection.SetAccountAddr(*address);
        connection.LongConLogin(10001, false);
        tcp().injectConnected(true);
        frames(1);
        ASSERT_TRUE(connection.g_isAccountConnect());
        // Drops whatever the login itself sent, because `onlyEnvelope()` accepts exactly one
        // frame.
        tcp().clearSent();
    }

    // The one frame sent: its length prefix checked, its envelope returned.
    pb::GameMsg onlyEnvelope()
    {
        // Expectations are used because a fatal assertion needs a function that returns nothing.
        // Hence also the early return: with no frame sent, `back()` below would be undefined.
        EXPECT_EQ(tcp().sent().size(), 1u);
        if (tcp().sent().empty()) {
            return {};
        }
        const std::string& frame = tcp().sent().back();
        pb::GameMsg envelope;
        host::net::FrameSplitter splitter;
        // The whole frame goes to the splitter at once. One frame out and nothing left in the
        // buffer shows that the prefix counts exactly the bytes that follow it.
        auto cut = splitter.feed(frame);
        EXPECT_EQ(cut.frames.size(), 1u);
        EXPECT_EQ(splitter.buffered(), 0u);
        EXPECT_TRUE(!cut.frames.empty() && envelope.ParseFromString(cut.frames[0]));
        EXPECT_EQ(frame, app::tempVarintBytes(cut.frames[0].size()) + cut.frames[0]);
        EXPECT_EQ(envelope.flag(), 0);
        EXPECT_EQ(envelope.id(), 0);
        return envelope;
    }

    // Collects the text of each label under the scene. The harness puts no labels there itself, so
    // whatever is found was shown by the code under test.
    std::vector<std::string> tipTexts()
    {
        std::vector<std::string> out;
        for (auto* node : apptest::findNodes(*scene, [](host::Node& n) { return dynamic_cast<host::LabelTTF*>(&n); })) {
            // The static cast is sound because the filter above let through only nodes for which
            // the dynamic cast succeeded.
            out.push_back(static_cast<host::LabelTTF*>(node)->getString());
        }
        return out;
    }
};

TEST(TeamRoomSenders, CreateCarriesTheCardPairOfLineupAPositionsOneAndTwo)
{
    RoomHarness h;
    h.logIn();
    // `std::nullopt` means a room without a password, which must leave the field out altogether;
    // an empty password field would be a different message.
    app::onLongConCreateTeamCallBack(h.app(), 1013, std::nullopt);
    const pb::GameMsg envelope = h.onlyEnvelope();
    EXPECT_EQ(envelope.type(), 10007);
    pb::CreateTeam_C2S_Msg sent;
    ASSERT_TRUE(sent.ParseFromString(envelope.content()));

    // The expected message is built by hand and compared as bytes. Comparing field by field would
    // miss a field that is present with its default value, or an extra one.
    pb::CreateTeam_C2S_Msg expected;
    expected.set_name("队长");
    expected.set_level(23);
    pb::CardDTO* first = expected.add_carddto();
    first->set_cardcode(4004001);
    first->set_cardlevel(7);
    first->set_speed(100.3);
    first->set_attack(90.25);
    first->set_hp(812.5);
    first->set_soullvl(2);
    first->set_position(1);
    expected.add_carddto(); // position 2: no card of line-up "a"
    expected.set_instanceid(1013);
    expected.set_autostart(false);
    // Byte for byte: no password field at all, the empty entry an empty record.
    EXPECT_EQ(envelope.content(), expected.SerializeAsString()) << sent.DebugString();
    EXPECT_FALSE(sent.has_password());

    // The earlier frame has to go first, or `onlyEnvelope()` would find two.
    h.tcp().clearSent();
    app::onLongConCreateTeamCallBack(h.app(), 1013, std::string("123456"));
    // Parsing clears the message before it reads, so `sent` can be used again without keeping
    // fields of the first room.
    ASSERT_TRUE(sent.ParseFromString(h.onlyEnvelope().content()));
    EXPECT_EQ(sent.password(), "123456");
}

TEST(TeamRoomSenders, EachMessageGoesUnderItsNumberWithItsBody)
{
    RoomHarness h;
    h.logIn();
    app::onLongConJoinTeamCallBack(h.app(), 77);
    pb::GameMsg envelope = h.onlyEnvelope();
    EXPECT_EQ(envelope.type(), 10011);
    pb::JoinTeam_C2S_Msg join;
    ASSERT_TRUE(join.ParseFromString(envelope.content()));
    EXPECT_EQ(join.teamid(), 77);
    EXPECT_EQ(join.name(), "队长");
    // The pair has two entries although only position 1 is filled: the second stands for position
    // 2 and keeps its place in the list.
    ASSERT_EQ(join.carddto_size(), 2);
    EXPECT_EQ(join.carddto(0).cardcode(), 4004001);
    EXPECT_FALSE(join.has_userid());

    // TickMember travels as a JoinTeam body with only the user id and one empty card.
    h.tcp().clearSent();
    app::onLongConTickMemberCallBack(h.app(), 900002);
    envelope = h.onlyEnvelope();
    EXPECT_EQ(envelope.type(), 10019);
    pb::JoinTeam_C2S_Msg tick;
    ASSERT_TRUE(tick.ParseFromString(envelope.content()));
    EXPECT_EQ(tick.userid(), 900002);
    // The `has_` checks tell a field that was left out from one sent as empty or zero; reading the
    // value alone would look the same in both cases.
    EXPECT_FALSE(tick.has_name());
    EXPECT_FALSE(tick.has_level());
    EXPECT_FALSE(tick.has_teamid());
    ASSERT_EQ(tick.carddto_size(), 1);
    // Zero bytes means that no field of the card was written, yet the record itself still counts
    // in the list.
    EXPECT_EQ(tick.carddto(0).ByteSizeLong(), 0u);

    // These two senders take nothing but the app, so one loop serves both. The message number
    // alone tells them apart, as their content is empty.
    const std::pair<void (*)(app::App&), int> empties[] = {{app::onLongConLeaveTeamCallBack, 10015},
                                                           {app::onLongConStartGameCallBack, 10025}};
    for (const auto& [send, type] : empties) {
        h.tcp().clearSent();
        send(h.app());
        envelope = h.onlyEnvelope();
        EXPECT_EQ(envelope.type(), type);
        EXPECT_TRUE(envelope.content().empty());
    }
}

TEST(TeamRoomSenders, NothingIsSentOrShownWhileNotLoggedIn)
{
    RoomHarness h;
    // The connection is up but no login was made. This makes the login state, and not a missing
    // connection, the thing that holds the five senders back.
    h.tcp().injectConnected(true);
    h.frames(1);
    app::onLongConCreateTeamCallBack(h.app(), 1013, std::nullopt);
    app::onLongConJoinTeamCallBack(h.app(), 1);
    app::onLongConStartGameCallBack(h.app());
    app::onLongConLeaveTeamCallBack(h.app());
    app::onLongConTickMemberCallBack(h.app(), 5);
    // A frame passes before the check, so that a message or tip left for the next frame would
    // still be caught.
    h.frames(1);
    EXPECT_TRUE(h.tcp().sent().empty());
    EXPECT_TRUE(h.tipTexts().empty());
}

TEST(TeamErrorCodes, IdsAsDigitsOrNumbersNameOneCode)
{
    std::vector<std::string> log;
    // Traced: the text "1002" stores "a" and 1003 stores "b"; then the number 1002 names the same
    // code and replaces "a" with "c". The id "x1", the entry without an id and the bare 7 are
    // skipped with one log line each, which makes three. The repeated code is not logged.
    const auto table = app::parseErrorCodes(
        R"([{"@id": "1002", "@comment": "a"}, {"@id": 1003, "@comment": "b"}, {"@id": 1002, "@comment": "c"},
            {"@id": "x1", "@comment": "d"}, {"@comment": "e"}, 7])",
        [&](const std::string& line) { log.push_back(line); });
    EXPECT_EQ(table, (std::map<long long, std::string>{{1002, "c"}, {1003, "b"}}));
    EXPECT_EQ(log.size(), 3u);
    // An object at the top level is not searched for entries, even if it looks like one; the table
    // simply stays empty.
    EXPECT_TRUE(app::parseErrorCodes("{\"@id\": 1}", [](const std::string&) {}).empty());
}

TEST(TeamErrorCodes, TheShippedTextsCoverEveryCodeAndOnlyThoseShowATip)
{
    RoomHarness h;
    app::loadErrorCodeDes(h.app());
    const auto& table = h.app().state<app::TeamModeState>().errorCodeDes;
    std::vector<long long> codes;
    for (const auto& [code, text] : table) {
        EXPECT_FALSE(text.empty()) << code;
        codes.push_back(code);
    }
    // Thirteen codes in rising order: 0, then 1001 to 1012. A code added to or dropped from the
    // shipped texts fails the comparison, so this list has to change together with them.
    std::vector<long long> expected{0};
    for (long long c = 1001; c <= 1012; ++c) {
        expected.push_back(c);
    }
    EXPECT_EQ(codes, expected);

    // None of these has a text: 1000 and 1013 lie just outside the range on either side, and -1
    // and 1 lie next to 0. An unknown code must show nothing, not an empty tip.
    for (const long long quiet : {2LL, 1LL, 1000LL, 1013LL, -1LL}) {
        app::showRoomErrorTip(h.app(), quiet);
    }
    h.frames(1);
    EXPECT_TRUE(h.tipTexts().empty());
    app::showRoomErrorTip(h.app(), 1002);
    h.frames(1);
    // Exactly one label, with the table's own text. The quiet codes left none behind, so it can
    // only come from this call.
    EXPECT_EQ(h.tipTexts(), std::vector<std::string>{table.at(1002)});
}

// A shot goes out as "Scroll" and comes back as the ScrollInfoDTO the server relays, field for
// field (the server's own fields aside).
TEST(TeamShotMessages, AShotSurvivesTheRoadThroughScrollAndScrollInfo)
{
    // `memberPosition` and `timstamp` are left unset on purpose: a scroll does not carry them, and
    // the relayed record below gets them from the server's side. The negative `x` checks that the
    // sign survives both conversions.
    combat::ShotSnapshot shot;
    shot.cardPosition = 2;
    shot.x = -31;
    shot.y = 252;
    shot.ourHp = 1600;
    shot.random = 954661;
    shot.screenNo = 2;
    shot.bossRound = 3;
    shot.bigSkill = true;
    shot.balls = {{1, 1, 101, 301, 0}, {2, 2, 5, 470, 3}};
    shot.monsters = {{11, 0, "[3,0,2,1]"}, {13, 350, "[0,0,0,0]"}};
    const pb::Scroll_C2S_Msg scroll = app::scrollOf(shot);
    EXPECT_EQ(scroll.x(), -31);
    EXPECT_EQ(scroll.y(), 252);
    EXPECT_TRUE(scroll.bigskill());

    // What the dev server relays: the scroll's fields, the shooter's seat and its timstamp.
    pb::ScrollInfoDTO info;
    // Copied one by one from `scroll`, not from `shot`, so a value that `scrollOf()` lost cannot
    // slip back in here. A new field of the shot needs a line here and an expectation below.
    info.set_memberposition(1);
    info.set_cardposition(scroll.cardposition());
    info.set_x(scroll.x());
    info.set_y(scroll.y());
    info.set_ourhp(scroll.ourhp());
    info.set_random(scroll.random());
    info.set_screenno(scroll.screenno());
    info.set_timstamp(7);
    info.set_bossround(scroll.bossround());
    info.set_bigskill(scroll.bigskill());
    *info.mutable_postiondto() = scroll.postiondto();
    *info.mutable_monsterdto() = scroll.monsterdto();
    const combat::ShotSnapshot back = app::shotOf(info);
    EXPECT_EQ(back.memberPosition, 1);
    EXPECT_EQ(back.cardPosition, 2);
    EXPECT_EQ(back.x, -31);
    EXPECT_EQ(back.y, 252);
    EXPECT_EQ(back.ourHp, 1600);
    EXPECT_EQ(back.random, 954661);
    EXPECT_EQ(back.screenNo, 2);
    EXPECT_EQ(back.bossRound, 3);
    EXPECT_EQ(back.timstamp, 7);
    EXPECT_EQ(back.bigSkill, true);
    // Whole lists are compared, so order and count matter too. The bracketed text of a monster has
    // to come back character for character.
    EXPECT_EQ(back.balls, shot.balls);
    EXPECT_EQ(back.monsters, shot.monsters);
    // A shot without the ultimate carries no bigSkill at all.
    shot.bigSkill.reset();
    EXPECT_FALSE(app::scrollOf(shot).has_bigskill());
}

} // namespace
