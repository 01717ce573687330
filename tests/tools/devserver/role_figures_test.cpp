// One role's shared figures at the game server: a change made by one area's handler (a mail gift,
// a task reward, a strengthen, a purchase, a sweep...) is what every other area's reply reports
// afterwards, and a spend beyond the role's figure is refused.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "logged_in_server.h"

namespace devserver {
namespace {

using nlohmann::json;

class RoleFigures : public test::LoggedInServer {};

// The seeded tester on a server of its own, so that each change starts from the role as seeded.
class SeededTester : public test::LoggedInServer {
public:
    void TestBody() override {}
    void start() { SetUp(); }
    using LoggedInServer::call;
};

// A reply that reports figures without changing any: where in it the player record stands.
struct Reader {
    const char* c;
    const char* m;
    const char* params;
    const char* record; // "playerInfo" or "playerMiniInfo"
};

constexpr Reader kReaders[] = {
    {"Player", "getInfo", "{}", "playerInfo"},
    {"Player", "getMiniInfo", "{}", "playerMiniInfo"},
    {"Market", "getSecretInfo", "{}", "playerMiniInfo"},
    {"Canal", "getMammonInfo", "{}", "playerMiniInfo"},
    {"Mission", "fight", "{missionCode:200101}", "playerMiniInfo"},
};

// A change by one area: the request, the figure it changes and which way.
struct Change {
    const char* name;
    const char* c;
    const char* m;
    const char* params;
    const char* figure;
    int sign; // +1: the figure rises, -1: it falls
};

const Change kChanges[] = {
    {"mail gift", "Message", "getMailGift", "{mailId:102}", "gold", +1},
    {"mail gift's money", "Message", "getMailGift", "{mailId:102}", "money", +1},
    {"gift code's gold", "Canal", "cdkey", "{cdkey:'DEV2026'}", "gold", +1},
    {"gift code's money", "Canal", "cdkey", "{cdkey:'DEV2026'}", "money", +1},
    {"stamina purchase's gold", "Player", "buyPower", "{configId:1}", "gold", -1},
    {"stamina purchase", "Player", "buyPower", "{configId:1}", "power", +1},
    {"recharge", "Canal", "payConfirm", "{orderId:'DEV-ORDER-0001'}", "gold", +1},
    {"task reward", "Task", "getDailyBonus", "{code:'1001'}", "gold", +1},
    {"equipment strengthen", "Equip", "strengthen", "{equipId:105}", "money", -1},
    {"card sale", "Card", "sell", "{cardIdList:'13'}", "money", +1},
    {"market purchase", "Market", "buy", "{code:'2',num:1}", "gold", -1},
    {"gold draw", "Card", "draw", "{type:7,tenFlag:0}", "gold", -1},
    {"arena challenge purchase", "Arena", "buyChapNum", "{configId:1}", "gold", -1},
    {"campaign sweep's stamina", "Mission", "sweep", "{missionCode:200101,friendId:0,tenFlag:0}", "power", -1},
    {"campaign sweep's exp", "Mission", "sweep", "{missionCode:200101,friendId:0,tenFlag:0}", "exp", +1},
    {"fate slot purchase", "Player", "buyFate", "{configId:1}", "gold", -1},
    {"tower floor's money", "Tower", "fight", "{layer:1,rank:'a'}", "money", +1},
    {"tower floor's gold", "Tower", "fight", "{layer:1,rank:'a'}", "gold", +1},
    {"secret market purchase", "Market", "buySecret", "{code:1,type:1}", "gold", -1},
    {"money fortune's price", "Canal", "drawGold", "{activityId:'1'}", "gold", -1},
    {"money fortune's money", "Canal", "drawGold", "{activityId:'1'}", "money", +1},
};

// -1 when the reply has no such record or figure.
long long reported(const json& reply, const char* record, const char* figure)
{
    const auto result = reply.find("result");
    if (result == reply.end() || !result->is_object()) {
        return -1;
    }
    const auto r = result->find(record);
    if (r == result->end() || !r->is_object()) {
        return -1;
    }
    const auto f = r->find(figure);
    return f != r->end() && f->is_number_integer() ? f->get<long long>() : -1;
}

TEST(RoleFiguresTable, OneAreasChangeIsWhatEveryOtherAreaReports)
{
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        auto tester = std::make_unique<SeededTester>();
        ASSERT_NO_FATAL_FAILURE(tester->start());
        auto call = [&](const std::string& c, const std::string& m, const std::string& params) {
            return tester->call(c, m, params);
        };
        std::vector<std::pair<const Reader*, long long>> before;
        for (const Reader& r : kReaders) {
            const json reply = call(r.c, r.m, r.params);
            ASSERT_EQ(reply["errorCode"], 0) << r.c << "." << r.m << " " << reply.dump();
            const long long v = reported(reply, r.record, change.figure);
            if (v >= 0) {
                before.emplace_back(&r, v);
            }
        }
        ASSERT_FALSE(before.empty());
        for (const auto& [r, v] : before) {
            EXPECT_EQ(v, before.front().second) << r->c << "." << r->m << " before the change";
        }
        const json changed = call(change.c, change.m, change.params);
        ASSERT_EQ(changed["errorCode"], 0) << changed.dump();
        long long now = reported(changed, "playerMiniInfo", change.figure);
        if (now < 0) {
            now = reported(changed, "playerInfo", change.figure);
        }
        ASSERT_GE(now, 0) << "the change's reply reports " << change.figure << ": " << changed.dump();
        EXPECT_EQ(now > before.front().second   ? 1
                  : now < before.front().second ? -1
                                                : 0,
                  change.sign)
            << before.front().second << " to " << now;
        for (const auto& [r, v] : before) {
            const json reply = call(r->c, r->m, r->params);
            EXPECT_EQ(reported(reply, r->record, change.figure), now) << r->c << "." << r->m << " after the change";
        }
    }
}

TEST_F(RoleFigures, ASpendBeyondTheRolesGoldIsRefusedEverywhere)
{
    // The mail and task gold is the gold the market and the tower spend: 380 + 100 + 10.
    ASSERT_EQ(call("Message", "getMailGift", "{mailId:102}")["errorCode"], 0);
    ASSERT_EQ(call("Task", "getDailyBonus", "{code:'1001'}")["errorCode"], 0);
    EXPECT_EQ(reported(call("Player", "getInfo", "{}"), "playerInfo", "gold"), 490);
    // Gold draws of 300 each: one, then the second is refused, and nothing else moved.
    ASSERT_EQ(call("Card", "draw", "{type:7,tenFlag:0}")["errorCode"], 0);
    EXPECT_NE(call("Card", "draw", "{type:7,tenFlag:0}")["errorCode"], 0);
    EXPECT_EQ(reported(call("Player", "getMiniInfo", "{}"), "playerMiniInfo", "gold"), 190);
    EXPECT_EQ(reported(call("Market", "getSecretInfo", "{}"), "playerMiniInfo", "gold"), 190);
}

} // namespace
} // namespace devserver
