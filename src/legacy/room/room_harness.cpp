/*
 * Sends five hand-made room messages, so that the team server can be exercised without the real
 * team screens. The module binds five button handlers in a debug run; a button builds its message
 * from constants and passes it to one common sender, which checks the login and the message before
 * the long connection gets it. No state is kept here, and replies are left to whatever handlers
 * the connection has.
 */
#include "legacy/room/room_harness.h"

#include "app/application.h"
#include "app/long_connection.h"
#include "app/team_messages.h"

namespace legacy {

namespace pb = com::vekt::velin::network::proto;

namespace {

constexpr const char* kHarnessName = "1111111";

// Cards differ only by code and position; level, speed, attack and hp are the same for all of
// them.
void fixedCard(pb::CardDTO* card, int code, int position)
{
    card->set_cardcode(code);
    card->set_cardlevel(1);
    card->set_speed(100.3);
    card->set_attack(100);
    card->set_hp(1000);
    card->set_position(position);
}

// Without a logged-in account the press ends silently. A message with an unset required field
// cannot be serialized properly, so it is stopped here with a trace naming its type.
void sendFixed(app::App& app, int type, const google::protobuf::Message& msg, std::string_view label)
{
    app::LongConnection& connection = app.longConnection();
    if (!connection.g_isAccountConnect()) {
        return;
    }
    if (!msg.IsInitialized()) {
        app.debug().echo("gui0201: " + msg.GetTypeName() + " lacks a required field; nothing sent");
        return;
    }
    connection.sendEnvelope(type, msg, label);
}

} // namespace

pb::CreateTeam_C2S_Msg harnessCreateTeam()
{
    pb::CreateTeam_C2S_Msg msg;
    msg.set_name(kHarnessName);
    msg.set_level(1);
    fixedCard(msg.add_carddto(), 4003901, 1);
    fixedCard(msg.add_carddto(), 4004701, 2);
    msg.set_instanceid(1);
    msg.set_autostart(false);
    return msg;
}

pb::JoinTeam_C2S_Msg harnessJoinTeam()
{
    pb::JoinTeam_C2S_Msg msg;
    msg.set_name(kHarnessName);
    msg.set_level(1);
    fixedCard(msg.add_carddto(), 4004601, 1);
    fixedCard(msg.add_carddto(), 4004401, 2);
    msg.set_teamid(4);
    return msg;
}

pb::JoinTeam_C2S_Msg harnessTickMember()
{
    pb::JoinTeam_C2S_Msg msg;
    msg.set_userid(1);
    // This card stays blank, and the required-field check in sendFixed looks into nested messages
    // too, so that check decides whether the message goes out.
    msg.add_carddto();
    return msg;
}

void harnessCreateTeamSend(app::App& app)
{
    sendFixed(app, kHarnessCreateType, harnessCreateTeam(), app::kCreateTeamLabel);
}

void harnessJoinTeamSend(app::App& app)
{
    sendFixed(app, kHarnessJoinType, harnessJoinTeam(), "");
}

void harnessLeaveTeamSend(app::App& app)
{
    sendFixed(app, kHarnessLeaveType, pb::LeaveTeam_C2S_Msg{}, "");
}

void harnessTickMemberSend(app::App& app)
{
    sendFixed(app, kHarnessTickType, harnessTickMember(), "");
}

void harnessStartGameSend(app::App& app)
{
    sendFixed(app, kHarnessStartType, pb::StartGame_C2S_Msg{}, "");
}

void gui0201Module(app::App& app)
{
    if (app.options().debug == 0) {
        return; // a developer tool: its buttons exist in debug runs only
    }
    // The handlers keep this pointer, so the app must outlive them.
    app::App* a = &app;
    app.handlers().set(std::string(kHarnessCreateHandler), [a](host::Node&) { harnessCreateTeamSend(*a); });
    app.handlers().set(std::string(kHarnessJoinHandler), [a](host::Node&) {
        a->debug().echo("gui0201: join");
        harnessJoinTeamSend(*a);
    });
    app.handlers().set(std::string(kHarnessLeaveHandler), [a](host::Node&) { harnessLeaveTeamSend(*a); });
    app.handlers().set(std::string(kHarnessTickHandler), [a](host::Node&) { harnessTickMemberSend(*a); });
    app.handlers().set(std::string(kHarnessStartHandler), [a](host::Node&) { harnessStartGameSend(*a); });
}

} // namespace legacy
