// The old line-up screen's state (`win07b`) over the test's legacy client: slots by level, the
// carousel's sizes, the equipment positions with an item waiting to be worn, and the growth
// buttons.

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "app/open_screen.h"
#include "app/scene_id_stack.h"
#include "app/scene_table.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/node_path.h"
#include "host/engine/scroll_view.h"
#include "host/engine/table_view.h"
#include "legacy/net/packets.h"
#include "legacy/screens/old_growth.h"
#include "legacy/screens/old_card.h"
#include "legacy/screens/old_lineup.h"
#include "legacy_test_support.h"
#include "screens/cards/card_detail.h"
#include "ui/icon_tips.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"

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
        h.app().modules().exec("utils");  // the shared bars the card detail takes down
        h.app().modules().exec("win02a"); // the home hub, whose player refresh the card detail calls
        data::HeldCard held;              // the card detail shows the player store's card
        held.id = 1;
        held.cardCode = 4004301;
        held.lvl = 12;
        ui::store(h.app()).playerHoldCardInfo[held.id] = held;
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
    // The card and mode of the card detail shown over the screen; {0, 0} when none shows.
    std::pair<long long, int> detail()
    {
        h.frames(2);
        const auto& table = h.app().state<app::SceneTable>();
        if (h.app().director().runningScene() != table.scene("liebiaoScene")) {
            return {0, 0};
        }
        const auto& d = h.app().state<cards::Win08aData>();
        return {d.uid, d.mode};
    }
    // Back from the card detail to the screen.
    void back()
    {
        h.app().director().popScene();
        h.frames(2);
    }
};

TEST_F(OldLineupScreen, TheSlotButtonsTellATapFromALongPress)
{
    auto root = open(1);
    ASSERT_TRUE(root);
    // Held for 1 s on slot 1 (a card): its details once, and the tap on release does nothing.
    EXPECT_TRUE(legacy::lineupTouchBegan(h.app(), centreOf(*root, 1)));
    h.advance(1.2);
    EXPECT_EQ(detail(), (std::pair<long long, int>{1, ui::kJustTose})) << "card 1's details, back to this screen";
    back();
    legacy::lineupTouchStopped(h.app());
    legacy::slotButtonTap(h.app(), 1);
    EXPECT_FALSE(data().isExecuteMenuClick);
    h.advance(1.2);
    EXPECT_EQ(detail().first, 0) << "acted once";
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

// A worn item's button shows the held item's row over the screen; an item the item manager does
// not hold shows nothing and stops with a trace.
TEST_F(OldLineupScreen, AWornItemsButtonShowsItsDetail)
{
    h.app().state<app::RepositoryState>().repository.RepositoryInsertData("Item", {{"ID", 990001.0}});
    auto root = open(1);
    ASSERT_TRUE(root);
    auto detailShown = [&] {
        bool found = false;
        host::forEachDescendant(*h.app().director().runningScene(),
                                [&](host::Node& n) { found = found || n.getTag() == ui::kItemDetailTag; });
        return found;
    };
    ASSERT_EQ(data().equipment[1].item, 70) << "item 70 worn in position 2 of slot 1";
    legacy::equipButton(h.app(), 2);
    h.frames(1);
    EXPECT_FALSE(detailShown()) << "not held: nothing shows";
    EXPECT_EQ(stops("item 70 is not held"), 1u);
    legacy::Unit item;
    item.set("UId", 70.0);
    item.set("DataId", std::int64_t{990001});
    client->player()->itemMgr().addUnit(item);
    legacy::equipButton(h.app(), 2);
    h.frames(1);
    EXPECT_TRUE(detailShown());
}

// The welcome ticker runs in the bottom strip while the screen is shown: 5 to the left every
// 0.2 s; a screen pushed over it stops it, and coming back starts it again.
TEST_F(OldLineupScreen, TheWelcomeTickerRunsWhileTheScreenIsShown)
{
    auto root = open(1);
    ASSERT_TRUE(root);
    auto strip = legacy::memberOf<host::ScrollView>(*root, "scvWelcome");
    ASSERT_TRUE(strip);
    auto label = std::dynamic_pointer_cast<host::LabelTTF>(strip->getContainer()->getChildByTag(1));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), legacy::kWelcomeTips);
    const double start = label->getPositionX();
    h.advance(1.0);
    EXPECT_NEAR(start - label->getPositionX(), 25, 5.1) << "about five steps of 5 in 1 s";

    h.app().director().pushScene(host::Scene::create());
    h.frames(2);
    const double stopped = label->getPositionX();
    h.advance(1.0);
    EXPECT_DOUBLE_EQ(label->getPositionX(), stopped) << "stopped under another screen";
    h.app().director().popScene();
    h.frames(2);
    h.advance(0.5);
    EXPECT_LT(label->getPositionX(), stopped) << "running again";
    EXPECT_EQ(data().currIndex, 1) << "the carousel placed again on the chosen slot";
}

TEST_F(OldLineupScreen, CarouselCellsActOnlyForOpenSlots)
{
    open(1);
    // The spacers and closed slot 4 (cell 5) do nothing; cell 2 is slot 1's card: its details.
    for (const int cell : {1, 5, 7}) {
        legacy::carouselCellTapped(h.app(), cell);
    }
    EXPECT_EQ(detail().first, 0);
    EXPECT_EQ(data().touchButtonIndex, 1);
    legacy::carouselCellTapped(h.app(), 2);
    EXPECT_EQ(detail(), (std::pair<long long, int>{1, ui::kJustTose}));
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
