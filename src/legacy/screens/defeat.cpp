/*
 * Lays the defeat layout over the running scene, fills it from the legacy player and leads from it
 * to the home or line-up scene. win06bModule creates the shared DefeatState first, since the other
 * functions read it, and then opens the screen through win06bInit. The state holds weak pointers,
 * so the scene graph alone decides how long the nodes live. Both ways out take the layout off the
 * scene before they switch.
 */
#include "legacy/screens/defeat.h"

#include <string>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/progress_timer.h"
#include "legacy/net/combat_mgr.h"
#include "legacy/net/legacy_client.h"
#include "legacy/screens/battle_results.h"
#include "legacy/screens/layout_text.h"
#include "screens/campaign/fight_handover.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

// Takes the screen off the running scene.
void removeDefeat(app::App& app)
{
    // The root may already be gone together with the scene that held it; then there is nothing to
    // detach and just the stale pointer is dropped.
    if (auto root = defeatState(app).root.lock()) {
        root->removeFromParent(true);
    }
    defeatState(app).root.reset();
}

} // namespace

DefeatState& defeatState(app::App& app)
{
    return app.state<DefeatState>();
}

void win06bInit(app::App& app)
{
    auto& s = defeatState(app);
    // The new layout is laid before the old one is removed, so a layout that fails to load leaves
    // the state and an earlier screen untouched.
    host::NodePtr root = layoutOverRunningScene(app, kDefeatLayout, "win06bInit");
    if (!root) {
        return;
    }
    removeDefeat(app);
    // Must follow removeDefeat, which finds the old screen through s.root; the reset also clears
    // the old bar and percent.
    s = DefeatState{};
    s.root = root;
    app::App* a = &app;
    if (auto home = app::layoutMember<host::MenuItem>(app, *root, "homeButton")) {
        home->setCallback([a](host::MenuItem&) { defeatHome(*a); });
    }
    // Zeros go in before the player lookup, so the early return below still leaves these labels
    // filled.
    for (std::string_view figure : {"moneyLabel", "expLabel", "percentLabel", "fourthLabel"}) {
        setLabel(app, *root, figure, "0");
    }
    LegacyPlayer* player = legacyPlayer(app, "win06bInit");
    if (player == nullptr) {
        return;
    }
    // Without a map manager the id is 0. The act number is the id's last two digits: 1203 gives
    // 1203 % 100 = 3.
    const std::int64_t mapId = player->mapMgr() != nullptr ? player->mapMgr()->unit()->mapId : 0;
    if (player->combatMgr().combatMode != CombatMode::Hero) {
        if (auto name = missionMapName(app, mapId)) {
            const std::string title = actTitle(*name, mapId % 100);
            setLabel(app, *root, "titleLabel1", title);
            setLabel(app, *root, "titleLabel2", title);
        }
    }
    // The battle state ends.
    campaign::endBattleState(app);
    auto& basic = player->basicInfo().unit();
    const std::int64_t level = basic.integer("Level").value_or(0);
    setLabel(app, *root, "levelLabel", std::to_string(level));
    if (WarBalance* balance = legacyClient(app)->warBalance()) {
        balance->Level = level;
    } else {
        app.debug().echo("win06bInit: the client has no warBalance; its level is not written");
    }
    // The defeat reads the entry for level + 1 (the victory the one for level + 2).
    const auto need = levelUpExp(app, level + 1);
    // A missing experience value or table entry enters the calculation as 0.
    s.percent = expPercent(basic.integer("Exp").value_or(0), need.value_or(0));
    setLabel(app, *root, "percentLabel", "(" + std::to_string(s.percent) + "%)");
    if (auto image = app::layoutMember<host::Node>(app, *root, "expBarImage")) {
        if (auto bar = barOverPicture(*image, kDefeatBarScale, kDefeatBarShift)) {
            bar->setPercentage(s.percent);
            s.bar = bar;
        }
    }
}

void defeatHome(app::App& app)
{
    removeDefeat(app);
    app::switchScene(app, "homeScene");
}

void defeatLineup(app::App& app)
{
    removeDefeat(app);
    // The module runs before the switch, so what it sets up is in place when the scene is entered.
    app.modules().exec("win07b");
    app::switchScene(app, "zhengrongScene");
}

void win06bModule(app::App& app)
{
    app.modules().need({"NetAbstract", "campaignState"});
    // The state has to exist before win06bInit below asks for it.
    app.makeState<DefeatState>();
    app::App* a = &app;
    ui::setHandler(app, std::string(kDefeatLineupHandler), [a](host::Node&) { defeatLineup(*a); });
    // The module's last step opens the screen.
    win06bInit(app);
}

} // namespace legacy
