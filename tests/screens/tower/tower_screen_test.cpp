// The tower screen with the request stand-in: the checks before a fight, a sweep and a reset with
// their tips (nothing sent), the requests when they pass, the controls coming back after a refused
// reply, and the playback's restraint display with its sound and the first banner's delay.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>

#include "app/core_globals.h"
#include "app/data_modules.h"
#include "app/layout_binding.h"
#include "app/player_store_app.h"
#include "app/scene_switch.h"
#include "app/win01b_data.h"
#include "host/backend/headless/test_driver.h"
#include "host/engine/audio_recording.h"
#include "host/engine/director.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "host/engine/sprite_frame.h"
#include "host/engine/texture.h"
#include "screens/tower/tower_sweep.h"
#include "app/request_test_support.h"
#include "screens/campaign/campaign_entries.h"
#include "screens/tower/tower_fight.h"
#include "screens/tower/tower_main.h"
#include "screens/tower/tower_views.h"
#include "ui/ui_services.h"

namespace {

using namespace tower;

// Drives the tower screen in a harness whose HTTP posts are recorded and answered by hand through
// answer(). A test calls enter(), writes the state the screen reads (records() and the player in
// Win01bData), calls the screen's functions directly and checks the posts, the visible texts and
// the fight button. The game's time moves only through h.frames() and h.advance(), so every wait
// is explicit. fightAgainst() carries the whole playback check for the two restraint tests, which
// differ only in the card.
struct TowerScreen : apptest::RequestTest {
    TowerScreen() : RequestTest(apptest::debugHarnessOptions()) {}

    void SetUp() override
    {
        RequestTest::SetUp();
        for (const char* module : {"utils", "unlock", "win02a", "popAward"}) {
            app().modules().exec(module);
        }
        auto& repo = app().state<app::RepositoryState>().repository;
        // The load is not over when load() returns: the harness has to run until loadFinished()
        // holds. The texts, cards and monsters used by the tests come from these tables, so
        // nothing may look them up before this.
        ASSERT_FALSE(repo.load());
        ASSERT_TRUE(h.runUntil([&repo] { return repo.loadFinished(); }, 500));
        data::PlayerInfo p;
        p.userId = 10001;
        p.level = 30;
        p.gold = 50;
        p.vipLevel = 0;
        auto& store = app().state<app::Win01bData>();
        store.playerInfo = p;
        data::LineupCard card;
        card.id = 1;
        card.cardCode = 4004301; // dark
        card.hp = 100;
        card.attack = 50;
        card.speed = 30;
        card.rankMap["a"] = 1;
        // The card stands in line-up "a" at position 1, the same place its rankMap names; the
        // fight request then carries rank:'a'.
        store.playerHoldFateCardInfo["a"][1] = card;
        // Floor 3 cleared makes floor 4 the next one to ask for, and a best floor of 9 leaves a
        // gap of 6, just enough for a sweep.
        records().towerInfo = {.layerNow = 3, .layerEver = 9};
    }

    // Returns a reference into the app's own handover, so a write through it is what the screen
    // reads at its next call.
    campaign::TowerRecords& records() { return campaign::handover(app()).tower; }
    void enter()
    {
        app::switchScene(app(), "towerMainScene");
        h.frames(3);
        h.advance(1.0);
        ASSERT_TRUE(towerLayer(app()));
    }
    // Looks through every text on show, so it finds a pop-up's wording as well as a tip. It can't
    // tell a new tip from an older one with the same words still on screen.
    bool tipShown(const std::string& text) { return host::TestDriver(h.backend()).showsText(text); }
    std::string text(int n) { return ui::texts(app()).textOrEmpty("tower", static_cast<std::size_t>(n)); }
    // Dereferences the tower layer without a check, so enter() must have succeeded before this is
    // called.
    bool fightEnabled()
    {
        auto fight = std::dynamic_pointer_cast<host::MenuItem>(towerLayer(app())->getMember(std::string(kFightButton)));
        return fight && fight->isEnabled();
    }
    void fightAgainst(double cardCode, bool restraint);
    // The newest post of whatever kind, so check postsOf() first to know which request it belongs
    // to. With no post it is an empty string, and a find() on it simply fails.
    std::string lastBody() { return h.http().posts().empty() ? std::string() : h.http().posts().back().body; }
};

TEST_F(TowerScreen, TheRewardButtonsShowTheirClaimedAndOutOfReachFaces)
{
    auto& frames = ui::engine(app()).spriteFrames;
    // Keeps the frames by name so that look() can ask each button which one it displays. They are
    // registered before the window is built; a button showing none of the three is reported as
    // "layout".
    std::map<std::string, host::SpriteFramePtr> faces;
    for (const char* name : {"btn_498.png", "btn_1173.png", "btn_379.png"}) {
        faces[name] = host::SpriteFrame::create(host::Texture::createPlaceholder(name, {70, 22}), {0, 0, 70, 22});
        frames.addSpriteFrame(faces[name], name);
    }
    enter();
    app().modules().exec(std::string(kRewardModule));
    // The daily reward of floor 1 claimed; floor 1's first-clear reward in reach, floor 3's not.
    auto look = [&](long long dailyBonus) {
        // Fields not named here go back to their defaults, so each look starts from the same
        // record except for the daily bonus.
        records().towerInfo = {.layerNow = 1, .layerEver = 1, .dailyBonus = dailyBonus};
        popTowerRewardWindow(app());
        h.frames(2);
        // A multimap, since two buttons may carry the same tag and each must still be counted.
        std::multimap<int, std::pair<std::string, bool>> out; // button tag -> face, enabled
        const auto window = app().director().runningScene()->getChildByTag(kPopupTag);
        EXPECT_TRUE(window);
        const auto items = apptest::findNodes(
            *window, [](host::Node& n) { return dynamic_cast<host::MenuItemSprite*>(&n) != nullptr; });
        for (auto* node : items) {
            auto* item = dynamic_cast<host::MenuItemSprite*>(node);
            auto* face = dynamic_cast<host::Sprite*>(item->getNormalImage().get());
            std::string shown = "layout";
            for (const auto& [name, frame] : faces) {
                if (face != nullptr && face->isFrameDisplayed(frame)) {
                    shown = name;
                }
            }
            out.emplace(node->getTag(), std::pair{shown, item->isEnabled()});
        }
        // The next look finds its window by the same tag, so the old one has to be gone first.
        if (window) {
            window->removeFromParent();
        }
        return out;
    };
    const auto claimed = look(1);
    ASSERT_EQ(claimed.count(1), 1u);
    ASSERT_EQ(claimed.count(3), 1u);
    EXPECT_EQ(claimed.find(1)->second, (std::pair<std::string, bool>{"layout", true}));
    EXPECT_EQ(claimed.find(3)->second, (std::pair<std::string, bool>{"btn_379.png", false}));
    // The daily button is counted by its face, not found by tag: exactly one button is claimed and
    // disabled here, and with a daily bonus of 0 exactly one shows btn_498.png, enabled.
    EXPECT_EQ(std::count_if(claimed.begin(), claimed.end(),
                            [](const auto& e) {
                                return e.second == std::pair<std::string, bool>{"btn_1173.png", false};
                            }),
              1);
    const auto claimable = look(0);
    EXPECT_EQ(std::count_if(claimable.begin(), claimable.end(),
                            [](const auto& e) {
                                return e.second == std::pair<std::string, bool>{"btn_498.png", true};
                            }),
              1);
}

TEST_F(TowerScreen, AFightNeedsALineupFirstAndAFloorLeft)
{
    enter();
    const auto top = towerMainTable(app()).topFloor;
    // An empty line-up is told first, even at the top floor.
    auto held = app().state<app::Win01bData>().playerHoldFateCardInfo;
    // Both refusals now apply, no line-up and no floor left, so the tip that appears proves which
    // check runs first. Restoring the line-up below leaves only the floor check to answer.
    app().state<app::Win01bData>().playerHoldFateCardInfo.clear();
    records().towerInfo.layerNow = top;
    towerFight(app());
    EXPECT_TRUE(tipShown(ui::texts(app()).textOrEmpty("gui06", 1)));
    app().state<app::Win01bData>().playerHoldFateCardInfo = held;
    h.advance(3.0);
    towerFight(app());
    EXPECT_TRUE(tipShown(text(7)));
    EXPECT_EQ(postsOf(56001), 0u);

    // The request asks for the floor after the cleared one: layerNow 3 sends layer:4. The button
    // stays disabled until the reply arrives.
    records().towerInfo.layerNow = 3;
    towerFight(app());
    ASSERT_EQ(postsOf(56001), 1u);
    EXPECT_NE(lastBody().find("c=Tower&m=fight&params={layer:4,rank:'a'}"), std::string::npos) << lastBody();
    EXPECT_FALSE(fightEnabled());
    // A refusal gives the controls back.
    answer(56001, {{"errorCode", 5601}, {"result", nullptr}});
    h.frames(5);
    EXPECT_TRUE(fightEnabled());
}

TEST_F(TowerScreen, ASweepNeedsMoreThanFiveFloorsBelowTheBest)
{
    enter();
    records().towerInfo = {.layerNow = 4, .layerEver = 9}; // a gap of 5
    towerSweep(app());
    EXPECT_EQ(postsOf(56004), 0u);
    EXPECT_TRUE(tipShown(ui::texts(app()).part("tower", 6, 1).value_or("") + "5" +
                         ui::texts(app()).part("tower", 6, 2).value_or("")));
    // The limit is strict: 9 - 4 = 5 is refused, 9 - 3 = 6 passes, and the sweep starts at floor
    // 4.
    records().towerInfo.layerNow = 3; // 6
    h.advance(1.0);
    towerSweep(app());
    ASSERT_EQ(postsOf(56004), 1u);
    EXPECT_NE(lastBody().find("c=Tower&m=sweep&params={layer:4}"), std::string::npos) << lastBody();
}

TEST_F(TowerScreen, AResetIsRefusedInOrderAndConfirmedOnlyWithTheGold)
{
    enter();
    struct Case {
        long long layerNow, used, vip;
        int tip;
    };
    // Each case trips one check: no floor cleared; all three resets of the ladder used; the second
    // reset, which needs VIP 3, asked for at VIP 2.
    for (const Case c : {Case{0, 0, 9, 13}, Case{3, 3, 9, 12}, Case{3, 1, 2, 11}}) {
        records().towerInfo.layerNow = c.layerNow;
        records().towerResetInfo = c.used;
        app().state<app::Win01bData>().playerInfo->vipLevel = c.vip;
        towerRestart(app());
        EXPECT_TRUE(tipShown(text(c.tip))) << c.tip;
        EXPECT_FALSE(h.director().runningScene()->getChildByTag(kPopupTag)) << c.tip;
        h.advance(3.0);
    }
    // The first reset's text names no price, yet its confirmation weighs the first 50 gold.
    records().towerInfo.layerNow = 3;
    records().towerResetInfo = 0;
    app().state<app::Win01bData>().playerInfo->vipLevel = 0;
    app().state<app::Win01bData>().playerInfo->gold = 49;
    towerRestart(app());
    auto first = h.director().runningScene()->getChildByTag(kPopupTag);
    ASSERT_TRUE(first);
    EXPECT_TRUE(tipShown(text(8) + text(9)));
    auto firstConfirm = std::dynamic_pointer_cast<host::MenuItem>(first->getMember("secondButton"));
    auto firstCancel = std::dynamic_pointer_cast<host::MenuItem>(first->getMember("firstButton"));
    ASSERT_TRUE(firstConfirm && firstCancel);
    firstConfirm->activate();
    EXPECT_TRUE(tipShown(text(14)));
    EXPECT_EQ(postsOf(56006), 0u);
    // The next confirmation is looked up by the same tag, so this one must be closed first.
    firstCancel->activate();
    EXPECT_FALSE(h.director().runningScene()->getChildByTag(kPopupTag));
    app().state<app::Win01bData>().playerInfo->gold = 50;
    // Tip 14 is expected again below; time has to pass so that the one just shown is not what the
    // check finds.
    h.advance(3.0);
    // The second reset costs 100 gold from VIP 3; the player has 50.
    records().towerInfo.layerNow = 3;
    records().towerResetInfo = 1;
    app().state<app::Win01bData>().playerInfo->vipLevel = 3;
    towerRestart(app());
    auto popup = h.director().runningScene()->getChildByTag(kPopupTag);
    ASSERT_TRUE(popup);
    EXPECT_TRUE(tipShown(text(8) + ui::texts(app()).part("tower", 10, 1).value_or("") + "100" +
                         ui::texts(app()).part("tower", 10, 2).value_or("")));
    auto confirm = std::dynamic_pointer_cast<host::MenuItem>(popup->getMember("secondButton"));
    ASSERT_TRUE(confirm);
    confirm->activate();
    EXPECT_TRUE(tipShown(text(14)));
    EXPECT_TRUE(h.director().runningScene()->getChildByTag(kPopupTag)) << "the confirmation stays open";
    EXPECT_EQ(postsOf(56006), 0u);
    // The same open window is confirmed again without being rebuilt, so the gold is weighed at the
    // press and not when the window opened.
    app().state<app::Win01bData>().playerInfo->gold = 100; // gold equal to the price passes
    confirm->activate();
    ASSERT_EQ(postsOf(56006), 1u);
    EXPECT_NE(lastBody().find("c=Tower&m=reset&params={}"), std::string::npos) << lastBody();
    EXPECT_FALSE(h.director().runningScene()->getChildByTag(kPopupTag));
    // The new reset count is the server's: 2 is taken from the reply. layerNow 0 in it puts the
    // screen back on floor 1.
    answer(56006,
           {{"errorCode", 0}, {"result", {{"towerInfo", {{"layerNow", 0}, {"layerEver", 9}}}, {"towerResetInfo", 2}}}});
    EXPECT_EQ(records().towerResetInfo, 2);
    EXPECT_EQ(towerMainTable(app()).curFightLayer, 1);
    EXPECT_TRUE(fightEnabled());
}

TEST_F(TowerScreen, TheElementChartDrawsFromTheGamesSeededGenerator)
{
    enter();
    auto& random = app().state<app::CoreGlobals>().random;
    random.seed(7);
    std::mt19937 expected(7);
    // The drawn number is dropped; the call only moves the expected generator on. Two mt19937
    // compare equal only in the same state, so an extra draw, a missing one or another generator
    // would fail the test.
    std::uniform_int_distribution<int>(1, 5)(expected);
    auto sender = host::Node::create();
    app().handlers().get(kAttributeHandler)(*sender);
    EXPECT_TRUE(random == expected) << "one draw of the game's generator, so that a seed repeats it";
}

// A dark monster against a light card (each restrains the other) or a dark one (no restraint).
void TowerScreen::fightAgainst(double cardCode, bool restraint)
{
    // A cast to a reference throws std::bad_cast if the harness runs another audio engine, so the
    // test can't go on without a recording.
    auto& audio = dynamic_cast<host::RecordingAudioEngine&>(app().audio());
    enter();
    app().modules().exec("tower_fight");
    auto& table = towerMainTable(app());
    const auto& repo = ui::repository(app());
    const data::Record* monster = nullptr;
    for (const auto& row : repo.table("TowerMonster")->records()) {
        if (row.numberOr("attackNature", 0) == 5) {
            monster = &row;
        }
    }
    ASSERT_NE(monster, nullptr);
    // One monster against one card, both at position 1, gives a single pair, hence at most one
    // arrow below.
    table.monsterTeam = {{1, monster}};
    table.formationTeam = {{1, repo.find("Card", cardCode)}};
    ASSERT_NE(table.formationTeam[1], nullptr);
    records().towerFightInfo = campaign::TowerFightInfo{};
    // Drops the sounds of entering the screen, so that played() searches only those of the fight.
    audio.clearCalls();
    tower_enter_fight(app());
    auto played = [&audio](const char* file) {
        const auto t = audio.transcript();
        return std::any_of(t.begin(), t.end(),
                           [file](const std::string& line) { return line.find(file) != std::string::npos; });
    };
    EXPECT_EQ(played("pata_restraint.mp3"), restraint);
    EXPECT_EQ(towerVisit(app())->arrows.size(), restraint ? 1u : 0u);
    // The two advances bracket the banner's start: with a restraint it is silent at 2.1 s and
    // heard by 2.3 s, without one silent at 0.9 s and heard by 1.1 s.
    h.advance(restraint ? 2.1 : 0.9);
    EXPECT_FALSE(played("pata_round_1.mp3"));
    h.advance(0.2);
    EXPECT_TRUE(played("pata_round_1.mp3"));
    // The arrows go with the first banner.
    h.advance(3.0);
    EXPECT_TRUE(towerVisit(app())->arrows.empty());
}

TEST_F(TowerScreen, LightAgainstDarkShowsTheArrowPlaysTheSoundAndHoldsTheBanner)
{
    // A light card against the dark monster is the 5 against 4 pair, restraint code 3, which
    // restrains both ways yet shows a single arrow.
    fightAgainst(4004201, true);
}

TEST_F(TowerScreen, NoRestraintShowsTheBannerAfterOneSecond)
{
    fightAgainst(4004301, false);
}

// A fight of two rounds answered by the stand-in, played back to its window and closed.
TEST_F(TowerScreen, TwoRoundFightsEndInTheirWindowsAndTheRoundTwoLayerGoesBeforeTheRefresh)
{
    using nlohmann::json;
    auto unit = [](double hurt, double fc) { return json{{"hurt", hurt}, {"fc", fc}, {"position", 1}}; };
    // The lost fight comes first and leaves layerNow at 3, so the won one asks for the same floor.
    // Both passes share one harness and the posts add up: 1, then 2.
    for (const bool success : {false, true}) {
        enter();
        ASSERT_TRUE(fightEnabled());
        towerFight(app());
        ASSERT_EQ(postsOf(56001), success ? 2u : 1u);
        const json round1 = {{"round", 1},
                             {"monsterMap", {{"1", unit(100, 0)}, {"2", unit(80, 80)}}},
                             {"userCardMap", {{"1", unit(300, 200)}}}};
        // Round 2 takes up where round 1 ended: its hurt figures, 80 for monster 2 and 200 for the
        // card, are the fc figures of round 1.
        const json round2 = {{"round", 2},
                             {"monsterMap", {{"2", unit(80, 0)}}},
                             {"userCardMap", {{"1", unit(200, 0)}}},
                             {"totalHurt_m", success ? 80 : 300},
                             {"totalHurt_u", 200}};
        answer(56001, {{"errorCode", 0},
                       {"result",
                        {{"towerInfo", {{"layerNow", success ? 10 : 3}, {"layerEver", success ? 10 : 9}}},
                         {"towerFightInfo",
                          {{"success", success},
                           {"tsl", {round1, round2}},
                           {"bl", json::array({{{"type", 1}, {"code", 0}, {"num", 100000}}})}}}}}});
        host::NodePtr window;
        // Waits at most 60 x 0.5 = 30 s and stops at the first pop-up, before anything closes it,
        // so that the round 2 layer can still be seen alive.
        for (int i = 0; i < 60 && !window; ++i) {
            h.advance(0.5);
            window = h.director().runningScene()->getChildByTag(kPopupTag);
        }
        ASSERT_TRUE(window) << success;
        // secondFightRootLayer is a weak pointer: lock() gives the layer only while something else
        // owns it, so an empty result after the close shows that the layer was really destroyed.
        EXPECT_TRUE(app().state<TowerBattleTable>().secondFightRootLayer.lock()) << "round 2 was played";
        if (success) {
            ASSERT_TRUE(window->getMember("newRecord"));
            EXPECT_TRUE(window->getMember("newRecord")->isVisible()) << "10 is above the best floor, 9";
            // The reply's reward of 100000 is drawn in the short form, with the semicolon that
            // starts at that count.
            EXPECT_TRUE(host::TestDriver(h.backend()).showsText(":10;"));
            closeSettlementWindow(app());
        } else {
            ASSERT_TRUE(window->getMember("rowButton1"));
            closeFailedWindow(app());
        }
        h.advance(5.0);
        EXPECT_FALSE(app().state<TowerBattleTable>().secondFightRootLayer.lock());
        EXPECT_FALSE(h.director().runningScene()->getChildByTag(kPopupTag));
        EXPECT_TRUE(fightEnabled()) << success;
        EXPECT_EQ(towerMainTable(app()).curFightLayer, success ? 11 : 4);
        // The best floor is held both in the records and in the table's lastLayerEver; both go
        // back to 9 so that floor 10 counts as a new record in the winning pass.
        records().towerInfo = {.layerNow = 3, .layerEver = 9};
        towerMainTable(app()).lastLayerEver = 9;
    }
}

} // namespace
