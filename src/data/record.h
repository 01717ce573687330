#pragma once
// One row of a data table: named columns, each a number or a text as the file holds it.
//
// Readers never index the columns by hand; they ask for a column as a number, a text or decoded
// JSON, and a column that is missing (or holds the wrong thing) comes back as an error that names
// the table, the row and the column.
//
// A row read from a file is a view of that file's parsed cells: column names are resolved through
// the file's one index, numbers were converted at load and texts are read in place.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "data/value.h"
#include "host/native/data_table.h"

namespace data {

using Columns = host::native::DataRecord;

// Rows of one table that share a header: a parsed file, or a record built in code.
struct RowBlock : std::enable_shared_from_this<RowBlock> {
    RowBlock(std::string tableName, host::native::DataTable table)
        : tableName(std::move(tableName)), rows(std::move(table))
    {}

    std::string tableName; // names the table in error messages
    host::native::DataTable rows;
};

class Record {
public:
    Record() = default;
    // A record of its own; `table` names the table in error messages.
    explicit Record(const Columns& columns, std::shared_ptr<const std::string> table = {});
    // A copy keeps the rows it views alive, even after their table is gone.
    Record(const Record& other);
    Record& operator=(const Record& other);
    // A record moved from holds nothing.
    Record(Record&& other) noexcept
        : block_(std::exchange(other.block_, nullptr)), row_(other.row_), keep_(std::move(other.keep_))
    {}
    Record& operator=(Record&& other) noexcept
    {
        block_ = std::exchange(other.block_, nullptr);
        row_ = other.row_;
        keep_ = std::move(other.keep_);
        return *this;
    }
    ~Record() = default;

    bool has(std::string_view column) const { return columnIndex(column).has_value(); }
    // The raw field, or nothing when the column is absent. Its text is valid while the record is.
    std::optional<ValueView> find(std::string_view column) const;

    // A number, or numeric text (numberOf). Error when the column is absent or holds other text.
    Result<double> number(std::string_view column) const;
    // The number, or `fallback` when the column is absent, empty or not numeric.
    double numberOr(std::string_view column, double fallback) const;
    // The number, or nothing when the column is absent, empty or not numeric.
    std::optional<double> optionalNumber(std::string_view column) const;

    // A text; a number field gives its shortest written form. Error when the column is absent.
    Result<std::string> text(std::string_view column) const;
    // The text, or `fallback` when the column is absent.
    std::string textOr(std::string_view column, std::string_view fallback) const;

    // A JSON text decoded (nesting limited); a number field decodes to that number. Error when
    // the column is absent or its text is not JSON.
    Result<nlohmann::json> json(std::string_view column) const;

    // Every column with an owned copy of its value.
    Columns columns() const;
    std::size_t size() const { return block_ == nullptr ? 0 : block_->rows.columns().size(); }
    std::string_view tableName() const { return block_ == nullptr ? std::string_view() : block_->tableName; }
    // "Card row ID 1000101" (or "row Level 3", or "row" when the row has neither key column).
    std::string describe() const;

    // Sets or replaces a column (records a battle or a view builder derives from a row); the
    // record then holds its own copy of its columns.
    void set(std::string column, Value value);

    // All columns as a JSON object (whole numbers as integers).
    nlohmann::json toJson() const;

    friend bool operator==(const Record& a, const Record& b) { return a.columns() == b.columns(); }

private:
    friend class Table;
    // Row `row` of a block its table keeps alive: no reference count is taken for the table's
    // own records, only for copies.
    Record(const RowBlock& block, std::size_t row) : block_(&block), row_(row) {}

    std::optional<std::size_t> columnIndex(std::string_view column) const
    {
        return block_ == nullptr ? std::nullopt : block_->rows.columnIndex(column);
    }
    std::string missing(std::string_view column) const;

    const RowBlock* block_ = nullptr;
    std::size_t row_ = 0;
    std::shared_ptr<const RowBlock> keep_; // empty while the table keeps the block
};

} // namespace data
