#pragma once
// The account screen `win01c` ("Login_04", scene key "loginScene", slot 3): an own account's
// login to the platform server, the four saved accounts in a drop-down under the account field
// (filtered by what is typed) and the remember-password switch. A login the server accepts
// returns to the login screen.

#include <string>
#include <string_view>
#include <vector>

#include "app/request.h"
#include "data/player_store.h"
#include "data/win01b_data.h"
#include "host/engine/node.h"

namespace host {
class CursorTextField;
}

namespace app {

class App;

// Layout members of "Login_04".
inline constexpr std::string_view kAccountFieldPlace = "accountFieldPlace";
inline constexpr std::string_view kPasswordFieldPlace = "passwordFieldPlace";
inline constexpr std::string_view kLoginCaption = "loginCaption";
inline constexpr std::string_view kRegisterCaption = "registerCaption";
inline constexpr std::string_view kRememberCaption = "rememberCaption";
inline constexpr std::string_view kRememberTick = "rememberTick";
inline constexpr std::string_view kLoginButton = "loginButton";
inline constexpr std::string_view kRegisterButton = "registerButton";
inline constexpr std::string_view kLoginSceneMembers[] = {kAccountFieldPlace, kPasswordFieldPlace, kLoginCaption,
                                                          kRegisterCaption,   kRememberCaption,    kRememberTick,
                                                          kLoginButton,       kRegisterButton};
// One row of the drop-down.
inline constexpr std::string_view kAccountCellLayout = "lastAccountCell";
inline constexpr std::string_view kCellAccountLabel = "cellAccountLabel";
inline constexpr std::string_view kCellButton = "cellButton";
inline constexpr std::string_view kAccountCellMembers[] = {kCellAccountLabel, kCellButton};

// Handler names.
inline constexpr std::string_view kAccountLoginHandler = "TTmenuhomepageSelector01_006";
inline constexpr std::string_view kQuickRegisterHandler = "TTmenuhomepageSelector01_005";
inline constexpr std::string_view kSavePasswordHandler = "TTmenuCallBackIsSavePassword";
inline constexpr std::string_view kAccountSelectHandler = "TTmenuCallBackAccountSelect";

inline constexpr int kAccountListTag = 888;
inline constexpr double kAccountRowStep = 25;

// The fields of "Login_04" (and of the quick registration, which differs in the password width).
inline constexpr std::string_view kAccountFont = "Arial";
inline constexpr double kAccountFontSize = 14;
inline constexpr double kAccountFieldHeight = 30;
inline constexpr double kAccountFieldWidth = 280;
inline constexpr double kPasswordFieldWidth = 150;
inline constexpr std::size_t kAccountMaxChars = 20;
inline constexpr std::size_t kPasswordMaxChars = 10;

// "op=loginPlatform&name=&pass=&uuid=" from the account screen, code 3001.
struct AccountLogin {
    static constexpr RequestCode code{3, 1};
    using Reply = std::vector<data::RoleRecord>;
    Form form;
    PlatformCall call() const { return {"index", form, false}; }
};
// Handler 2 of the slot merges a reply and opens home; nothing sends it.
struct AccountHomeReply {
    static constexpr RequestCode code{3, 2};
    using Reply = data::StoreUpdate;
    GameCall call() const { return GameCall::of("Player", "getInfo"); }
};

// One visit: the two fields and whether the last edit of the account field was an insert.
struct Win01cVisit {
    host::WeakNodePtr layer;
    std::weak_ptr<host::CursorTextField> accountField;
    std::weak_ptr<host::CursorTextField> passwordField;
    bool inserting = false;
};

// The drop-down of `nowAccountData` at (x, y) of the screen's root layer (tag 888, at most one).
void showLastLoginAccountLayer(App& app, double x, double y);
void removeLastLoginAccountLayer(App& app);

// The account field's text and the password field's value, as the login reads them.
void accountLogin(App& app);

// The label `member` of the account screens' layer shows the login text `text`.
void setLoginCaption(App& app, const host::Node& layer, std::string_view member, std::size_t text);

void win01c_init(App& app, host::Scene& scene);

// The module body of `win01c`.
void win01cModule(App& app);

} // namespace app
