#pragma once
// One row of a data table: named columns, each a number or a text as the file holds it.
//
// Readers never index the column map by hand; they ask for a column as a number, a text or
// decoded JSON, and a column that is missing (or holds the wrong thing) comes back as an error
// that names the table, the row and the column.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/value.h"

namespace data {

using Columns = host::native::DataRecord;

class Record {
public:
    Record() = default;
    // `table` names the table in error messages.
    explicit Record(Columns columns, std::shared_ptr<const std::string> table = {});

    bool has(std::string_view column) const { return columns_.find(column) != columns_.end(); }
    // The raw field, or nothing when the column is absent.
    const Value* find(std::string_view column) const;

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

    const Columns& columns() const { return columns_; }
    std::size_t size() const { return columns_.size(); }
    std::string_view tableName() const { return table_ ? std::string_view(*table_) : std::string_view(); }
    // "Card row ID 1000101" (or "row Level 3", or "row" when the row has neither key column).
    std::string describe() const;

    // Sets or replaces a column (records a battle or a view builder derives from a row).
    void set(std::string column, Value value) { columns_.insert_or_assign(std::move(column), std::move(value)); }

    // All columns as a JSON object (whole numbers as integers).
    nlohmann::json toJson() const;

    friend bool operator==(const Record& a, const Record& b) { return a.columns_ == b.columns_; }

private:
    std::string missing(std::string_view column) const;

    Columns columns_;
    std::shared_ptr<const std::string> table_;
};

} // namespace data
