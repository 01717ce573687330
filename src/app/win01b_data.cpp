/*
 * Fills the table of sound files and gives the player store its two starting states. The full
 * table is written in one place; the boot variant copies it and changes two entries, and each
 * starting state picks one of the two. Lookup goes by group name and a position counted from 1, so
 * the order of the names is part of the data: inserting or moving one shifts what the later
 * positions give.
 */
#include "app/win01b_data.h"

namespace app {

namespace {

// Names are listed without their extension; each gets ".mp3" and keeps its place in the list.
std::vector<std::string> mp3(std::initializer_list<const char*> names)
{
    std::vector<std::string> out;
    for (const char* n : names) {
        out.push_back(std::string(n) + ".mp3");
    }
    return out;
}

// Both ends are included: the stem "skill_team" with 1 and 6 gives skill_team1.mp3 to
// skill_team6.mp3. A start above the end gives an empty list.
std::vector<std::string> numbered(const char* stem, int from, int to)
{
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) {
        out.push_back(stem + std::to_string(i) + ".mp3");
    }
    return out;
}

} // namespace

std::optional<std::string> MusicTable::at(const std::string& group, std::size_t position) const
{
    auto it = groups.find(group);
    // Position 0 must be refused before the subtraction below, which would wrap round in an
    // unsigned type. In the group "music", 13 gives music_map_2.mp3 and 16 gives nothing.
    if (it == groups.end() || position == 0 || position > it->second.size()) {
        return std::nullopt;
    }
    return it->second[position - 1];
}

MusicTable MusicTable::rebuilt()
{
    MusicTable t;
    // A flat list beside the groups; the lookup by group does not read it.
    t.positions = mp3({"relly", "music_win", "fail", "end_1", "continue", "end_2", "level_up", "music_map_1",
                       "music_map_2", "music_map_3", "music_map_4", "music_events_1", "music_events_2", "music_shop",
                       "music_login", "music_activity", "music_main", "music_boss_1", "music_fight", "music_pk"});
    t.groups["equip"] = mp3({"coin", "egg", "get_card_1", "get_card_2", "get_card_3", "goods_appear", "goods",
                             "open_box", "pickup_1", "pickup_attack1", "pickup_blood", "pickup_coin",
                             "equip_strengthen", "get_card_5", "get_card_6", "get_card_1_one", "get_card_2_one",
                             "get_card_33_one", "get_card_4_one", "get_card_5_one"});
    t.groups["fight"] = mp3({"boss_angry", "boss_attack", "boss_die", "boss_enter", "boss_explosion", "boss_laser",
                             "boss_pinball", "boss_shotgun", "boss_track", "end_1", "end_2", "hit_1", "hit_2",
                             "hit_3", "hit_4", "hit_5", "hit_6", "hit_7", "hit_final", "hit_laser", "hit_wall",
                             "pk", "ready", "shoot_rotation", "boss_electric", "boss_bomb_throw", "boss_bomb"});
    t.groups["interface"] = mp3({"card_cross_finish", "card_cross", "card_evolution", "card_up_1", "card_up_2",
                                 "continue", "friend", "level_up", "logo", "menu_cancel", "menu_confirm",
                                 "menu_paper", "menue_score", "star", "menu_choose", "kiss", "good_luck",
                                 "get_diamonds", "card_up_ready"});
    t.groups["music"] = mp3({"music_activity", "music_boss_1", "music_events_1", "music_events_2", "music_fail",
                             "music_fight", "music_login", "music_main", "music_pk", "music_shop", "music_win",
                             "music_map_1", "music_map_2", "music_map_3", "music_map_4"});
    t.groups["skill"] = numbered("skill_team", 1, 6);
    t.groups["worldBoss"] = mp3({"music_boss_world", "boss_world_buff_1", "boss_world_buff_2", "hit_8",
                                 "world_boss_hit", "boss_world_fail", "boss_skill_flame", "boss_skill_frost",
                                 "boss_skill_storm"});
    return t;
}

MusicTable MusicTable::boot()
{
    // Replaces positions 1 and 2 of "interface", which are card_cross_finish and card_cross in the
    // full table. The plain indexing relies on that group having at least two names.
    MusicTable t = rebuilt();
    t.groups["interface"][0] = "rise_star.mp3";
    t.groups["interface"][1] = "rise_star.mp3";
    return t;
}

Win01bData Win01bData::firstDeclaration()
{
    Win01bData d;
    // An empty JSON array, which is not the same as a JSON null.
    d.lastServerIdTab = nlohmann::json::array();
    d.Music_Table = MusicTable::boot();
    return d;
}

Win01bData Win01bData::rebuilt()
{
    Win01bData d;
    // Unlike the first declaration, this sets the login flag and takes the table without the two
    // rise_star entries; fields not named here keep their declared defaults.
    d.isLogin = false;
    d.Music_Table = MusicTable::rebuilt();
    return d;
}

} // namespace app
