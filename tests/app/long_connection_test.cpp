// The long connection's sending and receiving: the frame on the wire, the login, sending by name,
// dispatch to longFuc and what happens to inbound bytes that cannot be handled.

#include "app/long_connection.h"

#include <gtest/gtest.h>

#include "app/module_registry.h"
#include "long_connection_support.h"

namespace apptest {
namespace {

// Takes ints because 0xFF in a braced list of char is a narrowing error where char is signed;
// push_back also keeps zero bytes, at which a C string would end.
std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values) {
        out.push_back(static_cast<char>(v));
    }
    return out;
}

TEST(TempVarintBytes, GivesTheFramePrefix)
{
    // The values sit on the edges of the seven-bit groups: 127 is the last to fit one byte, 128
    // the first to need two and 16384 (128 * 128) the first to need three. For 300, the low group
    // 44 with the continuation bit 0x80 gives 0xAC, and the remaining 300 / 128 = 2 follows.
    const std::pair<std::uint64_t, std::string> cases[] = {
        {0, bytes({0x00})},         {100, bytes({0x64})},       {127, bytes({0x7F})},
        {128, bytes({0x80, 0x01})}, {300, bytes({0xAC, 0x02})}, {16384, bytes({0x80, 0x80, 0x01})},
    };
    for (const auto& [n, expected] : cases) {
        EXPECT_EQ(app::tempVarintBytes(n), expected) << n;
    }
}

TEST_F(LongConnectionTest, TheLoginFrameIsByteExact)
{
    game.key = "k1";
    connection.LongConLogin(10001, false);
    ASSERT_EQ(tcp.connects().size(), 1u);
    EXPECT_EQ(tcp.connects()[0].host, "127.0.0.1");
    EXPECT_EQ(tcp.connects()[0].port, 9100);
    // LongConLogin has merely started the connection; the login frame leaves when the connected
    // event is handled in a frame.
    EXPECT_FALSE(connection.g_isAccountConnect());
    tcp.injectConnected(true);
    backend.frame();

    // GameMsg{type 10001, flag 0, content LoginGame_C2S_Msg{sessionKey "k1"}, timestamp 1234, id 0}
    // behind its one-byte length.
    const std::string expected =
        bytes({0x10, 0x08, 0x91, 0x4E, 0x10, 0x00, 0x1A, 0x04, 0x0A, 0x02, 'k', '1', 0x20, 0xD2, 0x09, 0x28, 0x00});
    // The length 0x10 is 16: 3 bytes of type, 2 of flag, 6 of content, 3 of timestamp and 2 of id.
    // Type 0x91 0x4E is 17 + 78 * 128 = 10001, and timestamp 0xD2 0x09 is 82 + 9 * 128 = 1234.
    // Flag and id are zero yet still written, so leaving them unset would change the frame.
    ASSERT_EQ(tcp.sent().size(), 1u);
    EXPECT_EQ(tcp.sent()[0], expected);
    EXPECT_TRUE(connection.g_isAccountConnect());
    EXPECT_EQ(connection.g_connCallbacks().loginAccountCallback, 10001);
}

TEST_F(LongConnectionTest, LoggingInAgainConnectsOnlyWhenForcedOrLoggedOut)
{
    logIn();
    connection.LongConLogin(42, false);
    EXPECT_EQ(tcp.connects().size(), 1u); // only the callback is kept
    EXPECT_EQ(connection.g_connCallbacks().loginAccountCallback, 42);
    EXPECT_TRUE(tcp.sent().empty());

    connection.oldChain().relogin = true;
    connection.LongConLogin(10001, true);
    EXPECT_FALSE(connection.oldChain().relogin);
    ASSERT_EQ(tcp.connects().size(), 2u);
    tcp.injectConnected(true);
    backend.frame();
    ASSERT_EQ(tcp.sent().size(), 1u);
    EXPECT_EQ(envelopeOf(tcp.sent()[0]).type(), 10001);
    EXPECT_TRUE(connection.g_isAccountConnect());

    // The connection drops: the next login connects without force.
    tcp.injectDisconnected(host::net::kPeerClosed);
    backend.frame();
    EXPECT_FALSE(connection.g_isAccountConnect());
    connection.LongConLogin(10001, false);
    EXPECT_EQ(tcp.connects().size(), 3u);
}

TEST_F(LongConnectionTest, ConnectingFailuresShowTheirTips)
{
    // There are two points of failure: connect() refusing at once gives kCannotConnect within the
    // call, without a frame, while a connected event carrying false gives kConnectFailed once a
    // frame has delivered it.
    tcp.setConnectResult(false);
    connection.LongConLogin(10001, false);
    EXPECT_EQ(game.tips, std::vector<int>{app::connection_text::kCannotConnect});

    tcp.setConnectResult(true);
    connection.LongConLogin(10001, false);
    tcp.injectConnected(false);
    backend.frame();
    EXPECT_EQ(game.tips,
              (std::vector<int>{app::connection_text::kCannotConnect, app::connection_text::kConnectFailed}));
    EXPECT_TRUE(tcp.sent().empty());
    EXPECT_FALSE(connection.g_isAccountConnect());
}

TEST_F(LongConnectionTest, AConnectionWithoutAPendingActionRaisesCallbackNil)
{
    // Going straight to the client leaves the connection with no action to run when the connected
    // event comes, which is reported as an error and not thrown.
    tcp.connect("127.0.0.1", 9100); // not through ConnectRemoteServer
    tcp.injectConnected(true);
    backend.frame();
    EXPECT_EQ(game.errors, std::vector<std::string>{"callback nil"});
}

TEST_F(LongConnectionTest, SendingByName)
{
    pb::CreateTeam_C2S_Msg create;
    create.set_name("队长");
    create.set_level(12);
    create.set_instanceid(3);
    create.set_autostart(false);

    // Not logged in: a tip and nothing sent.
    connection.sendInfoWithMSG(&create, "CreateTeam");
    EXPECT_EQ(game.tips, std::vector<int>{app::connection_text::kNotLoggedIn});
    EXPECT_TRUE(tcp.sent().empty());

    logIn();
    connection.sendInfoWithMSG(&create, "CreateTeam");
    ASSERT_EQ(tcp.sent().size(), 1u);
    const auto envelope = envelopeOf(tcp.sent()[0]);
    EXPECT_EQ(envelope.type(), 10007);
    EXPECT_TRUE(envelope.has_flag() && envelope.flag() == 0);
    EXPECT_TRUE(envelope.has_id() && envelope.id() == 0);
    EXPECT_EQ(envelope.timestamp(), 1234); // the server clock rounded down
    pb::CreateTeam_C2S_Msg back;
    ASSERT_TRUE(back.ParseFromString(envelope.content()));
    EXPECT_EQ(back.name(), "队长");
    EXPECT_FALSE(back.has_password()); // none given: not on the wire

    EXPECT_THROW(
        {
            try {
                connection.sendInfoWithMSG(nullptr, "CreateTeam");
            } catch (const app::ScriptError& e) {
                // The message has two spaces. Rethrowing lets the outer EXPECT_THROW see the
                // exception, so a call that throws nothing fails too.
                EXPECT_STREQ(e.what(), "msg  nil");
                throw;
            }
        },
        app::ScriptError);
    try {
        connection.sendInfoWithMSG(&create, "NoSuchMessage");
        ADD_FAILURE() << "an unknown name was sent";
    } catch (const app::ScriptError& e) {
        EXPECT_STREQ(e.what(), "msg name not found");
    }
    EXPECT_EQ(tcp.sent().size(), 1u);
}

TEST_F(LongConnectionTest, DispatchGoesToTheHandlerRegisteredLastForTheType)
{
    logIn();
    std::vector<std::string> calls;
    connection.onMessage<pb::JoinTeam_S2C_Msg>([&](const pb::JoinTeam_S2C_Msg& m) {
        calls.push_back("first");
        (void)m;
    });
    connection.onMessage<pb::JoinTeam_S2C_Msg>(
        [&](const pb::JoinTeam_S2C_Msg& m) { calls.push_back("second " + std::to_string(m.teamdto().id())); });
    // Registering a second time for the same type replaces the first handler, so one entry
    // remains. The entry's key is 10012, the number the dictionaries give for JoinTeam_S2C_Msg.
    EXPECT_EQ(connection.longFuc().size(), 1u);
    ASSERT_NE(connection.longFuc().find(10012), nullptr);

    pb::JoinTeam_S2C_Msg join;
    join.set_retcode(1);
    auto* team = join.mutable_teamdto();
    team->set_serverid(1);
    team->set_host("203.0.113.9"); // a team server's own idea of an address: never used
    team->set_port(1);
    team->set_id(77);
    team->set_password("");
    team->set_autostart(false);
    team->set_instanceid(3);
    team->set_creator(1);
    team->set_createtime(0);
    team->set_captain(1);
    receive(envelopeBytes(10012, join));
    EXPECT_EQ(calls, std::vector<std::string>{"second 77"});
    EXPECT_TRUE(game.errors.empty());

    // The address stays the platform server's.
    EXPECT_EQ(connection.g_accountIP(), "127.0.0.1");
    // Forced, because the connection still counts as logged in and an unforced call would not
    // connect again.
    connection.LongConLogin(10001, true);
    EXPECT_EQ(tcp.connects().back().host, "127.0.0.1");
}

TEST_F(LongConnectionTest, InboundBytesThatCannotBeHandledAreDroppedAndTheConnectionGoesOn)
{
    logIn();
    int logins = 0;
    connection.onMessage<pb::LoginGame_S2C_Msg>([&](const pb::LoginGame_S2C_Msg& m) { logins += m.retcode(); });
    pb::LoginGame_S2C_Msg ok;
    ok.set_retcode(1);
    pb::GameMsg badContent;
    badContent.set_type(10002);
    badContent.set_content(bytes({0x08})); // a field tag without its value
    pb::CreateTeam_S2C_Msg lacksTeamFields;
    lacksTeamFields.mutable_teamdto(); // present but without its required fields
    pb::GameMsg incomplete;
    incomplete.set_type(10008);
    // Tag 0x12 is field 2, length-delimited, and 0x00 its length: an empty team. The bytes are
    // written by hand because protobuf's serializer expects required fields to be set.
    incomplete.set_content(bytes({0x12, 0x00}));

    struct Case {
        const char* what;
        std::string envelope;
        std::string error;
    };
    // The errors show the order of the checks: the envelope must parse, its type must be a known
    // inbound one, the content must parse as that type's message, and last a handler must be
    // registered. Type 10008 has no handler here either, yet its parse error is reported, so the
    // content is parsed before the handler is looked up.
    const Case cases[] = {
        {"not an envelope", bytes({0xFF, 0xFF, 0xFF}), "long connection: the envelope does not parse"},
        {"envelope without its type", bytes({0x1A, 0x00}), "long connection: the envelope does not parse"},
        {"unknown type", envelopeBytes(999, ok), "no fuc with type 999"},
        {"client-to-server type", envelopeBytes(10001, ok), "no fuc with type 10001"},
        {"content that does not parse", badContent.SerializeAsString(),
         "long connection: the content of type 10002 does not parse as LoginGame_S2C_Msg"},
        {"room without its required fields", incomplete.SerializeAsString(),
         "long connection: the content of type 10008 does not parse as CreateTeam_S2C_Msg"},
        {"no handler", envelopeBytes(10026, pb::StartGame_S2C_Msg()), "No func"},
    };
    for (const auto& c : cases) {
        game.errors.clear();
        game.traces.clear();
        receive(c.envelope);
        EXPECT_EQ(game.errors, std::vector<std::string>{c.error}) << c.what;
        ASSERT_EQ(game.traces.size(), 1u) << c.what;
        EXPECT_NE(game.traces[0].find("dropped an inbound envelope of " + std::to_string(c.envelope.size()) + " bytes"),
                  std::string::npos)
            << game.traces[0];
    }
    EXPECT_EQ(logins, 0);
    EXPECT_TRUE(tcp.isConnected());
    EXPECT_TRUE(connection.g_isAccountConnect());

    // The next good message is handled as ever.
    receive(envelopeBytes(10002, ok));
    EXPECT_EQ(logins, 1);

    // A handler's own error reaches the error hook; the next message is handled.
    connection.onMessage<pb::LoginGame_S2C_Msg>([&](const pb::LoginGame_S2C_Msg& m) {
        // An empty reply parses, as retcode is not a required field, so it reaches the handler and
        // the throw happens there.
        if (!m.has_retcode()) {
            throw app::ScriptError("no code");
        }
        ++logins;
    });
    game.errors.clear();
    receive(envelopeBytes(10002, pb::LoginGame_S2C_Msg()));
    receive(envelopeBytes(10002, ok));
    EXPECT_EQ(game.errors, std::vector<std::string>{"no code"});
    // One from the good message before this handler was registered and one after the throw; the
    // throwing call left before the increment.
    EXPECT_EQ(logins, 2);
}

TEST_F(LongConnectionTest, WithoutTheTypeFileEverySendAndEveryInboundTypeFails)
{
    std::vector<std::string> trace;
    auto empty = app::loadMsgTypeDictionaries("/nonexistent/PdlMsgType.json",
                                              [&](const std::string& line) { trace.push_back(line); });
    // A missing file is not an error to the loader: it returns empty dictionaries and leaves one
    // trace line.
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(trace, std::vector<std::string>{"No  file"});
    connection.setDictionaries(std::move(empty.value()));
    // Without this the send would stop at the not-logged-in tip and never look up the name.
    connection.setAccountConnect(true);
    const pb::LeaveTeam_C2S_Msg leave;
    for (const char* name : {"LeaveTeam", "CreateTeam", "LoginGame"}) {
        try {
            connection.sendInfoWithMSG(&leave, name);
            ADD_FAILURE() << name << " was sent";
        } catch (const app::ScriptError& e) {
            EXPECT_STREQ(e.what(), "msg name not found");
        }
    }
    EXPECT_THROW(connection.onMessage<pb::LoginGame_S2C_Msg>([](const pb::LoginGame_S2C_Msg&) {}), app::ScriptError);

    // Forced, since the flag set by hand above would otherwise keep the login from connecting.
    connection.LongConLogin(10001, true);
    tcp.injectConnected(true);
    backend.frame();
    EXPECT_TRUE(tcp.sent().empty()); // the login has no number to go under
    // The send fails inside the handling of the connected event, so the error goes to the hook
    // instead of out of frame().
    EXPECT_EQ(game.errors, std::vector<std::string>{"msg name not found"});

    game.errors.clear();
    receive(envelopeBytes(10002, pb::LoginGame_S2C_Msg()));
    EXPECT_EQ(game.errors, std::vector<std::string>{"no fuc with type 10002"});
}

TEST_F(LongConnectionTest, TheLoginKeyIsNeverLogged)
{
    // Set before logIn, which sends the key current at that time.
    game.key = "secret-key-5150";
    logIn();
    connection.onMessage<pb::LoginGame_S2C_Msg>([](const pb::LoginGame_S2C_Msg&) { throw app::ScriptError("boom"); });
    pb::LoginGame_C2S_Msg echoed; // a server that echoes the login back under the reply type
    echoed.set_sessionkey(game.key);
    pb::GameMsg odd;
    odd.set_type(10002);
    // The trailing tag without a value makes the content fail to parse, so the error path handles
    // bytes that hold the key; the 999 envelope below takes the unknown-type path with the same
    // key.
    odd.set_content(echoed.SerializeAsString() + bytes({0x08}));
    receive(odd.SerializeAsString());
    receive(envelopeBytes(999, echoed));
    // Without any error the loop below could pass with nothing to search.
    EXPECT_FALSE(game.errors.empty());
    for (const auto& lines : {game.errors, game.traces}) {
        for (const auto& line : lines) {
            EXPECT_EQ(line.find(game.key), std::string::npos) << line;
        }
    }
}

} // namespace
} // namespace apptest
