/*
 * Fills named tables from data files and looks rows up in them. load queues the files and starts
 * the loader, whose callbacks pass parsed rows to insertRows and record progress or an error; a
 * record built in code joins the same path through RepositoryInsertData. Storing creates a missing
 * table through tableFor, while lookups create none and answer an absent name with null or an
 * empty list.
 */
#include "data/repository.h"

namespace data {

Repository::~Repository()
{
    // The callbacks capture this, so a loader that lives on must not keep them. One whose
    // callbacks were not set here is left alone.
    if (loader_ != nullptr && callbacksSet_) {
        loader_->setCallbacks({});
    }
}

std::optional<std::string> Repository::load()
{
    if (loader_ == nullptr) {
        return "the repository has no data loader";
    }
    if (loadFlag_) {
        return "the data files were handed to the loader already";
    }
    // Checked before setCallbacks, so a loader in the middle of a read keeps the callbacks it has.
    if (loader_->state() == host::native::DataLoaderState::reading) {
        return "the data loader is busy";
    }
    loader_->setCallbacks({
        [this](std::string_view table, host::native::DataTable&& rows) { insertRows(table, std::move(rows)); },
        [this](std::size_t, std::size_t, std::string_view) {
            ++filesRead_;
            if (hooks_.updateLoadingProgress) {
                hooks_.updateLoadingProgress();
            }
        },
        [this] {
            loadFinished_ = true;
            if (hooks_.LoginToGame) {
                hooks_.LoginToGame();
            }
        },
        [this](const host::native::DataFileError& error) {
            loadError_ = error;
            if (hooks_.onLoadError) {
                hooks_.onLoadError(error);
            }
        },
    });
    callbacksSet_ = true;
    for (const DataFile& file : kDataFiles) {
        loader_->pushDataFile(std::string(file.path), std::string(file.table));
    }
    if (auto refused = loader_->readDataFile()) {
        return refused;
    }
    loadFlag_ = true;
    return std::nullopt;
}

// Map nodes stay put, so the returned reference survives the adding of other tables.
Table& Repository::tableFor(std::string_view name)
{
    auto it = tables_.find(name);
    if (it == tables_.end()) {
        it = tables_.emplace(std::string(name), Table(std::string(name))).first;
    }
    return it->second;
}

void Repository::RepositoryInsertData(std::string_view tableName, const Columns& record)
{
    // Creates the table even when the record is then dropped for want of a key; insertRows by
    // itself creates none for a file without rows.
    tableFor(tableName);
    insertRows(tableName, host::native::DataTable::ofRecord(record));
}

void Repository::insertRows(std::string_view tableName, host::native::DataTable rows)
{
    if (rows.rowCount() == 0) {
        return;
    }
    Table& table = tableFor(tableName);
    auto block = std::make_shared<const RowBlock>(std::string(tableName), std::move(rows));
    const host::native::DataTable& cells = block->rows;
    // Column names are resolved once per file, not per row.
    const bool grouped = tableName == kGroupedTable;
    // The Level index stays empty for every table but the level-keyed one, so elsewhere a Level
    // cannot stand in for a missing ID.
    const KeyColumns keys{cells.columnIndex("ID"),
                          !grouped && tableName == kLevelKeyedTable ? cells.columnIndex("Level") : std::nullopt};
    // cells stays valid after the move: the shared_ptr changes hands, but the RowBlock it points
    // to does not move.
    const std::size_t dropped = grouped ? table.groupRows(std::move(block), keys, cells.columnIndex("ItemRate"))
                                        : table.putRows(std::move(block), keys);
    // Three rows without a key add 3 to dropped_ and echo the same line three times.
    for (std::size_t i = 0; i < dropped; ++i) {
        ++dropped_;
        echo("invalid data, repName:" + std::string(tableName));
    }
}

bool Repository::RegisterDataFunction(std::string_view tableName)
{
    const auto it = tables_.find(tableName);
    if (it == tables_.end()) {
        return false;
    }
    it->second.giveGetData();
    return true;
}

void Repository::registerDataFunctions()
{
    for (const DataFile& file : kDataFiles) {
        if (file.table == "Name" || file.table == "Mission_starbonus" || file.table == "SkillEffect" ||
            file.table == "ArenaBonus") {
            continue;
        }
        RegisterDataFunction(file.table);
    }
    RegisterDataFunction("Challengenum");
}

const Table* Repository::table(std::string_view name) const
{
    const auto it = tables_.find(name);
    return it == tables_.end() ? nullptr : &it->second;
}

const Record* Repository::find(std::string_view tableName, const Value& key) const
{
    const Table* found = table(tableName);
    return found == nullptr ? nullptr : found->get(key);
}

std::vector<const Record*> Repository::walkFromOne(std::string_view tableName) const
{
    const Table* found = table(tableName);
    return found == nullptr ? std::vector<const Record*>{} : found->walkFromOne();
}

std::vector<std::string> Repository::tableNames() const
{
    std::vector<std::string> names;
    names.reserve(tables_.size());
    for (const auto& entry : tables_) {
        names.push_back(entry.first);
    }
    return names;
}

void Repository::removeWordfilterTable()
{
    const auto it = tables_.find(kWordfilterTable);
    if (it != tables_.end()) {
        // Pointers that table returned for this entry end here, while copied records keep their
        // rows.
        tables_.erase(it);
    }
}

void Repository::echo(const std::string& line) const
{
    if (hooks_.echo) {
        hooks_.echo(line);
    }
}

} // namespace data
