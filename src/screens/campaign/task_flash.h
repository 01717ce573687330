#pragma once
// The task-reward flash of the stage list: after each stage-map refresh the stage list asks for
// the prompt flags (22012, silent) and shows an animated "new" mark beside its task button when a
// growth-task reward, or (with daily tasks open) a daily-task reward, can be claimed.

#include <string_view>

#include <nlohmann/json.hpp>

#include "app/request.h"

namespace app {
class App;
}

namespace campaign {

inline constexpr std::string_view kFlashLayout = "UI_Identifer_new";
inline constexpr std::string_view kFlashTimeline = "Default Timeline";

struct PromptReply {
    static constexpr std::string_view kJsonName = "prompt";
    nlohmann::json playerPromptInfo = nlohmann::json::object();
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("playerPromptInfo", s.playerPromptInfo);
    }
};
// 22012: "c=Player&m=getPrompt&params={rank:'a'}".
struct GetStagePrompt {
    static constexpr app::RequestCode code{22, 12};
    using Reply = PromptReply;
    std::string rank = "a";
    app::GameCall call() const { return app::GameCall::of("Player", "getPrompt", app::Params().text("rank", rank)); }
};

// A prompt flag counts as set when present and not false (nor null, 0 or an empty text).
bool promptSet(const nlohmann::json& prompts, std::string_view key);
// Whether the flags call for the mark: key "10" always, key "9" only with daily tasks open.
bool promptsShowFlash(const nlohmann::json& prompts, bool dailyTasksOpen);

// Removes the mark and asks for the prompts of the current line-up.
void clearFlashNodeAndUpdateTaskInfo(app::App& app);
// Removes and forgets the mark.
void removeTaskFlash(app::App& app);
void showTaskFlash(app::App& app);

void taskFlashModule(app::App& app);

} // namespace campaign
