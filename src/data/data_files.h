#pragma once
// The data files of the game and the table each fills, in the order they are read.

#include <array>
#include <string_view>

namespace data {

struct DataFile {
    std::string_view path;  // under the resource folder
    std::string_view table; // the table its records go to
};

inline constexpr std::array<DataFile, 61> kDataFiles{{
    {"data/config_card_exp.dat", "CardExp"},
    {"data/config_item.dat", "Item"},
    {"data/config_mission_activity.dat", "Mission_activity"},
    {"data/config_mission_group.dat", "Mission_group"},
    {"data/config_mission_essence.dat", "Mission_essence"},
    {"data/config_card_fate.dat", "Fate"},
    {"data/config_card_fate_extends.dat", "Fate_extend"},
    {"data/config_player_fate.dat", "Player_Fate"},
    {"data/config_player.dat", "Player"},
    {"data/config_card_draw.dat", "Card_Draw"},
    {"data/config_item_pack.dat", "Item_Pack"},
    {"data/config_name.dat", "Name"},
    {"data/config_activity.dat", "Activity"},
    {"data/config_activity_level_up.dat", "Activity_lvlUp"},
    {"data/config_mission.dat", "Mission"},
    {"data/config_activity_total_login.dat", "Total_login"},
    {"data/config_activity_series_login.dat", "Series_login"},
    {"data/config_activity_draw_gold.dat", "Draw_gold"},
    {"data/config_activity_mammon.dat", "Mammon"},
    {"data/config_activity_charge_sum.dat", "Charge_sum"},
    {"data/canal_activity_task_parkour.dat", "Activity_parkour"},
    {"data/config_task_grow.dat", "Task"},
    {"data/config_task_grow_demand.dat", "Task_demand"},
    {"data/config_task_daily.dat", "TaskDaily"},
    {"data/config_player_power.dat", "Playerpower"},
    {"data/config_card.dat", "Card"},
    {"data/config_player_vip.dat", "Playervip"},
    {"data/config_card_soul.dat", "Card_soul"},
    {"data/config_recharge.dat", "Recharge"},
    {"data/config_equipment.dat", "Equipment"},
    {"data/config_equipment_sundry.dat", "EquipIntensify"},
    {"data/config_equipment_formula.dat", "EquipCompound"},
    {"data/config_card_piece.dat", "CardPiece"},
    {"data/config_openlv.dat", "Openlv"},
    {"data/canal_invite.dat", "Invite"},
    {"data/config_wordfilter.dat", "Wordfilter"},
    {"data/config_arena_buy_challengenum.dat", "Challengenum"},
    {"data/config_mission_star_bonus.dat", "Mission_starbonus"},
    {"data/config_arena_hp_coe.dat", "ArenaHPCoe"},
    {"data/config_monster.dat", "Monster"},
    {"data/config_secret_goods.dat", "Secret_goods"},
    {"data/config_secret_goods_refresh.dat", "Secret_goods_refresh"},
    {"data/config_goods.dat", "Goods"},
    {"data/config_attackNature.dat", "AttackNature"},
    {"data/config_Skill.dat", "Skill"},
    {"data/config_Skill_effect.dat", "SkillEffect"},
    {"data/config_tower.dat", "Tower"},
    {"data/config_tower_monster.dat", "TowerMonster"},
    {"data/config_boss.dat", "WorldBoss"},
    {"data/config_arena_bonus.dat", "ArenaBonus"},
    {"data/config_boss_specialcard.dat", "SpecialCard"},
    {"data/config_boss_reward.dat", "WorldBossReward"},
    {"data/config_vip.dat", "Vip"},
    {"data/config_boss_attup.dat", "WorldBossAttup"},
    {"data/config_bepower.dat", "Bepower"},
    {"data/config_bepower_all.dat", "BepowerAll"},
    {"data/canal_activity_fund.dat", "Activity_fund"},
    {"data/config_stone.dat", "stone"},
    {"data/config_stone_compose.dat", "stoneCompose"},
    {"data/config_stone_wear.dat", "stoneWear"},
    {"data/config_player_vip_right.dat", "Playervip_right"},
}};

// The grouped table: its rows are gathered per `ID` with the sum of their `ItemRate`. No file fills it.
inline constexpr std::string_view kGroupedTable = "ItemPkg";
// The table keyed by `Level` (its rows have no `ID`).
inline constexpr std::string_view kLevelKeyedTable = "CardExp";
// The table the home screen drops once the nickname checks hold their own copy.
inline constexpr std::string_view kWordfilterTable = "Wordfilter";

// Drop type of a reward list entry to the table of its data id; other types have no table.
constexpr std::string_view dropTypeTable(int type)
{
    switch (type) {
    case 4:
        return "Item";
    case 6:
        return "Card";
    case 7:
        return "Equipment";
    case 10:
        return "CardPiece";
    default:
        return {};
    }
}

} // namespace data
