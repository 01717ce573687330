// The seven-day pop-up on the headless client: the reward cells of a pack (every row of a task's
// pack, the first six of a day's, their places, counts and tap targets, a refill), the count text,
// the day it opens on with the strip scrolled to it, the tutorial's day and step, a claimable task
// on a day not reached yet, and the day claim (sent only for a complete day; the task claims stay).

#include <algorithm>
#include <initializer_list>

#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "app/data_modules.h"
#include "app/entry_points.h"
#include "app/scene_table.h"
#include "app/session.h"
#include "app/startup_entries.h"
#include "app/win01b_data.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/table_view.h"
#include "host/native/data_file.h"
#include "screens/home/home_entries.h"
#include "screens/shop/seven_day_popup.h"
#include "screens/shop/shop_entries.h"

namespace shop {
namespace {

using nlohmann::json;
namespace sd = sevenday;

class SevenDayPopup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(h.startUp().failedModule);
        // An empty entry stands in for entering the game, so a call to it changes nothing here.
        h.app().entries().define<app::EnterGameScene>([] {});
        auto& repo = h.app().state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        // load() only starts the work; the frames run here finish it, so the rows inserted below
        // go into a loaded repository.
        h.runUntil([&repo] { return repo.loadFinished(); }, 500);
        ASSERT_TRUE(h.runUntil([this] { return h.app().state<app::ModuleLoader>().ended; }, 600));
        for (const char* module : {"httpPost", "connection", "Error", "win01b", "win02a", "gui38"}) {
            h.app().modules().exec(module);
        }
        // Pack 9001: seven rows (a card, gold, friend points, money of 10000, an item, gold, money);
        // pack 9002: one row; pack 9003: a row whose count is a text.
        auto table = host::native::parseDataFile("ID\treward\titemType\titemCode\tnum\tcode\trewardid\n"
                                                 "90011\t9001\t6\t4022301\t1\t1\t9001\n"
                                                 "90012\t9001\t2\t0\t50\t2\t9001\n"
                                                 "90013\t9001\t3\t0\t20\t3\t9001\n"
                                                 "90014\t9001\t1\t0\t10000\t4\t9001\n"
                                                 "90015\t9001\t4\t1\t2\t5\t9001\n"
                                                 "90016\t9001\t2\t0\t0\t6\t9001\n"
                                                 "90017\t9001\t1\t0\t9999\t7\t9001\n"
                                                 "90021\t9002\t2\t0\t5\t8\t9002\n"
                                                 "90031\t9003\t2\t0\tx\t9\t9003\n",
                                                 "data/pack.dat");
        ASSERT_TRUE(table);
        repo.insertRows("Item_Pack", std::move(table).value());
        auto& session = h.app().state<app::Session>();
        // The address leads nowhere: requests land in h.http(), where a test counts them with
        // posts() and replies with answer().
        session.otherSeverIp = "game.test:1";
        session.playerKey = "KEY";
        data::PlayerInfo p;
        p.level = 20;
        // Step 20 is past the tutorial's seven-day steps, so the pop-up opens on the day count's
        // day, here day 3. A test that needs another day or step changes it before open().
        p.guideStep = 20;
        p.cumulative = 3;
        h.app().state<app::Win01bData>().playerInfo = p;
        // A stand-in for home, whose slot 4 the claims answer to.
        auto scene = host::Scene::create();
        h.app().state<app::SceneTable>().set("homeScene", scene);
        h.director().replaceScene(scene);
        h.frames(1);
    }
    // The reference goes into the live state, so a change is seen at once by the code under test.
    // The dereference relies on SetUp having filled playerInfo.
    data::PlayerInfo& player() { return *h.app().state<app::Win01bData>().playerInfo; }
    // The shipped tasks' progress: every task claimed except `claimable`.
    void progress(std::initializer_list<long long> claimable)
    {
        // The list has 28 entries in the order 101 to 104, 201 to 204, up to 704. Task dXX is
        // found at (day - 1) * 4 + turn - 1, so 401 is entry 12; a test below relies on that.
        json list = json::array();
        for (long long day = 1; day <= 7; ++day) {
            for (long long turn = 1; turn <= 4; ++turn) {
                const long long code = day * 100 + turn;
                // State 1 is claimable and 2 is claimed. progress({301, 302}) gives those two
                // state 1 and the other 26 state 2.
                const bool open = std::find(claimable.begin(), claimable.end(), code) != claimable.end();
                list.push_back({{"taskCode", code}, {"demandCode", code}, {"state", open ? 1 : 2}, {"demandAType", 1}});
            }
        }
        // The held list is replaced, not added to, so a second call in the same test starts clean.
        // Clearing endBonus also takes back any day reward claimed before.
        home::heldParkour(h.app()).progress = *data::listFromJson<data::ParkourEntry>(list, "progress");
        home::heldParkour(h.app()).endBonus.clear();
    }
    void open()
    {
        app::callEntry<Gui38Init>(h.app());
        // Half a second lets the opening animation end and the strip settle before a test reads
        // offsets or cells.
        h.advance(0.5);
    }
    // Goes from layer to frame to panel by tag and gives null when one of them is missing, so
    // tests call it after open().
    host::NodePtr panel()
    {
        auto layer = sevenDayLayer(h.app());
        auto frame = layer ? layer->getChildByTag(sd::kFrame) : nullptr;
        return frame ? frame->getChildByTag(sd::kPanel) : nullptr;
    }

    apptest::AppHarness h;
};

TEST_F(SevenDayPopup, CountsAreWrittenInTenThousandsFromTenThousand)
{
    // Below 10000 the number is written as it is. From there it is divided by 10000 and rounded
    // up, with ';' behind it: 10001 / 10000 = 1.0001 becomes ":2;", while an even 20000 stays
    // ":2;". Zero and negative counts have no text.
    const std::pair<double, std::optional<std::string>> cases[] = {
        {1, ":1"},      {9999, ":9999"},   {10000, ":1;"},    {10001, ":2;"},
        {20000, ":2;"}, {0, std::nullopt}, {-4, std::nullopt}};
    for (const auto& [num, text] : cases) {
        EXPECT_EQ(sevenDayCountText(num), text) << num;
    }
}

TEST_F(SevenDayPopup, RewardCellsTakeTheirPlacesAndARefillStartsAfresh)
{
    // A bare node is enough as holder; the cells can be filled without the pop-up being open.
    auto holder = host::Node::create();
    EXPECT_EQ(fillSevenDayRewards(h.app(), *holder, 9001, false).size(), 7u);
    ASSERT_EQ(holder->getChildren().size(), 7u);
    const auto& cells = holder->getChildren();
    // Indexes follow the pack's row order, so cells[0] is the card of row 90011 and cells[6] the
    // money of row 90017.
    EXPECT_DOUBLE_EQ(cells[0]->getPositionX(), -45);
    EXPECT_DOUBLE_EQ(cells[2]->getPositionY(), 55);
    EXPECT_DOUBLE_EQ(cells[6]->getPositionX(), 90) << "the seventh on the lower row";
    EXPECT_DOUBLE_EQ(cells[6]->getPositionY(), 8);
    EXPECT_DOUBLE_EQ(cells[0]->getScale(), 0.65);

    // Gathers the texts of the cell's direct LabelAtlas children. A cell without a count gives an
    // empty list rather than an empty string.
    auto counts = [](const host::NodePtr& cell) {
        std::vector<std::string> out;
        for (const auto& c : cell->getChildren()) {
            if (auto* atlas = dynamic_cast<host::LabelAtlas*>(c.get())) {
                out.push_back(atlas->getString());
            }
        }
        return out;
    };
    // Child 3 is the cell's own count label, which marks the place the atlas is measured against.
    // It is hidden when there is no count.
    const auto countLabel = [](const host::NodePtr& cell) { return cell->getChildByTag(3); };
    EXPECT_EQ(counts(cells[3]), std::vector<std::string>{":1;"});
    EXPECT_EQ(counts(cells[6]), std::vector<std::string>{":9999"});
    EXPECT_TRUE(counts(cells[5]).empty()) << "a count of 0 shows none";
    EXPECT_FALSE(countLabel(cells[5])->isVisible());
    // A card's count sits 5 higher than the others'.
    auto atlasOf = [](const host::NodePtr& cell) -> host::Node* {
        for (const auto& c : cell->getChildren()) {
            if (dynamic_cast<host::LabelAtlas*>(c.get()) != nullptr) {
                return c.get();
            }
        }
        return nullptr;
    };
    // Both are dereferenced below, so a missing count has to end the test here.
    ASSERT_NE(atlasOf(cells[0]), nullptr);
    ASSERT_NE(atlasOf(cells[1]), nullptr);
    EXPECT_DOUBLE_EQ(atlasOf(cells[0])->getPositionY() - countLabel(cells[0])->getPositionY(), 5);
    EXPECT_DOUBLE_EQ(atlasOf(cells[1])->getPositionY(), countLabel(cells[1])->getPositionY());
    // Friend points keep the cell's own icon and take no tap; an item's tap target is at the
    // pop-up's level.
    int targets = 0;
    // Searches the whole subtree, since the tap target need not be a direct child of the cell.
    host::forEachDescendant(*cells[2], [&](host::Node& n) { targets += n.getTag() == 10086 ? 1 : 0; });
    EXPECT_EQ(targets, 0);
    host::Menu* itemTap = nullptr;
    // If the tagged node were not a Menu, the cast would leave itemTap null and the check below
    // would fail.
    host::forEachDescendant(*cells[4], [&](host::Node& n) {
        if (n.getTag() == 10086) {
            itemTap = dynamic_cast<host::Menu*>(&n);
        }
    });
    ASSERT_NE(itemTap, nullptr);
    EXPECT_EQ(itemTap->touchPriority(), kSevenDayPriority);

    // Filling the same holder again must give 6 children, not 7 + 6 = 13. The last argument picks
    // the day's layout and its limit of six.
    EXPECT_EQ(fillSevenDayRewards(h.app(), *holder, 9001, true).size(), 6u) << "a day's pack: its first six";
    ASSERT_EQ(holder->getChildren().size(), 6u);
    // The second and fifth cells share x 150, so the day's layout repeats its columns after three
    // cells.
    EXPECT_DOUBLE_EQ(holder->getChildren()[1]->getPositionX(), 150);
    EXPECT_DOUBLE_EQ(holder->getChildren()[4]->getPositionX(), 150);
    EXPECT_EQ(fillSevenDayRewards(h.app(), *holder, 9002, true).size(), 1u);
    EXPECT_EQ(holder->getChildren().size(), 1u) << "the previous cells are gone";
    // No row has pack 777: the result is empty, and the holder is still cleared of the earlier
    // cell.
    EXPECT_TRUE(fillSevenDayRewards(h.app(), *holder, 777, false).empty());
    EXPECT_TRUE(holder->getChildren().empty());
}

// The cells' rows come from the pack table, not from a reply: a count that is a text there reads as
// no count, and the cell still shows its reward.
TEST_F(SevenDayPopup, APackRowWithATextCountShowsItsCellWithoutACount)
{
    auto holder = host::Node::create();
    ASSERT_EQ(fillSevenDayRewards(h.app(), *holder, 9003, false).size(), 1u);
    ASSERT_EQ(holder->getChildren().size(), 1u);
    // The same look as a count of 0: the cell is there and its count label is hidden.
    EXPECT_FALSE(holder->getChildren()[0]->getChildByTag(3)->isVisible());
}

TEST_F(SevenDayPopup, OpensOnTheDayCountsDayWithTheStripBroughtToIt)
{
    // Day 6 is used because at rest the strip has five cells and a part of the sixth in view, so
    // it has to scroll to show that day whole.
    player().cumulative = 6;
    progress({601});
    open();
    auto& t = h.app().state<Gui38Table>();
    EXPECT_EQ(t.shownDay, 6);
    auto strip = t.activityList.lock();
    ASSERT_TRUE(strip);
    EXPECT_DOUBLE_EQ(strip->getContentOffset().x, -61) << "day 6 scrolled into view";
    // Cell indexes start at 0 and days at 1: day 6 is cell 5, while its button carries the day
    // itself as tag 6.
    auto cell = strip->cellAtIndex(5);
    ASSERT_TRUE(cell);
    auto* button = dynamic_cast<host::MenuItem*>(cell->getChildByTag(1)->getChildByTag(80)->getChildByTag(6).get());
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled()) << "the shown day's cell";
    EXPECT_TRUE(cell->getChildByTag(1)->getChildByTag(sd::kCellDue)) << "day 6 is due";
}

TEST_F(SevenDayPopup, AClaimableTaskOnADayNotReachedHasNoMarker)
{
    player().cumulative = 2;
    progress({501});
    open();
    auto& t = h.app().state<Gui38Table>();
    ASSERT_EQ(t.shownDay, 2);
    // Tag 5 in the panel's menu is the task claim. The pointer is taken before the day changes and
    // read again after it, so it also shows that the same button serves both days.
    auto* tap = dynamic_cast<host::MenuItem*>(panel()->getChildByTag(sd::kMenu)->getChildByTag(5).get());
    ASSERT_NE(tap, nullptr);
    // Day 5 from its cell: its task claim shows, the row's marker does not.
    auto strip = t.activityList.lock();
    ASSERT_TRUE(strip);
    auto cell = strip->cellAtIndex(4);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->getChildByTag(1)->getChildByTag(sd::kCellDue)) << "not due before it is reached";
    EXPECT_TRUE(cell->getChildByTag(1)->getChildByTag(sd::kCellLocked)->isVisible()) << "locked";
    auto* day5 = dynamic_cast<host::MenuItem*>(cell->getChildByTag(1)->getChildByTag(80)->getChildByTag(5).get());
    ASSERT_NE(day5, nullptr);
    // activate() runs the button's handler as a tap would. The lock on the cell does not stop the
    // day from being shown.
    ASSERT_TRUE(day5->activate());
    EXPECT_EQ(t.shownDay, 5);
    // selectedRow counts from 1 here, unlike parkourSelectedRow, which counts from 0. Row 1 is
    // task 501.
    EXPECT_EQ(t.selectedRow, 1);
    EXPECT_TRUE(tap->isVisible()) << "the claim shows and works";
    ASSERT_TRUE(t.rowMarkers[0].lock());
    EXPECT_FALSE(t.rowMarkers[0].lock()->isVisible());
    // With a day count of 2 just days 1 and 2 are looked at, and their tasks are claimed, so 501
    // does not raise home's marker.
    EXPECT_FALSE(getTaskDrawState(t.taskTables, 2, home::heldParkour(h.app()).progress));
}

TEST_F(SevenDayPopup, ADayClaimWaitsForAllTasksAndLeavesTheTaskClaimsBehind)
{
    // Day 3 (the day count) with tasks 301 and 302 claimable, 303 and 304 claimed: all four done.
    progress({301, 302});
    open();
    auto& t = h.app().state<Gui38Table>();
    ASSERT_EQ(t.shownDay, 3);
    // States 1 and 2 both count as done: 301 and 302 are claimable, 303 and 304 claimed, which
    // makes 4.
    EXPECT_EQ(t.doneCount, 4);
    auto* dayClaim = dynamic_cast<host::MenuItem*>(panel()->getChildByTag(sd::kMenu)->getChildByTag(6).get());
    auto* taskClaim = dynamic_cast<host::MenuItem*>(panel()->getChildByTag(sd::kMenu)->getChildByTag(5).get());
    ASSERT_NE(dayClaim, nullptr);
    ASSERT_NE(taskClaim, nullptr);
    EXPECT_TRUE(dayClaim->isEnabled()) << "rewards still to take do not hold the day back";
    // Calling the handler directly goes past the button's enabled state. The second half of the
    // test needs this, to show that the handler checks the done count itself.
    const auto handler = h.app().handlers().get("sevendayAllTaskRewardCallbackSelector");
    ASSERT_TRUE(handler);
    handler(*dayClaim);
    h.frames(2);
    // 4094 is the day claim's request. The reply's list with day 3 becomes the held endBonus
    // checked below.
    ASSERT_TRUE(h.http().answer(
        4094, json{{"errorCode", 0}, {"result", {{"canalActivityParkourEndBonusInfo", {{{"day", 3}}}}}}}.dump()));
    h.frames(2);
    EXPECT_FALSE(dayClaim->isVisible());
    EXPECT_TRUE(sevenDayLayer(h.app())->getMember(std::string(kAllTaskHasDraw))->isVisible());
    EXPECT_TRUE(taskClaim->isVisible()) << "task 301's claim is still there";
    ASSERT_EQ(home::heldParkour(h.app()).endBonus.size(), 1u);
    EXPECT_EQ(home::heldParkour(h.app()).endBonus[0].day, 3);

    // Day 4 (none done): the day claim is not sent, even when its handler runs.
    auto strip = t.activityList.lock();
    ASSERT_TRUE(strip);
    auto* day4 = dynamic_cast<host::MenuItem*>(
        strip->cellAtIndex(3)->getChildByTag(1)->getChildByTag(80)->getChildByTag(4).get());
    ASSERT_NE(day4, nullptr);
    // First everything is claimed and endBonus emptied, then 401 is put in progress, so day 4 has
    // 3 of its 4 tasks done.
    progress({});
    home::heldParkour(h.app()).progress[12].state = 0; // task 401 in progress
    // Switching the day comes after the progress is changed, because doneCount is worked out again
    // for the day then shown.
    h.app().handlers().get("loginDayCallbackSelector")(*day4);
    ASSERT_EQ(t.shownDay, 4);
    EXPECT_LT(t.doneCount, 4);
    // The wait outlasts the buttons' own locks, so that a missing request is due to the done count
    // and not to a lock left from the first claim.
    h.advance(1.0);
    const auto before = h.http().posts().size();
    handler(*dayClaim);
    h.frames(2);
    EXPECT_EQ(h.http().posts().size(), before);
}

TEST_F(SevenDayPopup, TheTutorialsStepOpensOnDayOne)
{
    player().cumulative = 4;
    // Step 13 outweighs the day count: without it the pop-up would open on day 4.
    player().guideStep = 13;
    progress({101});
    open();
    EXPECT_EQ(h.app().state<Gui38Table>().shownDay, 1);
    EXPECT_FALSE(h.app().state<Gui38Table>().firstComputation) << "the tutorial's steps ran once";
}

} // namespace
} // namespace shop
