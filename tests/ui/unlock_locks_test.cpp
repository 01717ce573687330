/*
 * Builds bare node trees holding pictures at fixed tag paths, runs the lock functions over them
 * and checks which pictures gain a padlock. The fixture's table gives the level each gate opens
 * at, and the player's level decides which are closed. Pictures start hidden, so a visible one
 * proves the lock code reached it.
 */
#include "ui/unlock_locks.h"

#include <gtest/gtest.h>

#include "host/engine/sprite.h"

namespace ui {
namespace {

using namespace data;

// Adds a sprite of 100 x 80 at the end of a tag path, making the steps on the way.
host::Sprite* pictureAt(host::Node& root, std::initializer_list<int> path)
{
    // The path must not be empty, as its last tag is read at once. Steps already there are reused,
    // so {3, 1, 999, 8} and {3, 1, 999, 9} share one parent. The returned pointer doesn't own the
    // sprite: the root must stay alive.
    host::Node* node = &root;
    const int last = *(path.end() - 1);
    for (auto it = path.begin(); it + 1 != path.end(); ++it) {
        if (!node->getChildByTag(*it)) {
            node->addChild(host::Node::create(), 0, *it);
        }
        node = node->getChildByTag(*it).get();
    }
    auto sprite = host::Sprite::create();
    sprite->setContentSize({100, 80});
    sprite->setVisible(false);
    node->addChild(sprite, 0, last);
    return sprite.get();
}

struct Padlocks : ::testing::Test {
    Padlocks()
    {
        for (auto [gate, level] : {std::pair{1.0, 8.0}, {6.0, 14.0}, {20.0, 15.0}, {21.0, 16.0}, {3.0, 6.0}}) {
            repository.RepositoryInsertData("Openlv", Columns{{"ID", gate}, {"openlv", level}});
        }
        // Exactly the level of gate 6, so reaching the level is enough to open it, while 15 and 16
        // stay closed.
        player.level = 14;
    }
    GateContext context() { return GateContext{&repository, nullptr, &player, {}}; }

    Repository repository;
    PlayerInfo player;
    host::EngineServices engine;
};

TEST_F(Padlocks, HomeLayerLocksOnlyClosedFeatures)
{
    auto home = host::Node::create();
    auto* activity = pictureAt(*home, {1, 1, 999, 2});
    auto* missions = pictureAt(*home, {3, 1, 999, 8});
    auto* arena = pictureAt(*home, {3, 1, 999, 9}); // no row 18: open
    auto* team = pictureAt(*home, {3, 1, 999, 7});
    auto* secret = pictureAt(*home, {1, 1, 999, 1});

    mainInterfaceAddLock(context(), engine, *home);

    for (auto* open : {activity, missions, arena}) {
        EXPECT_FALSE(open->isVisible());
        EXPECT_FALSE(open->isGrey());
        EXPECT_EQ(open->getChildByTag(kPadlockTag), nullptr);
    }
    for (auto* closed : {team, secret}) {
        EXPECT_TRUE(closed->isVisible());
        EXPECT_TRUE(closed->isGrey());
        auto lock = closed->getChildByTag(kPadlockTag);
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(lock->getZOrder(), kPadlockZOrder);
    }
    EXPECT_EQ(team->getChildByTag(kPadlockTag)->getPosition(), (host::Vec2{70, 50}));
    EXPECT_EQ(secret->getChildByTag(kPadlockTag)->getPosition(), (host::Vec2{70, 55}));
}

TEST_F(Padlocks, OtherLocksFollowTheirGatesAndPaths)
{
    player.level = 5;
    auto node = host::Node::create();
    auto* equipment = pictureAt(*node, {1, 1});
    equipmentAddLock(context(), engine, node.get());
    // A null node must be tolerated.
    equipmentAddLock(context(), engine, nullptr);
    ASSERT_NE(equipment->getChildByTag(kPadlockTag), nullptr);
    EXPECT_EQ(equipment->getChildByTag(kPadlockTag)->getPosition(), (host::Vec2{70, 49}));

    // Gate 3 opens at 6: level 5 was locked, 6 is not. A new tree is needed because the old one
    // already carries a padlock.
    player.level = 6;
    auto again = host::Node::create();
    auto* open = pictureAt(*again, {1, 1});
    equipmentAddLock(context(), engine, again.get());
    EXPECT_EQ(open->getChildByTag(kPadlockTag), nullptr);
}

} // namespace
} // namespace ui
