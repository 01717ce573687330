// Any bytes given to the data-file parser: it either gives a table whose every cell can be read,
// or an error with its place. The fast path and the error path must agree: a refusal that the
// error path cannot name ("malformed ...") means they do not.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/native/data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto table = host::native::parseDataFile(bytes, "data/fuzz.dat");
    if (!table) {
        const host::native::DataFileError& error = table.error();
        if (error.message.starts_with("malformed") || (error.line == 0) != (error.message == "no header row")) {
            std::abort();
        }
        return 0;
    }
    for (std::size_t row = 0; row < table->rowCount(); ++row) {
        if (table->record(row).size() != table->columns().size()) {
            std::abort();
        }
    }
    return 0;
}
