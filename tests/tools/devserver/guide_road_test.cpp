// A fresh role on the tutorial's road through the game server: what each guided request answers
// from the role's own holdings and progress, never the seeded account's fixtures.

#include <gtest/gtest.h>

#include "devserver/equip_ops.h"
#include "logged_in_server.h"

namespace devserver {
namespace {

using nlohmann::json;

// The seeded tester's server, the requests made under a newly registered account's role.
class GuideRoad : public test::LoggedInServer {
protected:
    void SetUp() override
    {
        test::LoggedInServer::SetUp();
        const std::string form = "name=guided&pass=6&serverId=1&uuid=d";
        ASSERT_EQ(test::postForm(ports.platform, "/ZOZovu/index", "op=loginPlatform&" + form)["errorCode"], 0);
        json role = test::postForm(ports.platform, "/ZOZovu/index", "op=registerPlayer&pType=1&" + form);
        ASSERT_EQ(role["errorCode"], 0) << role.dump();
        key = role["result"].get<std::string>();
    }

    // The starter chosen and the name given, at the home screen's first guide step.
    void toHome()
    {
        ASSERT_EQ(call("Player", "selectCard", "{cardCode:4004001}")["errorCode"], 0);
        ASSERT_EQ(call("Player", "updateGuideStep", "{step:2}")["errorCode"], 0);
    }

    // A stage entered and won with three stars: the finish reply.
    json winStage(long long code)
    {
        const json entered = call("Mission", "enter", "{missionCode:" + std::to_string(code) + "}");
        if (entered["errorCode"] != 0) {
            return entered;
        }
        return call("Mission", "finish",
                    "{missionCode:" + std::to_string(code) +
                        ",friendId:0,costTime:30,rank:'a',star:3,missionFightKey:'" +
                        entered["result"]["missionFightKey"].get<std::string>() + "'}");
    }

    // A seven-day goal's state in a reply of the goals (-1 without the goal).
    static int goalState(const json& reply, long long task)
    {
        for (const auto& e : reply["result"]["canalActivityParkourInfo"]) {
            if (e.value("taskCode", 0LL) == task) {
                return e.value("state", -1);
            }
        }
        return -1;
    }

    static const json* cardWithCode(const json& cards, long long code)
    {
        for (const auto& c : cards) {
            if (c.value("cardCode", 0LL) == code) {
                return &c;
            }
        }
        return nullptr;
    }
};

TEST_F(GuideRoad, TheGuidedDrawGivesTheCardTheSlotPickersLessonPlaces)
{
    toHome();
    json drawn = call("Card", "draw", "{type:6,tenFlag:0}");
    ASSERT_EQ(drawn["errorCode"], 0) << drawn.dump();
    EXPECT_EQ(drawn["result"]["cardDrawResultInfo"], json::array({4004411}));
    ASSERT_EQ(drawn["result"]["playerCardAddInfo"].size(), 1U);
    const json info = call("Player", "getInfo", "{}");
    EXPECT_NE(cardWithCode(info["result"]["playerHoldCardInfo"], 4004411), nullptr) << "the role holds it";
}

// The bag's reads at a new login (items, pieces) keep the fresh role's line-up its own: the
// drawn card's slot stays empty for the line-up lesson after a restart.
TEST_F(GuideRoad, TheBagsReadsKeepAFreshRolesOwnLineUp)
{
    toHome();
    ASSERT_EQ(call("Card", "draw", "{type:6,tenFlag:0}")["errorCode"], 0);
    ASSERT_EQ(call("Player", "getItemInfo", "{}")["errorCode"], 0);
    ASSERT_EQ(call("Card", "pieceInfo", "{}")["errorCode"], 0);
    const json info = call("Player", "getInfo", "{}");
    const json& entries = info["result"]["playerHoldCardHsingInfo"];
    ASSERT_EQ(entries.size(), 1U) << entries.dump();
    EXPECT_EQ(entries[0]["position"], 1);
    EXPECT_EQ(entries[0]["rank"], "a");
    EXPECT_EQ(info["result"]["playerHoldCardInfo"].size(), 3U) << "the starter, its exp card and the drawn card";
}

// A new role holds what the new-role rules give, none of the seeded tester's items or pieces; the
// tester keeps its own.
TEST_F(GuideRoad, AFreshRoleHoldsNoneOfTheSeededItemsOrPieces)
{
    toHome();
    EXPECT_EQ(call("Player", "getItemInfo", "{}")["result"]["playerHoldItemInfo"], json::array());
    EXPECT_EQ(call("Card", "pieceInfo", "{}")["result"]["playerHoldCardPieceInfo"], json::array());
    const json info = call("Player", "getInfo", "{}")["result"];
    EXPECT_EQ(info.value("playerHoldItemInfo", json::array()), json::array());
    EXPECT_EQ(info.value("playerHoldCardPieceInfo", json::array()), json::array());

    const std::string tester = test::roleKey(ports, "tester");
    EXPECT_FALSE(test::gameCall(ports, tester, "Player", "getItemInfo", "{}")["result"]["playerHoldItemInfo"].empty());
    EXPECT_FALSE(test::gameCall(ports, tester, "Card", "pieceInfo", "{}")["result"]["playerHoldCardPieceInfo"].empty());
}

TEST_F(GuideRoad, TheGuidedLineUpChangeAndFeedReadTheRolesOwnCards)
{
    toHome();
    json drawn = call("Card", "draw", "{type:6,tenFlag:0}");
    ASSERT_EQ(drawn["errorCode"], 0) << drawn.dump();
    const long long drawnId = drawn["result"]["playerCardAddInfo"][0]["id"].get<long long>();
    json placed = call("Card", "hsing", "{position:2,masterCardId:" + std::to_string(drawnId) + ",rank:'a'}");
    ASSERT_EQ(placed["errorCode"], 0) << placed.dump();
    EXPECT_EQ(placed["result"]["playerHoldCardHsingInfo"].size(), 2U) << "the starter and the drawn card";
    EXPECT_EQ(placed["result"]["playerHoldFateCardInfo"]["a"].size(), 2U);
    EXPECT_EQ(call("Card", "hsing", "{position:3,masterCardId:1000001,rank:'a'}")["errorCode"], 9101)
        << "a card the role does not hold";

    const json info = call("Player", "getInfo", "{}");
    const json& cards = info["result"]["playerHoldCardInfo"];
    const json* starter = cardWithCode(cards, 4004001);
    const json* exp = cardWithCode(cards, 4022301);
    ASSERT_NE(starter, nullptr);
    ASSERT_NE(exp, nullptr) << "the lesson's material";
    EXPECT_EQ(info["result"]["playerHoldCardHsingInfo"].size(), 2U) << "the change is kept";
    const std::string feed = "{cardIdList:'" + std::to_string((*exp)["id"].get<long long>()) +
                             "',masterCardId:" + std::to_string((*starter)["id"].get<long long>()) + "}";
    json fed = call("Card", "strengthen", feed);
    ASSERT_EQ(fed["errorCode"], 0) << fed.dump();
    EXPECT_EQ(fed["result"]["playerCardDelInfo"], json::array({(*exp)["id"]}));
    EXPECT_EQ(cardWithCode(call("Player", "getInfo", "{}")["result"]["playerHoldCardInfo"], 4022301), nullptr)
        << "the fed card is gone and stays gone";
}

TEST_F(GuideRoad, AFreshRoleStartsTheCampaignAtLevelOneAndAStageWinKeepsItsOwnRecord)
{
    toHome();
    ASSERT_EQ(call("Player", "updateGuideStep", "{step:5}")["errorCode"], 0);
    const json campaign = call("Mission", "getInfo", "{}");
    ASSERT_EQ(campaign["errorCode"], 0) << campaign.dump();
    EXPECT_EQ(campaign["result"]["missionInfo"], 200101) << "the first stage of chapter 1 is the newest";
    EXPECT_TRUE(call("Mission", "getInfoByGc", "{groupCode:2001}")["result"]["missionSpInfo"].empty())
        << "no stage played";
    EXPECT_EQ(call("Mission", "enter", "{missionCode:200201}")["errorCode"], 9001) << "chapter 2 is locked";
    const json mini = call("Player", "getMiniInfo", "{}");
    EXPECT_EQ(mini["result"]["playerMiniInfo"]["level"], 1);

    const json entered = call("Mission", "enter", "{missionCode:200101}");
    ASSERT_EQ(entered["errorCode"], 0) << entered.dump();
    const std::string fightKey = entered["result"]["missionFightKey"].get<std::string>();
    const json won =
        call("Mission", "finish",
             "{missionCode:200101,friendId:0,costTime:30,rank:'a',star:3,missionFightKey:'" + fightKey + "'}");
    ASSERT_EQ(won["errorCode"], 0) << won.dump();
    const json& player = won["result"]["playerInfo"];
    EXPECT_EQ(player["guideStep"], 5) << "the win must not jump the guide";
    // The stage's totalExpBonus (50) and the exp its drops held (60) fill level 1's 100: the guide
    // leads on from the level-up screen.
    EXPECT_EQ(player["level"], 2);
    EXPECT_EQ(player["exp"], 10);

    const json second = call("Mission", "enter", "{missionCode:200102}");
    ASSERT_EQ(second["errorCode"], 0) << second.dump();
    const json next = call("Mission", "finish",
                           "{missionCode:200102,friendId:0,costTime:30,rank:'a',star:3,missionFightKey:'" +
                               second["result"]["missionFightKey"].get<std::string>() + "'}");
    ASSERT_EQ(next["errorCode"], 0) << next.dump();
    EXPECT_EQ(next["result"]["playerInfo"]["level"], 3) << "10 + 70 + 60 fills level 2's 110";
    EXPECT_EQ(next["result"]["playerInfo"]["exp"], 30);
    const json after = call("Player", "getMiniInfo", "{}");
    EXPECT_EQ(after["result"]["playerMiniInfo"]["level"], 3) << "every reply reports the role's level";
    EXPECT_EQ(after["result"]["playerMiniInfo"]["exp"], 30);
}

// The equipment lesson's wear answers the line-up the role placed, not the seeded account's: the
// stages after it are fought by the role's own cards.
TEST_F(GuideRoad, TheGuidedWearAnswersTheRolesOwnLineUp)
{
    toHome();
    json drawn = call("Card", "draw", "{type:6,tenFlag:0}");
    ASSERT_EQ(drawn["errorCode"], 0) << drawn.dump();
    const long long drawnId = drawn["result"]["playerCardAddInfo"][0]["id"].get<long long>();
    ASSERT_EQ(call("Card", "hsing", "{position:2,masterCardId:" + std::to_string(drawnId) + ",rank:'a'}")["errorCode"],
              0);
    ASSERT_EQ(call("Task", "getGrowBonus", "{code:'1'}")["errorCode"], 0);
    const json equipment = call("Equip", "getInfo", "{}");
    ASSERT_EQ(equipment["errorCode"], 0) << equipment.dump();
    ASSERT_EQ(equipment["result"]["playerHoldEquipInfo"].size(), 1U) << "the growth task's piece";
    const long long piece = equipment["result"]["playerHoldEquipInfo"][0]["id"].get<long long>();
    const json worn = call("Equip", "wear", "{equipId:" + std::to_string(piece) + ",position:1}");
    ASSERT_EQ(worn["errorCode"], 0) << worn.dump();
    const json& lineup = worn["result"]["playerHoldFateCardInfo"]["a"];
    ASSERT_EQ(lineup.size(), 2U) << lineup.dump();
    EXPECT_NE(cardWithCode(lineup, 4004001), nullptr) << "the starter";
    EXPECT_NE(cardWithCode(lineup, 4004411), nullptr) << "the drawn card";
    EXPECT_EQ(cardWithCode(lineup, 4004001)->value("lvl", 0LL), 1) << "the role's starter, not the tester's";
}

// A campaign win answers the newest open stage as the top mission, the campaign's progress the
// result's way on reads (a chapter's first stage on top leads to the world map), never the stage
// fought.
TEST_F(GuideRoad, AStageWinAnswersTheNewestOpenStageAsTheTopMission)
{
    toHome();
    const json first = winStage(200101);
    ASSERT_EQ(first["errorCode"], 0) << first.dump();
    EXPECT_EQ(first["result"]["missionInfo"], 200102) << "the win opened the second stage";
    const json replay = winStage(200101);
    ASSERT_EQ(replay["errorCode"], 0) << replay.dump();
    EXPECT_EQ(replay["result"]["missionInfo"], 200102) << "a replay opens nothing";
    EXPECT_EQ(call("Mission", "getInfo", "{}")["result"]["missionInfo"], 200102) << "the map's own read agrees";
}

TEST_F(GuideRoad, TheActivitiesOpenOnTheLoginBonusWhoseGuidedClaimHandsOverTheSecondLessonsCard)
{
    toHome();
    const json list = call("Canal", "getActivityList", "{}");
    ASSERT_EQ(list["errorCode"], 0) << list.dump();
    double login = 0;
    double level = 0;
    for (const auto& a : list["result"]["canalActivityInfo"]) {
        login = a["code"] == "QX0007" ? a["sort"].get<double>() : login;
        level = a["code"] == "QX0009" ? a["sort"].get<double>() : level;
    }
    EXPECT_LT(login, level) << "the hub's first page is the login bonus the guide's hole lies on";

    ASSERT_EQ(call("Player", "updateGuideStep", "{step:6}")["errorCode"], 0);
    const json claimed = call("Canal", "tLoginBonus", "{activityId:'1'}");
    ASSERT_EQ(claimed["errorCode"], 0) << claimed.dump();
    ASSERT_EQ(claimed["result"]["playerCardAddInfo"].size(), 1U);
    EXPECT_EQ(claimed["result"]["playerCardAddInfo"][0]["cardCode"], 4015801);
    EXPECT_NE(cardWithCode(call("Player", "getInfo", "{}")["result"]["playerHoldCardInfo"], 4015801), nullptr);
}

// The seven-day goals of a fresh role start in progress and count its own stage wins: day 1's
// first goal (four stages passed) is claimable after the fourth win, replays included.
TEST_F(GuideRoad, AFreshRolesSevenDayGoalsCountItsOwnStageWins)
{
    toHome();
    const json first = call("Canal", "getParkourInfo", "{}");
    ASSERT_EQ(first["errorCode"], 0) << first.dump();
    EXPECT_EQ(first["result"]["canalActivityParkourInfo"].size(), 28U);
    for (const auto& e : first["result"]["canalActivityParkourInfo"]) {
        EXPECT_EQ(e.value("state", -1), 0) << e.dump();
    }
    EXPECT_TRUE(first["result"]["canalActivityParkourEndBonusInfo"].empty());
    EXPECT_EQ(call("Canal", "getParkourBonus", "{code:102}")["errorCode"], 4005) << "the tester's claimable task";

    for (int win = 1; win <= 4; ++win) {
        EXPECT_EQ(goalState(call("Canal", "getParkourInfo", "{}"), 101), 0) << "after " << win - 1 << " wins";
        const json won = winStage(200101);
        ASSERT_EQ(won["errorCode"], 0) << won.dump();
    }
    const json counted = call("Canal", "getParkourInfo", "{}");
    EXPECT_EQ(goalState(counted, 101), 1);
    const json claim = call("Canal", "getParkourBonus", "{code:101}");
    ASSERT_EQ(claim["errorCode"], 0) << claim.dump();
    EXPECT_EQ(goalState(claim, 101), 2);
    EXPECT_FALSE(claim["result"]["playerPackBonusInfo"].empty()) << "pack 101's rows";
}

// Day 1's fourth goal (three strengthenings, counted on condition B) moves on with the role's own
// strengthenings.
TEST_F(GuideRoad, AFreshRolesSevenDayGoalsCountItsStrengthenings)
{
    toHome();
    auto entryOf = [](const json& reply, long long task) {
        for (const auto& e : reply["result"]["canalActivityParkourInfo"]) {
            if (e.value("taskCode", 0LL) == task) {
                return e;
            }
        }
        return json();
    };
    ASSERT_EQ(entryOf(call("Canal", "getParkourInfo", "{}"), 104)["state"], 0);
    // Three unstrengthened pieces held, each raised to the fresh role's level 1.
    ASSERT_EQ(call("Equip", "getInfo", "{}")["errorCode"], 0);
    const auto session = server.context().state.session(key);
    ASSERT_TRUE(session);
    server.context().state.editProgress(session->userId, [&](json& doc) {
        for (long long code : {8101, 8102, 8103}) {
            addLoosePiece(server.context(), doc["equipment"], code);
        }
    });
    for (const char* piece : {"1", "2", "3"}) {
        const json strengthened = call("Equip", "strengthen", std::string("{equipId:") + piece + "}");
        ASSERT_EQ(strengthened["errorCode"], 0) << strengthened.dump();
    }
    const json counted = call("Canal", "getParkourInfo", "{}");
    EXPECT_EQ(entryOf(counted, 104)["state"], 1);
    EXPECT_EQ(entryOf(counted, 104)["demandBParaB"], 3);
    EXPECT_EQ(entryOf(counted, 204)["state"], 0) << "day 2 wants four";
    EXPECT_EQ(entryOf(counted, 204)["demandBParaB"], 3);
}

// A fresh role holds no equipment and no gem until the guide's first growth task hands over the
// weapon its wear lesson puts on (the task row's reward), loose.
TEST_F(GuideRoad, AFreshRoleStartsWithoutEquipmentAndTheFirstGrowthTaskGivesTheLessonsWeapon)
{
    toHome();
    const json before = call("Equip", "getInfo", "{}");
    ASSERT_EQ(before["errorCode"], 0) << before.dump();
    EXPECT_EQ(before["result"]["playerHoldEquipInfo"], json::array());
    EXPECT_EQ(call("Player", "getInfo", "{}")["result"]["playerHoldStoneInfo"], json::array());

    const json claimed = call("Task", "getGrowBonus", "{code:'1'}");
    ASSERT_EQ(claimed["errorCode"], 0) << claimed.dump();
    ASSERT_EQ(claimed["result"]["playerEquipAddInfo"].size(), 1U) << claimed.dump();
    EXPECT_EQ(claimed["result"]["playerEquipAddInfo"][0]["code"], 8101);
    EXPECT_EQ(claimed["result"]["playerEquipAddInfo"][0]["type"], 1) << "the slot the lesson opens";
    const json after = call("Equip", "getInfo", "{}")["result"]["playerHoldEquipInfo"];
    ASSERT_EQ(after.size(), 1U);
    EXPECT_EQ(after[0]["cardId"], 0) << "loose, for the lesson to wear";
    EXPECT_EQ(call("Task", "getGrowBonus", "{code:'1'}")["errorCode"], 2801) << "the chain handed on";
}

// The power goals count the role's highest line-up power (`fcEver`), which the server computes as
// the client does: floor(hp × 1.5 + attack + attack / 150 × speed + 0.5) over places 1 to 4.
TEST_F(GuideRoad, AFreshRolesPowerGoalsCountItsHighestLineUpPower)
{
    toHome();
    const json info = call("Player", "getInfo", "{}");
    EXPECT_EQ(info["result"]["playerInfo"]["fcEver"], 1451) << "the starter at level 1: 800 HP, 150 attack, 100.5";
    json drawn = call("Card", "draw", "{type:6,tenFlag:0}");
    ASSERT_EQ(drawn["errorCode"], 0) << drawn.dump();
    const long long drawnId = drawn["result"]["playerCardAddInfo"][0]["id"].get<long long>();
    json placed = call("Card", "hsing", "{position:2,masterCardId:" + std::to_string(drawnId) + ",rank:'a'}");
    ASSERT_EQ(placed["errorCode"], 0) << placed.dump();
    EXPECT_EQ(call("Player", "getInfo", "{}")["result"]["playerInfo"]["fcEver"], 1451 + 1709)
        << "with 4004411 at level 1: 950 HP, 170 attack, 101";
    EXPECT_EQ(goalState(call("Canal", "getParkourInfo", "{}"), 103), 0) << "day 1 wants 8000";

    // A strong card held (5000 HP, 500 attack, speed 100) takes the drawn one's place.
    const auto session = server.context().state.session(key);
    ASSERT_TRUE(session);
    server.context().state.editProgress(session->userId, [](json& doc) {
        doc["cards"].push_back({{"id", 1500},
                                {"cardCode", 4005001},
                                {"lvl", 30},
                                {"exp", 0},
                                {"hp", 5000},
                                {"attack", 500},
                                {"speed", 100},
                                {"IsLocked", 0},
                                {"equipMap", json::object()}});
    });
    placed = call("Card", "hsing", "{position:2,masterCardId:1500,rank:'a'}");
    ASSERT_EQ(placed["errorCode"], 0) << placed.dump();
    const long long strong = 1451 + 8333; // 7500 + 500 + 333.33
    EXPECT_EQ(call("Player", "getInfo", "{}")["result"]["playerInfo"]["fcEver"], strong);
    const json counted = call("Canal", "getParkourInfo", "{}");
    EXPECT_EQ(goalState(counted, 103), 1);
    EXPECT_EQ(goalState(counted, 203), 0) << "day 2 wants 10000";

    placed = call("Card", "hsing", "{position:2,masterCardId:" + std::to_string(drawnId) + ",rank:'a'}");
    ASSERT_EQ(placed["errorCode"], 0) << placed.dump();
    EXPECT_EQ(call("Player", "getInfo", "{}")["result"]["playerInfo"]["fcEver"], strong) << "the highest is kept";
}

} // namespace
} // namespace devserver
