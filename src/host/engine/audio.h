#pragma once
// Sound as the game uses it: one background music track and any number of short effects.
//
// Files are named as the game names them ("music/music_main.mp3"). A file that is missing or
// cannot be decoded plays nothing and is no error: music then is not playing, an effect gets
// kNoSound. Volumes run from 0 (silent) to 1 and are clamped to that. All calls come from the
// main thread.

#include <algorithm>
#include <cmath>
#include <string>

namespace host {

using SoundId = unsigned;
inline constexpr SoundId kNoSound = 0;

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    // --- background music (one track at a time) ----------------------------------------------
    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    // Stops the current track and starts `file` from its beginning.
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    // Pause keeps the place; resume goes on from it. Both do nothing without a track.
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // A track is started and neither paused, stopped nor over.
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual double backgroundMusicVolume() const = 0;
    virtual void setBackgroundMusicVolume(double volume) = 0;

    // --- effects ---------------------------------------------------------------------------
    // Loads an effect ahead so that its first play does not stall a frame.
    virtual void preloadEffect(const std::string& file) = 0;
    // Drops a loaded effect; stops the instances of it that still play.
    virtual void unloadEffect(const std::string& file) = 0;
    // Starts an effect and gives its id, or kNoSound when the file is missing.
    virtual SoundId playEffect(const std::string& file, bool loop = false) = 0;
    // Unknown or finished ids are ignored.
    virtual void stopEffect(SoundId id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual double effectsVolume() const = 0;
    virtual void setEffectsVolume(double volume) = 0;
};

// The volume an engine keeps: within 0..1, NaN counts as 0.
inline double clampVolume(double volume)
{
    return std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
}

} // namespace host
