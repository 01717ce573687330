// libFuzzer target: the team battle's handling of the team server's notices, on a battle prepared
// once and standing in its first player turn with this member's ball in play. Each input is a
// run of notices with the values the server sent (relayed and automatic shots, the end, the wave
// hand-over, aims, a member lost, the re-entry snapshot) and of the link timers' steps that play
// what they queued. Nothing may crash or be left undefined; what the notices did is put back (or
// the battle started anew) before the next input.
//
// Input: one byte picks each step, the bytes after it are its values.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/combat_record.h"
#include "combat/net_cbt_procedure.h"
#include "team_battle_rig.h"

namespace {

std::unique_ptr<fuzzrig::TeamBattleApp> battleInItsFirstTurn()
{
    static const char* const modules[] = {"httpPost",        "connection", "Error",           "repository", "translate",
                                          "combatProcedure", "LoadFlash",  "netCbtProcedure", nullptr};
    return std::make_unique<fuzzrig::TeamBattleApp>(
        [](const combat::CombatRecord& record) {
            const auto* p = dynamic_cast<const combat::NetCbtProcedure*>(record.Procedure.get());
            return record.combatState == 1 && p != nullptr && p->isMyTurn();
        },
        modules);
}

// A member and card position: mostly one of this battle's, now and then any.
int position(FuzzedDataProvider& in)
{
    return in.ConsumeBool() ? in.ConsumeIntegralInRange(1, 2) : in.ConsumeIntegral<int>();
}

int small(FuzzedDataProvider& in, int low, int high)
{
    return in.ConsumeBool() ? in.ConsumeIntegralInRange(low, high) : in.ConsumeIntegral<int>();
}

// A countdown text: most often of the form the server sends, else any text.
std::string countdowns(FuzzedDataProvider& in)
{
    if (in.ConsumeBool()) {
        return in.ConsumeRandomLengthString(24);
    }
    std::string text = "[";
    for (int i = 0; i < 4; ++i) {
        text += (i > 0 ? "," : "") + std::to_string(small(in, 0, 5));
    }
    return text + "]";
}

// A shot as relayed: the battle's own snapshot now, with the values the input gives.
combat::ShotSnapshot shot(FuzzedDataProvider& in, const combat::ShotSnapshot& now)
{
    combat::ShotSnapshot s = in.ConsumeBool() ? now : combat::ShotSnapshot{};
    s.memberPosition = position(in);
    s.cardPosition = position(in);
    s.x = small(in, -2000, 2000);
    s.y = small(in, -2000, 2000);
    if (in.ConsumeBool()) {
        s.ourHp = small(in, -10, 20000);
    }
    s.random = in.ConsumeIntegral<int>();
    s.screenNo = small(in, -1, 3);
    s.bossRound = small(in, 0, 4);
    s.timstamp = in.ConsumeIntegralInRange<long long>(-1, 1LL << 40);
    if (in.ConsumeBool()) {
        s.bigSkill = in.ConsumeBool();
    }
    if (in.ConsumeBool()) {
        s.tick = in.ConsumeIntegralInRange<long long>(-100, 100000);
    }
    s.automatic = in.ConsumeBool();
    s.angle = small(in, -360, 360);
    for (int n = in.ConsumeIntegralInRange(0, 3); n > 0; --n) {
        combat::SnapshotBall ball;
        ball.memberPosition = position(in);
        ball.cardPosition = position(in);
        ball.x = small(in, -10, 330);
        ball.y = small(in, -10, 490);
        ball.playerSkillPoint = small(in, -1, 9);
        s.balls.push_back(ball);
    }
    for (int n = in.ConsumeIntegralInRange(0, 3); n > 0; --n) {
        combat::SnapshotMonster monster;
        monster.n = small(in, 10, 23);
        monster.hp = small(in, -10, 100000);
        monster.monsterSkillPoint = countdowns(in);
        s.monsters.push_back(monster);
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::unique_ptr<fuzzrig::TeamBattleApp> rig = battleInItsFirstTurn();
    // The battle's own snapshot of the prepared turn (the balls at rest where they stand).
    static const combat::ShotSnapshot now = [] {
        combat::ShotSnapshot s;
        rig->battle()->fillShotSnapshot(s);
        if (!rig->reset() && !rig->prepared()) {
            rig = battleInItsFirstTurn();
        }
        return s;
    }();
    FuzzedDataProvider in(data, size);
    for (int step = 0; step < 16 && in.remaining_bytes() > 0; ++step) {
        combat::NetCbtProcedure* p = rig->battle();
        if (p == nullptr || p->released() || p->record() == nullptr) {
            break; // left: the rest of the input meets no battle
        }
        switch (in.ConsumeIntegralInRange(0, 11)) {
        case 0:
            p->scrollNotice(shot(in, now), false);
            break;
        case 1:
            p->endNotice(in.ConsumeBool() ? std::optional<bool>(in.ConsumeBool()) : std::nullopt, false);
            break;
        case 2:
            p->pushScreenReply(small(in, 0, 1004), false);
            break;
        case 3:
            p->pushScreenNotice(small(in, -1, 3), false);
            break;
        case 4:
            p->aimNotice(small(in, -4000, 4000), small(in, -6000, 6000), in.ConsumeBool(), false);
            break;
        case 5:
            p->offlineNotice(small(in, 1, 2), in.ConsumeRandomLengthString(16));
            break;
        case 6:
            p->nextMemberNotice(position(in), position(in));
            break;
        case 7:
            p->scrollReply(small(in, 0, 1004));
            break;
        case 8: {
            // The re-entry entry: the snapshot checked, then the room's offline members.
            combat::ShotSnapshot s = shot(in, now);
            std::vector<int> offline;
            for (int n = in.ConsumeIntegralInRange(0, 2); n > 0; --n) {
                offline.push_back(small(in, 1, 2));
            }
            p->checkSnapshot(s);
            p->reEnterScrollInfo(s, offline);
            break;
        }
        case 9:
            p->checkNoticEnd(small(in, 1003, 1004));
            break;
        case 10:
            // The link timers by up to a second and a half of frames: the replay pump plays what
            // waits, the delayed leave goes.
            for (int frames = in.ConsumeIntegralInRange(1, 90); frames > 0; --frames) {
                p->linkScheduler().update(1.0 / 60);
            }
            break;
        default:
            p->offlineTip();
            break;
        }
    }
    if (!rig->reset() && !rig->prepared()) {
        rig = battleInItsFirstTurn();
    }
    return 0;
}
