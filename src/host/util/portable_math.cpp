#include "host/util/portable_math.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

// The algorithms are the classic ones of fdlibm (the polynomial kernels and their coefficients),
// the argument reduction of sin and cos is exact (every bit of 2/pi a double can need), and pow
// works in double-double. Only + - * / and sqrt round, each once and to nearest, so the results
// depend on nothing but IEEE 754 doubles: no fused multiply-add (the library is built with
// -ffp-contract=off) and no wider intermediates.
static_assert(FLT_EVAL_METHOD == 0, "portable arithmetic needs plain double intermediates");
static_assert(std::numeric_limits<double>::is_iec559);

namespace host::math {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

std::uint64_t bitsOf(double x)
{
    return std::bit_cast<std::uint64_t>(x);
}
// The high 32 bits without the sign, as fdlibm compares them.
std::uint32_t highWord(double x)
{
    return static_cast<std::uint32_t>(bitsOf(x) >> 32) & 0x7fffffffU;
}

// 2^k for a normal power, k in [-1022, 1023].
double twoTo(int k)
{
    return std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52);
}

// y * 2^k rounded once, for y within a factor of two of 1 (or exactly a power of two).
double scaled(double y, int k)
{
    if (k > 1023) {
        y *= twoTo(1023);
        k = k - 1023 > 1023 ? 1023 : k - 1023;
    } else if (k < -1022) {
        if (k < -1100) {
            return y * 0.0;
        }
        y *= twoTo(k + 100);
        k = -100;
    }
    return y * twoTo(k);
}

// Double-double: a value hi + lo with |lo| at most half an ulp of hi.
struct Dd {
    double hi;
    double lo;
};

Dd quickTwoSum(double a, double b)
{
    const double s = a + b;
    return {s, b - (s - a)};
}

Dd twoSum(double a, double b)
{
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// Dekker's exact product (no fused multiply-add); operands below 2^995.
Dd twoProd(double a, double b)
{
    constexpr double kSplit = 134217729.0; // 2^27 + 1
    const double p = a * b;
    const double ca = kSplit * a;
    const double ah = ca - (ca - a);
    const double al = a - ah;
    const double cb = kSplit * b;
    const double bh = cb - (cb - b);
    const double bl = b - bh;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

Dd add(Dd a, Dd b)
{
    Dd s = twoSum(a.hi, b.hi);
    return quickTwoSum(s.hi, s.lo + a.lo + b.lo);
}

Dd add(Dd a, double b)
{
    Dd s = twoSum(a.hi, b);
    return quickTwoSum(s.hi, s.lo + a.lo);
}

Dd mul(Dd a, Dd b)
{
    Dd p = twoProd(a.hi, b.hi);
    return quickTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

Dd mul(Dd a, double b)
{
    Dd p = twoProd(a.hi, b);
    return quickTwoSum(p.hi, p.lo + a.lo * b);
}

constexpr Dd kLn2{0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};
constexpr Dd kPiOver2{0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr Dd kTwoThirds{0x1.5555555555555p-1, 0x1.5555555555555p-55};

// sin on [-pi/4, pi/4] of x + y (y the tail of a reduced argument, or 0).
double sinKernel(double x, double y, bool hasTail)
{
    constexpr double s1 = -0x1.5555555555549p-3;
    constexpr double s2 = 0x1.111111110f8a6p-7;
    constexpr double s3 = -0x1.a01a019c161d5p-13;
    constexpr double s4 = 0x1.71de357b1fe7dp-19;
    constexpr double s5 = -0x1.ae5e68a2b9cebp-26;
    constexpr double s6 = 0x1.5d93a5acfd57cp-33;
    const double z = x * x;
    const double v = z * x;
    const double r = s2 + z * (s3 + z * (s4 + z * (s5 + z * s6)));
    if (!hasTail) {
        return x + v * (s1 + z * r);
    }
    return x - ((z * (0.5 * y - v * r) - y) - v * s1);
}

// cos on [-pi/4, pi/4] of x + y.
double cosKernel(double x, double y)
{
    constexpr double c1 = 0x1.555555555554cp-5;
    constexpr double c2 = -0x1.6c16c16c15177p-10;
    constexpr double c3 = 0x1.a01a019cb1590p-16;
    constexpr double c4 = -0x1.27e4f809c52adp-22;
    constexpr double c5 = 0x1.1ee9ebdb4b1c4p-29;
    constexpr double c6 = -0x1.8fae9be8838d4p-37;
    const double z = x * x;
    const double w = z * z;
    const double r = z * (c1 + z * (c2 + z * c3)) + w * w * (c4 + z * (c5 + z * c6));
    const double hz = 0.5 * z;
    const double one = 1.0 - hz;
    return one + (((1.0 - one) - hz) + (z * r - x * y));
}

// The bits of 2/pi after the binary point, 64 to a word, behind one word of zeros (so that the
// window of a small argument may start before the point).
constexpr std::uint64_t kTwoOverPi[] = {
    0x0000000000000000, 0xA2F9836E4E441529, 0xFC2757D1F534DDC0, 0xDB6295993C439041, 0xFE5163ABDEBBC561,
    0xB7246E3A424DD2E0, 0x06492EEA09D1921C, 0xFE1DEB1CB129A73E, 0xE88235F52EBB4484, 0xE99C7026B45F7E41,
    0x3991D639835339F4, 0x9C845F8BBDF9283B, 0x1FF897FFDE05980F, 0xEF2F118B5A0A6D1F, 0x6D367ECF27CB09B7,
    0x4F463F669E5FEA2D, 0x7527BAC7EBE5F17B, 0x3D0739F78A5292EA, 0x6BFB5FB11F8D5D08, 0x56033046FC7B6BAB,
    0xF0CFBC209AF4361D, 0xA9E391615EE61B08,
};

// 64 bits of the table from bit `at` on (bit 0 is the first of the zero word).
std::uint64_t twoOverPiBits(int at)
{
    const int word = at / 64;
    const int shift = at % 64;
    if (shift == 0) {
        return kTwoOverPi[word];
    }
    return (kTwoOverPi[word] << shift) | (kTwoOverPi[word + 1] >> (64 - shift));
}

// |x| reduced exactly by multiples of pi/2, for finite |x| above pi/4: the quadrant (mod 4) and
// the remainder in [-pi/4, pi/4] as a double-double (Payne and Hanek's method).
struct Reduced {
    int quadrant;
    Dd r;
};

Reduced reduce(double x)
{
    using U128 = unsigned __int128;
    const std::uint64_t bits = bitsOf(x);
    const int exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1075; // |x| = mantissa * 2^exponent
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    // Bits of 2/pi worth 4 or more once multiplied by 2^exponent only add whole turns: the window
    // of 192 bits starts at the one worth 2 (fraction bit exponent - 1, at index exponent + 62).
    const int start = exponent + 62;
    const std::uint64_t w2 = twoOverPiBits(start);
    const std::uint64_t w1 = twoOverPiBits(start + 64);
    const std::uint64_t w0 = twoOverPiBits(start + 128);
    // mantissa * window: bits 190 and 191 are the quadrant, those below the fraction.
    const U128 p0 = U128{mantissa} * w0;
    const U128 p1 = U128{mantissa} * w1 + (p0 >> 64);
    const U128 p2 = U128{mantissa} * w2 + (p1 >> 64);
    const auto r2 = static_cast<std::uint64_t>(p2);
    const auto r1 = static_cast<std::uint64_t>(p1);
    const auto r0 = static_cast<std::uint64_t>(p0);
    int quadrant = static_cast<int>(r2 >> 62);
    U128 fraction = (U128{r2 & ((std::uint64_t{1} << 62) - 1)} << 66) | (U128{r1} << 2) | (r0 >> 62);
    bool negative = false;
    if ((fraction >> 127) != 0) { // at least half a quadrant: count it, keep the rest negative
        fraction = -fraction;
        negative = true;
        quadrant = (quadrant + 1) & 3;
    }
    if (fraction == 0) {
        return {quadrant, {0.0, 0.0}};
    }
    int lead = 0;
    while ((fraction >> 127) == 0) {
        fraction <<= 1;
        ++lead;
    }
    const auto high = static_cast<double>(static_cast<std::uint64_t>(fraction >> 75));
    const auto low = static_cast<double>(static_cast<std::uint64_t>(fraction >> 22) & ((std::uint64_t{1} << 53) - 1));
    const Dd turns = quickTwoSum(high * twoTo(-53 - lead), low * twoTo(-106 - lead));
    Dd r = mul(turns, kPiOver2);
    if (negative) {
        r = {-r.hi, -r.lo};
    }
    return {quadrant, r};
}

// sin (wantCos false) or cos of x.
double sinOrCos(double x, bool wantCos)
{
    if (!std::isfinite(x)) {
        return x - x;
    }
    if (highWord(x) < 0x3e400000) { // |x| below 2^-27 (keeps the sign of a zero)
        return wantCos ? 1.0 : x;
    }
    if (highWord(x) <= 0x3fe921fb) { // |x| about pi/4 or less
        return wantCos ? cosKernel(x, 0.0) : sinKernel(x, 0.0, false);
    }
    Reduced red = reduce(x);
    if (x < 0) {
        // sin(-x) = -sin(x): the quadrant and remainder of -x mirror those of x.
        red.quadrant = (4 - red.quadrant) & 3;
        red.r = {-red.r.hi, -red.r.lo};
    }
    const double a = red.r.hi;
    const double b = red.r.lo;
    switch ((red.quadrant + (wantCos ? 1 : 0)) & 3) {
    case 0:
        return sinKernel(a, b, true);
    case 1:
        return cosKernel(a, b);
    case 2:
        return -sinKernel(a, b, true);
    default:
        return -cosKernel(a, b);
    }
}

// log(x) as a double-double, for finite x above 0.
Dd logDd(double x)
{
    int k = 0;
    if (x < std::numeric_limits<double>::min()) {
        x *= twoTo(54);
        k = -54;
    }
    const std::uint64_t bits = bitsOf(x);
    k += static_cast<int>(bits >> 52) - 1023;
    double m = std::bit_cast<double>((bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1023} << 52));
    if (m > 0x1.6a09e667f3bcdp+0) { // sqrt(2)
        m *= 0.5;
        ++k;
    }
    // log(m) = 2 atanh(s), s = (m - 1) / (m + 1), |s| below 0.172.
    const double f = m - 1.0; // exact
    const Dd d = twoSum(m, 1.0);
    const double sHi = f / d.hi;
    const Dd p = twoProd(sHi, d.hi);
    const Dd s{sHi, (((f - p.hi) - p.lo) - sHi * d.lo) / d.hi};
    const double z = sHi * sHi;
    const double tail =
        z *
        (2.0 / 5 +
         z * (2.0 / 7 +
              z * (2.0 / 9 +
                   z * (2.0 / 11 +
                        z * (2.0 / 13 +
                             z * (2.0 / 15 +
                                  z * (2.0 / 17 +
                                       z * (2.0 / 19 +
                                            z * (2.0 / 21 + z * (2.0 / 23 + z * (2.0 / 25 + z * (2.0 / 27))))))))))));
    const Dd s2 = mul(s, s);
    const Dd logM = add(mul(s, 2.0), mul(mul(s, s2), add(kTwoThirds, tail)));
    return add(mul(kLn2, static_cast<double>(k)), logM);
}

// exp(t.hi + t.lo) for t.hi within [-746, 711].
double expDd(Dd t)
{
    constexpr double ln2Hi = 0x1.62e42fee00000p-1; // 32 bits: k * ln2Hi is exact
    constexpr double ln2Lo = 0x1.a39ef35793c76p-33;
    constexpr double invLn2 = 0x1.71547652b82fep+0;
    constexpr double p1 = 0x1.555555555553ep-3;
    constexpr double p2 = -0x1.6c16c16bebd93p-9;
    constexpr double p3 = 0x1.1566aaf25de2cp-14;
    constexpr double p4 = -0x1.bbd41c5d26bf1p-20;
    constexpr double p5 = 0x1.6376972bea4d0p-25;
    const double k = std::floor(t.hi * invLn2 + 0.5);
    const double hi = t.hi - k * ln2Hi;
    const double lo = k * ln2Lo - t.lo;
    const double r = hi - lo;
    const double rr = r * r;
    const double c = r - rr * (p1 + rr * (p2 + rr * (p3 + rr * (p4 + rr * p5))));
    // exp(r) = 1 + r + r c / (2 - c), with 1 + hi summed exactly so that only the end rounds.
    const double rest = (r * c) / (2.0 - c) - lo;
    const Dd one = twoSum(1.0, hi);
    return scaled(one.hi + (one.lo + rest), static_cast<int>(k));
}

bool isWhole(double y)
{
    return std::floor(y) == y;
}
bool isOdd(double y)
{
    return std::fabs(y) < 0x1p53 && isWhole(y) && std::fmod(y, 2.0) != 0;
}

} // namespace

double sin(double x)
{
    return sinOrCos(x, false);
}
double cos(double x)
{
    return sinOrCos(x, true);
}

double atan(double x)
{
    constexpr double atanHi[] = {0x1.dac670561bb4fp-2, 0x1.921fb54442d18p-1, 0x1.f730bd281f69bp-1,
                                 0x1.921fb54442d18p+0};
    constexpr double atanLo[] = {0x1.a2b7f222f65e2p-56, 0x1.1a62633145c07p-55, 0x1.007887af0cbbdp-56,
                                 0x1.1a62633145c07p-54};
    constexpr double at[] = {0x1.555555555550dp-2, -0x1.999999998ebc4p-3, 0x1.24924920083ffp-3, -0x1.c71c6fe231671p-4,
                             0x1.745cdc54c206ep-4, -0x1.3b0f2af749a6dp-4, 0x1.10d66a0d03d51p-4, -0x1.dde2d52defd9ap-5,
                             0x1.97b4b24760debp-5, -0x1.2b4442c6a6c2fp-5, 0x1.0ad3ae322da11p-6};
    const std::uint32_t ix = highWord(x);
    const bool negative = std::signbit(x);
    if (ix >= 0x44100000) { // |x| at least 2^66, or NaN
        if (std::isnan(x)) {
            return x + x;
        }
        return negative ? -(atanHi[3] + atanLo[3]) : atanHi[3] + atanLo[3];
    }
    int id = -1;
    if (ix < 0x3fdc0000) {     // |x| below 0.4375
        if (ix < 0x3e400000) { // |x| below 2^-27
            return x;
        }
    } else {
        x = std::fabs(x);
        if (ix < 0x3ff30000) {     // below 1.1875
            if (ix < 0x3fe60000) { // below 0.6875
                id = 0;
                x = (2.0 * x - 1.0) / (2.0 + x);
            } else {
                id = 1;
                x = (x - 1.0) / (x + 1.0);
            }
        } else if (ix < 0x40038000) { // below 2.4375
            id = 2;
            x = (x - 1.5) / (1.0 + 1.5 * x);
        } else {
            id = 3;
            x = -1.0 / x;
        }
    }
    const double z = x * x;
    const double w = z * z;
    const double s1 = z * (at[0] + w * (at[2] + w * (at[4] + w * (at[6] + w * (at[8] + w * at[10])))));
    const double s2 = w * (at[1] + w * (at[3] + w * (at[5] + w * (at[7] + w * at[9]))));
    if (id < 0) {
        return x - x * (s1 + s2);
    }
    const double r = atanHi[id] - ((x * (s1 + s2) - atanLo[id]) - x);
    return negative ? -r : r;
}

double atan2(double y, double x)
{
    constexpr double pi = 0x1.921fb54442d18p+1;
    constexpr double piLo = 0x1.1a62633145c07p-53;
    constexpr double piOver2 = 0x1.921fb54442d18p+0;
    constexpr double piOver4 = 0x1.921fb54442d18p-1;
    if (std::isnan(x) || std::isnan(y)) {
        return x + y;
    }
    if (x == 1.0) {
        return atan(y);
    }
    // 0: x and y positive, 1: y negative, 2: x negative, 3: both.
    const int m = (std::signbit(y) ? 1 : 0) | (std::signbit(x) ? 2 : 0);
    if (y == 0) {
        return m < 2 ? y : (m == 2 ? pi : -pi);
    }
    if (x == 0) {
        return std::signbit(y) ? -piOver2 : piOver2;
    }
    if (std::isinf(x)) {
        if (std::isinf(y)) {
            constexpr double corners[] = {piOver4, -piOver4, 3 * piOver4, -3 * piOver4};
            return corners[m];
        }
        constexpr double edges[] = {0.0, -0.0, pi, -pi};
        return edges[m];
    }
    if (std::isinf(y)) {
        return std::signbit(y) ? -piOver2 : piOver2;
    }
    const int k = (static_cast<int>(highWord(y)) - static_cast<int>(highWord(x))) >> 20;
    double z = 0;
    int quadrant = m;
    if (k > 60) { // |y/x| above 2^60
        z = piOver2 + 0.5 * piLo;
        quadrant &= 1;
    } else if (std::signbit(x) && k < -60) { // |y|/|x| below 2^-60 with x negative
        z = 0.0;
    } else {
        z = atan(std::fabs(y / x));
    }
    switch (quadrant) {
    case 0:
        return z;
    case 1:
        return -z;
    case 2:
        return pi - (z - piLo);
    default:
        return (z - piLo) - pi;
    }
}

double hypot(double x, double y)
{
    if (std::isinf(x) || std::isinf(y)) {
        return kInf;
    }
    if (std::isnan(x) || std::isnan(y)) {
        return x + y;
    }
    double a = std::fabs(x);
    double b = std::fabs(y);
    if (a < b) {
        std::swap(a, b);
    }
    if (b == 0 || a > b * 0x1p60) {
        return a + b;
    }
    double scale = 1.0;
    if (a > 0x1p500) {
        a *= 0x1p-600;
        b *= 0x1p-600;
        scale = 0x1p600;
    } else if (b < 0x1p-500) {
        a *= 0x1p600;
        b *= 0x1p600;
        scale = 0x1p-600;
    }
    // The sum of squares exactly enough, then one Newton step on its square root.
    const Dd sum = add(twoProd(a, a), twoProd(b, b));
    const double root = std::sqrt(sum.hi);
    const Dd square = twoProd(root, root);
    const double fixed = root + (((sum.hi - square.hi) - square.lo) + sum.lo) / (2.0 * root);
    return fixed * scale;
}

double pow(double x, double y)
{
    if (y == 0 || x == 1.0) {
        return 1.0;
    }
    if (std::isnan(x) || std::isnan(y)) {
        return x + y;
    }
    if (std::isinf(y)) {
        const double ax = std::fabs(x);
        if (ax == 1.0) {
            return 1.0;
        }
        return (ax < 1.0) == (y > 0) ? 0.0 : kInf;
    }
    const bool odd = isOdd(y);
    if (x == 0) {
        if (y < 0) {
            return odd ? std::copysign(kInf, x) : kInf;
        }
        return odd ? x : 0.0;
    }
    if (std::isinf(x)) {
        const double magnitude = y < 0 ? 0.0 : kInf;
        return x < 0 && odd ? -magnitude : magnitude;
    }
    double sign = 1.0;
    if (x < 0) {
        if (!isWhole(y)) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        sign = odd ? -1.0 : 1.0;
        x = -x;
    }
    // A power of two to a whole power is a power of two: exact, as the battle's halvings need.
    const std::uint64_t bits = bitsOf(x);
    if (isWhole(y) && (bits & ((std::uint64_t{1} << 52) - 1)) == 0 && (bits >> 52) != 0) {
        const double e = static_cast<double>(static_cast<int>(bits >> 52) - 1023) * y;
        if (e > 1100) {
            return sign * kInf;
        }
        if (e < -1100) {
            return sign * 0.0;
        }
        return scaled(sign, static_cast<int>(e));
    }
    const Dd logX = logDd(x);
    const double rough = y * logX.hi;
    if (rough > 710.5) {
        return sign * kInf;
    }
    if (rough < -745.5) {
        return sign * 0.0;
    }
    return sign * expDd(mul(logX, y));
}

} // namespace host::math
