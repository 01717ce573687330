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
    auto path = std::filesystem::path(dir_) / std::string(relPath);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Failure{"fixture missing: " + path.string()};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseJson(text.str(), path.string());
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
