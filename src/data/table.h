#pragma once
// A data table: records by key. Keys are numbers or texts; a text key that is wholly a number is
// the same key as that number, so "7" and 7 find the same row.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/record.h"

namespace data {

// The key a value stands for: numeric text becomes its number; other texts stay texts.
Value keyOf(const Value& value);

// The rows of a grouped table under one key, with the sum of their rates.
struct RecordGroup {
    std::vector<Record> records;
    double totalRate = 0.0;
};

class Table {
public:
    explicit Table(std::string name);

    const std::string& name() const { return *name_; }
    // The name shared with the table's records (for their error messages).
    const std::shared_ptr<const std::string>& sharedName() const { return name_; }

    // The record under a key, or nothing.
    const Record* get(const Value& key) const;
    const Record* get(double key) const { return get(Value(key)); }
    const Record* get(std::string_view key) const { return get(Value(std::string(key))); }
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

    // Every record in key order: numbers ascending, then texts.
    const std::map<Value, Record>& records() const { return records_; }
    const std::map<Value, RecordGroup>& groups() const { return groups_; }

    // Stores a record under a key, replacing an earlier one.
    void put(const Value& key, Record record);
    // Appends a record to the group under a key, adding `rate` to its total.
    void addToGroup(const Value& key, Record record, double rate);

    // `GetData`, for the older readers: answers only once RegisterDataFunction gave it to the table.
    bool hasGetData() const { return hasGetData_; }
    void giveGetData() { hasGetData_ = true; }
    Result<const Record*> GetData(const Value& key) const;

private:
    std::shared_ptr<const std::string> name_;
    std::map<Value, Record> records_;
    std::map<Value, RecordGroup> groups_;
    bool hasGetData_ = false;
};

} // namespace data
