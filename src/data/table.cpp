#include "data/table.h"

#include <algorithm>

namespace data {

namespace {

// Numbers ascending, then texts, as the keys of a map of values would sort.
bool keyLess(const ValueView& a, const ValueView& b)
{
    const double* x = std::get_if<double>(&a);
    const double* y = std::get_if<double>(&b);
    if (x != nullptr && y != nullptr) {
        return *x < *y;
    }
    if (x != nullptr || y != nullptr) {
        return x != nullptr;
    }
    return std::get<std::string_view>(a) < std::get<std::string_view>(b);
}

bool keyEqual(const ValueView& a, const ValueView& b)
{
    return !keyLess(a, b) && !keyLess(b, a);
}

} // namespace

Value keyOf(const Value& value)
{
    return valueOf(keyOf(viewOf(value)));
}

ValueView keyOf(const ValueView& value)
{
    if (const auto* text = std::get_if<std::string_view>(&value)) {
        if (auto number = host::native::parseDecimalNumber(*text)) {
            return *number;
        }
    }
    return value;
}

Table::Table(std::string name) : name_(std::make_shared<const std::string>(std::move(name))) {}

const Record* Table::get(const ValueView& key) const
{
    const ValueView wanted = keyOf(key);
    const auto it = std::lower_bound(keys_.begin(), keys_.end(), wanted, keyLess);
    if (it == keys_.end() || keyLess(wanted, *it)) {
        return nullptr;
    }
    return &records_[static_cast<std::size_t>(it - keys_.begin())];
}

const RecordGroup* Table::group(const Value& key) const
{
    const auto it = groups_.find(keyOf(key));
    return it == groups_.end() ? nullptr : &it->second;
}

std::vector<const Record*> Table::walkFromOne() const
{
    std::vector<const Record*> rows;
    for (double key = 1;; ++key) {
        const Record* row = get(key);
        if (row == nullptr) {
            return rows;
        }
        rows.push_back(row);
    }
}

std::size_t Table::countFromOne() const
{
    std::size_t count = 0;
    while (get(static_cast<double>(count + 1)) != nullptr) {
        ++count;
    }
    return count;
}

void Table::putRows(std::shared_ptr<const RowBlock> block, std::span<const RowKey> keys)
{
    if (keys.empty()) {
        return;
    }
    const RowBlock& rows = *block;
    blocks_.push_back(std::move(block));
    const std::size_t before = keys_.size();
    keys_.reserve(before + keys.size());
    records_.reserve(before + keys.size());
    for (const RowKey& entry : keys) {
        keys_.push_back(keyOf(entry.key));
        records_.push_back(Record(rows, entry.row));
    }
    // Files are mostly written in key order: then the index is ready as it stands.
    const std::size_t from = before == 0 ? 0 : before - 1;
    const auto firstUnordered =
        std::adjacent_find(keys_.begin() + static_cast<std::ptrdiff_t>(from), keys_.end(),
                           [](const ValueView& a, const ValueView& b) { return !keyLess(a, b); });
    if (firstUnordered == keys_.end()) {
        return;
    }
    // Otherwise sort, keeping the order given among equal keys, and let the last of each win.
    std::vector<std::size_t> order(keys_.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b) { return keyLess(keys_[a], keys_[b]); });
    std::vector<ValueView> sortedKeys;
    std::vector<Record> sortedRecords;
    sortedKeys.reserve(order.size());
    sortedRecords.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i + 1 < order.size() && keyEqual(keys_[order[i]], keys_[order[i + 1]])) {
            continue;
        }
        sortedKeys.push_back(keys_[order[i]]);
        sortedRecords.push_back(std::move(records_[order[i]]));
    }
    keys_ = std::move(sortedKeys);
    records_ = std::move(sortedRecords);
}

void Table::groupRows(std::shared_ptr<const RowBlock> block, std::span<const RowKey> keys)
{
    if (keys.empty()) {
        return;
    }
    const RowBlock& rows = *block;
    blocks_.push_back(std::move(block));
    for (const RowKey& entry : keys) {
        RecordGroup& group = groups_[valueOf(keyOf(entry.key))];
        group.totalRate += entry.rate;
        group.records.push_back(Record(rows, entry.row));
    }
}

void Table::put(const Value& key, Record record)
{
    ValueView wanted = keyOf(viewOf(key));
    const auto it = std::lower_bound(keys_.begin(), keys_.end(), wanted, keyLess);
    const auto at = it - keys_.begin();
    if (it != keys_.end() && !keyLess(wanted, *it)) {
        records_[static_cast<std::size_t>(at)] = std::move(record);
        return;
    }
    if (const auto* text = std::get_if<std::string_view>(&wanted)) {
        wanted = std::string_view(keyTexts_.emplace_back(*text));
    }
    keys_.insert(it, wanted);
    records_.insert(records_.begin() + at, std::move(record));
}

void Table::addToGroup(const Value& key, Record record, double rate)
{
    RecordGroup& group = groups_[keyOf(key)];
    group.totalRate += rate;
    group.records.push_back(std::move(record));
}

Result<const Record*> Table::GetData(const Value& key) const
{
    if (!hasGetData_) {
        return fail("table " + name() + " has no GetData");
    }
    return get(key);
}

} // namespace data
