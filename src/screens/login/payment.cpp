/*
 * Takes a recharge from order to confirmation. buyAsyn remembers the purchase and requests an
 * order, onPayOrder records the order number and passes the purchase to the store or the channel,
 * and buyCallback receives the payment result. A paid recharge joins a list kept in the settings,
 * whose oldest entry is confirmed repeatedly until onPayConfirm strikes it off and moves to the
 * next. Because the list is saved, confirmPendingOrders can resume orders from an earlier run.
 * PaymentState, ConfirmState and LoginGlobals::chargeCallbackType carry the flow from one callback
 * to the next.
 */
#include "screens/login/payment.h"

#include <algorithm>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/error_hook.h"
#include "app/http_request.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/session.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "data/settings_keys.h"
#include "data/translate.h"
#include "data/win01b_data_utils.h"
#include "host/engine/director.h"
#include "host/native/analytics.h"
#include "host/native/channel_bridge.h"
#include "host/native/native_services.h"
#include "host/native/store_purchase.h"
#include "host/store/protected_store.h"
#include "host/store/settings_store.h"
#include "host/util/json_parse.h"
#include "app/store_purchase_bridge.h"
#include "screens/login/login_entries.h"
#include "screens/login/login_screen.h"

namespace app {

namespace {

// Confirmations sent again per run for an order the game server has not answered.
constexpr int kConfirmRetriesPerRun = 6;

struct ConfirmState {
    std::optional<std::string> confirming; // the order whose confirmation is in flight
    // Shared by all orders confirmed in a row: moving on to the next order does not reset it, but
    // a newly paid order or confirmPendingOrders does.
    int retries = 0;
};

// Replaces the whole saved list with a JSON array of strings, the form pendingPayOrders reads
// back.
void writePendingOrders(App& app, const std::vector<std::string>& orders)
{
    app.settings().setString(data::kPendingPayOrders.key, nlohmann::json(orders).dump());
}

void stopConfirmRetry(App& app)
{
    auto& state = app.state<PaymentState>();
    if (state.confirmRetry) {
        app.director().scheduler().unschedule(*state.confirmRetry);
        state.confirmRetry.reset();
    }
}

void sendConfirmation(App& app, const std::string& orderId)
{
    // Noted before sending, because onPayConfirm takes the order number from here and not from the
    // reply.
    app.state<ConfirmState>().confirming = orderId;
    app.state<Win01bData>().orderId = orderId;
    send(app, PayConfirm{orderId}, {.silent = true});
}

// Confirms the oldest pending order now and again every 10 s until answered, a few times a run.
void confirmNext(App& app)
{
    // Ends the previous repeat first, so at most one timer is confirming orders.
    stopConfirmRetry(app);
    const auto orders = pendingPayOrders(app);
    // Without a player key nothing is sent. The orders stay saved and can be confirmed by a later
    // call.
    if (orders.empty() || app.state<Session>().playerKey.empty()) {
        return;
    }
    sendConfirmation(app, orders.front());
    App* a = &app;
    app.state<PaymentState>().confirmRetry = app.director().scheduler().schedule(
        [a](double) {
            auto& confirm = a->state<ConfirmState>();
            // Read again on each tick, since the list may have changed since the timer was set.
            const auto orders = pendingPayOrders(*a);
            // From a count of 0, ticks 1 to 6 send again and tick 7 stops the timer, which makes
            // seven sends with the first one. The order itself stays in the saved list.
            if (orders.empty() || ++confirm.retries > kConfirmRetriesPerRun) {
                stopConfirmRetry(*a);
                return;
            }
            sendConfirmation(*a, orders.front());
        },
        kConfirmRetrySeconds, host::kRepeatForever, kConfirmRetrySeconds);
}

void onPayOrder(App& app, const PayOrderReply& order)
{
    auto& state = app.state<PaymentState>();
    if (!state.purchase) {
        warning(app, "reply 1008: no purchase was started");
        return;
    }
    const auto& purchase = *state.purchase;
    // Only this order's payment result may credit anything.
    state.billNo = order.canalExpenseInfo;
    // The displayed amount includes the bonus: an amount of 60 with a bonus of 6 gives "66"
    // followed by the text.
    const std::string amountText = std::to_string(purchase.amount + purchase.bonus) + loginText(app, 13);
    auto& channel = app.native().channel();
    if (channel.PType() == 1) {
        const auto& globals = app.state<LoginGlobals>();
        // A month card is always row 8; any other purchase uses the row last acted on in the shop,
        // which may be unset.
        const auto row = globals.chargeCallbackType == 2 ? std::optional<long long>(8) : app.state<Gui31Data>().Index;
        if (!row || *row < 1 || *row > 8) {
            app.debug().echo("reply 1008: no recharge row to buy");
            return;
        }
        // The store purchase bridge does the rest: the store, the receipt check and buyCallback.
        app.modules().exec("storePurchase");
        iapRequestProducts(app, static_cast<int>(*row), order.canalExpenseInfo);
        return;
    }
    const auto saved = data::getAccountPsw(app.secrets());
    const long long type = channel.PType();
    host::native::ChannelPurchase buy;
    buy.productId = purchase.productId;
    buy.amountText = amountText;
    buy.price = purchase.price;
    buy.amount = std::to_string(purchase.amount);
    buy.bonus = std::to_string(purchase.bonus);
    buy.orderReference = order.canalExpenseInfo;
    buy.rechargeCode = std::to_string(purchase.rechargeCode);
    buy.serverId = data::readText(app.settings(), data::kServerId1);
    buy.accessToken = data::readSecret(app.secrets(), data::kAccessToken).value_or("");
    // A channel login's "Password" is its platform user id; an own account's password stays here.
    buy.password = type >= 2 && type <= 200 ? saved.password : std::string();
    buy.accountName = saved.accountName;
    channel.PBuyAsyn(buy);
}

void onPayConfirm(App& app, const PayConfirm::Reply& result)
{
    stopConfirmRetry(app);
    auto& confirm = app.state<ConfirmState>();
    // When no confirmation is noted as in flight, the order number last sent or paid is used.
    const std::string orderId = confirm.confirming.value_or(app.state<Win01bData>().orderId);
    confirm.confirming.reset();
    auto orders = pendingPayOrders(app);
    orders.erase(std::remove(orders.begin(), orders.end(), orderId), orders.end());
    // Saved before confirmNext, which reads the list from the settings again and would otherwise
    // pick the same order. The order leaves the list whether or not canalPayConfirmInfo is
    // present; that field just decides if analytics is told of a success.
    writePendingOrders(app, orders);
    if (result.fields.canalPayConfirmInfo) {
        app.native().analytics().onChargeSuccess(app.state<Win01bData>().orderId);
    }
    updateDataCache(app, result.update);
    // The top bar's player panel is redrawn by the home screen's own refresh once it is built.
    app.debug().echo("reply 1010: the player panel is refreshed by the home screen");
    if (!orders.empty()) {
        confirmNext(app);
    }
}

} // namespace

GameCall PayOrder::call() const
{
    return GameCall::of("Canal", "payOrder", Params().number("code", rechargeCode));
}

GameCall PayConfirm::call() const
{
    return GameCall::of("Canal", "payConfirm", Params().text("orderId", orderId));
}

// Gives the orders oldest first. Text that cannot be parsed or is not an array gives an empty
// list, and entries that are not strings are skipped: ["A1", 7, "B2"] gives A1 and B2.
std::vector<std::string> pendingPayOrders(App& app)
{
    const auto text = data::readText(app.settings(), data::kPendingPayOrders);
    nlohmann::json parsed;
    std::vector<std::string> out;
    if (host::parseJsonLimited(text, parsed) || !parsed.is_array()) {
        return out;
    }
    for (const auto& id : parsed) {
        if (id.is_string()) {
            out.push_back(id.get<std::string>());
        }
    }
    return out;
}

bool buyAsyn(App& app, const std::string& productId, const std::string& price, long long amount, long long bonus,
             long long rechargeCode)
{
    auto& state = app.state<PaymentState>();
    // A new order: an older order's late result no longer counts, before and after this one's 1008 reply.
    state.billNo.reset();
    state.purchase = PendingPurchase{productId, price, amount, bonus, rechargeCode};
    send(app, PayOrder{rechargeCode});
    // True says that the order request was sent, not that anything was paid.
    return true;
}

bool buyCallback(App& app, const std::string& orderId, long long status)
{
    auto& globals = app.state<LoginGlobals>();
    const auto& pendingOrder = app.state<PaymentState>().billNo;
    // An empty billNo differs from every order number, so a recharge result that arrives before
    // the 1008 reply is ignored too.
    if (globals.chargeCallbackType == 1 && pendingOrder != orderId) {
        app.debug().echo("payment result for " + orderId + ", not the pending order: ignored");
        return true;
    }
    if (status == kPaidStatus) {
        if (globals.chargeCallbackType == 1) {
            // Cleared first, so a repeated paid result for the same purchase finds type 0 and
            // matches neither branch.
            globals.chargeCallbackType = 0;
            auto orders = pendingPayOrders(app);
            // Keeps an order from being listed twice if its result is reported again.
            if (std::find(orders.begin(), orders.end(), orderId) == orders.end()) {
                orders.push_back(orderId);
                // Saved before the confirmation is sent, so a paid order is still known if the run
                // ends before the answer.
                writePendingOrders(app, orders);
            }
            app.state<Win01bData>().orderId = orderId;
            app.state<ConfirmState>().retries = 0;
            confirmNext(app);
        } else if (globals.chargeCallbackType == 2) {
            globals.chargeCallbackType = 0;
            app.modules().exec(std::string(BuyAsynMonthEndCallback::module));
            callEntry<BuyAsynMonthEndCallback>(app);
        }
    } else if (status != kNotFinalStatus) {
        globals.chargeCallbackType = 0;
        app.debug().echo("payment failed with status " + std::to_string(status));
    }
    return true;
}

void confirmPendingOrders(App& app)
{
    // Gives the saved orders a full set of retries again.
    app.state<ConfirmState>().retries = 0;
    confirmNext(app);
}

void paymentModule(App& app)
{
    app.makeState<PaymentState>();
    app.makeState<ConfirmState>();
    App* a = &app;
    auto& fuc = app.state<SceneFuc>();
    fuc.on<PayOrder>([a](const PayOrderReply& order) { onPayOrder(*a, order); });
    fuc.on<PayConfirm>([a](const PayConfirm::Reply& result) { onPayConfirm(*a, result); });
    // The entry passes numbers, while buyAsyn takes the product id and price as text: an id of 3
    // becomes "3".
    app.entries().define<BuyAsynEntry>(
        [a](long long id, long long cost, long long normal, long long bonus, long long code) {
            buyAsyn(*a, std::to_string(id), std::to_string(cost), normal, bonus, code);
        });
    // The store purchase bridge reports a receipt's verdict here.
    app.entries().define<BuyCallback>(
        [a](const std::string& orderId, long long status) { buyCallback(*a, orderId, status); });
}

} // namespace app
