/*
 * Fills two already built scenes and keeps in app state what it put there. The card list entry
 * hides the current list's parts, picks a panel and a height from the mode, and adds an empty list
 * view whose callbacks just count and trace. The confirm entry dresses `sureScene`, lays a second
 * layout into its group 2 and binds the button handlers. The module functions create the state and
 * the handlers the entries use, so they run first. Without its scene, an entry traces the reason
 * and stops.
 */
#include "legacy/screens/older_card_list.h"

#include "app/application.h"
#include "app/open_screen.h"
#include "app/scene_table.h"
#include "host/engine/actions_interval.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/table_view.h"
#include "legacy/net/packets.h"
#include "legacy/screens/card_picker.h"
#include "legacy/screens/old_growth.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr int kTouchPriority = -129;
constexpr double kSpan = kPickerCellSide; // the column span the list is sized by (our choice)
// The list is five cell sides wide, and one row is a single cell side high across that whole
// width.
constexpr double kListSpans = 5;
constexpr double kCardListPlaceUp = 88;
constexpr double kListPlaceUp = 153;
constexpr double kSlide = 100;
constexpr double kSlideSeconds = 0.33;
constexpr const char* kOlderListTitle = "武将选择";
constexpr const char* kConfirmTitle = "确认选择";

struct Gui1202State {
    OwnHandlers own;
};

// The global functions the older entry calls, which nothing defines: each call is traced and
// answers nothing (no rows, no cell, the touch not taken).
void undefinedCall(app::App& app, std::string_view name)
{
    // The count lives in `Gui1301State` and `olderGui13Init` does not reset it, so it adds up over
    // repeated openings.
    ++gui1301State(app).undefinedCalls;
    app.debug().echo("gui1301: " + std::string(name) + " is defined nowhere; nothing done");
}

void playOpen(host::Node& root)
{
    if (auto manager = host::layoutAnimationManager(root)) {
        manager->runAnimationsForSequenceNamed("open");
    }
}

} // namespace

int olderListPanel(int mode)
{
    // Any integer may come in: 9, say, is outside the enum, falls to `default` and gets panel 1,
    // as `kLevelUpMaterialsSelect` does.
    switch (static_cast<OlderListMode>(mode)) {
    case OlderListMode::kCardList:
        return 0;
    case OlderListMode::kNormal:
    case OlderListMode::kLevelUpCardSelect:
    case OlderListMode::kAdvanceMaterialsSelect:
        return 2;
    default:
        return 1;
    }
}

double olderListRows(int mode)
{
    // Card-list mode has no bottom panel and gets one row more. The test must agree with the 0
    // case of `olderListPanel`.
    return mode == static_cast<int>(OlderListMode::kCardList) ? 4.3 : 3.3;
}

Gui1301State& gui1301State(app::App& app)
{
    return app.state<Gui1301State>();
}

// The scene, its root and the picker group are looked up before any state is touched, so a stopped
// call leaves the model and widgets of an earlier opening as they were.
void olderGui13Init(app::App& app, std::optional<int> mode, std::optional<std::vector<long long>> modeData)
{
    auto scene = app.state<app::SceneTable>().scene(std::string(kCardPickerScene));
    host::NodePtr root = scene ? app::rootLayerOf(*scene) : nullptr;
    auto group = root ? memberOf<host::Node>(*root, kPickerGroup) : nullptr;
    if (!group) {
        traceStop(app, "gui1301 gui13_init: bagScene holds no older list part; stopped");
        return;
    }
    auto& s = gui1301State(app);
    s.root = root;
    app::App* a = &app;
    // On each entry `refresh`; the part's own touch layer gives touches to `touchCheck` (at -129,
    // not swallowed), so the card list's own handlers on the root stay.
    group->setOnEnterCallback([a](host::Node&) { undefinedCall(*a, "refresh"); });
    auto touches = host::Layer::create();
    touches->enableTouch(kTouchPriority, false, [a](host::Layer::TouchEvent, const host::Touch&) {
        undefinedCall(*a, "touchCheck");
        return false;
    });
    group->addChild(touches);
    playOpen(*root);
    s.openPlayed = true;
    s.model = mode.value_or(static_cast<int>(OlderListMode::kNormal));
    // Data passed without a mode is dropped, so `modelData` is filled just when a mode was given.
    s.modelData = mode ? std::move(modeData) : std::nullopt;
    // The current card list's parts of the layout give way, as they do for the picker.
    for (const char* member : {"sortGroup", "quantityLabel", "bottomPanel", "cardsPanel", "cardRow1"}) {
        showMember(*root, member, false);
    }
    group->setVisible(true);
    showMember(*root, "pnl1", false);
    showMember(*root, "pnl2", false);
    showMember(*root, "lbl3lblQuantityNum", false);
    const int panel = olderListPanel(s.model);
    // Cleared first, so that card-list mode, or a root without the panel, does not keep the panel
    // of an earlier opening.
    s.shownPanel.reset();
    if (panel == 0) {
        showMember(*root, "lbl3lblQuantityNum", true);
    } else {
        auto shown = memberOf<host::Node>(*root, panel == 1 ? "pnl1" : "pnl2");
        if (shown) {
            shown->setVisible(true);
            s.shownPanel = shown;
        }
    }
    undefinedCall(app, "reset");
    const bool cardList = panel == 0;
    // With a cell side of 60, for example, `kNormal` gives 300 by 198 (5 and 3.3 cells) and
    // card-list mode 300 by 258.
    const host::Size viewSize{kListSpans * kSpan, olderListRows(s.model) * kSpan};
    host::TableView::DataSource source;
    source.numberOfCells = [a](host::TableView&) {
        undefinedCall(*a, "numberOfCells");
        return std::size_t{0};
    };
    source.cellAtIndex = [a](host::TableView&, std::size_t) {
        undefinedCall(*a, "cellForRow");
        return host::NodePtr{};
    };
    auto list = ui::createListView(app, viewSize, host::ScrollDirection::Vertical, source, {kListSpans * kSpan, kSpan});
    list->setPosition({0, cardList ? kCardListPlaceUp : kListPlaceUp});
    // The content starts 100 points to the left and moves 100 to the right, so it ends where
    // `createListView` had put it. Both uses of `kSlide` must stay equal.
    if (const auto& content = list->getContainer()) {
        content->setPositionX(content->getPositionX() - kSlide);
        content->runAction(host::MoveBy::create(kSlideSeconds, {kSlide, 0}));
    }
    setMemberText(*root, "lblTitle", kOlderListTitle);
    ui::addScrollIndicator(app, *list, {kListSpans * kSpan, kSpan});
    // Without this a second opening on the same scene would stack a new list over the old one. The
    // link gives null if the old list has already gone.
    if (auto old = s.lvCards.lock()) {
        old->removeFromParent();
    }
    if (auto cards = memberOf<host::Node>(*root, "pnlCards")) {
        cards->addChild(list);
    }
    s.lvCards = list;
}

void gui1202_init(app::App& app)
{
    auto scene = app.state<app::SceneTable>().scene("sureScene");
    host::NodePtr root = scene ? app::rootLayerOf(*scene) : nullptr;
    if (!root) {
        traceStop(app, "gui1202_init: sureScene is not built; stopped");
        return;
    }
    ui::addTopAndDownCCB(app, *root);
    playOpen(*root);
    // Hides the first child of groups 1 and 2. It has to come before the confirm part is added: in
    // an empty group 2 that part would itself be the first child and be hidden.
    for (int group : {1, 2}) {
        auto g = root->getChildByTag(group);
        if (g && !g->getChildren().empty()) {
            g->getChildren().front()->setVisible(false);
        }
    }
    auto second = root->getChildByTag(2);
    auto built = second ? ui::readLayout(app, std::string(kConfirmStubLayout)) : std::nullopt;
    if (!built) {
        traceStop(app, "gui1202_init: the confirm part could not be laid in; stopped");
        return;
    }
    second->addChild(built->root);
    setMemberText(*built->root, "lblTitle", kConfirmTitle);
    // The handlers are bound against the root of the part just laid in, not against the scene's
    // root.
    app.state<Gui1202State>().own.bind(*built->root);
}

void gui1301Module(app::App& app)
{
    app.makeState<Gui1301State>();
}

void gui1202Module(app::App& app)
{
    auto& s = app.makeState<Gui1202State>();
    app::App* a = &app;
    // These go into the module's own handler set, which `gui1202_init` later binds, so they must
    // be set by then.
    s.own.set("TTmenuhomepageSelector11_08", [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        app::openScreen(*a, "buzhenScene");
    });
    s.own.set("TTmenuhomepageSelector11_09", [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        // `gui1201_init` builds its picker on `sureScene`, not on the card list's scene: the switch
        // shows the card list, and the picker's init is not called there (our choice).
        a->debug().echo("gui1202: gui1201_init is not called on bagScene; the card list shows");
        app::openScreen(*a, "bagScene");
    });
    s.own.defineMissing(app);
}

} // namespace legacy
