// Sound through SDL2_mixer on the dummy audio driver, and silence without any device.

#include <cstdint>
#include <fstream>
#include <string>

#include "host/backend/sdl/sdl_mixer_audio.h"
#include "sdl_test_support.h"

namespace {

// A second of a quiet square wave as a 16-bit mono WAV file.
void writeWav(const std::filesystem::path& file)
{
    // One second at this rate is 22050 samples of two bytes, so the body grows to 44100 bytes.
    const std::uint32_t rate = 22050, samples = rate;
    std::string body;
    for (std::uint32_t i = 0; i < samples; ++i) {
        // The sign flips every 50 samples, so a full wave takes 100 samples, about 220 Hz. The
        // height of 2000 is small against the 32767 a 16-bit sample can reach.
        const std::int16_t v = (i / 50) % 2 == 0 ? 2000 : -2000;
        // WAV samples are stored low byte first: -2000 is 0xF830 in 16 bits, so 0x30 is pushed and
        // then 0xF8.
        body.push_back(static_cast<char>(v & 0xff));
        body.push_back(static_cast<char>((v >> 8) & 0xff));
    }
    // The braces build the string from a list of characters, so zero bytes stay in it. Shifting
    // gives little-endian order whatever the machine's own order is.
    auto u32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    auto u16 = [](std::uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's head make 36, and with the body 44136. The rate times 2 is the bytes a
    // second of mono 16-bit sound.
    std::string wav = "RIFF" + u32(36 + static_cast<std::uint32_t>(body.size())) + "WAVEfmt " + u32(16) + u16(1) +
                      u16(1) + u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" +
                      u32(static_cast<std::uint32_t>(body.size())) + body;
    // An ofstream does not create missing folders, so they come first. The temporary stream closes
    // at the end of its statement, so the whole file is on disk when the function returns.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << wav;
}

// Gives each test a folder of its own with one playable sound and one file that exists but cannot
// be decoded. The tests build their engines themselves, after SetUp has chosen the drivers and
// written the files.
class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override
    {
        sdl_test::useStandInDrivers();
        writeWav(dir.path() / "sound" / "click.wav");
        std::ofstream(dir.path() / "sound" / "broken.wav") << "not a sound";
    }
    sdl_test::TempDir dir;
};

TEST_F(SdlAudio, EffectsPlayFromFilesAndMissingOrBrokenOnesAreSilent)
{
    host::SdlMixerAudioEngine audio(dir.path());
    ASSERT_TRUE(audio.hasDevice());
    // Starting one file twice must give two different ids, since stopEffect picks out a single
    // playback by its id.
    const host::SoundId a = audio.playEffect("sound/click.wav", true);
    const host::SoundId b = audio.playEffect("sound/click.wav");
    EXPECT_NE(a, host::kNoSound);
    EXPECT_NE(b, host::kNoSound);
    EXPECT_NE(a, b);
    EXPECT_EQ(audio.playEffect("sound/missing.wav"), host::kNoSound);
    EXPECT_EQ(audio.playEffect("sound/broken.wav"), host::kNoSound);
    EXPECT_EQ(audio.playEffect("sound/broken.wav"), host::kNoSound); // not retried loudly
    EXPECT_EQ(audio.playEffect(""), host::kNoSound);

    audio.stopEffect(a);
    // Stopping an id again, or one that was never handed out, has to be harmless. These calls have
    // no expectation of their own: they must only return.
    audio.stopEffect(a);
    audio.stopEffect(12345);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.unloadEffect("sound/click.wav");
    audio.unloadEffect("sound/never-loaded.wav");
    EXPECT_NE(audio.playEffect("sound/click.wav"), host::kNoSound); // loads again
    audio.stopAllEffects();
}

TEST_F(SdlAudio, MusicPlaysPausesResumesAndStops)
{
    host::SdlMixerAudioEngine audio(dir.path());
    ASSERT_TRUE(audio.hasDevice());
    audio.pauseBackgroundMusic(); // nothing to pause
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("sound/click.wav", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    // A paused track counts as not playing, and resuming makes the same query true again.
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("music/missing.mp3", true); // stops the old track, plays nothing
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // The failed start has dropped the earlier track, so there is nothing left that a resume could
    // bring back.
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("sound/click.wav", false);
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(SdlAudio, NamesWithoutAFilePlayTheSoundSetsSoundOfTheirStem)
{
    const auto res = dir.path() / "res";
    const auto set = dir.path() / "set";
    writeWav(set / "boss_enter.wav");
    writeWav(set / "music_main.wav");
    writeWav(res / "music" / "hit_1.mp3"); // a real file of the name wins over the set's broken one
    std::ofstream(set / "hit_1.wav") << "not a sound";
    host::SdlMixerAudioEngine audio(res, set);
    ASSERT_TRUE(audio.hasDevice());
    EXPECT_NE(audio.playEffect("music/boss_enter.mp3"), host::kNoSound);
    EXPECT_NE(audio.playEffect("boss_enter.mp3"), host::kNoSound); // the folder does not matter
    EXPECT_NE(audio.playEffect("music/hit_1.mp3"), host::kNoSound);
    // Neither the resource folder nor the set has a file of this stem, so both lookups come up
    // empty.
    EXPECT_EQ(audio.playEffect("music/boss_escape.mp3"), host::kNoSound);
    audio.playBackgroundMusic("music/music_main.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();

    // The same name played above with the set given, so its silence here shows that the sound came
    // from the set.
    host::SdlMixerAudioEngine withoutSet(res);
    EXPECT_EQ(withoutSet.playEffect("music/boss_enter.mp3"), host::kNoSound);
}

TEST_F(SdlAudio, VolumesAreClamped)
{
    host::SdlMixerAudioEngine audio(dir.path());
    // Values outside 0 to 1 go to the nearer end. NaN needs its own case because every ordering
    // comparison with it is false, so a plain clamp would let it through; it has to become 0.
    const struct {
        double set, kept;
    } cases[] = {{0.5, 0.5}, {-1, 0}, {2, 1}, {std::nan(""), 0}};
    for (const auto& c : cases) {
        audio.setBackgroundMusicVolume(c.set);
        audio.setEffectsVolume(c.set);
        EXPECT_DOUBLE_EQ(audio.backgroundMusicVolume(), c.kept);
        EXPECT_DOUBLE_EQ(audio.effectsVolume(), c.kept);
    }
}

TEST(SdlAudioWithoutDevice, EverythingIsSilentAndNothingFails)
{
    // SDL reads the driver's name from the environment when audio is opened, so this must come
    // before the engine is built.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    sdl_test::TempDir dir;
    writeWav(dir.path() / "click.wav");
    {
        host::SdlMixerAudioEngine audio(dir.path());
        EXPECT_FALSE(audio.hasDevice());
        audio.preloadEffect("click.wav");
        EXPECT_EQ(audio.playEffect("click.wav"), host::kNoSound);
        audio.playBackgroundMusic("click.wav", true);
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        audio.setEffectsVolume(0.25);
        // The volume is kept and reported even with no device to apply it to.
        EXPECT_DOUBLE_EQ(audio.effectsVolume(), 0.25);
        audio.stopAllEffects();
        audio.stopBackgroundMusic();
    }
    // The environment belongs to the whole process, so the dummy driver is named again for tests
    // that run later. The engine above is already destroyed by the end of its block.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

} // namespace
