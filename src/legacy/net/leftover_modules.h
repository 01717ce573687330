#pragma once
// Modules of the earlier design that nothing loads: the notice list screen (`gui27`) and the
// earlier gift-code screen (`gui28`), present and working if loaded, and the earlier download test
// over the host's downloader. The download test's start at load and the test login are not built:
// they carried a LAN address naming another product's file, a test account and a password.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/native/downloader.h"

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

// The download test's record for the host's downloader. The earlier host's window handle and kill
// event are a progress callback and a cancel flag here; the progress controls stay 0.
struct stDownInfo {
    int sid = 0;
    long long FileSize = 0;
    long long TotalFileSize = 0; // with IsCompareSize and above 0: the size the file must have
    std::string MD5Value;        // kept as given: no package this system uses computes MD5
    int ctrlProgUp = 0;
    int ctrlProgDown = 0;
    host::native::DownloadProgress progress; // percent done, while not cancelled
    std::string WriteFileName;
    std::shared_ptr<const bool> KillEvent; // once true, the download's file and end are dropped
    bool IsCompareSize = false;
    std::string HostAddr;
    std::string HttpAddr;
    std::string DownFileName;
};

// The end status of a download whose kill flag was set before it ended.
inline constexpr int kDownloadKilled = 6;

// Starts the record's download of `HttpAddr` + `DownFileName` into `WriteFileName`; `onEnd` once,
// from the downloader's poll: its status, or kDownloadKilled (the file removed), or
// kDownloadFileError when the size compare fails (the file removed).
host::native::DownloadId HttpDownLoadFile(host::native::ResourceDownloader& downloader,
                                          std::shared_ptr<stDownInfo> info, host::native::DownloadEnd onEnd);

// Makes the record from the address (splitDownloadAddress) and hands it to the application's
// downloader; gives the record.
std::shared_ptr<stDownInfo> DownLoadFile(app::App& app, int sid, std::string_view address, std::string writeFileName,
                                         long long fileSize, long long totalFileSize, std::string md5,
                                         host::native::DownloadProgress progress, std::shared_ptr<const bool> killEvent,
                                         bool isCompareSize, host::native::DownloadEnd onEnd = {});

} // namespace legacy
