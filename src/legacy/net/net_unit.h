#pragma once
// The legacy packet layer's unit records: plain records of named fields that the world server
// creates, changes and deletes with records inside byte-stream packets, and that the client
// describes back in the same form.
//
// - `NetAbstract`: the field registry (a code, a reader and a writer per field, in registration
//   order), the notification registry (add, delete and modify handlers per operation name) and the
//   primitive reads and writes over host::net::ByteStream.
// - `NetMultiUnit`: units filed by a primary key field, with the multi-unit record
//   (`UnitSyncRecord`: full, partial or delete) and the unit list record (`UnitListRecord`).
// - `NetSingleUnit`: exactly one unit, with the single-unit record.
//
// A manager is one instance made when its module loads; `create()` makes a per-player instance
// with its own store that shares every registry of the manager.
//
// Outside input is bounded: every read that would run past the packet, a count that the bytes
// left cannot hold, an unknown field code or a partial record for a unit not held raises a
// RecordError, which ends that packet alone (the packet registry hands it to the error hook).
// Fields already read into a unit keep their new values; no notification follows.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/net/byte_stream.h"

namespace legacy {

class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The primitive kinds of the stream, named by their reader and writer operations.
enum class FieldType { Flag, Int8, Int16, Int32, Int64, Float, Double, String };

// "ReadInt8" ... "ReadString" and "WriteInt8" ... "WriteString"; nothing for another name.
std::optional<FieldType> readerType(std::string_view reader);
std::optional<FieldType> writerType(std::string_view writer);

// A field's value: a flag, a whole number, a real or a text. Whole numbers and reals compare
// as different values, so a key is always read and written in its field's own type.
using FieldValue = std::variant<bool, std::int64_t, double, std::string>;

// The value as a whole number or a real (a flag gives 0 or 1, a text nothing).
std::optional<std::int64_t> asInteger(const FieldValue& value);
std::optional<double> asReal(const FieldValue& value);
std::string describe(const FieldValue& value);

// Reads and writes one value of a kind. A read past the end raises a RecordError naming `what`.
FieldValue readValue(host::net::ByteStream& in, FieldType type, std::string_view what);
void writeValue(host::net::ByteStream& out, FieldType type, const FieldValue& value);

// A unit: its fields by name. Fields a record never carried are absent.
struct Unit {
    std::map<std::string, FieldValue, std::less<>> fields;

    const FieldValue* find(std::string_view name) const;
    std::optional<std::int64_t> integer(std::string_view name) const;
    std::optional<double> real(std::string_view name) const;
    std::optional<std::string> text(std::string_view name) const;
    void set(std::string name, FieldValue value) { fields[std::move(name)] = std::move(value); }
};

// How a handler sees a change: a field the record changed reads its value before the record,
// every other field reads the unit's current value.
class OldView {
public:
    explicit OldView(const Unit& unit) : unit_(&unit) {}
    const FieldValue* find(std::string_view name) const;
    std::optional<std::int64_t> integer(std::string_view name) const;
    std::optional<double> real(std::string_view name) const;
    // True when the record changed the field.
    bool holds(std::string_view name) const { return old_.contains(name); }
    std::size_t changedCount() const { return old_.size(); }
    // Notes a field's value before the record (null: the unit did not hold it); the first note wins.
    void keep(const std::string& name, const FieldValue* before);

private:
    const Unit* unit_;
    std::map<std::string, std::optional<FieldValue>, std::less<>> old_;
};

class NetMultiUnit;
class NetSingleUnit;

using AddHandler = std::function<void(NetMultiUnit& mgr, const std::string& op, Unit& unit)>;
using DeleteHandler = std::function<void(NetMultiUnit& mgr, const std::string& op, Unit& unit)>;
using ModifyHandler = std::function<void(NetMultiUnit& mgr, const std::string& op, Unit& unit, const OldView& old)>;
using SingleModifyHandler = std::function<void(NetSingleUnit& mgr, const std::string& op, const OldView& old)>;

struct FieldSpec {
    std::string name;
    FieldType read = FieldType::Int8;
    FieldType write = FieldType::Int8;
};

// The registries a manager and all its per-player instances share.
struct UnitSchema {
    int keySize = 0;    // number of registered fields; the last code given out
    int keySizeBit = 8; // width of a field code on the stream: 8, 16, 24 ...
    std::string primaryKey = "UId";
    std::vector<FieldSpec> fields; // by code - 1
    std::map<std::string, int, std::less<>> keyToCode;
    std::map<std::string, AddHandler, std::less<>> addNtf;
    std::map<std::string, DeleteHandler, std::less<>> delNtf;
    std::map<std::string, ModifyHandler, std::less<>> modNtf;
    std::map<std::string, SingleModifyHandler, std::less<>> singleModNtf;
};

// The most units a unit list may name (a far larger figure than any store holds).
inline constexpr std::size_t kMaxListedUnits = 65536;

class NetAbstract {
public:
    NetAbstract();
    virtual ~NetAbstract() = default;

    int keySize() const { return schema_->keySize; }
    int keySizeBit() const { return schema_->keySizeBit; }
    const std::string& primaryKey() const { return schema_->primaryKey; }
    void setPrimaryKey(std::string name) { schema_->primaryKey = std::move(name); }
    const UnitSchema& schema() const { return *schema_; }
    // The code of a field, or nothing.
    std::optional<int> codeOf(std::string_view name) const;

    // Gives the field the next code; raises "NetAbstract:registerKey conflict, key:" for a name
    // that has one, "read function error" / "write function error" for an unknown operation name
    // (the field keeps its code).
    void registerKey(const std::string& name, std::string_view reader, std::string_view writer);
    // Writes `value` through the field's registered writer (for a sender's ids); raises
    // "writeStream error, unknown key: " for a name not registered.
    void writeField(host::net::ByteStream& out, std::string_view name, const FieldValue& value) const;
    // base1 ... base<count>, with one reader and writer.
    void registerKeyArray(const std::string& base, int count, std::string_view reader, std::string_view writer);

protected:
    explicit NetAbstract(std::shared_ptr<UnitSchema> shared) : schema_(std::move(shared)) {}
    // Raises "NetAbstract:registerNotify conflict, operation:" when `taken`.
    static void checkFree(bool taken, const std::string& op);
    // One field code in the code width, checked against the registry.
    const FieldSpec& readCode(host::net::ByteStream& in) const;
    void writeCode(host::net::ByteStream& out, int code) const;
    // The change count of a partial record, in the code width (8 bits below 256 fields), bounded
    // by the bytes left.
    std::size_t readChangeCount(host::net::ByteStream& in) const;
    void writeChangeCount(host::net::ByteStream& out, std::size_t count) const;
    const FieldSpec& fieldByName(std::string_view name) const;

    std::shared_ptr<UnitSchema> schema_;
};

class NetMultiUnit : public NetAbstract {
public:
    NetMultiUnit() = default;
    ~NetMultiUnit() override = default;
    NetMultiUnit(NetMultiUnit&&) = default;
    NetMultiUnit& operator=(NetMultiUnit&&) = default;

    // A per-player instance: an empty store, the manager's registries.
    NetMultiUnit create() const { return NetMultiUnit(schema_); }

    void registerNotify(const std::string& op, AddHandler add, DeleteHandler del, ModifyHandler mod);

    // Appends one multi-unit record to `out`: a delete record when no unit is held under `key`,
    // else a partial record of `names` (raising "writeStream error, unknown key: " for a name not
    // registered), else a full record.
    void writeStream(host::net::ByteStream& out, const std::string& op, const FieldValue& key,
                     const std::vector<std::string>& names = {}) const;
    // Reads one multi-unit record: the unit added or changed, or null for a delete record.
    Unit* readStream(host::net::ByteStream& in);
    // Reads a unit list and drops every held unit it does not name (with delete notifications).
    std::set<FieldValue> readUnitList(host::net::ByteStream& in);

    Unit* getUnit(const FieldValue& key);
    const Unit* getUnit(const FieldValue& key) const;
    // Files the unit under its primary key without notification; a unit without a key is refused.
    Unit* addUnit(Unit unit);
    // Removes without notification; true when a unit was held.
    bool removeUnit(const FieldValue& key);
    const std::map<FieldValue, Unit>& units() const { return units_; }

    void addNotify(const std::string& op, Unit& unit);
    void deleteNotify(const std::string& op, Unit& unit);
    void modifyNotify(const std::string& op, Unit& unit, const OldView& old);

protected:
    explicit NetMultiUnit(std::shared_ptr<UnitSchema> shared) : NetAbstract(std::move(shared)) {}

private:
    FieldValue readKey(host::net::ByteStream& in) const;
    // Files the unit under its current key; a unit whose key changed moves (no entry stays under
    // the old key).
    Unit* refile(const FieldValue& oldKey);

    std::map<FieldValue, Unit> units_;
};

class NetSingleUnit : public NetAbstract {
public:
    NetSingleUnit() = default;
    ~NetSingleUnit() override = default;
    NetSingleUnit(NetSingleUnit&&) = default;
    NetSingleUnit& operator=(NetSingleUnit&&) = default;

    NetSingleUnit create() const { return NetSingleUnit(schema_); }
    void registerNotify(const std::string& op, SingleModifyHandler mod);

    void writeStream(host::net::ByteStream& out, const std::string& op,
                     const std::vector<std::string>& names = {}) const;
    void readStream(host::net::ByteStream& in);
    void modifyNotify(const std::string& op, const OldView& old);

    Unit& unit() { return unit_; }
    const Unit& unit() const { return unit_; }

private:
    explicit NetSingleUnit(std::shared_ptr<UnitSchema> shared) : NetAbstract(std::move(shared)) {}
    Unit unit_;
};

namespace fields {
struct Field;
}
// Registers the fields of a record class table (record_fields.h) in their order.
void registerFields(NetAbstract& mgr, std::span<const fields::Field> table);

} // namespace legacy
