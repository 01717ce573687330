// The older login chain: present and callable, it sends nothing and its replies raise.

#include "app/old_login_chain.h"

#include <gtest/gtest.h>

#include "app/module_registry.h"
#include "app_fixture.h"
#include "host/engine/layout.h"

namespace {

// Runs the connection module before each case and then empties the recorded lines, so the line
// counts below cover only what the case itself does. chain() looks the state up in the app on each
// call, so it shows the current flags and callbacks.
class OldLoginChain : public ::testing::Test {
protected:
    OldLoginChain() : h(apptest::debugHarnessOptions()) {}
    void SetUp() override
    {
        h.app().modules().exec("connection");
        h.clearLines();
    }
    app::OldLoginChain& chain() { return h.app().state<app::OldLoginChain>(); }

    apptest::AppHarness h;
};

TEST_F(OldLoginChain, SendersKeepTheirCallbackSendNothingAndNeverLogCredentials)
{
    int called = 0;
    const app::ChainCallback cb = [&called](int, const nlohmann::json&) { ++called; };
    // Set beforehand so that the clearing by LoginAccount can be seen.
    chain().g_isPlayerRelogin = true;
    app::GenerateAccount(h.app(), cb);
    app::RegisterAccount(h.app(), "alice", "hunter2", cb);
    app::LoginAccount(h.app(), "alice", "hunter2", cb);
    app::LoginGate(h.app(), cb);
    app::FetchPlayList(h.app(), cb);
    app::GeneratePlayerName(h.app(), 1, cb);
    app::CreatePlayer(h.app(), "bob", 1, 2, 3, cb);
    app::DeletePlayer(h.app(), 5, cb);
    app::LoginPlayer(h.app(), 5, cb);
    app::SetGateAddr(h.app(), "127.0.0.1", 9);

    EXPECT_FALSE(chain().g_isPlayerRelogin) << "LoginAccount clears the relogin flag";
    EXPECT_FALSE(chain().g_isGateConnect);
    EXPECT_TRUE(chain().g_connCallbacks.loginAccountCallback);
    EXPECT_TRUE(chain().g_connCallbacks.LoginPlayerCallback);
    // The callbacks are stored, yet none runs, because no request goes out that could be answered.
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(h.tcp().sent().empty());
    // The ten calls above leave nine trace lines, and the loop searches them all for the account
    // name and password.
    EXPECT_EQ(h.debugLines().size(), 9u);
    for (const auto& line : h.debugLines()) {
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
        EXPECT_EQ(line.find("alice"), std::string::npos) << line;
    }

    auto relogin = h.app().handlers().get(std::string(app::kReloginButton));
    ASSERT_TRUE(relogin);
    auto node = host::Node::create();
    // The button's handler raises the flag that LoginAccount cleared above.
    relogin(*node);
    EXPECT_TRUE(chain().g_isPlayerRelogin);
}

TEST_F(OldLoginChain, RepliesRaiseForTheAbsentClientObject)
{
    for (const auto name : app::kOldReplyHandlers) {
        EXPECT_THROW(app::runOldReplyHandler(h.app(), name, 0), app::ScriptError) << name;
    }
}

TEST_F(OldLoginChain, StringCodes)
{
    int ran = 0;
    auto& tables = h.app().makeState<app::FormatStrTables>();
    tables.formatStrs[7] = "玩家%s等级%s";
    tables.formatStrsCallback[7] = [&ran] { ++ran; };
    // The two calls for code 7 differ in the flag and the arguments. This one fills the %s places
    // in order, while the next prints the template as it stands, and only one of the two runs the
    // callback. Code 8 has no entry, so it is reported as unhandled.
    app::echoStringCode(h.app(), 7, false, {"阿明", "5"});
    app::echoStringCode(h.app(), 7, true, {});
    app::echoStringCode(h.app(), 8, true, {});
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(h.countLines("玩家阿明等级5"), 1u);
    EXPECT_EQ(h.countLines("玩家%s等级%s"), 1u);
    EXPECT_EQ(h.countLines("unhandle message code 8"), 1u);
}

} // namespace
