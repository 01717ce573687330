#pragma once
// The game's own data tables beside the fixtures (res/data for res/devserver), read through the
// client's readers, so that what the server computes from them (a card's record, a feed) is what
// the client's screens compute.

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "data/repository.h"

namespace devserver {

class GameTables {
public:
    // Every table of the data folder beside `fixtureDir`, read on first use. A file that cannot be
    // read leaves its table absent and `error` naming it.
    const data::Repository& read(const std::string& fixtureDir);
    // Empty when every table was read.
    std::string error() const;

private:
    std::once_flag once_;
    data::Repository repository_;
    std::string error_;
};

// The table a data file (its name under res/data, "config_goods.dat") fills, as rows by their key
// with their numeric columns only; empty for a file that fills no table.
std::map<long long, std::map<std::string, double>> numericRows(const data::Repository& tables, std::string_view file);

} // namespace devserver
