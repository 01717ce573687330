// The parser against a plain reading of docs/data-files.md on random files: the fast path and
// its error path must agree with the format on every value, every refusal and every place.

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/native/data_file.h"
#include "host/util/utf8.h"

namespace host::native {
namespace {

struct Model {
    std::optional<DataFileError> error;
    std::vector<std::string> columns;
    std::vector<DataRecord> rows;
};

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == separator) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// The field with its escapes resolved, or the byte offset of a bad escape.
std::variant<std::string, std::size_t> unescapeField(const std::string& raw)
{
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out += raw[i];
        } else if (i + 1 < raw.size() && (raw[i + 1] == 't' || raw[i + 1] == 'n' || raw[i + 1] == '\\')) {
            out += raw[i + 1] == 't' ? '\t' : raw[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            return i;
        }
    }
    return out;
}

std::optional<double> numberField(const std::string& raw)
{
    static const std::regex decimal(R"(-?[0-9]+(\.[0-9]+)?([eE][+-]?[0-9]+)?)");
    if (!std::regex_match(raw, decimal)) {
        return std::nullopt;
    }
    // Beyond the range of a double, either way, stays text.
    errno = 0;
    const double number = std::strtod(raw.c_str(), nullptr);
    return errno == ERANGE || !std::isfinite(number) ? std::nullopt : std::optional<double>(number);
}

Model readByTheDocs(std::string bytes, const std::string& file)
{
    Model model;
    const auto fail = [&](std::size_t line, const std::string& text, std::size_t byte, std::string message) {
        model.error = DataFileError{file, line, countCodePoints(text, byte) + 1, std::move(message)};
        return model;
    };
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) {
        bytes.erase(0, 3);
    }
    const std::vector<std::string> lines = split(bytes, '\n');
    bool header = false;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::string line = lines[n];
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (auto bad = findInvalidUtf8(line)) {
            return fail(n + 1, line, *bad, "invalid UTF-8");
        }
        if (line.empty()) {
            continue;
        }
        const std::vector<std::string> fields = split(line, '\t');
        std::vector<std::size_t> offsets{0};
        for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
            offsets.push_back(offsets.back() + fields[i].size() + 1);
        }
        if (!header) {
            std::set<std::string> seen;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                auto name = unescapeField(fields[i]);
                if (const auto* bad = std::get_if<std::size_t>(&name)) {
                    return fail(n + 1, line, offsets[i] + *bad, "bad escape in column name");
                }
                const std::string& text = std::get<std::string>(name);
                if (text.empty()) {
                    return fail(n + 1, line, offsets[i], "empty column name (column " + std::to_string(i + 1) + ")");
                }
                if (!seen.insert(text).second) {
                    return fail(n + 1, line, offsets[i], "duplicate column name " + text);
                }
                model.columns.push_back(text);
            }
            header = true;
            continue;
        }
        const std::size_t want = model.columns.size();
        if (fields.size() != want) {
            return fail(n + 1, line, fields.size() > want ? offsets[want] : line.size(),
                        "row has " + std::to_string(fields.size()) + " fields, the header has " + std::to_string(want));
        }
        DataRecord row;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (auto number = numberField(fields[i])) {
                row[model.columns[i]] = *number;
                continue;
            }
            auto text = unescapeField(fields[i]);
            if (const auto* bad = std::get_if<std::size_t>(&text)) {
                return fail(n + 1, line, offsets[i] + *bad,
                            "bad escape in field " + std::to_string(i + 1) + " (" + model.columns[i] + ")");
            }
            row[model.columns[i]] = std::get<std::string>(text);
        }
        model.rows.push_back(std::move(row));
    }
    if (!header) {
        model.error = DataFileError{file, 0, 0, "no header row"};
    }
    return model;
}

// Field pieces that reach every branch: numbers of every length and form, escapes, multi-byte
// UTF-8, NUL and CR inside fields; and the faults, drawn rarely.
const std::vector<std::string> kPieces = {
    "0",
    "7",
    "42",
    "-",
    "-3",
    "1234567",
    "123456789012345",
    "1234567890123456",
    "12345678901234567",
    ".",
    "e",
    "E5",
    "+",
    "x",
    "QX",
    "[1,2]",
    " ",
    "\\t",
    "\\n",
    "\\\\",
    "火",
    "\xF0\x9F\x8E\xB2",
    std::string(1, '\0'),
    "\r",
    "1e999",
    "2.5",
    "-0",
    "0.5e-3",
};
const std::vector<std::string> kFaults = {"\\q", "\\", "\xE4\xB8", "\x80", "\xED\xA0\x80", "\xC0\xAF", "\t"};

std::string randomField(std::mt19937& random)
{
    std::string field;
    for (std::size_t i = random() % 4; i > 0; --i) {
        field += kPieces[random() % kPieces.size()];
    }
    if (random() % 40 == 0) {
        field.insert(random() % (field.size() + 1), kFaults[random() % kFaults.size()]);
    }
    return field;
}

std::string randomFile(std::mt19937& random)
{
    std::string bytes = random() % 8 == 0 ? "\xEF\xBB\xBF" : "";
    const auto lineEnd = [&] { return random() % 4 == 0 ? "\r\n" : "\n"; };
    for (std::size_t i = random() % 3; i > 0; --i) {
        bytes += lineEnd(); // blank lines before the header
    }
    const std::size_t columns = random() % 12 == 0 ? 0 : 1 + random() % 4;
    for (std::size_t i = 0; i < columns; ++i) {
        bytes += (i ? "\t" : "") + (random() % 30 == 0 ? randomField(random) : "c" + std::to_string(i));
    }
    bytes += lineEnd();
    for (std::size_t row = random() % 6; row > 0; --row) {
        const std::size_t fields = random() % 10 == 0 ? random() % (columns + 2) : columns;
        for (std::size_t i = 0; i < fields; ++i) {
            bytes += (i ? "\t" : "") + randomField(random);
        }
        if (row > 1 || random() % 2 == 0) {
            bytes += lineEnd();
        }
        if (random() % 10 == 0) {
            bytes += lineEnd();
        }
    }
    return bytes;
}

TEST(DataFileModel, AgreesWithTheFormatOnRandomFiles)
{
    std::mt19937 random(20240517);
    int refused = 0;
    for (int round = 0; round < 20000; ++round) {
        const std::string bytes = randomFile(random);
        SCOPED_TRACE("round " + std::to_string(round));
        const Model model = readByTheDocs(bytes, "data/f.dat");
        const auto table = parseDataFile(bytes, "data/f.dat");
        ASSERT_EQ(table.ok(), !model.error) << (table.ok() ? model.error->text() : table.error().text());
        if (model.error) {
            ++refused;
            ASSERT_EQ(table.error().text(), model.error->text());
            continue;
        }
        ASSERT_EQ(table->columns(), model.columns);
        ASSERT_EQ(table->rowCount(), model.rows.size());
        for (std::size_t row = 0; row < model.rows.size(); ++row) {
            ASSERT_EQ(table->record(row), model.rows[row]) << "row " << row;
        }
    }
    // Both outcomes must be well represented for the comparison to mean anything.
    EXPECT_GT(refused, 3000);
    EXPECT_LT(refused, 17000);
}

} // namespace
} // namespace host::native
