// Payments against the dev server: the order, the channel's or the store's payment with its
// outcome (0 paid, 12 not final, anything else failed) and the confirmation.

#include "screens/login/payment.h"

#include <algorithm>

#include "app/entry_points.h"
#include "app/session.h"
#include "app/win01b_data.h"
#include "data/settings_keys.h"
#include "host/native/store_purchase.h"
#include "devserver/envelope.h"
#include "login_test_support.h"
#include "screens/login/game_start.h"

namespace {

class Payment : public logintest::LoginLoopbackTest {
protected:
    // A channel account logged in to its role (a new one: registered).
    void logInOnChannel(long long channelType = 2)
    {
        start(channelType);
        pressStart();
        ASSERT_TRUE(waitFor([this] { return sceneRunning("selectedScene"); }, 6000)) << dump();
        ASSERT_FALSE(app->state<app::Session>().playerKey.empty());
    }

    // The seeded own account on a channel that pays through its SDK, at home with its player.
    void logInOwnAccount() { startAtHome(201); }

    void pay(int status)
    {
        channel->setPurchaseStatus(status);
        app->state<app::LoginGlobals>().chargeCallbackType = 1;
        EXPECT_TRUE(app::buyAsyn(*app, "gem60", "6", 60, 50, 1001));
        ASSERT_TRUE(waitFor([this] { return !channel->purchases().empty(); })) << dump();
        backend->frames(5); // the channel's answer comes at its next poll
    }
};

TEST_F(Payment, OutcomesPaidNotFinalAndFailed)
{
    struct Case {
        int status;
        int confirmations;
        long long typeAfter;
    };
    const Case cases[] = {{0, 1, 0}, {12, 0, 1}, {7, 0, 0}};
    logInOwnAccount();
    for (const auto& c : cases) {
        const int before = requests("payConfirm");
        pay(c.status);
        if (c.confirmations > 0) {
            ASSERT_TRUE(waitFor([&] { return requests("payConfirm") == before + c.confirmations; })) << dump();
            ASSERT_TRUE(waitFor([this] { return app::pendingPayOrders(*app).empty(); })) << dump();
            ASSERT_TRUE(app->state<app::Win01bData>().playerInfo);
            EXPECT_EQ(app->state<app::Win01bData>().playerInfo->gold, 440) << "merged into the player store";
        } else {
            backend->frames(30);
            EXPECT_EQ(requests("payConfirm"), before) << "status " << c.status;
        }
        EXPECT_EQ(app->state<app::LoginGlobals>().chargeCallbackType, c.typeAfter) << "status " << c.status;
        app->state<app::LoginGlobals>().chargeCallbackType = 0;
    }
    // An own account's password never goes to the channel.
    EXPECT_TRUE(channel->purchases().front().password.empty());
    EXPECT_EQ(channel->purchases().front().accountName, "tester");
    EXPECT_NE(lastBody("payOrder").find("params={code:1001}"), std::string::npos) << lastBody("payOrder");
}

TEST_F(Payment, APaidMonthCardRunsTheActivitiesModuleAndItsCallback)
{
    // Mended: the callback was looked for in the player-info pop-up's module, which is built and
    // never defines it, so the first paid month card raised a script error.
    logInOwnAccount();
    auto& globals = app->state<app::LoginGlobals>();
    globals.chargeCallbackType = 2;
    EXPECT_NO_THROW(app::buyCallback(*app, "DEV-ORDER-0009", 0));
    EXPECT_EQ(globals.chargeCallbackType, 0);
    const auto& keys = app->modules().recordedKeys();
    EXPECT_NE(std::find(keys.begin(), keys.end(), "scripts/gui32"), keys.end()) << "the activities hub's module";
    // Once the month card defines it, the callback runs; a month card is never confirmed as a recharge.
    int calls = 0;
    app->entries().define<app::BuyAsynMonthEndCallback>([&calls] { ++calls; });
    globals.chargeCallbackType = 2;
    app::buyCallback(*app, "DEV-ORDER-0010", 0);
    EXPECT_EQ(calls, 1);
    backend->frames(30);
    EXPECT_EQ(requests("payConfirm"), 0);
    EXPECT_TRUE(app::pendingPayOrders(*app).empty());
}

TEST_F(Payment, ChannelLoginPurchaseCarriesTheTokenAndTheAmountText)
{
    logInOnChannel();
    pay(12);
    const auto& purchase = channel->purchases().front();
    EXPECT_EQ(purchase.amountText, "110钻石");
    EXPECT_EQ(purchase.orderReference, "DEV-ORDER-0001");
    EXPECT_EQ(purchase.accessToken, data::readSecret(app->secrets(), data::kAccessToken).value_or("?"));
    EXPECT_FALSE(purchase.accessToken.empty());
    EXPECT_EQ(purchase.password, data::readSecret(app->secrets(), data::kPassword).value_or("?"))
        << "a channel login's platform user id";
    EXPECT_EQ(purchase.serverId, data::readText(app->settings(), data::kServerId1));
}

TEST_F(Payment, NotFinalThenPaidConfirmsOnce)
{
    logInOnChannel();
    pay(12);
    EXPECT_EQ(app->state<app::LoginGlobals>().chargeCallbackType, 1);
    app::buyCallback(*app, "DEV-ORDER-0001", 0);
    ASSERT_TRUE(waitFor([this] { return requests("payConfirm") == 1 && app::pendingPayOrders(*app).empty(); }));
    app::buyCallback(*app, "DEV-ORDER-0001", 0); // the type went back to 0: nothing more
    backend->frames(30);
    EXPECT_EQ(requests("payConfirm"), 1);
}

TEST_F(Payment, APaidResultForAnotherOrderCreditsNothing)
{
    logInOnChannel();
    pay(12);
    const long long gold = app->state<app::Win01bData>().playerInfo->gold;
    app::buyCallback(*app, "DEV-ORDER-0777", 0);
    backend->frames(30);
    EXPECT_EQ(requests("payConfirm"), 0);
    EXPECT_TRUE(app::pendingPayOrders(*app).empty());
    EXPECT_EQ(app->state<app::LoginGlobals>().chargeCallbackType, 1) << "still waiting for its own order";
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->gold, gold);
    app::buyCallback(*app, "DEV-ORDER-0001", 0);
    EXPECT_TRUE(waitFor([this] { return requests("payConfirm") == 1; }));
}

TEST_F(Payment, ANewOrderEndsTheOlderOrdersClaimBeforeItsOwnReply)
{
    // Mended: between a new tap and its order reply, the older order's late result still counted.
    logInOnChannel();
    pay(12);
    ASSERT_EQ(app->state<app::PaymentState>().billNo, std::optional<std::string>("DEV-ORDER-0001"));
    const long long gold = app->state<app::Win01bData>().playerInfo->gold;
    app->state<app::LoginGlobals>().chargeCallbackType = 1;
    ASSERT_TRUE(app::buyAsyn(*app, "gem60", "6", 60, 50, 1001));
    EXPECT_FALSE(app->state<app::PaymentState>().billNo.has_value()) << "no order is pending until the reply";
    app::buyCallback(*app, "DEV-ORDER-0001", 0);
    backend->frames(30);
    EXPECT_EQ(requests("payConfirm"), 0);
    EXPECT_TRUE(app::pendingPayOrders(*app).empty());
    EXPECT_EQ(app->state<app::LoginGlobals>().chargeCallbackType, 1) << "still waiting for the new order";
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->gold, gold);
    ASSERT_TRUE(waitFor([this] { return channel->purchases().size() == 2; })) << dump();
    // The dev server's order fixture gives every order the same reference: once the new order's
    // reply is in, that reference is the pending one again and its result counts.
    app::buyCallback(*app, channel->purchases().back().orderReference, 0);
    EXPECT_TRUE(waitFor([this] { return requests("payConfirm") == 1; }));
}

TEST_F(Payment, UnansweredConfirmationIsKeptAndSentAgain)
{
    // Mended: a paid order could stay unconfirmed for good.
    server.onGame("Canal", "payConfirm", [](const devserver::GameRequest&, devserver::ServerContext&) {
        return devserver::errorEnvelope(2016, "订单不存在");
    });
    logInOnChannel();
    pay(0);
    ASSERT_TRUE(waitFor([this] { return requests("payConfirm") == 1; })) << dump();
    EXPECT_EQ(app::pendingPayOrders(*app), (std::vector<std::string>{"DEV-ORDER-0001"}));
    backend->advance(app::kConfirmRetrySeconds + 0.5);
    ASSERT_TRUE(waitFor([this] { return requests("payConfirm") == 2; }, 300)) << dump();
    EXPECT_NE(data::readText(app->settings(), data::kPendingPayOrders).find("DEV-ORDER-0001"), std::string::npos)
        << "persisted for the next run";
}

TEST_F(Payment, StorePurchaseChecksTheReceiptAndConfirms)
{
    startAtHome();
    app->state<app::Gui31Data>().Index = 7;
    app->state<app::LoginGlobals>().chargeCallbackType = 1;
    app::buyAsyn(*app, "gem60", "6", 60, 0, 1001);
    ASSERT_TRUE(waitFor([this] { return requests("payConfirm") == 1; })) << dump();
    bool receiptPosted = false;
    for (const auto& e : server.logEntries()) {
        receiptPosted = receiptPosted || e.path.find("AsPayCallBack") != std::string::npos;
    }
    EXPECT_TRUE(receiptPosted);
}

TEST_F(Payment, StoreRowOutsideOneToEightStartsNothing)
{
    startAtHome();
    app->state<app::Gui31Data>().Index = 9;
    app->state<app::LoginGlobals>().chargeCallbackType = 1;
    app::buyAsyn(*app, "gem60", "6", 60, 0, 1001);
    ASSERT_TRUE(waitFor([this] { return traced("no recharge row"); })) << dump();
    auto* store = dynamic_cast<host::native::LocalStorePurchase*>(&app->native().store());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->requests().empty());
}

} // namespace
