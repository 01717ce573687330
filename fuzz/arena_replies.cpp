// libFuzzer target: the `result` of an arena reply (slot 45, and the 4019 reply home keeps for the
// arena's init), as the reply path reads it (nesting limited), through the arena's records and
// rules: the fighters and their powers and leaders, the offered purchase's id, the rank bonus's
// cells, the fight records' order, time-ago texts and rank movements, the ranking's team powers,
// the finish reply (38001) with its rank change and the own rank the result screen shows, and the
// store parts merged into a store. Nothing may crash whatever the fields hold.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/json_record.h"
#include "data/player_store.h"
#include "data/win01b_data.h"
#include "host/util/json_parse.h"
#include "screens/arena/arena_rules.h"
#include "screens/arena/arena_screen.h"
#include "screens/combat/arena_battle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json result;
    if (host::parseJsonLimited(std::string_view(reinterpret_cast<const char*>(data), size), result)) {
        return 0;
    }
    if (auto info = data::fromJson<arena::ArenaInfoReply>(result)) {
        const auto read = arena::readFighters(info->arenaInfo);
        for (const auto& enemy : read.enemyData) {
            (void)arena::leaderOf(enemy.rank, enemy.npcFlag);
        }
        if (read.myData) {
            (void)arena::leaderOf(read.myData->rank, false);
            (void)arena::targetRank(read.myData->index);
            (void)arena::rankBonusOpen(read.myData->index);
        }
    }
    if (auto offer = data::fromJson<arena::ChapNumInfoReply>(result)) {
        (void)offer->arenaChapNumInfo.value;
    }
    if (auto bonus = data::fromJson<arena::RankBonusFields>(result)) {
        for (const auto& cell : arena::claimableCells(bonus->arenaRankBonusInfo)) {
            (void)arena::bonusCountText(cell.amount);
        }
    }
    if (auto ranking = data::fromJson<arena::ArenaRankReply>(result)) {
        for (const auto& entry : ranking->arenaRank) {
            (void)arena::calTeamBallet(entry);
            (void)arena::rankingLeaderOf(entry);
        }
    }
    if (auto records = data::fromJson<arena::FightRecordReply>(result); records && records->arenaFightRecord) {
        const auto sorted = arena::sortedRecords(*records->arenaFightRecord);
        for (std::size_t i = 0; i < sorted.size() && i < arena::kRecordRows; ++i) {
            (void)arena::timeAgo(1'767'000'000, sorted[i].commitTime);
            (void)arena::rankChange(sorted, i);
        }
    }
    if (auto finish = app::ArenaFinishReply::fromJsonValue(result, "result")) {
        (void)app::ownRankOf(finish->fields.arenaInfo);
        if (const auto& info = finish->fields.arenaFinishInfo; info && info->lastRank && info->newRank) {
            (void)arena::placesGainedText({*info->lastRank, *info->newRank, info->gold.value_or(0)});
        }
    }
    data::Win01bData store;
    data::EquipsDataInDb equips;
    if (auto player = data::PlayerUpdate::fromJsonValue(result, "result")) {
        player->mergeInto(store, equips);
    }
    if (auto claim = arena::RankBonusReply::fromJsonValue(result, "result")) {
        claim->update.mergeInto(store, equips);
    }
    if (auto secret = arena::SecretInfoForHonour::fromJsonValue(result, "result")) {
        secret->update.mergeInto(store, equips);
    }
    (void)arena::playerBallet(store);
    return 0;
}
