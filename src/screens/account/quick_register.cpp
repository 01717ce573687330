/*
 * Fills the registration scene on each visit and turns its two fields into a platform login. The
 * module body has to run first: it brings in the switch shared with win01c, makes this screen's
 * table and registers the reply handler. A tap on register checks the fields, lets
 * beginAccountLogin prepare the stores and sends the form. The reply ends in onRegistered, which
 * finishes the login and opens loadScene.
 */
#include "screens/account/quick_register.h"

#include "app/application.h"
#include "app/error_hook.h"
#include "app/layout_binding.h"
#include "app/scene_fuc.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_state.h"
#include "app/tips.h"
#include "data/settings_keys.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/text_field.h"
#include "host/native/native_services.h"
#include "host/native/wall_clock.h"
#include "host/store/settings_store.h"
#include "screens/account/account_login.h"
#include "screens/account/saved_accounts.h"
#include "screens/login/login_entries.h"

namespace app {

namespace {

// The visit is found through the scene, which can be gone when a reply comes late, so callers test
// for null.
Win01dVisit* signVisit(App& app)
{
    return visitState<Win01dVisit>(app.state<SceneTable>().scene("signScene").get());
}

void goBack(App& app, host::Node* sender)
{
    playInterfaceSound(app, kConfirmSound);
    // Disabling the button keeps a second tap from opening loadScene again during the change.
    if (auto* item = dynamic_cast<host::MenuItem*>(sender)) {
        item->setEnabled(false);
    }
    openScreen(app, "loadScene");
}

void flipSavePassword(App& app)
{
    playInterfaceSound(app, kConfirmSound);
    // Flipping touches no stored password: the switch is read when a login saves its account.
    auto& table = app.state<Win01cTable>();
    table.isSavePassword = !table.isSavePassword;
    showSavePasswordTick(app.state<Win01dTable>().checkSprite, table.isSavePassword);
}

// The login is finished even if the screen has gone, and before loadScene opens, so the roles and
// the current account are in place by then.
void onRegistered(App& app, const std::vector<data::RoleRecord>& roles)
{
    if (auto* visit = signVisit(app)) {
        if (auto layer = visit->layer.lock()) {
            layer->setVisible(false);
        }
    }
    finishAccountLogin(app, roles);
    openScreen(app, "loadScene");
}

} // namespace

// 1700000000 gives ten digits, "@" and a nine-character domain, exactly 20 characters. Two calls
// within one second give the same account.
std::string proposedAccount(long long unixSeconds)
{
    return std::to_string(unixSeconds) + "@" + std::string(kQuickRegisterDomain);
}

void quickRegister(App& app)
{
    playInterfaceSound(app, kConfirmSound);
    auto* visit = signVisit(app);
    auto accountField = visit != nullptr ? visit->accountField.lock() : nullptr;
    auto passwordField = visit != nullptr ? visit->passwordField.lock() : nullptr;
    if (!accountField || !passwordField) {
        return;
    }
    const std::string account = accountField->getString();
    const auto password = passwordField->password();
    if (account.empty() || !password) {
        showTips(app, nullptr, loginText(app, 6));
        return;
    }
    if (account.find(' ') != std::string::npos) {
        showTips(app, nullptr, loginText(app, 2));
        return;
    }
    // beginAccountLogin already changes the stores: it saves the pair and clears the current
    // account. The checks above must therefore come first.
    send(app, QuickRegister{beginAccountLogin(app, account, *password)}, {.bPost = true});
}

void onRegisterCallback(App& app)
{
    app.director().popScene();
}

void win01d_init(App& app, host::Scene& scene)
{
    host::NodePtr layer = rootLayerOf(scene);
    if (!layer) {
        throw ScriptError("win01d_init: the registration scene has no layer");
    }
    auto& visit = startVisit<Win01dVisit>(scene);
    visit.layer = layer;
    // The division drops the fraction: 1700000000999 ms becomes 1700000000.
    const long long seconds = app.native().clock().nowMilliseconds() / 1000;
    const std::string password = data::readText(app.settings(), data::kQuickRegisterPassword);
    auto account = addAccountField(app, *layer, kSignAccountPlace, kAccountFieldWidth, kAccountMaxChars, false);
    auto passwordField =
        addAccountField(app, *layer, kSignPasswordPlace, kSignPasswordFieldWidth, kPasswordMaxChars, true);
    account->setString(proposedAccount(seconds));
    passwordField->setString(password);
    passwordField->setRememberedValue(password);
    visit.accountField = account;
    visit.passwordField = passwordField;
    releaseFieldsOnExit(*layer, account, passwordField);

    App* a = &app;
    bindMemberButton(app, *layer, kSignRegisterButton, kRegisterHandler, [a] { quickRegister(*a); });
    // Bound directly because goBack needs the tapped node, which bindMemberButton does not pass
    // on.
    if (auto back = layoutMember<host::MenuItem>(app, *layer, kSignBackButton)) {
        back->bindTapHandler([a](host::Node& sender) { goBack(*a, &sender); }, std::string(kSignBackHandler));
    }
    setLoginCaption(app, *layer, kSignRegisterCaption, 18);
    setLoginCaption(app, *layer, kSignBackCaption, 21);
    setLoginCaption(app, *layer, kSignRememberCaption, 20);
    // The switch may already be on from the account screen, so the tick is drawn from it and not
    // from a default.
    auto& table = app.state<Win01dTable>();
    table.checkSprite = layoutMember<host::Node>(app, *layer, kSignRememberTick);
    showSavePasswordTick(table.checkSprite, app.state<Win01cTable>().isSavePassword);
}

void win01dModule(App& app)
{
    app.modules().exec("win01c"); // the shared switch and the saved accounts
    app.makeState<Win01dTable>();
    App* a = &app;
    app.state<SceneFuc>().on<QuickRegister>(
        [a](const std::vector<data::RoleRecord>& roles) { onRegistered(*a, roles); });
    app.handlers().set(std::string(kSignSavePasswordHandler), [a](host::Node&) { flipSavePassword(*a); });
}

} // namespace app
