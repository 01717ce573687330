/*
 * Turns records of named fields into stream bytes and back, and tells registered handlers what a
 * record changed. A field's place in the registration order is its code, so both ends must
 * register the same fields in the same order before they exchange records. Reading starts with the
 * operation name and then the flags that choose the layout; values pass through readValue into a
 * unit while an OldView keeps what they replace, and the handler filed under the operation name
 * runs last. Writing mirrors that order through writeValue. The registries sit in one schema
 * shared by a manager and the instances made from it, while the units belong to the single
 * instance.
 */
#include "legacy/net/net_unit.h"

#include <array>
#include <cmath>
#include <utility>

#include "legacy/net/record_fields.h"

namespace legacy {

namespace {

// Ties the two operation names of a primitive to one FieldType. Reader and writer are looked up
// separately, so a field may be read as one kind and written as another.
struct Primitive {
    std::string_view reader;
    std::string_view writer;
    FieldType type;
};

constexpr std::array kPrimitives{
    Primitive{"ReadFlag", "WriteFlag", FieldType::Flag},
    Primitive{"ReadInt8", "WriteInt8", FieldType::Int8},
    Primitive{"ReadInt16", "WriteInt16", FieldType::Int16},
    Primitive{"ReadInt32", "WriteInt32", FieldType::Int32},
    Primitive{"ReadInt64", "WriteInt64", FieldType::Int64},
    Primitive{"ReadFloat", "WriteFloat", FieldType::Float},
    Primitive{"ReadDouble", "WriteDouble", FieldType::Double},
    Primitive{"ReadString", "WriteString", FieldType::String},
};

// Unwraps the result of a stream read, turning an empty one into a RecordError that says which
// part was cut off. The reads in this code go through here, so a short packet stops the record at
// the first value that is not there.
template <class T>
T need(std::optional<T> value, std::string_view what)
{
    if (!value) {
        throw RecordError("readStream error, the packet ends inside " + std::string(what));
    }
    return *value;
}

} // namespace

std::optional<FieldType> readerType(std::string_view reader)
{
    for (const auto& p : kPrimitives) {
        if (p.reader == reader) {
            return p.type;
        }
    }
    return std::nullopt;
}

std::optional<FieldType> writerType(std::string_view writer)
{
    for (const auto& p : kPrimitives) {
        if (p.writer == writer) {
            return p.type;
        }
    }
    return std::nullopt;
}

// Reals are cut toward zero, so 2.9 gives 2 and -2.9 gives -2. Texts are not parsed: "12" gives
// nothing.
std::optional<std::int64_t> asInteger(const FieldValue& value)
{
    if (const auto* b = std::get_if<bool>(&value)) {
        return *b ? 1 : 0;
    }
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        return *i;
    }
    if (const auto* d = std::get_if<double>(&value)) {
        // Casting a real outside the int64 range is undefined behaviour. The bound lies just under
        // 2^63, about 9.223e18, so whatever passes fits; NaN and the infinities give nothing.
        if (std::isfinite(*d) && std::fabs(*d) < 9.2e18) {
            return static_cast<std::int64_t>(*d);
        }
    }
    return std::nullopt;
}

std::optional<double> asReal(const FieldValue& value)
{
    // A real is returned before asInteger is tried, as that would cut off its fraction. NaN and
    // infinities pass through here unchanged.
    if (const auto* d = std::get_if<double>(&value)) {
        return *d;
    }
    if (const auto i = asInteger(value)) {
        return static_cast<double>(*i);
    }
    return std::nullopt;
}

std::string describe(const FieldValue& value)
{
    if (const auto* s = std::get_if<std::string>(&value)) {
        return *s;
    }
    if (const auto* b = std::get_if<bool>(&value)) {
        return *b ? "true" : "false";
    }
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        return std::to_string(*i);
    }
    // The three other alternatives have been ruled out above, so this get finds a double.
    const double d = std::get<double>(value);
    // A whole real is printed without decimals: 3.0 gives "3", while 2.5 gives "2.500000" from
    // std::to_string. From 1e15 upwards the decimals appear on whole reals too.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
        return std::to_string(static_cast<long long>(d));
    }
    return std::to_string(d);
}

// Widens what it reads to the four alternatives of FieldValue: integer kinds become int64 and
// Float becomes double. A 5 read as Int8 therefore equals a 5 read as Int32, which matters for
// keys, since the store compares FieldValues.
FieldValue readValue(host::net::ByteStream& in, FieldType type, std::string_view what)
{
    switch (type) {
    case FieldType::Flag:
        return need(in.readFlag(), what);
    case FieldType::Int8:
        return std::int64_t{need(in.readInt8(), what)};
    case FieldType::Int16:
        return std::int64_t{need(in.readInt16(), what)};
    case FieldType::Int32:
        return std::int64_t{need(in.readInt32(), what)};
    case FieldType::Int64:
        return std::int64_t{need(in.readInt64(), what)};
    case FieldType::Float:
        return double{need(in.readFloat(), what)};
    case FieldType::Double:
        return need(in.readDouble(), what);
    case FieldType::String:
        return need(in.readText(), what);
    }
    throw RecordError("readStream error, unknown field kind");
}

// Converts the value to the field's kind instead of refusing a mismatch. A text given to a numeric
// or Flag field goes out as 0 or false, and a number given to a String field goes out as describe
// prints it.
void writeValue(host::net::ByteStream& out, FieldType type, const FieldValue& value)
{
    // Worked out once for the Flag and integer kinds. Float and Double use asReal below to keep
    // the fraction; a Flag does not, so 0.5 is cut to 0 and written as false.
    const std::int64_t whole = asInteger(value).value_or(0);
    switch (type) {
    case FieldType::Flag:
        out.writeFlag(whole != 0);
        return;
    case FieldType::Int8:
        out.writeInt8(static_cast<std::int8_t>(whole));
        return;
    case FieldType::Int16:
        out.writeInt16(static_cast<std::int16_t>(whole));
        return;
    case FieldType::Int32:
        out.writeInt32(static_cast<std::int32_t>(whole));
        return;
    case FieldType::Int64:
        out.writeInt64(whole);
        return;
    case FieldType::Float:
        out.writeFloat(static_cast<float>(asReal(value).value_or(0.0)));
        return;
    case FieldType::Double:
        out.writeDouble(asReal(value).value_or(0.0));
        return;
    case FieldType::String: {
        const auto* s = std::get_if<std::string>(&value);
        out.writeText(s != nullptr ? *s : describe(value));
        return;
    }
    }
}

const FieldValue* Unit::find(std::string_view name) const
{
    const auto it = fields.find(name);
    return it == fields.end() ? nullptr : &it->second;
}

std::optional<std::int64_t> Unit::integer(std::string_view name) const
{
    const auto* v = find(name);
    return v != nullptr ? asInteger(*v) : std::nullopt;
}

std::optional<double> Unit::real(std::string_view name) const
{
    const auto* v = find(name);
    return v != nullptr ? asReal(*v) : std::nullopt;
}

std::optional<std::string> Unit::text(std::string_view name) const
{
    const auto* v = find(name);
    if (v == nullptr) {
        return std::nullopt;
    }
    return describe(*v);
}

const FieldValue* OldView::find(std::string_view name) const
{
    // An entry holding nullopt means the unit lacked the field before the record, so the answer is
    // null. Falling through to the unit would return the new value as if it were the old one.
    if (const auto it = old_.find(name); it != old_.end()) {
        return it->second ? &*it->second : nullptr;
    }
    return unit_->find(name);
}

std::optional<std::int64_t> OldView::integer(std::string_view name) const
{
    const auto* v = find(name);
    return v != nullptr ? asInteger(*v) : std::nullopt;
}

std::optional<double> OldView::real(std::string_view name) const
{
    const auto* v = find(name);
    return v != nullptr ? asReal(*v) : std::nullopt;
}

// Must run before the unit's field is set: `before` points into the unit, and its value is copied
// here. When a partial record names a field twice, going 1 to 2 to 3, the second call is ignored
// and handlers still see 1.
void OldView::keep(const std::string& name, const FieldValue* before)
{
    if (!old_.contains(name)) {
        old_.emplace(name, before != nullptr ? std::optional<FieldValue>(*before) : std::nullopt);
    }
}

// Starts a schema of its own. Instances made by create() take the protected constructor and share
// the pointer instead, so a field or handler registered through one of them appears in all.
NetAbstract::NetAbstract() : schema_(std::make_shared<UnitSchema>()) {}

std::optional<int> NetAbstract::codeOf(std::string_view name) const
{
    const auto it = schema_->keyToCode.find(name);
    if (it == schema_->keyToCode.end()) {
        return std::nullopt;
    }
    return it->second;
}

// Keeps keySize equal to the length of `fields`, with the field of code c at index c - 1.
// Registering can widen the codes and move the FieldSpecs in memory, so references to them must
// not be held across a call.
void NetAbstract::registerKey(const std::string& name, std::string_view reader, std::string_view writer)
{
    auto& s = *schema_;
    if (s.keyToCode.contains(name)) {
        throw RecordError("NetAbstract:registerKey conflict, key:" + name);
    }
    s.keySize += 1;
    s.keyToCode[name] = s.keySize;
    // The entry goes in before the operation names are looked up, with Int8 both ways. If either
    // lookup fails, both kinds stay Int8, because they are assigned together at the end.
    s.fields.push_back({name, FieldType::Int8, FieldType::Int8});
    // Widens the code by a byte once the highest code no longer fits: 255 fields still use 8 bits,
    // and the 256th gives 256 >= 1 << 8 and moves to 16. The test against 64 comes first because
    // shifting a 64-bit value by 64 is undefined.
    if (s.keySizeBit < 64 && static_cast<std::uint64_t>(s.keySize) >= (std::uint64_t{1} << s.keySizeBit)) {
        s.keySizeBit += 8;
    }
    const auto r = readerType(reader);
    if (!r) {
        throw RecordError("read function error");
    }
    const auto w = writerType(writer);
    if (!w) {
        throw RecordError("write function error");
    }
    s.fields.back().read = *r;
    s.fields.back().write = *w;
}

void NetAbstract::writeField(host::net::ByteStream& out, std::string_view name, const FieldValue& value) const
{
    writeValue(out, fieldByName(name).write, value);
}

// Numbering starts at 1: base "Slot" with count 3 registers Slot1, Slot2 and Slot3. A count of
// zero or less registers nothing, and a conflict part way leaves the earlier names registered.
void NetAbstract::registerKeyArray(const std::string& base, int count, std::string_view reader, std::string_view writer)
{
    for (int i = 1; i <= count; ++i) {
        registerKey(base + std::to_string(i), reader, writer);
    }
}

void NetAbstract::checkFree(bool taken, const std::string& op)
{
    if (taken) {
        throw RecordError("NetAbstract:registerNotify conflict, operation:" + op);
    }
}

const FieldSpec& NetAbstract::readCode(host::net::ByteStream& in) const
{
    const auto code = need(in.readUInt(schema_->keySizeBit), "a field code");
    // Codes run from 1 to keySize, so 0 names no field and would wrap round in the index below.
    if (code == 0 || code > static_cast<std::uint64_t>(schema_->keySize)) {
        throw RecordError("readStream error, unknown code:" + std::to_string(code));
    }
    return schema_->fields[static_cast<std::size_t>(code - 1)];
}

void NetAbstract::writeCode(host::net::ByteStream& out, int code) const
{
    out.writeUInt(static_cast<std::uint64_t>(code), schema_->keySizeBit);
}

std::size_t NetAbstract::readChangeCount(host::net::ByteStream& in) const
{
    const auto count = need(in.readUInt(schema_->keySizeBit), "a change count");
    // Each change takes at least its code and one byte of value.
    const std::size_t each = static_cast<std::size_t>(schema_->keySizeBit / 8) + 1;
    // Checked before the caller loops on the count. With 8-bit codes a change takes at least 2
    // bytes, so 11 bytes left allow 5 changes. Dividing the bytes left, rather than multiplying
    // the count, cannot overflow on a huge count.
    if (count > in.remaining() / each) {
        throw RecordError("readStream error, change count " + std::to_string(count) + " is more than the packet holds");
    }
    return static_cast<std::size_t>(count);
}

void NetAbstract::writeChangeCount(host::net::ByteStream& out, std::size_t count) const
{
    out.writeUInt(count, schema_->keySizeBit);
}

// Also serves readKey, so a primary key that was never registered raises this same "writeStream
// error" text while reading.
const FieldSpec& NetAbstract::fieldByName(std::string_view name) const
{
    const auto code = codeOf(name);
    if (!code) {
        throw RecordError("writeStream error, unknown key: " + std::string(name));
    }
    return schema_->fields[static_cast<std::size_t>(*code - 1)];
}

void NetMultiUnit::registerNotify(const std::string& op, AddHandler add, DeleteHandler del, ModifyHandler mod)
{
    auto& s = *schema_;
    // All three slots are checked before one is filled, so a conflict leaves the registry as it
    // was. An empty handler is neither checked nor stored, which lets add, delete and modify
    // handlers of one operation be registered in separate calls.
    checkFree(add && s.addNtf.contains(op), op);
    checkFree(del && s.delNtf.contains(op), op);
    checkFree(mod && s.modNtf.contains(op), op);
    if (add) {
        s.addNtf[op] = std::move(add);
    }
    if (del) {
        s.delNtf[op] = std::move(del);
    }
    if (mod) {
        s.modNtf[op] = std::move(mod);
    }
}

FieldValue NetMultiUnit::readKey(host::net::ByteStream& in) const
{
    const auto& key = fieldByName(primaryKey());
    return readValue(in, key.read, "the primary key");
}

// The layout is the operation name, a deleted flag and then, for a delete, the key alone.
// Otherwise a partial flag follows: set, it leads to the key, the change count and pairs of code
// and value; clear, to the values of all fields in code order. A full record carries its key among
// those values. readStream must take the parts in this same order.
void NetMultiUnit::writeStream(host::net::ByteStream& out, const std::string& op, const FieldValue& key,
                               const std::vector<std::string>& names) const
{
    // Looked up before the first write, so an unregistered primary key raises with nothing added
    // to `out`.
    const auto& keyField = fieldByName(primaryKey());
    out.writeText(op);
    const Unit* unit = getUnit(key);
    if (out.writeFlag(unit == nullptr)) {
        writeValue(out, keyField.write, key);
        return;
    }
    if (out.writeFlag(!names.empty())) {
        // Names are resolved first, so an unknown one raises before the key, the count or a change
        // is written. The pointers lead into the schema's field list and hold because nothing is
        // registered during the call.
        std::vector<std::pair<int, const FieldSpec*>> changes;
        for (const auto& name : names) {
            const auto& f = fieldByName(name);
            changes.emplace_back(*codeOf(name), &f);
        }
        writeValue(out, keyField.write, key);
        writeChangeCount(out, changes.size());
        for (const auto& [code, f] : changes) {
            writeCode(out, code);
            const auto* v = unit->find(f->name);
            // A field the unit does not hold is sent as 0, since the count already includes it.
            // For a String field writeValue turns that into the text "0".
            writeValue(out, f->write, v != nullptr ? *v : FieldValue{std::int64_t{0}});
        }
        return;
    }
    for (const auto& f : schema_->fields) {
        const auto* v = unit->find(f.name);
        // Full records carry no codes, so an absent field must still fill its place with 0 or the
        // reader would take later values for the wrong fields.
        writeValue(out, f.write, v != nullptr ? *v : FieldValue{std::int64_t{0}});
    }
}

// Needs a unit filed under oldKey, since an empty node has no mapped value to look at. Moving the
// map node, not the unit, keeps pointers to the unit valid after the insert. A unit that lacks the
// key field goes back under its old key.
Unit* NetMultiUnit::refile(const FieldValue& oldKey)
{
    auto node = units_.extract(oldKey);
    const auto* key = node.mapped().find(primaryKey());
    if (key == nullptr || *key == oldKey) {
        return &units_.insert(std::move(node)).position->second;
    }
    node.key() = *key;
    // Insert does not replace an entry, so with 7 still held a unit moving from 5 to 7 would stay
    // outside the store. The displaced unit goes without a delete notification, and pointers to it
    // end here.
    units_.erase(*key); // a unit already under the new key gives way to the moved one
    return &units_.insert(std::move(node)).position->second;
}

// Each of the three layouts reads its bytes before calling a handler, so a handler never runs for
// a record that broke off.
Unit* NetMultiUnit::readStream(host::net::ByteStream& in)
{
    const std::string op = need(in.readText(), "the operation name");
    if (need(in.readFlag(), "the deleted flag")) {
        const FieldValue key = readKey(in);
        auto it = units_.find(key);
        // Deleting a unit that is not held counts as done: null comes back and no handler runs.
        if (it == units_.end()) {
            return nullptr;
        }
        // Moved out before the erase so that the handler still gets the unit's fields, while a
        // lookup in the store no longer finds it. The reference is to a local and ends with this
        // call.
        Unit removed = std::move(it->second);
        units_.erase(it);
        deleteNotify(op, removed);
        return nullptr;
    }
    if (need(in.readFlag(), "the partial flag")) {
        const FieldValue key = readKey(in);
        auto it = units_.find(key);
        if (it == units_.end()) {
            throw RecordError("readStream error, can NOT find the obj, primaryKey:" + describe(key));
        }
        Unit& unit = it->second;
        OldView old(unit);
        const std::size_t count = readChangeCount(in);
        for (std::size_t i = 0; i < count; ++i) {
            const FieldSpec& f = readCode(in);
            // The value is read before the field is touched, so a failed read leaves this field
            // alone. The old value is then noted before set overwrites it.
            FieldValue value = readValue(in, f.read, f.name);
            old.keep(f.name, unit.find(f.name));
            unit.set(f.name, std::move(value));
        }
        // The node keeps its place in memory when it is filed again, so the old view still
        // looks at the unit.
        Unit* filed = refile(key);
        // Runs after the unit is filed again, so a handler that looks it up by a changed key finds
        // it.
        modifyNotify(op, *filed, old);
        return filed;
    }
    // Read into a separate unit first, so a full record that breaks off leaves the store
    // unchanged.
    Unit fresh;
    for (const auto& f : schema_->fields) {
        fresh.set(f.name, readValue(in, f.read, f.name));
    }
    const auto* keyValue = fresh.find(primaryKey());
    // The loop above sets each registered field, so this happens when the primary key's name is
    // not among them.
    if (keyValue == nullptr) {
        throw RecordError("readStream error, the record has no primary key " + primaryKey());
    }
    // Copied because the values in `fresh` are moved away below, the key's own among them.
    const FieldValue key = *keyValue;
    if (auto it = units_.find(key); it != units_.end()) {
        Unit& unit = it->second;
        OldView old(unit);
        // Merged field by field into the held unit, so pointers to it stay valid and fields
        // outside the registry survive. The old view notes each field carried, even where the
        // value is the same, so changedCount gives the fields sent and not those that differ.
        for (auto& [name, value] : fresh.fields) {
            old.keep(name, unit.find(name));
            unit.set(name, std::move(value));
        }
        modifyNotify(op, unit, old);
        return &unit;
    }
    Unit& unit = units_.emplace(key, std::move(fresh)).first->second;
    addNotify(op, unit);
    return &unit;
}

// The list is the operation name, then a true flag before each key and a false flag at the end.
// The returned set may hold keys with no unit here, which lets the caller see which units it
// lacks.
std::set<FieldValue> NetMultiUnit::readUnitList(host::net::ByteStream& in)
{
    const std::string op = need(in.readText(), "the operation name");
    std::set<FieldValue> listed;
    while (need(in.readFlag(), "the unit list")) {
        // Counts distinct keys, as the set drops repeats. Once 65536 are held, a further true flag
        // raises before its key is read.
        if (listed.size() >= kMaxListedUnits) {
            throw RecordError("readUnitList error, more than " + std::to_string(kMaxListedUnits) + " units");
        }
        listed.insert(readKey(in));
    }
    // Begins after the whole list has been read, so a list that breaks off drops no unit. An empty
    // list drops them all.
    for (auto it = units_.begin(); it != units_.end();) {
        if (listed.contains(it->first)) {
            ++it;
            continue;
        }
        Unit removed = std::move(it->second);
        it = units_.erase(it);
        deleteNotify(op, removed);
    }
    return listed;
}

Unit* NetMultiUnit::getUnit(const FieldValue& key)
{
    auto it = units_.find(key);
    return it == units_.end() ? nullptr : &it->second;
}

const Unit* NetMultiUnit::getUnit(const FieldValue& key) const
{
    auto it = units_.find(key);
    return it == units_.end() ? nullptr : &it->second;
}

Unit* NetMultiUnit::addUnit(Unit unit)
{
    const auto* key = unit.find(primaryKey());
    if (key == nullptr) {
        return nullptr;
    }
    // Copied because `key` points into the unit that is moved below. A unit already held under
    // this key is replaced whole, not merged as in readStream, but keeps its address.
    const FieldValue k = *key;
    auto& slot = units_[k];
    slot = std::move(unit);
    return &slot;
}

bool NetMultiUnit::removeUnit(const FieldValue& key)
{
    return units_.erase(key) > 0;
}

// An operation without a handler is passed over silently, here and in the other two notifications.
// The handler receives this instance, though it was found in the shared schema, so one
// registration serves all instances.
void NetMultiUnit::addNotify(const std::string& op, Unit& unit)
{
    if (auto it = schema_->addNtf.find(op); it != schema_->addNtf.end()) {
        it->second(*this, op, unit);
    }
}

void NetMultiUnit::deleteNotify(const std::string& op, Unit& unit)
{
    if (auto it = schema_->delNtf.find(op); it != schema_->delNtf.end()) {
        it->second(*this, op, unit);
    }
}

void NetMultiUnit::modifyNotify(const std::string& op, Unit& unit, const OldView& old)
{
    if (auto it = schema_->modNtf.find(op); it != schema_->modNtf.end()) {
        it->second(*this, op, unit, old);
    }
}

void NetSingleUnit::registerNotify(const std::string& op, SingleModifyHandler mod)
{
    checkFree(mod && schema_->singleModNtf.contains(op), op);
    if (mod) {
        schema_->singleModNtf[op] = std::move(mod);
    }
}

// The same layout as the multi-unit record without the deleted flag and the key, as there is one
// unit and nothing to look up.
void NetSingleUnit::writeStream(host::net::ByteStream& out, const std::string& op,
                                const std::vector<std::string>& names) const
{
    out.writeText(op);
    if (out.writeFlag(!names.empty())) {
        std::vector<std::pair<int, const FieldSpec*>> changes;
        for (const auto& name : names) {
            const auto& f = fieldByName(name);
            changes.emplace_back(*codeOf(name), &f);
        }
        writeChangeCount(out, changes.size());
        for (const auto& [code, f] : changes) {
            writeCode(out, code);
            const auto* v = unit_.find(f->name);
            writeValue(out, f->write, v != nullptr ? *v : FieldValue{std::int64_t{0}});
        }
        return;
    }
    for (const auto& f : schema_->fields) {
        const auto* v = unit_.find(f.name);
        writeValue(out, f.write, v != nullptr ? *v : FieldValue{std::int64_t{0}});
    }
}

void NetSingleUnit::readStream(host::net::ByteStream& in)
{
    const std::string op = need(in.readText(), "the operation name");
    // Made before the layouts part, so both note old values in it and share the notification at
    // the end.
    OldView old(unit_);
    if (need(in.readFlag(), "the partial flag")) {
        const std::size_t count = readChangeCount(in);
        for (std::size_t i = 0; i < count; ++i) {
            const FieldSpec& f = readCode(in);
            FieldValue value = readValue(in, f.read, f.name);
            old.keep(f.name, unit_.find(f.name));
            unit_.set(f.name, std::move(value));
        }
    } else {
        // Written straight into the held unit as the values arrive, unlike the multi-unit full
        // record, which is collected first. Each old value must therefore be noted just before its
        // field is set.
        for (const auto& f : schema_->fields) {
            FieldValue value = readValue(in, f.read, f.name);
            old.keep(f.name, unit_.find(f.name));
            unit_.set(f.name, std::move(value));
        }
    }
    modifyNotify(op, old);
}

void NetSingleUnit::modifyNotify(const std::string& op, const OldView& old)
{
    if (auto it = schema_->singleModNtf.find(op); it != schema_->singleModNtf.end()) {
        it->second(*this, op, old);
    }
}

// Codes follow the rows, so on a fresh manager the first row gets code 1, and moving a row changes
// the stream format. A name already registered raises from registerKey, with the rows before it
// still registered.
void registerFields(NetAbstract& mgr, std::span<const fields::Field> table)
{
    for (const auto& f : table) {
        const char* reader = "ReadInt32";
        const char* writer = "WriteInt32";
        switch (f.kind) {
        case fields::Kind::Int8:
            reader = "ReadInt8";
            writer = "WriteInt8";
            break;
        // Int32 keeps the names set before the switch, which are also what a kind matching no case
        // would get.
        case fields::Kind::Int32:
            break;
        case fields::Kind::Double:
            reader = "ReadDouble";
            writer = "WriteDouble";
            break;
        case fields::Kind::String:
            reader = "ReadString";
            writer = "WriteString";
            break;
        }
        mgr.registerKey(std::string(f.name), reader, writer);
    }
}

} // namespace legacy
