#pragma once
// The data-table loader: files are pushed with their table names, then read one file per poll()
// so that a loading bar can advance between files.

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/util/clock.h"
#include "host/native/data_file.h"

namespace host::native {

struct DataLoaderCallbacks {
    // Once per file read, with the table name the file was pushed under and all its rows.
    std::function<void(std::string_view table, DataTable&& rows)> onTable;
    // Once per file read, after its rows: files done so far, files in the batch, its table.
    std::function<void(std::size_t done, std::size_t total, std::string_view table)> onProgress;
    // Once, after the last file of the batch.
    std::function<void()> onEnd;
    // Once, for the file that stopped the batch.
    std::function<void(const DataFileError& error)> onError;
};

enum class DataLoaderState { idle, reading, finished, failed };

class DataLoader : public host::Pollable {
public:
    virtual void setCallbacks(DataLoaderCallbacks callbacks) = 0;
    // Queues a file; a file pushed while reading joins the batch being read.
    virtual void pushDataFile(std::string path, std::string tableName) = 0;
    // Starts reading every file pushed so far; the files are read by the following polls.
    // Fails when a batch is already being read.
    virtual std::optional<std::string> readDataFile() = 0;
    virtual DataLoaderState state() const = 0;
};

// Reads `.dat` files (docs/data-files.md) from under a root folder.
//
// Each poll() reads one file whole, hands its parsed rows, in file order, to onTable and then
// reports onProgress; the poll that reads the last file also calls onEnd (an empty batch ends on
// the first poll). Nothing is delivered outside poll(). A file is parsed completely before it is
// handed on, so a bad file delivers none of its records. A bad or missing file is reported through
// onError and stops the batch: the files after it are not read and onEnd is not called, so the game never starts on a
// partly loaded set of tables.
class DatFileLoader final : public DataLoader {
public:
    // Files larger than this are refused rather than read into memory.
    static constexpr std::size_t kMaxFileBytes = kMaxDataFileBytes;

    explicit DatFileLoader(std::filesystem::path root);

    void setCallbacks(DataLoaderCallbacks callbacks) override { callbacks_ = std::move(callbacks); }
    void pushDataFile(std::string path, std::string tableName) override;
    std::optional<std::string> readDataFile() override;
    DataLoaderState state() const override { return state_; }
    void poll() override;

    std::size_t filesDone() const { return done_; }
    std::size_t filesTotal() const { return done_ + queue_.size(); }

private:
    struct Pending {
        std::string path;
        std::string table;
    };
    void readOne();
    void failWith(const DataFileError& error);

    std::filesystem::path root_;
    DataLoaderCallbacks callbacks_;
    std::deque<Pending> queue_;
    std::size_t done_ = 0;
    DataLoaderState state_ = DataLoaderState::idle;
};

} // namespace host::native
