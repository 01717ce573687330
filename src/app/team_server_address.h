#pragma once
// Where the long connection may connect. An address is only ever made from what the platform
// server answered (the area list, the team-server choice) or from the re-entry settings written
// from such an answer; a team server's own messages (TeamDTO.host/port) never become one. Each
// way in checks the host and the port, so a malformed reply cannot point the client elsewhere.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "data/value.h"
#include "host/util/result.h"

namespace host::store {
class SettingsStore;
}

namespace app {

// The re-entry settings, each stored under its name followed by the player's user id.
inline constexpr std::string_view kMModelHostKey = "MModelHost";
inline constexpr std::string_view kMModelPortKey = "MModelPort";
// The fixed test server of `TestInfo`: its host is a setting, its port fixed.
inline constexpr std::string_view kTestServerHostKey = "TeamTestServerHost";
inline constexpr std::string_view kTestServerHostDefault = "127.0.0.1";
inline constexpr int kTestServerPort = 8701;

// The `host` of a platform server reply in a record: a text only, since a number names no host
// (where the record reader would take one as its digits).
struct PlatformHost {
    PlatformHost() = default;
    explicit PlatformHost(std::string host) : text(std::move(host)) {}
    std::string text;
    static data::Result<PlatformHost> fromJsonValue(const nlohmann::json& value, const std::string& path);
    static nlohmann::json form();
};

class TeamServerAddress {
public:
    // `host` and `port` fields of a platform server reply (the port as a number or as digits).
    static host::Result<TeamServerAddress> fromPlatformReply(const nlohmann::json& host, const nlohmann::json& port);
    // The same fields as a record read them; none when the reply lacks them.
    static host::Result<TeamServerAddress> fromPlatformReply(const std::optional<PlatformHost>& host,
                                                             std::optional<double> port);
    // MModelHost<userId> and MModelPort<userId>, as the team-server choice saved them.
    static host::Result<TeamServerAddress> fromReentrySettings(const host::store::SettingsStore& settings,
                                                               std::string_view userId);
    // The test server of the old room screens.
    static host::Result<TeamServerAddress> testServer(const host::store::SettingsStore& settings);

    const std::string& host() const { return host_; }
    int port() const { return port_; }

private:
    static host::Result<TeamServerAddress> checked(std::string host, double port);
    TeamServerAddress(std::string host, int port) : host_(std::move(host)), port_(port) {}

    std::string host_;
    int port_ = 0;
};

} // namespace app
