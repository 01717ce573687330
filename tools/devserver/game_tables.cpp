/*
 * Loads the files listed in data::kDataFiles into one data::Repository per fixture folder and
 * turns a table of it into plain rows of numbers. The first read does the loading under the mutex,
 * later ones for the same folder return the same repository, and failures are gathered as text for
 * error(). numericRows works on the repository that read returned and takes no lock.
 */
#include "devserver/game_tables.h"

#include <fstream>
#include <iterator>
#include <variant>

#include "data/data_files.h"
#include "host/native/data_file.h"

namespace devserver {

const data::Repository& GameTables::read(const std::string& fixtureDir)
{
    std::lock_guard lock(mutex_);
    // dir_ is empty before the first load and so equals no folder; a match means repository_ is
    // filled.
    if (dir_ == fixtureDir) {
        return *repository_;
    }
    // Destroys the previous repository, so references returned for another folder end here.
    repository_.emplace();
    error_.clear();
    for (const auto& file : data::kDataFiles) {
        const std::string path = fixtureDir + "/../" + std::string(file.path);
        std::ifstream in(path, std::ios::binary);
        if (!in.is_open()) {
            error_ += (error_.empty() ? "" : "; ") + path + ": cannot be opened";
            continue;
        }
        auto parsed = host::native::parseDataFile(std::string(std::istreambuf_iterator<char>(in), {}), path);
        if (!parsed) {
            error_ += (error_.empty() ? "" : "; ") + parsed.error().text();
            continue;
        }
        repository_->insertRows(file.table, std::move(parsed).value());
    }
    // Set even if some files failed, so those are not tried again while the folder stays the same.
    dir_ = fixtureDir;
    return *repository_;
}

std::string GameTables::error() const
{
    std::lock_guard lock(mutex_);
    return error_;
}

std::map<long long, std::map<std::string, double>> numericRows(const data::Repository& tables, std::string_view file)
{
    std::map<long long, std::map<std::string, double>> rows;
    for (const auto& f : data::kDataFiles) {
        if (f.path != "data/" + std::string(file)) {
            continue;
        }
        const data::Table* table = tables.table(f.table);
        if (table == nullptr) {
            break;
        }
        for (const data::Record& record : table->records()) {
            std::map<std::string, double> row;
            for (const auto& [column, value] : record.columns()) {
                if (const double* number = std::get_if<double>(&value)) {
                    row[column] = *number;
                }
            }
            const auto key = row.find(f.table == data::kLevelKeyedTable ? "Level" : "ID");
            if (key != row.end()) {
                // `key` points into `row`; it is read for the index before the assignment empties
                // `row`. Of two rows with one key, the later stays.
                rows[static_cast<long long>(key->second)] = std::move(row);
            }
        }
        break;
    }
    return rows;
}

} // namespace devserver
