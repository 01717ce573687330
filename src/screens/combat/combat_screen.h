#pragma once
// The solo battle in the application: the combat screen "combatScene" (slot 7), the battle
// module `combatProcedure` that links the battle library to the running game (its context from
// the tables, the director, the engine, the layout binder and the random source; its sounds,
// tips, texts, pictures and debug lines), the records the screens before a battle fill, the
// result and revive requests and the slot-7 handlers.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/layout_binding.h"
#include "app/request.h"
#include "screens/combat/combat_entries.h"
#include "combat/battle_inputs.h"
#include "combat/combat_context.h"
#include "combat/combat_record.h"
#include "data/mission_records.h"
#include "data/player_store.h"
#include "screens/campaign/campaign_entries.h"
#include "host/engine/node.h"

namespace app {

class App;

// What the result reply leaves for the result screens: the player's figures from before the
// reply, the mission's end bonus and the challenge pools.
struct BattleResults {
    long long NowExp = 0;
    long long NowLevel = 0;
    long long NowPower = 0;
    FlatRewards missionEndBonusInfo; // the end rewards of the reply's family
    std::optional<std::map<std::string, data::MissionPool>> missionChapNum;
    unsigned long long replies = 0; // result replies taken (traces and tests)
};

// The battle module's run-long state: the battle-wide values, the random source and the context
// of the running battle (made anew for each battle).
struct CombatAppState {
    explicit CombatAppState(App& app);
    combat::CombatGlobals globals;
    GameLayoutBinder binder;
    std::unique_ptr<combat::BattleRandom> random;
    std::unique_ptr<combat::CombatContext> context;
    // Contexts replaced while their battle still ran: freed once no battle uses them.
    std::vector<std::unique_ptr<combat::CombatContext>> retired;
    bool reviveAnalyticsPending = false;
};

// The result of a won mission (7001), and its reply.
// The finish reply: the family's mission info and end bonus (a field of another shape is passed
// over, as the battle's result must still reach its screens), the challenge pools, the store part.
struct MissionFinishResult {
    static constexpr std::string_view kJsonName = "missionFinish";
    data::Lenient<long long> missionInfo;
    data::Lenient<std::vector<campaign::ActivityRecord>> missionActivityInfo;
    data::Lenient<std::vector<data::EssenceRecord>> missionEssenceInfo;
    data::Lenient<FlatRewards> missionEndBonusInfo;
    data::Lenient<FlatRewards> missionActivityEndBonusInfo;
    data::Lenient<FlatRewards> missionEssenceEndBonusInfo;
    std::optional<std::map<std::string, data::MissionPool>> missionChapNum; // the challenge pools by key

    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("missionInfo", s.missionInfo);
        v("missionActivityInfo", s.missionActivityInfo);
        v("missionEssenceInfo", s.missionEssenceInfo);
        v("missionEndBonusInfo", s.missionEndBonusInfo);
        v("missionActivityEndBonusInfo", s.missionActivityEndBonusInfo);
        v("missionEssenceEndBonusInfo", s.missionEssenceEndBonusInfo);
        v("missionChapNum", s.missionChapNum);
    }
};
using MissionFinishReply = data::WithStore<MissionFinishResult>;
struct MissionFinish {
    static constexpr RequestCode code{7, 1};
    using Reply = MissionFinishReply;
    // A reply without its result names no rewards: the server applied some all the same.
    static constexpr bool kResultRequired = true;
    combat::CombatResult result;
    GameCall call() const;
};
// A paid revive (7002): the mission code; the reply takes the gold.
struct MissionRevive {
    static constexpr RequestCode code{7, 2};
    using Reply = data::StoreUpdate;
    long long missionCode = 0;
    GameCall call() const
    {
        return GameCall::of("Mission", "revive", Params().text("missionCode", std::to_string(missionCode)));
    }
};
// The answer to a guide step sent from the battle (7050).
struct CombatGuideStep {
    static constexpr RequestCode code{7, 50};
    using Reply = data::StoreUpdate;
    GameCall call() const { return GameCall::of("Player", "updateGuideStep"); }
};

inline constexpr int kRevivePrice = 50;

// The context of a new battle from the running game and the battle inputs.
combat::CombatContext& makeBattleContext(App& app);
// The combat screen's init: the solo battle starts on the scene the switch built.
void combatScene_init(App& app, host::Scene& scene);
// The revive button: 50 gold pays a revive, less shows a tip.
void menuhomepageSelector07_12(App& app);
// The give-up button.
void menuhomepageSelector07_15(App& app);

// The module body of `combatProcedure`.
void combatProcedureModule(App& app);

} // namespace app
