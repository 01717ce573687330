// The formation-array screens (`win05b`, `win05c`) with the test's legacy client against the dev
// server's legacy world peer: the carousel and its snap, level-up and advance asked of the peer
// (bytes checked in its log), the skill list and the once-a-run opening.

#include <gtest/gtest.h>

#include <tuple>

#include "app/data_modules.h"
#include "app/scene_table.h"
#include "devserver/frame.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/table_view.h"
#include "host/net/byte_stream.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packet_names.h"
#include "legacy/screens/formation_array.h"
#include "world_peer_fixture.h"

namespace {

// Checks the formation-array screens, first their pure figures and then the screens themselves
// against the peer. The fixture loads only the repository, because running `win05b` opens the
// upgrade screen at once and does so a single time per run; each test therefore prepares its
// client and rows before running it. loggedIn() puts eight known ids into the client, and the
// expected levels, buttons and skills follow from them. Handlers are called by name, and moves or
// answers are waited for before the shared upgrade state is read.
TEST(FormationArrayFigures, CarouselScaleNearestCellAndSkillNotes)
{
    struct Case {
        double x, scale;
    };
    // The scale is 1 at the centre, x 160, and falls evenly to 0.75 at 130 away on either side. At
    // 95 the distance is 65, half of that, giving 0.875; at -500 it stays at 0.75.
    for (const Case c : {Case{160, 1.0}, {95, 0.875}, {225, 0.875}, {30, 0.75}, {290, 0.75}, {-500, 0.75}}) {
        EXPECT_DOUBLE_EQ(legacy::carouselScale(c.x), c.scale) << c.x;
    }
    // Cells are numbered from 1, which leaves 0 to mean that there are none.
    EXPECT_EQ(legacy::nearestToCentre({}), 0u);
    EXPECT_EQ(legacy::nearestToCentre({30, 160, 290}), 2u);
    EXPECT_EQ(legacy::nearestToCentre({100, 220}), 1u); // a tie: the first
    // 170 and 150 are both 10 from the centre, so the earlier one, cell 2, wins.
    EXPECT_EQ(legacy::nearestToCentre({-100, 170, 150}), 2u);
    // The line break goes after the first full-width comma only; later commas stay as they are,
    // and a text without one is unchanged.
    EXPECT_EQ(legacy::skillNoteText("攻击提升，持续三回合，可叠加"), "攻击提升，\n持续三回合，可叠加");
    EXPECT_EQ(legacy::skillNoteText("没有逗号"), "没有逗号");
    EXPECT_EQ(legacy::skillNoteText(""), "");
}

class FormationArray : public legacytest::WorldPeer {
protected:
    void SetUp() override
    {
        WorldPeer::SetUp();
        h.app().modules().exec("repository");
    }
    legacy::WorldPeerClient& loggedIn()
    {
        auto& client = install();
        EXPECT_TRUE(pollUntil(client, [&] { return client.player()->cardMgr().getUnit(1.0) != nullptr; }));
        // Set after the login wait, so that login data does not replace it. The first digit is the
        // attribute and the last two are the level: 20105 is attribute 2 at level 5, 80110
        // attribute 8 at level 10.
        client.player()->zhenFaMgr()->unit() = {10101, 20105, 30101, 40101, 50101, 60101, 70101, 80110};
        return client;
    }
    data::Repository& repo() { return h.app().state<app::RepositoryState>().repository; }
    legacy::FormationUpgradeState& state() { return legacy::formationUpgradeState(h.app()); }
    host::NodePtr layer() { return state().layer.lock(); }
    std::string text(const host::NodePtr& owner, std::string_view name)
    {
        auto label = owner ? std::dynamic_pointer_cast<host::LabelTTF>(owner->getMember(std::string(name))) : nullptr;
        return label ? label->getString() : "<none>";
    }
    // Numbered from 1 like the attributes; at() throws for a number out of range, and a cell
    // already destroyed comes back as null.
    host::NodePtr cell(std::size_t i) { return state().cells.at(i - 1).lock(); }
    // The handler is given a fresh blank node as its sender, so what it does has to come from the
    // shared state.
    void tap(std::string_view handler)
    {
        auto node = host::Node::create();
        h.app().handlers().get(std::string(handler))(*node);
    }
};

TEST_F(FormationArray, TheUpgradeScreenOpensOnLoadWithTheSecondAttributeCentred)
{
    loggedIn();
    h.app().modules().exec("win05b");
    h.frames(2);
    ASSERT_NE(layer(), nullptr);
    EXPECT_EQ(h.app().director().runningScene(),
              h.app().state<app::SceneTable>().scene(std::string(legacy::kFormationUpgradeScene)));
    ASSERT_EQ(state().cells.size(), 8u);
    EXPECT_EQ(state().current, 2);
    // Cells stand 130 apart with cell 2 on the centre: cell 1 is at 30, far enough out for the
    // smallest scale, and cell 8 at 160 + 6 * 130 = 940.
    EXPECT_EQ(cell(2)->getPositionX(), 160);
    EXPECT_EQ(cell(2)->getScale(), 1.0);
    EXPECT_EQ(cell(1)->getScale(), 0.75);
    EXPECT_EQ(cell(8)->getPositionX(), 940);
    EXPECT_EQ(text(cell(2), "nameLabel"), "防御");
    EXPECT_EQ(text(cell(2), "levelLabel"), "Lv5"); // id 20105
    EXPECT_EQ(text(layer(), "summary8"), "破甲+800 (Lv10)");
    // A second load shows nothing: the module runs once a run.
    auto shown = h.app().director().runningScene();
    // The blank scene covers the first one, so a second load that brought it back would show up in
    // the check.
    h.app().director().pushScene(host::Scene::create());
    h.app().modules().exec("win05b");
    h.frames(1);
    EXPECT_NE(h.app().director().runningScene(), shown);
}

TEST_F(FormationArray, ADragSnapsTheNearestCellAndTheButtonsFollowItsRow)
{
    loggedIn();
    // Attribute 5's row must be advanced, not levelled.
    repo().RepositoryInsertData("ZhenFa", {{"ID", 50101.0}, {"QualityEnable", 1.0}});
    h.app().modules().exec("win05b");
    h.frames(1);
    // 395 to the left: cell 5 (x 550) ends 5 from the centre, nearest.
    legacy::dragCarousel(h.app(), -200);
    legacy::dragCarousel(h.app(), -195);
    EXPECT_DOUBLE_EQ(cell(5)->getPositionX(), 155);
    EXPECT_DOUBLE_EQ(cell(5)->getScale(), legacy::carouselScale(155));
    legacy::snapCarousel(h.app());
    EXPECT_EQ(state().current, 2); // only when the moves end
    h.advance(0.5);
    EXPECT_EQ(state().current, 5);
    EXPECT_DOUBLE_EQ(cell(5)->getPositionX(), 160);
    EXPECT_DOUBLE_EQ(cell(4)->getPositionX(), 30);
    EXPECT_DOUBLE_EQ(cell(5)->getScale(), 1.0);
    EXPECT_FALSE(layer()->getMember("levelUpButton")->isVisible());
    EXPECT_TRUE(layer()->getMember("advanceButton")->isVisible());
}

TEST_F(FormationArray, LevelUpAndAdvanceAreAnsweredByThePeerAndShown)
{
    auto& client = loggedIn();
    h.app().modules().exec("win05b");
    h.frames(1);
    struct Case {
        std::string_view handler, packet;
        std::int64_t id;
        const char* level;
    };
    // The peer answers from its own eight ids: attribute 2 levelled (20106) or advanced (20201).
    for (const Case c : {Case{legacy::kAttributeLevelUpHandler, legacy::packet::zhenFaLevelUpRequest, 20106, "Lv6"},
                         {legacy::kAttributeAdvanceHandler, legacy::packet::zhenFaAdvanceRequest, 20201, "Lv1"}}) {
        tap(c.handler);
        // unit() counts from 0, so attribute 2 is at index 1.
        ASSERT_TRUE(pollUntil(client, [&] { return client.player()->zhenFaMgr()->unit()[1] == c.id; })) << c.packet;
        const auto asked = logOf(c.packet);
        ASSERT_EQ(asked.size(), 1u) << c.packet;
        EXPECT_EQ(asked[0].code, 0);
        host::net::ByteStream index;
        // The request carries the attribute's number counted from 1 in a single byte; 2 is the
        // cell centred at opening.
        index.writeInt8(2);
        EXPECT_EQ(asked[0].body, devserver::toHex(index.bytes()));
        EXPECT_EQ(text(cell(2), "levelLabel"), c.level);
    }
}

TEST_F(FormationArray, TheSkillListShowsTheReachedSkillsOnceARun)
{
    loggedIn();
    h.app().modules().exec("win05b");
    h.frames(1);
    // The other seven ids match the client's own exactly, so attribute 2 alone decides whether a
    // row is listed. The client holds 20105.
    const std::tuple<double, double, double> rows[] = {
        // ZhenFaSkill id, the id attribute 2 must reach, its skill
        {1, 20105, 9102}, // equal ids: listed
        {2, 20106, 9103}, // one level short: not listed
        {3, 20101, 9101},
    };
    for (const auto& [id, second, skill] : rows) {
        repo().RepositoryInsertData("ZhenFaSkill", {{"ID", id},
                                                    {"NewZhenFaId1", 10101.0},
                                                    {"NewZhenFaId2", second},
                                                    {"NewZhenFaId3", 30101.0},
                                                    {"NewZhenFaId4", 40101.0},
                                                    {"NewZhenFaId5", 50101.0},
                                                    {"NewZhenFaId6", 60101.0},
                                                    {"NewZhenFaId7", 70101.0},
                                                    {"NewZhenFaId8", 80110.0},
                                                    {"SkillId", skill}});
    }
    repo().RepositoryInsertData(
        "Skill", {{"ID", 9101.0}, {"Name", std::string("铁壁")}, {"Note", std::string("防御提升，持续两回合")}});
    repo().RepositoryInsertData("Skill",
                                {{"ID", 9102.0}, {"Name", std::string("坚守")}, {"Note", std::string("格挡提升")}});
    // Skill 9103 has its base row too, so its absence from the list is due to the level and not to
    // missing data.
    repo().RepositoryInsertData("Skill", {{"ID", 9103.0}, {"Name", std::string("不动")}, {"Note", std::string("")}});
    tap(legacy::kFormationSkillsHandler);
    h.frames(1);
    auto scene = h.app().state<app::SceneTable>().scene(std::string(legacy::kFormationSkillsScene));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(h.app().director().runningScene(), scene);
    auto holder = app::rootLayerOf(*scene)->getMember("listLayer");
    ASSERT_FALSE(holder->getChildren().empty());
    auto list = std::dynamic_pointer_cast<host::TableView>(holder->getChildren().front());
    ASSERT_NE(list, nullptr);
    // Skills 9102 and 9101 are reached. 9102 was inserted first, so finding 9101 in the first cell
    // shows that the list is sorted.
    ASSERT_EQ(list->numberOfCells(), 2u);
    auto first = list->cellAtIndex(0)->getChildren().front();
    EXPECT_EQ(text(first, "nameLabel"), "铁壁"); // by skill id
    EXPECT_EQ(text(first, "levelLabel"), "Lv1");
    EXPECT_EQ(text(first, "noteLabel"), "防御提升，\n持续两回合");
    // Our back control pops the list; a second tap shows nothing.
    tap(legacy::kSkillsBackHandler);
    h.frames(1);
    EXPECT_NE(h.app().director().runningScene(), scene);
    tap(legacy::kFormationSkillsHandler);
    h.frames(1);
    EXPECT_NE(h.app().director().runningScene(), scene);
}

TEST_F(FormationArray, WithoutAClientOrManagerTheModulesStopWithATrace)
{
    // install() is not called here. The module stops before building its scene, which is why the
    // table has none under that name.
    h.app().modules().exec("win05b");
    EXPECT_EQ(h.countLines("win05b: g_client does not exist in this client; stopped"), 1u);
    EXPECT_EQ(h.app().state<app::SceneTable>().scene(std::string(legacy::kFormationUpgradeScene)), nullptr);
    // The level-up handler can still be called after the module stopped, and it checks for the
    // client itself, leaving a trace under its own name.
    tap(legacy::kAttributeLevelUpHandler);
    EXPECT_EQ(h.countLines("menuhomepageSelector05_04: g_client does not exist in this client; stopped"), 1u);
    h.app().modules().exec("win05c");
    EXPECT_EQ(h.countLines("win05c: g_client does not exist in this client; stopped"), 1u);
}

} // namespace
