// The old replace-card screen's state (`win07c`) over the test's legacy client: the four orders,
// the list paged by ten, and placements into empty and held slots through the line-up manager.

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "app/open_screen.h"
#include "app/scene_table.h"
#include "host/engine/director.h"
#include "host/engine/menu.h"
#include "host/engine/table_view.h"
#include "legacy/net/army_mgr.h"
#include "legacy/net/packets.h"
#include "legacy/screens/old_growth.h"
#include "legacy/screens/old_card.h"
#include "legacy/screens/old_replace_card.h"
#include "legacy_test_support.h"
#include "screens/cards/card_detail.h"
#include "ui/icon_tips.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"

namespace {

using legacy::CardSortCondition;

data::OlderCardRecord card(double level, double quality, long long uid = 0)
{
    data::OlderCardRecord c;
    c.level = level;
    c.quality = quality;
    c.UID = uid;
    return c;
}

TEST(OldReplaceCardFigures, SortOrders)
{
    struct Case {
        CardSortCondition order;
        data::OlderCardRecord a, b;
        bool before;
    };
    for (const Case& c : {Case{CardSortCondition::kLevelL2H, card(20, 0), card(30, 3), true},
                          Case{CardSortCondition::kLevelL2H, card(30, 3), card(30, 1), true},
                          Case{CardSortCondition::kLevelH2L, card(30, 1), card(20, 4), true},
                          Case{CardSortCondition::kLevelH2L, card(30, 1), card(30, 2), false},
                          Case{CardSortCondition::kQualityL2H, card(50, 0), card(1, 2), true},
                          Case{CardSortCondition::kQualityL2H, card(40, 2), card(10, 2), true},
                          Case{CardSortCondition::kQualityH2L, card(1, 3), card(60, 2), true}}) {
        EXPECT_EQ(legacy::cardSortsBefore(c.order, c.a, c.b), c.before) << static_cast<int>(c.order);
    }
}

TEST(OldReplaceCardFigures, PagesOfTen)
{
    struct Case {
        int cards;
        std::vector<int> shown; // after each page
    };
    for (const Case& c : {Case{25, {10, 20, 25, 25}}, Case{10, {10, 10}}, Case{0, {0}}, Case{11, {10, 11}}}) {
        legacy::Win07cData d;
        d.cards.resize(static_cast<std::size_t>(c.cards));
        for (const int want : c.shown) {
            legacy::showMorePage(d);
            EXPECT_EQ(d.showCardsNum, want) << c.cards;
        }
        EXPECT_FALSE(legacy::hasShowMoreRow(d)) << c.cards;
    }
}

// A line-up manager that applies a placement at once and answers as the line-up manager does
// (a card that stood in another slot swaps with the slot's card).
class AnsweringArmy : public legacytest::RecordingArmy {
public:
    explicit AnsweringArmy(app::App& app) : app_(app) {}
    void sendSetArmyRequest(const std::string&, int slot, double uid) override
    {
        bool moved = false;
        for (auto& [pos, held] : cards) {
            if (held == uid && pos != slot) {
                held = cards.contains(slot) ? cards[slot] : 0;
                moved = true;
            }
        }
        cards[slot] = uid;
        placed.emplace_back(slot, uid);
        app::callEntry<legacy::SetArmyCallback>(app_);
        if (moved) {
            app::callEntry<legacy::SetArmyPosCallback>(app_);
        }
    }
    std::vector<std::pair<int, double>> placed;

private:
    app::App& app_;
};

class OldReplaceCard : public ::testing::Test {
protected:
    OldReplaceCard() : h(apptest::debugHarnessOptions()) {}
    void SetUp() override
    {
        auto& repo = h.app().state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        ASSERT_TRUE(h.runUntil([&repo] { return repo.loadFinished(); }, 500));
        legacytest::runLegacyModules(h.app());
        h.app().modules().exec("win07c");
        client = &legacytest::installRecordingClient(h.app());
        client->withArmy = true;
        client->armyInstead = &army;
        // Card 1 stands in slot 1; 2 to 4 are free, at levels 5, 30 and 30.
        const std::tuple<double, std::int64_t, std::int64_t> held[] = {
            {1, 4004301, 12}, {2, 4004001, 5}, {3, 4004002, 30}, {4, 4004001, 30}};
        for (const auto& [uid, code, level] : held) {
            legacy::Unit unit;
            unit.set("UId", uid);
            unit.set("DataId", code);
            unit.set("Level", level);
            unit.set("Exp", std::int64_t{0});
            client->player()->cardMgr().addUnit(unit);
            data::HeldCard card; // the card detail shows the player store's card
            card.id = static_cast<long long>(uid);
            card.cardCode = code;
            card.lvl = level;
            ui::store(h.app()).playerHoldCardInfo[card.id] = card;
        }
        army.cards[1] = 1;
    }
    legacy::Win07cData& data() { return legacy::win07cData(h.app()); }
    // The screen on its scene, opened on slot 2 over a first scene; its root layer.
    host::NodePtr openOnSlot2()
    {
        h.app().modules().exec("utils");  // the shared bars the card detail takes down
        h.app().modules().exec("win02a"); // the home hub, whose player refresh the card detail calls
        h.app().director().pushScene(host::Scene::create());
        h.frames(1);
        app::openScreen(h.app(), legacy::kReplaceCardScene, {2});
        for (int i = 0; i < 20 && h.app().director().runningScene()->getName() != "genghuanScene"; ++i) {
            h.advance(0.1);
        }
        EXPECT_EQ(h.app().director().runningScene()->getName(), "genghuanScene");
        return app::rootLayerOf(*h.app().director().runningScene());
    }
    // The card and mode of the card detail shown over the screen; {0, 0} when none shows.
    std::pair<long long, int> detail()
    {
        h.frames(2);
        if (h.app().director().runningScene() != h.app().state<app::SceneTable>().scene("liebiaoScene")) {
            return {0, 0};
        }
        const auto& d = h.app().state<cards::Win08aData>();
        return {d.uid, d.mode};
    }
    std::vector<long long> listed()
    {
        std::vector<long long> out;
        for (const auto& c : data().cards) {
            out.push_back(c.UID.value_or(0));
        }
        return out;
    }

    apptest::AppHarness h;
    legacytest::RecordingClient* client = nullptr;
    AnsweringArmy army{h.app()};
};

TEST_F(OldReplaceCard, EachEntryMovesTheOrderOnAndLeavesTheLineupOut)
{
    legacy::win07c_init(h.app(), 2);
    EXPECT_EQ(data().sortLabel, legacy::CardSortConditionString[1]) << "the first showing is low to high";
    EXPECT_EQ(data().countLabel, "3/40");
    EXPECT_EQ(listed().front(), 2) << "the level-5 card first";
    EXPECT_TRUE(data().slots[0].isExist);
    EXPECT_FALSE(data().slots[1].isExist);
    legacy::win07c_init(h.app(), 2);
    EXPECT_EQ(data().sortLabel, legacy::CardSortConditionString[2]);
}

TEST_F(OldReplaceCard, APlacementFillsTheSlotAndADisplacedCardGoesToTheFront)
{
    legacy::win07c_init(h.app(), 2);
    const long long first = listed().front();
    legacy::chooseListCard(h.app(), 1);
    EXPECT_TRUE(data().slots[1].isExist);
    EXPECT_EQ(data().slots[1].card.UID, first);
    EXPECT_EQ(listed().size(), 2u) << "the placed card left the list";

    // Into slot 1, which holds card 1: card 1 comes back at the front of the list.
    legacy::win07c_init(h.app(), 1);
    const auto before = listed();
    legacy::chooseListCard(h.app(), 2);
    EXPECT_EQ(data().slots[0].card.UID, before[1]);
    EXPECT_EQ(listed().front(), 1);
    EXPECT_EQ(listed().size(), before.size());
}

// A placement another screen asked for leaves this screen's slot and list alone.
TEST_F(OldReplaceCard, OnlyItsOwnPlacementsChangeTheScreen)
{
    legacy::win07c_init(h.app(), 2);
    legacy::chooseListCard(h.app(), 1);
    const auto listed = this->listed();
    const auto slot2 = data().slots[1].card.UID;
    army.sendSetArmyRequest("default", 4, static_cast<double>(listed.front()));
    EXPECT_EQ(this->listed(), listed);
    EXPECT_EQ(data().slots[1].card.UID, slot2);
    EXPECT_FALSE(data().slots[3].isExist);
}

TEST_F(OldReplaceCard, WithoutALineupManagerThePlacementStops)
{
    client->withArmy = false;
    legacy::win07c_init(h.app(), 1);
    legacy::chooseListCard(h.app(), 1);
    EXPECT_FALSE(data().slots[0].isExist);
    const auto& stops = h.app().state<legacy::LegacyPackets>().stops;
    EXPECT_TRUE(std::any_of(stops.begin(), stops.end(),
                            [](const std::string& s) { return s.find("no line-up manager") != std::string::npos; }));
}

// The screen on its scene, opened on slot 2: the raise, the long press and tap of the slot
// buttons, and the list's rows.
TEST_F(OldReplaceCard, TheScreenRaisesTheChosenSlotAndTellsATapFromALongPress)
{
    auto root = openOnSlot2();
    ASSERT_TRUE(root);
    auto y = [&](int s) { return legacy::memberOf<host::Node>(*root, "nodSlot" + std::to_string(s))->getPosition().y; };
    auto centre = [&](int s) {
        auto b = legacy::memberOf<host::Node>(*root, "btnSlot" + std::to_string(s));
        return b->convertToWorldSpace({b->getContentSize().width / 2, b->getContentSize().height / 2});
    };
    EXPECT_DOUBLE_EQ(y(2) - y(1), 15) << "the chosen slot raised at once";
    auto list = std::dynamic_pointer_cast<host::TableView>(
        legacy::memberOf<host::Node>(*root, "nodList")->getChildren().front());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->numberOfCells(), 3u) << "three cards, no show-more row";
    EXPECT_EQ(legacy::memberOf<host::MenuItem>(*root, "btnSlot2")->getOpacity(), 0) << "an empty slot";

    // Held on slot 1 (the captain): its details; the tap after it does nothing.
    ASSERT_TRUE(legacy::replaceTouchBegan(h.app(), centre(1)));
    h.advance(1.2);
    EXPECT_EQ(detail(), (std::pair<long long, int>{1, ui::kJustTose}));
    h.app().director().popScene();
    h.frames(2);
    legacy::replaceSlotTap(h.app());
    h.advance(0.3);
    EXPECT_DOUBLE_EQ(y(2) - y(1), 15) << "the raise stayed";
    // Held on empty slot 3: nothing. A quick tap on it moves the raise.
    ASSERT_TRUE(legacy::replaceTouchBegan(h.app(), centre(3)));
    h.advance(1.2);
    EXPECT_EQ(detail().first, 0) << "an empty slot opens nothing";
    ASSERT_TRUE(legacy::replaceTouchBegan(h.app(), centre(3)));
    legacy::replaceTouchStopped(h.app());
    legacy::replaceSlotTap(h.app());
    h.advance(0.3);
    EXPECT_DOUBLE_EQ(y(3) - y(2), 15) << "the raise moved to slot 3";
    EXPECT_FALSE(legacy::replaceTouchBegan(h.app(), {1, 1}));

    // A card chosen for slot 3: its row goes and the slot shows the card.
    legacy::chooseListCard(h.app(), 1);
    EXPECT_EQ(list->numberOfCells(), 2u);
    EXPECT_EQ(legacy::memberOf<host::MenuItem>(*root, "btnSlot3")->getOpacity(), 255);
}

// A list card's picture opens that card's details over the screen, also after the rows moved up.
TEST_F(OldReplaceCard, AListCardsPictureOpensItsDetails)
{
    auto root = openOnSlot2();
    ASSERT_TRUE(root);
    auto list = std::dynamic_pointer_cast<host::TableView>(
        legacy::memberOf<host::Node>(*root, "nodList")->getChildren().front());
    ASSERT_TRUE(list);
    auto picture = [&](std::size_t row) {
        auto cell = list->cellAtIndex(row);
        return cell ? legacy::memberOf<host::MenuItem>(*cell->getChildren().front(), "btnAvatar") : nullptr;
    };
    legacy::chooseListCard(h.app(), 1);
    ASSERT_EQ(data().cards.size(), 2u);
    const long long second = data().cards[1].UID.value_or(0);
    auto button = picture(1);
    ASSERT_TRUE(button);
    button->activate();
    EXPECT_EQ(detail(), (std::pair<long long, int>{second, ui::kJustTose}))
        << "the row that moved up opens its own card";
}

} // namespace
