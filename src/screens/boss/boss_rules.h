#pragma once
// The world boss's rules that need no screen: the reply records of `Boss`, the window's
// countdowns on a given clock, the one-second countdown step, the boss bar's walk down through
// the other players' hits, the power figure and special-card bonus, the playback's round lookup,
// the inspiration texts and the reward windows' lists and headings.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/player_store_records.h"
#include "data/record.h"
#include "data/repository.h"
#include "data/translate.h"
#include "host/native/wall_clock.h"

namespace boss {

inline constexpr int kBossSlot = 57;
inline constexpr int kPopupTag = 417;
inline constexpr int kPopupPriority = -128;
inline constexpr long long kAttackCooldown = 31;
inline constexpr long long kRefreshSeconds = 3;
inline constexpr long long kClearCdGold = 10;
inline constexpr long long kTopPersonalLevel = 11;
inline constexpr long long kFirstServerLevel = 12;
inline constexpr long long kTopServerLevel = 22;
inline constexpr std::size_t kRankRows = 10;
inline constexpr std::size_t kRankBrackets = 12;
inline constexpr std::size_t kSpecialRows = 5;

// --- reply records -----------------------------------------------------------------------------

struct RewardEntry {
    static constexpr std::string_view kJsonName = "bossReward";
    long long type = 0;
    long long code = 0;
    long long num = 0;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("type");
        v("type", s.type);
        v("code", s.code);
        v("num", s.num);
    }
};

struct IndexFields {
    static constexpr std::string_view kJsonName = "bossIndex";
    long long bossId = 0;
    long long bossAttackCd = 0;
    std::vector<long long> bossSpecialCard;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("bossId");
        v.require("bossAttackCd");
        v("bossId", s.bossId);
        v("bossAttackCd", s.bossAttackCd, data::kCount);
        v("bossSpecialCard", s.bossSpecialCard);
    }
};

struct RankEntry {
    static constexpr std::string_view kJsonName = "bossRank";
    long long no = 0;
    std::string playerName;
    std::string hurtPercent;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("no");
        v("no", s.no);
        v("playerName", s.playerName);
        v("hurtPercent", s.hurtPercent);
    }
};

// `bossEnd`: false while the boss lives; anything else (or none) has ended it.
struct BossEndFlag {
    bool ended = true;
    static data::Result<BossEndFlag> fromJsonValue(const nlohmann::json& v, const std::string& /*path*/)
    {
        return BossEndFlag{!(v.is_boolean() && !v.get<bool>())};
    }
    static nlohmann::json form() { return false; }
};

struct RefreshRecord {
    static constexpr std::string_view kJsonName = "bossRefresh";
    BossEndFlag bossEnd;
    std::optional<double> bossHp;
    std::vector<double> lastHurts;
    std::vector<RankEntry> rank;
    std::string myRankNo;
    std::optional<std::string> myHurtPercent;
    long long myAddupId = 0;
    long long allAddupId = 0;
    std::optional<std::string> maxUserName;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("bossEnd", s.bossEnd);
        v("bossHp", s.bossHp);
        v("lastHurts", s.lastHurts);
        v("rank", s.rank);
        v("myRankNo", s.myRankNo);
        v("myHurtPercent", s.myHurtPercent);
        v("myAddupId", s.myAddupId);
        v("allAddupId", s.allAddupId);
        v("maxUserName", s.maxUserName);
    }
    bool ended() const { return bossEnd.ended; }
};

struct RefreshFields {
    static constexpr std::string_view kJsonName = "bossRefreshReply";
    RefreshRecord bossRefresh;
    std::optional<long long> bossAttackCd;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("bossRefresh");
        v("bossRefresh", s.bossRefresh);
        v("bossAttackCd", s.bossAttackCd, data::kCount);
    }
};

struct HitEntry {
    static constexpr std::string_view kJsonName = "bossHit";
    long long cardId = 0;
    double cardHurt = 0;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("cardId", s.cardId);
        v("cardHurt", s.cardHurt);
    }
};

struct Round {
    static constexpr std::string_view kJsonName = "bossRound";
    long long round = 0;
    std::vector<double> hurtList;
    std::optional<bool> miss; // present: the boss answers one card
    long long cardId = 0;
    double cardHurt = 0;
    std::vector<HitEntry> list;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("round");
        v("round", s.round);
        v("hurtList", s.hurtList);
        v("miss", s.miss);
        v("cardId", s.cardId);
        v("cardHurt", s.cardHurt);
        v("list", s.list);
    }
};

struct AttackAward {
    static constexpr std::string_view kJsonName = "bossAttackAward";
    long long money = 0;
    std::vector<RewardEntry> bonus;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("money", s.money);
        v("bonus", s.bonus);
    }
};

struct AttackFields {
    static constexpr std::string_view kJsonName = "bossAttack";
    std::vector<Round> bossAttackResult;
    std::optional<AttackAward> bossAttackAward;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("bossAttackResult", s.bossAttackResult);
        v("bossAttackAward", s.bossAttackAward);
    }
};

struct BuyAddupRecord {
    static constexpr std::string_view kJsonName = "bossBuyAddupResult";
    bool success = false;
    long long myAddupId = 0;
    long long allAddupId = 0;
    std::optional<std::string> maxUserName;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("success", s.success);
        v("myAddupId", s.myAddupId);
        v("allAddupId", s.allAddupId);
        v("maxUserName", s.maxUserName);
    }
};

struct BuyAddupFields {
    static constexpr std::string_view kJsonName = "bossBuyAddup";
    BuyAddupRecord bossBuyAddupResult;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("bossBuyAddupResult");
        v("bossBuyAddupResult", s.bossBuyAddupResult);
    }
};

struct AllAddupFields {
    static constexpr std::string_view kJsonName = "bossAllAddup";
    std::string bossAllAddup;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("bossAllAddup", s.bossAllAddup);
    }
};

struct EndResult {
    static constexpr std::string_view kJsonName = "bossEndResult";
    std::string myTotalHurt;
    std::string myRank;
    std::string killerName;
    long long money = 0;
    std::vector<RewardEntry> bonus;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("myTotalHurt", s.myTotalHurt);
        v("myRank", s.myRank);
        v("killerName", s.killerName);
        v("money", s.money);
        v("bonus", s.bonus);
    }
};

struct EndFields {
    static constexpr std::string_view kJsonName = "bossEnd";
    EndResult bossEndResult;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("bossEndResult");
        v("bossEndResult", s.bossEndResult);
    }
};

// --- the window --------------------------------------------------------------------------------

struct WindowCountdowns {
    long long openTime = 0; // until the window opens; 1 once it has
    long long endTime = 0;  // until it closes; 0 once it has
};
// The countdowns of a boss type (1 midday, 2 evening) at `now` (server seconds), the day taken in
// the clock's local time; nothing for another type or when the local time cannot be had.
std::optional<WindowCountdowns> windowCountdowns(const host::native::WallClock& clock, long long now,
                                                 long long bossType);

// One step of a countdown: a value at or below 0 stays; otherwise it falls by 1, and `ranOut`
// says whether it reached 0 in this step (the caller then takes the state at zero).
struct Step {
    long long value = 0;
    bool ranOut = false;
};
Step countdownStep(long long value);

// "HH:MM:SS" of a number of seconds (hours past 99 are kept whole).
std::string clockText(long long seconds);

// --- the boss bar ------------------------------------------------------------------------------

// The walk from the shown health down to the server's: the hits of `lastHurts` taken from the last,
// each kept while the sum stays at or under the shown health.
struct PendingHurts {
    std::vector<double> hurts; // in the order they are shown
    double startHealth = 0;    // the shown health before the first of them
};
PendingHurts rebuildPendingHurts(double shownHealth, double serverHealth, const std::vector<double>& lastHurts);

struct BarLook {
    double percent = 0;    // what the bar shows
    bool textShown = true; // the health text
    bool tinted = false;   // the boss picture turns red
};
// The bar at `health` of `fullHealth`: under 20% shows 20% (red, no text) while health is left.
BarLook barLook(double health, double fullHealth);
// "shown/full", whole numbers.
std::string healthText(double health, double fullHealth);

// --- line-up and special cards -----------------------------------------------------------------

// "a".."e" of page 1 to 5; nothing for another page (the attack's line-up letter comes only from
// here).
std::optional<std::string> lineupLetter(int page);

// The cards at positions 1 to 4 of a line-up.
using HeldLineup = std::map<int, data::LineupCard>;
HeldLineup heldLineup(const std::map<std::string, std::map<long long, data::LineupCard>>& fateCards,
                      const std::string& letter);

// hp x 1.5 + attack + attack / 150 x speed per card, each rounded up.
long long lineupPower(const HeldLineup& lineup);
// 25 for every pair of a held card and a listed family with the card's first five digits.
long long specialBonus(const HeldLineup& lineup, const std::vector<long long>& families);
// The family code of a card code (its first five digits), or nothing for a code of fewer digits.
std::optional<long long> familyOf(long long cardCode);

enum class FamilyState : int {
    InBattle = 1, // a card of it stands at positions 1 to 4 of some line-up
    Held = 2,     // held, not in a battle position
    Missing = 3,  // not held
};
// Each family once, in the list's order, at most five.
std::vector<std::pair<long long, FamilyState>> familyStates(const std::vector<long long>& families,
                                                            const std::map<long long, data::HeldCard>& held,
                                                            const std::vector<data::LineupPlacement>& placements);

// --- playback ----------------------------------------------------------------------------------

// The round of that number, or null (a gap ends the playback).
const Round* findRound(const std::vector<Round>& rounds, long long number);
// The position of a held card by id; 1 when none has it.
int positionOf(const HeldLineup& lineup, long long cardId);

struct CardHealth {
    double front = 0;
    double trailing = 0;
    bool fell = false; // this hit took it to 0 or below
};
// The bars after a hit, from the current health and the card's full `hp`.
CardHealth cardBarsAfter(double health, double hp);

// --- inspiration and announcements -------------------------------------------------------------

// The alert's message for a level's row (personal true, server-wide false).
std::string inspireAlertText(const data::TranslateTable& texts, const data::Record* row, bool personal);
// The marquee line of an announcement at the server-wide level's row.
std::string announcementText(const data::TranslateTable& texts, const std::string& opening, const data::Record* row);
// texts[3] + rateExtra + "%".
std::string percentText(const data::TranslateTable& texts, const data::Record* row);

// --- reward windows ----------------------------------------------------------------------------

// The end window's list: the money first, always, then the bonus entries.
std::vector<RewardEntry> endRewardList(const EndResult& result);
// Four to a row.
std::vector<std::vector<RewardEntry>> rowsOfFour(const std::vector<RewardEntry>& entries);

struct BracketHeading {
    const char* panel;
    const char* title;
    const char* icon;
    bool numbered;
};
BracketHeading bracketHeading(long long id);
// The reward pack of a bracket for a boss type: the first four `Item_Pack` rows of the bracket's
// item when it is a pack (ascending ID), else none.
std::vector<RewardEntry> bracketRewards(const data::Repository& repo, long long bracket, long long bossType);

// What a reward icon shows.
struct RewardIcon {
    std::optional<long long> frame; // a card frame value; none keeps the layout's
    std::string icon;               // empty: the template is left empty
    std::string label;
};
RewardIcon rewardIcon(const data::Repository& repo, const RewardEntry& entry);

} // namespace boss
