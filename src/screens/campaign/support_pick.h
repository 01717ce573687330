#pragma once
// `gui05`: the support card pick (`zhuzhanScene`, layout "Gui05", rows "Gui05.1"). Lists the
// support candidates of the stage's entry reply in the server's order; a pick is remembered in
// `gui05Data` and leads to the line-up pick.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/scene_switch.h"
#include "data/repository.h"
#include "data/translate.h"
#include "host/engine/geometry.h"
#include "screens/campaign/fight_handover.h"
#include "screens/campaign/campaign_state.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace campaign {

inline constexpr std::string_view kSupportListHolder = "listHolder";
inline constexpr std::string_view kSupportMembers[] = {kSupportListHolder};
inline constexpr std::string_view kSupportRowLayout = "Gui05.1";
inline constexpr std::string_view kRowPickButton = "pickButton";
inline constexpr std::string_view kRowName = "nameLabel";
inline constexpr std::string_view kRowLevel = "levelLabel";
inline constexpr std::string_view kRowFriendship = "friendshipLabel";
inline constexpr std::string_view kRowCardFrame = "cardFrame";
inline constexpr std::string_view kRowCardLevel = "cardLevelLabel";
inline constexpr std::string_view kRowBonus = "bonusLabel";
inline constexpr std::string_view kSupportRowMembers[] = {kRowPickButton, kRowName,      kRowLevel, kRowFriendship,
                                                          kRowCardFrame,  kRowCardLevel, kRowBonus};

// What one row shows; `blank` rows keep the layout's look.
struct SupportRow {
    bool blank = true;
    std::string name;
    std::string level;
    std::string friendship;
    std::string cardLevel;
    std::string bonus;
    host::Color3B bonusColour{255, 255, 255};
    long long cardCode = 0;
};

// `friendCardSize` of the campaign's progress when set, otherwise 3.
std::size_t supportRowCount(const CampaignProgress& progress);
// Row r (from 1) of the candidates `missionFriendCardInfo`.
SupportRow supportRow(const CampaignProgress& progress, const data::Repository& repo, const data::TranslateTable& texts,
                      std::size_t r);
// A pick of row r into `gui05Data`: copies candidate r, or with no candidates the no-support
// values. Fields a pick does not fill are reset, so that nothing of an earlier pick survives.
void pickSupport(FightHandover& fight, const CampaignProgress& progress, const data::Repository& repo, std::size_t r);

// What a stage's accepted entry hands the support pick: the fight key, the drops per wave and the
// support candidates of the entry reply.
struct StageEntry {
    std::string missionFightKey;
    app::WaveRewards waves;
    std::vector<SupportCandidate> candidates;
};
// The entry reply of a stage (the stage list's, the elite page's, the activity board's), once the
// caller set the mission (`activityAble`, `curGkID` of `globals`): a new tally in `gui06Table` with
// the fight key and the waves' drops, the candidates into the store (an empty list keeps the last
// row count), then the support pick; a pick already running stays unless `evenWhenRunning`.
void enterSupportPick(app::App& app, StageEntry entry, bool evenWhenRunning = false, app::SwitchOptions options = {});

void gui05_init(app::App& app, host::Scene& scene);
void gui05Module(app::App& app);

} // namespace campaign
