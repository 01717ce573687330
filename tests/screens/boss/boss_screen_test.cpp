// The world boss screen with the request stand-in, on a phone clock at UTC+8 and server times
// inside the midday window: the cooldown from the index reply, the refresh's walk down the bar and
// its same-second replies, the attack's line-up letter, the clear-cooldown gold, the VIP gates and
// the end reply taking over the pop-up slot from the drop window.

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "app/scene_switch.h"
#include "app/session.h"
#include "app/win01b_data.h"
#include "app/app_fixture.h"
#include "host/backend/headless/test_driver.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "screens/boss/boss_screen.h"
#include "screens/boss/boss_windows.h"
#include "host/engine/menu.h"
#include "ui/icon_tips.h"
#include "ui/ui_services.h"

namespace {

using namespace boss;

// 2026-12-30 12:20:00 at UTC+8, in milliseconds.
constexpr std::int64_t kNoonMs = (1798560000LL + 12 * 3600 + 20 * 60) * 1000;

host::native::NativeParts fakeClock()
{
    host::native::NativeParts parts;
    parts.clock = std::make_unique<host::native::FakeWallClock>(kNoonMs, 8 * 60);
    return parts;
}

class BossScreen : public ::testing::Test {
protected:
    BossScreen() : h(apptest::debugHarnessOptions(), fakeClock()) {}

    void SetUp() override
    {
        for (const char* module : {"httpPost", "connection", "Error", "utils", "unlock", "win02a"}) {
            app().modules().exec(module);
        }
        auto& session = app().state<app::Session>();
        session.otherSeverIp = "game.test:1";
        session.playerKey = "KEY";
        auto& repo = app().state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        ASSERT_TRUE(h.runUntil([&repo] { return repo.loadFinished(); }, 500));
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
        const nlohmann::json envelope{{"errorCode", 0}, {"serverTime", kNoonMs + seconds * 1000}, {"result", result}};
        ASSERT_TRUE(h.http().answer(code, envelope.dump())) << "no request " << code;
        h.frames(2);
    }
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            h.advance(1.0);
        }
    }
    std::size_t postsOf(int code)
    {
        std::size_t n = 0;
        for (const auto& p : h.http().posts()) {
            n += p.requestCode == std::to_string(code) ? 1 : 0;
        }
        return n;
    }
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
    bool shows(const std::string& text) { return host::TestDriver(h.backend()).showsText(text); }
    std::string label(std::string_view member)
    {
        auto l = std::dynamic_pointer_cast<host::LabelTTF>(bossLayer(app())->getMember(std::string(member)));
        return l ? l->getString() : "<none>";
    }
    void index(long long cd) { answer(57001, {{"bossId", 1}, {"bossAttackCd", cd}, {"bossSpecialCard", {40043}}}); }

    apptest::AppHarness h;
};

TEST_F(BossScreen, AnIndexCooldownOfFiveShowsFiveToOneAndReadiesAtTheSixthTick)
{
    EXPECT_EQ(lastBody(57001), "c=Boss&m=index&k=KEY");
    EXPECT_EQ(state().startState, StartState::NotOpen);
    index(5);
    ASSERT_EQ(state().cd, 6);
    EXPECT_EQ(postsOf(57003), 1U) << "the boss row loaded sends one refresh";
    std::vector<std::string> shown;
    for (int t = 1; t <= 5; ++t) {
        tick();
        EXPECT_EQ(state().startState, StartState::Cooling) << t;
        shown.push_back(label(kCdLabel));
    }
    const std::string prefix = ui::texts(app()).textOrEmpty("worldBoss", 5);
    EXPECT_EQ(shown, (std::vector<std::string>{prefix + "5", prefix + "4", prefix + "3", prefix + "2", prefix + "1"}));
    tick();
    EXPECT_EQ(state().startState, StartState::Ready);
    EXPECT_FALSE(state().cd);
    // The window's own countdown went on under the cooldown: the closing one shows 12:30:01 less now.
    EXPECT_EQ(label(kActivityTime), "00:09:55");
    EXPECT_GE(postsOf(57003), 2U) << "the refresh every 3 s";
}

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
    EXPECT_EQ(state().pendingHurts, (std::deque<double>{400, 500})) << "300 would pass the shown health";
    EXPECT_EQ(state().shownHealth, 5000000);
    EXPECT_EQ(label(kMyRank), "4");
    // The same server second again, with another health: ignored whole.
    tick(); // sends the next refresh after 3 s at the latest
    tick(3);
    auto again = first;
    again["bossRefresh"]["bossHp"] = 10;
    again["bossRefresh"]["myRankNo"] = 9;
    answer(57003, again, 1);
    EXPECT_EQ(label(kMyRank), "4");
    EXPECT_EQ(state().shownHealth, 4999100);
    EXPECT_EQ(label(kBossHp), "4999100/5000000");
    auto rankLayer = bossLayer(app())->getMember(std::string(kRankLayer));
    auto row = std::dynamic_pointer_cast<host::LabelTTF>(rankLayer->getChildByTag(1)->getChildByTag(1));
    EXPECT_EQ(row->getString(), "1.甲");
    // The next refresh, 3 s later, reports the end: the boss ends and the end goes once.
    tick(3);
    answer(57003, {{"bossRefresh", nlohmann::json::object()}}, 5);
    EXPECT_FALSE(state().running);
    EXPECT_EQ(postsOf(57006), 1U);
}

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
    EXPECT_EQ(state().cd, 31);
    h.advance(1.5);
    EXPECT_FALSE(state().playing) << "no rounds: the end 1 s later";

    app().state<app::Win01bData>().playerInfo->gold = 9;
    clearCooldown(app());
    EXPECT_EQ(postsOf(57005), 0U);
    EXPECT_TRUE(shows(ui::texts(app()).textOrEmpty("worldBoss", 2)));
    app().state<app::Win01bData>().playerInfo->gold = 10;
    clearCooldown(app());
    EXPECT_EQ(lastBody(57005), "c=Boss&m=clearCd&k=KEY");
    answer(57005, nlohmann::json::object());
    EXPECT_EQ(app().state<app::Win01bData>().playerInfo->gold, 0);
    EXPECT_EQ(state().cd, 1);
    tick();
    EXPECT_EQ(state().startState, StartState::Ready);
}

TEST_F(BossScreen, VipSevenOpensAutomaticAttackButNotAutomaticClearing)
{
    index(0);
    toggleAutoCombat(app());
    EXPECT_TRUE(state().autoAttack);
    EXPECT_TRUE(bossLayer(app())->getMember(std::string(kAutoCombatMark))->isVisible());
    EXPECT_EQ(postsOf(57002), 0U) << "switching on sends nothing by itself";
    toggleAutoRefresh(app());
    EXPECT_FALSE(state().autoClear);
    EXPECT_FALSE(popupSlotTaken(app()));
    EXPECT_TRUE(shows("VIP8" + ui::texts(app()).textOrEmpty("gui_unlock", 3)));
    toggleAutoCombat(app());
    EXPECT_FALSE(state().autoAttack);
}

TEST_F(BossScreen, TheEndReplyTakesTheSlotFromTheDropWindow)
{
    index(0);
    app().modules().exec("worldBossDropReward");
    dropRewardInit(app(), {{.type = 4, .code = 2, .num = 1}});
    ASSERT_TRUE(popupSlotTaken(app()));
    dropRewardInit(app(), {{.type = 4, .code = 3, .num = 1}, {.type = 4, .code = 4, .num = 1}});
    EXPECT_EQ(bossWindows(app()).drops.size(), 1U) << "the slot was taken: the second drops are not shown";
    answer(57003, {{"bossRefresh", {{"bossEnd", true}}}}, 2);
    ASSERT_EQ(postsOf(57006), 1U);
    answer(57006, {{"bossEndResult",
                    {{"myTotalHurt", "12000"},
                     {"myRank", 3},
                     {"killerName", "乙"},
                     {"money", 0},
                     {"bonus", nlohmann::json::array()}}}});
    ASSERT_TRUE(popupSlotTaken(app()));
    EXPECT_EQ(bossWindows(app()).endRewards.size(), 1U) << "the money entry, even at 0";
    EXPECT_TRUE(shows("乙"));
    EXPECT_TRUE(shows("12000"));
    int slots = 0;
    for (const auto& child : ui::runningScene(app())->getChildren()) {
        slots += child->getTag() == kPopupTag ? 1 : 0;
    }
    EXPECT_EQ(slots, 1) << "the drop window went before the end window came";
}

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
    EXPECT_EQ(target->getTag(), 4004301) << "the family's first form";
    auto* boss = ui::runningScene(app());
    target->activate();
    EXPECT_FALSE(state().needCon);
    h.frames(3);
    EXPECT_NE(ui::runningScene(app()), boss) << "the card details are over the boss screen";
    // The boss screen's exit left its clock alone: the cooldown goes on under the details.
    tick(2);
    EXPECT_EQ(state().cd, 4);
    h.director().popScene();
    h.frames(3);
    EXPECT_EQ(ui::runningScene(app()), boss);
    EXPECT_TRUE(state().needCon) << "the return only clears the mark";
    tick();
    EXPECT_EQ(state().cd, 3);
}

} // namespace
