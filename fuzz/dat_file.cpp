// The `.dat` parser and the data repository fed with what it reads, as the loader feeds it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "data/data_files.h"
#include "data/repository.h"
#include "host/native/data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    // The first byte names the table, so that the tables with their own key rules are reached.
    const auto& file = data::kDataFiles[data[0] % data::kDataFiles.size()];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    auto parsed = host::native::parseDataFile(std::string(bytes), file.path);
    if (!parsed) {
        (void)parsed.error().text();
        return 0;
    }
    data::Repository repository;
    repository.insertRows(file.table, std::move(parsed.value()));
    for (const data::Record* row : repository.walkFromOne(file.table)) {
        (void)row->describe();
    }
    (void)repository.find(file.table, 1.0);
    (void)repository.find(file.table, "1");
    repository.registerDataFunctions();
    return 0;
}
