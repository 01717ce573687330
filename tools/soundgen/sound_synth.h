#pragma once
// The game's sounds, synthesised from res/sounds/manifest.json (docs/sounds.md): short effects
// from tones, sweeps, noise and envelopes, and music as short loops of a few instruments per
// mood. Everything is deterministic: the same manifest gives the same bytes on every machine.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "host/util/result.h"

namespace soundgen {

// The effect kinds and the music moods a manifest entry may name.
extern const std::vector<std::string_view> kEffectKinds;
extern const std::vector<std::string_view> kMoods;

struct SoundSpec {
    std::string name;  // as the game names it, "boss_enter.mp3"
    std::string kind;  // an effect kind or "music"
    double pitch = 1;  // effects: frequencies scaled by this
    double length = 1; // effects: durations scaled by this
    std::string mood;  // music only
    double tempo = 0;  // music: beats per minute, 0 for the mood's own
    int key = 0;       // music: semitones above the mood's key
};

struct SoundManifest {
    int rate = 22050;
    std::vector<SoundSpec> sounds;
};

// A manifest's mistakes name the entry and the field.
host::Result<SoundManifest> parseManifest(const nlohmann::json& doc);

// Mono samples at `rate`, peaking below full scale.
std::vector<std::int16_t> render(const SoundSpec& sound, int rate);

// A RIFF/WAVE file of 16-bit mono samples.
std::string wavFile(const std::vector<std::int16_t>& samples, int rate);

} // namespace soundgen
