// The home hub's rules that need no screen: the power figure, the ticker's order, the prompt
// marks and the back rule.

#include <gtest/gtest.h>

#include "data/repository.h"
#include "data/win01b_data.h"
#include "screens/home/home_replies.h"
#include "screens/home/home_state.h"

namespace home {
namespace {

using nlohmann::json;

TEST(HomePower, CardPowerRoundsSpeedToTwoDecimalsFirst)
{
    struct Case {
        double hp, attack, speed;
        long long power;
    } cases[] = {
        {1000, 300, 1.5, 1803},   // floor(1500 + 300 + 3 + 0.5)
        {1000, 150, 1.456, 1651}, // 1.456 enters as 1.46: 1500 + 150 + 1.46 + 0.5
        {0, 0, 0, 0},             // an empty slot
        {820, 160, 105, 1502},    // floor(1230 + 160 + 112 + 0.5)
        {100.2, 0, 0, 150},       // 150.3 + 0.5 floors to 150
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cardPower(c.hp, c.attack, c.speed), c.power) << c.hp << " " << c.attack << " " << c.speed;
    }
}

// The table's `index` picks the line-up by letter, 1 for "a" and 2 for "b". The call both returns
// the summed power and writes the slot figures into the table, so the two are checked together.
TEST(HomePower, TheLineupFiguresFollowTheCurrentLineup)
{
    data::Win01bData store;
    data::LineupCard card;
    card.id = 7;
    card.hp = 1000;
    card.attack = 300;
    card.speed = 1.5;
    // `rankMap` gives the card's position per line-up, counted from 1, while `HpNUM` counts from
    // 0: rank 2 in "a" lands in `HpNUM[1]`.
    card.rankMap = {{"a", 2}};
    store.playerHoldFateCardInfo["a"][7] = card;
    data::LineupCard outside = card;
    outside.id = 8;
    outside.rankMap = {{"a", 6}}; // a fate slot: not fighting
    // This card has the same figures as the first, so counting it too would give 3606 instead of
    // 1803.
    store.playerHoldFateCardInfo["a"][8] = outside;
    Win02aTable table;
    EXPECT_EQ(fillLineupFigures(table, store), 1803);
    EXPECT_EQ(table.HpNUM[1], 1000);
    EXPECT_EQ(table.HpNUM[0], 0);
    table.index = 2; // line-up "b" holds no card
    EXPECT_EQ(fillLineupFigures(table, store), 0);
    // The second fill has to overwrite the slot that held 1000. If it wrote occupied slots only,
    // the old line-up's figures would show under the new one.
    EXPECT_EQ(table.HpNUM[1], 0);
}

// Today's purchases as the 4008 reply's record reads them: each counts, the largest `configId` is
// the highest; a `configId` beyond what a whole number holds makes the reply unreadable rather than
// a figure made up by the conversion.
TEST(HomeReplies, TodaysPurchasesCountAndANumberOutOfRangeIsRefused)
{
    data::Repository repository;
    // A list that does not match the record comes back as a result that is not ok, so the bad
    // inputs below need no exception handling.
    const auto read = [](const char* list) {
        return data::fromJson<PowerPurchasesReply>(json{{"playerBuyPowerInfo", json::parse(list)}});
    };
    // The middle `configId` is a numeral in a string and reads as the number 5, which makes it the
    // highest. The order of the rows does not matter, because the highest stands in the middle.
    const auto bought = read(R"([{"configId":3},{"configId":"5"},{"configId":2}])");
    ASSERT_TRUE(bought.ok()) << bought.error();
    const auto left = remainingPowerPurchases(repository, 0, bought->playerBuyPowerInfo.value());
    EXPECT_EQ(left.highest, 5);
    EXPECT_EQ(left.left, -3) << "no price rows: every purchase is one past the allowance";
    EXPECT_EQ(remainingPowerPurchases(repository, 0, {}).highest, 0);
    // 1e19 and 9.3e18 both lie above the largest signed 64-bit number, about 9.22e18, and -1e300
    // lies far below the smallest. In the first list the leading row is good, yet the one bad row
    // makes the whole reply unreadable.
    for (const char* list : {R"([{"configId":3},{"configId":1e19}])", R"([{"configId":9.3e18}])",
                             R"([{"configId":-1e300}])", R"([{"configId":"x"}])", R"([7])"}) {
        EXPECT_FALSE(read(list).ok()) << list;
    }
}

// `nextTickerIndex` answers with a position counted from 1 and finds its place by the text on
// show, not by a stored counter. The list may therefore be replaced while a line is running.
TEST(HomeTicker, AListRunsFromItsLastLineToItsFirstAndAgain)
{
    const std::vector<std::string> three = {"一", "二", "三"};
    std::string shown = three.back();
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) {
        // The minus one turns the position into a vector index. From "三" at 3 the answers are 2,
        // 1, then 3 again after the first line, then 2. Dereferencing is fine here because only an
        // empty list gives no position.
        shown = three[static_cast<std::size_t>(*nextTickerIndex(three, shown) - 1)];
        order.push_back(shown);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"二", "一", "三", "二"}));
    EXPECT_EQ(nextTickerIndex({"只有一条"}, "只有一条"), 1);
    EXPECT_EQ(nextTickerIndex({"甲", "乙"}, "不在表里"), 2) << "a text no longer listed restarts at the end";
    EXPECT_EQ(nextTickerIndex({}, "x"), std::nullopt);
    // A bare string counts as a list of one line. An empty list and a value that is neither string
    // nor list both give no lines.
    EXPECT_EQ(tickerTexts(json("一条")), std::vector<std::string>{"一条"});
    EXPECT_TRUE(tickerTexts(json::array()).empty());
    EXPECT_TRUE(tickerTexts(json(3)).empty());
}

// The third argument of `promptMarks` is the number of activity rows to ask about. It is 0 in the
// table's rows, so those results depend on the numbered keys and the gates alone.
TEST(HomeBadges, PromptKeysMarkTheirButtons)
{
    auto noneShown = [](const std::string&) { return false; };
    struct Case {
        const char* name;
        json prompts;
        PromptGates gates;
        // The task type goes in as it stood before the reply and `taskTypeAfter` is what it
        // becomes. Key 10 gives 1 from a start of 0 but leaves a 2 in place, so a growth reward
        // does not hide a daily one. The value 0 in that row still marks the tasks button, whereas
        // false counts as not set.
        int taskType;
        bool partner, sideMenu, equipment, tasks;
        int taskTypeAfter;
    } cases[] = {
        {"daily and growth, daily gate open",
         {{"9", 1}, {"10", 1}},
         {.dailyTask = true},
         0,
         false,
         false,
         false,
         true,
         2},
        {"daily and growth, daily gate closed", {{"9", 1}, {"10", 1}}, {}, 0, false, false, false, true, 1},
        {"growth keeps a daily mark", {{"10", 0}}, {}, 2, false, false, false, true, 2},
        {"partner key with every partner gate closed", {{"1", true}}, {}, 0, false, false, false, false, 0},
        {"partner key with a partner gate open", {{"11", 1}}, {.partner = true}, 0, true, false, false, false, 0},
        {"false is not set", {{"5", false}, {"8", false}}, {.equipment = true}, 0, false, false, false, false, 0},
        {"side menu and equipment", {{"6", 1}, {"8", 1}}, {.equipment = true}, 0, false, true, true, false, 0},
        {"equipment below its gate", {{"8", 1}}, {}, 0, false, false, false, false, 0},
    };
    for (const auto& c : cases) {
        const auto m = promptMarks(data::PromptFlags::of(c.prompts), c.gates, 0, noneShown, c.taskType);
        EXPECT_EQ(m.partner, c.partner) << c.name;
        EXPECT_EQ(m.sideMenu, c.sideMenu) << c.name;
        EXPECT_EQ(m.equipment, c.equipment) << c.name;
        EXPECT_EQ(m.tasks, c.tasks) << c.name;
        EXPECT_EQ(m.drawRewardOfTaskType, c.taskTypeAfter) << c.name;
    }
    // The equipment gate is open and 13 rows are given, so the absent reply is what keeps the
    // button unmarked.
    EXPECT_FALSE(promptMarks(std::nullopt, {.equipment = true}, 13, noneShown, 0).equipment) << "no reply: no mark";
}

TEST(HomeBadges, ActivityCodesComeFromTheTableRows)
{
    EXPECT_EQ(activityCode(1), "QX0001");
    EXPECT_EQ(activityCode(13), "QX0013");
    std::vector<std::string> asked;
    // The callback records the codes it is asked about and refuses QX0011 alone, which lets the
    // test tell the general activities mark from the marks of single buttons.
    auto shown = [&asked](const std::string& code) {
        asked.push_back(code);
        return code != "QX0011";
    };
    json prompts = json::object();
    // Fourteen keys are set for a table of thirteen rows, so the row count has to end the walk,
    // not the content of the reply.
    for (int i = 1; i <= 14; ++i) {
        prompts[activityCode(i)] = 1;
    }
    const auto m = promptMarks(data::PromptFlags::of(prompts), {}, 13, shown, 0);
    EXPECT_EQ(asked.size(), 13u) << "QX0014 is past the table's 13 rows";
    EXPECT_TRUE(m.activities);
    // The seven-day mark is set although the callback refused QX0011: it follows the reply's key
    // directly. Removing the key below clears it.
    EXPECT_TRUE(m.sevenDay && m.cumulative && m.firstRecharge);
    prompts.erase("QX0011");
    EXPECT_FALSE(promptMarks(data::PromptFlags::of(prompts), {}, 13, shown, 0).sevenDay)
        << "QX0011 not set: no seven-day mark";
}

TEST(HomeBadges, TheLowerGroupShowsItsAlternativeFromLevel3To10)
{
    // Both ends belong to the range: 3 and 10 show the alternative, 2 and 11 do not.
    for (auto [level, alt] : {std::pair{2, false}, {3, true}, {10, true}, {11, false}}) {
        EXPECT_EQ(showsAlternativeNode(level), alt) << level;
    }
    auto rows = [](const char* list) {
        return data::fromJson<ActivityListReply>(json::parse(list)).value().canalActivityInfo;
    };
    EXPECT_TRUE(hasActivity(rows(R"({"canalActivityInfo":[{"code":"QX0006"},{"code":"QX0002"}]})"), "QX0002"));
    // A row without a `code` is still readable. It matches no activity and does not make the list
    // fail.
    EXPECT_FALSE(hasActivity(rows(R"({"canalActivityInfo":[{"code":"QX0006"},{"other":1}]})"), "QX0002"));
    EXPECT_FALSE(hasActivity(std::nullopt, "QX0002"));
}

TEST(HomeBack, TheRuleByRunningSceneAndMode)
{
    using K = BackKind;
    // The action is compared whole, so a field a row leaves out is expected at its default. The
    // row for the vip screen from home thus also demands that `close` is not set, and the row
    // without a mode demands the default action.
    struct Case {
        const char* name;
        BackInput in;
        BackAction want;
    } cases[] = {
        {"card draw detail at step 2 goes home",
         {.scene = "liebiaoScene", .modes = {.win08aMode = kChoukainfo}, .guideStep = 2},
         {.kind = K::Switch, .key = "homeScene"}},
        {"card draw detail later goes to the shop",
         {.scene = "liebiaoScene", .modes = {.win08aMode = kChoukainfo}, .guideStep = 15},
         {.kind = K::Switch, .key = "shopScene"}},
        {"home card detail",
         {.scene = "liebiaoScene", .modes = {.win08aMode = khomeCardDisplay}},
         {.kind = K::Switch, .key = "homeScene"}},
        {"slot picker's card",
         {.scene = "liebiaoScene", .modes = {.win08aMode = kReplace}},
         {.kind = K::PopAndAttach, .key = "sureScene"}},
        {"item tips' card", {.scene = "liebiaoScene", .modes = {.win08aMode = kJustTose}}, {.kind = K::PopAndRestore}},
        {"vip from home",
         {.scene = "VipScene", .modes = {.vipMode = 2}},
         {.kind = K::Switch, .key = "homeScene", .delay = 0.2}},
        {"vip without a mode", {.scene = "VipScene"}, {}},
        {"material list with two cards",
         {.scene = "bagScene", .modes = {.gui13Model = "kCardwujiangxuanze", .gui13SelectedCount = 2}},
         {.kind = K::PushLevelUp, .key = "shengjiScene"}},
        {"material list without cards",
         {.scene = "bagScene", .modes = {.gui13Model = "kCardwujiangxuanze"}},
         {.kind = K::Switch, .key = "shengjiScene"}},
        {"formation from the arena",
         {.scene = "buzhenScene", .modes = {.gui12Model = "arenaScene"}},
         {.kind = K::RequestArena}},
        {"formation from home",
         {.scene = "buzhenScene", .modes = {.gui12Model = "homeScene"}},
         {.kind = K::Switch, .key = "homeScene", .close = true}},
        {"support pick in team mode", {.scene = "zhuzhanScene", .modes = {.activityAble = 3}}, {}},
        {"support pick of an elite mission",
         {.scene = "zhuzhanScene", .modes = {.activityAble = 2}},
         {.kind = K::Switch, .key = "mapScene", .mode = "elite", .close = true}},
        {"tasks from the stage list", {.scene = "renwuScene"}, {.kind = K::PopTasks}},
        {"tasks from home",
         {.scene = "renwuScene", .isFromeHomeScene = true},
         {.kind = K::Switch, .key = "homeScene", .close = true}},
        {"the add-by-id screen closes onto the friends hub",
         {.scene = "addfriendScene"},
         {.kind = K::Switch, .key = "friendsScene", .close = true}},
        {"the older code entry leads to the invite-code screen",
         {.scene = "writeIntiveCodeScene"},
         {.kind = K::Switch, .key = "inviteCodeScene"}},
        {"team room leaves for its list",
         {.scene = "multiModelRoomScene"},
         {.kind = K::Switch, .key = "multiModelListScene", .close = true}},
        {"mail goes home and resets the screen ids",
         {.scene = "mailScene"},
         {.kind = K::Switch, .key = "homeScene", .close = true, .resetSceneIds = true}},
        {"the new-card pop-up closes first",
         {.scene = "mailScene", .modes = {.cardInfoSceneOpen = true}},
         {.kind = K::CloseCardInfo}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(backRule(c.in), c.want) << c.name;
    }
}

TEST(HomeEvolve, MoneyAndMaterialsDecide)
{
    data::Win01bData store;
    data::Repository repo;
    EXPECT_EQ(evolvableCards(store, repo), std::nullopt) << "no memberships, no items: nothing checked";
    // Evolving this card takes 1000 money, two of item 31 and one of item 32. The third and fourth
    // material have code 0 and amount 0 and ask for nothing.
    repo.RepositoryInsertData("Card", {{"ID", 4004001.0},
                                       {"advancedCode", 4004002.0},
                                       {"evolveMoney", 1000.0},
                                       {"evolveItemCode1", 31.0},
                                       {"evolveItemCode2", 32.0},
                                       {"evolveItemCode3", 0.0},
                                       {"evolveItemCode4", 0.0},
                                       {"evolveItemNum1", 2.0},
                                       {"evolveItemNum2", 1.0},
                                       {"evolveItemNum3", 0.0},
                                       {"evolveItemNum4", 0.0}});
    // An `advancedCode` of 0 means there is no next card, which is why card 2 stays off the list
    // whatever the player holds.
    repo.RepositoryInsertData("Card", {{"ID", 4004002.0}, {"advancedCode", 0.0}});
    store.playerInfo = data::PlayerInfo{};
    store.playerInfo->money = 1000;
    for (long long id : {1, 2}) {
        data::HeldCard card;
        card.id = id;
        card.cardCode = id == 1 ? 4004001 : 4004002;
        store.playerHoldCardInfo[id] = card;
    }
    // Card 1 stands in two line-ups: listed once per membership; card 2 cannot evolve; 9 is gone.
    store.playerHoldCardHsingInfo = {{1, "a", 1}, {1, "b", 2}, {2, "a", 2}, {9, "a", 3}};
    data::HeldItem first;
    first.id = 1;
    first.itemCode = 31;
    first.num = 2;
    data::HeldItem second;
    second.id = 2;
    second.itemCode = 32;
    second.num = 1;
    store.playerHoldItemInfo = {{1, first}, {2, second}};
    // Money and both materials are held in exactly the amounts needed, so the comparison has to
    // accept equality.
    EXPECT_EQ(evolvableCards(store, repo), (std::vector<EvolvableCard>{{1, 4004001}, {1, 4004001}}));
    store.playerInfo->money = 999;
    // An empty list means the cards were checked and none can evolve. That differs from the
    // missing value at the start of the test, where there was nothing to check.
    EXPECT_EQ(evolvableCards(store, repo), std::vector<EvolvableCard>{});
    store.playerInfo->money = 1000;
    // Money is back at 1000 first, so the single missing piece of item 31, one held against two
    // needed, decides the result alone.
    store.playerHoldItemInfo[1].num = 1;
    EXPECT_EQ(evolvableCards(store, repo), std::vector<EvolvableCard>{}) << "one material short";
}

} // namespace
} // namespace home
