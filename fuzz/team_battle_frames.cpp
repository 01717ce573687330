// libFuzzer target: bytes a team server sends, through the long connection of an application
// whose team battle stands in its first wave intro, to the battle's handlers (team_frames takes
// the same streams to a connection of its own and to the room's handlers). The battle runs no
// frame here, so that what the handlers do is the dispatch alone (queued notices, seats marked
// offline, tips): that is put back after each input, and a check that it all was put back starts
// the battle anew otherwise. What the battle makes of the notices, frames included, is
// team_notices'.
//
// Input: byte 0 is the slice length (1 + its value), the rest is the stream.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "combat/combat_record.h"
#include "team_battle_rig.h"

namespace {

// Not the room module: its start notices would open the loading screen over the battle.
std::unique_ptr<fuzzrig::TeamBattleApp> battleInItsIntro()
{
    static const char* const modules[] = {"httpPost",        "connection", "Error",           "repository", "translate",
                                          "combatProcedure", "LoadFlash",  "netCbtProcedure", nullptr};
    return std::make_unique<fuzzrig::TeamBattleApp>(
        [](const combat::CombatRecord& record) { return record.combatState == 8; }, modules);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    static std::unique_ptr<fuzzrig::TeamBattleApp> fight = battleInItsIntro();
    const std::size_t slice = 1 + data[0];
    const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
    fuzzrig::feed(fight->app().longConnection(), fight->tcp(), stream, slice);
    if (!fight->reset() && !fight->prepared()) {
        fight = battleInItsIntro();
    }
    return 0;
}
