/*
 * Reads one row through a block of cells: a column name resolves to an index, and the typed
 * readers turn the cell that find returns into a number, a text or JSON. Those that can fail word
 * their errors with describe. A record built or changed in code gets a one-row block of its own,
 * so set leaves a shared block as it was.
 */
#include "data/record.h"

#include <variant>

#include "host/engine/json_util.h"

namespace data {

namespace {

std::shared_ptr<const RowBlock> ownBlock(const Columns& columns, std::string tableName)
{
    return std::make_shared<const RowBlock>(std::move(tableName), host::native::DataTable::ofRecord(columns));
}

} // namespace

Record::Record(const Columns& columns, std::shared_ptr<const std::string> table)
    : keep_(ownBlock(columns, table ? *table : std::string()))
{
    // Set in the body because block_ is declared, and so initialised, before keep_.
    block_ = keep_.get();
}

Record::Record(const Record& other) : block_(other.block_), row_(other.row_), keep_(other.keep_)
{
    // An empty keep_ beside a block marks a table's own record. The copy may outlive that table,
    // so it takes a reference count, which needs the block to be held by a shared_ptr already.
    if (!keep_ && block_ != nullptr) {
        keep_ = block_->shared_from_this();
    }
}

Record& Record::operator=(const Record& other)
{
    // Without this test, a table's own record assigned to itself would come back from the
    // temporary holding a reference count.
    if (this != &other) {
        *this = Record(other);
    }
    return *this;
}

std::optional<ValueView> Record::find(std::string_view column) const
{
    const auto at = columnIndex(column);
    if (!at) {
        return std::nullopt;
    }
    return block_->rows.value(row_, *at);
}

std::string Record::describe() const
{
    std::string out(tableName());
    if (!out.empty()) {
        out += ' ';
    }
    out += "row";
    // The first key column present ends the search: a Card row with ID 7 and Level 3 gives "Card
    // row ID 7".
    for (const std::string_view key : {std::string_view("ID"), std::string_view("Level")}) {
        if (const auto value = find(key)) {
            out += ' ';
            out += key;
            out += ' ';
            out += textOf(*value);
            break;
        }
    }
    return out;
}

std::string Record::missing(std::string_view column) const
{
    return describe() + ": no column \"" + std::string(column) + "\"";
}

Result<double> Record::number(std::string_view column) const
{
    const auto value = find(column);
    if (!value) {
        return fail(missing(column));
    }
    if (auto number = numberOf(*value)) {
        return *number;
    }
    return fail(describe() + ": column \"" + std::string(column) + "\" holds \"" + textOf(*value) + "\", not a number");
}

double Record::numberOr(std::string_view column, double fallback) const
{
    const auto number = optionalNumber(column);
    return number ? *number : fallback;
}

std::optional<double> Record::optionalNumber(std::string_view column) const
{
    const auto value = find(column);
    return value ? numberOf(*value) : std::nullopt;
}

Result<std::string> Record::text(std::string_view column) const
{
    const auto value = find(column);
    if (!value) {
        return fail(missing(column));
    }
    return textOf(*value);
}

std::string Record::textOr(std::string_view column, std::string_view fallback) const
{
    const auto value = find(column);
    return value ? textOf(*value) : std::string(fallback);
}

Result<nlohmann::json> Record::json(std::string_view column) const
{
    const auto value = find(column);
    if (!value) {
        return fail(missing(column));
    }
    if (std::holds_alternative<double>(*value)) {
        // Qualified because the member toJson hides the namespace function here.
        return data::toJson(*value);
    }
    auto parsed = host::parseJson(std::get<std::string_view>(*value));
    if (const auto* error = std::get_if<host::JsonError>(&parsed)) {
        return fail(describe() + ": column \"" + std::string(column) + "\" is not JSON: " + error->message);
    }
    return std::get<nlohmann::json>(std::move(parsed));
}

Columns Record::columns() const
{
    return block_ == nullptr ? Columns{} : block_->rows.record(row_);
}

void Record::set(std::string column, Value value)
{
    // Columns and table name are copied out before keep_ is replaced, which may free the old
    // block. Row 4 of a file becomes row 0 of the new block, while earlier copies still view the
    // old one.
    Columns all = columns();
    all.insert_or_assign(std::move(column), std::move(value));
    keep_ = ownBlock(all, std::string(tableName()));
    block_ = keep_.get();
    row_ = 0;
}

nlohmann::json Record::toJson() const
{
    nlohmann::json out = nlohmann::json::object();
    if (block_ == nullptr) {
        return out;
    }
    const auto& names = block_->rows.columns();
    for (std::size_t i = 0; i < names.size(); ++i) {
        out[names[i]] = data::toJson(block_->rows.value(row_, i));
    }
    return out;
}

} // namespace data
