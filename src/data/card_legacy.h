#pragma once
// Older operations of the card module, kept for the first-generation growth screens. They read
// the older card record (`level`, `quality`, `maxLevel`, `strength`, `better` ...), which a card
// view does not carry; the earlier card manager that looked such records up by id is not part of
// this client, so they take the record itself.

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "data/repository.h"
#include "host/engine/sprite_frame.h"

namespace data {

// Every field is optional: a copy carries over what the source has, and absent stays absent.
struct OlderCardRecord {
    std::optional<long long> ID;
    std::optional<long long> UID;
    std::optional<long long> Id;
    std::optional<std::string> avatarPic;
    std::optional<double> Level;
    std::optional<double> level;
    std::optional<double> strength;
    std::optional<double> better;
    std::optional<double> Exp;
    std::optional<double> prof;
    std::optional<double> maxLevel;
    std::optional<double> quality;
    std::optional<std::string> Name;
    std::optional<double> maxExp;
    std::optional<double> HP;
    std::optional<double> Attack;
    std::optional<double> Speed;
    std::optional<double> hpZiZhi;
    std::optional<double> atkZiZhi;
    std::optional<double> defZiZhi;
    std::optional<double> hpTunShiZiZhi;
    std::optional<double> atkTunShiZiZhi;
    std::optional<double> defTunShiZiZhi;
    std::optional<bool> IsLocked;
    std::optional<bool> isSelected;
    std::optional<double> isCanAdvance;
    std::optional<long long> advanceID;
    std::optional<std::string> Picture;
    std::optional<double> MAXLv;
};

// Copies UID, Id, avatarPic, Level, strength, better, Exp, prof, maxLevel, quality, Name, maxExp,
// HP, Attack, Speed, the six aptitudes, IsLocked, isSelected, isCanAdvance, advanceID, Picture and
// MAXLv (the level-up and evolve screens hold a target and a preview card this way).
void copyCardData(OlderCardRecord& dst, const OlderCardRecord& src);
// {ID, avatarPic = pic, maxLevel = maxLvl, quality = star, Name = name, advanceID = advancedCode,
// prof = Family} of the Card row, or nothing.
std::optional<OlderCardRecord> getBaseCardDataWithDataId(const Repository& repository, long long code);
// Copies those seven fields.
void copyCardBaseData(OlderCardRecord& dst, const OlderCardRecord& src);
// The older army list this filter needs (`getCardUIDsInArmy`) is defined by no module: it fails,
// naming it, and leaves the list as it was.
std::optional<std::string> removeLockedAndArmyCardFromCommonCardDataTable(std::vector<OlderCardRecord>& list);

// (count, item code, quantity) of the older evolution cost by quality.
std::tuple<int, long long, int> getItemDataIdsAndQuantitysWithQuality(double quality);

// 1 when level + 1 passes the star count's cap, 2 at the row's maxLevel, else 0.
int isCanLevelup(const OlderCardRecord& card);
// 1 when the level is not the star count's cap, 2 at maxLevel, else 0.
int isCanAdvance(const OlderCardRecord& card);
// 1 when strength + 1 passes 120, 2 when it passes level + 20, else 0 with the room left.
std::pair<int, double> isCanStrength(const OlderCardRecord& card);
// 1 below quality 2, 2 when better + 1 passes 5 × 2^(quality − 2), else 0.
int isCanBetter(const OlderCardRecord& card);
// 0 when the star count of maxLevel is 2 to 4, else 1.
int isCanXiLian(const OlderCardRecord& card);

// Frames "8.PNG", "7.PNG", "5.PNG", "6.PNG", "9.PNG" of "Gui1.plist" for q 0 to 4, else "8.PNG".
std::string qualityFrameName(double quality);
host::SpriteFramePtr getQualitySpriteFrame(host::SpriteFrameCache& frames, double quality);

struct SkillCommonData {
    std::optional<long long> ID; // absent: the empty record of a missing row
    std::string Name;
    std::string Icon;
    std::string Note;
    double SkillType = 0;
    double SkillRound = 0;
};
SkillCommonData getSkillCommonDataWithDataID(const Repository& repository, long long id);
// Always the frame "GUIWindow07_55.png" of "GUIWindow07.plist".
host::SpriteFramePtr getSkillSpriteFrame(host::SpriteFrameCache& frames, long long id);
// Withdrawn: raises the error "弃用函数".
[[noreturn]] void getUI1SpriteFrame();

} // namespace data
