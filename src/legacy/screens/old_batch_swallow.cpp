/*
 * Opens a screen that requests five trial swallows of one card by another, turns the answered
 * figures into percentages and saves the outcome. win07nModule must run before win07n_init, which
 * loads both cards, draws them and pushes the scene. Taps on the trial and save buttons only send
 * requests; the answers come back through three hooks that update the shared figures, and the save
 * answer leaves for the swallow screen.
 */
#include "legacy/screens/old_batch_swallow.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/application.h"
#include "app/scene_table.h"
#include "app/screen_adapt.h"
#include "data/card_images.h"
#include "data/card_levels.h"
#include "data/card_legacy.h"
#include "host/engine/director.h"
#include "host/engine/sprite.h"
#include "legacy/net/card_swallow.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packets.h"
#include "legacy/screens/old_card.h"
#include "legacy/screens/old_growth.h"
#include "ui/icons.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr int kBatchMode = 2;
constexpr int kKeepBest = 1;

// The three hooks stay empty until win07nModule fills them, and win07n_init dereferences them. The
// weak root does not keep a closed scene alive.
struct Win07nModuleState {
    OwnHandlers own;
    std::unique_ptr<OpenScreenHook<SwallowInfoCardCallback>> infoHook;
    std::unique_ptr<OpenScreenHook<SwallowSaveCardCallback>> saveHook;
    std::unique_ptr<OpenScreenHook<SwallowResetCardCallback>> resetHook;
    std::weak_ptr<host::Node> root;
};

Win07nModuleState& moduleState(app::App& app)
{
    return app.state<Win07nModuleState>();
}

host::Node* root(app::App& app)
{
    return moduleState(app).root.lock().get();
}

bool has(const SwallowCard& c)
{
    return c.uid() != 0;
}

// Reads the cost card again and keeps the held copy if no record is found. It has to run before
// display, which picks the rate range text by isMaxLv; without a cost card the flag is left alone,
// and display does not read it then.
void costCardState(app::App& app)
{
    auto& d = win07nData(app);
    if (!has(d.costCard)) {
        return;
    }
    if (auto fresh = swallowCardRecord(app, d.costCard.uid())) {
        d.costCard = *fresh;
    }
    d.isMaxLv = d.costCard.card.level.value_or(0) == data::getCurrMaxLevel(d.currCard.card.quality.value_or(0));
}

// Kept apart from display so that resetAnswer can redraw the main card alone. A tunShiCiShu of 3
// with the default maximum shows "3/5".
void mainCardDisplay(app::App& app)
{
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    const auto& d = win07nData(app);
    setMemberText(*r, "lblSwallowPerNum", wholeText(d.currCard.tunShiCiShu) + "/" + std::to_string(d.maxSwallowCount));
    showCardPicture(app, *r, "imgName", d.currCard.card, "name");
    // The kinds "all" and "head" are none the lookup knows: the card's icon stands in.
    showCardPicture(app, *r, "imgAvatar", d.currCard.card, "icon");
}

void display(app::App& app)
{
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    mainCardDisplay(app);
    const auto& d = win07nData(app);
    const bool cost = has(d.costCard);
    showMember(*r, "imgAvatarCostCard", cost);
    showMember(*r, "imgQualityCostCard", cost);
    showMember(*r, "imgLvLabel", cost);
    if (cost) {
        const auto& c = d.costCard.card;
        showCardPicture(app, *r, "imgAvatarCostCard", c, "icon");
        // `getSmallQualitySpriteFrame`: the quality frame of the card table's sheet.
        auto q = memberOf<host::Sprite>(*r, "imgQualityCostCard");
        // Both the sprite and the frame must be found; otherwise the picture stays as it was.
        if (auto f = data::getQualitySpriteFrame(ui::engine(app).spriteFrames, c.quality.value_or(0)); q && f) {
            q->setSpriteFrame(f);
        }
        setMemberText(*r, "lblLevelPerNum",
                      wholeText(c.level.value_or(0)) + "/" + wholeText(data::getCurrMaxLevel(c.quality.value_or(0))));
        setMemberText(*r, "lblRateRange", d.isMaxLv ? "可继承区间：1-5%" : "可继承区间：1-10%");
    } else {
        // The texts are emptied rather than left, so no figures of an earlier cost card remain.
        setMemberText(*r, "lblLevelPerNum", "");
        setMemberText(*r, "lblRateRange", "");
    }
    setMemberText(*r, "lblHaveMoney", wholeText(d.haveMoney));
    setMemberText(*r, "lblHaveGold", wholeText(d.haveGold));
    setMemberText(*r, "lblCostGold", wholeText(d.costGold));
}

// Takes the main card's uid from the answer, not from currCard. The swallow module is executed
// before win07m_init is called for that card, with a cost uid of 0 when the card was spent.
void saveAnswer(app::App& app, bool gaveUp, const Unit& unit, const OldView&)
{
    const auto uid = wholeFigure(unit.real("UId").value_or(0));
    // Given up: the cost card stays and stays chosen; kept: it was spent.
    const long long cost = gaveUp ? win07nData(app).costCard.uid() : 0;
    if (!gaveUp) {
        win07nData(app).costCard = {};
    }
    app.modules().exec(std::string(kSwallowModule));
    win07m_init(app, uid, cost);
}

// If no record is found for the answered uid, the card held so far stays and is drawn again.
void resetAnswer(app::App& app, const Unit& unit, const OldView&)
{
    const auto uid = wholeFigure(unit.real("UId").value_or(0));
    if (auto fresh = swallowCardRecord(app, uid)) {
        win07nData(app).currCard = *fresh;
    }
    mainCardDisplay(app);
}

void tip(app::App& app, std::string_view text)
{
    colouredTip(app, root(app), "cr", text);
}

} // namespace

// Trial 130, main 100 and cost 400 give 7.5, so 7. Rounding goes down below zero too: a trial of
// 95 gives -1.25, so -2.
int batchSwallowRate(double trialHp, double mainHp, double costHp)
{
    if (costHp == 0) {
        return 0;
    }
    // Held within a billion per cent: the figures come from the peer, and a tiny cost card's share
    // would not fit an int.
    constexpr double kMostRate = 1e9;
    const double rate = std::floor((trialHp - mainHp) / costHp * 100);
    // NaN is tested before the conversion, because clamp would let it through and converting it to
    // int is undefined. The limit of 1e9 fits a 32-bit int.
    return std::isnan(rate) ? 0 : static_cast<int>(std::clamp(rate, -kMostRate, kMostRate));
}

// The array has a fixed size of five, so max_element has an element to return. Rates of -2, -5,
// -1, -3 and -4 give 0.
int bestSwallowRate(const std::array<int, kBatchSwallowTrials>& rates)
{
    return std::max(0, *std::max_element(rates.begin(), rates.end()));
}

Win07nData& win07nData(app::App& app)
{
    return app.state<Win07nData>();
}

// The cost card is not cleared here; it stays chosen until a save answer says it was spent.
void batchSwallowTap(app::App& app)
{
    auto& d = win07nData(app);
    if (!has(d.costCard)) {
        tip(app, "请选择被吞噬的伙伴");
        return;
    }
    sendCardSwallowBatchRequest(app, static_cast<double>(d.currCard.uid()), kBatchSwallowTrials, kBatchMode,
                                static_cast<double>(d.costCard.uid()));
}

// No trial is picked on this screen: the request carries only the main card's uid and a fixed
// value.
void batchSwallowSave(app::App& app)
{
    sendCardSwallowSaveRequest(app, static_cast<double>(win07nData(app).currCard.uid()), kKeepBest);
}

// The rates are stored before the root is tested, so they are updated even when there is nothing
// to draw on.
void swallowInfoAnswer(app::App& app, double /*cardId*/, int count, const std::vector<XiLianRow>& trials)
{
    auto& d = win07nData(app);
    // The count is bounded by the rows received and by the five rates shown.
    const int n = std::clamp(std::min(count, static_cast<int>(trials.size())), 0, kBatchSwallowTrials);
    for (int i = 0; i < n; ++i) {
        // Only the first figure of a row is used, set against the hpTunShiZiZhi of both cards.
        d.rates[static_cast<std::size_t>(i)] =
            batchSwallowRate(trials[static_cast<std::size_t>(i)][0], d.currCard.card.hpTunShiZiZhi.value_or(0),
                             d.costCard.card.hpTunShiZiZhi.value_or(0));
    }
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    // Reverses the panels set by win07n_init, which starts with the tips and the initial panel.
    showMember(*r, "lblTips", false);
    showMember(*r, "pnlInit", false);
    showMember(*r, "pnlResult", true);
    showMember(*r, "pnlHandle", true);
    std::string text;
    for (std::size_t i = 0; i < d.rates.size(); ++i) {
        // Rates 7, 3, 0, 5 and 1 read "7%，3%，0%，5%，1%"; the last one takes no separator.
        text += std::to_string(d.rates[i]) + (i + 1 < d.rates.size() ? "%，" : "%");
    }
    setMemberText(*r, "lblRates", text);
    setMemberText(*r, "lblHighRate", std::to_string(bestSwallowRate(d.rates)) + "%");
}

// Nothing is stored until the layout has built, so a failed build leaves the former cards and root
// in place.
void win07n_init(app::App& app, long long mainUid, long long costUid)
{
    auto scene = app::buildLayoutScene(app, std::string(kBatchSwallowLayout));
    host::NodePtr r = scene ? app::rootLayerOf(*scene) : nullptr;
    if (!r) {
        traceStop(app, "win07n_init: the layout GUIWindow07N does not build; stopped");
        return;
    }
    scene->setName(std::string(kBatchSwallowSceneKey));
    app.state<app::SceneTable>().set(std::string(kBatchSwallowSceneKey), scene);
    auto& m = moduleState(app);
    m.root = r;
    m.own.bind(*r);
    auto& d = win07nData(app);
    d.currCard = swallowCardRecord(app, mainUid).value_or(SwallowCard{});
    // A uid of 0 means no cost card and skips the lookup; a uid without a record ends in the same
    // empty card.
    d.costCard = costUid != 0 ? swallowCardRecord(app, costUid).value_or(SwallowCard{}) : SwallowCard{};
    // Stopping here leaves the scene in the table but not pushed, with both cards loaded and
    // nothing drawn.
    if (legacyPlayer(app, "win07n_init") == nullptr) {
        return;
    }
    d.haveMoney = legacyMoney(app);
    d.haveGold = legacyGold(app);
    costCardState(app);
    showMember(*r, "lblTips", true);
    showMember(*r, "pnlInit", true);
    showMember(*r, "pnlResult", false);
    showMember(*r, "pnlHandle", false);
    display(app);
    // The scene is drawn and adapted before it is pushed, so it is complete when it becomes the
    // running one.
    app::sceneNewReplaceAdpat(app, scene.get());
    app.director().pushScene(scene);
    m.infoHook->install(app);
    m.saveHook->install(app);
    m.resetHook->install(app);
}

void win07nModule(app::App& app)
{
    app.makeState<Win07nData>();
    oldCardModule(app);
    auto& m = app.makeState<Win07nModuleState>();
    app::App* a = &app;
    m.own.set("menuhomepageSelector07_105", [a](host::Node&) { batchSwallowTap(*a); });
    m.own.set("menuhomepageSelector07_100", [a](host::Node&) { batchSwallowSave(*a); });
    m.own.set("menuhomepageSelector07_102", [a](host::Node&) { openOldCardPicker(*a, kBatchSwallowModule); });
    m.own.set("popopWinButtonClick", [](host::Node& b) { popopWinButtonClick(b); });
    m.own.defineMissing(app);
    // Each hook gets its own copy of this test, which looks up the root when called. Hooks made
    // now therefore see the root that win07n_init stores later.
    auto open = [a] { return shownOnRunningScene(*a, moduleState(*a).root.lock()); };
    m.infoHook = std::make_unique<OpenScreenHook<SwallowInfoCardCallback>>(
        open,
        [a](double id, int count, const std::vector<XiLianRow>& rows) { swallowInfoAnswer(*a, id, count, rows); });
    m.saveHook = std::make_unique<OpenScreenHook<SwallowSaveCardCallback>>(
        open, [a](bool gaveUp, const Unit& u, const OldView& o) { saveAnswer(*a, gaveUp, u, o); });
    m.resetHook = std::make_unique<OpenScreenHook<SwallowResetCardCallback>>(
        open, [a](const Unit& u, const OldView& o) { resetAnswer(*a, u, o); });
    m.infoHook->install(app);
    m.saveHook->install(app);
    m.resetHook->install(app);
}

} // namespace legacy
