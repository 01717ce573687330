/*
 * Registers the button handlers of the earlier level-up and growth screens, which share the target
 * card, the material selection and the money figures held in Gui15Data. The confirmation checks
 * that state step by step and stops at the first failure with a tip, while the other buttons
 * mostly open a screen for the same target. Registration must come after the level-up module has
 * run, because it takes over a handler that module set.
 */
#include "screens/cards/evolve_legacy.h"

#include "app/application.h"
#include "app/scene_id_stack.h"
#include "app/scene_table.h"
#include "app/tips.h"
#include "data/card_legacy.h"
#include "host/engine/director.h"
#include "screens/cards/card_list.h"
#include "screens/cards/cards_entries.h"
#include "screens/cards/evolve_screen.h"
#include "ui/link_screens.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"

namespace cards {

namespace {

// Must equal the level-up scene's key in the area's scene table. Tips are looked up by this key,
// so they go to that scene and not to whichever one is running.
constexpr const char* kLevelUpSceneKey = "shengjiScene";

// Returns 0 when no target is set. A result other than 0 therefore proves that targetCard holds a
// value, which the confirmation relies on when it dereferences it later.
long long targetUid(app::App& app)
{
    const auto& t = app.state<Gui15Data>().targetCard;
    return t ? t->UID : 0;
}

// The earlier screens' rich-text tip ("{colour/text}") on the level-up scene.
void richTip(app::App& app, std::string_view colour, std::size_t text)
{
    const auto scene = app.state<app::SceneTable>().scene(kLevelUpSceneKey);
    app::showTips(app, scene.get(),
                  "{" + std::string(colour) + "/" + ui::texts(app).textOrEmpty(kEvolveSection, text) + "}");
}

// The module runs before the call because modules define their entries when they run. The filter
// is the same for both callers; only the model differs, 1 or 2.
void openEarlierPicker(app::App& app, int model, long long uid)
{
    app.modules().exec(std::string(Win07aInit::module));
    app::callEntry<Win07aInit>(app, model, static_cast<int>(Win07aFilterCondition::kLevelUpSelectInArmy), uid);
}

} // namespace

void gui15Exit(app::App& app)
{
    (void)app;
}

void confirmEarlierLevelUp(app::App& app)
{
    // Comes before the checks, so the guide is refreshed even when the confirmation is refused.
    ui::freshGuider(app, "", "-1", ui::runningScene(app));
    auto& d = app.state<Gui15Data>();
    if (targetUid(app) == 0) {
        richTip(app, "cy", 1);
        return;
    }
    if (d.selectedCards.empty()) {
        richTip(app, "cy", 2);
        return;
    }
    std::vector<long long> materials;
    // Selections are 0-based indices into materialCards, and one outside the list is passed over:
    // picks 0, 2 and 9 from five cards give two materials.
    for (long long index : d.selectedCards) {
        if (index >= 0 && static_cast<std::size_t>(index) < d.materialCards.size()) {
            materials.push_back(d.materialCards[static_cast<std::size_t>(index)].UID);
        }
    }
    // Money equal to the cost is enough; only a smaller amount is refused.
    if (d.haveMoney < d.costGoldNum) {
        richTip(app, "cr", 4);
        return;
    }
    data::OlderCardRecord card;
    card.Level = static_cast<double>(d.targetCard->Level);
    card.quality = d.targetCard->NowQuality;
    card.maxLevel = d.targetCard->MAXLv;
    // Results 1 and 2 are refusals, shown with text entries 5 and 6; any other result passes.
    switch (data::isCanLevelup(card)) {
    case 1:
        richTip(app, "cy", 5);
        return;
    case 2:
        richTip(app, "cy", 6);
        return;
    default:
        // The earlier card manager's sender has no connection in this design: nothing goes out.
        app.debug().echo("sendCardLevelupRequest: " + std::to_string(targetUid(app)) + " with " +
                         std::to_string(materials.size()) + " materials, not sent");
    }
}

void evolveLegacyHandlers(app::App& app)
{
    // The handlers keep this pointer after the function returns, so the App must outlive them.
    app::App* a = &app;
    // Loaded after the level-up module: this definition serves its material button from now on,
    // without that screen's menu block.
    ui::setHandler(app, kMaterialPickHandler, [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        a->modules().exec(kCardListModule);
        app::openScreen(*a, ui::kBagScene, {.cardListMode = std::string(modelName(Gui13Model::kCardwujiangxuanze))});
    });
    // Replaces the previous level-up notice with one that does nothing, until another module
    // defines the name again.
    app.entries().define<LevelupCardCallback>([](long long) {});
    ui::setHandler(app, "menuhomepageSelector07_09", [a](host::Node&) {
        gui15Exit(*a);
        openEarlierPicker(*a, 1, targetUid(*a));
    });
    ui::setHandler(app, "menuhomepageSelector07_13", [a](host::Node&) { confirmEarlierLevelUp(*a); });
    ui::setHandler(app, "menuhomepageSelector07_27", [](host::Node&) {});
    ui::setHandler(app, "menuhomepageSelector07_28", [a](host::Node&) {
        auto running = a->director().runningScene();
        // With the earlier evolution scene already running, a second press must not open it again.
        // No running scene at all counts as not open.
        if (running && running->getName() == kAdvanceScene.name) {
            return;
        }
        a->modules().exec(kEarlierEvolutionModule);
        app::callEntry<Win07gOpen>(*a, targetUid(*a));
    });
    ui::setHandler(app, "menuhomepageSelector07_29", [a](host::Node&) { a->debug().echo("help"); });
    ui::setHandler(app, "menuhomepageSelector07_110", [a](host::Node&) { openEarlierPicker(*a, 2, targetUid(*a)); });
    ui::setHandler(app, "menuhomepageSelector07_114", [a](host::Node&) {
        // Cuts the scene stack back to home first, so the screens in between are not left beneath
        // the new one.
        a->state<app::SceneIdStack>().popToHomeScene();
        app::openScreen(*a, "qujingScene");
    });
}

} // namespace cards
