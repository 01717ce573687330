#pragma once
// A dev server on loopback ports over the shipped fixtures, with the seeded tester logged in: the
// game requests of a test go out under its login key.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "devserver/server.h"
#include "devserver_test_support.h"

namespace devserver::test {

class LoggedInServer : public testing::Test {
protected:
    void SetUp() override
    {
        Options o;
        o.fixtureDir = shippedFixtures();
        auto started = server.start(o);
        ASSERT_TRUE(started.ok()) << started.error();
        ports = *started;
        const std::string form = "name=tester&pass=1&serverId=1&uuid=d";
        ASSERT_EQ(postForm(ports.platform, "/ZOZovu/index", "op=loginPlatform&" + form)["errorCode"], 0);
        key = postForm(ports.platform, "/ZOZovu/index", "op=loginPlayer&" + form)["result"].get<std::string>();
    }

    // A game request `c`/`m` with its params literal.
    nlohmann::json call(const std::string& c, const std::string& m, const std::string& params)
    {
        return postForm(ports.game, "/ZUDudIzozev/api?", "c=" + c + "&m=" + m + "&params=" + params + "&k=" + key);
    }

    DevServer server;
    Ports ports;
    std::string key;
};

} // namespace devserver::test
