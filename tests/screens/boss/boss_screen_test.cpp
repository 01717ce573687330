// The world boss screen with the request stand-in, on a phone clock at UTC+8 and server times
// inside the midday window: the cooldown from the index reply, the refresh's walk down the bar and
// its same-second replies, the attack's line-up letter, the clear-cooldown gold, the VIP gates and
// the end reply taking over the pop-up slot from the drop window.

#include <algorithm>
#include <optional>
#include <tuple>
#include <variant>

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "app/scene_switch.h"
#include "app/session.h"
#include "app/win01b_data.h"
#include "app/app_fixture.h"
#include "ui/icons.h"
#include "host/engine/page_view.h"
#include "host/backend/headless/test_driver.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "screens/boss/boss_screen.h"
#include "screens/boss/boss_windows.h"
#include "host/engine/audio_recording.h"
#include "host/engine/menu.h"
#include "host/engine/progress_timer.h"
#include "host/engine/sprite.h"
#include "host/engine/texture.h"
#include "host/engine/table_view.h"
#include "ui/icon_tips.h"
#include "ui/ui_services.h"

namespace {

using namespace boss;

// 2026-12-30 12:20:00 at UTC+8, in milliseconds.
constexpr std::int64_t kNoonMs = (1798560000LL + 12 * 3600 + 20 * 60) * 1000;

// Only the clock is replaced; the other parts keep what NativeParts constructs. The phone's clock
// agrees with the server time in the replies, 12:20:00 at UTC+8.
host::native::NativeParts fakeClock()
{
    host::native::NativeParts parts;
    parts.clock = std::make_unique<host::native::FakeWallClock>(kNoonMs, 8 * 60);
    return parts;
}

// Each test starts on the boss scene with the index request (57001) sent and not yet answered. The
// other codes are 57002 attack, 57003 refresh, 57004 buy an inspiration, 57005 clear the cooldown,
// 57006 the end and 57007 the announcement. A test moves the screen by answering a code and by
// advancing time, then reads the state, the labels and the requests sent.
class BossScreen : public ::testing::Test {
protected:
    BossScreen() : h(apptest::debugHarnessOptions(), fakeClock()) {}

    void SetUp() override
    {
        // The texts too: without them every text is empty and a check for one finds it anywhere.
        for (const char* module : {"translate", "httpPost", "connection", "Error", "utils", "unlock", "win02a"}) {
            app().modules().exec(module);
        }
        // The session must be filled before the scene opens: the index request goes out on opening
        // and already carries the player key.
        auto& session = app().state<app::Session>();
        session.otherSeverIp = "game.test:1";
        session.playerKey = "KEY";
        auto& repo = app().state<app::RepositoryState>().repository;
        // load() only starts the loading, so its false result means no error so far; the rows are
        // there after loadFinished(), which needs frames to pass.
        ASSERT_FALSE(repo.load());
        ASSERT_TRUE(h.runUntil([&repo] { return repo.loadFinished(); }, 500));
        // The figures sit on the limits: 10 gold is exactly the price of clearing a cooldown, and
        // VIP 7 opens the automatic attack but not the automatic clearing, which needs 8.
        data::PlayerInfo p;
        p.userId = 10001;
        p.level = 50;
        p.gold = 10;
        p.vipLevel = 7;
        app().state<app::Win01bData>().playerInfo = p;
        // A screen is running, as in the game: with none, the switch only starts a scene already held.
        auto home = host::Scene::create();
        home->setName("homeScene");
        h.director().runWithScene(home);
        h.frames(1);
        app::switchScene(app(), "worldBossScene");
        h.frames(3);
        ASSERT_TRUE(bossLayer(app()));
    }

    app::App& app() { return h.app(); }
    WorldBossState& state() { return worldBossState(app()); }
    // Answers the oldest request of the code at `seconds` past 12:20:00.
    void answer(int code, nlohmann::json result, int seconds = 0)
    {
        // The server time decides whether a refresh counts, since one from a second already seen
        // is ignored. A test that sends several refreshes must therefore pass a later `seconds`
        // each time; the default 0 is 12:20:00 itself.
        const nlohmann::json envelope{{"errorCode", 0}, {"serverTime", kNoonMs + seconds * 1000}, {"result", result}};
        // An ASSERT in a helper leaves the helper only: the test goes on after a missing request
        // and may report more failures that follow from it.
        ASSERT_TRUE(h.http().answer(code, envelope.dump())) << "no request " << code;
        h.frames(2);
    }
    // Time goes on in separate steps of one second, so a test sees the screen after each countdown
    // step.
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            h.advance(1.0);
        }
    }
    // Counts from the start of the test, with the requests of the opening included. The record
    // keeps the code as text, hence the conversion.
    std::size_t postsOf(int code)
    {
        std::size_t n = 0;
        for (const auto& p : h.http().posts()) {
            n += p.requestCode == std::to_string(code) ? 1 : 0;
        }
        return n;
    }
    // The loop runs through to the end, so a later request replaces an earlier one. With no
    // request of the code the body is empty.
    std::string lastBody(int code)
    {
        std::string body;
        for (const auto& p : h.http().posts()) {
            if (p.requestCode == std::to_string(code)) {
                body = p.body;
            }
        }
        return body;
    }
    bool shows(const std::string& text)
    {
        EXPECT_FALSE(text.empty()) << "an empty text is found anywhere";
        return host::TestDriver(h.backend()).showsText(text);
    }
    std::string label(std::string_view member)
    {
        auto node = bossLayer(app())->getMember(std::string(member));
        if (auto l = std::dynamic_pointer_cast<host::LabelTTF>(node)) {
            return l->getString();
        }
        auto digits = std::dynamic_pointer_cast<host::LabelAtlas>(node);
        return digits ? digits->getString() : "<none>";
    }
    // Boss 1 has a full health of 5000000, the figure the bar tests count from. The cooldown is
    // the server's; the screen holds one more than that, see the first test.
    void index(long long cd) { answer(57001, {{"bossId", 1}, {"bossAttackCd", cd}, {"bossSpecialCard", {40043}}}); }
    // Two held cards on page "a": id 101 (hp 100) at 1, id 102 (hp 200) at 2.
    void holdTwoCards()
    {
        auto& store = app().state<app::Win01bData>();
        for (auto [id, hp, position] : {std::tuple{101LL, 100.0, 1LL}, std::tuple{102LL, 200.0, 2LL}}) {
            data::LineupCard card;
            card.id = id;
            card.cardCode = 4004301;
            card.hp = hp;
            card.rankMap["a"] = position;
            store.playerHoldFateCardInfo["a"][id] = card;
        }
        // Eight different names, so that a recorded sound can be told by its file.
        store.Music_Table.worldBoss = {"wb1.mp3", "wb2.mp3", "wb3.mp3", "wb4.mp3",
                                       "wb5.mp3", "wb6.mp3", "wb7.mp3", "wb8.mp3"};
        // The scene opened before these cards were stored; showing the page again makes the screen
        // take them as its held line-up.
        showPage(app(), 1);
    }
    // Gives the list only when exactly one node in the pop-up slot has its tag. No pop-up, no list
    // and two lists all give null, which the caller's ASSERT catches.
    std::shared_ptr<host::TableView> rewardList()
    {
        auto slot = ui::runningScene(app())->getChildByTag(kPopupTag);
        auto found = slot ? apptest::findNodes(*slot, [](host::Node& n) { return n.getTag() == kRewardListTag; })
                          : std::vector<host::Node*>{};
        return found.size() == 1 ? std::dynamic_pointer_cast<host::TableView>(found.front()->shared_from_this())
                                 : nullptr;
    }
    // The cast to a reference throws if the harness has some other audio engine, so a wrong set-up
    // can't pass as "no sounds played".
    host::RecordingAudioEngine& audio() { return dynamic_cast<host::RecordingAudioEngine&>(app().audio()); }
    // The end of the name is compared because the recorded call may hold a folder in front of it.
    // The count covers the calls since the last clearCalls().
    int played(const std::string& file)
    {
        int n = 0;
        for (const auto& call : audio().calls()) {
            n += call.op == "playEffect" && call.file.ends_with(file) ? 1 : 0;
        }
        return n;
    }
    // Null when the layer or the bars of that position don't exist, which is also how a test sees
    // that the bars have been taken away after a playback.
    host::NodePtr cardBars(int position)
    {
        auto layer = bossLayer(app())->getMember(std::string(kTeamHpLayer));
        return layer ? layer->getChildByTag(position) : nullptr;
    }
    // Percentage of the bar with tag 2, the front one. -1 lies outside 0 to 100, so missing bars
    // never look like an empty bar.
    double front(int position)
    {
        auto bars = cardBars(position);
        auto bar = bars ? std::dynamic_pointer_cast<host::ProgressTimer>(bars->getChildByTag(2)) : nullptr;
        return bar ? bar->getPercentage() : -1;
    }
    // The node with tag 3 is the mark of a fallen card; missing bars count as not fallen.
    bool fallenShown(int position)
    {
        auto bars = cardBars(position);
        return bars && bars->getChildByTag(3) && bars->getChildByTag(3)->isVisible();
    }
    bool markShown(std::string_view name) { return bossLayer(app())->getMember(std::string(name))->isVisible(); }
    // bossEnd is written here because a refresh without it reads as the end of the boss. `seconds`
    // has no default on purpose of use: the reply must fall in a later second than the one before
    // it, or it is ignored.
    void refresh(nlohmann::json fields, int seconds)
    {
        fields["bossEnd"] = false;
        answer(57003, {{"bossRefresh", fields}}, seconds);
    }
    // The expected rate is read from the same table as the screen's, so a change of the table's
    // figures doesn't break the tests. The row isn't checked, so the level must exist in the
    // table.
    std::string rate(long long level)
    {
        return ui::repository(app()).find("WorldBossAttup", static_cast<double>(level))->textOr("rateExtra", "");
    }
    // The price in gold of the step that starts at `level`: a purchase at level 10 costs row 10's
    // num, not row 11's.
    long long price(long long level)
    {
        return static_cast<long long>(
            ui::repository(app()).find("WorldBossAttup", static_cast<double>(level))->numberOr("num", 0));
    }

    apptest::AppHarness h;
};

// The reply's 5 becomes 6, because the tick lowers the value before it is shown: the first tick
// shows 5, the fifth shows 1 and the sixth ends the cooldown. Without the extra one, the first
// number seen would be 4.
TEST_F(BossScreen, AnIndexCooldownOfFiveShowsFiveToOneAndReadiesAtTheSixthTick)
{
    EXPECT_EQ(lastBody(57001), "c=Boss&m=index&k=KEY");
    // Until the index reply names the boss there is no row and no window, so the start area stays
    // closed.
    EXPECT_EQ(state().startState, StartState::NotOpen);
    index(5);
    ASSERT_EQ(state().cd, 6);
    EXPECT_EQ(postsOf(57003), 1U) << "the boss row loaded sends one refresh";
    std::vector<std::string> shown;
    // The label is read after the tick, so each entry is what the player sees during the following
    // second.
    for (int t = 1; t <= 5; ++t) {
        tick();
        EXPECT_EQ(state().startState, StartState::Cooling) << t;
        shown.push_back(label(kCdLabel));
    }
    // The words before the number come from the text table; the test adds only the digits.
    const std::string prefix = ui::texts(app()).textOrEmpty("worldBoss", 5);
    EXPECT_EQ(shown, (std::vector<std::string>{prefix + "5", prefix + "4", prefix + "3", prefix + "2", prefix + "1"}));
    tick();
    EXPECT_EQ(state().startState, StartState::Ready);
    EXPECT_FALSE(state().cd);
    // The window's own countdown went on under the cooldown: the closing one shows 12:30:01 less now.
    EXPECT_EQ(label(kActivityTime), "00:09:55");
    EXPECT_GE(postsOf(57003), 2U) << "the refresh every 3 s";
}

// A `WorldBoss` row may write its full health as text: the bar reads the same number.
TEST_F(BossScreen, AFullHealthWrittenAsTextGivesTheSameBar)
{
    // The row has to be in the table before the index reply arrives, since the reply's bossId is
    // looked up at once to set the full and the shown health.
    auto& repo = app().state<app::RepositoryState>().repository;
    repo.RepositoryInsertData("WorldBoss", {{"ID", 3.0},
                                            {"name", std::string("远古巨龙")},
                                            {"pic", std::string("boss_01")},
                                            {"bossType", 1.0},
                                            {"bossBlood", std::string("7000000")},
                                            {"dropItem", std::string("[2]")},
                                            {"dropitemType", std::string("[4]")}});
    answer(57001, {{"bossId", 3}, {"bossAttackCd", 0}, {"bossSpecialCard", {40043}}});
    EXPECT_EQ(state().fullHealth, 7000000);
    EXPECT_EQ(state().shownHealth, 7000000);
    EXPECT_EQ(label(kBossHp), "7000000/7000000");
}

// The sample's evening boss writes its full health as text ("+8000000", which the table keeps as
// written): the bar reads the number.
TEST_F(BossScreen, TheSampleEveningBossHoldsItsHealthAsTextAndTheBarReadsIt)
{
    const auto* evening = ui::repository(app()).find("WorldBoss", 101.0);
    ASSERT_TRUE(evening);
    const auto blood = evening->find("bossBlood");
    ASSERT_TRUE(blood);
    // This guards the test's own purpose: were the value stored as a number, the checks below
    // would pass without ever reading a text.
    EXPECT_TRUE(std::holds_alternative<std::string_view>(*blood)) << "the sample keeps a text";
    // Boss 101 is of the evening window while the clock says 12:20, and the bar is filled all the
    // same: it depends on the row, not on the boss being open.
    answer(57001, {{"bossId", 101}, {"bossAttackCd", 0}, {"bossSpecialCard", {40043}}});
    EXPECT_EQ(state().fullHealth, 8000000);
    EXPECT_EQ(label(kBossHp), "8000000/8000000");
}

// Two rules meet here: the bar moves only through the queued hits, one tick after another, and a
// reply that carries a server second already handled is dropped before any of its fields is used.
TEST_F(BossScreen, RefreshWalksTheBarDownAndIgnoresAReplyOfTheSameSecond)
{
    index(0);
    const nlohmann::json first{{"bossRefresh",
                                {{"bossEnd", false},
                                 {"bossHp", "4999100"},
                                 {"lastHurts", {300, 500, 400}},
                                 {"rank", {{{"no", 1}, {"playerName", "甲"}, {"hurtPercent", "0.02%"}}}},
                                 {"myRankNo", 4},
                                 {"myHurtPercent", "0.01%"}}}};
    answer(57003, first, 1);
    // From the server's 4999100, the last hit gives 4999500 and the one before it gives 5000000,
    // which is exactly the bar. The queue is thus played as 400, then 500.
    EXPECT_EQ(state().pendingHurts, (std::deque<double>{400, 500})) << "300 would pass the shown health";
    // The reply by itself doesn't move the bar; the first tick does.
    EXPECT_EQ(state().shownHealth, 5000000);
    EXPECT_EQ(label(kMyRank), "4");
    // The same server second again, with another health: ignored whole.
    tick(); // sends the next refresh after 3 s at the latest
    tick(3);
    // A copy with two changed fields. If any of it were used, the rank would turn to 9 or the bar
    // would head for 10.
    auto again = first;
    again["bossRefresh"]["bossHp"] = 10;
    again["bossRefresh"]["myRankNo"] = 9;
    answer(57003, again, 1);
    EXPECT_EQ(label(kMyRank), "4");
    // The bar has reached the first reply's health through its own two hits: 5000000 - 400 - 500.
    EXPECT_EQ(state().shownHealth, 4999100);
    EXPECT_EQ(label(kBossHp), "4999100/5000000");
    auto rankLayer = bossLayer(app())->getMember(std::string(kRankLayer));
    // The first tag picks the row of the ranking, the second the label with the place and the
    // name.
    auto row = std::dynamic_pointer_cast<host::LabelTTF>(rankLayer->getChildByTag(1)->getChildByTag(1));
    EXPECT_EQ(row->getString(), "1.甲");
    // The next refresh, 3 s later, reports the end: the boss ends and the end goes once.
    tick(3);
    // An empty bossRefresh counts as ended. It is given second 5, since in second 1 it would be
    // ignored like the one before.
    answer(57003, {{"bossRefresh", nlohmann::json::object()}}, 5);
    EXPECT_FALSE(state().running);
    EXPECT_EQ(postsOf(57006), 1U);
}

TEST_F(BossScreen, OthersHitsRiseOverTheBossOneAfterAnother)
{
    index(0);
    refresh({{"bossHp", "4999100"}, {"lastHurts", {300, 500, 400}}}, 1);
    ASSERT_EQ(state().pendingHurts, (std::deque<double>{400, 500}));
    auto boss = bossLayer(app())->getMember(std::string(kBossSprite));
    const auto base = boss->getPosition();
    // Finds a number by its text among the boss's siblings. The pointer is a plain one and is good
    // only while the label is in the tree.
    auto hit = [&](const std::string& text) -> host::LabelTTF* {
        for (const auto& child : boss->getParent()->getChildren()) {
            auto label = std::dynamic_pointer_cast<host::LabelTTF>(child);
            if (label && label->getString() == text) {
                return label.get();
            }
        }
        return nullptr;
    };
    tick(); // both made at this tick
    // Both labels exist after the same tick but start invisible; the delay before each one shows
    // is what puts them one after another.
    auto* first = hit("-400");
    ASSERT_TRUE(first && hit("-500"));
    EXPECT_FALSE(first->isVisible());
    const double dx = first->getPosition().x - base.x;
    EXPECT_GE(dx, 1);
    EXPECT_LE(dx, 20) << "a random offset of 1 to 20 points";
    const auto start = first->getPosition();
    // Steps of 0.05 s: when each shows and goes, and where the first was last seen.
    double shown1 = -1;
    double shown2 = -1;
    double gone1 = -1;
    auto last = start;
    // At most 50 steps, or 2.5 s, so a label that is never removed fails the checks on time
    // instead of hanging the test.
    for (int step = 1; step <= 50 && gone1 < 0; ++step) {
        h.advance(0.05);
        const double t = 0.05 * step;
        auto* second = hit("-500");
        if (shown2 < 0 && second && second->isVisible()) {
            shown2 = t;
        }
        // The removal is checked before `first` is used again: once the label has left the tree,
        // the pointer may no longer be valid.
        if (!hit("-400")) {
            gone1 = t;
            break;
        }
        if (shown1 < 0 && first->isVisible()) {
            shown1 = t;
        }
        last = first->getPosition();
    }
    ASSERT_GT(shown1, 0);
    // The times are seen in steps of 0.05 s, so the tolerance of 0.06 allows one step of error and
    // not two.
    EXPECT_NEAR(shown2 - shown1, 0.3, 0.06) << "0.3 s after one another";
    EXPECT_NEAR(gone1 - shown1, 1.5, 0.06) << "a drift of 1.5 s, then removed";
    // `last` was taken up to one step before the removal. One step of the 1.5 s drift is about 0.3
    // points sideways and 1 point up, which the tolerances cover.
    EXPECT_NEAR(last.x - start.x, 10, 1) << "10 points right";
    EXPECT_NEAR(last.y - start.y, 30, 2) << "30 up";
    EXPECT_EQ(state().shownHealth, 4999100) << "the bar took both";
}

TEST_F(BossScreen, TheLineupPageAtRestIsHeldAndThePagesStayPutDuringAPlayback)
{
    // Only line-up "b" gets a card, so a held card with id 201 can come from nowhere but the
    // second page.
    auto& store = app().state<app::Win01bData>();
    data::LineupCard card;
    card.id = 201;
    card.cardCode = 4004301;
    card.hp = 300;
    card.rankMap["b"] = 1;
    store.playerHoldFateCardInfo["b"][201] = card;
    auto team = bossLayer(app())->getMember("teamLayer");
    ASSERT_TRUE(team);
    std::shared_ptr<host::PageView> pages;
    for (const auto& child : team->getChildren()) {
        if (auto p = std::dynamic_pointer_cast<host::PageView>(child)) {
            pages = p;
        }
    }
    ASSERT_TRUE(pages) << "the line-ups are a list of pages";
    EXPECT_EQ(pages->pageCount(), 5U);
    // The page view counts from 0 and the screen's state from 1, so page 0 here is line-up 1, "a".
    EXPECT_EQ(pages->currentPage(), 0U);
    EXPECT_EQ(state().page, 1);

    // The list comes to rest on line-up "b": it is the page shown, and its cards are held.
    pages->scrollToPage(1);
    h.advance(0.5);
    EXPECT_EQ(state().page, 2);
    ASSERT_EQ(state().held.size(), 1U);
    EXPECT_EQ(state().held.begin()->second.id, 201);
    // The pages are tagged with the line-up's number, so "b" is tag 2 although its index is 1.
    auto page = pages->getContainer()->getChildByTag(2);
    ASSERT_TRUE(page) << "built as it came into view";
    auto slot = page->getChildByTag(1);
    ASSERT_TRUE(slot);
    EXPECT_TRUE(slot->getChildByTag(ui::kIconTag)) << "the card's icon in its frame";
    // A line-up has four battle positions; those without a card still get a node, so the page has
    // no holes.
    for (int position = 2; position <= 4; ++position) {
        auto empty = page->getChildByTag(position);
        ASSERT_TRUE(empty) << position;
        EXPECT_TRUE(empty->getMember("dropFrame")) << "the empty icon template, slot " << position;
    }

    // During a playback the pages take no drag; afterwards they do.
    index(0);
    tick();
    attack(app());
    EXPECT_EQ(lastBody(57002), "c=Boss&m=attack&params={r:b}&k=KEY");
    // An empty list of rounds still starts a playback, which ends by itself after 1 s. This makes
    // it the shortest way to see the locked state.
    answer(57002, {{"bossAttackResult", nlohmann::json::array()}});
    ASSERT_TRUE(state().playing);
    // A swipe during the playback would change the held line-up whose bars are being played, so
    // the pages are locked until the end.
    EXPECT_FALSE(pages->isSwipeEnabled());
    h.advance(1.5);
    EXPECT_FALSE(state().playing);
    EXPECT_TRUE(pages->isSwipeEnabled());
}

// The page shown at the moment of the attack decides the line-up sent: page 3 goes out as "c".
// Clearing the cooldown is checked on the phone first, and no request is sent without the gold.
TEST_F(BossScreen, TheAttackTakesTheShownPagesLetterAndClearingNeedsTenGold)
{
    index(0);
    tick();
    ASSERT_EQ(state().startState, StartState::Ready);
    showPage(app(), 3);
    attack(app());
    EXPECT_EQ(lastBody(57002), "c=Boss&m=attack&params={r:c}&k=KEY");
    answer(57002, {{"bossAttackResult", nlohmann::json::array()}});
    EXPECT_TRUE(state().playing);
    // Set by the attack's reply while the rounds still play. 31 ticks run it out, which show 30
    // down to 1 in the way the index cooldown does.
    EXPECT_EQ(state().cd, 31);
    h.advance(1.5);
    EXPECT_FALSE(state().playing) << "no rounds: the end 1 s later";

    // One gold below the price of 10: the click gives a tip and no request.
    app().state<app::Win01bData>().playerInfo->gold = 9;
    clearCooldown(app());
    EXPECT_EQ(postsOf(57005), 0U);
    EXPECT_TRUE(shows(ui::texts(app()).textOrEmpty("worldBoss", 2)));
    h.advance(1.3);
    // 1.3 s after the click the tip is in its fade and still found by its text; at 1.7 s it is
    // gone.
    EXPECT_TRUE(shows(ui::texts(app()).textOrEmpty("worldBoss", 2))) << "a tip of 1 s, then its fade";
    h.advance(0.4);
    EXPECT_FALSE(shows(ui::texts(app()).textOrEmpty("worldBoss", 2)));
    app().state<app::Win01bData>().playerInfo->gold = 10;
    clearCooldown(app());
    EXPECT_EQ(lastBody(57005), "c=Boss&m=clearCd&k=KEY");
    // The reply holds no gold figure, so the 10 gold are taken off on the phone when the reply
    // comes.
    answer(57005, nlohmann::json::object());
    EXPECT_EQ(app().state<app::Win01bData>().playerInfo->gold, 0);
    // The cooldown isn't removed but cut to 1, so the next tick ends it along the same path as one
    // that ran out by itself.
    EXPECT_EQ(state().cd, 1);
    tick();
    EXPECT_EQ(state().startState, StartState::Ready);
}

// A refresh and an attack can be under way together. What decides is the server second of the
// replies, not the order in which the requests were sent.
TEST_F(BossScreen, ARefreshAnsweredBeforeTheAttackLeavesItsCooldownAlone)
{
    index(0);
    tick();
    ASSERT_EQ(state().startState, StartState::Ready);
    const nlohmann::json refresh{{"bossRefresh", {{"bossEnd", false}, {"bossHp", "5000000"}}}, {"bossAttackCd", 0}};
    tick(3); // a refresh goes out
    attack(app());
    // Second 10 is now the latest one handled, so the refresh below, stamped 10 as well, is too
    // old to touch the cooldown.
    answer(57002, {{"bossAttackResult", nlohmann::json::array()}}, 10);
    ASSERT_EQ(state().cd, 31);
    // The refresh sent before the attack comes back after it, answered in the same second with
    // no cooldown: it would end the attack's cooldown at once.
    answer(57003, refresh, 10);
    EXPECT_EQ(state().cd, 31);
    // A later refresh sets the countdown to the server's.
    tick(3);
    auto later = refresh;
    later["bossAttackCd"] = 26;
    answer(57003, later, 15);
    // A refresh's figure is taken as it is, 26 and not 27, unlike the index reply's, which gets
    // one added.
    EXPECT_EQ(state().cd, 26);
}

// The two switches have different limits. At VIP 7 the first one turns on with no question asked,
// while the second opens no alert and only shows a tip naming the level it needs.
TEST_F(BossScreen, VipSevenOpensAutomaticAttackButNotAutomaticClearing)
{
    index(0);
    toggleAutoCombat(app());
    EXPECT_TRUE(state().autoAttack);
    EXPECT_TRUE(bossLayer(app())->getMember(std::string(kAutoCombatMark))->isVisible());
    // The boss isn't ready yet at this point, and the switch doesn't push an attack out on its
    // own.
    EXPECT_EQ(postsOf(57002), 0U) << "switching on sends nothing by itself";
    toggleAutoRefresh(app());
    EXPECT_FALSE(state().autoClear);
    EXPECT_FALSE(popupSlotTaken(app()));
    EXPECT_TRUE(shows("VIP8" + ui::texts(app()).textOrEmpty("gui_unlock", 3)));
    // The same call turns the switch off again.
    toggleAutoCombat(app());
    EXPECT_FALSE(state().autoAttack);
}

// There is one pop-up slot, found by its tag. A second drop window gives way to the one already
// there, while the end window replaces it, since the boss is over and its reward list mustn't be
// lost behind an open window.
TEST_F(BossScreen, TheEndReplyTakesTheSlotFromTheDropWindow)
{
    index(0);
    app().modules().exec("worldBossDropReward");
    dropRewardInit(app(), {{.type = 4, .code = 2, .num = 1}});
    ASSERT_TRUE(popupSlotTaken(app()));
    dropRewardInit(app(), {{.type = 4, .code = 3, .num = 1}, {.type = 4, .code = 4, .num = 1}});
    // The stored list is checked and not just the picture: the refused call must leave the data of
    // the open window as it was.
    EXPECT_EQ(bossWindows(app()).worldBossDropReward.drops.size(), 1U)
        << "the slot was taken: the second drops are not shown";
    // The end takes two replies: the refresh says that the boss is over, which sends the end
    // request, and that request's reply brings the figures for the window.
    answer(57003, {{"bossRefresh", {{"bossEnd", true}}}}, 2);
    ASSERT_EQ(postsOf(57006), 1U);
    answer(57006, {{"bossEndResult",
                    {{"myTotalHurt", "12000"},
                     {"myRank", 3},
                     {"killerName", "乙"},
                     {"money", 0},
                     {"bonus", nlohmann::json::array()}}}});
    ASSERT_TRUE(popupSlotTaken(app()));
    EXPECT_EQ(bossWindows(app()).worldBossEndReward.endRewards.size(), 1U) << "the money entry, even at 0";
    EXPECT_TRUE(shows("乙"));
    EXPECT_TRUE(shows("12000"));
    // The children are counted because a search by tag returns a single match and would hide a
    // second window.
    int slots = 0;
    for (const auto& child : ui::runningScene(app())->getChildren()) {
        slots += child->getTag() == kPopupTag ? 1 : 0;
    }
    EXPECT_EQ(slots, 1) << "the drop window went before the end window came";
}

// The details are a scene of their own, put over the boss scene. The boss screen is left and
// entered again without being closed, so its timers must outlive that exit.
TEST_F(BossScreen, TheSpecialCardIconOpensTheCardDetailsWhileTheClockGoesOn)
{
    index(5);
    app().modules().exec("worldBossSpecialCard");
    specialCardInit(app(), {40043});
    ASSERT_TRUE(popupSlotTaken(app()));
    auto menus =
        apptest::findNodes(*ui::runningScene(app()), [](host::Node& n) { return n.getTag() == ui::kItemMenuTag; });
    ASSERT_EQ(menus.size(), 1U) << "one tap area, on the one card's icon";
    auto target = std::dynamic_pointer_cast<host::MenuItem>(menus.front()->getChildren().front());
    ASSERT_TRUE(target);
    // The icon stands for a family and the details need a card: 40043 * 100 + 1 is 4004301.
    EXPECT_EQ(target->getTag(), 4004301) << "the family's first form";
    // Kept to compare the running scene with, once the details are open and again after they are
    // closed.
    auto* boss = ui::runningScene(app());
    target->activate();
    // Cleared at the moment of the tap: it tells the screen's exit and entry that the player is
    // only looking at a card.
    EXPECT_FALSE(state().needCon);
    h.frames(3);
    EXPECT_NE(ui::runningScene(app()), boss) << "the card details are over the boss screen";
    // The boss screen's exit left its clock alone: the cooldown goes on under the details.
    tick(2);
    // The index gave 6 and two ticks passed under the details.
    EXPECT_EQ(state().cd, 4);
    h.director().popScene();
    h.frames(3);
    EXPECT_EQ(ui::runningScene(app()), boss);
    EXPECT_TRUE(state().needCon) << "the return only clears the mark";
    tick();
    // 3 follows on from 4: the return neither restarted the countdown nor asked the server again.
    EXPECT_EQ(state().cd, 3);
}

// Four rounds, watched every 0.05 s: a one-card hit (miss false), a miss (miss true, its
// cardHurt not taken), then two hits on the whole line-up, the first felling card 1 and the
// second hitting it again.
TEST_F(BossScreen, RoundsPlayHitsAndMissesAndAFallenCardSoundsOnce)
{
    holdTwoCards();
    index(0);
    tick();
    ASSERT_EQ(state().startState, StartState::Ready);
    attack(app());
    // Cleared after the attack was sent and before its reply, so the counts below hold the
    // playback's sounds alone.
    audio().clearCalls();
    // The rounds come out of order to show that the playback looks them up by number. A round with
    // `list` hits the whole line-up, one with `cardId` hits a single card.
    const nlohmann::json rounds = nlohmann::json::array(
        {{{"round", 3}, {"hurtList", {10, 20}}, {"list", {{{"cardId", 101}, {"cardHurt", 60}}}}},
         {{"round", 1}, {"hurtList", {100, 200}}, {"miss", false}, {"cardId", 101}, {"cardHurt", 50}},
         {{"round", 2}, {"hurtList", {300}}, {"miss", true}, {"cardId", 102}, {"cardHurt", 999}},
         {{"round", 4},
          {"hurtList", {1}},
          {"list", {{{"cardId", 101}, {"cardHurt", 10}}, {{"cardId", 102}, {"cardHurt", 20}}}}},
         {{"round", 6}, {"hurtList", {5}}, {"list", {{{"cardId", 102}, {"cardHurt", 500}}}}}});
    answer(57002, {{"bossAttackResult", rounds}});
    ASSERT_TRUE(state().playing);
    std::vector<double> seen1{front(1)};
    std::vector<double> seen2{front(2)};
    int fallenSeen = 0;
    // 400 steps of 0.05 s are a limit of 20 s, in case the playback never ends.
    for (int step = 0; step < 400 && state().playing; ++step) {
        h.advance(0.05);
        // The bars are gone once the playback is over, so front() would add a -1 to the lists.
        if (!state().playing) {
            break;
        }
        if (front(1) != seen1.back()) {
            seen1.push_back(front(1));
        }
        if (front(2) != seen2.back()) {
            seen2.push_back(front(2));
        }
        fallenSeen += fallenShown(1) ? 1 : 0;
        EXPECT_FALSE(fallenShown(2));
    }
    EXPECT_FALSE(state().playing);
    // Card 1 has 100: round 1 takes 50, which is 50 %, and round 3 takes 60, which would be -10
    // and shows as 0. The start value 99.9 is a full bar.
    EXPECT_EQ(seen1, (std::vector<double>{99.9, 50, 0})) << "the miss took nothing, round 4 found it fallen";
    // Card 2 has 200: the 999 of the missed round 2 isn't taken, and round 4 takes 20, which
    // leaves 180, or 90 %.
    EXPECT_EQ(seen2, (std::vector<double>{99.9, 90})) << "round 5 is missing: round 6 is never played";
    EXPECT_GT(fallenSeen, 0);
    EXPECT_EQ(played("wb4.mp3"), 4) << "the player's strike, each round";
    // Rounds 1 and 2, the miss included.
    EXPECT_EQ(played("wb5.mp3"), 2) << "the one-card answers";
    EXPECT_EQ(played("wb6.mp3"), 1) << "the fall sounds once";
    const auto type = state().bossRow->numberOr("bossType", 1);
    // Rounds 3 and 4 hit the whole line-up, and that sound depends on the boss's type, so the file
    // is chosen from the row.
    EXPECT_EQ(played(type == 2 ? "wb8.mp3" : "wb7.mp3"), 2);
    EXPECT_FALSE(cardBars(1)) << "the bars go at the end";
    // The damage belongs to the playback only: afterwards the cards are full again for the next
    // attack.
    EXPECT_EQ(state().heldHealth[1], 100);
    EXPECT_EQ(state().startState, StartState::Playing) << "the cooldown runs: the next tick shows it";
    tick();
    EXPECT_EQ(state().startState, StartState::Cooling);
}

TEST_F(BossScreen, TheStrikeFlashesTheBossTwinAndItsNumbersRiseApart)
{
    holdTwoCards();
    index(0);
    auto boss = std::dynamic_pointer_cast<host::Sprite>(bossLayer(app())->getMember(std::string(kBossSprite)));
    auto twin = std::dynamic_pointer_cast<host::Sprite>(bossLayer(app())->getMember(std::string(kBossTwin)));
    ASSERT_TRUE(boss && twin);
    ASSERT_TRUE(twin->getTexture());
    EXPECT_EQ(twin->getTexture()->key(), boss->getTexture()->key()) << "the row's picture on both";
    EXPECT_NE(twin->getTexture()->key(), "ccb/ccbResources/worldboss/wb_boss.png") << "the layout's stand-in is gone";
    EXPECT_EQ(twin->getOpacity(), 0);
    tick();
    attack(app());
    // One round with an empty `list`: no card is hit, so what moves on the screen is the strike
    // and its three numbers.
    answer(57002,
           {{"bossAttackResult", {{{"round", 1}, {"hurtList", {100, 200, 300}}, {"list", nlohmann::json::array()}}}}});
    ASSERT_TRUE(state().playing);
    const auto base = boss->getPosition().y;
    // Height over the boss's centre of each number shown, by its text; none for one not (or no
    // longer) shown.
    auto heights = [&] {
        // The result keeps the order of the texts, so entry 0 is the number that came out first;
        // the comparisons below rely on that.
        std::vector<std::optional<double>> ys;
        for (const char* text : {"/100", "/200", "/300"}) {
            std::optional<double> y;
            for (const auto& child : boss->getParent()->getChildren()) {
                auto digits = std::dynamic_pointer_cast<host::LabelAtlas>(child);
                if (digits && digits->getString() == text && digits->isVisible()) {
                    y = digits->getPosition().y - base;
                }
            }
            ys.push_back(y);
        }
        return ys;
    };
    double twinBrightest = 0;
    std::vector<std::optional<double>> at;
    // The bound lies half a step above 0.35, so the rounding of the repeated 0.05 can't drop or
    // add a step. The last sample is the one at 0.35 s.
    for (double t = 0.05; t < 0.355; t += 0.05) {
        h.advance(0.05);
        twinBrightest = std::max(twinBrightest, twin->getOpacity());
        at = heights();
    }
    // At 0.35 s: the numbers came out at 0.1, 0.2 and 0.3 s and rise 200 points a second from then.
    ASSERT_EQ(at.size(), 3U);
    ASSERT_TRUE(at[0] && at[1] && at[2]) << "all three are shown";
    // 0.1 s at 200 points a second is 20 points; 15 leaves room for a number that appeared within
    // a step.
    EXPECT_GT(*at[0] - *at[1], 15) << "one tenth of a second apart is 20 points apart";
    EXPECT_GT(*at[1] - *at[2], 15);
    // Out at 0.1 s and seen at 0.35 s, it has risen 0.25 * 200 = 50 points from -30. The 12 points
    // of tolerance are a little over one step of 0.05 s, which is 10.
    EXPECT_NEAR(*at[0], -30 + 50, 12) << "started 30 under the boss's centre, risen for 0.25 s";
    h.advance(0.2);
    twinBrightest = std::max(twinBrightest, twin->getOpacity());
    EXPECT_GT(twinBrightest, 100) << "the twin flashes with the strike";
    EXPECT_LT(twin->getOpacity(), 1) << "and is clear again when it ends";
    h.advance(1.0);
    // Three empty entries: none of the numbers is found any more.
    EXPECT_EQ(heights(), (std::vector<std::optional<double>>(3))) << "each is removed after its second";
}

TEST_F(BossScreen, ARefusedAttackLeavesTheStartAreaReady)
{
    index(0);
    tick();
    ASSERT_EQ(state().startState, StartState::Ready);
    attack(app());
    ASSERT_EQ(postsOf(57002), 1U);
    // Sent past the helper, which always writes errorCode 0.
    ASSERT_TRUE(h.http().answer(57002, R"({"errorCode": 5701, "result": {}})"));
    h.frames(2);
    // Longer than the 1 s after which an empty playback would end, so a playback started by
    // mistake would have set its cooldown by now.
    h.advance(1.5);
    EXPECT_FALSE(state().playing);
    // The cooldown is set by an accepted reply only. If the attack set it on sending, a refusal
    // would lock the player out for half a minute.
    EXPECT_FALSE(state().cd);
    EXPECT_EQ(state().startState, StartState::Ready);
    auto start = std::dynamic_pointer_cast<host::MenuItem>(bossLayer(app())->getMember(std::string(kStartButton)));
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->isVisible());
    EXPECT_TRUE(start->isEnabled());
}

TEST_F(BossScreen, AutomaticClearingAtNineGoldSwitchesItselfOff)
{
    // VIP 8 is the lowest level at which the switch can be turned on.
    app().state<app::Win01bData>().playerInfo->vipLevel = 8;
    index(0);
    tick();
    toggleAutoRefresh(app());
    ASSERT_TRUE(popupSlotTaken(app())) << "switching on asks first";
    // The alert shares its confirm handler with the inspiration alert; what it confirms depends on
    // which alert was opened.
    inspireConfirm(app());
    ASSERT_TRUE(state().autoClear);
    EXPECT_TRUE(markShown(kAutoRefreshMark));
    // The gold is lowered after the switch is on, so that the shortage is met at the clearing and
    // not at the switch.
    app().state<app::Win01bData>().playerInfo->gold = 9;
    attack(app());
    answer(57002, {{"bossAttackResult", nlohmann::json::array()}});
    // The playback ends 1 s after the reply, and that is when the automatic clearing is tried.
    h.advance(1.2);
    ASSERT_FALSE(state().playing);
    EXPECT_TRUE(shows(ui::texts(app()).textOrEmpty("worldBoss", 2)));
    // Left on, the switch would run into the same shortage after each further attack.
    EXPECT_FALSE(state().autoClear);
    EXPECT_FALSE(markShown(kAutoRefreshMark));
    EXPECT_EQ(postsOf(57005), 0U);
    EXPECT_FALSE(popupSlotTaken(app())) << "switching off asks nothing";
    tick();
    EXPECT_EQ(state().startState, StartState::Cooling);
    tick(30);
    EXPECT_EQ(state().startState, StartState::Ready) << "the cooldown ran out normally, 31 s after the attack";
}

TEST_F(BossScreen, PurchaseRepliesMoveTheLevelsAndTheGold)
{
    // A reference into the store, so later reads see what the replies did to the gold.
    auto& gold = app().state<app::Win01bData>().playerInfo->gold;
    gold = 1000;
    index(0);
    auto inspireLabel = [&](int tag) {
        auto layer = bossLayer(app())->getMember(std::string(kInspireLayer));
        return std::dynamic_pointer_cast<host::LabelTTF>(layer->getChildByTag(tag))->getString();
    };
    // Personal level 10: the alert shows row 10; the reply's level 11 is the highest.
    state().personalLevel = 10;
    inspire(app(), 1);
    ASSERT_TRUE(popupSlotTaken(app()));
    EXPECT_TRUE(shows(inspireAlertText(ui::texts(app()), ui::repository(app()).find("WorldBossAttup", 10.0), true)));
    inspireConfirm(app());
    EXPECT_EQ(lastBody(57004), "c=Boss&m=buyAddup&params={type:1}&k=KEY");
    // The reply carries both levels, and the new ones are taken from it instead of being counted
    // up on the phone.
    answer(57004, {{"bossBuyAddupResult", {{"success", true}, {"myAddupId", 11}, {"allAddupId", 12}}}});
    EXPECT_EQ(state().personalLevel, 11);
    // The price is that of the level held before the purchase, row 10, although the state already
    // says 11.
    EXPECT_EQ(gold, 1000 - price(10));
    EXPECT_EQ(inspireLabel(3), ui::texts(app()).textOrEmpty("worldBoss", 3) + rate(11) + "%");
    // At the highest level no alert opens, so there is nothing to confirm and no price to show.
    inspire(app(), 1);
    EXPECT_FALSE(popupSlotTaken(app()));
    EXPECT_TRUE(shows(ui::texts(app()).textOrEmpty("worldBoss", 1)));

    // A refused server-wide purchase changes nothing.
    const long long before = gold;
    inspire(app(), 2);
    inspireConfirm(app());
    EXPECT_EQ(lastBody(57004), "c=Boss&m=buyAddup&params={type:2}&k=KEY");
    // A refusal carries no levels. Both the gold and the level must wait for `success`, or a
    // refused purchase would cost the player its price.
    answer(57004, {{"bossBuyAddupResult", {{"success", false}}}});
    EXPECT_EQ(gold, before);
    EXPECT_EQ(state().serverLevel, 12);
    EXPECT_TRUE(shows(ui::texts(app()).textOrEmpty("worldBoss", 10)));
    EXPECT_EQ(postsOf(57007), 0U);

    // An accepted one: the price of level 12, one announcement request, the top inspirer.
    inspire(app(), 2);
    inspireConfirm(app());
    answer(57004,
           {{"bossBuyAddupResult", {{"success", true}, {"myAddupId", 11}, {"allAddupId", 13}, {"maxUserName", "丙"}}}});
    EXPECT_EQ(gold, before - price(12));
    EXPECT_EQ(state().serverLevel, 13);
    // A raised server level is news for everyone, so it is followed by the request for the
    // announcement; the personal purchase and the refused one sent none.
    EXPECT_EQ(postsOf(57007), 1U);
    EXPECT_EQ(lastBody(57007), "c=Boss&m=allAddUp&k=KEY");
    EXPECT_EQ(inspireLabel(1), "丙" + ui::texts(app()).textOrEmpty("worldBoss", 9));
    EXPECT_EQ(inspireLabel(2), ui::texts(app()).textOrEmpty("worldBoss", 3) + rate(13) + "%");
}

// The request follows from the level having changed, not from the size of the step: going from 12
// to 14 sends one and not two.
TEST_F(BossScreen, ARefreshTwoServerLevelsUpSendsOneAnnouncementRequest)
{
    index(0);
    state().personalLevel = 4;
    ASSERT_EQ(state().serverLevel, 12);
    refresh({{"myAddupId", 0}, {"allAddupId", 14}, {"maxUserName", "丁"}}, 1);
    EXPECT_EQ(postsOf(57007), 1U);
    EXPECT_EQ(state().serverLevel, 14);
    EXPECT_EQ(state().personalLevel, 4) << "a level of 0 changes nothing";
    // The reply brings just the name; the rate in the line is that of the level now held, row 14.
    answer(57007, {{"bossAllAddup", "丁"}});
    auto bg = bossLayer(app())->getMember(std::string(kNoticeBg));
    ASSERT_TRUE(bg->isVisible());
    ASSERT_EQ(bg->getChildren().size(), 1U);
    auto line = std::dynamic_pointer_cast<host::LabelTTF>(bg->getChildren().front());
    ASSERT_TRUE(line);
    const auto& texts = ui::texts(app());
    EXPECT_EQ(line->getString(),
              "丁" + texts.textOrEmpty("worldBoss", 11) + rate(14) + texts.textOrEmpty("worldBoss", 12));
    EXPECT_EQ(line->getFontName(), "Helvetica-Bold");
    EXPECT_EQ(line->getFontSize(), 24);
    EXPECT_EQ(line->getColor(), *data::qualityColor(3));
    // The same level again, a later second: nothing more is sent.
    tick(4);
    refresh({{"allAddupId", 14}}, 4);
    EXPECT_EQ(postsOf(57007), 1U);
}

// The two windows share the list's tag but differ in direction: drops are one cell each and go
// sideways, the end's rewards are cells of up to four and go down.
TEST_F(BossScreen, TheDropListShowsFourAndScrollsSidewaysAndTheEndListShowsTwoRows)
{
    index(0);
    app().modules().exec("worldBossDropReward");
    std::vector<RewardEntry> six;
    for (long long code = 2; code <= 7; ++code) {
        six.push_back({.type = 4, .code = code, .num = 1});
    }
    dropRewardInit(app(), six);
    auto drops = rewardList();
    ASSERT_TRUE(drops);
    EXPECT_EQ(drops->getDirection(), host::ScrollDirection::Horizontal);
    EXPECT_EQ(drops->getViewSize().width, 210);
    EXPECT_EQ(drops->getViewSize().height, 70);
    EXPECT_EQ(drops->numberOfCells(), 6U);
    auto shown = [](const host::TableView& list) {
        std::vector<std::size_t> out;
        for (const auto& [i, cell] : list.visibleCells()) {
            out.push_back(i);
        }
        return out;
    };
    // Only the cells in view are built, so the visible indices tell where the list stands.
    EXPECT_EQ(shown(*drops), (std::vector<std::size_t>{0, 1, 2, 3}));
    // The window stands where the shared reward pop-up puts its layout: its list and OK button are
    // on the screen (at the origin half of the window was off it).
    const auto win = app().director().getWinSize();
    // Two opposite corners are taken to screen coordinates and then ordered with min and max, so
    // the check holds even if the layout mirrors the node.
    auto onScreen = [&win](const host::Node& n) {
        const auto size = n.getContentSize();
        const auto a = n.convertToWorldSpace({0, 0});
        const auto b = n.convertToWorldSpace({size.width, size.height});
        return std::min(a.x, b.x) >= 0 && std::min(a.y, b.y) >= 0 && std::max(a.x, b.x) <= win.width &&
               std::max(a.y, b.y) <= win.height;
    };
    EXPECT_TRUE(onScreen(*drops));
    // The OK has tag 1 under a parent with tag 22. Tag 1 alone is used in many places, so the
    // parent has to be checked too.
    auto oks = apptest::findNodes(*ui::runningScene(app())->getChildByTag(kPopupTag), [](host::Node& n) {
        return dynamic_cast<host::MenuItem*>(&n) != nullptr && n.getTag() == 1 && n.getParent() != nullptr &&
               n.getParent()->getTag() == 22;
    });
    ASSERT_EQ(oks.size(), 1U);
    EXPECT_TRUE(onScreen(*oks.front()));
    // The smallest offset is the far right end: cells 2 to 5 are in view there.
    drops->setContentOffset(drops->minContainerOffset());
    EXPECT_EQ(shown(*drops), (std::vector<std::size_t>{2, 3, 4, 5})) << "sideways to the other two";
    // A script presses the OK by its member name: the window's own action closes it.
    const auto named = apptest::findNodes(*ui::runningScene(app())->getChildByTag(kPopupTag),
                                          [](host::Node& n) { return n.getMember(std::string(kDropOk)) != nullptr; });
    ASSERT_EQ(named.size(), 1U);
    const auto okByName = std::dynamic_pointer_cast<host::MenuItem>(named.front()->getMember(std::string(kDropOk)));
    ASSERT_TRUE(okByName);
    // The button found by its tags and the one found by its member name must be the same node, or
    // a script would press something the player doesn't see.
    EXPECT_EQ(static_cast<host::Node*>(okByName.get()), oks.front());
    okByName->activate();
    EXPECT_EQ(ui::runningScene(app())->getChildByTag(kPopupTag), nullptr) << "the OK closed the window";
    closePopupSlot(app());

    // Money and eight entries: three rows of four (the last of one), two in view at a time.
    app().modules().exec("worldBossEndReward");
    std::vector<RewardEntry> eight(six);
    eight.push_back({.type = 4, .code = 8, .num = 1});
    eight.push_back({.type = 4, .code = 9, .num = 1});
    EndResult end;
    end.money = 300;
    end.bonus = eight;
    // With an end result the call opens the end window's list; the rank test below calls it
    // without one and gets the table of brackets.
    rankRewardInit(app(), nullptr, end);
    auto rows = rewardList();
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->getDirection(), host::ScrollDirection::Vertical);
    EXPECT_EQ(rows->getViewSize().width, 260);
    EXPECT_EQ(rows->getViewSize().height, 130);
    // The money and eight entries are nine, in rows of 4, 4 and 1.
    EXPECT_EQ(rows->numberOfCells(), 3U);
    EXPECT_EQ(shown(*rows), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(rows->cellAtIndex(0)->getChildren().size(), 4U);
    h.frames(1);
    EXPECT_TRUE(shows("300")) << "the money entry first";
    // This list starts at the other end of its range from the drop list, so here the largest
    // offset shows the last rows.
    rows->setContentOffset(rows->maxContainerOffset());
    EXPECT_EQ(shown(*rows), (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(rows->cellAtIndex(2)->getChildren().size(), 1U);
}

// The first ten rows draw their place as digits, while 11 and 12 have a heading of their own and
// must not show a number that looks like a place.
TEST_F(BossScreen, RankRowsOneToTenCarryTheirNumberAndElevenAndTwelveDoNot)
{
    index(0);
    app().modules().exec("worldBossRankReward");
    rankRewardInit(app(), nullptr);
    auto slot = ui::runningScene(app())->getChildByTag(kPopupTag);
    ASSERT_TRUE(slot);
    // The list has no tag to go by here, so it is found by its class, and the count of one makes
    // sure that it is the right one.
    auto lists =
        apptest::findNodes(*slot, [](host::Node& n) { return dynamic_cast<host::ScrollView*>(&n) != nullptr; });
    ASSERT_EQ(lists.size(), 1U);
    auto& container = *static_cast<host::ScrollView*>(lists.front())->getContainer();
    for (int id = 1; id <= 12; ++id) {
        auto row = container.getChildByTag(id);
        ASSERT_TRUE(row) << id;
        // The cast gives null both for a missing child and for one of another class, so rows 11
        // and 12 may hold any other heading at this tag.
        auto number = std::dynamic_pointer_cast<host::LabelAtlas>(row->getChildByTag(1));
        if (id <= 10) {
            ASSERT_TRUE(number) << id;
            EXPECT_EQ(number->getString(), std::to_string(id));
        } else {
            EXPECT_FALSE(number) << id;
        }
    }
}

} // namespace
