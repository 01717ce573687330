#pragma once
// Sound through SDL2_mixer: one streamed music track and short effects on mixer channels, files
// named relative to the resource root. A name with no file there plays the generated sound set's
// sound of that name (host/engine/sound_set.h). A sound in neither is silent (reported once at
// debug level, or as a warning when a file exists but cannot be decoded). Without an audio device
// the engine says so in one line, stays silent and only keeps its volumes.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/backend/sdl/sdl_handles.h"
#include "host/engine/audio.h"

namespace host {

class SdlMixerAudioEngine final : public AudioEngine {
public:
    static constexpr int kChannels = 16;
    static constexpr std::size_t kMaxTracks = 8;
    // The share of the mixer's full volume that effects and music get at volume 1. SDL_mixer adds
    // every channel onto the music and cuts the sum at full scale: the levels leave headroom for
    // the loudest battle moment, many effects at once over the music.
    static constexpr double kEffectsLevel = 0.28;
    static constexpr double kMusicLevel = 0.25;
    // SDL_mixer's volume (0..MIX_MAX_VOLUME) for a volume of the game's at a level.
    static int mixerVolume(double volume, double level);

    explicit SdlMixerAudioEngine(std::filesystem::path resourceRoot, std::filesystem::path soundSet = {});
    ~SdlMixerAudioEngine() override;
    SdlMixerAudioEngine(const SdlMixerAudioEngine&) = delete;
    SdlMixerAudioEngine& operator=(const SdlMixerAudioEngine&) = delete;

    // Whether a device opened; false means every call is silent.
    bool hasDevice() const { return open_; }

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    double backgroundMusicVolume() const override { return musicVolume_; }
    void setBackgroundMusicVolume(double volume) override;

    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    SoundId playEffect(const std::string& file, bool loop = false) override;
    void stopEffect(SoundId id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    double effectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(double volume) override;

private:
    // The file a name stands for (under the resource root, else in the sound set), or nothing
    // (reported once) when neither holds it.
    std::optional<std::filesystem::path> existing(const std::string& file);
    Mix_Music* track(const std::string& file);
    Mix_Chunk* effect(const std::string& file);

    std::filesystem::path root_;
    std::filesystem::path soundSet_;
    bool open_ = false;
    std::map<std::string, SdlMusicHandle> tracks_;
    std::map<std::string, SdlChunkHandle> effects_;
    std::set<std::string> silent_; // names already found missing or undecodable
    std::vector<SoundId> channelOwner_;
    SoundId nextId_ = 1;
    std::string current_;
    bool musicStarted_ = false;
    bool musicPaused_ = false;
    double musicVolume_ = 1.0;
    double effectsVolume_ = 1.0;
};

} // namespace host
