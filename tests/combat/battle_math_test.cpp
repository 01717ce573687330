// The battle's own transcendental functions: within two ulps of the platform's libm over tables
// and sweeps, the IEEE special cases exactly, the same bits as recorded (a change of compiler flags
// or algorithm that moves one result shows here), and no file of src/combat calling libm's.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "combat/battle_math.h"
#include "source_dir.h"

namespace combat::test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
// The double nearest to pi, which is slightly below it. The sine of kPi is therefore a tiny
// positive number and not zero.
constexpr double kPi = 3.141592653589793;

// Distance in ulps between two finite doubles (or both the same infinity).
std::int64_t ulps(double a, double b)
{
    // Maps doubles to integers in their numeric order, so that neighbours differ by 1. Negative
    // doubles have the sign bit set and their raw bits grow away from zero, so they are mirrored:
    // -0.0 becomes 0, like 0.0, and the smallest negative subnormal becomes -1.
    auto ordered = [](double v) {
        const auto bits = std::bit_cast<std::int64_t>(v);
        return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
    };
    const std::int64_t d = ordered(a) - ordered(b);
    return d < 0 ? -d : d;
}

// Same value: both NaN, or equal with the same sign of zero.
bool same(double a, double b)
{
    // NaN is unequal even to itself, so it is handled before the comparison.
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    // The sign bit is compared as well, because 0.0 == -0.0 holds.
    return a == b && std::signbit(a) == std::signbit(b);
}

::testing::AssertionResult close(double got, double want, const char* what, double x, double y = 0)
{
    // NaN, infinity and zero are no use as a base for counting ulps, so they go through same().
    // Where libm gives zero, a result below 1e-300 also passes, and so does a zero of the other
    // sign; the special-case tests check zero signs with same() directly.
    if (std::isnan(want) || std::isinf(want) || want == 0) {
        if (same(got, want) || (want == 0 && std::fabs(got) < 1e-300)) {
            return ::testing::AssertionSuccess();
        }
    } else if (ulps(got, want) <= 2) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << what << "(" << x << ", " << y << ") = " << got << ", libm says " << want
                                         << " (" << ulps(got, want) << " ulps)";
}

// Arguments worth checking by hand: around the reduction's boundaries, multiples of pi/2, huge.
const std::vector<double> kAngles = {0.0,
                                     -0.0,
                                     1e-300,
                                     4.9e-324,
                                     1e-9,
                                     0.1,
                                     0.5,
                                     0.7853981633974483,
                                     0.7853981633974484,
                                     1.0,
                                     1.5707963267948966,
                                     2.0,
                                     3.141592653589793,
                                     4.71238898038469,
                                     6.283185307179586,
                                     10.0,
                                     100.0,
                                     355.0,
                                     1e6,
                                     104348.0 * kPi,
                                     1e15,
                                     1e22,
                                     1e300,
                                     std::numeric_limits<double>::max(),
                                     -0.5,
                                     -3.0,
                                     -1e22,
                                     -std::numeric_limits<double>::max()};

TEST(BattleMathTest, SinAndCosFollowLibmOverTheTableAndASweep)
{
    // The table uses EXPECT, so each bad argument is reported. The long sweeps use ASSERT and stop
    // at the first one.
    for (const double x : kAngles) {
        EXPECT_TRUE(close(math::sin(x), std::sin(x), "sin", x));
        EXPECT_TRUE(close(math::cos(x), std::cos(x), "cos", x));
    }
    // The fixed seed gives a build the same arguments on each run, so a failure can be repeated.
    std::mt19937_64 random(34);
    std::uniform_real_distribution<double> small(-10, 10);
    std::uniform_int_distribution<int> exponent(-60, 1023);
    for (int i = 0; i < 20000; ++i) {
        // Even turns take ordinary angles between -10 and 10. Odd turns scale a number between -1
        // and 1 by a power of two from 2^-60 to 2^1023, which reaches huge arguments and still
        // stays finite.
        const double x = i % 2 == 0 ? small(random) : std::ldexp(small(random) / 10, exponent(random));
        ASSERT_TRUE(close(math::sin(x), std::sin(x), "sin", x));
        ASSERT_TRUE(close(math::cos(x), std::cos(x), "cos", x));
    }
    // Within 2^-61 of a multiple of pi/2, where this machine's libm is 8 ulps off the true value.
    EXPECT_LE(ulps(math::cos(5.319372648326541e+255), -4.687165924254628e-19), 1);
    // So near an odd multiple of pi/2 the sine differs from 1 by about half the square of 4.7e-19,
    // far less than an ulp, so 1.0 is the expected double.
    EXPECT_LE(ulps(math::sin(5.319372648326541e+255), 1.0), 1);
    // The battle's own angles: whole degrees.
    for (int degrees = -720; degrees <= 720; ++degrees) {
        // At 180 degrees r is not exactly pi, so the expected sine is tiny but not zero and the
        // two-ulp limit applies there too.
        const double r = degrees * kPi / 180;
        ASSERT_TRUE(close(math::sin(r), std::sin(r), "sin", r));
        ASSERT_TRUE(close(math::cos(r), std::cos(r), "cos", r));
    }
}

TEST(BattleMathTest, SinAndCosSpecialCases)
{
    // Goes through same(), because EXPECT_EQ would take 0.0 for -0.0.
    EXPECT_TRUE(same(math::sin(-0.0), -0.0));
    EXPECT_TRUE(same(math::sin(0.0), 0.0));
    EXPECT_EQ(math::cos(-0.0), 1.0);
    // An infinite angle has no sine or cosine, so the answer is NaN, which has to be tested with
    // isnan.
    EXPECT_TRUE(std::isnan(math::sin(kInf)));
    EXPECT_TRUE(std::isnan(math::sin(-kInf)));
    EXPECT_TRUE(std::isnan(math::cos(kInf)));
    EXPECT_TRUE(std::isnan(math::cos(kNan)));
    EXPECT_TRUE(std::isnan(math::sin(kNan)));
    // The next term of the series, x^3 / 6, is too small for a double, so the sine of a tiny
    // argument is the argument itself.
    EXPECT_EQ(math::sin(1e-300), 1e-300);
    // An odd function and an even one, bit for bit.
    for (const double x : kAngles) {
        EXPECT_TRUE(same(math::sin(-x), -math::sin(x))) << x;
        EXPECT_TRUE(same(math::cos(-x), math::cos(x))) << x;
    }
}

TEST(BattleMathTest, AtanAndAtan2FollowLibm)
{
    const std::vector<double> values = {0.0,    -0.0, 1e-300, 1e-20,  0.1,  0.4375, 0.5,  0.6875, 1.0,
                                        1.1875, 1.5,  2.0,    2.4375, 3.0,  10.0,   1e10, 1e20,   1e300,
                                        -1e-20, -0.3, -0.6,   -1.0,   -2.0, -100,   -1e30};
    for (const double x : values) {
        EXPECT_TRUE(close(math::atan(x), std::atan(x), "atan", x));
        // Each value is paired with each other one and itself, 25 * 25 pairs, so both signs of
        // zero and very unequal magnitudes meet in both places.
        for (const double y : values) {
            EXPECT_TRUE(close(math::atan2(y, x), std::atan2(y, x), "atan2", y, x));
        }
    }
    std::mt19937_64 random(35);
    std::uniform_real_distribution<double> any(-50, 50);
    for (int i = 0; i < 20000; ++i) {
        const double x = any(random);
        const double y = any(random);
        ASSERT_TRUE(close(math::atan(x), std::atan(x), "atan", x));
        ASSERT_TRUE(close(math::atan2(y, x), std::atan2(y, x), "atan2", y, x));
    }
}

TEST(BattleMathTest, Atan2QuadrantsZerosAndInfinities)
{
    struct Case {
        // y comes first, in the order of atan2's own arguments.
        double y, x, want;
    };
    const double pi = kPi;
    // A zero y keeps its sign in the result, and the sign of a zero x chooses between 0 and pi:
    // (0.0, -0.0) gives pi. For (1e300, 1e-300) the quotient y / x overflows and the answer is
    // still pi/2; for (-1e-300, -1e300) it underflows and the answer is still -pi.
    const Case cases[] = {
        {1, 1, pi / 4},          {1, -1, 3 * pi / 4},       {-1, -1, -3 * pi / 4},  {-1, 1, -pi / 4},
        {0.0, 1, 0.0},           {-0.0, 1, -0.0},           {0.0, -1, pi},          {-0.0, -1, -pi},
        {0.0, 0.0, 0.0},         {-0.0, 0.0, -0.0},         {0.0, -0.0, pi},        {-0.0, -0.0, -pi},
        {1, 0.0, pi / 2},        {-1, -0.0, -pi / 2},       {kInf, 1, pi / 2},      {-kInf, -1, -pi / 2},
        {1, kInf, 0.0},          {-1, kInf, -0.0},          {1, -kInf, pi},         {-1, -kInf, -pi},
        {kInf, kInf, pi / 4},    {kInf, -kInf, 3 * pi / 4}, {-kInf, kInf, -pi / 4}, {-kInf, -kInf, -3 * pi / 4},
        {1e300, 1e-300, pi / 2}, {-1e-300, -1e300, -pi},    {1e-300, -1e300, pi},   {kNan, 1, kNan},
        {1, kNan, kNan},
    };
    for (const Case& c : cases) {
        // Compared exactly, without the two ulps that close() allows, so 3 * pi / 4 has to be the
        // very double that atan2 returns.
        EXPECT_TRUE(same(math::atan2(c.y, c.x), c.want)) << c.y << ", " << c.x << " -> " << math::atan2(c.y, c.x);
    }
    EXPECT_TRUE(same(math::atan(-0.0), -0.0));
    EXPECT_EQ(math::atan(kInf), pi / 2);
    EXPECT_EQ(math::atan(-kInf), -pi / 2);
    EXPECT_TRUE(std::isnan(math::atan(kNan)));
}

TEST(BattleMathTest, HypotFollowsLibmWithoutOverflow)
{
    // Squaring 1e300 overflows and squaring 1e-200 gives zero, although the length itself fits in
    // a double. 4.9e-324 and 1e-310 are subnormal inputs.
    const std::vector<double> values = {0.0,    -0.0,   4.9e-324, 1e-310, 1e-200, 3.0,    4.0,    -5.0,
                                        1e-8,   1.0,    1.5,      1e8,    1e200,  1e300,  -1e308, 1.7e308,
                                        123.25, 0.3333, 28.0,     -99.5,  1e-160, 1e-300, 2e-300, 1e150};
    for (const double x : values) {
        for (const double y : values) {
            EXPECT_TRUE(close(math::hypot(x, y), std::hypot(x, y), "hypot", x, y));
        }
    }
    EXPECT_EQ(math::hypot(3, 4), 5);
    // An infinite side makes the length infinite even when the other side is NaN; NaN with a
    // finite side gives NaN.
    EXPECT_EQ(math::hypot(kInf, kNan), kInf);
    EXPECT_EQ(math::hypot(kNan, -kInf), kInf);
    EXPECT_TRUE(std::isnan(math::hypot(kNan, 1)));
    // Here the true length, about 2.4e308, is beyond the largest double, so infinity is the right
    // answer.
    EXPECT_EQ(math::hypot(1.7e308, 1.7e308), std::hypot(1.7e308, 1.7e308));
    EXPECT_EQ(math::hypot(std::numeric_limits<double>::max(), std::numeric_limits<double>::max()), kInf);
    std::mt19937_64 random(36);
    std::uniform_real_distribution<double> any(-600, 600);
    for (int i = 0; i < 20000; ++i) {
        const double x = any(random);
        const double y = any(random);
        ASSERT_TRUE(close(math::hypot(x, y), std::hypot(x, y), "hypot", x, y));
    }
}

TEST(BattleMathTest, PowFollowsLibmOnTheBattlesPowersAndBeyond)
{
    // What the battle raises: speeds to 0.6 and 5/3, and halvings by whole powers of two.
    for (double v = 0; v <= 2000; v += 0.37) {
        ASSERT_TRUE(close(math::pow(v, 0.6), std::pow(v, 0.6), "pow", v, 0.6));
        ASSERT_TRUE(close(math::pow(v, 5.0 / 3.0), std::pow(v, 5.0 / 3.0), "pow", v, 5.0 / 3.0));
    }
    // Runs from the smallest subnormal, 2^-1074, to the largest power of two that is finite. These
    // are exact doubles, so the comparison allows no ulps.
    for (int n = -1074; n <= 1023; ++n) {
        ASSERT_EQ(math::pow(2.0, n), std::ldexp(1.0, n)) << n;
    }
    // One step past each end: 2^1024 is too large, and 2^-1075 lies halfway between zero and the
    // smallest subnormal and rounds to the even one, zero.
    EXPECT_EQ(math::pow(2.0, 1024), kInf);
    EXPECT_EQ(math::pow(2.0, -1075), 0.0);
    const std::vector<double> bases = {1e-300, 1e-10, 0.001, 0.1, 0.5,  0.9999999, 1.0000001, 1.5,      2.5,
                                       3.0,    7.0,   10.0,  1e5, 1e10, 1e100,     1e300,     4.9e-324, 1.7e308};
    const std::vector<double> exponents = {-300, -10, -2.5, -1, -0.5,      -1e-3, 1e-3, 0.5,
                                           0.6,  1,   2,    3,  5.0 / 3.0, 10,    77.7, 300};
    // Some pairs leave the range on purpose: 1e300 squared must be infinity, as libm has it, and
    // 1e-300 squared must come out as zero.
    for (const double x : bases) {
        for (const double y : exponents) {
            EXPECT_TRUE(close(math::pow(x, y), std::pow(x, y), "pow", x, y));
        }
    }
    std::mt19937_64 random(37);
    std::uniform_real_distribution<double> base(0, 100);
    // 100^150 is 1e300 and still fits, but a base near zero with a large negative power overflows,
    // so the sweep meets infinities too.
    std::uniform_real_distribution<double> power(-150, 150);
    for (int i = 0; i < 20000; ++i) {
        const double x = base(random);
        const double y = power(random);
        ASSERT_TRUE(close(math::pow(x, y), std::pow(x, y), "pow", x, y));
    }
    // Whole powers of negative bases.
    EXPECT_TRUE(close(math::pow(-3, 3), -27, "pow", -3, 3));
    // A negative base needs a whole exponent. An even one such as 4 gives a positive result, an
    // odd one such as 3 a negative one.
    EXPECT_TRUE(close(math::pow(-1.5, 4), 5.0625, "pow", -1.5, 4));
    EXPECT_TRUE(close(math::pow(-10, -3), std::pow(-10, -3), "pow", -10, -3));
    EXPECT_EQ(math::pow(-2, 3), -8);
}

TEST(BattleMathTest, PowSpecialCases)
{
    struct Case {
        double x, y, want;
    };
    // A power of 0 gives 1 even for NaN, and so does a base of 1. -8 to 1.0 / 3 is NaN, because
    // that exponent is not a whole number. An odd power keeps the sign when it overflows or
    // underflows: -10 to 401 is -infinity and to -401 is -0.0. 1e300 is an even whole number, like
    // other doubles of that size, so -2 to it is +infinity.
    const Case cases[] = {
        {kNan, 0.0, 1},     {kNan, -0.0, 1},    {1, kNan, 1},        {1, kInf, 1},       {-1, kInf, 1},
        {-1, -kInf, 1},     {kNan, 1, kNan},    {2, kNan, kNan},     {-2, 0.5, kNan},    {-8, 1.0 / 3, kNan},
        {0.0, -3, kInf},    {-0.0, -3, -kInf},  {-0.0, -2, kInf},    {-0.0, -0.5, kInf}, {0.0, 3, 0.0},
        {-0.0, 3, -0.0},    {-0.0, 2, 0.0},     {-0.0, 0.5, 0.0},    {0.5, -kInf, kInf}, {2, -kInf, 0.0},
        {0.5, kInf, 0.0},   {-2, kInf, kInf},   {-kInf, -3, -0.0},   {-kInf, -2, 0.0},   {-kInf, 3, -kInf},
        {-kInf, 2, kInf},   {-kInf, 0.5, kInf}, {kInf, -1, 0.0},     {kInf, 0.5, kInf},  {10, 400, kInf},
        {10, -400, 0.0},    {-10, 401, -kInf},  {-10, -401, -0.0},   {-0.5, 1e300, 0.0}, {-2, 1e300, kInf},
        {0.0, -kInf, kInf}, {-0.0, kInf, 0.0},  {1e-300, 1e-300, 1},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(same(math::pow(c.x, c.y), c.want)) << c.x << " ^ " << c.y << " -> " << math::pow(c.x, c.y);
    }
    // sqrt is correctly rounded under IEEE 754, so it serves as the exact reference here.
    EXPECT_LE(ulps(math::pow(2, 0.5), std::sqrt(2.0)), 1);
}

// The results' bits, folded: a change of algorithm or of floating-point flags that moves any of
// them fails here on every machine, where comparing with libm would not notice.
TEST(BattleMathTest, ResultsAreTheRecordedBits)
{
    std::uint64_t hash = 14695981039346656037ULL;
    auto fold = [&hash](double v) {
        // Folds the bits and not the value, so a zero of the other sign changes the hash. The
        // multiplication wraps modulo 2^64, as unsigned arithmetic does, and makes the order of
        // the calls count.
        hash ^= std::bit_cast<std::uint64_t>(v);
        hash *= 1099511628211ULL;
    };
    for (int i = 0; i < 4000; ++i) {
        // Inputs of one rounding each, so that no compiler fuses them differently.
        const double x = (i - 2000) / 73.0;
        // x runs from about -27.4 to 27.4 and is exactly 0 at i = 2000.
        fold(math::sin(x));
        fold(math::cos(x));
        fold(math::atan(x));
        // The second argument falls from 1.25 to -2.749 through 0 at i = 1250, so the angles come
        // from both sides of the vertical axis.
        fold(math::atan2(x, (1250 - i) / 1000.0));
        fold(math::hypot(x, i * 0.5));
        // The base starts at 0.04 / 4 = 0.01 and so is never zero, which keeps the negative powers
        // finite.
        fold(math::pow((i + 0.04) / 4, x / 100));
    }
    // One number stands for 4000 * 6 results, so a mismatch does not tell which function moved. An
    // intended change of algorithm needs a new number here.
    EXPECT_EQ(hash, 11660645936368771486ULL);
}

// Every call of the battle, of the engine and physics it runs on and of the data tables goes to
// these: libm's (std::, global or unqualified) gives other bits on other machines.
TEST(BattleMathTest, NoFileOfTheBattleCallsLibmsTranscendentals)
{
    const std::string names = "sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|asinh|acosh|atanh|exp|exp2|expm1|"
                              "log|log2|log10|log1p|pow|hypot|cbrt|erf|erfc|tgamma|lgamma";
    // Group 1 takes the qualifier in front of the name, and the word boundary keeps longer
    // identifiers out: "begin(" does not count as sin. The optional f or l covers the float and
    // long double forms.
    const std::regex call("([A-Za-z_0-9:]*)\\b(" + names + ")[fl]?\\s*\\(");
    // Also finds a std:: function that is named without being called, for example one passed as an
    // argument. The __builtin_ forms need their own pattern, since an underscore makes no word
    // boundary for the first one.
    const std::regex named("\\bstd::(" + names + ")[fl]?\\b|__builtin_(" + names + ")");
    std::vector<std::string> found;
    int files = 0;
    for (const char* folder : {"combat", "host/engine", "host/physics", "data"}) {
        const std::filesystem::path dir = std::filesystem::path(BALL_SOURCE_DIR) / "src" / folder;
        // The iterator does not go down into subfolders, so just the entries directly in the four
        // folders are read.
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::string file = entry.path().filename().string();
            // rfind from position 0 is a prefix test; it leaves out the battle_math files
            // themselves.
            if (file.rfind("battle_math.", 0) == 0) {
                continue;
            }
            ++files;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                // Cuts a line comment off before the search. Without one, find returns npos and
                // the line stays whole.
                line = line.substr(0, line.find("//"));
                const std::string where = std::string(folder) + "/" + file + ":" + std::to_string(number) + ": " + line;
                if (std::regex_search(line, named)) {
                    found.push_back(where);
                    // The line is already listed, so it is not searched a second time for calls.
                    continue;
                }
                for (std::sregex_iterator it(line.begin(), line.end(), call), end; it != end; ++it) {
                    const std::string qualifier = (*it)[1].str();
                    // A call passes if its qualifier ends in "math::", so combat::math::sin is
                    // accepted and a bare sin is listed. The length is tested first, because
                    // size() - 6 would wrap around for a shorter qualifier.
                    if (qualifier.size() < 6 || qualifier.compare(qualifier.size() - 6, 6, "math::") != 0) {
                        found.push_back(where);
                    }
                }
            }
        }
    }
    // Guards against a scan that read next to nothing, which would leave the list empty and pass.
    EXPECT_GT(files, 100);
    // Collects all the places found, so that one failure shows the whole list.
    std::ostringstream list;
    for (const std::string& f : found) {
        list << f << "\n";
    }
    EXPECT_TRUE(found.empty()) << list.str();
}

} // namespace
} // namespace combat::test
