/*
 * Opens tutorial boards over a started battle, closes them through their button and checks what
 * the battle does next. createyindaoTagSpr returns the inner panel, and the tests reach the menu,
 * the button and the board itself through the panel's parents. Closing a board takes several
 * frames, so the step counters and the guides are read after settle.
 */
#include "battle_fixture.h"
#include "combat/node_helpers.h"
#include "combat/tutorial_board.h"
#include "host/engine/menu.h"

namespace combat::test {
namespace {

class TutorialBoardTest : public BattleFixture {
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        startBattle(200101);
        // Stands in for the guide display and records each request as guide name and step, such as
        // "battle_fight 2". It answers true and leaves the node unused.
        ctx->hooks.freshGuider = [this](const std::string& step, host::Node*, const std::string& guide) {
            guided.push_back(guide + " " + step);
            return std::optional<bool>(true);
        };
    }
    // The button has tag 1 inside the menu with tag 5, which is a sibling of the panel. The close
    // handler is called directly, so touch priorities play no part here.
    host::Node* tap(host::Node& panel)
    {
        host::Node* button = childByTags(panel.getParent(), {5, 1});
        EXPECT_NE(button, nullptr);
        closeTutorialBoard(proc(), *button);
        return button;
    }
    void settle()
    {
        for (int i = 0; i < 40; ++i) {
            frame();
        }
    }
    std::vector<std::string> guided;
};

TEST_F(TutorialBoardTest, TwoBoardsInOneFrameEachRaiseTheirMenuOnce)
{
    auto first = createyindaoTagSpr(proc(), 2);
    auto second = createyindaoTagSpr(proc(), 3);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->getTag(), 2);
    auto* menuA = dynamic_cast<host::Menu*>(childByTags(first->getParent(), {5}));
    auto* menuB = dynamic_cast<host::Menu*>(childByTags(second->getParent(), {5}));
    ASSERT_TRUE(menuA && menuB);
    // The priorities are read one frame after both boards were made, so each board must raise its
    // own menu even when another is waiting in the same frame.
    frame();
    EXPECT_EQ(menuA->touchPriority(), -135);
    EXPECT_EQ(menuB->touchPriority(), -135);
    EXPECT_EQ(first->getParent()->getParent()->touchHandler()->priority, -134);
    EXPECT_FALSE(childByTags(first->getParent(), {3})->isVisible());
}

TEST_F(TutorialBoardTest, ATapAdvancesTheFirstTutorialBattle)
{
    struct Case {
        int before;
        int after;
        std::string guide;
    };
    // A tap moves the counter on by one except at 9, where it stays. The guide's step is not the
    // counter: from 5 the battle goes to 6 but shows step 10, and from 6 it goes to 7 and shows
    // step 6.
    const Case cases[] = {{1, 2, "battle_fight 2"}, {3, 4, "battle_fight 3"}, {5, 6, "battle_fight 10"},
                          {6, 7, "battle_fight 6"}, {8, 9, "battle_fight 2"}, {9, 9, "battle_fight 9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // Emptied for each case, so the comparison below also proves that a tap asks for exactly
        // one guide.
        guided.clear();
        rec().isFirstYinDao = c.before;
        auto panel = createyindaoTagSpr(proc(), 1);
        ASSERT_TRUE(panel);
        // Held weakly: the board is freed once it leaves the field.
        const std::weak_ptr<host::Node> board = panel->getParent()->getParent()->shared_from_this();
        tap(*panel);
        settle();
        EXPECT_EQ(rec().isFirstYinDao, c.after);
        EXPECT_EQ(guided, std::vector<std::string>{c.guide});
        // Accepts a board that is freed as well as one still held elsewhere but already off the
        // field.
        const auto held = board.lock();
        EXPECT_TRUE(held == nullptr || held->getParent() == nullptr);
    }
}

TEST_F(TutorialBoardTest, TheGuidedBattleLeavesItsWaveAtStep6)
{
    // The guided battle keeps its step in isYindao, apart from the isFirstYinDao of the first
    // tutorial battle.
    rec().isYindao = 6;
    auto panel = createyindaoTagSpr(proc(), 1);
    ASSERT_TRUE(panel);
    tap(*panel);
    settle();
    EXPECT_EQ(rec().isYindao, 7);
    // The wave was cleared; it was the battle's last, so the coin collection followed.
    EXPECT_TRUE(rec().coinNode || rec().combatState == 3);
}

} // namespace
} // namespace combat::test
