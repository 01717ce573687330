// The checked conversion of a reply's number to a whole number, and a scan of the sources for the
// bare casts it replaces: a double cast to an integer type beyond that type's range is undefined.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "data/json_record.h"
#include "data/market_records.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(WholeNumberIn, TakesTheWholePartWithinTheSpanAndRefusesTheRest)
{
    struct Case {
        double value;
        data::Span span;
        std::optional<long long> expected;
    };
    const std::vector<Case> cases{
        {3.9, {}, 3},
        {-3.9, {}, -3},
        {0, data::kCount, 0},
        {-1, data::kCount, std::nullopt},
        {9007199254740992.0, {}, data::kMaxWholeNumber},
        {18014398509481984.0, {}, std::nullopt},
        {1e300, {}, std::nullopt},
        {-1e300, {}, std::nullopt},
        {kInf, {}, std::nullopt},
        {-kInf, {}, std::nullopt},
        {kNaN, {}, std::nullopt},
        {10, {0, 10}, 10},
        {11, {0, 10}, std::nullopt},
        // A span past 2^53 is held at 2^53, where the cast back is still defined.
        {1e19, {0, std::numeric_limits<long long>::max()}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(data::wholeNumberIn(c.value, c.span), c.expected) << c.value;
    }
}

TEST(WholeNumberIn, TheClampedFormHoldsAFigureAtTheSpansEnds)
{
    EXPECT_EQ(data::wholeNumberClamped(1e300), data::kMaxWholeNumber);
    EXPECT_EQ(data::wholeNumberClamped(-1e300), -data::kMaxWholeNumber);
    EXPECT_EQ(data::wholeNumberClamped(-kInf, data::kCount), 0);
    EXPECT_EQ(data::wholeNumberClamped(kNaN, {}, 7), 7);
    EXPECT_EQ(data::wholeNumberClamped(41.7, {0, 40}), 40);
    EXPECT_EQ(data::wholeNumberClamped(1e300, {0, std::numeric_limits<long long>::max()}), data::kMaxWholeNumber);
}

TEST(RestockSeconds, ATimeThatIsNoTimeIsLeftOut)
{
    EXPECT_EQ(data::restockSeconds(1700000000999.0), 1700000000);
    EXPECT_EQ(data::restockSeconds(0), 0);
    for (const double ms : {1e300, -1e300, -1.0, kInf, kNaN, 1e17}) {
        EXPECT_EQ(data::restockSeconds(ms), std::nullopt) << ms;
    }
}

// --- the scan ---------------------------------------------------------------------------------

// A cast to an integer type of a rounded double, the form a reply's number takes on its way to a
// counter or a label; the checked conversion above is the form to use instead.
const std::regex& bareCast()
{
    static const std::regex cast(
        R"(static_cast\s*<\s*(?:const\s+)?(?:(?:un)?signed\s+)?(?:std::)?)"
        R"((?:int|long|long\s+long|short|size_t|ptrdiff_t|u?int(?:8|16|32|64)_t|unsigned)\s*>\s*\(\s*)"
        R"((?:std::)?(?:floor|ceil|round|trunc|lround|llround|rint|nearbyint)\s*\([^\n]*)");
    return cast;
}

// The source with comments blanked out, so that a cast named in a comment is no hit.
std::string withoutComments(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "//") == 0) {
            while (i < text.size() && text[i] != '\n') {
                ++i;
            }
            if (i < text.size()) {
                out += '\n';
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

std::vector<std::string> bareCastsIn(const std::string& text)
{
    std::vector<std::string> found;
    const std::string code = withoutComments(text);
    for (auto it = std::sregex_iterator(code.begin(), code.end(), bareCast()); it != std::sregex_iterator(); ++it) {
        found.push_back(it->str());
    }
    return found;
}

TEST(ReplyNumberCasts, TheScanSeesTheBareForms)
{
    const std::vector<std::pair<const char*, bool>> lines{
        {"t.TimeNum = static_cast<long long>(std::floor(*ms / 1000)) - now;", true},
        {"const int k = static_cast<int>(std::ceil(x));", true},
        {"auto n = static_cast<std::int64_t>(\n    std::floor(value));", true},
        {"auto n = static_cast<unsigned int>(llround(value));", true},
        {"auto n = static_cast<std::size_t>(std::round(went));", true},
        {"auto n = data::wholeNumberClamped(std::floor(value));", false},
        {"auto d = static_cast<double>(std::floor(value));", false},
        {"// static_cast<long long>(std::floor(x)) is what this replaces", false},
    };
    for (const auto& [line, bare] : lines) {
        EXPECT_EQ(!bareCastsIn(line).empty(), bare) << line;
    }
}

// The engine and its back ends (src/host/) round screen geometry and colours, never a reply's
// number; the battle (src/combat/) rounds its own arithmetic, every step of which is checked by
// its own tests bit for bit.
bool scanned(const std::filesystem::path& relative)
{
    const std::string first = relative.begin()->string();
    return first != "host" && first != "combat";
}

// Casts of a number that is no reply's, each with the file and a piece of its line.
struct NotAReplysNumber {
    const char* file;
    const char* fragment;
};
const std::vector<NotAReplysNumber> kNotAReplysNumber{
    {"screens/combat/arena_battle.cpp", "hostSeconds"}, // the host's clock
};

bool allowed(const std::filesystem::path& relative, const std::string& cast)
{
    for (const auto& a : kNotAReplysNumber) {
        if (relative.generic_string() == a.file && cast.find(a.fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(ReplyNumberCasts, NoSourceCastsARoundedDoubleBare)
{
    const std::filesystem::path src("src");
    ASSERT_TRUE(std::filesystem::is_directory(src)) << "run from the source tree";
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
            continue;
        }
        const auto relative = std::filesystem::relative(entry.path(), src);
        if (!scanned(relative)) {
            continue;
        }
        ++files;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        for (const std::string& cast : bareCastsIn(text.str())) {
            if (allowed(relative, cast)) {
                continue;
            }
            ADD_FAILURE() << entry.path().string() << ": " << cast
                          << " (use data::wholeNumberIn or wholeNumberClamped)";
        }
    }
    EXPECT_GT(files, 300);
}

} // namespace
