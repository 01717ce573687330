#include "data/repository.h"

namespace data {

namespace {

// A key column that is present and not an empty text.
const Value* keyColumn(const Columns& record, std::string_view column)
{
    const auto it = record.find(column);
    if (it == record.end()) {
        return nullptr;
    }
    if (const auto* text = std::get_if<std::string>(&it->second); text != nullptr && text->empty()) {
        return nullptr;
    }
    return &it->second;
}

} // namespace

Repository::~Repository()
{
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
    if (loader_->state() == host::native::DataLoaderState::reading) {
        return "the data loader is busy";
    }
    loader_->setCallbacks({
        [this](std::string_view table, const host::native::DataRecord& record) { RepositoryInsertData(table, record); },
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

Table& Repository::tableFor(std::string_view name)
{
    auto it = tables_.find(name);
    if (it == tables_.end()) {
        it = tables_.emplace(std::string(name), Table(std::string(name))).first;
    }
    return it->second;
}

void Repository::RepositoryInsertData(std::string_view tableName, Columns record)
{
    Table& table = tableFor(tableName);
    if (tableName == kGroupedTable) {
        if (const Value* id = keyColumn(record, "ID")) {
            const Value key = *id;
            const auto rate = record.find("ItemRate");
            const double addRate = rate == record.end() ? 0.0 : numberOr(rate->second, 0.0);
            table.addToGroup(key, Record(std::move(record), table.sharedName()), addRate);
            return;
        }
    } else if (const Value* id = keyColumn(record, "ID")) {
        const Value key = *id;
        table.put(key, Record(std::move(record), table.sharedName()));
        return;
    } else if (tableName == kLevelKeyedTable) {
        if (const Value* level = keyColumn(record, "Level")) {
            const Value key = *level;
            table.put(key, Record(std::move(record), table.sharedName()));
            return;
        }
    }
    ++dropped_;
    echo("invalid data, repName:" + std::string(tableName));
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
