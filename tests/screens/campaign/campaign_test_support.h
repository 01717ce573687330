#pragma once
// Small data tables for the campaign's lists, chests and ladders, written as the data files are.

#include <stdexcept>
#include <string>
#include <string_view>

#include "data/repository.h"
#include "host/native/data_file.h"

namespace campaigntest {

inline host::native::DataTable parsed(std::string_view bytes)
{
    auto table = host::native::parseDataFile(std::string(bytes), "data/t.dat");
    if (!table) {
        throw std::runtime_error(table.error().text());
    }
    return std::move(table).value();
}

// `Mission` rows for the chapters and stage counts given (chapter c has stages 1..n, no gaps
// unless `skip` names a code to leave out).
inline std::string missionRows(const std::vector<std::pair<int, int>>& chapters, long long skip = 0)
{
    std::string out = "ID\tname\tsubName\tpowerCost\tlvlLimit\thidecastle\tmapArea\n";
    for (const auto& [chapter, stages] : chapters) {
        for (int s = 1; s <= stages; ++s) {
            const long long code = (2000 + chapter) * 100 + s;
            if (code == skip) {
                continue;
            }
            out += std::to_string(code) + "\t第" + std::to_string(chapter) + "章\t关" + std::to_string(s) + "\t" +
                   std::to_string(4 + s) + "\t" + std::to_string(s) + "\t0\t1\n";
        }
    }
    return out;
}

} // namespace campaigntest
