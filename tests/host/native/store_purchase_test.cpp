/*
 * Runs a LocalStorePurchase on a fake clock and checks which callbacks it delivers, in what order
 * and with what receipt text. A test sets the callbacks and, where it matters, the outcome, asks
 * for a product and then calls poll(). StoreRecorder turns callbacks into lines of text, so a
 * whole purchase can be compared as a list of strings.
 */
#include "host/native/store_purchase.h"

#include <gtest/gtest.h>

#include "host/native/wall_clock.h"

namespace host::native {
namespace {

// The receipt test spells this value out and counts its 13 digits, so a change here must be
// repeated there.
constexpr std::int64_t kNow = 1700000000000;

struct StoreRecorder {
    std::vector<std::string> events;
    std::vector<std::string> receipts;

    // The lambdas hold this recorder's address, so it must stay in place for as long as poll() may
    // fire them.
    StoreCallbacks callbacks()
    {
        StoreCallbacks c;
        // Only the first product is recorded. An empty list gives "products " with no name, while
        // nullopt gives "no products".
        c.onRequestProductsFinish = [this](const std::optional<std::vector<std::string>>& products) {
            events.push_back(products ? "products " + (products->empty() ? std::string() : products->front())
                                      : "no products");
        };
        c.onRequestProductsError = [this] { events.emplace_back("request error"); };
        c.iapDoing = [this] { events.emplace_back("doing"); };
        c.iapSuc = [this](const std::string& receipt) {
            events.emplace_back("paid");
            receipts.push_back(receipt);
        };
        c.iapFailed = [this] { events.emplace_back("failed"); };
        c.iapRemove = [this] { events.emplace_back("removed"); };
        c.iapReceiptSuc = [this] { events.emplace_back("receipt accepted"); };
        return c;
    }
};

// The limit of 20 polls keeps a store that stays busy from hanging the test; the caller's own
// checks then fail.
void pollUntilIdle(LocalStorePurchase& store)
{
    for (int i = 0; i < 20 && store.busy(); ++i) {
        store.poll();
    }
}

TEST(StorePurchase, OutcomesDeliverTheirCallbacksOnePerPoll)
{
    const std::string product = "com.vekt.tqbrk.ft.yk";
    struct Case {
        PurchaseOutcome outcome;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {PurchaseOutcome::purchased, {"products " + product, "doing", "paid", "receipt accepted"}},
        {PurchaseOutcome::failed, {"products " + product, "doing", "failed"}},
        {PurchaseOutcome::cancelled, {"products " + product, "doing", "removed"}},
        {PurchaseOutcome::noProduct, {"no products"}},
        {PurchaseOutcome::requestError, {"request error"}},
    };
    for (const Case& c : cases) {
        // The last event differs from case to case, so it is enough to name the failing one.
        SCOPED_TRACE(c.events.back());
        FakeWallClock clock(kNow);
        LocalStorePurchase store(clock);
        StoreRecorder recorder;
        store.setCallbacks(recorder.callbacks());
        store.setOutcome(c.outcome);
        store.requestProducts(product);
        EXPECT_TRUE(recorder.events.empty()) << "answers come from poll()";
        // Exactly one event per poll: a purchase needs four polls, a request error just one.
        for (std::size_t step = 1; step <= c.events.size(); ++step) {
            store.poll();
            EXPECT_EQ(recorder.events.size(), step);
        }
        EXPECT_FALSE(store.busy());
        // One poll beyond the last event must add nothing.
        store.poll();
        EXPECT_EQ(recorder.events, c.events);
        EXPECT_EQ(store.requests(), std::vector<std::string>{product});
    }
}

TEST(StorePurchase, ReceiptsNameProductAndTimeAndAreUnique)
{
    FakeWallClock clock(kNow);
    LocalStorePurchase store(clock);
    StoreRecorder recorder;
    store.setCallbacks(recorder.callbacks());
    // No outcome is set, so this relies on a new store completing purchases.
    store.requestProducts("com.vekt.tqbrk.ft.zs60");
    store.requestProducts("com.vekt.tqbrk.ft.zs60"); // waits for the first to finish
    pollUntilIdle(store);

    ASSERT_EQ(recorder.receipts.size(), 2u);
    EXPECT_EQ(recorder.events.size(), 8u);
    // Product and clock reading are the same for both, so the difference must come from the 32
    // characters after the prefix.
    EXPECT_NE(recorder.receipts[0], recorder.receipts[1]);
    for (const std::string& receipt : recorder.receipts) {
        EXPECT_TRUE(receipt.starts_with("LR1-")) << receipt;
        EXPECT_TRUE(receipt.ends_with("-1700000000000-com.vekt.tqbrk.ft.zs60")) << receipt;
        // Prefix 4, unique part 32, dash, 13 digits of time, dash, 22 characters of product: 73 in
        // all.
        EXPECT_EQ(receipt.size(), 4 + 32 + 1 + 13 + 1 + 22);
        EXPECT_EQ(receipt.find_first_of("&=+ \"'"), std::string::npos) << "safe in a form body";
    }
    EXPECT_EQ(store.receipts(), recorder.receipts);
}

TEST(StorePurchase, OddProductIdsArePercentEncodedInTheReceipt)
{
    FakeWallClock clock(kNow);
    LocalStorePurchase store(clock);
    StoreRecorder recorder;
    store.setCallbacks(recorder.callbacks());
    // The dash is encoded too, as %2D, so the product part holds none that could pass for the
    // separator before it.
    store.requestProducts("a&b=c-d");
    pollUntilIdle(store);
    ASSERT_EQ(recorder.receipts.size(), 1u);
    EXPECT_TRUE(recorder.receipts[0].ends_with("-a%26b%3Dc%2Dd")) << recorder.receipts[0];
}

TEST(StorePurchase, CallbackMayAskForAnotherProduct)
{
    FakeWallClock clock(kNow);
    LocalStorePurchase store(clock);
    StoreRecorder recorder;
    StoreCallbacks callbacks = recorder.callbacks();
    callbacks.iapFailed = [&] {
        recorder.events.emplace_back("failed");
        // Without this switch the retry would fail as well and ask again, until the poll limit
        // ended the loop.
        store.setOutcome(PurchaseOutcome::purchased);
        store.requestProducts("retry");
    };
    store.setCallbacks(callbacks);
    store.setOutcome(PurchaseOutcome::failed);
    store.requestProducts("first");
    // The store must count as busy again once the callback has asked, or polling would stop after
    // the third of the seven events.
    pollUntilIdle(store);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"products first", "doing", "failed", "products retry", "doing",
                                                         "paid", "receipt accepted"}));
}

} // namespace
} // namespace host::native
