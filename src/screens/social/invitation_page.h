#pragma once
// The invitation page (module `gui_invite`, layout "Gui32.10", a page of the activity screen on
// slot 24): the own code, the code entry, the invited count, the rebate, four reward tiers by
// invited count, the invited players (pop-up "Gui32.11", rows "Gui32.12") and each tier's pack
// (pop-up "Gui32.13", cells "Gui31.6").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/request.h"
#include "data/player_store.h"
#include "data/repository.h"
#include "data/translate.h"
#include "host/engine/node.h"
#include "ui/reward_look.h"
#include "screens/social/friends_hub.h"
#include "screens/social/social_entries.h"

namespace app {
class App;
}

namespace social {

inline constexpr int kActivitySlot = 24;
inline constexpr std::string_view kInvitePageLayout = "Gui32.10";
inline constexpr std::string_view kInvitedPopupLayout = "Gui32.11";
inline constexpr std::string_view kInvitedRowLayout = "Gui32.12";
inline constexpr std::string_view kPackPopupLayout = "Gui32.13";
inline constexpr std::string_view kPackCellLayout = "Gui31.6";
inline constexpr int kInvitePopupTag = 998;
inline constexpr int kTierCount = 4;

// Layout "Gui32.11" and its rows "Gui32.12".
inline constexpr std::string_view kInvitedListPlace = "invitedListPlace";
inline constexpr std::string_view kInvitedPopupMembers[] = {"invitedColumn1", "invitedColumn2", "invitedColumn3",
                                                            "invitedColumn4", kInvitedListPlace};
inline constexpr std::string_view kInvitedFrame = "invitedFrame";
inline constexpr std::string_view kInvitedName = "invitedName";
inline constexpr std::string_view kInvitedPayCaption = "invitedPayCaption";
inline constexpr std::string_view kInvitedPay = "invitedPay";
inline constexpr std::string_view kInvitedAdd = "invitedAdd";
inline constexpr std::string_view kInvitedAdded = "invitedAdded";
inline constexpr std::string_view kInvitedRowMembers[] = {kInvitedFrame, kInvitedName, kInvitedPayCaption,
                                                          kInvitedPay,   kInvitedAdd,  kInvitedAdded};
inline constexpr std::string_view kPackPopupMembers[] = {"packTitle"};

// Entries of "gui_invite".
inline constexpr std::string_view kInviteTexts = "gui_invite";
inline constexpr int kCodePlaceholder = 1;
inline constexpr int kOwnCodeTip = 2;
inline constexpr int kInvitedCodeTip = 3;
inline constexpr int kNotOpenTip = 4;
inline constexpr int kNoRebateTip = 5;
inline constexpr int kShortOfTierTip = 6;
inline constexpr int kTierLabelText = 10;
inline constexpr int kAfterNumberText = 11;
inline constexpr int kInvitedCountText = 12;
inline constexpr int kBefriendSentTip = 13;
inline constexpr int kNoCodeTip = 16;

// --- the rules -------------------------------------------------------------------------------

// One tier row of the invitation table: the invited players it needs and its reward pack.
struct InviteTier {
    long long inviteNum = 0;
    long long packCode = 0;
};
// `inviteTable`: rows 1 to 4 (a missing row leaves its tier out of reach).
struct InviteTable {
    std::vector<std::optional<InviteTier>> tiers; // invite_1 .. invite_4
    std::optional<std::string> revtenpeoplegift;  // declared empty, as the game does
    std::optional<long long> packShown;           // the pack pop-up's item id
    std::optional<int> tierInFlight;              // a tier whose claim awaits its reply
    host::WeakNodePtr page;                       // the page root of the last init
    host::WeakNodePtr codeField;                  // its code field while it is shown
};
std::vector<std::optional<InviteTier>> readInviteTiers(const data::Repository& repo);

enum class TierState { Unknown, Short, Open, Claimed };
// Without the invited list nothing is known; else short of the threshold, claimed, or open.
TierState tierState(const InvitationLists& lists, const std::optional<InviteTier>& tier, int k);
// Why a typed code is not sent, as the tip's entry of "gui_invite"; nothing: send it.
std::optional<int> inviteCodeRefusal(const std::string& code, const std::string& ownCode, const InvitationLists& lists);
// The rebate sums: waiting (state 1) and over every invited player.
double waitingRebate(const InvitationLists& lists);
double totalRebate(const InvitationLists& lists);
bool rebateClaimable(const InvitationLists& lists);
// "x30", "x12.5".
std::string rebateText(double sum);

// The rows the pack pop-up lists for an item: a pack (type 5) gives its `Item_Pack` rows, an item of
// type 4 the item itself, any other item nothing.
struct PackRow {
    long long itemType = 0;
    long long itemCode = 0;
    double num = 0;
};
std::vector<PackRow> packRows(const data::Repository& repo, long long itemId);
// The name and description of a pack row by its type; nothing for a row whose data is missing.
struct PackRowTexts {
    std::string name;
    std::string desc;
};
std::optional<PackRowTexts> packRowTexts(const data::Repository& repo, const data::TranslateTable& texts,
                                         const PackRow& row);

// --- requests --------------------------------------------------------------------------------

// The tier and rebate claims answer the lists as they stand, with the store's changes.
using InviteClaimReply = data::WithStore<InvitationLists>;
// An accepted code: the store's changes and the reward it gave.
struct InviteCodeFields {
    static constexpr std::string_view kJsonName = "inviteCode";
    std::vector<ui::RewardEntry> rewardInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("rewardInfo", s.rewardInfo);
    }
};
using InviteCodeReply = data::WithStore<InviteCodeFields>;

struct GetInvitePageFriends {
    static constexpr app::RequestCode code{kActivitySlot, 62};
    using Reply = FriendListReply;
    app::GameCall call() const { return app::GameCall::of("Friend", "friendList"); }
};
// 24063: "params={code:2}", the tier bare.
struct ClaimInviteTier {
    static constexpr app::RequestCode code{kActivitySlot, 63};
    using Reply = InviteClaimReply;
    int tier = 1;
    app::GameCall call() const
    {
        return app::GameCall::of("Canal", "inviteReward", app::Params().number("code", static_cast<long long>(tier)));
    }
};
struct ClaimInviteRebate {
    static constexpr app::RequestCode code{kActivitySlot, 64};
    using Reply = InviteClaimReply;
    app::GameCall call() const { return app::GameCall::of("Canal", "invitePay"); }
};
// 24065: the code as typed, quoted and escaped by the builder.
struct EnterInviteCode {
    static constexpr app::RequestCode code{kActivitySlot, 65};
    using Reply = InviteCodeReply;
    std::string inviteCode;
    app::GameCall call() const
    {
        return app::GameCall::of("Canal", "invite", app::Params().text("inviteCode", inviteCode));
    }
};
// 24066: an invited player's id, checked when the list was read, written as a number.
struct BefriendInvited {
    static constexpr app::RequestCode code{kActivitySlot, 66};
    using Reply = data::Unread;
    long long friendId = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Friend", "request", app::Params().number("friendId", friendId));
    }
};
// 24059: the line-up's prompt flags, silent; the activity screen answers it.
struct GetInvitePrompt {
    static constexpr app::RequestCode code{kActivitySlot, 59};
    using Reply = data::Unread;
    std::string rank;
    app::GameCall call() const { return app::GameCall::of("Player", "getPrompt", app::Params().text("rank", rank)); }
};

void guiInviteModule(app::App& app);
InvitationLists& invitationLists(app::App& app);
InviteTable& inviteTable(app::App& app);

// The page's button k (menu 80 -> 80) and icon button (menu 1 -> 79), for the handlers and tests.
host::Node* invitePageButton(host::Node& page, int k);
host::Node* invitePageIcon(host::Node& page, int tag);

} // namespace social
