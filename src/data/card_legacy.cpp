/*
 * Copies and fills older card records that the caller owns, and tests whether such a card can
 * still grow. The growth tests answer with a code, 0 for allowed and another number for the rule
 * that stops it, and most take their limit from the star count through card_levels. The remaining
 * functions look up sprite frames and skill rows.
 */
#include "data/card_legacy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "data/card_levels.h"
#include "host/util/portable_math.h"

namespace data {

// `ID` and the lower-case `level` keep the values dst had. For the copied fields, one that is
// absent in src is cleared in dst.
void copyCardData(OlderCardRecord& dst, const OlderCardRecord& src)
{
    dst.UID = src.UID;
    dst.Id = src.Id;
    dst.avatarPic = src.avatarPic;
    dst.Level = src.Level;
    dst.strength = src.strength;
    dst.better = src.better;
    dst.Exp = src.Exp;
    dst.prof = src.prof;
    dst.maxLevel = src.maxLevel;
    dst.quality = src.quality;
    dst.Name = src.Name;
    dst.maxExp = src.maxExp;
    dst.HP = src.HP;
    dst.Attack = src.Attack;
    dst.Speed = src.Speed;
    dst.hpZiZhi = src.hpZiZhi;
    dst.atkZiZhi = src.atkZiZhi;
    dst.defZiZhi = src.defZiZhi;
    dst.hpTunShiZiZhi = src.hpTunShiZiZhi;
    dst.atkTunShiZiZhi = src.atkTunShiZiZhi;
    dst.defTunShiZiZhi = src.defTunShiZiZhi;
    dst.IsLocked = src.IsLocked;
    dst.isSelected = src.isSelected;
    dst.isCanAdvance = src.isCanAdvance;
    dst.advanceID = src.advanceID;
    dst.Picture = src.Picture;
    dst.MAXLv = src.MAXLv;
}

std::optional<OlderCardRecord> getBaseCardDataWithDataId(const Repository& repository, long long code)
{
    const Record* row = repository.find("Card", static_cast<double>(code));
    if (row == nullptr) {
        return std::nullopt;
    }
    OlderCardRecord r;
    // Only the seven base fields are filled. `level`, `strength` and `better` stay absent, and the
    // growth tests below read them as 0.
    r.ID = code;
    r.avatarPic = row->textOr("pic", "");
    r.maxLevel = row->optionalNumber("maxLvl");
    r.quality = row->optionalNumber("star");
    r.Name = row->textOr("name", "");
    if (const auto next = row->optionalNumber("advancedCode")) {
        r.advanceID = static_cast<long long>(*next);
    }
    r.prof = row->optionalNumber("Family");
    return r;
}

// Everything outside the seven fields, such as level and exp, stays as dst had it.
void copyCardBaseData(OlderCardRecord& dst, const OlderCardRecord& src)
{
    dst.ID = src.ID;
    dst.avatarPic = src.avatarPic;
    dst.maxLevel = src.maxLevel;
    dst.quality = src.quality;
    dst.Name = src.Name;
    dst.advanceID = src.advanceID;
    dst.prof = src.prof;
}

std::optional<std::string> removeLockedAndArmyCardFromCommonCardDataTable(std::vector<OlderCardRecord>&)
{
    return "getCardUIDsInArmy: no module defines the older army list";
}

std::tuple<int, long long, int> getItemDataIdsAndQuantitysWithQuality(double quality)
{
    constexpr long long kItem = 107210001;
    // The range lets fractions such as 1.5 through, while 3 must match exactly. Any other quality,
    // NaN included, costs nothing.
    if (quality >= 0 && quality <= 2) {
        return {3, kItem, 1};
    }
    if (quality == 3) {
        return {3, kItem, 2};
    }
    return {0, kItem, 0};
}

int isCanLevelup(const OlderCardRecord& card)
{
    const double level = card.level.value_or(0);
    // The star cap is tested first, so a card at both caps gives 1, not 2. At quality 2 the cap is
    // 60: level 59 passes this test and level 60 does not.
    if (level + 1 > getCurrMaxLevel(card.quality.value_or(0))) {
        return 1;
    }
    return card.maxLevel && level == *card.maxLevel ? 2 : 0;
}

int isCanAdvance(const OlderCardRecord& card)
{
    const double level = card.level.value_or(0);
    // Evolving needs the level to equal the star cap exactly, so at quality 2 only level 60 gets
    // past this line. An absent maxLevel never gives 2.
    if (level != getCurrMaxLevel(card.quality.value_or(0))) {
        return 1;
    }
    return card.maxLevel && level == *card.maxLevel ? 2 : 0;
}

std::pair<int, double> isCanStrength(const OlderCardRecord& card)
{
    constexpr double kCap = 120;
    const double strength = card.strength.value_or(0);
    const double levelCap = card.level.value_or(0) + 20;
    if (strength + 1 > kCap) {
        return {1, 0};
    }
    if (strength + 1 > levelCap) {
        return {2, 0};
    }
    // The two tests above leave room for at least one more step. Level 30 limits strength to 50,
    // so strength 45 returns 5; from level 100 on, the fixed 120 is the limit.
    return {0, std::min(kCap, levelCap) - strength};
}

int isCanBetter(const OlderCardRecord& card)
{
    const double quality = card.quality.value_or(0);
    if (quality < 2) {
        return 1;
    }
    // The limit doubles with each quality: 5 at quality 2, 10 at 3 and 20 at 4. A `better` of 5 at
    // quality 2 therefore gives 2.
    return card.better.value_or(0) + 1 > 5 * host::math::pow(2.0, quality - 2) ? 2 : 0;
}

int isCanXiLian(const OlderCardRecord& card)
{
    const double stars = getCurrMaxQuality(card.maxLevel.value_or(0));
    // These bounds match a maxLevel from 60 to 100. An absent maxLevel counts as 0, which makes
    // the star count -1 and the answer 1.
    return stars >= 2 && stars <= 4 ? 0 : 1;
}

std::string qualityFrameName(double quality)
{
    static constexpr std::array<const char*, 5> kFrames = {"8.PNG", "7.PNG", "5.PNG", "6.PNG", "9.PNG"};
    // The value must be whole and in range before it becomes an index; 2.5 and NaN take the
    // default frame.
    if (quality >= 0 && quality <= 4 && std::trunc(quality) == quality) {
        return kFrames[static_cast<std::size_t>(quality)];
    }
    return "8.PNG";
}

host::SpriteFramePtr getQualitySpriteFrame(host::SpriteFrameCache& frames, double quality)
{
    // The sheet has to be in the cache before a frame can be found by name.
    frames.addSpriteFramesWithFile("Gui1.plist");
    return frames.spriteFrameByName(qualityFrameName(quality));
}

SkillCommonData getSkillCommonDataWithDataID(const Repository& repository, long long id)
{
    SkillCommonData out;
    const Record* row = repository.find("Skill", static_cast<double>(id));
    if (row == nullptr) {
        return out;
    }
    out.ID = id;
    out.Name = row->textOr("Name", "");
    out.Icon = row->textOr("Icon", "");
    out.Note = row->textOr("Note", "");
    out.SkillType = row->numberOr("SkillType", 0);
    out.SkillRound = row->numberOr("SkillRound", 0);
    return out;
}

host::SpriteFramePtr getSkillSpriteFrame(host::SpriteFrameCache& frames, long long)
{
    frames.addSpriteFramesWithFile("GUIWindow07.plist");
    return frames.spriteFrameByName("GUIWindow07_55.png");
}

void getUI1SpriteFrame()
{
    throw std::runtime_error("弃用函数");
}

} // namespace data
