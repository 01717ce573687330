// The invitation page's rules: tiers by invited count, the code checks that send nothing, the
// rebate sums, the pack pop-up's rows and texts, the earlier add-by-id checks, and the request
// bodies as the builder writes them.

#include <gtest/gtest.h>

#include "app/request_builder.h"
#include "data/data_test_support.h"
#include "data/translate.h"
#include "screens/social/earlier_code_entry.h"
#include "screens/social/earlier_friends.h"
#include "screens/social/friend_cells.h"
#include "screens/social/invitation_page.h"
#include "source_dir.h"

namespace social {
namespace {

// Builds the whole body text with the fixed key KEY, so the request tests compare complete
// strings, punctuation and the trailing &k=KEY included, instead of searching for fragments.
template <class R>
std::string body(const R& request)
{
    return app::buildGameBody(request.call(), "KEY").text();
}

// The defaults describe a player who has paid nothing and typed no code. In the rebate tests a
// state of 1 counts as waiting to be claimed, while 0 and 2 do not.
InvitedPlayer invited(long long id, double firstPay = 0, long long state = 0, std::string code = {})
{
    InvitedPlayer p;
    p.userId = id;
    p.firstPay = firstPay;
    p.firstPayState = state;
    p.invitedCode = std::move(code);
    return p;
}

// Builds lists with n invited players, ids from 100 upwards, and one reward record for each
// claimed tier.
InvitationLists withInvited(std::size_t n, std::vector<long long> claimed = {})
{
    InvitationLists lists;
    // Emplaced even when n is 0, because an empty list and an absent one give different results:
    // withInvited(0) makes the tiers Short, a default InvitationLists makes them Unknown.
    lists.playerInviteInfo.emplace();
    for (std::size_t i = 0; i < n; ++i) {
        lists.playerInviteInfo->push_back(invited(static_cast<long long>(100 + i)));
    }
    // With nothing claimed the reward list stays absent, so the Open cases also show that a
    // missing claimed list does not block a tier.
    if (!claimed.empty()) {
        lists.playerInviteRewardInfo.emplace();
        for (auto k : claimed) {
            lists.playerInviteRewardInfo->push_back(InviteReward{.rewardCode = k});
        }
    }
    return lists;
}

TEST(InvitationRules, TiersFollowTheInvitedCountAndTheClaimedList)
{
    // The first number of each entry is the invited count the tier needs: 3 invited reach the
    // needs 1 and 3 but not 5 or 10, giving Open, Open, Short, Short.
    const std::vector<std::optional<InviteTier>> tiers{InviteTier{1, 111}, InviteTier{3, 101}, InviteTier{5, 102},
                                                       InviteTier{10, 103}};
    struct Case {
        InvitationLists lists;
        TierState expected[4];
        const char* what;
    } cases[] = {
        {withInvited(3), {TierState::Open, TierState::Open, TierState::Short, TierState::Short}, "3 invited"},
        {withInvited(3, {1}), {TierState::Claimed, TierState::Open, TierState::Short, TierState::Short}, "1 claimed"},
        {withInvited(0), {TierState::Short, TierState::Short, TierState::Short, TierState::Short}, "none invited"},
        {withInvited(10, {4}), {TierState::Open, TierState::Open, TierState::Open, TierState::Claimed}, "10 invited"},
        {InvitationLists{},
         {TierState::Unknown, TierState::Unknown, TierState::Unknown, TierState::Unknown},
         "no list: no button changes"},
    };
    for (const auto& c : cases) {
        // Tiers are numbered from 1 while both arrays start at 0. The claimed list holds tier
        // numbers, not needed counts, so the claim {4} marks the tier that needs 10 players.
        for (int k = 1; k <= 4; ++k) {
            EXPECT_EQ(tierState(c.lists, tiers[static_cast<std::size_t>(k - 1)], k), c.expected[k - 1])
                << c.what << ", tier " << k;
        }
    }
    // Twenty invited players exceed the largest need in the table, so a Short result here can come
    // only from the missing row.
    EXPECT_EQ(tierState(withInvited(20), std::nullopt, 1), TierState::Short) << "a missing row is out of reach";
}

TEST(InvitationRules, CodeChecksThatSendNothingComeInTheirOrder)
{
    InvitationLists lists;
    lists.playerInviteInfo = std::vector<InvitedPlayer>{invited(1, 0, 0, "ABC123")};
    // The page's tip of "gui_invite" and the older code-entry screen's of "invite".
    struct Case {
        // One row drives both checks, which share their conditions but answer with different tips.
        // An empty optional means the code is not refused.
        std::string code;
        std::string own;
        std::optional<int> tip;
        std::optional<int> olderTip;
    } cases[] = {
        {"", "", kNoCodeTip, kOlderPlaceholder}, // empty beats an empty own code
        {"DEV001", "DEV001", kOwnCodeTip, kOlderOwnCodeTip},
        {"ABC123", "DEV001", kInvitedCodeTip, kOlderInvitedCodeTip},
        {"abc123", "DEV001", std::nullopt, std::nullopt},  // compared as text, exactly
        {" DEV001", "DEV001", std::nullopt, std::nullopt}, // nothing trimmed
        {"FRIEND88", "DEV001", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(inviteCodeRefusal(c.code, c.own, lists), c.tip) << "'" << c.code << "'";
        EXPECT_EQ(olderCodeRefusal(c.code, c.own, lists), c.olderTip) << "older screen: '" << c.code << "'";
    }
    EXPECT_EQ(inviteCodeRefusal("ABC123", "DEV001", InvitationLists{}), std::nullopt)
        << "without the invited list the check against invited players is skipped";
    EXPECT_EQ(olderCodeRefusal("ABC123", "DEV001", InvitationLists{}), std::nullopt);
}

TEST(InvitationRules, RebatesSumWaitingAndAllFirstPays)
{
    InvitationLists two;
    // The waiting sum takes the payment in state 1 and gives 30; the total takes both whatever
    // their state, 30 + 20 = 50.
    two.playerInviteInfo = std::vector<InvitedPlayer>{invited(1, 30, 1), invited(2, 20, 0)};
    EXPECT_EQ(rebateText(waitingRebate(two)), "x30");
    EXPECT_EQ(rebateText(totalRebate(two)), "x50");
    EXPECT_TRUE(rebateClaimable(two));

    InvitationLists noneWaiting;
    // States 2 and 0 both carry a payment here, so a claim decided by the total instead of the
    // waiting sum would wrongly pass.
    noneWaiting.playerInviteInfo = std::vector<InvitedPlayer>{invited(1, 30, 2), invited(2, 20, 0)};
    EXPECT_FALSE(rebateClaimable(noneWaiting));
    InvitationLists zeroWaiting;
    zeroWaiting.playerInviteInfo = std::vector<InvitedPlayer>{invited(1, 0, 1)};
    EXPECT_FALSE(rebateClaimable(zeroWaiting)) << "a waiting rebate of 0 is nothing to claim";
    EXPECT_FALSE(rebateClaimable(InvitationLists{}));
    EXPECT_EQ(rebateText(totalRebate(InvitationLists{})), "x0");
    // A whole sum prints without a decimal point, as x30 does above, while a fraction is kept.
    EXPECT_EQ(rebateText(12.5), "x12.5");
}

TEST(InvitationReplies, InvitedIdsThatAreNoWholeNumbersFromOneCostTheWholeReply)
{
    // Wraps one id in a minimal reply. The result is an optional that is empty when parsing fails,
    // so a single bad player loses the whole list.
    const auto read = [](nlohmann::json id) {
        return data::fromJson<InvitationLists>(
            {{"playerInviteInfo", nlohmann::json::array({{{"userId", id}, {"name", "x"}}})}});
    };
    // The id is accepted as a JSON number or as text holding the same digits.
    EXPECT_TRUE(read(30001));
    EXPECT_TRUE(read("30001"));
    for (const auto& bad :
         {nlohmann::json("1,2"), nlohmann::json(0), nlohmann::json(-5), nlohmann::json(1.5), nlohmann::json(nullptr)}) {
        EXPECT_FALSE(read(bad)) << bad.dump();
    }
    auto absent = data::fromJson<InvitationLists>(nlohmann::json::object());
    ASSERT_TRUE(absent);
    EXPECT_FALSE(absent->playerInviteInfo) << "absent stays absent, not empty";
}

TEST(InvitationRequests, BodiesCarryTheTierBareTheCodeQuotedAndTheIdAsANumber)
{
    EXPECT_EQ(body(GetInvitePageFriends{}), "c=Friend&m=friendList&params={}&k=KEY");
    EXPECT_EQ(body(ClaimInviteTier{.tier = 3}), "c=Canal&m=inviteReward&params={code:3}&k=KEY");
    EXPECT_EQ(body(ClaimInviteRebate{}), "c=Canal&m=invitePay&params={}&k=KEY");
    EXPECT_EQ(body(EnterInviteCode{.inviteCode = "FRIEND88"}), "c=Canal&m=invite&params={inviteCode:'FRIEND88'}&k=KEY");
    // A typed code cannot step out of its quotes.
    EXPECT_EQ(body(EnterInviteCode{.inviteCode = "A',b:'1"}),
              "c=Canal&m=invite&params={inviteCode:'A\\u0027\\u002Cb\\u003A\\u00271'}&k=KEY");
    // The older code-entry screen sends the page's body, the code as safely quoted.
    EXPECT_EQ(body(EnterInviteCodeOnOlderScreen{.inviteCode = "A',b:'1"}),
              body(EnterInviteCode{.inviteCode = "A',b:'1"}));
    // The body does not contain the request code, so the equality above would not notice a change
    // to it; replies are routed by this number.
    EXPECT_EQ(EnterInviteCodeOnOlderScreen::code.code(), 35001);
    EXPECT_EQ(body(BefriendInvited{.friendId = 30002}), "c=Friend&m=request&params={friendId:30002}&k=KEY");
    EXPECT_EQ(body(GetInvitePrompt{.rank = "b"}), "c=Player&m=getPrompt&params={rank:'b'}&k=KEY");
    EXPECT_EQ(body(RequestFriendById{.friendId = 7}), "c=Friend&m=request&params={friendId:7}&k=KEY");
}

// The sample data is loaded once and shared by the tests of this fixture, which read it through a
// const reference and so cannot disturb each other.
class PackRows : public ::testing::Test {
protected:
    // release() hands ownership to the raw static pointer, which TearDownTestSuite must delete.
    static void SetUpTestSuite() { set_ = data::testing::loadSample().release(); }
    static void TearDownTestSuite()
    {
        delete set_;
        set_ = nullptr;
    }
    // Valid only between the suite's set-up and tear-down, since it dereferences set_ without a
    // check.
    static const data::Repository& repo() { return *set_->repository; }
    static data::testing::LoadedSet* set_;
};
data::testing::LoadedSet* PackRows::set_ = nullptr;

TEST_F(PackRows, APackListsItsOwnRowsAPlainItemItselfAndOtherItemsNothing)
{
    const auto pack101 = packRows(repo(), 101);
    ASSERT_EQ(pack101.size(), 3u);
    EXPECT_EQ(pack101[0].itemType, 1);
    EXPECT_EQ(pack101[0].num, 5000);
    EXPECT_EQ(pack101[2].itemType, 4);
    const auto pack102 = packRows(repo(), 102);
    // An assertion, not an expectation, so that a wrong size stops the test before the rows are
    // indexed.
    ASSERT_EQ(pack102.size(), 2u) << "only the rows of this pack";
    EXPECT_EQ(pack102[0].num, 10000);
    // Item 30 has no rows of its own to list, so the result is a single row naming the item
    // itself.
    const auto plain = packRows(repo(), 30);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].itemCode, 30);
    EXPECT_TRUE(packRows(repo(), 1).empty()) << "an item of type 1 is no pack";
    EXPECT_TRUE(packRows(repo(), 999999).empty());
}

TEST_F(PackRows, RowTextsFollowTheRowType)
{
    // The texts come from the source tree's resource file, not from the sample set, so the
    // expected strings depend on both.
    auto texts = data::TranslateTable::loadFile(std::filesystem::path(BALL_SOURCE_DIR) / "res/texts/translate.json");
    ASSERT_TRUE(texts);
    struct Case {
        // The braces give type, code and number: {4, 1, 2} is two of item 1 of type 4, hence the
        // name ending in X2. For types 1 to 3 the number appears in the description instead.
        PackRow row;
        std::optional<std::string> name;
        std::optional<std::string> desc;
    } cases[] = {
        {{2, 0, 50}, "钻石", "数量：50"},
        {{1, 0, 5000}, "金币", "数量：5000"},
        {{3, 0, 100}, "友情点", "数量：100"},
        {{4, 1, 2}, "体力药水X2", "使用后恢复20点体力"},
        {{10, 9001, 5}, "炎之剑士碎片X5", "集齐20个可合成炎之剑士"},
        {{6, 4022301, 1}, "经验精灵X1", std::nullopt},
        {{10, 424242, 1}, std::nullopt, std::nullopt}, // a missing piece: no texts
    };
    for (const auto& c : cases) {
        const auto got = packRowTexts(repo(), *texts, c.row);
        // An empty name means that no texts at all are expected; the continue keeps the
        // dereferences below away from an empty result.
        if (!c.name) {
            EXPECT_FALSE(got) << c.row.itemType << "/" << c.row.itemCode;
            continue;
        }
        ASSERT_TRUE(got) << c.row.itemType << "/" << c.row.itemCode;
        EXPECT_EQ(got->name, *c.name);
        // An empty desc leaves the description unchecked; it does not claim that there is none.
        if (c.desc) {
            EXPECT_EQ(got->desc, *c.desc);
        }
    }
}

TEST_F(PackRows, TheFriendModeMarksOnlyALevelEqualToTheCardsMaxLevel)
{
    const auto* card = repo().find("Card", 4004101.0); // maxLvl 30
    ASSERT_TRUE(card);
    // The comparison is equality, not a threshold: 31 is above the maximum of 30 and still is not
    // marked.
    EXPECT_TRUE(atMaxLevel(30, card));
    EXPECT_FALSE(atMaxLevel(29, card));
    EXPECT_FALSE(atMaxLevel(31, card));
    EXPECT_FALSE(atMaxLevel(30, nullptr)) << "no card row: the level text stays";
}

TEST(EarlierFriends, TheTypedIdIsCheckedAsANumberAndOnlyDigitsGoOut)
{
    // One existing friend, 20001, for the duplicate check; the player's own id is the 1001 passed
    // below.
    std::vector<FriendRecord> friends(1);
    friends[0].friendId = 20001;
    struct Case {
        std::string typed;
        std::optional<std::string> tip;
        // Compared only when no tip is expected, so the zeros in the refused rows are fillers.
        long long id;
    } cases[] = {
        {"", std::string(kIdPlaceholder), 0},
        {"1001", std::string(kSelfInviteTip), 0},
        {"0001001", std::string(kSelfInviteTip), 0}, // leading zeros: still the own id
        {"20001", std::string(kTwiceTip), 0},
        {"020001", std::string(kTwiceTip), 0},
        {"30001", std::nullopt, 30001},
        {"007", std::nullopt, 7},
        {"1,2", std::string(kIdPlaceholder), 0}, // no id: nothing goes out
        {"1}", std::string(kIdPlaceholder), 0},
        {"-5", std::string(kIdPlaceholder), 0},
        {"0", std::string(kIdPlaceholder), 0},
        {"99999999999999999999", std::string(kIdPlaceholder), 0},
    };
    for (const auto& c : cases) {
        // The typed text is compared by value, so 020001 matches friend 20001 and 007 goes out as
        // 7. Text that gives no positive id, or has too many digits for a long long, gets the same
        // tip as an empty field.
        const auto got = addByIdCheck(c.typed, 1001, friends);
        EXPECT_EQ(got.refusal, c.tip) << "'" << c.typed << "'";
        if (!c.tip) {
            EXPECT_EQ(got.id, c.id) << "'" << c.typed << "'";
        }
    }
}

} // namespace
} // namespace social
