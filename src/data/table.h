#pragma once
// A data table: records by key. Keys are numbers or texts; a text key that is wholly a number is
// the same key as that number, so "7" and 7 find the same row.
//
// The records of a loaded file are views of its parsed rows, which the table keeps; one sorted
// index of keys reaches them.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/record.h"

namespace data {

// The key a value stands for: numeric text becomes its number; other texts stay texts.
Value keyOf(const Value& value);
ValueView keyOf(const ValueView& value);

// The rows of a grouped table under one key, with the sum of their rates.
struct RecordGroup {
    std::vector<Record> records;
    double totalRate = 0.0;
};

// Where the rows of a block find their key: the first of the two columns whose field is there
// and not empty text. A row with neither is not stored.
struct KeyColumns {
    std::optional<std::size_t> key;
    std::optional<std::size_t> fallback;
};

class Table {
public:
    // A key as the index holds it: a number, or (when `text` is set) a text viewing a block.
    struct Key {
        double number = 0.0;
        const char* text = nullptr;
        std::size_t length = 0;
    };

    explicit Table(std::string name);

    const std::string& name() const { return name_; }

    // The record under a key, or nothing.
    const Record* get(const ValueView& key) const;
    const Record* get(const Value& key) const { return get(viewOf(key)); }
    const Record* get(double key) const { return get(ValueView(key)); }
    const Record* get(std::string_view key) const { return get(ValueView(key)); }
    const Record* get(const char* key) const { return get(std::string_view(key)); }
    // The group under a key (grouped tables only), or nothing.
    const RecordGroup* group(const Value& key) const;
    const RecordGroup* group(double key) const { return group(Value(key)); }

    // Number of keys (records and groups).
    std::size_t size() const { return records_.size() + groups_.size(); }
    bool empty() const { return size() == 0; }

    // The records under keys 1, 2, 3 ... up to the first missing key; a row after a gap is never
    // reached this way.
    std::vector<const Record*> walkFromOne() const;
    // How many keys run from 1 without a gap.
    std::size_t countFromOne() const;

    // Every record in key order: numbers ascending, then texts. Pointers to records stay valid
    // until records are added.
    std::span<const Record> records() const { return records_; }
    const std::map<Value, RecordGroup>& groups() const { return groups_; }

    // Stores every row of a block under its key; a later row replaces an earlier one (or one
    // stored before) under the same key. Gives the number of rows without a key.
    std::size_t putRows(std::shared_ptr<const RowBlock> block, const KeyColumns& columns);
    // Appends every row of a block to the group under its key, adding the number its `rate`
    // column stands for (nothing without one). Gives the number of rows without a key.
    std::size_t groupRows(std::shared_ptr<const RowBlock> block, const KeyColumns& columns,
                          std::optional<std::size_t> rate);

    // `GetData`, for the older readers: answers only once RegisterDataFunction gave it to the table.
    bool hasGetData() const { return hasGetData_; }
    void giveGetData() { hasGetData_ = true; }
    Result<const Record*> GetData(const Value& key) const;

private:
    void sortKeys();

    std::string name_;
    std::vector<std::shared_ptr<const RowBlock>> blocks_;
    std::vector<Key> keys_;       // sorted and distinct
    std::vector<Record> records_; // the record of each key
    std::map<Value, RecordGroup> groups_;
    bool hasGetData_ = false;
};

} // namespace data
