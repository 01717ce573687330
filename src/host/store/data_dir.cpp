/*
 * Picks the data folder from the environment and checks that it can be used. ensureDataDir creates
 * the folder first and then inspects what really stands at the path, so an existing folder goes
 * through the same checks as a new one.
 */
#include "host/store/data_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "host/store/atomic_file.h"

namespace host::store {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "ballcards";

bool isSet(const char* value)
{
    return value != nullptr && *value != '\0';
}

} // namespace

fs::path defaultDataDirFrom(const char* xdgDataHome, const char* home, const fs::path& tempDir)
{
    if (isSet(xdgDataHome) && fs::path(xdgDataHome).is_absolute()) {
        return fs::path(xdgDataHome) / kAppFolder;
    }
    if (isSet(home)) {
        return fs::path(home) / ".local" / "share" / kAppFolder;
    }
    // The user number keeps the folders of two users apart in a shared temporary folder: with
    // "/tmp", uid 1000 gets "/tmp/ballcards-1000".
    return tempDir / (std::string(kAppFolder) + "-" + std::to_string(::geteuid()));
}

fs::path defaultDataDir()
{
    std::error_code error;
    // The error_code form reports an unusable temporary folder without throwing, and "/tmp" then
    // takes its place.
    fs::path temp = fs::temp_directory_path(error);
    if (error) {
        temp = "/tmp";
    }
    return defaultDataDirFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), temp);
}

std::optional<std::string> ensureDataDir(const fs::path& dir)
{
    if (dir.empty()) {
        return "no data folder given";
    }
    if (auto error = createDirectories(dir, fs::perms::owner_all)) {
        return "data folder unusable: " + *error;
    }
    struct stat info {};
    if (::lstat(dir.c_str(), &info) != 0) {
        return "data folder unusable: " + dir.string() + ": " + std::strerror(errno);
    }
    // A link to a folder is the user's own choice; judge what it points to.
    if (S_ISLNK(info.st_mode) && ::stat(dir.c_str(), &info) != 0) {
        return "data folder unusable: " + dir.string() + ": " + std::strerror(errno);
    }
    if (!S_ISDIR(info.st_mode)) {
        return "data folder unusable: not a folder: " + dir.string();
    }
    // Once stat has followed a link, info describes its target, so the owner compared here is that
    // of the folder itself.
    if (info.st_uid != ::geteuid()) {
        return "data folder belongs to another user: " + dir.string();
    }
    return std::nullopt;
}

} // namespace host::store
