#pragma once
// The daily-task request (code 28003) as the task screen will declare it: the request the reply
// tests send, on the scripted client and over loopback.

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/request.h"

namespace apptest {

struct DailyTask {
    static constexpr std::string_view kJsonName = "dailyTask";
    long long taskCode = 0;
    long long state = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("taskCode");
        v("taskCode", s.taskCode);
        v("state", s.state);
    }
};

struct DailyInfo {
    static constexpr std::string_view kJsonName = "dailyInfo";
    std::vector<DailyTask> taskDailyInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("taskDailyInfo", s.taskDailyInfo);
    }
};

struct GetDailyInfo {
    static constexpr app::RequestCode code{28, 3};
    using Reply = DailyInfo;
    app::GameCall call() const { return app::GameCall::of("Task", "getDailyInfo"); }
};

} // namespace apptest
