// The dev server answers every request the links, the bars and the notices send, with replies the
// client's readers take.

#include <gtest/gtest.h>

#include "devserver/server.h"
#include "tools/devserver/devserver_test_support.h"
#include "ui/announcement_ticker.h"
#include "ui/notice_list.h"
#include "source_dir.h"

namespace ui {
namespace {

using nlohmann::json;

// GoogleTest builds a new fixture for each test, so each one starts its own server, logs in again
// and holds its own key. Nothing a test does to this server object reaches the next one.
class DevServerFixtures : public ::testing::Test {
protected:
    void SetUp() override
    {
        devserver::Options o;
        o.fixtureDir = std::string(BALL_SOURCE_DIR) + "/res/devserver";
        auto started = server.start(o);
        // A failed ASSERT leaves SetUp and GoogleTest then skips the test body, so the ports are
        // read only after a successful start.
        ASSERT_TRUE(started.ok()) << started.error();
        ports = *started;
        // The login goes to the platform port, the later calls to the game port. Its string result
        // is the key that each game call must carry, so the login has to come first.
        json login = post(ports.platform, "/ZOZovu/index", "op=loginPlayer&pType=1&name=tester&pass=1&serverId=1");
        ASSERT_TRUE(login["result"].is_string()) << login.dump();
        key = login["result"].get<std::string>();
    }

    json post(int port, const std::string& path, const std::string& body)
    {
        return devserver::test::postForm(port, path, body);
    }
    // The key goes last as its own form field: "c=Boss&m=status" is posted as "c=Boss&m=status&k="
    // followed by the key. A call therefore brings its own c and m and no trailing "&".
    json game(const std::string& call) { return post(ports.game, "/ZUDudIzozev/api?", call + "&k=" + key); }

    devserver::DevServer server;
    devserver::Ports ports;
    std::string key;
};

TEST_F(DevServerFixtures, EveryRequestOfTheLinksIsAnswered)
{
    for (const char* call :
         {"c=Canal&m=getActivityList&params={}", "c=Tower&m=getInfo&params={}", "c=Boss&m=status",
          "c=Mission&m=getActivityInfo&params={}", "c=Arena&m=getInfo&params={}", "c=Market&m=getSecretInfo&params={}",
          "c=Market&m=getInfo&params={}", "c=Task&m=getGrowInfo&params={}",
          "c=Player&m=updateGuideStep&params={step:5}", "c=Player&m=getMiniInfo&params={}"}) {
        json reply = game(call);
        // A reply object without errorCode yields null here, which is not equal to 0, so a missing
        // code fails as well. EXPECT lets the loop go on and reports each failing call with its
        // reply.
        EXPECT_EQ(reply["errorCode"], 0) << call << ": " << reply.dump();
    }
}

TEST_F(DevServerFixtures, NoticesAndAnnouncementsReadAsTheClientReadsThem)
{
    json notices = game("c=Message&m=getNoticeInfo&params={}");
    // The result goes unchanged into the reader from ui, so a change of form on either side shows
    // up here.
    auto list = readNotices(notices["result"]["msgNoticeInfo"]);
    ASSERT_TRUE(list.ok()) << list.error();
    // This count has to follow the notices that the dev server serves.
    EXPECT_EQ(list->size(), 3u);
    json announcements = game("c=Message&m=getAnnouncementInfo&params={}");
    auto ticker = readAnnouncements(announcements["result"]["msgAnnouncementInfo"]);
    ASSERT_TRUE(ticker.ok()) << ticker.error();
    EXPECT_FALSE(tickerText(ticker.value(), 0, 1.8e9).empty());
}

} // namespace
} // namespace ui
