/*
 * Runs the account login screen. win01cModule creates Win01cTable and registers the reply, tick
 * and row handlers, so it has to run before win01c_init, which reads that table and builds the
 * fields for a new scene. The visit kept with the scene holds weak pointers to the layer and both
 * fields, and the handlers look it up again on each use. Typing in the account field narrows
 * lastAccountData to nowAccountData, from which the drop-down is drawn and a chosen row is read. A
 * login is posted as AccountLogin, and its reply opens "loadScene".
 */
#include "screens/account/account_login.h"

#include "app/application.h"
#include "app/error_hook.h"
#include "app/layout_binding.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_state.h"
#include "app/tips.h"
#include "data/settings_keys.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/text_field.h"
#include "host/store/protected_store.h"
#include "screens/account/saved_accounts.h"
#include "screens/login/login_entries.h"

namespace app {

namespace {

// Gives null when no visit is found, so callers test the result before they touch a field or the
// layer.
Win01cVisit* accountVisit(App& app)
{
    return visitState<Win01cVisit>(app.state<SceneTable>().scene("loginScene").get());
}

void filterAccounts(App& app, host::CursorTextField& field)
{
    auto& table = app.state<Win01cTable>();
    // Each pass filters the full lastAccountData rather than the previous result, so entries
    // dropped by one text can come back with another.
    table.nowAccountData = accountsStartingWith(table.lastAccountData, field.getString());
    // The old list has to go first: with no match, showLastLoginAccountLayer returns before its
    // own removal, and the earlier rows would stay on the screen.
    removeLastLoginAccountLayer(app);
    showLastLoginAccountLayer(app, field.getPositionX(), field.getPositionY());
}

// The callbacks receive the field as an argument instead of capturing a shared pointer to it, so
// the field does not keep itself alive through its own handlers.
void watchAccountField(App& app, host::CursorTextField& field)
{
    App* a = &app;
    // Focus reloads the saved accounts and offers all of them, even when the field already holds
    // text; filtering begins with the first insert.
    field.setOnAttach([a](host::CursorTextField& f) {
        getLastAccountData(*a);
        auto& table = a->state<Win01cTable>();
        table.nowAccountData = table.lastAccountData;
        showLastLoginAccountLayer(*a, f.getPositionX(), f.getPositionY());
        return true;
    });
    // Only notes that an insert is under way. The filtering waits for the change callback, which
    // reads the field's text.
    field.setOnInsert([a](host::CursorTextField&, const std::string&) {
        if (auto* visit = accountVisit(*a)) {
            visit->inserting = true;
        }
        return true;
    });
    // A deletion rebuilds nothing, even after an insert the full field refused.
    field.setOnDelete([a](host::CursorTextField&, const std::string&) {
        if (auto* visit = accountVisit(*a)) {
            visit->inserting = false;
        }
    });
    field.setOnChanged([a](host::CursorTextField& f) {
        auto* visit = accountVisit(*a);
        if (visit == nullptr || !visit->inserting) {
            return;
        }
        // One insert pays for one rebuild. A change that follows without a new insert finds the
        // flag down and leaves the list as it is.
        visit->inserting = false;
        filterAccounts(*a, f);
    });
    field.setOnDetach([a](host::CursorTextField&) {
        removeLastLoginAccountLayer(*a);
        return true;
    });
}

// The row is the tag of the tapped button and counts from 1. With three accounts shown, tags 1 to
// 3 read entries 0 to 2, while 0 and 4 are turned away.
void chooseSavedAccount(App& app, int row)
{
    auto* visit = accountVisit(app);
    const auto& shown = app.state<Win01cTable>().nowAccountData;
    if (visit == nullptr || row < 1 || static_cast<std::size_t>(row) > shown.size()) {
        return;
    }
    // A copy, so that the entry stays valid even if the table's list is replaced while the fields
    // are being filled.
    const SavedAccount entry = shown[static_cast<std::size_t>(row) - 1];
    auto account = visit->accountField.lock();
    auto password = visit->passwordField.lock();
    if (account) {
        account->setString(entry.account);
    }
    if (password) {
        password->setString("");
        // The saved password goes in as the remembered value, not as text of the field;
        // accountLogin gets it back through password() instead of getString().
        password->setRememberedValue(entry.password);
    }
    removeLastLoginAccountLayer(app);
    if (account) {
        account->detachWithIME();
    }
}

void toQuickRegistration(App& app)
{
    playInterfaceSound(app, kConfirmSound);
    openScreen(app, "signScene");
}

void flipSavePassword(App& app)
{
    playInterfaceSound(app, kConfirmSound);
    // The switch lives in the app's state, not in the visit, so the choice outlasts the scene and
    // win01c_init can draw the tick from it.
    auto& table = app.state<Win01cTable>();
    table.isSavePassword = !table.isSavePassword;
    showSavePasswordTick(table.checkSprite, table.isSavePassword);
}

} // namespace

void showLastLoginAccountLayer(App& app, double x, double y)
{
    auto* visit = accountVisit(app);
    auto layer = visit != nullptr ? visit->layer.lock() : nullptr;
    const auto& entries = app.state<Win01cTable>().nowAccountData;
    if (!layer || entries.empty()) {
        return;
    }
    // Drops the list of an earlier call, so showing it twice does not stack two containers under
    // the same tag.
    layer->removeChildByTag(kAccountListTag);
    auto container = host::Node::create();
    container->setPosition({x, y});
    for (std::size_t i = 1; i <= entries.size(); ++i) {
        auto row = buildLayout(app, std::string(kAccountCellLayout));
        if (!row) {
            warning(app, "the drop-down row \"lastAccountCell\" could not be built");
            // The container joins the layer only after the loop, so a row that fails leaves no
            // half-built list behind; the rows made so far are released with it.
            return;
        }
        if (auto label = layoutMember<host::LabelTTF>(app, *row->root, kCellAccountLabel)) {
            label->setString(entries[i - 1].account);
        }
        if (auto button = layoutMember<host::MenuItem>(app, *row->root, kCellButton)) {
            // This tag is what the select handler passes to chooseSavedAccount, so it must stay
            // the position in nowAccountData plus one.
            button->setTag(static_cast<int>(i));
        }
        // Rows hang below the field's position in steps of 25: the first sits at y = -25, the
        // third at -75.
        row->root->setPosition({0, -kAccountRowStep * static_cast<double>(i)});
        container->addChild(row->root);
    }
    layer->addChild(container, 20, kAccountListTag);
}

void removeLastLoginAccountLayer(App& app)
{
    auto* visit = accountVisit(app);
    if (auto layer = visit != nullptr ? visit->layer.lock() : nullptr) {
        layer->removeChildByTag(kAccountListTag);
    }
}

void accountLogin(App& app)
{
    playInterfaceSound(app, kConfirmSound);
    auto* visit = accountVisit(app);
    auto accountField = visit != nullptr ? visit->accountField.lock() : nullptr;
    auto passwordField = visit != nullptr ? visit->passwordField.lock() : nullptr;
    if (!accountField || !passwordField) {
        return;
    }
    const std::string account = accountField->getString();
    const auto password = passwordField->password();
    // The space test comes before the test for missing input, so an account of a single space gets
    // text 2 and not text 3.
    if (account.find(' ') != std::string::npos) {
        showTips(app, nullptr, loginText(app, 2));
        return;
    }
    if (account.empty() || !password) {
        showTips(app, nullptr, loginText(app, 3));
        return;
    }
    send(app, AccountLogin{beginAccountLogin(app, account, *password)}, {.bPost = true});
}

void setLoginCaption(App& app, const host::Node& layer, std::string_view member, std::size_t text)
{
    if (auto label = layoutMember<host::LabelTTF>(app, layer, member)) {
        label->setString(loginText(app, text));
    }
}

void win01c_init(App& app, host::Scene& scene)
{
    host::NodePtr layer = rootLayerOf(scene);
    if (!layer) {
        throw ScriptError("win01c_init: the account scene has no layer");
    }
    // The visit has to exist before a button or field callback can do anything, since they all
    // reach the screen through accountVisit.
    auto& visit = startVisit<Win01cVisit>(scene);
    visit.layer = layer;
    App* a = &app;
    bindMemberButton(app, *layer, kLoginButton, kAccountLoginHandler, [a] { accountLogin(*a); });
    bindMemberButton(app, *layer, kRegisterButton, kQuickRegisterHandler, [a] { toQuickRegistration(*a); });
    setLoginCaption(app, *layer, kLoginCaption, 19);
    setLoginCaption(app, *layer, kRegisterCaption, 18);
    setLoginCaption(app, *layer, kRememberCaption, 20);
    auto& table = app.state<Win01cTable>();
    // The table keeps the tick's node for later flips, so it is fetched anew from each scene's
    // layer.
    table.checkSprite = layoutMember<host::Node>(app, *layer, kRememberTick);
    showSavePasswordTick(table.checkSprite, table.isSavePassword);
    getLastAccountData(app);

    auto account = addAccountField(app, *layer, kAccountFieldPlace, kAccountFieldWidth, kAccountMaxChars, false);
    auto password = addAccountField(app, *layer, kPasswordFieldPlace, kPasswordFieldWidth, kPasswordMaxChars, true);
    account->setString(data::readSecret(app.secrets(), data::kAccountName).value_or(""));
    password->setRememberedValue(data::readSecret(app.secrets(), data::kPassword).value_or(""));
    // The callbacks are attached after the stored account is filled in, so this first text is set
    // before they can react to it.
    watchAccountField(app, *account);
    visit.accountField = account;
    visit.passwordField = password;
    releaseFieldsOnExit(*layer, account, password);
}

void win01cModule(App& app)
{
    app.makeState<Win01cTable>();
    App* a = &app;
    auto& fuc = app.state<SceneFuc>();
    fuc.on<AccountLogin>([a](const std::vector<data::RoleRecord>& roles) {
        // The roles are dealt with before the next screen opens, so that it starts after the login
        // has been completed.
        finishAccountLogin(*a, roles);
        openScreen(*a, "loadScene");
    });
    fuc.on<AccountHomeReply>([a](const data::StoreUpdate& update) {
        updateDataCache(*a, update);
        openScreen(*a, "homeScene");
    });
    // The tick and row handlers are registered once by name, while the login and register buttons
    // are bound to each new layer in win01c_init.
    app.handlers().set(std::string(kSavePasswordHandler), [a](host::Node&) { flipSavePassword(*a); });
    app.handlers().set(std::string(kAccountSelectHandler),
                       [a](host::Node& sender) { chooseSavedAccount(*a, sender.getTag()); });
}

} // namespace app
