/*
 * Draws new aptitudes and skills for one card's JSON record and later keeps or drops them. A roll
 * writes its result under a pending key, and the matching save moves it to the real key and erases
 * the pending one, so a save needs a roll before it and cannot be repeated. Both kinds of roll
 * advance the same rerollSeq counter in the card, which makes the results a fixed function of that
 * counter, not random.
 */
#include "devserver/legacy_reroll_ops.h"

namespace devserver {

namespace {

using json = nlohmann::json;

constexpr std::int32_t kStartAptitude = 50;
constexpr std::int32_t kLowest = 30;
constexpr std::int32_t kSpread = 60;
// The skills a roll draws from (rows of the Skill table that no card starts with).
constexpr std::int32_t kSkillPool[] = {1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010,
                                       1011, 1012, 1013, 2002, 3002, 4002, 5001, 5002, 5003};

// A missing array or one of another length counts as all 50; a single non-integer entry falls back
// to 50 alone.
AptitudeRow aptitudesOf(const json& card)
{
    AptitudeRow row{kStartAptitude, kStartAptitude, kStartAptitude, kStartAptitude, kStartAptitude};
    const json z = card.value("ziZhi", json());
    if (z.is_array() && z.size() == row.size()) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            row[i] = z[i].is_number_integer() ? z[i].get<std::int32_t>() : kStartAptitude;
        }
    }
    return row;
}

// The next value of the card's sequence.
std::int32_t next(json& card)
{
    const long long seq = card.value("rerollSeq", 0LL) + 1;
    card["rerollSeq"] = seq;
    // Counter 1 gives 30 + 37 = 67, counter 2 gives 30 + 74 % 60 = 44. As 37 and 60 share no
    // factor, 60 draws in a row hit each value once.
    return kLowest + static_cast<std::int32_t>((seq * 37) % kSpread);
}

bool isFlag(int f)
{
    return f == 0 || f == 1;
}

} // namespace

std::optional<std::vector<AptitudeRow>> rollAptitudes(json& card, int times, int hp, int atk, int def)
{
    if ((times != 1 && times != 5) || !isFlag(hp) || !isFlag(atk) || !isFlag(def)) {
        return std::nullopt;
    }
    const AptitudeRow now = aptitudesOf(card);
    // Values 1 to 5: HP, physical attack and defence, magic attack and defence.
    const int rolled[] = {hp, atk, def, atk, def};
    std::vector<AptitudeRow> rows;
    json pending = json::array();
    for (int r = 0; r < times; ++r) {
        AptitudeRow row{};
        for (std::size_t v = 0; v < row.size(); ++v) {
            row[v] = rolled[v] == 1 ? next(card) : now[v];
        }
        rows.push_back(row);
        pending.push_back(row);
    }
    card["ziZhiPending"] = pending;
    return rows;
}

bool saveAptitudes(json& card, int choice)
{
    const json pending = card.value("ziZhiPending", json());
    // Choices count from 1, so one equal to the row count names the last row.
    if (!pending.is_array() || pending.empty() || choice < 0 || choice > static_cast<int>(pending.size())) {
        return false;
    }
    if (choice > 0) {
        card["ziZhi"] = pending[static_cast<std::size_t>(choice - 1)];
    }
    card.erase("ziZhiPending");
    return true;
}

std::vector<std::int32_t> rollSkills(json& card)
{
    std::vector<std::int32_t> ids;
    for (int k = 0; k < 4; ++k) {
        const long long seq = card.value("rerollSeq", 0LL) + 1;
        card["rerollSeq"] = seq;
        // Counter 1 picks index 1, skill 1003. Four counters in a row cannot meet twice in 18
        // entries, so the ids differ.
        ids.push_back(kSkillPool[static_cast<std::size_t>(seq) % std::size(kSkillPool)]);
    }
    card["skillsPending"] = ids;
    return ids;
}

bool saveSkills(json& card, int choice)
{
    const json pending = card.value("skillsPending", json());
    if (choice != 1 || !pending.is_array() || pending.empty()) {
        return false;
    }
    card["skills"] = pending;
    card.erase("skillsPending");
    return true;
}

} // namespace devserver
