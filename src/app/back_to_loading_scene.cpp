/*
 * Keeps the named steps that modules register for a logout and drives the return to the login
 * screen in two stages. BackToLoadingScene at once renews the player store, ends the login, runs
 * the WithStore steps and drops the waiting requests. A one-shot scheduler callback later runs the
 * other three phases and switches the scene. All steps share one vector, whose order is the run
 * order within a phase.
 */
#include "app/back_to_loading_scene.h"

#include "app/application.h"
#include "app/error_hook.h"
#include "app/http_request.h"
#include "app/scene_switch.h"
#include "app/session.h"
#include "app/win01b_data.h"
#include "host/engine/director.h"

namespace app {

void LogoutSteps::add(std::string name, LogoutPhase phase, Step step)
{
    // A name is unique across all phases: adding it again under another phase moves the step there
    // instead of running it in both.
    for (auto& e : steps_) {
        if (e.name == name) {
            e.phase = phase;
            e.step = std::move(step);
            return;
        }
    }
    steps_.push_back({std::move(name), phase, std::move(step)});
}

const LogoutSteps::Step* LogoutSteps::find(std::string_view name) const
{
    for (const auto& e : steps_) {
        if (e.name == name) {
            // The pointer reaches into the vector, so it must not be kept across an add, which may
            // move the entries.
            return &e.step;
        }
    }
    return nullptr;
}

std::vector<std::string> LogoutSteps::namesOf(LogoutPhase phase) const
{
    std::vector<std::string> out;
    for (const auto& e : steps_) {
        if (e.phase == phase) {
            out.push_back(e.name);
        }
    }
    return out;
}

void LogoutSteps::run(App& app, LogoutPhase phase) const
{
    // Copied: a step may register again (a module it runs) while the phase goes on.
    std::vector<Step> due;
    for (const auto& e : steps_) {
        // An entry with an empty function is passed over here, though namesOf still lists it.
        if (e.phase == phase && e.step) {
            due.push_back(e.step);
        }
    }
    for (const auto& step : due) {
        underErrorHook(app, step);
    }
}

void dofilewin01b(App& app)
{
    data::dofilewin01b(app.state<Win01bData>());
    app.state<LogoutSteps>().run(app, LogoutPhase::WithStore);
}

void BackToLoadingScene(App& app)
{
    // Put back to defaults before dofilewin01b works on it, so a field the rebuild leaves alone
    // does not keep the old player's value.
    app.state<Win01bData>() = Win01bData{};
    app.state<Session>().endLogin();
    dofilewin01b(app);
    // Requests still waiting belong to the session that is ending: their codes must not stay
    // blocked, nor their expiry raise the panel over the login screen.
    clearPendingRequests(app);

    App* a = &app;
    app.director().scheduler().scheduleOnce(
        [a](double) {
            App& app = *a;
            const auto& steps = app.state<LogoutSteps>();
            steps.run(app, LogoutPhase::StopTimers);
            steps.run(app, LogoutPhase::DetachNodes);
            app.state<data::EquipsDataInDb>().list.clear();
            steps.run(app, LogoutPhase::ResetState);
            app.state<Session>().switchAccount = true;
            app.director().setDesignResolutionSize(kDesignSize, host::ResolutionPolicy::ExactFit);
            switchScene(app, "loadScene");
        },
        kBackToLoginDelay);
}

} // namespace app
