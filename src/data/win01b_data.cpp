/*
 * Supplies the fixed colours and sound lists, and builds the two starting states of the player
 * store. A sound is found by group name, then by a position counted from 1, and can then be joined
 * to the music folder; a miss at any step gives an empty optional. The boot sound table is derived
 * from the rebuilt one, so an edit to the rebuilt lists reaches both, except for the two names
 * that boot replaces. Because sounds are picked by position, the order within a list matters as
 * much as the names.
 */
#include "data/win01b_data.h"

#include <initializer_list>

namespace data {

namespace {

// Entry 0 belongs to index 1. Indexes 1 and 2 share one grey, so the two cannot be told apart by
// colour.
constexpr std::array<host::Color3B, 7> kQualityColors = {{
    {218, 218, 218},
    {218, 218, 218},
    {80, 216, 50},
    {82, 139, 255},
    {190, 60, 240},
    {236, 125, 22},
    {255, 0, 0},
}};

// Adds the extension to each name, so the lists below hold bare names: "coin" becomes "coin.mp3".
std::vector<std::string> mp3(std::initializer_list<const char*> names)
{
    std::vector<std::string> out;
    out.reserve(names.size());
    for (const char* n : names) {
        out.push_back(std::string(n) + ".mp3");
    }
    return out;
}

} // namespace

std::optional<host::Color3B> qualityColor(int index)
{
    // The range is tested before the subtraction and the cast, because 0 or a negative index would
    // otherwise wrap to a huge unsigned value. Index 7 reads the last entry.
    if (index < 1 || index > static_cast<int>(kQualityColors.size())) {
        return std::nullopt;
    }
    return kQualityColors[static_cast<std::size_t>(index - 1)];
}

std::optional<host::Color3B> gameColor(int index)
{
    if (index != 1) {
        return std::nullopt;
    }
    return host::Color3B{255, 192, 0};
}

// Names are matched exactly, case included, and `positions` has no name here. The pointer leads
// into this table, so it is valid only as long as the table itself.
const std::vector<std::string>* MusicTable::group(std::string_view name) const
{
    if (name == "equip") {
        return &equip;
    }
    if (name == "fight") {
        return &fight;
    }
    if (name == "interface") {
        return &interface;
    }
    if (name == "music") {
        return &music;
    }
    if (name == "skill") {
        return &skill;
    }
    if (name == "worldBoss") {
        return &worldBoss;
    }
    return nullptr;
}

std::optional<std::string> MusicTable::at(std::string_view groupName, std::size_t position) const
{
    const auto* g = group(groupName);
    // Position 0 must be refused here, since `position - 1` is unsigned and would wrap. The null
    // test comes first because the size is read through the pointer.
    if (g == nullptr || position < 1 || position > g->size()) {
        return std::nullopt;
    }
    return (*g)[position - 1];
}

std::optional<std::string> MusicTable::path(std::string_view groupName, std::size_t position) const
{
    auto name = at(groupName, position);
    if (!name) {
        return std::nullopt;
    }
    // For example, group "music" at position 8 gives "music/music_main.mp3".
    return std::string(MUSIC_SOURCE_PATH) + *name;
}

MusicTable MusicTable::rebuilt()
{
    MusicTable t;
    t.positions = mp3({"relly",          "music_win",      "fail",           "end_1",       "continue",
                       "end_2",          "level_up",       "music_map_1",    "music_map_2", "music_map_3",
                       "music_map_4",    "music_events_1", "music_events_2", "music_shop",  "music_login",
                       "music_activity", "music_main",     "music_boss_1",   "music_fight", "music_pk"});
    t.equip = mp3({"coin",
                   "egg",
                   "get_card_1",
                   "get_card_2",
                   "get_card_3",
                   "goods_appear",
                   "goods",
                   "open_box",
                   "pickup_1",
                   "pickup_attack1",
                   "pickup_blood",
                   "pickup_coin",
                   "equip_strengthen",
                   "get_card_5",
                   "get_card_6",
                   "get_card_1_one",
                   "get_card_2_one",
                   "get_card_33_one",
                   "get_card_4_one",
                   "get_card_5_one"});
    t.fight = mp3({"boss_angry",    "boss_attack",     "boss_die",   "boss_enter", "boss_explosion", "boss_laser",
                   "boss_pinball",  "boss_shotgun",    "boss_track", "end_1",      "end_2",          "hit_1",
                   "hit_2",         "hit_3",           "hit_4",      "hit_5",      "hit_6",          "hit_7",
                   "hit_final",     "hit_laser",       "hit_wall",   "pk",         "ready",          "shoot_rotation",
                   "boss_electric", "boss_bomb_throw", "boss_bomb"});
    // Positions 10 and 11 are the cancel and confirm sounds. A name inserted before them would
    // shift both, so a new name belongs at the end.
    t.interface = mp3({"card_cross_finish", "card_cross", "card_evolution", "card_up_1", "card_up_2", "continue",
                       "friend", "level_up", "logo", "menu_cancel", "menu_confirm", "menu_paper", "menue_score", "star",
                       "menu_choose", "kiss", "good_luck", "get_diamonds", "card_up_ready"});
    t.music = mp3({"music_activity", "music_boss_1", "music_events_1", "music_events_2", "music_fail", "music_fight",
                   "music_login", "music_main", "music_pk", "music_shop", "music_win", "music_map_1", "music_map_2",
                   "music_map_3", "music_map_4"});
    t.skill = mp3({"skill_team1", "skill_team2", "skill_team3", "skill_team4", "skill_team5", "skill_team6"});
    t.worldBoss = mp3({"music_boss_world", "boss_world_buff_1", "boss_world_buff_2", "hit_8", "world_boss_hit",
                       "boss_world_fail", "boss_skill_flame", "boss_skill_frost", "boss_skill_storm"});
    return t;
}

MusicTable MusicTable::boot()
{
    MusicTable t = rebuilt();
    // Indexes 0 and 1 are positions 1 and 2. The extension is written out because these names do
    // not pass through mp3().
    t.interface[0] = "rise_star.mp3";
    t.interface[1] = "rise_star.mp3";
    return t;
}

Win01bData Win01bData::firstDeclaration()
{
    // The first declaration is exactly the set of member initializers in the struct, so changing a
    // default there changes this state too.
    return Win01bData{};
}

Win01bData Win01bData::rebuilt()
{
    // Starts from the defaults and changes three fields, so a field newly added to the struct is
    // also reset at logout without an edit here.
    Win01bData d;
    d.isLogin = false;
    // Absent is a different state from the empty list of the first declaration, so readers must
    // test the optional before using the list.
    d.lastServerIdTab.reset();
    d.Music_Table = MusicTable::rebuilt();
    return d;
}

void dofilewin01b(Win01bData& store)
{
    // The whole store is assigned, so player records, roles and the kept channel login are all
    // dropped. Pointers to records held in the old store must not be used afterwards.
    store = Win01bData::rebuilt();
}

} // namespace data
