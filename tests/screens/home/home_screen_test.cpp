// The home screen on the headless client with a scripted server: the entry requests in order, the
// turntable, the bottom bar's guard, the panel's power figure, the ticker, the world-boss button
// and the team re-entry pop-up.

#include <fstream>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "app/long_connection.h"
#include "app/data_modules.h"
#include "app/layout_binding.h"
#include "app/player_store_app.h"
#include "app/request_test_support.h"
#include "app/scene_switch.h"
#include "app/server_time.h"
#include "data/settings_keys.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/native/native_services.h"
#include "screens/campaign/fight_handover.h"
#include "screens/campaign/world_map.h"
#include "screens/campaign/campaign_state.h"
#include "screens/home/home_screen.h"
#include "ui/links.h"
#include "ui/market_lists.h"
#include "ui/services_app.h"
#include "ui/shared_bars.h"
#include "source_dir.h"

namespace home {
namespace {

using nlohmann::json;

// Reads one of the dev server's recorded replies from the source tree, envelope included; callers
// that want the payload take `result`. A missing file leaves the stream empty, and parsing it
// throws, which fails the test at this point.
json fixture(const std::string& name)
{
    std::ifstream in(std::string(BALL_SOURCE_DIR) + "/res/devserver/game/" + name + ".json");
    return json::parse(in);
}

// A test prepares the stores, calls `enter()`, then answers the requests home sent by their codes.
// Changes to the player or the clock that should shape the entry requests have to come before
// `enter()`.
struct HomeScreen : apptest::RequestTest {
    explicit HomeScreen(apptest::HarnessOptions options = apptest::debugHarnessOptions())
        : RequestTest(std::move(options))
    {}

    void SetUp() override
    {
        RequestTest::SetUp();
        for (const char* module : {"utils", "unlock", "win02a", "win08a"}) { // the card detail: the front card
            app().modules().exec(module);
        }
        auto& repo = app().state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        // The repository finishes loading over later steps, so the test runs the client until it
        // reports the end. The limit of 500 turns a load that never finishes into a failure
        // instead of a hang.
        ASSERT_TRUE(h.runUntil([&repo] { return repo.loadFinished(); }, 500));
        // The call gives back something true only on failure, hence the false assertion. The
        // player record must be in place before home opens, because the entry requests and the top
        // bar depend on it.
        ASSERT_FALSE(app::updateDataCache(app(), fixture("Player.getInfo")["result"]));
        // A server time of 08:00 of the device's day: no world boss window near.
        setLocalTime(8 * 3600);
    }

    // Puts the server time at a given second of the device's local day, whatever time zone the
    // test runs in. A fixed instant is moved back to its local midnight and then forward: if it
    // fell at 16:00 local time, asking for 08:00 gives 57600 seconds back and 28800 forward.
    void setLocalTime(int secondsOfDay)
    {
        const long long t = 1'800'000'000;
        const auto local = app().native().clock().localTimeAt(t * 1000);
        now = t - local->secondsOfDay() + secondsOfDay;
        // The app's clock is set along with `now`. Replies are stamped from `now` later, so the
        // clock does not jump when the first one arrives.
        app().state<app::ServerClock>().replySeconds = now;
    }

    // A reply at the server time chosen.
    json ok(json result) const { return {{"errorCode", 0}, {"result", std::move(result)}, {"serverTime", now * 1000}}; }
    // A recorded envelope has its time replaced by the chosen one in milliseconds, so that
    // answering with it does not move the clock away from the hour the test set.
    json withTime(json envelope) const
    {
        envelope["serverTime"] = now * 1000;
        return envelope;
    }

    void enter()
    {
        app::switchScene(app(), "homeScene");
        h.frames(3);
        h.advance(1.0); // the switch's touch lock
    }

    // Lists the codes of the requests posted since the start in sending order, answered or not, so
    // a test can check order and repetition at once.
    std::vector<int> codes()
    {
        std::vector<int> out;
        for (const auto& p : h.http().posts()) {
            out.push_back(std::stoi(p.requestCode));
        }
        return out;
    }

    host::NodePtr root() { return app::rootLayerOf(*running()); }
    // The pointer does not keep the bar alive: the shared state owns it. A test that drops the
    // state's reference has to hold one of its own while it still uses the bar or a label on it.
    host::Node* topBar() { return app().state<ui::SharedBarsState>().TopTipsCCB.get(); }
    Win02aTable& table() { return app().state<Win02aTable>(); }
    // Server time in whole seconds. Replies carry milliseconds, so values built from it for a
    // reply are multiplied by 1000.
    long long now = 0;
    // The slot standing at the front of the turntable, counted from 1 to 4.
    int front() { return app().state<HomeModuleState>().homeLineupFront; }

    // Plays one whole touch through the dispatcher. The hold passes between the start and any
    // move, and a touch that ends where it began sends no move at all, so it can count as a tap or
    // as a still hold.
    void touch(host::Vec2 from, host::Vec2 to, double hold = 0)
    {
        auto& d = h.director().touchDispatcher();
        d.touchBegan(from);
        if (hold > 0) {
            h.advance(hold);
        }
        if (from.x != to.x || from.y != to.y) {
            d.touchMoved(to);
        }
        d.touchEnded(to);
        h.frames(1);
    }

    // Calls the handler registered under the name with the item as its sender. The touch
    // dispatcher and the item's enabled state are passed over, so only the handler's own checks
    // can refuse the press.
    void press(const char* handler, host::MenuItem* item)
    {
        auto fn = app().handlers().get(handler);
        ASSERT_TRUE(fn) << handler;
        fn(*item);
        h.frames(1);
    }
};

TEST_F(HomeScreen, EntryRequestsGoOutInTheirOrder)
{
    app().state<app::Win01bData>().playerInfo->power = 60; // full: no stamina refresh
    enter();
    EXPECT_EQ(running(), app().state<app::SceneTable>().scene("homeScene"));
    // The order is part of the expectation. The two lookups below use positions in this list:
    // index 4 is the boss status, 4077, and index 9 the prompts, 4100.
    EXPECT_EQ(codes(), (std::vector<int>{4035, 4012, 4011, 4014, 4077, 4008, 4005, 4097, 4099, 4100, 4031}));
    EXPECT_EQ(h.http().posts()[9].body, "c=Player&m=getPrompt&params={rank:'a'}&k=KEY");
    EXPECT_EQ(h.http().posts()[4].body, "c=Boss&m=status&k=KEY");
    // Quiet: no touch mask and nothing pending to send again.
    EXPECT_FALSE(mask());
    h.advance(30);
    EXPECT_EQ(codes().size(), 11u) << "nothing is sent again while the replies are awaited";
}

// The mission replies home asks for on entry are the campaign's facts: the elite stages' states
// and the free sweeps land in the campaign's progress, which the stage list and its sweep panel
// read; the top mission in the player store.
TEST_F(HomeScreen, TheMissionRepliesFeedTheCampaignsRecords)
{
    // Full stamina keeps the refresh request out of the entry, so only the replies under test
    // change the records.
    app().state<app::Win01bData>().playerInfo->power = 60;
    enter();
    auto& store = app().state<app::Win01bData>();
    auto& progress = campaign::campaignProgress(app());
    // Both mission replies carry a sweep count and write the same field. The one that arrives last
    // stands: 2 after 4012, then 4 after 4011.
    answer(4012, ok({{"missionInfo", 200305}, {"missionSweepNum", 2}}));
    EXPECT_EQ(store.missionInfo, 200305);
    EXPECT_EQ(progress.missionSweepNum, 2);
    answer(4011, ok({{"missionSweepNum", 4},
                     {"missionEssenceInfo", {{{"code", 300101}, {"challengeNum", 2}, {"challengeLimit", 3}}}}}));
    EXPECT_EQ(progress.missionSweepNum, 4);
    ASSERT_EQ(progress.missionEssenceInfo.count(300101), 1u);
    EXPECT_EQ(progress.missionEssenceInfo.at(300101).challengeNum, 2);
    EXPECT_EQ(progress.missionEssenceInfo.at(300101).challengeLimit, 3);

    // A reply whose stage has no code changes nothing.
    app::send(app(), GetEssenceInfo{});
    // The sweep count of 9 is well formed by itself, but it is not taken either: the reply is
    // applied whole or not at all.
    answer(4011, ok({{"missionSweepNum", 9}, {"missionEssenceInfo", {{{"challengeNum", 1}}}}}));
    EXPECT_EQ(progress.missionSweepNum, 4);
    EXPECT_EQ(progress.missionEssenceInfo.at(300101).challengeNum, 2);
}

// The activity route loads what the activity board reads before it opens it: the tower floor,
// the bosses, the activity stages' counts and the challenge pools.
TEST_F(HomeScreen, TheActivityRouteLoadsWhatTheBoardReads)
{
    app().state<app::Win01bData>().playerInfo->power = 60;
    enter();
    app::send(app(), GetTowerInfo{});
    answer(4073, ok({{"towerInfo", {{"layerNow", 7}}}, {"towerResetInfo", 1}}));
    // The requests form a chain: the answer to 4073 sends 4074 and the answer to that sends 4071.
    // Checking the count before each answer shows at which link a broken chain stops.
    ASSERT_EQ(postsOf(4074), 1u);
    answer(4074, ok({{"bossStatus", {{{"type", 1}, {"status", 2}}}}}));
    ASSERT_EQ(postsOf(4071), 1u);
    answer(4071, ok({{"missionActivityInfo", {{{"code", 400001}, {"challengeNum", 1}, {"challengeLimit", 3}}}},
                     {"missionChapNum", {{"4001", {{"sysNum", 2}}}}}}));
    const auto& fight = campaign::handover(app());
    EXPECT_EQ(fight.tower.towerInfo.layerNow, 7);
    EXPECT_EQ(fight.tower.towerResetInfo, 1);
    ASSERT_EQ(fight.openBossData.size(), 1u);
    EXPECT_EQ(fight.openBossData[0].status, 2);
    ASSERT_EQ(fight.missionActivityInfo.size(), 1u);
    EXPECT_EQ(fight.missionActivityInfo[0].code, 400001);
    EXPECT_EQ(fight.missionActivityInfo[0].challengeLimit, 3);
    // The chapter counts go to the campaign's progress, while the tower, the bosses and the stage
    // counts of the same route go to the fight handover.
    EXPECT_EQ(campaign::campaignProgress(app()).missionChapNum.at("4001").sysNum, 2);
}

// Only the value true makes the first recharge's pack claimable; the pop-up opens either way.
TEST_F(HomeScreen, TheFirstRechargeIsClaimableOnlyWhenTheStateIsTrue)
{
    app().state<app::Win01bData>().playerInfo->power = 60;
    enter();
    for (auto [state, claimable] : {std::pair{json(true), true}, std::pair{json(1), false},
                                    std::pair{json("true"), false}, std::pair{json(nullptr), false}}) {
        SCOPED_TRACE(state.dump());
        // The request is sent anew for each state. The first round sets the flag and the second
        // has to clear it again, so the handler must write the flag both ways and not only raise
        // it.
        app::send(app(), FirstChargeInfo{});
        answer(4024, ok({{"canalFirstChargeInfo", state}}));
        EXPECT_EQ(app().state<HomeData>().canalFirstChargeInfo, claimable);
        EXPECT_TRUE(running()->getChildByTag(kPopupTag)) << "the pop-up opens";
    }
}

TEST_F(HomeScreen, KnownDataIsNotAskedAgainAndAnEmptyLineupFallsBackToA)
{
    auto& store = app().state<app::Win01bData>();
    // With the top mission already known, the two mission requests 4012 and 4011 drop out of the
    // entry list.
    store.missionInfo = 10105;
    store.playerInfo->power = 30; // below the maximum: the stamina refresh asks first
    table().index = 5;            // line-up "e" holds no card
    enter();
    EXPECT_EQ(codes(), (std::vector<int>{4090, 4035, 4014, 4077, 4008, 4005, 4097, 4099, 4100, 4031}));
    // The fallback has to happen before the prompts are requested, because that request names the
    // line-up. Its body, at index 8 of this shorter list, already carries "a" and not "e".
    EXPECT_EQ(table().index, 1);
    EXPECT_NE(h.http().posts()[8].body.find("rank:'a'"), std::string::npos);
}

TEST_F(HomeScreen, TheTurntableTurnsOnSwipesAndHoldsOpenTheFormation)
{
    enter();
    // The first and last slot must hold cards: the tap further down is on slot 4, and an empty
    // front slot would take no tap.
    ASSERT_TRUE(table().UID[0] && table().UID[3]);
    EXPECT_EQ(table().PassSkill[1], 2);
    const host::Vec2 at{130, 250};
    touch(at, {at.x - 10, at.y}); // exactly 10 points: a turn
    EXPECT_EQ(front(), 2);
    touch(at, {at.x + 10, at.y});
    // Two turns to the right from slot 2 pass slot 1 and come round to slot 4.
    touch(at, {at.x + 10, at.y});
    EXPECT_EQ(front(), 4);
    h.clearLines();
    // The tap's detail is asked for, but stands in as not built so that home stays under test.
    app().state<app::ScreenRegistry>().setInit("liebiaoScene", {});
    touch(at, {at.x + 9, at.y}); // 9 points: a tap on the card in front
    EXPECT_EQ(front(), 4);
    // The tap writes the front slot into `selFlag`, which tells the card detail which card to
    // show, before the switch is asked for.
    EXPECT_EQ(table().selFlag, 4);
    EXPECT_EQ(app().state<app::SceneSwitchState>().unbuiltAsked.back(), "liebiaoScene");
    touch({300, 250}, {200, 250}); // outside the turntable: not claimed
    EXPECT_EQ(front(), 4);
    auto& asked = app().state<app::SceneSwitchState>().unbuiltAsked;
    asked.clear();
    // This touch is played by hand because the move has to fall between two waits. Together they
    // last 1.1 seconds, longer than the hold needs, so without the one-point move the formation
    // would have opened.
    auto& d = h.director().touchDispatcher();
    d.touchBegan(at);
    h.advance(0.5);
    d.touchMoved({at.x + 1, at.y});
    h.advance(0.6);
    d.touchEnded({at.x + 1, at.y});
    EXPECT_EQ(asked, std::vector<std::string>{"liebiaoScene"}); // a move cancels the hold, not the tap
    EXPECT_EQ(running()->getName(), "homeScene");
    asked.clear();
    // A hold of a second opens the formation, which goes back home.
    touch(at, at, 1.01);
    h.advance(0.5);
    EXPECT_TRUE(asked.empty());
    // The formation's origin is recorded here, and the back action below reads it to return to
    // home rather than to the arena.
    EXPECT_EQ(app().state<BackModes>().gui12Model, "homeScene");
    EXPECT_EQ(running()->getName(), "buzhenScene");
    h.advance(1.0);
    backAction(app(), nullptr);
    ASSERT_TRUE(h.runUntil([this] { return running()->getName() == "homeScene"; }, 120)) << running()->getName();
    EXPECT_TRUE(asked.empty());
}

TEST_F(HomeScreen, AHoldThatOpensTheFormationIsNoTapWhenTheFingerLifts)
{
    enter();
    ASSERT_TRUE(table().UID[0]);
    // The formation stands in as not built: its switch is refused and home stays under the finger.
    app().state<app::ScreenRegistry>().setInit("buzhenScene", {});
    auto& asked = app().state<app::SceneSwitchState>().unbuiltAsked;
    // Requests for screens that are not built are logged in a list. Emptying it first means the
    // check below sees what this one touch asked for and nothing earlier.
    asked.clear();
    const host::Vec2 at{130, 250};
    // The hold passes one second while the finger is still down, so the formation is asked for
    // before the lift. The lift then reaches home as the end of a touch already used up.
    touch(at, at, 1.5);
    h.advance(0.5);
    EXPECT_EQ(asked, std::vector<std::string>{"buzhenScene"});
    EXPECT_EQ(running()->getName(), "homeScene") << "the lift opened no card detail";
    // `selFlag` still has its starting value: the lift did not get as far as choosing a card.
    EXPECT_EQ(table().selFlag, 1);
    touch(at, at); // the next touch is a tap again
    ASSERT_TRUE(h.runUntil([this] { return running()->getName() == "liebiaoScene"; }, 120)) << running()->getName();
}

TEST_F(HomeScreen, AnEmptyFrontSlotTakesNoTap)
{
    auto& lineup = app().state<app::Win01bData>().playerHoldFateCardInfo["a"];
    for (auto it = lineup.begin(); it != lineup.end();) {
        // Cards of rank 3 and above leave the line-up, so slots 1 and 2 stay filled. `erase` gives
        // the next position, which is why the loop header does not advance the iterator itself.
        it = it->second.rankMap["a"] > 2 ? lineup.erase(it) : std::next(it);
    }
    enter();
    const host::Vec2 at{130, 250};
    // A swipe of 20 points still turns by one slot, not two: two swipes bring slot 3 to the front.
    touch(at, {at.x - 20, at.y});
    touch(at, {at.x - 20, at.y});
    EXPECT_EQ(front(), 3);
    // A known value is set first, since a tap that went through would change it to 3.
    table().selFlag = 1;
    touch(at, at);
    EXPECT_EQ(table().selFlag, 1) << "slot 3 is empty: the tap opens nothing";
}

TEST_F(HomeScreen, TheBottomBarServesOnePressPerAttachment)
{
    enter();
    auto* bar = app().state<ui::SharedBarsState>().DownMenuCCB.get();
    ASSERT_TRUE(bar);
    // The bar's buttons are found by their path of tags: the last tag is the button's number, 1
    // for home and 5 for the shop.
    auto* shop = dynamic_cast<host::MenuItem*>(host::childByTags(bar, {0, 1, 5}));
    auto* homeButton = dynamic_cast<host::MenuItem*>(host::childByTags(bar, {0, 1, 1}));
    ASSERT_TRUE(shop && homeButton);
    press("TTmenuhomepageSelector01_01", homeButton); // home on home: nothing, guard untouched
    EXPECT_EQ(app().state<ui::SharedBarsState>().touchButtonTime, 0);
    press("TTmenuhomepageSelector01_05", shop);
    // The first press has already disabled the item, but calling the handler directly gets past
    // that. The single request therefore shows that the bar's own guard refuses the second press.
    press("TTmenuhomepageSelector01_05", shop);
    EXPECT_EQ(postsOf(4032), 1u);
    EXPECT_FALSE(shop->isEnabled());
}

TEST_F(HomeScreen, AClosedEquipmentGateKeepsTheGuard)
{
    // The sample data opens the equipment at level 1, where the guide leads to it: a gate of level 5.
    app().state<app::RepositoryState>().repository.RepositoryInsertData("Openlv",
                                                                        data::Columns{{"ID", 3.0}, {"openlv", 5.0}});
    app().state<app::Win01bData>().playerInfo->level = 1;
    enter();
    auto* item = dynamic_cast<host::MenuItem*>(
        host::childByTags(app().state<ui::SharedBarsState>().DownMenuCCB.get(), {0, 1, 3}));
    ASSERT_TRUE(item);
    press("TTmenuhomepageSelector01_03", item);
    EXPECT_EQ(postsOf(4022), 0u);
    // The refused press must not use up the guard, or the player could not press another button of
    // the bar until it is attached again.
    EXPECT_EQ(app().state<ui::SharedBarsState>().touchButtonTime, 0);
}

TEST_F(HomeScreen, ThePanelShowsThePlayerAndTheLineupPower)
{
    enter();
    auto* group = host::childByTags(topBar(), {1});
    auto* nick = dynamic_cast<host::LabelTTF*>(host::childByTags(group, {1}));
    ASSERT_TRUE(nick);
    EXPECT_EQ(nick->getString(), "测试玩家");
    auto* power = dynamic_cast<host::LabelAtlas*>(host::childByTags(topBar(), {3, 100}));
    ASSERT_TRUE(power);
    // The figure is worked out again with `cardPower`. The sum takes in the cards stored under "a"
    // without looking at their ranks, so it matches as long as the sample line-up holds fighting
    // cards only.
    long long expected = 0;
    for (const auto& [id, card] : app().state<app::Win01bData>().playerHoldFateCardInfo["a"]) {
        (void)id;
        expected += cardPower(card.hp, card.attack, card.speed);
    }
    EXPECT_EQ(power->getString(), std::to_string(expected));
    // The figure is remembered so that the next one has something to be compared with. The first
    // figure of a session has no predecessor and shows no change.
    EXPECT_EQ(table().lastPower, expected);
    EXPECT_FALSE(topBar()->getChildByTag(ui::kPowerChangeTag)) << "the first figure shows no change";
    // Paging to a line-up without cards shows 0 and the fall as a change pop-up.
    table().index = 5;
    // Redrawing with an empty line-up takes the figure from the sum to 0; the remembered power
    // makes that a fall worth showing.
    refreshTotalPower(app(), topBar());
    EXPECT_EQ(power->getString(), "0");
    EXPECT_TRUE(topBar()->getChildByTag(ui::kPowerChangeTag));
}

TEST_F(HomeScreen, TheBarCheckNamesAFigureTheTopBarDidNotTakeUp)
{
    enter();
    // An empty text means that the bar and the player record agree. Otherwise the text names the
    // differing figures, joined by semicolons.
    EXPECT_EQ(topBarDisagreement(app()), "");
    auto& player = *app().state<app::Win01bData>().playerInfo;
    player.money = 5000; // a reply wrote the record, and nothing redrew the bar
    EXPECT_EQ(topBarDisagreement(app()), "money shows 52000, the player holds 5000");
    player.gold = 100;
    EXPECT_NE(topBarDisagreement(app()).find("; gold shows 380, the player holds 100"), std::string::npos);
    // Redrawing takes the figures from the record again, which clears both differences at once.
    refreshPlayerInfo(app(), *topBar());
    EXPECT_EQ(topBarDisagreement(app()), "");
    // A plain scene carries no top bar. The check has to say so rather than report agreement,
    // because nothing was compared.
    auto other = host::Scene::create();
    h.director().replaceScene(other);
    h.frames(2);
    EXPECT_EQ(topBarDisagreement(app()), "no top bar on this screen");
}

// The node's box on the screen.
host::Rect screenBox(const host::Node& node)
{
    // Two opposite corners are enough for a node that is not turned at a slant. Taking the smaller
    // coordinate and the absolute difference keeps the box upright when a negative scale swaps the
    // corners.
    const auto size = node.getContentSize();
    const auto a = node.convertToWorldSpace({0, 0});
    const auto b = node.convertToWorldSpace({size.width, size.height});
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

// Follows a path of tags and gives null as soon as a step is missing, also when the start is null.
// The pointer it returns is still owned by the node's parent.
host::Node* childAt(host::Node* from, const std::vector<int>& tags)
{
    for (int tag : tags) {
        from = from != nullptr ? from->getChildByTag(tag).get() : nullptr;
    }
    return from;
}

// Text for failure messages: the lower left corner, then width by height.
std::string describe(const host::Rect& r)
{
    return "(" + std::to_string(r.minX()) + ", " + std::to_string(r.minY()) + ") " + std::to_string(r.size.width) +
           " x " + std::to_string(r.size.height);
}

// Boxes that only share an edge do not cover each other.
bool overlaps(const host::Rect& a, const host::Rect& b)
{
    // The comparisons are strict: boxes from 0 to 10 and from 10 to 20 fail at 10 < 10 and count
    // as apart.
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// With the generated pictures, so that every picture has its drawn size.
apptest::HarnessOptions drawnOptions()
{
    auto options = apptest::debugHarnessOptions();
    options.picturesDir = BALL_PICTURES_DIR;
    return options;
}

// The harness takes its options when the fixture is constructed, so tests that need drawn sizes
// get a fixture of their own with the same setup.
struct HomeScreenDrawn : HomeScreen {
    HomeScreenDrawn() : HomeScreen(drawnOptions()) {}
};

TEST_F(HomeScreenDrawn, ThePanelsFiguresStandClearOfTheirBars)
{
    enter();
    // The bars and the labels hang under different parents, tags 1 and 6 of the top bar. Their own
    // positions cannot be compared, so the boxes are taken to screen coordinates first.
    auto* group = host::childByTags(topBar(), {1});
    auto* status = host::childByTags(topBar(), {6});
    ASSERT_TRUE(group && status);
    // Experience (label 4, bar 0) and stamina (label 5, bar 2): no figure on either bar or on the other.
    const struct {
        int label;
        const char* what;
    } labels[] = {{4, "experience"}, {5, "stamina"}};
    for (const auto& l : labels) {
        auto* label = dynamic_cast<host::LabelTTF*>(status->getChildByTag(l.label).get());
        ASSERT_TRUE(label) << l.what;
        // An empty label could have no width and would then clear the bars without proving
        // anything.
        EXPECT_FALSE(label->getString().empty()) << l.what;
        for (int barTag : {0, 2}) {
            auto bar = group->getChildByTag(barTag);
            ASSERT_TRUE(bar);
            EXPECT_FALSE(overlaps(screenBox(*label), screenBox(*bar)))
                << l.what << " label on bar " << barTag << ": " << describe(screenBox(*label)) << " against "
                << describe(screenBox(*bar));
        }
    }
    EXPECT_FALSE(overlaps(screenBox(*status->getChildByTag(4)), screenBox(*status->getChildByTag(5))));
}

TEST_F(HomeScreenDrawn, PadlocksLeaveEveryButtonOfHomeClear)
{
    app().state<app::Win01bData>().playerInfo->level = 1; // every gated feature of home closed
    enter();
    auto home = root();
    std::vector<host::Node*> buttons;
    for (const auto& path : {std::vector<int>{1, 1, 80}, std::vector<int>{3, 1, 80}}) {
        // Hidden items are left out because they take no room the player can see. A menu that is
        // not found adds nothing here, and the count below catches that.
        if (auto* menu = childAt(home.get(), path)) {
            for (const auto& item : menu->getChildren()) {
                if (item->isVisible()) {
                    buttons.push_back(item.get());
                }
            }
        }
    }
    // A wrong tag path would leave the list short or empty, and the overlap checks would then pass
    // without comparing anything.
    ASSERT_GT(buttons.size(), 10U);
    const std::vector<int> pictures[] = {
        {1, 1, 999, 2}, {3, 1, 999, 8}, {3, 1, 999, 9}, {3, 1, 999, 7}, {1, 1, 999, 1}};
    int padlocks = 0;
    for (const auto& path : pictures) {
        auto* picture = childAt(home.get(), path);
        ASSERT_TRUE(picture) << path.back();
        // A picture gets its padlock under tag 10. One without a padlock is passed over, picture
        // check included, and the last line of the test demands that at least two were really
        // compared.
        auto padlock = picture->getChildByTag(10);
        if (!padlock) {
            continue;
        }
        ++padlocks;
        for (auto* button : buttons) {
            EXPECT_FALSE(overlaps(screenBox(*padlock), screenBox(*button)))
                << "padlock of picture " << path.front() << "/" << path.back() << " on button " << button->getTag()
                << ": " << describe(screenBox(*padlock)) << " against " << describe(screenBox(*button));
            // The picture under the padlock is checked as well: a padlock that stands clear can
            // still sit on a picture that covers a button.
            EXPECT_FALSE(overlaps(screenBox(*picture), screenBox(*button)))
                << "picture " << path.front() << "/" << path.back() << " on button " << button->getTag();
        }
    }
    EXPECT_GE(padlocks, 2);
}

TEST_F(HomeScreen, TheTickerRunsTheListBackwardsAndHidesAnEmptyOne)
{
    enter();
    auto* label = tickerLabel(topBar());
    ASSERT_TRUE(label);
    answer(4005, ok({{"msgScreenInfo", {"一", "二", "三"}}}));
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getString(), "三");
    std::vector<std::string> seen{label->getString()};
    // Steps of 0.05 seconds give the ticker at most 100 seconds to show four texts, so a ticker
    // that stands still ends in a failed comparison. The fourth text is needed to see the list
    // start over.
    for (int i = 0; i < 2000 && seen.size() < 4; ++i) {
        h.advance(0.05);
        if (label->getString() != seen.back()) {
            seen.push_back(label->getString());
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"三", "二", "一", "三"}));
    // The line runs on its own strip, right under the bar.
    auto strip = topBar()->getChildByTag(11);
    ASSERT_TRUE(strip);
    EXPECT_TRUE(strip->isVisible());
    const auto stripSize = strip->getContentSize();
    const double stripLow = strip->convertToWorldSpace({0, 0}).y;
    const double stripHigh = strip->convertToWorldSpace({stripSize.width, stripSize.height}).y;
    // The middle of the label's height is measured, because the text may be taller than the strip
    // while still running along it.
    const double lineY = label->convertToWorldSpace({0, label->getContentSize().height / 2}).y;
    EXPECT_GT(lineY, stripLow);
    EXPECT_LT(lineY, stripHigh);
    // The strip's upper edge lies 15 points below the bar node's origin, with one point of
    // tolerance for rounding.
    EXPECT_NEAR(stripHigh, topBar()->convertToWorldSpace({0, 0}).y - 15, 1) << "the strip meets the bar's lower edge";
    // Restarted with an empty list: the line and its strip hide and no timer is left.
    scrollviewbuttomTips(app(), json::array(), 0.05, topBar());
    EXPECT_FALSE(label->isVisible());
    EXPECT_FALSE(strip->isVisible());
    EXPECT_FALSE(app().state<HomeGlobals>().moveButtomTipActionTime);
    // A restart while one runs leaves one timer, and a released bar stops it at its next step.
    scrollviewbuttomTips(app(), json("单条"), 0.05, topBar());
    scrollviewbuttomTips(app(), json("单条"), 0.05, topBar());
    ASSERT_TRUE(app().state<HomeGlobals>().moveButtomTipActionTime);
    EXPECT_EQ(label->getString(), "单条");
    // The local reference keeps the bar and its label alive while the shared state lets go of
    // them. The timer must notice the missing reference and stop; its next step comes at 0.05
    // seconds, within the 0.06 waited.
    auto hold = app().state<ui::SharedBarsState>().TopTipsCCB;
    app().state<ui::SharedBarsState>().TopTipsCCB.reset();
    h.advance(0.06);
    EXPECT_FALSE(app().state<HomeGlobals>().moveButtomTipActionTime);
}

TEST_F(HomeScreen, TheWorldBossButtonComesOnlyNearItsWindow)
{
    setLocalTime(12 * 3600 + 12 * 60); // 12:12, three minutes before the window
    enter();
    auto button = app::layoutMember<host::MenuItem>(app(), *root(), kWorldBossButton);
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isEnabled());
    // The reply has no lines of its own, so the boss line home adds is the only one in the list
    // and is shown at once.
    answer(4005, ok(json::object()));
    h.advance(0.5);
    EXPECT_TRUE(button->isEnabled());
    auto* label = tickerLabel(topBar());
    EXPECT_EQ(label->getString(), "世界BOSS活动，即将开启，大家准备抢铜珀了！~");
}

TEST_F(HomeScreen, InsideTheWindowWithoutARunningBossTheButtonStaysHidden)
{
    setLocalTime(12 * 3600 + 20 * 60);
    enter();
    auto button = app::layoutMember<host::MenuItem>(app(), *root(), kWorldBossButton);
    // A boss entry is present but its status is not that of a running boss. Inside the window the
    // button depends on that status and not on the hour alone.
    answer(4077, ok({{"bossStatus", {{{"bossId", 1}, {"status", 1}}}}}));
    answer(4005, ok({{"msgScreenInfo", {"新闻"}}}));
    h.advance(0.5);
    EXPECT_FALSE(button->isEnabled());
    // The list holds the server's line alone: home added no boss line, in keeping with the hidden
    // button.
    EXPECT_EQ(*app().state<ui::SharedBarsState>().msgScreenInfo, json::array({"新闻"}));
}

TEST_F(HomeScreen, BadgesAndActivityIconsFollowTheReplies)
{
    enter();
    auto first = app::layoutMember<host::Node>(app(), *root(), kFirstRechargeButton);
    auto seven = app::layoutMember<host::Node>(app(), *root(), kSevenDayButton);
    // Until the activity list arrives the icon is hidden; the reply, not the layout, decides which
    // icons show.
    EXPECT_FALSE(first->isVisible());
    answer(4099, withTime(fixture("Canal.getActivityList")));
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(seven->isVisible());
    // The shipped table has thirteen activity rows: QX0011 is among them and marks the seven-day
    // goals' button.
    answer(4100, ok({{"playerPromptInfo", {{"10", 1}, {"QX0002", 1}, {"QX0011", 1}}}}));
    auto tasks = app::layoutMember<host::Node>(app(), *root(), kTasksButton);
    EXPECT_TRUE(tasks->getChildByTag(99)) << "growth reward: the tasks button is marked";
    // Key 10 without key 9 gives task type 1, the growth reward, by the same rule as the prompt
    // marks.
    EXPECT_EQ(app().state<HomeGlobals>().drawRewardOfTaskType, 1);
    EXPECT_TRUE(first->getChildByTag(99));
    // The table holds the flashing node by a weak reference, so a lock that succeeds shows the
    // node is attached and alive.
    EXPECT_TRUE(table().flashNodeSevenDay.lock()) << "QX0011 marks the seven-day button";
    // The lookup reads the prompts kept from the reply: key 10 was sent and key 9 was not.
    EXPECT_EQ(getPlayerPromptInfoTips(app(), "10"), true);
    EXPECT_EQ(getPlayerPromptInfoTips(app(), "9"), false);
}

TEST_F(HomeScreen, TheReentryPopupComesOncePerEntryUntilGivenUp)
{
    // The saved state has to be there before home opens, since the entry itself makes the check. A
    // state other than 0 offers the pop-up here, and giving up writes 0.
    ui::saveMultiModelData(app(), data::kMModelState, 21LL);
    enter();
    // Counts the pop-ups by tag among the scene's children, because looking up one child by tag
    // would not reveal a second.
    auto count = [this] {
        int n = 0;
        for (const auto& c : running()->getChildren()) {
            n += c->getTag() == kReenterTag ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(count(), 1);
    reenterCheck(app(), *running());
    EXPECT_EQ(count(), 1) << "never twice";
    // Re-entry connects only to an address the settings recorded; none was recorded here.
    const auto connectedPort = [this] { return app().longConnection().g_accountPort(); };
    app().handlers().get("TTmenuMultiModelReenter01")(*running());
    // The pop-up closes even though there was no address to connect to; the port still at 0 shows
    // that no connection was tried.
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(connectedPort(), 0);
    ui::saveMultiModelData(app(), data::kMModelHost, "127.0.0.1");
    ui::saveMultiModelData(app(), data::kMModelPort, 8701LL);
    // The pop-up was closed but the saved state is still there, so another check offers it again,
    // this time with an address recorded.
    reenterCheck(app(), *running());
    app().handlers().get("TTmenuMultiModelReenter01")(*running());
    EXPECT_EQ(connectedPort(), 8701) << "the room module's loginLongConnect";
    reenterCheck(app(), *running());
    app().handlers().get("TTmenuMultiModelReenter02")(*running());
    EXPECT_EQ(ui::loadMultiModelInteger(app(), data::kMModelState), 0);
    reenterCheck(app(), *running());
    EXPECT_EQ(count(), 0);
}

TEST_F(HomeScreen, StaminaRepliesKeepOneRefreshPending)
{
    app().state<app::Win01bData>().playerInfo->power = 30;
    enter();
    ASSERT_EQ(postsOf(4090), 1u);
    // The last rise is given as the present moment in milliseconds, so the next point is a full
    // 300 seconds away.
    const json mini = {
        {"playerMiniInfo", {{"userId", "10001"}, {"power", 31}, {"powerMax", 60}, {"recentRisePower", now * 1000}}}};
    answer(4090, ok(mini));
    // A second request and reply come while the first refresh is waiting. Each reply arms the
    // wait, so the second has to replace the first instead of adding to it.
    app::sendGameRequest(app(), app::GameCall::of("Player", "getMiniInfo"), 4090, true);
    answer(4090, ok(mini));
    // 299 seconds leave the count at two, the entry's request and the one sent by hand. Two more
    // seconds pass the 300 and add one; a wait kept per reply would have added two.
    h.advance(299);
    EXPECT_EQ(postsOf(4090), 2u);
    h.advance(2);
    EXPECT_EQ(postsOf(4090), 3u) << "one refresh after the 300 s, not one per reply";
    EXPECT_EQ(app().state<app::Win01bData>().playerInfo->power, 31);
}

TEST_F(HomeScreen, TheSideMenuOpensWithItsMarksAndClosesWithout)
{
    enter();
    // The two friend requests become the figure on the counter, which is shown only while the list
    // is open.
    answer(4014, ok({{"playerFriendRequestInfo", {{{"friendId", 2}}, {{"friendId", 3}}}}}));
    answer(4100, ok({{"playerPromptInfo", {{"5", 1}}}}));
    auto toggle = app::layoutMember<host::MenuItem>(app(), *root(), kSideMenuToggle);
    auto list = table().menuList.lock();
    ASSERT_TRUE(toggle && list);
    EXPECT_TRUE(toggle->getChildByTag(99)) << "key 5 marks the toggle";
    // The entries of a closed list are hidden rather than removed, so their visibility tells
    // whether the list is open.
    EXPECT_FALSE(list->getChildren().front()->isVisible());
    press("TTmenuhomepageSelector01_11", toggle.get());
    h.advance(0.5);
    EXPECT_TRUE(list->getChildren().front()->isVisible());
    EXPECT_TRUE(list->getChildByTag(99)) << "the first entry is marked while the list is open";
    auto counter = list->getChildByTag(50);
    ASSERT_TRUE(counter);
    EXPECT_TRUE(counter->isVisible());
    EXPECT_EQ(dynamic_cast<host::LabelTTF*>(counter->getChildByTag(2).get())->getString(), "2");
    h.advance(0.5); // the toggle's own guard
    press("TTmenuhomepageSelector01_11", toggle.get());
    h.advance(0.5);
    EXPECT_FALSE(list->getChildren().front()->isVisible());
    // Closing takes the mark off the list again; otherwise it would be left standing beside the
    // toggle with no entry under it.
    EXPECT_FALSE(list->getChildByTag(99));
    EXPECT_FALSE(counter->isVisible());
}

TEST_F(HomeScreen, BackFromAScreenNotInTheTableGoesHome)
{
    enter();
    showScreen("mailScene");
    h.clearLines();
    backAction(app(), nullptr);
    h.frames(3);
    EXPECT_EQ(running(), app().state<app::SceneTable>().scene("homeScene"));
}

TEST_F(HomeScreen, TheMapButtonOpensTheWorldMapOnItsNormalPage)
{
    app().state<app::Win01bData>().missionInfo = 200102;
    enter();
    // A link that never reached its screen must not steer the map the button opens.
    app().state<app::SceneSwitchState>().handOver = {
        .key = "mapScene", .arguments = ui::MapSceneArguments{.missionCode = 200105, .elite = true}};
    // The handler only needs an item as its sender, so a bare one inside a menu stands in for the
    // layout's button.
    auto menu = host::Menu::create();
    auto item = host::MenuItem::create();
    menu->addChild(item);
    press("TTmenuhomepageSelector01_12", item.get());
    ASSERT_TRUE(h.runUntil([this] { return running()->getName() == "mapScene"; }, 600)) << running()->getName();
    EXPECT_FALSE(app().state<app::Gui03Data>().isJumpToJY);
    // Neither the elite page nor the stage of the abandoned link may survive: the button starts
    // the map with nothing to jump to.
    EXPECT_FALSE(app().state<app::Gui03Data>().missID);
    EXPECT_EQ(app().state<app::Gui03Table>().pageIndex, 1);
}

TEST_F(HomeScreen, BackFromTheSupportPickReturnsToThePageTheStageCameFrom)
{
    app().state<app::Win01bData>().missionInfo = 200102;
    enter();
    struct Case {
        int activityAble;
        bool elite;
    };
    // The stage list's own init needs the campaign's stage; only the key it opens matters here.
    app().state<app::ScreenRegistry>().setInit("stageScene", [](app::App&, host::Scene&) {});
    // The value 2 marks a stage of the elite page and leads to the map, while 0 leads back to the
    // stage list.
    for (const Case c : {Case{2, true}, Case{0, false}}) {
        showScreen("zhuzhanScene");
        app().state<BackModes>().activityAble = c.activityAble;
        backAction(app(), nullptr);
        const char* target = c.elite ? "mapScene" : "stageScene";
        ASSERT_TRUE(h.runUntil([&] { return running()->getName() == target; }, 600)) << running()->getName();
        if (c.elite) {
            EXPECT_TRUE(app().state<app::Gui03Data>().isJumpToJY); // the elite page, not the normal one
        }
        // The touch lock left by the switch runs out before the next round puts its screen up.
        h.advance(1.0);
    }
}

TEST_F(HomeScreen, TheStaminaButtonOffersTheStepAfterTodaysPurchasesAndBuysIt)
{
    auto& p = *app().state<app::Win01bData>().playerInfo;
    p.power = 10;
    p.powerMax = 60;
    // The player has plenty of gold, so the price does not stand in the way of the purchase.
    p.gold = 100000;
    enter();
    // The highest step bought today is 2, which makes step 3 the next one on offer.
    answer(4008, ok({{"playerBuyPowerInfo", {{{"configId", 1}}, {{"configId", 2}}}}}));
    const auto& repo = app().state<app::RepositoryState>().repository;
    // Builds the expected text from the price table itself, so a change in the prices does not
    // break the test. Steps count from 1 and the ladder from 0: step 3 is `ladder.at(2)`.
    auto offerOf = [&repo](std::size_t step) {
        const auto ladder = repo.walkFromOne("Playerpower");
        const data::Record* row = ladder.at(step - 1);
        return "是否确认花费钻石x" + data::formatNumber(row->numberOr("gold", 0)) + "恢复体力x" +
               data::formatNumber(row->numberOr("power", 0)) + "?";
    };
    auto menu = host::Menu::create();
    auto item = host::MenuItem::create();
    menu->addChild(item);
    press("TTmenuhomepageSelector_BuyPower", item.get());
    auto popup = running()->getChildByTag(998);
    ASSERT_TRUE(popup) << "the stamina purchase pop-up";
    auto label = [&popup](const char* name) {
        auto* ttf = dynamic_cast<host::LabelTTF*>(popup->getMember(name).get());
        return ttf != nullptr ? ttf->getString() : std::string("<none>");
    };
    EXPECT_EQ(label("offerLabel"), offerOf(3));

    auto buy = std::dynamic_pointer_cast<host::MenuItem>(popup->getMember("secondButton"));
    ASSERT_TRUE(buy);
    // The button is activated as a tap would do it, which also checks that the pop-up connected
    // its handler.
    buy->activate();
    h.frames(1);
    ASSERT_EQ(postsOf(4009), 1u);
    EXPECT_NE(h.http().posts().back().body.find("configId:3"), std::string::npos) << h.http().posts().back().body;
    // The reply carries the new list of purchases along with the player's stamina. The open pop-up
    // has to move on to step 4 from this list, without being closed and opened again.
    answer(4009, ok({{"playerMiniInfo", {{"userId", "10001"}, {"power", 30}}},
                     {"playerBuyPowerInfo", {{{"configId", 1}}, {{"configId", 2}}, {{"configId", 3}}}}}));
    EXPECT_EQ(label("offerLabel"), offerOf(4)) << "the next tap buys the step shown";
    EXPECT_EQ(app().state<app::Win01bData>().playerInfo->power, 30);
}

TEST_F(HomeScreen, TheShopRepliesReachTheShopModulesEntries)
{
    enter();
    std::vector<std::string> calls;
    app().modules().exec("gui31"); // the shops' own definitions first: the test's replace them
    app().modules().exec("gui_randomshop");
    // The test's definitions record the calls in place of the shop's drawing, so what is checked
    // is that home passes the reply on, row count included.
    app().entries().define<ShopInfoHandle>(
        [&](const data::MarketInfoReply& r) { calls.push_back("shop " + std::to_string(r.fields.marketInfo.size())); });
    app().entries().define<AddRandomShopScene>([&] { calls.push_back("secret shop"); });
    auto* bar = app().state<ui::SharedBarsState>().DownMenuCCB.get();
    auto* shop = dynamic_cast<host::MenuItem*>(host::childByTags(bar, {0, 1, 5}));
    ASSERT_TRUE(shop);
    press("TTmenuhomepageSelector01_05", shop);
    answer(4032, ok({{"marketInfo", {{{"id", 2}, {"itemCode", 2001}, {"itemBuyType", 0}}}}}));
    EXPECT_EQ(calls, std::vector<std::string>{"shop 1"});
    EXPECT_EQ(postsOf(4033), 1u); // then the stamina purchases, as before
    calls.clear();
    app::send(app(), ui::GetSecretInfo{}); // the secret-shop button, link 22
    answer(4045, ok({{"marketSecretRefreshTimeInfo", 0}}));
    // The secret shop is not a scene of its own but goes over the running one, which is why the
    // entry is called while home is still up.
    EXPECT_EQ(calls, std::vector<std::string>{"secret shop"}); // home is running: the overlay goes on it
}

TEST_F(HomeScreen, TheSecretMarketRepliesKeepWhatEachCarries)
{
    enter();
    int overlays = 0;
    app().modules().exec("gui_randomshop"); // its own definitions first: the test's replace them
    app().entries().define<AddRandomShopScene>([&] { ++overlays; });
    std::vector<std::string> followUps;
    app().entries().define<RandomShopInit>([&] { followUps.push_back("redraw"); });
    app().entries().define<RandomShopBought>([&](const json& packs) { followUps.push_back("bought " + packs.dump()); });
    auto& d = app().state<HomeData>();
    const json goods = {{"1", {{{"id", 5}, {"goodsCode", 12}, {"buyFlag", false}}}}, {"4", json::array()}};
    // The expected lists in typed form: `buyFlag` is left at its default of false, and the empty
    // list under "4" is kept as a key rather than dropped.
    const data::SecretGoodsLists kept = {{"1", {{.id = 5, .goodsCode = 12}}}, {"4", {}}};
    app::send(app(), ui::GetSecretInfo{});
    answer(4045, ok({{"marketSecretRefreshInfo", {{"1", 3}}},
                     {"marketSecretRefreshTimeInfo", (now + 600) * 1000},
                     {"marketSecretInfo", goods}}));
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(d.marketSecretInfo, kept);
    // The reply names the moment of the restock in milliseconds and the table keeps the seconds
    // left: ten minutes ahead of `now` gives 600.
    EXPECT_EQ(table().TimeNum, 600);

    // A purchase: the goods and the pieces are the reply's, the ladder steps stay.
    const json bought = {{"1", {{{"id", 5}, {"goodsCode", 12}, {"buyFlag", true}}}}};
    const json pieces = {{{"id", 3}, {"pieceCode", 7}, {"num", 2}}};
    app::send(app(), BuySecret{});
    answer(4047, ok({{"marketSecretRefreshTimeInfo", (now + 300) * 1000},
                     {"marketSecretInfo", bought},
                     {"playerHoldCardPieceInfo", pieces},
                     {"playerInfo", {{"gold", 300}}}}));
    // The purchase reply has no ladder steps. A field that is absent leaves the kept value alone,
    // so step 3 is still there for the next refresh.
    EXPECT_EQ(d.marketSecretRefreshInfo, (data::SecretRefreshSteps{{"1", 3}}));
    EXPECT_EQ(d.marketSecretInfo, (data::SecretGoodsLists{{"1", {{.id = 5, .goodsCode = 12, .buyFlag = true}}}}));
    ASSERT_TRUE(d.playerHoldCardPieceInfo);
    ASSERT_EQ(d.playerHoldCardPieceInfo->size(), 1u);
    EXPECT_EQ((*d.playerHoldCardPieceInfo)[0].pieceCode, 7);
    EXPECT_EQ((*d.playerHoldCardPieceInfo)[0].num, 2);
    EXPECT_EQ(table().TimeNum, 300);
    EXPECT_EQ(app().state<app::Win01bData>().playerInfo->gold, 300);

    // A refresh: new ladder steps and goods, the gold it cost merged, no second overlay.
    app::send(app(), RefreshSecret{});
    answer(4046,
           ok({{"marketSecretRefreshInfo", {{"1", 4}}}, {"marketSecretInfo", goods}, {"playerInfo", {{"gold", 280}}}}));
    EXPECT_EQ(d.marketSecretRefreshInfo, (data::SecretRefreshSteps{{"1", 4}}));
    EXPECT_EQ(d.marketSecretInfo, kept);
    EXPECT_EQ(table().TimeNum, 300) << "a reply without a restock time leaves the countdown";
    EXPECT_EQ(app().state<app::Win01bData>().playerInfo->gold, 280);
    EXPECT_EQ(overlays, 1);
    // The purchase and the refresh each call their own follow-up, in this order, and opening the
    // shop calls neither. A purchase reply without packs hands over an empty list.
    EXPECT_EQ(followUps, (std::vector<std::string>{"bought []", "redraw"}));
}

// A restock time that is no time (beyond any clock, or before 1970) leaves the countdown and the
// kept time as they were: the cast it replaced was undefined and showed a countdown of 2^63 s.
TEST_F(HomeScreen, ARestockTimeBeyondAnyClockLeavesTheCountdown)
{
    enter();
    app().modules().exec("gui_randomshop");
    // The overlay is replaced by nothing, since only the countdown and the kept time matter here.
    app().entries().define<AddRandomShopScene>([] {});
    auto& d = app().state<HomeData>();
    app::send(app(), ui::GetSecretInfo{});
    answer(4045, ok({{"marketSecretRefreshTimeInfo", (now + 600) * 1000}}));
    ASSERT_EQ(table().TimeNum, 600);
    // 1e17 milliseconds would fit a 64-bit number but lies millions of years ahead, so a check for
    // overflow alone would let it through. -1000 is one second before 1970.
    for (const double ms : {1e300, -1e300, 1e17, -1000.0}) {
        app::send(app(), ui::GetSecretInfo{});
        answer(4045, ok({{"marketSecretRefreshTimeInfo", ms}}));
        EXPECT_EQ(table().TimeNum, 600) << ms;
        EXPECT_EQ(d.marketSecretRefreshTimeInfo, static_cast<double>((now + 600) * 1000)) << ms;
    }
}

// The arena's entry reply reads at home, where it arrives: one that reads is kept for the arena's
// init with its player record merged; one that does not (it opened the arena, which then turned
// back) is refused by the reply path, and home stays with what it kept.
TEST_F(HomeScreen, TheArenaEntryReplyIsKeptReadOrRefused)
{
    enter();
    // The recorded reply is used for the arena's part, and a player record is added so that the
    // merge can be seen in the gold.
    auto good = fixture("Arena.getInfo")["result"];
    good["playerInfo"] = {{"gold", 321}};
    app::send(app(), GetArenaInfo{});
    answer(4019, ok(good));
    ASSERT_TRUE(table().resultTable);
    EXPECT_EQ(table().resultTable->arenaInfo.size(), good["arenaInfo"].size());
    EXPECT_EQ(app().state<app::Win01bData>().playerInfo->gold, 321);
    const auto kept = table().resultTable;

    // The good reply left for the arena, so home is opened again before the bad ones are answered.
    app::openScreen(app(), "homeScene");
    h.frames(3);
    // The three replies fail in different ways: a list of the wrong type, a missing list, and a
    // good list beside a broken player record. The last shows that both parts are read before
    // either is kept.
    for (const json& bad : {json{{"arenaInfo", "x"}}, json::object(),
                            json{{"arenaInfo", good["arenaInfo"]}, {"playerInfo", {{"gold", "lots"}}}}}) {
        SCOPED_TRACE(bad.dump());
        const std::size_t tipsBefore = tips().size();
        app::send(app(), GetArenaInfo{});
        answer(4019, ok(bad));
        h.frames(3);
        const auto shown = tips();
        ASSERT_GT(shown.size(), tipsBefore);
        // The first new message is the debug line with the reply's code, and the last is the text
        // meant for the player.
        EXPECT_NE(shown[tipsBefore].find("reply 4019 does not match its record: "), std::string::npos);
        EXPECT_EQ(shown.back(), "请求错误，请再试一次");
        EXPECT_EQ(table().resultTable->arenaInfo.size(), kept->arenaInfo.size());
        EXPECT_EQ(app().state<app::Win01bData>().playerInfo->gold, 321);
        EXPECT_TRUE(runningHome(app()));
    }
}

TEST_F(HomeScreen, TheVipButtonsMarketReplyKeepsTheGiftPacksByItemCode)
{
    enter();
    app::send(app(), ui::GetMarketInfo{});
    // Only rows with buy type 1 are gift packs here. They are ordered by item code, so id 3 with
    // "1001" comes before id 1 with 1002; numerals in strings read as numbers.
    answer(4044, ok({{"marketInfo",
                      {{{"id", 1}, {"itemCode", 1002}, {"itemBuyType", 1}},
                       {{"id", 2}, {"itemCode", 2001}, {"itemBuyType", 0}},
                       {{"id", 3}, {"itemCode", "1001"}, {"itemBuyType", "1"}},
                       {{"id", 4}, {"itemCode", 900}, {"itemBuyType", 2}}}},
                     {"playerInfo", {{"gold", 500}}}}));
    const auto& d = app().state<ui::MarketLists>();
    ASSERT_EQ(d.VipMarkTable.size(), 2u);
    EXPECT_EQ(d.VipMarkTable[0].id, 3);
    EXPECT_EQ(d.VipMarkTable[1].id, 1);
    // The list is set and empty, which differs from not being set at all, the state before any
    // market reply was taken.
    EXPECT_TRUE(d.NormalmarketInfo && d.NormalmarketInfo->empty());
    EXPECT_EQ(app().state<app::Win01bData>().playerInfo->gold, 500);
}

// A reply of the wrong shape reaches no handler: the player sees the request's error text (after
// the debug build's line naming the field) and nothing home keeps changes, the store part included.
TEST_F(HomeScreen, MarketAndFriendRepliesOfAWrongShapeChangeNothing)
{
    enter();
    int overlays = 0;
    app().modules().exec("gui_randomshop"); // its own definitions first: the test's replace them
    app().entries().define<AddRandomShopScene>([&] { ++overlays; });
    answer(4014, ok({{"playerFriendRequestInfo", {{{"friendId", 2}}, {{"friendId", 3}}}}})); // the entry's
    app::send(app(), ui::GetSecretInfo{});
    // A good reply first fills what the cases below must leave alone; against empty records a
    // wrongly cleared field would go unnoticed.
    answer(4045, ok({{"marketSecretRefreshInfo", {{"1", 3}}},
                     {"marketSecretRefreshTimeInfo", (now + 600) * 1000},
                     {"marketSecretInfo", {{"1", json::array()}}}}));
    ASSERT_EQ(overlays, 1);
    // A copy by value, so that later changes to the live state show up in the comparison.
    const HomeData before = app().state<HomeData>();
    const long long gold = app().state<app::Win01bData>().playerInfo->gold;
    // Well-formed goods that differ from the kept ones. Put beside a broken field, they would show
    // up in the state if the reply were applied in part.
    const json newGoods = {{"1", {{{"id", 9}}}}};

    struct Case {
        const char* name;
        // Sending is stored as a function so that it runs inside the loop, after the messages have
        // been counted, with its answer following directly.
        std::function<void()> send;
        int code;
        json result;
        const char* field;
    };
    const std::vector<Case> cases = {
        {"friend requests that are no list",
         [&] { app::send(app(), FriendRequestList{}); },
         4014,
         {{"playerFriendRequestInfo", "two"}},
         "result.playerFriendRequestInfo: expected a list"},
        {"a friend request that is no record",
         [&] { app::send(app(), FriendRequestList{}); },
         4014,
         {{"playerFriendRequestInfo", {{{"friendId", 4}}, 5}}},
         "result.playerFriendRequestInfo[1]: expected a record"},
        {"a market row whose buy type is no number",
         [&] { app::send(app(), ui::GetMarketInfo{}); },
         4044,
         {{"marketInfo", {{{"itemCode", 1}, {"itemBuyType", "gift"}}}}},
         "result.marketInfo[0].itemBuyType: expected a whole number"},
        {"a card piece whose count is no number",
         [&] { app::send(app(), GetPieceInfo{}); },
         4035,
         {{"playerHoldCardPieceInfo", {{{"id", 1}, {"pieceCode", 7}, {"num", "two"}}}}},
         "result.playerHoldCardPieceInfo[0].num"},
        {"the bag's pieces that are no list",
         [&] { app::send(app(), PacketPieces{}); },
         4042,
         {{"playerHoldCardPieceInfo", "none"}},
         "result.playerHoldCardPieceInfo: expected a list"},
        {"a restock time that is no number",
         [&] { app::send(app(), ui::GetSecretInfo{}); },
         4045,
         {{"marketSecretRefreshTimeInfo", "soon"}, {"marketSecretInfo", newGoods}},
         "result.marketSecretRefreshTimeInfo"},
        {"a refresh whose store part is broken",
         [&] { app::send(app(), RefreshSecret{}); },
         4046,
         {{"marketSecretInfo", newGoods}, {"marketSecretRefreshInfo", {{"1", 4}}}, {"playerInfo", {{"gold", "lots"}}}},
         "playerInfo.gold"},
        {"a purchase whose store part is broken",
         [&] { app::send(app(), BuySecret{}); },
         4047,
         {{"marketSecretInfo", newGoods},
          {"playerHoldCardPieceInfo", json::array()},
          {"playerInfo", {{"gold", "lots"}}}},
         "playerInfo.gold"},
        // The goods and ladder steps were kept whole and a bad entry drawn as goods of id 0.
        {"a goods entry that is no record",
         [&] { app::send(app(), ui::GetSecretInfo{}); },
         4045,
         {{"marketSecretInfo", {{"1", {{{"id", 9}}, 5}}}}},
         "result.marketSecretInfo.1[1]: expected a record"},
        {"a goods price beyond any whole number",
         [&] { app::send(app(), BuySecret{}); },
         4047,
         {{"marketSecretInfo", {{"1", {{{"id", 9}, {"costNum", 1e300}}}}}}},
         "result.marketSecretInfo.1[0].costNum"},
        {"a ladder step that is no row id",
         [&] { app::send(app(), RefreshSecret{}); },
         4046,
         {{"marketSecretInfo", newGoods}, {"marketSecretRefreshInfo", {{"1", "next"}}}},
         "result.marketSecretRefreshInfo.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t tipsBefore = tips().size();
        c.send();
        answer(c.code, ok(c.result));
        const auto shown = tips();
        // Exactly two new messages are expected, the debug line and the player's text, so a
        // handler that adds a message of its own is noticed too.
        ASSERT_EQ(shown.size(), tipsBefore + 2);
        EXPECT_NE(shown[tipsBefore].find("reply " + std::to_string(c.code) + " does not match its record: "),
                  std::string::npos);
        EXPECT_NE(shown[tipsBefore].find(c.field), std::string::npos) << shown[tipsBefore];
        EXPECT_EQ(shown.back(), "请求错误，请再试一次");
        const auto& d = app().state<HomeData>();
        // Still the two requests from the entry's reply: neither the text nor the list with one
        // bad row replaced them, though that list began with a good row.
        EXPECT_EQ(social::friendsTable(app()).playerFriendRequestInfo.size(), 2u);
        EXPECT_FALSE(app().state<ui::MarketLists>().NormalmarketInfo);
        EXPECT_EQ(d.marketSecretInfo, before.marketSecretInfo);
        EXPECT_EQ(d.marketSecretRefreshInfo, before.marketSecretRefreshInfo);
        EXPECT_EQ(d.marketSecretRefreshTimeInfo, before.marketSecretRefreshTimeInfo);
        EXPECT_EQ(d.playerHoldCardPieceInfo, before.playerHoldCardPieceInfo);
        EXPECT_EQ(app().state<app::Win01bData>().playerInfo->gold, gold);
        EXPECT_EQ(overlays, 1);
        EXPECT_TRUE(runningHome(app()));
    }
}

TEST_F(HomeScreen, TheBagsPieceReplyKeepsItsPiecesAndOpensTheBag)
{
    enter();
    app::send(app(), PacketPieces{});
    answer(4042, ok({{"playerHoldCardPieceInfo",
                      {{{"id", 1}, {"pieceCode", 7}, {"num", 2}}, {{"id", 2}, {"pieceCode", 9}, {"num", 40}}}}}));
    const auto& d = app().state<HomeData>();
    ASSERT_TRUE(d.playerHoldCardPieceInfo);
    // `piecesize` counts the rows, that is the kinds of piece, and not the 42 pieces they add up
    // to.
    EXPECT_EQ(d.piecesize, 2);
    EXPECT_EQ((*d.playerHoldCardPieceInfo)[1].pieceCode, 9);
    EXPECT_EQ((*d.playerHoldCardPieceInfo)[1].num, 40);
    // The reply is what opens the bag, after the pieces are stored. The switch takes some frames,
    // hence the bounded wait.
    ASSERT_TRUE(h.runUntil([this] { return running()->getName() == "PacketScene"; }, 120)) << running()->getName();
}

TEST_F(HomeScreen, TheGetStrongerButtonOpensTheWindowOverHome)
{
    enter();
    auto menu = host::Menu::create();
    auto item = host::MenuItem::create();
    menu->addChild(item);
    // The window's module is loaded on first use, so the entry is there when the button asks.
    press("TTmenuhomepageSelector_Addbattle", item.get());
    h.frames(1);
    // The window is looked up on the running scene, as a child laid over it.
    ASSERT_TRUE(running()->getChildByTag(998)) << "the get-stronger window";
}

} // namespace
} // namespace home
