// The account screen against the dev server: the saved accounts and their order, the drop-down
// and its filter, the tips before a login, and logins the server accepts or refuses.

#include <filesystem>

#include "account_test_support.h"
#include "app/win01b_data.h"
#include "data/settings_keys.h"
#include "data/translate.h"
#include "host/engine/menu.h"

namespace {

using AccountLogin = accounttest::AccountLoopbackTest;
using app::SavedAccount;

// One saved-account case: `before` is stored first, `login` is then made with the switch at
// `switchOn`, and `after` is the whole list expected, in order.
struct OrderCase {
    const char* name;
    std::vector<SavedAccount> before; // saved with the switch on
    // The switch at the moment of the login, which decides whether the typed password or an empty
    // one is stored.
    bool switchOn;
    SavedAccount login;
    std::vector<SavedAccount> after;
};

// WithParamInterface adds only the parameter; the loopback fixture already brings the gtest Test
// base, which TestWithParam would bring a second time.
class SavedAccountOrder : public accounttest::AccountLoopbackTest, public ::testing::WithParamInterface<OrderCase> {};

// Runs the login below the screen: no field is filled and no button is tapped, so a case depends
// only on the stored list, the switch and the login's two strings.
TEST_P(SavedAccountOrder, ALoginSavesItsAccount)
{
    const auto& c = GetParam();
    start();
    app->modules().exec("win01c");
    auto& table = app->state<app::Win01cTable>();
    // On while seeding, or the passwords in `before` would be stored empty; the case's own value
    // is set only after that.
    table.isSavePassword = true;
    saveAccounts(c.before);
    table.isSavePassword = c.switchOn;
    // The list is read back straight after this call with no frame or wait between, so the account
    // has to be saved as the login begins, not when the server answers.
    app::beginAccountLogin(*app, c.login.account, c.login.password);
    const auto saved = app::readSavedAccounts(*app);
    // Fatal on purpose: the loop below indexes `after` with positions from `saved`, so unequal
    // lengths could read past its end.
    ASSERT_EQ(saved.size(), c.after.size());
    for (std::size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(saved[i].account, c.after[i].account) << "place " << i + 1;
        EXPECT_EQ(saved[i].password, c.after[i].password) << "place " << i + 1;
    }
    // Passwords only in the protected store, never among the plain settings.
    for (std::size_t i = 1; i <= saved.size(); ++i) {
        // The setting names count from 1, so a list of four checks lastPassword1 to lastPassword4.
        EXPECT_FALSE(app->settings().has("lastPassword" + std::to_string(i)));
    }
}

// The list holds four. A new account goes to the end while there is room (a3 after a1, a2), but a
// fifth goes to the front and pushes out the last: a5, a1, a2, a3, without a4. A known account
// keeps its place and only its password changes: a2 stays second with "new". With the switch off a
// known account loses its old password too, so a1 ends with "", neither "p1" nor "new".
INSTANTIATE_TEST_SUITE_P(Cases, SavedAccountOrder,
                         ::testing::Values(OrderCase{"FifthNewTakesFirstPlace",
                                                     {{"a1", "p1"}, {"a2", "p2"}, {"a3", "p3"}, {"a4", "p4"}},
                                                     true,
                                                     {"a5", "p5"},
                                                     {{"a5", "p5"}, {"a1", "p1"}, {"a2", "p2"}, {"a3", "p3"}}},
                                           OrderCase{"ThirdIsAppended",
                                                     {{"a1", "p1"}, {"a2", "p2"}},
                                                     true,
                                                     {"a3", "p3"},
                                                     {{"a1", "p1"}, {"a2", "p2"}, {"a3", "p3"}}},
                                           OrderCase{"KnownWithSwitchOffForgetsItsPassword",
                                                     {{"a1", "p1"}, {"a2", "p2"}},
                                                     false,
                                                     {"a1", "new"},
                                                     {{"a1", ""}, {"a2", "p2"}}},
                                           OrderCase{"KnownWithSwitchOnKeepsTheTypedPassword",
                                                     {{"a1", "p1"}, {"a2", "p2"}},
                                                     true,
                                                     {"a2", "new"},
                                                     {{"a1", "p1"}, {"a2", "new"}}},
                                           OrderCase{"NewWithSwitchOffIsSavedWithoutPassword",
                                                     {{"a1", "p1"}},
                                                     false,
                                                     {"a2", "p2"},
                                                     {{"a1", "p1"}, {"a2", ""}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountLogin, TheStartButtonOpensItWithoutASavedAccount)
{
    startAtAccountScreen();
    EXPECT_EQ(accountField().config().maxLength, 20u);
    EXPECT_EQ(accountField().config().size.width, 280);
    EXPECT_FALSE(accountField().isMasked());
    EXPECT_EQ(passwordField().config().maxLength, 10u);
    EXPECT_EQ(passwordField().config().size.width, 150);
    EXPECT_TRUE(passwordField().isMasked());
    EXPECT_EQ(passwordField().config().fontName, "Arial");
    EXPECT_TRUE(driver->showsText("登陆"));
    EXPECT_TRUE(driver->showsText("快速注册"));
    EXPECT_TRUE(driver->showsText("记住密码"));
    // Characters, not bytes: twenty Chinese characters fit, the twenty-first does not.
    std::string twenty;
    // Twenty-one turns, one over the limit. Each of these characters takes three bytes in UTF-8,
    // so the text is 63 bytes long; a limit counted in bytes would cut it after six characters
    // instead of twenty.
    for (int i = 0; i < 21; ++i) {
        twenty += "帐";
    }
    accountField().setString(twenty);
    EXPECT_EQ(accountField().characterCount(), 20u);
}

// Focus and typing are told apart here: gaining focus lists every saved account, and only typing
// narrows the list to names that start with the field's text.
TEST_F(AccountLogin, TheDropDownFiltersByTheTypedBytes)
{
    startAtAccountScreen();
    app->state<app::Win01cTable>().isSavePassword = true;
    saveAccounts({{"abc", "1"}, {"Abd", "2"}, {"xa", "3"}, {"张三", "4"}});
    accountField().setString("");
    ASSERT_TRUE(accountField().attachWithIME());
    EXPECT_EQ(dropDownNames(), (std::vector<std::string>{"abc", "Abd", "xa", "张三"})) << "focus shows all";
    // Of the four names only "abc" starts with this byte: "Abd" differs in case, and "xa" holds
    // the letter but not at its start.
    ASSERT_TRUE(driver->typeInto(accountField(), "a"));
    EXPECT_EQ(dropDownNames(), std::vector<std::string>{"abc"}) << "case-sensitive, from the first byte";
    // Typing adds to what is there, so the filter is now "ax". A lone "x" would still have matched
    // "xa".
    ASSERT_TRUE(driver->typeInto(accountField(), "x"));
    EXPECT_TRUE(dropDownNames().empty()) << "nothing left to show";
    accountField().detachWithIME();
    EXPECT_TRUE(dropDownNames().empty());
    accountField().setString("xa");
    ASSERT_TRUE(accountField().attachWithIME());
    EXPECT_EQ(dropDownNames().size(), 4u) << "focus shows all, whatever the field holds";
    accountField().detachWithIME();
    accountField().setString("");
    ASSERT_TRUE(driver->typeInto(accountField(), "张"));
    EXPECT_EQ(dropDownNames(), std::vector<std::string>{"张三"});
    auto layer = accountVisit().layer.lock();
    // Counted over the children instead of fetched by tag: a list left behind by an earlier focus
    // or keystroke would carry the same tag and could hide behind the newer one.
    int lists = 0;
    for (const auto& child : layer->getChildren()) {
        lists += child->getTag() == app::kAccountListTag ? 1 : 0;
    }
    EXPECT_EQ(lists, 1) << "at most one drop-down";
}

TEST_F(AccountLogin, ChoosingARowFillsTheFields)
{
    startAtAccountScreen();
    // Two saves under different switch positions give one row of each kind: "abc" in row 1 keeps
    // "pw", while "xa" in row 2 is stored with an empty password.
    app->state<app::Win01cTable>().isSavePassword = true;
    saveAccounts({{"abc", "pw"}});
    app->state<app::Win01cTable>().isSavePassword = false;
    saveAccounts({{"xa", "forgotten"}});
    // Text already typed, so that the empty field checked after the tap shows that choosing a row
    // replaces the password and doesn't just leave it alone.
    passwordField().setString("typed");
    ASSERT_TRUE(accountField().attachWithIME());
    // Looks the list up afresh on each call, because choosing a row closes it and the next focus
    // builds another. Rows count from 1 and children from 0, hence the subtraction; without a list
    // the result is null, which the callers assert on.
    auto rowButton = [this](int row) -> host::NodePtr {
        auto list = accountVisit().layer.lock()->getChildByTag(app::kAccountListTag);
        return list
                   ? list->getChildren().at(static_cast<std::size_t>(row - 1))->getMember(std::string(app::kCellButton))
                   : nullptr;
    };
    auto second = rowButton(2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->getTag(), 2);
    ASSERT_TRUE(driver->tapNode(*second));
    backend->frames(2);
    EXPECT_EQ(accountField().getString(), "xa");
    EXPECT_EQ(passwordField().getString(), "");
    // getString() is what was typed, password() what a login would use. For this row it is a
    // present but empty string, not nullopt.
    EXPECT_EQ(passwordField().password(), std::optional<std::string>("")) << "the password was not remembered";
    EXPECT_FALSE(accountField().isAttached());
    EXPECT_TRUE(dropDownNames().empty());
    ASSERT_TRUE(accountField().attachWithIME());
    auto first = rowButton(1);
    ASSERT_TRUE(first);
    ASSERT_TRUE(driver->tapNode(*first));
    backend->frames(2);
    EXPECT_EQ(accountField().getString(), "abc");
    EXPECT_EQ(passwordField().password(), std::optional<std::string>("pw"));
}

// One login that must stop at the client, with the tip it shows instead.
struct TipCase {
    const char* name;
    const char* account;
    std::optional<std::string> remembered; // the password field's remembered value, nothing typed
    const char* tip;
};

class LoginTips : public accounttest::AccountLoopbackTest, public ::testing::WithParamInterface<TipCase> {};

// The request count is taken before the tap and compared after 33 frames, so a request sent a
// little late is caught as well as one sent at once.
TEST_P(LoginTips, NothingIsSent)
{
    const auto& c = GetParam();
    startAtAccountScreen();
    accountField().setString(c.account);
    passwordField().setString("");
    passwordField().setRememberedValue(c.remembered);
    const int before = requests("loginPlatform");
    ASSERT_TRUE(driver->tapHandler(std::string(app::kAccountLoginHandler)));
    backend->frames(3);
    EXPECT_TRUE(driver->showsText(c.tip)) << apptest::joinLines(driver->visibleTexts());
    backend->frames(30);
    EXPECT_EQ(requests("loginPlatform"), before);
    EXPECT_TRUE(running("loginScene"));
}

// "a b" without a password gets the tip about spaces, so that check comes before the one for a
// missing password. Spaces at either end count too; the name isn't trimmed. An empty account and a
// missing password share the same tip.
INSTANTIATE_TEST_SUITE_P(Cases, LoginTips,
                         ::testing::Values(TipCase{"SpaceWithoutPassword", "a b", std::nullopt, "账号不能包含空格！"},
                                           TipCase{"LeadingSpace", " ab", "pw", "账号不能包含空格！"},
                                           TipCase{"TrailingSpace", "ab ", "pw", "账号不能包含空格！"},
                                           TipCase{"EmptyAccount", "", "pw", "登陆失败"},
                                           TipCase{"NoPasswordAtAll", "abc", std::nullopt, "登陆失败"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows one login to all the places it must reach: the current account, the saved list, the
// request body, the server's accounts and the channel bridge.
TEST_F(AccountLogin, AnAcceptedLoginBecomesTheCurrentAccount)
{
    startAtAccountScreen();
    accountField().setString("");
    ASSERT_TRUE(driver->typeInto(accountField(), "newbie"));
    accountField().detachWithIME();
    ASSERT_TRUE(driver->typeInto(passwordField(), "pw1"));
    ASSERT_TRUE(driver->tapHandler(std::string(app::kSavePasswordHandler)));
    EXPECT_TRUE(app->state<app::Win01cTable>().isSavePassword);
    EXPECT_TRUE(app->state<app::Win01cTable>().checkSprite.lock()->isVisible());
    ASSERT_TRUE(driver->tapHandler(std::string(app::kAccountLoginHandler)));
    ASSERT_TRUE(waitFor([this] { return running("loadScene"); })) << dump();
    EXPECT_EQ(app->secrets().get(data::kAccountName.key), "newbie");
    EXPECT_EQ(app->secrets().get(data::kPassword.key), "pw1");
    // The default is an empty string, so an area that was never stored passes as well; only a
    // stored "0" fails.
    EXPECT_NE(app->settings().getString(data::kServerId1.key, ""), "0")
        << "the area is chosen afresh on the login screen";
    const auto body = lastBody("loginPlatform");
    // The password reads as *** in this body, so the check fixes the order of the fields but not
    // the password sent; the secrets check above covers its value.
    EXPECT_NE(body.find("name=newbie&pass=***&uuid="), std::string::npos) << body;
    EXPECT_NE(body.find("op=loginPlatform"), std::string::npos) << body;
    ASSERT_EQ(savedNames(), std::vector<std::string>{"newbie"});
    EXPECT_EQ(app::readSavedAccounts(*app).front().password, "pw1");
    EXPECT_TRUE(server.state().account("newbie")) << "the platform server made the account";
    bool told = false;
    // Other calls may be recorded too, so any one that matches both kind and account name is
    // enough.
    for (const auto& call : channel->calls()) {
        told = told ||
               (call.kind == host::native::LocalChannelBridge::CallKind::loginSucceeded && call.detail == "newbie");
    }
    EXPECT_TRUE(told);
}

TEST_F(AccountLogin, ARefusedLoginLeavesTheAccountSavedAndTheCurrentOneEmpty)
{
    startAtAccountScreen();
    accountField().setString("tester");
    passwordField().setString("wrong");
    ASSERT_TRUE(driver->tapHandler(std::string(app::kAccountLoginHandler)));
    // Waits first for the request and then for the refusal's text, so that a failure tells whether
    // the login never left or its answer never showed.
    ASSERT_TRUE(waitFor([this] { return requests("loginPlatform") == 1; })) << dump();
    const std::string refusal = app->state<data::TranslateTable>().textOrEmpty("connection", 11);
    ASSERT_TRUE(waitFor([this, &refusal] { return driver->showsText(refusal); })) << dump();
    EXPECT_TRUE(running("loginScene"));
    // An absent entry and an empty one both count as no current account.
    EXPECT_EQ(app->secrets().get(data::kAccountName.key).value_or(""), "");
    EXPECT_EQ(app->secrets().get(data::kPassword.key).value_or(""), "");
    EXPECT_EQ(savedNames(), std::vector<std::string>{"tester"});
    // The name tried is kept under a key of its own, apart from the current account, which a
    // refusal leaves empty.
    EXPECT_EQ(app->secrets().get(data::kAccountNameTemp.key), "tester");
}

TEST_F(AccountLogin, ARestartForgetsTheSwitchAndKeepsTheAccounts)
{
    // The process id keeps test programs running side by side out of each other's directory, and
    // remove_all clears what an earlier run with the same id left.
    const auto dir = std::filesystem::temp_directory_path() / ("ball-account-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // Has to be set before the client starts; the second start() below then opens the same
    // directory.
    dataDir = dir;
    startAtAccountScreen();
    accountField().setString("tester");
    passwordField().setString("1");
    ASSERT_TRUE(driver->tapHandler(std::string(app::kSavePasswordHandler)));
    ASSERT_TRUE(driver->tapHandler(std::string(app::kAccountLoginHandler)));
    ASSERT_TRUE(waitFor([this] { return running("loadScene"); })) << dump();
    // Drops the whole client, so whatever the second start knows has come from the data directory
    // and not from memory.
    driver.reset();
    backend.reset();
    app.reset();

    start();
    // The module is run by hand so that the switch can be read before the account screen opens.
    app->modules().exec("win01c");
    EXPECT_FALSE(app->state<app::Win01cTable>().isSavePassword);
    app::switchScene(*app, "loginScene");
    ASSERT_TRUE(waitFor([this] { return running("loginScene"); })) << dump();
    EXPECT_EQ(accountField().getString(), "tester");
    EXPECT_EQ(passwordField().password(), std::optional<std::string>("1"));
    EXPECT_EQ(passwordField().getString(), "") << "remembered, shown masked, not typed";
    // The box is unticked although a password is remembered: the switch isn't restored from the
    // saved account.
    EXPECT_FALSE(app->state<app::Win01cTable>().checkSprite.lock()->isVisible());
    ASSERT_EQ(app::readSavedAccounts(*app).size(), 1u);
    EXPECT_EQ(app::readSavedAccounts(*app).front().password, "1");
    std::filesystem::remove_all(dir);
}

} // namespace
