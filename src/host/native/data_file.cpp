#include "host/native/data_file.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <set>

#include "host/util/utf8.h"

namespace host::native {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

struct Field {
    std::string_view raw;
    std::size_t offset = 0; // byte offset of the field in its line
};

std::vector<Field> splitFields(std::string_view line)
{
    std::vector<Field> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back({line.substr(start), start});
            return fields;
        }
        fields.push_back({line.substr(start, tab - start), start});
        start = tab + 1;
    }
}

// Resolves the escapes of a text field; on a bad escape gives the byte offset of its backslash.
Result<std::string, std::size_t> unescape(std::string_view raw)
{
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out.push_back(raw[i]);
            continue;
        }
        if (i + 1 >= raw.size()) {
            return Unexpected<std::size_t>{i};
        }
        switch (raw[i + 1]) {
        case 't':
            out.push_back('\t');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case '\\':
            out.push_back('\\');
            break;
        default:
            return Unexpected<std::size_t>{i};
        }
        ++i;
    }
    return out;
}

class Parser {
public:
    Parser(std::string_view bytes, std::string_view fileName) : bytes_(bytes), file_(fileName) {}

    Result<DataTable, DataFileError> run()
    {
        if (bytes_.starts_with(kBom)) {
            bytes_.remove_prefix(kBom.size());
        }
        std::size_t lineNumber = 0;
        std::size_t start = 0;
        while (start < bytes_.size()) {
            std::size_t end = bytes_.find('\n', start);
            if (end == std::string_view::npos) {
                end = bytes_.size();
            }
            std::string_view line = bytes_.substr(start, end - start);
            start = end + 1;
            ++lineNumber;
            if (line.ends_with('\r')) {
                line.remove_suffix(1);
            }
            if (auto error = readLine(line, lineNumber)) {
                return Unexpected<DataFileError>{std::move(*error)};
            }
        }
        if (!haveHeader_) {
            return Unexpected<DataFileError>{{std::string(file_), 0, 0, "no header row"}};
        }
        return std::move(table_);
    }

private:
    DataFileError errorAt(std::string_view line, std::size_t lineNumber, std::size_t byteOffset,
                          std::string message) const
    {
        return {std::string(file_), lineNumber, countCodePoints(line, byteOffset) + 1, std::move(message)};
    }

    std::optional<DataFileError> readLine(std::string_view line, std::size_t lineNumber)
    {
        if (auto bad = findInvalidUtf8(line)) {
            return errorAt(line, lineNumber, *bad, "invalid UTF-8");
        }
        if (line.empty()) {
            return std::nullopt;
        }
        const std::vector<Field> fields = splitFields(line);
        if (!haveHeader_) {
            return readHeader(line, lineNumber, fields);
        }
        if (fields.size() != table_.columns.size()) {
            const std::size_t at =
                fields.size() > table_.columns.size() ? fields[table_.columns.size()].offset : line.size();
            return errorAt(line, lineNumber, at,
                           "row has " + std::to_string(fields.size()) + " fields, the header has " +
                               std::to_string(table_.columns.size()));
        }
        DataRecord record;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const Field& field = fields[i];
            const std::string& column = table_.columns[i];
            if (auto number = parseDecimalNumber(field.raw)) {
                record.insert_or_assign(column, *number);
                continue;
            }
            auto text = unescape(field.raw);
            if (!text) {
                return errorAt(line, lineNumber, field.offset + text.error(),
                               "bad escape in field " + std::to_string(i + 1) + " (" + column + ")");
            }
            record.insert_or_assign(column, std::move(text).value());
        }
        table_.records.push_back(std::move(record));
        return std::nullopt;
    }

    std::optional<DataFileError> readHeader(std::string_view line, std::size_t lineNumber,
                                            const std::vector<Field>& fields)
    {
        std::set<std::string, std::less<>> seen;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            auto name = unescape(fields[i].raw);
            if (!name) {
                return errorAt(line, lineNumber, fields[i].offset + name.error(), "bad escape in column name");
            }
            if (name->empty()) {
                return errorAt(line, lineNumber, fields[i].offset,
                               "empty column name (column " + std::to_string(i + 1) + ")");
            }
            if (!seen.insert(*name).second) {
                return errorAt(line, lineNumber, fields[i].offset, "duplicate column name " + *name);
            }
            table_.columns.push_back(std::move(name).value());
        }
        haveHeader_ = true;
        return std::nullopt;
    }

    std::string_view bytes_;
    std::string_view file_;
    DataTable table_;
    bool haveHeader_ = false;
};

bool consumeDigits(std::string_view text, std::size_t& pos)
{
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        ++pos;
    }
    return pos > start;
}

} // namespace

std::string DataFileError::text() const
{
    if (line == 0) {
        return file + ": " + message;
    }
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
}

std::optional<double> parseDecimalNumber(std::string_view field)
{
    // -?digits(.digits)?([eE][+-]?digits)? and representable as a finite double.
    std::size_t pos = 0;
    if (pos < field.size() && field[pos] == '-') {
        ++pos;
    }
    if (!consumeDigits(field, pos)) {
        return std::nullopt;
    }
    if (pos < field.size() && field[pos] == '.') {
        ++pos;
        if (!consumeDigits(field, pos)) {
            return std::nullopt;
        }
    }
    if (pos < field.size() && (field[pos] == 'e' || field[pos] == 'E')) {
        ++pos;
        if (pos < field.size() && (field[pos] == '+' || field[pos] == '-')) {
            ++pos;
        }
        if (!consumeDigits(field, pos)) {
            return std::nullopt;
        }
    }
    if (pos != field.size()) {
        return std::nullopt;
    }
    double number = 0.0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), number);
    if (ec != std::errc{} || end != field.data() + field.size() || !std::isfinite(number)) {
        return std::nullopt; // out of the range of a double: kept as text
    }
    return number;
}

Result<DataTable, DataFileError> parseDataFile(std::string_view bytes, std::string_view fileName)
{
    return Parser(bytes, fileName).run();
}

} // namespace host::native
