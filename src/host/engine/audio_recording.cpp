/*
 * Simulates playback by bookkeeping alone: each command is appended to calls_, then the music
 * fields or the effects list change as a playing engine's would. canPlay() decides whether a play
 * or preload takes hold, so commands with a missing file are still logged but start nothing. The
 * finish methods change the same state without logging, which leaves the transcript with only what
 * the engine's user asked for.
 */
#include "host/engine/audio_recording.h"

#include <algorithm>
#include <sstream>

namespace host {

std::string describe(const AudioCall& call)
{
    std::ostringstream out;
    out << call.op;
    if (!call.file.empty()) {
        out << ' ' << call.file;
    }
    if (call.loop) {
        out << " loop";
    }
    // Chosen by op and not by value, since 0 is both the default and a real volume: muting effects
    // prints `setEffectsVolume 0`.
    if (call.op == "setBackgroundMusicVolume" || call.op == "setEffectsVolume") {
        out << ' ' << call.volume;
    }
    if (call.id != kNoSound) {
        out << " id=" << call.id;
    }
    return out.str();
}

RecordingAudioEngine::RecordingAudioEngine(FileExists exists) : exists_(std::move(exists)) {}

// An empty exists_ is tested before the call, because calling an empty std::function throws.
bool RecordingAudioEngine::canPlay(const std::string& file) const
{
    return !file.empty() && (!exists_ || exists_(file));
}

void RecordingAudioEngine::preloadBackgroundMusic(const std::string& file)
{
    record({"preloadBackgroundMusic", file});
    if (canPlay(file)) {
        preloadedMusic_.insert(file);
    }
}

void RecordingAudioEngine::playBackgroundMusic(const std::string& file, bool loop)
{
    record({"playBackgroundMusic", file, loop});
    // Cleared before the file check, so a new track never inherits the pause of the one it
    // replaces.
    musicPaused_ = false;
    if (!canPlay(file)) {
        musicFile_.clear(); // the old track stopped, the new one never started
        musicLoop_ = false;
        return;
    }
    musicFile_ = file;
    musicLoop_ = loop;
}

void RecordingAudioEngine::stopBackgroundMusic()
{
    record({"stopBackgroundMusic"});
    musicFile_.clear();
    musicLoop_ = musicPaused_ = false;
}

void RecordingAudioEngine::pauseBackgroundMusic()
{
    record({"pauseBackgroundMusic"});
    if (!musicFile_.empty()) {
        musicPaused_ = true;
    }
}

void RecordingAudioEngine::resumeBackgroundMusic()
{
    record({"resumeBackgroundMusic"});
    musicPaused_ = false;
}

bool RecordingAudioEngine::isBackgroundMusicPlaying() const
{
    return !musicFile_.empty() && !musicPaused_;
}

void RecordingAudioEngine::setBackgroundMusicVolume(double volume)
{
    // The log keeps the raw value and the state the clamped one: 1.5 is recorded as 1.5 but
    // musicVolume_ becomes 1.
    record({"setBackgroundMusicVolume", {}, false, volume});
    musicVolume_ = clampVolume(volume);
}

void RecordingAudioEngine::preloadEffect(const std::string& file)
{
    record({"preloadEffect", file});
    if (canPlay(file)) {
        preloadedEffects_.insert(file);
    }
}

void RecordingAudioEngine::unloadEffect(const std::string& file)
{
    record({"unloadEffect", file});
    preloadedEffects_.erase(file);
    // Looping and paused instances go as well, since only the file name is compared.
    std::erase_if(effects_, [&](const Effect& e) { return e.file == file; });
}

SoundId RecordingAudioEngine::playEffect(const std::string& file, bool loop)
{
    // A failed play is logged without an id and uses none up, so after ids 1 and 2 the next
    // success still gets 3.
    if (!canPlay(file)) {
        record({"playEffect", file, loop});
        return kNoSound;
    }
    const SoundId id = nextId_++;
    record({"playEffect", file, loop, 0.0, id});
    effects_.push_back(Effect{id, file, loop, false});
    return id;
}

void RecordingAudioEngine::stopEffect(SoundId id)
{
    record({"stopEffect", {}, false, 0.0, id});
    std::erase_if(effects_, [&](const Effect& e) { return e.id == id; });
}

void RecordingAudioEngine::stopAllEffects()
{
    record({"stopAllEffects"});
    effects_.clear();
}

void RecordingAudioEngine::pauseAllEffects()
{
    record({"pauseAllEffects"});
    // Only effects already started are marked; one played afterwards starts unpaused.
    for (auto& e : effects_) {
        e.paused = true;
    }
}

void RecordingAudioEngine::resumeAllEffects()
{
    record({"resumeAllEffects"});
    for (auto& e : effects_) {
        e.paused = false;
    }
}

void RecordingAudioEngine::setEffectsVolume(double volume)
{
    record({"setEffectsVolume", {}, false, volume});
    effectsVolume_ = clampVolume(volume);
}

bool RecordingAudioEngine::isEffectPlaying(SoundId id) const
{
    return std::any_of(effects_.begin(), effects_.end(), [&](const Effect& e) { return e.id == id && !e.paused; });
}

std::vector<std::string> RecordingAudioEngine::transcript() const
{
    std::vector<std::string> lines;
    lines.reserve(calls_.size());
    for (const auto& c : calls_) {
        lines.push_back(describe(c));
    }
    return lines;
}

void RecordingAudioEngine::finishBackgroundMusic()
{
    // A paused track can end here too; its pause flag goes with it.
    if (!musicLoop_) {
        musicFile_.clear();
        musicPaused_ = false;
    }
}

void RecordingAudioEngine::finishEffect(SoundId id)
{
    std::erase_if(effects_, [&](const Effect& e) { return e.id == id && !e.loop; });
}

} // namespace host
