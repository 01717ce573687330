#pragma once
// A silent AudioEngine that records every call and keeps the state a real one would have: for
// headless runs and tests. Sounds never end by themselves; finishBackgroundMusic() and
// finishEffect() stand in for a sound reaching its end.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "host/engine/audio.h"

namespace host {

struct AudioCall {
    std::string op;        // the method called: "playEffect", "setEffectsVolume"...
    std::string file;      // the file named, if any
    bool loop = false;     // the play calls' loop flag
    double volume = 0.0;   // the volume calls' value as given
    SoundId id = kNoSound; // the effect id given to or returned by the call
};

// One line for transcripts: `playEffect music/ready.mp3 loop id=3`.
std::string describe(const AudioCall& call);

class RecordingAudioEngine final : public AudioEngine {
public:
    using FileExists = std::function<bool(const std::string& file)>;

    // `exists` tells which files can play; by default every non-empty name can.
    explicit RecordingAudioEngine(FileExists exists = {});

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

    // --- what a test reads ---------------------------------------------------------------
    struct Effect {
        SoundId id = kNoSound;
        std::string file;
        bool loop = false;
        bool paused = false;
    };
    // The current track: empty when none (never started, stopped, over, or its file missing).
    const std::string& musicFile() const { return musicFile_; }
    bool musicLoop() const { return musicLoop_; }
    bool musicPaused() const { return musicPaused_; }
    // Effects started and not yet stopped or over, oldest first.
    const std::vector<Effect>& effects() const { return effects_; }
    bool isEffectPlaying(SoundId id) const;
    bool isMusicPreloaded(const std::string& file) const { return preloadedMusic_.count(file) != 0; }
    bool isEffectPreloaded(const std::string& file) const { return preloadedEffects_.count(file) != 0; }

    const std::vector<AudioCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // describe() of every call, in order.
    std::vector<std::string> transcript() const;

    // The track ends (a looping one never does: nothing happens then).
    void finishBackgroundMusic();
    // A non-looping effect ends.
    void finishEffect(SoundId id);

private:
    bool canPlay(const std::string& file) const;
    void record(AudioCall call) { calls_.push_back(std::move(call)); }

    FileExists exists_;
    std::string musicFile_;
    bool musicLoop_ = false;
    bool musicPaused_ = false;
    double musicVolume_ = 1.0;
    double effectsVolume_ = 1.0;
    std::vector<Effect> effects_;
    SoundId nextId_ = 1;
    std::set<std::string> preloadedMusic_;
    std::set<std::string> preloadedEffects_;
    std::vector<AudioCall> calls_;
};

} // namespace host
