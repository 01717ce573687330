// The leftover text modules (string formats, login error texts) and the never-loaded notice and
// gift-code modules with the download test's address split.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "app/define.h"
#include "app/http_request.h"
#include "app/old_login_chain.h"
#include "app/scene_fuc.h"
#include "host/engine/node.h"
#include "legacy/net/format_strs.h"
#include "host/native/native_services.h"
#include "legacy/net/leftover_modules.h"
#include "legacy/net/packets.h"
#include "legacy_test_support.h"
#include "ui/ui_entries.h"

namespace {

using host::net::ByteStream;

// Checks several small modules by what they log, return, post or leave on disk. The fixture runs
// the legacy modules in its constructor, and each of its tests then runs the module it needs
// before calling in, since that run sets up what the test reads. The address and download tests do
// without the fixture: the download one puts a hand-driven downloader into the harness and plays
// progress and end itself. The gift-code module is tried twice, with slot 20 taken and with it
// free.
class LeftoverTexts : public ::testing::Test {
protected:
    LeftoverTexts() : h(apptest::debugHarnessOptions()) { legacytest::runLegacyModules(h.app()); }
    apptest::AppHarness h;
};

// Code 1 puts each argument in brackets, so 3 and 阿明 give [3] [阿明]. Code 500 takes no arguments,
// and code 4 ends in the unhandled line.
TEST_F(LeftoverTexts, StringCodesFormatIntegersAndTextsAndRunTheirHooks)
{
    h.app().modules().exec("formatStr");
    const auto& tables = h.app().state<app::FormatStrTables>();
    EXPECT_EQ(tables.formatStrs.size(), 23u);
    EXPECT_EQ(tables.formatStrsCallback.size(), 4u);
    app::echoStringCode(h.app(), 1, true, {std::int32_t{3}, std::string("阿明")});
    EXPECT_EQ(h.countLines("欢迎光临[3] [阿明]"), 1u);
    app::echoStringCode(h.app(), 500, true, {});
    EXPECT_EQ(h.countLines("设置阵容失败"), 1u) << "its empty hook ran without a fault";
    app::echoStringCode(h.app(), 4, true, {});
    EXPECT_EQ(h.countLines("unhandle message code 4"), 1u);

    // The string-code packet: the code, the count, then a flag before each argument.
    ByteStream body;
    body.writeInt32(1);
    body.writeInt32(2);
    // A false flag announces an integer and a true one a text, so the reader learns each
    // argument's type before its bytes.
    body.writeFlag(false);
    body.writeInt32(12);
    body.writeFlag(true);
    body.writeText("青云");
    EXPECT_TRUE(legacy::deliverPacket(h.app(), app::W_C_STRING_CODE, 0, body.bytes()));
    EXPECT_EQ(h.countLines("欢迎光临[12] [青云]"), 1u);
    ByteStream tooMany;
    tooMany.writeInt32(1);
    // The count promises 1000 arguments but the body stops after one flag, so the delivery must
    // report false.
    tooMany.writeInt32(1000);
    tooMany.writeFlag(false);
    EXPECT_FALSE(legacy::deliverPacket(h.app(), app::W_C_STRING_CODE, 0, tooMany.bytes()));
}

TEST_F(LeftoverTexts, LoginErrorTextsAreTheEntryTheOldRoleScreensRead)
{
    h.app().modules().exec("LoginErrorInforTable");
    const auto text = [&](int code) {
        // The question mark is the fallback, so a missing entry cannot pass for a code without a
        // text, which gives an empty string.
        return ui::callEntryOr<legacy::LoginErrorInfor>(h.app(), std::string("?"), code);
    };
    EXPECT_EQ(text(202), "玩家登陆玩家不存在");
    EXPECT_EQ(text(1), "版本号错误");
    EXPECT_EQ(text(9), "帐号在其他地方已登陆;提醒玩家过一会登陆。");
    EXPECT_EQ(text(55), "服务器未开放");
    EXPECT_EQ(text(0), "") << "success has no text";
    int held = 0;
    // Counts the codes from 0 to 300 that have a text; adding or dropping one in that range
    // changes the 58.
    for (int code = 0; code <= 300; ++code) {
        held += legacy::loginErrorText(code).empty() ? 0 : 1;
    }
    EXPECT_EQ(held, 58);
}

TEST(DownloadAddress, SplitsHostFolderAndFileName)
{
    struct Case {
        const char* address;
        const char* host;
        const char* folder;
        const char* file;
        bool notFtp;
    };
    const Case cases[] = {
        {"http://files.example/a/b/pack.zip", "files.example", "http://files.example/a/b/", "pack.zip", true},
        {"http://10.0.0.5:8080/x/y.bin", "10.0.0.5:8080", "http://10.0.0.5:8080/x/", "y.bin", true},
        {"ftp://mirror.example/pub/z.dat", "mirror.example", "ftp://mirror.example/pub/", "z.dat", false},
        {"plain.example/q.txt", "plain.example", "plain.example/", "q.txt", true},
    };
    for (const auto& c : cases) {
        const auto split = legacy::splitDownloadAddress(c.address);
        EXPECT_EQ(split.HostAddr, c.host) << c.address;
        // HttpAddr keeps the scheme and the closing slash, so joined with DownFileName it gives
        // the whole address back. HostAddr drops the scheme but keeps a port such as 8080, and an
        // address without a scheme counts as not FTP.
        EXPECT_EQ(split.HttpAddr, c.folder) << c.address;
        EXPECT_EQ(split.DownFileName, c.file) << c.address;
        EXPECT_EQ(split.notFtp, c.notFtp) << c.address;
    }
}

// Keeps each download for the test to play its progress and end.
class HeldDownloader final : public host::native::ResourceDownloader {
public:
    int getNetworkType() const override { return host::native::kNetworkWifi; }
    // Nothing is fetched. The ids run from 1 by the number of calls, and the two callbacks are
    // overwritten by the next download, so a test must play one to its end before it starts
    // another.
    host::native::DownloadId downLoad(std::string url, std::string destination,
                                      host::native::DownloadProgress onProgress,
                                      host::native::DownloadEnd onEnd) override
    {
        urls.push_back(url);
        destinations.push_back(destination);
        progress = std::move(onProgress);
        end = std::move(onEnd);
        return urls.size();
    }
    void poll() override {}
    std::vector<std::string> urls;
    std::vector<std::string> destinations;
    host::native::DownloadProgress progress;
    host::native::DownloadEnd end;
};

TEST(DownloadTest, TheRecordGoesToTheHostsDownloaderWithItsProgressKillFlagAndSizeCompare)
{
    auto held = std::make_unique<HeldDownloader>();
    // Taken before the pointer moves into the harness: ownership passes on, the object stays where
    // it is, and the reference holds as long as its new owner keeps it.
    HeldDownloader& downloader = *held;
    apptest::AppHarness h(apptest::HarnessOptions{}, host::native::NativeParts{.downloader = std::move(held)});
    const auto folder = std::filesystem::temp_directory_path() / ("download_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    struct Case {
        const char* name;
        bool compareSize;
        long long totalSize;
        bool killAfterFirstStep;
        int status;
        std::vector<int> progress;
        bool fileKept;
    };
    const Case cases[] = {
        {"a plain download", false, 0, false, host::native::kDownloadOk, {40, 100}, true},
        {"the size compare passes", true, 4, false, host::native::kDownloadOk, {40, 100}, true},
        {"the size compare fails", true, 5, false, host::native::kDownloadFileError, {40, 100}, false},
        {"killed on the way", false, 0, true, legacy::kDownloadKilled, {40}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = folder / "pack.zip";
        // Shared between the test and the download, so setting it after the 40 step reaches a
        // download already under way. The 100 step is then not passed on, and the end is reported
        // as killed although the downloader says OK.
        auto kill = std::make_shared<bool>(false);
        std::vector<int> steps;
        std::optional<int> ended;
        const auto info = legacy::DownLoadFile(
            h.app(), 3, "http://files.example:8080/a/b/pack.zip", file.string(), 0, c.totalSize, "",
            [&](int p) { steps.push_back(p); }, kill, c.compareSize,
            [&](int status, const std::string&) { ended = status; });
        ASSERT_TRUE(info);
        EXPECT_EQ(info->sid, 3);
        EXPECT_EQ(info->HostAddr, "files.example:8080");
        EXPECT_EQ(info->DownFileName, "pack.zip");
        EXPECT_EQ(info->ctrlProgUp, 0);
        EXPECT_EQ(downloader.urls.back(), "http://files.example:8080/a/b/pack.zip");
        EXPECT_EQ(downloader.destinations.back(), file.string());
        downloader.progress(40);
        if (c.killAfterFirstStep) {
            *kill = true;
        }
        downloader.progress(100);
        // The temporary stream closes at the end of this statement, so the four bytes are on disk
        // before the end callback runs. With the compare on, a total of 4 keeps the file, while 5
        // turns the OK into a file error and removes it.
        std::ofstream(file, std::ios::binary) << "abcd";
        downloader.end(host::native::kDownloadOk, file.string());
        EXPECT_EQ(ended, c.status);
        EXPECT_EQ(steps, c.progress);
        EXPECT_EQ(std::filesystem::exists(file), c.fileKept);
        // Does nothing when the download already removed the file; otherwise it keeps this case's
        // file from being found by the next one.
        std::filesystem::remove(file);
    }
    // A failed download ends with the downloader's own status, and there is no file to remove.
    std::optional<int> ended;
    // An empty progress callback and a null kill flag are accepted when the caller wants neither.
    legacy::DownLoadFile(h.app(), 0, "http://files.example/x.bin", (folder / "x.bin").string(), 0, 0, "", {}, nullptr,
                         false, [&](int status, const std::string&) { ended = status; });
    downloader.end(host::native::kDownloadHttpError, "HTTP 404");
    EXPECT_EQ(ended, host::native::kDownloadHttpError);
    std::filesystem::remove_all(folder);
}

TEST_F(LeftoverTexts, NoticeModulePostsSilentlyAndItsBackButtonIsBound)
{
    h.app().modules().exec("gui27");
    EXPECT_NE(h.app().state<app::SceneFuc>().get({42, 4}), nullptr);
    EXPECT_TRUE(h.app().handlers().get(std::string(legacy::kNoticeBackButton)));
    int bars = 0;
    h.app().entries().define<ui::AddTopAndDownCCB>([&](host::Node&) { ++bars; });
    auto root = host::Node::create();
    legacy::gui27init(h.app(), *root);
    EXPECT_EQ(bars, 1);
    const auto post = h.http().lastPost();
    ASSERT_TRUE(post);
    EXPECT_TRUE(post->url.ends_with("/ZOZovu/notice")) << post->url;
    EXPECT_EQ(post->body, "");
    EXPECT_EQ(post->requestCode, "4091");
    EXPECT_FALSE(h.director().runningScene() && h.director().runningScene()->getChildByTag(app::kConnectionMaskTag))
        << "silent: no mask";
}

TEST_F(LeftoverTexts, GiftCodeGoesThroughTheRequestBuilderAndSlotTwentyStays)
{
    // The nickname screen's table in slot 20 stays, its handlers with it.
    auto& fuc = h.app().state<app::SceneFuc>();
    fuc.ensureSlot(20);
    int nickname = 0;
    fuc.set({20, 1}, [&](const app::IncomingReply&) {
        ++nickname;
        return data::Result<app::Delivery>(app::Delivery{});
    });
    // The address of the stored decoder, compared after the module has run: an equal one shows
    // that the entry was left in place.
    const app::ReplyDecoder* before = fuc.get({20, 1});
    h.app().modules().exec("gui28");
    EXPECT_EQ(fuc.get({20, 1}), before);

    h.http().clearPosts();
    // The code is placed between quotes inside the params text, so a quote or brace in it would
    // end that text early. This code and an empty one both return false with nothing posted.
    EXPECT_FALSE(legacy::submitGiftCode(h.app(), "AB1'}&k=x"));
    EXPECT_FALSE(legacy::submitGiftCode(h.app(), ""));
    EXPECT_TRUE(h.http().posts().empty());
    ASSERT_TRUE(legacy::submitGiftCode(h.app(), "AB12cd"));
    const auto post = h.http().lastPost();
    ASSERT_TRUE(post);
    EXPECT_TRUE(post->body.starts_with("c=Canal&m=cdkey&params={cdkey:'AB12cd'}&k=")) << post->body;
    EXPECT_EQ(post->requestCode, "18001");
}

TEST(GiftCodeModule, WithoutANicknameTableItTakesSlotTwenty)
{
    // A harness of its own, without the fixture's legacy modules. Slot 20 must be free at the
    // start, or the decoder found afterwards would not prove that gui28 put it there.
    apptest::AppHarness h(apptest::debugHarnessOptions());
    ASSERT_FALSE(h.app().state<app::SceneFuc>().hasSlot(20));
    h.app().modules().exec("gui28");
    EXPECT_NE(h.app().state<app::SceneFuc>().get({20, 1}), nullptr);
}

} // namespace
