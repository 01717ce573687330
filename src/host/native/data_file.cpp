#include "host/native/data_file.h"

#include <charconv>
#include <cmath>
#include <cstring>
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

// The byte offset of the first bad escape of a field, or nothing when every escape is known.
std::optional<std::size_t> findBadEscape(std::string_view raw)
{
    for (std::size_t i = raw.find('\\'); i != std::string_view::npos; i = raw.find('\\', i + 2)) {
        if (i + 1 >= raw.size() || (raw[i + 1] != 't' && raw[i + 1] != 'n' && raw[i + 1] != '\\')) {
            return i;
        }
    }
    return std::nullopt;
}

// Appends a field with its escapes resolved; the escapes were checked by findBadEscape.
void appendUnescaped(std::string_view raw, std::string& out)
{
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out.push_back(raw[i]);
            continue;
        }
        ++i;
        out.push_back(raw[i] == 't' ? '\t' : raw[i] == 'n' ? '\n' : '\\');
    }
}

class Parser {
public:
    Parser(std::string bytes, std::string_view fileName) : bytes_(std::move(bytes)), file_(fileName) {}

    Result<DataTable, DataFileError> run()
    {
        const std::string_view all(bytes_);
        std::size_t start = all.starts_with(kBom) ? kBom.size() : 0;
        // Checked once for the whole file; reported when the line that holds it is reached, so
        // that an earlier fault of another kind still comes first.
        std::optional<std::size_t> badUtf8 = findInvalidUtf8(all.substr(start));
        if (badUtf8) {
            *badUtf8 += start;
        }
        std::size_t lineNumber = 0;
        while (start < all.size()) {
            const void* newline = std::memchr(all.data() + start, '\n', all.size() - start);
            const std::size_t end =
                newline == nullptr ? all.size() : static_cast<std::size_t>(static_cast<const char*>(newline) - all.data());
            std::string_view line = all.substr(start, end - start);
            ++lineNumber;
            if (badUtf8 && *badUtf8 < end) {
                return Unexpected<DataFileError>{errorAt(line, lineNumber, *badUtf8 - start, "invalid UTF-8")};
            }
            if (line.ends_with('\r')) {
                line.remove_suffix(1);
            }
            if (!line.empty()) {
                if (auto error = haveHeader_ ? readRow(line, start, lineNumber) : readHeader(line, lineNumber)) {
                    return Unexpected<DataFileError>{std::move(*error)};
                }
            }
            start = end + 1;
        }
        if (!haveHeader_) {
            return Unexpected<DataFileError>{{std::string(file_), 0, 0, "no header row"}};
        }
        // Resolved texts go after the file's bytes, where their cells already point.
        bytes_ += unescaped_;
        return DataTable(std::move(columns_), std::move(cells_), rows_, std::move(bytes_));
    }

private:
    DataFileError errorAt(std::string_view line, std::size_t lineNumber, std::size_t byteOffset,
                          std::string message) const
    {
        return {std::string(file_), lineNumber, countCodePoints(line, byteOffset) + 1, std::move(message)};
    }

    // `lineStart` is the line's byte offset in the file, which text cells refer to.
    std::optional<DataFileError> readRow(std::string_view line, std::size_t lineStart, std::size_t lineNumber)
    {
        const std::size_t columns = columns_.size();
        const std::size_t firstCell = cells_.size();
        const char* const begin = line.data();
        const char* const end = begin + line.size();
        const char* p = begin;
        for (std::size_t i = 0;; ++i) {
            if (i == columns) {
                cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(firstCell), cells_.end());
                return fieldCountError(line, lineNumber);
            }
            const char* const fieldBegin = p;
            if (!readShortInteger(p, end)) {
                bool escaped = false;
                while (p != end && *p != '\t') {
                    escaped = escaped || *p == '\\';
                    ++p;
                }
                const std::string_view raw(fieldBegin, static_cast<std::size_t>(p - fieldBegin));
                if (auto error = readOtherCell(raw, lineStart + static_cast<std::size_t>(fieldBegin - begin), escaped, i)) {
                    cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(firstCell), cells_.end());
                    // A wrong number of fields is told before a bad field.
                    if (countTabs(line) + 1 != columns) {
                        return fieldCountError(line, lineNumber);
                    }
                    return errorAt(line, lineNumber, static_cast<std::size_t>(fieldBegin - begin) + error->offset,
                                   std::move(error->message));
                }
            }
            if (p == end) {
                if (i + 1 < columns) {
                    cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(firstCell), cells_.end());
                    return fieldCountError(line, lineNumber);
                }
                break;
            }
            ++p; // the tab
        }
        ++rows_;
        return std::nullopt;
    }

    // The common number: at most 15 digits with an optional minus, exact as a double and read
    // without from_chars. On success stores the cell and leaves `p` at the end of the field.
    bool readShortInteger(const char*& p, const char* end)
    {
        constexpr std::ptrdiff_t kExactDigits = 15;
        const char* q = p;
        const bool negative = q != end && *q == '-';
        q += negative ? 1 : 0;
        const char* const digits = q;
        std::uint64_t value = 0;
        while (q != end && static_cast<unsigned>(*q - '0') <= 9) {
            value = value * 10 + static_cast<unsigned>(*q - '0');
            ++q;
        }
        if (q == digits || q - digits > kExactDigits || (q != end && *q != '\t')) {
            return false;
        }
        const auto number = static_cast<double>(value);
        cells_.push_back(DataCell::number(negative ? -number : number));
        p = q;
        return true;
    }

    struct CellError {
        std::size_t offset; // in the field
        std::string message;
    };

    std::optional<CellError> readOtherCell(std::string_view raw, std::size_t fileOffset, bool escaped,
                                           std::size_t column)
    {
        if (!escaped) {
            if (auto number = parseDecimalNumber(raw)) {
                cells_.push_back(DataCell::number(*number));
            } else {
                cells_.push_back(
                    DataCell::text(static_cast<std::uint32_t>(fileOffset), static_cast<std::uint32_t>(raw.size())));
            }
            return std::nullopt;
        }
        if (auto bad = findBadEscape(raw)) {
            return CellError{*bad, "bad escape in field " + std::to_string(column + 1) + " (" + columns_[column] + ")"};
        }
        const std::size_t at = bytes_.size() + unescaped_.size();
        appendUnescaped(raw, unescaped_);
        cells_.push_back(DataCell::text(static_cast<std::uint32_t>(at),
                                        static_cast<std::uint32_t>(bytes_.size() + unescaped_.size() - at)));
        return std::nullopt;
    }

    static std::size_t countLines(std::string_view text)
    {
        std::size_t count = 0;
        for (const char* p = text.data(); p != nullptr;) {
            const std::size_t left = static_cast<std::size_t>(text.data() + text.size() - p);
            p = static_cast<const char*>(std::memchr(p, '\n', left));
            if (p != nullptr) {
                ++count;
                ++p;
            }
        }
        return count + 1;
    }

    static std::size_t countTabs(std::string_view text)
    {
        std::size_t count = 0;
        for (const char c : text) {
            count += c == '\t' ? 1 : 0;
        }
        return count;
    }

    // Points at the first extra field of a long row, or at the end of a short one.
    DataFileError fieldCountError(std::string_view line, std::size_t lineNumber) const
    {
        const std::vector<Field> fields = splitFields(line);
        const std::size_t at = fields.size() > columns_.size() ? fields[columns_.size()].offset : line.size();
        return errorAt(line, lineNumber, at,
                       "row has " + std::to_string(fields.size()) + " fields, the header has " +
                           std::to_string(columns_.size()));
    }

    std::optional<DataFileError> readHeader(std::string_view line, std::size_t lineNumber)
    {
        std::set<std::string, std::less<>> seen;
        for (const Field& field : splitFields(line)) {
            if (auto bad = findBadEscape(field.raw)) {
                return errorAt(line, lineNumber, field.offset + *bad, "bad escape in column name");
            }
            std::string name;
            appendUnescaped(field.raw, name);
            if (name.empty()) {
                return errorAt(line, lineNumber, field.offset,
                               "empty column name (column " + std::to_string(columns_.size() + 1) + ")");
            }
            if (!seen.insert(name).second) {
                return errorAt(line, lineNumber, field.offset, "duplicate column name " + name);
            }
            columns_.push_back(std::move(name));
        }
        haveHeader_ = true;
        // Room for every line after the header, so that the cells are never moved while parsing.
        cells_.reserve(countLines(std::string_view(bytes_).substr(static_cast<std::size_t>(line.end() - bytes_.data()))) *
                       columns_.size());
        return std::nullopt;
    }

    std::string bytes_;
    std::string_view file_;
    std::string unescaped_;
    std::vector<std::string> columns_;
    std::vector<DataCell> cells_;
    std::size_t rows_ = 0;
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

Result<DataTable, DataFileError> parseDataFile(std::string bytes, std::string_view fileName)
{
    if (bytes.size() > kMaxDataFileBytes) {
        return Unexpected<DataFileError>{
            {std::string(fileName), 0, 0, "data file too large (" + std::to_string(bytes.size()) + " bytes)"}};
    }
    return Parser(std::move(bytes), fileName).run();
}

} // namespace host::native
