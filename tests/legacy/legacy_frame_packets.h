#pragma once
// The legacy frames fuzz target's packet table and the modules whose readers it reaches, shared
// with the test that runs its seeds. A seed's first byte picks its packet by place in this table:
// add packets at the end, so earlier seeds keep theirs.

#include <string_view>

#include "app/define.h"
#include "legacy/net/packet_names.h"

namespace legacyframes {

inline constexpr std::string_view kPackets[] = {
    app::W_C_CARD_INFO_EVENT,
    app::W_C_CARD_UNIT_LIST,
    app::W_C_CARD_XILIAN_INFO,
    app::W_C_CARD_SKILL_XILIAN_INFO,
    app::W_C_ITEM_INFO_RESP,
    app::W_C_ITEM_UNIT_LIST,
    legacy::packet::combatInfoEvent,
    legacy::packet::combatUnitList,
    legacy::packet::combatBeginEvent,
    legacy::packet::combatEndEvent,
    app::W_C_COMBAT_RESET_EVENT,
    app::W_C_COMBAT_DELE_EVENT,
    // The modules nothing in the game loads: guilds, members, other players, elite maps.
    "QueryAllPartyData",
    "QueryPartyMember",
    "QueryPartyMemberofficer",
    "query apply party resp",
    "Query Player for Party resp",
    "query party play list info resp",
    "query party battle info resp",
    "query party play integral resp",
    "query player party share info resp",
    app::C_W_QUERY_PLAYERLIST_INFO_RESP,
    app::W_C_ELITEMAP_INFO_EVENT,
    // The earlier support-player list's answer, the earlier stage map's gift claim answer and the
    // formation-array answer.
    "team list resp",
    legacy::packet::claimStagePrizeResp,
    legacy::packet::zhenFaInfoResp,
    // The earlier friend list's social list and delete answers.
    "social list resp",
    "social delete resp",
    // The earlier formation screen's swap answer.
    legacy::packet::setArmyPosResp,
    // The earlier add-friend screen's request answer and search answers.
    "social apply resp",
    "social search resp",
    // The earlier victory settlement's map record answer.
    legacy::packet::recordMapResp,
    // The old line-up and replace-card screens: the line-up manager's answer.
    legacy::packet::armyInfoEvent,
    // The swallow screens' trials answer and swallow state.
    legacy::packet::cardSwallowInfo,
    legacy::packet::cardSwallowState,
    // The item manager's skill-item and treasure records answer.
    legacy::packet::itemRecordsResp,
};

// Run after the legacy packet layer: the modules nothing in the game loads and the earlier
// screens with packet readers of their own.
inline constexpr const char* kModules[] = {"party", "eliteMapMgr", "clientPlayerRepository", "win03a", "win03b",
                                           "win03c", "win04b", "win05a", "win05b", "win06a",
                                           // The re-roll screens: the aptitude and skill info packets' readers.
                                           "win07h", "win07l", "win07o",
                                           // The older fate and soul screens, whose level-up answer hooks the card
                                           // notices reach.
                                           "gui19", "gui24",
                                           // The line-up manager's answer reader.
                                           "armyMgr",
                                           // The swallow, skill-item and treasure screens.
                                           "win07m", "win07n", "win07i", "win07j", "win07k"};

} // namespace legacyframes
