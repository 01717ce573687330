/*
 * Turns each account, purchase, mission and custom call into one JSON object, kept in memory and
 * appended to a file. The public methods only name the event and shape its fields; report() adds
 * the time, serialises, stores, then writes through appendLine, which opens and closes the file
 * for each line. Failures come back as text and end in lastError_, so callers get no result to
 * check.
 */
#include "host/native/analytics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include "host/native/wall_clock.h"
#include "host/store/atomic_file.h"
#include "host/store/settings_store.h"

namespace host::native {

namespace {

constexpr std::string_view kDeviceIdKey = "deviceId";

// Appends one whole line with a single write, so that lines never interleave.
std::optional<std::string> appendLine(const std::filesystem::path& file, const std::string& line)
{
    if (file.has_parent_path()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(file.parent_path(), ec)) {
            if (auto error = host::store::createDirectories(file.parent_path(), std::filesystem::perms::owner_all)) {
                return error;
            }
        }
    }
    // O_APPEND puts each write at the current end of the file, so lines added by another writer
    // are not overwritten.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        return "cannot open " + file.string() + ": " + std::strerror(errno);
    }
    std::optional<std::string> error;
    std::size_t written = 0;
    // write may take fewer bytes than asked: if 30 of 50 go out, the next turn sends the last 20
    // from offset 30.
    while (written < line.size()) {
        const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = "cannot write " + file.string() + ": " + std::strerror(errno);
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return error;
}

} // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file, const WallClock& clock, std::string deviceId)
    : file_(std::move(file)), clock_(clock), deviceId_(std::move(deviceId))
{}

void JsonLinesAnalytics::report(std::string_view event, nlohmann::json fields)
{
    nlohmann::json line = {{"time", clock_.nowMilliseconds()}, {"event", event}};
    for (auto& [key, value] : fields.items()) {
        line[key] = std::move(value);
    }
    // Serialised before line is moved into events_. Invalid UTF-8 becomes the replacement
    // character instead of making dump throw, and line breaks inside strings are escaped, so one
    // report stays one line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    events_.push_back(std::move(line));
    if (file_.empty()) {
        return;
    }
    if (auto error = appendLine(file_, text)) {
        // lastError_ is never reset, so only the first failure is logged; later ones just replace
        // the stored text.
        if (!lastError_) {
            spdlog::warn("analytics not written: {}", *error);
        }
        lastError_ = std::move(error);
    }
}

void JsonLinesAnalytics::setAccount(std::string_view id)
{
    report("account", {{"id", id}});
}

void JsonLinesAnalytics::setAccountType(int type)
{
    report("accountType", {{"type", type}});
}

void JsonLinesAnalytics::setAccountName(std::string_view name)
{
    report("accountName", {{"name", name}});
}

void JsonLinesAnalytics::setLevel(long long level)
{
    report("level", {{"level", level}});
}

void JsonLinesAnalytics::setGameServer(std::string_view server)
{
    report("gameServer", {{"server", server}});
}

void JsonLinesAnalytics::onPurchase(std::string_view item, long long count, double price)
{
    report("purchase", {{"item", item}, {"count", count}, {"price", price}});
}

void JsonLinesAnalytics::onMissionBegin(std::string_view mission)
{
    report("missionBegin", {{"mission", mission}});
}

void JsonLinesAnalytics::onMissionCompleted(std::string_view mission)
{
    report("missionCompleted", {{"mission", mission}});
}

void JsonLinesAnalytics::onMissionFailed(std::string_view mission, std::string_view reason)
{
    report("missionFailed", {{"mission", mission}, {"reason", reason}});
}

void JsonLinesAnalytics::onEvent(std::string_view name, const nlohmann::json& parameters)
{
    // Nested under its own key, so a parameter called time or event cannot replace the entries
    // report() sets; null becomes an empty object.
    report("custom", {{"name", name}, {"parameters", parameters.is_null() ? nlohmann::json::object() : parameters}});
}

void JsonLinesAnalytics::onChargeSuccess(std::string_view orderId)
{
    report("charge", {{"orderId", orderId}});
}

std::string deviceIdFromSettings(host::store::SettingsStore& settings)
{
    std::string id = settings.getString(kDeviceIdKey);
    if (!id.empty()) {
        return id;
    }
    std::random_device device;
    char text[33];
    // Four 32-bit values, each padded to eight digits, fill 32 characters and leave the 33rd byte
    // for the terminator; 0x2a gives 0000002a.
    std::snprintf(text, sizeof text, "%08x%08x%08x%08x", device(), device(), device(), device());
    id = text;
    settings.setString(kDeviceIdKey, id);
    return id;
}

} // namespace host::native
