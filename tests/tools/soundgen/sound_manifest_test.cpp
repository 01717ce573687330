// The sound set against what the game plays: every sound the code, the sound table or a data table
// names is in res/sounds/manifest.json, and the build's set holds each as a WAV file; the
// synthesiser refuses manifest mistakes by entry and field and draws every kind deterministically.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/win01b_data.h"
#include "host/engine/sound_set.h"
#include "soundgen/sound_synth.h"
#include "source_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kSource(BALL_SOURCE_DIR);
const fs::path kManifest = kSource / "res" / "sounds" / "manifest.json";

// Reads the file in binary mode so WAV bytes arrive unchanged. A file that cannot be opened gives
// an empty string rather than an error: json::parse then throws on it, and the WAV test catches it
// by its size.
std::string readText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

json manifest()
{
    return json::parse(readText(kManifest));
}

// The set names of the manifest's sounds.
std::set<std::string> manifestFiles()
{
    std::set<std::string> files;
    // The parsed document needs a name of its own: items() only refers to it, and a loop straight
    // over manifest()["sounds"].items() could outlive the temporary.
    const json m = manifest();
    for (const auto& [name, entry] : m["sounds"].items()) {
        // Names are compared by the file they map to in the set, so a name in code or data need
        // not be spelled like the manifest key as long as both map to the same file.
        files.insert(host::soundSetFile(name));
    }
    return files;
}

// Data columns whose cells the code plays, and the folder it puts before them.
struct PlayedColumn {
    const char* table;
    const char* column;
    const char* folder;
};
// A cell counts as played only if both the table's file name and the header of its column match a
// row here, so a table with several sound columns has a row for each.
constexpr PlayedColumn kPlayedColumns[] = {
    {"config_card.dat", "music", ""},
    {"config_mission.dat", "music", "music/"},
    {"config_mission.dat", "bossmusic", "music/"},
    {"config_mission.dat", "MuName", "music/"},
    {"config_mission_activity.dat", "music", "music/"},
    {"config_mission_activity.dat", "bossmusic", "music/"},
    {"config_mission_essence.dat", "music", "music/"},
    {"config_mission_essence.dat", "bossmusic", "music/"},
    {"config_mission_group.dat", "music", "music/"},
    {"config_mission_group.dat", "bossmusic", "music/"},
};

// Splits a table line into cells. Empty cells between tabs are kept, so a cell's index still
// matches its header, but an empty last cell is dropped: "a\t\tb" gives three cells and "a\t"
// gives one.
std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> cells;
    std::stringstream s(line);
    std::string cell;
    while (std::getline(s, cell, '\t')) {
        // getline stops at '\n' only, so a line ending in CR LF leaves '\r' on its last cell. Left
        // there, "x.mp3\r" would not end in ".mp3" and the data table scan would skip it without a
        // word.
        if (!cell.empty() && cell.back() == '\r') {
            cell.pop_back();
        }
        cells.push_back(cell);
    }
    return cells;
}

TEST(SoundManifest, HoldsEverySoundTheSoundTableNames)
{
    const auto files = manifestFiles();
    for (const auto& table : {data::MusicTable::rebuilt(), data::MusicTable::boot()}) {
        for (const char* group : {"equip", "fight", "interface", "music", "skill", "worldBoss"}) {
            // Indexes start at 1 and the scan of a group stops at the first one without a path, so
            // entries after a gap would not be looked at.
            for (std::size_t i = 1; table.path(group, i); ++i) {
                const auto path = *table.path(group, i);
                EXPECT_TRUE(files.contains(host::soundSetFile(path))) << group << " " << i << ": " << path;
            }
        }
        for (const auto& name : table.positions) {
            EXPECT_TRUE(files.contains(host::soundSetFile(name))) << "the table's own list: " << name;
        }
    }
}

TEST(SoundManifest, HoldsEverySoundADataTableNames)
{
    const auto files = manifestFiles();
    for (const auto& entry : fs::directory_iterator(kSource / "res" / "data")) {
        std::ifstream in(entry.path());
        std::string line;
        // The first line holds the column names; head[c] is what a cell is matched by below.
        std::getline(in, line);
        const auto head = splitTabs(line);
        const std::string table = entry.path().filename().string();
        while (std::getline(in, line)) {
            const auto cells = splitTabs(line);
            // Both bounds are needed: a row is shorter than the header when its last cell is
            // empty, and a row with extra cells has no header for them.
            for (std::size_t c = 0; c < cells.size() && c < head.size(); ++c) {
                if (!cells[c].ends_with(".mp3")) {
                    continue;
                }
                // Two separate checks follow for each sound cell: the first fails when a column
                // starts to hold sounds but is not listed above, the second when the sound itself
                // is absent from the manifest. Neither stops the scan, so one run reports every
                // such cell.
                const bool played = std::any_of(std::begin(kPlayedColumns), std::end(kPlayedColumns),
                                                [&](auto& p) { return table == p.table && head[c] == p.column; });
                EXPECT_TRUE(played) << table << " column " << head[c] << " names " << cells[c]
                                    << ": add the column to kPlayedColumns with the folder the code gives it";
                EXPECT_TRUE(files.contains(host::soundSetFile(cells[c])))
                    << table << " " << head[c] << ": " << cells[c];
            }
        }
    }
}

TEST(SoundManifest, HoldsEverySoundTheCodeAndLayoutsName)
{
    const auto files = manifestFiles();
    // Matches a whole quoted literal made of letters, digits, '_' and '/' and ending in .mp3;
    // group 1 is the name without its quotes. "ui/click.mp3" is found, while a name put together
    // at run time from pieces is not.
    const std::regex named("\"([A-Za-z0-9_/]+\\.mp3)\"");
    std::size_t found = 0;
    for (const fs::path& root : {kSource / "src", kSource / "res" / "layouts"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".json")) {
                continue;
            }
            // The text stays in a local for the whole loop because the regex iterator and its
            // matches point into it.
            const std::string text = readText(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it) {
                ++found;
                EXPECT_TRUE(files.contains(host::soundSetFile((*it)[1].str())))
                    << fs::relative(entry.path(), kSource).string() << " names " << (*it)[1];
            }
        }
    }
    // Without a lower bound the test would also pass if the pattern or the extension filter
    // stopped matching anything.
    EXPECT_GT(found, 10u) << "the scan found almost no sound names";
}

TEST(SoundSet, HoldsEveryManifestSoundAsAWavFile)
{
    const fs::path set(BALL_SOUNDS_DIR);
    const json index = json::parse(readText(set / "sounds.json"));
    const json m = manifest();
    // The loop below visits the manifest's names only, so a sound that is still in the built index
    // after leaving the manifest shows up just in this count.
    EXPECT_EQ(index["sounds"].size(), m["sounds"].size()) << "rebuild the sounds target";
    for (const auto& [name, entry] : m["sounds"].items()) {
        const std::string bytes = readText(set / host::soundSetFile(name));
        // A missing file reads as an empty string. The assertion has to stop the test here, since
        // substr(8, 8) throws on a string shorter than 8 bytes.
        ASSERT_GE(bytes.size(), 44u) << name << ": no file in the set";
        EXPECT_EQ(bytes.substr(0, 4), "RIFF") << name;
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ") << name;
        // 44 bytes of header and 100 samples of 2 bytes: a file of 244 bytes or less fails.
        EXPECT_GT(bytes.size(), 44u + 2 * 100) << name << ": hardly any sound";
        // 2 bytes a sample, 22050 samples a second and 15 seconds make 661500 bytes, the first
        // size refused.
        EXPECT_LT(bytes.size(), 2u * 22050 * 15) << name << ": longer than a short loop";
    }
}

// Wraps one entry in a manifest whose only sound is ui/click.mp3, the name the expected errors
// quote. The JSON library turns a braced list into an object when each element is a pair starting
// with a string, so {{"kind", "kazoo"}} at a call is an object too.
json withSound(const json& entry)
{
    return json{{"sounds", {{"ui/click.mp3", entry}}}};
}

// Each document holds one mistake, and `says` is a part of the error that must appear anywhere in
// it. Type and range are separate cases: pitch "high" is refused as no number, while pitch 0 is a
// number but no usable factor. Names in different folders can still clash, as a/click.mp3 and
// b/click.mp3 both map to click.wav.
TEST(SoundSynth, RefusesManifestMistakesNamingTheEntryAndField)
{
    const struct {
        json doc;
        std::string says;
    } cases[] = {
        {json::object(), "sounds: expected"},
        {withSound({{"kind", "kazoo"}}), "sounds.\"ui/click.mp3\": kind: expected music or one of"},
        {withSound({{"kind", "button"}, {"mood", "calm"}}), "sounds.\"ui/click.mp3\": mood: not a field of an effect"},
        {withSound({{"kind", "button"}, {"pitch", "high"}}), "pitch: expected a number"},
        {withSound({{"kind", "button"}, {"pitch", 0}}), "pitch and length: expected factors"},
        {withSound({{"kind", "music"}}), "sounds.\"ui/click.mp3\": mood: expected one of"},
        {withSound({{"kind", "music"}, {"mood", "calm"}, {"tempo", 999}}), "tempo: expected beats per minute"},
        {json{{"sounds", {{"click.wav", {{"kind", "button"}}}}}}, "expected a relative name ending in .mp3"},
        {json{{"sounds", {{"../click.mp3", {{"kind", "button"}}}}}}, "expected a relative name ending in .mp3"},
        {json{{"sounds", {{"a/click.mp3", {{"kind", "button"}}}, {"b/click.mp3", {{"kind", "coin"}}}}}},
         "its file click.wav is also the file of a/click.mp3"},
        {json{{"rate", 100}, {"sounds", {{"click.mp3", {{"kind", "button"}}}}}}, "rate: expected"},
    };
    for (const auto& c : cases) {
        const auto parsed = soundgen::parseManifest(c.doc);
        // Stops on a document that was accepted, because error() has something to say only after a
        // failure.
        ASSERT_FALSE(parsed.ok()) << c.doc.dump();
        EXPECT_NE(parsed.error().find(c.says), std::string::npos) << parsed.error();
    }
}

TEST(SoundSynth, EveryKindAndMoodSoundsTheSameEachTime)
{
    std::vector<soundgen::SoundSpec> specs;
    for (const auto kind : soundgen::kEffectKinds) {
        // The name is part of what is rendered, as the two "magic" sounds at the end of this test
        // show, so each spec gets a fixed name of its own.
        specs.push_back({.name = "fx_" + std::string(kind) + ".mp3", .kind = std::string(kind)});
    }
    for (const auto mood : soundgen::kMoods) {
        specs.push_back({.name = "music_" + std::string(mood) + ".mp3", .kind = "music", .mood = std::string(mood)});
    }
    for (const auto& s : specs) {
        const auto a = soundgen::render(s, 11025);
        ASSERT_FALSE(a.empty()) << s.name;
        // Finds the sample furthest from zero on either side. The result is dereferenced, which
        // needs the check above that there is at least one sample.
        const auto peak =
            *std::max_element(a.begin(), a.end(), [](auto x, auto y) { return std::abs(x) < std::abs(y); });
        // Together with the next line this keeps the peak between about 31% and 98% of the 16-bit
        // full scale.
        EXPECT_GT(std::abs(peak), 10000) << s.name << " is almost silent";
        EXPECT_LT(std::abs(peak), 32000) << s.name << " clips";
        EXPECT_EQ(a, soundgen::render(s, 11025)) << s.name << " differs from one run to the next";
        // Ends at rest: a loop or an effect does not click when it stops.
        EXPECT_LT(std::abs(a.back()), 3000) << s.name;
    }
    // Music is four bars of four beats at its tempo.
    const soundgen::SoundSpec loop{.name = "m.mp3", .kind = "music", .mood = "calm", .tempo = 60};
    // At 60 beats a minute a beat lasts one second, so 16 beats at 8000 samples a second are
    // 128000 samples.
    EXPECT_EQ(soundgen::render(loop, 8000).size(), 16u * 8000);
    // Length scales an effect; two names of one kind differ where the kind scatters.
    const soundgen::SoundSpec shortHit{.name = "h.mp3", .kind = "hit"};
    auto longHit = shortHit;
    longHit.length = 2;
    // The margin of 4 samples leaves room for the two lengths being rounded to whole samples
    // separately.
    EXPECT_NEAR(static_cast<double>(soundgen::render(longHit, 8000).size()),
                2.0 * static_cast<double>(soundgen::render(shortHit, 8000).size()), 4);
    // Only the names differ here, so the scatter has to come from the name; together with the
    // repeat check above, it is varied between sounds yet fixed for each one.
    EXPECT_NE(soundgen::render({.name = "a.mp3", .kind = "magic"}, 8000),
              soundgen::render({.name = "b.mp3", .kind = "magic"}, 8000));
}

TEST(SoundSynth, WavFileHoldsTheSamplesBehindAPcmHeader)
{
    const std::vector<std::int16_t> samples{0, 1000, -1000, 32767, -32768};
    const std::string wav = soundgen::wavFile(samples, 16000);
    ASSERT_EQ(wav.size(), 44u + 10);
    // Reads a little-endian number from its highest byte down. The cast to unsigned char keeps a
    // byte of 0x80 or more from being sign-extended over the other bits.
    auto u32 = [&wav](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) {
            v = (v << 8) | static_cast<unsigned char>(wav[at + static_cast<std::size_t>(i)]);
        }
        return v;
    };
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own 8 leading bytes: 54 - 8 = 46.
    EXPECT_EQ(u32(4), 46u);
    // In the 44-byte header the sample rate is at offset 24 and the byte count of the samples at
    // offset 40, here 5 samples of 2 bytes.
    EXPECT_EQ(u32(24), 16000u);
    EXPECT_EQ(u32(40), 10u);
    std::int16_t last = 0;
    // The fifth sample starts at 44 + 4 * 2 = 52. The lowest 16-bit value must come back as it
    // went in, neither clamped nor negated.
    std::memcpy(&last, wav.data() + 52, 2);
    EXPECT_EQ(last, -32768);
}

} // namespace
