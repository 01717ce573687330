#include "data/table.h"

namespace data {

Value keyOf(const Value& value)
{
    if (const auto* text = std::get_if<std::string>(&value)) {
        if (auto number = host::native::parseDecimalNumber(*text)) {
            return *number;
        }
    }
    return value;
}

Table::Table(std::string name) : name_(std::make_shared<const std::string>(std::move(name))) {}

const Record* Table::get(const Value& key) const
{
    const auto it = records_.find(keyOf(key));
    return it == records_.end() ? nullptr : &it->second;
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

void Table::put(const Value& key, Record record)
{
    records_.insert_or_assign(keyOf(key), std::move(record));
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
