/*
 * Holds the arithmetic, ordering and text rules of the arena, with no state of its own: each
 * function works from its arguments alone. Server entries become fighters in readFighters, which
 * sorts the opponents and gives them their power, while the player's own power comes from the
 * stored cards through playerBallet. The remaining functions choose leader cards, work out bonus
 * cells and the target rank, and turn fight records into texts and rank movements. Figures that
 * may be NaN or huge are bounded before they are turned into integers.
 */
#include "screens/arena/arena_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/json_record.h"
#include "data/value.h"
#include "ui/small_services.h"

namespace arena {

namespace {

// A figure beyond any card's, or no number at all, counts as the bound: the power stays a number.
constexpr double kFigureBound = 1e8;
// Counts and minutes beyond this are shown as this.
constexpr double kShownBound = 1e15;

// NaN is tested first because clamp would pass it through; it becomes 0, while an infinity becomes
// the bound of its sign.
double bounded(double figure)
{
    return std::isnan(figure) ? 0 : std::clamp(figure, -kFigureBound, kFigureBound);
}

long long power(double hp, double attack, double speed)
{
    return ui::calBallet(bounded(hp), bounded(attack), bounded(speed));
}

} // namespace

// Leaves `ballet` unset: readFighters fills it for opponents, and the screen's header fills it for
// the player.
ArenaFighter fighterOf(const ArenaEntry& entry)
{
    ArenaFighter f;
    f.rank = entry.lineup();
    f.id = entry.userId;
    f.index = entry.index;
    f.nickname = entry.nickname;
    f.level = entry.level;
    f.npcFlag = entry.npcFlag;
    return f;
}

Fighters readFighters(const std::vector<ArenaEntry>& arenaInfo)
{
    Fighters out;
    for (const auto& entry : arenaInfo) {
        ArenaFighter f = fighterOf(entry);
        // The player's own line-up is read by seat, never as a computer-made one, so the flag is
        // cleared whatever the entry says. With several such entries the last wins; with none,
        // `myData` stays empty.
        if (entry.status == 2) {
            f.npcFlag = false;
            out.myData = std::move(f);
        } else {
            out.enemyData.push_back(std::move(f));
        }
    }
    // The smallest index comes first, and the stable sort keeps the server's order among equal
    // ones.
    std::stable_sort(out.enemyData.begin(), out.enemyData.end(),
                     [](const ArenaFighter& a, const ArenaFighter& b) { return a.index < b.index; });
    for (auto& enemy : out.enemyData) {
        enemy.ballet = lineupBallet(enemy.rank);
    }
    return out;
}

long long playerBallet(const data::Win01bData& store)
{
    std::array<const data::LineupCard*, 4> seats{};
    if (auto it = store.playerHoldFateCardInfo.find("a"); it != store.playerHoldFateCardInfo.end()) {
        for (const auto& [id, card] : it->second) {
            const auto seat = card.rankMap.find("a");
            // The range check has to come before the seat is used as an index. If two cards claim
            // one seat, the later one in the map's order takes it.
            if (seat != card.rankMap.end() && seat->second >= 1 && seat->second <= 4) {
                seats[static_cast<std::size_t>(seat->second - 1)] = &card;
            }
        }
    }
    double sum = 0;
    for (const auto* card : seats) {
        sum += static_cast<double>(card != nullptr ? power(card->hp, card->attack, card->speed) : power(0, 0, 0));
    }
    return data::wholeNumberClamped(std::floor(sum));
}

long long lineupBallet(const std::vector<ArenaCard>& cards)
{
    long long sum = 0;
    for (const auto& c : cards) {
        sum += power(c.hp, c.attack, c.speed);
    }
    return sum;
}

long long calTeamBallet(const ArenaEntry& entry)
{
    return lineupBallet(entry.lineup());
}

// The result points into `cards`, so it is valid while that vector lives unchanged. It is null for
// an empty line-up, or for a player's with nobody in seat 1.
const ArenaCard* leaderOf(const std::vector<ArenaCard>& cards, bool npc)
{
    if (npc) {
        return cards.empty() ? nullptr : &cards.front();
    }
    for (const auto& c : cards) {
        if (seatOf(c, false) == 1) {
            return &c;
        }
    }
    return nullptr;
}

const ArenaCard* rankingLeaderOf(const ArenaEntry& entry)
{
    // The loop runs on after a match, so the last seat-1 card wins, whereas leaderOf stops at the
    // first.
    const ArenaCard* found = nullptr;
    for (const auto& c : entry.lineup()) {
        if (seatOf(c, entry.npcFlag) == 1) {
            found = &c;
        }
    }
    return found;
}

std::optional<long long> targetRank(long long rank)
{
    if (rank <= 1) {
        return std::nullopt;
    }
    // Integer division drops the remainder at each step, so the order matters: 57 gives 228, 45, 4
    // and then 40. Ranks 2 to 12 come out as 0.
    return rank * 4 / 5 / 10 * 10;
}

std::string bonusCountText(double amount)
{
    amount = std::isnan(amount) ? 0 : std::clamp(amount, -kShownBound, kShownBound);
    // The limit itself is still written out: 100000 gives "x100000", while 123456 gives "x12w".
    if (amount > 100000) {
        return "x" + std::to_string(data::wholeNumberClamped(std::floor(amount / 10000))) + "w";
    }
    const auto whole = static_cast<long long>(amount);
    return "x" + (static_cast<double>(whole) == amount ? std::to_string(whole) : data::formatNumber(amount));
}

std::vector<BonusCell> claimableCells(const std::map<std::string, double>& gathered)
{
    std::vector<BonusCell> out;
    // The order of this list is the order of the cells. A missing key counts as 0 and so makes no
    // cell.
    for (const auto& [key, type] : {std::pair<const char*, long long>{"12", 12}, {"1", 1}}) {
        const auto it = gathered.find(key);
        const double amount = it != gathered.end() ? it->second : 0;
        if (amount > 0) {
            out.push_back({type, amount});
        }
    }
    return out;
}

std::vector<BonusCell> dailyCells(double goldDay, double moneyDay)
{
    std::vector<BonusCell> out;
    if (goldDay > 0) {
        out.push_back({2, goldDay});
    }
    if (moneyDay > 0) {
        out.push_back({1, moneyDay});
    }
    return out;
}

bool rankBonusOpen(long long rank)
{
    // The screen uses -1 for a player without a rank; it needs its own test because it would pass
    // the upper limit.
    return rank != -1 && rank <= 10000;
}

std::vector<FightRecord> sortedRecords(std::vector<FightRecord> records)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const FightRecord& a, const FightRecord& b) { return a.commitTime > b.commitTime; });
    return records;
}

std::string timeAgo(long long now, double commitMs)
{
    // Seconds less milliseconds / 1000, then minutes: now 1000 and commitMs 400000 give 600
    // seconds, shown as 10 minutes.
    double minutes = (static_cast<double>(now) - commitMs / 1000) / 60;
    minutes = std::isnan(minutes) ? 0 : std::clamp(minutes, -kShownBound, kShownBound);
    if (minutes < 60) {
        return std::to_string(data::wholeNumberClamped(std::floor(minutes))) + "分钟前";
    }
    // 1439 minutes still read as 23 hours; 1440 become 1 day.
    if (minutes < 1440) {
        return std::to_string(data::wholeNumberClamped(std::floor(minutes / 60))) + "小时前";
    }
    return std::to_string(data::wholeNumberClamped(std::floor(minutes / 1440))) + "天前";
}

long long rankChange(const std::vector<FightRecord>& sorted, std::size_t i)
{
    if (i >= sorted.size()) {
        return 0;
    }
    // The oldest record has no neighbour to read, so it must be handled before `i + 1` is used.
    if (i + 1 == sorted.size()) {
        return 0 - sorted[i].rank;
    }
    // A climb is negative: rank 30 after rank 50 gives -20.
    return sorted[i].rank - sorted[i + 1].rank;
}

} // namespace arena
