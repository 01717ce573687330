/*
 * Asks for one or five aptitude re-rolls of a card, shows the answered rows in up to five cells
 * and keeps one of them. win07lModule has to run first, because it creates the figures, handlers
 * and hooks the other functions use. A tap on roll or keep checks the shared figures and sends a
 * request; the answer arrives later in infoCallback or saveCallback, which change those figures
 * first and then redraw from them. The figures outlive the scene, so a later opening can go on
 * with the same card and locks.
 */
#include "legacy/screens/old_batch_aptitude.h"

#include <memory>
#include <string>

#include "app/application.h"
#include "app/scene_table.h"
#include "host/engine/actions_composite.h"
#include "host/engine/actions_instant.h"
#include "host/engine/actions_interval.h"
#include "host/engine/layer.h"
#include "host/engine/layout.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "legacy/net/card_mgr.h"
#include "legacy/net/packets.h"
#include "legacy/screens/old_aptitude.h"
#include "legacy/screens/old_growth.h"
#include "legacy/screens/old_swallow.h"
#include "legacy/screens/old_card.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

// The order is shared with the lock numbers and the three marks of a row: index 1 is attack
// everywhere, so these entries cannot be reordered alone.
constexpr const char* kAptitudeNames[] = {"Hp", "Atk", "Def"};
constexpr int kSingleTab = 2;
constexpr int kPopupZ = 50;
constexpr int kPopupTouchPriority = -128;
// Used only when the pop-up layout has no timeline of the name below to end it.
constexpr double kPopupSeconds = 1.0;
constexpr std::string_view kTimeline = "Default Timeline";

// The root is held weakly so that this long-lived state does not keep a closed scene's nodes
// alive.
struct Win07lModuleState {
    OwnHandlers own;
    std::unique_ptr<AptitudeHooks> hooks;
    std::weak_ptr<host::Node> root;
};

Win07lModuleState& moduleState(app::App& app)
{
    return app.state<Win07lModuleState>();
}

// Null before the first opening and once the root is destroyed, so callers test it. The pointer
// does not own the node: use it within the call and do not store it.
host::Node* root(app::App& app)
{
    return moduleState(app).root.lock().get();
}

// An absent UID and a UID of 0 both mean no card. After a true result the UID may be dereferenced,
// as batchRoll and batchKeep do.
bool hasCard(const Win07lData& d)
{
    return d.currCard.UID.value_or(0) != 0;
}

// Builds a layout member's name: kind "img", cell 3 and "Atk" give "img3Atk". Cells count from 1.
std::string cellMember(const char* kind, std::size_t cell, const char* aptitude = "")
{
    return std::string(kind) + std::to_string(cell) + aptitude;
}

// The cost depends on the card and on the number of locks, so this has to run after either
// changes. The pictures are chosen from the new cost, hence the order; without a card the cost is
// 0.
void refreshGold(app::App& app)
{
    auto& d = win07lData(app);
    d.costGold = hasCard(d) ? rerollRules(app).getXiLianGold(false, d.lockedCount()) : 0;
    d.costFrames = costFrames(d.costGold);
}

// Brings the figures in line with the current card and drops the last result. Rows and marks are
// cleared together because drawCells reads one mark entry for each row. Without a card, maxGif and
// isPhy keep their former values.
void refreshData(app::App& app)
{
    auto& d = win07lData(app);
    d.haveMoney = legacyMoney(app);
    d.haveGold = legacyGold(app);
    refreshGold(app);
    if (hasCard(d)) {
        d.maxGif = aptitudeMaxima(app, d.currCard);
        d.isPhy = isPhysical(d.currCard);
    }
    d.nowValues.clear();
    d.marks.clear();
}

void drawCostPictures(app::App& app)
{
    auto& d = win07lData(app);
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    setMemberText(*r, "lblHaveMoney", wholeText(d.haveMoney));
    setMemberText(*r, "lblHaveGold", wholeText(d.haveGold));
    // A null frame name hides the picture. A name that finds no frame leaves the picture visible
    // with whatever it showed before.
    const auto place = [&](std::string_view member, const std::string* frame) {
        auto picture = memberOf<host::Sprite>(*r, member);
        if (!picture) {
            return;
        }
        picture->setVisible(frame != nullptr);
        if (frame != nullptr) {
            if (auto f = app::spriteFrameByName(app, *frame)) {
                picture->setDisplayFrame(f);
            }
        }
    };
    place("imgCostOnce", d.costFrames ? &d.costFrames->once : nullptr);
    place("imgCostFive", d.costFrames ? &d.costFrames->five : nullptr);
}

void drawSelection(app::App& app)
{
    auto& d = win07lData(app);
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    // A selectIndex of 0 matches no cell, so it clears every button.
    for (std::size_t c = 1; c <= kRerollCells; ++c) {
        if (auto b = memberOf<host::MenuItem>(*r, cellMember("btnCell", c))) {
            static_cast<int>(c) == d.selectIndex ? b->selected() : b->unselected();
        }
    }
}

// Needs marks to have an entry for each row in nowValues. Cell 1 shows row 0: with two rows, cells
// 1 and 2 are filled and cells 3 to 5 are hidden with their marks.
void drawCells(app::App& app)
{
    auto& d = win07lData(app);
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    for (std::size_t c = 1; c <= kRerollCells; ++c) {
        const bool shown = c <= d.nowValues.size();
        showMember(*r, cellMember("pnlCell", c), shown);
        for (std::size_t k = 0; k < 3; ++k) {
            const std::string img = cellMember("img", c, kAptitudeNames[k]);
            const std::string lbl = cellMember("lbl", c, kAptitudeNames[k]);
            if (shown) {
                showChangeMark(app, *r, img, lbl, d.marks[c - 1][k], "GUI21_005.png", "GUI21_004.png");
            } else {
                showMember(*r, img, false);
                showMember(*r, lbl, false);
            }
        }
    }
    // With a single row there is nothing to choose, as batchKeep takes row 1 by itself.
    showMember(*r, "btnCell1", d.nowValues.size() != 1);
    showMember(*r, "pnlSave", !d.nowValues.empty());
}

// Also hides the change marks in all five cells, so a caller that wants marks on screen must run
// drawCells afterwards.
void drawCard(app::App& app)
{
    auto& d = win07lData(app);
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    showAptitudeCard(app, *r, hasCard(d) ? &d.currCard : nullptr, d.maxGif, false);
    for (std::size_t c = 1; c <= kRerollCells; ++c) {
        for (const char* k : kAptitudeNames) {
            showMember(*r, cellMember("img", c, k), false);
            showMember(*r, cellMember("lbl", c, k), false);
        }
    }
    showMember(*r, "pnlNoCard", !hasCard(d));
    showMember(*r, "pnlCard", hasCard(d));
}

// Not part of redrawAll: the lock buttons change only through toggleBatchLock, and win07l_init
// draws them once itself.
void drawLocks(app::App& app)
{
    auto& d = win07lData(app);
    if (host::Node* r = root(app)) {
        showLockButtons(*r, d, &d.lockEnabled);
    }
}

// Puts the screen in its state without a result, hint shown and result panel hidden; infoCallback
// switches the two. drawCard has to come before drawCells, which sets the marks again. Callers run
// refreshData first.
void redrawAll(app::App& app)
{
    drawCard(app);
    drawCostPictures(app);
    drawSelection(app);
    drawCells(app);
    if (host::Node* r = root(app)) {
        showMember(*r, "pnlHint", true);
        showMember(*r, "pnlResult", false);
    }
}

// The figures are stored before the root is tested, so they are recorded even when nothing can be
// drawn.
void showChangePopup(app::App& app, const std::array<ChangeMark, 3>& figures)
{
    win07lData(app).popup = figures;
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    auto built = ui::readLayout(app, std::string(kAptitudeChangeLayout));
    if (!built) {
        return;
    }
    for (std::size_t k = 0; k < 3; ++k) {
        setMemberText(*built->root, kAptitudeChangeMembers[k], figures[k].text, figures[k].colour);
    }
    // A clear layer under the pop-up takes every touch while it shows.
    auto layer = host::Layer::create();
    layer->addChild(built->root);
    layer->enableTouch(kPopupTouchPriority, true, [](host::Layer::TouchEvent event, const host::Touch&) {
        return event == host::Layer::TouchEvent::Began;
    });
    layer->setName(std::string(kAptitudeChangeLayout));
    // The removal callback is kept by the layer's action or by the layout's timelines. A strong
    // pointer there could keep the layer alive through itself; the weak one also makes a late call
    // harmless.
    std::weak_ptr<host::Node> held = layer;
    const auto remove = [held] {
        if (auto node = held.lock()) {
            node->removeFromParent();
        }
    };
    r->addChild(layer, kPopupZ);
    // The pop-up ends in one of two ways: when its timeline completes or, lacking one, after the
    // fixed delay. The return below keeps the delay from being started as well.
    const auto timelines = app::animationManagerOf(built->root.get());
    if (timelines != nullptr && timelines->hasSequence(std::string(kTimeline))) {
        timelines->setCompletedCallback([remove](const std::string& name) {
            if (name == kTimeline) {
                remove();
            }
        });
        timelines->runAnimationsForSequenceNamed(std::string(kTimeline));
        return;
    }
    layer->runAction(host::Sequence::create(host::DelayTime::create(kPopupSeconds), host::CallFunc::create(remove)));
}

// Replaces the result with the answered rows. The marks are rebuilt, one per row, before drawCells
// indexes them, and money and gold are read again because batchRoll does not lower them itself.
void infoCallback(app::App& app, double, int count, const std::vector<XiLianRow>& rows)
{
    auto& d = win07lData(app);
    d.nowValues = rowsOnScreen(count, rows, kRerollCells);
    // A new result is not the one a cell was chosen in: the choice goes.
    d.selectIndex = 0;
    d.haveMoney = legacyMoney(app);
    d.haveGold = legacyGold(app);
    refreshGold(app);
    d.marks.clear();
    for (const auto& row : d.nowValues) {
        // Each row is compared with the card as it is now, not with the row before it.
        d.marks.push_back(changeMarks(rowAptitudes(row, d.isPhy), d.currCard));
    }
    drawCostPictures(app);
    drawSelection(app);
    drawCells(app);
    if (host::Node* r = root(app)) {
        showMember(*r, "pnlResult", true);
        showMember(*r, "pnlHint", false);
    }
}

// The order matters here: the kept row must be read before refreshData clears the rows, and stored
// before the card record is read again.
void saveCallback(app::App& app, bool gaveUp, const Unit& unit, const OldView&)
{
    auto& d = win07lData(app);
    if (gaveUp) {
        drawCard(app);
        return;
    }
    const auto uid = wholeFigure(unit.real("UId").value_or(0));
    // The rows may have changed since the request, so the number is checked again. With keptRow 3
    // and five rows, nowValues[2] is stored; with two rows, nothing is.
    if (d.keptRow >= 1 && static_cast<std::size_t>(d.keptRow) <= d.nowValues.size()) {
        keepAptitudes(app, uid, rowAptitudes(d.nowValues[static_cast<std::size_t>(d.keptRow - 1)], d.isPhy));
    }
    d.keptRow = 0;
    // Taken before currCard is replaced; otherwise both sides of the difference would come from
    // the new record. HP going from 1200 to 1260 gives a figure for 60.
    const HpAtkDef before = rerollStats(d.currCard);
    d.currCard = rerollCardRecord(app, uid).value_or(data::OlderCardRecord{});
    d.selectIndex = 0;
    refreshData(app);
    redrawAll(app);
    const HpAtkDef after = rerollStats(d.currCard);
    showChangePopup(app, {changeFigure(after.hp - before.hp), changeFigure(after.atk - before.atk),
                          changeFigure(after.def - before.def)});
}

// The tag carries the cell number from 1 to 5, the same counting as selectIndex, so the callback
// needs no index of its own.
void bindCells(app::App& app, host::Node& r)
{
    app::App* a = &app;
    for (std::size_t c = 1; c <= kRerollCells; ++c) {
        if (auto b = memberOf<host::MenuItem>(r, cellMember("btnCell", c))) {
            b->setTag(static_cast<int>(c));
            b->setCallback([a](host::MenuItem& button) { selectBatchCell(*a, button.getTag()); });
        }
    }
}

} // namespace

Win07lData& win07lData(app::App& app)
{
    return app.state<Win07lData>();
}

// The toggle comes first, since both the cost and the rule are worked out from the new flags.
// applyLockRule fills lockEnabled, which drawLocks then reads.
void toggleBatchLock(app::App& app, int aptitude)
{
    auto& d = win07lData(app);
    d.toggle(aptitude);
    refreshGold(app);
    drawCostPictures(app);
    applyLockRule(d.flags(), d.lockEnabled);
    drawLocks(app);
}

// The card test must stay ahead of the send, which dereferences the UID.
void batchRoll(app::App& app, int times)
{
    auto& d = win07lData(app);
    if (!hasCard(d)) {
        colouredTip(app, root(app), "cy", "请先选择主卡牌");
        return;
    }
    if (d.haveGold < d.costGold) {
        colouredTip(app, root(app), "cr", "元宝不足");
        return;
    }
    sendCardXiLianRequest(app, static_cast<double>(*d.currCard.UID), times, d.isLockHp, d.isLockAtk, d.isLockDef);
}

void batchKeep(app::App& app)
{
    auto& d = win07lData(app);
    if (!hasCard(d) || d.nowValues.empty()) {
        app.debug().echo("win07l: no result to keep");
        return;
    }
    int row = d.selectIndex;
    if (d.nowValues.size() == 1) {
        row = 1;
    } else if (row < 1 || static_cast<std::size_t>(row) > d.nowValues.size()) {
        // No cell chosen, or one outside the rows received: nothing is sent.
        colouredTip(app, root(app), "cr", "请选择要保存的资质");
        return;
    }
    // Remembered apart from selectIndex, because another cell can be tapped before the answer
    // arrives.
    d.keptRow = row;
    sendCardXiLianSaveRequest(app, static_cast<double>(*d.currCard.UID), row);
}

// Does not check that the cell has a row; batchKeep does so before it sends.
void selectBatchCell(app::App& app, int cell)
{
    win07lData(app).selectIndex = cell;
    drawSelection(app);
}

// Other tags are ignored. The single screen is given the card chosen here, or 0 when there is
// none.
void batchTab(app::App& app, int tag)
{
    if (tag != kSingleTab) {
        return;
    }
    app.modules().exec(std::string(kAptitudeModule));
    app::openScreen(app, kXilianScene, {win07lData(app).currCard.UID.value_or(0)});
}

// A uid of 0 keeps the card from an earlier opening, while an unknown uid leaves an empty record
// and so the view without a card. The root must be stored before the drawing functions run, and
// the figures refreshed before they are drawn.
void win07l_init(app::App& app, host::Scene& scene, long long uid)
{
    app::App* a = &app;
    scene.setOnEnterCallback([a](host::Node&) { app::addPlistByName(*a, "GUI21.plist"); });
    // Loaded at once as well as on entering, because drawing starts before this function returns.
    app::addPlistByName(app, "GUI21.plist");
    host::NodePtr r = app::rootLayerOf(scene);
    if (!r) {
        traceStop(app, "win07l_init: batchXiLianScene has no layout; stopped");
        return;
    }
    auto& m = moduleState(app);
    m.root = r;
    m.own.bind(*r);
    bindCells(app, *r);
    auto& d = win07lData(app);
    if (uid != 0) {
        d.currCard = rerollCardRecord(app, uid).value_or(data::OlderCardRecord{});
    }
    refreshData(app);
    redrawAll(app);
    // The lock flags are kept from an earlier opening: the buttons show them.
    drawLocks(app);
    m.hooks->install(app);
}

void batchXiLianSceneInit(app::App& app, host::Scene& scene)
{
    const auto args = app::takeScreenArguments(app, kBatchXiLianScene);
    win07l_init(app, scene, args ? args->uid : 0);
}

// Creates both states before the handlers that use them. The handlers hold a plain pointer to the
// app, which therefore has to outlive them.
void win07lModule(app::App& app)
{
    app.makeState<Win07lData>();
    oldCardModule(app);
    auto& m = app.makeState<Win07lModuleState>();
    app::App* a = &app;
    m.own.set("menuhomepageSelector07_75", [a](host::Node&) { batchRoll(*a, 1); });
    m.own.set("menuhomepageSelector07_91", [a](host::Node&) { batchRoll(*a, 5); });
    m.own.set("menuhomepageSelector07_92", [a](host::Node&) { batchKeep(*a); });
    m.own.set("menuhomepageSelector07_76", [a](host::Node& b) { batchTab(*a, b.getTag()); });
    m.own.set("menuhomepageSelector07_88", [a](host::Node&) {
        a->modules().exec(std::string(kSwallowModule));
        // The scene list names no layout for the key: the switch changes nothing.
        app::openScreen(*a, kSwallowSceneKey);
    });
    m.own.set("menuhomepageSelector07_110", [a](host::Node&) { openOldCardPicker(*a, "win07l"); });
    // The index is copied into each handler: 2 gives "menuhomepageSelector07_81", the defence
    // lock.
    for (int i = 0; i < 3; ++i) {
        m.own.set("menuhomepageSelector07_" + std::to_string(79 + i), [a, i](host::Node&) { toggleBatchLock(*a, i); });
    }
    m.own.defineMissing(app);
    // The root is looked up when the hook asks for it, so hooks made before the screen exists
    // still find the root stored later by win07l_init.
    m.hooks = AptitudeHooks::forScreen(
        app, [a] { return moduleState(*a).root.lock(); }, infoCallback, saveCallback);
    m.hooks->install(app);
}

} // namespace legacy
