// The support pick and the line-up pick: rows in server order, the pick and its reset, the
// line-up's power preview with the support bonus, `gArmyMgr` and the fight button's checks.

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/back_to_loading_scene.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "host/engine/director.h"
#include "campaign_test_support.h"
#include "screens/campaign/lineup_launch.h"
#include "screens/campaign/support_pick.h"
#include "ui/shared_bars.h"
#include "ui/ui_services.h"

namespace {

using campaigntest::candidate;
using campaigntest::lineupCard;

class Preparation : public campaigntest::CampaignTest {
protected:
    Preparation() { app().modules().exec("gui06"); } // the line-up's buttons, by name
    // Home's current line-up (`index` of `win02aTable`).
    int& currentLineup()
    {
        // The index belongs to the home hub, so its module must run before the pointer is asked
        // for.
        app().modules().exec("win02a");
        int* index = ui::currentLineupIndex(app());
        if (index == nullptr) {
            // GoogleTest's ASSERT macros return without a value and can't be used in a function
            // that returns a reference, hence the exception.
            throw std::logic_error("the home hub gives no line-up");
        }
        // This is a reference to the hub's own index: assigning to it changes home's line-up, and
        // reading it later shows what a screen has written there.
        return *index;
    }
    void offerFive()
    {
        // The five cover the three kinds of support: friends, strangers and one NPC helper. The
        // flags at the end are NPC first, friend second.
        progress().missionFriendCardInfo = {
            candidate("11", "好友甲", 4004001, 300, false, true), candidate("12", "路人乙", 4004101, 999, false, false),
            candidate("13", "助战丙", 4004701, 200, true, false), candidate("14", "好友丁", 4004002, 100, false, true),
            candidate("15", "路人戊", 4004102, 50, false, false)};
        // The size is kept apart from the list and survives clearing it, which the blank rows of a
        // later stage depend on.
        progress().friendCardSize = 5;
    }
};

TEST_F(Preparation, SupportRowsFollowTheServerOrderWithTheirFriendshipAndBonus)
{
    offerFive();
    ASSERT_EQ(campaign::supportRowCount(progress()), 5u);
    // A friend brings 20 friendship; a stranger and the NPC helper bring 10 each.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"好友甲", "+20"}, {"路人乙", "+10"}, {"助战丙", "+10"}, {"好友丁", "+20"}, {"路人戊", "+10"}};
    for (std::size_t r = 1; r <= 5; ++r) {
        // Rows are numbered from 1, so row `r` is compared with entry `r - 1`.
        const auto row = campaign::supportRow(progress(), repo(), texts(), r);
        EXPECT_FALSE(row.blank);
        EXPECT_EQ(row.name, expected[r - 1].first);
        // Only the three ASCII bytes of the sign and number are compared; `substr` counts bytes,
        // and a longer cut could split a Chinese character.
        EXPECT_EQ(row.friendship.substr(0, 3), expected[r - 1].second) << r;
        EXPECT_EQ(row.cardLevel, "LV.7");
    }
    // 999 attack: floor(49.95) in the colour of element 2.
    const auto second = campaign::supportRow(progress(), repo(), texts(), 2);
    EXPECT_EQ(second.bonus, "水伙伴攻击+49");
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(second.bonusColour, (host::Color3B{18, 144, 255}));
}

TEST_F(Preparation, APickCopiesItsRowAndAnEmptyListResetsEveryField)
{
    offerFive();
    campaign::pickSupport(fight(), progress(), repo(), 3);
    const auto& pick = fight().gui05Data;
    // The tag keeps the row number, counted from 1, while the other fields are copied from that
    // row's candidate.
    EXPECT_EQ(pick.friendTag, 3);
    EXPECT_EQ(pick.friendId, "13");
    EXPECT_EQ(pick.friendName, "助战丙");
    EXPECT_TRUE(pick.npcFlag);
    EXPECT_EQ(pick.friendCardAttack, 200);
    // The element is not part of the candidate as it was built; it is looked up through the
    // candidate's card in the repository.
    EXPECT_EQ(pick.friendCardAttackNature, 3);

    // The next stage offers nothing: 5 blank rows, and nothing of the earlier pick survives.
    progress().missionFriendCardInfo.clear();
    // The list is empty but the stored size is still 5, and the row count follows that size.
    EXPECT_EQ(campaign::supportRowCount(progress()), 5u);
    EXPECT_TRUE(campaign::supportRow(progress(), repo(), texts(), 1).blank);
    // Picking a row that has no candidate is allowed and works as a reset. The id becomes "0", the
    // attack 0 and the element -1, while tag, name and NPC flag become unset rather than zero or
    // empty.
    campaign::pickSupport(fight(), progress(), repo(), 2);
    EXPECT_EQ(fight().gui05Data.friendId, "0");
    EXPECT_EQ(fight().gui05Data.friendCardAttack, 0);
    EXPECT_EQ(fight().gui05Data.friendCardAttackNature, -1);
    EXPECT_FALSE(fight().gui05Data.friendTag);
    EXPECT_FALSE(fight().gui05Data.friendName);
    EXPECT_FALSE(fight().gui05Data.npcFlag);
}

TEST_F(Preparation, AReturnToLoginClearsTheCampaignsProgressWithThePlayerStore)
{
    // The reference is taken before the return to login and read after it, so the progress must be
    // reset in place. A replaced object would leave it dangling.
    auto& p = progress();
    p.missionSweepNum = 4;
    p.missionChapNum["2"] = data::MissionPool{.sysNum = 1};
    p.missionSpInfo = {data::StageRecord{200101, 3}};
    p.missionFriendCardInfo = {campaigntest::candidate("11", "甲", 4004001, 10, false, true)};
    p.friendCardSize = 1;
    p.NowLevel = 9;
    p.missionEndBonusInfo = nlohmann::json::array({1});
    // No frame runs between this call and the checks, so a reset put off to the next frame would
    // fail here.
    app::BackToLoadingScene(app());
    // At once, as the store is rebuilt: nothing of the last player's campaign reaches the next login.
    EXPECT_EQ(p.missionSweepNum, 0);
    EXPECT_TRUE(p.missionChapNum.empty());
    EXPECT_TRUE(p.missionSpInfo.empty());
    EXPECT_TRUE(p.missionFriendCardInfo.empty());
    EXPECT_FALSE(p.friendCardSize);
    EXPECT_EQ(p.NowLevel, 0);
    EXPECT_TRUE(p.missionEndBonusInfo.empty());
    // With the stored size cleared too, the count goes back to the three rows of a first entry.
    EXPECT_EQ(campaign::supportRowCount(p), 3u);
}

TEST_F(Preparation, TheFirstEntryWithoutCandidatesShowsThreeBlankRows)
{
    // Neither a list nor a size has been stored yet, so this is the default and not a count of
    // candidates.
    EXPECT_EQ(campaign::supportRowCount(progress()), 3u);
}

TEST_F(Preparation, LineupPowerPreviewCarriesTheSupportBonusInTheSpeedTerm)
{
    // The map's key is the card's id. The slot is the fourth argument of `lineupCard`, and the
    // page places a card by that.
    auto& cards = store().playerHoldFateCardInfo["c"];
    cards[1] = lineupCard(1, 4004001, "c", 1, 100, 50, 30); // element 1
    cards[3] = lineupCard(3, 4004101, "c", 3, 200, 80, 0);  // element 2
    campaign::SupportPick none;
    auto page = campaign::lineupPage(store(), repo(), texts(), none, "c");
    EXPECT_EQ(page.slots[0].power, 210);
    // `slots` counts from 0, so slot 2, which holds no card, is entry 1.
    EXPECT_FALSE(page.slots[1].filled);
    EXPECT_EQ(page.power, 210 + 380);
    // The page adds up its filled slots: 100 + 200.
    EXPECT_EQ(page.hp, 300);
    ASSERT_EQ(page.summary.size(), 2u);
    // Without a support the bonus is absent, not zero.
    EXPECT_FALSE(page.summary[0].bonus);

    campaign::SupportPick fire;
    fire.friendCardAttack = 100;
    fire.friendCardAttackNature = 1;
    page = campaign::lineupPage(store(), repo(), texts(), fire, "c");
    // 5 % of 100 attack is a bonus of 5, but the power of the matching card rises by only 2, from
    // 210 to 212.
    EXPECT_EQ(page.slots[0].power, 212);
    EXPECT_EQ(page.summary[0].element, 1);
    EXPECT_EQ(page.summary[0].bonus, 5);
    // The second card has another element, so the support leaves its summary without a bonus.
    EXPECT_FALSE(page.summary[1].bonus);

    // Two cards of the support's element: the bonus counts both.
    cards[2] = lineupCard(2, 4004002, "c", 2, 10, 10, 0);
    fire.friendCardAttack = 1000;
    page = campaign::lineupPage(store(), repo(), texts(), fire, "c");
    // 5 % of 1000 is 50 for one card, and two cards of that element make 100.
    EXPECT_EQ(page.summary[0].bonus, 100);

    // An empty line-up: no slot, no summary, empty labels.
    page = campaign::lineupPage(store(), repo(), texts(), fire, "e");
    EXPECT_TRUE(page.summary.empty());
    EXPECT_EQ(page.powerText(), "");
    EXPECT_EQ(page.hpText(), "");
}

TEST_F(Preparation, ComingToRestFillsTheArmyOfThatLineupBySlot)
{
    auto& cards = store().playerHoldFateCardInfo["d"];
    // Ids and slots differ on purpose: cards 7 and 9 stand in slots 1 and 4, so mixing the two up
    // would show.
    cards[7] = lineupCard(7, 4004001, "d", 1, 100, 50, 30);
    cards[9] = lineupCard(9, 4004101, "d", 4, 100, 50, 30);
    campaign::comeToRest(fight(), tally(), store(), 4);
    EXPECT_EQ(fight().rank, "d");
    EXPECT_EQ(tally().index, 4);
    // The line-up number counts from 1 and `nRow` from 0, so number 4 gives the letter "d" and row
    // 3.
    EXPECT_EQ(fight().nRow, 3);
    // The army is found by the capital letter too, though the rank was stored in lower case.
    const auto* army = fight().gArmyMgr.rank("D");
    ASSERT_NE(army, nullptr);
    ASSERT_EQ(army->size(), 5u);
    EXPECT_EQ((*army)[1].id, "7");
    EXPECT_EQ((*army)[4].id, "9");
    EXPECT_EQ((*army)[4].position, 4);
    // The army has an entry for each of the five slots, and one without a card keeps the card code
    // 0.
    EXPECT_EQ((*army)[2].cardCode, 0);
    // A line-up that was not brought to rest still has an army, but an empty one.
    EXPECT_TRUE(fight().gArmyMgr.rank("a")->empty());
}

TEST_F(Preparation, TheFightChecksRunInOrderAndReportOnlyTheFirst)
{
    store().playerHoldFateCardInfo["a"][1] = lineupCard(1, 4004001, "a", 1, 100, 50, 30);
    fight().rank = "a";
    store().cardsize = 10;
    store().itemsize = 10;
    EXPECT_EQ(campaign::checkLaunch(fight(), store()), campaign::LaunchCheck::Launch);
    // The bag counts as full as soon as the size equals the limit, not only above it.
    store().cardsize = 100; // 90 + 10
    EXPECT_EQ(campaign::checkLaunch(fight(), store()), campaign::LaunchCheck::CardBagFull);
    // The card bag is still full here, so the answer shows that the item bag is checked before it.
    store().itemsize = 60;
    EXPECT_EQ(campaign::checkLaunch(fight(), store()), campaign::LaunchCheck::ItemBagFull);
    // Both bags are emptied so that the line-up without a card is the only thing left to complain
    // about.
    store().itemsize = 0;
    store().cardsize = 0;
    fight().rank = "b";
    EXPECT_EQ(campaign::checkLaunch(fight(), store()), campaign::LaunchCheck::NoFightingCard);
}

TEST_F(Preparation, TheScreensOpenAndTheLaunchGoesToTheLoadingScreen)
{
    offerFive();
    store().playerHoldFateCardInfo["b"][1] = lineupCard(1, 4004001, "b", 1, 100, 50, 30);
    // The line-up is chosen before the screen opens, because the screen takes its first page from
    // home's index; 2 stands for "b".
    currentLineup() = 2;
    app::switchScene(app(), "zhuzhanScene");
    harness.frames(60);
    EXPECT_TRUE(driver.showsText("路人乙"));
    campaign::pickSupport(fight(), progress(), repo(), 1);
    app::switchScene(app(), "fighterScene");
    harness.frames(60);
    EXPECT_EQ(fight().rank, "b");
    // Opening the screen is enough to fill the army; no page has to be turned first.
    EXPECT_EQ((*fight().gArmyMgr.rank("b"))[1].id, "1");
    auto root = app::rootLayerOf(*harness.director().runningScene());
    ASSERT_TRUE(root);
    auto button = root->getMember("fightButton");
    ASSERT_TRUE(button);
    ASSERT_TRUE(driver.tapNode(*button));
    harness.frames(60);
    // The loading screen opens (and may already have handed over to the battle).
    const std::string running = harness.director().runningScene()->getName();
    EXPECT_TRUE(running == "LoadFlashScene" || running == "combatScene") << running;
    // The flag shows that the launch went through, whichever of the two scenes is running by now.
    EXPECT_TRUE(app().state<campaign::LaunchState>().launched);
}

TEST_F(Preparation, BothScreensShowTheSharedBarsOnTheirEntry)
{
    offerFive();
    // Climbs from the bar to the top of its tree and compares that with the running scene, so a
    // bar left hanging on an earlier scene fails. A null bar skips the loop and gives false.
    const auto onRunningScene = [this](const host::NodePtr& bar) {
        const host::Node* n = bar.get();
        while (n != nullptr && n->getParent() != nullptr) {
            n = n->getParent();
        }
        return bar && n == harness.director().runningScene().get();
    };
    // The second round also proves that the top bar moves along from the support screen to the
    // line-up.
    for (const char* key : {"zhuzhanScene", "fighterScene"}) {
        app::switchScene(app(), key);
        harness.frames(60);
        ASSERT_EQ(harness.director().runningScene()->getName(), key);
        const auto& bars = app().state<ui::SharedBarsState>();
        EXPECT_TRUE(onRunningScene(bars.TopTipsCCB)) << key << ": no top bar";
    }
    EXPECT_TRUE(onRunningScene(app().state<ui::SharedBarsState>().DownMenuCCB)) << "the line-up's bottom menu";
}

TEST_F(Preparation, InPageArrowsWrapAndTheScreensLeftArrowStopsAtTheFirstPage)
{
    currentLineup() = 5;
    app::switchScene(app(), "fighterScene");
    harness.frames(60);
    EXPECT_EQ(fight().rank, "e");
    // Searches the scene afresh for each tap and takes the first node that knows a member of that
    // name. An ASSERT in here leaves only the lambda, so the test goes on to its own checks after
    // a failed tap.
    const auto tap = [this](const std::string& name) {
        host::NodePtr found;
        host::forEachDescendant(*harness.director().runningScene(), [&](host::Node& n) {
            if (!found) {
                found = n.getMember(name);
            }
        });
        ASSERT_TRUE(found) << name;
        ASSERT_TRUE(driver.tapNode(*found)) << name;
        harness.frames(2);
    };
    // From page 5 the in-page arrow wraps round to page 1.
    tap("nextArrow");
    EXPECT_EQ(fight().rank, "a");
    // The screen's own left arrow does not wrap, so the rank stays at "a"; the in-page arrow below
    // goes from the same page to "e".
    tap("leftArrow");
    EXPECT_EQ(fight().rank, "a");
    tap("previousArrow");
    EXPECT_EQ(fight().rank, "e");
    // Home's index has followed the pages round and ends at the number it began with.
    EXPECT_EQ(currentLineup(), 5);
}

// Home's current line-up is the one the pick opens on, and the page at rest becomes home's.
TEST_F(Preparation, TheLineupOpensOnHomesCurrentLineupAndLeavesHomeOnThePageAtRest)
{
    // Card 3 stands in slot 2, so the army must be read at the slot and not at the id.
    store().playerHoldFateCardInfo["c"][3] = lineupCard(3, 4004001, "c", 2, 100, 50, 30);
    currentLineup() = 3;
    app::switchScene(app(), "fighterScene");
    harness.frames(60);
    EXPECT_EQ(fight().rank, "c");
    EXPECT_EQ(tally().index, 3);
    ASSERT_NE(fight().gArmyMgr.rank("C"), nullptr);
    EXPECT_EQ((*fight().gArmyMgr.rank("C"))[2].id, "3") << "the army of line-up c is filled";
    host::NodePtr next;
    host::forEachDescendant(*harness.director().runningScene(), [&](host::Node& n) {
        // Requires the node that holds the arrow to be visible with all its parents, so an arrow
        // of a hidden page is not the one tapped.
        if (!next && n.isVisibleInTree()) {
            next = n.getMember("nextArrow");
        }
    });
    ASSERT_TRUE(next);
    ASSERT_TRUE(driver.tapNode(*next));
    harness.frames(2);
    EXPECT_EQ(fight().rank, "d");
    EXPECT_EQ(currentLineup(), 4) << "home shows the line-up the fight takes";
    // The letter is derived from the index, so both views of home's line-up must agree.
    EXPECT_EQ(ui::currentLineupLetter(app()), "d");
}

} // namespace
