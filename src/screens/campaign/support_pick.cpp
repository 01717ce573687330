/*
 * Takes a stage's entry reply through the choice of a support card and on to the line-up pick.
 * enterSupportPick stores the fight key, the wave drops and the candidates, then opens the scene;
 * gui05_init builds the list, whose rows come from buildRow and supportRow. A tap goes through
 * pickSupport, which writes `gui05Data`, and then opens the fighter scene. Rows and taps read the
 * candidates from the shared campaign progress when they run, so that state has to be filled
 * before the list is built.
 */
#include "screens/campaign/support_pick.h"

#include <cmath>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "data/json_record.h"
#include "host/engine/actions.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "screens/campaign/map_backdrop.h"
#include "screens/campaign/campaign_state.h"
#include "ui/button_guards.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace campaign {

namespace {

// At 70 per row, not quite four rows fit into the height of 275. The width of 320 is also the
// distance of the opening slide in gui05_init.
constexpr host::Size kListSize{320, 275};
constexpr host::Size kRowSize{300, 70};
constexpr host::Vec2 kListPosition{20, 75};
constexpr double kSlideSeconds = 0.33;

// The bonus is 5% of the attack, rounded down: an attack of 1250 gives 62.5 and shows 62. An
// element without a text part leaves the name empty.
std::string bonusText(const data::TranslateTable& texts, int element, double attack)
{
    const auto name = texts.part("gui05", static_cast<std::size_t>(element), 1).value_or("");
    return name + texts.textOrEmpty("gui05", 7) + std::to_string(data::wholeNumberClamped(std::floor(0.05 * attack)));
}

void setText(app::App& app, const host::Node& row, std::string_view name, const std::string& text)
{
    if (auto label = app::layoutMember<host::LabelTTF>(app, row, name)) {
        label->setString(text);
    }
}

// Row r counts from 1. If the row layout can't be read, the cell stays empty but keeps its size.
host::NodePtr buildRow(app::App& app, std::size_t r)
{
    auto cell = host::Node::create();
    cell->setContentSize(kRowSize);
    auto built = ui::readLayout(app, std::string(kSupportRowLayout));
    if (!built) {
        return cell;
    }
    auto row = built->root;
    row->setPosition(160, 30);
    cell->addChild(row);
    const auto shown = supportRow(campaign::campaignProgress(app), ui::repository(app), ui::texts(app), r);
    if (auto button = app::layoutMember<host::MenuItem>(app, *row, kRowPickButton)) {
        app::App* a = &app;
        // Captures the row number, not the candidate, so a tap uses whatever the progress holds at
        // that moment.
        button->setCallback([a, r](host::MenuItem& item) {
            ui::playInterfaceSound(*a, ui::kConfirmSound);
            if (auto* menu = dynamic_cast<host::Menu*>(item.getParent())) {
                ui::MenuDisableSec(*menu, 0.5);
            }
            const auto& progress = campaign::campaignProgress(*a);
            // Without candidates the button stays enabled, and the tap still goes on with the
            // no-support pick.
            if (!progress.missionFriendCardInfo.empty()) {
                item.setEnabled(false);
            }
            pickSupport(handover(*a), progress, ui::repository(*a), r);
            a->modules().exec("gui06"); // the line-up's buttons are bound by name as its layout builds
            app::SwitchOptions options;
            // Hands over the running scene's "close" sequence for the switch; with no running
            // scene the options keep their defaults.
            if (auto running = a->director().runningScene()) {
                options.sequenceManager = host::layoutAnimationManager(*app::rootLayerOf(*running));
                options.sequence = "close";
            }
            app::openScreen(*a, "fighterScene", options);
        });
    }
    // Returns only after the button is wired, so a blank row can be tapped too.
    if (shown.blank) {
        return cell;
    }
    setText(app, *row, kRowName, shown.name);
    setText(app, *row, kRowLevel, shown.level);
    setText(app, *row, kRowFriendship, shown.friendship);
    setText(app, *row, kRowCardLevel, shown.cardLevel);
    setText(app, *row, kRowBonus, shown.bonus);
    if (auto bonus = app::layoutMember<host::LabelTTF>(app, *row, kRowBonus)) {
        bonus->setColor(shown.bonusColour);
    }
    if (auto frame = app::layoutMember<host::Sprite>(app, *row, kRowCardFrame)) {
        fillCardFrame(app, *frame, shown.cardCode);
    }
    return cell;
}

// Runs on scene entry; the backdrop attached here is released by the exit callback set in
// gui05_init.
void onSupportEnter(app::App& app, host::Node& layer)
{
    ui::addTopAndDownCCB(app, layer);
    attachMapBackdrop(app, layer, lastMapPosition(app));
}

} // namespace

std::size_t supportRowCount(const CampaignProgress& progress)
{
    // A negative size counts as 0, since casting -1 to an unsigned type would ask for a huge
    // number of rows.
    return progress.friendCardSize ? static_cast<std::size_t>(std::max<long long>(*progress.friendCardSize, 0)) : 3;
}

SupportRow supportRow(const CampaignProgress& progress, const data::Repository& repo, const data::TranslateTable& texts,
                      std::size_t r)
{
    SupportRow out;
    // r is checked before `r - 1` is used, because 0 would wrap around. A row outside the
    // candidates returns with `blank` still true.
    if (r < 1 || r > progress.missionFriendCardInfo.size()) {
        return out;
    }
    const auto& c = progress.missionFriendCardInfo[r - 1];
    out.blank = false;
    out.name = c.friendName;
    out.level = texts.textOrEmpty("gui05", 6) + std::to_string(c.friendLvl);
    // "+20" needs a friend who is not an NPC; an NPC gets "+10" even with `friendFlag` set.
    out.friendship = std::string(c.npcFlag || !c.friendFlag ? "+10" : "+20") + texts.textOrEmpty("gui05", 9);
    out.cardLevel = "LV." + std::to_string(c.lvl);
    const int element = cardElement(repo, c.cardCode);
    out.bonus = bonusText(texts, element, c.attack);
    out.bonusColour = elementColour(element);
    out.cardCode = c.cardCode;
    return out;
}

void pickSupport(FightHandover& fight, const CampaignProgress& progress, const data::Repository& repo, std::size_t r)
{
    SupportPick pick;
    const auto& candidates = progress.missionFriendCardInfo;
    if (candidates.empty() || r < 1 || r > candidates.size()) {
        // The friend ID "0" marks a fight without support; the other fields keep the defaults of a
        // fresh pick.
        pick.friendId = "0";
        fight.gui05Data = pick;
        return;
    }
    const auto& c = candidates[r - 1];
    // The tag keeps the count from 1, so candidate index 0 is stored as 1.
    pick.friendTag = static_cast<long long>(r);
    pick.friendName = c.friendName;
    pick.friendId = c.friendId;
    pick.npcFlag = c.npcFlag;
    pick.friendCardAttack = c.attack;
    pick.friendCardAttackNature = cardElement(repo, c.cardCode);
    fight.gui05Data = pick;
}

void gui05_init(app::App& app, host::Scene& scene)
{
    auto layer = app::rootLayerOf(scene);
    if (!layer) {
        return;
    }
    app::App* a = &app;
    // On the scene, as the screens that show the shared bars do: the bars attach on its entry.
    std::weak_ptr<host::Node> weakLayer = layer;
    // The callback holds the layer weakly, so that the scene's own callback does not keep it
    // alive.
    scene.setOnEnterCallback([a, weakLayer](host::Node&) {
        if (auto l = weakLayer.lock()) {
            onSupportEnter(*a, *l);
        }
    });
    scene.setOnExitCallback([a](host::Node&) { releaseMapBackdrop(*a); });
    const auto& store = ui::store(app);
    const auto step = store.guideStep().value_or(0);
    const auto level = store.playerInfo ? store.playerInfo->level : 0;
    // A missing guide step counts as 0 and matches no branch. Step 12 also needs level 4 exactly.
    if (step == 5) {
        ui::freshGuider(app, "gongneng_yindao1", "bagview_5.5", &scene);
    } else if (step == 8) {
        ui::freshGuider(app, "gongneng_yindao2", "state3_13", &scene);
    } else if (step == 11) {
        ui::freshGuider(app, "gongneng_yindao4", "YDfour_10", &scene);
    } else if (step == 12 && level == 4) {
        ui::freshGuider(app, "gongneng_yindao5", "NextYD_06", &scene);
    }
    // A layout without the holder gets the list directly on its root layer.
    auto holder = app::layoutMember<host::Node>(app, *layer, kSupportListHolder);
    host::Node& parent = holder ? *holder : *layer;
    host::TableView::DataSource source;
    source.numberOfCells = [a](host::TableView&) { return supportRowCount(campaign::campaignProgress(*a)); };
    // The table counts cells from 0 and the rows count from 1: cell 0 shows row 1.
    source.cellAtIndex = [a](host::TableView&, std::size_t index) { return buildRow(*a, index + 1); };
    auto list = ui::createListView(app, kListSize, host::ScrollDirection::Vertical, source, kRowSize);
    list->setPosition(kListPosition);
    parent.addChild(list, 100);
    list->reloadData();
    // Shifts the content 320 to the left and moves it back by the same amount, so it ends where
    // reloadData left it.
    if (auto content = list->getContainer()) {
        content->setPositionX(content->getPositionX() - 320);
        content->runAction(host::MoveBy::create(kSlideSeconds, {320, 0}));
    }
}

void enterSupportPick(app::App& app, StageEntry entry, bool evenWhenRunning, app::SwitchOptions options)
{
    auto& tally = gui06Table(app);
    // The waves are copied, not moved, because getMissionBonusInfo reads them again below.
    tally.missionBonusInfo = entry.waves;
    tally.missionFightKey = std::move(entry.missionFightKey);
    app::getMissionBonusInfo(tally, entry.waves);
    auto& progress = campaign::campaignProgress(app);
    // The size has to be read before the candidates are moved out of the entry.
    if (!entry.candidates.empty()) {
        progress.friendCardSize = static_cast<long long>(entry.candidates.size());
    }
    progress.missionFriendCardInfo = std::move(entry.candidates);
    app.modules().exec("gui05");
    auto running = app::currentScene(app);
    // By this point the tally and the candidates are already replaced; only the scene switch is
    // skipped.
    if (!evenWhenRunning && running && running == app.state<app::SceneTable>().scene("zhuzhanScene")) {
        return;
    }
    app::openScreen(app, "zhuzhanScene", std::move(options));
}

void gui05Module(app::App& app)
{
    app.modules().need({kCampaignStateModule});
}

} // namespace campaign
