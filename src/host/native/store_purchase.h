#pragma once
// The app store's purchase bridge: a product is asked for by id and the store answers through
// the callbacks below, one step per poll().

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "host/util/clock.h"

namespace host::native {

class WallClock;

struct StoreCallbacks {
    // The product answer: the products found, or nothing when the store returned none.
    std::function<void(const std::optional<std::vector<std::string>>& products)> onRequestProductsFinish;
    std::function<void()> onRequestProductsError;
    std::function<void()> iapDoing;                         // the store is taking the payment
    std::function<void(const std::string& receipt)> iapSuc; // paid: the receipt to be checked
    std::function<void()> iapFailed;                        // the payment failed
    std::function<void()> iapRemove;                        // the player cancelled it
    std::function<void()> iapReceiptSuc;                    // the store accepted its receipt
};

class StorePurchaseBridge : public host::Pollable {
public:
    virtual void setCallbacks(StoreCallbacks callbacks) = 0;
    virtual void requestProducts(const std::string& productId) = 0;
};

// How the local store ends a purchase.
enum class PurchaseOutcome {
    purchased,    // products, doing, iapSuc (receipt), iapReceiptSuc
    failed,       // products, doing, iapFailed
    cancelled,    // products, doing, iapRemove
    noProduct,    // onRequestProductsFinish without products
    requestError, // onRequestProductsError
};

// A local stand-in for the app store. Each poll() delivers the next step of the purchase in
// progress; a request made while one is in progress waits its turn. A receipt reads
// "LR1-<32 hex digits>-<epoch ms>-<product id>", every character URL-safe (the product id is
// percent-encoded), and is unique per purchase.
class LocalStorePurchase final : public StorePurchaseBridge {
public:
    explicit LocalStorePurchase(const WallClock& clock);

    void setCallbacks(StoreCallbacks callbacks) override { callbacks_ = std::move(callbacks); }
    void requestProducts(const std::string& productId) override;
    void poll() override;

    // The outcome of purchases asked for from now on (default: purchased).
    void setOutcome(PurchaseOutcome outcome) { outcome_ = outcome; }
    bool busy() const { return !steps_.empty(); }
    const std::vector<std::string>& requests() const { return requests_; }
    const std::vector<std::string>& receipts() const { return receipts_; }

private:
    std::string makeReceipt(const std::string& productId);

    const WallClock& clock_;
    StoreCallbacks callbacks_;
    PurchaseOutcome outcome_ = PurchaseOutcome::purchased;
    std::deque<std::function<void()>> steps_;
    std::vector<std::string> requests_;
    std::vector<std::string> receipts_;
    std::mt19937_64 random_;
    std::uint64_t sequence_ = 0;
};

} // namespace host::native
