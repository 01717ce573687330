// The quick registration: the proposed account and password, its tips, the shared switch, a
// registration the server accepts, and the way back.

#include "account_test_support.h"
#include "app/win01b_data.h"
#include "data/settings_keys.h"
#include "host/engine/menu.h"
#include "host/native/wall_clock.h"

namespace {

// Opens the quick registration from the account screen and checks what it proposes, what it
// refuses locally and what a successful registration leaves behind. The tests share one path: open
// the screen, adjust the two fields, tap a handler, then wait for a tip or a scene. Results are
// read from the fields, the stored secrets, the saved account list and the dev server's own
// accounts.
class QuickRegistrationOpen : public accounttest::AccountLoopbackTest {
protected:
    void SetUp() override
    {
        AccountLoopbackTest::SetUp();
        startAtAccountScreen();
    }

    // Returns void because gtest's ASSERT macros can only be used in such functions.
    void openRegistration()
    {
        ASSERT_TRUE(driver->tapHandler(std::string(app::kQuickRegisterHandler)));
        ASSERT_TRUE(waitFor([this] { return running("signScene"); })) << dump();
    }
    // The field is looked up on each call, so a test that opens the screen twice does not go on
    // using the first visit's field.
    host::CursorTextField& account() { return *signVisit().accountField.lock(); }
    host::CursorTextField& password() { return *signVisit().passwordField.lock(); }
};

TEST(ProposedAccount, SecondsAtTheMailDomain)
{
    EXPECT_EQ(app::proposedAccount(1767000000), "1767000000@ball.test");
    EXPECT_EQ(app::proposedAccount(0), "0@ball.test");
}

TEST_F(QuickRegistrationOpen, ProposesTheClocksSecondsAndTheConfiguredPassword)
{
    // Set before the screen opens, and different from the "6" that the registration test gets
    // without setting anything, so a match shows the setting was read.
    app->settings().setString(data::kQuickRegisterPassword.key, "7");
    // The second can change while the screen opens: 1767000000 before and 1767000001 after are
    // both accepted.
    const long long before = app->native().clock().nowMilliseconds() / 1000;
    openRegistration();
    const long long after = app->native().clock().nowMilliseconds() / 1000;
    const std::string name = account().getString();
    EXPECT_TRUE(name == app::proposedAccount(before) || name == app::proposedAccount(after)) << name;
    // Ten digits of seconds and the ten characters of "@ball.test" fill the limit of 20 exactly.
    EXPECT_EQ(account().characterCount(), 20u) << "the whole proposal fits the field";
    EXPECT_EQ(password().getString(), "7");
    EXPECT_EQ(password().rememberedValue(), std::optional<std::string>("7"));
    EXPECT_TRUE(password().isMasked());
    EXPECT_EQ(password().config().size.width, 145);
    EXPECT_EQ(password().config().maxLength, 10u);
    EXPECT_EQ(account().config().maxLength, 20u);
    EXPECT_TRUE(driver->showsText("返回"));
    EXPECT_TRUE(driver->showsText("快速注册"));
}

TEST(QuickRegisterPassword, TheDefaultIsOneDigit)
{
    // Nothing has been written to this new store, so the read falls back to the key's default.
    host::store::SettingsStore settings;
    const auto value = data::readText(settings, data::kQuickRegisterPassword);
    ASSERT_EQ(value.size(), 1u);
    EXPECT_TRUE(value[0] >= '0' && value[0] <= '9');
}

TEST_F(QuickRegistrationOpen, TipsBeforeRegistering)
{
    openRegistration();
    struct Case {
        const char* account;
        bool clearPassword;
        const char* tip;
    };
    // The row "a b" breaks two rules and gets the tip of the first one checked. " x" shows that a
    // leading space is refused, not trimmed away.
    const Case cases[] = {{"", false, "注册失败"},
                          {"a b", true, "注册失败"}, // no password value: checked before the space
                          {"12 34@ball.test", false, "账号不能包含空格！"},
                          {" x", false, "账号不能包含空格！"}};
    for (const auto& c : cases) {
        account().setString(c.account);
        password().setString(c.clearPassword ? "" : "6");
        // The text and the remembered value are both set, so no row depends on what the one before
        // left in the field.
        password().setRememberedValue(c.clearPassword ? std::nullopt : std::optional<std::string>("6"));
        ASSERT_TRUE(driver->tapHandler(std::string(app::kRegisterHandler)));
        backend->frames(3);
        EXPECT_TRUE(driver->showsText(c.tip)) << c.account;
        backend->advance(2); // the tip goes
    }
    EXPECT_EQ(requests("loginPlatform"), 0);
}

TEST_F(QuickRegistrationOpen, TheSwitchIsSharedWithTheAccountScreen)
{
    openRegistration();
    ASSERT_TRUE(driver->tapHandler(std::string(app::kSignSavePasswordHandler)));
    // The flag lives in the account screen's table, while each screen has its own check sprite;
    // both sprites have to follow the one flag.
    EXPECT_TRUE(app->state<app::Win01cTable>().isSavePassword);
    EXPECT_TRUE(app->state<app::Win01dTable>().checkSprite.lock()->isVisible());
    app::switchScene(*app, "loginScene");
    ASSERT_TRUE(waitFor([this] { return running("loginScene"); })) << dump();
    EXPECT_TRUE(app->state<app::Win01cTable>().checkSprite.lock()->isVisible());
}

TEST_F(QuickRegistrationOpen, ARegistrationSavesTheAccountAndReturnsToTheLoginScreen)
{
    for (const bool remember : {false, true}) {
        SCOPED_TRACE(remember ? "switch on" : "switch off");
        app->state<app::Win01cTable>().isSavePassword = remember;
        // The second pass starts from the loadScene where the first one ended, so it has to go
        // back before registering again.
        if (!running("loginScene")) {
            app::switchScene(*app, "loginScene");
            ASSERT_TRUE(waitFor([this] { return running("loginScene"); })) << dump();
        }
        openRegistration();
        const std::string name = (remember ? "r" : "f") + account().getString().substr(1);
        account().setString(name);
        // Counted before the tap, because the second pass still sees the first pass's request.
        const int sent = requests("loginPlatform");
        ASSERT_TRUE(driver->tapHandler(std::string(app::kRegisterHandler)));
        ASSERT_TRUE(waitFor([this] { return running("loadScene"); })) << dump();
        EXPECT_EQ(requests("loginPlatform"), sent + 1);
        EXPECT_EQ(app->secrets().get(data::kAccountName.key), name);
        // The password is kept here with the switch on or off; the switch only decides whether the
        // saved account list below carries it or an empty text.
        EXPECT_EQ(app->secrets().get(data::kPassword.key), "6");
        ASSERT_TRUE(server.state().account(name));
        EXPECT_EQ(server.state().account(name)->password, "6");
        const auto saved = app::readSavedAccounts(*app);
        ASSERT_FALSE(saved.empty());
        // The account just registered is expected at the end of the list.
        EXPECT_EQ(saved.back().account, name);
        EXPECT_EQ(saved.back().password, remember ? "6" : "");
    }
}

TEST_F(QuickRegistrationOpen, BackLeadsToTheLoginScreen)
{
    openRegistration();
    // Holding the item before the tap keeps it alive, so its state can still be read if the scene
    // goes away.
    auto back = driver->findByHandler(std::string(app::kSignBackHandler));
    ASSERT_TRUE(back);
    ASSERT_TRUE(driver->tapHandler(std::string(app::kSignBackHandler)));
    EXPECT_FALSE(std::dynamic_pointer_cast<host::MenuItem>(back)->isEnabled()) << "it disables itself";
    // The way back passes through loadScene, so loginScene must not be running yet at this point.
    ASSERT_TRUE(waitFor([this] { return running("loadScene"); })) << dump();
    EXPECT_FALSE(running("loginScene"));
}

} // namespace
