/*
 * Keeps the saved account list in two stores and carries a login through its two halves. Names and
 * the count lie in the settings, passwords in the protected store, and the entry number, counted
 * from 1, joins a name to its password. beginAccountLogin puts the pair under temporary keys and
 * empties the current account; finishAccountLogin later copies the temporary pair back as the
 * current one. The remaining functions are field, button and tick helpers for the account screens.
 */
#include "screens/account/saved_accounts.h"

#include <algorithm>

#include "app/application.h"
#include "app/error_hook.h"
#include "app/layout_binding.h"
#include "app/win01b_data.h"
#include "data/settings_keys.h"
#include "data/win01b_data_utils.h"
#include "host/engine/menu.h"
#include "host/engine/text_field.h"
#include "host/native/analytics.h"
#include "host/native/channel_bridge.h"
#include "host/native/native_services.h"
#include "host/store/protected_store.h"
#include "host/store/settings_store.h"
#include "screens/account/account_login.h"

namespace app {

namespace {

constexpr int kFieldZOrder = 10;

std::string nameKey(std::size_t entry)
{
    return std::string(data::kLastAccountPrefix) + std::to_string(entry);
}

std::string passwordKey(std::size_t entry)
{
    return std::string(data::kLastPasswordPrefix) + std::to_string(entry);
}

// The stored count, kept to 0..SAVED_NUM whatever the file holds.
std::size_t savedCount(App& app)
{
    const long long n = data::readInteger(app.settings(), data::kLastAccountNum);
    // Clamped while still signed: -3 becomes 0 and 9 becomes 4, whereas a negative count cast
    // first would turn into a huge one.
    return static_cast<std::size_t>(std::clamp<long long>(n, 0, static_cast<long long>(SAVED_NUM)));
}

// A refused write is only a warning and the caller goes on. The warning names the key, not the
// value.
void setSecret(App& app, std::string_view key, const std::string& value)
{
    if (auto refused = app.secrets().set(key, value)) {
        warning(app, std::string(key) + " not kept: " + *refused);
    }
}

// The stores are flushed independently: a failure in the first does not keep the second from being
// written.
void flushStores(App& app)
{
    if (auto failed = app.settings().flush()) {
        warning(app, "settings not written: " + *failed);
    }
    if (auto failed = app.secrets().flush()) {
        warning(app, "protected store not written: " + *failed);
    }
}

std::string savedPasswordOf(App& app, const std::string& password)
{
    return app.state<Win01cTable>().isSavePassword ? password : std::string();
}

} // namespace

std::vector<SavedAccount> readSavedAccounts(App& app)
{
    std::vector<SavedAccount> out;
    const std::size_t n = savedCount(app);
    for (std::size_t i = 1; i <= n; ++i) {
        // A missing name or password is read as empty text and the entry is kept, so list position
        // i - 1 still matches stored number i.
        out.push_back({app.settings().getString(nameKey(i), ""), app.secrets().get(passwordKey(i)).value_or("")});
    }
    return out;
}

void getLastAccountData(App& app)
{
    app.state<Win01cTable>().lastAccountData = readSavedAccounts(app);
}

// Writes as well as checks: on a match the password is replaced in place and the entry keeps its
// number. Names are compared exactly, including case.
bool checkAccountAndPasswordIsExist(App& app, const std::string& account, const std::string& password)
{
    const std::size_t n = savedCount(app);
    for (std::size_t i = 1; i <= n; ++i) {
        if (app.settings().getString(nameKey(i), "") == account) {
            setSecret(app, passwordKey(i), savedPasswordOf(app, password));
            flushStores(app);
            return false;
        }
    }
    return true;
}

// With a, b, c saved, d gives a, b, c, d; then e gives e, a, b, c. The insert shifts the others,
// so every entry is rewritten under its new number. Call it only after
// checkAccountAndPasswordIsExist returned true, or the name is stored twice.
void pushAccountAndPassword(App& app, const std::string& account, const std::string& password)
{
    auto list = readSavedAccounts(app);
    const SavedAccount entry{account, savedPasswordOf(app, password)};
    if (list.size() < SAVED_NUM) {
        list.push_back(entry);
    } else {
        list.pop_back();
        list.insert(list.begin(), entry);
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        app.settings().setString(nameKey(i + 1), list[i].account);
        setSecret(app, passwordKey(i + 1), list[i].password);
    }
    app.settings().setInteger(data::kLastAccountNum.key, static_cast<long long>(list.size()));
    flushStores(app);
}

// For the typed text "ab", "abc" is kept, while "a" and "Abc" are not.
std::vector<SavedAccount> accountsStartingWith(const std::vector<SavedAccount>& saved, const std::string& typed)
{
    std::vector<SavedAccount> out;
    for (const auto& entry : saved) {
        // A byte compare of the first bytes: a name shorter than the text never matches.
        if (entry.account.compare(0, typed.size(), typed) == 0 && entry.account.size() >= typed.size()) {
            out.push_back(entry);
        }
    }
    return out;
}

Form beginAccountLogin(App& app, const std::string& account, const std::string& password)
{
    setSecret(app, data::kAccountNameTemp.key, account);
    setSecret(app, data::kPasswordTemp.key, password);
    flushStores(app);
    if (checkAccountAndPasswordIsExist(app, account, password)) {
        pushAccountAndPassword(app, account, password);
    }
    app.settings().setString(data::kServerId1.key, "0");
    // Old roles go now because finishAccountLogin only adds to the map. The current account stays
    // empty until the server accepts, so an unanswered login leaves none.
    auto& store = app.state<Win01bData>();
    store.result.clear();
    store.serverInfo.clear();
    setSecret(app, data::kAccountName.key, "");
    setSecret(app, data::kPassword.key, "");
    flushStores(app);
    app.native().channel().PLogout();
    // The form carries the typed password itself, so the remember switch affects what is saved and
    // not the login.
    return Form{
        {"op", "loginPlatform"}, {"name", account}, {"pass", password}, {"uuid", app.native().analytics().deviceId()}};
}

// Roles are keyed by server, so a later role for the same server replaces the earlier one. The
// reply brings no account, hence the pair is read back from the temporary keys. The stores are
// flushed before the channel is told.
void finishAccountLogin(App& app, const std::vector<data::RoleRecord>& roles)
{
    auto& store = app.state<Win01bData>();
    for (const auto& role : roles) {
        store.result[role.serverId] = role;
    }
    const std::string account = data::readSecret(app.secrets(), data::kAccountNameTemp).value_or("");
    const std::string password = data::readSecret(app.secrets(), data::kPasswordTemp).value_or("");
    setSecret(app, data::kAccountName.key, account);
    setSecret(app, data::kPassword.key, password);
    flushStores(app);
    app.native().channel().POnLoginSuc(account, password);
}

std::shared_ptr<host::CursorTextField> addAccountField(App& app, host::Node& layer, std::string_view place,
                                                       double width, std::size_t maxChars, bool masked)
{
    host::TextFieldConfig config;
    config.fontName = std::string(kAccountFont);
    config.fontSize = kAccountFontSize;
    config.size = {width, kAccountFieldHeight};
    config.maxLength = maxChars;
    config.masked = masked;
    auto field = host::CursorTextField::create(config);
    // Without the anchor the field is still added, at its default position.
    if (auto anchor = layoutMember<host::Node>(app, layer, place)) {
        field->setPosition(anchor->getPosition());
    }
    layer.addChild(field, kFieldZOrder);
    return field;
}

void bindMemberButton(App& app, const host::Node& layer, std::string_view member, std::string_view handler,
                      std::function<void()> fn)
{
    if (auto item = layoutMember<host::MenuItem>(app, layer, member)) {
        item->bindTapHandler([fn = std::move(fn)](host::Node&) { fn(); }, std::string(handler));
    }
}

void releaseFieldsOnExit(host::Node& layer, const std::weak_ptr<host::CursorTextField>& first,
                         const std::weak_ptr<host::CursorTextField>& second)
{
    // Weak copies keep the callback from prolonging the fields' lives; a field already gone is
    // skipped.
    layer.setOnExitCallback([first, second](host::Node&) {
        for (const auto& field : {first.lock(), second.lock()}) {
            if (field) {
                field->detachWithIME();
            }
        }
    });
}

void showSavePasswordTick(const host::WeakNodePtr& tick, bool on)
{
    if (auto node = tick.lock()) {
        node->setVisible(on);
    }
}

} // namespace app
