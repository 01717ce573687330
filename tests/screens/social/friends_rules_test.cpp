// The friend screens' rules: the nickname checks and the cap in their order, the last-login gap,
// the sort, new friends taken from the accept's reply, the star row, the detail figures, and the
// request bodies as the builder writes them.

#include <gtest/gtest.h>

#include "app/request_builder.h"
#include "screens/social/friend_cells.h"
#include "screens/social/friend_list.h"
#include "screens/social/friend_requests.h"
#include "screens/social/friends_data.h"
#include "screens/social/friends_hub.h"

namespace social {
namespace {

FriendRecord friendNamed(long long id, std::string name, long long login = 0)
{
    FriendRecord f;
    f.friendId = id;
    f.friendName = std::move(name);
    f.lastLoginTime = login;
    return f;
}

template <class R>
std::string body(const R& request)
{
    return app::buildGameBody(request.call(), "KEY").text();
}

TEST(FriendRules, TheNicknameChecksComeInTheirOrderAndTheCapLast)
{
    const std::vector<FriendRecord> two{friendNamed(1, "Alice"), friendNamed(2, "Bob")};
    struct Case {
        std::string name;
        long long cap;
        std::optional<int> tip;
    } cases[] = {
        {"", 0, kEnterNameTip},          // empty beats a full list
        {"Me", 2, kSelfTip},             // own name beats a full list
        {"Alice", 2, kAlreadyFriendTip}, // a friend beats a full list
        {"Carol", 2, kListFullTip},      // as many friends as the cap
        {"Carol", 3, std::nullopt},      // one fewer: sent
        {"alice", 3, std::nullopt},      // matching is exact: another letter case is sent
        {" Alice", 3, std::nullopt},     // and nothing is trimmed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(addByNameRefusal(c.name, "Me", two, c.cap), c.tip) << "'" << c.name << "' cap " << c.cap;
    }
}

TEST(FriendRules, TheLoginGapIsTheElapsedTimeInItsLargestUnit)
{
    constexpr long long kNow = 1798561800; // 2026-12-29 17:10:00 UTC
    struct Case {
        long long secondsBefore;
        LoginGap gap;
    } cases[] = {
        {20 * 60, {.minutes = 20}},
        {100 * 60, {.hours = 1}},
        {25 * 60 * 60, {.days = 1}},
        {59, {.seconds = 59}},
        {0, {}},
        {-5, {}}, // a login later than the server time
    };
    for (const auto& c : cases) {
        EXPECT_EQ(distanceDate(kNow, (kNow - c.secondsBefore) * 1000 + 999), c.gap) << c.secondsBefore;
    }
    // Across a month end and a year end the gap is the days that passed.
    constexpr long long kJan1 = 1798761600;  // 2027-01-01 00:00 UTC
    constexpr long long kDec31 = 1798675200; // 2026-12-31 00:00 UTC
    EXPECT_EQ(distanceDate(kJan1 + 3600, kDec31 * 1000), LoginGap{.days = 1});
    EXPECT_EQ(distanceDate(kJan1 + 4 * 86400, (kJan1 - 16 * 86400) * 1000), LoginGap{.days = 20});
}

TEST(FriendRules, TheCellShowsTheFirstPositiveUnitOrNothing)
{
    auto loaded = data::TranslateTable::fromJson(
        nlohmann::json{{"gui20", {"", "", "", "", "", "", "", "", "天前", "小时前", "分钟前", "秒前"}}}, "t");
    ASSERT_TRUE(loaded);
    const auto& texts = *loaded;
    EXPECT_EQ(loginGapText(texts, {.hours = 3}), "3小时前");
    EXPECT_EQ(loginGapText(texts, {.seconds = 7}), "7秒前");
    EXPECT_EQ(loginGapText(texts, {}), std::nullopt);
}

TEST(FriendRules, TheSortPutsTheLatestLoginFirst)
{
    std::vector<FriendRecord> friends{friendNamed(1, "a", 100), friendNamed(2, "b", 300), friendNamed(3, "c", 200)};
    resetHoldFriendInfoSort(friends);
    EXPECT_EQ(requestIds(friends), (std::vector<long long>{2, 3, 1}));
}

TEST(FriendRules, OnlyAcceptedIdsNowAmongTheFriendsBecomeNew)
{
    std::vector<long long> fresh{7};
    const std::vector<FriendRecord> friends{friendNamed(7, "x"), friendNamed(8, "y"), friendNamed(9, "z")};
    // 10 stayed pending (the cap), 7 was new already.
    recordAccepted(fresh, {7, 8, 9, 10}, friends);
    EXPECT_EQ(fresh, (std::vector<long long>{7, 8, 9}));
    std::vector<long long> twice{4, 5, 4};
    forgetNewFriend(twice, 4);
    EXPECT_EQ(twice, (std::vector<long long>{5, 4}));
}

TEST(FriendRules, TheAcceptStopsOnlyAtAFullList)
{
    std::vector<FriendRecord> friends(28, friendNamed(1, "f"));
    EXPECT_FALSE(friendListFull(friends, 30)); // 28 of 30 with 5 requests: sent, the server decides
    friends.resize(30, friendNamed(1, "f"));
    EXPECT_TRUE(friendListFull(friends, 30));
}

TEST(FriendDetail, StarsStandRightAlignedUnderACapOfSix)
{
    EXPECT_EQ(starPlaces(5, 3), (std::array<int, 6>{0, 1, 1, 1, 2, 2}));
    EXPECT_EQ(starPlaces(9, 2), (std::array<int, 6>{1, 1, 2, 2, 2, 2}));
    EXPECT_EQ(starPlaces(3, 3), (std::array<int, 6>{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(starPlaces(0, 0), (std::array<int, 6>{}));
}

TEST(FriendDetail, FiguresAreRoundedDownAndTheSpeedHasTwoDecimals)
{
    FriendRecord f;
    f.hp = 120.9;
    f.attack = 88.2;
    f.speed = 1.5;
    const auto figures = detailFigures(f);
    EXPECT_EQ(figures.hp, "120");
    EXPECT_EQ(figures.attack, "88");
    EXPECT_EQ(figures.speed, "1.50");
}

TEST(FriendRequests, BodiesCarryTheTypedNameAndTheIdsAsTheBuilderWritesThem)
{
    EXPECT_EQ(body(RequestFriendByName{.friendName = "Bob',x:'1"}),
              "c=Friend&m=request&params={friendName:'Bob\\u0027\\u002Cx\\u003A\\u00271'}&k=KEY");
    EXPECT_EQ(body(GetFriendsForBadge{}), "c=Friend&m=friendList&params={}&k=KEY");
    EXPECT_EQ(body(GetRequestList{}), "c=Friend&m=requestList&params={}&k=KEY");
    EXPECT_EQ(body(DeleteFriend{.friendId = 20001}), "c=Friend&m=delete&params={friendId:'20001'}&k=KEY");
    EXPECT_EQ(body(ProcessRequests{.friendIdList = {10002, 10003}, .type = 2}),
              "c=Friend&m=processRequest&params={friendIdList:'10002,10003',type:2}&k=KEY");
    EXPECT_EQ(body(ProcessOneRequest{.friendId = 10002, .type = 1}),
              "c=Friend&m=processRequest&params={friendIdList:'10002',type:1}&k=KEY");
    EXPECT_EQ(body(ProcessAllRequests{.friendIdList = {5}, .type = 1}),
              "c=Friend&m=processRequest&params={friendIdList:'5',type:1}&k=KEY");
}

TEST(FriendReplies, IdsThatAreNoWholeNumbersFromOneCostTheWholeReply)
{
    for (const char* id : {"\"7,8\"", "0", "-3", "1.5", "\"x\"", "null"}) {
        const auto result = nlohmann::json::parse(std::string(R"({"playerHoldFriendInfo":[{"friendId":)") + id + "}]}");
        EXPECT_FALSE(data::fromJson<FriendListReply>(result)) << id;
    }
    const auto ok = data::fromJson<FriendListReply>(
        nlohmann::json::parse(R"({"playerHoldFriendInfo":[{"friendId":"42","friendName":"a"}]})"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->playerHoldFriendInfo.at(0).friendId, 42);
}

} // namespace
} // namespace social
