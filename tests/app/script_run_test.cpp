// The `--script` file reader.

#include "app/script_run.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptFile, StepsCommentsAndBlankLines)
{
    auto steps = gamescript::parseScript("# start\naccount tester 1\n\ntap  TTmenu_002 # the start\nwait 2.5\n"
                                         "tap-text 一区 晨曦 \nshow");
    ASSERT_TRUE(steps) << steps.error();
    ASSERT_EQ(steps->size(), 5u);
    EXPECT_EQ(steps.value()[0].kind, gamescript::Step::Kind::Account);
    EXPECT_EQ(steps.value()[0].second, "1");
    EXPECT_EQ(steps.value()[1].first, "TTmenu_002");
    EXPECT_DOUBLE_EQ(steps.value()[2].seconds, 2.5);
    EXPECT_EQ(steps.value()[3].first, "一区 晨曦");
    EXPECT_EQ(steps.value()[4].line, 7);
}

TEST(ScriptFile, BadLinesAreNamed)
{
    for (const char* bad : {"wait", "wait -1", "wait 1e9", "wait nan", "tap", "account x", "jump 3", "show me"}) {
        auto steps = gamescript::parseScript(std::string("show\n") + bad);
        ASSERT_FALSE(steps) << bad;
        EXPECT_NE(steps.error().find("script line 2"), std::string::npos) << steps.error();
    }
}

} // namespace
