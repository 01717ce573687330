// The canary session: a login through the real login screen with a canary password and a canary
// login key issued by the dev server, stores on disk. Afterwards no canary is in a debug line, the
// run's standard output or error, the plain settings file, the analytics records or the dev
// server's request log; the protected store holds none in clear, and its files are 0600.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "login_test_support.h"
#include "source_dir.h"

namespace logintest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCanaryAccount = "canaryAcct7Q";
constexpr const char* kCanaryPassword = "canaryPw7Qx";
constexpr const char* kCanaryKey = "canaryKey7Qf00d5eed5eed5eed5eed5";

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned modeOf(const fs::path& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777U) : 0U;
}

class CanarySession : public LoginLoopbackTest {
protected:
    void SetUp() override
    {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("ball-canary-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
        devserver::Options so;
        so.fixtureDir = std::string(BALL_SOURCE_DIR) + "/res/devserver";
        so.logFile = (dir / "devserver.log").string();
        auto started = server.start(so);
        ASSERT_TRUE(started) << started.error();
        ports = started.value();
    }

    void TearDown() override
    {
        LoginLoopbackTest::TearDown();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    fs::path dir;
};

TEST_F(CanarySession, CanariesAppearNowhereInTheClear)
{
    server.state().addAccount({kCanaryAccount, kCanaryPassword, "59001", {{10001, 1, "测试玩家"}}});
    server.state().issueKeys({kCanaryKey});

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        dataDir = dir / "data";
        start(1, kCanaryAccount, kCanaryPassword);
        app->settings().setString(data::kServerId1.key, "1");
        pressStart();
        ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene"); }, 6000)) << dump();
        EXPECT_EQ(app->state<app::Session>().playerKey, kCanaryKey);
        ASSERT_FALSE(app->settings().flush());
        ASSERT_FALSE(app->secrets().flush());
        driver.reset();
        backend.reset();
        app.reset();
    }
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    server.stop();

    const fs::path data = dir / "data";
    const std::vector<std::pair<std::string, std::string>> places = {
        {"debug lines", dump()},
        {"standard output", out},
        {"standard error", err},
        {"settings file", fileText(data / "settings.json")},
        {"analytics records", fileText(data / std::string(host::native::kAnalyticsFile))},
        {"dev server log", fileText(dir / "devserver.log")},
        {"protected store", fileText(data / std::string(host::store::ProtectedStore::kSecretsFileName))},
    };
    EXPECT_FALSE(fileText(dir / "devserver.log").empty());
    EXPECT_FALSE(fileText(data / "settings.json").empty());
    EXPECT_FALSE(fileText(data / std::string(host::native::kAnalyticsFile)).empty());
    for (const auto& [where, text] : places) {
        for (const char* canary : {kCanaryPassword, kCanaryKey}) {
            EXPECT_EQ(text.find(canary), std::string::npos) << canary << " in the " << where;
        }
    }
    // The account name is no secret to the server, but the client shows it nowhere either.
    for (const auto& text : {dump(), out, err, fileText(data / "settings.json")}) {
        EXPECT_EQ(text.find(kCanaryAccount), std::string::npos) << text;
    }
    for (const auto name : {host::store::ProtectedStore::kSecretsFileName, host::store::ProtectedStore::kKeyFileName}) {
        ASSERT_TRUE(fs::exists(data / std::string(name))) << name;
        EXPECT_EQ(modeOf(data / std::string(name)), 0600U) << name;
    }
}

} // namespace
} // namespace logintest
