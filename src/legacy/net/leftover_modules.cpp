/*
 * Holds three separate leftovers: the `gui27` and `gui28` screens' handlers, a gift-code submit,
 * and a file download with cancel and size check. The two modules register reply handlers in
 * `SceneFuc` slots and must run before replies for those slots can be taken here. The download
 * path goes from `DownLoadFile`, which splits the address and fills a shared record, to
 * `HttpDownLoadFile`, which wraps the record's callbacks and starts the downloader. That record is
 * the state shared between the caller and the running download.
 */
#include "legacy/net/leftover_modules.h"

#include <filesystem>
#include <system_error>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/http_request.h"
#include "app/open_screen.h"
#include "app/request_builder.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/tips.h"
#include "host/engine/label.h"
#include "host/engine/node.h"
#include "host/native/native_services.h"
#include "legacy/net/packets.h"
#include "ui/cdkey_window.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr int kNoticeSlot = 42;
constexpr int kNicknameSlot = 20;
constexpr app::RequestCode kNotices{4, 91};
constexpr int kGiftCodeRequest = 18001;
constexpr int kBackSound = 11;

// Shared by the notice screen's back button and the reply handler of slot 20.
void goHome(app::App& app)
{
    app::openScreen(app, "homeScene");
}

} // namespace

void gui27init(app::App& app, host::Node& rootLayer)
{
    app::callEntry<ui::AddTopAndDownCCB>(app, rootLayer);
    app::sendPlatformRequest(app, "notice", {}, kNotices.code(), false, std::nullopt, true);
}

// Slot 42 must exist before a handler is set in it. A table already there is kept, and only its
// handler 4 is set.
void gui27Module(app::App& app)
{
    auto& fuc = app.state<app::SceneFuc>();
    if (!fuc.hasSlot(kNoticeSlot)) {
        app.debug().echo("gui27: slot 42 gets its reply table");
        fuc.ensureSlot(kNoticeSlot);
    }
    // Takes the reply as a success with an empty `Delivery`, so nothing further is called.
    fuc.set({kNoticeSlot, 4}, [](const app::IncomingReply&) { return data::Result<app::Delivery>(app::Delivery{}); });
    app::App* a = &app;
    app.handlers().set(std::string(kNoticeBackButton), [a](host::Node&) {
        ui::playInterfaceSound(*a, kBackSound);
        goHome(*a);
    });
}

// Unlike `gui27Module`, this one backs off entirely when its slot exists, since setting handler 1
// would replace the other screen's.
void gui28Module(app::App& app)
{
    auto& fuc = app.state<app::SceneFuc>();
    // Slot 20 is the nickname screen's: a table there (and its handlers) stays.
    if (fuc.hasSlot(kNicknameSlot)) {
        return;
    }
    fuc.ensureSlot(kNicknameSlot);
    app::App* a = &app;
    fuc.set({kNicknameSlot, 1}, [a](const app::IncomingReply& reply) {
        app::Delivery d;
        // Any other kind of reply gives a `Delivery` without a call, so the player stays on the
        // screen.
        if (reply.kind == app::IncomingReply::Kind::Success) {
            d.call = [a] { goHome(*a); };
        }
        return data::Result<app::Delivery>(std::move(d));
    });
}

// Walks three levels down from the root layer, taking the child with tag 1 each time, and echoes
// the label's text to the debug output.
void gui28_Init(app::App& app)
{
    auto scene = app.state<app::SceneTable>().scene("yaoqingScene");
    host::NodePtr node = scene ? app::rootLayerOf(*scene) : nullptr;
    // Stops early once a child is missing. A missing scene, a missing child and a node that is no
    // label all end in the same trace below, because casting a null pointer gives null.
    for (int depth = 0; depth < 3 && node; ++depth) {
        node = node->getChildByTag(1);
    }
    const auto* label = dynamic_cast<const host::LabelTTF*>(node.get());
    if (label == nullptr) {
        traceStop(app, "gui28_Init: the invitation scene holds no label at tag 1/1/1; stopped");
        return;
    }
    app.debug().echo(label->getString());
}

// True means the request was handed over, not that the server took the code. The empty test comes
// first, so `verifyKey` never gets an empty string.
bool submitGiftCode(app::App& app, const std::string& code)
{
    if (code.empty() || !ui::CDKeyWindow::verifyKey(code)) {
        app::showTips(app, nullptr, std::string("输入的CD-key有错误"));
        return false;
    }
    app::sendGameRequest(app, app::GameCall::of("Canal", "cdkey", app::Params().text("cdkey", code)), kGiftCodeRequest);
    return true;
}

// Needs no scheme: "a/b.zip" gives the host "a", the `HttpAddr` "a/" and the file name "b.zip".
// With no "/" at all, `HttpAddr` stays empty and the whole text is both host and file name. Either
// way `HttpAddr` plus `DownFileName` is the address again.
DownloadAddress splitDownloadAddress(std::string_view address)
{
    DownloadAddress out;
    std::string_view rest = address;
    constexpr std::string_view kFtp = "ftp://";
    constexpr std::string_view kHttp = "http://";
    // The FTP scheme is looked for first and anywhere in the text, so it wins when both schemes
    // occur.
    if (const auto at = address.find(kFtp); at != std::string_view::npos) {
        rest = address.substr(at + kFtp.size());
        out.notFtp = false;
    } else if (const auto h = address.find(kHttp); h != std::string_view::npos) {
        rest = address.substr(h + kHttp.size());
    }
    out.HostAddr = std::string(rest.substr(0, rest.find('/')));
    const auto last = address.rfind('/');
    if (last == std::string_view::npos) {
        out.DownFileName = std::string(address);
    } else {
        out.HttpAddr = std::string(address.substr(0, last + 1));
        out.DownFileName = std::string(address.substr(last + 1));
    }
    return out;
}

// Both callbacks hold the shared record, so it lives as long as the downloader keeps them, even if
// the caller lets go of it.
host::native::DownloadId HttpDownLoadFile(host::native::ResourceDownloader& downloader,
                                          std::shared_ptr<stDownInfo> info, host::native::DownloadEnd onEnd)
{
    // A null `KillEvent` means the download cannot be cancelled. The flag is read at each
    // callback; setting it does not itself stop the transfer.
    auto killed = [info] { return info->KillEvent && *info->KillEvent; };
    auto onProgress = [info, killed](int percent) {
        if (!killed() && info->progress) {
            info->progress(percent);
        }
    };
    auto finish = [info, killed, onEnd = std::move(onEnd)](int status, const std::string& detail) {
        int outcome = status;
        std::string said = detail;
        std::error_code ec;
        // Cancelling is tested first, so it overrides both a success and a failure.
        if (killed()) {
            outcome = kDownloadKilled;
            said = "killed";
        } else if (status == host::native::kDownloadOk && info->IsCompareSize && info->TotalFileSize > 0) {
            // After a success `detail` is the path of the written file. With 1000 bytes expected
            // and 998 on disk, the end is `kDownloadFileError` with "size 998, expected 1000".
            const auto size = std::filesystem::file_size(detail, ec);
            if (ec || static_cast<long long>(size) != info->TotalFileSize) {
                outcome = host::native::kDownloadFileError;
                said = "size " + (ec ? std::string("unknown") : std::to_string(size)) + ", expected " +
                       std::to_string(info->TotalFileSize);
            }
        }
        // Removes the file only when the transfer succeeded but was then rejected here; after a
        // failed transfer `detail` is not used as a path. The error code keeps a failed removal
        // from throwing, so `onEnd` still runs.
        if (outcome != host::native::kDownloadOk && status == host::native::kDownloadOk) {
            std::filesystem::remove(detail, ec);
        }
        if (onEnd) {
            onEnd(outcome, said);
        }
    };
    return downloader.downLoad(info->HttpAddr + info->DownFileName, info->WriteFileName, std::move(onProgress),
                               std::move(finish));
}

// The caller gets the record, not the download id, so `killEvent` is its means to cancel.
std::shared_ptr<stDownInfo> DownLoadFile(app::App& app, int sid, std::string_view address, std::string writeFileName,
                                         long long fileSize, long long totalFileSize, std::string md5,
                                         host::native::DownloadProgress progress, std::shared_ptr<const bool> killEvent,
                                         bool isCompareSize, host::native::DownloadEnd onEnd)
{
    const auto split = splitDownloadAddress(address);
    auto info = std::make_shared<stDownInfo>(stDownInfo{.sid = sid,
                                                        .FileSize = fileSize,
                                                        .TotalFileSize = totalFileSize,
                                                        .MD5Value = std::move(md5),
                                                        .progress = std::move(progress),
                                                        .WriteFileName = std::move(writeFileName),
                                                        .KillEvent = std::move(killEvent),
                                                        .IsCompareSize = isCompareSize,
                                                        .HostAddr = split.HostAddr,
                                                        .HttpAddr = split.HttpAddr,
                                                        .DownFileName = split.DownFileName});
    HttpDownLoadFile(app.native().downloader(), info, std::move(onEnd));
    return info;
}

} // namespace legacy
