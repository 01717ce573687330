/*
 * Serves JSON files below one folder, parsing a file again only when its stamp differs from the
 * cached one. document() checks the name and keeps the cache, and envelope() builds on it, adding
 * the test for a reply code. The mutex guards the cache map, which document() changes although it
 * is const.
 */
#include "devserver/fixtures.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "devserver/envelope.h"
#include "devserver/json_util.h"

namespace devserver {
namespace {

bool safeRelative(std::string_view relPath)
{
    std::filesystem::path p{std::string(relPath)};
    if (relPath.empty() || p.is_absolute()) {
        return false;
    }
    // The test goes by path component: "a/../b.json" is refused, while "a..b.json" passes.
    for (const auto& part : p) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

} // namespace

bool isFixtureName(std::string_view name)
{
    if (name.empty() || name.size() > 64) {
        return false;
    }
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool FixtureStore::exists(std::string_view relPath) const
{
    std::error_code ec;
    return safeRelative(relPath) &&
           std::filesystem::is_regular_file(std::filesystem::path(dir_) / std::string(relPath), ec);
}

Result<nlohmann::json> FixtureStore::document(std::string_view relPath) const
{
    if (!safeRelative(relPath)) {
        return Failure{"fixture name not allowed: " + std::string(relPath)};
    }
    std::lock_guard lock(mutex_);
    auto path = std::filesystem::path(dir_) / std::string(relPath);
    std::error_code timeError;
    std::error_code sizeError;
    // The stamp is taken before the text is read. If the file changes in between, the older stamp
    // is stored and the next call reads again.
    const auto time = std::filesystem::last_write_time(path, timeError);
    const auto size = std::filesystem::file_size(path, sizeError);
    const auto known = read_.find(relPath);
    if (!timeError && !sizeError && known != read_.end() && known->second.time == time && known->second.size == size) {
        return known->second.document;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Failure{"fixture missing: " + path.string()};
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = parseJson(text.str(), path.string());
    // A text that does not parse, or a file whose stamp could not be had, is not cached, so the
    // next call tries the file again.
    if (!parsed || timeError || sizeError) {
        return parsed;
    }
    Reading& reading = read_[std::string(relPath)];
    reading.time = time;
    reading.size = size;
    reading.document = *parsed;
    // The entry is reused on a new reading, so the count grows until setDir clears the map.
    ++reading.count;
    return parsed;
}

std::size_t FixtureStore::readings(std::string_view relPath) const
{
    std::lock_guard lock(mutex_);
    const auto known = read_.find(relPath);
    return known == read_.end() ? 0 : known->second.count;
}

Result<nlohmann::json> FixtureStore::envelope(std::string_view relPath) const
{
    auto doc = document(relPath);
    if (!doc) {
        return doc;
    }
    if (envelopeCode(*doc) < 0) {
        return Failure{std::string(relPath) + ": not a reply envelope (needs an object with a " + "numeric errorCode)"};
    }
    return doc;
}

} // namespace devserver
