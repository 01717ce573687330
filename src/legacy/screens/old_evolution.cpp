/*
 * Runs the old evolution screen, where a card moves up to its next stage in exchange for spare
 * cards or pills. Opening it finds the card, compute derives costs, materials and the predicted
 * card into Win07gData, and displayRefresh draws from that data. The evolve button checks the
 * conditions and opens a confirm panel, whose button sends the request. The answer reaches
 * advanceCardCallback, which reads the card again, plays the effect and opens a result popup with
 * counting figures. Win07gData outlives the scene, while nodes are held weakly in the module
 * state, so code must cope with a closed screen.
 */
#include "legacy/screens/old_evolution.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/application.h"
#include "app/scene_table.h"
#include "data/card_images.h"
#include "data/card_levels.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "legacy/net/card_callbacks.h"
#include "legacy/net/card_mgr.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packets.h"
#include "legacy/screens/old_card.h"
#include "legacy/screens/old_growth.h"
#include "screens/cards/cards_entries.h"
#include "screens/cards/evolve_legacy.h"
#include "ui/icons.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr int kKindCards = 1;
constexpr int kKindPills = 2;
// The star rows of the main screen are addressed by child tags 1 to 6, those of the result popup
// by tags 1 to 5.
constexpr int kStarPlaces = 6;
constexpr int kResultStarPlaces = 5;
// Used both by the ticker to stop and by countUpAt to switch to the end figures, so the two agree
// on the last step.
constexpr double kCountSeconds = 2;
constexpr int kPopupZ = 50;
constexpr int kCoverPriority = -128;
constexpr host::Vec2 kPopupPlace{160, 240};
constexpr host::Color3B kRed{255, 0, 0};
constexpr host::Color3B kGreen{0, 255, 0};
constexpr host::Color3B kWhite{255, 255, 255};
constexpr std::string_view kInfoLayout = "Cell07L";
constexpr std::string_view kResultLayout = "Cell08a";
constexpr std::string_view kBannerLayout = "GUIWindow07g02";
constexpr std::string_view kEffectLayout = "GUIWindow07g03";
constexpr std::string_view kRiseLayout = "GUIWindow07e01";

// The node tree owns the nodes. The weak pointers let handlers and tickers that outlast a closed
// scene find null instead of a dead node.
struct Win07gModuleState {
    OwnHandlers own;
    std::unique_ptr<OpenScreenHook<AdvanceCardCallback>> hook;
    std::weak_ptr<host::Node> root;
    std::weak_ptr<host::Node> info;
    std::weak_ptr<host::Node> result;
};

Win07gModuleState& moduleState(app::App& app)
{
    return app.state<Win07gModuleState>();
}

// The shared pointer is released before the return, so the result is valid only while the node
// tree keeps the root. Use it within the current call and do not store it.
host::Node* root(app::App& app)
{
    return moduleState(app).root.lock().get();
}

// A record with no UID, or UID 0, stands for "no card"; this is how an emptied currCard or
// predictedCard is recognised.
bool hasCard(const data::OlderCardRecord& c)
{
    return c.UID.value_or(0) != 0;
}

// Drops the last digit, so ids 1203 and 1205 share family 120 and can serve as material for each
// other.
long long familyOf(long long id)
{
    return id / 10;
}

// Item operations answer when the player has them. In the fallback, stacks are added up and a unit
// without a Count is taken as one pill.
int pillsHeld(app::App& app, long long itemId)
{
    LegacyClient* client = legacyClient(app);
    LegacyPlayer* player = client != nullptr ? client->player() : nullptr;
    if (player == nullptr) {
        return 0;
    }
    if (LegacyItemOps* ops = player->itemOps()) {
        return ops->getUnitCountByDataId(itemId);
    }
    // No item operations: the item manager's units of that data id are counted.
    int n = 0;
    for (const auto& [key, unit] : player->itemMgr().units()) {
        if (unit.integer("DataId") == itemId) {
            n += static_cast<int>(unit.integer("Count").value_or(1));
        }
    }
    return n;
}

// Derives the figures shown on the screen from currCard without changing it. Run it after currCard
// changes and before displayRefresh, which reads the results and does not work them out again.
void compute(app::App& app)
{
    auto& d = win07gData(app);
    d.haveMoney = legacyMoney(app);
    d.haveGold = legacyGold(app);
    const bool card = hasCard(d.currCard);
    d.costMoney = card ? oldCardRules(app).getAdvanceMoney(d.currCard.quality.value_or(0)) : 0;
    d.predictedCard = {};
    // No advanceID, or 0, means there is no next stage. The predicted card then stays empty and
    // the screen shows its "cannot advance" tip.
    if (card && d.currCard.advanceID.value_or(0) != 0) {
        data::copyCardData(d.predictedCard, d.currCard);
        d.predictedCard.ID = d.currCard.ID;
        d.predictedCard.level = d.currCard.level;
        if (auto next = data::getBaseCardDataWithDataId(ui::repository(app), *d.currCard.advanceID)) {
            data::copyCardBaseData(d.predictedCard, *next);
            d.predictedCard.ID = next->ID;
            data::CardOverrides at;
            // The next stage is read at the card's present level, so the added figures show what
            // the new stage brings and not a change of level.
            at.lvl = static_cast<long long>(d.currCard.level.value_or(1));
            if (auto view = data::getShowDataWithUId(ui::repository(app), *next->ID, at, ui::viewTrace(app))) {
                d.predictedCard.HP = view->HP;
                d.predictedCard.Attack = view->Attack;
                d.predictedCard.Speed = view->Speed;
            }
        } else {
            // A missing row for the next stage discards the half-filled copy, so it is treated
            // like a card with no next stage.
            d.predictedCard = {};
        }
    }
    d.myAllCards.clear();
    if (card) {
        const auto [cards, item, pills] = data::getItemDataIdsAndQuantitysWithQuality(d.currCard.quality.value_or(0));
        d.neededCardNum = cards;
        d.neededItemID = item;
        d.neededItemNum = pills;
        auto list = getAllCardsDataWithExceptedUids(app, *d.currCard.UID);
        removeLockedAndArmyCards(app, list);
        const long long family = familyOf(d.currCard.ID.value_or(0));
        // Only unlocked cards of the same family that stand outside the line-up remain as
        // material.
        std::erase_if(list, [&](const data::OlderCardRecord& c) { return familyOf(c.ID.value_or(0)) != family; });
        // Lowest quality first, then lowest level, because confirmButton spends cards from the
        // front. Cards of quality and level (2, 1), (1, 9), (1, 3) end up as (1, 3), (1, 9), (2,
        // 1). Equal cards keep their unit order.
        std::stable_sort(list.begin(), list.end(), [](const data::OlderCardRecord& a, const data::OlderCardRecord& b) {
            if (a.quality.value_or(0) != b.quality.value_or(0)) {
                return a.quality.value_or(0) < b.quality.value_or(0);
            }
            return a.level.value_or(0) < b.level.value_or(0);
        });
        d.myAllCards = std::move(list);
        d.haveCardNum = static_cast<int>(d.myAllCards.size());
    } else {
        // With no card chosen, the pill id for quality 0 is used so that the count below still has
        // an item to look for.
        d.neededItemID = std::get<1>(data::getItemDataIdsAndQuantitysWithQuality(0));
    }
    d.haveItemNum = pillsHeld(app, d.neededItemID);
}

// Quality counts from 0, so quality 2 lights three stars. The number of visible places comes from
// the card's level cap, with 20 taken when it has none. A null card hides the stars, and a place
// the layout lacks is skipped.
void showStars(app::App& app, const host::Node& r, std::string_view row, const data::OlderCardRecord* card)
{
    auto stars = memberOf<host::Node>(r, row);
    if (!stars) {
        return;
    }
    const int shown = card ? static_cast<int>(data::getCurrMaxQuality(card->maxLevel.value_or(20))) + 1 : 0;
    const int lit = card ? static_cast<int>(card->quality.value_or(0)) + 1 : 0;
    for (int n = 1; n <= kStarPlaces; ++n) {
        auto star = std::dynamic_pointer_cast<host::Sprite>(stars->getChildByTag(n));
        if (!star) {
            continue;
        }
        star->setVisible(n <= shown);
        if (auto frame = app::spriteFrameByName(app, n <= lit ? "GUI14_021.png" : "GUI14_047.png")) {
            star->setSpriteFrame(frame);
        }
    }
}

// Redraws the whole screen from Win07gData and does nothing when the screen is closed. It may be
// called at any time after compute.
void displayRefresh(app::App& app)
{
    auto& d = win07gData(app);
    host::Node* rp = root(app);
    if (rp == nullptr) {
        return;
    }
    host::Node& r = *rp;
    const bool card = hasCard(d.currCard);
    showGrowthCard(app, r, card ? &d.currCard : nullptr);
    setMemberText(r, "lblCardLevelPerNum",
                  card ? wholeText(d.currCard.level.value_or(0)) + "/" +
                             wholeText(data::getCurrMaxLevel(d.currCard.quality.value_or(0)))
                       : "");
    showStars(app, r, "pnlQuality", card ? &d.currCard : nullptr);
    const bool predicted = hasCard(d.predictedCard);
    for (const char* name : {"lblPredictedCardLevelPerNum", "pnlPredictedQuality", "lblPredictedHp", "lblPredictedAtk",
                             "lblPredictedDef", "lblAddedHp", "lblAddedAtk", "lblAddedDef"}) {
        showMember(r, name, predicted);
    }
    // The tip needs a card that has no next stage; with no card at all it stays hidden.
    showMember(r, "imgCannotAdvanceTip", card && !predicted);
    // The right panel stays up as a blank form when no card is chosen. It is hidden for a card
    // with no next stage and while the result is shown, in step with swapResult.
    showMember(r, "pnlRight", (!card || predicted) && !d.isResultState);
    if (predicted) {
        const auto& p = d.predictedCard;
        setMemberText(r, "lblPredictedCardLevelPerNum",
                      wholeText(p.level.value_or(0)) + "/" + wholeText(data::getCurrMaxLevel(p.quality.value_or(0))));
        showStars(app, r, "pnlPredictedQuality", &p);
        const HpAtkDef now = finalHpAtkDef(d.currCard);
        const HpAtkDef next = finalHpAtkDef(p);
        setMemberText(r, "lblPredictedHp", wholeText(next.hp));
        setMemberText(r, "lblPredictedAtk", wholeText(next.atk));
        setMemberText(r, "lblPredictedDef", wholeText(next.def));
        // The difference between the two final figures: going from 120 to 150 shows "+30".
        setMemberText(r, "lblAddedHp", "+" + wholeText(next.hp - now.hp));
        setMemberText(r, "lblAddedAtk", "+" + wholeText(next.atk - now.atk));
        setMemberText(r, "lblAddedDef", "+" + wholeText(next.def - now.def));
    }
    setMemberText(r, "lblHaveMoneyNum", wholeText(d.haveMoney));
    setMemberText(r, "lblHaveGoldNum", wholeText(d.haveGold));
    setMemberText(r, "lblCostMoneyNum", wholeText(d.costMoney));
    // The needed number comes first and the held one second: 3 needed with 5 held reads "3/5". The
    // text turns red when too few are held.
    setMemberText(r, "lblCostItemNum",
                  card ? std::to_string(d.neededItemNum) + "/" + std::to_string(d.haveItemNum) : "",
                  d.haveItemNum < d.neededItemNum ? kRed : kWhite);
    for (const char* name : {"btnCostCard", "imgCostCardFrame", "imgCostCardMark"}) {
        showMember(r, name, card);
    }
    setMemberText(r, "lblCostCardNum",
                  card ? std::to_string(d.neededCardNum) + "/" + std::to_string(d.haveCardNum) : "",
                  d.haveCardNum < d.neededCardNum ? kRed : kWhite);
    if (card) {
        if (auto frame = memberOf<host::Sprite>(r, "imgCostCardFrame")) {
            // Integer division leads to the first id of the card's hundred: 1234 gives 1201. The
            // frame therefore shows that row's quality, not the chosen card's, and materialInfo
            // uses the same row.
            const long long first = d.currCard.ID.value_or(0) / 100 * 100 + 1;
            const auto base = data::getBaseCardDataWithDataId(ui::repository(app), first);
            if (auto q =
                    data::getQualitySpriteFrame(ui::engine(app).spriteFrames, base ? base->quality.value_or(0) : 0)) {
                frame->setSpriteFrame(q);
            }
        }
    }
    auto chooseCard = memberOf<host::MenuItem>(r, "btnChooseCard");
    auto chooseItem = memberOf<host::MenuItem>(r, "btnChooseItem");
    // The two buttons act as a pair: their look is set by hand so that exactly one appears chosen.
    if (chooseCard && chooseItem) {
        d.isChooseCard ? chooseCard->selected() : chooseCard->unselected();
        d.isChooseCard ? chooseItem->unselected() : chooseItem->selected();
    }
}

// Exchanges the x positions of the two panels, so with x at 80 and 240 the left one moves to 240.
// Calling it again for the state already shown must do nothing, as a second exchange would put the
// panels back.
void swapResult(app::App& app, bool into)
{
    auto& d = win07gData(app);
    host::Node* r = root(app);
    if (r == nullptr || d.isResultState == into) {
        return;
    }
    auto left = memberOf<host::Node>(*r, "pnlLeft");
    auto right = memberOf<host::Node>(*r, "pnlRight");
    if (left && right) {
        const double lx = left->getPosition().x;
        left->setPosition({right->getPosition().x, left->getPosition().y});
        right->setPosition({lx, right->getPosition().y});
        right->setVisible(!into);
    }
    d.isResultState = into;
}

// Can be called freely: a ticker id of 0 means none is running. Call it before starting a new
// count, or the old ticker would go on adding to the same elapsed time.
void stopCount(app::App& app)
{
    auto& d = win07gData(app);
    if (d.ticker != 0) {
        app.director().scheduler().unschedule(d.ticker);
        d.ticker = 0;
    }
}

// Draws one step of the count. The level label keeps the old level until the last step, then takes
// the new one, and the other figures turn green. Without a popup nothing is drawn, but the ticker
// still runs on to its own end.
void showCount(app::App& app, bool last)
{
    auto& d = win07gData(app);
    auto panel = moduleState(app).result.lock();
    if (!panel) {
        return;
    }
    const CountUp at = countUpAt(d.before, d.after, d.elapsed);
    const host::Color3B colour = last ? kGreen : kWhite;
    setMemberText(*panel, "lblLevel", wholeText((last ? d.after : d.before).level.value_or(0)));
    setMemberText(*panel, "lblMaxLevel", wholeText(at.maxLevel), colour);
    setMemberText(*panel, "lblHp", wholeText(at.hp), colour);
    setMemberText(*panel, "lblAtk", wholeText(at.atk), colour);
    setMemberText(*panel, "lblDef", wholeText(at.def), colour);
}

// Expects before and after to be set already. An earlier popup is removed first, so at most one is
// up, and if the layout cannot be read nothing is changed.
void openResult(app::App& app)
{
    host::Node* r = root(app);
    auto built = r ? ui::readLayout(app, std::string(kResultLayout)) : std::nullopt;
    if (!built) {
        return;
    }
    auto& m = moduleState(app);
    if (auto old = m.result.lock()) {
        old->removeFromParent();
    }
    auto panel = built->root;
    panel->setPosition(kPopupPlace);
    if (auto* layer = dynamic_cast<host::Layer*>(panel.get())) {
        // The popup answers true to every touch it is given, so the touch is taken here and not by
        // the screen beneath.
        layer->enableTouch(kCoverPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
    if (auto close = memberOf<host::MenuItem>(*panel, "btnClose")) {
        app::App* a = &app;
        // Holds the app and not the panel: a strong pointer to the panel inside its own button
        // would keep it alive for good. The count is stopped before the popup goes.
        close->setCallback([a](host::MenuItem&) {
            stopCount(*a);
            if (auto result = moduleState(*a).result.lock()) {
                result->removeFromParent();
            }
        });
    }
    r->addChild(panel, kPopupZ);
    m.result = panel;
    auto& d = win07gData(app);
    const int stars = static_cast<int>(d.after.quality.value_or(0)) + 1;
    // The first row keeps the stars up to the new count, the second only the star just gained.
    // Quality 2 makes three stars: row one keeps 1, 2 and 3, row two keeps only 3.
    for (const auto& [row, keep] : {std::pair{"pnlStars1", 0}, std::pair{"pnlStars2", 1}}) {
        if (auto places = memberOf<host::Node>(*panel, row)) {
            for (int n = 1; n <= kResultStarPlaces; ++n) {
                auto star = places->getChildByTag(n);
                const bool stays = keep == 0 ? n <= stars : n == stars;
                if (star && !stays) {
                    star->removeFromParent();
                }
            }
        }
    }
    showGrowthCard(app, *panel, &d.after);
    // The old ticker is stopped before the time is reset, and the starting figures are drawn at
    // once so the popup does not show its layout texts until the first tick.
    stopCount(app);
    d.elapsed = 0;
    showCount(app, false);
    app::App* a = &app;
    d.ticker = app.director().scheduler().schedule(
        [a](double dt) {
            auto& s = win07gData(*a);
            // Passed time is added up, so the speed of the count does not depend on how often the
            // ticker is called.
            s.elapsed += dt;
            const bool last = std::floor(s.elapsed) >= kCountSeconds;
            showCount(*a, last);
            if (last) {
                stopCount(*a);
            }
        },
        0.0);
}

// Must run before swapResult, because it reads member positions while the two panels still stand
// in their usual places.
void playEvolutionEffect(app::App& app)
{
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    // Shared because the clean-up runs from the animation's callback, after this function has
    // returned. The entries are weak so the list does not keep removed nodes alive.
    auto placed = std::make_shared<std::vector<std::weak_ptr<host::Node>>>();
    auto place = [&](std::string_view layout, host::Vec2 at) -> host::NodePtr {
        auto built = ui::readLayout(app, std::string(layout));
        if (!built) {
            return nullptr;
        }
        built->root->setPosition(at);
        // The effects go in at 45 and the touch cover at 49, both beneath the result popup at 50.
        r->addChild(built->root, kPopupZ - 5);
        placed->push_back(built->root);
        return built->root;
    };
    // Converts a member's origin into the root's space, since effects are added to the root and
    // not to the member's parent. A missing member falls back to (160, 240).
    auto worldOf = [&](std::string_view member) {
        auto n = memberOf<host::Node>(*r, member);
        return n ? r->convertToNodeSpace(n->convertToWorldSpace({0, 0})) : host::Vec2{160, 240};
    };
    for (const char* label : {"lblPredictedHp", "lblPredictedAtk", "lblPredictedDef"}) {
        place(kRiseLayout, worldOf(label) + host::Vec2{4, 0});
    }
    place(kBannerLayout, {160, worldOf("lblPredictedAtk").y});
    auto cover = host::Layer::create();
    cover->enableTouch(kCoverPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    r->addChild(cover, kPopupZ - 1);
    placed->push_back(cover);
    auto finish = [placed] {
        for (auto& n : *placed) {
            if (auto node = n.lock()) {
                node->removeFromParent();
            }
        }
    };
    // Starts at the material that was spent. It is placed after finish is made, yet is removed
    // too, because both share the same list.
    auto effect = place(kEffectLayout, worldOf(win07gData(app).isChooseCard ? "imgCostCardFrame" : "imgCostItemFrame"));
    auto manager = effect ? host::layoutAnimationManager(*effect) : nullptr;
    // Without a timeline no completion call would come, and the cover would stay and hold every
    // touch; so everything placed is removed at once.
    if (!manager || !manager->hasSequence("Default Timeline")) {
        finish();
        return;
    }
    // Set before the animation starts, so that its end cannot be missed.
    manager->setCompletedCallback([finish](const std::string&) { finish(); });
    manager->runAnimationsForSequenceNamed("Default Timeline");
}

// Tag 1 describes the material card, any other tag the pills. The popup is remembered in the
// module state, where its close handler finds it.
void materialInfo(app::App& app, int tag)
{
    host::Node* r = root(app);
    auto built = r ? ui::readLayout(app, std::string(kInfoLayout)) : std::nullopt;
    if (!built) {
        return;
    }
    auto& m = moduleState(app);
    auto popup = built->root;
    popup->setPosition(kPopupPlace);
    if (auto* layer = dynamic_cast<host::Layer*>(popup.get())) {
        layer->enableTouch(kCoverPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
    // The popup is a layout of its own, so its buttons need binding to this module's handlers
    // separately from the screen's.
    m.own.bind(*popup);
    auto& d = win07gData(app);
    showMember(*popup, "pnlCardInfo", tag == 1);
    showMember(*popup, "pnlItemInfo", tag != 1);
    if (tag == 1) {
        const long long first = d.currCard.ID.value_or(0) / 100 * 100 + 1;
        const auto base = data::getBaseCardDataWithDataId(ui::repository(app), first);
        // Quality counts from 0, so 0 is written as one star; a missing row also reads as one
        // star.
        setMemberText(*popup, "lblCardInfo",
                      wholeText(base ? base->quality.value_or(0) + 1 : 1) + "星" + d.currCard.Name.value_or(""));
    } else {
        setMemberText(*popup, "lblItemInfo", std::to_string(d.neededItemNum) + "颗");
    }
    r->addChild(popup, kPopupZ);
    m.info = popup;
}

} // namespace

// Works out the counting figures after t seconds, moving in whole steps and never past the target.
// From 100 to 180 HP it shows 150 at 1 s and 175 at 1.5 s; the level cap gains 2 a second. From 2
// s on the target is given exactly, so a gain of 300, only at 99 after 1.99 s, jumps to its end.
CountUp countUpAt(const data::OlderCardRecord& from, const data::OlderCardRecord& to, double t)
{
    const HpAtkDef a = finalHpAtkDef(from);
    const HpAtkDef b = finalHpAtkDef(to);
    if (std::floor(t) >= kCountSeconds) {
        return {to.maxLevel.value_or(0), b.hp, b.atk, b.def};
    }
    const double f = std::floor(50 * t);
    return {std::min(from.maxLevel.value_or(0) + std::floor(2 * t), to.maxLevel.value_or(0)), std::min(a.hp + f, b.hp),
            std::min(a.atk + f, b.atk), std::min(a.def + f, b.def)};
}

Win07gData& win07gData(app::App& app)
{
    return app.state<Win07gData>();
}

// Only redraws: compute has already filled the counts for both kinds of material, so switching
// needs no new reading.
void chooseMaterial(app::App& app, bool cards)
{
    auto& d = win07gData(app);
    d.isChooseCard = cards;
    if (host::Node* r = root(app)) {
        showMember(*r, "lblConfirmCard", cards);
        showMember(*r, "lblConfirmItem", !cards);
    }
    displayRefresh(app);
}

// Sends nothing itself: it either tells the player what is lacking or opens the confirm panel.
// Only the chosen kind of material is checked, after the money.
void evolveButton(app::App& app)
{
    auto& d = win07gData(app);
    host::Node* r = root(app);
    if (!hasCard(d.currCard)) {
        colouredTip(app, r, "cy", "请先选择主卡牌");
        return;
    }
    // While the result is shown, the same button only brings back the normal layout; a further tap
    // starts the next evolution.
    if (d.isResultState) {
        swapResult(app, false);
        return;
    }
    // Going by the tips, 1 is a level still below the cap of the present quality and 2 is the
    // highest stage. Other answers go on to the cost checks.
    switch (data::isCanAdvance(d.currCard)) {
    case 1:
        colouredTip(app, r, "cr", "成长等级未达到当前品质上限等级");
        return;
    case 2:
        colouredTip(app, r, "cr", "已达到最高成长");
        return;
    default:
        break;
    }
    if (d.haveMoney < d.costMoney) {
        colouredTip(app, r, "cr", "银子不足");
    } else if (d.isChooseCard && d.haveCardNum < d.neededCardNum) {
        colouredTip(app, r, "cr", "材料卡牌数量不足");
    } else if (!d.isChooseCard && d.haveItemNum < d.neededItemNum) {
        colouredTip(app, r, "cr", "进化丹数量不足");
    } else if (r != nullptr) {
        showMember(*r, "pnlConfirm", true);
        if (auto ok = memberOf<host::MenuItem>(*r, "btnConfirm")) {
            // The panel can be opened again while a request is unanswered, so the button must stay
            // disabled then.
            ok->setEnabled(!d.waiting);
        }
    }
}

// Tag 1 sends the request, any other tag closes the panel. After sending, the panel stays open
// until advanceCardCallback hides it.
void confirmButton(app::App& app, int tag)
{
    auto& d = win07gData(app);
    host::Node* r = root(app);
    if (tag != 1) {
        if (r != nullptr) {
            showMember(*r, "pnlConfirm", false);
        }
        return;
    }
    // Also guards the UID read further down, which needs a record that has one.
    if (d.waiting || !hasCard(d.currCard)) {
        return;
    }
    bool sent = false;
    if (d.isChooseCard) {
        std::vector<double> ids;
        // Takes cards from the front of the sorted list: with 2 needed and 4 held, the two of
        // lowest quality and level go. The second bound keeps the index inside a list that is too
        // short.
        for (int i = 0; i < d.neededCardNum && i < static_cast<int>(d.myAllCards.size()); ++i) {
            ids.push_back(static_cast<double>(d.myAllCards[static_cast<std::size_t>(i)].UID.value_or(0)));
        }
        sent = sendCardAdvenceRequest(app, static_cast<double>(*d.currCard.UID), kKindCards, ids);
    } else {
        // Pills are not named one by one, so the id list is empty.
        sent = sendCardAdvenceRequest(app, static_cast<double>(*d.currCard.UID), kKindPills, {});
    }
    // A second tap would send the request again: the button waits for the answer.
    d.waiting = sent;
    // A request that could not be sent leaves the button usable, so the player can try again.
    if (auto ok = r ? memberOf<host::MenuItem>(*r, "btnConfirm") : nullptr) {
        ok->setEnabled(!sent);
    }
}

// Handles the answer to the request. The steps depend on their order: the old card is saved before
// it is replaced, the data is recomputed before the redraw, and the effect reads its positions
// before the panels change places.
void advanceCardCallback(app::App& app, const Unit& unit)
{
    auto& d = win07gData(app);
    const long long uid = wholeFigure(unit.real("UId").value_or(0));
    app.debug().echo(
        "advanceCardCallback: " + std::to_string(uid) + " " + std::to_string(unit.integer("DataId").value_or(0)) + " " +
        std::to_string(unit.integer("Level").value_or(0)) + " " + std::to_string(unit.integer("Exp").value_or(0)));
    d.before = d.currCard;
    // If the card cannot be read back, the old record stays; before and after are then equal and
    // the popup counts nothing up.
    if (auto fresh = oldCardRecord(app, uid)) {
        d.currCard = *fresh;
    }
    d.after = d.currCard;
    d.waiting = false;
    compute(app);
    displayRefresh(app);
    if (host::Node* r = root(app)) {
        showMember(*r, "pnlConfirm", false);
        if (auto ok = memberOf<host::MenuItem>(*r, "btnConfirm")) {
            ok->setEnabled(true);
        }
    }
    playEvolutionEffect(app);
    swapResult(app, true);
    openResult(app);
}

// Prepares an opened scene. The root is stored first because the other functions reach the screen
// through it, and the hook must already have been made by win07gModule.
void win07g_init(app::App& app, host::Scene& scene, long long uid)
{
    host::NodePtr r = app::rootLayerOf(scene);
    if (!r) {
        traceStop(app, "win07g_init: advanceScene has no layout; stopped");
        return;
    }
    app::addPlistByName(app, "icon.plist");
    auto& m = moduleState(app);
    m.root = r;
    m.own.bind(*r);
    app::App* a = &app;
    for (const auto& [name, tag] : {std::pair{"btnCostCard", 1}, std::pair{"btnCostItem", 2}}) {
        if (auto b = memberOf<host::MenuItem>(*r, name)) {
            b->setCallback([a, tag = tag](host::MenuItem&) { materialInfo(*a, tag); });
        }
    }
    if (auto confirm = memberOf<host::Node>(*r, "pnlConfirm")) {
        auto checker = host::Layer::create();
        std::weak_ptr<host::Node> held = confirm;
        // The layer takes touches only while the confirm panel is visible. It holds the panel
        // weakly, since the panel owns the layer and a strong pointer back would keep both alive.
        checker->enableTouch(kCoverPriority, true, [held](host::Layer::TouchEvent, const host::Touch&) {
            auto c = held.lock();
            return c && c->isVisible();
        });
        // Placed at -1, behind the panel's other children, and the panel starts hidden until
        // evolveButton shows it.
        confirm->addChild(checker, -1);
        confirm->setVisible(false);
    }
    auto& d = win07gData(app);
    // The data outlives the scene, so a result view or an unanswered request from an earlier visit
    // would otherwise carry over and leave the button disabled.
    d.isResultState = false;
    d.waiting = false;
    // With uid 0 the card of the last visit stays chosen; a uid that gives no record empties the
    // choice.
    if (uid != 0) {
        d.currCard = oldCardRecord(app, uid).value_or(data::OlderCardRecord{});
    }
    compute(app);
    // Keeps the kind of material chosen last time and makes the first drawing, so it has to follow
    // compute.
    chooseMaterial(app, d.isChooseCard);
    m.hook->install(app);
}

void advanceSceneInit(app::App& app, host::Scene& scene)
{
    const auto args = app::takeScreenArguments(app, cards::kAdvanceScene);
    // An opening without arguments counts as uid 0.
    win07g_init(app, scene, args ? args->uid : 0);
}

// Creates both states before any handler can ask for them. The handlers capture the app and look
// nodes up when they run, so one registration serves each later opening of the screen.
void win07gModule(app::App& app)
{
    app.makeState<Win07gData>();
    oldCardModule(app);
    auto& m = app.makeState<Win07gModuleState>();
    app::App* a = &app;
    m.own.set("menuhomepageSelector07_20", [a](host::Node&) { evolveButton(*a); });
    // Only tag 2 cancels; a sender with any other tag confirms.
    m.own.set("menuhomepageSelector01_40",
              [a](host::Node& sender) { confirmButton(*a, sender.getTag() == 2 ? 2 : 1); });
    m.own.set("menuhomepageSelector07_65", [a](host::Node&) { chooseMaterial(*a, true); });
    m.own.set("menuhomepageSelector07_66", [a](host::Node&) { chooseMaterial(*a, false); });
    m.own.set("menuhomepageSelector07_112", [a](host::Node&) {
        if (auto info = moduleState(*a).info.lock()) {
            info->removeFromParent();
        }
    });
    m.own.set("menuhomepageSelector07_113", [](host::Node&) {});
    m.own.set("menuhomepageSelector07_27", [a](host::Node&) {
        // The win07d module is run before its entry is called; keep this order. With no card
        // chosen it is handed uid 0.
        a->modules().exec("win07d");
        app::callEntry<cards::Win07dInit>(*a, win07gData(*a).currCard.UID.value_or(0), std::vector<long long>{});
    });
    m.own.set("menuhomepageSelector07_110", [a](host::Node&) { openOldCardPicker(*a, "win07g"); });
    m.own.set("menuhomepageSelector07_28", [a](host::Node&) { a->debug().echo("win07g: 07_28"); });
    m.own.set("menuhomepageSelector07_29", [a](host::Node&) { a->debug().echo("win07g: help"); });
    m.own.set("menuhomepageSelector07_111", [](host::Node&) {});
    m.own.set("showConfirmTipsClick", [](host::Node&) {});
    m.own.defineMissing(app);
    // The first function tells whether this screen is on the running scene, and a closed screen
    // gives it a null root. The second receives the answered unit.
    m.hook = std::make_unique<OpenScreenHook<AdvanceCardCallback>>(
        [a] { return shownOnRunningScene(*a, moduleState(*a).root.lock()); },
        [a](const Unit& unit) { advanceCardCallback(*a, unit); });
    m.hook->install(app);
    // The leftover of the current evolution screen: without the legacy client it stops before any
    // switch, and the player stays where they were.
    app.entries().define<cards::Win07gOpen>([a](long long uid) {
        if (legacyPlayer(*a, "win07g_init") == nullptr) {
            traceStop(*a, "win07g_init: no legacy client; the old evolution screen stays closed");
            return;
        }
        app::openScreen(*a, cards::kAdvanceScene, {.uid = uid, .from = 0});
    });
}

} // namespace legacy
