#pragma once
// What the other screen areas use of the arena: the participant record `ArenaFighter` the arena
// screen builds and the arena battle and its result screen read, with the line-up cards it holds,
// and the server's record of one entry (`ArenaEntry`), which the battle's result reply carries too,
// with the reply of the arena's state (`ArenaInfoReply`) home reads and keeps for the arena screen.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/open_screen.h"
#include "data/json_record.h"
#include "ui/home_hub_entries.h"

namespace app {
class App;
}

namespace arena {

// What the honour shop reads and writes of the arena table (`gui37Table`): the remaining seconds
// until the secret market's restock (`TimeNum`, set by the arena's reply that opens the shop) and
// the music flag (`fightFlag`: true while the arena's music is to go on).
long long& honourShopTimeNum(app::App& app);
bool& arenaFightFlag(app::App& app);

// One card of an arena line-up as the server sends it: a player's card carries its seat in
// `rankMap.a`, a computer-made line-up's card its `position` and no `rankMap`.
struct ArenaCard {
    static constexpr std::string_view kJsonName = "arenaCard";
    long long cardCode = 0;
    long long lvl = 0;
    double hp = 0;
    double attack = 0;
    double speed = 0;
    std::optional<long long> position;
    std::map<std::string, long long> rankMap;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("cardCode", s.cardCode);
        v("lvl", s.lvl, data::kCount);
        v("hp", s.hp);
        v("attack", s.attack);
        v("speed", s.speed);
        v("position", s.position);
        v("rankMap", s.rankMap);
    }
};

// The seat 1 to 4 of a card: `position` for a computer-made line-up, else `rankMap.a`; 0 for none.
inline long long seatOf(const ArenaCard& card, bool npc)
{
    if (npc) {
        return card.position.value_or(0);
    }
    const auto it = card.rankMap.find("a");
    return it != card.rankMap.end() ? it->second : 0;
}

// One entry of `arenaInfo` or `arenaRank`.
struct ArenaEntry {
    static constexpr std::string_view kJsonName = "arenaEntry";
    long long status = 0; // 2: the player's own entry
    bool npcFlag = false;
    std::vector<ArenaCard> npcCardList;
    std::vector<ArenaCard> cardList;
    long long userId = 0;
    long long index = -1;
    std::string nickname;
    long long level = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("status", s.status);
        v("npcFlag", s.npcFlag);
        v("npcCardList", s.npcCardList);
        v("cardList", s.cardList);
        v("userId", s.userId);
        v("index", s.index);
        v("nickname", s.nickname);
        v("level", s.level, data::kCount);
    }
    const std::vector<ArenaCard>& lineup() const { return npcFlag ? npcCardList : cardList; }
};

// The replies that carry `arenaInfo` (Arena.getInfo, and Arena.finish for the result screen).
struct ArenaInfoReply {
    static constexpr std::string_view kJsonName = "arenaInfoReply";
    std::vector<ArenaEntry> arenaInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("arenaInfo");
        v("arenaInfo", s.arenaInfo);
    }
};

// The Arena.getInfo reply home keeps (`resultTable` of its table) for the arena's init, also on the
// way back from the honour shop; none before the first.
struct ArenaEntryReplyEntry : home::HomeEntry<const std::optional<ArenaInfoReply>&()> {
    static constexpr std::string_view name = "win02aTable.resultTable";
};
inline const std::optional<ArenaInfoReply>& arenaEntryReply(app::App& app)
{
    return home::callHome<ArenaEntryReplyEntry>(app);
}

// `ArenaFighter`: one arena participant.
struct ArenaFighter {
    std::vector<ArenaCard> rank; // the line-up
    long long id = 0;            // `userId`
    long long index = -1;        // arena rank, 1 the best; -1 unranked
    std::string nickname;
    long long level = 0;
    bool npcFlag = false;
    long long ballet = 0; // team power
};

// The fighters of the challenge under way (`gui37Table.myData` and `choseEnemyData`), which the
// arena battle's set-up reads; both empty before a challenge.
struct ChosenFighters {
    static constexpr std::string_view name = "gui37Table.choseEnemyData";
    static constexpr std::string_view module = "gui37";
    using Signature = void(std::optional<ArenaFighter>& mine, std::optional<ArenaFighter>& enemy);
};

// What the result screen's continue hands the arena screen: the Arena.finish reply's `result`
// (its `arenaInfo` fills the screen), whether the battle was lost (the strengthen window), and
// the rank change and gold of the reply (the rank-up pop-up opens with both ranks).
struct ArenaReturn {
    nlohmann::json reply = nlohmann::json::object();
    bool lost = false;
    std::optional<long long> lastRank;
    std::optional<long long> newRank;
    std::optional<long long> gold;
};
inline constexpr app::ScreenKey<ArenaReturn> kArenaReturn{"arenaScene"};

} // namespace arena
