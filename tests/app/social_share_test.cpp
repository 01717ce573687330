// The sharing set-up: the registrations come from the settings and never reach a log.

#include "app/social_share.h"

#include <gtest/gtest.h>

#include "app/entry_points.h"
#include "app/startup_entries.h"
#include "app_fixture.h"
#include "data/settings_keys.h"
#include "host/store/protected_store.h"
#include "host/store/settings_store.h"

namespace {

using host::native::ShareTarget;
using Settings = std::map<std::string, std::string>;

// Each test gets its own harness, and the socialShare module has run before the body starts, so a
// body can use the sharing calls at once.
class SocialShare : public ::testing::Test {
protected:
    SocialShare() : h(apptest::debugHarnessOptions()) {}
    void SetUp() override { h.app().modules().exec("socialShare"); }
    // The reference form of dynamic_cast throws std::bad_cast when the service is of another type,
    // so a wrong host fails the test instead of handing on a null pointer.
    host::native::LocalSocialShare& share()
    {
        return dynamic_cast<host::native::LocalSocialShare&>(h.app().native().sharing());
    }

    apptest::AppHarness h;
};

TEST_F(SocialShare, EveryTargetInOrderWithEmptyRegistrationsByDefault)
{
    app::callEntry<app::InitSocialShare>(h.app());
    EXPECT_TRUE(share().opened());
    EXPECT_EQ(share().appKey(), "");
    const auto& configs = share().configs();
    ASSERT_EQ(configs.size(), 6u);
    const std::vector<ShareTarget> order = {
        ShareTarget::textMessage,      ShareTarget::wechatChat, ShareTarget::wechatTimeline,
        ShareTarget::wechatFavourites, ShareTarget::qq,         ShareTarget::googlePlus};
    // The order is part of the contract, because the checks on single targets go by index: 3 is
    // wechatFavourites and 4 is qq.
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(configs[i].first, order[i]) << i;
    }
    // A target without registrations has an empty map, while one whose registrations are not set
    // still has its keys, each with an empty string.
    EXPECT_TRUE(configs[0].second.empty());
    EXPECT_EQ(configs[1].second, (Settings{{"app_id", ""}}));
    EXPECT_EQ(configs[5].second, (Settings{{"client_id", ""}, {"client_secret", ""}, {"redirect_uri", ""}}));
}

TEST_F(SocialShare, TheRegistrationsComeFromTheSettingsAndStayOutOfTheLog)
{
    auto& settings = h.app().settings();
    // set gives a value that tests false on success. The app key and the client secret go into the
    // protected store, the other ids into the plain settings.
    ASSERT_FALSE(h.app().secrets().set(data::kShareAppKey.key, "abc12"));
    ASSERT_FALSE(h.app().secrets().set(data::kShareGoogleClientSecret.key, "S3cretS3cretS3cretS3cret"));
    settings.setString(data::kShareWechatAppId.key, "wx1");
    settings.setString(data::kShareQQAppId.key, "qq1");
    settings.setString(data::kShareGoogleClientId.key, "gid");
    settings.setString(data::kShareGoogleRedirectUri.key, "http://localhost");
    app::initSocialShare(h.app());

    EXPECT_EQ(share().appKey(), "abc12");
    const auto& configs = share().configs();
    ASSERT_EQ(configs.size(), 6u);
    EXPECT_EQ(configs[3].second, (Settings{{"app_id", "wx1"}}));
    EXPECT_EQ(configs[4].second, (Settings{{"app_id", "qq1"}}));
    EXPECT_EQ(configs[5].second, (Settings{{"client_id", "gid"},
                                           {"client_secret", "S3cretS3cretS3cretS3cret"},
                                           {"redirect_uri", "http://localhost"}}));
    // The secret repeats a six-letter piece, so any eleven letters of it in a row hold "S3cret"
    // and a shortened copy in the log is found too.
    for (const auto& line : h.debugLines()) {
        EXPECT_EQ(line.find("abc12"), std::string::npos) << line;
        EXPECT_EQ(line.find("S3cret"), std::string::npos) << line;
    }
}

TEST_F(SocialShare, TheTestShareReportsItsResult)
{
    app::testShare(h.app());
    ASSERT_EQ(share().menus().size(), 1u);
    EXPECT_EQ(share().menus()[0].x, 100);
    EXPECT_EQ(share().menus()[0].y, 100);
    EXPECT_EQ(share().menus()[0].arrow, host::native::ShareArrow::left);
    // The menu is recorded during the call itself, but the result line is looked for only after a
    // frame has run.
    h.frames(1);
    EXPECT_EQ(h.countLines("分享成功"), 1u);

    share().setShareSucceeds(false);
    app::testShare(h.app());
    h.frames(1);
    EXPECT_EQ(h.countLines("分享失败"), 1u);
    EXPECT_EQ(app::authResultHandler(h.app(), {true, {}}), 0);
    EXPECT_EQ(h.countLines("授权成功"), 1u);
}

} // namespace
