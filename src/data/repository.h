#pragma once
// The game data tables, one per data file, filled once by the host's data loader and read-only
// after that.
//
// Keys: a row is stored under its `ID`; rows of `CardExp` (which have none) under their `Level`;
// rows of the grouped table `ItemPkg` are gathered per `ID` with the sum of their `ItemRate`. A
// row with no key is dropped with the debug line "invalid data, repName:" and the table name.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_files.h"
#include "data/table.h"
#include "host/native/data_loader.h"

namespace data {

struct RepositoryHooks {
    // Once per data file read (the loading bar's step).
    std::function<void()> updateLoadingProgress;
    // Once, after the last file: the rest of the game loads from here.
    std::function<void()> LoginToGame;
    // A file that could not be read or parsed; loading stops there and LoginToGame never comes.
    std::function<void(const host::native::DataFileError&)> onLoadError;
    // Debug lines (shown only in debug runs).
    std::function<void(const std::string&)> echo;
};

class Repository {
public:
    // A repository without a loader: tables can be filled with RepositoryInsertData only.
    Repository() = default;
    // The loader must outlive the repository.
    explicit Repository(host::native::DataLoader& loader) : loader_(&loader) {}
    ~Repository();
    Repository(const Repository&) = delete;
    Repository& operator=(const Repository&) = delete;

    RepositoryHooks& hooks() { return hooks_; }

    // Hands every data file, in order, to the loader and starts it; the loader's polls then fill
    // the tables, one file per poll. Sets loadFlag. Refused without a loader, when the files were
    // handed over already, or when the loader is busy.
    std::optional<std::string> load();
    // The number of data files, before and after loading.
    static constexpr std::size_t getDataCount() { return kDataFiles.size(); }
    // True once load has handed every file to the loader.
    bool loadFlag() const { return loadFlag_; }
    // The native loader, or nothing for a repository made without one.
    host::native::DataLoader* DataLoader() const { return loader_; }

    // Stores one record under the key rules above, creating its table.
    void RepositoryInsertData(std::string_view tableName, const Columns& record);
    // Stores every row of a parsed file under the key rules above, creating its table when the
    // file has a row (what the loader hands over, one file at a time).
    void insertRows(std::string_view tableName, host::native::DataTable rows);
    // Gives a present table its GetData; false when the table is absent.
    bool RegisterDataFunction(std::string_view tableName);
    // The registrations of every loaded table but `Name`, `Mission_starbonus`, `SkillEffect` and
    // `ArenaBonus` (with `Challengenum` twice). Start-up does not run them: readers index tables.
    void registerDataFunctions();

    // The table of that name, or nothing when no record of it was stored (or it was removed).
    const Table* table(std::string_view name) const;
    // The record under a key of a table, or nothing.
    const Record* find(std::string_view tableName, const Value& key) const;
    const Record* find(std::string_view tableName, double key) const { return find(tableName, Value(key)); }
    const Record* find(std::string_view tableName, const char* key) const
    {
        return find(tableName, Value(std::string(key)));
    }
    // Rows under keys 1, 2, 3 ... of a table up to the first gap; empty for an absent table.
    std::vector<const Record*> walkFromOne(std::string_view tableName) const;
    std::size_t tableCount() const { return tables_.size(); }
    std::vector<std::string> tableNames() const;

    // The home screen drops the word-filter table each time it opens; the nickname checks keep
    // their own copy.
    void removeWordfilterTable();

    // Loading progress as the loader reported it.
    std::size_t filesRead() const { return filesRead_; }
    bool loadFinished() const { return loadFinished_; }
    const std::optional<host::native::DataFileError>& loadError() const { return loadError_; }
    // Records dropped because they had no key.
    std::size_t droppedRecords() const { return dropped_; }

private:
    Table& tableFor(std::string_view name);
    void echo(const std::string& line) const;

    host::native::DataLoader* loader_ = nullptr;
    RepositoryHooks hooks_;
    std::map<std::string, Table, std::less<>> tables_;
    bool loadFlag_ = false;
    bool callbacksSet_ = false;
    std::size_t filesRead_ = 0;
    bool loadFinished_ = false;
    std::optional<host::native::DataFileError> loadError_;
    std::size_t dropped_ = 0;
};

} // namespace data
