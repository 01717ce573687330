/*
 * Compile-time name lists for the world map scene, its four areas, the star popup and the elite
 * icon. They hold names only, no behaviour, and the area lists are gathered in `kAreaMembers` so
 * that a caller can pick one by area. In an area list the chapter members are numbered from 1 up
 * to that area's chapter count.
 */
#pragma once
// The layout members the world map's code asks for, by layout (the layout sweep checks them).

#include <span>
#include <string_view>

namespace app {

// The normal and elite modes each have a face and a title here, while the count box, count label
// and buy button exist for elite alone.
inline constexpr std::string_view kMapSceneMembers[] = {
    "topBar",     "topMenu",       "mapHolder",       "modeSwitch",     "normalFace", "eliteFace",  "normalTitle",
    "eliteTitle", "eliteCountBox", "eliteCountLabel", "eliteBuyButton", "powerBar",   "powerLabel", "powerMenu",
};
// Ten general members, then seven for each of the seven chapters: 10 + 7 * 7 = 59 names. As the
// first area it has no `previousArea`.
inline constexpr std::string_view kArea1Members[] = {
    "chapterOverlay",   "chapterMenu",      "nextArea",         "pathHolder",       "titleHolder",
    "background1",      "background2",      "background3",      "background4",      "background5",
    "chapterName1",     "chapterName2",     "chapterName3",     "chapterName4",     "chapterName5",
    "chapterName6",     "chapterName7",     "chapterProgress1", "chapterProgress2", "chapterProgress3",
    "chapterProgress4", "chapterProgress5", "chapterProgress6", "chapterProgress7", "chapterButton1",
    "chapterButton2",   "chapterButton3",   "chapterButton4",   "chapterButton5",   "chapterButton6",
    "chapterButton7",   "landmark1",        "landmark2",        "landmark3",        "landmark4",
    "landmark5",        "landmark6",        "landmark7",        "chestGroup1",      "chestGroup2",
    "chestGroup3",      "chestGroup4",      "chestGroup5",      "chestGroup6",      "chestGroup7",
    "chest1",           "chest2",           "chest3",           "chest4",           "chest5",
    "chest6",           "chest7",           "chestGlow1",       "chestGlow2",       "chestGlow3",
    "chestGlow4",       "chestGlow5",       "chestGlow6",       "chestGlow7",
};
// Ten general members, `previousArea`, and seven for each of five chapters: 46 names. Area 4
// refers to this same array, so an edit here changes both areas.
inline constexpr std::string_view kArea2Members[] = {
    "chapterOverlay",   "chapterMenu",      "nextArea",         "pathHolder",       "titleHolder",
    "background1",      "background2",      "background3",      "background4",      "background5",
    "previousArea",     "chapterName1",     "chapterName2",     "chapterName3",     "chapterName4",
    "chapterName5",     "chapterProgress1", "chapterProgress2", "chapterProgress3", "chapterProgress4",
    "chapterProgress5", "chapterButton1",   "chapterButton2",   "chapterButton3",   "chapterButton4",
    "chapterButton5",   "landmark1",        "landmark2",        "landmark3",        "landmark4",
    "landmark5",        "chestGroup1",      "chestGroup2",      "chestGroup3",      "chestGroup4",
    "chestGroup5",      "chest1",           "chest2",           "chest3",           "chest4",
    "chest5",           "chestGlow1",       "chestGlow2",       "chestGlow3",       "chestGlow4",
    "chestGlow5",
};
// The same pattern with six chapters: 11 + 7 * 6 = 53 names. A further chapter would need all
// seven of its members added, from name to chest glow.
inline constexpr std::string_view kArea3Members[] = {
    "chapterOverlay",   "chapterMenu",      "nextArea",         "pathHolder",       "titleHolder",
    "background1",      "background2",      "background3",      "background4",      "background5",
    "previousArea",     "chapterName1",     "chapterName2",     "chapterName3",     "chapterName4",
    "chapterName5",     "chapterName6",     "chapterProgress1", "chapterProgress2", "chapterProgress3",
    "chapterProgress4", "chapterProgress5", "chapterProgress6", "chapterButton1",   "chapterButton2",
    "chapterButton3",   "chapterButton4",   "chapterButton5",   "chapterButton6",   "landmark1",
    "landmark2",        "landmark3",        "landmark4",        "landmark5",        "landmark6",
    "chestGroup1",      "chestGroup2",      "chestGroup3",      "chestGroup4",      "chestGroup5",
    "chestGroup6",      "chest1",           "chest2",           "chest3",           "chest4",
    "chest5",           "chest6",           "chestGlow1",       "chestGlow2",       "chestGlow3",
    "chestGlow4",       "chestGlow5",       "chestGlow6",
};
// Area 4 has five chapters as area 2 does, with the same members.
inline constexpr auto& kArea4Members = kArea2Members;
// Area n sits at index n - 1, so the order matters. A span carries its own length, which lets
// lists of 59, 46 and 53 names share one table; it points at the array and copies nothing.
inline constexpr std::span<const std::string_view> kAreaMembers[] = {kArea1Members, kArea2Members, kArea3Members,
                                                                     kArea4Members};
// Three claims, each with a claimed and an unclaimed mark, and a grid of three by three slots:
// `slot2_3` is the third slot of the second group.
inline constexpr std::string_view kStarPopupMembers[] = {
    "starLabel",      "claim1",         "claim2",         "claim3",  "claimedMark1", "claimedMark2", "claimedMark3",
    "unclaimedMark1", "unclaimedMark2", "unclaimedMark3", "slot1_1", "slot1_2",      "slot1_3",      "slot2_1",
    "slot2_2",        "slot2_3",        "slot3_1",        "slot3_2", "slot3_3",
};
// Only the stars are numbered, so the list describes a single icon and holds for each icon built
// from the layout.
inline constexpr std::string_view kEliteIconMembers[] = {
    "highlight", "base",  "badgeGroup", "badgeIcon", "lockLabel",  "countLabel", "nameLabel",
    "starGroup", "star1", "star2",      "star3",     "iconButton", "iconMenu",
};

} // namespace app
