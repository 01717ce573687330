#include "devserver/game_tables.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "data/data_files.h"
#include "host/native/data_file.h"

namespace devserver {

namespace {

constexpr std::string_view kTables[] = {"Card", "CardExp", "Player", "Vip", "Mission"};

} // namespace

const data::Repository& GameTables::read(const std::string& fixtureDir)
{
    std::call_once(once_, [&] {
        for (const auto& file : data::kDataFiles) {
            if (std::find(std::begin(kTables), std::end(kTables), file.table) == std::end(kTables)) {
                continue;
            }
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
            repository_.insertRows(file.table, std::move(parsed).value());
        }
    });
    return repository_;
}

std::string GameTables::error() const
{
    return error_;
}

} // namespace devserver
