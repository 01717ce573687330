/*
 * Drives RecordingAudioEngine through music, effect, preload and volume calls and checks both the
 * state it reports and the log it keeps. The engine simulates one music track and a list of
 * effects, and time doesn't pass by itself: a sound ends when the test calls finishBackgroundMusic
 * or finishEffect. Each test makes its own engine, so logs and sound ids start afresh.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/audio_recording.h"

namespace host {
namespace {

// Walks the one music track through stopped, playing, paused and stopped again. Pausing with
// nothing playing must not leave a paused state behind that a later resume could wake.
TEST(AudioRecording, BackgroundMusicStates)
{
    RecordingAudioEngine audio;
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic(); // nothing to pause
    EXPECT_FALSE(audio.musicPaused());

    audio.playBackgroundMusic("music/music_main.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.musicFile(), "music/music_main.mp3");
    EXPECT_TRUE(audio.musicLoop());

    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.musicPaused());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    audio.finishBackgroundMusic(); // a looping track never ends
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    audio.playBackgroundMusic("music/music_win.mp3", false); // replaces the track
    EXPECT_EQ(audio.musicFile(), "music/music_win.mp3");
    // This track was started without looping, so finishing it ends it and clears the file name;
    // the looping one above ignored the same call.
    audio.finishBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.musicFile(), "");

    audio.playBackgroundMusic("music/music_main.mp3", true);
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic(); // nothing to resume
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST(AudioRecording, MissingFilesAreSilent)
{
    // The predicate stands in for the file check: it answers false for one name, and the engine
    // treats that name as a missing file.
    RecordingAudioEngine audio([](const std::string& f) { return f != "music/missing.mp3"; });
    audio.playBackgroundMusic("music/music_main.mp3", true);
    audio.playBackgroundMusic("music/missing.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()); // the old track stopped, the new never started
    audio.playBackgroundMusic("", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    EXPECT_EQ(audio.playEffect("music/missing.mp3"), kNoSound);
    EXPECT_EQ(audio.playEffect(""), kNoSound);
    EXPECT_TRUE(audio.effects().empty());
    audio.stopEffect(kNoSound);
    audio.preloadEffect("music/missing.mp3");
    EXPECT_FALSE(audio.isEffectPreloaded("music/missing.mp3"));
    // Three music calls, two effect plays, one stop and one preload make seven; the queries in
    // between are not logged.
    EXPECT_EQ(audio.calls().size(), 7u); // every call is recorded all the same
}

TEST(AudioRecording, EffectsHaveIdsAndStopSingleOrAll)
{
    RecordingAudioEngine audio;
    const SoundId ready = audio.playEffect("music/ready.mp3");
    const SoundId fury = audio.playEffect("music/skill_fury_full.mp3", true);
    EXPECT_NE(ready, kNoSound);
    EXPECT_NE(ready, fury);
    EXPECT_TRUE(audio.isEffectPlaying(ready));
    ASSERT_EQ(audio.effects().size(), 2u);
    EXPECT_TRUE(audio.effects()[1].loop);

    // A paused effect counts as not playing but keeps its id, so the resume brings it back under
    // the same one.
    audio.pauseAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(fury));
    audio.resumeAllEffects();
    EXPECT_TRUE(audio.isEffectPlaying(fury));

    audio.finishEffect(fury); // looping: goes on
    audio.finishEffect(ready);
    EXPECT_FALSE(audio.isEffectPlaying(ready));
    EXPECT_TRUE(audio.isEffectPlaying(fury));
    audio.stopEffect(ready); // already over: ignored
    audio.stopEffect(fury);
    EXPECT_TRUE(audio.effects().empty());

    audio.playEffect("a.mp3");
    audio.playEffect("b.mp3", true);
    audio.stopAllEffects();
    EXPECT_TRUE(audio.effects().empty());
}

TEST(AudioRecording, PreloadAndUnload)
{
    RecordingAudioEngine audio;
    audio.preloadBackgroundMusic("music/music_map_1.mp3");
    audio.preloadEffect("music/ready.mp3");
    audio.preloadEffect("music/boss_enter.mp3");
    EXPECT_TRUE(audio.isMusicPreloaded("music/music_map_1.mp3"));
    EXPECT_TRUE(audio.isEffectPreloaded("music/ready.mp3"));
    // Looping, so that it can't simply run out: unloading a file also stops the sound played from
    // it, and leaves other files preloaded.
    const SoundId id = audio.playEffect("music/ready.mp3", true);
    audio.unloadEffect("music/ready.mp3");
    EXPECT_FALSE(audio.isEffectPreloaded("music/ready.mp3"));
    EXPECT_FALSE(audio.isEffectPlaying(id));
    EXPECT_TRUE(audio.isEffectPreloaded("music/boss_enter.mp3"));
}

TEST(AudioRecording, VolumesAreClamped)
{
    struct Case {
        double given, kept;
    };
    // Values outside 0 to 1 go to the nearer bound, 1.5 to 1 and -2 to 0. NaN fails every ordered
    // comparison, so a plain clamp could pass it through; here it has to become 0.
    for (const Case c : {Case{0.9, 0.9}, Case{0, 0}, Case{1, 1}, Case{1.5, 1}, Case{-2, 0}, Case{std::nan(""), 0}}) {
        RecordingAudioEngine audio;
        audio.setBackgroundMusicVolume(c.given);
        audio.setEffectsVolume(c.given);
        EXPECT_DOUBLE_EQ(audio.backgroundMusicVolume(), c.kept) << c.given;
        EXPECT_DOUBLE_EQ(audio.effectsVolume(), c.kept) << c.given;
    }
    RecordingAudioEngine audio;
    EXPECT_DOUBLE_EQ(audio.backgroundMusicVolume(), 1);
    EXPECT_DOUBLE_EQ(audio.effectsVolume(), 1);
}

TEST(AudioRecording, TranscriptOfADefeat)
{
    // Defeat: pause the music, stop all effects, play the defeat sound as an effect.
    RecordingAudioEngine audio;
    audio.playBackgroundMusic("music/music_fight.mp3", true);
    audio.playEffect("music/hit_final.mp3");
    audio.pauseBackgroundMusic();
    audio.stopAllEffects();
    audio.playEffect("music/music_fail.mp3");
    audio.setEffectsVolume(0);
    // Ids count up from 1 and are not reused: the defeat sound gets 2 although stopAllEffects has
    // already ended 1. Looping shows as a trailing word.
    EXPECT_EQ(audio.transcript(), (std::vector<std::string>{
                                      "playBackgroundMusic music/music_fight.mp3 loop",
                                      "playEffect music/hit_final.mp3 id=1",
                                      "pauseBackgroundMusic",
                                      "stopAllEffects",
                                      "playEffect music/music_fail.mp3 id=2",
                                      "setEffectsVolume 0",
                                  }));
    audio.clearCalls();
    EXPECT_TRUE(audio.calls().empty());
    EXPECT_EQ(audio.musicFile(), "music/music_fight.mp3"); // state is kept
}

} // namespace
} // namespace host
