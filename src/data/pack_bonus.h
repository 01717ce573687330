#pragma once
// `playerPackBonusInfo` of a reply: the packs a claim or a purchase opened, each by its `Item_Pack`
// id. The player store keeps the ids (data::Win01bData), which the reward pop-up reads.

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/json_record.h"

namespace data {

struct PackBonus {
    static constexpr std::string_view kJsonName = "packBonus";
    long long id = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("id", s.id);
    }
};

// The store's form of the list: the pack ids, each as `{"id": ...}`.
inline nlohmann::json packBonusList(const std::vector<PackBonus>& packs)
{
    nlohmann::json out = nlohmann::json::array();
    for (const auto& p : packs) {
        out.push_back({{"id", p.id}});
    }
    return out;
}

} // namespace data
