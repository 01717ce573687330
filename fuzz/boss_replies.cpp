// libFuzzer target: the `result` of a world boss reply (index, refresh, attack, purchase, end), as
// the reply path reads it (nesting limited), through the records the screen and the playback read:
// the ranking rows, the bar's walk through the last hits and its look, the rounds found by number
// with their card positions and bars, and the end window's reward rows. Nothing may crash whatever
// the fields hold.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/json_record.h"
#include "host/util/json_parse.h"
#include "screens/boss/boss_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json result;
    if (host::parseJsonLimited(std::string_view(reinterpret_cast<const char*>(data), size), result)) {
        return 0;
    }
    if (auto index = data::fromJson<boss::IndexFields>(result)) {
        (void)boss::specialBonus({}, index->bossSpecialCard);
    }
    if (auto refresh = data::fromJson<boss::RefreshFields>(result)) {
        const auto& r = refresh->bossRefresh;
        (void)r.ended();
        const double full = 5000000;
        const auto walk = boss::rebuildPendingHurts(full, r.bossHp.value_or(full), r.lastHurts);
        double shown = walk.startHealth;
        for (double hurt : walk.hurts) {
            shown -= hurt;
            (void)boss::barLook(shown, full);
            (void)boss::healthText(shown, full);
        }
        for (const auto& row : r.rank) {
            (void)(std::to_string(row.no) + "." + row.playerName + row.hurtPercent);
        }
    }
    if (auto attack = data::fromJson<boss::AttackFields>(result)) {
        boss::HeldLineup held;
        held[1].id = 1;
        held[1].hp = 100;
        double health = 100;
        for (long long n = 1; const auto* round = boss::findRound(attack->bossAttackResult, n); ++n) {
            for (const auto& hit : round->list) {
                health -= hit.cardHurt;
                (void)boss::positionOf(held, hit.cardId);
                (void)boss::cardBarsAfter(health, 100);
            }
            if (round->miss && !*round->miss) {
                (void)boss::cardBarsAfter(health - round->cardHurt, 100);
            }
            if (n > 1000) {
                break;
            }
        }
        if (attack->bossAttackAward) {
            (void)boss::rowsOfFour(attack->bossAttackAward->bonus);
        }
    }
    if (auto end = data::fromJson<boss::EndFields>(result)) {
        (void)boss::rowsOfFour(boss::endRewardList(end->bossEndResult));
    }
    (void)data::fromJson<boss::BuyAddupFields>(result);
    return 0;
}
