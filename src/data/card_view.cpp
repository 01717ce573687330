/*
 * Builds card views by copying the Card row's columns first and then adding the figures of one
 * particular card. Held cards and line-up cards go through one join, which takes level, figures
 * and equipment from the held record; a card that is not held starts from the row's base figures,
 * which optional overrides then replace. Both paths work out the power figure and the experience
 * limit here, and both yield nothing, after a trace line, when the code has no Card row.
 */
#include "data/card_view.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/win01b_data_utils.h"

namespace data {

namespace {

// Codes are read as doubles and cut to whole numbers; a row without the column gives 0, which
// cannot be told from a stored 0.
long long codeOf(const Record& row, std::string_view column)
{
    return static_cast<long long>(row.numberOr(column, 0));
}

// The fields both kinds of view copy from the Card row.
CardView fromRow(const Record& row)
{
    CardView v;
    v.Name = row.textOr("name", "");
    v.LevelStar = row.numberOr("levelstar", 0);
    v.CardNote = row.textOr("CardNote", "");
    v.Icon = row.textOr("icon", "");
    v.Picture = row.textOr("pic", "");
    v.Model = row.textOr("model", "");
    v.AttackType = row.numberOr("attackType", 0);
    // Both fields carry the attackType column; the attributeKind column has its own field below.
    v.AttributeType = v.AttackType;
    v.Power = row.numberOr("Power", 0);
    v.AttackAttribute = row.numberOr("attackNature", 0);
    v.attributeKind = row.numberOr("attributeKind", 0);
    v.NowQuality = row.numberOr("star", 0);
    v.MaxStar = row.numberOr("maxStar", 0);
    v.MinLv = row.numberOr("minLvl", 0);
    v.MAXLv = row.numberOr("maxLvl", 0);
    v.StatsID = row.numberOr("StatsID", 0);
    v.ActiveSkillId = codeOf(row, "activeSkillCode");
    v.PassiveSkillId = codeOf(row, "passiveSkillCode");
    v.LeadSkillCode = codeOf(row, "leadSkillCode");
    v.EvolveMoney = row.numberOr("evolveMoney", 0);
    v.EvolveItemNum1 = row.numberOr("evolveItemNum1", 0);
    v.EvolveItemNum2 = row.numberOr("evolveItemNum2", 0);
    v.EvolveItemNum3 = row.numberOr("evolveItemNum3", 0);
    v.EvolveItemNum4 = row.numberOr("evolveItemNum4", 0);
    v.FateACode = codeOf(row, "fateACode");
    v.FateBCode = codeOf(row, "fateBCode");
    v.FateCCode = codeOf(row, "fateCCode");
    v.FateDCode = codeOf(row, "fateDCode");
    v.FateECode = codeOf(row, "fateECode");
    // Numbers that the file may hold as text.
    v.adoAttack = row.numberOr("adoAttack", 0);
    v.adoHp = row.numberOr("adoHp", 0);
    v.adoSpeed = row.numberOr("adoSpeed", 0);
    v.soulCode = codeOf(row, "soulCode");
    v.clientadoSpeed = row.numberOr("clientadoSpeed", 0);
    v.sellType = row.numberOr("sellType", 0);
    v.AdvanceCardID = codeOf(row, "advancedCode");
    v.conExpPara = row.numberOr("conExpPara", 0);
    v.Money = row.numberOr("sellPrice", 0);
    return v;
}

// One lookup serves both map types, so the mapped type must be usable as a HeldCard for the call
// to cardViewOf. An unknown uid yields nothing without a trace line, while a known one whose code
// has no Card row does write one.
template <class Card>
std::optional<CardView> fromSource(const Repository& repository, long long uid, const std::map<long long, Card>& source,
                                   const ViewTrace& trace)
{
    const auto it = source.find(uid);
    if (it == source.end()) {
        return std::nullopt;
    }
    return cardViewOf(repository, it->second, trace);
}

} // namespace

long long cardPower(double hp, double attack, double speed)
{
    // A reply's figures are outside input: a huge or non-number one gives the nearest figure that
    // still counts exactly, never an undefined conversion.
    constexpr double kMaxExact = 9007199254740992.0; // 2^53
    // Adding 0.5 before the floor rounds halves up: hp 101, attack 150 and speed 10 give 151.5 +
    // 150 + 10 = 311.5, which becomes 312.
    const double power = std::floor(hp * 1.5 + attack + attack / 150 * speed + 0.5);
    // The clamp does not catch a NaN, since comparisons with it are false, so this test has to
    // come before the clamp and the cast. Infinities are left to the clamp.
    if (std::isnan(power)) {
        return 0;
    }
    return static_cast<long long>(std::clamp(power, -kMaxExact, kMaxExact));
}

std::optional<std::string> cardStarWord(double star)
{
    static constexpr std::array<const char*, 7> kWords = {"one", "two", "three", "four", "five", "six", "seven"};
    // These tests guard the array index: 3 picks index 2, while 0, 8 and 2.5 give nothing. A NaN
    // passes the first two comparisons and is stopped by the last, as it never equals itself.
    if (star < 1 || star > 7 || std::trunc(star) != star) {
        return std::nullopt;
    }
    return kWords[static_cast<std::size_t>(star) - 1];
}

// Level 10 at star 3 reads the column threeStarLvlExp of the CardExp row for level 10. A row that
// lacks the column gives nothing rather than 0.
std::optional<double> cardLevelExp(const Repository& repository, double level, double star)
{
    const auto word = cardStarWord(star);
    const Record* row = repository.find("CardExp", level);
    if (!word || row == nullptr) {
        return std::nullopt;
    }
    return row->optionalNumber(*word + "StarLvlExp");
}

std::optional<CardView> cardViewOf(const Repository& repository, const HeldCard& card, const ViewTrace& trace)
{
    const Record* row = repository.find("Card", static_cast<double>(card.cardCode));
    if (row == nullptr) {
        trace("card view: no Card row for code " + std::to_string(card.cardCode));
        return std::nullopt;
    }
    // The row's fields go in first because the star they bring, NowQuality, picks the experience
    // column further down.
    CardView v = fromRow(*row);
    v.UID = card.id;
    v.Id = card.cardCode;
    v.Level = card.lvl;
    v.Exp = static_cast<double>(card.exp);
    v.IsLocked = card.IsLocked;
    v.hsingFlag = card.hsingFlag;
    v.FateFlag = card.fateFlag;
    v.soulLvl = card.soulLvl;
    v.HP = card.hp;
    v.Attack = card.attack;
    v.Speed = card.speed;
    v.equipMap = card.equipMap;
    v.rankMap = card.rankMap;
    v.Desc = getCardDesc(repository, *row);
    v.maxExp = cardLevelExp(repository, static_cast<double>(card.lvl), v.NowQuality);
    v.fc = cardPower(card.hp, card.attack, card.speed);
    return v;
}

std::optional<CardView> getCommonCardDataWithUId(const Repository& repository, long long uid,
                                                 const std::map<long long, HeldCard>& source, const ViewTrace& trace)
{
    return fromSource(repository, uid, source, trace);
}

std::optional<CardView> getCommonCardDataWithUId(const Repository& repository, long long uid,
                                                 const std::map<long long, LineupCard>& source, const ViewTrace& trace)
{
    return fromSource(repository, uid, source, trace);
}

std::optional<CardView> getShowDataWithUId(const Repository& repository, long long cardCode,
                                           const std::optional<CardOverrides>& overrides, const ViewTrace& trace)
{
    const Record* row = repository.find("Card", static_cast<double>(cardCode));
    if (row == nullptr) {
        trace("card view: no Card row for code " + std::to_string(cardCode));
        return std::nullopt;
    }
    CardView v = fromRow(*row);
    v.UID = cardCode;
    v.Id = 0;
    const double baseHp = row->numberOr("baseHp", 0);
    const double baseAttack = row->numberOr("baseAttack", 0);
    const double baseSpeed = row->numberOr("baseSpeed", 0);
    v.HP = baseHp;
    v.Attack = baseAttack;
    v.Speed = baseSpeed;
    // This is worked out before the overrides are applied, so a level override of 20 leaves maxExp
    // at its level 1 value.
    v.maxExp = cardLevelExp(repository, 1, v.NowQuality);
    v.fc = cardPower(baseHp, baseAttack, baseSpeed);
    if (overrides) {
        // An override that is not set keeps the figure already in the view, so a caller may
        // replace the attack alone and leave the base HP.
        v.Level = overrides->lvl.value_or(v.Level);
        v.Attack = overrides->attack.value_or(v.Attack);
        v.HP = overrides->hp.value_or(v.HP);
        v.Speed = overrides->speed.value_or(v.Speed);
        v.soulLvl = overrides->soulLvl.value_or(v.soulLvl);
    }
    return v;
}

// 4022301 and 4022302 both give 40223 and so share a family. A code with fewer than five digits
// comes back whole.
std::string cardFamily(long long cardCode)
{
    return std::to_string(cardCode).substr(0, 5);
}

} // namespace data
