#include "host/native/data_table.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace host::native {

DataTable::DataTable(std::vector<std::string> columns, std::unique_ptr<DataCell[]> cells, std::size_t rows,
                     std::string text)
    : columns_(std::move(columns)), cells_(std::move(cells)), rows_(rows), text_(std::move(text))
{
    if (text_.size() >= UINT32_MAX) {
        throw std::invalid_argument("data table: text beyond 4 GiB");
    }
    byName_.resize(columns_.size());
    std::iota(byName_.begin(), byName_.end(), 0u);
    std::sort(byName_.begin(), byName_.end(),
              [this](std::uint32_t a, std::uint32_t b) { return columns_[a] < columns_[b]; });
}

DataTable DataTable::ofRecord(const DataRecord& record)
{
    std::vector<std::string> columns;
    auto cells = std::make_unique<DataCell[]>(record.size());
    std::string text;
    columns.reserve(record.size());
    for (const auto& [name, value] : record) {
        DataCell& cell = cells[columns.size()];
        columns.push_back(name);
        if (const double* number = std::get_if<double>(&value)) {
            cell = DataCell::number(*number);
        } else {
            const std::string& content = std::get<std::string>(value);
            cell = DataCell::text(static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(content.size()));
            text += content;
        }
    }
    return DataTable(std::move(columns), std::move(cells), 1, std::move(text));
}

std::optional<std::size_t> DataTable::columnIndex(std::string_view name) const
{
    const auto it = std::lower_bound(byName_.begin(), byName_.end(), name,
                                     [this](std::uint32_t at, std::string_view key) { return columns_[at] < key; });
    if (it == byName_.end() || columns_[*it] != name) {
        return std::nullopt;
    }
    return *it;
}

DataRecord DataTable::record(std::size_t row) const
{
    DataRecord out;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const DataValueView field = value(row, i);
        if (const double* number = std::get_if<double>(&field)) {
            out.emplace(columns_[i], *number);
        } else {
            out.emplace(columns_[i], std::string(std::get<std::string_view>(field)));
        }
    }
    return out;
}

} // namespace host::native
