// The rules of the task, mail and ranking screens and of the earlier draw screen: which growth and
// daily tasks are listed and in what order, the progress and reward texts, the mail order, ages,
// counts and panel rules, the board pages, medals, badges and scales, the request bodies as the
// builder writes them, and the draw types with their countdowns.

#include <gtest/gtest.h>

#include "app/request_builder.h"
#include "data/json_record.h"
#include "data/repository.h"
#include "data/translate.h"
#include "screens/social/earlier_draw.h"
#include "screens/social/mail_screen.h"
#include "screens/social/rank_screen.h"
#include "screens/social/task_screen.h"

namespace social {
namespace {

// Runs a request through the app's own builder with a fixed key, so the expected strings show the
// exact quoting and field order that would be sent.
template <class R>
std::string body(const R& request)
{
    return app::buildGameBody(request.call(), "KEY").text();
}

// The demand fields stay unset, so a test that needs progress sets the ones that point at demand A
// or B itself.
TaskRecord task(long long code, long long state = 0)
{
    TaskRecord t;
    t.taskCode = code;
    t.state = state;
    return t;
}

// A missing code comes out as -1, so a record that should have been left out shows up in the
// comparison and does not pass unseen.
std::vector<long long> codes(const std::vector<TaskRecord>& list)
{
    std::vector<long long> out;
    for (const auto& t : list) {
        out.push_back(t.taskCode.value_or(-1));
    }
    return out;
}

// The rows growthList looks tasks up in, by ID. Type 1 marks a chain task, of which one is kept,
// and type 2 a plain one. The numbers go in as doubles.
struct TaskRows : ::testing::Test {
    data::Repository repo;
    void SetUp() override
    {
        // Chain rows 10, 11, 12 (next ids 30, 20, 20); plain rows 20 and 21.
        repo.RepositoryInsertData("Task", {{"ID", 10.0}, {"type", 1.0}, {"nextid", 30.0}});
        repo.RepositoryInsertData("Task", {{"ID", 11.0}, {"type", 1.0}, {"nextid", 20.0}});
        repo.RepositoryInsertData("Task", {{"ID", 12.0}, {"type", 1.0}, {"nextid", 20.0}});
        repo.RepositoryInsertData("Task", {{"ID", 20.0}, {"type", 2.0}, {"nextid", 0.0}});
        repo.RepositoryInsertData("Task", {{"ID", 21.0}, {"type", 2.0}, {"nextid", 0.0}});
    }
};

TEST_F(TaskRows, OnlyTheChainTaskWithTheSmallestNextIdIsListedTheFirstOnATie)
{
    // Task 10 has next id 30 and loses to 11 and 12, which both have 20. Between those two the
    // input order decides: 11 comes first here, 12 in the reversed list below.
    EXPECT_EQ(codes(growthList(repo, {task(10), task(11), task(12)})), (std::vector<long long>{11}));
    EXPECT_EQ(codes(growthList(repo, {task(12), task(11), task(10)})), (std::vector<long long>{12}));
}

TEST_F(TaskRows, GrowthTasksOfEveryStateAreListedAndSortedDoneFirstThenByCode)
{
    // Five records go in and three come out. Task 21 leads with state 2 although 10 has the
    // smaller code, so the state counts before the code. Unlike the daily list, the growth list
    // keeps state 2.
    TaskRecord noCode;
    // A record without a code, and a code without a row, are not listed.
    const auto list = growthList(repo, {task(21, 2), task(20, 0), task(10, 1), noCode, task(99, 1)});
    EXPECT_EQ(codes(list), (std::vector<long long>{21, 10, 20}));
}

TEST(TaskRules, DailyTasksLeaveOutTakenOnesAndSortByStateThenCode)
{
    // Task 1003 has state 2, already taken, and is dropped. The two with state 1 come before 1004
    // with state 0, and between them the smaller code goes first although it came in last.
    EXPECT_EQ(codes(dailyList({task(1002, 1), task(1003, 2), task(1004, 0), task(1001, 1)})),
              (std::vector<long long>{1001, 1002, 1004}));
}

TEST(TaskRules, ProgressReadsTheDemandTheRecordPointsAt)
{
    const data::Record demand({{"ID", 1.0},
                               {"demandAType", 5.0},
                               {"demandAParaA", 10.0},
                               {"demandAParaB", 7.0},
                               {"demandBType", 29.0},
                               {"demandBParaA", 12000.0},
                               {"demandBParaB", 3.0}});
    const data::Record counted({{"ID", 2.0},
                                {"demandAType", 1.0},
                                {"demandAParaA", 0.0},
                                {"demandAParaB", 9999.0},
                                {"demandBType", 2.0},
                                {"demandBParaA", 0.0},
                                {"demandBParaB", 4.0}});
    // The record says which demand counts: demandAType set picks A, while a record with just
    // demandBParaB picks B. The other demand of the row is then ignored.
    TaskRecord onA = task(1);
    onA.demandAType = 1;
    onA.demandAParaB = 2;
    TaskRecord onB = task(1);
    onB.demandBParaB = 1;
    struct Case {
        const char* what;
        TaskRecord record;
        const data::Record* demand;
        std::string text;
    } cases[] = {
        {"level demand, not capped at the target", onA, &demand, "12/10"},
        {"power demand on B, in ten-thousands", onB, &demand, "1.0w/1.2w"},
        {"a count against the row's own count", onA, &counted, "2/9999"},
        {"demand B's count", onB, &counted, "1/4"},
    };
    // The last two arguments are the player's level, 12, and power, 9999. Type 5 sets the level
    // against demandAParaA, giving 12/10, and type 29 the power against demandBParaA. For types 1
    // and 2 the record's own count is set against the row's ParaB.
    for (const auto& c : cases) {
        EXPECT_EQ(progressText(taskProgress(c.record, c.demand, 12, 9999)), c.text) << c.what;
    }
    // The target decides the unit for both numbers. With a target of 12000, even 9999 is written
    // in ten-thousands, rounded to 1.0w. With a target of 9999, a value of 25000 stays written
    // out.
    EXPECT_EQ(progressText({9999, 12000}), "1.0w/1.2w");
    EXPECT_EQ(progressText({25000, 9999}), "25000/9999");
}

TEST(TaskRules, RewardTextsByKind)
{
    // Kind 4 takes its name from the item row, so it is the case here that passes one. Kinds 1 to
    // 3 have fixed names and do without.
    const data::Record item({{"ID", 19.0}, {"name", std::string("招募令")}});
    EXPECT_EQ(rewardText(1, 5000, nullptr), "奖励:铜珀x5000");
    EXPECT_EQ(rewardText(2, 50, nullptr), "奖励:钻石x50");
    EXPECT_EQ(rewardText(3, 20, nullptr), "奖励:友情点x20");
    EXPECT_EQ(rewardText(4, 1, &item), "奖励:招募令x1");
    EXPECT_EQ(rewardText(8, 3, nullptr), "奖励:x3") << "a kind without a row shows the count";
}

TEST(TaskRules, ClaimsSendTheCodeQuotedAndTheDailyListAsksNothing)
{
    EXPECT_EQ(body(GetGrowBonus{.taskCode = 2001}), "c=Task&m=getGrowBonus&params={code:'2001'}&k=KEY");
    EXPECT_EQ(body(GetDailyBonus{.taskCode = 1001}), "c=Task&m=getDailyBonus&params={code:'1001'}&k=KEY");
    EXPECT_EQ(body(GetDailyInfo{}), "c=Task&m=getDailyInfo&params={}&k=KEY");
}

// One bad code fails the parse of the reply as a whole, not just of its record. A whole number
// written as text is fine: "2001" is read as the number 2001.
TEST(TaskRules, ATaskCodeThatIsNoWholeNumberCostsTheReply)
{
    for (const char* bad : {R"({"taskGrowInfo":[{"taskCode":"1 OR 1"}]})", R"({"taskGrowInfo":[{"taskCode":1.5}]})",
                            R"({"taskGrowInfo":[{"taskCode":-3}]})"}) {
        EXPECT_FALSE(data::fromJson<GrowInfoReply>(nlohmann::json::parse(bad))) << bad;
    }
    auto good = data::fromJson<GrowInfoReply>(nlohmann::json::parse(R"({"taskGrowInfo":[{"taskCode":"2001"}]})"));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->taskGrowInfo[0].taskCode, 2001);
}

// --- mail ----------------------------------------------------------------------------------------

MailRecord mail(long long id, long long type, long long state, long long time)
{
    // Currencies and attachments stay unset, which counts as nothing to claim. Type 1 is a message
    // and type 2 a gift. For a gift, state 0 is unread, 1 read but unclaimed and 2 claimed.
    MailRecord m;
    m.id = id;
    m.mailType = type;
    m.mailState = state;
    m.commitTime = time;
    return m;
}

TEST(MailRules, UnreadFirstThenWaitingGiftsThenTheRestNewestFirst)
{
    // Unread are 5 (time 3) and 2 (time 1), newest first. Then comes 3, the gift still waiting,
    // and then the rest by time: 4 (time 7) before 1 (time 5). The newest mail of all, 3,
    // therefore stands third.
    std::vector<MailRecord> list{mail(1, 1, 1, 5), mail(2, 1, 0, 1), mail(3, 2, 1, 9), mail(4, 2, 2, 7),
                                 mail(5, 2, 0, 3)};
    sortMails(list);
    std::vector<long long> ids;
    for (const auto& m : list) {
        ids.push_back(m.id);
    }
    EXPECT_EQ(ids, (std::vector<long long>{5, 2, 3, 4, 1}));
    // Read, the unread gift joins the waiting gifts by its time.
    list[0].mailState = 1;
    // Sorting again moves mail 5 out of the unread group: 2 is now the one unread mail, and among
    // the waiting gifts 3 with time 9 goes before 5 with time 3.
    sortMails(list);
    EXPECT_EQ(list[0].id, 2);
    EXPECT_EQ(list[1].id, 3);
    EXPECT_EQ(list[2].id, 5);
}

// The time now is in seconds and the mail's time in milliseconds, hence the factor 1000. Exactly
// 24 hours still reads as hours, and from 25 hours on whole days count: 49 hours are 2 days, with
// the odd hour dropped.
TEST(MailRules, TheAgeShowsJustNowHoursUpToADayThenDays)
{
    auto loaded = data::TranslateTable::fromJson(
        nlohmann::json{{"gui25", {"天前", "小时前", "", "", "", "", "", "", "刚刚"}}}, "t");
    ASSERT_TRUE(loaded);
    const long long now = 1'000'000;
    struct Case {
        long long ageSeconds;
        std::string text;
    } cases[] = {
        {59 * 60, "刚刚"}, {3600, "1小时前"}, {24 * 3600, "24小时前"}, {25 * 3600, "1天前"}, {49 * 3600, "2天前"}};
    for (const auto& c : cases) {
        EXPECT_EQ(mailAgeText(*loaded, now, (now - c.ageSeconds) * 1000), c.text) << c.ageSeconds;
    }
}

// The limit itself, 10000, is still written out, and the short form starts at 10001. It cuts and
// does not round, so 25000 gives 2w, unlike the task progress with its one decimal.
TEST(MailRules, CountsAboveTenThousandGoInWholeTenThousands)
{
    EXPECT_EQ(attachmentCountText(10000), "x10000");
    EXPECT_EQ(attachmentCountText(10001), "x1w");
    EXPECT_EQ(attachmentCountText(25000), "x2w");
    EXPECT_EQ(attachmentCountText(3), "x3");
}

TEST(MailRules, WhatThePanelOffers)
{
    auto goldOnly = mail(1, 2, 1, 0);
    goldOnly.gold = 10;
    auto empty = mail(2, 2, 1, 0);
    auto both = mail(3, 2, 1, 0);
    both.cardCode = 4004001;
    both.cardNum = 1;
    both.itemCode = 19;
    both.itemNum = 2;
    // A copy of the gift with card and item that differs in its state alone, so the checks below
    // show that hasSomethingToClaim looks at the contents and not at the state, while finishedWith
    // needs the state.
    auto claimedWithAttachments = both;
    claimedWithAttachments.mailState = 2;
    // Any one currency above 0 is something to claim, as is any attachment; none at all is not.
    struct Claim {
        const char* name;
        long long gold, money, friendPoint;
        bool claimable;
    };
    for (const Claim c : {Claim{"gold only", 10, 0, 0, true}, Claim{"money only", 0, 5, 0, true},
                          Claim{"friend points only", 0, 0, 20, true}, Claim{"nothing", 0, 0, 0, false},
                          Claim{"zero and below", 0, -1, 0, false}}) {
        auto gift = mail(5, 2, 1, 0);
        gift.gold = c.gold;
        gift.money = c.money;
        gift.friendPoint = c.friendPoint;
        EXPECT_EQ(hasSomethingToClaim(gift), c.claimable) << c.name;
    }
    EXPECT_FALSE(hasSomethingToClaim(empty));
    ASSERT_EQ(attachmentsOf(both).size(), 2u);
    EXPECT_TRUE(attachmentsOf(both)[0].card) << "the card comes first";
    // A claimed gift that still lists its attachments is offered, and the claim refuses it.
    EXPECT_TRUE(hasSomethingToClaim(claimedWithAttachments));
    EXPECT_TRUE(finishedWith(claimedWithAttachments));
    EXPECT_FALSE(finishedWith(goldOnly)) << "an unclaimed gift cannot be deleted";
    EXPECT_TRUE(finishedWith(mail(4, 1, 0, 0))) << "a message can";
}

// The sweep is stricter than the panel's delete: an unread message can be deleted by hand, as
// finishedWith allows it, but the sweep leaves it. A gift that was read but not claimed is left by
// both.
TEST(MailRules, TheSweepTakesClaimedGiftsAndReadMessagesOnly)
{
    struct Case {
        MailRecord m;
        bool swept;
    } cases[] = {{mail(1, 1, 0, 0), false},
                 {mail(2, 1, 1, 0), true},
                 {mail(3, 2, 0, 0), false},
                 {mail(4, 2, 1, 0), false},
                 {mail(5, 2, 2, 0), true}};
    for (const auto& c : cases) {
        EXPECT_EQ(sweepable(c.m), c.swept) << c.m.id;
    }
}

// Reading and deleting take a list of ids as quoted text, where "1,2" would name two mails, while
// the gift takes one bare number. A reply whose mail has such an id, or no id, fails to parse as a
// whole.
TEST(MailRules, TheIdIsQuotedInTheListAndBareForTheGift)
{
    EXPECT_EQ(body(ReadMail{.id = 102}), "c=Message&m=readMail&params={mailIdList:'102'}&k=KEY");
    EXPECT_EQ(body(DeleteMail{.id = 102}), "c=Message&m=deleteMail&params={mailIdList:'102'}&k=KEY");
    EXPECT_EQ(body(GetMailGift{.id = 102}), "c=Message&m=getMailGift&params={mailId:102}&k=KEY");
    EXPECT_FALSE(data::fromJson<MailListReply>(nlohmann::json::parse(R"({"msgMailInfo":[{"id":"1,2"}]})")));
    EXPECT_FALSE(data::fromJson<MailListReply>(nlohmann::json::parse(R"({"msgMailInfo":[{"title":"x"}]})")));
}

// --- rankings ------------------------------------------------------------------------------------

TEST(RankRules, TwoPagesOfFiftyAndNothingAfterTheHundredth)
{
    struct Case {
        std::size_t entries;
        std::size_t page1;
        std::size_t page2;
    } cases[] = {{120, 50, 50}, {100, 50, 50}, {73, 50, 23}, {51, 50, 1}, {50, 50, 0}, {0, 0, 0}};
    // A page holds what is left after the pages before it, at most 50: 73 entries give 50 and 23.
    // A list that ends before page 2 must give 0, which needs care because the counts are unsigned
    // and 0 less 50 would wrap round.
    for (const auto& c : cases) {
        EXPECT_EQ(pageRows(c.entries, 1), c.page1) << c.entries;
        EXPECT_EQ(pageRows(c.entries, 2), c.page2) << c.entries;
    }
    // Rows count from 1, as the medals do: row 7 of page 2 is entry 50 + 7 = 57.
    EXPECT_EQ(entryOfRow(7, 2), 57u);
    EXPECT_EQ(entryOfRow(7, 1), 7u);
}

TEST(RankRules, MedalsFollowTheListPositionAndBadgesTheVipLevel)
{
    EXPECT_EQ(medalOf(1), "icon_3024.png");
    EXPECT_EQ(medalOf(3), "icon_3026.png");
    EXPECT_EQ(medalOf(4), std::nullopt);
    EXPECT_EQ(medalOf(entryOfRow(1, 2)), std::nullopt) << "page 2 has no medals";
    // The badge number runs in two stretches: 358 plus the level for levels 3 to 10, so 361 to
    // 368, and 1119 plus the level for 11 to 15, so 1130 to 1134. Outside 3 to 15 there is none.
    struct Case {
        long long vip;
        std::optional<std::string> badge;
    } cases[] = {{2, std::nullopt},    {3, "pnl_361.png"},   {10, "pnl_368.png"},
                 {11, "pnl_1130.png"}, {15, "pnl_1134.png"}, {16, std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(vipBadge(c.vip), c.badge) << c.vip;
    }
}

TEST(RankRules, RankScalesShrinkWithTheDigits)
{
    // Each step comes with one more digit: 99999 has five and keeps 0.5, while 100000 has six and
    // gets 0.43. The number in a list row already shrinks at its second digit, from 9 to 10.
    struct Case {
        long long rank;
        double scale;
    } own[] = {{99999, 0.5}, {100000, 0.43}, {1000000, 0.36}, {10000000, 0.3}, {100000000, 0.24}};
    for (const auto& c : own) {
        EXPECT_DOUBLE_EQ(ownRankScale(c.rank), c.scale) << c.rank;
    }
    EXPECT_DOUBLE_EQ(rowRankScale(9), 0.5);
    EXPECT_DOUBLE_EQ(rowRankScale(10), 0.4);
}

TEST(RankRules, TheRivalRequestQuotesTheIdAndSendsTheNpcFlagAsADigit)
{
    EXPECT_EQ(body(GetBoard<2>{}), "c=Rank&m=getInfo&params={index:2}&k=KEY");
    EXPECT_EQ(body(GetTargetInfo{.targetId = 20057, .npcFlag = true, .index = 1}),
              "c=Rank&m=getTargetInfo&params={targetId:'20057',npcFlag:1,index:1}&k=KEY");
    EXPECT_EQ(body(GetTargetInfo{.targetId = 7, .npcFlag = false, .index = 3}),
              "c=Rank&m=getTargetInfo&params={targetId:'7',npcFlag:0,index:3}&k=KEY");
    auto entry = data::fromJson<RankEntry>(nlohmann::json::parse(R"({"userId":5})"));
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->npcFlag) << "absent: the request sends 1";
    EXPECT_FALSE(data::fromJson<RankEntry>(nlohmann::json::parse(R"({"userId":"5'}"})")));
}

// --- the earlier draw screen ---------------------------------------------------------------------

std::vector<ui::CardDrawRecord> history(std::initializer_list<std::pair<long long, double>> records)
{
    std::vector<ui::CardDrawRecord> out;
    for (auto [type, time] : records) {
        out.push_back({type, time});
    }
    return out;
}

TEST(EarlierDraw, APlayerWithoutDrawsSendsTheFirstTypesAndHasBothFreeDraws)
{
    // The arguments after the history are the time now and the cooldowns of the middle and the
    // high draw, all in seconds. Without records no countdown runs, and the types are the first of
    // their kinds: 1, 3 and 6.
    Gui22State s;
    scanDrawHistory(s, {}, 100000, 86400, 172800);
    EXPECT_EQ(friendshipDrawType(s), 1);
    EXPECT_EQ(middleDrawType(s), 3);
    EXPECT_EQ(highDrawType(s), 6);
    EXPECT_FALSE(s.middle.running);
    EXPECT_FALSE(s.high.running);
}

TEST(EarlierDraw, TheCountdownRunsUntilTheCooldownIsOver)
{
    const long long now = 1'000'000;
    Gui22State s;
    // The first draws 3 and 6 are done, and the free middle draw 4 was an hour ago. This leaves
    // 86400 - 3600 = 82800 seconds, or 22:59:59 after one tick. While this runs the middle type is
    // 5, and the high draw, with no 8 on record, offers 8.
    scanDrawHistory(s, history({{3, 0}, {6, 0}, {4, (now - 3600) * 1000.0}}), now, 86400, 172800);
    ASSERT_TRUE(s.middle.running);
    EXPECT_EQ(countdownText(s.middle.left - 1), "22:59:59") << "the refresh's own tick takes a second";
    EXPECT_EQ(middleDrawType(s), 5);
    EXPECT_FALSE(s.high.running) << "no free high draw on record: its labels stay";
    EXPECT_EQ(highDrawType(s), 8);

    Gui22State over;
    scanDrawHistory(over, history({{3, 0}, {4, (now - 86400) * 1000.0}}), now, 86400, 172800);
    // 86400 seconds have passed with a cooldown of 86400, so nothing is left to wait for and the
    // free type 4 is offered again in place of 5.
    EXPECT_FALSE(over.middle.running) << "an elapsed time equal to the cooldown is over";
    EXPECT_EQ(middleDrawType(over), 4);
}

TEST(EarlierDraw, TheDrawTimeIsRoundedDownAndAnyNumberIsSafe)
{
    const long long now = 1'000'000;
    // -0.5 s rounds down to -1 s: 1'000'001 s have passed, the cooldown is over (cut toward zero
    // it would leave one second).
    Gui22State floor;
    scanDrawHistory(floor, history({{3, 0}, {4, -500.0}}), now, now + 1, 172800);
    EXPECT_FALSE(floor.middle.running);
    struct Case {
        double commitTime;
        bool running;
        long long left;
    };
    // A double beyond the range of long long has no defined conversion in C++, so the extreme
    // times must be settled before a cast. The time left stays between 0 and the cooldown,
    // whichever way the record's time lies.
    const Case cases[] = {
        {(now - 10) * 1000.0 + 999.0, true, 86390}, // a part second counts as not yet passed
        {1e300, true, 86400},                       // from the future: the whole cooldown, no more
        {now * 1000.0 + 5000.0, true, 86400},
        {-1e300, false, 0}, // long ago
    };
    for (const Case& c : cases) {
        Gui22State s;
        scanDrawHistory(s, history({{3, 0}, {4, c.commitTime}}), now, 86400, 172800);
        EXPECT_EQ(s.middle.running, c.running) << c.commitTime;
        EXPECT_EQ(s.middle.left, c.left) << c.commitTime;
    }
}

TEST(EarlierDraw, WhileTheHighCountdownRunsTheFirstPaidDrawIsSevenThenNine)
{
    const long long now = 1'000'000;
    Gui22State s;
    // Draw 8 was ten seconds ago with a cooldown of 172800, so the high countdown runs. No 7 is on
    // record yet, so 7 is offered, and once the second scan finds one it becomes 9. The friendship
    // type stays 1, as no draw of that kind is listed.
    scanDrawHistory(s, history({{6, 0}, {8, (now - 10) * 1000.0}}), now, 86400, 172800);
    EXPECT_EQ(highDrawType(s), 7);
    scanDrawHistory(s, history({{6, 0}, {8, (now - 10) * 1000.0}, {7, now * 1000.0}}), now, 86400, 172800);
    EXPECT_EQ(highDrawType(s), 9);
    EXPECT_EQ(friendshipDrawType(s), 1);
}

TEST(EarlierDraw, CountdownTextsKeepTwoDigitsAndLetHoursGrow)
{
    // 82799 is 22 × 3600 + 59 × 60 + 59. Hours are not turned into days: 100 hours and 61 seconds
    // give 100:01:01, with a three-digit hour.
    EXPECT_EQ(countdownText(82799), "22:59:59");
    EXPECT_EQ(countdownText(5), "00:00:05");
    EXPECT_EQ(countdownText(100 * 3600 + 61), "100:01:01");
    EXPECT_EQ(body(EarlierDraw{.type = 5}), "c=Card&m=draw&params={type:5,tenFlag:0}&k=KEY");
    EXPECT_EQ(body(EarlierDrawInfo{}), "c=Card&m=getDrawInfo&params={}&k=KEY");
}

} // namespace
} // namespace social
