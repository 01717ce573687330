// The dev server's secret market and seven-day requests over the role's own progress: the market's
// first request restocks, refreshes climb the ladder and pay gold or a ticket, goods sell once; a
// task and a day reward are claimed once, a day only when its tasks are done.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "devserver/server.h"
#include "devserver_test_support.h"
#include "logged_in_server.h"

namespace devserver {
namespace {

using nlohmann::json;

// googletest builds a new fixture object for each TEST_F, so each test logs in to its own server.
// Within a test the calls share one role, and later expectations build on what earlier calls spent
// or claimed.
class SecretAndParkourOps : public testing::Test {
protected:
    void SetUp() override
    {
        Options o;
        o.fixtureDir = test::shippedFixtures();
        // A frozen clock lets the market test compare the next refresh time exactly instead of
        // within a tolerance.
        o.clockMs = [] { return 1'800'000'000'000LL; };
        auto started = server.start(o);
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without
        // its ports and key.
        ASSERT_TRUE(started.ok()) << started.error();
        ports = *started;
        // The account logs in on the platform first, then enters the server as a role with the
        // same name, password and uuid. Only the second answer is kept, for its session key.
        test::postForm(ports.platform, "/ZOZovu/index?", "op=loginPlatform&name=tester&pass=1&uuid=d");
        json role = test::postForm(ports.platform, "/ZOZovu/index",
                                   "op=loginPlayer&pType=1&name=tester&pass=1&serverId=1&uuid=d");
        key = role["result"].get<std::string>();
        // The honour shop's buyer: a role of 150 honour.
        const auto session = server.context().state.session(key);
        ASSERT_TRUE(session);
        // 150 lies between the two honour prices tried later: goods 7 at 500 is refused, goods 8
        // at 60 leaves 90.
        server.context().state.editProgress(session->userId, [](json& doc) { doc["honour"] = 150; });
    }
    // The arguments are joined into the form body as they stand, so a params text holding '&'
    // would be cut into a further field.
    json call(const std::string& c, const std::string& m, const std::string& params = "{}")
    {
        return test::postForm(ports.game, "/ZUDudIzozev/api?",
                              "c=" + c + "&m=" + m + "&params=" + params + "&k=" + key);
    }

    DevServer server;
    Ports ports;
    std::string key;
};

TEST_F(SecretAndParkourOps, TheSecretMarketRestocksRefreshesAndSellsOnce)
{
    const json info = call("Market", "getSecretInfo");
    // The answers are const json, where indexing a missing key is not checked. The error code is
    // therefore asserted first, with the whole answer printed, before anything under "result" is
    // read.
    ASSERT_EQ(info["errorCode"], 0) << info.dump();
    // The next refresh falls two hours after the frozen clock: 7'200'000 ms.
    EXPECT_EQ(info["result"]["marketSecretRefreshTimeInfo"], 1'800'000'000'000LL + 7'200'000);
    EXPECT_EQ(info["result"]["marketSecretInfo"]["1"].size(), 6u);
    EXPECT_EQ(info["result"]["marketSecretRefreshInfo"]["1"], 1);

    const json gold = call("Market", "refreshSecret", "{costType:2,type:1}");
    ASSERT_EQ(gold["errorCode"], 0) << gold.dump();
    // The role starts from 380 gold, and 380 - 20 = 360.
    EXPECT_EQ(gold["result"]["playerMiniInfo"]["gold"], 360) << "step 2's 20 gold";
    EXPECT_EQ(gold["result"]["marketSecretRefreshInfo"]["1"], 2);
    EXPECT_EQ(call("Market", "refreshSecret", "{costType:4,type:1}")["result"]["playerItemDelInfo"][0]["num"], 1);
    EXPECT_EQ(call("Market", "refreshSecret", "{costType:4,type:1}")["errorCode"], 0);
    EXPECT_EQ(call("Market", "refreshSecret", "{costType:4,type:1}")["errorCode"], 5001) << "no ticket left";
    // Cost type 3 gets the bad-request code, not the 5001 of a role that cannot pay.
    EXPECT_EQ(call("Market", "refreshSecret", "{costType:3,type:1}")["errorCode"], 1001);

    const json bought = call("Market", "buySecret", "{code:1,type:1}");
    ASSERT_EQ(bought["errorCode"], 0) << bought.dump();
    // The two ticket refreshes took no gold, so the price of 200 comes off the 360 left by the
    // gold refresh.
    EXPECT_EQ(bought["result"]["playerMiniInfo"]["gold"], 160);
    EXPECT_FALSE(bought["result"].contains("marketSecretRefreshInfo"));
    EXPECT_EQ(call("Market", "buySecret", "{code:1,type:1}")["errorCode"], 5005) << "sold once";
    EXPECT_EQ(call("Market", "buySecret", "{code:42,type:1}")["errorCode"], 2019);
    EXPECT_EQ(call("Market", "buySecret", "{code:7,type:4}")["errorCode"], 2007) << "500 honour, 150 held";
    // 150 - 60 = 90 also shows that the refused goods 7 took no honour.
    EXPECT_EQ(call("Market", "buySecret", "{code:8,type:4}")["result"]["playerMiniInfo"]["honour"], 90);
}

// Equipment goods: what they are and cost as the `Secret_goods` row gives (the stock a role starts
// from says otherwise here), bought into the role's own pieces, loose.
TEST(SecretMarketEquipment, EquipmentGoodsAreTheTablesAndJoinTheRolesPieces)
{
    // This test changes a seed file, so it works on a scratch copy and leaves the shipped fixtures
    // as they are.
    test::ScratchDir dir("secret-equipment");
    const std::filesystem::path root(dir.path());
    const std::filesystem::path shipped(test::shippedFixtures());
    std::filesystem::copy(shipped, root / "devserver", std::filesystem::copy_options::recursive);
    // The tables keep their place beside the fixture directory. They are linked, not copied, so a
    // write below this path would land in the shipped data.
    std::filesystem::create_directory_symlink(shipped.parent_path() / "data", root / "data");
    auto seed = json::parse(std::ifstream(root / "devserver/game/secret_market_progress.json"));
    for (auto& goods : seed["stock"]["1"]) {
        if (goods["id"] == 3) {
            // Code 8999 and price 1 differ from the table's 8101 and 8000, so the checks below
            // fail if the seeded values reach the answer.
            goods["goodsCode"] = 8999;
            goods["costNum"] = 1;
        }
    }
    // The changed seed has to be on disk before the server starts on this directory.
    dir.write("devserver/game/secret_market_progress.json", seed.dump());
    DevServer server;
    Options o;
    o.fixtureDir = (root / "devserver").string();
    o.typeTableFile = test::shippedTypeTable();
    auto started = server.start(o);
    ASSERT_TRUE(started.ok()) << started.error();
    const std::string key = test::roleKey(*started, "tester");
    auto call = [&](const char* c, const char* m, const char* params) {
        return test::gameCall(*started, key, c, m, params);
    };
    // Money and piece count are read before the purchase, so the checks compare differences and
    // don't depend on the fixture's balances.
    const long long money = call("Player", "getMiniInfo", "{}")["result"]["playerMiniInfo"]["money"].get<long long>();
    const long long held =
        static_cast<long long>(call("Equip", "getInfo", "{}")["result"]["playerHoldEquipInfo"].size());

    const json market = call("Market", "getSecretInfo", "{}");
    ASSERT_EQ(market["result"]["marketSecretInfo"]["1"].size(), 6u);
    for (const auto& goods : market["result"]["marketSecretInfo"]["1"]) {
        if (goods["id"] == 3) {
            EXPECT_EQ(goods["goodsType"], 7);
            EXPECT_EQ(goods["goodsCode"], 8101);
            EXPECT_EQ(goods["costType"], 1);
            EXPECT_EQ(goods["costNum"], 8000);
        }
    }
    const json bought = call("Market", "buySecret", "{code:3,type:1}");
    ASSERT_EQ(bought["errorCode"], 0) << bought.dump();
    EXPECT_EQ(bought["result"]["playerMiniInfo"]["money"], money - 8000);
    // The reference points into `bought`, which lives to the end of the test; bound to a temporary
    // answer's element it would dangle.
    const json& added = bought["result"]["playerEquipAddInfo"];
    ASSERT_EQ(added.size(), 1u) << bought.dump();
    EXPECT_EQ(added[0]["code"], 8101);
    EXPECT_EQ(added[0]["type"], 1) << "the sword's slot, from the Equipment table";
    EXPECT_EQ(added[0]["level"], 0);
    EXPECT_EQ(added[0]["cardId"], 0) << "loose";

    const json pieces = call("Equip", "getInfo", "{}")["result"]["playerHoldEquipInfo"];
    EXPECT_EQ(static_cast<long long>(pieces.size()), held + 1);
    // Comparing the whole object shows that the list holds the very piece the purchase reported,
    // appended at the end.
    EXPECT_EQ(pieces.back(), added[0]);
    const json info = call("Player", "getInfo", "{}")["result"];
    EXPECT_EQ(info["playerHoldEquipInfo"].back(), added[0]);
    EXPECT_EQ(info["playerInfo"]["money"], money - 8000);
}

TEST_F(SecretAndParkourOps, TasksAndDayRewardsAreClaimedOnce)
{
    const json info = call("Canal", "getParkourInfo");
    ASSERT_EQ(info["errorCode"], 0) << info.dump();
    EXPECT_EQ(info["result"]["canalActivityParkourInfo"].size(), 28u) << "four tasks on each of seven days";
    const json claim = call("Canal", "getParkourBonus", "{code:102}");
    ASSERT_EQ(claim["errorCode"], 0) << claim.dump();
    // Task 102 is the second entry of the list, hence index 1; state 2 marks it claimed.
    EXPECT_EQ(claim["result"]["canalActivityParkourInfo"][1]["state"], 2);
    EXPECT_EQ(claim["result"]["playerPackBonusInfo"], json::parse(R"([{"id":4},{"id":5}])")) << "pack 102's rows";
    EXPECT_EQ(call("Canal", "getParkourBonus", "{code:102}")["errorCode"], 4005) << "claimed once";
    // 4005 answers both a repeated claim and an unfinished task, so the messages tell the cases
    // apart.
    EXPECT_EQ(call("Canal", "getParkourBonus", "{code:302}")["errorCode"], 4005) << "still in progress";

    EXPECT_EQ(call("Canal", "getParkourEndBonus", "{day:4}")["errorCode"], 4005) << "day 4 is not done";
    const json day = call("Canal", "getParkourEndBonus", "{day:1}");
    ASSERT_EQ(day["errorCode"], 0) << day.dump();
    // `json::array` fixes the outer level as a list and the inner braces form one object, giving
    // [{"day":1}].
    EXPECT_EQ(day["result"]["canalActivityParkourEndBonusInfo"], json::array({{{"day", 1}}}));
    EXPECT_EQ(day["result"]["playerPackBonusInfo"].size(), 4u) << "day 1's pack 10085, named by its first task";
    EXPECT_EQ(call("Canal", "getParkourEndBonus", "{day:1}")["errorCode"], 4005);
    // Day 8 lies outside the seven days, so it is a bad request rather than a reward not yet due.
    EXPECT_EQ(call("Canal", "getParkourEndBonus", "{day:8}")["errorCode"], 1001);
    // The three refused day claims left no entry; only day 1 is recorded.
    EXPECT_EQ(call("Canal", "getParkourInfo")["result"]["canalActivityParkourEndBonusInfo"].size(), 1u);
}

// A claim pays its pack into the role: task 102's pack 102 (10000 money, two of item 2) and day
// 1's pack 10085 (20000 money, 100 gold, sword 8101, one of item 20), read back by the other areas.
TEST_F(SecretAndParkourOps, ClaimsPayTheirPacksIntoTheRole)
{
    // Asks the server anew on each call. An item the role doesn't hold counts as 0, so the before
    // and after sums work for a first stack too.
    auto itemCount = [&](long long code) {
        const json items = call("Player", "getItemInfo");
        for (const auto& stack : items["result"]["playerHoldItemInfo"]) {
            if (stack["itemCode"] == code) {
                return stack["num"].get<long long>();
            }
        }
        return 0LL;
    };
    const json mini = call("Player", "getMiniInfo")["result"]["playerMiniInfo"];
    const long long money = mini["money"].get<long long>();
    const long long gold = mini["gold"].get<long long>();
    const long long twos = itemCount(2);
    const long long twenties = itemCount(20);
    const std::size_t pieces = call("Equip", "getInfo")["result"]["playerHoldEquipInfo"].size();

    const json task = call("Canal", "getParkourBonus", "{code:102}");
    ASSERT_EQ(task["errorCode"], 0) << task.dump();
    EXPECT_EQ(task["result"]["playerMiniInfo"]["money"], money + 10000);
    // The balance is read again through another request, to show the payment was kept in the role
    // and not only reported in the claim's answer.
    EXPECT_EQ(call("Player", "getMiniInfo")["result"]["playerMiniInfo"]["money"], money + 10000);
    EXPECT_EQ(itemCount(2), twos + 2);

    const json day = call("Canal", "getParkourEndBonus", "{day:1}");
    ASSERT_EQ(day["errorCode"], 0) << day.dump();
    EXPECT_EQ(day["result"]["playerMiniInfo"]["gold"], gold + 100);
    const json info = call("Player", "getInfo")["result"]["playerInfo"];
    // The baseline predates both claims: 10000 from the task and 20000 from the day.
    EXPECT_EQ(info["money"], money + 30000);
    EXPECT_EQ(info["gold"], gold + 100);
    EXPECT_EQ(itemCount(20), twenties + 1);
    ASSERT_EQ(day["result"]["playerEquipAddInfo"].size(), 1u) << day.dump();
    EXPECT_EQ(day["result"]["playerEquipAddInfo"][0]["code"], 8101);
    const json held = call("Equip", "getInfo")["result"]["playerHoldEquipInfo"];
    // One piece more after both claims: the day pack's sword.
    ASSERT_EQ(held.size(), pieces + 1);
    EXPECT_EQ(held.back(), day["result"]["playerEquipAddInfo"][0]);
}

} // namespace
} // namespace devserver
