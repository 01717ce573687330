/*
 * Carries one store purchase from request to verdict. `storePurchaseModule` wires the request
 * entry, the two reply handlers and the store's call-backs. A purchase then runs from
 * `iapRequestProducts` through the call-backs to `iapSuc`, which posts the receipt, and ends in
 * `onVerdict`, which passes the status on to `BuyCallback`. The store's call-backs bring no order
 * number, so `StorePurchaseState` holds it between these steps.
 */
#include "app/store_purchase_bridge.h"

#include <array>
#include <variant>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/error_hook.h"
#include "app/http_request.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/tips.h"
#include "data/json_record.h"
#include "data/settings_keys.h"
#include "data/translate.h"
#include "data/win01b_data.h"
#include "host/engine/director.h"
#include "host/native/native_services.h"
#include "host/store/settings_store.h"

namespace app {

namespace {

// The position is the recharge row less one, so reordering the entries changes what a row buys.
constexpr std::array<std::string_view, 8> kProductSuffixes{"zs10000", "zs6480", "zs3280", "zs1980",
                                                           "zs980",   "zs300",  "zs60",   "yk"};
constexpr std::string_view kShopSceneKey = "shopScene";

void payTip(App& app, std::size_t text)
{
    showTips(app, nullptr, app.state<data::TranslateTable>().text("appPay", text));
}

bool shopIsRunning(App& app)
{
    // A null running scene counts as not the shop, even if the scene table gave null for the shop
    // too.
    const host::ScenePtr running = app.director().runningScene();
    return running && app.state<SceneTable>().scene(std::string(kShopSceneKey)) == running;
}

// Handler 100 of both slots.
template <class R>
void onVerdict(App& app, const ReplyOf<R>& reply)
{
    long long status = kVerdictFailed;
    if (const auto* verdict = std::get_if<ReceiptVerdict>(&reply)) {
        status = verdict->status;
    } else {
        const long long error = std::get<ErrorReply>(reply).errorCode;
        // An error code shares its numbers with the verdicts, so 0 and 12 must not pass as paid or
        // pending: an error reply with code 12 becomes 1, while one with code 5 stays 5.
        status = error == kVerdictPaid || error == kVerdictPending ? kVerdictFailed : error;
    }
    auto& state = app.state<StorePurchaseState>();
    const std::string order = state.currentOrder.value_or("");
    // The order is copied and cleared before the call, so an order that `BuyCallback` might start
    // is not wiped afterwards.
    state.currentOrder.reset();
    callEntry<BuyCallback>(app, order, status);
}

} // namespace

std::optional<std::string> iapProductId(int row)
{
    // The range is checked before the cast, since row 0 would wrap to a huge index. Row 1 gives
    // the prefix with "zs10000", row 8 the prefix with "yk".
    if (row < 1 || row > static_cast<int>(kProductSuffixes.size())) {
        return std::nullopt;
    }
    return std::string(kProductIdPrefix) + std::string(kProductSuffixes[static_cast<std::size_t>(row - 1)]);
}

Form ReceiptCheckForm::form() const
{
    // The receipt and the order are the store's and the server's texts: the builder escapes them.
    Form f;
    f.add("platformUserId", platformUserId);
    f.add("billNo", billNo);
    f.add("isSandbox", std::to_string(isSandbox));
    f.add("receipt", receipt);
    return f;
}

long long receiptVerdict(const nlohmann::json& result)
{
    return data::detail::wholeNumberOf(result).value_or(kVerdictFailed);
}

void iapRequestProducts(App& app, int row, const std::string& billNo)
{
    app.state<StorePurchaseState>().currentOrder = billNo;
    const auto product = iapProductId(row);
    // Leaves before the mask goes up: with no request made, no store call-back would come to lift
    // it.
    if (!product) {
        warning(app, "iapRequestProducts: no product for recharge row " + std::to_string(row));
        return;
    }
    app.native().store().requestProducts(*product);
    connectionMask(app, true);
}

void onRequestProductsFinish(App& app, bool productsPresent)
{
    if (productsPresent) {
        // Outside the shop the mask stays up here, and `iapSuc` or `iapFailed` lifts it later.
        if (shopIsRunning(app)) {
            delConnectionMask(app);
        }
        payTip(app, 8);
    } else {
        payTip(app, 4);
        delConnectionMask(app);
    }
}

void onRequestProductsError(App& app)
{
    payTip(app, 7);
    delConnectionMask(app);
}

void iapDoing(App& app)
{
    payTip(app, 1);
}

void iapRemove(App& app)
{
    payTip(app, 5);
}

void iapReceiptSuc(App& app)
{
    payTip(app, 6);
}

void iapFailed(App& app)
{
    payTip(app, 2);
    delConnectionMask(app);
}

void iapSuc(App& app, const std::string& receipt)
{
    delConnectionMask(app);
    payTip(app, 3);
    ReceiptCheckForm fields;
    // Without a player record the user id stays empty and the receipt is still posted.
    if (const auto* store = app.findState<data::Win01bData>(); store != nullptr && store->playerInfo) {
        fields.platformUserId = store->playerInfo->platformUserId;
    }
    // The order is only read here; it stays in the state because `onVerdict` needs it when the
    // reply arrives.
    fields.billNo = app.state<StorePurchaseState>().currentOrder.value_or("");
    fields.isSandbox = data::readInteger(app.settings(), data::kIsSandbox);
    fields.receipt = receipt;
    // The request type fixes which handler slot gets the reply, so the scene is looked up now, at
    // sending time.
    if (shopIsRunning(app)) {
        send(app, ShopReceiptCheck{fields}, {.bPost = true});
    } else {
        send(app, ReceiptCheck{fields}, {.bPost = true});
    }
}

void storePurchaseModule(App& app)
{
    // The state must exist before any entry, handler or call-back below can run, as they all lead
    // to code that reads it.
    app.makeState<StorePurchaseState>();
    // The lambdas keep this bare pointer, so the App must outlive the entries, handlers and
    // call-backs that hold them.
    App* a = &app;
    app.entries().define<IapRequestProducts>(
        [a](int row, const std::string& billNo) { iapRequestProducts(*a, row, billNo); });
    auto& handlers = app.state<SceneFuc>();
    handlers.on<ShopReceiptCheck>([a](const ReplyOf<ShopReceiptCheck>& r) { onVerdict<ShopReceiptCheck>(*a, r); });
    handlers.on<ReceiptCheck>([a](const ReplyOf<ReceiptCheck>& r) { onVerdict<ReceiptCheck>(*a, r); });

    host::native::StoreCallbacks callbacks;
    callbacks.onRequestProductsFinish = [a](const std::optional<std::vector<std::string>>& products) {
        onRequestProductsFinish(*a, products.has_value());
    };
    callbacks.onRequestProductsError = [a] { onRequestProductsError(*a); };
    callbacks.iapDoing = [a] { iapDoing(*a); };
    callbacks.iapSuc = [a](const std::string& receipt) { iapSuc(*a, receipt); };
    callbacks.iapFailed = [a] { iapFailed(*a); };
    callbacks.iapRemove = [a] { iapRemove(*a); };
    callbacks.iapReceiptSuc = [a] { iapReceiptSuc(*a); };
    app.native().store().setCallbacks(std::move(callbacks));
}

} // namespace app
