#pragma once
// A dev server on loopback ports over the shipped fixtures, with the seeded tester logged in: the
// game requests of a test go out under its login key.

#include <cstdint>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "devserver/server.h"
#include "devserver_test_support.h"

namespace devserver::test {

// The login key of a shipped account's role in area 1 (each shipped password is "1").
inline std::string roleKey(const Ports& ports, const std::string& account)
{
    const std::string form = "name=" + account + "&pass=1&serverId=1&uuid=d";
    EXPECT_EQ(postForm(ports.platform, "/ZOZovu/index", "op=loginPlatform&" + form)["errorCode"], 0);
    const nlohmann::json reply = postForm(ports.platform, "/ZOZovu/index", "op=loginPlayer&" + form);
    const auto key = reply.find("result");
    return key != reply.end() && key->is_string() ? key->get<std::string>() : std::string();
}

// A game request `c`/`m` with its params literal, under a login key.
inline nlohmann::json gameCall(const Ports& ports, const std::string& key, const std::string& c, const std::string& m,
                               const std::string& params)
{
    return postForm(ports.game, "/ZUDudIzozev/api?", "c=" + c + "&m=" + m + "&params=" + params + "&k=" + key);
}

class LoggedInServer : public testing::Test {
protected:
    // `account`: the shipped account whose role logs in.
    explicit LoggedInServer(std::string account = "tester") : account_(std::move(account)) {}

    void SetUp() override
    {
        Options o;
        o.fixtureDir = shippedFixtures();
        auto started = server.start(o);
        ASSERT_TRUE(started.ok()) << started.error();
        ports = *started;
        key = roleKey(ports, account_);
        ASSERT_FALSE(key.empty());
    }

    // A game request `c`/`m` with its params literal.
    nlohmann::json call(const std::string& c, const std::string& m, const std::string& params)
    {
        return gameCall(ports, key, c, m, params);
    }

    DevServer server;
    Ports ports;
    std::string key;

private:
    std::string account_;
};

} // namespace devserver::test
