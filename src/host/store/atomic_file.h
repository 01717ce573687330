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

// The system calls by which a write can fail after its temporary file exists, and the opening of
// a store file for reading, behind an interface so that tests can make each of them fail (a
// test run as root cannot make a file unreadable). Each answers as the system call does (-1 with
// errno set on failure).
class FileSyscalls {
public:
    virtual ~FileSyscalls() = default;
    virtual int openForReading(const char* path);
    virtual long write(int fd, const void* data, std::size_t size);
    virtual int fsync(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int link(const char* from, const char* to);
};

// The system's own calls.
FileSyscalls& systemFileSyscalls();

struct AtomicWriteOptions {
    std::filesystem::perms perms = kNormalFilePerms;
    // False: the file must not exist yet; an existing one is left alone and the write fails
    // (EEXIST) rather than replacing it. Done with a hard link; where the file system has none,
    // with a rename after checking that nothing stands there.
    bool replace = true;
    FileSyscalls* calls = nullptr; // null: the system's
};

// Replaces `file` with `bytes` so that a crash leaves either the old or the new content:
// a temporary file beside it, ".<name>.tmp-XXXXXX" (created with O_EXCL, never more open than
// owner read/write until it is complete, locked while it is written), write, fsync, set `perms`,
// rename over `file` (or, without `replace`, a hard link that fails when `file` exists), fsync
// of the folder. Missing folders on the way are created with owner-only access (rwx------).
// On failure the old file is untouched and the temporary file removed; gives the reason.
std::optional<std::string> writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                               const AtomicWriteOptions& options);
std::optional<std::string> writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                               std::filesystem::perms perms = kNormalFilePerms);

// Removes the temporary files of writes to `file` that a crash or a kill interrupted: names
// of the form above whose writer no longer holds them locked. Gives how many went; one that
// cannot be removed stays for the next time.
std::size_t removeStaleTemporaries(const std::filesystem::path& file);

struct FileReadError {
    enum class Kind { missing, tooLarge, failed };
    Kind kind = Kind::failed;
    std::string reason;
};

// Reads all of the regular file `file` into `out` (replacing its content). Gives the reason
// when the file is missing, larger than `maxBytes`, not a regular file or unreadable. `calls`
// null: the system's.
std::optional<FileReadError> readWholeFile(const std::filesystem::path& file, std::string& out,
                                           std::size_t maxBytes = kMaxStoreFileBytes, FileSyscalls* calls = nullptr);

// Creates `dir` and any missing parents with `perms`; an existing folder is left as it is.
std::optional<std::string> createDirectories(const std::filesystem::path& dir, std::filesystem::perms perms);

// fsync of a folder, so that a rename or a new entry in it survives a crash.
std::optional<std::string> syncDirectory(const std::filesystem::path& dir);

// Moves `file` aside to "<name>.corrupt" (replacing an older one), keeping its bytes for a look.
std::optional<std::string> moveAsideCorrupt(const std::filesystem::path& file);

} // namespace host::store
