/*
 * Drives one refine attempt at a time on the main card: a button runs the local checks and sends a
 * request, and the answer updates the card, the purse and the labels. The card and figures live in
 * app state, so they outlast the scene, while the root node is held weakly. win07fModule must run
 * before win07f_init, because it creates the handlers and the hook that the init uses. The hook
 * passes answers to betterCardCallback and is given a test of whether this screen's root is on the
 * running scene.
 */
#include "legacy/screens/old_refine.h"

#include <memory>
#include <string>

#include "app/application.h"
#include "app/scene_table.h"
#include "app/tips.h"
#include "host/engine/label.h"
#include "legacy/net/card_callbacks.h"
#include "legacy/net/card_mgr.h"
#include "legacy/net/packets.h"
#include "legacy/screens/old_card.h"
#include "legacy/screens/old_growth.h"

namespace legacy {

namespace {

constexpr int kPayMoney = 1;
constexpr int kPayGold = 2;
constexpr host::Color3B kRed{255, 0, 0};
constexpr host::Color3B kGreen{0, 255, 0};
constexpr int kFailLabelTag = 3;

struct Win07fModuleState {
    OwnHandlers own;
    std::unique_ptr<OpenScreenHook<BetterCardCallback>> hook;
    // Held weakly so that this state, which lives as long as the app, does not keep a closed
    // scene's nodes alive.
    std::weak_ptr<host::Node> root;
};

Win07fModuleState& moduleState(app::App& app)
{
    return app.state<Win07fModuleState>();
}

// Null once the scene is gone. The returned pointer owns nothing: it stays valid only while the
// scene holds the node, so use it within the call and do not store it.
host::Node* root(app::App& app)
{
    return moduleState(app).root.lock().get();
}

bool hasCard(const Win07fData& d)
{
    return d.currCard.UID.value_or(0) != 0;
}

// Reads the purse and prices the next step from the card's current refine level, so currCard must
// be up to date before the call.
void purseRefresh(app::App& app)
{
    auto& d = win07fData(app);
    d.haveMoney = legacyMoney(app);
    d.haveGold = legacyGold(app);
    d.costGold = 0;
    if (hasCard(d)) {
        const double better = d.currCard.better.value_or(0);
        d.costMoney = oldCardRules(app).getBetterMoneyOrGold(true, better);
        // A result of 2 means that no further refining is possible, so the gold price shows as 0.
        d.costGold = data::isCanBetter(d.currCard) == 2 ? 0 : oldCardRules(app).getBetterMoneyOrGold(false, better);
    }
}

void displayRefresh(app::App& app)
{
    auto& d = win07fData(app);
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    // A null card pointer stands for the state with no main card chosen.
    showGrowthCard(app, *r, hasCard(d) ? &d.currCard : nullptr);
    setMemberText(*r, "lblBetter", hasCard(d) ? "+" + wholeText(d.currCard.better.value_or(0)) : "");
    showRise(*r, hasCard(d) && d.isShowAddedValues, {d.addedHp, d.addedAtk, d.addedDef});
    setMemberText(*r, "lblHaveMoney", wholeText(d.haveMoney));
    setMemberText(*r, "lblHaveGold", wholeText(d.haveGold));
    setMemberText(*r, "lblCostMoney", wholeText(d.costMoney));
    // The rate is a fraction: 0.5 becomes 50 and shows as "50%".
    setMemberText(*r, "lblMoneySuccessRate", wholeText(d.moneySuccessRate * 100) + "%");
    setMemberText(*r, "lblCostGold", wholeText(d.costGold));
}

// Changes the text only when pnlFailTips has a child with this tag that is a text label; a missing
// child or another node type is passed over. A drop shows in red, an unchanged level in green.
void failLabel(host::Node& r, bool drop)
{
    if (auto tips = memberOf<host::Node>(r, "pnlFailTips")) {
        if (auto label = std::dynamic_pointer_cast<host::LabelTTF>(tips->getChildByTag(kFailLabelTag))) {
            label->setString(std::string(drop ? kBetterLevelDecress : kBetterLevelUnchange));
            label->setColor(drop ? kRed : kGreen);
        }
    }
}

} // namespace

Win07fData& win07fData(app::App& app)
{
    return app.state<Win07fData>();
}

// Sends a request only when isCanBetter gives 0 and the chosen purse covers its cost. The figures
// compared are those of the last purseRefresh, and nothing is deducted here.
void refine(app::App& app, bool withGold)
{
    auto& d = win07fData(app);
    host::Node* r = root(app);
    if (!hasCard(d)) {
        colouredTip(app, r, "cy", "请先选择主卡牌");
        return;
    }
    const std::string name = d.currCard.Name.value_or("");
    switch (data::isCanBetter(d.currCard)) {
    case 0:
        if (!withGold && d.haveMoney < d.costMoney) {
            colouredTip(app, r, "cr", "银子不足");
            return;
        }
        if (withGold && d.haveGold < d.costGold) {
            if (r != nullptr) {
                richPopup(app, *r, "{cr/金子不足，无法进行精炼强化}{cy/，您只需充值800金子即可以继续精炼强化}");
            }
            return;
        }
        // hasCard has already shown that UID holds a non-zero value, so the dereference has one to
        // read.
        sendCardBetterRequest(app, static_cast<double>(*d.currCard.UID), 1, withGold ? kPayGold : kPayMoney);
        return;
    case 1:
        if (r != nullptr) {
            richPopup(app, *r, "{cr/" + name + "}{cy/的精炼强化等级达到上限，请提升普通强化等级再精炼强化吧}");
        }
        return;
    // The top limit: the text goes to the debug trace and a one-second tip, and the rise figures
    // are hidden because no attempt follows.
    default: {
        const std::string text = "{cr/" + name + "}{cy/的精炼强化等级达到上限}";
        app.debug().echo("tip: " + text);
        app::showTips(app, r, text, 1.0);
        if (r != nullptr) {
            showRise(*r, false, {});
        }
    }
    }
}

void betterCardCallback(app::App& app, const Unit& unit, const OldView& old)
{
    auto& d = win07fData(app);
    const long long uid = wholeFigure(unit.real("UId").value_or(0));
    // Taken before copyCardData overwrites the card, since the outcome is judged by the difference
    // between the two levels. The old view feeds only the debug line.
    const double was = d.currCard.better.value_or(0);
    const double now = unit.integer("XiaoQiangHua") ? static_cast<double>(*unit.integer("XiaoQiangHua")) : was + 1;
    app.debug().echo("betterCardCallback: " + wholeText(old.integer("XiaoQiangHua").value_or(0)) + " -> " +
                     wholeText(now));
    oldCardGrowth(app, uid).better = now;
    if (auto fresh = oldCardRecord(app, uid)) {
        data::copyCardData(d.currCard, *fresh);
        d.currCard.level = fresh->level;
    }
    host::Node* r = root(app);
    const double diff = now - was;
    // From level 4, an answer of 5 is a success, 4 is no change and 3 is a drop. prevLevel becomes
    // 4 in all three cases, the level before the attempt.
    if (diff == 1) {
        d.prevLevel = now - 1;
        if (r != nullptr) {
            successEffect(app, *r, {"btnMoneyBetter", "btnGoldBetter"}, 2);
        }
    } else if (diff == 0 || diff == -1) {
        d.prevLevel = diff == 0 ? now : now + 1;
        if (r != nullptr) {
            failLabel(*r, diff == -1);
            failureEffect(app, *r, {"btnMoneyBetter", "btnGoldBetter"});
        }
    }
    d.isShowAddedValues = true;
    // Runs after the card is refreshed, because the next price depends on the new refine level,
    // and before displayRefresh shows it.
    purseRefresh(app);
    const HpAtkDef after = oldCardRules(app).getBetterHpAtkDef(d.currCard);
    // A copy that differs only in its refine level, so the subtraction isolates what this step
    // changed. After a drop the former level is the higher one, so the rise is worked out from the
    // higher level to the lower.
    data::OlderCardRecord before = d.currCard;
    before.better = d.prevLevel;
    const HpAtkDef then = oldCardRules(app).getBetterHpAtkDef(before);
    d.addedHp = after.hp - then.hp;
    d.addedAtk = after.atk - then.atk;
    d.addedDef = after.def - then.def;
    displayRefresh(app);
}

void win07f_init(app::App& app, host::Scene& scene, long long uid)
{
    host::NodePtr r = app::rootLayerOf(scene);
    if (!r) {
        traceStop(app, "win07f_init: betterScene has no layout; stopped");
        return;
    }
    auto& m = moduleState(app);
    m.root = r;
    m.own.bind(*r);
    showMember(*r, "pnlSuccessTips", false);
    showMember(*r, "pnlFailTips", false);
    auto& d = win07fData(app);
    // A uid of 0 keeps the card already in the state. A uid with no record gives an empty card,
    // which hasCard treats as none chosen.
    if (uid != 0) {
        d.currCard = oldCardRecord(app, uid).value_or(data::OlderCardRecord{});
    }
    purseRefresh(app);
    displayRefresh(app);
    m.hook->install(app);
}

void betterSceneInit(app::App& app, host::Scene& scene)
{
    const auto args = app::takeScreenArguments(app, kBetterScene);
    win07f_init(app, scene, args ? args->uid : 0);
}

void win07fModule(app::App& app)
{
    app.makeState<Win07fData>();
    oldCardModule(app);
    auto& m = app.makeState<Win07fModuleState>();
    // The handlers and the hook keep this pointer after the function returns, so the app must
    // outlive them.
    app::App* a = &app;
    m.own.set("menuhomepageSelector07_85", [a](host::Node&) { refine(*a, false); });
    m.own.set("menuhomepageSelector07_86", [a](host::Node&) { refine(*a, true); });
    m.own.set("menuhomepageSelector07_25", [a](host::Node&) {
        // The strengthen module is run before its scene opens; a missing card is passed on as uid
        // 0.
        a->modules().exec(std::string(kStrengthenModule));
        app::openScreen(*a, kStrengthScene, {win07fData(*a).currCard.UID.value_or(0)});
    });
    m.own.set("menuhomepageSelector07_110", [a](host::Node&) { openOldCardPicker(*a, "win07f"); });
    m.own.defineMissing(app);
    m.hook = std::make_unique<OpenScreenHook<BetterCardCallback>>(
        [a] { return shownOnRunningScene(*a, moduleState(*a).root.lock()); },
        [a](const Unit& unit, const OldView& old) { betterCardCallback(*a, unit, old); });
    m.hook->install(app);
}

} // namespace legacy
