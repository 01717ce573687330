/*
 * Computes and shows what a new player level brings, then leads on to the next screen.
 * `levelUpPanel` and `levelUpGuides` work out the content from plain data, and `gui0703_init`
 * writes it into the layout. The panel compares the store's present level with the level kept in
 * the campaign progress, so the store must already hold the new level while the progress still
 * holds the old one. The link ids pass from the opening to the link handler through
 * `LevelUpState`. The button handlers all finish by releasing the battle state.
 */
#include "screens/campaign/level_up.h"

#include <algorithm>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/progress_timer.h"
#include "screens/campaign/fight_handover.h"
#include "screens/campaign/mission_results.h"
#include "screens/campaign/campaign_state.h"
#include "ui/ui_services.h"

namespace campaign {

namespace {

constexpr int kLevelUpSound = 8;

// Drops the fraction and gives an empty text when nothing grew, so the label shows no "+0". From
// 100 to 120 gives "+20"; from 100 to 100, or to 90, gives "".
std::string growth(double now, double before)
{
    const auto d = static_cast<long long>(now - before);
    return d > 0 ? "+" + std::to_string(d) : "";
}

void setText(app::App& app, const host::Node& owner, const std::string& name, const std::string& text)
{
    if (auto label = app::layoutMember<host::LabelTTF>(app, owner, name)) {
        label->setString(text);
    }
}

// Comes last in the button handlers, since `continueFromLevelUp` still reads the handover to
// choose its target.
void leave(app::App& app)
{
    releaseGcombat(app);
}

// After a tutorial battle home, else back to where the fight was chosen.
void continueFromLevelUp(app::App& app, host::Node& button)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    // Disabled at the first tap, so that a second one does not start another scene change.
    if (auto* item = dynamic_cast<host::MenuItem*>(&button)) {
        item->setEnabled(false);
    }
    auto& f = handover(app);
    if (f.combatAlive && f.isYindao) {
        app::openScreen(app, "homeScene");
    } else {
        goTo(app, backToMissions(globals(app), ui::store(app)));
    }
    leave(app);
}

void goHomeFromLevelUp(app::App& app, host::Node& button)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    app::menuItemScale(dynamic_cast<host::MenuItem*>(&button));
    app::openScreen(app, "homeScene", {.delay = 0.2});
    leave(app);
}

// The link buttons are told apart by their tags 1 to 3.
void followUnlockLink(app::App& app, host::Node& button)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    app::menuItemScale(dynamic_cast<host::MenuItem*>(&button));
    const auto& stored = app.state<LevelUpState>();
    const int n = button.getTag();
    // The tag is tested before it becomes an index: tag 1 reads entry 0 and tag 3 reads entry 2.
    // With another tag, or before any links were stored, no page opens, but the battle state is
    // still released.
    if (stored.stored && n >= 1 && n <= 3) {
        ui::linkToPage(app, stored.links[static_cast<std::size_t>(n - 1)]);
    }
    leave(app);
}

} // namespace

// Despite its name, `nowLevel` is the level before the rise; the new level is the one in the
// store. Without player data or either `Player` row the panel comes back with `filled` false and
// its defaults.
LevelUpPanel levelUpPanel(const data::Repository& repo, const data::Win01bData& store, long long nowLevel)
{
    LevelUpPanel panel;
    if (!store.playerInfo) {
        return panel;
    }
    const auto& p = *store.playerInfo;
    const auto* now = repo.find("Player", static_cast<double>(p.level));
    const auto* old = repo.find("Player", static_cast<double>(nowLevel));
    if (now == nullptr || old == nullptr) {
        return panel;
    }
    panel.filled = true;
    panel.level = p.level;
    // The gauge is a percentage held between 0 and 100: 30 experience points of 120 give 25.
    const double max = now->numberOr("levelMaxExp", 0);
    // The top level has no next level to fill towards: its gauge stands full.
    panel.expFill = max > 0 ? std::clamp(static_cast<double>(p.exp) / max * 100, 0.0, 100.0) : 100;
    panel.moneyBonus = static_cast<long long>(now->numberOr("moneyBonus", 0));
    panel.goldBonus = static_cast<long long>(now->numberOr("goldBonus", 0));
    const auto powerBonus = static_cast<long long>(now->numberOr("powerBonus", 0));
    // The player's power already contains the grant, so it is taken off again to show the old
    // amount. With 35 power and a bonus of 20 the screen shows 15 and "+20".
    panel.powerBefore = p.power - powerBonus;
    panel.powerGrant = "+" + std::to_string(powerBonus);
    panel.oldPowerMax = static_cast<long long>(old->numberOr("powerMax", 0));
    panel.powerMaxGrowth = growth(now->numberOr("powerMax", 0), old->numberOr("powerMax", 0));
    // Bought space is added to the old limit but cancels out of the growth. With limits of 50 and
    // 55 and 10 bought places, the panel shows 60 and "+5". The card limit below works the same
    // way.
    panel.oldBags = static_cast<long long>(old->numberOr("bagsLimit", 0)) + p.bagsBuyLimit;
    panel.bagsGrowth = growth(now->numberOr("bagsLimit", 0), old->numberOr("bagsLimit", 0));
    panel.oldCards = static_cast<long long>(old->numberOr("cardsLimit", 0)) + p.cardsBuyLimit;
    panel.cardsGrowth = growth(now->numberOr("cardsLimit", 0), old->numberOr("cardsLimit", 0));
    // The first link decides for the whole area: when it is 0, the second and third are not read
    // at all.
    panel.unlockShown = now->numberOr("openlink1", 0) != 0;
    if (panel.unlockShown) {
        for (std::size_t n = 1; n <= 3; ++n) {
            auto& slot = panel.slots[n - 1];
            const auto suffix = std::to_string(n);
            slot.link = static_cast<long long>(now->numberOr("openlink" + suffix, 0));
            slot.icon = now->textOr("openIcon" + suffix, "");
            slot.font = now->textOr("openFont" + suffix, "");
            slot.text = now->textOr("openText" + suffix, "");
        }
    }
    return panel;
}

// The two marks are independent. Step 6 at level 7 gives both, while step 12 gives the home mark
// at level 4 and at no other level.
LevelUpGuides levelUpGuides(long long guideStep, long long level)
{
    LevelUpGuides g;
    g.homeStep = guideStep == 6 || guideStep == 9 || guideStep == 13 || (guideStep == 12 && level == 4);
    constexpr long long kGoTo[] = {7, 8, 9, 10, 13, 14, 18, 20, 22, 23};
    g.goToStep = std::find(std::begin(kGoTo), std::end(kGoTo), level) != std::end(kGoTo);
    return g;
}

// The guides depend on the step and level alone, so they appear even when the panel could not be
// filled. In that case the labels keep the layout's own text.
void gui0703_init(app::App& app, host::Scene& scene)
{
    auto layer = app::rootLayerOf(scene);
    if (!layer) {
        return;
    }
    ui::addPlist(app, "ccbResources/bepower/bepower.plist");
    ui::addPlist(app, "ccbResources/bepower/bepower_font.plist");
    ui::playInterfaceSound(app, kLevelUpSound);
    const auto& store = ui::store(app);
    const auto& progress = campaign::campaignProgress(app);
    const auto guides = levelUpGuides(store.guideStep().value_or(0), store.playerInfo ? store.playerInfo->level : 0);
    if (guides.homeStep) {
        ui::freshGuider(app, "gongneng_yindao1", "bagview_10", &scene);
    }
    if (guides.goToStep) {
        ui::freshGuider(app, "qianwang_yindao", "QWYD", &scene);
        // The pending mark is optional: a null pointer means there is nowhere to note it.
        if (auto* mark = ui::homeGuideStep(app)) {
            *mark = 1;
        }
    }
    const auto panel = levelUpPanel(ui::repository(app), store, progress.NowLevel);
    auto& links = app.state<LevelUpState>();
    if (panel.filled) {
        setText(app, *layer, "levelLabel", std::to_string(panel.level));
        if (auto gauge = app::layoutMember<host::ProgressTimer>(app, *layer, "expGauge")) {
            gauge->setPercentage(panel.expFill);
        }
        setText(app, *layer, "moneyLabel", std::to_string(panel.moneyBonus));
        setText(app, *layer, "goldLabel", std::to_string(panel.goldBonus));
        setText(app, *layer, "powerLabel", std::to_string(panel.powerBefore));
        setText(app, *layer, "powerGrant", panel.powerGrant);
        setText(app, *layer, "powerMaxLabel", std::to_string(panel.oldPowerMax));
        setText(app, *layer, "powerMaxGrowth", panel.powerMaxGrowth);
        setText(app, *layer, "bagsLabel", std::to_string(panel.oldBags));
        setText(app, *layer, "bagsGrowth", panel.bagsGrowth);
        setText(app, *layer, "cardsLabel", std::to_string(panel.oldCards));
        setText(app, *layer, "cardsGrowth", panel.cardsGrowth);
        for (std::size_t i = 1; i <= 4; ++i) {
            // The captions sit one place further on in the text table: caption 1 takes text 2 and
            // caption 4 takes text 5.
            setText(app, *layer, "caption" + std::to_string(i), ui::texts(app).textOrEmpty("gui07", i + 1));
        }
        if (auto area = app::layoutMember<host::Node>(app, *layer, "unlockArea")) {
            area->setVisible(panel.unlockShown);
        }
        if (panel.unlockShown) {
            links.stored = true;
            for (std::size_t n = 1; n <= 3; ++n) {
                const auto& slot = panel.slots[n - 1];
                // Kept for `followUnlockLink`, which knows the tag of the tapped button and
                // nothing else of the panel.
                links.links[n - 1] = slot.link;
                const auto suffix = std::to_string(n);
                if (auto button = app::layoutMember<host::Node>(app, *layer, "link" + suffix)) {
                    // A slot without a link hides both its button and its text, so one or two
                    // unlocks leave no empty buttons.
                    button->setVisible(slot.link != 0);
                }
                if (auto text = app::layoutMember<host::Node>(app, *layer, "linkText" + suffix)) {
                    text->setVisible(slot.link != 0);
                }
                setText(app, *layer, "linkText" + suffix, slot.text);
            }
        }
    }
}

void gui0703Module(app::App& app)
{
    app.modules().need({kCampaignStateModule});
    // The state must exist before a screen opens or a link is tapped, as both the opening and the
    // link handler ask for it.
    app.makeState<LevelUpState>();
    app::App* a = &app;
    ui::setHandler(app, kLevelUpContinueHandler, [a](host::Node& sender) { continueFromLevelUp(*a, sender); });
    ui::setHandler(app, kLevelUpHomeHandler, [a](host::Node& sender) { goHomeFromLevelUp(*a, sender); });
    ui::setHandler(app, kLevelUpLinkHandler, [a](host::Node& sender) { followUnlockLink(*a, sender); });
}

} // namespace campaign
