// The old line-up screen's state (`win07b`) over the test's legacy client: slots by level, the
// carousel's sizes, the equipment positions with an item waiting to be worn, and the growth
// buttons.

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "app/open_screen.h"
#include "app/scene_id_stack.h"
#include "app/scene_table.h"
#include "host/engine/director.h"
#include "host/engine/table_view.h"
#include "legacy/net/packets.h"
#include "legacy/screens/old_growth.h"
#include "legacy/screens/old_card.h"
#include "legacy/screens/old_lineup.h"
#include "legacy_test_support.h"
#include "ui/ui_entries.h"

namespace {

TEST(OldLineupFigures, SlotsOpenByLevel)
{
    struct Case {
        double level;
        std::array<bool, 5> open;
    };
    for (const Case& c : {Case{1, {true, true, false, false, false}}, Case{3, {true, true, true, false, false}},
                          Case{9, {true, true, true, false, false}}, Case{10, {true, true, true, true, false}},
                          Case{20, {true, true, true, true, true}}}) {
        for (int s = 1; s <= 5; ++s) {
            EXPECT_EQ(legacy::slotOpen(c.level, s), c.open[static_cast<std::size_t>(s - 1)]) << c.level << " " << s;
        }
    }
}

TEST(OldLineupFigures, CarouselScalesAndCurrentSlot)
{
    struct Case {
        double x;
        std::array<double, 5> scales;
        int current;
    };
    for (const Case& c : {Case{0, {1, 0.8, 0.8, 0.8, 0.8}, 1}, Case{-339, {0.8, 0.9, 0.9, 0.8, 0.8}, 3},
                          Case{-226, {0.8, 1, 0.8, 0.8, 0.8}, 2}, Case{-904, {0.8, 0.8, 0.8, 0.8, 1}, 5}}) {
        const auto at = legacy::carouselAt(c.x);
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_NEAR(at.scales[i], c.scales[i], 1e-9) << c.x << " cell " << i + 1;
        }
        EXPECT_EQ(at.current, c.current) << c.x;
    }
}

class Items : public legacy::LegacyItemOps {
public:
    std::optional<nlohmann::json> getDatByunitId(double uid) override
    {
        if (uid == 70) {
            return nlohmann::json{{"Icon", "sword"}, {"Quality", 3}, {"Type", 2}};
        }
        return std::nullopt;
    }
    int getUnitCountByDataId(std::int64_t) override { return 0; }
    std::optional<nlohmann::json> getHoleDatByunit(double) override { return std::nullopt; }
    void sendLevelUpRequestEvent(const nlohmann::json&) override {}
    void sendJihuofenglingEvent(const nlohmann::json&) override {}
    void sendFenglingSaveEventRequest(const nlohmann::json&) override {}
};

// An army manager that keeps the line-up record and wears items at once.
class Army : public legacytest::RecordingArmy {
public:
    void sendEquipItemRequest(const std::string& army, int slot, int position, double item,
                              std::function<void()> cb) override
    {
        worn.push_back({slot, position, item});
        if (auto* u = units().getUnit(legacy::FieldValue{army})) {
            u->set("equip" + std::to_string(slot) + "_" + std::to_string(position), item);
        }
        if (cb) {
            cb();
        }
    }
    std::vector<std::tuple<int, int, double>> worn;
};

class OldLineup : public ::testing::Test {
protected:
    OldLineup() : h(apptest::debugHarnessOptions()) {}
    void SetUp() override
    {
        auto& repo = h.app().state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        ASSERT_TRUE(h.runUntil([&repo] { return repo.loadFinished(); }, 500));
        legacytest::runLegacyModules(h.app());
        h.app().entries().define<ui::FreshGuider>(
            [this](const std::string&, const std::string& step, host::Node*) { guided.push_back(step); });
        h.app().modules().exec("win07b");
        client = &legacytest::installRecordingClient(h.app());
        client->items = &items;
        client->armyInstead = &army;
        legacy::Unit lineup;
        lineup.set("Name", std::string("default"));
        lineup.set("army1", 1.0);
        lineup.set("army2", 99.0); // not held: shown empty
        lineup.set("totalCP", 1234.0);
        lineup.set("equip1_2", 70.0);
        legacy::Unit card;
        card.set("UId", 1.0);
        card.set("DataId", std::int64_t{4004301});
        card.set("Level", std::int64_t{12});
        card.set("Exp", std::int64_t{0});
        client->player()->cardMgr().addUnit(card);
        client->player()->basicInfo().unit().set("Level", std::int64_t{9});
        army.units().setPrimaryKey("Name");
        army.units().addUnit(lineup);
    }
    legacy::Win07bData& data() { return legacy::win07bData(h.app()); }

    apptest::AppHarness h;
    legacytest::RecordingClient* client = nullptr;
    Items items;
    Army army;
    std::vector<std::string> guided;
};

TEST_F(OldLineup, OpeningLoadsSlotsPowerAndEquipment)
{
    legacy::win07b_init(h.app(), 1);
    EXPECT_TRUE(data().inCombatCards[0].isExist);
    EXPECT_EQ(data().inCombatCards[0].card.UID, 1);
    EXPECT_FALSE(data().inCombatCards[1].isExist) << "a card not held shows empty";
    EXPECT_EQ(data().isOpenSlotTable, (std::array<bool, 5>{true, true, true, false, false}));
    EXPECT_EQ(data().totalCP, "123");
    EXPECT_EQ(data().equipment[1].icon, "sword");
    EXPECT_EQ(data().equipment[1].quality, 2);
    EXPECT_EQ(data().equipment[0].item, 0);
    // Next at slot 5 and previous at slot 1 do nothing.
    legacy::previousSlot(h.app());
    EXPECT_EQ(data().currIndex, 1);
    legacy::win07b_init(h.app(), 5);
    legacy::nextSlot(h.app());
    EXPECT_EQ(data().currIndex, 5);
    legacy::previousSlot(h.app());
    EXPECT_EQ(data().currIndex, 4);
}

TEST_F(OldLineup, AWaitingItemIsWornOnlyInItsPosition)
{
    legacy::win07b_init(h.app(), 3, 70);
    legacy::equipButton(h.app(), 3);
    EXPECT_EQ(h.countLines("tip: 道具类型不匹配"), 1u);
    EXPECT_EQ(data().pendingItem, 70) << "kept after a mismatch";
    legacy::equipButton(h.app(), 2);
    ASSERT_EQ(army.worn.size(), 1u);
    EXPECT_EQ(army.worn[0], (std::tuple<int, int, double>{3, 2, 70}));
    EXPECT_EQ(data().pendingItem, 0);
    EXPECT_EQ(data().equipment[1].icon, "sword") << "the answer refreshed the positions";
    // An item the item manager does not know is dropped without a word.
    legacy::win07b_init(h.app(), 3, 71);
    legacy::equipButton(h.app(), 1);
    EXPECT_EQ(data().pendingItem, 0);
    EXPECT_EQ(army.worn.size(), 1u);
}

TEST_F(OldLineup, GuideStepsByLevel)
{
    struct Case {
        std::int64_t level;
        int slot;
        bool marker;
        const char* step;
    };
    for (const Case& c : {Case{3, 3, false, "SceneTable.qujingScene.zhenrong_level3_finshed.gd"},
                          Case{3, 1, false, "SceneTable.qujingScene.zhenrong_level3_1.gd"},
                          Case{4, 1, true, "SceneTable.zhenrongScene_level4_finshed.gd"},
                          Case{4, 2, true, "SceneTable.zhenrongScene._level4_1.gd"},
                          Case{20, 1, false, "SceneTable.zhenrongScene_level20_card.gd"}}) {
        guided.clear();
        client->player()->basicInfo().unit().set("Level", c.level);
        legacy::win07b_init(h.app(), c.slot, 0, c.marker);
        EXPECT_EQ(guided, std::vector<std::string>{c.step}) << c.level << " " << c.slot;
    }
}

TEST_F(OldLineup, TheGrowthButtonsOpenLevelUpOrStrengthen)
{
    legacy::win07b_init(h.app(), 1);
    // Card 1 is below its level cap: the level-up screen, and "win07d" on the scene-id stack.
    legacy::growthButton(h.app(), 33);
    EXPECT_EQ(h.app().state<app::SceneIdStack>().top(), "win07d");
    legacy::growthButton(h.app(), 34);
    EXPECT_EQ(h.app().state<app::SceneIdStack>().top(), "win07e");
    // The batch re-roll: its module loads and "win07l" goes on the stack, but the scene list keeps
    // no layout for its key, so no scene of it runs.
    legacy::growthButton(h.app(), 32);
    EXPECT_TRUE(h.app().modules().isLoaded("win07l"));
    EXPECT_EQ(h.app().state<app::SceneIdStack>().top(), "win07l");
    h.frames(2);
    const auto running = h.app().director().runningScene();
    EXPECT_TRUE(!running || running->getName() != "batchXiLianScene");
    // An empty current slot: the level-up button does nothing.
    legacy::nextSlot(h.app());
    const auto top = h.app().state<app::SceneIdStack>().top();
    legacy::growthButton(h.app(), 33);
    EXPECT_EQ(h.app().state<app::SceneIdStack>().top(), top);
}

// The screen opened on its scene: the slot buttons' long press and tap, and the carousel's cells.
class OldLineupScreen : public OldLineup {
protected:
    host::NodePtr open(int slot)
    {
        h.app().director().pushScene(host::Scene::create());
        h.frames(1);
        app::openScreen(h.app(), legacy::kLineupScene, {slot});
        for (int i = 0; i < 20 && h.app().director().runningScene()->getName() != "zhengrongScene"; ++i) {
            h.advance(0.1);
        }
        EXPECT_EQ(h.app().director().runningScene()->getName(), "zhengrongScene");
        return app::rootLayerOf(*h.app().director().runningScene());
    }
    host::Vec2 centreOf(const host::Node& root, int slot)
    {
        auto b = legacy::memberOf<host::Node>(root, "btnSlot" + std::to_string(slot));
        const auto size = b->getContentSize();
        return b->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    std::size_t stops(std::string_view text)
    {
        const auto& all = h.app().state<legacy::LegacyPackets>().stops;
        return static_cast<std::size_t>(
            std::count_if(all.begin(), all.end(), [&](const std::string& s) { return s.find(text) != s.npos; }));
    }
};

TEST_F(OldLineupScreen, TheSlotButtonsTellATapFromALongPress)
{
    auto root = open(1);
    ASSERT_TRUE(root);
    // Held for 1 s on slot 1 (a card): its details once, and the tap on release does nothing.
    EXPECT_TRUE(legacy::lineupTouchBegan(h.app(), centreOf(*root, 1)));
    h.advance(1.2);
    EXPECT_EQ(stops("(kReplace)"), 1u);
    legacy::lineupTouchStopped(h.app());
    legacy::slotButtonTap(h.app(), 1);
    EXPECT_FALSE(data().isExecuteMenuClick);
    h.advance(1.2);
    EXPECT_EQ(stops("(kReplace)"), 1u) << "acted once";
    // Moved before 1 s: no long press, and the release centres the slot.
    EXPECT_TRUE(legacy::lineupTouchBegan(h.app(), centreOf(*root, 3)));
    h.advance(0.5);
    legacy::lineupTouchStopped(h.app());
    h.advance(1.0);
    legacy::slotButtonTap(h.app(), 3);
    h.advance(0.5);
    EXPECT_EQ(data().currIndex, 3) << "the carousel centred slot 3";
    // A closed slot (4 at level 9): claimed, no long press; its tap centres it.
    EXPECT_TRUE(legacy::lineupTouchBegan(h.app(), centreOf(*root, 4)));
    h.advance(1.5);
    EXPECT_TRUE(data().isExecuteMenuClick);
    legacy::slotButtonTap(h.app(), 4);
    h.advance(0.5);
    EXPECT_EQ(data().currIndex, 4);
    // A point outside every slot is not claimed.
    EXPECT_FALSE(legacy::lineupTouchBegan(h.app(), {1, 1}));
}

TEST_F(OldLineupScreen, CarouselCellsActOnlyForOpenSlots)
{
    open(1);
    // The spacers and closed slot 4 (cell 5) do nothing; cell 2 is slot 1's card: its details.
    for (const int cell : {1, 5, 7}) {
        legacy::carouselCellTapped(h.app(), cell);
    }
    EXPECT_EQ(stops("card detail"), 0u);
    EXPECT_EQ(data().touchButtonIndex, 1);
    legacy::carouselCellTapped(h.app(), 2);
    EXPECT_EQ(stops("(kReplace)"), 1u);
}

TEST_F(OldLineupScreen, TheDetailCellShowsItsButtonPanelByLevel)
{
    struct Case {
        std::int64_t level;
        bool beyond60;
    };
    for (const Case& c : {Case{59, false}, Case{60, true}}) {
        client->player()->cardMgr().getUnit(1.0)->set("Level", c.level);
        open(1);
        auto list = legacy::memberOf<host::Node>(*app::rootLayerOf(*h.app().director().runningScene()), "nodCarousel");
        ASSERT_TRUE(list && !list->getChildren().empty());
        auto view = std::dynamic_pointer_cast<host::TableView>(list->getChildren().front());
        ASSERT_TRUE(view);
        auto cell = view->cellAtIndex(1);
        ASSERT_TRUE(cell);
        auto detail = cell->getChildByTag(1);
        ASSERT_TRUE(detail);
        EXPECT_EQ(legacy::memberOf<host::Node>(*detail, "pnlBtns")->isVisible(), c.beyond60) << c.level;
        EXPECT_EQ(legacy::memberOf<host::Node>(*detail, "pnlBtnsBeyond60")->isVisible(), !c.beyond60) << c.level;
        EXPECT_NEAR(detail->getScale(), 1.0, 1e-9) << "the centred slot at full size";
    }
}

} // namespace
