#pragma once
// The game's own data tables beside the fixtures (res/data for res/devserver), read through the
// client's readers, so that what the server computes from them (a card's record, a feed) is what
// the client's screens compute.

#include <mutex>
#include <string>

#include "data/repository.h"

namespace devserver {

class GameTables {
public:
    // The `Card`, `CardExp`, `Player`, `Vip` and `Mission` tables of the data folder beside `fixtureDir`, read on first
    // use. A file that cannot be read leaves its table absent and `error` naming it.
    const data::Repository& read(const std::string& fixtureDir);
    // Empty when every table was read.
    std::string error() const;

private:
    std::once_flag once_;
    data::Repository repository_;
    std::string error_;
};

} // namespace devserver
