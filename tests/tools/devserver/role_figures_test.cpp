// One role's shared figures at the game server: a change made by one area's handler (a mail gift,
// a task reward, a strengthen, a purchase, a sweep...) is what every other area's reply reports
// afterwards, and a spend beyond the role's figure is refused.

#include <atomic>
#include <functional>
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
    // The test base class leaves TestBody pure virtual, so this empty body is what allows the
    // fixture to be created as a plain object inside a test.
    void TestBody() override {}
    // The framework does not run SetUp for an object made by hand, so a test must call start
    // before anything else. A failed ASSERT inside returns only from SetUp, so callers wrap this
    // in ASSERT_NO_FATAL_FAILURE.
    void start() { SetUp(); }
    using LoggedInServer::call;
    // Changes the role's stored progress directly, past the request handlers, to reach states that
    // would take many requests. The login key leads to the session and the session to the user id,
    // so start must have run.
    void editRole(const std::function<void(json&)>& edit)
    {
        const auto session = server.context().state.session(key);
        ASSERT_TRUE(session);
        server.context().state.editProgress(session->userId, edit);
    }
};

// A reply that reports figures without changing any: where in it the player record stands.
struct Reader {
    const char* c;
    const char* m;
    const char* params;
    const char* record; // "playerInfo" or "playerMiniInfo"
};

// The readers belong to four areas, so a handler keeping a private copy of a figure shows up as a
// disagreement. A reader need not report every figure, and the test leaves it out for those it
// does not.
constexpr Reader kReaders[] = {
    {"Player", "getInfo", "{}", "playerInfo"},
    {"Player", "getMiniInfo", "{}", "playerMiniInfo"},
    {"Market", "getSecretInfo", "{}", "playerMiniInfo"},
    {"Canal", "getMammonInfo", "{}", "playerMiniInfo"},
    {"Mission", "fight", "{missionCode:200101}", "playerMiniInfo"},
};

// A change by one area: the request, the figure it changes and which way.
struct Change {
    // The name is used only in the failure trace, to tell rows with the same request apart.
    const char* name;
    const char* c;
    const char* m;
    const char* params;
    const char* figure;
    // Only the direction is checked and not the amount, so a changed price or reward in the tables
    // does not break a row.
    int sign; // +1: the figure rises, -1: it falls
};

// A row watches a single figure, so a request that moves two has two rows. Drawing the money
// fortune, for example, is listed once for the gold it costs and once for the money it pays.
const Change kChanges[] = {
    {"mail gift", "Message", "getMailGift", "{mailId:102}", "gold", +1},
    {"mail gift's money", "Message", "getMailGift", "{mailId:102}", "money", +1},
    {"gift code's gold", "Canal", "cdkey", "{cdkey:'DEV2026'}", "gold", +1},
    {"gift code's money", "Canal", "cdkey", "{cdkey:'DEV2026'}", "money", +1},
    {"stamina purchase's gold", "Player", "buyPower", "{configId:1}", "gold", -1},
    {"stamina purchase", "Player", "buyPower", "{configId:1}", "power", +1},
    {"recharge", "Canal", "payConfirm", "{orderId:'DEV-ORDER-0001'}", "gold", +1},
    {"task reward", "Task", "getDailyBonus", "{code:'1001'}", "money", +1},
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
    {"secret market's equipment", "Market", "buySecret", "{code:3,type:1}", "money", -1},
    {"seven-day task reward", "Canal", "getParkourBonus", "{code:102}", "money", +1},
    {"seven-day day reward's gold", "Canal", "getParkourEndBonus", "{day:1}", "gold", +1},
    {"money fortune's price", "Canal", "drawGold", "{activityId:'1'}", "gold", -1},
    {"money fortune's money", "Canal", "drawGold", "{activityId:'1'}", "money", +1},
};

// -1 when the reply has no such record or figure.
long long reported(const json& reply, const char* record, const char* figure)
{
    // find is used in place of operator[] because the reply is const and a refusal may carry a
    // text as its result. Either case ends in -1 and not in a failed access.
    const auto result = reply.find("result");
    if (result == reply.end() || !result->is_object()) {
        return -1;
    }
    const auto r = result->find(record);
    if (r == result->end() || !r->is_object()) {
        return -1;
    }
    const auto f = r->find(figure);
    // A figure sent as text or as a fraction also gives -1, so a reply that changes a number's
    // type fails the comparison.
    return f != r->end() && f->is_number_integer() ? f->get<long long>() : -1;
}

TEST(RoleFiguresTable, OneAreasChangeIsWhatEveryOtherAreaReports)
{
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        // A new server for each row keeps the rows independent. A purchase in one row cannot use
        // up the gold another needs, and the gift code can be claimed in both of its rows.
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
            // A figure of 0 is a real value and is kept. Only the -1 of a reader that does not
            // report the figure is skipped.
            if (v >= 0) {
                before.emplace_back(&r, v);
            }
        }
        // Without this check, a misspelt figure would leave nothing to compare and the row would
        // prove nothing.
        ASSERT_FALSE(before.empty());
        // The readers must agree before the change, because the first one's value stands for all
        // of them in the comparison below.
        for (const auto& [r, v] : before) {
            EXPECT_EQ(v, before.front().second) << r->c << "." << r->m << " before the change";
        }
        const json changed = call(change.c, change.m, change.params);
        ASSERT_EQ(changed["errorCode"], 0) << changed.dump();
        // Some replies carry the mini record and others the full one, so the second is tried when
        // the first has no such figure.
        long long now = reported(changed, "playerMiniInfo", change.figure);
        if (now < 0) {
            now = reported(changed, "playerInfo", change.figure);
        }
        ASSERT_GE(now, 0) << "the change's reply reports " << change.figure << ": " << changed.dump();
        // The comparison is turned into +1, -1 or 0 and set against the row's sign. A gold draw
        // from 380 to 80 gives -1, and a figure that did not move gives 0 and fails either sign.
        EXPECT_EQ(now > before.front().second   ? 1
                  : now < before.front().second ? -1
                                                : 0,
                  change.sign)
            << before.front().second << " to " << now;
        // The same readers are asked again and must report exactly the figure that the change's
        // own reply gave. An area that had copied the figure earlier would still show the old one.
        for (const auto& [r, v] : before) {
            const json reply = call(r->c, r->m, r->params);
            EXPECT_EQ(reported(reply, r->record, change.figure), now) << r->c << "." << r->m << " after the change";
        }
    }
}

TEST_F(RoleFigures, ASpendBeyondTheRolesGoldIsRefusedEverywhere)
{
    // The mail gold is the gold the market and the tower spend: 380 + 100.
    ASSERT_EQ(call("Message", "getMailGift", "{mailId:102}")["errorCode"], 0);
    // The mailed gold must be in the role's figure before the draws: with 480 the first draw of
    // 300 leaves 180, too little for a second.
    EXPECT_EQ(reported(call("Player", "getInfo", "{}"), "playerInfo", "gold"), 480);
    // Gold draws of 300 each: one, then the second is refused, and nothing else moved.
    ASSERT_EQ(call("Card", "draw", "{type:7,tenFlag:0}")["errorCode"], 0);
    EXPECT_NE(call("Card", "draw", "{type:7,tenFlag:0}")["errorCode"], 0);
    // Two areas are asked after the refusal, so a partial charge would show in either of them.
    EXPECT_EQ(reported(call("Player", "getMiniInfo", "{}"), "playerMiniInfo", "gold"), 180);
    EXPECT_EQ(reported(call("Market", "getSecretInfo", "{}"), "playerMiniInfo", "gold"), 180);
}

// What an area allows from a VIP level on, read from the role's one VIP level.
struct VipGate {
    const char* name;
    const char* c;
    const char* m;
    const char* params;
    // The rows hold the lowest level that is accepted. The level just below is derived from it by
    // the test.
    long long vip; // the level it needs
    int refusal;   // the code below it
};

// The refusal code belongs to the row because the areas answer differently: the market uses 5004
// and the growth fund 2008.
constexpr VipGate kVipGates[] = {
    {"VIP 2's gift pack", "Market", "buy", "{code:'102',num:1}", 2, 5004},
    {"growth fund", "Canal", "buyFund", "{}", 4, 2008},
    {"secret goods of VIP 10", "Market", "buySecret", "{code:5,type:3}", 10, 5004},
    {"secret tier 2 refresh", "Market", "refreshSecret", "{costType:4,type:2}", 8, 5004},
    {"secret tier 3 refresh", "Market", "refreshSecret", "{costType:4,type:3}", 10, 5004},
};

TEST(RoleVipLevel, EveryAreaGatesOnTheRolesOneVipLevel)
{
    for (const VipGate& gate : kVipGates) {
        // Both sides of the boundary are tried. The growth fund, for example, is refused with 2008
        // at VIP 3 and sold at VIP 4.
        for (const long long vip : {gate.vip - 1, gate.vip}) {
            SCOPED_TRACE(std::string(gate.name) + " at VIP " + std::to_string(vip));
            auto tester = std::make_unique<SeededTester>();
            ASSERT_NO_FATAL_FAILURE(tester->start());
            tester->editRole([&](json& doc) {
                doc["vipLevel"] = vip;
                // Plenty of gold rules out a refusal for the price, so below the gate the code can
                // only come from the VIP level.
                doc["gold"] = 100000;
            });
            const json reply = tester->call(gate.c, gate.m, gate.params);
            EXPECT_EQ(reply["errorCode"], vip < gate.vip ? gate.refusal : 0) << reply.dump();
            // The level set above must still be reported after the request, whether it was refused
            // or paid for.
            EXPECT_EQ(reported(tester->call("Player", "getInfo", "{}"), "playerInfo", "vipLevel"), vip);
        }
    }
}

TEST_F(RoleFigures, ARechargeRaisesTheVipLevelAsTheVipTableCounts)
{
    // The tester recharged 60 (VIP 1); VIP 2 comes at 300 in all: four more recharges of 60.
    EXPECT_EQ(call("Market", "buy", "{code:'102',num:1}")["errorCode"], 5004);
    json paid;
    for (int i = 0; i < 4; ++i) {
        // The same order id is confirmed four times and each confirmation counts as a recharge of
        // 60.
        paid = call("Canal", "payConfirm", "{orderId:'DEV-ORDER-0001'}");
        ASSERT_EQ(paid["errorCode"], 0) << paid.dump();
        // The total runs 120, 180, 240 and then 300, so the level stays 1 for the first three
        // rounds and becomes 2 on the last.
        EXPECT_EQ(reported(paid, "playerMiniInfo", "vipLevel"), i < 3 ? 1 : 2) << i;
    }
    EXPECT_EQ(reported(paid, "playerMiniInfo", "totalGold"), 300);
    const json info = call("Player", "getInfo", "{}");
    // The full record is read as well, to show that the new level and total were kept and not only
    // reported in the payment's reply.
    EXPECT_EQ(reported(info, "playerInfo", "vipLevel"), 2);
    EXPECT_EQ(reported(info, "playerInfo", "totalGold"), 300);
    EXPECT_EQ(call("Market", "buy", "{code:'102',num:1}")["errorCode"], 0) << "the shop reads the same level";
}

TEST_F(RoleFigures, TheActivityPoolsChargeTheVipLaddersSteps)
{
    // Pool 3's ladder: two purchases of 30 gold from VIP 0; pool 6's one of 80 gold from VIP 4.
    const json first = call("Mission", "buyChapNum", "{type:3}");
    ASSERT_EQ(first["errorCode"], 0) << first.dump();
    // Each step costs 30, so the gold goes from 380 to 350 here and to 320 with the second
    // purchase.
    EXPECT_EQ(reported(first, "playerMiniInfo", "gold"), 350);
    EXPECT_EQ(first["result"]["missionChapNum"]["3"]["buyedAllNum"], 1);
    EXPECT_EQ(reported(call("Mission", "buyChapNum", "{type:3}"), "playerMiniInfo", "gold"), 320);
    EXPECT_EQ(call("Mission", "buyChapNum", "{type:3}")["errorCode"], 3302) << "the day's ladder is used";
    // The two refusals have codes of their own: 3302 when no step is left today, 3304 when the
    // next step needs a higher VIP level.
    EXPECT_EQ(call("Mission", "buyChapNum", "{type:6}")["errorCode"], 3304) << "VIP 4's step at VIP 1";
    // An unknown pool and a type that is not a number are both bad parameters and get the same
    // code.
    EXPECT_EQ(call("Mission", "buyChapNum", "{type:7}")["errorCode"], 1001);
    EXPECT_EQ(call("Mission", "buyChapNum", "{type:'x'}")["errorCode"], 1001);
    // The gold still stands at 320, so none of the four refused purchases charged anything.
    EXPECT_EQ(reported(call("Player", "getInfo", "{}"), "playerInfo", "gold"), 320);
    const json list = call("Mission", "getActivityInfo", "{}");
    EXPECT_EQ(list["result"]["missionChapNum"]["3"]["buyedAllNum"], 2) << "the list shows the role's pools";
    EXPECT_EQ(list["result"]["missionChapNum"]["6"]["sysNum"], 2);
}

TEST(RoleBagRoom, APurchaseOfRoomCostsFiftyGoldAndShowsInThePlayerRecord)
{
    // The tester is made by hand here because the test edits the role's stored progress, which the
    // other fixture class does not offer.
    SeededTester tester;
    ASSERT_NO_FATAL_FAILURE(tester.start());
    const json cards = tester.call("Player", "buyLimit", "{type:1}");
    ASSERT_EQ(cards["errorCode"], 0) << cards.dump();
    EXPECT_EQ(reported(cards, "playerMiniInfo", "gold"), 330);
    // One purchase adds five places to the bag its type names: 1 for cards, 3 for equipment and 2
    // for the remaining bag.
    EXPECT_EQ(reported(cards, "playerMiniInfo", "cardsBuyLimit"), 5);
    EXPECT_EQ(reported(tester.call("Player", "buyLimit", "{type:3}"), "playerMiniInfo", "equipBuyLimit"), 5);
    const json info = tester.call("Player", "getInfo", "{}");
    EXPECT_EQ(reported(info, "playerInfo", "cardsBuyLimit"), 5);
    EXPECT_EQ(reported(info, "playerInfo", "equipBuyLimit"), 5);
    EXPECT_EQ(reported(info, "playerInfo", "bagsBuyLimit"), 0);
    // Two purchases of 50 have been paid by now, 380 - 100 = 280, and the bag that was not bought
    // for still shows 0.
    EXPECT_EQ(reported(info, "playerInfo", "gold"), 280);
    EXPECT_EQ(tester.call("Player", "buyLimit", "{type:4}")["errorCode"], 1001);
    EXPECT_EQ(tester.call("Player", "buyLimit", "{}")["errorCode"], 1001);
    // The card bag of level 12 holds 62: 238 bought make 300, the most.
    tester.editRole([](json& doc) { doc["cardsBuyLimit"] = 238; });
    // At 62 + 238 = 300 the card bag is full-grown, so the purchase is refused although the 280
    // gold left would pay for it.
    EXPECT_EQ(tester.call("Player", "buyLimit", "{type:1}")["errorCode"], 5005);
    // The gold is set to one below the price of 50. Another bag is used because the card bag would
    // be refused for its size.
    tester.editRole([](json& doc) { doc["gold"] = 49; });
    EXPECT_EQ(tester.call("Player", "buyLimit", "{type:2}")["errorCode"], 2007);
    // The refused purchase added no room.
    EXPECT_EQ(reported(tester.call("Player", "getInfo", "{}"), "playerInfo", "bagsBuyLimit"), 0);
}

// A daily task's claim pays its row of the daily task table (1001: 5,000 money; 1002: 20 gold;
// 1003: one item 19), as a growth task's pays its own row.
TEST(RoleTaskClaims, ADailyClaimPaysItsTaskRowsReward)
{
    SeededTester tester;
    ASSERT_NO_FATAL_FAILURE(tester.start());
    // The list is asked for before the edit, so that the role's progress holds the daily tasks. On
    // an absent list the loop below would run over nothing and mark no task.
    ASSERT_EQ(tester.call("Task", "getDailyInfo", "{}")["errorCode"], 0);
    tester.editRole([](json& doc) {
        for (auto& task : doc["info"]["daily"]) {
            // State 1 makes a task ready to claim. It is set directly, so the test need not play
            // through what each task asks for.
            task["state"] = 1;
        }
    });
    const json money = tester.call("Task", "getDailyBonus", "{code:'1001'}");
    ASSERT_EQ(money["errorCode"], 0) << money.dump();
    // The money and the gold are both checked, so a claim that paid the reward of another row
    // would be noticed even if it also paid its own.
    EXPECT_EQ(reported(money, "playerMiniInfo", "money"), 52000 + 5000);
    EXPECT_EQ(reported(money, "playerMiniInfo", "gold"), 380);
    const json gold = tester.call("Task", "getDailyBonus", "{code:'1002'}");
    ASSERT_EQ(gold["errorCode"], 0) << gold.dump();
    EXPECT_EQ(reported(gold, "playerMiniInfo", "gold"), 380 + 20);
    const json item = tester.call("Task", "getDailyBonus", "{code:'1003'}");
    ASSERT_EQ(item["errorCode"], 0) << item.dump();
    // The size is asserted before the first entry is read, and a reply without the list counts as
    // an empty one.
    ASSERT_EQ(item["result"].value("playerItemAddInfo", json::array()).size(), 1U) << item.dump();
    EXPECT_EQ(item["result"]["playerItemAddInfo"][0].value("itemCode", 0), 19);
    const json info = tester.call("Player", "getInfo", "{}");
    // Both rewards add up in the role's own record: 52000 + 5000 money and 380 + 20 gold.
    EXPECT_EQ(reported(info, "playerInfo", "money"), 57000);
    EXPECT_EQ(reported(info, "playerInfo", "gold"), 400);
    EXPECT_EQ(tester.call("Task", "getDailyBonus", "{code:'1001'}")["errorCode"], 2802) << "claimed once";
}

TEST_F(RoleFigures, AGiftCodePaysARoleOnce)
{
    const json first = call("Canal", "cdkey", "{cdkey:'DEV2026'}");
    ASSERT_EQ(first["errorCode"], 0) << first.dump();
    // The figure is taken from the reply and not written out, so the test does not depend on what
    // the code pays beyond being more than the starting 380.
    const long long gold = reported(first, "playerInfo", "gold");
    EXPECT_GT(gold, 380);
    const json again = call("Canal", "cdkey", "{cdkey:'DEV2026'}");
    EXPECT_EQ(again["errorCode"], 4001) << again.dump();
    // A refused code answers with a message text where a success has an object, so nothing may be
    // read out of its result.
    EXPECT_EQ(again["result"], "cdkey已使用");
    EXPECT_EQ(reported(call("Player", "getInfo", "{}"), "playerInfo", "gold"), gold) << "nothing paid twice";
    EXPECT_GT(reported(call("Canal", "cdkey", "{cdkey:'OTHER7'}"), "playerInfo", "gold"), gold) << "another code pays";
    // Refused as bad parameters are a request without a code, a number in place of text, a code
    // with a hyphen and an empty one.
    for (const char* bad : {"{}", "{cdkey:12}", "{cdkey:'a-b'}", "{cdkey:''}"}) {
        EXPECT_EQ(call("Canal", "cdkey", bad)["errorCode"], 1001) << bad;
    }
}

// The tour account's role.
class RoleName : public test::LoggedInServer {
protected:
    // The base class logs in as team1 in place of the tester, whose name the fixture itself
    // carries. A reply that still showed the fixture's name would pass unnoticed with the tester.
    RoleName() : LoggedInServer("team1") {}
};

TEST_F(RoleName, RepliesBuiltOnTheSeededPlayerNameTheRoleThatAsks)
{
    const json entered = call("Mission", "enter", "{missionCode:200101}");
    ASSERT_EQ(entered["errorCode"], 0) << entered.dump();
    // The finish needs the key of this entry. The default gives an empty text, so a reply without
    // a key fails at the finish check with its dump and not with an exception here.
    const std::string fight = entered["result"].value("missionFightKey", "");
    const json won =
        call("Mission", "finish",
             "{missionCode:200101,friendId:0,costTime:30,rank:'a',star:3,missionFightKey:'" + fight + "'}");
    ASSERT_EQ(won["errorCode"], 0) << won.dump();
    EXPECT_EQ(won["result"]["playerInfo"]["nickName"], "组队一号") << "the battle's result";
    for (const char* m : {"getInfo", "finish"}) {
        // Only the finish needs parameters, and the list request takes an empty object.
        const json arena = call("Arena", m, std::string(m) == "finish" ? "{costTime:4,targetId:'0',success:0}" : "{}");
        ASSERT_EQ(arena["errorCode"], 0) << arena.dump();
        bool own = false;
        for (const auto& entry : arena["result"]["arenaInfo"]) {
            // An entry of status 2 is the asking role's own place among the arena's rows. The
            // others are opponents, whose names are not checked.
            if (entry.value("status", 0) == 2) {
                own = true;
                EXPECT_EQ(entry["nickname"], "组队一号") << m;
                EXPECT_EQ(entry["userId"], 9001) << m;
                EXPECT_EQ(entry["level"], 30) << m;
            }
        }
        // Without this check, a list in which the role does not appear would pass, because the
        // loop would compare nothing.
        EXPECT_TRUE(own) << m;
    }
}

// The stamina kept as a value and the time of its last rise, raised by the server clock.
class RoleStamina : public testing::Test {
protected:
    static constexpr long long kStart = 1'799'942'400'000;
    // Five minutes in milliseconds, the unit of the clock handed to the server.
    static constexpr long long kRise = 300'000;

    void SetUp() override
    {
        Options o;
        o.fixtureDir = test::shippedFixtures();
        // The server reads its time from the test's variable, so hours pass by an assignment and
        // without waiting.
        o.clockMs = [this] { return static_cast<std::int64_t>(now.load()); };
        auto started = server.start(o);
        ASSERT_TRUE(started.ok()) << started.error();
        ports = *started;
        key = test::roleKey(ports, "tester");
    }
    json call(const std::string& c, const std::string& m, const std::string& params)
    {
        return test::gameCall(ports, key, c, m, params);
    }
    json info() { return call("Player", "getInfo", "{}"); }

    // The value is atomic because the test writes it while server threads may read it. It is
    // declared before the server, so it is destroyed after it and the clock function never reads a
    // dead variable.
    std::atomic<long long> now{kStart};
    DevServer server;
    Ports ports;
    std::string key;
};

TEST_F(RoleStamina, APointRisesEveryFiveMinutesUpToTheLevelsCap)
{
    // The tester: level 12 (a cap of 62 in the player table), 48 stamina.
    json first = info();
    EXPECT_EQ(reported(first, "playerInfo", "power"), 48);
    EXPECT_EQ(reported(first, "playerInfo", "powerMax"), 62);
    EXPECT_EQ(reported(first, "playerInfo", "recentRisePower"), kStart);
    // One millisecond short of the first rise, so the stamina must still be 48.
    now = kStart + kRise - 1;
    EXPECT_EQ(reported(info(), "playerInfo", "power"), 48);
    // Five full intervals give five points, 48 to 53. The extra 10 milliseconds belong to the
    // sixth interval and must not be lost.
    now = kStart + 5 * kRise + 10;
    const json risen = info();
    EXPECT_EQ(reported(risen, "playerInfo", "power"), 53);
    // The time of the last rise moves by whole intervals and not to the time of the read.
    // Otherwise each read would push the next point back a little.
    EXPECT_EQ(reported(risen, "playerInfo", "recentRisePower"), kStart + 5 * kRise) << "the next point's clock runs on";
    EXPECT_EQ(reported(call("Player", "getMiniInfo", "{}"), "playerMiniInfo", "power"), 53);
    // A sweep spends from the risen figure.
    const json swept = call("Mission", "sweep", "{missionCode:200101,friendId:0,tenFlag:0}");
    ASSERT_EQ(swept["errorCode"], 0) << swept.dump();
    const long long afterSweep = reported(swept, "playerMiniInfo", "power");
    // The spend starts at 53, below the cap of 62, so the clock of the next point is already
    // running and the sweep must not restart it.
    EXPECT_LT(afterSweep, 53);
    // This is only 299,990 milliseconds after the last read but a full interval after the fifth
    // rise, so one point is due. A clock restarted by the read or by the sweep would give none.
    now = kStart + 6 * kRise;
    EXPECT_EQ(reported(info(), "playerInfo", "power"), afterSweep + 1);
    // A day later it stands at the cap, and the clock of the next point starts at the last read.
    now = kStart + 24LL * 3600 * 1000;
    // A day holds 288 intervals, far more than the role has room for, so the figure stops at 62.
    const json full = info();
    EXPECT_EQ(reported(full, "playerInfo", "power"), 62);
    // At the cap no time is saved up: the last rise is set to the moment of the read. Were the old
    // time kept, a spend from the full figure would be refilled at once.
    EXPECT_EQ(reported(full, "playerInfo", "recentRisePower"), now.load());
    ASSERT_EQ(call("Mission", "sweep", "{missionCode:200101,friendId:0,tenFlag:0}")["errorCode"], 0);
    // The sweep was made at the time of the full read, so one millisecond less than an interval
    // has passed since and no point has come back.
    now = now.load() + kRise - 1;
    EXPECT_LT(reported(info(), "playerInfo", "power"), 62) << "no point before five minutes after the spend";
}

} // namespace
} // namespace devserver
