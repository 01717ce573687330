/*
 * Runs a draw screen whose labels show the points left, the prices and the wait for each tier's
 * next free draw. The module function makes the state and registers replies and buttons, so it
 * must run before the screen's init. Init lays the labels, starts a one-second timer and asks for
 * the draw history. Both replies store the history in the shared bars' state and call the refresh,
 * which recomputes flags and countdowns from it. Between replies the timer counts down alone, and
 * each button picks its draw type from those flags and countdowns at the moment it is pressed.
 */
#include "screens/social/earlier_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "host/engine/director.h"
#include "app/screen_state.h"
#include "host/engine/label.h"
#include "host/engine/layout_animation.h"
#include "screens/social/info_tables.h"
#include "screens/social/social_popups.h"
#include "ui/link_entries.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace social {

namespace {

constexpr const char* kPrice = "300";
constexpr const char* kFreeCaption = "免费次数";

Gui22State& state(app::App& app)
{
    return app.state<Gui22State>();
}

// The root is held weakly, so this gives null once the screen has gone, and also when the tag
// belongs to a node that is no label. The setters below then do nothing, which lets a late reply
// run the whole refresh without a screen.
host::LabelTTF* label(app::App& app, int tag)
{
    auto root = state(app).root.lock();
    return root ? dynamic_cast<host::LabelTTF*>(root->getChildByTag(tag).get()) : nullptr;
}

void setLabel(app::App& app, int tag, const std::string& text)
{
    if (auto* l = label(app, tag)) {
        l->setString(text);
    }
}

void showLabel(app::App& app, int tag, bool on)
{
    if (auto* l = label(app, tag)) {
        l->setVisible(on);
    }
}

// Takes one second off a running countdown and writes what is left. With 2 left it writes
// "00:00:01"; the next call reaches 0, stops the countdown, hides its label and turns the free
// count to "1/1". A stopped countdown touches no label.
void tickTier(app::App& app, DrawCountdown& c, int countdownTag, int freeTag, bool high)
{
    if (!c.running) {
        return;
    }
    c.left -= 1;
    if (c.left <= 0) {
        c.running = false;
        c.left = 0;
        showLabel(app, countdownTag, false);
        setLabel(app, freeTag, std::string(kFreeCaption) + "1/1");
        if (high) {
            showLabel(app, kHighTimeLeftCaption, false);
        }
        return;
    }
    setLabel(app, countdownTag, countdownText(c.left));
}

void tick(app::App& app)
{
    auto& s = state(app);
    tickTier(app, s.middle, kMiddleCountdownLabel, kMiddleFreeLabel, false);
    tickTier(app, s.high, kHighCountdownLabel, kHighFreeLabel, true);
}

// Sets only the countdown's visibility and the free count; the time itself is written by the tick
// that ends the refresh.
void showTier(app::App& app, const DrawCountdown& c, int countdownTag, int freeTag)
{
    showLabel(app, countdownTag, c.running);
    setLabel(app, freeTag, std::string(kFreeCaption) + (c.running ? "0/1" : "1/1"));
}

// The order matters: the labels are reset first, then the scan updates the state, and only then
// are the tiers shown from it.
void refresh(app::App& app, const std::vector<ui::CardDrawRecord>& history)
{
    auto& bars = app.state<ui::SharedBarsState>();
    if (bars.TopTipsCCB) {
        if (const auto* fn = app.entries().find<ui::links::RefreshPlayerInfo>()) {
            (*fn)(*bars.TopTipsCCB);
        }
    }
    const auto& player = ui::store(app).playerInfo;
    setLabel(app, kFriendPointsLabel, "还剩" + std::to_string(player ? player->friendPoint : 0));
    setLabel(app, kFriendPriceLabel, kPrice);
    setLabel(app, kMiddleCountdownLabel, "");
    setLabel(app, kMiddlePriceLabel, kPrice);
    setLabel(app, kHighCountdownLabel, "");
    setLabel(app, kHighPriceLabel, kPrice);
    auto& s = state(app);
    const auto& repo = ui::repository(app);
    // The table is looked up by draw type. A missing row or "cd" gives 0, so a past free draw then
    // causes no wait.
    const auto cooldown = [&repo](double type) {
        const auto* row = repo.find("Card_Draw", type);
        return row != nullptr ? static_cast<long long>(row->numberOr("cd", 0)) : 0LL;
    };
    // These look at this history alone, while the flags in the state also remember earlier ones. A
    // tier with its first draw on record but no free draw keeps its free count and visibility,
    // just as the scan keeps its countdown.
    const bool middleKnown = std::any_of(history.begin(), history.end(), [](const auto& r) { return r.type == 4; });
    const bool highKnown = std::any_of(history.begin(), history.end(), [](const auto& r) { return r.type == 8; });
    const bool middleFirst = std::none_of(history.begin(), history.end(), [](const auto& r) { return r.type == 3; });
    const bool highFirst = std::none_of(history.begin(), history.end(), [](const auto& r) { return r.type == 6; });
    scanDrawHistory(s, history, ui::serverSeconds(app), cooldown(4), cooldown(8));
    if (middleKnown || middleFirst) {
        showTier(app, s.middle, kMiddleCountdownLabel, kMiddleFreeLabel);
    }
    if (highKnown || highFirst) {
        showTier(app, s.high, kHighCountdownLabel, kHighFreeLabel);
    }
    // Fills the countdown labels blanked above at once instead of a second later. It also takes
    // off a second: 590 left after the scan shows as "00:09:49".
    tick(app);
}

// The result refers to the shared bars' state, so it holds only until the next reply replaces the
// history. Before the first reply it is the static empty list.
const std::vector<ui::CardDrawRecord>& history(app::App& app)
{
    static const std::vector<ui::CardDrawRecord> none;
    const auto& info = app.state<ui::SharedBarsState>().cardDrawInfo;
    return info ? *info : none;
}

} // namespace

long long friendshipDrawType(const Gui22State& s)
{
    return s.firstFriend ? 1 : 2;
}

// Type 3 is the tier's first draw, 4 the free draw, and 5 a draw made while the countdown to the
// next free one runs.
long long middleDrawType(const Gui22State& s)
{
    if (s.firstMiddle) {
        return 3;
    }
    return s.middle.running ? 5 : 4;
}

// As in the middle tier, with one more step: while the countdown runs, 7 is sent until a record of
// type 7 has been seen, then 9. With no countdown the free draw, 8, comes before either.
long long highDrawType(const Gui22State& s)
{
    if (s.firstHigh) {
        return 6;
    }
    if (s.high.running) {
        return s.firstHighPaid ? 7 : 9;
    }
    return 8;
}

// Negative input counts as 0. 3661 gives "01:01:01", and hours are not wrapped into days: 360000
// gives "100:00:00".
std::string countdownText(long long seconds)
{
    const long long s = std::max<long long>(0, seconds);
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

void scanDrawHistory(Gui22State& s, const std::vector<ui::CardDrawRecord>& history, long long nowSeconds,
                     long long middleCooldown, long long highCooldown)
{
    const ui::CardDrawRecord* lastMiddleFree = nullptr;
    const ui::CardDrawRecord* lastHighFree = nullptr;
    bool seen[10] = {};
    for (const auto& r : history) {
        // Types outside 0 to 9 would index past the array, so they are left out of the flags.
        if (r.type >= 0 && r.type < 10) {
            seen[r.type] = true;
        }
        // The last matching record in list order wins; commit times are not compared.
        if (r.type == 4) {
            lastMiddleFree = &r;
        } else if (r.type == 8) {
            lastHighFree = &r;
        }
    }
    // The flags only go from true to false: a later history without the record does not bring a
    // first draw back.
    s.firstFriend = s.firstFriend && !seen[1];
    s.firstMiddle = s.firstMiddle && !seen[3];
    s.firstHigh = s.firstHigh && !seen[6];
    s.firstHighPaid = s.firstHighPaid && !seen[7];
    const auto rule = [nowSeconds](DrawCountdown& c, bool noFirst, const ui::CardDrawRecord* lastFree, long long cd) {
        // Without a first draw in this history the tier has no wait, even if a free draw is
        // listed.
        if (noFirst) {
            c = {};
            return;
        }
        if (lastFree == nullptr) {
            return; // the labels stay as they are
        }
        // Whole seconds rounded down, in doubles: a reply's time may be any number. A record
        // from the future counts as one made now, so the time left never passes the cooldown.
        const double elapsed = static_cast<double>(nowSeconds) - std::floor(lastFree->commitTime / 1000);
        // With a cooldown of 600, now at 1000 and a commit time of 900500, the floor gives 900, so
        // 100 have passed and 500 are left. The cast is reached only for values between 0 and the
        // cooldown, so it cannot overflow; a commit time that is not finite ends the countdown.
        if (std::isfinite(elapsed) && elapsed < static_cast<double>(cd)) {
            c = {true, elapsed <= 0 ? cd : cd - static_cast<long long>(elapsed)};
        } else {
            c = {};
        }
    };
    rule(s.middle, !seen[3], lastMiddleFree, middleCooldown);
    rule(s.high, !seen[6], lastHighFree, highCooldown);
}

void sendEarlierDraw(app::App& app, long long type)
{
    app::send(app, EarlierDraw{.type = type});
    app.state<app::AnalyticsTracker>().CardDrawReq(type, 0);
}

// The built flag is set only when the panel opened, so a failed attempt can be repeated. It stays
// set after the screen's exit has removed the panel.
void buildSelectPanel(app::App& app)
{
    auto& s = state(app);
    auto* running = ui::runningScene(app);
    if (s.selectPanelBuilt || running == nullptr) {
        return;
    }
    // The layout's 320 x 480 root at the origin puts the panel's centre at (160, 240).
    if (auto panel = openModalPopup(app, *running, std::string(kSelectPanelLayout), kSelectPanelTag, 9, -131)) {
        s.selectPanel = panel;
        s.selectPanelBuilt = true;
    }
}

void gui22_init(app::App& app, host::Scene& scene)
{
    auto root = app::rootLayerOf(scene);
    if (!root) {
        // With no root layer the scene itself carries the labels.
        root = scene.shared_from_this();
    }
    auto& s = state(app);
    s.root = root;
    // The key has no layout: the labels are laid here, one per tag.
    for (int tag = kFriendPointsLabel; tag <= kHighTimeLeftCaption; ++tag) {
        if (!root->getChildByTag(tag)) {
            auto l = host::LabelTTF::create("", "", 12);
            l->setPosition(160, 400 - 30 * tag);
            root->addChild(l, 1, tag);
        }
    }
    app::App* a = &app;
    root->setOnExitCallback([a](host::Node&) {
        auto& st = state(*a);
        if (st.timer) {
            a->director().scheduler().unschedule(*st.timer);
            st.timer.reset();
        }
        if (auto panel = st.selectPanel.lock()) {
            panel->removeFromParent(true);
        }
        st.selectPanel.reset();
    });
    // A timer still held from an earlier init is dropped first; two running together would count
    // down twice as fast.
    if (s.timer) {
        app.director().scheduler().unschedule(*s.timer);
    }
    s.timer = app.director().scheduler().schedule([a](double) { tick(*a); }, 1.0);
    app::send(app, EarlierDrawInfo{});
}

void gui22Module(app::App& app)
{
    // Init, the buttons and both replies look this state up, so it is made before any of them is
    // registered.
    app.makeState<Gui22State>();
    ensureInfoTables(app);
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kDrawSlot);
    app::App* a = &app;
    fuc.on<EarlierDraw>([a](const data::WithStore<DrawReplyFields>& r) {
        // The store is updated before the refresh, which reads the friendship points from it.
        app::updateDataCache(*a, r.update);
        auto& bars = a->state<ui::SharedBarsState>();
        // The history is replaced, not appended to. A reply without one leaves an empty list,
        // which clears both countdowns, while the first-draw flags keep what they had learnt.
        bars.cardDrawInfo = r.fields.cardDrawInfo.value_or(std::vector<ui::CardDrawRecord>{});
        infoTables(*a).cardDrawResultInfo = r.fields.cardDrawResultInfo;
        refresh(*a, history(*a));
        a->state<app::AnalyticsTracker>().CardDrawSuc(*a);
    });
    fuc.on<EarlierDrawInfo>([a](const DrawInfoFields& r) {
        a->state<ui::SharedBarsState>().cardDrawInfo = r.cardDrawInfo.value_or(std::vector<ui::CardDrawRecord>{});
        refresh(*a, history(*a));
        // The reply may come after the screen has closed; the history is stored all the same and
        // only the animation is skipped.
        if (auto root = state(*a).root.lock()) {
            if (auto manager = host::layoutAnimationManager(*root)) {
                manager->runAnimationsForSequenceNamed("open");
            }
        }
    });
    ui::setHandler(app, "getBaiwanCard", [a](host::Node&) { sendEarlierDraw(*a, friendshipDrawType(state(*a))); });
    ui::setHandler(app, "getQianwanCard", [a](host::Node&) { sendEarlierDraw(*a, middleDrawType(state(*a))); });
    ui::setHandler(app, "getYiwanCard", [a](host::Node&) { sendEarlierDraw(*a, highDrawType(state(*a))); });
    ui::setHandler(app, "closeSelectPanel", [](host::Node&) {});
    // The shop's button of this name (the same sound) is the current draw screen's: it stays.
    if (!app.handlers().has("TTmenudianjiangpageSelector11_10")) {
        ui::setHandler(app, "TTmenudianjiangpageSelector11_10",
                       [a](host::Node&) { ui::playInterfaceSound(*a, ui::kConfirmSound); });
    }
}

} // namespace social
