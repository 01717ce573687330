/*
 * Checks particle definitions read from JSON and the particle systems that run them. A definition
 * is parsed or filled in by hand, given to a system with an optional texture, and stepped either
 * by the Director's frames or by direct calls to update. The tests then read the live particles or
 * the draw calls of a visit. Timing is worked out from rate, life and duration, so a change to the
 * shared definition or to the frame length shifts the expected counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/engine/director.h"
#include "host/engine/particle_system.h"
#include "sprites_test_support.h"

using namespace host;
using sprites_test::DrawCall;
using sprites_test::RecordingRenderer;
using sprites_test::ScratchDir;

namespace {

// At 20 particles per second living 0.5 s about ten are alive at once, far below the limit of 100,
// so the limit never shapes the counts. No variance is set: tests that need spread add it to their
// own copy.
ParticleDefinition fountain()
{
    ParticleDefinition d;
    d.totalParticles = 100;
    d.emissionRate = 20;
    d.life = 0.5;
    d.duration = 1.0;
    d.speed = 60;
    d.angle = 90;
    d.startSize = 4;
    return d;
}

// Each test gets a fresh scratch folder, texture cache and running scene. The folder is declared
// before the cache because members are initialised in order and the cache takes its root from the
// folder's path.
struct Effects : ::testing::Test {
    ScratchDir dir;
    TextureCache textures{dir.path()};
    Director director;
    ScenePtr scene = Scene::create();
    void SetUp() override
    {
        director.runWithScene(scene);
        // One frame is run before a test adds anything, so that nodes are added to a scene that is
        // already running.
        frames(1);
    }
    // Steps n sixtieths of a second, so frames(30) is half a second. Tests that look at draw calls
    // ask for drawing separately.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            director.mainLoop(1.0 / 60, nullptr);
        }
    }
};

} // namespace

TEST(SpritesParticleDefinition, ReadsFieldsAndDefaults)
{
    // The text leaves out emissionRate and gravityX to show what fills them in, and holds one
    // unknown field, which must not make the parse fail.
    const auto doc = nlohmann::json::parse(R"({
        "totalParticles": 40, "life": 2, "duration": -1, "speed": 10, "speedVariance": 2,
        "startColor": [255, 128, 0, 255], "endColor": [0, 0, 0, 0], "startSize": 8, "endSize": 2,
        "gravityY": -30, "texture": "spark.png", "blendAdditive": true, "positionType": "grouped",
        "someEditorField": "ignored"})");
    const auto parsed = parseParticleDefinition(doc, "p.json");
    ASSERT_TRUE(parsed.status.ok()) << parsed.status.error();
    const ParticleDefinition& d = parsed.definition;
    EXPECT_EQ(d.totalParticles, 40);
    // 40 / 2 = 20 per second keeps the full number alive in a steady state.
    EXPECT_DOUBLE_EQ(d.emissionRate, 20); // total / life when not given
    EXPECT_EQ(d.duration, -1);
    EXPECT_EQ(d.gravity, Vec2(0, -30));
    // Colour components stay on the 0 to 255 scale of the file and are not brought down to 0 to 1.
    EXPECT_DOUBLE_EQ(d.startColor.g, 128);
    EXPECT_EQ(d.texture, "spark.png");
    EXPECT_TRUE(d.blendAdditive);
    EXPECT_EQ(d.positionType, ParticlePositionType::Grouped);
}

TEST(SpritesParticleDefinition, BadFieldsNameFileAndField)
{
    struct Case {
        const char* text;
        const char* wanted;
    };
    // Each text breaks one rule: whole numbers, a bounded total, -1 as the only negative duration
    // tried that passes, four colour components of at most 255, known position names, and the
    // right JSON type. The first and last entries also pin the file name at the front of the
    // message.
    const Case cases[] = {
        {R"({"life": 1})", "p.json: totalParticles: missing"},
        {R"({"totalParticles": 1.5})", "totalParticles: expected a whole number"},
        {R"({"totalParticles": 1000000})", "totalParticles: out of range"},
        {R"({"totalParticles": 5, "life": "long"})", "life: expected a number"},
        {R"({"totalParticles": 5, "duration": -2})", "duration"},
        {R"({"totalParticles": 5, "startColor": [1, 2, 3]})", "startColor"},
        {R"({"totalParticles": 5, "endColor": [1, 2, 3, 300]})", "endColor"},
        {R"({"totalParticles": 5, "positionType": "sideways"})", "positionType"},
        {R"({"totalParticles": 5, "blendAdditive": "yes"})", "blendAdditive"},
        {R"({"totalParticles": 5, "texture": 3})", "texture"},
        {R"([])", "p.json: expected an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseParticleDefinition(nlohmann::json::parse(c.text), "p.json");
        // A parse that wrongly succeeds ends the test here, since there would be no error text to
        // search.
        ASSERT_FALSE(parsed.status.ok());
        EXPECT_NE(parsed.status.error().find(c.wanted), std::string::npos) << parsed.status.error();
    }
}

TEST_F(Effects, EmitsStopsAfterItsDurationAndRemovesItselfWhenTheLastParticleDies)
{
    auto ps = ParticleSystem::createWithDefinition(fountain(), textures.addImage("spark.png"));
    // Without this flag a finished system stays in its parent with no particles, as the next test
    // shows.
    ps->setAutoRemoveOnFinish(true);
    scene->addChild(ps);
    frames(30); // 0.5 s
    EXPECT_TRUE(ps->isActive());
    const std::size_t halfway = ps->getParticleCount();
    EXPECT_GE(halfway, 8u);
    EXPECT_LE(halfway, 10u); // 20 per second, each living 0.5 s
    // Straight up at 60 units per second, from the emitter.
    for (const auto& p : ps->particles()) {
        EXPECT_NEAR(p.pos.x, 0, 1e-9);
        EXPECT_GE(p.pos.y, 0);
        // 60 units per second for at most 0.5 s is 30 units; the small allowance covers rounding
        // of the summed steps.
        EXPECT_LE(p.pos.y, 30 + 1e-6);
    }
    // With the earlier 30 frames this makes 61 / 60 s, one frame past the duration, so that
    // rounding in the summed steps cannot leave the system active.
    frames(31); // past 1 s
    EXPECT_FALSE(ps->isActive());
    // Particles emitted shortly before the end still have most of their 0.5 s left, so the system
    // must stay in the scene although it emits nothing more.
    EXPECT_GT(ps->getParticleCount(), 0u);
    EXPECT_EQ(ps->getParent(), scene.get());
    frames(31); // the last particles' 0.5 s
    EXPECT_EQ(ps->getParticleCount(), 0u);
    // The test's own pointer keeps the system alive after the scene has let it go, so it can still
    // be asked for its parent.
    EXPECT_EQ(ps->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(Effects, StopAndResetWithoutAutoRemove)
{
    ParticleDefinition d = fountain();
    // -1 means no end, so only stopSystem can end the emission here.
    d.duration = -1;
    auto ps = ParticleSystem::createWithDefinition(d, nullptr);
    scene->addChild(ps);
    frames(20);
    ps->stopSystem();
    const std::size_t atStop = ps->getParticleCount();
    frames(1);
    EXPECT_LE(ps->getParticleCount(), atStop); // no new ones
    // 40 frames are about 0.67 s, longer than the 0.5 s life, so every particle present at the
    // stop has died.
    frames(40);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    EXPECT_EQ(ps->getParent(), scene.get()); // stays without auto-remove
    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    frames(10);
    EXPECT_GT(ps->getParticleCount(), 0u);
    // Off the scene it is not stepped.
    ps->removeFromParent(false);
    const std::size_t off = ps->getParticleCount();
    // Ten frames leave about three particles. A system still being stepped would reach about ten
    // in this second, so an unchanged count shows that it stood still.
    frames(60);
    EXPECT_EQ(ps->getParticleCount(), off);
}

TEST_F(Effects, SameSeedSameParticlesAndAnotherSeedDiffers)
{
    ParticleDefinition d = fountain();
    d.angleVariance = 30;
    d.speedVariance = 20;
    d.lifeVariance = 0.1;
    auto a = ParticleSystem::createWithDefinition(d, nullptr);
    // Neither a nor b is given a seed, so the test also fixes that the default one is the same for
    // every system and not drawn from a clock.
    auto b = ParticleSystem::createWithDefinition(d, nullptr);
    auto c = ParticleSystem::createWithDefinition(d, nullptr);
    c->setSeed(77);
    // Twenty steps are 0.33 s and the shortest life is 0.5 - 0.1 = 0.4 s, so no particle has died
    // yet. The systems need no scene because they are updated directly.
    for (int i = 0; i < 20; ++i) {
        a->update(1.0 / 60);
        b->update(1.0 / 60);
        c->update(1.0 / 60);
    }
    ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
    ASSERT_GT(a->getParticleCount(), 0u);
    bool anyDiffers = false;
    for (std::size_t i = 0; i < a->getParticleCount(); ++i) {
        // Exact equality is meant: the same numbers go through the same arithmetic, so not even
        // rounding may differ.
        EXPECT_EQ(a->particles()[i].pos, b->particles()[i].pos);
        // The count of c is not asserted, so the index is checked against it before its particle
        // is read.
        if (i < c->getParticleCount() && !(c->particles()[i].pos == a->particles()[i].pos)) {
            anyDiffers = true;
        }
    }
    EXPECT_TRUE(anyDiffers);
}

TEST_F(Effects, FreeParticlesStayBehindAMovingEmitterGroupedOnesFollow)
{
    ParticleDefinition d = fountain();
    d.speed = 0;
    d.duration = -1;
    // In a step of 0.01 s this rate would give ten particles, but the limit of one holds, so
    // exactly one is there after the first update.
    d.emissionRate = 1000;
    d.totalParticles = 1;
    auto freeOnes = ParticleSystem::createWithDefinition(d, textures.addImage("missing_spark.png"));
    // The definition is reused with this one change, so the two systems differ in nothing else
    // that could explain their drawn positions.
    d.positionType = ParticlePositionType::Grouped;
    auto grouped = ParticleSystem::createWithDefinition(d, textures.addImage("missing_spark.png"));
    for (auto* ps : {freeOnes.get(), grouped.get()}) {
        ps->setPosition(100, 0);
        // The particle is emitted while the emitter is at x = 100. The emitter then moves to 200,
        // and with speed 0 the particle has no motion of its own.
        ps->update(0.01);
        ASSERT_EQ(ps->getParticleCount(), 1u);
        ps->setPosition(200, 0);
    }
    RecordingRenderer r;
    visitNode(*freeOnes, r, AffineTransform::identity(), 255, Color3B{});
    visitNode(*grouped, r, AffineTransform::identity(), 255, Color3B{});
    // The picture is a placeholder: particles are drawn as filled squares of their size.
    auto fills = r.ofKind(DrawCall::Fill);
    // The free system was visited first, so its square is the first fill.
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_NEAR(fills[0].worldRect().midX(), 100, 1e-9);
    EXPECT_NEAR(fills[1].worldRect().midX(), 200, 1e-9);
    EXPECT_NEAR(fills[0].worldRect().size.width, 4, 1e-9);
}

// Covers the spin fields from parsing through stepping to drawing, and then that spin leaves the
// random sequence alone.
TEST_F(Effects, EachParticleSpinsFromItsStartTurnToItsEndTurnAndIsDrawnTurned)
{
    const auto doc = nlohmann::json::parse(R"({"totalParticles": 1, "life": 1, "startSize": 10,
        "rotationStart": 30, "rotationEnd": 90, "rotationEndVariance": 20})");
    const auto parsed = parseParticleDefinition(doc, "spin.json");
    ASSERT_TRUE(parsed.status.ok()) << parsed.status.error();
    EXPECT_EQ(parsed.definition.rotationStart, 30);
    EXPECT_EQ(parsed.definition.rotationEndVariance, 20);
    const auto bad =
        parseParticleDefinition(nlohmann::json::parse(R"({"totalParticles": 1, "rotationEnd": "x"})"), "spin.json");
    EXPECT_EQ(bad.status.error(), "spin.json: rotationEnd: expected a number");

    ParticleDefinition d = fountain();
    d.totalParticles = 1;
    d.emissionRate = 1000;
    d.life = 1;
    d.speed = 0;
    d.startSize = 10;
    d.rotationStart = 30;
    d.rotationEnd = 90;
    auto spun = ParticleSystem::createWithDefinition(d, textures.addImage("missing_spark.png"));
    spun->setPosition(50, 0);
    spun->update(0.01); // emitted, and stepped by the same update
    ASSERT_EQ(spun->getParticleCount(), 1u);
    // From 30 to 90 degrees over a life of 1 s is 60 degrees per second: 0.01 s adds 0.6, the next
    // 0.4 s adds 24, and 0.09 s more brings it to 60.
    EXPECT_NEAR(spun->particles()[0].rotation, 30.6, 1e-9);
    spun->update(0.4);
    EXPECT_NEAR(spun->particles()[0].rotation, 54.6, 1e-9);
    spun->update(0.09);
    EXPECT_NEAR(spun->particles()[0].rotation, 60, 1e-9);

    RecordingRenderer r;
    visitNode(*spun, r, AffineTransform::identity(), 255, Color3B{});
    auto fills = r.ofKind(DrawCall::Fill);
    ASSERT_EQ(fills.size(), 1u);
    // Turned 60 degrees clockwise about its centre: its local +x runs right and down.
    const Vec2 centre = fills[0].world.apply(fills[0].local.origin + Vec2{5, 5});
    // This point is the middle of the square's right edge, 5 units from its centre, so the
    // difference of the two shows the turn alone.
    const Vec2 right = fills[0].world.apply(fills[0].local.origin + Vec2{10, 5});
    EXPECT_NEAR(centre.x, 50, 1e-9);
    EXPECT_NEAR(centre.y, 0, 1e-9);
    // Clockwise with y up gives (5 * cos 60, -5 * sin 60), about (2.5, -4.33). A turn the other
    // way would have a positive y.
    EXPECT_NEAR(right.x - centre.x, 5 * 0.5, 1e-9);
    EXPECT_NEAR(right.y - centre.y, -5 * std::sqrt(3.0) / 2, 1e-9);

    // No spin variance draws no number: the same seed gives the particles a spinless effect has.
    ParticleDefinition plain = fountain();
    // The angle variance takes a random number for each particle. If the spin took one as well,
    // later particles of the second system would get other angles and the positions below would
    // differ.
    plain.angleVariance = 30;
    ParticleDefinition turning = plain;
    turning.rotationStart = 45;
    turning.rotationEnd = -45;
    auto a = ParticleSystem::createWithDefinition(plain, nullptr);
    auto b = ParticleSystem::createWithDefinition(turning, nullptr);
    for (int i = 0; i < 20; ++i) {
        a->update(1.0 / 60);
        b->update(1.0 / 60);
    }
    ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
    for (std::size_t i = 0; i < a->getParticleCount(); ++i) {
        EXPECT_EQ(a->particles()[i].pos, b->particles()[i].pos);
    }
}

TEST_F(Effects, FromFilesWithTexturesAndMissingDefinitions)
{
    dir.write("particles/Partblm_1.json", R"({"totalParticles": 5, "emissionRate": 50, "life": 1, "duration": 0.5})");
    dir.write("particles/Partblm_1.png", sprites_test::pngHeader(16, 16));
    // The name asked for ends in .plist while the definition on disk is .json. It names no
    // texture, so the picture with the same path and stem is used.
    auto ps = ParticleSystem::create(textures, "particles/Partblm_1.plist");
    ASSERT_TRUE(ps->loadStatus().ok()) << ps->loadStatus().error();
    ASSERT_NE(ps->getTexture(), nullptr);
    EXPECT_EQ(ps->getTexture()->key(), "particles/Partblm_1.png");
    EXPECT_FALSE(ps->getTexture()->isPlaceholder());
    scene->addChild(ps);
    // Ten frames at 50 per second would give about eight particles, but the limit is five; the
    // test only needs one to be drawn.
    frames(10);
    RecordingRenderer r;
    director.drawScene(r);
    auto drawnParticles = r.ofKind(DrawCall::Texture);
    ASSERT_FALSE(drawnParticles.empty());
    EXPECT_EQ(drawnParticles[0].source, Rect(0, 0, 16, 16));

    dir.write("particles/broken.json", R"({"totalParticles": "many"})");
    auto broken = ParticleSystem::create(textures, "particles/broken.plist");
    EXPECT_FALSE(broken->loadStatus().ok());
    // A file that exists but cannot be used is told apart from one that is not there, so a caller
    // can treat the two differently.
    EXPECT_FALSE(broken->loadStatus().isMissing());

    auto missing = ParticleSystem::create(textures, "particles/none.plist");
    EXPECT_TRUE(missing->loadStatus().isMissing());
    missing->setAutoRemoveOnFinish(true);
    scene->addChild(missing);
    frames(2);
    EXPECT_EQ(missing->getParent(), nullptr); // nothing to show: gone at once
    EXPECT_EQ(missing->getParticleCount(), 0u);
}
