/*
 * Builds two screens from their layouts and makes each the running scene when its module body
 * runs. The first stores a faction number and starts the second, where the create button sends a
 * name and a sex. Win01gState ties handlers, timer and replies together; it holds the field and
 * the button weakly, so late callers find nothing instead of a dead node. The button is locked
 * when a request leaves and freed by unlockCreate.
 */
#include "screens/account/old_role_screens.h"

#include <cstdio>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/old_login_chain.h"
#include "app/scene_table.h"
#include "app/screen_adapt.h"
#include "app/tips.h"
#include "host/engine/director.h"
#include "host/engine/menu.h"
#include "host/engine/text_field.h"
#include "ui/ui_entries.h"

namespace app {

namespace {

constexpr double kRoleErrorTipSeconds = 1;
constexpr int kRoleFieldZOrder = 10;
constexpr host::Vec2 kRoleFieldPlace{100, 110}; // in the panel

// Builds a layout into a new scene, adapts it and makes it the running scene.
host::ScenePtr showLayoutScene(App& app, std::string_view layout, const std::string& sceneName)
{
    auto built = buildLayout(app, std::string(layout));
    if (!built) {
        app.debug().echo("layout " + std::string(layout) + " did not build");
        return nullptr;
    }
    auto scene = host::Scene::create();
    scene->setName(sceneName);
    scene->addChild(built->root);
    sceneNewReplaceAdpat(app, scene.get());
    // With no scene running there is nothing to replace, so the first one has to start the
    // director.
    if (app.director().runningScene()) {
        app.director().replaceScene(scene);
    } else {
        app.director().runWithScene(scene);
    }
    return scene;
}

void chooseFaction(App& app, int faction)
{
    app.state<ActorInor>().zhengyin = faction;
    app.modules().exec("win01g");
}

// Runs from the timer and from the layer's exit. Clearing the id lets a second call skip the
// timer, and a button already destroyed is simply not found.
void unlockCreate(App& app)
{
    auto& state = app.state<Win01gState>();
    if (state.unlockTimer) {
        app.director().scheduler().unschedule(*state.unlockTimer);
        state.unlockTimer.reset();
    }
    if (auto item = std::dynamic_pointer_cast<host::MenuItem>(state.createButton.lock())) {
        item->setEnabled(true);
    }
}

// Changes only the chosen portrait's sex, not its picture. `chosen` counts from 1, so 4 writes
// portraits[3]. The buttons act as a pair, one selected and one not, so both must be found.
void chooseSex(App& app, host::Node& sender, host::Node& layer)
{
    addPlistByName(app, "GUI20.plist");
    auto& state = app.state<Win01gState>();
    const bool male = sender.getTag() == 1;
    state.portraits[state.chosen - 1].sex = male ? 1 : 0;
    auto maleButton = layoutMember<host::MenuItem>(app, layer, kRoleMale);
    auto femaleButton = layoutMember<host::MenuItem>(app, layer, kRoleFemale);
    if (maleButton && femaleButton) {
        (male ? maleButton : femaleButton)->selected();
        (male ? femaleButton : maleButton)->unselected();
    }
}

} // namespace

// The button is locked only after the name passes, so a refused name can be corrected and sent at
// once. The untouched placeholder counts as no name.
void createRole(App& app, host::Node& sender)
{
    auto& state = app.state<Win01gState>();
    state.createButton = sender.shared_from_this();
    auto field = state.nameField.lock();
    const std::string name = field ? field->getString() : std::string();
    if (name.empty() || name == kRoleNamePlaceholder) {
        showTips(app, nullptr, std::string(kRoleNeedName));
        return;
    }
    if (auto* item = dynamic_cast<host::MenuItem*>(&sender)) {
        item->setEnabled(false);
    }
    App* a = &app;
    // Five seconds later the button works again whether or not an answer came, unless leaving the
    // screen frees it sooner. The answer itself does not free it.
    state.unlockTimer =
        app.director().scheduler().scheduleOnce([a](double) { unlockCreate(*a); }, kRoleCreateLockSeconds);
    CreatePlayer(app, name, state.portraits[state.chosen - 1].sex, 0, 0,
                 [a](int code, const nlohmann::json&) { CreatePlayerCallback(*a, code); });
}

// Code 0 goes on to fetch the role list, whose result is only traced. Another code is shown as a
// tip, with its decimal digits passed as the fallback text.
void CreatePlayerCallback(App& app, int code)
{
    if (code == 0) {
        FetchPlayList(app, [&app](int result, const nlohmann::json&) {
            app.debug().echo("win01g: role list answered " + std::to_string(result));
        });
        return;
    }
    showTips(app, nullptr, ui::callEntryOr<LoginErrorInfor>(app, std::to_string(code), code), kRoleErrorTipSeconds);
}

void win01fModule(App& app)
{
    app.makeState<ActorInor>();
    App* a = &app;
    // The numbers do not follow the handler names: _15 stores 1, _17 stores 2 and _16 stores 3.
    app.handlers().set("menuhomepageSelector01_15", [a](host::Node&) { chooseFaction(*a, 1); });
    app.handlers().set("menuhomepageSelector01_17", [a](host::Node&) { chooseFaction(*a, 2); });
    app.handlers().set("menuhomepageSelector01_16", [a](host::Node&) { chooseFaction(*a, 3); });
    auto scene = showLayoutScene(app, kFactionLayout, "actorScene");
    if (scene) {
        std::vector<MaskTarget> holes;
        for (auto member : kFactionMembers) {
            holes.emplace_back(std::string(member));
        }
        yindaoMask(app, *scene, holes);
    }
}

void win01gModule(App& app)
{
    auto& state = app.makeState<Win01gState>();
    // Fills both halves in one pass: i = 0 puts HeadA_001.png with sex 0 in slot 0 and
    // HeadB_001.png with sex 1 in slot 5. Portrait 4, chosen at the start, is therefore
    // HeadA_004.png with sex 0.
    for (std::size_t i = 0; i < 5; ++i) {
        char head[32];
        std::snprintf(head, sizeof head, "HeadA_00%zu.png", i + 1);
        state.portraits[i] = {head, 0};
        std::snprintf(head, sizeof head, "HeadB_00%zu.png", i + 1);
        state.portraits[i + 5] = {head, 1};
    }
    App* a = &app;
    // The field is looked up when the reply arrives, as the screen may be gone by then. The result
    // code is ignored; a text under "name" decides.
    app.handlers().set("menuhomepageSelector01_20", [a](host::Node&) {
        GeneratePlayerName(*a, 1, [a](int, const nlohmann::json& reply) {
            auto field = a->state<Win01gState>().nameField.lock();
            if (field && reply.is_object() && reply.contains("name") && reply["name"].is_string()) {
                field->setString(reply["name"].get<std::string>());
            }
        });
    });
    app.handlers().set("menuhomepageSelector01_21", [a](host::Node& sender) { createRole(*a, sender); });
    // The carousel these arrows would turn is never built.
    for (const char* arrow : {"menuhomepageSelector01_18", "menuhomepageSelector01_19"}) {
        app.handlers().set(arrow, [a](host::Node&) { a->debug().echo("win01g: no portrait carousel to turn"); });
    }
    // The sex buttons need the layer, which exists only once the scene is built.
    app.handlers().set("menuhomepageSelector01_23", [a](host::Node& sender) {
        // A replaced scene takes over later, so a scene still waiting to run is preferred to the
        // one it will replace.
        auto running = a->director().runningScene();
        auto next = a->director().nextScene();
        auto scene = next ? next : running;
        if (auto layer = scene ? rootLayerOf(*scene) : nullptr) {
            chooseSex(*a, sender, *layer);
        }
    });
    auto scene = showLayoutScene(app, kRoleLayout, "xingbieScene");
    auto layer = scene ? rootLayerOf(*scene) : nullptr;
    if (!layer) {
        return;
    }
    layer->setOnExitCallback([a](host::Node&) { unlockCreate(*a); });
    auto field = host::CursorTextField::create(std::string(kRoleNamePlaceholder), "Arial", 12, {150, 30}, 7, false);
    field->setPosition(kRoleFieldPlace);
    // The place is read in the parent's coordinates; without the panel the same numbers count from
    // the layer's origin.
    if (auto panel = layoutMember<host::Node>(app, *layer, kRolePanel)) {
        panel->addChild(field, kRoleFieldZOrder);
    } else {
        layer->addChild(field, kRoleFieldZOrder);
    }
    state.nameField = field;
}

} // namespace app
