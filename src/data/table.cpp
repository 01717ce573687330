/*
 * Reaches rows by key in two ways: putRows fills a sorted index of single records, which get
 * searches by halving, and groupRows fills a map of record lists with summed rates. Both keep a
 * share of the row block, because records and text keys are views into it. Keys are normalised on
 * storing and on lookup alike, so that numeric text and its number meet in one place.
 */
#include "data/table.h"

#include <algorithm>

namespace data {

namespace {

using Key = Table::Key;

// Numbers ascending, then texts, as the keys of a map of values would sort.
bool keyLess(const Key& a, const Key& b)
{
    // At least one side is a number here: 7 against "abc" is true, "abc" against 7 is false, and
    // two numbers compare by value.
    if (a.text == nullptr || b.text == nullptr) {
        return b.text != nullptr || (a.text == nullptr && a.number < b.number);
    }
    return std::string_view(a.text, a.length) < std::string_view(b.text, b.length);
}

bool keyEqual(const Key& a, const Key& b)
{
    return !keyLess(a, b) && !keyLess(b, a);
}

Key keyFrom(const ValueView& value)
{
    // The result borrows the text's characters. A lookup key needs them for one call, a stored key
    // for as long as the table lives.
    const ValueView key = keyOf(value);
    if (const auto* text = std::get_if<std::string_view>(&key)) {
        return {0.0, text->data(), text->size()};
    }
    return {std::get<double>(key), nullptr, 0};
}

// The key field of a row from one of its columns; false when the field is empty text.
bool keyIn(const host::native::DataTable& rows, std::size_t row, std::size_t column, Key& key)
{
    const host::native::DataCell cell = rows.cell(row, column);
    if (cell.isNumber()) {
        key = {cell.number(), nullptr, 0};
        return true;
    }
    if (cell.length() == 0) {
        return false;
    }
    key = keyFrom(rows.text(cell));
    return true;
}

// The key field of a row; false when neither column holds one.
bool rowKey(const host::native::DataTable& rows, std::size_t row, const KeyColumns& columns, Key& key)
{
    return (columns.key && keyIn(rows, row, *columns.key, key)) ||
           (columns.fallback && keyIn(rows, row, *columns.fallback, key));
}

ValueView viewOfKey(const Key& key)
{
    return key.text == nullptr ? ValueView(key.number) : ValueView(std::string_view(key.text, key.length));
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

Table::Table(std::string name) : name_(std::move(name)) {}

const Record* Table::get(const ValueView& key) const
{
    const Key wanted = keyFrom(key);
    const auto it = std::lower_bound(keys_.begin(), keys_.end(), wanted, keyLess);
    // lower_bound gives the first key not less than the wanted one, which need not be equal. With
    // keys 1, 3, 5 and 4 wanted it stops at 5, and 4 < 5 shows that 4 is absent.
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
    // Keys 1, 2 and 4 stop the loop at 3 and give 2.
    while (get(static_cast<double>(count + 1)) != nullptr) {
        ++count;
    }
    return count;
}

std::size_t Table::putRows(std::shared_ptr<const RowBlock> block, const KeyColumns& columns)
{
    const host::native::DataTable& rows = block->rows;
    // Room for the whole block at once, growing as push_back would for records added one by one.
    if (const std::size_t needed = keys_.size() + rows.rowCount(); needed > keys_.capacity()) {
        // With 90 keys, a capacity of 100 and 20 new rows, 110 are needed and 200 reserved;
        // reserving just 110 would move everything again at nearly every small block.
        const std::size_t room = std::max(needed, 2 * keys_.capacity());
        keys_.reserve(room);
        records_.reserve(room);
    }
    std::size_t dropped = 0;
    // Files are mostly written in key order: then the index is ready as it stands.
    bool ordered = true;
    Key key;
    for (std::size_t row = 0; row < rows.rowCount(); ++row) {
        if (!rowKey(rows, row, columns, key)) {
            ++dropped;
            continue;
        }
        // The comparison is strict, so a repeated key also clears the flag and sortKeys gets to
        // drop the earlier row. The last key may come from an earlier block, which keeps the index
        // right across several calls.
        ordered = ordered && (keys_.empty() || keyLess(keys_.back(), key));
        keys_.push_back(key);
        records_.push_back(Record(*block, row));
    }
    blocks_.push_back(std::move(block));
    // get searches by halving, so the index must be sorted and distinct again before this returns.
    if (!ordered) {
        sortKeys();
    }
    return dropped;
}

void Table::sortKeys()
{
    // Sorted keeping the order of equal keys, the last of each then wins.
    std::vector<std::size_t> order(keys_.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b) { return keyLess(keys_[a], keys_[b]); });
    std::vector<Key> sortedKeys;
    std::vector<Record> sortedRecords;
    sortedKeys.reserve(order.size());
    sortedRecords.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        // For keys 5, 3, 5 the order is 1, 0, 2: row 0 is skipped because row 2 follows it with
        // the same key, which leaves 3 and the later 5.
        if (i + 1 < order.size() && keyEqual(keys_[order[i]], keys_[order[i + 1]])) {
            continue;
        }
        sortedKeys.push_back(keys_[order[i]]);
        sortedRecords.push_back(std::move(records_[order[i]]));
    }
    // Both lists were built in step and are replaced together, as a position in one must name the
    // same row in the other.
    keys_ = std::move(sortedKeys);
    records_ = std::move(sortedRecords);
}

std::size_t Table::groupRows(std::shared_ptr<const RowBlock> block, const KeyColumns& columns,
                             std::optional<std::size_t> rate)
{
    const host::native::DataTable& rows = block->rows;
    std::size_t dropped = 0;
    Key key;
    for (std::size_t row = 0; row < rows.rowCount(); ++row) {
        if (!rowKey(rows, row, columns, key)) {
            ++dropped;
            continue;
        }
        // The first row of a key creates its group with no records and a rate of 0. Rows with
        // equal keys are all kept here, unlike in putRows.
        RecordGroup& group = groups_[valueOf(viewOfKey(key))];
        group.totalRate += rate ? numberOr(rows.value(row, *rate), 0.0) : 0.0;
        group.records.push_back(Record(*block, row));
    }
    blocks_.push_back(std::move(block));
    return dropped;
}

Result<const Record*> Table::GetData(const Value& key) const
{
    if (!hasGetData_) {
        return fail("table " + name() + " has no GetData");
    }
    // An absent key is a success holding a null pointer, so callers must test the pointer as well
    // as the result.
    return get(key);
}

} // namespace data
