// libFuzzer target: the `result` of the stage list's replies (mission entry, stage and elite
// records, elite list, sweep, instant finish, prompts), as the reply path reads them (nesting
// limited) and decodes them into their records. Nothing may crash; what does not read is refused.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/json_record.h"
#include "host/util/json_parse.h"
#include "screens/campaign/instant_path.h"
#include "screens/campaign/stage_list.h"
#include "screens/campaign/stage_sweep.h"
#include "screens/campaign/task_flash.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json result;
    if (host::parseJsonLimited(std::string_view(reinterpret_cast<const char*>(data), size), result)) {
        return 0;
    }
    (void)data::fromJson<campaign::MissionEnterReply>(result);
    (void)data::fromJson<campaign::StageRecordsReply>(result);
    (void)data::fromJson<campaign::EliteListReply>(result);
    (void)data::fromJson<campaign::EliteRecordsReply>(result);
    (void)data::fromJson<campaign::PromptReply>(result);
    (void)campaign::SweepReply::fromJsonValue(result, "result");
    (void)campaign::InstantFinishReply::fromJsonValue(result, "result");
    return 0;
}
