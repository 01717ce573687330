/*
 * Builds the handler that ties a connection to a user by session key, answers the login and then
 * sends any follow-up messages.
 */
#include "devserver/team_login.h"

#include "devserver/context.h"
#include "devserver/team_rooms.h"
#include "proto/team_msg.pb.h"

namespace devserver {

namespace pb = com::vekt::velin::network::proto;

TeamHandler teamLogin(int replyType)
{
    return [replyType](TeamConnection& conn, const GameMsg& msg, ServerContext& ctx) {
        pb::LoginGame_C2S_Msg request;
        pb::LoginGame_S2C_Msg reply;
        // Starts as a refusal, so an unparsable body, a missing key and an unknown session all
        // give the same answer.
        reply.set_retcode(0);
        reply.set_inteam(false);
        if (request.ParseFromString(msg.content()) && request.has_sessionkey()) {
            if (auto session = ctx.state.session(request.sessionkey())) {
                // Must precede teamMemberReturned, which finds the room through the connection's
                // user id.
                conn.setUserId(session->userId);
                reply.set_retcode(1);
                reply.set_inteam(teamRoomHolds(ctx, session->userId));
            }
        }
        // The login answer goes out before the room record or the maintenance notice.
        conn.send(replyType, reply.SerializeAsString());
        if (reply.inteam()) {
            teamMemberReturned(ctx, conn);
        }
        if (reply.retcode() == 1 && ctx.options.teamMaintenance) {
            pb::InMaintenanceNotice_S2C_Msg notice;
            // One hour ahead, in milliseconds: now + 3600000.
            notice.set_endtime(ctx.nowMs() + 3600 * 1000);
            conn.send(ctx.teamTypes.s2c("InMaintenanceNotice").value_or(0), notice.SerializeAsString());
        }
    };
}

} // namespace devserver
