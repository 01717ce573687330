#pragma once
// Modules of the earlier design that nothing loads: the notice list screen (`gui27`) and the
// earlier gift-code screen (`gui28`), present and working if loaded, and the address split of the
// earlier download test. The test login and the rest of the download test are not built: they
// carried a test account, a password and fixed LAN addresses, and nothing reaches them.

#include <string>
#include <string_view>

namespace app {
class App;
}
namespace host {
class Node;
}

namespace legacy {

// The notice list screen. `gui27init` takes the notice scene's root layer: the shared bars, and a
// silent post of an empty body to the platform server's "notice" operation (code 4091, whose
// answer the home screen's handler 91 takes).
void gui27Module(app::App& app);
void gui27init(app::App& app, host::Node& rootLayer);
inline constexpr std::string_view kNoticeBackButton = "TTmenugonggaopageSelector15_01";

// The earlier gift-code screen. Its submit step posts the code through the request builder
// (Canal.cdkey, code 18001) when it passes the gift-code test, else shows the tip.
void gui28Module(app::App& app);
void gui28_Init(app::App& app);
bool submitGiftCode(app::App& app, const std::string& code);

// The download test's address split.
struct DownloadAddress {
    std::string HostAddr;     // the host (with its port) after the scheme
    std::string HttpAddr;     // the whole address up to and including its last "/"
    std::string DownFileName; // what follows the last "/"
    bool notFtp = true;       // the address does not carry the FTP scheme
};
DownloadAddress splitDownloadAddress(std::string_view address);

} // namespace legacy
