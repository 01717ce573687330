#pragma once
// The record classes of the modules nothing loads (other players' line-ups, elite maps, guilds,
// guild members), field by field in code order with each field's stream kind: the modules
// register them from here, and the dev server's legacy world peer writes its records by them.
// Header only, so the peer needs none of the client's code.

#include <string_view>

namespace legacy::fields {

enum class Kind { Int8, Int32, Double, String };

struct Field {
    std::string_view name;
    Kind kind;
};

// The line-up class of the player records (`armyMgr`, keyed by `armyName`).
inline constexpr Field kArmy[] = {{"armyName", Kind::String}, {"army1", Kind::Double}, {"army2", Kind::Double},
                                  {"army3", Kind::Double},    {"army4", Kind::Double}, {"army5", Kind::Double}};

// The local player's line-ups (`mArmyMgr`, keyed by `name`; "default" is the one line-up): the
// card in slot 1 to 5 and the item worn in position 1 to 4 of each slot, 0 for none.
inline constexpr Field kLineup[] = {
    {"name", Kind::String},     {"army1", Kind::Double},    {"army2", Kind::Double},    {"army3", Kind::Double},
    {"army4", Kind::Double},    {"army5", Kind::Double},    {"equip1_1", Kind::Double}, {"equip1_2", Kind::Double},
    {"equip1_3", Kind::Double}, {"equip1_4", Kind::Double}, {"equip2_1", Kind::Double}, {"equip2_2", Kind::Double},
    {"equip2_3", Kind::Double}, {"equip2_4", Kind::Double}, {"equip3_1", Kind::Double}, {"equip3_2", Kind::Double},
    {"equip3_3", Kind::Double}, {"equip3_4", Kind::Double}, {"equip4_1", Kind::Double}, {"equip4_2", Kind::Double},
    {"equip4_3", Kind::Double}, {"equip4_4", Kind::Double}, {"equip5_1", Kind::Double}, {"equip5_2", Kind::Double},
    {"equip5_3", Kind::Double}, {"equip5_4", Kind::Double}};

// `eliteMapMgr`, keyed by `UId`.
inline constexpr Field kEliteMap[] = {{"UId", Kind::Int32}, {"times", Kind::Int8}};

// `partyBaseMgr`, keyed by `PId`.
inline constexpr Field kPartyBase[] = {{"PId", Kind::Int32},         {"LeaderName", Kind::String},
                                       {"Name", Kind::String},       {"Placard", Kind::String},
                                       {"Lv", Kind::Int8},           {"Fighting", Kind::Int32},
                                       {"Faction", Kind::Int8},      {"AutoAdd", Kind::Int8},
                                       {"MenNum", Kind::Int32},      {"MaxMenNum", Kind::Int32},
                                       {"Money", Kind::Int32},       {"NewMoney", Kind::Int32},
                                       {"Popularity", Kind::Int32},  {"MaxPopularity", Kind::Int32},
                                       {"FactionRank", Kind::Int32}, {"ServerFactionRank", Kind::Int32},
                                       {"DeadFlag", Kind::Int8},     {"DeadDate", Kind::Int32}};

// `partyBossMgr`, keyed by `PId`.
inline constexpr Field kPartyBoss[] = {{"PId", Kind::Int32},
                                       {"BossBase", Kind::Int32},
                                       {"BossHp", Kind::Int32},
                                       {"State", Kind::Int8},
                                       {"Time", Kind::Int32}};

// The record classes no operation reads or writes.
inline constexpr Field kPartyApplicant[] = {{"PId", Kind::Int32}, {"PlayerId", Kind::Int32}, {"Apply", Kind::Int32}};
inline constexpr Field kPartyPlay[] = {{"Faction", Kind::Int8},   {"Position", Kind::Int8},  {"PId", Kind::Int32},
                                       {"Node", Kind::Int32},     {"TotalBet", Kind::Int32}, {"EventNum", Kind::Int32},
                                       {"Integral", Kind::Int32}, {"Statue", Kind::Int32},   {"Oppose", Kind::Int8}};
inline constexpr Field kPartyPlayerBattle[] = {
    {"UId", Kind::Int32},     {"Faction", Kind::Int8},   {"PId", Kind::Int32},
    {"KillNum", Kind::Int32}, {"Integral", Kind::Int32}, {"BeKilled", Kind::Int8},
    {"State", Kind::Int8},    {"CDtime", Kind::Int32},   {"BuffId", Kind::Int32}};
inline constexpr Field kPartyShare[] = {{"PId", Kind::Int32},
                                        {"SelfId", Kind::Int32},
                                        {"WhoId", Kind::Int32},
                                        {"ShareLevel", Kind::Int32},
                                        {"ShareLogin", Kind::Int32}};

// `partyMemberMgr`, keyed by `UId`.
inline constexpr Field kPartyMember[] = {
    {"UId", Kind::Int32},     {"PId", Kind::Int32},        {"Official", Kind::Int32},
    {"Donate", Kind::Int32},  {"KillBoss", Kind::Int32},   {"MaxKillBoss", Kind::Int32},
    {"AttBoss", Kind::Int32}, {"MaxAttBoss", Kind::Int32}, {"ShopTime", Kind::Int32}};

} // namespace legacy::fields
