#pragma once
// The device's memory figures, and the "platform" setting the host writes for the game.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "host/native/result.h"

namespace host::store {
class SettingsStore;
}

namespace host::native {

struct MemoryInfo {
    std::uint64_t totalBytes = 0;
    std::uint64_t availableBytes = 0;
};

// Reads MemTotal and MemAvailable (kB) from a meminfo file; fails with the reason when the file
// is missing or lacks either line.
Result<MemoryInfo> queryMemory(const std::filesystem::path& meminfo = "/proc/meminfo");
// The same from meminfo text.
Result<MemoryInfo> parseMeminfo(std::string_view text);

// The "maximum memory" figure the game compares with its low-memory threshold: total memory in
// whole MiB; 0 when it cannot be read (the game then keeps its low-memory flag off).
long long maxMemoryFigure(const std::filesystem::path& meminfo = "/proc/meminfo");

// Values of the integer setting "platform". The game applies its low-memory rule only to
// kPlatformHandheld; this host is a desktop Linux.
inline constexpr std::string_view kPlatformKey = "platform";
inline constexpr long long kPlatformHandheld = 1;
inline constexpr long long kPlatformLinux = 2;

// Writes "platform" (kPlatformLinux) into the settings store; called once at start.
void writePlatformSetting(host::store::SettingsStore& settings);

} // namespace host::native
