/*
 * Runs CurlDownloader against a real HTTP server on the loopback interface, which the fixture
 * starts on a thread of its own. The test thread starts downloads and then drives them with
 * waitForActivity and poll; the callbacks store progress and ends in an Outcome. The cases check
 * that each download ends exactly once, that the file appears whole or not at all, and that no
 * ".part" file is left behind. The network type comes from the settings store, so a test changes
 * it there.
 */
#include "host/native/downloader.h"

#include <algorithm>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include "host/store/settings_store.h"
#include "temp_dir.h"

namespace host::native {
namespace {

using testing::TempDir;

// Gives 300 KiB in which byte i is i * 7919 mod 251, so byte 0 is 0 and byte 1 is 138. The pattern
// repeats every 251 bytes, which is out of step with power-of-two buffers, so a lost or repeated
// block changes the content. It also holds zero bytes, which would expose handling as C strings.
std::string payload()
{
    std::string bytes(300 * 1024, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((i * 7919) % 251);
    }
    return bytes;
}

// A loopback port that was free a moment ago and on which nothing listens.
int unusedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, and getsockname then tells which one. The socket
    // never listens and is closed before the return, so a connection to that port is refused. If a
    // call fails, the result is 0.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

// What one download told. The ends are kept in a vector so that a second end would show. The
// callbacks hold a reference to the Outcome, so it must outlive the download.
struct Outcome {
    std::vector<int> progress;
    std::vector<std::pair<int, std::string>> ends;
};

class DownloaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the server thread starts and left unchanged afterwards, so the handlers can
        // read it from that thread without a lock.
        content = payload();
        server.Get("/client/otherResStr_1.zip", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(content, "application/zip");
        });
        // Binding happens here and listening on the other thread, so the port is known before
        // url() is first used.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() only stops a server whose loop has begun; connections queue until then anyway.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server.is_running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        ASSERT_TRUE(server.is_running());
    }

    void TearDown() override
    {
        server.stop();
        // When SetUp stops at the port check, no thread was started, but TearDown still runs. A
        // started thread must be joined, since destroying a joinable std::thread ends the process.
        if (thread.joinable()) {
            thread.join();
        }
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    DownloadId start(CurlDownloader& downloader, const std::string& u, const std::string& destination, Outcome& outcome)
    {
        return downloader.downLoad(
            u, destination, [&outcome](int percent) { outcome.progress.push_back(percent); },
            [&outcome](int status, const std::string& detail) { outcome.ends.emplace_back(status, detail); });
    }

    // Polls until every download has ended; bounded in case one never does.
    void pollToEnd(CurlDownloader& downloader)
    {
        // 2000 rounds with waits of up to 50 ms bound the loop at roughly 100 seconds.
        for (int i = 0; i < 2000 && downloader.activeCount() > 0; ++i) {
            downloader.waitForActivity(std::chrono::milliseconds(50));
            downloader.poll();
        }
        // A fatal failure here leaves only this helper, not the test, so callers still check the
        // number of ends before they index into them.
        ASSERT_EQ(downloader.activeCount(), 0u);
    }

    TempDir dir;
    host::store::SettingsStore settings;
    std::string content;
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

TEST_F(DownloaderTest, DownloadsToTheFileWithProgressAndOneEnd)
{
    CurlDownloader downloader(settings, dir.path() / "downloads");
    Outcome outcome;
    // Nothing here creates the "res" folder, so the downloader has to.
    const auto destination = dir.path() / "res" / "pack1.zip";
    start(downloader, url("/client/otherResStr_1.zip"), destination.string(), outcome);
    pollToEnd(downloader);

    ASSERT_EQ(outcome.ends.size(), 1u);
    EXPECT_EQ(outcome.ends[0].first, kDownloadOk) << outcome.ends[0].second;
    EXPECT_EQ(outcome.ends[0].second, destination.string());
    ASSERT_FALSE(outcome.progress.empty());
    EXPECT_EQ(outcome.progress.back(), 100);
    // Equal neighbours count as sorted: a percentage may be repeated but may not go back.
    EXPECT_TRUE(std::is_sorted(outcome.progress.begin(), outcome.progress.end()));
    EXPECT_EQ(dir.read("res/pack1.zip"), content);
    EXPECT_FALSE(std::filesystem::exists(destination.string() + ".part"));

    for (int i = 0; i < 5; ++i) {
        downloader.poll();
    }
    EXPECT_EQ(outcome.ends.size(), 1u);
}

TEST_F(DownloaderTest, EmptyDestinationSavesUnderTheUrlsName)
{
    CurlDownloader downloader(settings, dir.path() / "downloads");
    Outcome outcome;
    // With an empty destination the file goes into the folder given to the constructor, under the
    // last part of the URL's path.
    start(downloader, url("/client/otherResStr_1.zip"), "", outcome);
    pollToEnd(downloader);
    ASSERT_EQ(outcome.ends.size(), 1u);
    EXPECT_EQ(outcome.ends[0].first, kDownloadOk);
    EXPECT_EQ(dir.read("downloads/otherResStr_1.zip"), content);
}

TEST_F(DownloaderTest, NotFoundFailsOnceAndLeavesNoFile)
{
    // The server has no handler for this path and answers 404. The body of such an answer must not
    // end up as the file.
    CurlDownloader downloader(settings, dir.path());
    Outcome outcome;
    const auto destination = dir.path() / "missing.zip";
    start(downloader, url("/client/otherResStr_9.zip"), destination.string(), outcome);
    pollToEnd(downloader);
    for (int i = 0; i < 5; ++i) {
        downloader.poll();
    }

    ASSERT_EQ(outcome.ends.size(), 1u);
    EXPECT_EQ(outcome.ends[0].first, kDownloadHttpError);
    EXPECT_EQ(outcome.ends[0].second, "HTTP 404");
    EXPECT_FALSE(std::filesystem::exists(destination));
    EXPECT_FALSE(std::filesystem::exists(destination.string() + ".part"));
}

TEST_F(DownloaderTest, FailureLeavesAnEarlierFileWhole)
{
    dir.write("pack.zip", "old complete file");
    CurlDownloader downloader(settings, dir.path());
    Outcome outcome;
    start(downloader, url("/nothing"), (dir.path() / "pack.zip").string(), outcome);
    pollToEnd(downloader);
    ASSERT_EQ(outcome.ends.size(), 1u);
    EXPECT_NE(outcome.ends[0].first, kDownloadOk);
    // The old content is still there, so the destination is not opened for writing or removed
    // before the download has succeeded.
    EXPECT_EQ(dir.read("pack.zip"), "old complete file");
}

TEST_F(DownloaderTest, RefusedConnectionIsANetworkError)
{
    const int closedPort = unusedPort();
    CurlDownloader downloader(settings, dir.path());
    Outcome outcome;
    start(downloader, "http://127.0.0.1:" + std::to_string(closedPort) + "/x.zip", "", outcome);
    pollToEnd(downloader);
    ASSERT_EQ(outcome.ends.size(), 1u);
    EXPECT_EQ(outcome.ends[0].first, kDownloadNetworkError);
    // The wording depends on the network library, so only its presence is checked.
    EXPECT_FALSE(outcome.ends[0].second.empty());
}

TEST_F(DownloaderTest, ImmediateFailuresStillComeFromPoll)
{
    CurlDownloader downloader(settings, dir.path());
    struct Case {
        const char* name;
        long long networkType;
        std::string url;
        int status;
    };
    // Each case fails before any transfer could start. The status must still arrive through poll,
    // so a caller never gets its callback while it is still inside downLoad.
    const Case cases[] = {
        {"no network", kNetworkNone, url("/client/otherResStr_1.zip"), kDownloadNoNetwork},
        {"unknown network type reads as none", 7, url("/client/otherResStr_1.zip"), kDownloadNoNetwork},
        {"not http", kNetworkWifi, "file:///etc/passwd", kDownloadBadRequest},
        {"not a URL", kNetworkMobile, "otherResStr_1.zip", kDownloadBadRequest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One downloader serves all the cases, so the network type must be read at each download
        // and not once in the constructor.
        settings.setInteger(kNetworkTypeKey, c.networkType);
        Outcome outcome;
        start(downloader, c.url, "", outcome);
        EXPECT_TRUE(outcome.ends.empty()) << "not from inside downLoad";
        // A single poll is enough, since no network activity has to be waited for.
        downloader.poll();
        ASSERT_EQ(outcome.ends.size(), 1u);
        EXPECT_EQ(outcome.ends[0].first, c.status);
        downloader.poll();
        EXPECT_EQ(outcome.ends.size(), 1u);
    }
}

TEST_F(DownloaderTest, FileAboveTheSizeLimitFailsWhetherItsLengthIsAnnouncedOrNot)
{
    server.Get("/chunked.zip", [this](const httplib::Request&, httplib::Response& res) {
        // A chunked answer carries no Content-Length, so the limit can be noticed only while the
        // bytes come in. The provider is called again with a growing offset: 18 pieces of 16 KiB,
        // then one of 12 KiB, then done. The fifth piece passes the 64 KiB limit.
        res.set_chunked_content_provider("application/zip", [this](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= content.size()) {
                sink.done();
                return true;
            }
            const std::size_t piece = std::min<std::size_t>(16 * 1024, content.size() - offset);
            return sink.write(content.data() + offset, piece);
        });
    });
    DownloadOptions options;
    options.maxFileBytes = 64 * 1024; // the payload is 300 KiB
    CurlDownloader downloader(settings, dir.path(), options);
    // set_content announces the length for the first path; the second leaves it out.
    for (const char* path : {"/client/otherResStr_1.zip", "/chunked.zip"}) {
        SCOPED_TRACE(path);
        Outcome outcome;
        const auto destination = dir.path() / "big.zip";
        start(downloader, url(path), destination.string(), outcome);
        pollToEnd(downloader);
        ASSERT_EQ(outcome.ends.size(), 1u);
        EXPECT_EQ(outcome.ends[0].first, kDownloadNetworkError) << outcome.ends[0].second;
        EXPECT_FALSE(std::filesystem::exists(destination));
        EXPECT_FALSE(std::filesystem::exists(destination.string() + ".part"));
    }
}

TEST(Downloader, NetworkTypeFromSettings)
{
    host::store::SettingsStore settings;
    TempDir dir;
    CurlDownloader downloader(settings, dir.path());
    // Without a setting the type is Wi-Fi, so an untouched store allows downloads.
    EXPECT_EQ(downloader.getNetworkType(), kNetworkWifi);
    settings.setInteger(kNetworkTypeKey, 2);
    EXPECT_EQ(downloader.getNetworkType(), kNetworkMobile);
    settings.setInteger(kNetworkTypeKey, 0);
    EXPECT_EQ(downloader.getNetworkType(), kNetworkNone);
}

TEST(Downloader, FileNameFromUrl)
{
    EXPECT_EQ(downloadFileName("http://h:1/client/otherResStr_2.zip"), "otherResStr_2.zip");
    // Query and fragment are cut off before the last part of the path is taken.
    EXPECT_EQ(downloadFileName("http://h/a/b.zip?x=1#frag"), "b.zip");
    EXPECT_EQ(downloadFileName("http://h"), "download");
    EXPECT_EQ(downloadFileName("http://h/dir/"), "download");
    // A ".." would name the parent folder instead of a file, so it gets the same fallback as an
    // empty name.
    EXPECT_EQ(downloadFileName("http://h/dir/.."), "download");
}

} // namespace
} // namespace host::native
