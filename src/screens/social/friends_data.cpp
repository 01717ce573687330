/*
 * Keeps the friend screens' shared table in the app's state and works out sort order, login gaps,
 * refusals and new-friend ids from the lists it is given. ensureFriendsTable makes the table and
 * its logout step, and has to come before friendsTable is used. The checks take plain lists and a
 * cap; friendMaxOf and ownNickNameOf supply the player's side of them from the player store.
 */
#include "screens/social/friends_data.h"

#include <algorithm>

#include "app/application.h"
#include "app/back_to_loading_scene.h"
#include "data/win01b_data.h"
#include "ui/ui_services.h"

namespace social {

namespace {

constexpr long long kMinute = 60;
constexpr long long kHour = 60 * kMinute;
constexpr long long kDay = 24 * kHour;

bool hasFriend(const std::vector<FriendRecord>& friends, long long id)
{
    return std::any_of(friends.begin(), friends.end(), [id](const FriendRecord& f) { return f.friendId == id; });
}

} // namespace

FriendsTable& friendsTable(app::App& app)
{
    return app.state<FriendsTable>();
}

void ensureFriendsTable(app::App& app)
{
    // A second module calling this must neither wipe the lists nor add the logout step twice.
    if (app.findState<FriendsTable>() != nullptr) {
        return;
    }
    app.makeState<FriendsTable>();
    app::App* a = &app;
    // The step assigns an empty table into the existing object, so a reference from friendsTable
    // still points at the table after a logout.
    app.state<app::LogoutSteps>().add("resetFriendLists", app::LogoutPhase::ResetState,
                                      [a] { a->state<FriendsTable>() = FriendsTable{}; });
}

// Mixed units: with now at 200000 s and a login at 100000000 ms the gap is 100000 s, which passes
// kDay, so days is 1 and the remaining 13600 s are dropped.
LoginGap distanceDate(long long nowSeconds, long long lastLoginTimeMs)
{
    // The gap is the elapsed time, not a difference of calendar fields: a login on the last day of a
    // month or year is as far back as any other.
    const long long gap = nowSeconds - lastLoginTimeMs / 1000;
    LoginGap out;
    if (gap <= 0) {
        return out;
    }
    if (gap >= kDay) {
        out.days = gap / kDay;
    } else if (gap >= kHour) {
        out.hours = gap / kHour;
    } else if (gap >= kMinute) {
        out.minutes = gap / kMinute;
    } else {
        out.seconds = gap;
    }
    return out;
}

std::optional<std::string> loginGapText(const data::TranslateTable& texts, const LoginGap& gap)
{
    const long long values[] = {gap.days, gap.hours, gap.minutes, gap.seconds};
    // The entries from kDaysAgo on must stay in the order of values: 5 hours stops at i = 1 and
    // takes entry 10.
    for (int i = 0; i < 4; ++i) {
        if (values[i] > 0) {
            return std::to_string(values[i]) + texts.textOrEmpty(kTexts, static_cast<std::size_t>(kDaysAgo + i));
        }
    }
    return std::nullopt;
}

void resetHoldFriendInfoSort(std::vector<FriendRecord>& friends)
{
    // Friends with the same login time keep their relative order.
    std::stable_sort(friends.begin(), friends.end(),
                     [](const FriendRecord& a, const FriendRecord& b) { return a.lastLoginTime > b.lastLoginTime; });
}

std::optional<int> addByNameRefusal(const std::string& name, const std::string& ownNickName,
                                    const std::vector<FriendRecord>& friends, long long friendMax)
{
    // The order picks the tip: a name already in the list gets kAlreadyFriendTip even when the
    // list is full.
    if (name.empty()) {
        return kEnterNameTip;
    }
    if (name == ownNickName) {
        return kSelfTip;
    }
    if (std::any_of(friends.begin(), friends.end(), [&](const FriendRecord& f) { return f.friendName == name; })) {
        return kAlreadyFriendTip;
    }
    if (friendListFull(friends, friendMax)) {
        return kListFullTip;
    }
    return std::nullopt;
}

bool friendListFull(const std::vector<FriendRecord>& friends, long long friendMax)
{
    // A cap of 0, as friendMaxOf gives without a player record, makes even an empty list count as
    // full.
    return static_cast<long long>(friends.size()) >= friendMax;
}

std::vector<long long> requestIds(const std::vector<FriendRecord>& requests)
{
    std::vector<long long> ids;
    ids.reserve(requests.size());
    for (const auto& r : requests) {
        ids.push_back(r.friendId);
    }
    return ids;
}

void recordAccepted(std::vector<long long>& newFriendList, const std::vector<long long>& accepted,
                    const std::vector<FriendRecord>& friends)
{
    for (long long id : accepted) {
        // The friends passed in must be the list as it stands after the accept; an accepted id
        // missing from it is skipped.
        if (hasFriend(friends, id) &&
            std::find(newFriendList.begin(), newFriendList.end(), id) == newFriendList.end()) {
            newFriendList.push_back(id);
        }
    }
}

void forgetNewFriend(std::vector<long long>& newFriendList, long long id)
{
    if (auto it = std::find(newFriendList.begin(), newFriendList.end(), id); it != newFriendList.end()) {
        newFriendList.erase(it);
    }
}

long long friendMaxOf(app::App& app)
{
    const auto& info = ui::store(app).playerInfo;
    return info ? info->friendMax : 0;
}

std::string ownNickNameOf(app::App& app)
{
    const auto& info = ui::store(app).playerInfo;
    return info ? info->nickName : std::string();
}

} // namespace social
