// The line-up turntable: four card figures with their shadows at four stations (front, right,
// back, left), turned one station per swipe; a tap opens the front card's details, a hold of a
// second opens the formation screen.

#include <cmath>
#include <utility>

#include "app/application.h"
#include "app/data_modules.h"
#include "app/layout_binding.h"
#include "app/open_screen.h"
#include "app/screen_registry.h"
#include "app/win01b_data.h"
#include "data/unlock_gates.h"
#include "host/engine/actions.h"
#include "host/engine/director.h"
#include "host/engine/layer.h"
#include "host/engine/sprite.h"
#include "screens/home/home_screen.h"
#include "ui/property_view.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"
#include "ui/unlock_module.h"

namespace home {

namespace {

constexpr double kTurnSeconds = 0.3;
constexpr double kHoldSeconds = 1.0;
// The sideways travel that separates a swipe from a tap: 10 or more turns the line-up, anything
// less opens the front card.
constexpr double kSwipe = 10;
constexpr int kChooseSound = 15;
constexpr host::Rect kTouchBox{{0, 171}, {260, 180}};
constexpr host::Size kFigureSize{120, 160};
constexpr int kFigureTag = 1;  // figures 1..4, by slot
constexpr int kShadowTag = 11; // shadows 11..14
constexpr int kStationTag = 41;
constexpr int kShadowStationTag = 51;
// Scales by slot for a freshly built line-up, where slot and station agree. A turn uses kTurnScale
// instead, so the back figure stands at 0.32 after the build and a figure turned to the back at
// 0.35.
constexpr double kBase[] = {0.6, 0.4, 0.32, 0.4};

// A card's picture of any size stands as tall as a figure of kFigureSize.
double figureFit(const host::Node& figure)
{
    // A picture 320 high gives 160 / 320 = 0.5 and one 80 high gives 2. A height of 0 gives 1,
    // which avoids a division by zero.
    const double h = figure.getContentSize().height;
    return h > 0 ? kFigureSize.height / h : 1;
}
constexpr double kShadowX[] = {0.5, 0.45, 0.45, 0.45};
constexpr double kShadowY[] = {0.2, 0.15, 0.15, 0.15};
// Scales and tints by station after a turn: front, right, back, left.
constexpr double kTurnScale[] = {0.6, 0.4, 0.35, 0.4};
constexpr int kFrontZ = 380;
constexpr int kBackZ = 350;

// Which station (0 front, 1 right, 2 back, 3 left) each slot's figure stands at.
struct Carousel {
    // Indexed by slot minus 1. A turn moves all four entries by the same step, so each station is
    // always held by exactly one slot.
    std::array<int, kLineupSlots> station{0, 1, 2, 3};
    // The card's own size factor from ModelStyle, kept here because later turns need it again; an
    // empty slot keeps 1.
    std::array<double, kLineupSlots> model{1, 1, 1, 1};
    // Held weakly: once the scene's panel is gone, a turn still updates the numbers but touches no
    // nodes.
    host::WeakNodePtr panel;
    std::optional<double> touchX;
    bool held = false; // the touch's hold opened the formation: its lift is no tap
};

Carousel& carousel(app::App& app)
{
    return app.state<Carousel>();
}

host::Vec2 stationPosition(host::Node& panel, int tagBase, int station)
{
    // A missing marker gives (0, 0), so the figure lands in the panel's corner instead of failing.
    auto marker = panel.getChildByTag(tagBase + station);
    return marker ? marker->getPosition() : host::Vec2{};
}

void cancelHold(app::App& app)
{
    // Does nothing when no hold is waiting. It runs before a new timer is set, so at most one hold
    // timer is pending.
    auto& state = app.state<HomeModuleState>();
    if (state.longPressTimer) {
        app.director().scheduler().unschedule(*state.longPressTimer);
        state.longPressTimer.reset();
    }
}

void openFormation(app::App& app)
{
    cancelHold(app);
    // The finger is still down when the hold fires. This flag lets the later Ended event return
    // early instead of opening the front card's details as well.
    carousel(app).held = true;
    app.state<BackModes>().gui12Model = "homeScene"; // where the line-up screen goes back to
    app::openScreen(app, "buzhenScene");
}

void tapFront(app::App& app)
{
    const int front = app.state<HomeModuleState>().homeLineupFront;
    auto& t = app.state<Win02aTable>();
    // The front slot runs from 1 to 4 while UID is indexed from 0. An empty slot has no id, and
    // its tap does nothing.
    const auto& uid = t.UID[static_cast<std::size_t>(front - 1)];
    if (!uid) {
        return;
    }
    // Remembers the slot, so that the next buildHomeLineup can turn the same card to the front
    // again.
    t.selFlag = front;
    app.state<BackModes>().win08aMode = khomeCardDisplay;
    if (!ui::openCardDetail(app, *uid, khomeCardDisplay, std::nullopt)) {
        app.debug().echo("win02a: card detail of " + std::to_string(*uid) + " (liebiaoScene)");
    }
}

bool onTouch(app::App& app, host::Layer::TouchEvent event, const host::Touch& touch)
{
    using E = host::Layer::TouchEvent;
    auto& c = carousel(app);
    const host::Vec2 at = touch.location;
    switch (event) {
    case E::Began: {
        c.touchX = at.x;
        c.held = false;
        // Only touches that start with x from 0 to 260 and y from 171 to 351 are taken; where the
        // finger goes afterwards does not matter.
        if (!kTouchBox.containsPoint(at)) {
            return false;
        }
        cancelHold(app);
        app::App* a = &app;
        app.state<HomeModuleState>().longPressTimer =
            app.director().scheduler().scheduleOnce([a](double) { openFormation(*a); }, kHoldSeconds);
        return true;
    }
    case E::Moved:
        // The first move event ends the hold, however short the move. Whether it was a swipe is
        // decided only when the finger lifts.
        cancelHold(app);
        return true;
    case E::Ended: {
        cancelHold(app);
        if (std::exchange(c.held, false)) {
            return true;
        }
        // Down at x = 100 and up at 112 gives 12, a turn to the right; up at 95 gives -5, which is
        // still a tap. Without a start position the travel is 0, also a tap.
        const double dx = at.x - c.touchX.value_or(at.x);
        if (dx >= kSwipe) {
            rotateHomeLineup(app, "right");
        } else if (dx <= -kSwipe) {
            rotateHomeLineup(app, "left");
        } else {
            tapFront(app);
        }
        return true;
    }
    case E::Cancelled:
        cancelHold(app);
        return true;
    }
    return false;
}

} // namespace

void homeLineupModule(app::App& app)
{
    app.makeState<Carousel>();
}

void buildHomeLineup(app::App& app, host::Node& homeLayer)
{
    auto& t = app.state<Win02aTable>();
    auto& c = carousel(app);
    // Reset before the panel is looked up, so that a layout without the panel leaves no old panel
    // or stations to turn.
    c = Carousel{};
    t.UID.fill(std::nullopt);
    t.PassSkill.fill(std::nullopt);
    auto panel = app::layoutMember<host::Node>(app, homeLayer, kLineupPanel);
    if (!panel) {
        return;
    }
    c.panel = panel;
    const auto& store = app.state<app::Win01bData>();
    const auto& repo = ui::repository(app);
    const std::string letter = lineupLetter(t.index);
    auto& textures = ui::engine(app).textures;
    // Takes away the figures and shadows of an earlier build by tag, so a rebuild on the same
    // panel does not stack a second set.
    for (int s = 1; s <= kLineupSlots; ++s) {
        panel->removeChildByTag(kFigureTag + s - 1);
        panel->removeChildByTag(kShadowTag + s - 1);
    }
    if (auto it = store.playerHoldFateCardInfo.find(letter); it != store.playerHoldFateCardInfo.end()) {
        for (const auto& [id, card] : it->second) {
            (void)id;
            const auto slot = slotIn(card, letter);
            const data::Record* row = repo.find("Card", static_cast<double>(card.cardCode));
            // Cards that hold no slot in this line-up, or whose code has no row in the Card table,
            // are left out; their slot stays empty.
            if (!slot || row == nullptr) {
                continue;
            }
            const auto i = static_cast<std::size_t>(*slot - 1);
            t.UID[i] = card.id;
            t.PassSkill[i] = static_cast<int>(row->numberOr("attackNature", 0));
            t.HpNUM[i] = std::floor(card.hp);
            t.AttackNUM[i] = std::floor(card.attack);
            t.SpeedNUM[i] = roundSpeed(card.speed);
            // ModelStyle is a percentage: 120 gives 1.2, and a missing value reads as 100 and
            // gives 1.
            c.model[i] = row->numberOr("ModelStyle", 100) / 100;
            const std::string file = std::string(data::CARD_SOURCE_PATH) + row->textOr("pic", "") + ".png";
            auto figure = host::Sprite::create(textures, file, kFigureSize);
            figure->setAnchorPoint({0.5, 0});
            figure->setPosition(stationPosition(*panel, kStationTag, static_cast<int>(i)));
            // Three factors multiply: for the front slot, a card with ModelStyle 120 and a picture
            // 320 high, 0.6 * 1.2 * 0.5 = 0.36.
            figure->setScale(kBase[i] * c.model[i] * figureFit(*figure));
            figure->setColor(i == 0 ? host::Color3B{255, 255, 255} : host::Color3B{110, 110, 110});
            // The draw order from front to back is slot 1 at 380, slot 2 at 370, slot 4 at 360 and
            // slot 3 at 350.
            panel->addChild(figure, i == 0 ? kFrontZ : (i == 2 ? kBackZ : 370 - static_cast<int>(i == 3) * 10),
                            kFigureTag + static_cast<int>(i));
            auto shadow = host::Sprite::create(textures, file, kFigureSize);
            shadow->setAnchorPoint({0.5, 0.5});
            shadow->setPosition(stationPosition(*panel, kShadowStationTag, static_cast<int>(i)));
            // Shadows are fitted to the picture's height but leave out the card's ModelStyle
            // factor. They are flattened by using a smaller scale for height than for width.
            shadow->setScaleX(kShadowX[i] * figureFit(*shadow));
            shadow->setScaleY(kShadowY[i] * figureFit(*shadow));
            shadow->setColor({0, 0, 0});
            shadow->setOpacity(110);
            panel->addChild(shadow, 200, kShadowTag + static_cast<int>(i));
        }
    }
    app.state<HomeModuleState>().homeLineupFront = 1;
    auto layer = std::dynamic_pointer_cast<host::Layer>(homeLayer.shared_from_this());
    if (layer) {
        app::App* a = &app;
        layer->enableTouch(-128, true,
                           [a](host::Layer::TouchEvent e, const host::Touch& touch) { return onTouch(*a, e, touch); });
    }
    // Taken and reset in one go, so the remembered slot is brought forward for this build only.
    // From slot 1, one left turn brings slot 2 to the front and one right turn brings slot 4.
    const int remembered = t.selFlag;
    t.selFlag = 1;
    switch (remembered) {
    case 2:
        rotateHomeLineup(app, "left");
        break;
    case 3: {
        rotateHomeLineup(app, "right");
        app::App* a = &app;
        // Slot 3 is two turns away, 1 to 4 to 3. The second waits until the first has had its 0.3
        // seconds, because a turn stops the actions still running on the figures.
        app.director().scheduler().scheduleOnce([a](double) { rotateHomeLineup(*a, "right"); }, kTurnSeconds,
                                                panel.get());
        break;
    }
    case 4:
        rotateHomeLineup(app, "right");
        break;
    default:
        break;
    }
}

void rotateHomeLineup(app::App& app, const std::string& direction)
{
    ui::playInterfaceSound(app, kChooseSound);
    auto& c = carousel(app);
    auto panel = c.panel.lock();
    const bool right = direction == "right";
    // Must be found before the stations change below, since it looks for the slot that still
    // stands at station 0.
    const int formerFront = [&c] {
        for (int i = 0; i < kLineupSlots; ++i) {
            if (c.station[static_cast<std::size_t>(i)] == 0) {
                return i;
            }
        }
        return 0;
    }();
    for (int i = 0; i < kLineupSlots; ++i) {
        auto& st = c.station[static_cast<std::size_t>(i)];
        // Right goes 0, 1, 2, 3 and back to 0. Left adds 3 instead of subtracting 1, so station 0
        // becomes 3 and never negative.
        st = right ? (st + 1) % 4 : (st + 3) % 4;
    }
    // The side the former front figure moved to is drawn above the other side.
    const int formerFrontStation = c.station[static_cast<std::size_t>(formerFront)];
    auto& front = app.state<HomeModuleState>().homeLineupFront;
    // Follows the stations in slot numbers 1 to 4: right takes 1 to (1 + 2) % 4 + 1 = 4, left
    // takes 4 to 4 % 4 + 1 = 1. It must stay in step with the station array, because taps read
    // only this number.
    front = right ? (front + 2) % 4 + 1 : front % 4 + 1;
    if (!panel) {
        return;
    }
    for (int i = 0; i < kLineupSlots; ++i) {
        const int st = c.station[static_cast<std::size_t>(i)];
        const double m = c.model[static_cast<std::size_t>(i)];
        if (auto figure = panel->getChildByTag(kFigureTag + i)) {
            // Ends a turn that is still moving, so that two sets of actions don't pull the same
            // figure to different stations.
            figure->stopAllActions();
            const host::Color3B tint = st == 0 ? host::Color3B{255, 255, 255} : host::Color3B{110, 110, 110};
            figure->runAction(
                host::Spawn::create(host::MoveTo::create(kTurnSeconds, stationPosition(*panel, kStationTag, st)),
                                    host::ScaleTo::create(kTurnSeconds, kTurnScale[st] * m * figureFit(*figure)),
                                    host::TintTo::create(kTurnSeconds, tint)));
            const int z = st == 0 ? kFrontZ : st == 2 ? kBackZ : (st == formerFrontStation ? 370 : 360);
            panel->reorderChild(figure.get(), z);
        }
        if (auto shadow = panel->getChildByTag(kShadowTag + i)) {
            shadow->stopAllActions();
            shadow->runAction(host::MoveTo::create(kTurnSeconds, stationPosition(*panel, kShadowStationTag, st)));
        }
    }
}

void checkEvolvableCards(app::App& app)
{
    // Asks the gate silently, as no button was pressed. While evolution is locked, the list keeps
    // what it held.
    if (!data::firstOpenEvolution(ui::gates(app), true)) {
        return;
    }
    auto& list = app.state<Win02aTable>().hasAdcanceCardList;
    // Emptied first, so that the list is empty and not outdated when evolvableCards gives no
    // result.
    list.clear();
    if (auto cards = evolvableCards(app.state<app::Win01bData>(), ui::repository(app))) {
        list = std::move(*cards);
    }
}

void roleAttributeDescription(app::App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    const int front = app.state<HomeModuleState>().homeLineupFront;
    const auto element = app.state<Win02aTable>().PassSkill[static_cast<std::size_t>(front - 1)];
    host::Scene* scene = ui::runningScene(app);
    // The sound has already played here: a press on an empty front slot is heard but opens
    // nothing.
    if (!element || scene == nullptr) {
        return;
    }
    auto view = ui::PropertyView::create(app);
    if (view && view->initWithProperty(*element)) {
        view->renderTo(*scene);
    }
}

} // namespace home
