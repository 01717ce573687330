// The draw tab: the three tiers with their countdowns, the tier pop-up and the draw requests.

#include <string>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/node_utils.h"
#include "app/layout_binding.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/tips.h"
#include "data/repository.h"
#include "data/translate.h"
#include "host/engine/actions_composite.h"
#include "host/engine/actions_interval.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "ui/home_hub_entries.h"
#include "screens/shop/shop_screen.h"
#include "screens/tutorial/tutorial_entries.h"
#include "ui/button_guards.h"
#include "ui/link_entries.h"
#include "ui/shared_bars.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace shop {

namespace {

using app::App;

// Seconds handed to `MenuItemDisableSec` by the tap handlers, so that a quick double tap does not
// act twice.
constexpr double kTapLock = 0.8;
// Seconds between the tutorial's first guide call and its second one in `popSelect`.
constexpr double kGuideDelay = 0.2;
constexpr int kGuideMaskTag = 88; // the tutorial's mask on a scene
// A base value: the tier is added to it, so the digits of tiers 1 to 3 carry the tags 701 to 703.
constexpr int kPriceDigitsTag = 700;
constexpr const char* kShopPictures = "ccb/ccbResources/shop/";
// This array and the two below are indexed by `tier - 1`, unlike `drawType`, which is indexed by
// the tier itself.
constexpr std::array<const char*, 3> kDigitFonts = {"font_729.png", "font_732.png", "font_731.png"};
constexpr std::array<const char*, 3> kTierBackgrounds = {"bg_737.png", "bg_1384.png", "bg_1385.png"};
constexpr std::array<const char*, 3> kTierTitles = {"font_54.png", "font_55.png", "font_56.png"};

ShopState& state(App& app)
{
    return app.state<ShopState>();
}

std::string gui31(App& app, std::size_t index)
{
    return ui::texts(app).textOrEmpty("gui31", index);
}

// The static empty list gives the function something to refer to before any draw state has
// arrived. The reference otherwise points into `cardDrawInfo`, so do not hold it across
// `storeDrawState`.
const std::vector<ui::CardDrawRecord>& records(App& app)
{
    static const std::vector<ui::CardDrawRecord> kNone;
    const auto& info = app.state<ui::SharedBarsState>().cardDrawInfo;
    return info ? *info : kNone;
}

// Takes the running shop if there is one, else whatever `sceneOrRunning` finds for the shop's key.
// That fallback can yield another scene, hence the name check before its root layer is used.
host::NodePtr shopLayer(App& app)
{
    host::Scene* scene = runningShop(app);
    if (scene == nullptr) {
        scene = ui::sceneOrRunning(app, std::string(kShopSceneKey)).get();
    }
    return scene != nullptr && scene->getName() == kShopSceneKey ? app::rootLayerOf(*scene) : nullptr;
}

// Looks up a named node of the shop's layer. The result is null when the shop cannot be found, so
// callers test it before use.
template <class T = host::Node>
std::shared_ptr<T> member(App& app, std::string_view name)
{
    auto layer = shopLayer(app);
    return layer ? app::layoutMember<T>(app, *layer, name) : nullptr;
}

template <class T = host::Node>
std::shared_ptr<T> popupMember(App& app, std::string_view name)
{
    auto popup = state(app).popup.lock();
    return popup ? app::layoutMember<T>(app, *popup, name) : nullptr;
}

void setText(const std::shared_ptr<host::LabelTTF>& label, const std::string& text)
{
    if (label) {
        label->setString(text);
    }
}

// A draw type without a `Card_Draw` row counts as having a cooldown of 0.
double cdOf(App& app, long long type)
{
    const data::Record* row = ui::repository(app).find("Card_Draw", static_cast<double>(type));
    return row != nullptr ? row->numberOr("cd", 0) : 0;
}

// Item code 0 is answered with false at once, without searching the bag. Entries whose count has
// dropped to 0 do not count as held.
bool ticketHeld(App& app, long long itemCode)
{
    if (itemCode == 0) {
        return false;
    }
    for (const auto& [id, item] : ui::store(app).playerHoldItemInfo) {
        if (item.itemCode == itemCode && item.num > 0) {
            return true;
        }
    }
    return false;
}

// Held items are keyed by their own id, so one item code can occur in several entries: counts of 3
// and 2 give 5.
long long ticketCount(App& app, long long itemCode)
{
    long long n = 0;
    for (const auto& [id, item] : ui::store(app).playerHoldItemInfo) {
        if (item.itemCode == itemCode) {
            n += item.num;
        }
    }
    return n;
}

// Gathers what the draw checks need for one tier. It is built anew at each tap, so it reflects the
// current store, and without a player record both balances are 0.
Purse purseOf(App& app, int tier)
{
    const auto& player = ui::store(app).playerInfo;
    return {.friendPoints = player ? player->friendPoint : 0,
            .gold = player ? player->gold : 0,
            .ticketHeld = ticketHeld(app, tierPrices(tier).ticket)};
}

// Gives 0 when no guide step is set, which `popSelect` treats as not guided.
long long guideStep(App& app)
{
    return ui::store(app).guideStep().value_or(0);
}

bool guideMaskUp(App& app)
{
    host::Scene* scene = ui::runningScene(app);
    return scene != nullptr && scene->getChildByTag(kGuideMaskTag) != nullptr;
}

// The press pulse from the button's own resting scale (the layout's, whatever it is).
void bounce(host::MenuItem* item, double grow)
{
    app::pressPulse(item, grow);
}

// Any value other than `FriendPoints` gets text 4, so callers must rule out `Refusal::None` first.
void refusalTip(App& app, Refusal refusal)
{
    ui::tip(app, gui31(app, refusal == Refusal::FriendPoints ? 3 : 4));
}

// A clock's label: the remaining time and the running text, or the free-draw text.
void showClock(App& app, int index)
{
    const Countdown& c = state(app).clocks[static_cast<std::size_t>(index)];
    auto label = member<host::LabelTTF>(app, kTierClocks[static_cast<std::size_t>(index)]);
    // When the clock neither runs nor has its free flag set, the label keeps the text it had.
    if (c.running) {
        setText(label, countdownText(c.remaining) + gui31(app, 9));
    } else if (c.freeLabel) {
        setText(label, gui31(app, 10));
    }
}

// Moves both clocks on by one step. A clock is shown after its tick, so the step that ends a
// countdown already draws the new state.
void stepClocks(App& app)
{
    for (int i = 0; i < 2; ++i) {
        Countdown& c = state(app).clocks[static_cast<std::size_t>(i)];
        // Stopped clocks are not redrawn here, which is why `refreshDrawTab` calls `showClock` for
        // both itself.
        if (!c.running) {
            continue;
        }
        tick(c);
        showClock(app, i);
    }
}

void setPriceDigits(App& app, int tier, const std::string& text)
{
    // The digits are held weakly: once the layer that owns them is gone, the lock fails and
    // nothing happens. They exist only after `prepareDrawPanel` has run.
    if (auto digits = std::dynamic_pointer_cast<host::LabelAtlas>(
            state(app).priceDigits[static_cast<std::size_t>(tier - 1)].lock())) {
        digits->setString(text);
    }
}

void sendSingle(App& app, long long type)
{
    app::send(app, CardDraw{type});
    // The second argument tells the tracker the kind of draw: 0 for a single one, 1 in `tenDraw`.
    app.state<app::AnalyticsTracker>().CardDrawReq(type, 0);
}

// Raises `YDconnect` only while the tutorial's mask is on the running scene. `singleDraw` reads
// the same flag as `pending`, so this must run after its check, not before.
void markTutorial(App& app)
{
    if (guideMaskUp(app)) {
        app.state<app::ReplyRouterState>().YDconnect = true;
    }
}

// Fills the pop-up from `s.tier` and `s.drawType`, so both must be set beforehand, as `tapTier`
// does. The ordinary cost icons and prices are written first, and a held ticket then overwrites
// the single draw's part.
void fillPopup(App& app, host::Node& popup)
{
    auto& s = state(app);
    const int tier = s.tier;
    const auto prices = tierPrices(tier);
    const std::size_t i = static_cast<std::size_t>(tier - 1);
    if (auto bg = app::layoutMember<host::Sprite>(app, popup, kTierBackground)) {
        if (auto texture = app::addTextureByName(app, std::string(kShopPictures) + kTierBackgrounds[i])) {
            bg->setTexture(texture);
        }
    }
    if (auto title = app::layoutMember<host::Sprite>(app, popup, kTierTitle)) {
        if (auto frame = app::spriteFrameByName(app, kTierTitles[i])) {
            title->setSpriteFrame(frame);
        }
    }
    auto caption = app::layoutMember<host::LabelTTF>(app, popup, kTierCaption);
    auto topCaption = app::layoutMember<host::Node>(app, popup, kTopTierCaption);
    if (caption) {
        // Tier 1 shows "3" and tier 2 shows "4". Tier 3 hides this label and shows the separate
        // top-tier caption instead.
        caption->setVisible(tier != 3);
        caption->setString(tier == 1 ? "3" : "4");
    }
    if (topCaption) {
        topCaption->setVisible(tier == 3);
    }
    const auto& player = ui::store(app).playerInfo;
    setText(app::layoutMember<host::LabelTTF>(app, popup, kGoldLine),
            gui31(app, 45) + std::to_string(player ? player->gold : 0));
    // Tier 1 is paid in friend points and shows that balance. The other two tiers show how many of
    // their tickets are held.
    std::string purse;
    if (tier == 1) {
        purse = gui31(app, 46) + std::to_string(player ? player->friendPoint : 0);
    } else {
        purse = gui31(app, tier == 2 ? 47 : 48) + std::to_string(ticketCount(app, prices.ticket));
    }
    setText(app::layoutMember<host::LabelTTF>(app, popup, kPurseLine), purse);

    const long long type = s.drawType[static_cast<std::size_t>(tier)];
    const PopupButtons look = popupButtons(tier, type, ticketHeld(app, prices.ticket));
    const std::string unit = gui31(app, tier == 1 ? 7 : 2);
    const char* costIcon = tier == 1 ? "icon_404.png" : "icon_548.png";
    // Both icons are first reset to the tier's ordinary currency picture, which only the ticket
    // branch below replaces.
    for (auto name : {kSingleIcon, kTenIcon}) {
        if (auto icon = app::layoutMember<host::Sprite>(app, popup, name)) {
            if (auto frame = app::spriteFrameByName(app, costIcon)) {
                icon->setSpriteFrame(frame);
            }
            icon->setScale(name == kSingleIcon ? 0.5 : 1);
        }
    }
    setText(app::layoutMember<host::LabelTTF>(app, popup, kSinglePrice), std::to_string(prices.single) + unit);
    setText(app::layoutMember<host::LabelTTF>(app, popup, kTenPrice), std::to_string(prices.ten) + unit);
    // This has to follow the general icon and price code, which would otherwise put the currency
    // picture and price back. The ticket uses a whole texture instead of a sprite frame and needs
    // its own, smaller scale.
    if (look.ticket) {
        if (auto icon = app::layoutMember<host::Sprite>(app, popup, kSingleIcon)) {
            const std::string file = "ccb/ccbResources/itemicon/icon" + std::to_string(prices.ticket) + ".png";
            if (auto texture = app::addTextureByName(app, file)) {
                icon->setTexture(texture);
            }
            icon->setScale(0.25);
        }
        setText(app::layoutMember<host::LabelTTF>(app, popup, kSinglePrice), "1 " + gui31(app, tier == 2 ? 54 : 55));
    }
    // Visibility and the enabled state change together, so a hidden button cannot be pressed.
    // Nodes that are not menu items, such as the price label, only have their visibility set.
    auto show = [&](std::string_view name, bool shown) {
        if (auto node = app::layoutMember<host::Node>(app, popup, name)) {
            node->setVisible(shown);
            if (auto* item = dynamic_cast<host::MenuItem*>(node.get())) {
                item->setEnabled(shown);
            }
        }
    };
    show(kFreeButton, look.free);
    show(kSingleButton, look.single);
    show(kSingleIcon, look.single);
    show(kSinglePrice, look.single);
    show(kFirstPaidBadge, look.firstPaidBadge);
    // The ten draw and close buttons are shown whatever `look` says.
    show(kTenButton, true);
    show(kCloseButton, true);
}

// The pop-up's layer claims every touch offered to it, so the menus inside need a touch priority
// of their own to receive taps.
void raisePopupMenus(host::Node& popup)
{
    host::forEachDescendant(popup, [](host::Node& n) {
        if (auto* menu = dynamic_cast<host::Menu*>(&n)) {
            menu->setTouchPriority(kTierPopupMenuPriority);
        }
    });
}

} // namespace

// Single and ten draws go to the same server method and differ only in `tenFlag` and the type
// number.
app::GameCall CardDraw::call() const
{
    return app::GameCall::of("Card", "draw", app::Params().number("type", type).flag("tenFlag", false));
}

app::GameCall CardTenDraw::call() const
{
    return app::GameCall::of("Card", "draw", app::Params().number("type", type).flag("tenFlag", true));
}

void storeDrawState(App& app, const std::vector<ui::CardDrawRecord>& list)
{
    // The list is stored before the tips are rebuilt. `records` reads this same field, so the draw
    // tab sees the new list from here on.
    app.state<ui::SharedBarsState>().cardDrawInfo = list;
    ui::MakeshopTips(app);
}

void prepareDrawPanel(App& app, host::Node& layer)
{
    if (auto mark = app::layoutMember<host::Node>(app, layer, kFirstPaidMark)) {
        // The mark stays up until a first paid draw has been recorded. `refreshDrawTab` sets that
        // flag when it finds a record of type 7.
        mark->setVisible(!ui::store(app).isfirstyiwanchouka);
    }
    for (int tier = 1; tier <= kTiers; ++tier) {
        const std::size_t i = static_cast<std::size_t>(tier - 1);
        auto label = app::layoutMember<host::Node>(app, layer, kTierPrices[i]);
        // The digits are added to the label's parent, so a label without one cannot be replaced
        // and the tier is skipped.
        if (!label || label->getParent() == nullptr) {
            continue;
        }
        // The layout's label is hidden but kept, because it supplies the position and z-order for
        // the bitmap digits.
        label->setVisible(false);
        // Each glyph in the font picture is 44 by 41 pixels and the first one is '0'. The result
        // is then drawn at half size.
        auto digits = host::LabelAtlas::create(ui::engine(app).textures, std::to_string(tierPrices(tier).single),
                                               std::string(data::NUM_SOURCE_PATH) + kDigitFonts[i], 44, 41, '0');
        digits->setScale(0.5);
        digits->setAnchorPoint({0.5, 0.5});
        digits->setPosition(label->getPosition());
        label->getParent()->addChild(digits, label->getZOrder(), kPriceDigitsTag + tier);
        state(app).priceDigits[i] = digits;
    }
}

// Brings the whole draw tab in line with the stored records: top bar, tab buttons, prices,
// first-paid mark and clocks. Call it after `storeDrawState`, since the mark and the clocks come
// from that list.
void refreshDrawTab(App& app)
{
    if (auto bar = app.state<ui::SharedBarsState>().TopTipsCCB) {
        app::callEntry<ui::links::RefreshPlayerInfo>(app, *bar);
    }
    home::refreshTopBarPower(app);
    // Enables the buttons of tabs 2 to 4 and leaves the first tab's button as it is.
    for (int t = 2; t <= 4; ++t) {
        if (auto item = member<host::MenuItem>(app, kTabButtons[static_cast<std::size_t>(t - 1)])) {
            item->setEnabled(true);
        }
    }
    for (int tier = 1; tier <= kTiers; ++tier) {
        setPriceDigits(app, tier, std::to_string(tierPrices(tier).single));
    }
    const auto& list = records(app);
    if (hasRecord(list, 7)) {
        // The flag is only ever raised here, never lowered, so a later list without type 7 does
        // not bring the mark back.
        ui::store(app).isfirstyiwanchouka = true;
        if (auto mark = member(app, kFirstPaidMark)) {
            mark->setVisible(false);
        }
    }
    // One reading of the server time serves both clocks, so they count from the same moment.
    const long long now = ui::serverSeconds(app);
    auto& s = state(app);
    // Clock 0 is worked out from the records of types 3 and 4 with the cooldown of type 4. Clock 1
    // does the same with types 6 and 8 and the cooldown of type 8.
    s.clocks[0] = countdownOf(list, 3, 4, cdOf(app, 4), now);
    if (hasRecord(list, 3) && !hasRecord(list, 4)) {
        app.debug().echo("不存在类型为4的抽卡类型");
    }
    s.clocks[1] = countdownOf(list, 6, 8, cdOf(app, 8), now);
    if (hasRecord(list, 6) && !hasRecord(list, 8)) {
        app.debug().echo("不存在类型为8的抽卡类型");
    }
    // Both labels are drawn once first, because `stepClocks` redraws running clocks only and would
    // leave a free one without its text. The step that follows moves running clocks on at once
    // instead of waiting for the ticker.
    showClock(app, 0);
    showClock(app, 1);
    stepClocks(app);
}

void tickDrawCountdowns(App& app)
{
    // The ticker may fire while another scene is running. The clocks then stand still until
    // `refreshDrawTab` works them out again from the server time.
    if (runningShop(app) != nullptr) {
        stepClocks(app);
    }
}

void startDrawTicker(App& app)
{
    // Stopping first keeps a single ticker alive. With two, the clocks would move two steps each
    // second.
    stopDrawTicker(app);
    App* a = &app;
    state(app).ticker = app.director().scheduler().schedule([a](double) { tickDrawCountdowns(*a); }, 1.0);
}

void stopDrawTicker(App& app)
{
    auto& s = state(app);
    // Calling this without a ticker does nothing. Clearing the id keeps a later call from
    // unscheduling it a second time.
    if (s.ticker) {
        app.director().scheduler().unschedule(*s.ticker);
        s.ticker.reset();
    }
}

void tapTier(App& app, int tier, host::MenuItem* sender)
{
    ui::MenuItemDisableSec(sender, kTapLock);
    ui::playInterfaceSound(app, ui::kConfirmSound);
    bounce(sender, 1.2);
    auto& s = state(app);
    s.tier = tier;
    // The draw type is fixed at the moment of the tap, from the records and both clocks.
    // `popSelect` fills the pop-up from it and `singleDraw` or `freeDraw` later sends it, so tier
    // and type must be set before the pop-up opens.
    s.drawType[static_cast<std::size_t>(tier)] =
        singleDrawType(tier, records(app), s.clocks[0].running, s.clocks[1].running);
    popSelect(app);
}

void popSelect(App& app)
{
    auto& s = state(app);
    // Only one tier pop-up exists at a time: while the weak reference is alive, another call
    // leaves it as it is.
    if (s.popup.lock()) {
        return;
    }
    host::Scene* scene = runningShop(app);
    if (scene == nullptr) {
        return;
    }
    const bool guided = guideStep(app) == 2;
    // At guide step 2 the third tier is forced to type 6 with its clock stopped, whatever the
    // records say. This must come before `fillPopup`, which picks the buttons from that type.
    if (guided) {
        s.drawType[3] = 6;
        s.clocks[1].running = false;
    }
    auto built = ui::readLayout(app, std::string(kTierPopupLayout));
    if (!built) {
        return;
    }
    auto popup = built->root;
    if (auto* layer = dynamic_cast<host::Layer*>(popup.get())) {
        // Returning true claims each touch, which keeps it from reaching the shop behind the
        // pop-up.
        layer->enableTouch(kTierPopupPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
    scene->addChild(popup, 20);
    // The scene owns the pop-up and the state only watches it, so removing the pop-up from the
    // scene is enough to release it.
    s.popup = popup;
    fillPopup(app, *popup);
    App* a = &app;
    // The pop-up may be closed before the scheduled call runs, so the callback holds it weakly and
    // gives up when it is gone.
    host::WeakNodePtr weak = popup;
    app.director().scheduler().scheduleOnce(
        [a, weak, guided](double) {
            auto p = weak.lock();
            if (!p) {
                return;
            }
            // The menus get their priority in a scheduled call, after the pop-up has been added to
            // the scene and filled.
            raisePopupMenus(*p);
            if (!guided) {
                return;
            }
            tutorial::freshGuider(*a, std::nullopt, nullptr, std::string("zhezhao"));
            // The second guide call waits `kGuideDelay` and looks the running shop up again, since
            // the player may have left it in the meantime.
            a->director().scheduler().scheduleOnce(
                [a](double) {
                    if (host::Scene* shop = runningShop(*a)) {
                        tutorial::freshGuider(*a, std::string("3"), shop, std::string("gongneng_yindao"));
                    }
                },
                kGuideDelay);
        },
        0);
}

void closeTierPopup(App& app, host::MenuItem* sender)
{
    // A null sender is allowed, so the pop-up can also be closed from code without a button.
    if (sender != nullptr) {
        ui::MenuItemDisableSec(sender, kTapLock);
    }
    auto& s = state(app);
    if (auto popup = s.popup.lock()) {
        if (auto* layer = dynamic_cast<host::Layer*>(popup.get())) {
            // Touch is switched off before the removal, so the layer stops claiming touches at
            // once.
            layer->disableTouch();
        }
        popup->removeFromParent(true);
    }
    // Clearing the reference lets `popSelect` open a new pop-up.
    s.popup.reset();
}

void singleDraw(App& app, host::MenuItem* sender)
{
    if (sender != nullptr) {
        ui::MenuItemDisableSec(sender, kTapLock);
        bounce(sender, 1.1);
    }
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& s = state(app);
    const int tier = s.tier;
    // The flag is read before `markTutorial` can raise it below, so a draw is judged by the state
    // left from earlier taps.
    const bool pending = app.state<app::ReplyRouterState>().YDconnect;
    const SingleCheck check = checkSingleDraw(tier, purseOf(app, tier), pending);
    // `zhaomuItem` records whether the draw uses a ticket. Tier 1 leaves it alone, and so does
    // tier 3 while `pending` is set. It is written before the refusal test, so a refused draw
    // updates it as well.
    if (tier != 1 && !(tier == 3 && pending)) {
        app.state<Gui31Table>().zhaomuItem = check.ticket ? 1 : 0;
    }
    if (check.refusal != Refusal::None) {
        refusalTip(app, check.refusal);
        return;
    }
    // Sends the type chosen in `tapTier`, or the one forced by the guide, and does not work it out
    // again.
    sendSingle(app, s.drawType[static_cast<std::size_t>(tier)]);
    markTutorial(app);
}

void tenDraw(App& app, host::MenuItem* sender)
{
    if (sender != nullptr) {
        ui::MenuItemDisableSec(sender, kTapLock);
        bounce(sender, 1.1);
    }
    ui::playInterfaceSound(app, ui::kConfirmSound);
    const int tier = state(app).tier;
    // A ten draw has its own check, which takes neither the pending flag nor the draw type.
    const Refusal refusal = checkTenDraw(tier, purseOf(app, tier));
    if (refusal != Refusal::None) {
        refusalTip(app, refusal);
        return;
    }
    // The type comes from the price table, not from `s.drawType`, which holds the single draw's
    // type.
    const long long type = tierPrices(tier).tenType;
    app::send(app, CardTenDraw{type});
    app.state<app::AnalyticsTracker>().CardDrawReq(type, 1);
}

void freeDraw(App& app, host::MenuItem* sender)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (sender != nullptr) {
        ui::MenuItemDisableSec(sender, kTapLock);
        bounce(sender, 1.1);
    }
    auto& s = state(app);
    // Only tiers 2 and 3 send a free draw. No purse check is made, because `popupButtons` already
    // decided whether the free button is shown.
    if (s.tier == 2 || s.tier == 3) {
        sendSingle(app, s.drawType[static_cast<std::size_t>(s.tier)]);
    }
    markTutorial(app);
}

// Connects the draw tab to the rest of the program: the draw-state reply and the layout's button
// selectors. The handlers keep a plain pointer to `app`, which must outlive them.
void drawModule(App& app)
{
    App* a = &app;
    auto& fuc = app.state<app::SceneFuc>();
    fuc.on<GetShopDrawInfo>([a](const DrawStateFields& r) {
        // Removes the three card lists held in `Gui31Table` before the draw panel is shown. The
        // slots are weak, so a list that is already gone is skipped and its slot is cleared all
        // the same.
        for (auto* slot :
             {&a->state<Gui31Table>().lvcards1, &a->state<Gui31Table>().lvcards2, &a->state<Gui31Table>().lvcards3}) {
            if (auto list = slot->lock()) {
                list->removeFromParent(true);
            }
            slot->reset();
        }
        if (auto panel = member(*a, kDrawPanel)) {
            panel->setVisible(true);
        }
        // A reply without a list is stored as an empty one, which replaces older records. Storing
        // comes first because `refreshDrawTab` reads the stored list.
        storeDrawState(*a, r.cardDrawInfo.value_or(std::vector<ui::CardDrawRecord>{}));
        refreshDrawTab(*a);
    });
    // Gives null for a node that is not a menu item. The draw and close handlers test for that
    // before they touch the button.
    auto item = [](host::Node& n) { return dynamic_cast<host::MenuItem*>(&n); };
    for (int tier = 1; tier <= kTiers; ++tier) {
        // The tier number completes the selector name, so tier 1 answers to
        // `TTmenuhomepageSelector31_001`.
        ui::setHandler(app, "TTmenuhomepageSelector31_00" + std::to_string(tier),
                       [a, tier, item](host::Node& n) { tapTier(*a, tier, item(n)); });
    }
    ui::setHandler(app, "TTmenuhomepageSelector31_004", [a, item](host::Node& n) { singleDraw(*a, item(n)); });
    ui::setHandler(app, "TTmenuhomepageSelector31_005", [a, item](host::Node& n) { tenDraw(*a, item(n)); });
    ui::setHandler(app, "TTmenuhomepageSelector31_006", [a, item](host::Node& n) { freeDraw(*a, item(n)); });
    ui::setHandler(app, "TTmenuhomepageSelector31_0007", [a, item](host::Node& n) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        closeTierPopup(*a, item(n));
    });
    // This selector only plays the confirm sound here.
    ui::setHandler(app, "TTmenudianjiangpageSelector11_10",
                   [a](host::Node&) { ui::playInterfaceSound(*a, ui::kConfirmSound); });
}

} // namespace shop
