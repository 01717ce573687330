/*
 * Lets the player re-roll a card's HP, attack and defence, look at the result and then keep or
 * discard it. win07hModule sets up the state, the button handlers and the answer hooks;
 * win07h_init then binds them to a scene and loads the card. Rolling and saving only send
 * requests, and the screen changes when infoCallback or saveCallback receives the answer. The rows
 * in Win07hData join the two steps: a roll fills them, a save needs them, and its answer clears
 * them. Drawing goes through a weak root, so an answer arriving after the scene is gone draws
 * nothing on it.
 */
#include "legacy/screens/old_aptitude.h"

#include <memory>
#include <string>

#include "app/application.h"
#include "app/scene_table.h"
#include "host/engine/menu.h"
#include "legacy/net/card_mgr.h"
#include "legacy/net/packets.h"
#include "legacy/screens/old_batch_aptitude.h"
#include "legacy/screens/old_growth.h"
#include "legacy/screens/old_card.h"

namespace legacy {

namespace {

// Both lists run in the order HP, attack, defence and share their index with the change marks, so
// the three must be reordered together.
constexpr std::string_view kArrows[] = {"imgHpArrow", "imgAtkArrow", "imgDefArrow"};
constexpr std::string_view kChanges[] = {"lblHpChange", "lblAtkChange", "lblDefChange"};
constexpr int kBatchTab = 1;

// What belongs to the screen and not to the card: handlers and hooks are made once by the module,
// while the root is replaced at each opening.
struct Win07hModuleState {
    OwnHandlers own;
    std::unique_ptr<AptitudeHooks> hooks;
    std::weak_ptr<host::Node> root;
};

Win07hModuleState& moduleState(app::App& app)
{
    return app.state<Win07hModuleState>();
}

// The lock ends with this call, so the raw pointer is good only while the scene tree holds the
// node. Callers test it for null and use it at once without storing it.
host::Node* root(app::App& app)
{
    return moduleState(app).root.lock().get();
}

// Rereads the money and gold held and the money cost. The gold cost and the item counts are not
// touched here; drawCostPanel shows them as stored.
void purseRefresh(app::App& app)
{
    auto& d = win07hData(app);
    d.haveMoney = legacyMoney(app);
    d.haveGold = legacyGold(app);
    d.costMoney = rerollRules(app).getXiLianMoneyOrGold(false);
}

void drawCostPanel(app::App& app)
{
    auto& d = win07hData(app);
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    setMemberText(*r, "lblHaveMoney", wholeText(d.haveMoney));
    setMemberText(*r, "lblHaveGold", wholeText(d.haveGold));
    setMemberText(*r, "lblCostMoney", wholeText(d.costMoney));
    setMemberText(*r, "lblCostGold", wholeText(d.costGold));
    setMemberText(*r, "lblCostItem", "洗练灵丹(" + std::to_string(d.costItem) + "/" + std::to_string(d.haveItem) + ")");
    // The gold cost appears only while at least one aptitude is locked.
    showMember(*r, "pnlCostGold", d.lockedCount() != 0);
}

// Also hides the arrows and change figures of the last roll, so calling it after showing new marks
// would wipe them. A card without a UID, or with UID 0, is drawn as no card.
void drawCard(app::App& app)
{
    auto& d = win07hData(app);
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    const bool has = d.currCard.UID.value_or(0) != 0;
    showAptitudeCard(app, *r, has ? &d.currCard : nullptr, d.maxGif, true);
    for (std::size_t i = 0; i < 3; ++i) {
        showMember(*r, kArrows[i], false);
        showMember(*r, kChanges[i], false);
    }
}

void drawLocks(app::App& app)
{
    if (host::Node* r = root(app)) {
        showLockButtons(*r, win07hData(app));
    }
}

void showPanels(app::App& app, bool saving)
{
    if (host::Node* r = root(app)) {
        showMember(*r, "pnlSave", saving);
        showMember(*r, "pnlInit", !saving);
    }
}

// Turns the answer to a roll into the save view. An answer without usable rows leaves the panels
// as they were, though the earlier rows are gone by then. The marks compare the rolled values with
// currCard, which keeps the old values until a save is answered.
void infoCallback(app::App& app, double, int count, const std::vector<XiLianRow>& rows)
{
    auto& d = win07hData(app);
    // This screen asks for one row: the last row received counts.
    d.rows = rowsOnScreen(count, rows, kRerollCells);
    if (d.rows.empty()) {
        return;
    }
    const Aptitudes now = rowAptitudes(d.rows.back(), d.isPhy);
    d.nowHp = now.hp;
    d.nowAtk = now.atk;
    d.nowDef = now.def;
    purseRefresh(app);
    drawCostPanel(app);
    d.marks = changeMarks(now, d.currCard);
    if (host::Node* r = root(app)) {
        for (std::size_t i = 0; i < 3; ++i) {
            showChangeMark(app, *r, kArrows[i], kChanges[i], d.marks[i], "GUIWindow07_45.png", "GUIWindow07_46.png");
        }
    }
    showPanels(app, true);
}

// Ends a roll either way. The row must be used before the rows are cleared, and it is the same
// last row that infoCallback showed. After keeping, the card record, its maxima and the purse are
// read again; after giving up, currCard still holds the old values and is just redrawn.
void saveCallback(app::App& app, bool gaveUp, const Unit& unit, const OldView&)
{
    auto& d = win07hData(app);
    const auto uid = wholeFigure(unit.real("UId").value_or(0));
    if (!gaveUp && !d.rows.empty()) {
        keepAptitudes(app, uid, rowAptitudes(d.rows.back(), d.isPhy));
    }
    d.rows.clear();
    d.marks = {};
    if (!gaveUp) {
        d.currCard = rerollCardRecord(app, uid).value_or(data::OlderCardRecord{});
        d.maxGif = aptitudeMaxima(app, d.currCard);
        d.isPhy = isPhysical(d.currCard);
        purseRefresh(app);
        drawCostPanel(app);
    }
    drawCard(app);
    showPanels(app, false);
}

} // namespace

Win07hData& win07hData(app::App& app)
{
    return app.state<Win07hData>();
}

// The cost panel is redrawn along with the buttons because the first lock brings up the gold cost
// and the last unlock hides it.
void toggleAptitudeLock(app::App& app, int aptitude)
{
    win07hData(app).toggle(aptitude);
    drawLocks(app);
    drawCostPanel(app);
}

// Money equal to the cost is enough; with 900 held and a cost of 1000 only a tip is shown and
// nothing is sent. The request asks for one row and carries the three lock flags.
void rollAptitudes(app::App& app)
{
    auto& d = win07hData(app);
    if (d.haveMoney < d.costMoney) {
        colouredTip(app, root(app), "cr", "银子不足");
        return;
    }
    if (d.currCard.UID.value_or(0) == 0) {
        // Opening with a card that is not held leaves no card: there is nothing to roll.
        colouredTip(app, root(app), "cy", "请先选择主卡牌");
        return;
    }
    sendCardXiLianRequest(app, static_cast<double>(*d.currCard.UID), 1, d.isLockHp, d.isLockAtk, d.isLockDef);
}

void saveAptitudes(app::App& app, bool keep)
{
    auto& d = win07hData(app);
    if (d.rows.empty() || d.currCard.UID.value_or(0) == 0) {
        // No result received: nothing to keep or discard.
        app.debug().echo("win07h: no result to save");
        return;
    }
    // The flag sent is 1 to keep and 0 to discard. The rows stay until saveCallback clears them.
    sendCardXiLianSaveRequest(app, static_cast<double>(*d.currCard.UID), keep ? 1 : 0);
}

void aptitudeTab(app::App& app, int tag)
{
    if (tag != kBatchTab) {
        return;
    }
    app.modules().exec(std::string(kBatchAptitudeModule));
    app::openScreen(app, kBatchXiLianScene, {win07hData(app).currCard.UID.value_or(0)});
}

// Needs win07hModule to have run, since the hooks are created there. The root is stored before the
// draw calls because they reach the nodes through it. A uid without a record gives an empty card,
// which rollAptitudes answers with a tip.
void win07h_init(app::App& app, host::Scene& scene, long long uid)
{
    host::NodePtr r = app::rootLayerOf(scene);
    if (!r) {
        traceStop(app, "win07h_init: xilianScene has no layout; stopped");
        return;
    }
    auto& m = moduleState(app);
    m.root = r;
    m.own.bind(*r);
    auto& d = win07hData(app);
    d.currCard = rerollCardRecord(app, uid).value_or(data::OlderCardRecord{});
    // A result left from an earlier opening is dropped, so saveAptitudes sends nothing until a new
    // roll is answered.
    d.rows.clear();
    purseRefresh(app);
    d.maxGif = aptitudeMaxima(app, d.currCard);
    d.isPhy = isPhysical(d.currCard);
    drawCard(app);
    drawCostPanel(app);
    // The lock flags are kept from an earlier opening: the buttons show them.
    drawLocks(app);
    m.hooks->install(app);
}

// Without arguments the screen opens with uid 0.
void xilianSceneInit(app::App& app, host::Scene& scene)
{
    const auto args = app::takeScreenArguments(app, kXilianScene);
    win07h_init(app, scene, args ? args->uid : 0);
}

void win07hModule(app::App& app)
{
    app.makeState<Win07hData>();
    oldCardModule(app);
    auto& m = app.makeState<Win07hModuleState>();
    app::App* a = &app;
    m.own.set("menuhomepageSelector07_75", [a](host::Node&) { rollAptitudes(*a); });
    m.own.set("menuhomepageSelector07_76", [a](host::Node& b) { aptitudeTab(*a, b.getTag()); });
    m.own.set("menuhomepageSelector07_77", [a](host::Node&) { saveAptitudes(*a, false); });
    m.own.set("menuhomepageSelector07_78", [a](host::Node&) { saveAptitudes(*a, true); });
    for (int i = 0; i < 3; ++i) {
        // Three consecutive names map to aptitudes 0 to 2: i = 1 gives menuhomepageSelector07_80,
        // which toggles the attack lock.
        m.own.set("menuhomepageSelector07_" + std::to_string(79 + i),
                  [a, i](host::Node&) { toggleAptitudeLock(*a, i); });
    }
    m.own.defineMissing(app);
    // The hooks get a function that looks the root up, not the root itself, since no scene is open
    // yet and each opening sets another one.
    m.hooks = AptitudeHooks::forScreen(
        app, [a] { return moduleState(*a).root.lock(); }, infoCallback, saveCallback);
    m.hooks->install(app);
}

} // namespace legacy
