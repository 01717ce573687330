#pragma once
// What the other screen areas use of the friend and invitation screens: the friend lists (of the
// record in data/friend_record.h), and the screen keys with their arguments.

#include <optional>
#include <string>
#include <vector>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/open_screen.h"
#include "data/friend_record.h"
#include "data/json_record.h"
#include "host/engine/node.h"

namespace social {

using data::FriendRecord;
using data::kUserIdSpan;

// The friend fields of the player store (`win01bData`'s), one copy for the run: the hub's replies
// and home's request count (4014) write the same lists. Rebuilt at logout.
struct FriendsTable {
    std::vector<FriendRecord> playerHoldFriendInfo;
    std::vector<FriendRecord> playerFriendRequestInfo;
    std::vector<long long> newFriendList; // accepted since the friend list was last left
};
FriendsTable& friendsTable(app::App& app);
// Builds the lists (with their logout step) unless a module already has.
void ensureFriendsTable(app::App& app);

// The friend list and the request screen open in one of two modes.
enum class FriendsMode { FriendList = 0, FriendCheck = 1 };
struct FriendsScreenArguments {
    FriendsMode mode = FriendsMode::FriendList;
};
inline constexpr app::ScreenKey<FriendsScreenArguments> kFriendsListScene{"friendsListScene"};
inline constexpr app::ScreenKey<FriendsScreenArguments> kFriendsRequestScene{"friendsrequestScene"};
inline constexpr std::string_view kFriendsScene = "friendsScene";

// --- the invitation page, a page of the activity screen (activity "QX0003") ----------------------

inline constexpr std::string_view kInvitationActivity = "QX0003";

// A player who entered this player's code.
struct InvitedPlayer {
    static constexpr std::string_view kJsonName = "invitedPlayer";
    long long userId = 0;
    std::string name;
    long long cardCode = 0;
    double firstPay = 0;         // the rebate their first payment earns
    long long firstPayState = 0; // 1: the rebate waits to be claimed
    std::string invitedCode;     // entering a code equal to it is refused
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("userId");
        v("userId", s.userId, kUserIdSpan);
        v("name", s.name);
        v("cardCode", s.cardCode);
        v("firstPay", s.firstPay);
        v("firstPayState", s.firstPayState);
        v("invitedCode", s.invitedCode);
    }
};
// A tier reward already claimed.
struct InviteReward {
    static constexpr std::string_view kJsonName = "inviteReward";
    long long rewardCode = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("rewardCode");
        v("rewardCode", s.rewardCode);
    }
};
// The invitation lists of the player store (absent: none), as `Canal.getInviteInfo` and the claims
// answer them.
struct InvitationLists {
    static constexpr std::string_view kJsonName = "inviteInfo";
    std::optional<std::vector<InvitedPlayer>> playerInviteInfo;
    std::optional<std::vector<InviteReward>> playerInviteRewardInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("playerInviteInfo", s.playerInviteInfo);
        v("playerInviteRewardInfo", s.playerInviteRewardInfo);
    }
};

// What the activity screen's 24011 handler does before it runs the page's module: stores the lists.
void storeInvitationLists(app::App& app, const InvitationLists& lists);
// `gui_invite_init`: builds the page in the activity screen's current page root (a "Gui32.10").
void gui_invite_init(app::App& app, host::Node& pageRoot);

// --- the task, mail and ranking screens: what home's openers bring them -------------------------

// A growth or daily task as the server keeps it. `taskCode` goes into the claim request.
struct TaskRecord {
    static constexpr std::string_view kJsonName = "task";
    std::optional<long long> taskCode; // a record without one is not listed
    long long state = 0;               // 0 open, 1 done and waiting, 2 taken
    long long demandAType = 0;         // above 0: the progress counts on demand A
    long long demandAParaB = 0;
    long long demandBParaB = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("taskCode", s.taskCode, kUserIdSpan);
        v("state", s.state);
        v("demandAType", s.demandAType);
        v("demandAParaB", s.demandAParaB);
        v("demandBParaB", s.demandBParaB);
    }
};
// "Task.getGrowInfo" (home's 4021).
struct GrowInfoReply {
    static constexpr std::string_view kJsonName = "getGrowInfo";
    std::vector<TaskRecord> taskGrowInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("taskGrowInfo", s.taskGrowInfo);
    }
};
// `drawRewardOfTaskType`, home's task-reward flag (2: a daily reward waits).
struct TaskRewardFlag {
    static constexpr std::string_view name = "drawRewardOfTaskType";
    static constexpr std::string_view module = "win02a";
    using Signature = int*();
};
// The task screen from a shared bar over another screen: pushed over it, the init run at once.
void pushTaskScreen(app::App& app, const std::vector<TaskRecord>& growTasks);
// The growth list of the last 4021 reply, for the task screen opened plainly.
void storeGrowTasks(app::App& app, std::vector<TaskRecord> growTasks);

// A mail. Its `id` goes back in every mail request.
struct MailRecord {
    static constexpr std::string_view kJsonName = "mail";
    long long id = 0;
    long long mailType = 1;   // 1 message, 2 gift
    long long mailState = 0;  // 0 unread, 1 read, 2 gift taken
    long long commitTime = 0; // milliseconds
    std::string title;
    std::string content;
    long long gold = 0;
    long long money = 0;
    long long friendPoint = 0;
    long long cardCode = 0;
    long long cardNum = 0;
    long long itemCode = 0;
    long long itemNum = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("id");
        v("id", s.id, kUserIdSpan);
        v("mailType", s.mailType);
        v("mailState", s.mailState);
        v("commitTime", s.commitTime);
        v("title", s.title);
        v("content", s.content);
        v("gold", s.gold);
        v("money", s.money);
        v("friendPoint", s.friendPoint);
        v("cardCode", s.cardCode);
        v("cardNum", s.cardNum);
        v("itemCode", s.itemCode);
        v("itemNum", s.itemNum);
    }
};
// "Message.getMailInfo" (home's 4003) and the mail replies that bring the list back.
struct MailListReply {
    static constexpr std::string_view kJsonName = "mailInfo";
    std::vector<MailRecord> msgMailInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("msgMailInfo", s.msgMailInfo);
    }
};
// `win02aTable.mailInfo`: the list the mail screen shows, kept for the run.
void storeMailList(app::App& app, std::vector<MailRecord> mails);

// An entry of a board. `userId` goes into the rival request.
struct RankEntry {
    static constexpr std::string_view kJsonName = "rankEntry";
    long long userId = 0;
    std::string nickName;
    long long lvl = 0;
    long long fc = 0;
    long long tower = 0;
    long long rank = 0;
    long long vipLvl = 0;
    std::optional<bool> npcFlag;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("userId");
        v("userId", s.userId, kUserIdSpan);
        v("nickName", s.nickName);
        v("lvl", s.lvl);
        v("fc", s.fc);
        v("tower", s.tower);
        v("rank", s.rank);
        v("vipLvl", s.vipLvl);
        v("npcFlag", s.npcFlag);
    }
};
struct RankOwn {
    static constexpr std::string_view kJsonName = "rankUserInfo";
    long long rank = 0;
    long long lvl = 0;
    long long fc = 0;
    long long tower = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("rank", s.rank);
        v("lvl", s.lvl);
        v("fc", s.fc);
        v("tower", s.tower);
    }
};
// "Rank.getInfo": a board and the own line (the player data it carries merges beside it).
struct RankBoard {
    static constexpr std::string_view kJsonName = "rankInfo";
    std::vector<RankEntry> rankInfo;
    std::optional<RankOwn> rankUserInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("rankInfo", s.rankInfo);
        v("rankUserInfo", s.rankUserInfo);
    }
};
// `win01bData.rankInfo` and `rankUserInfo`, which home's 4040 fills before the first opening.
void storeRankBoard(app::App& app, RankBoard board);

} // namespace social

// Defined by the activities hub of the shop area, which sits above the social screens.
namespace shop {

// `gui32Table.promptInfoKey`: the activity whose badge the activity screen's next prompt reply
// (24059) redraws. A page that another area builds sets it after its claim.
struct ActivityPromptKey {
    static constexpr std::string_view name = "gui32Table.promptInfoKey";
    static constexpr std::string_view module = "gui32";
    using Signature = void(std::string_view code);
};

} // namespace shop
