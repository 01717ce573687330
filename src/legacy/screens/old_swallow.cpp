/*
 * Runs the screen on which a main card devours a cost card and inherits a share of it, or has its
 * earlier swallows reset for gold. A tap on either action is checked against the figures in
 * `Win07mData`, then locks the buttons and opens a confirm panel; `swallowConfirm` sends the
 * request. The answers come back through two hooks, which reread the main card and redraw.
 * `dataRefresh` fills the figures that the display functions and the checks read, so it has to run
 * first. `win07mModule` must have run before `win07m_init`, which uses its state and hooks.
 */
#include "legacy/screens/old_swallow.h"

#include <cmath>
#include <memory>
#include <string>

#include "app/application.h"
#include "app/open_screen.h"
#include "app/scene_table.h"
#include "data/card_images.h"
#include "data/card_levels.h"
#include "host/engine/director.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/progress_timer.h"
#include "host/engine/sprite.h"
#include "legacy/net/card_callbacks.h"
#include "legacy/net/card_mgr.h"
#include "legacy/net/card_swallow.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packets.h"
#include "legacy/screens/battle_results.h"
#include "legacy/screens/old_batch_aptitude.h"
#include "legacy/screens/old_growth.h"
#include "legacy/screens/old_reroll.h"
#include "legacy/screens/old_card.h"
#include "ui/icons.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

// Tags carried by the panels' buttons. The reset and the swallow panel share one confirm and one
// cancel handler, and the tag tells which panel was meant.
constexpr int kResetConfirm = 1;
constexpr int kResetCancel = 2;
constexpr int kSwallowConfirm = 3;
constexpr int kSwallowCancel = 4;
constexpr int kPanelTouchPriority = -128;
// Locked when a confirm panel opens, and unlocked by a cancel, by a reset answer or by closing the
// result panel.
constexpr std::string_view kButtons[] = {"btnResetSwallow", "btnCostCard", "btnSwallow"};

struct Win07mModuleState {
    OwnHandlers own;
    std::unique_ptr<OpenScreenHook<SwallowCardCallback>> swallowHook;
    std::unique_ptr<OpenScreenHook<SwallowResetCardCallback>> resetHook;
    std::weak_ptr<host::Node> root;
    std::shared_ptr<host::ProgressTimer> bar;
    // The confirm button disabled while its request is under way. Weak, so a button that went with
    // its scene is simply not enabled again.
    std::weak_ptr<host::Node> pendingConfirm;
};

Win07mModuleState& moduleState(app::App& app)
{
    return app.state<Win07mModuleState>();
}

// The pointer is borrowed from the scene's tree and is null once the layout is gone; fetch it per
// call and do not keep it.
host::Node* root(app::App& app)
{
    return moduleState(app).root.lock().get();
}

bool has(const SwallowCard& c)
{
    return c.uid() != 0;
}

// Rounded to a whole figure for the labels: 0.05 gives 5 and 0.1 gives 10.
double percentOf(double rate)
{
    return std::round(rate * 100);
}

void enableButtons(app::App& app, bool on)
{
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    for (const auto name : kButtons) {
        if (auto b = memberOf<host::MenuItem>(*r, name)) {
            b->setEnabled(on);
        }
    }
}

// The confirm tapped last is enabled again once its answer has come.
void answerArrived(app::App& app)
{
    // Also called by `swallowCancel` with nothing pending; the cast then gives null and just the
    // flag is cleared.
    auto& m = moduleState(app);
    if (auto b = std::dynamic_pointer_cast<host::MenuItem>(m.pendingConfirm.lock())) {
        b->setEnabled(true);
    }
    m.pendingConfirm.reset();
    win07mData(app).confirmPending = false;
}

void dataRefresh(app::App& app)
{
    auto& d = win07mData(app);
    d.haveMoney = legacyMoney(app);
    d.haveGold = legacyGold(app);
    // Both prices follow the main card's swallow count and are 0 without a main card.
    d.costMoney = has(d.currCard) ? getSwallowMoney(d.currCard.tunShiCiShu) : 0;
    d.costGold = has(d.currCard) ? getSwaloowResetGold(d.currCard.tunShiCiShu) : 0;
    if (has(d.currCard)) {
        d.isPhy = isPhysical(d.currCard.card);
    }
    // Without a cost card, `rate` and the three figure labels keep their last values.
    // `swallowAnswer` relies on that: it clears the cost card, calls this function and then still
    // shows the rate of the card just devoured.
    if (has(d.costCard)) {
        if (auto fresh = swallowCardRecord(app, d.costCard.uid())) {
            d.costCard = *fresh;
        }
        // The defaults differ on purpose of the comparison: a missing level reads 0 and a missing
        // maximum reads -1, so two absent values do not count as a match.
        d.isMaxLv = d.costCard.card.level.value_or(0) == d.currCard.card.maxLevel.value_or(-1);
        // The cost card's level is measured against the main card's maximum, not its own.
        d.rate = swallowRate(d.costCard.card.level.value_or(0), d.currCard.card.maxLevel.value_or(-1));
        // `getXiLianHpAtkDef`: the cost card's figures.
        const HpAtkDef f = finalHpAtkDef(d.costCard.card);
        if (host::Node* r = root(app)) {
            setMemberText(*r, "lblHp", wholeText(f.hp));
            setMemberText(*r, "lblAtk", wholeText(f.atk));
            setMemberText(*r, "lblDef", wholeText(f.def));
        }
    }
}

void mainCardDisplay(app::App& app)
{
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    // Drawn from stored data, so the caller has to update `currCard` first.
    const auto& d = win07mData(app);
    const bool main = has(d.currCard);
    setMemberText(*r, "lblSwallowPerNum",
                  main ? wholeText(d.currCard.tunShiCiShu) + "/" + wholeText(d.maxSwallowCount) : "");
    showMember(*r, "imgName", main);
    showMember(*r, "imgAvatar", main);
    showMember(*r, "pnlMainCard", main);
    showMember(*r, "pnlNoMainCard", !main);
    if (main) {
        showCardPicture(app, *r, "imgName", d.currCard.card, "name");
        // The kind "all" is none the lookup knows: the card's icon stands in.
        showCardPicture(app, *r, "imgAvatar", d.currCard.card, "icon");
    }
}

void costCardDisplayAndLabels(app::App& app)
{
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    const auto& d = win07mData(app);
    const bool cost = has(d.costCard);
    showMember(*r, "imgAvatarCostCard", cost);
    showMember(*r, "imgCostCardLevel", cost);
    showMember(*r, "lblCostCardLevelPer", cost);
    if (cost) {
        showCardPicture(app, *r, "imgAvatarCostCard", d.costCard.card, "icon");
        // The maximum shown here comes from the cost card's own quality, unlike the one that
        // decides the rate.
        setMemberText(*r, "lblCostCardLevelPer",
                      wholeText(d.costCard.card.level.value_or(0)) + "/" +
                          wholeText(data::getCurrMaxLevel(d.costCard.card.quality.value_or(0))));
    }
    setMemberText(*r, "lblHaveMoney", wholeText(d.haveMoney));
    setMemberText(*r, "lblHaveGold", wholeText(d.haveGold));
    setMemberText(*r, "lblCostMoney", wholeText(d.costMoney));
    setMemberText(*r, "lblCostGold", wholeText(d.costGold));
}

// Gathers the stored figures so that the refusal functions need no app. Money and gold are as of
// the last refresh, not read anew.
SwallowCheck checkOf(const Win07mData& d)
{
    return {.hasMain = has(d.currCard),
            .hasCost = has(d.costCard),
            .tunShiCiShu = d.currCard.tunShiCiShu,
            .maxSwallowCount = d.maxSwallowCount,
            .haveMoney = d.haveMoney,
            .costMoney = d.costMoney,
            .haveGold = d.haveGold,
            .costGold = d.costGold};
}

double gain(const Unit& unit, const OldView& old, std::string_view field)
{
    // A field absent on either side counts as 0, so a first swallow that sets 30 where there was
    // no value gives a gain of 30.
    return unit.real(field).value_or(0) - old.real(field).value_or(0);
}

void swallowAnswer(app::App& app, const Unit& unit, const OldView& old)
{
    auto& d = win07mData(app);
    // Done before anything that needs the layout, so the pending state ends even when the root is
    // gone.
    answerArrived(app);
    const auto uid = wholeFigure(unit.real("UId").value_or(0));
    // If the card has no record, the previous `currCard` stays in place.
    if (auto fresh = swallowCardRecord(app, uid)) {
        d.currCard = *fresh;
    }
    // Cleared before `dataRefresh`, which would otherwise look up the devoured card again and work
    // out a new rate for it.
    d.costCard = {};
    d.addedHp = gain(unit, old, "TunShiShengMingZiZhi");
    // Physical cards inherit into one pair of attack and defence fields, the others into a second
    // pair. `isPhy` comes from the last `dataRefresh` that had a main card.
    d.addedAtk = gain(unit, old, d.isPhy ? "TunShiWuGongZiZhi" : "TunShiFaGongZiZhi");
    d.addedDef = gain(unit, old, d.isPhy ? "TunShiWuFangZiZhi" : "TunShiFaFangZiZhi");
    mainCardDisplay(app);
    dataRefresh(app);
    costCardDisplayAndLabels(app);
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    const std::string percent = wholeText(percentOf(d.rate)) + "%";
    setMemberText(*r, "lblResultTips", "恭喜您，获得继承比例为" + percent);
    for (const char* name : {"lblHpPercent", "lblAtkPercent", "lblDefPercent"}) {
        setMemberText(*r, name, "×" + percent);
    }
    setMemberText(*r, "lblHpAdded", "+" + wholeText(d.addedHp));
    setMemberText(*r, "lblAtkAdded", "+" + wholeText(d.addedAtk));
    setMemberText(*r, "lblDefAdded", "+" + wholeText(d.addedDef));
    const auto& card = d.currCard.card;
    setMemberText(*r, "lblLevel", wholeText(card.level.value_or(0)));
    setMemberText(*r, "lblExpPerNum", wholeText(card.Exp.value_or(0)) + "/" + wholeText(card.maxExp.value_or(0)));
    if (auto& bar = moduleState(app).bar) {
        bar->setPercentage(swallowExpPercent(card.Exp.value_or(0), card.maxExp.value_or(0)));
    }
    // The result panel replaces the confirm panel. The main buttons stay locked until
    // `swallowCloseResult`.
    showMember(*r, "pnlSwallow", false);
    showMember(*r, "pnlResult", true);
}

void resetAnswer(app::App& app, const Unit& unit, const OldView&)
{
    auto& d = win07mData(app);
    answerArrived(app);
    const auto uid = wholeFigure(unit.real("UId").value_or(0));
    if (auto fresh = swallowCardRecord(app, uid)) {
        d.currCard = *fresh;
    }
    mainCardDisplay(app);
    // Purse and prices are set here directly, without `dataRefresh`, so a chosen cost card and its
    // rate stay as they are. If the reread count is 0, the next swallow costs 2000 and a reset 0.
    d.haveMoney = legacyMoney(app);
    d.haveGold = legacyGold(app);
    d.costMoney = getSwallowMoney(d.currCard.tunShiCiShu);
    d.costGold = getSwaloowResetGold(d.currCard.tunShiCiShu);
    costCardDisplayAndLabels(app);
    if (host::Node* r = root(app)) {
        showMember(*r, "pnlReset", false);
    }
    // A reset has no result panel, so the buttons are unlocked at once.
    enableButtons(app, true);
}

// Each panel's touch layer takes every touch while its panel shows.
void panelTouch(const host::Node& r, std::string_view layer, std::string_view panel)
{
    auto l = memberOf<host::Layer>(r, layer);
    auto p = memberOf<host::Node>(r, panel);
    if (!l || !p) {
        return;
    }
    // The touch function holds the panel weakly, so the layer does not keep it alive. A hidden or
    // destroyed panel gives false and the touch is not taken.
    std::weak_ptr<host::Node> weak = p;
    l->enableTouch(kPanelTouchPriority, true, [weak](host::Layer::TouchEvent, const host::Touch&) {
        auto panelNode = weak.lock();
        return panelNode && panelNode->isVisible();
    });
}

void tip(app::App& app, const SwallowRefusal& r)
{
    colouredTip(app, root(app), r.colour, r.text);
}

void openPicker(app::App& app, bool forCost)
{
    // A cost card can be chosen only after a main card, since its rate depends on the main card's
    // maximum level. `forCost` adds this check; the picker opened is the same.
    if (forCost && !has(win07mData(app).currCard)) {
        tip(app, {"cy", "请先选择主卡牌"});
        return;
    }
    openOldCardPicker(app, kSwallowModule);
}

} // namespace

void showCardPicture(app::App& app, const host::Node& r, std::string_view member, const data::OlderCardRecord& card,
                     std::string_view kind)
{
    // Nothing happens when the member is missing or is no sprite. A card without a picture name is
    // looked up with an empty one.
    if (auto s = memberOf<host::Sprite>(r, member)) {
        ui::makeIcon(*s, data::getCardSpriteFrame(ui::engine(app).textures, card.avatarPic.value_or(""), kind,
                                                  ui::viewTrace(app)));
    }
}

void popopWinButtonClick(host::Node& button)
{
    host::Node* n = &button;
    // Climbs while the node has three ancestors or more, so it stops two steps below the top of
    // the tree. With scene, layer, panel, box and button, it goes from button to box to panel and
    // stops there, as the panel has just layer and scene above it.
    while (n->getParent() != nullptr && n->getParent()->getParent() != nullptr &&
           n->getParent()->getParent()->getParent() != nullptr) {
        n = n->getParent();
    }
    // A button already at that depth has no enclosing window to hide, and it must not hide itself.
    if (n != &button) {
        n->setVisible(false);
    }
}

// Joins the older card record with the swallow figures of the live unit. No record gives an empty
// result; a record without a player or unit still comes back, with its swallow figures at 0.
std::optional<SwallowCard> swallowCardRecord(app::App& app, long long uid)
{
    auto card = oldCardRecord(app, uid);
    if (!card) {
        return std::nullopt;
    }
    SwallowCard out;
    LegacyPlayer* player = legacyPlayer(app, "getCommonCardDataWithUId");
    const Unit* unit = player != nullptr ? player->cardMgr().getUnit(static_cast<double>(uid)) : nullptr;
    auto value = [unit](std::string_view name) { return unit != nullptr ? unit->real(name).value_or(0) : 0.0; };
    const bool phy = isPhysical(*card);
    card->hpTunShiZiZhi = value("TunShiShengMingZiZhi");
    card->atkTunShiZiZhi = value(phy ? "TunShiWuGongZiZhi" : "TunShiFaGongZiZhi");
    card->defTunShiZiZhi = value(phy ? "TunShiWuFangZiZhi" : "TunShiFaFangZiZhi");
    out.tunShiCiShu = value("TunShiCiShu");
    // Moved out last, because the lines above still read and fill `card`.
    out.card = std::move(*card);
    return out;
}

double swallowRate(double costLevel, double mainMaxLevel)
{
    // Exact equality decides: against a main card's maximum of 60, a cost card of level 60 gives
    // 0.1 and one of level 59 gives 0.05.
    return costLevel == mainMaxLevel ? 0.1 : 0.05;
}

double getSwallowMoney(double tunShiCiShu)
{
    // The price of the next swallow: 2000 with none done so far, 8000 after three.
    return 2000 * (tunShiCiShu + 1);
}

double getSwaloowResetGold(double tunShiCiShu)
{
    // Grows with the swallows to be undone: three cost 60. With none it is 0, a case
    // `resetRefusal` turns away.
    return 20 * tunShiCiShu;
}

double swallowExpPercent(double exp, double maxExp)
{
    // A maximum of 0 or less counts as a full bar, which also avoids dividing by zero. 50 of 200
    // gives 25.
    return maxExp <= 0 ? 100 : exp / maxExp * 100;
}

// The first failing check decides the message, so the order matters: without a main card, the
// count and the price say nothing. Money equal to the cost passes, and a count equal to the
// maximum is refused.
std::optional<SwallowRefusal> swallowRefusal(const SwallowCheck& c)
{
    if (!c.hasMain) {
        return SwallowRefusal{"cy", "请先选择主卡牌"};
    }
    if (!c.hasCost) {
        return SwallowRefusal{"cr", "请选择被吞噬的伙伴"};
    }
    if (c.tunShiCiShu >= c.maxSwallowCount) {
        return SwallowRefusal{"cr", "继承次数已满"};
    }
    if (c.haveMoney < c.costMoney) {
        return SwallowRefusal{"cr", "银子不足"};
    }
    return std::nullopt;
}

std::optional<SwallowRefusal> resetRefusal(const SwallowCheck& c)
{
    if (!c.hasMain) {
        return SwallowRefusal{"cy", "请先选择主卡牌"};
    }
    // Comes before the gold check, which could not catch this case: with a count of 0 the price is
    // 0 and any purse would cover it.
    if (c.tunShiCiShu <= 0) {
        return SwallowRefusal{"cr", "无信息可重置"};
    }
    if (c.haveGold < c.costGold) {
        return SwallowRefusal{"cr", "元宝不足"};
    }
    return std::nullopt;
}

Win07mData& win07mData(app::App& app)
{
    return app.state<Win07mData>();
}

void swallowTapReset(app::App& app)
{
    if (auto refused = resetRefusal(checkOf(win07mData(app)))) {
        tip(app, *refused);
        return;
    }
    // Nothing is sent yet. The buttons are locked so that neither the other action nor a new cost
    // card can be chosen while the question is open.
    enableButtons(app, false);
    if (host::Node* r = root(app)) {
        showMember(*r, "pnlReset", true);
    }
}

void swallowTapSwallow(app::App& app)
{
    if (auto refused = swallowRefusal(checkOf(win07mData(app)))) {
        tip(app, *refused);
        return;
    }
    enableButtons(app, false);
    if (host::Node* r = root(app)) {
        showMember(*r, "pnlSwallow", true);
    }
}

void swallowCancel(app::App& app, int tag)
{
    // A request given up on: its confirm may be tapped again.
    answerArrived(app);
    host::Node* r = root(app);
    // Other tags hide no panel, but the pending state is still cleared and the buttons are
    // unlocked.
    if (r != nullptr && (tag == kResetCancel || tag == kSwallowCancel)) {
        showMember(*r, tag == kResetCancel ? "pnlReset" : "pnlSwallow", false);
    }
    enableButtons(app, true);
}

// Returns whether a request went out; the tap handler disables the button on true. A swallow tag
// without a cost card, or an unknown tag, sends nothing and gives false.
bool swallowConfirm(app::App& app, int tag)
{
    auto& d = win07mData(app);
    // One request per confirmation: further taps before the answer send nothing.
    if (d.confirmPending || !has(d.currCard)) {
        return false;
    }
    const auto main = static_cast<double>(d.currCard.uid());
    bool sent = false;
    if (tag == kResetConfirm) {
        sent = sendCardSwallowResetRequest(app, main);
    } else if (tag == kSwallowConfirm && has(d.costCard)) {
        sent = sendCardSwallowRequest(app, main, static_cast<double>(d.costCard.uid()));
    }
    // Follows the send's result, so after a failed send the same button can be tapped again.
    d.confirmPending = sent;
    return sent;
}

void swallowCloseResult(app::App& app)
{
    if (host::Node* r = root(app)) {
        showMember(*r, "pnlResult", false);
    }
    // Ends the lock that `swallowTapSwallow` set; the swallow answer itself leaves it in place.
    enableButtons(app, true);
}

void win07m_init(app::App& app, long long mainUid, long long costUid)
{
    auto scene = app.state<app::SceneTable>().scene(std::string(kSwallowSceneKey));
    host::NodePtr r = scene ? app::rootLayerOf(*scene) : nullptr;
    if (!r) {
        traceStop(app, "win07m_init: swallowScene has no layout; stopped");
        return;
    }
    auto& m = moduleState(app);
    // Binding, bar, touch layers and hidden panels are set up once per layout. A repeated call on
    // the same layout, such as one with newly chosen cards, skips them and just refreshes the data
    // and display.
    if (m.root.lock() != r) {
        m.root = r;
        m.own.bind(*r);
        // Dropped first, so a layout without the bar picture does not leave the bar of the former
        // layout in use.
        m.bar.reset();
        if (auto bar = memberOf<host::Node>(*r, "imgExpBar")) {
            m.bar = barOverPicture(*bar, 1, 0);
        }
        panelTouch(*r, "lyrTouchSwallow1", "pnlSwallow");
        panelTouch(*r, "lyrTouchSwallow2", "pnlReset");
        panelTouch(*r, "lyrTouchSwallow3", "pnlResult");
        for (const char* panel : {"pnlSwallow", "pnlReset", "pnlResult"}) {
            showMember(*r, panel, false);
        }
    }
    auto& d = win07mData(app);
    // A `mainUid` of 0 keeps both cards, and `costUid` is then ignored. With a main card given, a
    // `costUid` of 0 clears the cost card.
    if (mainUid != 0) {
        d.currCard = swallowCardRecord(app, mainUid).value_or(SwallowCard{});
        d.costCard = costUid != 0 ? swallowCardRecord(app, costUid).value_or(SwallowCard{}) : SwallowCard{};
    }
    // Has to come before the two display calls, which show the purse and prices it stores.
    dataRefresh(app);
    mainCardDisplay(app);
    costCardDisplayAndLabels(app);
    m.swallowHook->install(app);
    m.resetHook->install(app);
}

void win07mModule(app::App& app)
{
    app.makeState<Win07mData>();
    oldCardModule(app);
    auto& m = app.makeState<Win07mModuleState>();
    app::App* a = &app;
    m.own.set("menuhomepageSelector07_95", [a](host::Node&) { swallowTapReset(*a); });
    m.own.set("menuhomepageSelector07_98", [a](host::Node&) { swallowTapSwallow(*a); });
    m.own.set("menuhomepageSelector07_97", [a](host::Node& b) { swallowCancel(*a, b.getTag()); });
    m.own.set("menuhomepageSelector07_99", [a](host::Node& b) {
        if (swallowConfirm(*a, b.getTag())) {
            // The confirm stays disabled until the answer (no second charge).
            if (auto* item = dynamic_cast<host::MenuItem*>(&b)) {
                // The button is remembered along with being disabled, so that `answerArrived` can
                // enable it again after the answer or a cancel.
                item->setEnabled(false);
                moduleState(*a).pendingConfirm = item->shared_from_this();
            }
        }
    });
    m.own.set("menuhomepageSelector07_101", [a](host::Node&) { swallowCloseResult(*a); });
    m.own.set("menuhomepageSelector07_102", [a](host::Node&) { openPicker(*a, true); });
    m.own.set("menuhomepageSelector07_110", [a](host::Node&) { openPicker(*a, false); });
    m.own.set("menuhomepageSelector07_87", [a](host::Node&) {
        a->modules().exec(std::string(kBatchAptitudeModule));
        // The scene list names no layout for the key: the switch changes nothing.
        app::openScreen(*a, kBatchXiLianScene, {win07mData(*a).currCard.uid()});
    });
    m.own.set("menuhomepageSelector07_88", [](host::Node&) {});
    m.own.set("popopWinButtonClick", [](host::Node& b) { popopWinButtonClick(b); });
    m.own.defineMissing(app);
    // Shared by both hooks: it tells whether the screen's root is on the running scene, and looks
    // the root up at each call because a later visit may bring a new layout.
    auto open = [a] { return shownOnRunningScene(*a, moduleState(*a).root.lock()); };
    m.swallowHook = std::make_unique<OpenScreenHook<SwallowCardCallback>>(
        open, [a](const Unit& u, const OldView& o) { swallowAnswer(*a, u, o); });
    m.resetHook = std::make_unique<OpenScreenHook<SwallowResetCardCallback>>(
        open, [a](const Unit& u, const OldView& o) { resetAnswer(*a, u, o); });
    m.swallowHook->install(app);
    m.resetHook->install(app);
}

} // namespace legacy
