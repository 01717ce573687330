// The three forms of the platform login against the dev server, and the default area.

#include "screens/login/platform_login.h"

#include "app/win01b_data.h"
#include "data/settings_keys.h"
#include "login_test_support.h"
#include "screens/login/area_list.h"

namespace {

// One row of the parameterised test: how the app is started and what the login must leave behind.
// The generator at the end turns name into the test's suffix, so names must be unique and hold
// only letters, digits or underscores.
struct LoginForm {
    const char* name;
    long long channelType;
    // An empty string, never null, means no account: the test reads its first character.
    const char* account; // saved own account, or none
    const char* bodyStart;
    bool savesPlatformAccount;
};

class PlatformLoginForms : public logintest::LoginLoopbackTest, public ::testing::WithParamInterface<LoginForm> {};

TEST_P(PlatformLoginForms, EachFormLogsInAndTakesTheDefaultArea)
{
    const auto& form = GetParam();
    // The "1" goes in only beside an account; it is the value the pass=1 search below must not
    // find in the logged body.
    start(form.channelType, form.account, form.account[0] != '\0' ? "1" : "");
    ASSERT_TRUE(driver->tapHandler(std::string(app::kStartHandler)));
    ASSERT_TRUE(waitFor([this] { return app->native().channel().PIsLogin(); })) << dump();
    // The area list arrives with a reply, so the checks on areas and saved settings have to wait
    // until it is filled.
    ASSERT_TRUE(waitFor([this] { return !app->state<app::Win01bData>().serverInfo.empty(); })) << dump();

    // Searching backwards from position 0 can match only at the start, so 0 means the body begins
    // with bodyStart; whatever follows that prefix is not compared.
    EXPECT_EQ(lastBody("loginPlatform").rfind(form.bodyStart, 0), 0u) << lastBody("loginPlatform");
    EXPECT_EQ(lastBody("loginPlatform").find("pass=1"), std::string::npos) << "a password reached the log";
    EXPECT_FALSE(traced("name=tester")) << "the account name reached the debug log";
    auto& store = app->state<app::Win01bData>();
    EXPECT_EQ(store.serverInfo.size(), 3u);
    // No saved area: the last open area of the list (area 3 is closed).
    EXPECT_EQ(data::readText(app->settings(), data::kServerId1), "2");
    EXPECT_EQ(data::readText(app->settings(), data::kServerName), "二区 星辰");
    const auto saved = data::readSecret(app->secrets(), data::kAccountName).value_or("");
    if (form.savesPlatformAccount) {
        // These forms start with an empty account, so a name found here was stored by the login
        // itself.
        EXPECT_FALSE(saved.empty());
        EXPECT_TRUE(data::readSecret(app->secrets(), data::kAccessToken).has_value());
        // Secrets never reach the plain settings.
        EXPECT_FALSE(app->settings().has(data::kPassword.key));
        EXPECT_FALSE(app->settings().has(data::kAccessToken.key));
    } else {
        EXPECT_EQ(saved, form.account);
        EXPECT_EQ(store.result.count(1), 1u) << "tester's role in area 1";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PlatformLoginForms,
    ::testing::Values(LoginForm{"OwnAccount", 1, "tester", "op=loginPlatform&name=tester&pass=***", false},
                      LoginForm{"ChannelSdk", 2, "", "op=loginPlatform&pType=2&p1=***&p2=***&p3=***", true},
                      LoginForm{"ChannelToken", 3, "", "op=loginPlatform&pType=3&p1=***", true}),
    [](const auto& info) { return std::string(info.param.name); });

using DefaultArea = logintest::LoginLoopbackTest;

// Derives the other fields from the id: area(2, 3) is named "area2", has port 9002 and state 3. In
// the cases below states 1 and 2 count as open and 3 as closed.
data::AreaRecord area(long long id, long long state)
{
    data::AreaRecord a;
    a.areaId = id;
    a.areaName = "area" + std::to_string(id);
    a.areaHost = "127.0.0.1";
    a.areaPort = 9000 + id;
    a.areaState = state;
    return a;
}

TEST_F(DefaultArea, SavedOpenLastOpenOrNothing)
{
    start();
    struct Case {
        const char* saved;
        std::vector<data::AreaRecord> areas;
        const char* expectSaved;
        const char* expectName;
    };
    const Case cases[] = {
        {"", {area(1, 0), area(2, 3), area(3, 1)}, "3", "area3"},  // no saved area: the last open one
        {"2", {area(1, 0), area(2, 3), area(3, 1)}, "3", "area3"}, // saved but closed: dropped
        {"1", {area(1, 2), area(2, 0)}, "1", "area1"},             // saved and open: kept
        {"7", {area(1, 0), area(2, 0)}, "7", ""},                  // saved, not listed: nothing changes
    };
    for (const auto& c : cases) {
        // The rows share one app, so each must overwrite the id the row before it left.
        app->settings().setString(data::kServerId1.key, c.saved);
        // Without this the last row would still read "area1" from the third, although it expects
        // no name.
        app->settings().remove(data::kServerName.key);
        app->state<app::Win01bData>().serverInfo = c.areas;
        app::chooseDefaultArea(*app);
        EXPECT_EQ(data::readText(app->settings(), data::kServerId1), c.expectSaved) << "saved " << c.saved;
        EXPECT_EQ(data::readText(app->settings(), data::kServerName), c.expectName) << "saved " << c.saved;
    }
}

// Needs no app or server: the settings store alone decides. Type 3 finds its own numbered key,
// types 1, 2, 5 and 300 fall back to the plain one, and type 4 gets the built-in constant even
// though the plain key is set.
TEST(PlatformServer, ChosenByChannelType)
{
    host::store::SettingsStore settings;
    settings.setString("platformServer", "10.0.0.1:8000");
    settings.setString("platformServer3", "10.0.0.3:8000");
    EXPECT_EQ(app::platformServerFor(settings, 1), "10.0.0.1:8000");
    EXPECT_EQ(app::platformServerFor(settings, 2), "10.0.0.1:8000");
    EXPECT_EQ(app::platformServerFor(settings, 3), "10.0.0.3:8000");
    EXPECT_EQ(app::platformServerFor(settings, 5), "10.0.0.1:8000") << "own server, none configured";
    EXPECT_EQ(app::platformServerFor(settings, 4), app::kInternalPlatformServer);
    EXPECT_EQ(app::platformServerFor(settings, 300), "10.0.0.1:8000");
}

} // namespace
