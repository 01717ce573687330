#include "ui/announcement_ticker.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/engine/label.h"

namespace ui {
namespace {

std::string joined(std::initializer_list<const char*> parts)
{
    std::string out;
    for (const char* p : parts) {
        out += (out.empty() ? "" : kTickerSeparator) + p;
    }
    return out;
}

TEST(TickerText, ListOrderPassLimitsAndWindows)
{
    const std::vector<Announcement> list{
        {"过期", 0, 1000, 2000},   // window over
        {"三次", 3, 0, 0},         // three passes
        {"窗口", 0, 10000, 20000}, // window 10 s to 20 s
        {"一次", 1, 0, 0},         {"无", -1, 0, 0},
    };
    EXPECT_EQ(tickerText(list, 0, 10), joined({"三次", "窗口", "一次"})); // no separator before the first
    EXPECT_EQ(tickerText(list, 1, 19.5), joined({"三次", "窗口"}));
    EXPECT_EQ(tickerText(list, 2, 20), joined({"三次"})); // the end is outside
    EXPECT_EQ(tickerText(list, 3, 9.9), "");
}

TEST(ReadAnnouncements, NumbersAsTextAndFaults)
{
    auto list = readAnnouncements(
        nlohmann::json::parse(R"([{"content": "a", "num": "2", "startTime": 5, "endTime": "6"}, {"content": "b"}])"));
    ASSERT_TRUE(list.ok()) << list.error();
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(list.value()[0].num, 2);
    EXPECT_EQ(list.value()[0].endTime, 6);
    EXPECT_EQ(list.value()[1].num, 0);
    for (const char* bad : {R"({"content": "a"})", R"([{"num": 1}])", R"([{"content": "a", "num": "x"}])",
                            R"([{"content": ["a"]}])", R"([7])"}) {
        EXPECT_FALSE(readAnnouncements(nlohmann::json::parse(bad)).ok()) << bad;
    }
}

// A top bar with the ticker panel, a scheduler advanced by hand and a clock a case sets.
struct Ticker : ::testing::Test {
    Ticker()
    {
        auto panel = host::Node::create();
        panel->setVisible(false);
        background = host::Node::create();
        background->setVisible(false);
        label = host::LabelTTF::create("", "", 12);
        panel->addChild(background, 0, kTickerBackgroundTag);
        panel->addChild(label, 0, kTickerLabelTag);
        bar->addChild(panel, 0, kTickerPanelTag);
    }
    host::Node& panel() { return *bar->getChildByTag(kTickerPanelTag); }
    AnnouncementTicker::Hooks hooks()
    {
        return {[this] { return shown; }, [this] { return now; }};
    }
    // Ticks until the pass count changes or the timer stops; the number of ticks.
    int runOnePass()
    {
        const long long before = ticker.passes();
        int ticks = 0;
        while (ticker.timer() && ticker.passes() == before && ticks < 100000) {
            scheduler->update(kTickerInterval);
            ++ticks;
        }
        return ticks;
    }

    std::shared_ptr<host::Scheduler> scheduler = std::make_shared<host::Scheduler>();
    host::NodePtr bar = host::Node::create();
    host::NodePtr background;
    std::shared_ptr<host::LabelTTF> label;
    bool shown = true;
    double now = 100;
    AnnouncementTicker ticker;
};

TEST_F(Ticker, RunsPassLimitedEntriesForTheirPassesThenHides)
{
    ticker.start(scheduler, bar, {{"甲", 3, 0, 0}, {"乙", 1, 0, 0}}, hooks());
    ASSERT_TRUE(ticker.timer());
    EXPECT_TRUE(panel().isVisible());
    EXPECT_TRUE(background->isVisible());
    EXPECT_EQ(label->getString(), joined({"甲", "乙"}));
    EXPECT_EQ(label->getPositionX(), kTickerEntryX);

    // One pass: from x = 320 until x plus half the width is 0 or less, 3 points a tick.
    const double half = label->getContentSize().width / 2;
    const int ticks = runOnePass();
    EXPECT_EQ(ticks, static_cast<int>(std::ceil((kTickerEntryX + half) / kTickerStep)));
    EXPECT_EQ(ticker.passes(), 1);
    EXPECT_EQ(label->getString(), "甲");
    EXPECT_EQ(label->getPositionX(), kTickerEntryX);

    runOnePass();
    EXPECT_EQ(label->getString(), "甲");
    runOnePass(); // the third pass ends: nothing left
    EXPECT_EQ(ticker.passes(), 3);
    EXPECT_FALSE(ticker.timer());
    EXPECT_FALSE(panel().isVisible());
}

TEST_F(Ticker, WindowEntriesChangeOnlyWhenAPassCompletes)
{
    now = 5;
    ticker.start(scheduler, bar, {{"常驻", 0, 0, 1e12}, {"限时", 0, 10000, 20000}}, hooks());
    EXPECT_EQ(label->getString(), "常驻");
    now = 10; // inside the window, but shown only from the next rebuild
    scheduler->update(kTickerInterval);
    EXPECT_EQ(label->getString(), "常驻");
    runOnePass();
    EXPECT_EQ(label->getString(), joined({"常驻", "限时"}));
    now = 20;
    runOnePass();
    EXPECT_EQ(label->getString(), "常驻");
}

TEST_F(Ticker, NothingToShowHidesAtOnce)
{
    panel().setVisible(true);
    ticker.start(scheduler, bar, {{"旧", 0, 0, 1000}, {"零", 0, 0, 0}}, hooks());
    EXPECT_FALSE(ticker.timer());
    EXPECT_FALSE(panel().isVisible());
}

TEST_F(Ticker, StopsWhenTheScreenLosesTheBarAndRestartsFromThePassesSoFar)
{
    ticker.start(scheduler, bar, {{"甲", 2, 0, 0}, {"乙", 1, 0, 0}}, hooks());
    runOnePass();
    shown = false;
    scheduler->update(kTickerInterval);
    EXPECT_FALSE(ticker.timer());
    EXPECT_TRUE(panel().isVisible()); // left as it was

    ticker.start(scheduler, bar, {{"甲", 2, 0, 0}, {"乙", 1, 0, 0}}, hooks());
    EXPECT_FALSE(ticker.timer()); // still no bar on the running screen
    shown = true;
    ticker.start(scheduler, bar, {{"甲", 2, 0, 0}, {"乙", 1, 0, 0}}, hooks());
    EXPECT_EQ(label->getString(), "甲"); // one pass done in this run already
    EXPECT_EQ(scheduler->timerCount(), 1u);
    ticker.start(scheduler, bar, {{"甲", 2, 0, 0}}, hooks());
    EXPECT_EQ(scheduler->timerCount(), 1u); // a restart replaces the running timer
}

} // namespace
} // namespace ui
