#include <filesystem>

#include "battle_fixture.h"
#include "host/engine/layout_animation.h"
#include "support/temp_dir.h"

namespace combat::test {
namespace {

class NodeCacheTest : public BattleFixture {
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        std::filesystem::copy_file(data::testing::resDir() / "layouts" / "Effect_017.json",
                                   dir.path() / "Effect_017.json");
        scratch = std::make_unique<host::LayoutReader>(dir.path(), engine.get());
        host::registerStandardLayoutTypes(*scratch, *engine);
        scratchCtx = std::make_unique<CombatContext>(
            CombatContext{repo(), director, *engine, *scratch, *binder, *random, globals});
        scratchCtx->hooks.echo = ctx->hooks.echo;
    }
    testsupport::TempDir dir;
    std::unique_ptr<host::LayoutReader> scratch;
    std::unique_ptr<CombatContext> scratchCtx;
};

TEST_F(NodeCacheTest, ALayoutIsParsedOnceAndThenBuiltFromMemory)
{
    auto first = getCCBINode(*scratchCtx, std::string("Effect_017"), true, false);
    ASSERT_TRUE(first);
    EXPECT_EQ(globals.nodeDataTable->count("Effect_017"), 1u);
    std::filesystem::remove(dir.path() / "Effect_017.json");
    auto second = getCCBINode(*scratchCtx, std::string("Effect_017"), true, false);
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    // Without the cache it goes to the file, which is gone now.
    EXPECT_FALSE(getCCBINode(*scratchCtx, std::string("Effect_017"), false, false));
    EXPECT_TRUE(echoedLine("Effect_017"));
    EXPECT_FALSE(getCCBINode(*scratchCtx, std::nullopt));
}

TEST_F(NodeCacheTest, CachingANameTwiceOrWithoutACacheGivesNothing)
{
    EXPECT_TRUE(cacheCCBData(*scratchCtx, "Effect_017"));
    EXPECT_FALSE(cacheCCBData(*scratchCtx, "Effect_017"));
    EXPECT_FALSE(cacheCCBData(*scratchCtx, "NoSuchLayout"));
    EXPECT_EQ(clearNodeDataTable(globals), 1u);
    EXPECT_EQ(clearNodeDataTable(globals), 0u);
    EXPECT_TRUE(globals.nodeDataTable->empty());
    globals.nodeDataTable.reset();
    EXPECT_FALSE(cacheCCBData(*scratchCtx, "Effect_017"));
}

TEST_F(NodeCacheTest, ANodeCanRemoveItselfWhenItsTimelineEnds)
{
    startBattle(200101);
    auto banner = getCCBINode(*ctx, std::string("Effect_017"), true, true);
    ASSERT_TRUE(banner);
    rec().gameLayer->addChild(banner);
    for (int i = 0; i < 60 && banner->getParent() != nullptr; ++i) {
        frame();
    }
    EXPECT_EQ(banner->getParent(), nullptr);
}

TEST_F(NodeCacheTest, EveryBattleLayoutIsThere)
{
    for (const char* name : {"UI_ZD01",     "UI_ZD01.1",    "UI_ZD01.2",         "UI_ZD01.3",  "UI_ZD01.4",
                             "UI_ZD01.5",   "UI_ZD02.1",    "UI_ZD02.9",         "Effect_025", "Effect_026",
                             "Effect_029",  "Effect_017",   "Effect_boss_telsa", "Roundrush",  "Bufferdescription",
                             "Warning_001", "Missionboard", "EffectA_01",        "EffectB_01", "EffectB_03",
                             "Hit01",       "Hit04",        "Shout01",           "Shout04"}) {
        EXPECT_TRUE(getCCBINode(*ctx, std::string(name), true, false)) << name;
    }
}

} // namespace
} // namespace combat::test
