// The friend screens against the dev server: from home's side menu to the hub with its badges, a
// friend request by nickname, accepting every request, a friend's detail and its delete. Every body
// is the one the dev server received.

#include <gtest/gtest.h>

#include "app/scene_table.h"
#include "app/screen_state.h"
#include "host/engine/label.h"
#include "host/engine/text_field.h"
#include "screens/login/login_test_support.h"
#include "screens/social/friend_list.h"
#include "screens/social/friend_requests.h"
#include "screens/social/friends_data.h"
#include "screens/social/friends_hub.h"

namespace social {
namespace {

struct FriendsLoopback : logintest::LoginLoopbackTest {
    bool quiet()
    {
        return waitFor([this] { return app->http().pending() == 0; });
    }
    std::string badgeDigits(const host::WeakNodePtr& badge)
    {
        auto node = badge.lock();
        if (!node || !node->isVisible()) {
            return "hidden";
        }
        auto digits = std::dynamic_pointer_cast<host::LabelAtlas>(node->getChildByTag(kBadgeDigitsTag));
        return digits ? digits->getString() : "none";
    }
};

TEST_F(FriendsLoopback, FromHomeAFriendIsAddedRequestsAcceptedAndAFriendDeleted)
{
    startAtHome();
    ASSERT_TRUE(quiet()) << dump();
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_11")) << "the side menu opens";
    backend->advance(0.5);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_20")) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("friendsScene"); })) << dump();
    ASSERT_TRUE(quiet()) << dump();
    auto* hub = hubVisit(*app);
    ASSERT_TRUE(hub);
    EXPECT_EQ(badgeDigits(hub->requestsBadge), "2");
    EXPECT_EQ(badgeDigits(hub->friendsBadge), "hidden") << "no friend accepted yet";

    // A request by nickname.
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_02"));
    backend->frames(2);
    auto field = std::dynamic_pointer_cast<host::CursorTextField>(hub->nameField.lock());
    ASSERT_TRUE(field);
    field->setString("路人甲");
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_05"));
    ASSERT_TRUE(waitFor([this] { return requests("request") == 1; })) << dump();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(lastBody("request"), "c=Friend&m=request&params={friendName:'路人甲'}&k=***");
    EXPECT_FALSE(hub->nameField.lock()) << "the pop-up closed on the reply";

    // Every pending request accepted.
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_07"));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("friendsrequestScene"); })) << dump();
    backend->frames(30);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_24"));
    ASSERT_TRUE(waitFor([this] { return requests("processRequest") == 1; })) << dump();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(lastBody("processRequest"), "c=Friend&m=processRequest&params={friendIdList:'10002,10003',type:1}&k=***");
    auto& table = friendsTable(*app);
    EXPECT_TRUE(table.playerFriendRequestInfo.empty());
    EXPECT_EQ(table.playerHoldFriendInfo.size(), 3u);
    EXPECT_EQ(table.newFriendList, (std::vector<long long>{10002, 10003}));

    // Back on the hub the friends badge counts the new friends.
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_back"));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("friendsScene"); })) << dump();
    ASSERT_TRUE(quiet());
    hub = hubVisit(*app);
    ASSERT_TRUE(hub);
    EXPECT_EQ(badgeDigits(hub->friendsBadge), "2");
    EXPECT_EQ(badgeDigits(hub->requestsBadge), "hidden");

    // The friend list, a friend's detail and the delete.
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_06"));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("friendsListScene"); })) << dump();
    backend->frames(40);
    EXPECT_TRUE(driver->showsText("老朋友"));
    EXPECT_TRUE(driver->showsText("3/20"));
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_140")) << "the first row: the latest login";
    backend->frames(2);
    auto* list = friendListVisit(*app);
    ASSERT_TRUE(list && list->detail.lock());
    EXPECT_TRUE(driver->showsText("1.50"));
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_19"));
    ASSERT_TRUE(waitFor([this] { return requests("delete") == 1; })) << dump();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(lastBody("delete"), "c=Friend&m=delete&params={friendId:'20001'}&k=***");
    EXPECT_EQ(table.playerHoldFriendInfo.size(), 2u);
    EXPECT_FALSE(list->detail.lock());
}

TEST_F(FriendsLoopback, TheServersRefusalLeavesThePopupOpenWithTheText)
{
    startAtHome();
    ASSERT_TRUE(quiet()) << dump();
    app::openScreen(*app, "friendsScene");
    ASSERT_TRUE(waitFor([this] { return sceneRunning("friendsScene"); })) << dump();
    ASSERT_TRUE(quiet());
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_02"));
    backend->frames(2);
    auto field = std::dynamic_pointer_cast<host::CursorTextField>(hubVisit(*app)->nameField.lock());
    ASSERT_TRUE(field);
    // A second request to the same player: the dev server refuses it (3004).
    field->setString("路人甲");
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_05"));
    ASSERT_TRUE(waitFor([this] { return requests("request") == 1; })) << dump();
    ASSERT_TRUE(quiet());
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_02"));
    backend->frames(2);
    field = std::dynamic_pointer_cast<host::CursorTextField>(hubVisit(*app)->nameField.lock());
    ASSERT_TRUE(field);
    field->setString("路人甲");
    backend->advance(3); // the first tip has gone
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_05"));
    ASSERT_TRUE(waitFor([this] { return requests("request") == 2; })) << dump();
    ASSERT_TRUE(quiet());
    backend->frames(2);
    EXPECT_TRUE(driver->showsText("好友申请已发送")) << apptest::joinLines(driver->visibleTexts());
    EXPECT_FALSE(driver->showsText("好友请求已发送")) << "the sent handler does not run";
    ASSERT_TRUE(hubVisit(*app)->nameField.lock());
    EXPECT_EQ(field->getString(), "路人甲");
}

} // namespace
} // namespace social
