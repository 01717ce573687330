/*
 * Writes a file by building its full content in a temporary file beside it and then giving that
 * the final name. The order write, permissions, fsync, rename or link, and fsync of the folder is
 * what lets the result survive a crash. A lock on the temporary file connects the writer with
 * removeStaleTemporaries, which deletes a leftover after getting that lock itself. Errors travel
 * as values in optionals, where an empty optional means success. Reads are bounded by a size
 * limit.
 */
#include "host/store/atomic_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/store/file_descriptor.h"

namespace host::store {

namespace fs = std::filesystem;

namespace {

// Builds for instance "cannot sync data/a.json: Input/output error". The error number comes in as
// an argument because the string work here may itself change errno.
std::string describe(std::string_view what, const fs::path& path, int err)
{
    std::string text(what);
    text += " ";
    text += path.string();
    text += ": ";
    text += std::strerror(err);
    return text;
}

mode_t toMode(fs::perms perms)
{
    return static_cast<mode_t>(perms & fs::perms::mask);
}

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporarySuffixLength = 6; // the XXXXXX of mkstemp

// The writer and the search for leftovers both take the name from here, so the two cannot drift
// apart. For "data/a.json" it gives ".a.json.tmp-", without the folder.
std::string temporaryPrefix(const fs::path& file)
{
    return "." + file.filename().string() + std::string(kTemporaryMark);
}

// The system may take fewer bytes than offered: of 10000 bytes, a write that returns 4096 leaves
// 5904 for the next round. A call interrupted with EINTR wrote nothing and is repeated. Empty
// content makes no call and succeeds.
std::optional<std::string> writeAll(FileSyscalls& calls, int fd, std::string_view bytes, const fs::path& path)
{
    while (!bytes.empty()) {
        const long written = calls.write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return describe("cannot write", path, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return std::nullopt;
}

std::optional<std::string> syncFolder(FileSyscalls& calls, const fs::path& dir)
{
    // The parent path of a bare file name such as "a.json" is empty, and open needs a name for the
    // current folder.
    const fs::path target = dir.empty() ? fs::path(".") : dir;
    FileDescriptor fd(::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        return describe("cannot open folder", target, errno);
    }
    // Some file systems cannot sync a folder at all; that is no reason to fail the write.
    if (calls.fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS) {
        return describe("cannot sync folder", target, errno);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> createDirectories(const fs::path& dir, fs::perms perms)
{
    if (dir.empty()) {
        return std::nullopt;
    }
    // For "/a/b" the loop tries "/", "/a" and "/a/b" in turn. mkdir also answers EEXIST for a
    // plain file, so the loop lets that pass and the check after it decides whether the whole path
    // is a folder.
    fs::path partial;
    for (const fs::path& part : dir) {
        partial /= part;
        if (::mkdir(partial.c_str(), toMode(perms)) == 0 || errno == EEXIST) {
            continue;
        }
        // A read-only or unwritable parent still holds folders that exist already.
        const int err = errno;
        struct stat existing {};
        if (::stat(partial.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
            continue;
        }
        // Gives the reason mkdir had, since the stat above may have overwritten errno.
        return describe("cannot create folder", partial, err);
    }
    struct stat info {};
    if (::stat(dir.c_str(), &info) != 0) {
        return describe("cannot inspect folder", dir, errno);
    }
    if (!S_ISDIR(info.st_mode)) {
        return "not a folder: " + dir.string();
    }
    return std::nullopt;
}

int FileSyscalls::openForReading(const char* path)
{
    return ::open(path, O_RDONLY | O_CLOEXEC);
}

long FileSyscalls::write(int fd, const void* data, std::size_t size)
{
    return static_cast<long>(::write(fd, data, size));
}

int FileSyscalls::fsync(int fd)
{
    return ::fsync(fd);
}

int FileSyscalls::rename(const char* from, const char* to)
{
    return ::rename(from, to);
}

int FileSyscalls::link(const char* from, const char* to)
{
    return ::link(from, to);
}

FileSyscalls& systemFileSyscalls()
{
    // Holds no state: every call goes straight to the system.
    static FileSyscalls calls;
    return calls;
}

std::optional<std::string> syncDirectory(const fs::path& dir)
{
    return syncFolder(systemFileSyscalls(), dir);
}

std::optional<std::string> writeFileAtomically(const fs::path& file, std::string_view bytes, fs::perms perms)
{
    AtomicWriteOptions options;
    options.perms = perms;
    return writeFileAtomically(file, bytes, options);
}

std::optional<std::string> writeFileAtomically(const fs::path& file, std::string_view bytes,
                                               const AtomicWriteOptions& options)
{
    FileSyscalls& calls = options.calls != nullptr ? *options.calls : systemFileSyscalls();
    if (file.filename().empty()) {
        return "not a file name: " + file.string();
    }
    const fs::path folder = file.parent_path();
    if (auto error = createDirectories(folder, fs::perms::owner_all)) {
        return error;
    }

    // mkstemp creates the file with O_EXCL and mode 0600, so a half-written file is private.
    const fs::path pattern = folder / (temporaryPrefix(file) + "XXXXXX");
    std::string name = pattern.string();
    // mkostemp writes the chosen name over the X characters, so it needs a writable buffer that
    // ends in a null byte. The name lies in the target's own folder because rename and link cannot
    // cross file systems.
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    FileDescriptor fd(::mkostemp(buffer.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        return describe("cannot create temporary file in", folder.empty() ? "." : folder, errno);
    }
    const fs::path temporary(buffer.data());
    // The lock tells removeStaleTemporaries that this file is still being written; it goes with
    // the descriptor, also when the process dies.
    ::flock(fd.get(), LOCK_EX | LOCK_NB);

    auto fail = [&](std::string reason) -> std::optional<std::string> {
        ::unlink(temporary.c_str());
        return reason;
    };
    if (auto error = writeAll(calls, fd.get(), bytes, temporary)) {
        return fail(*error);
    }
    // Set after the last byte is in, so wider access comes only with complete content. Unlike a
    // mode given at creation, fchmod is not cut down by the umask.
    if (::fchmod(fd.get(), toMode(options.perms)) != 0) {
        return fail(describe("cannot set permissions of", temporary, errno));
    }
    // The content must reach the disk before the final name points to it; otherwise a crash after
    // the rename could leave that name on an empty or partial file.
    if (calls.fsync(fd.get()) != 0) {
        return fail(describe("cannot sync", temporary, errno));
    }
    if (options.replace) {
        if (calls.rename(temporary.c_str(), file.c_str()) != 0) {
            return fail(describe("cannot replace", file, errno));
        }
    } else if (calls.link(temporary.c_str(), file.c_str()) == 0) {
        ::unlink(temporary.c_str());
    } else if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) {
        // A file system without hard links: a rename where nothing stands yet, which leaves only
        // a moment in which another writer's file could be replaced.
        struct stat existing {};
        // lstat rather than stat, so that a dangling symbolic link also counts as something
        // standing there.
        if (::lstat(file.c_str(), &existing) == 0) {
            return fail(describe("cannot create", file, EEXIST));
        }
        if (calls.rename(temporary.c_str(), file.c_str()) != 0) {
            return fail(describe("cannot create", file, errno));
        }
    } else {
        return fail(describe("cannot create", file, errno));
    }
    // Closed only now, so that the lock holds until the temporary name is gone.
    if (fd.close() != 0) {
        return describe("cannot close", file, errno);
    }
    // The rename or link changed the folder and not the file, so the folder needs its own fsync
    // for the new name to last.
    return syncFolder(calls, folder);
}

std::size_t removeStaleTemporaries(const fs::path& file)
{
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string prefix = temporaryPrefix(file);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return 0;
    }
    // Names are gathered first and removed after closedir, so this loop does not change the folder
    // under readdir.
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        // For "a.json" the prefix ".a.json.tmp-" has 12 characters, so only names of 18 can match;
        // the exact length keeps out longer names that merely begin alike.
        if (name.size() == prefix.size() + kTemporarySuffixLength && name.substr(0, prefix.size()) == prefix) {
            candidates.emplace_back(name);
        }
    }
    ::closedir(dir);

    std::size_t removed = 0;
    for (const std::string& name : candidates) {
        const fs::path path = folder / name;
        // O_NONBLOCK keeps a FIFO with a matching name from hanging the open, and O_NOFOLLOW
        // refuses a symbolic link.
        FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info {};
        if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        // A writer that is still at work holds the lock; one that died let go of it.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        if (::unlink(path.c_str()) == 0) {
            ++removed;
        }
    }
    if (removed > 0) {
        syncDirectory(folder);
    }
    return removed;
}

std::optional<FileReadError> readWholeFile(const fs::path& file, std::string& out, std::size_t maxBytes,
                                           FileSyscalls* calls)
{
    FileDescriptor fd((calls != nullptr ? *calls : systemFileSyscalls()).openForReading(file.c_str()));
    if (fd.get() < 0) {
        const int err = errno;
        // ENOENT has a kind of its own, so a caller can tell a file that is not there from one
        // that exists but cannot be opened.
        return FileReadError{err == ENOENT ? FileReadError::Kind::missing : FileReadError::Kind::failed,
                             describe("cannot open", file, err)};
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return FileReadError{FileReadError::Kind::failed, describe("cannot inspect", file, errno)};
    }
    if (!S_ISREG(info.st_mode)) {
        return FileReadError{FileReadError::Kind::failed, "not a regular file: " + file.string()};
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return FileReadError{FileReadError::Kind::tooLarge,
                             "file larger than " + std::to_string(maxBytes) + " bytes: " + file.string()};
    }

    // Collected apart from out, which thus keeps its old content on every error return.
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[8192];
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return FileReadError{FileReadError::Kind::failed, describe("cannot read", file, errno)};
        }
        if (got == 0) {
            break;
        }
        // The file may grow while we read it; the limit holds all the same.
        if (content.size() + static_cast<std::size_t>(got) > maxBytes) {
            return FileReadError{FileReadError::Kind::tooLarge,
                                 "file larger than " + std::to_string(maxBytes) + " bytes: " + file.string()};
        }
        content.append(chunk, static_cast<std::size_t>(got));
    }
    out = std::move(content);
    return std::nullopt;
}

std::optional<std::string> moveAsideCorrupt(const fs::path& file)
{
    fs::path aside = file;
    // This appends to the last part of the path, where the / operator would start a new one:
    // "data/a.json" becomes "data/a.json.corrupt".
    aside += ".corrupt";
    if (::rename(file.c_str(), aside.c_str()) != 0) {
        return describe("cannot move aside", file, errno);
    }
    return syncDirectory(file.parent_path());
}

} // namespace host::store
