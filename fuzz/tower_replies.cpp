// libFuzzer target: the `result` of a tower reply (fight, sweep, reset, the claims), as the reply
// path reads it (nesting limited), through the records the playback and the windows read: the
// rounds of `tsl` with their units by slot, the duel and round-2 countdowns over their values,
// the bars kept between the rounds, the picture places, the reward entries of `bl` with their
// counts and the sweep window's pages, and the claims' tower record and packs. Nothing may crash
// whatever the fields hold.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/json_record.h"
#include "host/util/json_parse.h"
#include "screens/tower/tower_main.h"
#include "screens/tower/tower_rules.h"
#include "ui/reward_look.h"

namespace {

void countdown(double a, double b)
{
    const tower::Countdown c{a, b};
    const int ticks = c.ticks();
    (void)c.barAfter(a, ticks);
    (void)c.barAfter(b, ticks);
}

void rewards(const std::vector<campaign::TowerReward>& bl)
{
    int i = 0;
    for (const auto& r : bl) {
        (void)ui::rewardCountText(r.num);
        (void)tower::sweepIconPlace(++i);
    }
    (void)tower::sweepContentWidth(i);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json result;
    if (host::parseJsonLimited(std::string_view(reinterpret_cast<const char*>(data), size), result)) {
        return 0;
    }
    if (auto fight = tower::TowerFightReply::fromJsonValue(result, "result"); fight && fight->fields.towerFightInfo) {
        const auto& record = *fight->fields.towerFightInfo;
        const campaign::TowerRound* first = nullptr;
        for (const auto& round : record.tsl) {
            if (round.round == 1 && first == nullptr) {
                first = &round;
            }
            for (int slot = 1; slot <= 4; ++slot) {
                auto m = round.monsterMap.find(std::to_string(slot));
                auto u = round.userCardMap.find(std::to_string(slot));
                if (m != round.monsterMap.end() && u != round.userCardMap.end()) {
                    countdown(m->second.hurt, u->second.hurt);
                }
                if (first != nullptr && round.round == 2) {
                    if (auto k = first->userCardMap.find(std::to_string(slot)); k != first->userCardMap.end()) {
                        (void)tower::keptBar(k->second.hurt, k->second.fc);
                    }
                }
            }
            countdown(round.totalHurt_m, round.totalHurt_u);
            (void)tower::picturePlaces(static_cast<int>(round.monsterMap.size()));
            (void)tower::picturePlaces(static_cast<int>(round.userCardMap.size()));
        }
        rewards(record.bl);
    }
    if (auto sweep = tower::TowerSweepReply::fromJsonValue(result, "result"); sweep && sweep->fields.towerSweepInfo) {
        rewards(sweep->fields.towerSweepInfo->bl);
    }
    (void)tower::TowerResetReply::fromJsonValue(result, "result");
    if (auto claim = tower::TowerClaimReply::fromJsonValue(result, "result"); claim && claim->fields.towerInfo) {
        (void)tower::currentFloor(claim->fields.towerInfo->layerNow, 12);
        (void)tower::sceneryBand(claim->fields.towerInfo->layerNow);
    }
    return 0;
}
