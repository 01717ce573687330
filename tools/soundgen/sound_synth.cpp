/*
 * Turns a sound manifest into 16-bit mono samples and WAV bytes. parseManifest checks the JSON and
 * yields the specs; for one spec, render has effectTones or music lay out a list of Tones, which
 * add mixes into a buffer of doubles and toSamples scales to 16 bits; wavFile then puts the header
 * before the samples. Random choices come from Noise generators seeded from the sound's name, so
 * the same spec and rate give the same draws on each run. render relies on parseManifest having
 * checked kind and mood: an unknown one gets a default recipe instead of an error.
 */
#include "soundgen/sound_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

#include <nlohmann/json.hpp>

#include "host/engine/sound_set.h"

namespace soundgen {

// parseManifest accepts just these kinds besides music, and effectTones needs a branch for each:
// one listed here without a branch would sound as the heartbeat at its end.
const std::vector<std::string_view> kEffectKinds = {
    "button", "confirm", "cancel",    "paper", "chime", "fanfare", "fail", "coin",  "pickup", "hit",      "bounce",
    "whoosh", "laser",   "explosion", "roar",  "magic", "ice",     "fire", "voice", "buzz",   "heartbeat"};
const std::vector<std::string_view> kMoods = {"bright", "calm", "battle", "boss", "sad", "victory", "mystery", "shop"};

namespace {

using Buffer = std::vector<double>;
constexpr double kTau = 2 * std::numbers::pi;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// A small generator of its own, so that the noise is the same with every standard library.
class Noise {
public:
    // The multiplication spreads neighbouring seeds apart, as music uses a seed and the seed plus
    // one; the arithmetic wraps at 64 bits.
    explicit Noise(std::uint64_t seed) : s_(seed * 2654435761u + 0x9e3779b97f4a7c15ull) {}
    double next() // -1 .. 1
    {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        // The top 53 bits fit a double exactly; divided by 2^52 they run from 0 to just under 2,
        // so the result can be -1 but not 1.
        return static_cast<double>(s_ >> 11) / static_cast<double>(1ull << 52) - 1.0;
    }
    double uniform(double lo, double hi) { return lo + (next() + 1) / 2 * (hi - lo); }

private:
    std::uint64_t s_;
};

std::uint64_t seedOf(std::string_view text)
{
    // Mixes in each byte before multiplying, so the order of the letters counts. std::hash would
    // not do, as its values may differ between standard libraries.
    std::uint64_t h = 1469598103934665603ull;
    for (const unsigned char c : text) {
        h = (h ^ c) * 1099511628211ull;
    }
    return h;
}

// One note or burst of noise, the unit that effects and music are made of. Fields left out of a
// designated initialiser keep these defaults; from must be above 0 even for noise, where it is not
// heard, because add divides by it.
struct Tone {
    double start = 0; // seconds
    double seconds = 0.1;
    double from = 440; // Hz, swept exponentially to `to`
    double to = 0;     // 0: no sweep
    Wave wave = Wave::Sine;
    // Relative to the other tones of the sound only, since toSamples scales the whole sum.
    double volume = 0.5;
    double attack = 0.005;
    // The exponent over the whole tone, not per second: a longer tone with the same decay rings
    // longer.
    double decay = 3;    // how fast the tail falls (higher: a shorter ring)
    double vibrato = 0;  // depth in semitones at 6 Hz
    double smooth = 0.2; // noise: how much of the high end is kept (0..1)
};

// Mixes one tone into out by adding, so tones may overlap. Samples past the end of the buffer are
// cut off, which shortens a last melody note that would reach beyond the music's four bars. Noise
// is drawn from the caller's generator, one draw a sample, so the order of the calls decides what
// each noise tone gets.
void add(Buffer& out, int rate, const Tone& t, Noise& noise)
{
    const auto first = static_cast<std::size_t>(std::max(0.0, t.start * rate));
    const auto count = static_cast<std::size_t>(t.seconds * rate);
    const double to = t.to > 0 ? t.to : t.from;
    double phase = 0;
    double low = 0;
    double sweep = t.from;
    // The factor per sample that leads from one frequency to the other over count samples: 1200 to
    // 900 Hz passes about 1039 Hz at the middle, the same musical distance from both. The max
    // keeps an empty tone from dividing by 0.
    const double sweepStep = std::pow(to / t.from, 1.0 / static_cast<double>(std::max<std::size_t>(count, 1)));
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(count);
        const double time = static_cast<double>(i) / rate;
        double f = sweep;
        sweep *= sweepStep;
        if (t.vibrato > 0) {
            // A depth of 0.3 moves the pitch up and down by 0.3 semitones. It bends f alone, so
            // the sweep goes on undisturbed.
            f *= std::pow(2.0, t.vibrato * std::sin(kTau * 6 * time) / 12);
        }
        // The phase is summed up from sample to sample instead of being computed from f and the
        // time, so a changing pitch leaves no jump in the wave. Taking off the whole part keeps it
        // in 0 to 1, as the wave formulas need.
        phase += f / rate;
        phase -= std::floor(phase);
        double v = 0;
        switch (t.wave) {
        case Wave::Sine:
            v = std::sin(kTau * phase);
            break;
        case Wave::Square:
            v = phase < 0.5 ? 0.6 : -0.6;
            break;
        case Wave::Triangle:
            v = 4 * std::abs(phase - 0.5) - 1;
            break;
        case Wave::Saw:
            v = (2 * phase - 1) * 0.7;
            break;
        case Wave::Noise:
            // A low-pass filter of one pole: low moves toward each new random value by the share
            // smooth. A small share dulls the noise and also weakens it, so the next line lifts it
            // again, by 2 at 0.25 and at most by 2.5, reached at 0.16.
            low += t.smooth * (noise.next() - low);
            v = low * std::min(2.5, 1 / std::sqrt(std::max(0.05, t.smooth)));
            break;
        }
        const double rise = std::min(1.0, time / std::max(1e-4, t.attack));
        const double fall = std::exp(-t.decay * x) * (1 - x); // reaches 0 at the end: no click
        out[first + i] += v * t.volume * rise * fall;
    }
}

double note(double semitonesFromA4)
{
    // Twelve semitones double the frequency: note(12) is 880 Hz, note(3) about 523 and note(-9)
    // about 262.
    return 440 * std::pow(2.0, semitonesFromA4 / 12);
}

// --- effects -----------------------------------------------------------------------------------

std::vector<Tone> effectTones(const std::string& kind, Noise& rng)
{
    using W = Wave;
    // Each branch lists the tones of one kind at pitch 1 and length 1; render scales them
    // afterwards. Random values come from rng, which render then goes on using for the noise, so
    // one more draw here also changes that kind's noise.
    if (kind == "button") {
        return {{.seconds = 0.05, .from = 1200, .to = 900, .wave = W::Square, .volume = 0.35, .decay = 4}};
    }
    if (kind == "confirm") {
        return {{.seconds = 0.08, .from = note(7), .wave = W::Triangle, .decay = 2},
                {.start = 0.06, .seconds = 0.14, .from = note(14), .wave = W::Triangle, .decay = 3}};
    }
    if (kind == "cancel") {
        return {{.seconds = 0.08, .from = note(9), .wave = W::Triangle, .decay = 2},
                {.start = 0.06, .seconds = 0.15, .from = note(2), .wave = W::Triangle, .decay = 3}};
    }
    if (kind == "paper") {
        return {
            {.seconds = 0.16, .from = 1, .wave = W::Noise, .volume = 0.5, .attack = 0.04, .decay = 2, .smooth = 0.5}};
    }
    if (kind == "chime") {
        std::vector<Tone> t;
        const std::array<double, 4> steps{3, 7, 10, 15};
        // Each step sounds as a sine an octave up with a quieter one another octave higher, 0.07 s
        // after the one before; at 0.4 s long they ring into each other.
        for (std::size_t i = 0; i < steps.size(); ++i) {
            t.push_back({.start = 0.07 * static_cast<double>(i),
                         .seconds = 0.4,
                         .from = note(steps[i] + 12),
                         .volume = 0.4,
                         .decay = 5});
            t.push_back({.start = 0.07 * static_cast<double>(i),
                         .seconds = 0.2,
                         .from = note(steps[i] + 24),
                         .volume = 0.1,
                         .decay = 6});
        }
        return t;
    }
    if (kind == "fanfare") {
        std::vector<Tone> t;
        const std::array<double, 3> steps{3, 7, 10};
        for (std::size_t i = 0; i < steps.size(); ++i) {
            t.push_back({.start = 0.12 * static_cast<double>(i),
                         .seconds = 0.16,
                         .from = note(steps[i]),
                         .wave = W::Triangle,
                         .volume = 0.45,
                         .decay = 1});
        }
        for (const double s : {3.0, 7.0, 10.0, 15.0}) {
            t.push_back(
                {.start = 0.36, .seconds = 0.7, .from = note(s), .wave = W::Square, .volume = 0.12, .decay = 1.5});
            t.push_back(
                {.start = 0.36, .seconds = 0.7, .from = note(s), .wave = W::Triangle, .volume = 0.2, .decay = 1.5});
        }
        return t;
    }
    if (kind == "fail") {
        return {{.seconds = 0.22, .from = note(-2), .wave = W::Saw, .volume = 0.35, .decay = 1},
                {.start = 0.2, .seconds = 0.22, .from = note(-5), .wave = W::Saw, .volume = 0.35, .decay = 1},
                {.start = 0.4,
                 .seconds = 0.6,
                 .from = note(-9),
                 .to = note(-10),
                 .wave = W::Saw,
                 .volume = 0.35,
                 .decay = 2,
                 .vibrato = 0.3}};
    }
    if (kind == "coin") {
        return {{.seconds = 0.07, .from = note(14), .wave = W::Square, .volume = 0.3, .decay = 0.5},
                {.start = 0.07, .seconds = 0.3, .from = note(19), .wave = W::Square, .volume = 0.3, .decay = 4}};
    }
    if (kind == "pickup") {
        return {{.seconds = 0.16, .from = 500, .to = 1500, .volume = 0.5, .decay = 1},
                {.seconds = 0.16, .from = 1000, .to = 3000, .volume = 0.12, .decay = 1}};
    }
    if (kind == "hit") {
        return {
            {.seconds = 0.08, .from = 1, .wave = W::Noise, .volume = 0.6, .attack = 0.001, .decay = 4, .smooth = 0.35},
            {.seconds = 0.14, .from = 180, .to = 50, .volume = 0.8, .attack = 0.001, .decay = 3}};
    }
    if (kind == "bounce") {
        return {
            {.seconds = 0.07, .from = 520, .to = 300, .volume = 0.6, .attack = 0.001, .decay = 3},
            {.seconds = 0.03, .from = 1, .wave = W::Noise, .volume = 0.2, .attack = 0.001, .decay = 4, .smooth = 0.6}};
    }
    if (kind == "whoosh") {
        return {
            {.seconds = 0.3, .from = 1, .wave = W::Noise, .volume = 0.6, .attack = 0.12, .decay = 2, .smooth = 0.12},
            {.seconds = 0.3, .from = 300, .to = 900, .volume = 0.1, .attack = 0.1, .decay = 2}};
    }
    if (kind == "laser") {
        return {{.seconds = 0.32, .from = 1800, .to = 200, .wave = W::Square, .volume = 0.3, .decay = 1.5},
                {.seconds = 0.32, .from = 1810, .to = 205, .wave = W::Saw, .volume = 0.15, .decay = 1.5}};
    }
    if (kind == "explosion") {
        return {
            {.seconds = 0.9, .from = 1, .wave = W::Noise, .volume = 0.8, .attack = 0.002, .decay = 3, .smooth = 0.1},
            {.seconds = 0.7, .from = 90, .to = 30, .volume = 0.8, .attack = 0.002, .decay = 2}};
    }
    if (kind == "roar") {
        return {
            {.seconds = 0.9,
             .from = 95,
             .to = 70,
             .wave = W::Saw,
             .volume = 0.5,
             .attack = 0.08,
             .decay = 1,
             .vibrato = 0.8},
            {.seconds = 0.9,
             .from = 142,
             .to = 104,
             .wave = W::Saw,
             .volume = 0.25,
             .attack = 0.1,
             .decay = 1,
             .vibrato = 0.8},
            {.seconds = 0.9, .from = 1, .wave = W::Noise, .volume = 0.35, .attack = 0.1, .decay = 1.5, .smooth = 0.08}};
    }
    if (kind == "magic") {
        std::vector<Tone> t{
            {.seconds = 0.5, .from = 300, .to = 1200, .wave = W::Triangle, .volume = 0.25, .decay = 1.5}};
        for (int i = 0; i < 7; ++i) {
            // rng is seeded by the sound's name, so the sparkles differ between sounds but are the
            // same on each run.
            t.push_back(
                {.start = 0.06 * i, .seconds = 0.25, .from = rng.uniform(1400, 3200), .volume = 0.15, .decay = 5});
        }
        return t;
    }
    if (kind == "ice") {
        std::vector<Tone> t{
            {.seconds = 0.6, .from = 1, .wave = W::Noise, .volume = 0.2, .attack = 0.02, .decay = 3, .smooth = 0.9}};
        for (int i = 0; i < 5; ++i) {
            t.push_back(
                {.start = 0.05 * i, .seconds = 0.4, .from = rng.uniform(2000, 3400), .volume = 0.18, .decay = 6});
        }
        return t;
    }
    if (kind == "fire") {
        std::vector<Tone> t{
            {.seconds = 1.0, .from = 1, .wave = W::Noise, .volume = 0.45, .attack = 0.1, .decay = 0.5, .smooth = 0.06}};
        for (int i = 0; i < 10; ++i) {
            t.push_back({.start = rng.uniform(0, 0.9),
                         .seconds = 0.02,
                         .from = 1,
                         .wave = W::Noise,
                         .volume = 0.4,
                         .attack = 0.001,
                         .decay = 5,
                         .smooth = 0.7});
        }
        return t;
    }
    if (kind == "voice") {
        std::vector<Tone> t;
        for (int i = 0; i < 3; ++i) {
            const double f = rng.uniform(200, 300);
            t.push_back({.start = 0.16 * i,
                         .seconds = 0.15,
                         .from = f,
                         .to = f * rng.uniform(0.85, 1.15),
                         .wave = W::Triangle,
                         .volume = 0.45,
                         .attack = 0.02,
                         .decay = 1,
                         .vibrato = 0.5});
            t.push_back({.start = 0.16 * i,
                         .seconds = 0.15,
                         .from = f * 3,
                         .to = f * 2.6,
                         .volume = 0.12,
                         .attack = 0.02,
                         .decay = 1});
        }
        return t;
    }
    if (kind == "buzz") {
        std::vector<Tone> t;
        for (int i = 0; i < 6; ++i) {
            t.push_back({.start = 0.06 * i,
                         .seconds = 0.07,
                         .from = rng.uniform(80, 400),
                         .wave = W::Square,
                         .volume = 0.3,
                         .attack = 0.001,
                         .decay = 1});
        }
        t.push_back({.seconds = 0.4, .from = 1, .wave = W::Noise, .volume = 0.25, .decay = 2, .smooth = 0.8});
        return t;
    }
    // heartbeat
    return {{.seconds = 0.12, .from = 90, .to = 50, .volume = 0.8, .attack = 0.002, .decay = 3},
            {.start = 0.18, .seconds = 0.14, .from = 80, .to = 45, .volume = 0.6, .attack = 0.002, .decay = 3}};
}

// --- music -----------------------------------------------------------------------------------

struct Mood {
    double tempo;
    bool minor;
    std::array<int, 4> chords; // scale degrees from 0 of the four bars
    Wave lead;
    Wave bass;
    int drums; // 0 none, 1 soft, 2 full, 3 driving
    // Semitones from A4 to the scale's first note: 3 puts it on C, 0 on A. The key of the sound is
    // added to it.
    double keyFromA;
};

Mood moodOf(const std::string& name)
{
    using W = Wave;
    if (name == "calm") {
        return {84, false, {0, 3, 0, 4}, W::Sine, W::Triangle, 0, 3};
    }
    if (name == "battle") {
        return {140, true, {0, 5, 6, 0}, W::Square, W::Saw, 2, 0};
    }
    if (name == "boss") {
        return {150, true, {0, 5, 3, 4}, W::Saw, W::Saw, 3, -2};
    }
    if (name == "sad") {
        return {72, true, {0, 3, 5, 4}, W::Triangle, W::Sine, 0, 0};
    }
    if (name == "victory") {
        return {126, false, {0, 3, 4, 0}, W::Square, W::Triangle, 2, 3};
    }
    if (name == "mystery") {
        return {92, true, {0, 6, 5, 6}, W::Sine, W::Triangle, 1, 2};
    }
    if (name == "shop") {
        return {118, false, {0, 5, 1, 4}, W::Triangle, W::Triangle, 1, 5};
    }
    return {112, false, {0, 4, 5, 3}, W::Triangle, W::Triangle, 1, 3}; // bright
}

int scaleStep(bool minor, int degree)
{
    static constexpr std::array<int, 7> major{0, 2, 4, 5, 7, 9, 11};
    static constexpr std::array<int, 7> minorScale{0, 2, 3, 5, 7, 8, 10};
    // Rounds down for negative degrees too, where plain division would round to 0: degree -1 gives
    // octave -1 and d 6, in major -12 + 11 = -1. Degree 9 gives octave 1 and d 2, 12 + 4 = 16.
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    const int d = degree - octave * 7;
    return octave * 12 + (minor ? minorScale : major)[static_cast<std::size_t>(d)];
}

Buffer music(const SoundSpec& s, int rate)
{
    const Mood m = moodOf(s.mood);
    // A tempo of 0 means none was given, and the mood's own is used.
    const double tempo = s.tempo > 0 ? s.tempo : m.tempo;
    const double beat = 60 / tempo;
    constexpr int kBars = 4;
    Buffer out(static_cast<std::size_t>(beat * 4 * kBars * rate), 0);
    Noise rng(seedOf(s.name));
    // The drums have their own generator, as their number of draws depends on the sample rate; the
    // tune comes from rng and is the same at every rate.
    Noise hiss(seedOf(s.name) + 1);
    const double key = m.keyFromA + s.key;
    std::vector<Tone> tones;
    int previous = 4;
    for (int bar = 0; bar < kBars; ++bar) {
        const int root = m.chords[static_cast<std::size_t>(bar)];
        const double t0 = bar * 4 * beat;
        // A pad of the chord, the bass on the beats, the melody on eighths.
        for (const int third : {0, 2, 4}) {
            // Degrees 0, 2 and 4 above the root stack two thirds, a chord that stays in the scale
            // whatever the root. For root 3 in major that is 5, 9 and 12 semitones; the pad lies
            // an octave under the melody.
            tones.push_back({.start = t0,
                             .seconds = 4 * beat,
                             .from = note(key + scaleStep(m.minor, root + third) - 12),
                             .wave = Wave::Sine,
                             .volume = 0.08,
                             .attack = 0.3,
                             .decay = 0.5});
        }
        const int bassHits = m.drums >= 2 ? 8 : 4;
        for (int i = 0; i < bassHits; ++i) {
            const double step = 4 * beat / bassHits;
            tones.push_back({.start = t0 + i * step,
                             .seconds = step * 0.9,
                             .from = note(key + scaleStep(m.minor, root) - 24 + (i % 4 == 2 ? 12 : 0)),
                             .wave = m.bass,
                             .volume = 0.22,
                             .attack = 0.005,
                             .decay = 2});
        }
        for (int i = 0; i < 8; ++i) {
            // About 22 percent of the eighths are left out, since the draw is even over -1 to 1;
            // the first of a bar always sounds.
            if (i > 0 && rng.next() < -0.55) {
                continue; // a rest
            }
            const int move = static_cast<int>(std::lround(rng.uniform(-2.4, 2.4)));
            previous = std::clamp(previous + move, 0, 9);
            if (i % 2 == 0) { // strong eighths keep to the chord
                // Picks one of the three chord degrees from where the melody stands; 70 keeps the
                // dividend positive, so % cannot give a negative step. With root 0 and previous 4:
                // 74 / 2 = 37, 37 % 3 = 1, times 2 is 2, the chord's third.
                const int chordTone = root + (previous - root + 70) / 2 % 3 * 2;
                previous = std::clamp(chordTone, 0, 9);
            }
            const double len = (rng.next() > 0.4 ? 2 : 1) * beat / 2;
            tones.push_back({.start = t0 + i * beat / 2,
                             .seconds = len * 0.95,
                             .from = note(key + scaleStep(m.minor, previous)),
                             .wave = m.lead,
                             .volume = 0.2,
                             .attack = 0.01,
                             .decay = 1.5,
                             .vibrato = m.lead == Wave::Sine ? 0.15 : 0});
        }
        // Drums: a kick, a snare of noise, hats.
        for (int b = 0; b < 4 && m.drums > 0; ++b) {
            // The kick falls on the first and third beat, or on all four when driving; the noise
            // snare takes the second and fourth, and the hats double to eighths from level 2 up.
            const double at = t0 + b * beat;
            if (b % 2 == 0 || m.drums == 3) {
                tones.push_back(
                    {.start = at, .seconds = 0.14, .from = 140, .to = 45, .volume = 0.5, .attack = 0.001, .decay = 3});
            }
            if (b % 2 == 1 && m.drums >= 2) {
                tones.push_back({.start = at,
                                 .seconds = 0.12,
                                 .from = 1,
                                 .wave = Wave::Noise,
                                 .volume = 0.3,
                                 .attack = 0.001,
                                 .decay = 4,
                                 .smooth = 0.5});
            }
            for (int h = 0; h < (m.drums >= 2 ? 2 : 1); ++h) {
                tones.push_back({.start = at + h * beat / 2,
                                 .seconds = 0.03,
                                 .from = 1,
                                 .wave = Wave::Noise,
                                 .volume = 0.08,
                                 .attack = 0.001,
                                 .decay = 5,
                                 .smooth = 0.95});
            }
        }
    }
    for (const auto& t : tones) {
        add(out, rate, t, hiss);
    }
    return out;
}

std::vector<std::int16_t> toSamples(const Buffer& b)
{
    double peak = 1e-9;
    for (const double v : b) {
        peak = std::max(peak, std::abs(v));
    }
    // The loudest sample lands at 80 percent of the 16-bit range, 26214, whatever the tones add up
    // to, so nothing can overflow the cast. The tiny starting peak keeps a silent buffer from
    // dividing by 0.
    const double gain = 0.8 * 32767 / peak;
    std::vector<std::int16_t> out(b.size());
    std::transform(b.begin(), b.end(), out.begin(),
                   [gain](double v) { return static_cast<std::int16_t>(std::lround(v * gain)); });
    return out;
}

bool contains(const std::vector<std::string_view>& list, const std::string& v)
{
    return std::find(list.begin(), list.end(), v) != list.end();
}

std::string joined(const std::vector<std::string_view>& list)
{
    std::string s;
    for (const auto& v : list) {
        s += (s.empty() ? "" : ", ") + std::string(v);
    }
    return s;
}

} // namespace

host::Result<SoundManifest> parseManifest(const nlohmann::json& doc)
{
    if (!doc.is_object() || !doc.contains("sounds") || !doc["sounds"].is_object() || doc["sounds"].empty()) {
        return host::fail("sounds: expected an object of sounds by name");
    }
    SoundManifest m;
    std::map<std::string, std::string> files; // set file -> the name that takes it
    if (doc.contains("rate")) {
        if (!doc["rate"].is_number_integer() || doc["rate"].get<int>() < 8000 || doc["rate"].get<int>() > 48000) {
            return host::fail("rate: expected samples per second from 8000 to 48000");
        }
        m.rate = doc["rate"].get<int>();
    }
    for (const auto& [name, e] : doc["sounds"].items()) {
        const std::string where = "sounds.\"" + name + "\"";
        // The name goes on to soundSetFile for the file to write, so a way up or an absolute path
        // is refused here.
        if (!name.ends_with(".mp3") || name.find("..") != std::string::npos || name.starts_with("/")) {
            return host::fail(where + ": expected a relative name ending in .mp3, as the game names it");
        }
        if (!e.is_object() || !e.contains("kind") || !e["kind"].is_string()) {
            return host::fail(where + ": kind: expected music or one of " + joined(kEffectKinds));
        }
        // Different names can lead to the same file, and the later sound would then overwrite the
        // earlier; emplace keeps the first name for the message.
        if (auto [it, fresh] = files.emplace(host::soundSetFile(name), name); !fresh) {
            return host::fail(where + ": its file " + it->first + " is also the file of " + it->second);
        }
        SoundSpec s;
        s.name = name;
        s.kind = e["kind"].get<std::string>();
        const bool isMusic = s.kind == "music";
        if (!isMusic && !contains(kEffectKinds, s.kind)) {
            return host::fail(where + ": kind: expected music or one of " + joined(kEffectKinds));
        }
        for (const auto& [key, v] : e.items()) {
            // An unknown field is an error instead of being passed over, so a misspelt "tempo" or
            // a pitch on music does not go unnoticed. note may hold any value and is not read
            // here.
            const bool known = key == "kind" || key == "note" ||
                               (isMusic && (key == "mood" || key == "tempo" || key == "key")) ||
                               (!isMusic && (key == "pitch" || key == "length"));
            if (!known) {
                return host::fail(where + ": " + key + ": not a field of " + (isMusic ? "music" : "an effect"));
            }
            // Checked here because value() below throws on a field of another type.
            if (key != "kind" && key != "note" && key != "mood" && !v.is_number()) {
                return host::fail(where + ": " + key + ": expected a number");
            }
        }
        if (isMusic) {
            if (!e.contains("mood") || !e["mood"].is_string() || !contains(kMoods, e["mood"].get<std::string>())) {
                return host::fail(where + ": mood: expected one of " + joined(kMoods));
            }
            s.mood = e["mood"].get<std::string>();
            s.tempo = e.value("tempo", 0.0);
            s.key = e.value("key", 0);
            // 0, given or defaulted, stands for the mood's tempo and skips the range.
            if (s.tempo != 0 && (s.tempo < 40 || s.tempo > 240)) {
                return host::fail(where + ": tempo: expected beats per minute from 40 to 240");
            }
        } else {
            s.pitch = e.value("pitch", 1.0);
            s.length = e.value("length", 1.0);
            if (!(s.pitch > 0.1 && s.pitch < 10) || !(s.length > 0.1 && s.length < 10)) {
                return host::fail(where + ": pitch and length: expected factors from 0.1 to 10");
            }
        }
        m.sounds.push_back(std::move(s));
    }
    return m;
}

std::vector<std::int16_t> render(const SoundSpec& sound, int rate)
{
    if (sound.kind == "music") {
        return toSamples(music(sound, rate));
    }
    Noise rng(seedOf(sound.name));
    auto tones = effectTones(sound.kind, rng);
    double end = 0;
    for (auto& t : tones) {
        // Start and length are stretched together, so the tones keep their places: confirm at
        // length 2 has its second tone at 0.12 s, ending at 0.4 s.
        t.start *= sound.length;
        t.seconds *= sound.length;
        t.from *= t.wave == Wave::Noise ? 1 : sound.pitch;
        t.to *= sound.pitch;
        if (t.wave == Wave::Noise) {
            // Noise has no pitch to shift, so a higher pitch lets more of the high end through
            // instead. Above 1 the filter in add would overshoot.
            t.smooth = std::clamp(t.smooth * sound.pitch, 0.01, 1.0);
        }
        end = std::max(end, t.start + t.seconds);
    }
    // The extra sample keeps the buffer from being empty and makes up for the rounding down.
    Buffer out(static_cast<std::size_t>(end * rate) + 1, 0);
    for (const auto& t : tones) {
        add(out, rate, t, rng);
    }
    return toSamples(out);
}

std::string wavFile(const std::vector<std::int16_t>& samples, int rate)
{
    std::string out;
    // Writes the low bytes of v, lowest first, as WAV wants it on every machine: 16000 in four
    // bytes is 80 3e 00 00.
    auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    };
    const auto data = static_cast<std::uint32_t>(samples.size() * 2);
    out += "RIFF";
    // The size after these first 8 bytes: for 8000 samples data is 16000, this field 16036 and the
    // whole file 16044 bytes.
    put(36 + data, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(static_cast<std::uint32_t>(rate), 4);
    // Bytes per second, then bytes per sample frame and bits per sample; all follow from one
    // channel of 16 bits and must change with it.
    put(static_cast<std::uint32_t>(rate) * 2, 4);
    put(2, 2);
    put(16, 2);
    out += "data";
    put(data, 4);
    for (const std::int16_t s : samples) {
        put(static_cast<std::uint16_t>(s), 2);
    }
    return out;
}

} // namespace soundgen
