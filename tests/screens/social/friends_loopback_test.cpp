// The friend screens against the dev server: from home's side menu to the hub with its badges, a
// friend request by nickname, accepting every request, a friend's detail and its delete. Every body
// is the one the dev server received.

#include <gtest/gtest.h>

#include "app/scene_table.h"
#include "app/screen_state.h"
#include "host/engine/label.h"
#include "host/engine/text_field.h"
#include "screens/login/login_test_support.h"
#include "screens/social/earlier_friends.h"
#include "screens/social/friend_list.h"
#include "screens/social/friend_requests.h"
#include "screens/social/friends_data.h"
#include "screens/social/friends_hub.h"

namespace social {
namespace {

// Drives the friend screens the way a player would: the driver taps buttons by handler name, the
// app talks to the dev server, and the tests compare the bodies that arrived there, with the key
// masked as ***. Nearly each step follows one pattern: tap, wait for a scene or a request count,
// then quiet() before looking at the outcome.
struct FriendsLoopback : logintest::LoginLoopbackTest {
    // A request can have reached the server while its reply is still on the way, so a request
    // count alone does not mean the app has handled the answer. Checks on tables, badges and
    // pop-ups come after this wait.
    bool quiet()
    {
        return waitFor([this] { return app->http().pending() == 0; });
    }
    // Keeps three cases apart for clearer failures: "hidden" for a badge that is gone or
    // invisible, "none" for a visible badge without its digits label, and otherwise the number
    // shown.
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
    // Home may already have asked for both lists, so the hub's own requests are measured as one
    // more than these counts.
    const int friendLists = requests("friendList");
    const int requestLists = requests("requestList");
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_11")) << "the side menu opens";
    // Gives the side menu time to open before one of its entries is tapped.
    backend->advance(0.5);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_20")) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("friendsScene"); })) << dump();
    ASSERT_TRUE(quiet()) << dump();
    // The badges come from the two lists the hub asks for on its way in.
    EXPECT_EQ(requests("friendList"), friendLists + 1);
    EXPECT_EQ(requests("requestList"), requestLists + 1);
    EXPECT_EQ(lastBody("friendList"), "c=Friend&m=friendList&params={}&k=***");
    EXPECT_EQ(lastBody("requestList"), "c=Friend&m=requestList&params={}&k=***");
    auto* hub = hubVisit(*app);
    ASSERT_TRUE(hub);
    EXPECT_EQ(badgeDigits(hub->requestsBadge), "2");
    // This badge counts newly accepted friends, not all of them: one friend is already held here
    // and the badge still stays hidden.
    EXPECT_EQ(badgeDigits(hub->friendsBadge), "hidden") << "no friend accepted yet";

    // A request by nickname.
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_02"));
    // The pop-up is built after the tap; until then the weak nameField has nothing to lock.
    backend->frames(2);
    auto field = std::dynamic_pointer_cast<host::CursorTextField>(hub->nameField.lock());
    ASSERT_TRUE(field);
    field->setString("路人甲");
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_05"));
    // Matches the action named exactly "request"; friendList, requestList and processRequest are
    // counted under their own names.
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
    // Both ids travel in one request, joined by a comma inside quotes. Type 1 accepts; the
    // refusing button sends type 2.
    EXPECT_EQ(lastBody("processRequest"), "c=Friend&m=processRequest&params={friendIdList:'10002,10003',type:1}&k=***");
    // Refers to the app's own table rather than to a scene's, and is read again after the scene
    // changes below.
    auto& table = friendsTable(*app);
    EXPECT_TRUE(table.playerFriendRequestInfo.empty());
    // The one friend from before plus the two just accepted.
    EXPECT_EQ(table.playerHoldFriendInfo.size(), 3u);
    EXPECT_EQ(table.newFriendList, (std::vector<long long>{10002, 10003}));

    // Back on the hub the friends badge counts the new friends.
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_back"));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("friendsScene"); })) << dump();
    ASSERT_TRUE(quiet());
    // The pointer belongs to one visit of the hub. Coming back makes a new visit, so it is fetched
    // again before the badges are read.
    hub = hubVisit(*app);
    ASSERT_TRUE(hub);
    EXPECT_EQ(badgeDigits(hub->friendsBadge), "2");
    EXPECT_EQ(badgeDigits(hub->requestsBadge), "hidden");

    // The friend list, a friend's detail and the delete.
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_06"));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("friendsListScene"); })) << dump();
    backend->frames(40);
    EXPECT_TRUE(driver->showsText("老朋友"));
    // Three friends held, out of room for 20.
    EXPECT_TRUE(driver->showsText("3/20"));
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_140")) << "the first row: the latest login";
    backend->frames(2);
    auto* list = friendListVisit(*app);
    ASSERT_TRUE(list && list->detail.lock());
    EXPECT_TRUE(driver->showsText("1.50"));
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_19"));
    ASSERT_TRUE(waitFor([this] { return requests("delete") == 1; })) << dump();
    ASSERT_TRUE(quiet());
    // The id goes as a quoted string here, while the add-by-id screen sends a bare number.
    EXPECT_EQ(lastBody("delete"), "c=Friend&m=delete&params={friendId:'20001'}&k=***");
    // 3 - 1 = 2, and the pop-up of the deleted friend closes along with it, while the list screen
    // stays.
    EXPECT_EQ(table.playerHoldFriendInfo.size(), 2u);
    EXPECT_FALSE(list->detail.lock());
}

// One handler name serves the back button of three screens, and where it leads depends on the
// screen: the friend list returns to the hub, the hub and the tasks return home. The next scene
// must be running before the next tap, or the tap would act on the screen being left.
TEST_F(FriendsLoopback, TheHubTheFriendListAndTheTasksHaveTheSharedBackButton)
{
    startAtHome();
    ASSERT_TRUE(quiet()) << dump();
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_11")) << "the side menu opens";
    backend->advance(0.5);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_20")) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("friendsScene"); })) << dump();
    ASSERT_TRUE(quiet());
    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_06"));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("friendsListScene"); })) << dump();
    ASSERT_TRUE(quiet());
    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_13")) << "the friend list's back button";
    ASSERT_TRUE(waitFor([this] { return sceneRunning("friendsScene"); })) << dump();
    ASSERT_TRUE(quiet());
    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_13")) << "the hub's back button";
    ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene"); })) << dump();
    ASSERT_TRUE(quiet());
    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_16")) << "the tasks";
    ASSERT_TRUE(waitFor([this] { return sceneRunning("renwuScene"); })) << dump();
    ASSERT_TRUE(quiet());
    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_13")) << "the task screen's back button";
    ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene"); })) << dump();
}

// The same name is sent twice. The first request succeeds and closes the pop-up, the second is
// refused, and the pop-up must then stay with the typed name in it, so the player can correct it.
TEST_F(FriendsLoopback, TheServersRefusalLeavesThePopupOpenWithTheText)
{
    startAtHome();
    ASSERT_TRUE(quiet()) << dump();
    // Goes straight to the hub; the way through the side menu is covered by the first test.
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
    // The reopened pop-up has a new field; the earlier pointer would still refer to the closed
    // one.
    field = std::dynamic_pointer_cast<host::CursorTextField>(hubVisit(*app)->nameField.lock());
    ASSERT_TRUE(field);
    field->setString("路人甲");
    backend->advance(3); // the first tip has gone
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_05"));
    // The count reaches 2, so the repeated name is not stopped in the client and the refusal is
    // the server's.
    ASSERT_TRUE(waitFor([this] { return requests("request") == 2; })) << dump();
    ASSERT_TRUE(quiet());
    backend->frames(2);
    EXPECT_TRUE(driver->showsText("好友申请已发送")) << apptest::joinLines(driver->visibleTexts());
    // The two texts differ by one word. This one belongs to a successful request, and the first
    // send showed it, which is why the wait above has to let that tip go before this check means
    // anything.
    EXPECT_FALSE(driver->showsText("好友请求已发送")) << "the sent handler does not run";
    ASSERT_TRUE(hubVisit(*app)->nameField.lock());
    EXPECT_EQ(field->getString(), "路人甲");
}

// Refusing all comes first because it empties the list through the real request. After that both
// buttons have nothing to act on, and each must answer with a tip instead of sending an empty id
// list.
TEST_F(FriendsLoopback, WithNoRequestsLeftAcceptAllAndRefuseAllOnlyTip)
{
    startAtHome();
    ASSERT_TRUE(quiet()) << dump();
    app::openScreen(*app, "friendsScene");
    ASSERT_TRUE(waitFor([this] { return sceneRunning("friendsScene"); })) << dump();
    ASSERT_TRUE(quiet());
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_07"));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("friendsrequestScene"); })) << dump();
    backend->frames(30);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_25"));
    ASSERT_TRUE(waitFor([this] { return requests("processRequest") == 1; })) << dump();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(lastBody("processRequest"), "c=Friend&m=processRequest&params={friendIdList:'10002,10003',type:2}&k=***");
    EXPECT_TRUE(friendsTable(*app).playerFriendRequestInfo.empty());
    // Just accepted ids feed the hub's friends badge.
    EXPECT_TRUE(friendsTable(*app).newFriendList.empty()) << "refused ids never become new";
    struct Case {
        const char* handler;
        const char* tip;
    } cases[] = {
        {"TTmenuhomepageSelector20_24", "没有收到好友请求"},
        {"TTmenuhomepageSelector20_25", "没有收到好友请求"}, // tip 13 of the texts
    };
    for (const auto& c : cases) {
        backend->advance(3); // the last tip has gone and the button's pause is over
        ASSERT_TRUE(driver->tapHandler(c.handler)) << c.handler;
        backend->frames(2);
        EXPECT_TRUE(driver->showsText(c.tip)) << c.handler << ": " << apptest::joinLines(driver->visibleTexts());
    }
    // Still the one refusal from above, after both buttons were tapped on the empty list.
    EXPECT_EQ(requests("processRequest"), 1) << "nothing more was sent";
}

TEST_F(FriendsLoopback, TheFriendsCheckButtonLoadsItsModuleAndTheHubStays)
{
    startAtHome();
    ASSERT_TRUE(quiet()) << dump();
    app::openScreen(*app, "friendsScene");
    ASSERT_TRUE(waitFor([this] { return sceneRunning("friendsScene"); })) << dump();
    ASSERT_TRUE(quiet());
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_03"));
    // The module is loaded after a 0.2 s delay: at 0.1 s it must still be absent, and at 0.1 + 0.2
    // = 0.3 s it must be there.
    backend->advance(0.1);
    EXPECT_FALSE(app->modules().isLoaded("gui2001")) << "0.2 s later";
    backend->advance(0.2);
    EXPECT_TRUE(app->modules().isLoaded("gui2001"));
    backend->frames(5);
    EXPECT_TRUE(sceneRunning("friendsScene"));
    // The hub's own add pop-up still sends by name: nothing took over 20_05.
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_02"));
    backend->frames(2);
    auto field = std::dynamic_pointer_cast<host::CursorTextField>(hubVisit(*app)->nameField.lock());
    ASSERT_TRUE(field);
    field->setString("林间旅人");
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_05"));
    ASSERT_TRUE(waitFor([this] { return requests("request") == 1; })) << dump();
    // The add-by-id screen answers to the same handler name but sends friendId. A body with
    // friendName shows that the hub's handler is still the one in place.
    EXPECT_EQ(lastBody("request"), "c=Friend&m=request&params={friendName:'林间旅人'}&k=***");
}

// Covers how typed digits become an id: leading zeros drop out, the own id is caught before
// anything is sent, and a valid id goes out without quotes.
TEST_F(FriendsLoopback, TheAddByIdScreenSendsTheTypedIdAsANumberWhenCalled)
{
    startAtHome();
    ASSERT_TRUE(quiet()) << dump();
    app::openScreen(*app, "addfriendScene");
    ASSERT_TRUE(waitFor([this] { return sceneRunning("addfriendScene"); })) << dump();
    ASSERT_TRUE(quiet());
    EXPECT_TRUE(driver->showsText("10001")) << "the own id";
    std::shared_ptr<host::CursorTextField> field;
    // Searches the running scene for the input field by its type; shared_from_this() turns the
    // visited node into an owning pointer that can be kept after the walk.
    host::forEachDescendant(*app->director().runningScene(), [&](host::Node& n) {
        if (auto f = std::dynamic_pointer_cast<host::CursorTextField>(n.shared_from_this())) {
            field = f;
        }
    });
    ASSERT_TRUE(field);
    // As a number this is 10001, the own id. Comparing the typed text with "10001" would miss it
    // and let the request through.
    field->setString("0010001");
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_05"));
    backend->frames(2);
    EXPECT_TRUE(driver->showsText("无法对自己发出邀请"));
    EXPECT_EQ(requests("request"), 0);
    // Lets the tip and the button's pause pass before the second try.
    backend->advance(3);
    field->setString("030001");
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_05"));
    ASSERT_TRUE(waitFor([this] { return requests("request") == 1; })) << dump();
    ASSERT_TRUE(quiet());
    // "030001" arrives as 30001, a bare number.
    EXPECT_EQ(lastBody("request"), "c=Friend&m=request&params={friendId:30001}&k=***");
    backend->frames(2);
    EXPECT_TRUE(driver->showsText("邀请发送成功"));
    // This screen stays open after a success and empties its field for the next id, where the
    // hub's pop-up closes instead.
    EXPECT_EQ(field->getString(), "");
    // Leads to the hub although the screen was opened straight from home, so the target does not
    // depend on the way in.
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector20_005"));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("friendsScene"); })) << dump();
}

} // namespace
} // namespace social
