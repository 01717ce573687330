// The top bar's player panel (level, VIP, nickname, money, gold, stamina, experience and the
// line-up power) and the screen-message ticker of the same bar.

#include <cmath>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "app/scene_table.h"
#include "app/win01b_data.h"
#include "host/engine/audio.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layout.h"
#include "host/engine/layout_animation.h"
#include "host/engine/node_path.h"
#include "host/engine/progress_timer.h"
#include "host/engine/scroll_view.h"
#include "host/engine/sprite.h"
#include "screens/campaign/campaign_entries.h"
#include "screens/home/home_screen.h"
#include "ui/formats.h"
#include "ui/shared_bars.h"
#include "ui/ui_services.h"

namespace home {

namespace {

// These numbers are child tags looked up in the top bar's layout or given to nodes added here. The
// lookups go by number alone, so a changed tag in the layout makes the matching part silently stop
// updating.
constexpr int kPlayerGroup = 1;
constexpr int kStatusGroup = 6;
constexpr int kPowerGroup = 3;
// Used as both the tag and the draw order of a figure. Level and VIP share the tag without
// clashing because each sits in its own group.
constexpr int kFigureTag = 20;
constexpr int kExpBarTag = 416;
constexpr int kStaminaBarTag = 417;
constexpr int kPowerFigureTag = 100;
constexpr int kFlashGroup = 5;
constexpr int kTickerView = 10;
constexpr int kTickerLabel = 1;
constexpr int kTickerStrip = 11;
constexpr const char* kLevelFont = "number/font_386.png";
constexpr const char* kVipFont = "number/font_1232.png";
constexpr const char* kPowerFont = "number/font_753.png";

// Returns a pointer into the stored state, not a copy, or null while there is no player record.
// Fetch it again for each use rather than keeping it.
const data::PlayerInfo* player(app::App& app)
{
    const auto& p = app.state<app::Win01bData>().playerInfo;
    return p ? &*p : nullptr;
}

// A tag that leads to no TTF label is skipped silently, so a layout without one of the labels
// still gets the others.
void setText(host::Node* group, int tag, const std::string& text)
{
    if (auto* label = dynamic_cast<host::LabelTTF*>(host::childByTags(group, {tag}))) {
        label->setString(text);
    }
}

// A digit figure made on first use over a marker of the group, drawn above it at 20.
void figure(app::App& app, host::Node* group, int markerTag, const char* font, double w, double h, long long value)
{
    if (group == nullptr) {
        return;
    }
    // Finding the figure by its tag is what keeps repeated refreshes from stacking a new atlas
    // each time; later calls only change the string.
    auto* atlas = dynamic_cast<host::LabelAtlas*>(group->getChildByTag(kFigureTag).get());
    if (atlas == nullptr) {
        auto made = host::LabelAtlas::create(ui::engine(app).textures, "0", font, w, h, '0');
        made->setScale(0.5);
        made->setAnchorPoint({0.5, 0.5});
        if (auto marker = group->getChildByTag(markerTag)) {
            made->setPosition(marker->getPosition());
        }
        group->addChild(made, kFigureTag, kFigureTag);
        atlas = made.get();
    }
    atlas->setString(std::to_string(value));
}

// A bar filling from the left, made on first use from the group's hidden sprite.
host::ProgressTimer* bar(host::Node* group, int barTag, int spriteTag)
{
    if (group == nullptr) {
        return nullptr;
    }
    // A bar made earlier is returned as it is, so its scale and position are fixed by the first
    // call.
    if (auto* made = dynamic_cast<host::ProgressTimer*>(group->getChildByTag(barTag).get())) {
        return made;
    }
    auto source = std::dynamic_pointer_cast<host::Sprite>(group->getChildByTag(spriteTag));
    if (!source) {
        return nullptr;
    }
    auto copy = host::Sprite::createWithTexture(source->getTexture());
    auto timer = host::ProgressTimer::create(copy);
    timer->setType(host::ProgressTimerType::Bar);
    timer->setMidpoint({0, 0.5});
    timer->setBarChangeRate({1, 0});
    timer->setPosition(source->getPosition());
    // The bar is built from the whole texture, so its scale is adjusted to cover the same area as
    // the source sprite. A sprite 200 wide at scale 0.5 over a texture 100 wide gives 0.5 * 200 /
    // 100 = 1. The lower limit of 1 avoids dividing by zero for an empty texture.
    timer->setScaleX(source->getScaleX() * source->getContentSize().width /
                     std::max(1.0, copy->getContentSize().width));
    timer->setScaleY(source->getScaleY() * source->getContentSize().height /
                     std::max(1.0, copy->getContentSize().height));
    group->addChild(timer, 0, barTag);
    return timer.get();
}

// No row for the level gives nullopt, and callers then leave the experience text and bar as they
// were. A row without the field gives 0, so a caller must check for zero before dividing.
std::optional<double> levelMaxExp(app::App& app, long long level)
{
    const auto* row = ui::repository(app).find("Player", static_cast<double>(level));
    if (row == nullptr) {
        return std::nullopt;
    }
    return row->numberOr("levelMaxExp", 0);
}

// The labels are spread over two groups: nickname, money and gold in the player group, stamina and
// experience in the status group.
void writeTexts(app::App& app, host::Node& topBar, const data::PlayerInfo& p)
{
    host::Node* group = topBar.getChildByTag(kPlayerGroup).get();
    host::Node* status = topBar.getChildByTag(kStatusGroup).get();
    // The record's power field is stamina, not the line-up power, which refreshTotalPower computes
    // separately.
    setText(status, 5, std::to_string(p.power) + "/" + std::to_string(p.powerMax));
    setText(group, 1, p.nickName);
    setText(group, 7, ui::numberToShort(static_cast<double>(p.money)));
    setText(group, 6, ui::numberToShort(static_cast<double>(p.gold)));
    if (auto max = levelMaxExp(app, p.level)) {
        setText(status, 4, std::to_string(p.exp) + "/" + data::formatNumber(*max));
    }
}

void showPowerChange(app::App& app, long long delta, host::Node& topBar)
{
    // Removing the previous popup first keeps a quick second change from showing two popups at
    // once.
    topBar.removeChildByTag(ui::kPowerChangeTag);
    auto built = app::buildLayout(app, kPowerChangeLayout);
    if (!built) {
        return;
    }
    auto popup = built->root;
    popup->setPosition(0, -40);
    topBar.addChild(popup, 10, ui::kPowerChangeTag);
    host::Node* number = host::childByTags(popup.get(), {1, 1, 1, 1});
    // The figure carries no sign; the chosen sequence and sound tell a gain from a loss. A delta
    // of -150 shows 150 with numDown.
    const std::string shown = std::to_string(delta < 0 ? -delta : delta);
    if (auto* atlas = dynamic_cast<host::LabelAtlas*>(number)) {
        atlas->setString(shown);
    } else if (auto* ttf = dynamic_cast<host::LabelTTF*>(number)) {
        ttf->setString(shown);
    }
    if (auto manager = host::layoutAnimationManager(*popup)) {
        // The callback holds the popup weakly, so it does not keep it alive, and does nothing if
        // the popup was already destroyed by a newer change.
        host::WeakNodePtr weak = popup;
        manager->setCompletedCallback([weak](const std::string&) {
            if (auto p = weak.lock()) {
                p->removeFromParent();
            }
        });
        manager->runAnimationsForSequenceNamed(delta > 0 ? "numUp" : "numDown");
    }
    app.audio().playEffect(std::string(data::MUSIC_SOURCE_PATH) + (delta > 0 ? "fight_up.mp3" : "fight_down.mp3"));
}

// The strip behind the screen-message ticker shows while the ticker has a line to show.
void showTickerStrip(host::Node& topBar, bool visible)
{
    if (auto strip = topBar.getChildByTag(kTickerStrip)) {
        strip->setVisible(visible);
    }
}

// Clearing the stored handle along with the timer makes a repeated call harmless, so callers need
// not know whether a ticker is running.
void cancelTicker(app::App& app)
{
    auto& globals = app.state<HomeGlobals>();
    if (globals.moveButtomTipActionTime) {
        app.director().scheduler().unschedule(*globals.moveButtomTipActionTime);
        globals.moveButtomTipActionTime.reset();
    }
}

void tickerStep(app::App& app, const nlohmann::json& texts, double half)
{
    auto& bars = app.state<ui::SharedBarsState>();
    // When the bar or its label is gone, the timer ends itself instead of running on with nothing
    // to move.
    auto* label = tickerLabel(bars.TopTipsCCB.get());
    if (!bars.TopTipsCCB || label == nullptr) {
        cancelTicker(app);
        return;
    }
    double x = label->getPosition().x - 2;
    // With half = 150 the line starts at x = 150, reaches -150 after 150 steps and jumps back to
    // 150.
    if (x + half <= 0) {
        x = half;
        // A list is read again at each change, so lines appended meanwhile are shown in turn.
        const nlohmann::json& source = texts.is_array() && bars.msgScreenInfo ? *bars.msgScreenInfo : texts;
        const auto list = tickerTexts(source);
        // A single text that is not an array keeps its string and simply scrolls again.
        if (source.is_array()) {
            if (auto next = nextTickerIndex(list, label->getString())) {
                auto& t = app.state<Win02aTable>();
                // The index counts from 1, so index 3 reads list[2].
                t.scrollivewIndex = *next;
                label->setString(list[static_cast<std::size_t>(*next - 1)]);
            }
        }
    }
    label->setPosition(x, label->getPosition().y);
}

} // namespace

// Returns null if the bar, the scroll view, its container or the label is absent; callers take
// that as having no ticker to drive.
host::LabelTTF* tickerLabel(host::Node* topBar)
{
    auto* view =
        topBar != nullptr ? dynamic_cast<host::ScrollView*>(topBar->getChildByTag(kTickerView).get()) : nullptr;
    if (view == nullptr || !view->getContainer()) {
        return nullptr;
    }
    return dynamic_cast<host::LabelTTF*>(view->getContainer()->getChildByTag(kTickerLabel).get());
}

// Recomputes the line-up figures, shows the total and announces a change against the last total
// shown.
void refreshTotalPower(app::App& app, host::Node* topBar)
{
    auto& t = app.state<Win02aTable>();
    const long long total = fillLineupFigures(t, app.state<app::Win01bData>());
    // The figures above are filled in even without a bar. Leaving before lastPower is updated
    // means the change is still announced once a bar exists.
    if (topBar == nullptr) {
        return;
    }
    host::Node* group = topBar->getChildByTag(kPowerGroup).get();
    if (group != nullptr) {
        auto* atlas = dynamic_cast<host::LabelAtlas*>(group->getChildByTag(kPowerFigureTag).get());
        if (atlas == nullptr) {
            auto made = host::LabelAtlas::create(ui::engine(app).textures, "0", kPowerFont, 27, 43, '0');
            made->setScale(0.5);
            made->setAnchorPoint({1, 0.5});
            if (auto marker = group->getChildByTag(1)) {
                made->setPosition(marker->getPosition() + host::Vec2{6.5, 0.5});
            }
            group->addChild(made, 1, kPowerFigureTag);
            atlas = made.get();
        }
        atlas->setString(std::to_string(total));
        // The layout's own digit nodes are hidden because the atlas replaces them; the one tagged
        // 1 still served as its position marker.
        for (int i = 1; i <= 7; ++i) {
            if (auto digit = group->getChildByTag(i)) {
                digit->setVisible(false);
            }
        }
    }
    // A lastPower of -1 means no total has been shown yet, so the first one appears without a
    // popup. Going from 1200 to 1350 plays numChange and passes a delta of 150.
    if (t.lastPower != -1 && total != t.lastPower) {
        if (auto flash = topBar->getChildByTag(kFlashGroup)) {
            for (int i = 1; i <= 7; ++i) {
                if (auto digit = flash->getChildByTag(i)) {
                    digit->setVisible(false);
                }
            }
        }
        if (auto manager = host::layoutAnimationManager(*topBar)) {
            manager->runAnimationsForSequenceNamed("numChange");
        }
        showPowerChange(app, total - t.lastPower, *topBar);
    }
    t.lastPower = total;
}

// Full refresh: creates missing figures and bars, then updates them with the texts. The line-up
// power goes to the shared top bar, not to the one passed in, and is refreshed even without a
// player record.
void refreshPlayerInfo(app::App& app, host::Node& topBar)
{
    const auto* p = player(app);
    if (p != nullptr) {
        host::Node* group = topBar.getChildByTag(kPlayerGroup).get();
        host::Node* status = topBar.getChildByTag(kStatusGroup).get();
        figure(app, group, 10, kLevelFont, 23, 23, p->level);
        figure(app, status, 6, kVipFont, 22, 26, p->vipLevel);
        writeTexts(app, topBar, *p);
        if (auto max = levelMaxExp(app, p->level)) {
            // Both bars hang in the player group, built from the sprites tagged 0 and 2, although
            // their texts are in the status group.
            if (auto* exp = bar(group, kExpBarTag, 0)) {
                exp->setPercentage(*max > 0 ? static_cast<double>(p->exp) / *max * 100 : 0);
            }
        }
        if (auto* stamina = bar(group, kStaminaBarTag, 2)) {
            const double percent =
                p->power > p->powerMax || p->powerMax <= 0 ? 100 : static_cast<double>(p->power) / p->powerMax * 100;
            stamina->setPercentage(percent);
        }
    }
    refreshTotalPower(app, app.state<ui::SharedBarsState>().TopTipsCCB.get());
}

// Lighter than refreshPlayerInfo: it rewrites the texts and an existing level figure, but creates
// nothing and leaves the VIP figure and both bars alone.
void refreshPlayerInfoTTF(app::App& app, host::Node& topBar)
{
    if (const auto* p = player(app)) {
        host::Node* group = topBar.getChildByTag(kPlayerGroup).get();
        if (auto* atlas = group ? dynamic_cast<host::LabelAtlas*>(group->getChildByTag(kFigureTag).get()) : nullptr) {
            atlas->setString(std::to_string(p->level));
        }
        writeTexts(app, topBar, *p);
    }
    refreshTotalPower(app, app.state<ui::SharedBarsState>().TopTipsCCB.get());
}

// Returns an empty string when the bar shows the money and gold held, otherwise a description of
// the mismatch. A bar that is hidden or outside the running scene is reported as absent.
std::string topBarDisagreement(app::App& app)
{
    const auto& bar = app.state<ui::SharedBarsState>().TopTipsCCB;
    const auto scene = app.director().runningScene();
    if (!bar || !scene || !scene->isAncestorOf(bar.get()) || !bar->isVisibleInTree()) {
        return "no top bar on this screen";
    }
    const auto* p = player(app);
    if (p == nullptr) {
        return "no player record";
    }
    host::Node* group = bar->getChildByTag(kPlayerGroup).get();
    std::string differs;
    const auto compare = [&](const char* what, int tag, long long held) {
        auto* label = dynamic_cast<host::LabelTTF*>(host::childByTags(group, {tag}));
        // The comparison uses the same shortened form that writeTexts puts on the label, so
        // amounts that shorten to the same text count as equal. The tags must match those in
        // writeTexts.
        const std::string expected = ui::numberToShort(static_cast<double>(held));
        const std::string shown = label != nullptr ? label->getString() : std::string("nothing");
        if (shown != expected) {
            differs += std::string(differs.empty() ? "" : "; ") + what + " shows " + shown + ", the player holds " +
                       std::to_string(held);
        }
    };
    compare("money", 7, p->money);
    compare("gold", 6, p->gold);
    return differs;
}

namespace held {

// Entry point for other source files, as cancelTicker is local to this one.
void stopScreenTicker(app::App& app)
{
    cancelTicker(app);
}

} // namespace held

// Starts the ticker over with new texts. The shared bar must exist as well as the one passed in,
// because the timer steps work on the shared one.
void scrollviewbuttomTips(app::App& app, const nlohmann::json& texts, double interval, host::Node* topBar)
{
    if (!app.state<ui::SharedBarsState>().TopTipsCCB || topBar == nullptr) {
        cancelTicker(app);
        return;
    }
    // The old timer goes before anything else, so at most one runs and none survives the early
    // returns below.
    cancelTicker(app);
    auto* label = tickerLabel(topBar);
    if (label == nullptr) {
        return;
    }
    const auto list = tickerTexts(texts);
    if (list.empty()) {
        // Nothing to write: the line stays hidden and no timer runs.
        label->setVisible(false);
        showTickerStrip(*topBar, false);
        return;
    }
    label->setVisible(true);
    showTickerStrip(*topBar, true);
    // The last entry is shown first; the timer moves on from it. The width is measured after this,
    // since it depends on the text.
    label->setString(list.back());
    const double half = label->getContentSize().width / 2;
    if (auto* view = dynamic_cast<host::ScrollView*>(topBar->getChildByTag(kTickerView).get())) {
        view->setContainerSize({half, label->getContentSize().height});
    }
    label->setPosition(half, label->getPosition().y);
    app::App* a = &app;
    // The timer outlives this call, so it needs its own copy of the texts.
    const nlohmann::json kept = texts;
    app.state<HomeGlobals>().moveButtomTipActionTime =
        app.director().scheduler().schedule([a, kept, half](double) { tickerStep(*a, kept, half); }, interval);
}

void registerPanelHandlers(app::App& app)
{
    app::App* a = &app;
    // Blocks the taps when no scene runs, in two particular scenes and at guide step 3. A missing
    // player record alone does not block. The handlers capture it by value because this local is
    // gone when they run.
    auto refused = [a] {
        const auto* p = player(*a);
        return ui::runningScene(*a) == nullptr ||
               app::currentScene(*a) == a->state<app::SceneTable>().scene("nicknameScene") ||
               (p != nullptr && p->guideStep == 3) ||
               app::currentScene(*a) == a->state<app::SceneTable>().scene("liebiaoScene");
    };
    ui::setHandler(app, "TTmenuhomepageSelector_BuyPower", [a, refused](host::Node&) {
        if (refused()) {
            return;
        }
        const auto* p = player(*a);
        // Full stamina gives a tip instead of the purchase popup. Without a player record the
        // check is passed over and the popup opens.
        if (p != nullptr && p->power >= p->powerMax) {
            ui::tip(*a, ui::texts(*a).textOrEmpty("gui01", 8));
            return;
        }
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        a->modules().exec("popBuyPowerDiamond");
        campaign::popBuyPowerDiamond(*a, true);
    });
    ui::setHandler(app, "TTmenuhomepageSelector_playerInfo", [a, refused](host::Node&) {
        if (refused()) {
            return;
        }
        app::send(*a, GetPlayerInfo{});
    });
    // This handler does not go through the refusal check used by the other two.
    ui::setHandler(app, "RoleAttributeDescriptionCallback", [a](host::Node&) { roleAttributeDescription(*a); });
}

} // namespace home
