#pragma once
// Whole-file reads and crash-safe whole-file writes for the stores under the data directory.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host::store {

// Permissions of an ordinary store file (rw-r--r--) and of a file holding secrets (rw-------).
inline constexpr std::filesystem::perms kNormalFilePerms =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read |
    std::filesystem::perms::others_read;
inline constexpr std::filesystem::perms kPrivateFilePerms =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// Largest file readWholeFile accepts by default; store files are far smaller.
inline constexpr std::size_t kMaxStoreFileBytes = std::size_t{16} << 20;

// Replaces `file` with `bytes` so that a crash leaves either the old or the new content:
// a temporary file beside it (created with O_EXCL, never more open than owner read/write until
// it is complete), write, fsync, set `perms`, rename over `file`, fsync of the folder.
// Missing folders on the way are created with owner-only access (rwx------).
// On failure the old file is untouched and the temporary file removed; gives the reason.
std::optional<std::string> writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                               std::filesystem::perms perms = kNormalFilePerms);

struct FileReadError {
    enum class Kind { missing, tooLarge, failed };
    Kind kind = Kind::failed;
    std::string reason;
};

// Reads all of the regular file `file` into `out` (replacing its content). Gives the reason
// when the file is missing, larger than `maxBytes`, not a regular file or unreadable.
std::optional<FileReadError> readWholeFile(const std::filesystem::path& file, std::string& out,
                                           std::size_t maxBytes = kMaxStoreFileBytes);

// Creates `dir` and any missing parents with `perms`; an existing folder is left as it is.
std::optional<std::string> createDirectories(const std::filesystem::path& dir, std::filesystem::perms perms);

// fsync of a folder, so that a rename or a new entry in it survives a crash.
std::optional<std::string> syncDirectory(const std::filesystem::path& dir);

// Moves `file` aside to "<name>.corrupt" (replacing an older one), keeping its bytes for a look.
std::optional<std::string> moveAsideCorrupt(const std::filesystem::path& file);

} // namespace host::store
