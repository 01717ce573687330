// The earlier new-card pop-up (`win06e`), loaded with the test's legacy client installed and the
// dev server's legacy peer running: it sends nothing.

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "app/scene_table.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "legacy/screens/new_card.h"
#include "legacy/screens/victory.h"
#include "ui/ui_services.h"
#include "world_peer_fixture.h"

namespace {

// Opens the new-card pop-up over a bag scene and touches it away, checking the stars, the text and
// what the touch sets going. SetUp readies the peer fixture first, then loads the module, inserts
// two card rows and pushes the scene kept in `below`. win06e_init brings cardInfoScene to the
// front and newCardTouched pops it, so running() tells which of the two is showing, once a few
// frames have run after each step.
class NewCard : public legacytest::WorldPeer {
protected:
    void SetUp() override
    {
        WorldPeer::SetUp();
        h.app().modules().exec("win06e");
        auto& repo = h.app().state<app::RepositoryState>().repository;
        repo.RepositoryInsertData("Card", {{"ID", 990001.0}, {"star", 2.0}, {"pic", "card_990001"}});
        repo.RepositoryInsertData("Card", {{"ID", 990002.0}, {"star", 6.0}});
        below = ui::pushLayoutScene(h.app(), "GUI13", "bagScene");
        h.frames(2);
    }
    host::ScenePtr running() { return h.app().director().runningScene(); }
    host::NodePtr root() { return app::rootLayerOf(*h.app().state<app::SceneTable>().scene("cardInfoScene")); }
    std::size_t starsShown()
    {
        auto stars = root()->getMember("starNode");
        std::size_t n = 0;
        // The star marks are children tagged from 1 up to kNewCardStarMarks, and the visible ones
        // are counted. A missing mark is not tolerated, since the child is dereferenced directly.
        for (int tag = 1; tag <= legacy::kNewCardStarMarks; ++tag) {
            n += stars->getChildByTag(tag)->isVisible() ? 1 : 0;
        }
        return n;
    }
    host::ScenePtr below;
};

TEST_F(NewCard, TheStarsAndTheTextCountTheCardsStarsPlusOne)
{
    install();
    struct Case {
        std::int64_t code;
        std::size_t marks;
        const char* text;
    };
    // A two-star card, one of six stars (six marks at most), a code with no card (one star).
    for (const Case& c : {Case{990001, 3, "排名第3的卡牌，非常厉害"}, Case{990002, 6, "排名第7的卡牌，非常厉害"},
                          Case{424242, 1, "排名第1的卡牌，非常厉害"}}) {
        legacy::win06e_init(h.app(), c.code);
        h.frames(2);
        EXPECT_EQ(running(), h.app().state<app::SceneTable>().scene("cardInfoScene")) << c.code;
        // Only the marks stop at six: the card with 6 stars shows 6 of them, while its text counts
        // 6 + 1 = 7.
        EXPECT_EQ(starsShown(), c.marks) << c.code;
        EXPECT_EQ(std::dynamic_pointer_cast<host::LabelTTF>(root()->getMember("infoLabel"))->getString(), c.text);
        legacy::newCardTouched(h.app());
        h.frames(2);
        EXPECT_EQ(running(), below) << "a touch without a caller tag only pops";
    }
    // The restart belongs to the caller tag "win06a". Without a tag it is not even tried, so its
    // log line is absent.
    EXPECT_EQ(h.countLines("autoOut: the victory settlement win06a is not loaded; not restarted"), 0u);
    EXPECT_TRUE(legacyLog().empty());
}

TEST_F(NewCard, FromTheVictorySettlementTheTouchRestartsItsRevealOnceThenPops)
{
    legacy::win06e_init(h.app(), 990001, "win06a");
    h.frames(2);
    EXPECT_EQ(legacy::newCardState(h.app()).callerTag, "win06a");
    legacy::newCardTouched(h.app());
    h.frames(2);
    // The settlement's module has not been loaded yet, so the touch logs this line instead of
    // starting a timer, and still pops.
    EXPECT_EQ(h.countLines("autoOut: the victory settlement win06a is not loaded; not restarted"), 1u);
    EXPECT_EQ(running(), below);
    // With the settlement's module loaded the touch starts its reveal timer, and a second touch
    // leaves the one timer running.
    h.app().modules().exec("win06a");
    auto& victory = legacy::victoryState(h.app());
    for (int touch = 0; touch < 2; ++touch) {
        legacy::win06e_init(h.app(), 990001, "win06a");
        h.frames(2);
        legacy::newCardTouched(h.app());
        h.frames(2);
        EXPECT_EQ(running(), below);
    }
    ASSERT_TRUE(victory.g_win06a_autoOutSchId);
    const auto timer = *victory.g_win06a_autoOutSchId;
    legacy::restartAutoOut(h.app(), 0.3);
    // Asking directly with another delay keeps the same timer id, so a running timer is not
    // replaced.
    EXPECT_EQ(victory.g_win06a_autoOutSchId, timer);
    // Still the one line from the first touch: with the module loaded, no further touch has logged
    // it.
    EXPECT_EQ(h.countLines("autoOut: the victory settlement win06a is not loaded; not restarted"), 1u);
}

} // namespace
