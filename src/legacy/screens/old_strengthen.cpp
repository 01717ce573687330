/*
 * Raises the main card's strengthen level through requests to the legacy card manager and draws
 * the result. A tap checks the card, its open levels and the money in `Win07eData`, stores the
 * level asked for in `nextLevel` and sends. The answer returns through the hook, which writes
 * `nextLevel` into the card's growth entry, rereads the card, works out the rise and redraws.
 * `displayRefresh` draws stored figures, so `purseRefresh` has to run before it. `win07eModule`
 * creates the state and the hook that `win07e_init` uses, so it must run first.
 */
#include "legacy/screens/old_strengthen.h"

#include <memory>
#include <string>

#include "app/application.h"
#include "app/scene_table.h"
#include "host/engine/director.h"
#include "legacy/net/card_callbacks.h"
#include "legacy/net/card_mgr.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packets.h"
#include "legacy/screens/old_card.h"
#include "legacy/screens/old_growth.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

// The tag of the question's yes button; `onKeyConfirm` takes every other tag as a cancel.
constexpr int kOneKeyConfirm = 1;
constexpr double kSwitchLevel = 35;
// Compared for equality, so the guide steps run at player level 20 and no longer at 21.
constexpr double kGuideLevel = 20;
constexpr std::string_view kGuideOpen = "SceneTable.zhenrongScene_level20_show.gd";
constexpr std::string_view kGuideAnswer = "SceneTable.zhenrongScene.qianghua_level20.gd";

struct Win07eModuleState {
    OwnHandlers own;
    std::unique_ptr<OpenScreenHook<StrengthCardCallback>> hook;
    // Weak, because the scene owns its nodes: once the layout is gone, `root` gives null and the
    // drawing helpers return early.
    std::weak_ptr<host::Node> root;
};

Win07eModuleState& moduleState(app::App& app)
{
    return app.state<Win07eModuleState>();
}

// The lock ends on return, so the pointer does not keep the node alive. Fetch it anew in each
// function and do not store it.
host::Node* root(app::App& app)
{
    return moduleState(app).root.lock().get();
}

// An absent UID and a UID of 0 both mean no main card. The senders dereference `UID` and rely on
// this check having passed.
bool hasCard(const Win07eData& d)
{
    return d.currCard.UID.value_or(0) != 0;
}

// The cost is the price of the next level: a card at strength 4 shows `getStrengthMoney(5)`. It
// stays 0 without a card or when `isCanStrength` gives a code other than 0.
void purseRefresh(app::App& app)
{
    auto& d = win07eData(app);
    d.haveMoney = legacyMoney(app);
    d.haveGold = legacyGold(app);
    d.costMoney = 0;
    if (hasCard(d)) {
        if (const auto [code, open] = data::isCanStrength(d.currCard); code == 0) {
            (void)open;
            d.costMoney = oldCardRules(app).getStrengthMoney(d.currCard.strength.value_or(0) + 1);
        }
    }
}

void displayRefresh(app::App& app)
{
    auto& d = win07eData(app);
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    showGrowthCard(app, *r, hasCard(d) ? &d.currCard : nullptr);
    setMemberText(*r, "lblHaveMoney", wholeText(d.haveMoney));
    setMemberText(*r, "lblHaveGold", wholeText(d.haveGold));
    setMemberText(*r, "lblCostMoney", wholeText(d.costMoney));
    // The rate is a fraction, so the default of 1 is shown as 100%.
    setMemberText(*r, "lblSuccessRate", wholeText(d.successRate * 100) + "%");
    showRise(*r, hasCard(d) && d.isShowAddedValues, {d.addedHp, d.addedAtk, d.addedDef});
    bool oneKey = false;
    if (hasCard(d)) {
        const auto [code, open] = data::isCanStrength(d.currCard);
        // The count is 10 by default and the comparison is strict: 10 open levels show the plain
        // panel, 11 show the one-key panel.
        oneKey = code == 0 && open > d.oneKeyStrengthCount;
    }
    showMember(*r, "pnlHaveOneKey", oneKey);
    showMember(*r, "pnlNoOneKey", !oneKey);
    // The way to the refine screen needs player level 35. Without a main card the level alone
    // decides; with one, a code of 1 from `isCanBetter` hides the panel.
    showMember(*r, "pnlSwitchBtn",
               legacyLevel(app) >= kSwitchLevel && (!hasCard(d) || data::isCanBetter(d.currCard) != 1));
}

void guide(app::App& app, std::string_view step)
{
    if (legacyLevel(app) == kGuideLevel) {
        ui::freshGuider(app, "", std::string(step), app.director().runningScene().get());
    }
}

void emptyRise(app::App& app)
{
    if (host::Node* r = root(app)) {
        showRise(*r, false, {});
    }
}

// The pop-ups of codes 1 and 2 of `isCanStrength`.
void limitPopup(app::App& app, int code)
{
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    const std::string name = win07eData(app).currCard.Name.value_or("");
    // Code 1 has its own text; every other code that gets here is told as the second case.
    richPopup(app, *r,
              code == 1 ? "{cy/" + name + "}{cr/的强化等级达到当前等级上限，无需再强化}"
                        : "{cy/" + name + "}{cr/的强化等级不允许超过其当前等级，需要提升当前等级才能继续强化}");
    emptyRise(app);
}

void strengthCardCallback(app::App& app, const Unit& unit, const OldView& old)
{
    auto& d = win07eData(app);
    app.debug().echo("strengthCardCallback: " + std::to_string(old.integer("DaQiangHua").value_or(0)) + " -> " +
                     std::to_string(unit.integer("DaQiangHua").value_or(0)));
    const long long uid = wholeFigure(unit.real("UId").value_or(0));
    // Taken first, while `currCard` still holds the figures from before the answer; the copy
    // further down overwrites them and the rise would come out as 0.
    const HpAtkDef before = oldCardRules(app).getStrengthHpAtkDef(d.currCard);
    // The unit carries no strengthen level: the level asked for is the card's now.
    oldCardGrowth(app, uid).strength = d.nextLevel;
    if (auto fresh = oldCardRecord(app, uid)) {
        // The rise is the difference of the two results: hp 120 before and 150 after gives
        // `addedHp` 30.
        const HpAtkDef after = oldCardRules(app).getStrengthHpAtkDef(*fresh);
        d.addedHp = after.hp - before.hp;
        d.addedAtk = after.atk - before.atk;
        d.addedDef = after.def - before.def;
        data::copyCardData(d.currCard, *fresh);
        d.currCard.level = fresh->level;
    }
    if (host::Node* r = root(app)) {
        successEffect(app, *r, {"btnStrength", "btnOneKeyStrength", "btnSingleStrength"}, 3);
    }
    // Lets `displayRefresh` show the rise figures, so it is set before the redraw.
    d.isShowAddedValues = true;
    purseRefresh(app);
    displayRefresh(app);
    guide(app, kGuideAnswer);
}

} // namespace

Win07eData& win07eData(app::App& app)
{
    return app.state<Win07eData>();
}

void strengthenOnce(app::App& app)
{
    auto& d = win07eData(app);
    if (!hasCard(d)) {
        colouredTip(app, root(app), "cy", "请先选择主卡牌");
        return;
    }
    const auto [code, open] = data::isCanStrength(d.currCard);
    (void)open;
    if (code == 0) {
        // Both figures date from the last `purseRefresh`. Money equal to the cost is enough.
        if (d.haveMoney < d.costMoney) {
            colouredTip(app, root(app), "cr", "银子不足");
            return;
        }
        // Stored before sending because `strengthCardCallback` reads the reached level from here.
        // A card at strength 4 asks for level 5.
        d.nextLevel = d.currCard.strength.value_or(0) + 1;
        sendCardStrengthRequest(app, static_cast<double>(*d.currCard.UID), 1);
    } else {
        limitPopup(app, code);
    }
    // Reached after a request and after a limit pop-up, but not after the returns for a missing
    // card or too little money, so the guide step stays up in those two cases.
    if (legacyLevel(app) == kGuideLevel) {
        ui::freshGuider(app, "", "-1", app.director().runningScene().get());
    }
}

void strengthenOneKey(app::App& app)
{
    auto& d = win07eData(app);
    // The one-key button is shown only with a main card; without one it does nothing.
    if (!hasCard(d)) {
        return;
    }
    const auto [code, open] = data::isCanStrength(d.currCard);
    if (code != 0) {
        limitPopup(app, code);
        return;
    }
    // The number of levels is kept for `onKeyConfirm`, which sends it after the question. With
    // strength 5 and 12 open levels, the target is 17 and the money is checked against
    // `getStrengthMoney(17)`.
    d.oneKeyStrengthLevel = static_cast<int>(open);
    const double target = d.currCard.strength.value_or(0) + d.oneKeyStrengthLevel;
    const double cost = oldCardRules(app).getStrengthMoney(target);
    if (d.haveMoney < cost) {
        colouredTip(app, root(app), "cr", "银子不足");
        return;
    }
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    // The pop-up's handler runs after this function has returned, so it captures the app's address
    // instead of the local reference.
    app::App* a = &app;
    richPopup(app, *r,
              "{cy/您当前一键强化等级到}{cg/+" + wholeText(target) + "}{h/}{cy/需要消耗银子}{cg/" + wholeText(cost) +
                  "}{H/}{cy/您确定要一键强化吗？}",
              [a](int tag, host::Node& popup) {
                  popup.removeFromParent();
                  onKeyConfirm(*a, tag);
              });
}

void onKeyConfirm(app::App& app, int tag)
{
    auto& d = win07eData(app);
    // The card is checked again because the answer to the question comes later than the tap that
    // opened it.
    if (tag != kOneKeyConfirm || !hasCard(d)) {
        app.debug().echo("onKeyConfirm: cancelled");
        return;
    }
    const auto [code, open] = data::isCanStrength(d.currCard);
    (void)code;
    d.nextLevel = d.currCard.strength.value_or(0) + open;
    app.debug().echo("onKeyConfirm: " + std::to_string(d.oneKeyStrengthLevel) + " levels");
    sendCardStrengthRequest(app, static_cast<double>(*d.currCard.UID), d.oneKeyStrengthLevel);
}

void win07e_init(app::App& app, host::Scene& scene, long long uid)
{
    // Without a layout nothing is bound or drawn, and the root of the last visit stays as it was.
    host::NodePtr r = app::rootLayerOf(scene);
    if (!r) {
        traceStop(app, "win07e_init: strengthScene has no layout; stopped");
        return;
    }
    auto& m = moduleState(app);
    m.root = r;
    m.own.bind(*r);
    showMember(*r, "pnlSuccessTips", false);
    auto& d = win07eData(app);
    // A uid of 0 keeps the card of the last visit; a uid with no record leaves an empty card,
    // which is shown as no main card.
    if (uid != 0) {
        d.currCard = oldCardRecord(app, uid).value_or(data::OlderCardRecord{});
    }
    purseRefresh(app);
    displayRefresh(app);
    guide(app, kGuideOpen);
    m.hook->install(app);
}

void strengthSceneInit(app::App& app, host::Scene& scene)
{
    // Opened without arguments, the screen gets 0 and so keeps its last card.
    const auto args = app::takeScreenArguments(app, kStrengthScene);
    win07e_init(app, scene, args ? args->uid : 0);
}

void win07eModule(app::App& app)
{
    app.makeState<Win07eData>();
    oldCardModule(app);
    auto& m = app.makeState<Win07eModuleState>();
    app::App* a = &app;
    m.own.set("menuhomepageSelector07_23", [a](host::Node&) { strengthenOnce(*a); });
    m.own.set("menuhomepageSelector07_24", [a](host::Node&) { strengthenOneKey(*a); });
    // The refine module is run before its scene is opened. The main card's UID goes along, or 0
    // when there is none.
    m.own.set("menuhomepageSelector07_26", [a](host::Node&) {
        a->modules().exec("win07f");
        app::openScreen(*a, kBetterScene, {win07eData(*a).currCard.UID.value_or(0)});
    });
    m.own.set("menuhomepageSelector07_110", [a](host::Node&) { openOldCardPicker(*a, "win07e"); });
    m.own.defineMissing(app);
    // The first function tells the hook whether this screen's root is on the running scene, the
    // second handles the answer. Both look up the root when called, so they follow a later visit's
    // layout.
    m.hook = std::make_unique<OpenScreenHook<StrengthCardCallback>>(
        [a] { return shownOnRunningScene(*a, moduleState(*a).root.lock()); },
        [a](const Unit& unit, const OldView& old) { strengthCardCallback(*a, unit, old); });
    m.hook->install(app);
}

} // namespace legacy
