#pragma once
// The store purchase bridge (module `storePurchase`): the app store's purchase of a recharge row
// for the game's own channel (channel type 1). The product is asked for through the host's store
// bridge, the store's progress shows as tips, its receipt is posted to the platform server's
// receipt check, and the verdict goes to `buyCallback` of the login module.
//
// A verdict is a payment only when the check says so: a reply without a readable `result`, and
// an error reply to either code, reach `buyCallback` as a failure.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "data/value.h"

namespace app {

class App;

inline constexpr std::string_view kProductIdPrefix = "com.vekt.tqbrk.ft.";
// The status `buyCallback` gets for a verdict that cannot be read (any status but 0 and 12 is a
// failure).
inline constexpr long long kVerdictFailed = 1;
inline constexpr long long kVerdictPaid = 0;
inline constexpr long long kVerdictPending = 12;

// The product id of a recharge row (1 to 8; 8 is the month card); nothing for another row.
std::optional<std::string> iapProductId(int row);

// The receipt check. Code 23100 while the shop screen runs (its handler 100), else 1100 (the
// loading scene's); both handlers are the same function.
struct ReceiptCheckForm {
    std::string platformUserId;
    std::string billNo;
    long long isSandbox = 1;
    std::string receipt;
    Form form() const;
};
// The verdict a reply's `result` gives: its whole number (a number or numeric text), else a
// failure.
long long receiptVerdict(const nlohmann::json& result);
// The receipt check's reply: the verdict. Whatever `result` holds reads as one.
struct ReceiptVerdict {
    long long status = 0;
    static data::Result<ReceiptVerdict> fromJsonValue(const nlohmann::json& result, const std::string& /*path*/)
    {
        return ReceiptVerdict{receiptVerdict(result)};
    }
};
struct ShopReceiptCheck {
    static constexpr RequestCode code{23, 100};
    using Reply = ReceiptVerdict;
    ReceiptCheckForm fields;
    PlatformCall call() const { return {"AsPayCallBack", fields.form()}; }
};
struct ReceiptCheck {
    static constexpr RequestCode code{1, 100};
    using Reply = ReceiptVerdict;
    ReceiptCheckForm fields;
    PlatformCall call() const { return {"AsPayCallBack", fields.form()}; }
};

struct StorePurchaseState {
    std::optional<std::string> currentOrder; // the order of the purchase in progress
};

// `iapRequestProducts` (row, billNo): keeps the order, asks the store for the row's product and
// covers the screen with the mask without its timer.
struct IapRequestProducts {
    static constexpr std::string_view name = "iapRequestProducts";
    static constexpr std::string_view module = "storePurchase";
    using Signature = void(int row, const std::string& billNo);
};
void iapRequestProducts(App& app, int row, const std::string& billNo);

// `buyCallback` (orderId, status) of the login module: 0 paid, 12 pending, any other failed.
struct BuyCallback {
    static constexpr std::string_view name = "buyCallback";
    static constexpr std::string_view module = "win01b";
    using Signature = void(const std::string& orderId, long long status);
};

// The store's call-backs (the bridge calls them by these names).
void onRequestProductsFinish(App& app, bool productsPresent);
void onRequestProductsError(App& app);
void iapDoing(App& app);
void iapSuc(App& app, const std::string& receipt);
void iapFailed(App& app);
void iapRemove(App& app);
void iapReceiptSuc(App& app);

void storePurchaseModule(App& app);

} // namespace app
