#pragma once
// The old team line-up carousel (module `gui_group_formation`, screen `groupFormationScene`,
// layout "Gui_room.05", one page "Gui06.1" per line-up "a" to "e"): the player's five line-ups
// with each page's total power and HP, and the confirm that sends the create or join message.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "combat/battle_inputs.h"
#include "data/repository.h"
#include "data/win01b_data.h"
#include "host/engine/table_view.h"
#include "legacy/room/room_hub.h"

namespace app {
class App;
}

namespace legacy {

inline constexpr std::string_view kFormationPageLayout = "Gui06.1";
inline constexpr std::string_view kFormationTitle = "titleLabel";
inline constexpr std::string_view kFormationContent = "contentNode";
inline constexpr std::string_view kFormationMembers[] = {kFormationTitle, kFormationContent};
inline constexpr const char* kFormationNextHandler = "TTmenuhomepageSelector03_11";
inline constexpr const char* kFormationPreviousHandler = "TTmenuhomepageSelector03_12";
inline constexpr int kFormationPages = 5;
inline constexpr host::Size kCarouselSize{320, 230};
inline constexpr host::Size kCarouselCellSize{320, 265};

// One fighting slot of a page.
struct FormationSlot {
    bool filled = false;
    std::string name;
    std::string level; // "LV." and the held card's level
    int element = 0;
    double attack = 0;
    double hp = 0;
    double power = 0; // hp x 1.5 + attack + attack / 150 x speed, unrounded
};

struct FormationPage {
    std::array<FormationSlot, 4> slots;
    long long totalPower = 0; // the slots' powers summed, then rounded up once
    long long totalHp = 0;
    std::string powerText() const { return totalPower == 0 ? "" : std::to_string(totalPower); }
    std::string hpText() const { return totalHp == 0 ? "" : std::to_string(totalHp); }
};
// The page of a line-up letter.
FormationPage formationPage(const data::Win01bData& store, const data::Repository& repo, const std::string& letter);
// `gArmyMgr` from the membership records at positions 1 to 4; each line-up's slots are cleared
// before they are filled again.
void refreshFormationArmy(combat::ArmyMgr& army, const data::Win01bData& store);

// `guiGroupTable`: the carousel of the screen on show and the bonus tallies of reply 41001.
struct GuiGroupTable {
    std::weak_ptr<host::TableView> lvcards;
    std::vector<team::GroupEntry> missionGroupInfo;
    app::WaveRewards missionGroupBonusInfo;
    double fighterMoney = 0;
    double fighterExp = 0;
    std::vector<long long> fighterItem;
    std::vector<long long> fighterItemnum;
    // Waves 1 to 6 ("a" to "f"): the drops shown, or nothing for a wave without any entry.
    std::array<std::optional<std::vector<std::pair<long long, int>>>, 6> fighterItemShow;
    std::map<int, double> fighterMoneyShow;
    std::vector<long long> fighterCard;
};
// Reply 41001: keeps the reply's lists and tallies the bonus of each wave.
void tallyGroupBonus(GuiGroupTable& table, const MissionGroupReply& result);

struct GroupBonusReply {
    static constexpr app::RequestCode code{41, 1};
    using Reply = MissionGroupReply;
    // No screen sends this request: the call only names it for the reply table.
    app::GameCall call() const { return app::GameCall::of("Mission", "getGroupInfo"); }
};

void guiGroupFormationModule(app::App& app);
void gui_group_init(app::App& app, host::Scene& scene);
// The confirm and back of "Gui_room.05" on this screen.
void formationConfirm(app::App& app);
void formationBack(app::App& app);
// Shows page r (1 to 5) of the running carousel.
void showFormationPage(app::App& app, int page);

} // namespace legacy
