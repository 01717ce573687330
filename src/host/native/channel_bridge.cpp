/*
 * Records channel calls and defers their answers: PLogin, PSwitchAccount and PBuyAsyn push
 * closures onto pending_, and poll() runs them in order, so no callback fires inside the call that
 * caused it.
 */
#include "host/native/channel_bridge.h"

#include <spdlog/spdlog.h>

#include "host/store/settings_store.h"

namespace host::native {

LocalChannelBridge::LocalChannelBridge(const host::store::SettingsStore& settings)
    : channelType_(settings.getInteger(kChannelTypeKey, kDefaultChannelType))
{}

void LocalChannelBridge::record(CallKind kind, std::string detail)
{
    calls_.push_back({kind, std::move(detail)});
}

void LocalChannelBridge::PLogin()
{
    record(CallKind::login);
    queueLoginAnswer();
}

void LocalChannelBridge::queueLoginAnswer()
{
    if (!sdkLogin()) {
        return;
    }
    // The callbacks and loginAnswer_ are read when the answer runs, so changes made before that
    // poll() still count. loggedIn_ is set first, so the callback already sees the player logged
    // in.
    pending_.push_back([this] {
        loggedIn_ = true;
        if (channelType_ == 3) {
            // Calls a copy, since the callback may replace callbacks_ through setCallbacks().
            if (auto fn = callbacks_.kyLogin) {
                fn(loginAnswer_.token);
            }
        } else if (auto fn = callbacks_.platLoginRet) {
            fn(channelType_, loginAnswer_.p1, loginAnswer_.p2, loginAnswer_.p3);
        }
    });
}

void LocalChannelBridge::PLogout()
{
    record(CallKind::logout);
    loggedIn_ = false;
}

void LocalChannelBridge::PSwitchAccount()
{
    record(CallKind::switchAccount);
    loggedIn_ = false;
    // The channel's switch screen ends in a new login.
    queueLoginAnswer();
}

void LocalChannelBridge::POnLoginSuc(std::string_view accountName, std::string_view /*password*/)
{
    record(CallKind::loginSucceeded, std::string(accountName));
    loggedIn_ = true;
}

void LocalChannelBridge::PStartplay()
{
    record(CallKind::startPlay);
}

void LocalChannelBridge::PShowCenter()
{
    record(CallKind::showCenter);
}

void LocalChannelBridge::PBuyAsyn(const ChannelPurchase& purchase)
{
    record(CallKind::buy, purchase.orderReference);
    purchases_.push_back(purchase);
    spdlog::info("channel purchase of {} for order {}", purchase.productId, purchase.orderReference);
    // Unlike a login answer, the order and status are fixed here: a later setPurchaseStatus()
    // affects only later purchases.
    pending_.push_back([this, order = purchase.orderReference, status = purchaseStatus_] {
        if (auto fn = callbacks_.buyCallback) {
            fn(order, status);
        }
    });
}

void LocalChannelBridge::poll()
{
    // Answers queued by a callback wait for the next poll.
    std::vector<std::function<void()>> ready;
    ready.swap(pending_);
    // The destructor clears this flag; the local shared_ptr keeps it readable after the members
    // are gone, so the loop can stop before the next closure uses a dead bridge.
    const std::shared_ptr<bool> alive = alive_;
    for (auto& answer : ready) {
        if (!*alive) {
            return; // an answer destroyed the bridge
        }
        answer();
    }
}

} // namespace host::native
