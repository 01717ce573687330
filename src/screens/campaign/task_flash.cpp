/*
 * Shows and removes the flash mark at the stage list's task button.
 * clearFlashNodeAndUpdateTaskInfo drops the mark and requests the prompts; the reply reaches
 * onPrompt, which stores them and calls showTaskFlash when promptsShowFlash agrees. The stage
 * visit's `flashNode` remembers the current mark, and taskFlashModule connects the reply to its
 * handler.
 */
#include "screens/campaign/task_flash.h"

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/win01b_data.h"
#include "data/unlock_gates.h"
#include "host/engine/layout.h"
#include "host/engine/layout_animation.h"
#include "screens/campaign/stage_list.h"
#include "ui/home_hub_entries.h"
#include "ui/ui_services.h"
#include "ui/unlock_module.h"

namespace campaign {

namespace {

using app::App;

void onPrompt(App& app, const PromptReply& reply)
{
    // Stored before the scene check, so the prompts are kept even when no stage scene is running.
    home::setPlayerPrompts(app, reply.playerPromptInfo);
    if (runningStageScene(app) == nullptr) {
        return;
    }
    const bool daily = reply.playerPromptInfo.has("9") && data::firstOpenDailyTask(ui::gates(app), true);
    if (promptsShowFlash(reply.playerPromptInfo, daily)) {
        showTaskFlash(app);
    }
}

} // namespace

bool promptsShowFlash(const data::PromptFlags& prompts, bool dailyTasksOpen)
{
    // Prompt "10" is enough alone; "9" counts only while daily tasks are open.
    return (dailyTasksOpen && prompts.has("9")) || prompts.has("10");
}

void removeTaskFlash(App& app)
{
    auto* visit = stageVisit(app);
    if (visit == nullptr) {
        return;
    }
    if (auto mark = visit->flashNode.lock()) {
        mark->removeFromParent();
    }
    visit->flashNode.reset();
}

void clearFlashNodeAndUpdateTaskInfo(App& app)
{
    removeTaskFlash(app);
    const std::string letter = ui::currentLineupLetter(app);
    // An empty line-up letter is sent as "a".
    app::send(app, GetStagePrompt{letter.empty() ? std::string("a") : letter}, {.silent = true});
}

void showTaskFlash(App& app)
{
    auto layer = stageLayer(app);
    if (!layer) {
        return;
    }
    auto button = app::layoutMember<host::Node>(app, *layer, kTaskButton);
    auto menu = app::layoutMember<host::Node>(app, *layer, kStageTitleMenu);
    auto built = ui::readLayout(app, std::string(kFlashLayout));
    if (!button || !menu || menu->getParent() == nullptr || !built) {
        return;
    }
    auto mark = built->root;
    // The mark goes into the menu's parent, so both positions are added: menu (100, 50) and button
    // (30, 10) give (110, 75).
    mark->setPosition(menu->getPositionX() + button->getPositionX() - 20,
                      menu->getPositionY() + button->getPositionY() + 15);
    menu->getParent()->addChild(mark);
    if (auto manager = host::layoutAnimationManager(*mark)) {
        manager->runAnimationsForSequenceNamed(std::string(kFlashTimeline));
    }
    app.state<StageListState>().hasDrawRewardOfTask = true;
    // Has to come before `flashNode` is set, or it would remove the new mark instead of the
    // earlier one.
    removeTaskFlash(app);
    if (auto* visit = stageVisit(app)) {
        visit->flashNode = mark;
    }
}

void taskFlashModule(App& app)
{
    App* a = &app;
    app.state<app::SceneFuc>().on<GetStagePrompt>([a](const PromptReply& r) { onPrompt(*a, r); });
}

} // namespace campaign
