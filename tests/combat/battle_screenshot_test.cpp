// The battle field of a sample mission drawn offscreen with the generated pictures: the map and its
// walls, the line-up's balls, the wave's enemies with their bars, the team's HP bar and the card
// buttons, checked as app/screenshot_test_support.h says.

#include <gtest/gtest.h>

#include <string>

#include "app/screenshot_test_support.h"
#include "arena_battle_run.h"
#include "battle_fixture.h"
#include "battle_run_test_support.h"
#include "combat/net_cbt_procedure.h"
#include "combat/seeded_random.h"
#include "data/card_images.h"
#include "data/view_trace.h"
#include "host/engine/picture_set.h"

namespace combat::test {
namespace {

class BattleScreenshot : public BattleFixture {
protected:
    void SetUp() override
    {
        sdl_test::useStandInDrivers();
        BattleFixture::SetUp();
        auto set = host::readPictureSet(BALL_PICTURES_DIR);
        ASSERT_TRUE(set.ok()) << set.error() << " (the build draws it with tools/picgen)";
        host::usePictureSet(engine->textures, set.value());
        // Card pictures by name, as the game finds them: data-named art falls back to its kind's
        // generic picture.
        ctx->hooks.getCardSpriteFrame = [this](const std::string& name, const std::string& kind) {
            return data::getCardSpriteFrame(engine->textures, name, kind, data::ViewTrace{});
        };
        director.setFrameSize({640, 960});
        director.setDesignResolutionSize({640, 960}, host::ResolutionPolicy::ExactFit);
    }
};

// A campaign wave of two enemies, and an elite mission's boss with its panel and weak point.
TEST_F(BattleScreenshot, TheFieldsOfSampleMissionsReadAsBattles)
{
    struct Field {
        const char* name;
        long long mission;
        int family;
        bool boss;
    };
    for (const Field& f : {Field{"battle_field", 200101, 0, false}, Field{"battle_boss", 300201, 2, true}}) {
        SCOPED_TRACE(f.name);
        startBattle(f.mission, f.family);
        // The fixture's scene has no content size, so its scale of 2 works from its origin: the
        // field fills the 640 x 960 frame from there.
        scene->setPosition(0, 0);
        placeLineup(lineup({4004001, 4004101, 4004701, 4004201})); // four cards, four balls of their own
        placeWave();
        proc().addHp(0); // the HP labels
        if (f.boss) {
            rec().topLayer->getChildByTag(1)->setVisible(true); // as the wave intro shows the boss panel
        }
        for (int i = 0; i < 90; ++i) {
            frame(); // the map's intro banner has come and gone
        }
        const auto shot = screenshot_test::saveOffscreen(director, {640, 960}, data::testing::resDir(), f.name);
        screenshot_test::checkScreenshot(f.name, shot, engine->textures);
        globals.releaseGcombat();
    }
}

// An ultimate's cut-in halfway: the field darkened, the ball doubled at the centre, and the banner
// with the skill's name, the card's portrait and its figure at rest in the middle of its timeline.
TEST_F(BattleScreenshot, TheUltimatesCutInShowsItsBannerWithTheCardsPictures)
{
    startBattle(200101, 0);
    scene->setPosition(0, 0);
    placeLineup(lineup({4004001, 4004101, 4004701, 4004201}));
    placeWave();
    proc().addHp(0);
    for (int i = 0; i < 90; ++i) {
        frame();
    }
    proc().nowAvailableTarget = 2;
    proc().juejiSelfPoint[2] = 0;
    rec().unit(2)->juejiThisHit = true;
    rec().unit(2)->AttackAttribute = 1; // a fire card: the fire trails
    rec().unit(2)->activeSkillCode = 1001;
    rec().tempPhySpace->stop();
    proc().manualUltimateLaunch(2, {60, 180}, {60, 120}, {0, 500});
    for (int i = 0; i < 90; ++i) {
        frame(); // 1.5 s of the 3.3
    }
    ASSERT_TRUE(rec().gameLayer->getChildByTag(1023)) << "the cut-in is still on";
    const auto shot = screenshot_test::saveOffscreen(director, {640, 960}, data::testing::resDir(), "battle_cutin");
    screenshot_test::checkScreenshot("battle_cutin", shot, engine->textures);
    globals.releaseGcombat();
}

// The team battle's first wave: four balls of two members, each with its owner's seat number.
class TeamBattleScreenshot : public BattleRunFixture {
protected:
    void SetUp() override
    {
        sdl_test::useStandInDrivers();
        BattleRunFixture::SetUp();
        auto set = host::readPictureSet(BALL_PICTURES_DIR);
        ASSERT_TRUE(set.ok()) << set.error() << " (the build draws it with tools/picgen)";
        host::usePictureSet(engine->textures, set.value());
        ctx->hooks.getCardSpriteFrame = [this](const std::string& name, const std::string& kind) {
            return data::getCardSpriteFrame(engine->textures, name, kind, data::ViewTrace{});
        };
        director.setFrameSize({640, 960});
        director.setDesignResolutionSize({640, 960}, host::ResolutionPolicy::ExactFit);
    }
};

TEST_F(TeamBattleScreenshot, TheFirstWaveWithTheSeatLabelsAndTheAimArrow)
{
    ctx->mission = MissionChoice{3, 500001};
    army.ranks[0] = lineup({4004001, 4004101, 4004201, 4004301});
    for (std::size_t i = 0; i < 4; ++i) {
        army.ranks[0][i].position = static_cast<int>(i % 2) + 1;
        army.memPos[i] = static_cast<int>(i / 2) + 1;
        army.status[i] = 1;
    }
    ctx->army = &army;
    ctx->lineupChoice = &choice;
    ctx->preparation = &preparation;
    ctx->player.isautoFight = false;
    SharedDraw shared = GetRandomLCG(4242);
    TeamBattleStart start;
    start.myPos1 = 2;
    start.myPos2 = 3;
    start.myIDPos = 1;
    start.netCRD = &shared;
    ASSERT_TRUE(netCbtBegin(*ctx, makeCombatScene(), start).ok());
    scene->setPosition(0, 0);
    ASSERT_TRUE(runUntil([this] { return inState(1); }));
    for (int i = 0; i < 60; ++i) {
        frame();
    }
    // This member's ball has the turn ("my turn" in the bottom bar); its drag shows the arrow.
    NetCbtProcedure& p = *runningNetCbt(globals);
    CombatRecord& rec = *globals.gCombat;
    const auto at = rec.tempPhySpace->position(rec.unit(2)->body).value();
    ASSERT_TRUE(p.touchBegan({at.x, at.y}));
    p.touchMoved({at.x - 25, at.y - 60});
    frame();
    const auto shot = screenshot_test::saveOffscreen(director, {640, 960}, data::testing::resDir(), "team_battle");
    screenshot_test::checkScreenshot("team_battle", shot, engine->textures);
    globals.releaseGcombat();
}

// An arena battle with the generated pictures and the card faces, drawn at the 640 x 960 design.
void beginDrawnArena(ArenaBattleRun& run)
{
    auto set = host::readPictureSet(BALL_PICTURES_DIR);
    ASSERT_TRUE(set.ok()) << set.error() << " (the build draws it with tools/picgen)";
    host::usePictureSet(run.engine().textures, set.value());
    run.context().hooks.getCardSpriteFrame = [&run](const std::string& name, const std::string& kind) {
        return data::getCardSpriteFrame(run.engine().textures, name, kind, data::ViewTrace{});
    };
    run.director().setFrameSize({640, 960});
    run.director().setDesignResolutionSize({640, 960}, host::ResolutionPolicy::ExactFit);
    ASSERT_TRUE(run.begin());
    run.scene().setPosition(0, 0);
}

// The arena battle's field once the opening is over: both line-ups on their starting places, the
// opponent's HP bars and counters, the versus strip with names, powers and the time, the card
// buttons with their HP bars.
TEST(ArenaBattleScreenshot, TheArenaFieldReadsAsABattle)
{
    sdl_test::useStandInDrivers();
    ArenaBattleRun run(7);
    run.context().player.isautoFight = false; // the field waits for the player's drag
    beginDrawnArena(run);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    for (int i = 0; i < 400 && run.record().combatState != 1; ++i) {
        run.frame(1.0 / 60);
    }
    ASSERT_EQ(run.record().combatState, 1) << "the opening ends on the player's turn";
    for (int i = 0; i < 60; ++i) {
        run.frame(1.0 / 60);
    }
    const auto shot =
        screenshot_test::saveOffscreen(run.director(), {640, 960}, data::testing::resDir(), "battle_arena");
    screenshot_test::checkScreenshot("battle_arena", shot, run.engine().textures);
}

// Four automatic shots on, the balls of both sides mixed over the field: the opponent's still wear
// their rings.
TEST(ArenaBattleScreenshot, TheOpponentsBallsStandOutOnceTheBallsMix)
{
    sdl_test::useStandInDrivers();
    ArenaBattleRun run(7);
    beginDrawnArena(run);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    auto shots = [&run] {
        const auto& log = run.procedure().commandLog();
        return std::count_if(log.begin(), log.end(),
                             [](const BattleCommand& c) { return c.kind == BattleCommand::Kind::Shoot; });
    };
    for (int i = 0; i < 60 * 120 && !(shots() >= 4 && run.record().combatState == 1); ++i) {
        run.frame(1.0 / 60);
    }
    ASSERT_EQ(run.record().combatState, 1) << "the player's turn after four shots";
    for (int i = 0; i < 20; ++i) { // before the automatic shot
        run.frame(1.0 / 60);
    }
    const auto shot =
        screenshot_test::saveOffscreen(run.director(), {640, 960}, data::testing::resDir(), "battle_arena_mixed");
    screenshot_test::checkScreenshot("battle_arena_mixed", shot, run.engine().textures);
}

} // namespace
} // namespace combat::test
