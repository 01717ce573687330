#pragma once
// What the other screen areas hand the battle: the records the screens before a battle fill
// (`BattleInputs`, App state made by the battle module `combatProcedure`). A screen that starts a
// battle runs that module, fills the record and switches to "combatScene".

#include <string>
#include <vector>

#include "combat/battle_inputs.h"

namespace app {

// A supporter the mission offered (`missionFriendCardInfo`): whether the player is a friend
// decides the result screen.
struct SupportOffer {
    std::string friendId;
    bool friendFlag = false;
};

// What the screens before a battle hand it (mission choice, `gArmyMgr`, `gui06Data`, `gui05Data`,
// `gui06Table`; the fight clock is the stage list's own). The campaign screens and tests fill it; the loading
// screen and the battle read it.
struct BattleInputs {
    combat::MissionChoice mission;
    combat::ArmyMgr army;
    combat::LineupChoice lineupChoice;
    combat::SupportChoice support;
    combat::BattlePreparation preparation;
    // The record the battle reads and writes (stars, drops, fight key, line-up number): the
    // campaign's tally `gui06Table` once its line-up or the scripted entry launched the fight,
    // else `preparation`.
    combat::BattlePreparation* preparationRecord = nullptr;
    combat::BattlePreparation& prep() { return preparationRecord != nullptr ? *preparationRecord : preparation; }
    const combat::BattlePreparation& prep() const
    {
        return preparationRecord != nullptr ? *preparationRecord : preparation;
    }
    std::vector<SupportOffer> missionFriendCardInfo;
    // The battle preparation opened the loading for a tutorial battle.
    bool isYindao = false;
    // The next battle is the first tutorial battle (the intro's); taken by the battle start.
    bool firstTutorial = false;
};

} // namespace app
