#include "host/native/channel_bridge.h"

#include <gtest/gtest.h>

#include "host/store/settings_store.h"

namespace host::native {
namespace {

using Kind = LocalChannelBridge::CallKind;

struct ChannelRecorder {
    std::vector<std::string> events;

    ChannelCallbacks callbacks()
    {
        return {
            [this](long long pType, const std::string& p1, const std::string& p2, const std::string& p3) {
                events.push_back("platLoginRet " + std::to_string(pType) + " " + p1 + " " + p2 + " " + p3);
            },
            [this](const std::string& token) { events.push_back("kyLogin " + token); },
            [this](const std::string& order, int status) {
                events.push_back("buyCallback " + order + " " + std::to_string(status));
            },
        };
    }
};

std::vector<Kind> kinds(const LocalChannelBridge& bridge)
{
    std::vector<Kind> out;
    for (const auto& call : bridge.calls()) {
        out.push_back(call.kind);
    }
    return out;
}

TEST(ChannelBridge, ChannelTypeComesFromTheSetting)
{
    host::store::SettingsStore settings;
    EXPECT_EQ(LocalChannelBridge(settings).PType(), kDefaultChannelType);
    EXPECT_EQ(kDefaultChannelType, 1);
    settings.setInteger(kChannelTypeKey, 205);
    EXPECT_EQ(LocalChannelBridge(settings).PType(), 205);
}

TEST(ChannelBridge, OwnAccountChannelLogsInThroughTheGame)
{
    host::store::SettingsStore settings;
    LocalChannelBridge bridge(settings);
    ChannelRecorder recorder;
    bridge.setCallbacks(recorder.callbacks());

    EXPECT_FALSE(bridge.PIsLogin());
    bridge.PLogin();
    bridge.poll();
    EXPECT_TRUE(recorder.events.empty()) << "own accounts: the channel has no login of its own";
    bridge.POnLoginSuc("captain", "secret");
    EXPECT_TRUE(bridge.PIsLogin());
    bridge.PStartplay();
    bridge.PShowCenter();
    bridge.PLogout();
    EXPECT_FALSE(bridge.PIsLogin());
    bridge.POnLoginSuc();
    EXPECT_TRUE(bridge.PIsLogin());

    EXPECT_EQ(kinds(bridge), (std::vector<Kind>{Kind::login, Kind::loginSucceeded, Kind::startPlay, Kind::showCenter,
                                                Kind::logout, Kind::loginSucceeded}));
    EXPECT_EQ(bridge.calls()[1].detail, "captain");
    for (const auto& call : bridge.calls()) {
        EXPECT_EQ(call.detail.find("secret"), std::string::npos) << "the password is not kept";
    }
}

TEST(ChannelBridge, SdkChannelAnswersLoginAndSwitchAtTheNextPoll)
{
    host::store::SettingsStore settings;
    settings.setInteger(kChannelTypeKey, 2);
    LocalChannelBridge bridge(settings);
    ChannelRecorder recorder;
    bridge.setCallbacks(recorder.callbacks());
    bridge.setLoginAnswer({"id7", "name7", "session7", "unused"});

    bridge.PLogin();
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_FALSE(bridge.PIsLogin());
    bridge.poll();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"platLoginRet 2 id7 name7 session7"}));
    EXPECT_TRUE(bridge.PIsLogin());

    bridge.PSwitchAccount();
    EXPECT_FALSE(bridge.PIsLogin());
    bridge.poll();
    EXPECT_EQ(recorder.events.size(), 2u);
    EXPECT_TRUE(bridge.PIsLogin());
    EXPECT_EQ(kinds(bridge), (std::vector<Kind>{Kind::login, Kind::switchAccount}));
    bridge.poll();
    EXPECT_EQ(recorder.events.size(), 2u);
}

TEST(ChannelBridge, TokenChannelAnswersWithKyLogin)
{
    host::store::SettingsStore settings;
    settings.setInteger(kChannelTypeKey, 3);
    LocalChannelBridge bridge(settings);
    ChannelRecorder recorder;
    bridge.setCallbacks(recorder.callbacks());
    bridge.PLogin();
    bridge.poll();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"kyLogin local-token"}));
}

TEST(ChannelBridge, PurchaseIsAnsweredWithTheConfiguredStatus)
{
    host::store::SettingsStore settings;
    settings.setInteger(kChannelTypeKey, 5);
    LocalChannelBridge bridge(settings);
    ChannelRecorder recorder;
    bridge.setCallbacks(recorder.callbacks());

    ChannelPurchase purchase;
    purchase.productId = "3";
    purchase.orderReference = "order-1";
    purchase.accessToken = "token";
    bridge.PBuyAsyn(purchase);
    bridge.setPurchaseStatus(12);
    purchase.orderReference = "order-2";
    bridge.PBuyAsyn(purchase);
    EXPECT_TRUE(recorder.events.empty());
    bridge.poll();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"buyCallback order-1 0", "buyCallback order-2 12"}));
    ASSERT_EQ(bridge.purchases().size(), 2u);
    EXPECT_EQ(bridge.purchases()[0].productId, "3");
    EXPECT_EQ(bridge.calls()[1].detail, "order-2");
}

} // namespace
} // namespace host::native

TEST(LocalChannelBridgeReentry, AnswerThatReplacesTheCallbacksOrDestroysTheBridgeIsSafe)
{
    host::store::SettingsStore settings;
    settings.setInteger("channelType", 2); // a channel whose SDK logs in and answers
    auto bridge = std::make_unique<host::native::LocalChannelBridge>(settings);
    int logins = 0;
    host::native::ChannelCallbacks callbacks;
    callbacks.platLoginRet = [&](long long, const std::string&, const std::string&, const std::string&) {
        ++logins;
        bridge->setCallbacks({}); // replaces the function that is running
        bridge.reset();           // and destroys the bridge before its next queued answer
    };
    callbacks.kyLogin = [&](const std::string&) {
        ++logins;
        bridge->setCallbacks({});
        bridge.reset();
    };
    bridge->setCallbacks(callbacks);
    bridge->PLogin();
    bridge->PLogin();
    bridge->poll();
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(bridge, nullptr);
}
