/*
 * Runs createMonster on real mission rows and checks which enemy slots it fills, with which cards
 * and where. The wave comes from maxCombatTimes minus lastCombatTimes, so the tests choose a wave
 * by setting these two before the call. Guards are placed by the battle's shared draws, which a
 * seeded generator makes repeatable. Further tests cover the scripted tutorial waves, the static
 * walls and the layout names in the mission tables.
 */
#include <cmath>
#include <set>

#include "battle_fixture.h"

namespace combat::test {
namespace {

class WavesTest : public BattleFixture {
protected:
    // Slots from 11 up belong to enemies; lower ones hold the player's cards and are left out.
    std::set<int> enemySlots()
    {
        std::set<int> slots;
        for (const auto& [slot, unit] : rec().army) {
            if (slot >= 11) {
                slots.insert(slot);
            }
        }
        return slots;
    }
    void nextWave()
    {
        // lastCombatTimes counts down, so taking one off leads to the next wave. createMonster
        // replaces the enemies of the wave before.
        rec().lastCombatTimes -= 1;
        proc().createMonster();
    }
};

TEST_F(WavesTest, EachWaveReadsItsLettersColumns)
{
    startBattle(200104); // three waves: A, B, C
    proc().createMonster();
    EXPECT_EQ(enemySlots(), (std::set<int>{11, 13}));
    EXPECT_EQ(rec().army.at(11).pos, (Point{80, 380}));
    nextWave(); // positions 2, 4 and 9
    // A wave position n stands in slot 10 + n, so 2, 4 and 9 become 12, 14 and 19.
    EXPECT_EQ(enemySlots(), (std::set<int>{12, 14, 19}));
    EXPECT_EQ(rec().army.at(19).cardId, 5100201);
    EXPECT_EQ(rec().army.at(19).pos, (Point{240, 230}));
}

TEST_F(WavesTest, AWaveBeyondTheSixthReadsTheFirstAgain)
{
    startBattle(200104);
    rec().maxCombatTimes = 8;
    // Wrapping by six would turn 7 into 1, wave B with slots 12, 14 and 19. The expected slots are
    // those of wave A: an index past the sixth falls back to the first wave.
    rec().lastCombatTimes = 1; // wave index 7
    proc().createMonster();
    EXPECT_EQ(enemySlots(), (std::set<int>{11, 13}));
}

TEST_F(WavesTest, EveryGuardGetsItsOwnSlotFiftyFromItsParent)
{
    host::native::LcgGenerator lcg(42);
    // Captures the generator by reference, so assigning a new one to `lcg` further down rewinds
    // the draws without setting the hook again.
    shared = [&](bool whole, double low, double high) { return lcg.draw(whole, low, high); };
    startBattle(200104);
    rec().lastCombatTimes = 1; // wave C: the skeleton king, guarded by two skeletons
    proc().createMonster();
    EXPECT_EQ(enemySlots(), (std::set<int>{15, 21, 22}));
    const CombatUnit& king = rec().army.at(15);
    ASSERT_TRUE(king.defMonData);
    EXPECT_EQ(king.defMonData->first, 5100601);
    EXPECT_EQ(king.defMonData->second, 2);
    EXPECT_EQ(king.defMon, (std::vector<int>{22, 21}));
    for (int slot : king.defMon) {
        const CombatUnit& guard = rec().army.at(slot);
        EXPECT_EQ(guard.cardId, 5100601);
        const double dx = guard.pos.x - king.pos.x;
        const double dy = guard.pos.y - king.pos.y;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 50, 1e-9);
        const double degrees = std::atan2(dy, dx) * 180 / 3.141592653589793;
        // The guard stands in one of eight directions. std::remainder measures to the nearest
        // multiple of 45, so an angle a hair below one still gives about 0, where fmod would give
        // almost 45.
        EXPECT_NEAR(std::remainder(degrees, 45.0), 0, 1e-9);
    }
    // The same seed places them the same way on every phone.
    const Point first = rec().army.at(22).pos;
    lcg = host::native::LcgGenerator(42);
    proc().createMonster();
    EXPECT_EQ(rec().army.at(22).pos, first);
}

TEST_F(WavesTest, GuardsTakeTheHighestFreeSlotsOfTheWave)
{
    startBattle(200104);
    rec().lastCombatTimes = 1;
    globals.counts.enemyCombatCards = 6; // slots 11..16; the king stands in 15
    proc().createMonster();
    // Free slots are taken from the top down: 16 first, then 15 is skipped because the king holds
    // it, then 14.
    EXPECT_EQ(rec().army.at(15).defMon, (std::vector<int>{16, 14}));
}

TEST_F(WavesTest, TheFirstTutorialBattleFollowsItsScript)
{
    startBattle(200101);
    rec().isFirstYinDao = 1;
    rec().maxCombatTimes = 3;
    // 3 - 3 = 0 selects the first scripted wave; the two nextWave calls lead to indexes 1 and 2.
    rec().lastCombatTimes = 3;
    proc().createMonster();
    EXPECT_EQ(enemySlots(), (std::set<int>{12}));
    EXPECT_EQ(rec().army.at(12).cardId, 5000002);
    EXPECT_EQ(rec().army.at(12).nType, 5);
    EXPECT_EQ(rec().army.at(12).weakPointNum, 1);
    nextWave();
    EXPECT_EQ(rec().army.at(12).cardId, 5000006);
    EXPECT_EQ(rec().wall, (std::map<int, long long>{{33, 5000004}, {34, 5000005}, {35, 5000005}}));
    nextWave();
    EXPECT_EQ(enemySlots(), (std::set<int>{11, 12, 13, 14}));
    EXPECT_EQ(rec().army.at(13).pos, (Point{160, 240}));
    EXPECT_EQ(rec().army.at(14).nKind, 0);
}

TEST_F(WavesTest, TutorialWallsStandAsStaticShapes)
{
    startBattle(200101);
    rec().wall = {{33, 5000004}};
    CombatInit init(proc());
    auto wall = init.addWall(33, *rec().gameLayer, *rec().tempPhySpace, 60, 250);
    ASSERT_TRUE(wall.ok()) << wall.error();
    EXPECT_TRUE(rec().tempPhySpace->inSpace(wall->shape));
    // The wall's slot serves both as collision type and as node tag, so a hit shape can be matched
    // to its node.
    EXPECT_EQ(*rec().tempPhySpace->collisionType(wall->shape), 33);
    EXPECT_EQ(rec().gameLayer->getChildByTag(33)->getPosition(), (host::Vec2{60, 250}));
    // Slot 34 has no entry in rec().wall, so addWall returns an error instead of a wall.
    EXPECT_FALSE(init.addWall(34, *rec().gameLayer, *rec().tempPhySpace, 60, 250).ok());
}

TEST_F(WavesTest, EveryMissionMapIsABattleLayout)
{
    for (const char* table : {"Mission", "Mission_activity", "Mission_essence", "Mission_group"}) {
        for (const data::Record& row : repo().table(table)->records()) {
            const std::string pic = row.textOr("pic", "");
            // rfind from position 0 is a prefix test. A row without `pic` reads as an empty string
            // and fails here, with the row named in the message.
            EXPECT_EQ(pic.rfind("UI_ZD02.", 0), 0u) << row.describe();
            EXPECT_TRUE(layouts->exists(pic)) << row.describe();
        }
    }
}

} // namespace
} // namespace combat::test
