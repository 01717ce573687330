// The sounds of a whole automatic battle, mixed the way SDL_mixer mixes them on a device: the music
// written first at its volume, then every playing channel added at the effects' volume
// (src * volume / MIX_MAX_VOLUME), each addition cut at full scale, at most the engine's channel
// count at once. No sample of the battle, its busiest second included, may be cut.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/win01b_data.h"
#include "host/backend/sdl/sdl_mixer_audio.h"
#include "host/engine/sound_set.h"
#include "solo_battle_run.h"

namespace combat::test {
namespace {

// One sound request of the run, in the order the hooks received it; that keeps each list sorted by
// time, which the mixing relies on.
struct Played {
    double at = 0; // seconds of the battle's frames
    std::string file;
};

// A rate of 0 with no samples marks a sound that failed to load.
struct Wav {
    std::vector<std::int16_t> samples; // mono
    int rate = 0;
};

// The generated set's sound for a name the game plays (mono 16-bit WAV data).
const Wav& soundFor(const std::string& name)
{
    // Keyed by the set's file name, so names that map to one file share an entry. Map nodes do not
    // move, so a returned reference stays valid while later sounds load.
    static std::map<std::string, Wav> loaded;
    auto [it, fresh] = loaded.try_emplace(host::soundSetFile(name));
    // The entry exists before the load is tried, so a missing file fails the test once and later
    // calls return the same empty sound.
    if (fresh) {
        const auto file = std::filesystem::path(BALL_SOUNDS_DIR) / it->first;
        SDL_AudioSpec spec{};
        Uint8* data = nullptr;
        Uint32 bytes = 0;
        if (SDL_LoadWAV(file.c_str(), &spec, &data, &bytes) != nullptr) {
            EXPECT_EQ(spec.format, AUDIO_S16LSB) << file;
            EXPECT_EQ(spec.channels, 1) << file;
            it->second.rate = spec.freq;
            // Two bytes a sample. The samples are copied out because SDL owns the buffer until
            // SDL_FreeWAV.
            it->second.samples.resize(bytes / 2);
            std::memcpy(it->second.samples.data(), data, it->second.samples.size() * 2);
            SDL_FreeWAV(data);
        } else {
            ADD_FAILURE() << name << " has no sound in the set: " << file;
        }
    }
    return it->second;
}

struct Mix {
    std::vector<int> cutPerSecond; // samples cut at full scale, by second of the battle
    std::vector<int> effectsPerSecond;
    int rate = 0;
};

Mix mixBattle(const std::vector<Played>& effects, const std::vector<Played>& music, double seconds)
{
    Mix mix;
    // The first effect's rate serves for the whole mix; nothing is resampled, so all the sounds
    // need to share it.
    mix.rate = effects.empty() ? 22050 : soundFor(effects.front().file).rate;
    const auto length = static_cast<std::size_t>(seconds * mix.rate) + 1;
    std::vector<int> stream(length, 0);
    std::vector<bool> cut(length, false);
    auto add = [&](std::size_t at, std::int16_t sample, int volume) {
        // With MIX_MAX_VOLUME at 128, a sample of 20000 at volume 64 adds 10000; onto 30000 that
        // makes 40000, kept as 32767 and marked cut. The kept value is what later sounds add to,
        // so the order of the additions matters, and the mark stays even if a later sound pulls
        // the level back down.
        const int sum = stream[at] + sample * volume / MIX_MAX_VOLUME;
        const int kept = std::clamp(sum, -32768, 32767);
        cut[at] = cut[at] || kept != sum;
        stream[at] = kept;
    };

    const int musicVolume = host::SdlMixerAudioEngine::mixerVolume(1.0, host::SdlMixerAudioEngine::kMusicLevel);
    for (std::size_t m = 0; m < music.size(); ++m) {
        const Wav& track = soundFor(music[m].file);
        const auto from = static_cast<std::size_t>(music[m].at * mix.rate);
        // A track plays until the next one starts, the last one to the end of the stream, so two
        // tracks never overlap.
        const std::size_t to = m + 1 < music.size() ? static_cast<std::size_t>(music[m + 1].at * mix.rate) : length;
        for (std::size_t i = from; i < to && i < length && !track.samples.empty(); ++i) {
            add(i, track.samples[(i - from) % track.samples.size()], musicVolume); // the battle loops it
        }
    }

    const int effectsVolume = host::SdlMixerAudioEngine::mixerVolume(1.0, host::SdlMixerAudioEngine::kEffectsLevel);
    std::vector<std::size_t> channelEnds; // where each playing channel's sound ends
    mix.effectsPerSecond.assign(static_cast<std::size_t>(seconds) + 1, 0);
    for (const Played& e : effects) {
        const Wav& w = soundFor(e.file);
        const auto from = static_cast<std::size_t>(e.at * mix.rate);
        // Frees the channels whose sound has ended by this start; an end equal to the start counts
        // as free. This works only because the effects come in time order.
        std::erase_if(channelEnds, [from](std::size_t end) { return end <= from; });
        if (channelEnds.size() >= static_cast<std::size_t>(host::SdlMixerAudioEngine::kChannels)) {
            continue; // no free channel: the mixer does not play it
        }
        channelEnds.push_back(from + w.samples.size());
        // Counted after the channel check, so only effects that are really mixed make a second
        // busy.
        ++mix.effectsPerSecond[static_cast<std::size_t>(e.at)];
        for (std::size_t i = 0; i < w.samples.size() && from + i < length; ++i) {
            add(from + i, w.samples[i], effectsVolume);
        }
    }

    mix.cutPerSecond.assign(length / static_cast<std::size_t>(mix.rate) + 1, 0);
    for (std::size_t i = 0; i < length; ++i) {
        // Each marked sample adds one, however many additions cut it.
        mix.cutPerSecond[i / static_cast<std::size_t>(mix.rate)] += cut[i];
    }
    return mix;
}

TEST(BattleSoundMix, NoSampleOfAWholeBattleIsCutAtFullScale)
{
    for (const int speedUp : {2, 6}) {
        SCOPED_TRACE("speed-up level " + std::to_string(speedUp));
        SoloBattleRun run(20260, speedUp);
        // The hooks capture this by reference and it advances after each frame, so a sound carries
        // the time at which its frame began.
        double now = 0;
        std::vector<Played> effects, music;
        const data::MusicTable table = data::MusicTable::boot();
        CombatHooks& hooks = run.context().hooks;
        hooks.playEffect = [&](const std::string& file) { effects.push_back({now, file}); };
        hooks.playTableSound = [&](const std::string& group, int index) {
            if (auto path = table.path(group, static_cast<std::size_t>(index))) {
                effects.push_back({now, *path});
            }
        };
        hooks.playMusic = [&](const std::string& file) { music.push_back({now, file}); };
        hooks.playTableMusic = [&](const std::string& group, int index) {
            if (auto path = table.path(group, static_cast<std::size_t>(index))) {
                music.push_back({now, *path});
            }
        };
        // The hooks are in place before this call, so sounds played during the start are recorded
        // too, at time 0.
        ASSERT_TRUE(run.begin());
        // At most ten minutes of battle at 60 frames a second, so a battle that never ends fails
        // below instead of hanging.
        for (int f = 0; f < 60 * 60 * 10 && !run.over(); ++f) {
            run.frame(1.0 / 60);
            now += 1.0 / 60;
        }
        ASSERT_TRUE(run.over());
        // A nearly silent run would pass the clipping checks without testing anything.
        ASSERT_GT(effects.size(), 50u);

        // Five extra seconds let the last effects ring out inside the stream.
        const Mix mix = mixBattle(effects, music, now + 5);
        const auto busiest = static_cast<std::size_t>(
            std::max_element(mix.effectsPerSecond.begin(), mix.effectsPerSecond.end()) - mix.effectsPerSecond.begin());
        EXPECT_GE(mix.effectsPerSecond[busiest], 4) << "no second plays several effects at once";
        EXPECT_EQ(mix.cutPerSecond[busiest], 0)
            << "the busiest second (" << busiest << " s, " << mix.effectsPerSecond[busiest] << " effects) clips";
        const auto worst = std::max_element(mix.cutPerSecond.begin(), mix.cutPerSecond.end());
        EXPECT_EQ(*worst, 0) << "second " << (worst - mix.cutPerSecond.begin()) << " of the battle clips";
    }
}

} // namespace
} // namespace combat::test
