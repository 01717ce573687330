/*
 * Holds the card list's rules apart from any drawing: the table of modes, sort orders, the
 * material choice, experience previews, the level bar's animation plan, evolution checks and sale
 * sums. Data comes in through the arguments and results go back as values, apart from the sorts,
 * toggle and positionsOf, which change what they are given. The sorts share compareBy, so a list
 * of records and a list of plain cards come out in the same order. Choices are kept by held id and
 * turned into row positions counted from 1, which must be worked out again after each sort.
 */
#include "screens/cards/card_list_rules.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "data/card_growth.h"

namespace cards {

namespace {

using M = Gui13Model;
using F = ListFilter;

// clang-format off
const std::vector<ModeRow> kModes = {
    {M::kNormal, "kNormal", false, F::All, std::nullopt, 5, 223, 140, "", true},
    {M::kLevelUpCardSelect, "kLevelUpCardSelect", false, F::None, std::nullopt, 0, 223, 140, "font_399.png", true},
    {M::kLevelUpMaterialsSelect, "kLevelUpMaterialsSelect", false, F::None, std::nullopt, 0, 223, 140, "", true},
    {M::kAdvanceMaterialsSelect, "kAdvanceMaterialsSelect", false, F::None, std::nullopt, 0, 223, 140, "", true},
    {M::kCardList, "kCardList", false, F::All, std::nullopt, 0, 303, 60, "font_705.png", true},
    {M::kCardlevelup, "kCardlevelup", true, F::LevelUpTargets, 9, 0, 303, 60, "font_399.png", false},
    {M::kCardwujiangxuanze, "kCardwujiangxuanze", true, F::All, 10, 10, 223, 140, "font_399.png", true},
    {M::jinhuacard, "jinhuacard", true, F::Evolvable, 7, 0, 303, 60, "font_399.png", false},
    {M::kCardsell, "kCardsell", false, F::Sellable, std::nullopt, 10, 223, 140, "", true},
    {M::kCardyuanfen, "kCardyuanfen", true, F::FateCandidates, std::nullopt, 0, 290, 60, "font_399.png", true},
    {M::kCardlinghun, "kCardlinghun", true, F::Soul, 8, 0, 303, 60, "font_399.png", false},
    {M::kCardlinghunSelect, "kCardlinghunSelect", true, F::SoulMaterials, std::nullopt, 0, 303, 60, "font_399.png", true},
    {M::kCardPieceList, "kCardPieceList", false, F::Pieces, std::nullopt, 0, 303, 60, "font_773.png", false},
};
// clang-format on

long long heldId(const ListRecord& r)
{
    // Cards and soul items keep their id in different fields. Anything that is not a card is read
    // as a SoulItemEntry, and std::get throws if it is neither.
    if (const auto* c = cardOf(r)) {
        return c->UID;
    }
    return std::get<data::SoulItemEntry>(r).id;
}

// Strictly below: a card at level 40 of 40 is not counted. The cast is there because MAXLv is a
// floating-point value.
bool belowCap(const data::CardView& c)
{
    return static_cast<double>(c.Level) < c.MAXLv;
}

// -1 when a comes first, 1 when b comes first, 0 when equal on the key's criteria.
template <class T>
int desc(T a, T b)
{
    return a > b ? -1 : (a < b ? 1 : 0);
}
// Turns the sign of desc around: asc(3, 5) is -desc(3, 5), which is -1, so the smaller value comes
// first.
template <class T>
int asc(T a, T b)
{
    return -desc(a, b);
}
int firstTrue(bool a, bool b)
{
    return a == b ? 0 : (a ? -1 : 1);
}

// Compares by a chain of criteria in which the first non-zero result decides. With key 3, two
// cards of quality 4 at levels 10 and 12 tie on quality, then desc(10, 12) gives 1 and the second
// card leads. Later criteria are still evaluated but can no longer change c.
int compareBy(int key, const data::CardView& a, const data::CardView& b)
{
    int c = 0;
    const auto then = [&c](int next) {
        if (c == 0) {
            c = next;
        }
    };
    switch (key) {
    case 2:
        then(asc(a.AttackAttribute, b.AttackAttribute));
        then(desc(a.Level, b.Level));
        break;
    case 3:
        then(desc(a.NowQuality, b.NowQuality));
        then(desc(a.Level, b.Level));
        break;
    case 4:
        then(desc(a.HP, b.HP));
        then(desc(a.NowQuality, b.NowQuality));
        break;
    case 5:
        then(desc(a.Attack, b.Attack));
        then(desc(a.NowQuality, b.NowQuality));
        break;
    case 6:
        then(desc(a.Speed, b.Speed));
        then(desc(a.NowQuality, b.NowQuality));
        break;
    case 7:
        then(firstTrue(a.hsingFlag, b.hsingFlag));
        then(desc(a.NowQuality, b.NowQuality));
        then(desc(a.LevelStar, b.LevelStar));
        break;
    case 8:
        then(firstTrue(a.hsingFlag, b.hsingFlag));
        then(desc(a.NowQuality, b.NowQuality));
        then(desc(a.soulLvl, b.soulLvl));
        break;
    case 9:
        then(firstTrue(belowCap(a), belowCap(b)));
        then(firstTrue(a.hsingFlag, b.hsingFlag));
        then(desc(a.NowQuality, b.NowQuality));
        then(desc(a.Level, b.Level));
        break;
    // Puts likely feed first: experience cards, then cards without hsingFlag, then low quality.
    // The other keys that look at hsingFlag put flagged cards in front instead.
    case 10:
        then(firstTrue(isExpCard(a.Id), isExpCard(b.Id)));
        then(firstTrue(!a.hsingFlag, !b.hsingFlag));
        then(asc(a.NowQuality, b.NowQuality));
        then(desc(a.Level, b.Level));
        then(asc(a.fc, b.fc));
        break;
    // Key 1 lands here, as does any number without a case of its own.
    default:
        then(desc(a.Level, b.Level));
        then(desc(a.NowQuality, b.NowQuality));
        then(desc(a.MaxStar, b.MaxStar));
        then(asc(a.AttackAttribute, b.AttackAttribute));
        then(asc(a.Id, b.Id));
        break;
    }
    // Last resort for every key: the larger held id goes first, so two different held cards do not
    // compare as equal.
    then(desc(a.UID, b.UID));
    return c;
}

// Finds each chosen id in the list and returns its position counted from 1, in the order of
// choosing. Ids that are not found are also struck from the choice. With ids {7, 9, 4} and a list
// holding {4, 7}, the result is {2, 1} and the choice becomes {7, 4}, so both stay the same
// length.
template <class List>
std::vector<std::size_t> positionsIn(MaterialChoice& choice, const List& list,
                                     const std::function<long long(const typename List::value_type&)>& idOf)
{
    std::vector<std::size_t> out;
    std::vector<long long> kept;
    for (long long uid : choice.uids) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (idOf(list[i]) == uid) {
                out.push_back(i + 1);
                kept.push_back(uid);
                break;
            }
        }
    }
    choice.uids = std::move(kept);
    return out;
}

} // namespace

const std::vector<ModeRow>& modeTable()
{
    return kModes;
}

const ModeRow& modeRow(Gui13Model mode)
{
    // The mode's number is used as the index, so the rows of kModes must stand in the order of the
    // enum. A number outside the table gets the first row, kNormal.
    const auto i = static_cast<std::size_t>(mode);
    return i < kModes.size() ? kModes[i] : kModes.front();
}

std::optional<Gui13Model> modelNamed(std::string_view name)
{
    for (const auto& row : kModes) {
        if (row.name == name) {
            return row.mode;
        }
    }
    return std::nullopt;
}

std::string_view modelName(Gui13Model mode)
{
    return modeRow(mode).name;
}

// The pointer leads into the record itself and is null for a soul item. Sorting or rebuilding the
// list makes it stale.
const data::CardView* cardOf(const ListRecord& record)
{
    return std::get_if<data::CardView>(&record);
}

data::CardView* cardOf(ListRecord& record)
{
    return std::get_if<data::CardView>(&record);
}

bool isExpCard(long long cardCode)
{
    return std::find(std::begin(kExpCardCodes), std::end(kExpCardCodes), cardCode) != std::end(kExpCardCodes);
}

void sortCardList(std::vector<ListRecord>& list, int key)
{
    std::stable_sort(list.begin(), list.end(), [key](const ListRecord& a, const ListRecord& b) {
        const auto* ca = cardOf(a);
        const auto* cb = cardOf(b);
        if (ca == nullptr || cb == nullptr) {
            // Two items compare as equal in both directions, which a valid ordering needs, and the
            // stable sort then leaves them as they were.
            return ca != nullptr && cb == nullptr; // cards before items, items in their order
        }
        return compareBy(key, *ca, *cb) < 0;
    });
}

void sortCards(std::vector<data::CardView>& cards, int key)
{
    std::stable_sort(cards.begin(), cards.end(),
                     [key](const data::CardView& a, const data::CardView& b) { return compareBy(key, a, b) < 0; });
}

// Steps through 1 to 6 and back to 1. A mode's special key also falls into that range: 9 gives 9 %
// 6 + 1 = 4, so after the first press the special order is gone.
int nextSortKey(int key)
{
    return (key % 6) + 1;
}

// The last argument reports whether material and target share an attack attribute. Without a
// target it is false.
double materialExp(const data::Repository& repository, const data::CardView& material,
                   const std::optional<data::CardView>& target)
{
    return data::feedExp(repository, static_cast<double>(material.Level), material.NowQuality, material.conExpPara,
                         target && target->AttackAttribute == material.AttackAttribute);
}

// gained is the whole sum counted from the target's present level and experience, not a step on
// top of an earlier preview.
long long previewLevel(const data::Repository& repository, const data::CardView& target, double gained)
{
    return data::walkLevels(repository, target.Level, target.Exp, target.NowQuality,
                            static_cast<long long>(target.MAXLv), gained)
        .level;
}

bool MaterialChoice::has(long long uid) const
{
    return std::find(uids.begin(), uids.end(), uid) != uids.end();
}

// Returns true just when the id was added. A false return means either removed or turned away, and
// refused tells the two apart. The removal is tried first, so a full choice can still be reduced;
// with a limit of 5, a sixth id leaves the choice unchanged and sets refused.
bool MaterialChoice::toggle(long long uid, std::size_t limit, bool& refused)
{
    refused = false;
    if (auto it = std::find(uids.begin(), uids.end(), uid); it != uids.end()) {
        uids.erase(it);
        return false;
    }
    if (uids.size() >= limit) {
        refused = true;
        return false;
    }
    uids.push_back(uid);
    return true;
}

std::vector<std::size_t> positionsOf(MaterialChoice& choice, const std::vector<ListRecord>& list)
{
    return positionsIn<std::vector<ListRecord>>(choice, list, heldId);
}

std::vector<std::size_t> positionsOf(MaterialChoice& choice, const std::vector<data::CardView>& list)
{
    return positionsIn<std::vector<data::CardView>>(choice, list, [](const data::CardView& c) { return c.UID; });
}

// Adds materials to a copy of the choice until ten are chosen, the level cap is reached or nothing
// suitable is left. The caller's choice is not changed: the new ids come back in taken. Tip 6
// means ten were chosen already, 8 that the cap is reached, and 7 that nothing could be taken
// below the cap.
AutoFill autoFill(const data::Repository& repository, const std::vector<data::CardView>& materials,
                  const data::CardView& target, const MaterialChoice& chosen)
{
    AutoFill out;
    MaterialChoice choice = chosen;
    const auto cap = static_cast<long long>(target.MAXLv);
    const auto gainOf = [&] {
        double sum = 0;
        for (long long uid : choice.uids) {
            for (const auto& m : materials) {
                if (m.UID == uid) {
                    sum += data::feedExp(repository, static_cast<double>(m.Level), m.NowQuality, m.conExpPara, false);
                }
            }
        }
        return sum;
    };
    out.nextLevel = choice.uids.empty() ? target.Level : previewLevel(repository, target, gainOf());
    if (choice.uids.size() >= 10) {
        out.tip = 6;
        return out;
    }
    if (target.Level >= cap) {
        out.tip = 8;
        return out;
    }
    // One walk through the materials. It returns false when it stopped because of the limit or the
    // cap, and true when it saw them all.
    const auto pass = [&](const std::function<bool(const data::CardView&)>& takes) {
        for (const auto& m : materials) {
            if (choice.uids.size() >= 10) {
                return false;
            }
            if (out.nextLevel >= cap) {
                out.tip = 8;
                return false;
            }
            // Skips flagged cards, the target itself and ids already chosen. That last test also
            // keeps the second pass from taking a card twice.
            if (m.hsingFlag || m.UID == target.UID || choice.has(m.UID) || !takes(m)) {
                continue;
            }
            choice.uids.push_back(m.UID);
            out.taken.push_back(m.UID);
            // Worked out after each pick, since the cap test at the top of the loop depends on it.
            out.nextLevel = previewLevel(repository, target, gainOf());
        }
        return true;
    };
    // Cards below quality 3 go first; experience cards of any quality follow just if the first
    // walk ran to its end.
    if (pass([](const data::CardView& m) { return m.NowQuality < 3; })) {
        pass([](const data::CardView& m) { return isExpCard(m.Id); });
    }
    // Covers a cap reached by the very last material, when no further round of the loop is left to
    // set the tip.
    if (out.nextLevel >= cap && out.tip == 0 && choice.uids.size() < 10) {
        out.tip = 8;
    }
    if (out.taken.empty() && out.nextLevel < cap && out.tip == 0) {
        out.tip = 7;
    }
    return out;
}

double barPercent(double exp, const std::optional<double>& requirement)
{
    // No requirement, or one of zero or less, shows as a full bar and also avoids a division by
    // zero. Otherwise 30 of 120 gives 25.
    if (!requirement || *requirement <= 0) {
        return 100;
    }
    return std::clamp(exp / *requirement * 100, 0.0, 100.0);
}

double barPercentWithChoice(double exp, double chosenExp, const std::optional<double>& requirement)
{
    if (requirement && exp >= *requirement) {
        return 100;
    }
    return barPercent(exp + chosenExp, requirement);
}

// Splits the bar's movement into fills that run at one speed. From 50 percent at level 3 to 50
// percent at level 5, with a base duration of 1, the time is 1 * (2 + 1) = 3 and the distance 50 +
// 100 + 50 = 200, so the fills take 0.75, 1.5 and 0.75.
BarPlan planExpBar(const BarInput& in)
{
    BarPlan plan;
    const double duration = in.duration * static_cast<double>(std::max(in.newLevel - in.oldLevel, 0LL) + 1);
    const double p0 = std::min(barPercent(in.oldExp, in.oldMaxExp), 100.0);
    // A maxLevel of 0 or less means no cap. At the cap the bar ends full whatever experience is
    // left over.
    const bool capped = in.maxLevel > 0 && in.newLevel >= in.maxLevel;
    const double p1 = capped ? 100 : barPercent(in.newExp, in.newMaxExp);
    // A reply cannot raise a card past its cap: no more rolls than the levels left to it.
    long long k = in.newLevel - in.nowLevel;
    if (in.maxLevel > 0) {
        k = std::min(k, std::max(in.maxLevel - in.nowLevel, 0LL));
    }
    plan.endPercent = p1;
    // No level gained: a single fill takes the whole time.
    if (k <= 0) {
        plan.fills.push_back({p0, p1, duration, 0});
        return plan;
    }
    plan.levelsGained = static_cast<int>(k);
    const double distance = (100 - p0) + 100 * static_cast<double>(k - 1) + p1;
    // The distance is 0 when a full bar gains one level and ends empty; the unit is then 0 instead
    // of a division by zero.
    const double unit = distance > 0 ? duration / distance : 0;
    plan.fills.push_back({p0, 100, unit * (100 - p0), 0.5});
    for (long long i = 1; i < k; ++i) {
        plan.fills.push_back({0, 100, unit * 100, 0.5});
    }
    plan.fills.push_back({0, p1, unit * p1, 0});
    return plan;
}

bool inLineup(const data::HeldCard& card)
{
    return card.hsingFlag;
}

// Lists the held cards that could evolve now. Each card is tested alone against the full money and
// items and nothing is set aside, so two cards that need the same item can both be listed although
// there is enough for one.
std::vector<EvolveReady> evolveReadyCards(const data::Repository& repository, const data::HeldCards& held,
                                          const std::map<long long, data::HeldItem>& items, double money)
{
    std::vector<EvolveReady> out;
    for (const auto& [id, card] : held) {
        const auto* row = repository.find("Card", static_cast<double>(card.cardCode));
        // A card without a data row, or without a positive advancedCode, has nothing to evolve
        // into.
        if (row == nullptr || row->numberOr("advancedCode", 0) <= 0) {
            continue;
        }
        double counts[4] = {0, 0, 0, 0};
        for (const auto& [itemId, stack] : items) {
            for (int k = 0; k < 4; ++k) {
                const double code = row->numberOr("evolveItemCode" + std::to_string(k + 1), 0);
                if (code != 0 && code == static_cast<double>(stack.itemCode)) {
                    counts[k] = static_cast<double>(stack.num);
                    break;
                }
            }
        }
        bool ready = money >= row->numberOr("evolveMoney", 0);
        for (int k = 0; k < 4 && ready; ++k) {
            // An unused slot asks for 0 and passes with its count of 0.
            ready = row->numberOr("evolveItemNum" + std::to_string(k + 1), 0) <= counts[k];
        }
        if (ready) {
            out.push_back({id, card.cardCode});
        }
    }
    return out;
}

double saleValue(const std::vector<data::CardView>& chosen)
{
    double sum = 0;
    for (const auto& c : chosen) {
        // Soul levels multiply the price: Money 200 at soulLvl 2 adds 200 * 3 = 600, and at
        // soulLvl 0 the plain 200.
        sum += c.Money * static_cast<double>(c.soulLvl + 1);
    }
    return sum;
}

// Puts pieces that have reached their required number first, then higher quality, then the lower
// pieceCode. So 5 of 5 stands before 9 of 10 whatever their quality. A missing "num" reads as 0
// and counts as reached.
void sortPieces(std::vector<data::FragmentView>& pieces)
{
    std::stable_sort(pieces.begin(), pieces.end(), [](const data::FragmentView& a, const data::FragmentView& b) {
        const bool ca = static_cast<double>(a.num) >= a.localData.numberOr("num", 0);
        const bool cb = static_cast<double>(b.num) >= b.localData.numberOr("num", 0);
        if (ca != cb) {
            return ca;
        }
        if (a.NowQuality != b.NowQuality) {
            return a.NowQuality > b.NowQuality;
        }
        return a.localData.numberOr("pieceCode", 0) < b.localData.numberOr("pieceCode", 0);
    });
}

} // namespace cards
