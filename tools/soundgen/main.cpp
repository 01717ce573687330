// Synthesises the game's sounds from the sound manifest into a folder the game searches after
// res/ (docs/sounds.md):
//
//     soundgen --manifest res/sounds/manifest.json --out build/sounds
//
// Writes each sound as WAV data under its set name and the index sounds.json; files an earlier
// run wrote and this one does not are removed.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "host/engine/sound_set.h"
#include "soundgen/sound_synth.h"

namespace {

namespace fs = std::filesystem;

// Writes beside the target and renames over it, so that a run cut short while writing leaves the
// earlier file in place. The inner scope closes the stream before the rename.
bool writeFile(const fs::path& path, const std::string& bytes)
{
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

std::set<std::string> earlierFiles(const fs::path& index)
{
    std::ifstream in(index);
    // Parsing without exceptions gives a discarded value for a missing or broken index, which is
    // no object: a first run gets an empty set and removes nothing.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    std::set<std::string> files;
    if (doc.is_object() && doc.contains("files") && doc["files"].is_array()) {
        for (const auto& f : doc["files"]) {
            if (f.is_string()) {
                files.insert(f.get<std::string>());
            }
        }
    }
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App cli{"Synthesises the game's sounds from the sound manifest"};
    std::string manifestPath;
    std::string outDir;
    cli.add_option("--manifest", manifestPath, "The sound manifest (res/sounds/manifest.json)")->required();
    cli.add_option("--out", outDir, "The folder of the sound set")->required();
    CLI11_PARSE(cli, argc, argv);

    std::ifstream in(manifestPath);
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (!in || doc.is_discarded()) {
        std::cerr << "soundgen: " << manifestPath << ": not readable JSON\n";
        return 1;
    }
    auto manifest = soundgen::parseManifest(doc);
    if (!manifest) {
        std::cerr << "soundgen: " << manifestPath << ": " << manifest.error() << "\n";
        return 1;
    }
    const fs::path out(outDir);
    std::error_code ec;
    fs::create_directories(out, ec);
    const fs::path indexPath = out / "sounds.json";
    // Read before the index is replaced below, since it is the only record of what the earlier run
    // wrote.
    const auto before = earlierFiles(indexPath);
    nlohmann::json index{
        {"rate", manifest->rate}, {"sounds", nlohmann::json::object()}, {"files", nlohmann::json::array()}};
    std::set<std::string> written;
    double seconds = 0;
    for (const auto& sound : manifest->sounds) {
        const auto samples = soundgen::render(sound, manifest->rate);
        const std::string file = host::soundSetFile(sound.name);
        // A failure here returns before the index is written, so the old index still lists the old
        // files for the next run.
        if (!writeFile(out / file, soundgen::wavFile(samples, manifest->rate))) {
            std::cerr << "soundgen: cannot write " << (out / file) << "\n";
            return 1;
        }
        const double length = static_cast<double>(samples.size()) / manifest->rate;
        seconds += length;
        // Rounded to milliseconds: 1.23456 becomes 1.235.
        index["sounds"][sound.name] = {{"file", file}, {"seconds", std::round(length * 1000) / 1000}};
        written.insert(file);
    }
    // The set gives the names in sorted order, so the list does not depend on the order of the
    // sounds.
    for (const auto& f : written) {
        index["files"].push_back(f);
    }
    for (const auto& stale : before) {
        const fs::path p = out / stale;
        // Only a plain name directly in the folder is removed: for "../a" or "b/c" in the old
        // index the parent path is not out, and the entry is passed over.
        if (!written.contains(stale) && p.parent_path() == out && p.filename() == fs::path(stale)) {
            fs::remove(p, ec);
        }
    }
    // Written last, so that it names only files that are already there.
    if (!writeFile(indexPath, index.dump(1))) {
        std::cerr << "soundgen: cannot write " << indexPath << "\n";
        return 1;
    }
    std::cout << "soundgen: " << manifest->sounds.size() << " sounds (" << std::lround(seconds) << " s) in " << outDir
              << "\n";
    return 0;
}
