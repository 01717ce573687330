// libFuzzer target: the mission-group replies of the old team-room flow as its screens read them,
// the `result` of 40001 (the mission-group list: its entries ordered by code, with their table
// rows) and of 41001 (the carousel's bonus tally by wave), nesting limited. Nothing may crash
// whatever the fields hold, and the tally keeps its lists in step.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/json_record.h"
#include "data/repository.h"
#include "host/util/json_parse.h"
#include "legacy/room/group_formation.h"
#include "legacy/room/room_flow.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json result;
    if (host::parseJsonLimited(std::string_view(reinterpret_cast<const char*>(data), size), result)) {
        return 0;
    }
    static const data::Repository repo;
    const auto reply = data::fromJson<legacy::MissionGroupReply>(result);
    if (!reply) {
        return 0;
    }
    const auto rows = legacy::missionGroupRows(repo, reply->missionGroupInfo);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i - 1].code > rows[i].code) {
            __builtin_trap();
        }
    }
    legacy::GuiGroupTable table;
    legacy::tallyGroupBonus(table, *reply);
    legacy::tallyGroupBonus(table, *reply);
    if (table.fighterItem.size() != table.fighterItemnum.size()) {
        __builtin_trap();
    }
    return 0;
}
