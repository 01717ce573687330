#include <gtest/gtest.h>

#include <cmath>

#include "host/engine/animate.h"
#include "host/engine/animation.h"
#include "host/engine/director.h"
#include "host/engine/sprite.h"

using namespace host;

namespace {

struct FrameAnimation : ::testing::Test {
    TextureCache textures;
    Director director;
    ScenePtr scene = Scene::create();
    std::vector<SpriteFramePtr> frames;
    SpriteFramePtr original;
    SpritePtr sprite;

    void SetUp() override
    {
        director.runWithScene(scene);
        director.mainLoop(1.0 / 60, nullptr);
        auto tex = textures.addImage("anim.png", Size{64, 16});
        for (int i = 0; i < 3; ++i) {
            frames.push_back(SpriteFrame::create(tex, Rect{16.0 * i, 0, 16, 16}));
        }
        original = SpriteFrame::create(tex, Rect{48, 0, 16, 16});
        sprite = Sprite::createWithSpriteFrame(original);
        scene->addChild(sprite);
    }
    // Index of the frame shown, -1 for the original.
    int shown() const
    {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (sprite->isFrameDisplayed(frames[i])) {
                return static_cast<int>(i);
            }
        }
        return sprite->isFrameDisplayed(original) ? -1 : -2;
    }
    std::vector<int> run(int steps)
    {
        std::vector<int> seen;
        for (int i = 0; i < steps; ++i) {
            director.mainLoop(1.0 / 60, nullptr);
            seen.push_back(shown());
        }
        return seen;
    }
};

} // namespace

TEST_F(FrameAnimation, EachFrameShowsForItsDelay)
{
    auto animation = Animation::create(frames, 0.1);
    EXPECT_DOUBLE_EQ(animation->getDuration(), 0.3);
    sprite->runAction(Animate::create(animation));
    const auto seen = run(20);
    // Step k happens k/60 s after the start.
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(seen[k], std::min(2, k / 6)) << "step " << k;
    }
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u); // done after 0.3 s
    EXPECT_EQ(shown(), 2);                           // no restore: the last frame stays
}

TEST_F(FrameAnimation, LoopsAndRestoresTheOriginalFrame)
{
    auto animation = Animation::create(frames, 0.1, 2);
    animation->setRestoreOriginalFrame(true);
    auto animate = Animate::create(animation);
    EXPECT_DOUBLE_EQ(animate->duration(), 0.6);
    sprite->runAction(animate);
    const auto seen = run(40);
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[17], 2);
    EXPECT_EQ(seen[18], 0); // second loop
    EXPECT_EQ(seen[30], 2);
    EXPECT_EQ(seen[36], -1); // finished: back to the original
    EXPECT_EQ(shown(), -1);
}

TEST_F(FrameAnimation, StoppingEarlyRestoresAndUnevenDelaysSplitTheLoop)
{
    auto animation = Animation::create();
    animation->addSpriteFrame(frames[0], 1);
    animation->addSpriteFrame(frames[1], 3); // three times as long
    animation->setDelayPerUnit(0.05);
    animation->setRestoreOriginalFrame(true);
    EXPECT_DOUBLE_EQ(animation->getDuration(), 0.2);
    Action* a = sprite->runAction(Animate::create(animation));
    auto seen = run(4);
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[3], 1); // from 0.05 s on
    sprite->stopAction(a);
    EXPECT_EQ(shown(), -1);

    // On a node that is not a sprite it does nothing.
    auto plain = Node::create();
    scene->addChild(plain);
    plain->runAction(Animate::create(animation));
    run(20);
    EXPECT_EQ(plain->numberOfRunningActions(), 0u);
}

TEST(SpritesAnimationCache, ByNameLaterReplacesEarlier)
{
    AnimationCache cache;
    auto a = Animation::create();
    auto b = Animation::create();
    cache.addAnimation(a, "walk");
    EXPECT_EQ(cache.animationByName("walk"), a);
    cache.addAnimation(b, "walk");
    EXPECT_EQ(cache.animationByName("walk"), b);
    EXPECT_EQ(cache.animationByName("run"), nullptr);
    cache.removeAnimationByName("walk");
    EXPECT_EQ(cache.animationCount(), 0u);
}

// A sprite that goes away with its animation still running (removed without cleanup) is not
// touched by the animation's stop: the frames it held are let go, no more and no less.
TEST_F(FrameAnimation, DyingSpriteIsNotGivenItsOriginalFrameBack)
{
    auto animation = Animation::create(frames, 0.1);
    animation->setRestoreOriginalFrame(true);
    const long originalHolds = original.use_count();
    const long frameHolds = frames[1].use_count();
    sprite->runAction(Animate::create(animation));
    run(8); // showing frame 1
    ASSERT_EQ(shown(), 1);
    sprite->removeFromParent(false);
    sprite.reset();
    EXPECT_EQ(director.actionManager().actionCount(), 0u);
    animation.reset();
    EXPECT_EQ(original.use_count(), originalHolds - 1); // the sprite's own hold went with it
    EXPECT_EQ(frames[1].use_count(), frameHolds - 1);   // the animation's hold went with it
}
