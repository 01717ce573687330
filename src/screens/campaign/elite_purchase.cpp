/*
 * Sells extra elite challenges for gold, one daily price step at a time. The buy button runs
 * through the refusal checks and opens a pop-up with the price; confirming looks the step up
 * again, compares the player's gold and sends the purchase request. The reply replaces the stored
 * pools and redraws the count. Button, pop-up and confirmation share the price ladder and the weak
 * pop-up pointer in ElitePurchaseState, and an empty ladder counts as no purchases left.
 */
#include "screens/campaign/elite_purchase.h"

#include <algorithm>

#include "app/application.h"
#include "screens/campaign/campaign_state.h"
#include "app/error_hook.h"
#include "app/layout_binding.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "data/translate.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "screens/campaign/world_map.h"
#include "ui/ui_services.h"

namespace app {

namespace {

constexpr double kBuyGuardSeconds = 0.2;
constexpr host::Vec2 kPurchasePosition{160, 260};
constexpr int kPurchaseZ = 10;
constexpr int kPurchaseCancelTag = 1;

std::string activityText(App& app, std::size_t index)
{
    return app.state<data::TranslateTable>().textOrEmpty("gui_mission_activity", index);
}

// Without player info the level counts as 0, so only steps with a vipLimit of 0 or less stay open.
long long vipOf(App& app)
{
    const auto& info = app.state<Win01bData>().playerInfo;
    return info ? info->vipLevel : 0;
}

// The map layer owns the pop-up and the state holds it weakly, so lock() gives null once the node
// is gone and the call then does nothing but clear the pointer.
void closePopup(App& app)
{
    if (auto popup = app.state<ElitePurchaseState>().popup.lock()) {
        popup->removeFromParent();
    }
    app.state<ElitePurchaseState>().popup.reset();
}

void onConfirm(App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    // The step is looked up afresh instead of carried over from the pop-up, because the pool can
    // change while the pop-up is open.
    const auto step = nextStep(elitePool(app), app.state<ElitePurchaseState>().purchaseLadder);
    if (!step) {
        closePopup(app);
        showTips(app, nullptr, activityText(app, 12));
        return;
    }
    const auto& info = app.state<Win01bData>().playerInfo;
    // Missing player info is treated like too little gold. A price equal to the gold held passes:
    // 100 gold pays for a step of 100.
    if (!info || step->gold > static_cast<double>(info->gold)) {
        showTips(app, nullptr, app.state<data::TranslateTable>().textOrEmpty("tower", 14));
        return; // the pop-up stays
    }
    // The pop-up goes before the request is sent, so one pop-up cannot send two purchases. The
    // count on the map changes only when the reply arrives.
    closePopup(app);
    send(app, BuyChapNum{});
}

void onBuyButton(App& app, host::Node& sender)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    // The handler receives a plain node, and only a menu item can be disabled for the guard time;
    // another kind of sender goes on without it.
    if (auto* item = dynamic_cast<host::MenuItem*>(&sender)) {
        ui::disableItemFor(*item, kBuyGuardSeconds);
    }
    if (auto refused = eliteBuyRefusal(elitePool(app), app.state<ElitePurchaseState>().purchaseLadder, vipOf(app))) {
        showTips(app, nullptr, activityText(app, static_cast<std::size_t>(*refused)));
        return;
    }
    popEliteCountPurchase(app, sender.getTag());
}

void onChapNum(App& app, const ChapNumReply& reply)
{
    // A failed cache update is only reported as a warning; the pools are still replaced and the
    // count redrawn.
    if (auto failed = updatePlayerCache(app, reply.extra)) {
        warning(app, "reply 31011: " + *failed);
    }
    // The whole map is replaced, not just the elite pool, so a pool absent from the reply is gone
    // afterwards.
    campaign::campaignProgress(app).missionChapNum = reply.missionChapNum;
    showEliteCount(app);
}

} // namespace

// Each matching record is repeated num times, giving one ladder entry per purchase. Records of
// sort 1, num 2, gold 50 and sort 2, num 1, gold 100 become 50, 50, 100. A record without a num
// adds no step.
std::vector<LadderStep> buildPurchaseLadder(const data::Repository& repo, long long type)
{
    struct Row {
        double sort;
        LadderStep step;
    };
    std::vector<Row> rows;
    if (const auto* table = repo.table("Playervip_right")) {
        for (const auto& record : table->records()) {
            if (record.numberOr("type", -1) != static_cast<double>(type)) {
                continue;
            }
            const auto times = static_cast<long long>(record.numberOr("num", 0));
            for (long long i = 0; i < times; ++i) {
                rows.push_back({record.numberOr("sort", 0),
                                {record.numberOr("gold", 0), static_cast<long long>(record.numberOr("vipLimit", 0))}});
            }
        }
    }
    // The sort must be stable: records with the same sort value keep their table order, which
    // decides the price order within a tie.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.sort < b.sort; });
    std::vector<LadderStep> out;
    out.reserve(rows.size());
    for (const auto& r : rows) {
        out.push_back(r.step);
    }
    return out;
}

// The number already bought today is the index of the next step. With the ladder 50, 50, 100, two
// purchases lead to the 100 step and three lead to nothing.
std::optional<LadderStep> nextStep(const data::MissionPool& pool, const std::vector<LadderStep>& ladder)
{
    if (pool.buyedTodayNum < 0 || static_cast<std::size_t>(pool.buyedTodayNum) >= ladder.size()) {
        return std::nullopt;
    }
    return ladder[static_cast<std::size_t>(pool.buyedTodayNum)];
}

std::optional<int> eliteBuyRefusal(const data::MissionPool& pool, const std::vector<LadderStep>& ladder,
                                   long long vipLevel)
{
    // The held limit is tested first, so a full pool answers 17 even when the day's purchases are
    // used up too.
    if (pool.available() >= kMaxHeldChallenges) {
        return 17;
    }
    const auto step = nextStep(pool, ladder);
    if (!step) {
        return 12;
    }
    // A level equal to the limit is enough: vipLimit 3 refuses level 2 and lets level 3 through.
    if (step->vipLimit > vipLevel) {
        return 13;
    }
    return std::nullopt;
}

// Leaves out the held limit, so the caller must already know that the pool is empty.
std::optional<int> emptyPoolRefusal(const data::MissionPool& pool, const std::vector<LadderStep>& ladder,
                                    long long vipLevel)
{
    const auto step = nextStep(pool, ladder);
    if (!step) {
        return 15;
    }
    if (step->vipLimit > vipLevel) {
        return 16;
    }
    return std::nullopt;
}

// Returns a copy, so the result stays valid when a purchase reply replaces the stored map.
data::MissionPool elitePool(App& app)
{
    const auto& pools = campaign::campaignProgress(app).missionChapNum;
    auto it = pools.find(kElitePoolKey);
    return it != pools.end() ? it->second : data::MissionPool{};
}

void showEliteCount(App& app)
{
    // A purchase reply can arrive when no map layer is running; there is then no label to write.
    auto layer = runningMapLayer(app);
    if (!layer) {
        return;
    }
    if (auto label = layoutMember<host::LabelTTF>(app, *layer, kEliteCountLabel)) {
        label->setString(std::to_string(elitePool(app).available()));
    }
}

void popEliteCountPurchase(App& app, int tag)
{
    auto layer = runningMapLayer(app);
    if (!layer) {
        return;
    }
    // An earlier pop-up is removed before the new one is built, so at most one is up. If the
    // layout cannot be built, none is.
    closePopup(app);
    auto built = buildLayout(app, kPurchaseLayout);
    if (!built) {
        return;
    }
    auto popup = host::Layer::create();
    // The handler answers true to every touch event, and the menu below gets the same priority as
    // this layer.
    popup->enableTouch(kPurchasePriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    built->root->setPosition(kPurchasePosition);
    popup->addChild(built->root);
    const auto step = nextStep(elitePool(app), app.state<ElitePurchaseState>().purchaseLadder);
    if (auto message = layoutMember<host::LabelTTF>(app, *built->root, "textLabel")) {
        // The message is part 1 of the text, the price, then part 2. Without a next step the price
        // reads 0, and confirming then ends in the used-up tip.
        const auto& texts = app.state<data::TranslateTable>();
        message->setString(texts.part("gui_mission_activity", 14, 1).value_or("") +
                           data::formatNumber(step ? step->gold : 0) +
                           texts.part("gui_mission_activity", 14, 2).value_or(""));
    }
    // The item callbacks run after this function has returned, so the App has to outlive the
    // pop-up.
    App* a = &app;
    if (auto menu = layoutMember<host::Menu>(app, *built->root, "menu")) {
        menu->setTouchPriority(kPurchasePriority);
        for (const auto& item : menu->items()) {
            if (item->getTag() == kPurchaseCancelTag) {
                item->setCallback([a](host::MenuItem&) {
                    ui::playInterfaceSound(*a, ui::kCancelSound);
                    closePopup(*a);
                });
            } else {
                // The layout's tag has already told cancel from confirm at this point, so it can
                // be overwritten with the caller's tag.
                item->setTag(tag);
                item->setCallback([a](host::MenuItem&) { onConfirm(*a); });
            }
        }
    }
    layer->addChild(popup, kPurchaseZ);
    app.state<ElitePurchaseState>().popup = popup;
}

void elitePurchaseModule(App& app)
{
    // The state is made first because the button and pop-up code reads it without checking that it
    // exists.
    app.makeState<ElitePurchaseState>();
    App* a = &app;
    app.state<SceneFuc>().on<BuyChapNum>([a](const ChapNumReply& reply) { onChapNum(*a, reply); });
    ui::setHandler(app, kEliteBuyHandler, [a](host::Node& sender) { onBuyButton(*a, sender); });
}

} // namespace app
