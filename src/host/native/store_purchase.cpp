/*
 * Plays out purchases as a queue of closures: requestProducts() appends the steps its outcome
 * calls for, and each poll() runs the one at the front. All requests share that queue, so
 * purchases end in the order they were asked for. The steps capture this, so the object must stay
 * in place while any are queued.
 */
#include "host/native/store_purchase.h"

#include <cstdio>

#include <spdlog/spdlog.h>

#include "host/native/wall_clock.h"

namespace host::native {

namespace {

// Encodes '-' as well, so that a product id cannot add a separator to the receipt: "a-b" becomes
// "a%2Db".
std::string percentEncode(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        // Unsigned, so that a byte such as 0xE9 prints as "%E9" and not as a sign-extended int,
        // which would not fit buf.
        const auto u = static_cast<unsigned char>(c);
        const bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                                u == '.' || u == '_' || u == '~';
        if (unreserved) {
            out.push_back(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", u);
            out += buf;
        }
    }
    return out;
}

} // namespace

LocalStorePurchase::LocalStorePurchase(const WallClock& clock) : clock_(clock), random_(std::random_device{}()) {}

std::string LocalStorePurchase::makeReceipt(const std::string& productId)
{
    // The sequence number keeps two receipts of one run apart even with an unlucky draw.
    char id[33];
    // Sixteen digits from the random draw, then sixteen from the sequence, which starts at 1; with
    // the terminator they fill id exactly.
    std::snprintf(id, sizeof id, "%016llx%016llx", static_cast<unsigned long long>(random_()),
                  static_cast<unsigned long long>(++sequence_));
    return "LR1-" + std::string(id) + "-" + std::to_string(clock_.nowMilliseconds()) + "-" + percentEncode(productId);
}

void LocalStorePurchase::requestProducts(const std::string& productId)
{
    requests_.push_back(productId);
    spdlog::info("store product request {}", productId);
    const PurchaseOutcome outcome = outcome_;
    if (outcome == PurchaseOutcome::requestError) {
        steps_.push_back([this] {
            // Looked up when the step runs, so callbacks set after the request still count. The
            // copy keeps the function alive if it calls setCallbacks() itself.
            if (auto fn = callbacks_.onRequestProductsError) {
                fn();
            }
        });
        return;
    }
    if (outcome == PurchaseOutcome::noProduct) {
        steps_.push_back([this] {
            if (auto fn = callbacks_.onRequestProductsFinish) {
                fn(std::nullopt);
            }
        });
        return;
    }
    steps_.push_back([this, productId] {
        if (auto fn = callbacks_.onRequestProductsFinish) {
            fn(std::vector<std::string>{productId});
        }
    });
    steps_.push_back([this] {
        if (auto fn = callbacks_.iapDoing) {
            fn();
        }
    });
    switch (outcome) {
    case PurchaseOutcome::purchased:
        steps_.push_back([this, productId] {
            // Made when the step runs, so the receipt carries the time of payment, not of the
            // request.
            const std::string receipt = makeReceipt(productId);
            receipts_.push_back(receipt);
            if (auto fn = callbacks_.iapSuc) {
                fn(receipt);
            }
        });
        steps_.push_back([this] {
            if (auto fn = callbacks_.iapReceiptSuc) {
                fn();
            }
        });
        break;
    case PurchaseOutcome::failed:
        steps_.push_back([this] {
            if (auto fn = callbacks_.iapFailed) {
                fn();
            }
        });
        break;
    case PurchaseOutcome::cancelled:
        steps_.push_back([this] {
            if (auto fn = callbacks_.iapRemove) {
                fn();
            }
        });
        break;
    case PurchaseOutcome::noProduct:
    case PurchaseOutcome::requestError:
        break;
    }
}

void LocalStorePurchase::poll()
{
    if (steps_.empty()) {
        return;
    }
    // Taken off before it runs: the step's callback may ask for another product.
    const std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    step();
}

} // namespace host::native
