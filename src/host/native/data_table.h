#pragma once
// A parsed data table: the column names once and the rows as one array of compact cells. Numbers
// are converted once, while parsing; texts stay in one buffer per file (the file's own bytes, then
// the texts whose escapes had to be resolved) and cells refer to them by offset.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace host::native {

// A field as the file holds it: a number, or text.
using DataValue = std::variant<double, std::string>;
// The same, read in place: the text is a view into its table's buffer.
using DataValueView = std::variant<double, std::string_view>;
// One row as a map from column name to value (rows built in code, tests).
using DataRecord = std::map<std::string, DataValue, std::less<>>;

// Files larger than this are refused rather than read into memory.
inline constexpr std::size_t kMaxDataFileBytes = 64u * 1024u * 1024u;

// One field of a parsed table: a number, or a span of the table's text buffer. A cell made by
// the default constructor holds nothing yet (arrays of cells are filled after allocation).
class DataCell {
public:
    DataCell() = default;
    static DataCell number(double value) { return DataCell(value, kNumber, 0); }
    static DataCell text(std::uint32_t offset, std::uint32_t length) { return DataCell(0.0, offset, length); }

    bool isNumber() const { return offset_ == kNumber; }
    double number() const { return number_; }
    std::uint32_t offset() const { return offset_; }
    std::uint32_t length() const { return length_; }

private:
    static constexpr std::uint32_t kNumber = UINT32_MAX;
    DataCell(double number, std::uint32_t offset, std::uint32_t length)
        : number_(number), offset_(offset), length_(length)
    {}

    double number_;
    std::uint32_t offset_;
    std::uint32_t length_;
};
static_assert(std::is_trivially_default_constructible_v<DataCell>);

class DataTable {
public:
    DataTable() = default;
    // `cells` holds the rows one after the other, `columns.size()` cells each (at least `rows`
    // rows of them); text cells point into `text`, which is smaller than 4 GiB.
    DataTable(std::vector<std::string> columns, std::unique_ptr<DataCell[]> cells, std::size_t rows, std::string text);
    // A table of one row holding `record` (records built in code).
    static DataTable ofRecord(const DataRecord& record);

    const std::vector<std::string>& columns() const { return columns_; }
    std::size_t rowCount() const { return rows_; }
    // The position of a column, or nothing; names are looked up through one sorted index.
    std::optional<std::size_t> columnIndex(std::string_view name) const;

    DataCell cell(std::size_t row, std::size_t column) const { return cells_[row * columns_.size() + column]; }
    std::string_view text(DataCell cell) const { return std::string_view(text_).substr(cell.offset(), cell.length()); }
    DataValueView value(std::size_t row, std::size_t column) const
    {
        const DataCell found = cell(row, column);
        return found.isNumber() ? DataValueView(found.number()) : DataValueView(text(found));
    }
    // A row as a map of owned values: for tests and tools; the game reads cells in place.
    DataRecord record(std::size_t row) const;

private:
    std::vector<std::string> columns_;
    std::vector<std::uint32_t> byName_; // column positions in name order
    std::unique_ptr<DataCell[]> cells_;
    std::size_t rows_ = 0;
    std::string text_;
};

} // namespace host::native
