/*
 * Checks and unpacks zip packages described by a JSON manifest. parseOtherResManifest turns the
 * manifest into a map from package number to size and digest, and checkOtherResPackage compares
 * downloaded bytes with one such row. unpackOtherResPackage has readOtherResPackage decode the
 * whole archive into memory before it writes to disk. Neither of those two compares the size or
 * digest, so that check is a separate call. Failures come back as text, not as exceptions raised
 * here.
 */
#include "app/other_res_package.h"

#include <algorithm>
#include <array>
#include <memory>

#include <archive.h>
#include <archive_entry.h>
#include <nlohmann/json.hpp>
#include <sodium.h>

#include "host/store/atomic_file.h"
#include "host/util/json_parse.h"

namespace app {

namespace {

// Empty text passes, so the caller checks the length itself. Capitals are refused because the
// digest is later compared as plain text with sha256Hex's lowercase output.
bool isLowerHex(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Lets unique_ptr free the reader on every return path of readOtherResPackage.
struct ArchiveCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};

std::string archiveError(archive* a, std::string_view what)
{
    // The reason belongs to the reader and may be null, so it is copied into the result while the
    // reader is still alive.
    const char* reason = archive_error_string(a);
    return std::string(what) + ": " + (reason != nullptr ? reason : "unreadable archive");
}

} // namespace

host::Result<OtherResManifest> parseOtherResManifest(std::string_view text)
{
    // Tested before parsing, so an oversized manifest costs no parse.
    if (text.size() > kMaxOtherResManifestBytes) {
        return host::fail("manifest: larger than " + std::to_string(kMaxOtherResManifestBytes) + " bytes");
    }
    nlohmann::json doc;
    if (auto e = host::parseJsonLimited(text, doc)) {
        return host::fail("manifest: " + *e);
    }
    if (!doc.is_object() || !doc.contains("packages") || !doc["packages"].is_array()) {
        return host::fail("manifest: expected an object with a list \"packages\"");
    }
    OtherResManifest out;
    const auto& list = doc["packages"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& p = list[i];
        const std::string at = "manifest: packages[" + std::to_string(i) + "]";
        if (!p.is_object()) {
            return host::fail(at + ": expected an object");
        }
        const auto number = p.find("number");
        const auto size = p.find("size");
        const auto hash = p.find("sha256");
        // The order matters: presence, then type, then value, because get on a value of the wrong
        // type would throw. The upper bound also makes the cast to int below lossless.
        if (number == p.end() || !number->is_number_integer() || number->get<long long>() < 1 ||
            number->get<long long>() > 100000) {
            return host::fail(at + ".number: expected a whole number from 1");
        }
        if (size == p.end() || !size->is_number_integer() || size->get<long long>() < 1 ||
            size->get<long long>() > kMaxOtherResPackageBytes) {
            return host::fail(at + ".size: expected a size from 1 to " + std::to_string(kMaxOtherResPackageBytes));
        }
        if (hash == p.end() || !hash->is_string() || hash->get_ref<const std::string&>().size() != 64 ||
            !isLowerHex(hash->get_ref<const std::string&>())) {
            return host::fail(at + ".sha256: expected 64 lowercase hex digits");
        }
        const int n = static_cast<int>(number->get<long long>());
        // A repeated number fails the whole manifest; otherwise the later row would silently
        // replace the earlier one.
        if (out.count(n) != 0) {
            return host::fail(at + ".number: package " + std::to_string(n) + " is listed twice");
        }
        out[n] = OtherResPackageInfo{size->get<std::int64_t>(), hash->get<std::string>()};
    }
    return out;
}

std::string sha256Hex(std::string_view bytes)
{
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    // sodium_bin2hex also writes a closing NUL, so 32 digest bytes need 65 characters. The
    // returned string leaves the NUL out.
    std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return std::string(hex.data(), crypto_hash_sha256_BYTES * 2);
}

std::optional<std::string> checkOtherResPackage(std::string_view bytes, const OtherResPackageInfo& info)
{
    // The cheap size comparison comes first, so bytes of the wrong length are never hashed.
    if (static_cast<std::int64_t>(bytes.size()) != info.size) {
        return "package size " + std::to_string(bytes.size()) + " is not the manifest's " + std::to_string(info.size);
    }
    if (sha256Hex(bytes) != info.sha256) {
        return std::string("package SHA-256 does not match the manifest");
    }
    return std::nullopt;
}

bool isSafeArchivePath(std::string_view path)
{
    // Backslash and colon are refused on every platform, since Windows reads them as a separator
    // and a drive mark.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // The bound includes path.size() so that the empty part after a closing "/" is visited too.
    // "a/b/" gives "a", "b" and an empty last part and passes; "a//b" has an empty part in the
    // middle and is refused, as is "a/../b".
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        // A folder entry ends in "/": its last part is empty.
        const bool last = end == path.size();
        if ((part.empty() && !last) || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Gives all entries or an error, never a partial list. The archive is read straight from bytes,
// which must stay valid during the call.
host::Result<std::vector<OtherResEntry>> readOtherResPackage(std::string_view bytes)
{
    std::unique_ptr<archive, ArchiveCloser> a(archive_read_new());
    if (!a) {
        return host::fail("package: out of memory");
    }
    archive_read_support_format_zip(a.get());
    if (archive_read_open_memory(a.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
        return host::fail(archiveError(a.get(), "package"));
    }
    std::vector<OtherResEntry> out;
    std::int64_t total = 0;
    archive_entry* entry = nullptr;
    for (;;) {
        const int r = archive_read_next_header(a.get(), &entry);
        if (r == ARCHIVE_EOF) {
            break;
        }
        // Anything but ARCHIVE_OK ends the read, so an entry libarchive only warns about is
        // refused too.
        if (r != ARCHIVE_OK) {
            return host::fail(archiveError(a.get(), "package entry " + std::to_string(out.size() + 1)));
        }
        // Tested before the entry is added, so a package with exactly the maximum number passes.
        if (out.size() == kMaxOtherResEntries) {
            return host::fail("package: more than " + std::to_string(kMaxOtherResEntries) + " entries");
        }
        const char* name = archive_entry_pathname(entry);
        // A missing name becomes an empty path, which isSafeArchivePath refuses.
        const std::string path = name != nullptr ? name : "";
        if (!isSafeArchivePath(path)) {
            return host::fail("package: entry path \"" + path + "\" is absolute or leaves its folder");
        }
        // Link targets are looked at besides the type, so an entry typed as a regular file that
        // carries one is refused as well.
        const auto type = archive_entry_filetype(entry);
        if ((type != AE_IFREG && type != AE_IFDIR) || archive_entry_hardlink(entry) != nullptr ||
            archive_entry_symlink(entry) != nullptr) {
            return host::fail("package: entry \"" + path + "\" is no plain file or folder");
        }
        OtherResEntry e{path, type == AE_IFDIR, {}};
        if (!e.folder) {
            std::array<char, 16384> buffer{};
            for (;;) {
                const la_ssize_t n = archive_read_data(a.get(), buffer.data(), buffer.size());
                if (n < 0) {
                    return host::fail(archiveError(a.get(), "package entry \"" + path + "\""));
                }
                if (n == 0) {
                    break;
                }
                // Counts the bytes really unpacked, over all entries together and not per file.
                // The limit is tested before the append, so a small archive that expands
                // enormously stops within one buffer of it.
                total += n;
                if (total > kMaxOtherResUnpackedBytes) {
                    return host::fail("package: unpacks to more than " + std::to_string(kMaxOtherResUnpackedBytes) +
                                      " bytes");
                }
                e.bytes.append(buffer.data(), static_cast<std::size_t>(n));
            }
        }
        out.push_back(std::move(e));
    }
    return out;
}

std::optional<std::string> unpackOtherResPackage(std::string_view bytes, const std::filesystem::path& target)
{
    // The whole package is read before the target folder is made, so a bad entry anywhere leaves
    // the disk untouched. A write that fails later does not remove the files already unpacked.
    auto entries = readOtherResPackage(bytes);
    if (!entries) {
        return entries.error();
    }
    using std::filesystem::perms;
    const auto folderPerms =
        perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec;
    if (auto e = host::store::createDirectories(target, folderPerms)) {
        return e;
    }
    for (const auto& entry : entries.value()) {
        // relative_path drops any root, because joining an absolute path with "/" would discard
        // target. Paths that came through readOtherResPackage have no leading slash, so this is a
        // second guard.
        const auto path = target / std::filesystem::path(entry.path).relative_path();
        if (entry.folder) {
            if (auto e = host::store::createDirectories(path, folderPerms)) {
                return e;
            }
            continue;
        }
        // Read and write only: a downloaded file is data, never a program.
        const auto filePerms = perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;
        if (auto e = host::store::writeFileAtomically(path, entry.bytes, filePerms)) {
            return "unpacking \"" + entry.path + "\": " + *e;
        }
    }
    return std::nullopt;
}

} // namespace app
