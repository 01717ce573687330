#pragma once
// The game's own data tables beside the fixtures (res/data for res/devserver), read through the
// client's readers, so that what the server computes from them (a card's record, a feed) is what
// the client's screens compute.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "data/repository.h"

namespace devserver {

class GameTables {
public:
    // Every table of the data folder beside `fixtureDir`, read on first use, and again for another
    // folder (a server started anew over other fixtures; none may be answering meanwhile). A file
    // that cannot be read leaves its table absent and `error` naming it.
    const data::Repository& read(const std::string& fixtureDir);
    // Empty when every table was read.
    std::string error() const;

private:
    mutable std::mutex mutex_;
    std::optional<std::string> dir_; // the fixture folder read
    std::optional<data::Repository> repository_;
    std::string error_;
};

// The table a data file (its name under res/data, "config_goods.dat") fills, as rows by their key
// with their numeric columns only; empty for a file that fills no table.
std::map<long long, std::map<std::string, double>> numericRows(const data::Repository& tables, std::string_view file);

} // namespace devserver
