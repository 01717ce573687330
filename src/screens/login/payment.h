#pragma once
// A real-money purchase in three legs: the order (1008), the store's or the channel's payment,
// and the confirmation (1010) that credits the player. A paid order is kept by id in the settings
// until its confirmation is answered, and confirmed again until then.

#include <string>
#include <string_view>
#include <vector>

#include "app/request.h"
#include "data/player_store.h"
#include "host/engine/scheduler.h"
#include "screens/login/login_entries.h"

namespace app {

class App;

inline constexpr int kPaidStatus = 0;
inline constexpr int kNotFinalStatus = 12;
inline constexpr double kConfirmRetrySeconds = 10;
// The store products of recharge rows 1 to 8 are the store purchase bridge's (`iapProductId`).

// The values of the last `buyAsyn`.
struct PendingPurchase {
    std::string productId;
    std::string price;
    long long amount = 0;
    long long bonus = 0;
    long long rechargeCode = 0;
};

struct PaymentState {
    std::optional<PendingPurchase> purchase;
    std::optional<std::string> billNo; // the pending order (1008's reference); no other order's result counts
    std::optional<host::TimerId> confirmRetry;
};

struct PayOrderReply {
    static constexpr std::string_view kJsonName = "payOrder";
    std::string canalExpenseInfo; // the order reference
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("canalExpenseInfo");
        v("canalExpenseInfo", s.canalExpenseInfo);
    }
};
struct PayOrder {
    static constexpr RequestCode code{1, 8};
    using Reply = PayOrderReply;
    long long rechargeCode = 0;
    GameCall call() const;
};
// The confirmation's own field: its presence tells the charge went through.
struct PayConfirmFields {
    static constexpr std::string_view kJsonName = "payConfirm";
    std::optional<data::Unread> canalPayConfirmInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("canalPayConfirmInfo", s.canalPayConfirmInfo);
    }
};
struct PayConfirm {
    static constexpr RequestCode code{1, 10};
    using Reply = data::WithStore<PayConfirmFields>;
    std::string orderId;
    GameCall call() const;
};

// Starts a payment: the order request and the remembered purchase.
bool buyAsyn(App& app, const std::string& productId, const std::string& price, long long amount, long long bonus,
             long long rechargeCode);
// The payment's result: 0 paid, 12 not final yet, anything else failed.
bool buyCallback(App& app, const std::string& orderId, long long status);

// After a role login: confirms the paid orders an earlier run could not.
void confirmPendingOrders(App& app);

// The paid orders not yet confirmed.
std::vector<std::string> pendingPayOrders(App& app);

// The handlers and callbacks of this part; run by the module body.
void paymentModule(App& app);

} // namespace app
