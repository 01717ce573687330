/*
 * Builds the player info pop-up from its layout, fills it from the stored player record and keeps
 * its countdown labels running. gui36_init looks up the labels by tag and keeps weak pointers to
 * them in the one Gui36Table of the app, which the fill step, the timers and the buttons then
 * share. The timer callbacks fetch that table afresh on each tick instead of holding references to
 * labels. gui36Module creates the table, so it has to run before the pop-up is opened. Leaving
 * through a button or with the scene ends in stopPlayerInfoTimers, which may be called repeatedly.
 */
#include "ui/player_info_popup.h"

#include "app/application.h"
#include "host/engine/actions.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/progress_timer.h"
#include "host/engine/sprite.h"
#include "ui/reward_look.h"
#include "ui/ui_services.h"

namespace ui {

namespace {

constexpr const char* kLayout = "Gui36";
constexpr const char* kSheet = "ccbResources/activity/upgradePresent_font.plist";
constexpr int kIdentity = 3;
constexpr int kCurrencies = 4;
constexpr int kCountdowns = 5;

// Gives null for a missing block, a missing tag or a node of another type. Callers pass that null
// on, so a layout lacking a part loses just that part.
template <class T = host::LabelTTF>
std::shared_ptr<T> child(const host::NodePtr& block, int tag)
{
    return block ? std::dynamic_pointer_cast<T>(block->getChildByTag(tag)) : nullptr;
}

// The table does not own its labels, so one that has gone with its pop-up is skipped here.
void setText(const std::weak_ptr<host::LabelTTF>& label, const std::string& text)
{
    if (auto l = label.lock()) {
        l->setString(text);
    }
}

void caption(app::App& app, const host::NodePtr& block, int tag, std::size_t index)
{
    if (auto label = child(block, tag)) {
        label->setString(texts(app).textOrEmpty("gui36", index));
    }
}

// Expects the table's labels to be looked up already. Without a stored player record a default one
// is shown, and without a level row the maximum experience counts as 0.
void fillFigures(app::App& app, Gui36Table& t, const host::NodePtr& identity)
{
    const auto& info = store(app).playerInfo;
    const data::PlayerInfo player = info.value_or(data::PlayerInfo{});
    setText(t.playerName, player.nickName);
    setText(t.playerId, player.inviteCode);
    setText(t.playerLV, std::to_string(player.level));
    // The table holds the badge as a plain node, and the frame can be set on a sprite only, hence
    // the cast; another kind of node keeps its look.
    if (auto badge = std::dynamic_pointer_cast<host::Sprite>(t.playerVIP.lock())) {
        showCachedFrame(engine(app), *badge, vipBadgeName(player.vipLevel));
    }
    const auto* levelRow = repository(app).find("Player", static_cast<double>(player.level));
    const double maxExp = levelRow != nullptr ? levelRow->numberOr("levelMaxExp", 0) : 0;
    if (auto text = t.playerEXPNum.lock()) {
        text->setString(std::to_string(player.exp) + "/" + data::formatNumber(maxExp));
        if (text->getParent() != nullptr) {
            // Order 100 keeps the number in front of the bar, which is added below at order 20.
            text->getParent()->reorderChild(text.get(), 100);
        }
    }
    // The bar picture becomes a bar filling from the left.
    if (auto picture = std::dynamic_pointer_cast<host::Sprite>(t.playerEXPImg.lock()); picture && identity) {
        // The bar reuses the picture's texture and copies its position, anchor and scale, so all
        // of these have to be read before the picture is removed at the end.
        auto barSprite = host::Sprite::createWithTexture(picture->getTexture());
        auto bar = host::ProgressTimer::create(barSprite);
        bar->setType(host::ProgressTimerType::Bar);
        bar->setMidpoint({0, 0.5});
        bar->setBarChangeRate({1, 0});
        bar->setPosition(picture->getPosition());
        bar->setAnchorPoint(picture->getAnchorPoint());
        bar->setScale(picture->getScaleX(), picture->getScaleY());
        // The check for a maximum above 0 avoids a division by zero; 50 of 200 experience gives
        // 25.
        bar->setPercentage(maxExp > 0 ? static_cast<double>(player.exp) / maxExp * 100 : 0);
        identity->addChild(bar, 20, 20);
        picture->removeFromParent(true);
    }
    setText(t.linghunLabel, currencyText(static_cast<double>(player.soul)));
    setText(t.zuanshiLabel, currencyText(static_cast<double>(player.gold)));
    setText(t.youqingLabel, currencyText(static_cast<double>(player.friendPoint)));
    setText(t.rongyuLabel, currencyText(static_cast<double>(player.honour)));
    setText(t.tongpoLabel, currencyText(static_cast<double>(player.money)));
    setText(t.tiliLabel, std::to_string(player.power) + "/" + std::to_string(player.powerMax));
}

// Starts up to two independent one-second timers on the pop-up and stores their ids in the table,
// where stopPlayerInfoTimers finds them. Full stamina needs no first timer, and an open meal
// window needs no second one.
void startCountdowns(app::App& app, Gui36Table& t, host::Node& popup)
{
    const auto& info = store(app).playerInfo;
    const data::PlayerInfo player = info.value_or(data::PlayerInfo{});
    const long long now = serverSeconds(app);
    app::App* a = &app;

    t.stamina = StaminaCountdown::start(player.power, player.powerMax, player.recentRisePower, now);
    if (!t.stamina.running) {
        setText(t.tiliResetOne, countdownText(0));
        setText(t.tiliResetAll, countdownText(0));
    } else {
        t.staminaTimer = popup.schedule(
            [a](double) {
                auto& table = a->state<Gui36Table>();
                table.stamina.tick();
                // The labels are written before the running check, so the tick that ends the
                // countdown still puts zeros into both.
                setText(table.tiliResetAll, table.stamina.fullText());
                setText(table.tiliResetOne, table.stamina.nextPointText());
                if (!table.stamina.running) {
                    if (auto p = table.popup.lock(); p && table.staminaTimer) {
                        // The timer takes itself off the pop-up once the countdown has ended, then
                        // clears its id so that it is not unscheduled a second time.
                        p->unschedule(*table.staminaTimer);
                    }
                    table.staminaTimer.reset();
                }
            },
            1);
    }

    const auto local = localTimeOf(app, now);
    // An unknown local time is treated like an open meal window: the label shows zeros for as long
    // as this pop-up stays.
    if (!local || inMealWindow(local->hour)) {
        setText(t.tiliUnPay, countdownText(0));
        return;
    }
    t.mealSeconds = secondsToNextMeal(local->hour, local->minute, local->second);
    t.mealTimer = popup.schedule(
        [a](double) {
            auto& table = a->state<Gui36Table>();
            // With its label gone the timer has nothing to write to, so it ends itself.
            if (table.tiliUnPay.expired()) {
                if (auto p = table.popup.lock(); p && table.mealTimer) {
                    p->unschedule(*table.mealTimer);
                }
                table.mealTimer.reset();
                return;
            }
            --table.mealSeconds;
            // Zero is still shown for one tick. The next one reaches -1 and measures anew from the
            // server time: at 11:00:01 that gives 21599 seconds, up to 17:00. If the local time
            // can't be had, the value stays at 0 and the following tick tries again.
            if (table.mealSeconds < 0) {
                const auto at = localTimeOf(*a, serverSeconds(*a));
                table.mealSeconds = at ? secondsToNextMeal(at->hour, at->minute, at->second) : 0;
            }
            setText(table.tiliUnPay, countdownText(table.mealSeconds));
        },
        1);
}

// The short press every button gives: to 0.55 and back to 0.5 in 0.1 s each.
void press(host::MenuItem& button)
{
    button.runAction(host::Sequence::create(host::ScaleTo::create(0.1, 0.55), host::ScaleTo::create(0.1, 0.5)));
}

void onRecharge(app::App& app, host::MenuItem& button)
{
    press(button);
    playInterfaceSound(app, kConfirmSound);
    stopPlayerInfoTimers(app);
    disableItemFor(button, 0.2);
    openShopRecharge(app);
}

void onInvite(app::App& app, host::MenuItem& button)
{
    press(button);
    playInterfaceSound(app, kConfirmSound);
    const auto codes = activityCodes(app);
    // The tip appears only when the code is among the activity codes and its row has `ifShow` 0. A
    // missing row or a missing `ifShow` lets the press go on.
    if (std::find(codes.begin(), codes.end(), "QX0003") != codes.end()) {
        const auto* row = repository(app).find("Activity", "QX0003");
        if (row != nullptr && row->numberOr("ifShow", 1) == 0) {
            tip(app, texts(app).textOrEmpty("gui01", 2));
            return;
        }
    }
    if (!activitiesOpen(app) || !inviteFriendOpen(app)) {
        return;
    }
    // Reached only after the checks, so a refused press leaves the countdowns of the still open
    // pop-up running.
    stopPlayerInfoTimers(app);
    openActivityView(app, 10);
}

void onFreeMeal(app::App& app, host::MenuItem& button)
{
    press(button);
    playInterfaceSound(app, kConfirmSound);
    if (!activitiesOpen(app)) {
        return;
    }
    stopPlayerInfoTimers(app);
    openActivityView(app, 20);
}

void onClose(app::App& app, host::MenuItem& button)
{
    press(button);
    playInterfaceSound(app, kCancelSound);
    auto popup = app.state<Gui36Table>().popup.lock();
    // The timers stop at once rather than after the shrinking, so no tick changes the labels
    // during the 0.15 s animation.
    stopPlayerInfoTimers(app);
    if (popup) {
        // The pop-up runs the action that holds this callback, so a strong pointer in it would
        // make the node keep itself alive.
        std::weak_ptr<host::Node> weak = popup;
        popup->runAction(host::Sequence::create(host::EaseOut::create(host::ScaleTo::create(0.15, 0), 2),
                                                host::CallFunc::create([weak] {
                                                    if (auto p = weak.lock()) {
                                                        p->removeFromParent(true);
                                                    }
                                                })));
    }
}

} // namespace

void gui36Module(app::App& app)
{
    app.makeState<Gui36Table>();
}

// The ids are meaningful only together with the pop-up they were scheduled on, so they are
// unscheduled first and cleared afterwards. If the pop-up is already gone, clearing is all that is
// left to do. The popup pointer itself stays, which onClose and the exit callback can rely on.
void stopPlayerInfoTimers(app::App& app)
{
    auto& t = app.state<Gui36Table>();
    if (auto popup = t.popup.lock()) {
        for (auto* timer : {&t.staminaTimer, &t.mealTimer}) {
            if (*timer) {
                popup->unschedule(**timer);
            }
        }
    }
    t.staminaTimer.reset();
    t.mealTimer.reset();
    t.tiliLabel.reset();
}

host::NodePtr gui36_init(app::App& app)
{
    playInterfaceSound(app, kConfirmSound);
    addPlist(app, kSheet);
    host::Scene* scene = runningScene(app);
    auto built = readLayout(app, kLayout);
    // Both are checked before the table is touched, so a failed opening leaves an earlier pop-up
    // and its timers as they were.
    if (scene == nullptr || !built) {
        return nullptr;
    }
    // Has to come before the table is replaced below, because the old timer ids and the old pop-up
    // are known only from there.
    stopPlayerInfoTimers(app);
    auto root = built->root;
    if (auto* layer = dynamic_cast<host::Layer*>(root.get())) {
        layer->enableTouch(-128, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
    scene->addChild(root, 0, kPlayerInfoTag);
    // Whenever the pop-up goes (its scene replaced included), nothing writes into its labels.
    app::App* a = &app;
    std::weak_ptr<host::Node> self = root;
    root->setOnExitCallback([a, self](host::Node&) {
        auto& table = a->state<Gui36Table>();
        // A pop-up that leaves after a newer one has taken over the table must not stop the newer
        // one's timers.
        if (table.popup.lock() == self.lock()) {
            stopPlayerInfoTimers(*a);
        }
    });

    auto& t = app.state<Gui36Table>();
    t = Gui36Table{};
    t.popup = root;
    auto panel = root->getChildByTag(2);
    auto identity = panel ? panel->getChildByTag(kIdentity) : nullptr;
    auto currencies = panel ? panel->getChildByTag(kCurrencies) : nullptr;
    auto countdowns = panel ? panel->getChildByTag(kCountdowns) : nullptr;

    caption(app, identity, 1, 1);
    t.playerName = child(identity, 2);
    caption(app, identity, 3, 12);
    t.playerId = child(identity, 4);
    t.playerLV = child(identity, 6);
    t.playerVIP = child<host::Node>(identity, 7);
    t.playerEXPBg = child<host::Node>(identity, 8);
    t.playerEXPImg = child<host::Node>(identity, 9);
    t.playerEXPNum = child(identity, 10);
    // Each pair is the tag of a caption node and the index of its text in "gui36".
    const std::pair<int, std::size_t> captions[] = {{4, 2}, {5, 3}, {6, 4}, {14, 5}, {15, 6}, {16, 7}};
    for (const auto& [tag, index] : captions) {
        caption(app, currencies, tag, index);
    }
    t.linghunLabel = child(currencies, 7);
    t.zuanshiLabel = child(currencies, 8);
    t.youqingLabel = child(currencies, 9);
    t.rongyuLabel = child(currencies, 17);
    t.tongpoLabel = child(currencies, 18);
    // From here until stopPlayerInfoTimers the table counts as belonging to an open pop-up.
    t.tiliLabel = child(currencies, 19);
    const std::pair<int, std::size_t> countdownCaptions[] = {{1, 13}, {2, 14}, {3, 15}, {4, 9}, {7, 16}};
    for (const auto& [tag, index] : countdownCaptions) {
        caption(app, countdowns, tag, index);
    }
    t.tiliResetOne = child(countdowns, 5);
    t.tiliResetAll = child(countdowns, 6);
    t.tiliUnPay = child(countdowns, 8);

    auto menu = panel && panel->getChildByTag(6) ? panel->getChildByTag(6)->getChildByTag(80) : nullptr;
    using Handler = void (*)(app::App&, host::MenuItem&);
    const std::pair<int, Handler> buttons[] = {{1, onRecharge}, {2, onInvite}, {3, onFreeMeal}, {4, onClose}};
    for (const auto& [tag, handler] : buttons) {
        if (auto button = child<host::MenuItem>(menu, tag)) {
            // The handler is captured under an initialiser because a structured binding can't be
            // captured by plain name before C++20.
            button->setCallback([a, handler = handler](host::MenuItem& sender) { handler(*a, sender); });
        }
    }
    // Both calls write through the table's labels, so they come after all the lookups.
    fillFigures(app, t, identity);
    startCountdowns(app, t, *root);
    return root;
}

} // namespace ui
