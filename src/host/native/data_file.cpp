#include "host/native/data_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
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

// What the text scan makes of each byte: most bytes are plain; the bytes that can end a line
// stop it too, so that it needs no bound check.
enum ByteClass : std::uint8_t { kPlain, kTab, kBackslash, kLead, kLineEnd };

constexpr std::array<std::uint8_t, 256> kByteClass = [] {
    std::array<std::uint8_t, 256> classes{};
    for (std::size_t c = 0x80; c < 0x100; ++c) {
        classes[c] = kLead; // continuation bytes out of place are refused by the sequence check
    }
    classes['\t'] = kTab;
    classes['\\'] = kBackslash;
    classes['\r'] = kLineEnd;
    classes['\n'] = kLineEnd;
    classes['\0'] = kLineEnd;
    return classes;
}();

class Parser {
public:
    Parser(std::string bytes, std::string_view fileName) : bytes_(std::move(bytes)), file_(fileName) {}

    Result<DataTable, DataFileError> run()
    {
        const std::string_view all(bytes_);
        const std::size_t first = all.starts_with(kBom) ? kBom.size() : 0;
        // One pass finds the lines, so that the cells can be reserved before the rows are read.
        std::vector<std::size_t> lineEnds;
        for (std::size_t at = first; at < all.size();) {
            const void* newline = std::memchr(all.data() + at, '\n', all.size() - at);
            const std::size_t end = newline == nullptr
                                        ? all.size()
                                        : static_cast<std::size_t>(static_cast<const char*>(newline) - all.data());
            lineEnds.push_back(end);
            at = end + 1;
        }
        std::size_t start = first;
        for (std::size_t i = 0; i < lineEnds.size(); ++i) {
            std::string_view line = all.substr(start, lineEnds[i] - start);
            if (line.ends_with('\r')) {
                line.remove_suffix(1);
            }
            if (!line.empty()) {
                const bool read =
                    haveHeader_ ? readRow(line) : readHeader(line, lineEnds.size() - i - 1, all.size() - lineEnds[i]);
                if (!read) {
                    return Unexpected<DataFileError>{lineError(line, i + 1)};
                }
            }
            start = lineEnds[i] + 1;
        }
        if (!haveHeader_) {
            return Unexpected<DataFileError>{{std::string(file_), 0, 0, "no header row"}};
        }
        // Resolved texts go after the file's bytes, where their cells already point.
        bytes_ += unescaped_;
        return DataTable(std::move(columns_), std::move(cells_), rows_, std::move(bytes_));
    }

private:
    // The fast path: stores the row's cells, or gives false at the first fault of any kind, which
    // lineError then names.
    // Scans need no bound where they stop at a byte that ends lines: every line is followed by
    // '\r', '\n' or the string's final '\0'.
    bool readRow(std::string_view line)
    {
        const char* const begin = line.data();
        const char* const end = begin + line.size();
        const char* p = begin;
        DataCell* out = next_; // kept in a register; the row's cells are stored at the end
        DataCell* const rowEnd = out + columns_.size();
        while (true) {
            if (!readShortInteger(p, end, *out)) {
                const char* const field = p;
                bool escaped = false;
                if (!scanText(p, end, escaped)) {
                    return false;
                }
                const std::string_view raw(field, static_cast<std::size_t>(p - field));
                if (!readOtherCell(raw, escaped, *out)) {
                    return false;
                }
            }
            ++out;
            if (p == end || out == rowEnd) {
                break;
            }
            ++p; // the tab
        }
        if (p != end || out != rowEnd) {
            return false; // too few or too many fields
        }
        next_ = out;
        ++rows_;
        return true;
    }

    // The common number: at most 15 digits with an optional minus, exact as a double and read
    // without from_chars. On success stores it and leaves `p` at the end of the field.
    static bool readShortInteger(const char*& p, const char* end, DataCell& cell)
    {
        constexpr std::ptrdiff_t kExactDigits = 15;
        const char* q = p;
        unsigned digit = static_cast<unsigned char>(*q) - unsigned{'0'};
        bool negative = false;
        if (digit > 9) {
            if (*q != '-') {
                return false;
            }
            negative = true;
            digit = static_cast<unsigned char>(*++q) - unsigned{'0'};
            if (digit > 9) {
                return false;
            }
        }
        const char* const first = q;
        std::uint64_t value = digit;
        while ((digit = static_cast<unsigned char>(*++q) - unsigned{'0'}) <= 9) {
            value = value * 10 + digit;
        }
        if (q - first > kExactDigits || (digit != unsigned{'\t'} - unsigned{'0'} && q != end)) {
            return false;
        }
        auto number = static_cast<double>(static_cast<std::int64_t>(value)); // below 10^15
        if (negative) {
            number = -number;
        }
        cell = DataCell::number(number);
        p = q;
        return true;
    }

    // Moves `p` to the end of a text field (a tab or the line end), noting a backslash and
    // checking every non-ASCII sequence; false for malformed UTF-8.
    static bool scanText(const char*& p, const char* end, bool& escaped)
    {
        while (true) {
            while (kByteClass[static_cast<unsigned char>(*p)] == kPlain) {
                ++p;
            }
            if (p == end) {
                return true;
            }
            switch (kByteClass[static_cast<unsigned char>(*p)]) {
            case kTab:
                return true;
            case kBackslash:
                escaped = true;
                ++p;
                break;
            case kLead: {
                const std::size_t length =
                    utf8SequenceLength(reinterpret_cast<const unsigned char*>(p), static_cast<std::size_t>(end - p));
                if (length == 0) {
                    return false;
                }
                p += length;
                break;
            }
            default: // a line-ending byte inside the line is text
                ++p;
            }
        }
    }

    // Any other number, a text (a view of the file's bytes), or a text with escapes, resolved
    // after the file's bytes (false for a bad escape).
    bool readOtherCell(std::string_view raw, bool escaped, DataCell& cell)
    {
        if (!escaped) {
            const bool numeric = !raw.empty() && (raw.front() == '-' || (raw.front() >= '0' && raw.front() <= '9'));
            if (auto number = numeric ? parseDecimalNumber(raw) : std::nullopt) {
                cell = DataCell::number(*number);
            } else {
                cell = DataCell::text(static_cast<std::uint32_t>(raw.data() - bytes_.data()),
                                      static_cast<std::uint32_t>(raw.size()));
            }
            return true;
        }
        if (findBadEscape(raw)) {
            return false;
        }
        const std::size_t at = bytes_.size() + unescaped_.size();
        appendUnescaped(raw, unescaped_);
        cell = DataCell::text(static_cast<std::uint32_t>(at),
                              static_cast<std::uint32_t>(bytes_.size() + unescaped_.size() - at));
        return true;
    }

    // `linesAfter` lines of `bytesAfter` bytes in all follow the header.
    bool readHeader(std::string_view line, std::size_t linesAfter, std::size_t bytesAfter)
    {
        if (findInvalidUtf8(line)) {
            return false;
        }
        std::set<std::string, std::less<>> seen;
        for (const Field& field : splitFields(line)) {
            std::string name;
            if (findBadEscape(field.raw)) {
                return false;
            }
            appendUnescaped(field.raw, name);
            if (name.empty() || !seen.insert(name).second) {
                return false;
            }
            columns_.push_back(std::move(name));
        }
        haveHeader_ = true;
        // Room for every cell the rows can hold, so that cells are never moved: each later line
        // gives at most one cell per column, and at most one per byte (a field ends at a tab or a
        // line end), so a malformed file never makes the room larger than a valid one could.
        cells_ = std::make_unique_for_overwrite<DataCell[]>(std::min(linesAfter * columns_.size(), bytesAfter + 1));
        next_ = cells_.get();
        return true;
    }

    // The fault of a line the fast path refused, in the order the format gives: invalid UTF-8,
    // then (in a row) a wrong number of fields, then the first bad field.
    DataFileError lineError(std::string_view line, std::size_t lineNumber) const
    {
        if (auto bad = findInvalidUtf8(line)) {
            return errorAt(line, lineNumber, *bad, "invalid UTF-8");
        }
        const std::vector<Field> fields = splitFields(line);
        if (!haveHeader_) {
            return headerError(line, lineNumber, fields);
        }
        const std::size_t columns = columns_.size();
        if (fields.size() != columns) {
            // At the first extra field of a long row, or at the end of a short one.
            const std::size_t at = fields.size() > columns ? fields[columns].offset : line.size();
            return errorAt(line, lineNumber, at,
                           "row has " + std::to_string(fields.size()) + " fields, the header has " +
                               std::to_string(columns));
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (auto bad = findBadEscape(fields[i].raw)) {
                return errorAt(line, lineNumber, fields[i].offset + *bad,
                               "bad escape in field " + std::to_string(i + 1) + " (" + columns_[i] + ")");
            }
        }
        return errorAt(line, lineNumber, 0, "malformed row");
    }

    DataFileError headerError(std::string_view line, std::size_t lineNumber, const std::vector<Field>& fields) const
    {
        std::set<std::string, std::less<>> seen;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (auto bad = findBadEscape(fields[i].raw)) {
                return errorAt(line, lineNumber, fields[i].offset + *bad, "bad escape in column name");
            }
            std::string name;
            appendUnescaped(fields[i].raw, name);
            if (name.empty()) {
                return errorAt(line, lineNumber, fields[i].offset,
                               "empty column name (column " + std::to_string(i + 1) + ")");
            }
            if (!seen.insert(name).second) {
                return errorAt(line, lineNumber, fields[i].offset, "duplicate column name " + name);
            }
        }
        return errorAt(line, lineNumber, 0, "malformed header");
    }

    DataFileError errorAt(std::string_view line, std::size_t lineNumber, std::size_t byteOffset,
                          std::string message) const
    {
        return {std::string(file_), lineNumber, countCodePoints(line, byteOffset) + 1, std::move(message)};
    }

    std::string bytes_;
    std::string_view file_;
    std::string unescaped_; // texts whose escapes were resolved, kept after the file's bytes
    std::vector<std::string> columns_;
    std::unique_ptr<DataCell[]> cells_;
    DataCell* next_ = nullptr; // where the next cell goes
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
