// libFuzzer target: the `result` of the campaign screens' replies (the elite entry with its wave
// drops, the elite state, the star chest overview and claim, the stamina purchase, the friend
// list, the activity entry and challenge purchase; the stage list's mission entry, stage and elite
// records, elite list, sweep, instant finish and prompts; the fight's result), read as the reply path reads them
// (nesting limited) and decoded into their records; the drops then go through the reward tally,
// the claims through the chest state and the activity entry's support cards through the result
// screens' choice. Nothing may crash; what does not read is refused with its reason.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/json_record.h"
#include "host/util/json_parse.h"
#include "screens/campaign/activity_board.h"
#include "screens/campaign/campaign_entries.h"
#include "screens/campaign/campaign_state.h"
#include "screens/campaign/elite_missions.h"
#include "screens/campaign/instant_path.h"
#include "screens/campaign/mission_results.h"
#include "screens/campaign/stage_list.h"
#include "screens/campaign/stage_sweep.h"
#include "screens/campaign/stamina_purchase_popup.h"
#include "screens/campaign/star_chests.h"
#include "screens/campaign/task_flash.h"
#include "screens/combat/combat_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json result;
    if (host::parseJsonLimited(std::string_view(reinterpret_cast<const char*>(data), size), result)) {
        return 0;
    }
    if (auto entry = data::fromJson<app::EssenceEntry>(result)) {
        app::Gui06Table tally;
        app::getMissionBonusInfo(tally, entry.value().missionEssenceBonusInfo);
    }
    (void)data::fromJson<app::EssenceInfo>(result);
    if (auto claim = data::fromJson<app::StarBonusClaim>(result)) {
        const std::vector<app::StarRow> rows{{1, 1, 105, 4}, {2, 2, 106, 8}, {3, 3, 107, 12}};
        for (const auto& [group, claimed] : claim.value().missionStarBonusInfo) {
            (void)app::starChestState(rows, 9, claimed);
            (void)group;
        }
    }
    (void)campaign::BuyPowerReply::fromJsonValue(result, "result");
    (void)campaign::FriendListReply::fromJsonValue(result, "result");
    (void)campaign::BuyChapNumReply::fromJsonValue(result, "result");
    auto activity = data::fromJson<campaign::EnterActivityReply>(result);
    if (activity.ok()) {
        campaign::CampaignProgress progress;
        progress.missionFriendCardInfo = activity.value().missionFriendCardInfo;
        (void)campaign::firstResultScreen(progress, campaign::SupportPick{});
        app::Gui06Table tally;
        app::getMissionBonusInfo(tally, activity.value().missionActivityBonusInfo);
    }
    (void)data::fromJson<campaign::MissionEnterReply>(result);
    (void)data::fromJson<app::ChapterStages>(result);
    (void)data::fromJson<campaign::EliteRecordsReply>(result);
    (void)data::fromJson<campaign::PromptReply>(result);
    (void)campaign::SweepReply::fromJsonValue(result, "result");
    (void)campaign::InstantFinishReply::fromJsonValue(result, "result");
    (void)app::MissionFinishReply::fromJsonValue(result, "result");
    return 0;
}
