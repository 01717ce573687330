#pragma once
// The distribution channel's bridge: which channel this build belongs to, the channel's login,
// logout and account switch, the start-of-play report, its user centre and its purchase.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/util/clock.h"

namespace host::store {
class SettingsStore;
}

namespace host::native {

// A purchase paid through the channel, as `PBuyAsyn` receives it.
struct ChannelPurchase {
    std::string productId;
    std::string amountText;
    std::string price;
    std::string amount;
    std::string bonus;
    std::string orderReference;
    std::string rechargeCode;
    std::string serverId;
    std::string accessToken; // secret: never logged
    std::string password;    // secret: never logged
    std::string accountName;
};

struct ChannelCallbacks {
    // The channel's own login succeeded (channel types 2 to 200 except 3).
    std::function<void(long long pType, const std::string& p1, const std::string& p2, const std::string& p3)>
        platLoginRet;
    // The token login of channel type 3.
    std::function<void(const std::string& token)> kyLogin;
    // The result of a channel purchase: 0 paid, 12 not final yet, anything else failed.
    std::function<void(const std::string& orderId, int status)> buyCallback;
};

class ChannelBridge : public host::Pollable {
public:
    virtual void setCallbacks(ChannelCallbacks callbacks) = 0;

    virtual long long PType() const = 0;
    virtual bool PIsLogin() const = 0;
    virtual void PLogin() = 0;
    virtual void PLogout() = 0;
    virtual void PSwitchAccount() = 0;
    // The game's own platform login succeeded; the password is not kept.
    virtual void POnLoginSuc(std::string_view accountName, std::string_view password) = 0;
    void POnLoginSuc() { POnLoginSuc({}, {}); }
    virtual void PStartplay() = 0;
    virtual void PShowCenter() = 0;
    virtual void PBuyAsyn(const ChannelPurchase& purchase) = 0;
};

// The settings key of the channel type and its default: 1, own accounts with the store purchase.
inline constexpr std::string_view kChannelTypeKey = "channelType";
inline constexpr long long kDefaultChannelType = 1;

// A local stand-in for a channel SDK. Every call is recorded at once; its answer comes at the
// next poll():
// - PLogin and PSwitchAccount of a channel with its own login (types 2 to 200) answer with
//   platLoginRet (kyLogin with the token for type 3) and the player counts as logged in; for
//   own-account channels (1, above 200) the game logs in itself and nothing is answered.
// - PBuyAsyn answers buyCallback with its order reference and the configured status (0, paid).
// - POnLoginSuc and PLogout change the login state at once; PStartplay and PShowCenter are
//   only recorded.
class LocalChannelBridge final : public ChannelBridge {
public:
    enum class CallKind { login, logout, switchAccount, loginSucceeded, startPlay, showCenter, buy };
    struct Call {
        CallKind kind;
        std::string detail; // the order reference of a purchase; the account name of POnLoginSuc
    };
    struct LoginAnswer {
        std::string p1 = "local-user-id";
        std::string p2 = "local-user";
        std::string p3 = "local-session";
        std::string token = "local-token";
    };

    // Reads the channel type from "channelType" (default 1).
    explicit LocalChannelBridge(const host::store::SettingsStore& settings);
    ~LocalChannelBridge() override { *alive_ = false; }
    LocalChannelBridge(const LocalChannelBridge&) = delete;
    LocalChannelBridge& operator=(const LocalChannelBridge&) = delete;

    void setCallbacks(ChannelCallbacks callbacks) override { callbacks_ = std::move(callbacks); }

    long long PType() const override { return channelType_; }
    bool PIsLogin() const override { return loggedIn_; }
    void PLogin() override;
    void PLogout() override;
    void PSwitchAccount() override;
    using ChannelBridge::POnLoginSuc;
    void POnLoginSuc(std::string_view accountName, std::string_view password) override;
    void PStartplay() override;
    void PShowCenter() override;
    void PBuyAsyn(const ChannelPurchase& purchase) override;
    void poll() override;

    // True for channel types whose SDK logs the player in (2 to 200).
    bool sdkLogin() const { return channelType_ >= 2 && channelType_ <= 200; }

    void setLoginAnswer(LoginAnswer answer) { loginAnswer_ = std::move(answer); }
    void setPurchaseStatus(int status) { purchaseStatus_ = status; }
    const std::vector<Call>& calls() const { return calls_; }
    const std::vector<ChannelPurchase>& purchases() const { return purchases_; }

private:
    void record(CallKind kind, std::string detail = {});
    void queueLoginAnswer();

    long long channelType_;
    ChannelCallbacks callbacks_;
    LoginAnswer loginAnswer_;
    int purchaseStatus_ = 0;
    bool loggedIn_ = false;
    std::vector<Call> calls_;
    std::vector<ChannelPurchase> purchases_;
    std::vector<std::function<void()>> pending_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace host::native
