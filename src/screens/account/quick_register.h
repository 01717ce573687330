#pragma once
// The quick registration screen `win01d` ("Login_05", scene key "signScene", slot 2): proposes
// an account made of the clock's seconds and a mail domain, with the configured default
// password, and logs in with it as the account screen does (the platform server creates an
// account it does not know). The way back leads to the login screen.

#include <string>
#include <string_view>
#include <vector>

#include "app/request.h"
#include "data/win01b_data.h"
#include "host/engine/node.h"

namespace host {
class CursorTextField;
}

namespace app {

class App;

// Layout members of "Login_05".
inline constexpr std::string_view kSignAccountPlace = "accountFieldPlace";
inline constexpr std::string_view kSignPasswordPlace = "passwordFieldPlace";
inline constexpr std::string_view kSignRegisterCaption = "registerCaption";
inline constexpr std::string_view kSignBackCaption = "backCaption";
inline constexpr std::string_view kSignRememberCaption = "rememberCaption";
inline constexpr std::string_view kSignRememberTick = "rememberTick";
inline constexpr std::string_view kSignRegisterButton = "registerButton";
inline constexpr std::string_view kSignBackButton = "backButton";
inline constexpr std::string_view kSignSceneMembers[] = {
    kSignAccountPlace,    kSignPasswordPlace, kSignRegisterCaption, kSignBackCaption,
    kSignRememberCaption, kSignRememberTick,  kSignRegisterButton,  kSignBackButton};

inline constexpr std::string_view kRegisterHandler = "TTmenuhomepageSelector01_012";
inline constexpr std::string_view kSignBackHandler = "TTmenuhomepageSelector01_010";
inline constexpr std::string_view kSignSavePasswordHandler = "TTmenuCallBackIsSavePassword05";

inline constexpr double kSignPasswordFieldWidth = 145;
// The mail domain of the proposed accounts.
// Ten digits of seconds, "@" and the domain stay within the account field's 20 characters.
inline constexpr std::string_view kQuickRegisterDomain = "ball.test";

// "op=loginPlatform&name=&pass=&uuid=" from the quick registration, code 2001.
struct QuickRegister {
    static constexpr RequestCode code{2, 1};
    using Reply = std::vector<data::RoleRecord>;
    Form form;
    PlatformCall call() const { return {"index", form, false}; }
};

// The quick registration's state: this screen's tick (the switch is the account screen's).
struct Win01dTable {
    host::WeakNodePtr checkSprite;
};

struct Win01dVisit {
    host::WeakNodePtr layer;
    std::weak_ptr<host::CursorTextField> accountField;
    std::weak_ptr<host::CursorTextField> passwordField;
};

// The account proposed at `unixSeconds`: the seconds in decimal, "@" and the mail domain.
std::string proposedAccount(long long unixSeconds);

// Reads both fields and logs in with them.
void quickRegister(App& app);

// Leaves the screen by returning to the scene below it; nothing calls it.
void onRegisterCallback(App& app);

void win01d_init(App& app, host::Scene& scene);

// The module body of `win01d`.
void win01dModule(App& app);

} // namespace app
