// The earlier support-player list (`win03a`), loaded and opened on `zhuzhanScene` with the test's
// legacy client, against the dev server's legacy world peer: each packet is checked in its log.

#include <gtest/gtest.h>

#include <random>

#include "app/core_globals.h"
#include "app/define.h"
#include "app/scene_table.h"
#include "devserver/frame.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/table_view.h"
#include "legacy/net/player_repository.h"
#include "legacy/screens/support_list.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"
#include "world_peer_fixture.h"

namespace {

using host::net::ByteStream;

constexpr std::int64_t kAct = 200120;
// The id of the player in the first row; the second row's player has the next id, 50000002.
constexpr std::int64_t kFirst = 50000001;

class SupportList : public legacytest::WorldPeer {
protected:
    void SetUp() override
    {
        WorldPeer::SetUp();
        h.app().entries().define<ui::FreshGuider>(
            [this](const std::string&, const std::string& step, host::Node*) { guided.push_back(step); });
        h.app().modules().exec("win03a");
    }

    // Logged in at `level`, on `zhuzhanScene`, the list opened for the act and its answer in.
    legacy::WorldPeerClient& opened(std::int64_t level)
    {
        auto& client = install();
        // EXPECT_TRUE is used because GoogleTest's ASSERT macros need a function returning void,
        // and this one returns the client. A wait that times out is therefore reported, but the
        // code below still runs.
        EXPECT_TRUE(pollUntil(client, [&] { return client.player()->cardMgr().getUnit(1.0) != nullptr; }));
        // The level is set before the list opens, because the guide step and each row's gap figure
        // depend on it.
        client.player()->basicInfo().unit().set("Level", level);
        showSupportScene();
        legacy::win03a_init(h.app(), {kAct});
        EXPECT_TRUE(pollUntil(client, [&] { return state().supportList.size() == 2; }));
        return client;
    }
    // The scene of `zhuzhanScene` (its layout "Gui05"), as the earlier opener's switch shows it.
    void showSupportScene()
    {
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_NE(ui::pushLayoutScene(h.app(), "Gui05", "zhuzhanScene"), nullptr);
        h.frames(2);
    }
    legacy::SupportListState& state() { return legacy::supportListState(h.app()); }
    // Builds an expected packet body with the same stream writes and hex form as the peer's log,
    // so a test can compare field widths and order as one string.
    static std::string hexOf(const std::function<void(ByteStream&)>& write)
    {
        ByteStream s;
        write(s);
        return devserver::toHex(s.bytes());
    }
    host::Node* row(std::size_t index)
    {
        // The state holds the table weakly, so a table that is gone gives null. The returned
        // pointer does not own the cell: ask for the row again after a reload.
        auto list = state().list.lock();
        return list ? list->cellAtIndex(index).get() : nullptr;
    }
    std::string labelAt(host::Node& cell, int tag)
    {
        auto layout = cell.getChildren().empty() ? nullptr : cell.getChildren().front();
        auto info = layout ? layout->getChildByTag(1) : nullptr;
        auto label = info ? std::dynamic_pointer_cast<host::LabelTTF>(info->getChildByTag(tag)) : nullptr;
        return label ? label->getString() : "<none>";
    }
    std::shared_ptr<host::MenuItem> buttonOf(host::Node& cell)
    {
        // The cell must be fully built: unlike in labelAt, the path through tags 10 and 80 is
        // followed without null checks.
        auto layout = cell.getChildren().front();
        return std::dynamic_pointer_cast<host::MenuItem>(
            layout->getChildByTag(10)->getChildByTag(80)->getChildren().front());
    }
    // A button bound to the named handler, as the layout binds it.
    std::shared_ptr<host::MenuItem> boundTo(std::string_view handler)
    {
        auto fn = h.app().handlers().get(std::string(handler));
        // The handler is copied into the item and receives the item itself, which lets it disable
        // the button that called it.
        return host::MenuItem::create([fn](host::MenuItem& item) { fn(item); });
    }

    // Guide steps in the order they were asked for, filled by the entry that SetUp defines.
    std::vector<std::string> guided;
};

TEST(SupportListFigures, LevelGapFigure)
{
    struct Case {
        std::int64_t own, level, figure;
    };
    // The figure is 1000 for each started ten levels of gap, whichever side is higher. Levels 10
    // and 19 differ by 9 and give 1000, 10 and 20 give 2000, and 1 and 100 differ by 99 and give
    // 10000.
    for (const Case c : {Case{10, 10, 1000},
                         {10, 19, 1000},
                         {10, 20, 2000},
                         {30, 10, 3000},
                         {15, 20, 1000},
                         {15, 10, 1000},
                         {1, 100, 10000}}) {
        EXPECT_EQ(legacy::levelGapFigure(c.own, c.level), c.figure) << c.own << " " << c.level;
    }
}

TEST_F(SupportList, OpeningAsksForTheListAndFillsTheRows)
{
    opened(2);
    const auto asked = logOf(legacy::kTeamListRequest);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].code, 0);
    EXPECT_EQ(state().win03a_sceneData->ID, kAct);
    // At own level 2 each answer calls the guide step.
    EXPECT_EQ(guided, std::vector<std::string>{std::string(legacy::kSupportGuideStep)});
    h.frames(1);
    host::Node* first = row(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(labelAt(*first, 3), "海风");
    EXPECT_EQ(labelAt(*first, 12), "12");
    EXPECT_EQ(labelAt(*first, 7), "20");
    EXPECT_EQ(labelAt(*first, 11), "2000"); // a gap of 10
    host::Node* second = row(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(labelAt(*second, 11), "1000"); // a gap of 1
    // Button tags count from 1, so the row at index 1 carries tag 2.
    EXPECT_EQ(buttonOf(*second)->getTag(), 2);
}

TEST_F(SupportList, PickingARowNamesThePlayerQueriesItAndThenEntersTheAct)
{
    auto& client = opened(5);
    EXPECT_TRUE(guided.empty());
    h.frames(1);
    auto button = buttonOf(*row(0));
    EXPECT_TRUE(button->activate());
    EXPECT_FALSE(button->activate()); // disabled until the row is built again
    // The enter request is the last packet of the sequence, so once it is logged the team event
    // and the player query can be checked without further waiting.
    ASSERT_TRUE(pollUntil(client, [&] { return !logOf(legacy::kEnterMapRequest).empty(); }));
    const auto events = logOf(legacy::kTeamEventRequest);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, 0);
    EXPECT_EQ(events[0].body, hexOf([](ByteStream& s) {
                  // The body is one byte for the kind of event, then the player id in four bytes.
                  // Entering without support sends 5 and the id 0 instead.
                  s.writeInt8(1);
                  s.writeInt32(static_cast<std::int32_t>(kFirst));
              }));
    EXPECT_EQ(logOf(app::C_W_QUERY_PLAYERLIST_INFO).size(), 1u);
    // The query's answer must have reached the repository by now, with the player's army unit
    // stored under the text key "default".
    EXPECT_NE(
        legacy::playerRepository(h.app()).find(kFirst)->mArmyMgr.getUnit(legacy::FieldValue{std::string("default")}),
        nullptr);
    EXPECT_EQ(logOf(legacy::kEnterMapRequest)[0].body,
              hexOf([](ByteStream& s) { s.writeInt32(static_cast<std::int32_t>(kAct)); }));
    // A reload builds the row again, enabled.
    state().list.lock()->reloadData();
    // The button is looked up again because `button` still refers to the item from before the
    // reload.
    EXPECT_TRUE(buttonOf(*row(0))->isEnabled());
}

TEST_F(SupportList, WithoutSupportEntersAtOnceAndRandomAndRefreshWaitThreeSeconds)
{
    auto& client = opened(5);
    boundTo(legacy::kSupportWithoutHandler)->activate();
    ASSERT_TRUE(pollUntil(client, [&] { return !logOf(legacy::kEnterMapRequest).empty(); }));
    EXPECT_EQ(logOf(legacy::kTeamEventRequest)[0].body, hexOf([](ByteStream& s) {
                  s.writeInt8(5);
                  s.writeInt32(0);
              }));
    // No player was chosen, so there is nobody to query before entering.
    EXPECT_TRUE(logOf(app::C_W_QUERY_PLAYERLIST_INFO).empty());

    // The same item is kept through the wait, since the handler disables this very object and the
    // timer enables it again.
    auto refresh = boundTo(legacy::kSupportRefreshHandler);
    EXPECT_TRUE(refresh->activate());
    EXPECT_FALSE(refresh->activate());
    // The first of the two requests came from opening the list.
    ASSERT_TRUE(pollUntil(client, [&] { return logOf(legacy::kTeamListRequest).size() == 2; }));
    // Just past the three seconds, on the test's own clock.
    h.advance(3.1);
    EXPECT_TRUE(refresh->isEnabled());

    // Draws count from 1, so returning n picks the last row: with two rows this is player
    // 50000002.
    state().draw = [](std::size_t n) { return n; };
    auto random = boundTo(legacy::kSupportRandomHandler);
    EXPECT_TRUE(random->activate());
    ASSERT_TRUE(pollUntil(client, [&] { return logOf(legacy::kTeamEventRequest).size() == 2; }));
    EXPECT_EQ(logOf(legacy::kTeamEventRequest)[1].body, hexOf([](ByteStream& s) {
                  s.writeInt8(1);
                  s.writeInt32(50000002);
              }));
    state().supportList.clear();
    // The random button must be past its own wait, or the next activation would be refused before
    // the empty list is looked at.
    h.advance(3.1);
    // Older lines are dropped so that the count below covers only this activation.
    h.clearLines();
    EXPECT_TRUE(random->activate());
    EXPECT_EQ(h.countLines("tip: 推荐列表为空"), 1u);
    // Polling gives a request sent by mistake the chance to show up before the count is checked.
    client.tcp().poll();
    EXPECT_EQ(logOf(legacy::kTeamEventRequest).size(), 2u);

    // The peer refuses a chosen player it did not offer.
    ASSERT_TRUE(legacy::sendTeamEventRequest(h.app(), legacy::kTeamEventChosen, 42));
    ASSERT_TRUE(pollUntil(client, [&] { return logOf(legacy::kTeamEventRequest).size() == 3; }));
    // The refused request is logged too, with code 1 where an accepted one has 0.
    EXPECT_EQ(logOf(legacy::kTeamEventRequest)[2].code, 1);
}

TEST_F(SupportList, ARandomPickDrawsFromTheGamesSeededGenerator)
{
    auto& random = h.app().state<app::CoreGlobals>().random;
    random.seed(11);
    std::mt19937 expected(11);
    // The range starts at 1 because rows are drawn by their number, not by their index.
    const std::size_t row = std::uniform_int_distribution<std::size_t>(1, 7)(expected);
    EXPECT_EQ(state().draw(7), row);
    // Equal engine states show that the draw took its numbers from the game's generator and used
    // up exactly as many as this one did.
    EXPECT_TRUE(random == expected) << "a run with the same seed draws the same row";
}

TEST_F(SupportList, WithoutAClientObjectTheOpeningStopsWithATrace)
{
    showSupportScene();
    // install() is not called in this test, so the opening gets as far as its list request, writes
    // one line and leaves the list empty.
    legacy::win03a_init(h.app(), {kAct});
    EXPECT_EQ(h.countLines("sendTeamlistRequest: g_client does not exist in this client; stopped"), 1u);
    EXPECT_TRUE(legacyLog().empty());
    EXPECT_TRUE(state().supportList.empty());
}

} // namespace
