#pragma once
// The two text tables of the earlier design that still load: the string-format module
// (`formatStr`, in the entry module's core list before the connection layer) fills the string
// codes' texts and hooks that the connection layer's string-code handler reads; the login error
// texts (`LoginErrorInforTable`, run by the login module) define the entry the old role screens
// read a failed code's text from.

#include <string>
#include <string_view>

namespace app {
class App;
}

namespace legacy {

// The old login's text of a result code; "" for a code without one (0, success, among them).
struct LoginErrorInfor {
    static constexpr std::string_view name = "LoginErrorInforTable";
    static constexpr std::string_view module = "LoginErrorInforTable";
    using Signature = std::string(int code);
};

void formatStrModule(app::App& app);
void loginErrorInforTableModule(app::App& app);

// The table itself: the text of a code, or "".
std::string loginErrorText(int code);

} // namespace legacy
