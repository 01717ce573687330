/*
 * Works out the numbers, states and texts of the world boss from values passed in, keeping no
 * state between calls. Times become countdowns that are stepped second by second, hurts and health
 * become bar looks, and held cards become a line-up whose power and bonus are summed. Rewards go
 * from table rows to a flat list, then to rows of four and to icons. Missing rows and unusable
 * input end in an empty result, a null or a default.
 */
#include "screens/boss/boss_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "data/json_record.h"

namespace boss {

namespace {

// Both ends count from local midnight, so boss type 1 runs from 44100 (12:15:00) to 45001
// (12:30:01).
struct Window {
    int open;  // seconds of the local day
    int close; // a second past the quarter hour
};

std::optional<Window> windowOf(long long bossType)
{
    switch (bossType) {
    case 1:
        return Window{12 * 3600 + 15 * 60, 12 * 3600 + 30 * 60 + 1};
    case 2:
        return Window{21 * 3600, 21 * 3600 + 15 * 60 + 1};
    default:
        return std::nullopt;
    }
}

// Prints no decimals and no exponent, so large health values stay readable as plain digits; a
// fraction is rounded.
std::string wholeText(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
}

std::string rateOf(const data::Record* row)
{
    return row == nullptr ? std::string("0") : row->textOr("rateExtra", "0");
}

} // namespace

// `now` is in seconds, while the clock takes milliseconds. For type 1 at 12:00:00 the result is
// 900 to open and 1801 to close; at 12:20:00 it is 1 and 601. After the close it is 1 and 0, as
// the window does not roll over to the next day. An unknown type or an unreadable local time gives
// nothing.
std::optional<WindowCountdowns> windowCountdowns(const host::native::WallClock& clock, long long now,
                                                 long long bossType)
{
    const auto window = windowOf(bossType);
    const auto local = clock.localTimeAt(now * 1000);
    if (!window || !local) {
        return std::nullopt;
    }
    const long long midnight = now - local->secondsOfDay();
    const long long toOpen = midnight + window->open - now;
    const long long toClose = midnight + window->close - now;
    // An opening already past gives 1 and not 0, because `countdownStep` reports an end only when
    // stepping from 1 to 0.
    return WindowCountdowns{.openTime = toOpen > 0 ? toOpen : 1, .endTime = toClose > 0 ? toClose : 0};
}

// The flag is true only on the step that reaches zero. A value already at or below zero comes back
// unchanged with false, so a finished countdown does not report its end again.
Step countdownStep(long long value)
{
    if (value <= 0) {
        return {value, false};
    }
    const long long next = value - 1;
    return {std::max<long long>(next, 0), next <= 0};
}

// Hours are not wrapped at 24: 3661 gives "01:01:01" and 360000 gives "100:00:00". Negative input
// shows as zero.
std::string clockText(long long seconds)
{
    seconds = std::max<long long>(seconds, 0);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buffer;
}

// Walks the hurts from the last one back, adding each to the server's health while the sum stays
// within the shown health. With 100 shown, 70 on the server and hurts 10, 25, 5, it takes 5 and
// 25, skips 10 and starts at 100. A hurt that does not fit is passed over and earlier ones are
// still tried. Start health less the kept hurts comes back to the server's value.
PendingHurts rebuildPendingHurts(double shownHealth, double serverHealth, const std::vector<double>& lastHurts)
{
    PendingHurts out;
    double x = serverHealth;
    for (auto it = lastHurts.rbegin(); it != lastHurts.rend(); ++it) {
        if (x + *it <= shownHealth) {
            x += *it;
            out.hurts.push_back(*it);
        }
    }
    out.startHealth = x;
    return out;
}

// Rounds the percentage up, so 1 of 1000 counts as 1 and not as empty. Anything from 1 to 19 is
// drawn as a tinted 20 without text; a full health of zero or less gives an empty bar.
BarLook barLook(double health, double fullHealth)
{
    const double percent = fullHealth > 0 ? std::ceil(health / fullHealth * 100.0) : 0.0;
    if (percent > 0 && percent < 20) {
        return {.percent = 20, .textShown = false, .tinted = true};
    }
    if (percent <= 0) {
        return {.percent = 0, .textShown = false, .tinted = false};
    }
    return {.percent = std::min(percent, 100.0), .textShown = true, .tinted = false};
}

std::string healthText(double health, double fullHealth)
{
    return wholeText(health) + "/" + wholeText(fullHealth);
}

std::optional<std::string> lineupLetter(int page)
{
    if (page < 1 || page > 5) {
        return std::nullopt;
    }
    return std::string(1, static_cast<char>('a' + page - 1));
}

// The position comes from the card's own `rankMap` under the same letter, not from the map key.
// Positions outside 1 to 4 are dropped, and if two cards claim one position the higher key wins.
HeldLineup heldLineup(const std::map<std::string, std::map<long long, data::LineupCard>>& fateCards,
                      const std::string& letter)
{
    HeldLineup out;
    const auto lineup = fateCards.find(letter);
    if (lineup == fateCards.end()) {
        return out;
    }
    for (const auto& [key, card] : lineup->second) {
        const auto pos = card.rankMap.find(letter);
        if (pos != card.rankMap.end() && pos->second >= 1 && pos->second <= 4) {
            out[static_cast<int>(pos->second)] = card;
        }
    }
    return out;
}

long long lineupPower(const HeldLineup& lineup)
{
    long long sum = 0;
    for (const auto& [position, card] : lineup) {
        // Each card is rounded up before it is added: hp 1000, attack 300 and speed 75 give 1500 +
        // 300 + 150 = 1950.
        sum += data::wholeNumberClamped(std::ceil(card.hp * 1.5 + card.attack + card.attack / 150.0 * card.speed));
    }
    return sum;
}

// The family is the first five digits of the code, so 1234567 gives 12345. The sign check is
// needed because a minus would count as a character.
std::optional<long long> familyOf(long long cardCode)
{
    const std::string digits = std::to_string(cardCode);
    if (cardCode <= 0 || digits.size() < 5) {
        return std::nullopt;
    }
    return std::stoll(digits.substr(0, 5));
}

long long specialBonus(const HeldLineup& lineup, const std::vector<long long>& families)
{
    long long bonus = 0;
    for (const auto& [position, card] : lineup) {
        const auto family = familyOf(card.cardCode);
        if (family) {
            // A family listed twice counts twice, so one matching card then adds 50.
            bonus += 25 * std::count(families.begin(), families.end(), *family);
        }
    }
    return bonus;
}

// Keeps the families in order of first appearance, drops repeats and cuts the list to
// `kSpecialRows` at the end.
std::vector<std::pair<long long, FamilyState>> familyStates(const std::vector<long long>& families,
                                                            const std::map<long long, data::HeldCard>& held,
                                                            const std::vector<data::LineupPlacement>& placements)
{
    std::vector<std::pair<long long, FamilyState>> out;
    std::set<long long> seen;
    for (long long family : families) {
        if (!seen.insert(family).second) {
            continue;
        }
        auto state = FamilyState::Missing;
        for (const auto& [id, card] : held) {
            if (familyOf(card.cardCode) != family) {
                continue;
            }
            const auto heldId = card.id;
            const bool inBattle =
                card.hsingFlag && std::any_of(placements.begin(), placements.end(),
                                              [&](const auto& p) { return p.hid == heldId && p.position < 5; });
            if (inBattle) {
                // Once a copy is found in battle the state stays there; another idle copy of the
                // family cannot lower it to held.
                state = FamilyState::InBattle;
            } else if (state != FamilyState::InBattle) {
                state = FamilyState::Held;
            }
        }
        out.emplace_back(family, state);
    }
    if (out.size() > kSpecialRows) {
        out.resize(kSpecialRows);
    }
    return out;
}

// The result points into the caller's vector and is valid only until that vector changes.
const Round* findRound(const std::vector<Round>& rounds, long long number)
{
    const auto it = std::find_if(rounds.begin(), rounds.end(), [number](const Round& r) { return r.round == number; });
    return it == rounds.end() ? nullptr : &*it;
}

int positionOf(const HeldLineup& lineup, long long cardId)
{
    for (const auto& [position, card] : lineup) {
        if (card.id == cardId) {
            return position;
        }
    }
    // An absent card also gives 1, so callers cannot tell it from a card at position 1.
    return 1;
}

// 250 of 1000 gives 25, 24.99 and false. Rounding up means the flag turns true only at zero health
// or below, or when `hp` is not positive.
CardHealth cardBarsAfter(double health, double hp)
{
    const double percent = hp > 0 ? std::ceil(health / hp * 100.0) : 0.0;
    if (percent > 100) {
        return {100, 100, false};
    }
    if (percent <= 0) {
        return {0, 0, true};
    }
    return {percent, percent - 0.01, false};
}

std::string percentText(const data::TranslateTable& texts, const data::Record* row)
{
    return texts.textOrEmpty("worldBoss", 3) + rateOf(row) + "%";
}

std::string inspireAlertText(const data::TranslateTable& texts, const data::Record* row, bool personal)
{
    const std::string price = row == nullptr ? std::string("0") : row->textOr("num", "0");
    return texts.textOrEmpty("worldBoss", 6) + price + texts.textOrEmpty("worldBoss", personal ? 7 : 8) + rateOf(row) +
           "%";
}

std::string announcementText(const data::TranslateTable& texts, const std::string& opening, const data::Record* row)
{
    return opening + texts.textOrEmpty("worldBoss", 11) + rateOf(row) + texts.textOrEmpty("worldBoss", 12);
}

std::vector<RewardEntry> endRewardList(const EndResult& result)
{
    // The money always heads the list, even when it is zero; `rewardIcon` labels type 1 with its
    // amount.
    std::vector<RewardEntry> out{{.type = 1, .code = 0, .num = result.money}};
    out.insert(out.end(), result.bonus.begin(), result.bonus.end());
    return out;
}

// Nine entries give rows of 4, 4 and 1; an empty list gives no rows.
std::vector<std::vector<RewardEntry>> rowsOfFour(const std::vector<RewardEntry>& entries)
{
    std::vector<std::vector<RewardEntry>> rows;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i % 4 == 0) {
            rows.emplace_back();
        }
        rows.back().push_back(entries[i]);
    }
    return rows;
}

BracketHeading bracketHeading(long long id)
{
    if (id == 11) {
        return {"pnl_1588.png", "font_1626.png", "icon_1579.png", false};
    }
    if (id == 12) {
        return {"pnl_1588.png", "font_1584.png", "icon_1579.png", false};
    }
    return {"pnl_1585.png", "font_1583.png", "icon_1578.png", true};
}

// Follows the bracket's row to the item named in the column for this boss type, such as
// `rankReward2`, and then to the pack rows whose `reward` is that item. The item must be of type
// 5; a break in the chain gives an empty list, and at most four entries are returned.
std::vector<RewardEntry> bracketRewards(const data::Repository& repo, long long bracket, long long bossType)
{
    std::vector<RewardEntry> out;
    const auto* row = repo.find("WorldBossReward", static_cast<double>(bracket));
    if (row == nullptr) {
        return out;
    }
    const auto itemId = row->optionalNumber("rankReward" + std::to_string(bossType));
    const auto* item = itemId ? repo.find("Item", *itemId) : nullptr;
    if (item == nullptr || item->numberOr("type", 0) != 5) {
        return out;
    }
    const auto* packs = repo.table("Item_Pack");
    if (packs == nullptr) {
        return out;
    }
    for (const auto& pack : packs->records()) { // key order: ascending ID
        if (pack.numberOr("reward", -1) != *itemId) {
            continue;
        }
        out.push_back({.type = static_cast<long long>(pack.numberOr("itemType", 0)),
                       .code = static_cast<long long>(pack.numberOr("itemCode", 0)),
                       .num = static_cast<long long>(pack.numberOr("num", 0))});
        if (out.size() == 4) {
            break;
        }
    }
    return out;
}

// Types 4 and 5 both read the Item table, but 5 sets no frame. Table types are labelled with the
// row's name and not the amount; an unknown type or missing row gives a default icon.
RewardIcon rewardIcon(const data::Repository& repo, const RewardEntry& entry)
{
    const auto code = static_cast<double>(entry.code);
    const auto fromRow = [&](const char* table, const char* frameColumn) -> RewardIcon {
        const auto* row = repo.find(table, code);
        if (row == nullptr) {
            return {};
        }
        RewardIcon icon{.icon = row->textOr("icon", ""), .label = row->textOr("name", "")};
        if (frameColumn != nullptr) {
            if (auto frame = row->optionalNumber(frameColumn)) {
                icon.frame = static_cast<long long>(*frame);
            }
        }
        return icon;
    };
    switch (entry.type) {
    case 1:
        return {.icon = "icon_797", .label = std::to_string(entry.num)};
    case 4:
        return fromRow("Item", "quality");
    case 5:
        return fromRow("Item", nullptr);
    case 6:
        return fromRow("Card", "star");
    case 7:
        return fromRow("Equipment", "tone");
    default:
        return {};
    }
}

} // namespace boss
