#pragma once
// Extra-resource packages as the resource server gives them: a manifest that names each
// package's size and SHA-256, and the package itself, a zip archive (docs/extra-resources.md).
// Both come from outside: a package is accepted only when it matches its manifest entry, and it
// is unpacked only when every entry is a plain file or folder under the target folder.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/util/result.h"

namespace app {

// The largest manifest and package the client takes.
inline constexpr std::size_t kMaxOtherResManifestBytes = std::size_t{64} << 10;
inline constexpr std::int64_t kMaxOtherResPackageBytes = std::int64_t{256} << 20;
// The most entries and the most unpacked bytes of one package.
inline constexpr std::size_t kMaxOtherResEntries = 4096;
inline constexpr std::int64_t kMaxOtherResUnpackedBytes = std::int64_t{1} << 30;

struct OtherResPackageInfo {
    std::int64_t size = 0;
    std::string sha256; // 64 lowercase hex digits
};

// Package number -> what the package must be.
using OtherResManifest = std::map<int, OtherResPackageInfo>;

// {"packages": [{"number": 1, "size": 1234, "sha256": "<64 hex digits>"}, ...]}. Numbers from 1,
// each once; sizes from 1 to kMaxOtherResPackageBytes.
host::Result<OtherResManifest> parseOtherResManifest(std::string_view text);

// The SHA-256 of `bytes` in lowercase hex.
std::string sha256Hex(std::string_view bytes);

// Whether `bytes` is the package the entry describes; gives the reason when not.
std::optional<std::string> checkOtherResPackage(std::string_view bytes, const OtherResPackageInfo& info);

// One entry of a package, as unpacking would write it.
struct OtherResEntry {
    std::string path; // relative, "/"-separated
    bool folder = false;
    std::string bytes;
};

// Whether an archive path may be unpacked: relative, not empty, no "." or ".." parts, no
// backslashes, drive letters or NUL.
bool isSafeArchivePath(std::string_view path);

// Reads every entry of the zip archive `bytes`. Refuses the whole archive when an entry has an
// unsafe path, is anything but a plain file or folder (links, devices), or the limits above are
// passed.
host::Result<std::vector<OtherResEntry>> readOtherResPackage(std::string_view bytes);

// Reads the package and writes its entries under `target` (each file atomically, without execute
// rights: nothing downloaded is run). Nothing is written when the package is refused.
std::optional<std::string> unpackOtherResPackage(std::string_view bytes, const std::filesystem::path& target);

} // namespace app
