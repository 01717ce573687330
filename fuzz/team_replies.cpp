// libFuzzer target: the `result` of the team mission list (49003) and of the platform server's two
// team-server replies (49001, 49002), as the reply path reads them (nesting limited), through what
// the list reads: the boards sorted by type with their lock levels, and the address check of the
// reply's host and port. Nothing may crash whatever the fields hold.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/team_server_address.h"
#include "data/json_record.h"
#include "host/native/data_loader.h"
#include "host/util/json_parse.h"
#include "screens/team/mission_list.h"
#include "screens/team/team_rules.h"

namespace {

const data::Repository& groups()
{
    static data::Repository repo;
    static const bool filled = [] {
        auto table = host::native::parseDataFile("ID\tmissiontype\tlvlLimit\tspiritCost\titemCost\n"
                                                 "500001\t1\t15\t2\t1\n500002\t1\t20\t2\t1\n500011\t5\t10\t3\t2\n"
                                                 "500021\t2\t10\t3\t2\n",
                                                 "data/config_mission_group.dat");
        if (table) {
            repo.insertRows("Mission_group", std::move(table).value());
        }
        return true;
    }();
    (void)filled;
    return repo;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json result;
    if (host::parseJsonLimited(std::string_view(reinterpret_cast<const char*>(data), size), result)) {
        return 0;
    }
    if (auto info = data::fromJson<team::GroupInfo>(result)) {
        const auto sorted = team::sortBoards(info->missionGroupInfo, groups());
        for (const int type : sorted.allMissionType) {
            (void)team::lockLevel(sorted.datas, type, groups());
            if (auto group = team::boardGroup(sorted.datas, type)) {
                (void)team::difficultyFrame(*group * 10 + 1);
            }
            (void)team::boardArt(type);
        }
    }
    if (auto choice = data::fromJson<team::ServerChoice>(result)) {
        if (auto address = app::TeamServerAddress::fromPlatformReply(choice->host, choice->port)) {
            (void)(address->host() + ":" + std::to_string(address->port()));
        }
        (void)choice->teamId;
    }
    return 0;
}
