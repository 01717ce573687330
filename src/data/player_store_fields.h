#pragma once
// Field-by-field conversion of the server's records to and from JSON (internal to the player
// store). A record type lists its fields once, in `visit`, and the reader and writer below walk
// that list: the reader converts what is present, leaves what is absent at its default and keeps
// every field it does not know in the record's `extra`; the writer gives the known fields back
// followed by the extra ones, so a record read and written again loses nothing.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace data::detail {

// Reads fields of one JSON object into a record. The first field that cannot be converted stops
// the reading; error() then names it ("playerInfo.gold: expected a whole number, got \"x\"").
class FieldReader {
public:
    // `path` names the object in error texts. With `keepExtra` false the record's `extra` is left
    // alone (merging a part record over a whole one).
    FieldReader(const nlohmann::json& object, std::string path, bool keepExtra = true);

    bool failed() const { return error_.has_value(); }
    const std::optional<std::string>& error() const { return error_; }

    // A required field: absent is an error.
    void require(const char* name);

    void operator()(const char* name, long long& out);
    void operator()(const char* name, double& out);
    void operator()(const char* name, std::string& out);
    void operator()(const char* name, bool& out);
    void operator()(const char* name, std::optional<long long>& out);
    void operator()(const char* name, std::optional<std::string>& out);
    void operator()(const char* name, std::map<std::string, long long>& out);
    void operator()(const char* name, std::map<std::string, std::map<std::string, long long>>& out);

    // Stores every field not named so far into `extra` (when keeping extras).
    void finish(nlohmann::json& extra);

private:
    const nlohmann::json* take(const char* name);
    void fail(const std::string& field, const std::string& what, const nlohmann::json& got);

    const nlohmann::json& object_;
    std::string path_;
    bool keepExtra_;
    std::set<std::string> known_;
    std::optional<std::string> error_;
};

class FieldWriter {
public:
    explicit FieldWriter(nlohmann::json& out) : out_(out) {}

    template <class T>
    void operator()(const char* name, const T& value)
    {
        out_[name] = value;
    }
    template <class T>
    void operator()(const char* name, const std::optional<T>& value)
    {
        if (value) {
            out_[name] = *value;
        }
    }
    void require(const char*) {}
    // Writes the extra fields the record kept (known names win).
    void finish(const nlohmann::json& extra);

private:
    nlohmann::json& out_;
};

// Whole numbers: a JSON number or numeric text without a fraction, within ±2^53.
std::optional<long long> wholeNumberOf(const nlohmann::json& value);
// Flags: true/false, a number (not 0 is true), numeric text, "true"/"false"; null is false.
std::optional<bool> flagOf(const nlohmann::json& value);
// Texts: a string as is, a whole number with every digit, another number in its shortest form.
std::optional<std::string> textOfJson(const nlohmann::json& value);
// Short quote of a value for error texts (cut after 40 characters).
std::string quote(const nlohmann::json& value);

// The server writes an empty map as [] and an empty list as {}: both count as empty.
bool isEmptyContainer(const nlohmann::json& value);

template <class Record>
std::optional<std::string> readRecord(const nlohmann::json& j, const std::string& path, Record& out)
{
    if (!j.is_object()) {
        return path + ": expected a record, got " + quote(j);
    }
    Record made;
    FieldReader reader(j, path);
    Record::visit(made, reader);
    if (reader.failed()) {
        return reader.error();
    }
    reader.finish(made.extra);
    out = std::move(made);
    return std::nullopt;
}

template <class Record>
nlohmann::json writeRecord(const Record& record)
{
    nlohmann::json out = nlohmann::json::object();
    FieldWriter writer(out);
    Record::visit(record, writer);
    writer.finish(record.extra);
    return out;
}

// A list of records (an empty {} counts as an empty list).
template <class Record>
std::optional<std::string> readRecordList(const nlohmann::json& j, const std::string& path, std::vector<Record>& out)
{
    if (isEmptyContainer(j)) {
        out.clear();
        return std::nullopt;
    }
    if (!j.is_array()) {
        return path + ": expected a list, got " + quote(j);
    }
    std::vector<Record> made;
    made.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        Record r;
        if (auto e = readRecord(j[i], path + "[" + std::to_string(i) + "]", r)) {
            return e;
        }
        made.push_back(std::move(r));
    }
    out = std::move(made);
    return std::nullopt;
}

} // namespace data::detail
