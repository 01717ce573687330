/*
 * Builds the addresses the long connection may use. Every factory ends in `checked`, and since the
 * constructor is private, a `TeamServerAddress` made here has passed both the host and the port
 * test. The sources differ only in how they fetch the two values: from a platform reply, from
 * saved settings or from the test server's setting. A failure comes back as a result with a
 * message, not as an exception.
 */
#include "app/team_server_address.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "data/value.h"
#include "host/store/settings_store.h"

namespace app {

namespace {

using host::fail;

// The longest a DNS name can be in its text form.
constexpr std::size_t kMaxHostLength = 253;

// A host name or an IP address literal: letters, digits, '.', '-' and ':' (IPv6), nothing that
// could carry a scheme, a path, a user or a second address.
bool plausibleHost(std::string_view host)
{
    // The empty test must come first, because `front()` on an empty view is undefined.
    if (host.empty() || host.size() > kMaxHostLength || host.front() == '-' || host.front() == '.') {
        return false;
    }
    for (const char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == ':';
        // One bad character refuses the whole text: "host/path" fails at the slash, and an IPv6
        // address in brackets at the bracket.
        if (!ok) {
            return false;
        }
    }
    return true;
}

} // namespace

host::Result<TeamServerAddress> TeamServerAddress::checked(std::string host, double port)
{
    if (!plausibleHost(host)) {
        return fail("team server address: the host is not a host name or address");
    }
    // NaN and infinity go first, then fractions such as 8701.5, then anything outside 1 to 65535.
    // Only after that is the cast to `int` below sure to be exact.
    if (!std::isfinite(port) || std::trunc(port) != port || port < 1 || port > 65535) {
        return fail("team server address: the port is not a port number");
    }
    return TeamServerAddress(std::move(host), static_cast<int>(port));
}

data::Result<PlatformHost> PlatformHost::fromJsonValue(const nlohmann::json& value, const std::string& path)
{
    if (!value.is_string()) {
        return fail(path + ": expected a host text");
    }
    return PlatformHost{value.get<std::string>()};
}

nlohmann::json PlatformHost::form()
{
    return "127.0.0.1";
}

host::Result<TeamServerAddress> TeamServerAddress::fromPlatformReply(const nlohmann::json& host,
                                                                     const nlohmann::json& port)
{
    std::optional<PlatformHost> text;
    // A host that is no text stays empty here and so gets the same error as a missing one.
    if (host.is_string()) {
        text = PlatformHost{host.get<std::string>()};
    }
    return fromPlatformReply(text, data::numberOf(port));
}

host::Result<TeamServerAddress> TeamServerAddress::fromPlatformReply(const std::optional<PlatformHost>& host,
                                                                     std::optional<double> port)
{
    if (!host) {
        return fail("team server address: the reply has no host text");
    }
    if (!port) {
        return fail("team server address: the reply has no port number");
    }
    return checked(host->text, *port);
}

host::Result<TeamServerAddress> TeamServerAddress::fromReentrySettings(const host::store::SettingsStore& settings,
                                                                       std::string_view userId)
{
    const std::string hostKey = std::string(kMModelHostKey) + std::string(userId);
    const std::string portKey = std::string(kMModelPortKey) + std::string(userId);
    // Both settings must be there: for user id "42" these are `MModelHost42` and `MModelPort42`.
    // The fallback port 0 below would fail in `checked` anyway.
    if (!settings.has(hostKey) || !settings.has(portKey)) {
        return fail("team server address: no saved team server");
    }
    return checked(settings.getString(hostKey), static_cast<double>(settings.getInteger(portKey, 0)));
}

host::Result<TeamServerAddress> TeamServerAddress::testServer(const host::store::SettingsStore& settings)
{
    // The host is an editable setting, so it goes through the same check as a server's answer.
    return checked(settings.getString(kTestServerHostKey, kTestServerHostDefault), kTestServerPort);
}

} // namespace app
