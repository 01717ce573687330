#pragma once
// The records of the seven-day goals (`Canal.getParkourInfo` and its claims): a task's progress
// entry and a claimed day. Home keeps the lists; the seven-day pop-up reads them.

#include <string_view>

#include <nlohmann/json.hpp>

#include "data/json_record.h"

namespace data {

// A task's progress entry of `canalActivityParkourInfo`.
struct ParkourEntry {
    static constexpr std::string_view kJsonName = "parkourEntry";
    long long taskCode = 0;
    long long demandCode = 0;
    long long state = 0; // 0 in progress, 1 claimable, 2 claimed
    long long demandAType = 0;
    long long demandAParaB = 0;
    long long demandBParaB = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("taskCode", s.taskCode);
        v("demandCode", s.demandCode);
        v("state", s.state);
        v("demandAType", s.demandAType);
        v("demandAParaB", s.demandAParaB);
        v("demandBParaB", s.demandBParaB);
    }
};

// A claimed day of `canalActivityParkourEndBonusInfo`.
struct ParkourDayClaimed {
    static constexpr std::string_view kJsonName = "parkourEndBonus";
    long long day = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("day", s.day);
    }
};

} // namespace data
