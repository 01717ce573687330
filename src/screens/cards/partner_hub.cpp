/*
 * Builds the hub's rows from a fixed table and routes their taps to the card screens. The look of
 * a row is worked out from the unlock gates and the stored prompt flags each time its cell is
 * built, so a change shows only after the list reloads. Entering the scene starts any guide that
 * is due and requests new flags; the reply stores them and reloads the list through a weak pointer
 * that is dropped on exit. The module set-up has to run before the scene's init, since it creates
 * the state holding that pointer.
 */
#include "screens/cards/partner_hub.h"

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/layout_binding.h"
#include "app/open_screen.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "data/translate.h"
#include "data/value.h"
#include "host/engine/label.h"
#include "host/engine/layout.h"
#include "host/engine/sprite.h"
#include "screens/cards/formation.h"
#include "ui/home_hub_entries.h"
#include "ui/link_entries.h"
#include "ui/link_screens.h"
#include "ui/shared_bars.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"
#include "ui/unlock_module.h"

namespace cards {

namespace {

using app::App;

constexpr int kPartnerButton = 3; // of the six bottom-menu buttons
constexpr double kSwitchDelay = 0.2;

// Without an answer from the entry the flag counts as unset, so no badge appears.
bool prompted(App& app, std::string_view key)
{
    return ui::callEntryOr<ui::links::GetPlayerPromptInfoTips>(app, std::optional<bool>{}, std::string(key))
        .value_or(false);
}

std::string guideMission(App& app, const char* suffix)
{
    return app.state<data::TranslateTable>().textOrEmpty("freshGuider", 46) + suffix;
}

long long guideStep(App& app)
{
    return ui::store(app).guideStep().value_or(0);
}

// Leaves the row as it is when the badge layout can't be read; the timeline is started only if the
// layout has an animation manager.
void addBadge(App& app, host::Node& row)
{
    auto built = ui::readLayout(app, std::string(kBadgeLayout));
    if (!built) {
        return;
    }
    built->root->setPosition(kHubBadgePlace);
    row.addChild(built->root, 10, kRowBadgeTag);
    if (auto manager = host::layoutAnimationManager(*built->root)) {
        manager->runAnimationsForSequenceNamed(std::string(kBadgeTimeline));
    }
}

host::NodePtr buildRow(App& app, std::size_t index)
{
    auto cell = host::Node::create();
    cell->setContentSize(kHubRowSize);
    auto built = ui::readLayout(app, std::string(kHubRowLayout));
    // An unreadable layout or an index past the table still yields an empty cell of the full row
    // size, so the list keeps its spacing.
    if (!built || index >= kHubRowTable.size()) {
        return cell;
    }
    const HubRow& row = kHubRowTable[index];
    auto layout = built->root;
    layout->setPosition(kHubRowPlace);
    cell->addChild(layout, 0, 1);
    if (auto title = std::dynamic_pointer_cast<host::Sprite>(layout->getChildByTag(kRowTitleTag))) {
        if (auto frame = app::spriteFrameByName(app, std::string(row.title))) {
            title->setSpriteFrame(frame);
        }
    }
    if (auto icon = std::dynamic_pointer_cast<host::Sprite>(layout->getChildByTag(kRowIconTag))) {
        if (auto frame = app::spriteFrameByName(app, std::string(row.icon))) {
            icon->setSpriteFrame(frame);
        }
    }
    App* a = &app;
    // The table index counts from 0 but hubRowLook() from 1, so index 1 asks for row 2.
    const HubRowLook look = hubRowLook(static_cast<int>(index) + 1, ui::gates(app),
                                       [a](std::string_view key) { return prompted(*a, key); });
    if (look.locked) {
        if (auto lock = layout->getChildByTag(kRowLockTag)) {
            lock->setVisible(true);
        }
        if (auto label = std::dynamic_pointer_cast<host::LabelTTF>(layout->getChildByTag(kRowLockLabelTag))) {
            label->setVisible(true);
            // A missing unlock level prints as 0 before the translated text.
            label->setString(data::formatNumber(look.openLevel.value_or(0)) +
                             app.state<data::TranslateTable>().textOrEmpty("gui_mission_activity", 4));
        }
    }
    if (look.badge) {
        addBadge(app, *cell);
    }
    return cell;
}

void onHubEnter(App& app, host::Scene& scene)
{
    // At most one of these guides starts per enter, chosen by the tutorial step. The level guides
    // below are tested separately and need both a home guide step of 1 and a loaded player at
    // exactly level 13, 14 or 18.
    const long long step = guideStep(app);
    if (step == 3) {
        ui::freshGuider(app, "gongneng_yindao", "6", &scene);
    } else if (step == 4) {
        ui::freshGuider(app, "gongneng_yindao1", "bagview_2.2", &scene);
    } else if (step == 7) {
        ui::freshGuider(app, "gongneng_yindao2", "state3_3.5", &scene);
    }
    const long long* levelGuide = ui::homeGuideStep(app);
    const auto& player = ui::store(app).playerInfo;
    if (levelGuide != nullptr && *levelGuide == 1 && player) {
        if (player->level == 13) {
            ui::freshGuider(app, "jinhua_yindao", "JHYD_02.5", &scene);
        } else if (player->level == 14) {
            ui::freshGuider(app, "yuanfen_yindao", "YFYD_02.5", &scene);
        } else if (player->level == 18) {
            ui::freshGuider(app, "shengdang_yindao", "SDYD_02.5", &scene);
        }
    }
    // Sent on every enter, whatever the guide checks found; silent, as the player did not ask for
    // it.
    app::send(app, GetHubPrompt{ui::currentLineupLetter(app)}, {.silent = true});
}

} // namespace

// A closed gate returns before the badge is considered, so a row never has both lock and badge.
// With its gate closed, row 2 shows the lock and its level, while row 1, whose lockShown is false,
// shows neither. A row outside 1 to 5 gets the plain look, and an empty `prompted` function means
// no badge.
HubRowLook hubRowLook(int row, const data::GateContext& gates, const std::function<bool(std::string_view)>& prompted)
{
    HubRowLook look;
    if (row < 1 || row > kHubRows) {
        return look;
    }
    const HubRow& r = kHubRowTable[static_cast<std::size_t>(row - 1)];
    const bool closed = data::isGateLocked(gates, r.gate);
    if (closed) {
        if (r.lockShown) {
            look.locked = true;
            look.openLevel = gates.repository ? data::unlockLevel(*gates.repository, r.gate) : std::nullopt;
        }
        return look;
    }
    look.badge = prompted && prompted(r.promptKey);
    return look;
}

app::GameCall GetHubPrompt::call() const
{
    return app::GameCall::of("Player", "getPrompt", app::Params().text("rank", isLineupLetter(rank) ? rank : "a"));
}

void onHubPrompts(App& app, const HubPromptReply& reply)
{
    // Stored before the reload, because the rebuilt rows read their badges from these flags. If
    // the list is already gone, the flags are still kept for the next opening.
    home::setPlayerPrompts(app, reply.playerPromptInfo);
    if (auto list = app.state<Gui11Table>().list.lock()) {
        list->reloadData();
    }
}

void onHubRow(App& app, int row)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& analytics = app.state<app::AnalyticsTracker>();
    const app::SwitchOptions later{.delay = kSwitchDelay};
    switch (row) {
    case 1: {
        // Read once before the switch, so the mission's begin and completion are either both
        // reported or both left out.
        const bool guided = guideStep(app) == 3;
        if (guided) {
            analytics.MissionBegin(app, guideMission(app, "11"));
        }
        // Clears any return scene left from an earlier opening before the formation opens. This
        // row is the only one with no gate check, and the only one that passes the switch delay.
        home::setFormationReturn(app, std::nullopt);
        app::openScreen(app, ui::kBuzhenScene, {}, later);
        if (guided) {
            analytics.MissionCompleted(app);
        }
        return;
    }
    case 2:
        // The gate comes first, so a refused tap neither reports the tutorial mission nor leaves
        // the hub. Rows 3 to 5 likewise open nothing when their gate refuses.
        if (!data::firstOpenUpgrade(ui::gates(app))) {
            return;
        }
        if (guideStep(app) == 4) {
            analytics.MissionBegin(app, guideMission(app, "14"));
            analytics.MissionCompleted(app);
        }
        app::openScreen(app, ui::kBagScene, {.cardListMode = ui::kCardlevelup});
        return;
    case 3:
        if (data::firstOpenEvolution(ui::gates(app))) {
            app::openScreen(app, ui::kBagScene, {.cardListMode = ui::kJinhuacard});
        }
        return;
    case 4:
        if (data::firstOpenFate(ui::gates(app))) {
            app::openScreen(app, "FateScene");
        }
        return;
    case 5:
        if (data::firstOpenUpshift(ui::gates(app))) {
            app::openScreen(app, ui::kBagScene, {.cardListMode = ui::kCardlinghun});
        }
        return;
    default:
        return;
    }
}

void gui11Module(App& app)
{
    // The prompts and the return scene of the formation are home's.
    app.modules().need({"win02a"});
    // Made before the reply handler is registered, since onHubPrompts() looks this state up.
    app.makeState<Gui11Table>();
    App* a = &app;
    app.state<app::SceneFuc>().on<GetHubPrompt>([a](const HubPromptReply& r) { onHubPrompts(*a, r); });
}

void gui11_Init(App& app, host::Scene& scene)
{
    // Both sheets are added before the list exists, because buildRow() finds its title and icon
    // frames by name.
    ui::addPlist(app, kPartnerSheet);
    ui::addPlist(app, kBepowerSheet);
    auto root = app::rootLayerOf(scene);
    if (!root) {
        return;
    }
    ui::addTopAndDownCCB(app, *root);
    ui::RunButtonActCallBack(*root, kPartnerButton);
    App* a = &app;
    // Set before the list holder is looked up, so guides and the prompt request still run when the
    // layout has no holder and no list is made.
    scene.setOnEnterCallback([a](host::Node& node) {
        if (auto* s = dynamic_cast<host::Scene*>(&node)) {
            onHubEnter(*a, *s);
        }
    });
    // Once the pointer is reset, a prompt reply arriving after the exit stores its flags without
    // touching the old list.
    scene.setOnExitCallback([a](host::Node&) { a->state<Gui11Table>().list.reset(); });
    auto holder = root->getChildByTag(2) ? root->getChildByTag(2)->getChildByTag(1) : nullptr;
    if (!holder) {
        return;
    }
    host::TableView::DataSource source;
    source.numberOfCells = [](host::TableView&) { return static_cast<std::size_t>(kHubRows); };
    source.cellAtIndex = [a](host::TableView&, std::size_t i) { return buildRow(*a, i); };
    auto list = ui::createListView(app, kHubListSize, host::ScrollDirection::Vertical, std::move(source), kHubRowSize);
    list->setPosition(kHubListPosition);
    list->setAnchorPoint({0, 0});
    // Cells count from 0 and onHubRow() from 1, so the first cell opens the formation.
    list->setTapCallback([a](host::TableView&, std::size_t i, host::Node&) { onHubRow(*a, static_cast<int>(i) + 1); });
    holder->addChild(list);
    list->reloadData();
    // The state keeps only a weak pointer; the holder node owns the list.
    app.state<Gui11Table>().list = list;
}

} // namespace cards
