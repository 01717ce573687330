// The arena screen on the headless back-end with scripted replies: opened from the reply home
// keeps, its cells, the purchase pop-up's blocking, the refresh lock on the virtual clock, the
// views and the back rule, the line-up pop-ups, the records and the ranking, the challenge.

#include <gtest/gtest.h>

#include <fstream>

#include "app/error_texts.h"
#include "app/layout_binding.h"
#include "app/module_list.h"
#include "app/session.h"
#include "app/startup.h"
#include "app/open_screen.h"
#include "app/reply_router.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/tips.h"
#include "host/engine/audio_recording.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "screens/arena/arena_panels.h"
#include "screens/arena/arena_screen.h"
#include "screens/combat/combat_entries.h"
#include "screens/home/home_state.h"
#include "source_dir.h"
#include "ui/link_entries.h"
#include "ui/shared_bars.h"
#include "ui/ui_fixture.h"
#include "ui/ui_services.h"

namespace arena {
namespace {

// Returns the "result" part alone, without the envelope around it; answer() puts a new envelope
// on. The object is a fresh copy, so a test may edit it before sending. A missing file makes the
// parse throw.
nlohmann::json fixture(const std::string& name)
{
    std::ifstream in(std::string(BALL_SOURCE_DIR) + "/res/devserver/game/" + name + ".json");
    return nlohmann::json::parse(in)["result"];
}

// Gives the tests one way through the screen: set the player's data, open the arena with a reply,
// call a button's handler, then feed the scripted reply with answer() and look at the nodes and
// Gui37Table. Time moves just when a test runs frames or advances the clock, so delays and locks
// can be checked to a fraction of a second.
class ArenaScreen : public uitest::UiTest {
protected:
    ArenaScreen()
    {
        // Loaded tables start the modules the loading screen runs, which would reset a screen's tables.
        harness.runUntil([this] { return app().state<app::ModuleLoader>().ended; }, 600);
        // These run by hand after the loader has ended. Done earlier, the loader's own run of the
        // modules could reset what the lines below and the tests set up.
        for (const char* module : {"httpPost", "connection", "Error", "win02a"}) {
            app().modules().exec(module);
        }
        auto& session = app().state<app::Session>();
        session.otherSeverIp = "game.test:1";
        session.playerKey = "KEY";
        // The tests read these figures back from the labels: gold 380 and 5 challenges. Because
        // the whole record is set here, a test can change single fields through playerInfo before
        // it opens the arena.
        data::PlayerInfo p;
        p.userId = 10001;
        p.level = 12;
        p.gold = 380;
        p.arenaChapNum = 5;
        p.nickName = "测试玩家";
        store().playerInfo = p;
    }

    // Takes the way home takes: the reply is read, kept in home's resultTable, and the scene is
    // opened from there. A failed ASSERT leaves just this helper, so the calling test would go on
    // with no arena opened.
    void open(const nlohmann::json& reply)
    {
        auto read = data::fromJson<ArenaInfoReply>(reply);
        ASSERT_TRUE(read.ok()) << read.error();
        app().state<home::Win02aTable>().resultTable = *read;
        app::openScreen(app(), "arenaScene");
        harness.frames(3);
        // This second also counts for whatever starts with the scene, such as the refresh lock and
        // the music; the tests below add it to their own times.
        harness.advance(1.0); // past the switch's touch lock
    }
    void openFixture() { open(fixture("Arena.getInfo")); }

    Gui37Table& t() { return app().state<Gui37Table>(); }
    // Looked up at each call, so member() and label() work on the scene that runs at that moment.
    // After a switch the arena's names no longer lead to its nodes.
    host::Node& root() { return *app::rootLayerOf(*harness.director().runningScene()); }
    template <class T = host::Node>
    std::shared_ptr<T> member(std::string_view name)
    {
        return app::layoutMember<T>(app(), root(), name);
    }
    // Dereferences the result without a check, so the name must belong to a LabelTTF of the
    // running scene's layout.
    std::string label(std::string_view name) { return member<host::LabelTTF>(name)->getString(); }
    std::string running() { return harness.director().runningScene()->getName(); }

    // Whether a tip with this text is on the running scene.
    bool tipShown(const std::string& text)
    {
        bool found = false;
        for (const auto& child : harness.director().runningScene()->getChildren()) {
            // Just the scene's children at the tip's z-order are searched, so the same words on a
            // panel or a button do not count as a tip. The text has to match in full.
            if (child->getZOrder() == app::kTipZOrder) {
                host::forEachDescendant(*child, [&](host::Node& n) {
                    const auto* label = dynamic_cast<const host::LabelTTF*>(&n);
                    found = found || (label != nullptr && label->getString() == text);
                });
            }
        }
        return found;
    }
    std::string gui37(std::size_t i) { return ui::texts(app()).textOrEmpty("gui37", i); }

    // The request bodies posted so far with this code.
    int posted(int code)
    {
        // Counts from the start of the test or from the last clearPosts(), so a test that needs a
        // fresh count clears the posts first.
        int n = 0;
        for (const auto& p : harness.http().posts()) {
            n += p.requestCode == std::to_string(code) ? 1 : 0;
        }
        return n;
    }
    std::string lastBody(int code)
    {
        // Later posts overwrite earlier ones, so the newest body wins. With no such post the text
        // stays empty, and a search in it finds nothing.
        std::string body;
        for (const auto& p : harness.http().posts()) {
            if (p.requestCode == std::to_string(code)) {
                body = p.body;
            }
        }
        return body;
    }
    bool answer(int code, const nlohmann::json& result)
    {
        harness.frames(1);
        const bool ok = harness.http().answer(code, nlohmann::json{{"errorCode", 0}, {"result", result}}.dump());
        harness.frames(2);
        return ok;
    }
};

TEST_F(ArenaScreen, OpensWithTheOpponentsByRankAndTheirPowers)
{
    openFixture();
    ASSERT_EQ(running(), "arenaScene");
    // The reply holds four entries; the player's own, rank 120, is taken out, and three opponents
    // remain for the three cells.
    ASSERT_EQ(t().enemyData.size(), 3u);
    EXPECT_EQ(label(kEnemyNames[0]), "<守擂人>");
    EXPECT_EQ(label(kEnemyNames[1]), "<青岚>");
    EXPECT_EQ(label(kEnemyNames[2]), "<烈风>");
    EXPECT_EQ(label(kEnemyRanks[0]), ui::texts(app()).textOrEmpty("gui37", 4) + "12");
    EXPECT_EQ(label(kOwnRankLabel), "120");
    EXPECT_EQ(label(kChapNumLabel), ui::texts(app()).textOrEmpty("gui37", 2) + "5");
    EXPECT_EQ(label(kGoldLabel), "380");
    // Each cell's power is the sum of its cards' figures; the player's comes from line-up "a".
    const auto texts = labelTexts(*member(kEnemyCells[0]));
    EXPECT_TRUE(has(labelTexts(root()), std::to_string(t().enemyData[0].ballet))) << t().enemyData[0].ballet;
    EXPECT_EQ(t().myData->ballet, 4) << "an empty line-up a: four empty seats";
    // The cells' buttons carry n and n + 1.
    EXPECT_EQ(member(kChallengeButtons[2])->getTag(), 3);
    EXPECT_EQ(member(kEnemyLineupButtons[2])->getTag(), 4);
}

// An entry reply that does not read opens no arena of defaults (five challenges, unranked, no
// opponents): the request error's tip, and the way leads home. Home's Arena.getInfo is refused by
// the reply path (home's tests); here the arena opened with no reply kept and with a result
// screen's reply that does not read.
TEST_F(ArenaScreen, AnEntryReplyThatDoesNotReadIsRefusedWithTheTip)
{
    // If the text were missing, the fallback "?" would be looked for and the tip check would fail
    // rather than match an empty label.
    const std::string notReadable = app().state<app::ErrorDara>().text(app::kErrorReplyNotReadable).value_or("?");
    const std::optional<nlohmann::json> replies[] = {std::nullopt, nlohmann::json::object(),
                                                     nlohmann::json{{"arenaInfo", "x"}},
                                                     nlohmann::json{{"arenaInfo", {{{"userId", {{"a", 1}}}}}}}};
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply ? reply->dump() : "none kept");
        // Each round starts from home again, so a homeScene at the end means the arena refused to
        // open and not that an earlier round's scene is still running.
        app::openScreen(app(), "homeScene");
        harness.frames(3);
        // Without this a reply kept earlier would open the arena, and the case with none kept
        // would not be tested.
        app().state<home::Win02aTable>().resultTable.reset();
        if (reply) {
            // The way back from a result screen hands its reply over as a parameter; the plain
            // opening relies on the one home keeps, which was just cleared.
            app::openScreen(app(), kArenaReturn, ArenaReturn{.reply = *reply});
        } else {
            app::openScreen(app(), "arenaScene");
        }
        harness.frames(3);
        EXPECT_EQ(running(), "homeScene");
        EXPECT_TRUE(tipShown(notReadable));
        EXPECT_TRUE(t().enemyData.empty());
    }
}

TEST_F(ArenaScreen, FewerOpponentsLeaveTheirCellsAndButtonsDoNothing)
{
    auto reply = fixture("Arena.getInfo");
    // Entry 3 goes before entry 2, because erasing moves the later ones down. What remains is the
    // player at 0 and one opponent at 1.
    reply["arenaInfo"].erase(3);
    reply["arenaInfo"].erase(2);
    open(reply);
    ASSERT_EQ(t().enemyData.size(), 1u);
    EXPECT_EQ(label(kEnemyNames[1]), "");
    // Both calls mean the third opponent: the challenge handler takes its number n, the line-up
    // handler n + 1. With one opponent left, both point past the end of enemyData and must open
    // nothing.
    TTmenuhomepageSelector37_06(app(), 3, nullptr);
    TTmenuhomepageSelector37_07(app(), 4);
    harness.frames(2);
    EXPECT_FALSE(t().faceOff.lock());
    EXPECT_FALSE(t().detail.lock());
}

TEST_F(ArenaScreen, ThePurchasePopupBlocksEveryButtonButTheOpponentLineup)
{
    openFixture();
    // The tap does not open the pop-up by itself: it asks for the offer with 45002, and the pop-up
    // comes with the reply.
    TTmenuhomepageSelector37_05(app(), nullptr);
    ASSERT_EQ(posted(45002), 1);
    ASSERT_TRUE(answer(45002, {{"arenaChapNumInfo", 2}}));
    ASSERT_TRUE(purchaseShown(app()));
    const auto texts = labelTexts(*t().purchase.lock());
    EXPECT_TRUE(has(texts, "40")) << "row 2's price";
    EXPECT_TRUE(has(texts, "5"));
    // From here on, a post could come just from one of the taps that should be blocked.
    harness.http().clearPosts();
    TTmenuhomepageSelector37_01(app());
    TTmenuhomepageSelector37_02(app(), 2, nullptr);
    TTmenuhomepageSelector37_03(app(), nullptr);
    TTmenuhomepageSelector37_04(app(), nullptr);
    TTmenuhomepageSelector37_05(app(), nullptr);
    TTmenuhomepageSelector37_06(app(), 1, nullptr);
    // A second is enough for a delayed scene switch to show itself, so the check of the scene
    // below is not made too early.
    harness.advance(1.0);
    EXPECT_TRUE(harness.http().posts().empty());
    // The scene check covers the taps on back and line-up, viewIndex the view buttons, and faceOff
    // the challenge.
    EXPECT_EQ(running(), "arenaScene");
    EXPECT_EQ(t().viewIndex, 1);
    EXPECT_FALSE(t().faceOff.lock());
    // 2 is the first opponent here, since this handler counts from n + 1.
    TTmenuhomepageSelector37_07(app(), 2);
    ASSERT_TRUE(t().detail.lock());
    EXPECT_TRUE(t().detail.lock()->isVisible());
    // Confirm sends the offered row's id through the request builder.
    app::layoutMember<host::MenuItem>(app(), *t().purchase.lock(), kPurchaseConfirm)->activate();
    harness.frames(1);
    EXPECT_FALSE(purchaseShown(app()));
    // The trailing "&k=" pins the end of the params, so an id with anything after the 2 would not
    // match.
    EXPECT_NE(lastBody(45003).find("m=buyChapNum&params={configId:2}&k="), std::string::npos) << lastBody(45003);
}

TEST_F(ArenaScreen, AnOfferThatIsNoRowShowsTheTipAndAnIdThatIsNoNumberSendsNothing)
{
    openFixture();
    // The id goes back in the purchase's params: what is no whole number is no offer, however
    // close to a row's id it comes.
    for (const nlohmann::json& offer :
         {nlohmann::json(99), nlohmann::json(1.5), nlohmann::json("1}&m=rankBonus"), nlohmann::json("1 or 2"),
          nlohmann::json(nullptr), nlohmann::json::array({1})}) {
        // 99 is a whole number without a row, while the others are no whole numbers at all. Both
        // kinds end the same way: no pop-up, just the tip.
        TTmenuhomepageSelector37_05(app(), nullptr);
        ASSERT_TRUE(answer(45002, {{"arenaChapNumInfo", offer}})) << offer;
        EXPECT_FALSE(purchaseShown(app())) << offer;
        EXPECT_TRUE(tipShown(gui37(5))) << offer;
        // A tip left over from one round would satisfy the next round's check.
        harness.advance(2.0); // the tip goes
    }
    EXPECT_EQ(posted(45003), 0);
    // A row's id as numeric text is that row; the purchase sends it as a number.
    TTmenuhomepageSelector37_05(app(), nullptr);
    ASSERT_TRUE(answer(45002, {{"arenaChapNumInfo", "1"}}));
    ASSERT_TRUE(purchaseShown(app()));
    app::layoutMember<host::MenuItem>(app(), *t().purchase.lock(), kPurchaseConfirm)->activate();
    harness.frames(2);
    // Nothing was bought in the rounds above, so a count of exactly one belongs to this confirm.
    ASSERT_EQ(posted(45003), 1);
    EXPECT_NE(lastBody(45003).find("params={configId:1}&"), std::string::npos) << lastBody(45003);
}

TEST_F(ArenaScreen, RefreshStaysLockedFiveSecondsAfterEachSetOfOpponents)
{
    openFixture();
    // The same button node is used to the end: a refresh changes the opened screen in place and
    // does not open the scene again.
    auto refresh = member<host::MenuItem>(kRefreshButton);
    EXPECT_FALSE(refresh->isEnabled());
    harness.advance(3.5); // 4.5 s since the init, counting the opening's second
    EXPECT_FALSE(refresh->isEnabled());
    // That makes 1.0 + 3.5 + 0.7 = 5.2 seconds, just past the lock of five.
    harness.advance(0.7);
    EXPECT_TRUE(refresh->isEnabled());
    TTmenuhomepageSelector37_04(app(), nullptr);
    auto reply = fixture("Arena.getInfo");
    // Entry 1 of the reply lands in the third cell, because the cells follow the ranks and not the
    // order of the reply.
    reply["arenaInfo"][1]["nickname"] = "新人";
    ASSERT_TRUE(answer(45001, reply));
    // The new set of opponents starts the lock again, so the button that was just free is off for
    // another five seconds.
    EXPECT_FALSE(refresh->isEnabled());
    EXPECT_EQ(label(kEnemyNames[2]), "<新人>");
    harness.advance(5.1);
    EXPECT_TRUE(refresh->isEnabled());
}

TEST_F(ArenaScreen, ViewsOpenOnTheirRepliesAndBackClosesThemBeforeLeaving)
{
    openFixture();
    // The view index is the button's number plus one, with 1 for the main view. It changes at the
    // tap, while the panel itself comes with the reply.
    TTmenuhomepageSelector37_02(app(), 3, nullptr);
    EXPECT_EQ(t().viewIndex, 4);
    EXPECT_TRUE(member(kMainView)->isVisible()) << "the panel waits for its reply";
    ASSERT_TRUE(answer(45007, fixture("Arena.record")));
    EXPECT_FALSE(member(kMainView)->isVisible());
    EXPECT_TRUE(t().recordPanel.lock()->isVisible());
    // The records' own close button returns to the main view; back then leaves.
    ASSERT_TRUE(ui::readLayout(app(), "Gui37_fight_record"));
    // The close button is found by its handler's name. The static_cast below relies on this
    // filter, which lets MenuItems through and nothing else.
    for (auto* item : apptest::findNodes(*t().recordPanel.lock(), [](host::Node& n) {
             auto* i = dynamic_cast<host::MenuItem*>(&n);
             return i != nullptr && i->handlerName() == "TTmenuSelectorConfirm3704";
         })) {
        static_cast<host::MenuItem*>(item)->activate();
    }
    EXPECT_EQ(t().viewIndex, 1);
    EXPECT_TRUE(member(kMainView)->isVisible());
    // A view asked for whose reply fails leaves the main view on show; back only resets it.
    harness.advance(1.0);
    TTmenuhomepageSelector37_02(app(), 2, nullptr);
    harness.frames(1);
    // Sent by hand, since answer() can report just success.
    ASSERT_TRUE(harness.http().answer(45006, R"({"errorCode": 7001, "result": {}})"));
    harness.frames(2);
    // The index has already moved to 3 although the main view is still showing. That is why the
    // first back resets the index and it takes a second one to leave.
    EXPECT_EQ(t().viewIndex, 3);
    EXPECT_TRUE(member(kMainView)->isVisible());
    TTmenuhomepageSelector37_01(app());
    EXPECT_EQ(t().viewIndex, 1);
    EXPECT_EQ(running(), "arenaScene");
    TTmenuhomepageSelector37_01(app());
    harness.advance(1.5);
    EXPECT_EQ(running(), "homeScene");
}

TEST_F(ArenaScreen, RankBonusIsRefusedUnrankedAndBeyond10000)
{
    // The two values lie just outside the allowed ranks at either end: -1 for unranked, and 10001
    // one past the limit.
    for (long long rank : {-1LL, 10001LL}) {
        auto reply = fixture("Arena.getInfo");
        // Entry 0 of the fixture is the player's own, so this changes the player's rank and leaves
        // the opponents alone.
        reply["arenaInfo"][0]["index"] = rank;
        open(reply);
        harness.http().clearPosts();
        TTmenuhomepageSelector37_02(app(), 1, nullptr);
        EXPECT_EQ(posted(45004), 0) << rank;
        EXPECT_EQ(t().viewIndex, 1) << rank;
    }
    // An unranked player sees a text in the rank label, not the number -1.
    auto reply = fixture("Arena.getInfo");
    reply["arenaInfo"][0]["index"] = -1;
    open(reply);
    EXPECT_EQ(label(kOwnRankLabel), ui::texts(app()).textOrEmpty("gui37", 3));
}

TEST_F(ArenaScreen, RankBonusPanelShowsTheTargetAndTheClaimableCells)
{
    openFixture();
    TTmenuhomepageSelector37_02(app(), 1, nullptr);
    // The 12 has nothing to claim, so the 1 takes the first cell and the second stays hidden.
    ASSERT_TRUE(answer(45004, {{"arenaRankBonusInfo", {{"12", 0}, {"1", 350}}}}));
    auto panel = t().bonusPanel.lock();
    ASSERT_TRUE(panel && panel->isVisible());
    // The names are looked up inside the panel, which has its own layout, and not from the scene's
    // root as member() does.
    const auto cell = [&](std::string_view name) { return app::layoutMember<host::Node>(app(), *panel, name); };
    EXPECT_TRUE(cell(kClaimCells[0])->isVisible());
    EXPECT_FALSE(cell(kClaimCells[1])->isVisible());
    EXPECT_TRUE(has(labelTexts(*panel), "x350"));
    auto claim = app::layoutMember<host::MenuItem>(app(), *panel, kClaimButton);
    EXPECT_TRUE(claim->isEnabled());
    const auto& texts = ui::texts(app());
    // Rank 120 gives 120 * 4 / 5 = 96, cut down to the ten: 90. The number stands between the two
    // parts of text 17.
    EXPECT_EQ(app::layoutMember<host::LabelTTF>(app(), *panel, kTargetLine)->getString(),
              texts.part("gui37", 17, 1).value_or("") + "90" + texts.part("gui37", 17, 2).value_or(""));
    EXPECT_EQ(app::layoutMember<host::LabelTTF>(app(), *panel, kMoneyTarget)->getString(),
              "110/2" + texts.textOrEmpty("gui37", 18));
    // Rank 120 pays no daily gold: its money takes the first daily cell.
    EXPECT_TRUE(cell(kDailyCells[0])->isVisible());
    EXPECT_FALSE(cell(kDailyCells[1])->isVisible());
    // The claim's reply, nothing left: both cells hidden, the button grey and off.
    claim->activate();
    ASSERT_EQ(posted(45005), 1);
    // The claim's reply carries what is left, and the cells are rebuilt from it. An empty object
    // means nothing is left, which also turns the button off.
    ASSERT_TRUE(answer(45005, {{"arenaRankBonusInfo", nlohmann::json::object()}}));
    EXPECT_FALSE(cell(kClaimCells[0])->isVisible());
    EXPECT_FALSE(claim->isEnabled());
    EXPECT_EQ(claim->getColor(), (host::Color3B{90, 90, 90}));
    // Opening again shows the cells that have an amount.
    TTmenuhomepageSelector37_01(app());
    harness.advance(1.0);
    TTmenuhomepageSelector37_02(app(), 1, nullptr);
    // Both amounts are above zero now, so the cell hidden by the claim has to come back; 120000 is
    // written as x12w.
    ASSERT_TRUE(answer(45004, {{"arenaRankBonusInfo", {{"12", 120000}, {"1", 5}}}}));
    EXPECT_TRUE(cell(kClaimCells[1])->isVisible());
    EXPECT_TRUE(has(labelTexts(*panel), "x12w"));
}

TEST_F(ArenaScreen, OpponentLineupPopupSeatsByPositionOrSeat)
{
    openFixture();
    TTmenuhomepageSelector37_07(app(), 2); // the computer-made 守擂人: four cards by position
    auto popup = t().detail.lock();
    ASSERT_TRUE(popup);
    const auto seat = [&](std::size_t i) { return app::layoutMember<host::Node>(app(), *popup, kPopSeats[i]); };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(seat(i)->isVisible()) << i;
    }
    EXPECT_TRUE(has(labelTexts(*popup), "LV:18"));
    EXPECT_FALSE(app::layoutMember<host::Node>(app(), *popup, kPopRank)->isVisible());
    // Closing hides the pop-up and keeps its node, which is why the same pointer can be used for
    // the next opponent.
    TTmenuClosePopWin(app());
    EXPECT_FALSE(popup->isVisible());
    TTmenuhomepageSelector37_07(app(), 3); // 青岚: two cards in seats 1 and 2
    EXPECT_TRUE(seat(0)->isVisible());
    EXPECT_TRUE(seat(1)->isVisible());
    // The first opponent had filled all four seats, so the seats without a card must be hidden
    // again when the pop-up is reused.
    EXPECT_FALSE(seat(2)->isVisible());
    EXPECT_FALSE(seat(3)->isVisible());
    EXPECT_TRUE(has(labelTexts(*popup), "<青岚>") || has(labelTexts(*popup), "青岚"));
}

TEST_F(ArenaScreen, RecordsShowTheTenNewestWithNamesTimeAndMovement)
{
    openFixture();
    TTmenuhomepageSelector37_02(app(), 3, nullptr);
    auto records = fixture("Arena.record");
    const auto rows = records["arenaFightRecord"];
    ASSERT_EQ(rows.size(), 15u);
    ASSERT_TRUE(answer(45007, records));
    auto panel = t().recordPanel.lock();
    std::vector<FightRecord> read;
    for (const auto& r : rows) {
        read.push_back(data::fromJson<FightRecord>(r).value());
    }
    // The expected rows are worked out over all fifteen records, so the tenth row is compared with
    // the eleventh although that one has no row of its own.
    const auto sorted = sortedRecords(read);
    for (std::size_t i = 0; i < kRecordRows; ++i) {
        auto row = app::layoutMember<host::Node>(app(), *panel, kRecordRowMembers[i]);
        const auto& r = sorted[i];
        auto* first = dynamic_cast<host::LabelTTF*>(row->getChildByTag(kRowFirstName).get());
        auto* second = dynamic_cast<host::LabelTTF*>(row->getChildByTag(kRowSecondName).get());
        // The challenger stands first: "你" if the player attacked, otherwise the other side's
        // name. The marker's place depends on the same flag.
        EXPECT_EQ(first->getString(), r.positive ? "你" : r.targetName) << i;
        EXPECT_EQ(second->getString(), r.positive ? r.targetName : "你") << i;
        EXPECT_EQ(row->getChildByTag(kRowMarker)->getPositionX(), r.positive ? -125 : -70) << i;
        EXPECT_EQ(row->getChildByTag(kRowSuccess)->isVisible(), r.success) << i;
        const long long change = rankChange(sorted, i);
        // One of the three marks shows for any change: 0 for the same rank, below 0 for a rise
        // because a better rank is a smaller number, above 0 for a fall.
        EXPECT_EQ(row->getChildByTag(kRowSame)->isVisible(), change == 0) << i;
        EXPECT_EQ(row->getChildByTag(kRowRiseArrow)->isVisible(), change < 0) << i;
        EXPECT_EQ(row->getChildByTag(kRowFallArrow)->isVisible(), change > 0) << i;
    }
}

TEST_F(ArenaScreen, RankingPopupOpensOncePerTapAndBackRemovesTheList)
{
    openFixture();
    TTmenuhomepageSelector37_02(app(), 2, nullptr);
    ASSERT_TRUE(answer(45006, fixture("Arena.rank")));
    auto& rank = app().state<Gui3705Table>();
    ASSERT_TRUE(rank.rankChart.lock());
    // The list is built when the reply arrives and has a cell for each of the reply's twelve
    // entries.
    EXPECT_EQ(rank.rankChart.lock()->numberOfCells(), 12u);
    EXPECT_FALSE(app::layoutMember<host::Node>(app(), *t().rankPanel.lock(), kUnrankedMark)->isVisible());
    openRankingPopup(app(), 0);
    auto popup = rank.popUp.lock();
    ASSERT_TRUE(popup && popup->isVisible());
    EXPECT_TRUE(has(labelTexts(*popup), "无双"));
    // The pop-up has to be closed before another row can fill it; until then it keeps the first
    // row's cards.
    openRankingPopup(app(), 1);
    EXPECT_FALSE(has(labelTexts(*popup), "破军")) << "a second row while the pop-up is open does nothing";
    TTmenuClosePopWin(app());
    EXPECT_FALSE(popup->isVisible());
    openRankingPopup(app(), 1);
    EXPECT_TRUE(has(labelTexts(*popup), "破军"));
    // Closing the pop-up just hid it, while back lets go of both the list and the pop-up.
    TTmenuhomepageSelector37_01(app());
    EXPECT_FALSE(rank.rankChart.lock());
    // The test's own popup still holds the node, so an empty result here means the table's pointer
    // was cleared and not just that the node left the scene.
    EXPECT_FALSE(rank.popUp.lock());
    EXPECT_EQ(t().viewIndex, 1);
}

TEST_F(ArenaScreen, NoChallengesLeftShowsTheTipButTheGuideStillCloses)
{
    // Both fields are set before the opening, so the screen starts with no challenge left.
    store().playerInfo->arenaChapNum = 0;
    store().playerInfo->level = 10;
    openFixture();
    *ui::homeGuideStep(app()) = 1;
    TTmenuhomepageSelector37_06(app(), 1, nullptr);
    // The guide step goes back to 0 before the challenge is turned down, so a player without
    // challenges does not stay stuck in the guide.
    EXPECT_EQ(*ui::homeGuideStep(app()), 0);
    EXPECT_FALSE(t().faceOff.lock());
}

TEST_F(ArenaScreen, AChallengeRunsTheFaceOffIntoTheArenaLoading)
{
    openFixture();
    // The handler counts from 1, so 2 is the second cell, enemyData[1], and its nickname is
    // checked at the end.
    TTmenuhomepageSelector37_06(app(), 2, nullptr);
    ASSERT_TRUE(t().faceOff.lock());
    EXPECT_TRUE(t().fightFlag);
    EXPECT_FALSE(root().getChildByTag(kContentTag)->isVisible());
    // Null until the loading scene turns up. If the run reaches its bound first, the ASSERT after
    // it reports that.
    host::Scene* loading = nullptr;
    int type = -1;
    harness.runUntil(
        [&] {
            auto scene = harness.director().runningScene();
            if (scene->getName() == "LoadFlashScene") {
                loading = scene.get();
                // The type is read while the loading scene is running, since a later frame may
                // replace it. It stays at -1 if the scene carries no LoadFlash.
                if (auto* held =
                        scene->attachment<std::shared_ptr<app::LoadFlash>>(std::string(app::kLoadFlashAttachment));
                    held != nullptr && *held) {
                    type = (*held)->cbtBeginFucType;
                }
                return true;
            }
            return false;
        },
        400);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(type, 2);
    ASSERT_TRUE(t().choseEnemyData);
    EXPECT_EQ(t().choseEnemyData->nickname, "青岚");
    EXPECT_FALSE(app().state<ui::SharedBarsState>().DownMenuCCB);
}

TEST_F(ArenaScreen, TheLineupButtonNotesTheArenaForTheFormationsWayBack)
{
    openFixture();
    TTmenuhomepageSelector37_03(app(), nullptr);
    harness.advance(0.5);
    // The note is the scene's own name, the same text that openScreen takes.
    EXPECT_EQ(app().state<home::BackModes>().gui12Model, "arenaScene");
}

TEST_F(ArenaScreen, AfterALostBattleTheStrengthenWindowOpensAndTheMusicFollowsTheWayOut)
{
    // The music file is known just to the recording engine, so the test stops here if the harness
    // runs another one.
    auto* audio = dynamic_cast<host::RecordingAudioEngine*>(&app().audio());
    ASSERT_NE(audio, nullptr);
    int strengthen = 0;
    // A counter takes the place of the window, so the test sees how often it was asked for without
    // opening it.
    app().entries().define<ui::links::PopStrengthenWindow>([&strengthen] { ++strengthen; });
    // Set before the opening, as a lost battle leaves it. The opening has to use it up, or the
    // window would come again on the next visit.
    app().state<home::Win02aTable>().arenaFightFailedFlag = true;
    openFixture();
    EXPECT_EQ(strengthen, 1);
    EXPECT_FALSE(app().state<home::Win02aTable>().arenaFightFailedFlag);
    EXPECT_EQ(audio->musicFile(), "music/music_pk.mp3") << "a second after the opening";
    // Leaving for home brings the main music back; leaving for a fight (or the honour shop) keeps it.
    TTmenuhomepageSelector37_01(app());
    harness.advance(1.0);
    EXPECT_EQ(audio->musicFile(), "music/music_main.mp3");
    openFixture();
    EXPECT_EQ(strengthen, 1) << "the flag was cleared";
    // Set by hand to stand for a challenge under way. The scene opened next is home all the same,
    // so it is the flag and not the destination that keeps the main music from coming back.
    t().fightFlag = true;
    // Raised after the opening, so just the way out can clear it.
    app().state<home::Win02aTable>().arenaFightFailedFlag = true;
    app::openScreen(app(), "homeScene");
    harness.advance(1.0);
    EXPECT_NE(audio->musicFile(), "music/music_main.mp3");
    EXPECT_FALSE(app().state<home::Win02aTable>().arenaFightFailedFlag) << "cleared on the way out";
}

} // namespace
} // namespace arena
