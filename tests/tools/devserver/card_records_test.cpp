// The cards the game server hands out and grows carry the figures the client computes from the same
// tables: a given card its `Card` row's first-level record, a feed the exp table's walk and its
// row's growth; a drawn card stays held across a restart.

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "devserver/server.h"
#include "host/native/data_file.h"
#include "logged_in_server.h"

namespace devserver {
namespace {

using nlohmann::json;

// A `Card` row of the shipped data, read apart from the server.
host::native::DataRecord cardRow(long long code)
{
    // The data folder lies beside the fixture folder, so the path goes up one level from the
    // fixtures and follows BALL_RES_DIR when that is set.
    const std::string path =
        std::filesystem::path(test::shippedFixtures()).parent_path().string() + "/data/config_card.dat";
    std::ifstream in(path, std::ios::binary);
    auto table = host::native::parseDataFile(std::string(std::istreambuf_iterator<char>(in), {}), path);
    EXPECT_TRUE(table.ok()) << path;
    if (table.ok()) {
        const auto id = table->columnIndex("ID");
        // A table without an ID column skips the loop and ends in the failure below, as an unknown
        // code does.
        for (std::size_t r = 0; id && r < table->rowCount(); ++r) {
            const auto v = table->value(r, *id);
            // Number cells are doubles. Card codes of seven digits are exact in a double, so
            // comparing with == is reliable.
            if (std::holds_alternative<double>(v) && std::get<double>(v) == static_cast<double>(code)) {
                return table->record(r);
            }
        }
    }
    ADD_FAILURE() << "no Card row " << code;
    // The empty record lets the caller go on; number() then gives -1 for each figure, so the
    // comparisons fail as well.
    return {};
}

// Gives -1 for a column that is absent or holds no number, so that a missing figure does not pass
// as 0.
double number(const host::native::DataRecord& row, const char* column)
{
    const auto it = row.find(column);
    return it != row.end() && std::holds_alternative<double>(it->second) ? std::get<double>(it->second) : -1;
}

// Every row of the shipped table starts at level 1, so its first figures are its base ones.
void expectFirstLevelRecord(const json& card)
{
    const auto row = cardRow(card.value("cardCode", 0LL));
    EXPECT_EQ(card["lvl"], 1) << card.dump();
    EXPECT_EQ(card["exp"], 0) << card.dump();
    EXPECT_EQ(card["hp"].get<double>(), number(row, "baseHp")) << card.dump();
    EXPECT_EQ(card["attack"].get<double>(), number(row, "baseAttack")) << card.dump();
    EXPECT_EQ(card["speed"].get<double>(), number(row, "baseSpeed")) << card.dump();
}

// The pointer leads into `cards`, so the caller must keep that document in a variable for as long
// as it uses the result.
const json* cardWithId(const json& cards, long long id)
{
    for (const auto& c : cards) {
        if (c.value("id", 0LL) == id) {
            return &c;
        }
    }
    return nullptr;
}

class CardLevelUp : public test::LoggedInServer {
protected:
    // Replaces the role's whole card list, so a test knows exactly which cards and ids exist. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void holdOnly(const json& cards)
    {
        const auto session = server.context().state.session(key);
        ASSERT_TRUE(session);
        server.context().state.editProgress(session->userId, [&](json& doc) { doc["cards"] = cards; });
    }

    // Builds a card as the progress document stores it, in no line-up and with no equipment. The
    // figures are taken as given and need not match the card's row.
    static json held(long long id, long long code, long long lvl, double exp, double hp, double attack, double speed)
    {
        return {{"id", id},       {"cardCode", code},   {"lvl", lvl},
                {"exp", exp},     {"hp", hp},           {"attack", attack},
                {"speed", speed}, {"hsingFlag", false}, {"equipMap", json::object()}};
    }
};

TEST_F(CardLevelUp, AFeedWalksTheExpTableAndAddsTheRowsGrowth)
{
    // 熔岩巨人 (4005001, five stars, cap 50, +110 HP, +11 attack, +0.5 speed a level) needs 1550,
    // 1650 and 1750 at levels 15 to 17; the lesson's flame warrior (4004001, three stars, cap 30,
    // +40, +7) 1770 at level 29. Materials at level 1 give the exp table's column for their star
    // times their row's share: 4022301 250, 4022302 700, 4022303 and 4024301 1800, 4024401 4400;
    // 4004001 at level 22 gives 720.
    struct Case {
        const char* what;
        long long code;
        long long lvl;
        double exp;
        std::vector<json> materials;
        long long lvlAfter;
        double expAfter;
        double hpGain;
        double attackGain;
        double speedGain;
    };
    // Its 1640 HP and 297 attack must not reach the fed card: the first case gains 220 HP, just
    // two levels of 110.
    const json star3at22 = held(22, 4004001, 22, 0, 1640, 297, 111);
    // First case: 1800 + 1800 + 720 = 4320; less 1550 leaves 2770 at level 16, less 1650 leaves
    // 1120 at level 17, short of 1750. Last case: 4400 less 1770 reaches the cap of 30, and the
    // 2630 left over is dropped.
    const Case cases[] = {
        {"4320 exp from Lv15 at 0/1550",
         4005001,
         15,
         0,
         {held(20, 4022303, 1, 0, 1, 1, 1), held(21, 4024301, 1, 0, 1, 1, 1), star3at22},
         17,
         1120,
         220,
         22,
         1},
        {"the exp held counts, a level's exact need goes on to the next at 0",
         4005001,
         15,
         850,
         {held(20, 4022302, 1, 0, 1, 1, 1)},
         16,
         0,
         110,
         11,
         0.5},
        {"short of the next level", 4005001, 15, 100, {held(20, 4022301, 1, 0, 1, 1, 1)}, 15, 350, 0, 0, 0},
        {"the cap keeps no overflow", 4004001, 29, 0, {held(20, 4024401, 1, 0, 1, 1, 1)}, 30, 0, 40, 7, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The starting figures 3000, 400 and 100 are made up, so the expected sums show that
        // growth is added to what the card holds and not recomputed from its row. Materials have
        // ids from 20 up, clear of the fed card's 1.
        json cards = json::array({held(1, c.code, c.lvl, c.exp, 3000, 400, 100)});
        std::string ids;
        for (const auto& m : c.materials) {
            cards.push_back(m);
            // Joins the ids with commas, "20,21,22" in the first case, which the request passes as
            // one quoted string.
            ids += (ids.empty() ? "" : ",") + std::to_string(m["id"].get<long long>());
        }
        holdOnly(cards);
        const json r = call("Card", "strengthen", "{cardIdList:'" + ids + "',masterCardId:1}");
        ASSERT_EQ(r["errorCode"], 0) << r.dump();
        const json& card = r["result"]["playerCardAddInfo"][0];
        EXPECT_EQ(card["lvl"], c.lvlAfter);
        EXPECT_EQ(card["exp"].get<double>(), c.expAfter);
        EXPECT_EQ(card["hp"].get<double>(), 3000 + c.hpGain);
        EXPECT_EQ(card["attack"].get<double>(), 400 + c.attackGain);
        // Exact comparison works because growth of 0.5 a level has an exact binary form.
        EXPECT_EQ(card["speed"].get<double>(), 100 + c.speedGain);
        EXPECT_EQ(r["result"]["playerCardDelInfo"].size(), c.materials.size());
    }
}

TEST_F(CardLevelUp, ACardAtItsRowsCapTakesNoFeed)
{
    // Level 30 is this row's cap. The figures follow from the level 22 card above: eight levels
    // add 320 HP, 56 attack and 4 speed.
    holdOnly(json::array({held(1, 4004001, 30, 0, 1960, 353, 115), held(2, 4022301, 1, 0, 100, 10, 90)}));
    EXPECT_EQ(call("Card", "strengthen", "{cardIdList:'2',masterCardId:1}")["errorCode"], 10001);
    // Reads the cards back from the server, because the error code alone would not show whether
    // the material was spent.
    const json info = call("Player", "getInfo", "{}");
    EXPECT_NE(cardWithId(info["result"]["playerHoldCardInfo"], 2), nullptr) << "the material is kept";
}

TEST_F(CardLevelUp, ADrawnCardCarriesItsRowsFirstLevelRecord)
{
    // Three draws give three cards of the pool, each as the draw's detail shows it.
    for (int i = 0; i < 3; ++i) {
        const json drawn = call("Card", "draw", "{type:5,tenFlag:0}");
        ASSERT_EQ(drawn["errorCode"], 0) << drawn.dump();
        // The size is asserted first because indexing an empty const array is undefined.
        ASSERT_EQ(drawn["result"]["playerCardAddInfo"].size(), 1U);
        expectFirstLevelRecord(drawn["result"]["playerCardAddInfo"][0]);
    }
}

// A newly registered role's cards: the starter and the lesson's exp card, the guided draw's and
// the guided login claim's card.
TEST(GivenCards, EveryCardAFreshRoleIsGivenCarriesItsRowsFirstLevelRecord)
{
    DevServer server;
    Options o;
    o.fixtureDir = test::shippedFixtures();
    auto ports = server.start(o);
    ASSERT_TRUE(ports.ok()) << ports.error();
    // Login and registration send the same account fields and differ only in `op`; the
    // registration's result is the key for the game calls below.
    const std::string form = "name=given&pass=6&serverId=1&uuid=d";
    ASSERT_EQ(test::postForm(ports->platform, "/ZOZovu/index", "op=loginPlatform&" + form)["errorCode"], 0);
    const std::string key =
        test::postForm(ports->platform, "/ZOZovu/index", "op=registerPlayer&pType=1&" + form)["result"];
    const auto call = [&](const std::string& c, const std::string& m, const std::string& params) {
        return test::postForm(ports->game, "/ZUDudIzozev/api?",
                              "c=" + c + "&m=" + m + "&params=" + params + "&k=" + key);
    };
    // Each step is asserted, since the later ones build on the guide progress made here and a
    // refused one would leave a card out.
    ASSERT_EQ(call("Player", "selectCard", "{cardCode:4004001}")["errorCode"], 0);
    ASSERT_EQ(call("Player", "updateGuideStep", "{step:2}")["errorCode"], 0);
    ASSERT_EQ(call("Card", "draw", "{type:6,tenFlag:0}")["errorCode"], 0);
    ASSERT_EQ(call("Player", "updateGuideStep", "{step:6}")["errorCode"], 0);
    ASSERT_EQ(call("Canal", "tLoginBonus", "{activityId:'1'}")["errorCode"], 0);
    const json cards = call("Player", "getInfo", "{}")["result"]["playerHoldCardInfo"];
    // Without this count a missing gift would go unnoticed, as the loop checks only the cards that
    // are there.
    ASSERT_EQ(cards.size(), 4U) << cards.dump();
    for (const auto& card : cards) {
        expectFirstLevelRecord(card);
    }
}

TEST(DrawnCards, ADrawnCardIsHeldAfterARestartOnTheSameDatabase)
{
    // Declared before the servers, so the folder is removed only after the last of them is
    // destroyed.
    test::ScratchDir dir("devserver-drawn-cards");
    Options o;
    o.fixtureDir = test::shippedFixtures();
    o.dataDir = dir.path() + "/devserver";
    const auto info = [](int port, const std::string& key) {
        return test::postForm(port, "/ZUDudIzozev/api?", "c=Player&m=getInfo&params={}&k=" + key);
    };
    // Key and card live outside the block below; its end destroys the first server before the
    // second one opens the same data folder.
    std::string key;
    json card;
    {
        DevServer server;
        auto ports = server.start(o);
        ASSERT_TRUE(ports.ok()) << ports.error();
        auto session = server.state().loginRole("tester", "1", 1);
        ASSERT_TRUE(session.ok());
        key = session->key;
        const json drawn =
            test::postForm(ports->game, "/ZUDudIzozev/api?", "c=Card&m=draw&params={type:5,tenFlag:0}&k=" + key);
        ASSERT_EQ(drawn["errorCode"], 0) << drawn.dump();
        card = drawn["result"]["playerCardAddInfo"][0];
        const json before = info(ports->game, key);
        ASSERT_EQ(before["errorCode"], 0) << before.dump();
        // Finding the card before the restart means that a failure afterwards points to what was
        // stored and not to the draw.
        const json* listed = cardWithId(before["result"]["playerHoldCardInfo"], card["id"]);
        ASSERT_NE(listed, nullptr) << "the player information lists the drawn card";
    }
    DevServer server;
    auto ports = server.start(o);
    ASSERT_TRUE(ports.ok()) << ports.error();
    // Uses the key from before the restart with no new login, so the session has to survive along
    // with the card.
    const json after = info(ports->game, key);
    ASSERT_EQ(after["errorCode"], 0) << after.dump();
    const json* kept = cardWithId(after["result"]["playerHoldCardInfo"], card["id"]);
    ASSERT_NE(kept, nullptr) << "the drawn card survives the restart";
    // Compares with the draw's own reply, so the stored card must match what the client was shown,
    // figure by figure.
    for (const char* field : {"cardCode", "lvl", "exp", "hp", "attack", "speed"}) {
        EXPECT_EQ((*kept)[field], card[field]) << field;
    }
}

} // namespace
} // namespace devserver
