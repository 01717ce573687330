// Where the long connection may connect: only the platform server's answer or the re-entry
// settings written from it, each checked.

#include "app/team_server_address.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/store/settings_store.h"

namespace apptest {
namespace {

using nlohmann::json;

// Host and port are given as raw JSON because a reply may hold any type there; the type check is
// part of what is tested.
TEST(TeamServerAddress, APlatformReplyGivesAnAddressOnlyWhenHostAndPortAreSound)
{
    struct Case {
        json host;
        json port;
        bool ok;
    };
    // A port may be a number or digits as text, from 1 to 65535: 0 and 65536 fall just outside.
    // 91.5 and "91x" are refused, not cut down to 91. A host must be the bare name or address, so
    // a scheme, path, user part, space, line end or leading dash refuses it, as does a length of
    // 254.
    const Case cases[] = {
        {"127.0.0.1", 9100, true},
        {"team-3.example.net", "9100", true},
        {"::1", 65535, true},
        {"127.0.0.1", 0, false},
        {"127.0.0.1", 65536, false},
        {"127.0.0.1", 91.5, false},
        {"127.0.0.1", "91x", false},
        {"127.0.0.1", nullptr, false},
        {"", 9100, false},
        {nullptr, 9100, false},
        {9100, 9100, false},
        {"evil.example/path", 9100, false},
        {"user@127.0.0.1", 9100, false},
        {"127.0.0.1 10.0.0.1", 9100, false},
        {"http://127.0.0.1", 9100, false},
        {"-oProxyCommand", 9100, false},
        {"127.0.0.1\n", 9100, false},
        {std::string(254, 'a'), 9100, false},
    };
    for (const auto& c : cases) {
        auto address = app::TeamServerAddress::fromPlatformReply(c.host, c.port);
        EXPECT_EQ(address.ok(), c.ok) << c.host.dump() << " " << c.port.dump();
        if (address.ok()) {
            // An accepted host comes back unchanged, with no trimming or rewriting.
            EXPECT_EQ(address->host(), c.host.get<std::string>());
        }
    }
}

TEST(TeamServerAddress, ReentryReadsTheSettingsOfThatPlayer)
{
    host::store::SettingsStore settings;
    // Without settings the result is an error; it does not fall back to the test server's address.
    EXPECT_FALSE(app::TeamServerAddress::fromReentrySettings(settings, "10001").ok());
    settings.setString("MModelHost10001", "127.0.0.2");
    settings.setInteger("MModelPort10001", 9200);
    // Settings are checked again when read: this player's port is fine, but the space in the host
    // refuses the whole address. The player's id ends each key, so 10002 cannot affect 10001.
    settings.setString("MModelHost10002", "bad host");
    settings.setInteger("MModelPort10002", 9200);
    auto mine = app::TeamServerAddress::fromReentrySettings(settings, "10001");
    ASSERT_TRUE(mine.ok()) << mine.error();
    EXPECT_EQ(mine->host(), "127.0.0.2");
    EXPECT_EQ(mine->port(), 9200);
    EXPECT_FALSE(app::TeamServerAddress::fromReentrySettings(settings, "10002").ok());
    EXPECT_FALSE(app::TeamServerAddress::fromReentrySettings(settings, "10003").ok());
}

TEST(TeamServerAddress, TheTestServerIsASettingOnPort8701)
{
    host::store::SettingsStore settings;
    // With nothing stored the host is 127.0.0.1. A stored value replaces the host and is seen by
    // the next call.
    auto fallback = app::TeamServerAddress::testServer(settings);
    ASSERT_TRUE(fallback.ok());
    EXPECT_EQ(fallback->host(), "127.0.0.1");
    EXPECT_EQ(fallback->port(), 8701);
    settings.setString("TeamTestServerHost", "127.0.0.9");
    EXPECT_EQ(app::TeamServerAddress::testServer(settings)->host(), "127.0.0.9");
}

} // namespace
} // namespace apptest
