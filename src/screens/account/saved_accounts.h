#pragma once
// The accounts the device keeps for the account screens (`win01cTable`): up to four saved names
// with their passwords (empty when not remembered), the remember-password switch both screens
// share, and the steps a login with an own account takes before its request goes out.

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "app/request_builder.h"
#include "data/win01b_data.h"
#include "host/engine/node.h"

namespace host {
class CursorTextField;
}

namespace app {

class App;

inline constexpr std::size_t SAVED_NUM = 4;

struct SavedAccount {
    std::string account;
    std::string password; // empty when it was not remembered; never logged
};

// The account screen's run-long state. The switch starts off in every run and is never saved.
struct Win01cTable {
    bool isSavePassword = false;
    std::vector<SavedAccount> lastAccountData; // in stored order
    std::vector<SavedAccount> nowAccountData;  // what the drop-down shows
    host::WeakNodePtr checkSprite;
};

// Reads the saved accounts from the stores, in stored order (at most SAVED_NUM).
std::vector<SavedAccount> readSavedAccounts(App& app);
// Rebuilds `lastAccountData` from the stores.
void getLastAccountData(App& app);
// False when the account is already saved (its stored password is updated first: the typed one,
// or the empty text with the switch off); true when it is not.
bool checkAccountAndPasswordIsExist(App& app, const std::string& account, const std::string& password);
// Saves an account that is not saved yet: appended while fewer than SAVED_NUM are kept, else it
// takes the first place and the last one is dropped.
void pushAccountAndPassword(App& app, const std::string& account, const std::string& password);

// The saved accounts whose name begins with the first bytes of `typed` (all for an empty text),
// in stored order.
std::vector<SavedAccount> accountsStartingWith(const std::vector<SavedAccount>& saved, const std::string& typed);

// What an own-account login does before sending: the pair becomes the login in progress, it is
// saved to the list, the current area and account are reset and the channel logs out. Gives the
// platform login's form.
Form beginAccountLogin(App& app, const std::string& account, const std::string& password);
// The server accepted the login: the account's roles, the login in progress becomes the current
// account and the channel is told.
void finishAccountLogin(App& app, const std::vector<data::RoleRecord>& roles);

// A host text field of the account screens (font "Arial" 14, height 30, no placeholder) at the
// place of the layout member `place` on `layer`.
std::shared_ptr<host::CursorTextField> addAccountField(App& app, host::Node& layer, std::string_view place,
                                                       double width, std::size_t maxChars, bool masked);
// Binds a layout's button to `fn` in code, under the handler name it keeps for listings.
void bindMemberButton(App& app, const host::Node& layer, std::string_view member, std::string_view handler,
                      std::function<void()> fn);
// Makes both fields give up the keyboard when the layer leaves.
void releaseFieldsOnExit(host::Node& layer, const std::weak_ptr<host::CursorTextField>& first,
                         const std::weak_ptr<host::CursorTextField>& second);

// Shows the remember-password tick as the switch says.
void showSavePasswordTick(const host::WeakNodePtr& tick, bool on);

} // namespace app
