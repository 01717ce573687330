/*
 * Turns the kernel's meminfo text into byte counts and a whole-MiB figure, and puts the platform
 * value into the settings. queryMemory reads the file into a string for parseMeminfo, which looks
 * up each field by name. A failure travels back as a reason until maxMemoryFigure reduces it to 0.
 * Nothing is cached, so each query reads the file again.
 */
#include "host/native/memory_info.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>

#include "host/store/settings_store.h"

namespace host::native {

namespace {

// The kB value of a line "Name:   12345 kB".
std::optional<std::uint64_t> fieldKilobytes(std::string_view text, std::string_view name)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // The colon must follow the name directly, so a longer field name that merely begins with
        // it does not match.
        if (!line.starts_with(name) || line.size() <= name.size() || line[name.size()] != ':') {
            continue;
        }
        line.remove_prefix(name.size() + 1);
        const std::size_t digits = line.find_first_not_of(' ');
        if (digits == std::string_view::npos) {
            return std::nullopt;
        }
        line.remove_prefix(digits);
        std::uint64_t value = 0;
        // Parsing stops at the first non-digit: "16384000 kB" gives 16384000, and the unit is not
        // checked.
        const auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
        if (ec != std::errc{} || ptr == line.data()) {
            return std::nullopt;
        }
        // parseMeminfo multiplies by 1024, which would wrap around for anything larger.
        if (value > UINT64_MAX / 1024) {
            return std::nullopt;
        }
        return value;
    }
    return std::nullopt;
}

} // namespace

Result<MemoryInfo> parseMeminfo(std::string_view text)
{
    const auto total = fieldKilobytes(text, "MemTotal");
    if (!total) {
        return fail("no MemTotal in meminfo");
    }
    const auto available = fieldKilobytes(text, "MemAvailable");
    if (!available) {
        return fail("no MemAvailable in meminfo");
    }
    return MemoryInfo{*total * 1024, *available * 1024};
}

Result<MemoryInfo> queryMemory(const std::filesystem::path& meminfo)
{
    std::ifstream in(meminfo, std::ios::binary);
    if (!in) {
        return fail("cannot open " + meminfo.string());
    }
    std::string text;
    // meminfo is small; cap the read in case the path names something else.
    constexpr std::size_t kLimit = 1 << 20;
    char buffer[4096];
    // The last, short read puts the stream in a failed state but still leaves bytes in the buffer,
    // so gcount() and not the stream decides whether to go on.
    while (text.size() < kLimit && in.read(buffer, sizeof buffer).gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    return parseMeminfo(text);
}

long long maxMemoryFigure(const std::filesystem::path& meminfo)
{
    const auto info = queryMemory(meminfo);
    if (!info) {
        return 0;
    }
    // 16384000 kB arrives as 16777216000 bytes and gives 16000; a part of a MiB is dropped.
    return static_cast<long long>(info->totalBytes / (std::uint64_t{1024} * 1024));
}

void writePlatformSetting(host::store::SettingsStore& settings)
{
    settings.setInteger(kPlatformKey, kPlatformLinux);
}

} // namespace host::native
