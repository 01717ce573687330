#pragma once
// The task-reward flash of the stage list: after each stage-map refresh the stage list asks for
// the prompt flags (22012, silent) and shows an animated "new" mark beside its task button when a
// growth-task reward, or (with daily tasks open) a daily-task reward, can be claimed.

#include <string_view>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "data/prompt_flags.h"

namespace app {
class App;
}

namespace campaign {

inline constexpr std::string_view kFlashLayout = "UI_Identifer_new";
inline constexpr std::string_view kFlashTimeline = "Default Timeline";

using PromptReply = data::PromptInfoReply;
// 22012: "c=Player&m=getPrompt&params={rank:'a'}".
struct GetStagePrompt {
    static constexpr app::RequestCode code{22, 12};
    using Reply = PromptReply;
    std::string rank = "a";
    app::GameCall call() const { return app::GameCall::of("Player", "getPrompt", app::Params().text("rank", rank)); }
};

// Whether the flags call for the mark: key "10" always, key "9" only with daily tasks open.
bool promptsShowFlash(const data::PromptFlags& prompts, bool dailyTasksOpen);

// Removes the mark and asks for the prompts of the current line-up.
void clearFlashNodeAndUpdateTaskInfo(app::App& app);
// Removes and forgets the mark.
void removeTaskFlash(app::App& app);
void showTaskFlash(app::App& app);

void taskFlashModule(app::App& app);

} // namespace campaign
