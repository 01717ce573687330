// The world boss's rules without a screen, on a fixed clock at UTC+8: the window countdowns across
// the two windows and the day, the countdown step, the bar's walk through the other players' hits
// and its low-health look, the power and special-card figures, the family states, the round lookup
// and card bars of the playback, the inspiration and announcement texts, the reward windows' lists.

#include <gtest/gtest.h>

#include "data/json_record.h"
#include "host/native/data_loader.h"
#include "screens/boss/boss_rules.h"

namespace {

using namespace boss;

// 2026-12-30 00:00 at UTC+8, in server seconds.
constexpr long long kMidnight = 1798560000;
// Seconds since the epoch for a time of day on the test's date. No zone conversion is needed,
// since kMidnight is already the local midnight: at(12, 20, 0) is kMidnight + 44400.
constexpr long long at(int h, int m, int s)
{
    return kMidnight + h * 3600 + m * 60 + s;
}

// Turns tab-separated text, column names on the first line, into a table through the loader's own
// parser. Bytes that don't parse throw, so a typing error in a fixture ends the test with the
// parser's text instead of leaving a table without the rows a later check looks for.
host::native::DataTable parsed(std::string_view bytes)
{
    auto table = host::native::parseDataFile(std::string(bytes), "data/t.dat");
    if (!table) {
        throw std::runtime_error(table.error().text());
    }
    return std::move(table).value();
}

// The expected figures follow from the two windows the cases imply: type 1 opens at 12:15:00 and
// closes at 12:30:01, type 2 opens at 21:00:00 and closes at 21:15:01. Once the opening has
// passed, openTime stays at 1 so that the next tick opens the boss; once the close is reached,
// endTime stays at 0. From midnight, 12:15:00 is 44100 s away and 12:30:01 is 45001 s.
TEST(BossWindow, CountdownsAcrossBothWindowsAndTheDay)
{
    // The clock stands at instant 0 through the cases while `now` changes, so the expected values
    // can come only from `now` and the offset of 8 * 60 minutes.
    const host::native::FakeWallClock clock(0, 8 * 60);
    struct Case {
        long long now;
        long long type;
        long long openTime;
        long long endTime;
    } cases[] = {
        {at(12, 20, 0), 1, 1, 601}, // inside: opens at the next tick, closes at 12:30:01
        {at(12, 31, 0), 1, 1, 0},   // after the close: ends at the first tick
        {at(12, 12, 0), 1, 180, 1081},
        {at(12, 30, 0), 1, 1, 1}, // the close is a second past the quarter hour
        {at(12, 30, 1), 1, 1, 0},
        {at(0, 0, 0), 1, 44100, 45001},
        {at(23, 59, 59), 2, 1, 0}, // the evening boss is over for this day
        {at(20, 59, 59), 2, 1, 902},
        {at(12, 20, 0), 2, 31200, 32101}, // the midday time says nothing of the evening boss
    };
    for (const auto& c : cases) {
        const auto w = windowCountdowns(clock, c.now, c.type);
        ASSERT_TRUE(w) << c.now;
        // On a failure the message prints the second of the day, which is easier to match to a
        // case than the full timestamp.
        EXPECT_EQ(w->openTime, c.openTime) << c.now - kMidnight;
        EXPECT_EQ(w->endTime, c.endTime) << c.now - kMidnight;
    }
    // A boss type without a window gives an empty result, not the countdown of some other type.
    EXPECT_FALSE(windowCountdowns(clock, at(12, 20, 0), 3));
    // With no local time the day's windows can't be placed, so the result is empty even for type 1
    // at a time that works above.
    host::native::FakeWallClock broken(0, 8 * 60);
    broken.setLocalTimeUnavailable(true);
    EXPECT_FALSE(windowCountdowns(broken, at(12, 20, 0), 1));
}

// ranOut marks the one step from 1 to 0. A value already at 0 or below comes back unchanged and
// without the mark, so a countdown left at 0 doesn't report its end again on later ticks.
TEST(BossWindow, CountdownStepRunsOutOnceAndClockTextHasTwoDigitsEach)
{
    EXPECT_EQ(countdownStep(6).value, 5);
    EXPECT_FALSE(countdownStep(6).ranOut);
    EXPECT_TRUE(countdownStep(1).ranOut);
    EXPECT_EQ(countdownStep(1).value, 0);
    EXPECT_FALSE(countdownStep(0).ranOut);
    EXPECT_EQ(countdownStep(-2).value, -2);
    // A cooldown of 5 from the index reply is 6: five ticks show 5..1, the sixth runs out.
    long long cd = 6;
    std::vector<long long> shown;
    int ticks = 0;
    // The loop counts the tick that runs out but doesn't record its value, hence five values shown
    // against six ticks.
    for (bool out = false; !out; ++ticks) {
        const auto s = countdownStep(cd);
        cd = s.value;
        out = s.ranOut;
        if (!out) {
            shown.push_back(cd);
        }
    }
    EXPECT_EQ(shown, (std::vector<long long>{5, 4, 3, 2, 1}));
    EXPECT_EQ(ticks, 6);
    // 179 s is 2 * 60 + 59, and 44100 s is 12 * 3600 + 15 * 60.
    EXPECT_EQ(clockText(179), "00:02:59");
    EXPECT_EQ(clockText(44100), "12:15:00");
    EXPECT_EQ(clockText(0), "00:00:00");
}

// The arguments are the health on the bar, the server's health and the recent hits. The hits are
// added back to the server's health from the end of the list: 900 + 40 = 940, + 50 = 990, + 30
// would be 1020, above 1000, so the walk stops there. Playing 40 and 50 from 990 then lands
// exactly on 900.
TEST(BossBar, PendingHurtsWalkDownFromTheShownHealth)
{
    const auto walk = rebuildPendingHurts(1000, 900, {30, 50, 40});
    EXPECT_EQ(walk.hurts, (std::vector<double>{40, 50})); // 30 would pass the shown health
    EXPECT_EQ(walk.startHealth, 990);
    // When the bar already stands at the server's health, even one hit back would pass it: nothing
    // is queued and the start stays where the bar is.
    EXPECT_TRUE(rebuildPendingHurts(1000, 1000, {10}).hurts.empty());
    EXPECT_EQ(rebuildPendingHurts(1000, 1000, {10}).startHealth, 1000);
    // A gap of 100 with no hits reported gives no hits: none is made up to fill the difference.
    EXPECT_TRUE(rebuildPendingHurts(500, 400, {}).hurts.empty());
}

// The low look starts strictly below a fifth: 40 of 200 is exactly 20 % and stays normal, 38 is 19
// % and is drawn at 20 with a tint. Zero and negative health are a case of their own, an empty bar
// with neither text nor tint.
TEST(BossBar, LowHealthShowsTwentyPercentTintedWithoutText)
{
    struct Case {
        double health;
        double percent;
        bool text;
        bool tinted;
    } cases[] = {
        {200, 100, true, false}, {150, 75, true, false}, {40, 20, true, false}, {38, 20, false, true},
        {1, 20, false, true},    {0, 0, false, false},   {-5, 0, false, false},
    };
    for (const auto& c : cases) {
        const auto look = barLook(c.health, 200);
        EXPECT_EQ(look.percent, c.percent) << c.health;
        EXPECT_EQ(look.textShown, c.text) << c.health;
        EXPECT_EQ(look.tinted, c.tinted) << c.health;
    }
    // The health is a double, yet the text has no decimals, grouping or exponent.
    EXPECT_EQ(healthText(950, 5000000), "950/5000000");
}

// A line-up card standing in one line-up, `letter`, at one position. The default figures are those
// of the first card in the power sum below.
data::LineupCard card(long long id, long long code, std::string letter, long long position, double hp = 100,
                      double attack = 50, double speed = 30)
{
    data::LineupCard c;
    c.id = id;
    c.cardCode = code;
    c.hp = hp;
    c.attack = attack;
    c.speed = speed;
    c.rankMap[letter] = position;
    return c;
}

// Line-ups are numbered from 1, so 0 and 6 lie just outside the five letters and give an empty
// result.
TEST(BossLineup, LettersHeldCardsPowerAndSpecialBonus)
{
    EXPECT_EQ(lineupLetter(1), "a");
    EXPECT_EQ(lineupLetter(5), "e");
    EXPECT_FALSE(lineupLetter(0));
    EXPECT_FALSE(lineupLetter(6));

    std::map<std::string, std::map<long long, data::LineupCard>> fate;
    fate["a"][11] = card(11, 4004301, "a", 1);
    fate["a"][12] = card(12, 4004302, "a", 3, 101, 75, 10);
    fate["a"][13] = card(13, 4005101, "a", 6); // a fate slot: not held
    // The result is keyed by position, not by card id. The card at position 6 is left out, which
    // also keeps it out of the power and the bonus below.
    const auto held = heldLineup(fate, "a");
    ASSERT_EQ(held.size(), 2U);
    EXPECT_EQ(held.at(1).id, 11);
    EXPECT_EQ(held.at(3).id, 12);
    EXPECT_TRUE(heldLineup(fate, "b").empty());
    // 150 + 50 + 10 = 210; 151.5 + 75 + 5 = 231.5 -> 232
    EXPECT_EQ(lineupPower(held), 442);
    // A family is the card code without its last two digits: 4004301 and 4004302 both belong to
    // 40043. Two matching cards still give 50 and not 100, and 40051 adds nothing because its card
    // isn't among the held ones.
    EXPECT_EQ(specialBonus(held, {40043}), 50);
    EXPECT_EQ(specialBonus(held, {40043, 40051}), 50);
    EXPECT_EQ(specialBonus(held, {}), 0);
    EXPECT_EQ(positionOf(held, 12), 3);
    // A card that isn't in the line-up falls back to position 1, so the caller always gets a
    // usable position.
    EXPECT_EQ(positionOf(held, 99), 1);
}

// A family takes the best state of its cards: InBattle when one of them stands at a battle
// position, Held when there are cards but none in battle, Missing when there are none. A set
// hsingFlag alone isn't enough, as card 2 has it and stands only in a fate slot.
TEST(BossSpecialCards, FamilyStatesByPlacement)
{
    std::map<long long, data::HeldCard> held;
    // The map key must equal the card's id, because the placements refer to cards by `hid`.
    auto add = [&](long long id, long long code, bool placed) {
        data::HeldCard c;
        c.id = id;
        c.cardCode = code;
        c.hsingFlag = placed;
        held[id] = c;
    };
    add(1, 4004301, true);  // position 2 of line-up c
    add(2, 4005101, true);  // only a fate slot
    add(3, 4006101, false); // held, not placed
    add(4, 4007101, true);  // fate slot ...
    add(5, 4007102, true);  // ... and a battle position of the same family
    const std::vector<data::LineupPlacement> placements{
        {.hid = 1, .rank = "c", .position = 2},
        {.hid = 2, .rank = "a", .position = 5},
        {.hid = 4, .rank = "a", .position = 7},
        {.hid = 5, .rank = "e", .position = 4},
    };
    // Seven inputs with 40043 twice make six distinct families; five are kept in the order given,
    // so 40081 drops out. 40099 has no card and still takes a row.
    const auto states = familyStates({40043, 40051, 40061, 40099, 40043, 40071, 40081}, held, placements);
    ASSERT_EQ(states.size(), 5U); // the repeat counts once, the seventh family is past the five rows
    EXPECT_EQ(states[0], std::make_pair(40043LL, FamilyState::InBattle));
    EXPECT_EQ(states[1], std::make_pair(40051LL, FamilyState::Held));
    EXPECT_EQ(states[2], std::make_pair(40061LL, FamilyState::Held));
    EXPECT_EQ(states[3], std::make_pair(40099LL, FamilyState::Missing));
    EXPECT_EQ(states[4], std::make_pair(40071LL, FamilyState::InBattle));
    EXPECT_TRUE(familyStates({}, held, placements).empty());
}

// The reply lists its rounds out of order, so they can't be found by index. `miss` has three
// readings: true, false, and absent for a round that carries a `list` of cards in place of a
// single card.
TEST(BossPlayback, RoundsAreFoundByNumberAndMissReadsThreeWays)
{
    const auto reply = data::fromJson<AttackFields>(nlohmann::json::parse(R"({
        "bossAttackResult": [
            {"round": 2, "hurtList": [5], "miss": true, "cardId": 12, "cardHurt": 99},
            {"round": 1, "hurtList": [10, 20, 30, 40], "miss": false, "cardId": 11, "cardHurt": 60},
            {"round": 3, "hurtList": [], "list": [{"cardId": 11, "cardHurt": 30}, {"cardId": 12, "cardHurt": "15"}]},
            {"round": 5, "hurtList": [1]}
        ]})"));
    ASSERT_TRUE(reply) << reply.error();
    const auto& rounds = reply->bossAttackResult;
    EXPECT_FALSE(reply->bossAttackAward);
    ASSERT_TRUE(findRound(rounds, 1));
    // Comparing with false also proves that the field was there; the plain EXPECT_FALSE on round 3
    // checks that it holds no value at all.
    EXPECT_EQ(findRound(rounds, 1)->miss, false);
    EXPECT_EQ(findRound(rounds, 2)->miss, true);
    EXPECT_FALSE(findRound(rounds, 3)->miss);
    // The second card's damage is written as text in the reply and is still read as a number.
    EXPECT_EQ(findRound(rounds, 3)->list.at(1).cardHurt, 15);
    EXPECT_EQ(findRound(rounds, 4), nullptr); // the gap ends the playback before round 5
}

// The front bar is held between 0 and 100, and a card with a little health left shows at least 1,
// so 0.5 doesn't look fallen. The trailing bar stands 0.01 behind the front, except where the
// front is at 0 or the health is above full. `fell` is set at 0 and below.
TEST(BossPlayback, CardBarsAfterHits)
{
    struct Case {
        double health;
        double front;
        double trailing;
        bool fell;
    } cases[] = {
        {50, 50, 49.99, false}, {0, 0, 0, true}, {-20, 0, 0, true}, {120, 100, 100, false}, {0.5, 1, 0.99, false},
    };
    for (const auto& c : cases) {
        const auto bars = cardBarsAfter(c.health, 100);
        EXPECT_EQ(bars.front, c.front) << c.health;
        EXPECT_DOUBLE_EQ(bars.trailing, c.trailing) << c.health;
        EXPECT_EQ(bars.fell, c.fell) << c.health;
    }
}

// The replies are loose about types: the health comes as text and is read as a number, the rank
// comes as a number and is kept as text.
TEST(BossReplies, RefreshEndAndHealthAsText)
{
    const auto read = [](const char* text) { return data::fromJson<RefreshFields>(nlohmann::json::parse(text)); };
    const auto alive = read(R"({"bossRefresh": {"bossEnd": false, "bossHp": "4999000", "lastHurts": [500, 500],
        "rank": [{"no": 1, "playerName": "甲", "hurtPercent": "0.02%"}], "myRankNo": 1}, "bossAttackCd": 0})");
    ASSERT_TRUE(alive) << alive.error();
    EXPECT_FALSE(alive->bossRefresh.ended());
    EXPECT_EQ(alive->bossRefresh.bossHp, 4999000);
    EXPECT_EQ(alive->bossRefresh.myRankNo, "1");
    EXPECT_EQ(alive->bossAttackCd, 0);
    // Only a literal false keeps the boss alive. An absent bossEnd, true and the number 0 all read
    // as ended, so a refresh body must state false to go on.
    for (const char* ended :
         {R"({"bossRefresh": {}})", R"({"bossRefresh": {"bossEnd": true}})", R"({"bossRefresh": {"bossEnd": 0}})"}) {
        const auto r = read(ended);
        ASSERT_TRUE(r) << ended;
        EXPECT_TRUE(r->bossRefresh.ended()) << ended;
    }
    // Required fields are still enforced: a ranking entry with just a name fails the whole
    // refresh, and so does an index reply with just the boss id.
    EXPECT_FALSE(read(R"({"bossRefresh": {"bossEnd": false, "rank": [{"playerName": "x"}]}})"));
    EXPECT_FALSE(data::fromJson<IndexFields>(nlohmann::json::parse(R"({"bossId": 1})")));
}

// Entries are looked up by their place, counted from 1: the sixth begins the alert and the
// eleventh begins the announcement. Inserting or moving an entry changes the sentences expected
// below.
data::TranslateTable texts()
{
    auto t = data::TranslateTable::fromJson(
        nlohmann::json::parse(R"({"worldBoss": ["top", "gold", "攻击+", "(特殊:", "冷却:", "花费", "钻个人", "钻全服",
                                 "鼓舞", "失败", "全服提升", "%!", "自动"]})"),
        "t");
    return std::move(t).value();
}

// The amount and the rate are taken from the row as they stand: num 10 and rateExtra 10000 give
// "花费10钻个人10000%". The last argument picks the personal or the server-wide wording.
TEST(BossInspiration, AlertAndAnnouncementTextsReadTheLevelRow)
{
    data::Repository repo;
    repo.insertRows("WorldBossAttup", parsed("ID\tnum\trateExtra\n10\t10\t10000\n14\t30\t24000\n"));
    const auto t = texts();
    EXPECT_EQ(inspireAlertText(t, repo.find("WorldBossAttup", 10.0), true), "花费10钻个人10000%");
    EXPECT_EQ(inspireAlertText(t, repo.find("WorldBossAttup", 14.0), false), "花费30钻全服24000%");
    EXPECT_EQ(announcementText(t, "某人", repo.find("WorldBossAttup", 14.0)), "某人全服提升24000%!");
    EXPECT_EQ(percentText(t, repo.find("WorldBossAttup", 10.0)), "攻击+10000%");
}

// The money entry takes a place in the first row, so 3 bonus entries fill one row of four and 5
// make rows of 4 and 2. With 7 the list is exactly 8 long and no empty third row follows.
TEST(BossRewards, EndListStartsWithMoneyAndRowsHoldFour)
{
    struct Case {
        std::size_t bonus;
        std::vector<std::size_t> rows;
    } cases[] = {{0, {1}}, {3, {4}}, {5, {4, 2}}, {7, {4, 4}}};
    for (const auto& c : cases) {
        EndResult result;
        result.money = 0;
        for (std::size_t i = 0; i < c.bonus; ++i) {
            result.bonus.push_back({.type = 4, .code = static_cast<long long>(i + 1), .num = 1});
        }
        const auto list = endRewardList(result);
        ASSERT_EQ(list.front().type, 1);
        EXPECT_EQ(list.front().num, 0);
        const auto rows = rowsOfFour(list);
        std::vector<std::size_t> sizes;
        for (const auto& r : rows) {
            sizes.push_back(r.size());
        }
        EXPECT_EQ(sizes, c.rows) << c.bonus;
    }
}

// The boss type picks the column rankReward1 or rankReward2, whose value is an item code; the
// Item_Pack rows with that code in `reward` are the contents. For bracket 1, type 1 leads through
// 115 to the single equipment row, type 2 through 521 to six rows.
TEST(BossRewards, BracketsHeadingsAndPacksByBossType)
{
    data::Repository repo;
    repo.insertRows("WorldBossReward", parsed("ID\trankReward1\trankReward2\n1\t115\t521\n11\t9\t9\n"));
    repo.insertRows("Item", parsed("ID\ttype\tname\ticon\tquality\n115\t5\t礼包\ti115\t3\n521\t5\t大礼包\ti521\t4\n"
                                   "9\t1\t药\ti9\t2\n"));
    repo.insertRows("Item_Pack", parsed("ID\treward\titemType\titemCode\tnum\n"
                                        "6\t521\t4\t9\t6\n1\t521\t4\t9\t1\n2\t521\t1\t0\t2\n3\t521\t4\t9\t3\n"
                                        "4\t521\t4\t9\t4\n5\t521\t4\t9\t5\n7\t115\t7\t3001\t1\n"));
    repo.insertRows("Equipment", parsed("ID\tname\ticon\ttone\n3001\t剑\te3001\t4\n"));
    const auto type1 = bracketRewards(repo, 1, 1);
    ASSERT_EQ(type1.size(), 1U);
    EXPECT_EQ(type1[0].type, 7);
    // Row 6 is written first in the table, so starting with num 1 shows that the rows are sorted
    // before the cut at four.
    const auto type2 = bracketRewards(repo, 1, 2);
    ASSERT_EQ(type2.size(), 4U); // six rows, the first four by ID
    EXPECT_EQ(type2[0].num, 1);
    EXPECT_EQ(type2[3].num, 4);
    EXPECT_TRUE(bracketRewards(repo, 11, 1).empty()); // not a pack: heading only
    // Bracket 12 has no row in this table, which gives an empty list just as an item without
    // contents does.
    EXPECT_TRUE(bracketRewards(repo, 12, 1).empty());

    // Brackets up to 10 show their number; the last two have a title picture instead.
    EXPECT_TRUE(bracketHeading(10).numbered);
    EXPECT_STREQ(bracketHeading(11).title, "font_1626.png");
    EXPECT_STREQ(bracketHeading(12).title, "font_1584.png");

    // For equipment, the frame comes from the row's `tone`, and the icon and label come from the
    // same row.
    const auto sword = rewardIcon(repo, {.type = 7, .code = 3001, .num = 1});
    EXPECT_EQ(sword.frame, 4);
    EXPECT_EQ(sword.icon, "e3001");
    EXPECT_EQ(sword.label, "剑");
    EXPECT_EQ(rewardIcon(repo, {.type = 1, .code = 0, .num = 0}).label, "0");
    // These types have no icon here, and an unknown code of type 6 ends the same way: an empty
    // icon instead of a failure.
    for (long long type : {2, 3, 13}) {
        EXPECT_TRUE(rewardIcon(repo, {.type = type, .code = 1, .num = 5}).icon.empty()) << type;
    }
    EXPECT_TRUE(rewardIcon(repo, {.type = 6, .code = 404, .num = 1}).icon.empty()); // no row
}

} // namespace
