#pragma once
// The records the screens before a battle hand it and its loading scene: the battle's inputs (App
// state made by the battle module `combatProcedure`) and the loader object on the loading scene.
// They sit below the screen areas, so that every area that starts a battle fills them without
// reaching the battle's screens (screens/combat/combat_entries.h holds the battle's entry points).

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "combat/battle_inputs.h"
#include "host/engine/texture.h"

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

// The loader object on the loading scene (one per loading).
struct LoadFlash {
    int cbtBeginFucType = 0; // 0 solo, 1 team mode, 2 arena
    bool isYindao = false;
    std::vector<std::string> picTable;     // still to load; requests take the last entry
    std::vector<std::string> tempPicTable; // gathered by the scans, each path once
    std::vector<host::TexturePtr> textureTable;
    std::vector<std::string> layouts; // layouts the scans want parsed ahead
    int threadMax = 9;
    int threadNow = 0;
    bool updateNotFinish = false;
    bool addFinish = false;

    // `insertTempPicTable`.
    void insertTempPicTable(const std::string& path)
    {
        if (std::find(tempPicTable.begin(), tempPicTable.end(), path) == tempPicTable.end()) {
            tempPicTable.push_back(path);
        }
    }
};

// Where the arena and team screens put their loader object before the switch.
inline constexpr std::string_view kLoadFlashAttachment = "LoadFlash";

} // namespace app
