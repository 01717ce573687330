// The dev server killed at any moment loses nothing and applies nothing twice: a player's requests
// (battle entries and results, purchases, claims) are posted to a devserver process that is sent
// SIGKILL while it answers, restarted on the same data folder and asked again under the same
// request id, as the client's reconnect offer does. The role it keeps at the end equals the role of
// the same requests answered by a server never killed, and every answer has the same outcome.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "devserver/role_db.h"
#include "devserver_test_support.h"

namespace devserver {
namespace {

using nlohmann::json;

// The server clock of every process: 12:20 of today, in the type-1 boss's 12:15 to 12:30 window.
constexpr const char* kClockAt = "12:20";

// One devserver process on a data folder, its ports read from the line it prints at start.
class ServerProcess {
public:
    explicit ServerProcess(const std::string& dataDir)
    {
        int out[2];
        if (::pipe(out) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            const std::string fixtures = test::shippedFixtures();
            // Inside the world boss's noon window, however often the server is restarted.
            ::setenv("DEVSERVER_CLOCK_AT", kClockAt, 1);
            ::execl(BALL_DEVSERVER_BINARY, BALL_DEVSERVER_BINARY, "--fixtures", fixtures.c_str(), "--data",
                    dataDir.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        FILE* in = ::fdopen(out[0], "r");
        char line[512];
        // The ports line; the physics library's debug lines may come first.
        while (in != nullptr && std::fgets(line, sizeof line, in) != nullptr) {
            std::smatch m;
            const std::string text(line);
            if (std::regex_search(text, m, std::regex("platform=(\\d+) game=(\\d+)"))) {
                platform_ = std::stoi(m[1]);
                game_ = std::stoi(m[2]);
                break;
            }
        }
        if (in != nullptr) {
            std::fclose(in);
        }
    }
    ~ServerProcess() { kill(SIGKILL); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool started() const { return game_ != 0; }
    int platform() const { return platform_; }
    int game() const { return game_; }
    void kill(int signal)
    {
        if (pid_ > 0) {
            ::kill(pid_, signal);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    int platform_ = 0;
    int game_ = 0;
};

std::optional<json> post(int port, const std::string& path, const std::string& body, const std::string& id = {})
{
    httplib::Client cli("127.0.0.1", port);
    cli.set_connection_timeout(2);
    cli.set_read_timeout(10);
    httplib::Headers headers;
    if (!id.empty()) {
        headers.emplace("X-Request-Id", id);
    }
    auto res = cli.Post(path.c_str(), headers, body, "application/x-www-form-urlencoded");
    if (!res) {
        return std::nullopt;
    }
    return json::parse(res->body, nullptr, false);
}

// A player's session of requests; `{KEY}` and `{FIGHT}` stand for the login key and the fight key
// the last battle entry gave.
const std::vector<std::string> kRequests = {
    "c=Mission&m=enter&params={missionCode:200101}",
    "c=Mission&m=finish&params={missionCode:200101,friendId:0,costTime:30,rank:'a',star:3,missionFightKey:'{FIGHT}'}",
    "c=Market&m=buy&params={code:'2',num:1}",
    "c=Arena&m=buyChapNum&params={configId:1}",
    "c=Task&m=getDailyBonus&params={code:'1001'}",
    "c=Message&m=getMailGift&params={mailId:102}",
    "c=Mission&m=enter&params={missionCode:200102}",
    "c=Mission&m=finish&params={missionCode:200102,friendId:0,costTime:41,rank:'a',star:2,missionFightKey:'{FIGHT}'}",
    "c=Market&m=buy&params={code:'2',num:2}",
    "c=Player&m=buyLimit&params={type:1}",
    "c=Canal&m=cdkey&params={cdkey:'DEV2026'}",
    "c=Market&m=buySecret&params={code:2,type:1}",
    "c=Market&m=buySecret&params={code:3,type:1}",
    "c=Canal&m=getParkourBonus&params={code:102}",
    "c=Canal&m=getParkourEndBonus&params={day:1}",
    "c=Boss&m=index&params={}",
    "c=Boss&m=attack&params={r:'a'}",
    "c=Boss&m=buyAddup&params={type:1}",
    "c=Boss&m=clearCd&params={}",
    "c=Boss&m=attack&params={r:'a'}",
};

std::string filled(std::string body, const std::string& key, const std::string& fight)
{
    body = std::regex_replace(body, std::regex("\\{FIGHT\\}"), fight);
    return body + "&k=" + key;
}

struct Outcome {
    std::vector<int> codes; // each request's errorCode
    json role;              // the tester's role as the database keeps it
};

// The times taken from the running clock (the last stamina rise, the secret market's next restock,
// the end of the boss's attack cooldown) differ between the two runs; the runs take seconds, well
// within a rise, a restock or the boss's window, so everything those times govern must agree.
void dropClockTimes(json& doc)
{
    if (doc.is_object()) {
        doc.erase("recentRisePower");
        doc.erase("restockAt");
        doc.erase("cdUntil");
    }
    if (doc.is_structured()) {
        for (auto& child : doc) {
            dropClockTimes(child);
        }
    }
}

json keptRole(const std::string& dataDir, const std::string& account)
{
    RoleDb db;
    EXPECT_TRUE(db.open(std::filesystem::path(dataDir) / kDatabaseFile).ok());
    auto rows = db.all(KeptTable::roles);
    EXPECT_TRUE(rows.ok());
    for (const auto& [key, doc] : rows.value()) {
        if (doc.value("account", "") == account) {
            json kept = doc;
            dropClockTimes(kept);
            return kept;
        }
    }
    return json();
}

// Runs the session; with `kills`, each request's first answers are cut by that many kills at a
// random moment of its answer, each followed by a restart and the same request again.
Outcome play(const std::string& dataDir, int kills, std::mt19937& random, int& killsDone)
{
    Outcome out;
    auto server = std::make_unique<ServerProcess>(dataDir);
    EXPECT_TRUE(server->started());
    auto login = post(server->platform(), "/ZOZovu/index", "op=loginPlayer&name=tester&pass=1&serverId=1");
    EXPECT_TRUE(login && (*login)["errorCode"] == 0) << (login ? login->dump() : "no reply");
    const std::string key = login ? (*login)["result"].get<std::string>() : "";
    std::string fight;
    std::uniform_int_distribution<int> delayUs(0, 4000);
    for (std::size_t i = 0; i < kRequests.size(); ++i) {
        const std::string id = "kill-" + std::to_string(i);
        const std::string body = filled(kRequests[i], key, fight);
        for (int k = 0; k < kills; ++k) {
            // The answer under way is cut: the request may or may not have been applied.
            std::thread cut([&] {
                std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
                server->kill(SIGKILL);
            });
            (void)post(server->game(), "/ZUDudIzozev/api?", body, id);
            cut.join();
            ++killsDone;
            server = std::make_unique<ServerProcess>(dataDir);
            EXPECT_TRUE(server->started()) << "restart " << killsDone;
        }
        auto reply = post(server->game(), "/ZUDudIzozev/api?", body, id);
        EXPECT_TRUE(reply.has_value()) << body;
        out.codes.push_back(reply ? (*reply)["errorCode"].get<int>() : -1);
        if (reply && (*reply)["result"].is_object() && (*reply)["result"].contains("missionFightKey")) {
            fight = (*reply)["result"]["missionFightKey"].get<std::string>();
        }
    }
    server->kill(SIGTERM);
    out.role = keptRole(dataDir, "tester");
    return out;
}

TEST(DevServerKills, AKilledServerKeepsEveryRequestWholeOrNotAtAll)
{
    test::ScratchDir calm("devserver-unkilled");
    test::ScratchDir killed("devserver-killed");
    std::mt19937 random(20261231);
    int killsDone = 0;
    const Outcome expected = play(calm.path(), 0, random, killsDone);
    ASSERT_FALSE(expected.role.is_null());
    EXPECT_EQ(expected.codes.at(1), 0) << "the battle result is taken";
    for (std::size_t boss = kRequests.size() - 5; boss < kRequests.size(); ++boss) {
        EXPECT_EQ(expected.codes.at(boss), 0) << kRequests[boss] << ": the boss's window is open";
    }
    EXPECT_LT(expected.role.value("progress", json::object()).value("boss", json::object()).value("hp", 0LL),
              expected.role.value("progress", json::object()).value("boss", json::object()).value("fullHp", 0LL))
        << "two attacks hurt the boss: " << expected.role.dump();
    const Outcome got = play(killed.path(), 12, random, killsDone);
    EXPECT_GE(killsDone, 100);
    EXPECT_EQ(got.codes, expected.codes);
    EXPECT_EQ(got.role, expected.role) << "killed: " << got.role.dump() << "\nnever killed: " << expected.role.dump();
}

} // namespace
} // namespace devserver
