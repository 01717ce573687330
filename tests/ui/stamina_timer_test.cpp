#include "ui/stamina_timer.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

struct Stamina : ::testing::Test {
    Stamina()
    {
        player.power = 40;
        player.powerMax = 60;
    }
    void risenSecondsAgo(long long seconds) { player.recentRisePower = (now - seconds) * 1000 + 500; }
    void call()
    {
        timer.RecentRisePower(scheduler, now, player, [this] { ++sent; });
    }
    void run(double seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) {
            scheduler->update(0.1);
        }
    }

    std::shared_ptr<host::Scheduler> scheduler = std::make_shared<host::Scheduler>();
    data::PlayerInfo player;
    long long now = 2'000'000'000;
    int sent = 0;
    StaminaTimer timer;
};

TEST_F(Stamina, RequestGoesOutWhenTheNextPointIsDue)
{
    risenSecondsAgo(120);
    call();
    EXPECT_EQ(sent, 0);
    EXPECT_TRUE(timer.armed());
    run(179.9);
    EXPECT_EQ(sent, 0);
    run(0.2);
    EXPECT_EQ(sent, 1);
    EXPECT_FALSE(timer.armed());
    EXPECT_EQ(scheduler->timerCount(), 0u);
}

TEST_F(Stamina, OverdueRefreshGoesAtOnce)
{
    for (long long ago : {300LL, 301LL, 100000LL}) {
        sent = 0;
        risenSecondsAgo(ago);
        call();
        EXPECT_EQ(sent, 1) << ago;
        EXPECT_FALSE(timer.armed());
    }
}

TEST_F(Stamina, RepeatedCallsKeepOneTimer)
{
    risenSecondsAgo(100);
    for (int i = 0; i < 5; ++i) {
        call();
    }
    EXPECT_EQ(scheduler->timerCount(), 1u);
    run(201);
    EXPECT_EQ(sent, 1);
}

TEST_F(Stamina, FullStaminaArmsNothingAndDropsAnArmedTimer)
{
    risenSecondsAgo(100);
    call();
    ASSERT_TRUE(timer.armed());
    player.power = 60;
    call();
    EXPECT_FALSE(timer.armed());
    EXPECT_EQ(scheduler->timerCount(), 0u);
    risenSecondsAgo(1000);
    call();
    EXPECT_EQ(sent, 0);
}

} // namespace
} // namespace ui
