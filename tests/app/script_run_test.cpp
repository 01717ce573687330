// The `--script` file reader.

#include "app/script_run.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptFile, StepsCommentsAndBlankLines)
{
    auto steps = gamescript::parseScript("# start\naccount tester 1\n\ntap  TTmenu_002 # the start\nwait 2.5\n"
                                         "tap-text 一区 晨曦 \nshow\nbattle 200102 600");
    ASSERT_TRUE(steps) << steps.error();
    ASSERT_EQ(steps->size(), 6u);
    EXPECT_EQ(steps.value()[0].kind, gamescript::Step::Kind::Account);
    EXPECT_EQ(steps.value()[0].second, "1");
    EXPECT_EQ(steps.value()[1].first, "TTmenu_002");
    EXPECT_DOUBLE_EQ(steps.value()[2].seconds, 2.5);
    EXPECT_EQ(steps.value()[3].first, "一区 晨曦");
    EXPECT_EQ(steps.value()[4].line, 7);
    EXPECT_EQ(steps.value()[5].kind, gamescript::Step::Kind::Battle);
    EXPECT_EQ(steps.value()[5].first, "200102");
    EXPECT_DOUBLE_EQ(steps.value()[5].seconds, 600);
}

TEST(ScriptFile, BadLinesAreNamed)
{
    for (const char* bad : {"wait", "wait -1", "wait 1e9", "wait nan", "tap", "account x", "jump 3", "show me",
                            "battle 200102", "battle x 5", "battle 0 5", "battle 200102 0", "battle 200102 3601"}) {
        auto steps = gamescript::parseScript(std::string("show\n") + bad);
        ASSERT_FALSE(steps) << bad;
        EXPECT_NE(steps.error().find("script line 2"), std::string::npos) << steps.error();
    }
}

} // namespace
