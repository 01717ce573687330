#include "host/native/data_loader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

namespace host::native {

namespace {

// Closes a file descriptor when it goes.
struct FileCloser {
    explicit FileCloser(int descriptor) : fd(descriptor) {}
    ~FileCloser() { ::close(fd); }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;
    int fd;
};

// One open, one fstat and plain reads: per file, this is most of the cost of reading the tables.
Result<std::string, DataFileError> readWholeFile(const std::filesystem::path& file, const std::string& name,
                                                 std::size_t limit)
{
    const auto failure = [&](std::string message) {
        return Unexpected<DataFileError>{{name, 0, 0, std::move(message)}};
    };
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return failure(errno == ENOENT ? "missing data file (" + file.string() + ")"
                                       : "cannot open " + file.string() + ": " + std::strerror(errno));
    }
    const FileCloser closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return failure("cannot read the size of " + file.string() + ": " + std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return failure("missing data file (" + file.string() + ")");
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size > limit) {
        return failure("data file too large (" + std::to_string(size) + " bytes)");
    }
    // The size found, and one byte more to notice a file that grew meanwhile (refused beyond the
    // limit, read whole otherwise).
    std::string bytes(size + 1, '\0');
    std::size_t done = 0;
    while (true) {
        if (done == bytes.size()) {
            if (bytes.size() > limit) {
                return failure("data file too large (more than " + std::to_string(limit) + " bytes)");
            }
            bytes.resize(std::min(bytes.size() * 2, limit + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return failure("read error in " + file.string() + ": " + std::strerror(errno));
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

} // namespace

DatFileLoader::DatFileLoader(std::filesystem::path root) : root_(std::move(root)) {}

void DatFileLoader::pushDataFile(std::string path, std::string tableName)
{
    queue_.push_back({std::move(path), std::move(tableName)});
}

std::optional<std::string> DatFileLoader::readDataFile()
{
    if (state_ == DataLoaderState::reading) {
        return "the data loader is already reading";
    }
    done_ = 0;
    state_ = DataLoaderState::reading;
    return std::nullopt;
}

void DatFileLoader::poll()
{
    if (state_ != DataLoaderState::reading) {
        return;
    }
    if (!queue_.empty()) {
        readOne();
    }
    if (state_ == DataLoaderState::reading && queue_.empty()) {
        state_ = DataLoaderState::finished;
        spdlog::info("data tables loaded: {} files", done_);
        if (auto fn = callbacks_.onEnd) {
            fn();
        }
    }
}

void DatFileLoader::readOne()
{
    const Pending file = queue_.front();
    queue_.pop_front();
    auto bytes = readWholeFile(root_ / file.path, file.path, kMaxFileBytes);
    if (!bytes) {
        failWith(bytes.error());
        return;
    }
    auto table = parseDataFile(std::move(bytes).value(), file.path);
    if (!table) {
        failWith(table.error());
        return;
    }
    if (auto fn = callbacks_.onTable) {
        fn(file.table, std::move(table).value());
    }
    ++done_;
    if (auto fn = callbacks_.onProgress) {
        fn(done_, filesTotal(), file.table);
    }
}

void DatFileLoader::failWith(const DataFileError& error)
{
    spdlog::error("data loading stopped: {}", error.text());
    queue_.clear();
    state_ = DataLoaderState::failed;
    if (auto fn = callbacks_.onError) {
        fn(error);
    }
}

} // namespace host::native
