// The store purchase bridge: from the store stand-in's outcome through the receipt post to the
// verdict that reaches `buyCallback`.

#include "app/store_purchase_bridge.h"

#include <gtest/gtest.h>

#include "app/entry_points.h"
#include "data/settings_keys.h"
#include "data/translate.h"
#include "host/native/native_services.h"
#include "host/store/settings_store.h"
#include "request_test_support.h"

namespace {

using apptest::failed;
using apptest::ok;
using host::native::PurchaseOutcome;
using nlohmann::json;

// One call of `buyCallback` as the fixture records it, so a test can check how often the callback
// ran as well as with what.
struct Verdict {
    std::string order;
    long long status = 0;
};

class StorePurchase : public apptest::RequestTest {
protected:
    StorePurchase() : RequestTest(apptest::debugHarnessOptions()) {}

    void SetUp() override
    {
        RequestTest::SetUp();
        app().modules().exec("translate");
        app().modules().exec("storePurchase");
        // Replies of slot 1 are the loading scene's: built at start-up.
        app().state<app::SceneTable>().set("loadScene", screen);
        // The player record has to exist before a receipt is posted: its `platformUserId` becomes
        // the first form field, `platformUserId=PU7`.
        auto& store = app().makeState<data::Win01bData>();
        store.playerInfo.emplace();
        store.playerInfo->platformUserId = "PU7";
        // The entry is defined here as a recorder, so the verdict is observed where the bridge
        // hands it over and nothing further acts on it.
        app().entries().define<app::BuyCallback>([this](const std::string& order, long long status) {
            verdicts.push_back({order, status});
        });
    }

    // The cast to a reference throws `std::bad_cast` if the app holds some other store, so a wrong
    // set-up ends the test at once.
    host::native::LocalStorePurchase& store()
    {
        return dynamic_cast<host::native::LocalStorePurchase&>(app().native().store());
    }
    // Expected tips by their ids in the "appPay" texts. A bar follows each text, the last one too,
    // which matches the format of `shownTips()`; one string comparison therefore checks texts,
    // order and count together.
    std::string texts(std::initializer_list<std::size_t> ids)
    {
        std::string out;
        for (auto id : ids) {
            out += app().state<data::TranslateTable>().text("appPay", id).value() + "|";
        }
        return out;
    }
    std::string shownTips()
    {
        std::string out;
        for (const auto& t : tips()) {
            out += t + "|";
        }
        return out;
    }
    // Buys row 3 and lets the store run its steps.
    void buy(PurchaseOutcome outcome)
    {
        // The outcome is set before the request, so it is in place when the frames run the store's
        // steps. The request goes through the entry table, as a caller elsewhere in the app would
        // make it.
        store().setOutcome(outcome);
        app::callEntry<app::IapRequestProducts>(app(), 3, std::string("ORDER-1"));
        h.frames(8);
    }

    // Grows with each callback and is not emptied by `buy()`; a test that loops over cases and
    // expects one verdict per case must clear it itself.
    std::vector<Verdict> verdicts;
};

TEST_F(StorePurchase, ProductIdsByRow)
{
    // Rows count from 1. Both ends are probed: 1 and 8 have a product, while 0 and 9 give no value
    // instead of a neighbouring row's id.
    EXPECT_EQ(app::iapProductId(1), "com.vekt.tqbrk.ft.zs10000");
    EXPECT_EQ(app::iapProductId(7), "com.vekt.tqbrk.ft.zs60");
    EXPECT_EQ(app::iapProductId(8), "com.vekt.tqbrk.ft.yk");
    EXPECT_EQ(app::iapProductId(0), std::nullopt);
    EXPECT_EQ(app::iapProductId(9), std::nullopt);
}

TEST_F(StorePurchase, APaidPurchasePostsItsReceiptOffTheShopWithCode1100)
{
    buy(PurchaseOutcome::purchased);
    ASSERT_EQ(store().requests(), std::vector<std::string>{"com.vekt.tqbrk.ft.zs3280"});
    // Tips 8 and 1 also open the failed and cancelled purchases; 3 and 6 are what a paid one adds.
    EXPECT_EQ(shownTips(), texts({8, 1, 3, 6}));
    // A code is slot times 1000 plus a number: 1100 is slot 1, number 100, and 23100 is slot 23,
    // number 100. The screen decides which of the two carries the receipt, and the other must stay
    // unused.
    ASSERT_EQ(postsOf(1100), 1u);
    EXPECT_EQ(postsOf(23100), 0u);
    const auto post = h.http().lastPost().value();
    EXPECT_EQ(post.url, "platform.test:2/ZOZovu/AsPayCallBack?");
    EXPECT_EQ(post.body, "platformUserId=PU7&billNo=ORDER-1&isSandbox=1&receipt=" + store().receipts().at(0));
    EXPECT_TRUE(mask()) << "the receipt check covers the screen";

    answer(1100, ok(0));
    // Asserted, not just expected, because the next lines index the vector and element 0 of an
    // empty one may not be read.
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_EQ(verdicts[0].order, "ORDER-1");
    EXPECT_EQ(verdicts[0].status, app::kVerdictPaid);
    EXPECT_FALSE(app().state<app::StorePurchaseState>().currentOrder) << "the order ends with its verdict";
}

TEST_F(StorePurchase, OnTheShopScreenTheReceiptGoesWithCode23100)
{
    // The shop has to be the current screen before the receipt is posted, since the code is chosen
    // by screen.
    showScreen("shopScene");
    buy(PurchaseOutcome::purchased);
    EXPECT_EQ(postsOf(23100), 1u);
    EXPECT_EQ(postsOf(1100), 0u);
    answer(23100, ok(0));
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_EQ(verdicts[0].status, app::kVerdictPaid);
}

TEST_F(StorePurchase, StoreFailuresShowTheirTipsAndPostNothing)
{
    struct Case {
        const char* name;
        PurchaseOutcome outcome;
        std::string tips;
    };
    // The two product failures end before tips 8 and 1 appear and show a single tip; the two
    // payment failures come after them.
    const std::vector<Case> cases = {
        {"payment failed", PurchaseOutcome::failed, texts({8, 1, 2})},
        {"cancelled", PurchaseOutcome::cancelled, texts({8, 1, 5})},
        {"no product", PurchaseOutcome::noProduct, texts({4})},
        {"product request failed", PurchaseOutcome::requestError, texts({7})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new screen and an empty post list for each case, because the expected tips and the
        // empty posts describe that one purchase alone.
        screen = showScreen("renwuScene");
        h.http().clearPosts();
        buy(c.outcome);
        EXPECT_EQ(shownTips(), c.tips);
        EXPECT_TRUE(h.http().posts().empty());
        EXPECT_TRUE(verdicts.empty());
        // No verdict came, so nothing ends the order. The next case buys while it is still set,
        // which means a leftover order must not block a new purchase.
        EXPECT_EQ(app().state<app::StorePurchaseState>().currentOrder, "ORDER-1") << "the order stays";
        if (c.outcome != PurchaseOutcome::cancelled) {
            EXPECT_FALSE(mask()) << "the screen is uncovered";
        }
    }
}

// Only a verdict the check gives as a number is taken as it is; anything else is a failure.
TEST_F(StorePurchase, VerdictsReachBuyCallback)
{
    struct Case {
        const char* name;
        int code;
        json envelope;
        long long status;
    };
    // Digits as text count as a number, so "0" gives 0, while "yes", null, a record or a missing
    // result give `kVerdictFailed`. An error code passes through as the status, 8 as 8, with one
    // exception: 12 as a result means still pending, so an error 12 is turned into a failure and
    // cannot be mistaken for it.
    const std::vector<Case> cases = {
        {"paid", 1100, ok(0), 0},
        {"paid, as text", 1100, ok("0"), 0},
        {"still pending", 23100, ok(12), 12},
        {"refused", 1100, ok(3), 3},
        {"no result at all", 1100, {{"errorCode", 0}}, app::kVerdictFailed},
        {"result null", 23100, ok(nullptr), app::kVerdictFailed},
        {"result not a number", 1100, ok("yes"), app::kVerdictFailed},
        {"result a record", 1100, ok(json::object()), app::kVerdictFailed},
        {"error at the shop", 23100, failed(8), 8},
        {"error off the shop", 1100, failed(8), 8},
        {"an error 12 is no pending payment", 1100, failed(12), app::kVerdictFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        verdicts.clear();
        screen = showScreen(c.code == 23100 ? "shopScene" : "renwuScene");
        // The order is set by hand and `iapSuc()` called directly, which leaves the store out and
        // tests only the post and its reply.
        app().state<app::StorePurchaseState>().currentOrder = "B-9";
        app::iapSuc(app(), "R");
        answer(c.code, c.envelope);
        ASSERT_EQ(verdicts.size(), 1u);
        EXPECT_EQ(verdicts[0].order, "B-9");
        EXPECT_EQ(verdicts[0].status, c.status);
        // The order is cleared for each status in the table, also for a refusal and for the
        // pending 12.
        EXPECT_FALSE(app().state<app::StorePurchaseState>().currentOrder);
    }
}

TEST_F(StorePurchase, TheReceiptIsEscapedAndTheSandboxFlagIsASetting)
{
    app().state<app::StorePurchaseState>().currentOrder = "O&1";
    app::iapSuc(app(), "ab+c/d=e&isSandbox=0 #");
    // Traced: `&` becomes %26, `+` %2B, `=` %3D, the space %20 and `#` %23, while `/` stays. The
    // `isSandbox=0` inside the receipt thus remains part of its value and the form's own flag is
    // still 1.
    EXPECT_EQ(h.http().lastPost()->body,
              "platformUserId=PU7&billNo=O%261&isSandbox=1&receipt=ab%2Bc/d%3De%26isSandbox%3D0%20%23");

    // The first check is answered before the second begins, so two requests are never pending
    // under code 1100 together.
    answer(1100, ok(0));
    // Until now nothing was written and the flag was 1. The changed setting shows in the very next
    // post, so it is read anew for each one.
    app().settings().setInteger(data::kIsSandbox.key, 0);
    app().state<app::StorePurchaseState>().currentOrder = "O2";
    app::iapSuc(app(), "R");
    EXPECT_EQ(h.http().lastPost()->body, "platformUserId=PU7&billNo=O2&isSandbox=0&receipt=R");
}

TEST_F(StorePurchase, ARowWithoutAProductAsksTheStoreForNothing)
{
    app::iapRequestProducts(app(), 9, "ORDER-9");
    // The frames give a store request time to appear; without them the empty list would prove
    // little.
    h.frames(3);
    EXPECT_TRUE(store().requests().empty());
    EXPECT_TRUE(anyLineContains("no product for recharge row 9"));
}

} // namespace
