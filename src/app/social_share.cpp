/*
 * Opens the host's sharing service and gives its share targets their registration values, read
 * partly from the settings and partly from the protected store. socialShareModule only defines the
 * entry; the set-up runs when that entry is called. The two result handlers do no more than echo
 * the outcome.
 */
#include "app/social_share.h"

#include <map>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/startup_entries.h"
#include "data/settings_keys.h"
#include "host/native/native_services.h"
#include "host/store/protected_store.h"
#include "host/store/settings_store.h"

namespace app {

namespace {

using host::native::ShareTarget;

std::string secret(App& app, const data::SettingKey& key)
{
    // A secret that cannot be read becomes empty text, so the set-up goes on without it instead of
    // stopping.
    return data::readSecret(app.secrets(), key).value_or("");
}

} // namespace

void initSocialShare(App& app)
{
    auto& share = app.native().sharing();
    if (!share.available()) {
        app.debug().echo("Warning! no social share service");
        // Returning here leaves the service unopened, and no secret is read.
        return;
    }
    share.open(secret(app, data::kShareAppKey), false);
    const auto& settings = app.settings();
    const std::string wechat = data::readText(settings, data::kShareWechatAppId);
    // Text messages are registered with no values at all.
    share.setPlatformConfig(ShareTarget::textMessage, {});
    // The three WeChat targets share one app id, so it is read once above.
    for (const auto target : {ShareTarget::wechatChat, ShareTarget::wechatTimeline, ShareTarget::wechatFavourites}) {
        share.setPlatformConfig(target, {{"app_id", wechat}});
    }
    share.setPlatformConfig(ShareTarget::qq, {{"app_id", data::readText(settings, data::kShareQQAppId)}});
    share.setPlatformConfig(ShareTarget::googlePlus,
                            {{"client_id", data::readText(settings, data::kShareGoogleClientId)},
                             {"client_secret", secret(app, data::kShareGoogleClientSecret)},
                             {"redirect_uri", data::readText(settings, data::kShareGoogleRedirectUri)}});
}

void testShare(App& app)
{
    const nlohmann::json content = {
        {"content", "分享内容"},
        {"image", "http://127.0.0.1/share.png"},
        {"title", "分享"},
        {"description", "分享描述"},
        {"url", "http://127.0.0.1/"},
        {"type", "news"},
        {"siteUrl", "http://127.0.0.1/"},
        {"site", "球球"},
        {"musicUrl", "http://127.0.0.1/music.mp3"},
        {"extInfo", "ext"},
        {"contact", ""},
    };
    // The callback may outlive this call, so it holds a pointer to the App, which must still exist
    // when the result arrives.
    App* a = &app;
    app.native().sharing().showShareMenu(content, 100, 100, host::native::ShareArrow::left,
                                         [a](const host::native::ShareResult& r) { shareResultHandler(*a, r); });
}

int shareResultHandler(App& app, const host::native::ShareResult& result)
{
    app.debug().echo(result.success ? "分享成功" : "分享失败");
    return 0;
}

int authResultHandler(App& app, const host::native::ShareResult& result)
{
    app.debug().echo(result.success ? "授权成功" : "授权失败");
    return 0;
}

void socialShareModule(App& app)
{
    App* a = &app;
    app.entries().define<InitSocialShare>([a] { initSocialShare(*a); });
}

} // namespace app
