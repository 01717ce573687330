/*
 * Opens the audio device once, at construction, and turns file names into decoded music and chunks
 * that later calls reuse from two maps. Play and preload calls go through track() or effect(): map
 * first, then existing() for a path, then decoding. A name that fails goes into silent_, which
 * music and effects share, and is not tried again. Music state is one current track with started
 * and paused flags, while effects are known by ids that channelOwner_ ties to mixer channels.
 */
#include "host/backend/sdl/sdl_mixer_audio.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>

#include <unistd.h>

#include "host/engine/sound_set.h"
#include "host/util/quiet_stream.h"

namespace host {

SdlMixerAudioEngine::SdlMixerAudioEngine(std::filesystem::path resourceRoot, std::filesystem::path soundSet)
    : root_(std::move(resourceRoot)), soundSet_(std::move(soundSet))
{
    bool opened = false;
    {
        // The audio libraries print their own complaints while SDL probes for a device; the one
        // line below says what matters.
        const QuietStream quiet(STDERR_FILENO);
        opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    // Returning here leaves open_ false and channelOwner_ empty, so later loops over the channels
    // do nothing.
    if (!opened) {
        spdlog::info("sound is off: no audio device ({})", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    {
        const QuietStream quiet(STDERR_FILENO);
        opened = Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    }
    // The destructor returns early while open_ is false, so what was started above has to be
    // undone here.
    if (!opened) {
        spdlog::info("sound is off: no audio device ({})", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    // The mixer answers with the number of channels it really has; sizing the table by that keeps
    // channel numbers and indices in step.
    const int channels = Mix_AllocateChannels(kChannels);
    channelOwner_.assign(static_cast<std::size_t>(std::max(channels, 0)), kNoSound);
    Mix_VolumeMusic(mixerVolume(musicVolume_, kMusicLevel));
    Mix_Volume(-1, mixerVolume(effectsVolume_, kEffectsLevel));
}

// Rounds rather than truncates: with MIX_MAX_VOLUME at 128, effects at volume 1 get 0.28 * 128 =
// 35.84, so 36, and music gets 32.
int SdlMixerAudioEngine::mixerVolume(double volume, double level)
{
    return static_cast<int>(std::lround(clampVolume(volume) * level * MIX_MAX_VOLUME));
}

SdlMixerAudioEngine::~SdlMixerAudioEngine()
{
    if (!open_) {
        return;
    }
    // Playback stops first, then both maps are emptied while the mixer is still open. Left to the
    // member destructors, the chunks and tracks would be freed after Mix_CloseAudio().
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    effects_.clear();
    tracks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<std::filesystem::path> SdlMixerAudioEngine::existing(const std::string& file)
{
    if (file.empty() || silent_.contains(file)) {
        return std::nullopt;
    }
    const std::filesystem::path p(file);
    const std::filesystem::path full = p.is_absolute() || root_.empty() ? p : root_ / p;
    std::error_code ec;
    // The error_code overload makes an unreadable path count as absent instead of throwing.
    if (std::filesystem::is_regular_file(full, ec)) {
        return full;
    }
    if (!soundSet_.empty()) {
        if (auto generated = soundSet_ / soundSetFile(file); std::filesystem::is_regular_file(generated, ec)) {
            return generated;
        }
    }
    spdlog::debug("sound {} is missing; it stays silent", file);
    // Nothing removes names from silent_, so a file that appears later stays unheard for this
    // engine's lifetime.
    silent_.insert(file);
    return std::nullopt;
}

// The map keeps ownership; the returned pointer holds until a later track() call evicts the entry.
Mix_Music* SdlMixerAudioEngine::track(const std::string& file)
{
    if (!open_) {
        return nullptr;
    }
    if (auto it = tracks_.find(file); it != tracks_.end()) {
        return it->second.get();
    }
    const auto full = existing(file);
    if (!full) {
        return nullptr;
    }
    SdlMusicHandle loaded(Mix_LoadMUS(full->c_str()));
    if (!loaded) {
        spdlog::warn("music {} cannot be decoded ({}); it stays silent", file, Mix_GetError());
        silent_.insert(file);
        return nullptr;
    }
    // Few tracks are kept; an old one that is not playing makes room.
    for (auto it = tracks_.begin(); tracks_.size() >= kMaxTracks && it != tracks_.end();) {
        // Entries go in the map's name order, sparing current_ because the mixer is still reading
        // it. With 8 held and the first one playing, the second is erased, the size drops to 7 and
        // the loop ends, leaving room for the new track.
        it = it->first == current_ ? std::next(it) : tracks_.erase(it);
    }
    return tracks_.emplace(file, std::move(loaded)).first->second.get();
}

// Unlike tracks, chunks have no cap: each stays until unloadEffect() or the destructor.
Mix_Chunk* SdlMixerAudioEngine::effect(const std::string& file)
{
    if (!open_) {
        return nullptr;
    }
    if (auto it = effects_.find(file); it != effects_.end()) {
        return it->second.get();
    }
    const auto full = existing(file);
    if (!full) {
        return nullptr;
    }
    // The file is opened and closed here: SDL_mixer 2.6 leaks its own handle on an undecodable file.
    SDL_RWops* rw = SDL_RWFromFile(full->c_str(), "rb");
    // The 0 tells the mixer not to close rw, so the close below is the only one. The chunk is
    // fully decoded by then and no longer needs the file.
    SdlChunkHandle loaded(rw != nullptr ? Mix_LoadWAV_RW(rw, 0) : nullptr);
    if (rw != nullptr) {
        SDL_RWclose(rw);
    }
    if (!loaded) {
        spdlog::warn("sound {} cannot be decoded ({}); it stays silent", file, Mix_GetError());
        silent_.insert(file);
        return nullptr;
    }
    return effects_.emplace(file, std::move(loaded)).first->second.get();
}

void SdlMixerAudioEngine::preloadBackgroundMusic(const std::string& file)
{
    track(file);
}

void SdlMixerAudioEngine::playBackgroundMusic(const std::string& file, bool loop)
{
    // Stopping first clears current_, so the old track may be evicted by the load, and a failed
    // load leaves no music marked as started.
    stopBackgroundMusic();
    Mix_Music* music = track(file);
    if (music == nullptr) {
        return;
    }
    // Mix_PlayMusic counts plays, so 1 means once and -1 means without end.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        spdlog::warn("music {} cannot be played ({})", file, Mix_GetError());
        return;
    }
    current_ = file;
    musicStarted_ = true;
}

void SdlMixerAudioEngine::stopBackgroundMusic()
{
    if (open_ && musicStarted_) {
        Mix_HaltMusic();
    }
    musicStarted_ = false;
    musicPaused_ = false;
    current_.clear();
}

void SdlMixerAudioEngine::pauseBackgroundMusic()
{
    if (open_ && musicStarted_) {
        Mix_PauseMusic();
        musicPaused_ = true;
    }
}

void SdlMixerAudioEngine::resumeBackgroundMusic()
{
    if (open_ && musicStarted_ && musicPaused_) {
        Mix_ResumeMusic();
        musicPaused_ = false;
    }
}

bool SdlMixerAudioEngine::isBackgroundMusicPlaying() const
{
    // musicStarted_ stays true after a track ends by itself, so the mixer is asked too. It reports
    // paused music as playing, hence the separate flag.
    return open_ && musicStarted_ && !musicPaused_ && Mix_PlayingMusic() != 0;
}

void SdlMixerAudioEngine::setBackgroundMusicVolume(double volume)
{
    musicVolume_ = clampVolume(volume);
    if (open_) {
        Mix_VolumeMusic(mixerVolume(musicVolume_, kMusicLevel));
    }
}

void SdlMixerAudioEngine::preloadEffect(const std::string& file)
{
    effect(file);
}

void SdlMixerAudioEngine::unloadEffect(const std::string& file)
{
    auto it = effects_.find(file);
    if (it == effects_.end()) {
        return;
    }
    for (std::size_t ch = 0; ch < channelOwner_.size(); ++ch) {
        const int c = static_cast<int>(ch);
        // Mix_GetChunk still gives a channel's last chunk after it has ended, so the channel must
        // also be playing to count as a user of this one.
        if (Mix_Playing(c) != 0 && Mix_GetChunk(c) == it->second.get()) {
            Mix_HaltChannel(c);
            channelOwner_[ch] = kNoSound;
        }
    }
    effects_.erase(it);
}

SoundId SdlMixerAudioEngine::playEffect(const std::string& file, bool loop)
{
    Mix_Chunk* chunk = effect(file);
    if (chunk == nullptr) {
        return kNoSound;
    }
    // Here the count is of extra repeats, so 0 plays once, unlike Mix_PlayMusic. Channel -1 asks
    // for the first free one.
    const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || static_cast<std::size_t>(ch) >= channelOwner_.size()) {
        return kNoSound; // every channel is busy
    }
    Mix_Volume(ch, mixerVolume(effectsVolume_, kEffectsLevel));
    const SoundId id = nextId_;
    // Restarts at 1 after the largest id instead of overflowing.
    nextId_ = nextId_ == std::numeric_limits<SoundId>::max() ? 1 : nextId_ + 1;
    // Overwriting the owner retires the id of the sound that used this channel before. If id 5
    // ended here and id 9 takes over, stopEffect(5) finds no match and leaves 9 playing.
    channelOwner_[static_cast<std::size_t>(ch)] = id;
    return id;
}

void SdlMixerAudioEngine::stopEffect(SoundId id)
{
    // kNoSound marks channels without an owner, so searching for it would match all of those.
    if (id == kNoSound) {
        return;
    }
    for (std::size_t ch = 0; ch < channelOwner_.size(); ++ch) {
        if (channelOwner_[ch] == id) {
            channelOwner_[ch] = kNoSound;
            if (Mix_Playing(static_cast<int>(ch)) != 0) {
                Mix_HaltChannel(static_cast<int>(ch));
            }
        }
    }
}

void SdlMixerAudioEngine::stopAllEffects()
{
    if (open_) {
        Mix_HaltChannel(-1);
    }
    std::fill(channelOwner_.begin(), channelOwner_.end(), kNoSound);
}

void SdlMixerAudioEngine::pauseAllEffects()
{
    if (open_) {
        // Paused channels still count as busy, and an effect started after this call plays at
        // once.
        Mix_Pause(-1);
    }
}

void SdlMixerAudioEngine::resumeAllEffects()
{
    if (open_) {
        Mix_Resume(-1);
    }
}

void SdlMixerAudioEngine::setEffectsVolume(double volume)
{
    effectsVolume_ = clampVolume(volume);
    if (open_) {
        Mix_Volume(-1, mixerVolume(effectsVolume_, kEffectsLevel));
    }
}

} // namespace host
