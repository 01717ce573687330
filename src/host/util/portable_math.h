#pragma once
// Transcendental functions with the same bits on every machine. Peers of a team battle must reach
// the same state bit for bit, and the platform's libm differs from machine to machine in its last
// bits (and between versions of one library). These are written with plain IEEE double arithmetic only (+ - * /,
// sqrt, floor and exact integer work), so they give the same results everywhere; each is within
// about one ulp of the correctly rounded value. Square root, floor, ceil, fmod and abs are exact
// under IEEE 754, so callers keep the standard ones.
//
// No code of the battle, of the engine and physics it runs on, or of the data tables calls
// std::sin and its kin (tests/combat/battle_math_test.cpp scans for them): use these.

namespace host::math {

double sin(double x);
double cos(double x);
double atan(double x);
// The angle of (x, y) in (-pi, pi], with the usual signed-zero and infinity cases.
double atan2(double y, double x);
// sqrt(x * x + y * y) without overflow or underflow on the way; infinity wins over NaN.
double hypot(double x, double y);
// x to the power y, with the usual special cases (pow(x, 0) and pow(1, y) are 1 even for NaN;
// a negative x takes only whole powers). Powers of two to whole powers are exact.
double pow(double x, double y);

} // namespace host::math
