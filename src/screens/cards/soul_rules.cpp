/*
 * Works out soul level-ups from the table rows of one soul code, without touching a screen or
 * keeping state. The preview gives the level, cost and gains, the check turns gathered facts into
 * one step, and the request carries the chosen ids. Preview and check both add the deputy's levels
 * plus one, so a change to that sum belongs in both.
 */
#include "screens/cards/soul_rules.h"

#include <algorithm>
#include <string>

#include "data/card_lists.h"

namespace cards {

long long soulLevelCap(const data::Repository& repository, double soulCode, double star)
{
    // The cap is a count of rows, not a level read from one: needStar values 1, 1, 2 and 3 with a
    // star of 2 give 3.
    const auto rows = data::soulLineRows(repository, soulCode);
    return std::count_if(rows.begin(), rows.end(),
                         [&](const data::Record* r) { return r->numberOr("needStar", 0) <= star; });
}

SoulPreview soulPreview(const data::Repository& repository, double soulCode, long long mainSoul, long long cap,
                        const SoulDeputy& deputy)
{
    SoulPreview p;
    const long long passed = deputy.item ? 0 : deputy.soulLvl;
    const long long base = deputy.item ? mainSoul : std::max(mainSoul, deputy.soulLvl);
    // With main 3, a card deputy at 2 and cap 10 the level is 6, the credit is row 3's money and
    // the gains add rows 4 to 6. A soul item gives level 4.
    p.level = std::min(cap, mainSoul + passed + 1);
    for (const data::Record* row : data::soulLineRows(repository, soulCode)) {
        const auto level = static_cast<long long>(row->numberOr("level", 0));
        if (level == p.level) {
            p.price = row->numberOr("needMoney", 0);
        }
        if (level == base) {
            p.credit = row->numberOr("needMoney", 0);
        }
        if (level > mainSoul && level <= p.level) {
            p.hp += row->numberOr("addHp", 0);
            p.attack += row->numberOr("addAtt", 0);
            p.speed += row->numberOr("addSpd", 0);
        }
    }
    // A credit above the price makes the step free, never negative.
    p.needMoney = std::max(0.0, p.price - p.credit);
    return p;
}

std::vector<SoulSkill> soulSkills(const data::Repository& repository, double soulCode)
{
    std::vector<SoulSkill> out;
    for (const data::Record* row : data::soulLineRows(repository, soulCode)) {
        const auto skill = static_cast<long long>(row->numberOr("soulskill", 0));
        if (skill != 0) {
            out.push_back({skill, static_cast<long long>(row->numberOr("level", 0))});
        }
    }
    return out;
}

SoulStep soulCheck(const SoulCheckInput& in)
{
    if (!in.hasMain) {
        return SoulStep::kNoMain;
    }
    if (!in.deputy) {
        return SoulStep::kNoDeputy;
    }
    if (in.money < in.needMoney) {
        return SoulStep::kNoMoney;
    }
    // A soul item leaves star and level empty, which skips both comparisons.
    if (in.deputyStar && *in.deputyStar > in.mainStar) {
        return SoulStep::kStarTooHigh;
    }
    if (in.deputyLevel && *in.deputyLevel > in.mainLevel) {
        return SoulStep::kLevelTooHigh;
    }
    if (in.mainSoul >= in.cap) {
        return SoulStep::kAtCap;
    }
    const long long passed = in.deputy->item ? 0 : in.deputy->soulLvl;
    // Main 3 plus 2 passed plus 1 is 6, so a cap of 5 asks first and a cap of 6 sends.
    if (in.mainSoul + passed + 1 > in.cap) {
        return SoulStep::kConfirmOverCap;
    }
    return SoulStep::kSend;
}

app::GameCall UpShiftCard::call() const
{
    // The ids go quoted, as the game writes them, from whole numbers only.
    return app::GameCall::of("Card", "upShift",
                             app::Params()
                                 .text("cardIdList", std::to_string(deputyId))
                                 .text("masterCardId", std::to_string(masterCardId))
                                 .number("flag", item ? 1LL : 0LL));
}

} // namespace cards
