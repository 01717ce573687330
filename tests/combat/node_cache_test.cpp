/*
 * Builds battle layouts and effects by name and checks both the cache they are built from and the
 * resources behind them. The fixture sets up a second combat context whose layout reader looks in
 * a temporary directory, so a layout file can be deleted between two builds. That context works on
 * the same globals as the ordinary one, which is why the tests can inspect and clear
 * globals.nodeDataTable directly. The remaining tests use the ordinary context to load the layouts
 * and particle files by name and to play effects until they detach themselves.
 */
#include <filesystem>

#include "battle_fixture.h"
#include "host/engine/layout_animation.h"
#include "host/engine/particle_system.h"
#include "support/temp_dir.h"

namespace combat::test {
namespace {

class NodeCacheTest : public BattleFixture {
protected:
    // The base set-up goes first, because the reader and the context below are built from its
    // engine, binder, random source and ctx.
    void SetUp() override
    {
        BattleFixture::SetUp();
        // A copy is used so that a test can delete the file and leave the resource directory as it
        // was.
        std::filesystem::copy_file(data::testing::resDir() / "layouts" / "Effect_017.json",
                                   dir.path() / "Effect_017.json");
        scratch = std::make_unique<host::LayoutReader>(dir.path(), engine.get());
        host::registerStandardLayoutTypes(*scratch, *engine);
        scratchCtx = std::make_unique<CombatContext>(
            CombatContext{repo(), director, *engine, *scratch, *binder, *random, globals});
        // The echo hook is carried over so that lines logged through scratchCtx are also found by
        // echoedLine.
        scratchCtx->hooks.echo = ctx->hooks.echo;
    }
    // Members are destroyed in reverse order: the context goes before the reader it was built
    // with, and the reader before its directory.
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
    // The cache holds the parsed data, not a node: each call returns a new node that can have its
    // own parent.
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
    // The count of 1 also shows that the refused second call and the unknown name left no entry
    // behind.
    EXPECT_EQ(clearNodeDataTable(globals), 1u);
    EXPECT_EQ(clearNodeDataTable(globals), 0u);
    EXPECT_TRUE(globals.nodeDataTable->empty());
    // With no table at all the call returns false, even for a layout that exists.
    globals.nodeDataTable.reset();
    EXPECT_FALSE(cacheCCBData(*scratchCtx, "Effect_017"));
}

TEST_F(NodeCacheTest, ANodeCanRemoveItselfWhenItsTimelineEnds)
{
    startBattle(200101);
    auto banner = getCCBINode(*ctx, std::string("Effect_017"), true, true);
    ASSERT_TRUE(banner);
    rec().gameLayer->addChild(banner);
    // The local pointer keeps the banner alive after it has left the layer, so its parent can
    // still be asked for. The frame limit turns a banner that never leaves into a failure, not a
    // hang.
    for (int i = 0; i < 60 && banner->getParent() != nullptr; ++i) {
        frame();
    }
    EXPECT_EQ(banner->getParent(), nullptr);
}

TEST_F(NodeCacheTest, EveryBattleLayoutIsThere)
{
    // A missing layout does not stop the loop, so one run names all that are absent.
    for (const char* name : {"UI_ZD01",     "UI_ZD01.1",    "UI_ZD01.2",         "UI_ZD01.3",  "UI_ZD01.4",
                             "UI_ZD01.5",   "UI_ZD02.1",    "UI_ZD02.9",         "Effect_025", "Effect_026",
                             "Effect_029",  "Effect_017",   "Effect_boss_telsa", "Roundrush",  "Bufferdescription",
                             "Warning_001", "Missionboard", "EffectA_01",        "EffectB_01", "EffectB_03",
                             "Hit01",       "Hit04",        "Shout01",           "Shout04",    "UIZD01_autocombat"}) {
        EXPECT_TRUE(getCCBINode(*ctx, std::string(name), true, false)) << name;
    }
}

// The boss's entrance and escape, the pick-up flash and the last boss's blasts: each is there,
// plays on the field and leaves it when its timeline ends.
TEST_F(NodeCacheTest, TheBossAndPickUpEffectsPlayAndLeave)
{
    startBattle(200101);
    for (const char* name : {"BossApear1", "BossApear2", "BossEscape", "Effect_033", "Effect_009_2"}) {
        auto effect = getCCBINode(*ctx, std::string(name), true, true);
        ASSERT_TRUE(effect) << name;
        rec().gameLayer->addChild(effect, 11);
        // 180 frames are the 3 seconds of the message, at 60 frames a second.
        for (int i = 0; i < 180 && effect->getParent() != nullptr; ++i) {
            frame();
        }
        EXPECT_EQ(effect->getParent(), nullptr) << name << " is still on the field after 3 s";
    }
}

// The ultimate's trails: a glow and sparks for every element.
TEST_F(NodeCacheTest, EveryElementHasItsUltimateTrails)
{
    // Five elements with two parts each make ten files; element 3, part 2 is
    // particles/Partail03_2.plist.
    for (int element = 1; element <= 5; ++element) {
        for (int part = 1; part <= 2; ++part) {
            const std::string file =
                "particles/Partail0" + std::to_string(element) + "_" + std::to_string(part) + ".plist";
            auto trail = host::ParticleSystem::create(engine->textures, file);
            EXPECT_TRUE(trail->loadStatus().ok()) << file << ": " << trail->loadStatus().error();
        }
    }
}

} // namespace
} // namespace combat::test
