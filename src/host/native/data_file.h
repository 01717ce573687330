#pragma once
// Parser of our `.dat` data tables (docs/data-files.md): UTF-8 text, a header row of column
// names, tab-separated fields, numbers where a field is wholly a decimal number.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "host/native/data_table.h"
#include "host/native/result.h"

namespace host::native {

// A bad data file. `line` and `column` are 1-based (column counts characters, not bytes);
// both are 0 when the fault is not at a place in the file (for example a missing file).
struct DataFileError {
    std::string file;
    std::size_t line = 0;
    std::size_t column = 0;
    std::string message;

    // "file:line:column: message", or "file: message" without a place.
    std::string text() const;
};

// Parses the bytes of one data file, keeping them as the table's text buffer; `fileName` only
// names the file in errors. Refuses more than kMaxDataFileBytes.
Result<DataTable, DataFileError> parseDataFile(std::string bytes, std::string_view fileName);

// The number a field stands for when it is wholly a decimal number (-?digits(.digits)?(e[+-]?digits)?)
// within the range of a double; nothing otherwise, and the field is text.
std::optional<double> parseDecimalNumber(std::string_view field);

} // namespace host::native
