#include "host/native/data_loader.h"

#include <fstream>
#include <system_error>

#include <spdlog/spdlog.h>

namespace host::native {

namespace {

Result<std::string, DataFileError> readWholeFile(const std::filesystem::path& file, const std::string& name,
                                                 std::size_t limit)
{
    const auto failure = [&](std::string message) {
        return Unexpected<DataFileError>{{name, 0, 0, std::move(message)}};
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return failure("missing data file (" + file.string() + ")");
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        return failure("cannot read the size of " + file.string() + ": " + ec.message());
    }
    if (size > limit) {
        return failure("data file too large (" + std::to_string(size) + " bytes)");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return failure("cannot open " + file.string());
    }
    // One read of the size found; a file that grew meanwhile is read up to the limit and refused.
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        return failure("read error in " + file.string());
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in && in.peek() != std::char_traits<char>::eof()) {
        for (char c = 0; bytes.size() <= limit && in.get(c);) {
            bytes.push_back(c);
        }
        if (bytes.size() > limit) {
            return failure("data file too large (more than " + std::to_string(limit) + " bytes)");
        }
    }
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
