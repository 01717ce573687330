#pragma once
// Card views: a held card (or a card code that is not held) joined with its `Card` row, with the
// figures screens show. Built on demand; the caller owns the view and nothing is stored back.

#include <map>
#include <optional>
#include <string>

#include "data/player_store_records.h"
#include "data/record.h"
#include "data/repository.h"
#include "data/view_trace.h"

namespace data {

// floor(hp × 1.5 + attack + attack / 150 × speed + 0.5), in doubles in this order; held within
// ±2^53, 0 for a figure that is not a number.
long long cardPower(double hp, double attack, double speed);

struct CardView {
    long long UID = 0; // the held card's id, or the card code of a card that is not held
    long long Id = 0;  // card code; 0 for a card that is not held
    long long Level = 1;
    double Exp = 0;
    bool IsLocked = false;
    bool hsingFlag = false;
    bool FateFlag = false;
    long long soulLvl = 0;
    double HP = 0;
    double Attack = 0;
    double Speed = 0;
    // Absent for a card that is not held.
    std::optional<std::map<std::string, std::map<std::string, long long>>> equipMap;
    std::optional<std::map<std::string, long long>> rankMap;
    std::string Desc;
    std::optional<double> maxExp; // absent when the level has no CardExp row
    long long fc = 0;

    // From the Card row.
    std::string Name;
    double LevelStar = 0;
    std::string CardNote;
    std::string Icon;
    std::string Picture;
    std::string Model;
    double AttackType = 0;
    double AttributeType = 0;
    double Power = 0;
    double AttackAttribute = 0;
    double attributeKind = 0;
    double NowQuality = 0;
    double MaxStar = 0;
    double MinLv = 0;
    double MAXLv = 0;
    double StatsID = 0;
    long long ActiveSkillId = 0;
    long long PassiveSkillId = 0;
    long long LeadSkillCode = 0;
    double EvolveMoney = 0;
    double EvolveItemNum1 = 0;
    double EvolveItemNum2 = 0;
    double EvolveItemNum3 = 0;
    double EvolveItemNum4 = 0;
    long long FateACode = 0;
    long long FateBCode = 0;
    long long FateCCode = 0;
    long long FateDCode = 0;
    long long FateECode = 0;
    double adoAttack = 0;
    double adoHp = 0;
    double adoSpeed = 0;
    long long soulCode = 0;
    double clientadoSpeed = 0;
    double sellType = 0;
    long long AdvanceCardID = 0;
    double conExpPara = 0;
    double Money = 0;

    // Fixed values the older screens read.
    double AddedAttackPower = 0;
    double AddedHP = 0;
    double AddedLmpulse = 0;
    double AttackPower = 0;
    double CurrMaxExp = 0;
    double CurrMaxLv = 0;
    double Lmpulse = 0;
    double MaxHP = 0;
    bool IsInEquip = false;
    bool IsSelected = false;
};

// Figures that replace a not-held card's base ones (draw results, other players' cards).
struct CardOverrides {
    std::optional<long long> lvl;
    std::optional<double> attack;
    std::optional<double> hp;
    std::optional<double> speed;
    std::optional<long long> soulLvl;
};

// The star word of CardExp's columns ("one" for 1 ... "seven" for 7), or nothing.
std::optional<std::string> cardStarWord(double star);
// CardExp row of `level`, column star word + "StarLvlExp"; nothing when either is missing.
std::optional<double> cardLevelExp(const Repository& repository, double level, double star);

// The view of a held card (or of a line-up's card, with that line-up's figures).
std::optional<CardView> cardViewOf(const Repository& repository, const HeldCard& card, const ViewTrace& trace);

// The view of entry `uid` of a map of held cards; nothing (with a debug line naming the code when
// the row is missing) when there is no entry or no Card row.
std::optional<CardView> getCommonCardDataWithUId(const Repository& repository, long long uid,
                                                 const std::map<long long, HeldCard>& source, const ViewTrace& trace);
std::optional<CardView> getCommonCardDataWithUId(const Repository& repository, long long uid,
                                                 const std::map<long long, LineupCard>& source, const ViewTrace& trace);

// The view of a card that is not held; without overrides the base figures at level 1. `fc` is
// always that of the base figures.
std::optional<CardView> getShowDataWithUId(const Repository& repository, long long cardCode,
                                           const std::optional<CardOverrides>& overrides, const ViewTrace& trace);

// The first five digits of a card code: its family.
std::string cardFamily(long long cardCode);

} // namespace data
