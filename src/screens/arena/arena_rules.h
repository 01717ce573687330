#pragma once
// The arena screens' records and the rules they compute without touching a node: the reply
// records of slot 45, the fighters read from `arenaInfo`, the power figures, the rank bonus's
// target rank and amounts, and the fight records' time-ago texts and rank movements.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/json_record.h"
#include "data/win01b_data.h"
#include "screens/arena/arena_entries.h"

namespace data {
class Repository;
}

namespace arena {

// Arena.chapNumInfo: the `Challengenum` row on offer. Its id goes back in the purchase's params, so
// only a whole number (or numeric text) is an offer; anything else is no offer, not an unreadable reply.
struct ChapNumInfoReply {
    static constexpr std::string_view kJsonName = "chapNumInfo";
    data::Lenient<long long> arenaChapNumInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("arenaChapNumInfo", s.arenaChapNumInfo);
    }
};

// Arena.rankBonusInfo and Arena.rankBonus: the amounts gathered by reward type ("12" honour,
// "1" money).
struct RankBonusFields {
    static constexpr std::string_view kJsonName = "rankBonus";
    std::map<std::string, double> arenaRankBonusInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("arenaRankBonusInfo", s.arenaRankBonusInfo);
    }
};

struct ArenaRankReply {
    static constexpr std::string_view kJsonName = "arenaRank";
    std::vector<ArenaEntry> arenaRank;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("arenaRank", s.arenaRank);
    }
};

struct FightRecord {
    static constexpr std::string_view kJsonName = "arenaFightRecord";
    bool positive = false; // the player attacked
    std::string targetName;
    bool success = false;
    double commitTime = 0; // server milliseconds
    long long rank = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("positive", s.positive);
        v("targetName", s.targetName);
        v("success", s.success);
        v("commitTime", s.commitTime);
        v("rank", s.rank);
    }
};
struct FightRecordReply {
    static constexpr std::string_view kJsonName = "arenaRecord";
    std::optional<std::vector<FightRecord>> arenaFightRecord;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("arenaFightRecord", s.arenaFightRecord);
    }
};

// --- fighters and power ---------------------------------------------------------------------

struct Fighters {
    std::optional<ArenaFighter> myData;
    std::vector<ArenaFighter> enemyData; // by rank, best first
};

ArenaFighter fighterOf(const ArenaEntry& entry);
// The player's entry (status 2) and the opponents sorted by rank.
Fighters readFighters(const std::vector<ArenaEntry>& arenaInfo);

// The player's power from line-up "a" of the store: seats 1 to 4, an empty seat counting as a
// card of no figures (1), the sum rounded down.
long long playerBallet(const data::Win01bData& store);
// The sum of the cards' power (an opponent's `ballet`).
long long lineupBallet(const std::vector<ArenaCard>& cards);
// `calTeamBallet`: the same over a ranking entry's line-up, no term for empty seats.
long long calTeamBallet(const ArenaEntry& entry);

// The leader card: the first card of a computer-made line-up, the seat-1 card of a player's.
const ArenaCard* leaderOf(const std::vector<ArenaCard>& cards, bool npc);
// The ranking row's head: the seat-1 card by `position` or `rankMap.a`, the last when several.
const ArenaCard* rankingLeaderOf(const ArenaEntry& entry);

// --- rank bonus -----------------------------------------------------------------------------

// Four fifths of the rank rounded down to ten; none for rank 1 (or below).
std::optional<long long> targetRank(long long rank);
// A reward cell's count: "x" and the amount, ten-thousands and "w" above 100000.
std::string bonusCountText(double amount);
// The amounts that fill the cells in order: honour then money, those above 0.
struct BonusCell {
    long long type = 0; // 12 honour, 1 money, 2 gold
    double amount = 0;
};
std::vector<BonusCell> claimableCells(const std::map<std::string, double>& gathered);
// The daily cells of a rank's row: gold then money, those above 0.
std::vector<BonusCell> dailyCells(double goldDay, double moneyDay);
// Whether the rank-bonus panel may open for the rank.
bool rankBonusOpen(long long rank);

// --- fight records --------------------------------------------------------------------------

inline constexpr std::size_t kRecordRows = 10;
// Newest first.
std::vector<FightRecord> sortedRecords(std::vector<FightRecord> records);
// "n分钟前", "n小时前" or "n天前" of a record committed at `commitMs`, at server second `now`.
std::string timeAgo(long long now, double commitMs);
// The change of rank of record i of the sorted list against the next older one; for the oldest, 0
// minus its rank (a rise from nowhere).
long long rankChange(const std::vector<FightRecord>& sorted, std::size_t i);

} // namespace arena
