/*
 * Adds up a fight's rewards by kind and prepares the drops shown per wave. The wave overload of
 * getMissionBonusInfo clears the whole tally before counting, while the flat overload adds to what
 * is there, so the wave rewards have to be taken first. Codes and counts sit in paired lists that
 * must stay the same length and order.
 */
#include "screens/campaign/campaign_entries.h"

#include <algorithm>

namespace app {

namespace {

// Waves are numbered from 1 and this array from 0, so wave 1 reads key "a" and wave 6 key "f".
constexpr const char* kWaveKeys[kWaves] = {"a", "b", "c", "d", "e", "f"};

// The code lists of a type; nothing for money, exp and types the tally ignores.
std::pair<std::vector<long long>*, std::vector<double>*> listsOf(Gui06Table& t, long long type)
{
    switch (type) {
    case kRewardItem:
        return {&t.fighterItem, &t.fighterItemnum};
    case kRewardEquipment:
        return {&t.fighterEquipment, &t.fighterEquipmentnum};
    case kRewardCardPiece:
        return {&t.fighterCardpiece, &t.fighterCardpiecenum};
    case kRewardCard:
        return {&t.fighterCard, &t.fighterCardnum};
    default:
        return {nullptr, nullptr};
    }
}

// Money, exp or a code list; true when the entry was one the tally counts.
bool tallyOne(Gui06Table& t, const MissionReward& r)
{
    if (r.type == kRewardMoney) {
        t.fighterMoney += static_cast<double>(r.num);
        return true;
    }
    if (r.type == kRewardExp) {
        t.fighterExp += static_cast<double>(r.num);
        return true;
    }
    auto [codes, counts] = listsOf(t, r.type);
    if (codes == nullptr) {
        return false;
    }
    // The full number is counted here; the cap on shown drops does not touch the tally.
    addToTally(*codes, *counts, r.code, static_cast<double>(r.num));
    return true;
}

} // namespace

// Codes {7, 9} with counts {1, 2} become {1, 5} after adding three of code 9, while code 4 would
// be appended to both lists.
void addToTally(std::vector<long long>& codes, std::vector<double>& counts, long long code, double count)
{
    for (std::size_t p = 0; p < codes.size(); ++p) {
        if (codes[p] == code) {
            counts[p] += count;
            return;
        }
    }
    codes.push_back(code);
    counts.push_back(count);
}

void getMissionBonusInfo(Gui06Table& t, const WaveRewards& waves)
{
    for (auto* list : {&t.fighterItem, &t.fighterEquipment, &t.fighterCardpiece, &t.fighterCard}) {
        list->clear();
    }
    for (auto* list : {&t.fighterItemnum, &t.fighterEquipmentnum, &t.fighterCardpiecenum, &t.fighterCardnum}) {
        list->clear();
    }
    t.fighterMoneyShow.clear();
    for (auto& show : t.fighterItemShow) {
        show.clear();
    }
    t.fighterMoney = 0;
    t.fighterExp = 0;
    for (int w = 1; w <= kWaves; ++w) {
        auto it = waves.find(kWaveKeys[w - 1]);
        // A missing or empty wave leaves its show list empty and gets no money entry.
        if (it == waves.end() || it->second.empty()) {
            continue;
        }
        auto& show = t.fighterItemShow[static_cast<std::size_t>(w - 1)];
        bool hadMoney = false;
        for (const auto& slot : it->second) {
            if (!slot) {
                continue;
            }
            const auto& r = *slot;
            if (r.type == kRewardMoney) {
                // The money map is keyed by the wave number from 1, unlike the show lists, which
                // are indexed from 0.
                t.fighterMoneyShow[w] += static_cast<double>(r.num);
                hadMoney = true;
            }
            // tallyOne has to stand first, since it does the counting; money and exp are counted
            // but skipped as shown drops.
            if (!tallyOne(t, r) || r.type == kRewardMoney || r.type == kRewardExp) {
                continue;
            }
            // One entry is added per piece, up to the cap for each slot. With a cap of 3, a slot
            // of 10 pieces would show 3 and count 10.
            show.insert(show.end(), static_cast<std::size_t>(std::min(r.num, combat::kMostDropsShown)),
                        {r.code, static_cast<int>(r.type)});
        }
        // Money together with exp also ends up here, as neither adds a shown drop; a wave with
        // only exp stays empty.
        if (show.empty() && hadMoney) {
            show.push_back({1, 1}); // the wave drops a money bag only
        }
    }
}

void getMissionBonusInfo(Gui06Table& t, const FlatRewards& rewards)
{
    // Only the totals and code lists grow here; the per-wave show lists stay as they are.
    for (const auto& slot : rewards) {
        if (slot) {
            tallyOne(t, *slot);
        }
    }
}

nlohmann::json rewardsJson(const FlatRewards& rewards)
{
    nlohmann::json out = nlohmann::json::array();
    for (const auto& r : rewards) {
        // An empty slot becomes a JSON null instead of being dropped, so the later rewards keep
        // their positions.
        out.push_back(r ? data::toJson(*r) : nlohmann::json());
    }
    return out;
}

nlohmann::json rewardsJson(const WaveRewards& waves)
{
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [wave, list] : waves) {
        // Each wave keeps its letter as the key, and a wave without rewards is written as an empty
        // array.
        out[wave] = rewardsJson(list);
    }
    return out;
}

} // namespace app
