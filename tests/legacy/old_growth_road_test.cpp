// The road through the old growth screens on one card, with the legacy client installed and the
// dev server's legacy world peer answering: level-up with two materials (the bar run to its end),
// strengthen, refine and evolve, each packet checked in the peer's log.

#include <gtest/gtest.h>

#include "app/define.h"
#include "app/entry_points.h"
#include "app/scene_table.h"
#include "app/open_screen.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/table_view.h"
#include "legacy/net/packet_names.h"
#include "legacy/screens/old_card.h"
#include "legacy/screens/old_evolution.h"
#include "legacy/screens/old_growth.h"
#include "legacy/screens/old_level_up.h"
#include "legacy/screens/old_lineup.h"
#include "legacy/screens/old_refine.h"
#include "legacy/screens/old_replace_card.h"
#include "legacy/screens/old_strengthen.h"
#include "screens/cards/cards_entries.h"
#include "screens/cards/evolve_legacy.h"
#include "ui/ui_entries.h"
#include "world_peer_fixture.h"

namespace {

class OldGrowthRoad : public legacytest::WorldPeer {
protected:
    void SetUp() override
    {
        WorldPeer::SetUp();
        loadTables();
        h.app().entries().define<ui::FreshGuider>([](const std::string&, const std::string&, host::Node*) {});
        for (const char* module : {"win07d", "win07e", "win07f", "win07g"}) {
            h.app().modules().exec(module);
        }
        h.app().director().pushScene(host::Scene::create());
        h.frames(1);
    }
    bool runningIs(std::string_view key)
    {
        for (int i = 0; i < 20; ++i) {
            h.advance(0.1);
            if (h.app().director().runningScene()->getName() == key) {
                return true;
            }
        }
        return false;
    }
};

// The growth steps on card kCard, each from its screen opened: the level-up with two materials
// and the bar run to its end, one strengthen level, a refine with money, and (with the card at its
// cap and two pills held) the evolution.
class OldGrowthSteps : public OldGrowthRoad {
protected:
    static constexpr long long kCard = 1;
    legacy::WorldPeerClient& start()
    {
        auto& client = install();
        EXPECT_TRUE(pollUntil(client, [&] { return client.player()->cardMgr().units().size() >= 3; }));
        client.player()->basicInfo().unit().set("Money", 1e9);
        client.player()->basicInfo().unit().set("Gold", 1e6);
        client.player()->basicInfo().unit().set("Level", std::int64_t{40});
        card = legacy::oldCardRecord(h.app(), kCard);
        EXPECT_TRUE(card);
        EXPECT_GE(card ? card->quality.value_or(0) : 0, 2) << "a card that can be refined";
        return client;
    }
    void levelUp(legacy::WorldPeerClient& client)
    {
        const double level = card->level.value_or(0);
        h.frames(2);
        legacy::tapSlot(h.app(), 1);
        legacy::toggleMaterial(h.app(), 0);
        legacy::toggleMaterial(h.app(), 1);
        legacy::closeMaterialPanel(h.app());
        h.advance(0.4);
        legacy::levelUpButton(h.app());
        ASSERT_TRUE(pollUntil(client, [&] { return legacy::win07dData(h.app()).running; }));
        for (int i = 0; i < 60 && legacy::win07dData(h.app()).running; ++i) {
            h.advance(0.1);
        }
        EXPECT_FALSE(legacy::win07dData(h.app()).running) << "the bar ran to its end";
        EXPECT_EQ(legacy::win07dData(h.app()).targetCard->level, level + 2);
    }
    void strengthen(legacy::WorldPeerClient& client)
    {
        ASSERT_TRUE(runningIs("strengthScene"));
        legacy::strengthenOnce(h.app());
        ASSERT_TRUE(pollUntil(client, [&] { return legacy::win07eData(h.app()).isShowAddedValues; }));
        EXPECT_EQ(legacy::win07eData(h.app()).currCard.strength, 1);
    }
    void refine(legacy::WorldPeerClient& client)
    {
        ASSERT_TRUE(runningIs("betterScene"));
        legacy::refine(h.app(), false);
        ASSERT_TRUE(pollUntil(client, [&] { return legacy::win07fData(h.app()).isShowAddedValues; }));
        EXPECT_EQ(legacy::win07fData(h.app()).currCard.better, 1);
    }
    // The card at its level cap and two pills held.
    void readyToEvolve(legacy::WorldPeerClient& client)
    {
        client.player()
            ->cardMgr()
            .getUnit(static_cast<double>(kCard))
            ->set("Level", static_cast<std::int64_t>(card->quality.value_or(0) * 20 + 20));
        for (int i = 0; i < 2; ++i) {
            legacy::Unit pill;
            pill.set("UId", 900.0 + i);
            pill.set("DataId", std::int64_t{107210001});
            client.player()->itemMgr().addUnit(pill);
        }
    }
    void evolve(legacy::WorldPeerClient& client)
    {
        ASSERT_TRUE(runningIs("advanceScene"));
        legacy::chooseMaterial(h.app(), false);
        legacy::evolveButton(h.app());
        legacy::confirmButton(h.app(), 1);
        ASSERT_TRUE(pollUntil(client, [&] { return legacy::win07gData(h.app()).isResultState; }));
        EXPECT_EQ(legacy::win07gData(h.app()).currCard.ID, card->ID.value_or(0) + 1);
    }
    // Every card packet reached the peer once and was read without a refusal.
    void everyCardPacketAnswered()
    {
        for (const std::string_view packet :
             {app::C_W_CARD_LEVEL_UP, app::C_W_CARD_STRENGTH, app::C_W_CARD_BETTER, app::C_W_CARD_ADVANCE}) {
            const auto asked = logOf(packet);
            ASSERT_EQ(asked.size(), 1u) << packet;
            EXPECT_EQ(asked[0].code, 0) << packet;
        }
    }

    std::optional<data::OlderCardRecord> card;
};

TEST_F(OldGrowthSteps, LevelUpStrengthenRefineAndEvolveOneCard)
{
    auto& client = start();
    ASSERT_TRUE(card);
    // Level-up with two materials, through the current card list's leftover entry.
    app::callEntry<cards::Win07dInit>(h.app(), kCard, std::vector<long long>{});
    levelUp(client);
    app::openScreen(h.app(), legacy::kStrengthScene, {kCard});
    strengthen(client);
    app::openScreen(h.app(), legacy::kBetterScene, {kCard});
    refine(client);
    readyToEvolve(client);
    app::callEntry<cards::Win07gOpen>(h.app(), kCard);
    evolve(client);
    everyCardPacketAnswered();
}

// The same card grown from the old line-up: placed into slot 1 through the peer, the line-up
// opened on it, and each growth screen reached from the line-up's buttons (level-up, strengthen,
// evolution) or from the strengthen screen's refine switch.
TEST_F(OldGrowthSteps, FromTheOldLineupOneCardGrows)
{
    auto& client = start();
    ASSERT_TRUE(card);
    for (const char* module : {"win07b", "win07c"}) {
        h.app().modules().exec(module);
    }
    auto* army = client.player()->armyMgr();
    army->sendSetArmyRequest("default", 1, static_cast<double>(kCard));
    ASSERT_TRUE(pollUntil(client, [&] { return army->getCardUIdByPos("default", 1) == static_cast<double>(kCard); }));
    auto openLineup = [&] {
        app::openScreen(h.app(), legacy::kLineupScene, {1});
        ASSERT_TRUE(runningIs("zhengrongScene"));
        h.frames(2);
        ASSERT_EQ(legacy::win07bData(h.app()).currIndex, 1);
        ASSERT_EQ(legacy::win07bData(h.app()).inCombatCards[0].card.UID, kCard);
    };
    openLineup();
    legacy::growthButton(h.app(), 33);
    h.frames(2);
    ASSERT_EQ(h.app().director().runningScene(), h.app().state<app::SceneTable>().scene("shengjiScene"))
        << "the level-up pushed over the line-up";
    levelUp(client);
    openLineup();
    legacy::growthButton(h.app(), 34);
    strengthen(client);
    auto strengthRoot = app::rootLayerOf(*h.app().director().runningScene());
    ASSERT_TRUE(strengthRoot);
    auto toRefine = legacy::memberOf<host::MenuItem>(*strengthRoot, "btnSwitch");
    ASSERT_TRUE(toRefine);
    ASSERT_TRUE(toRefine->activate());
    refine(client);
    readyToEvolve(client);
    openLineup();
    legacy::growthButton(h.app(), 33);
    evolve(client);
    everyCardPacketAnswered();
    const auto placed = logOf(legacy::packet::setArmyRequest);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].code, 0);
}

// An item record for the one item the test wears (the peer holds no legacy items).
class OneItem : public legacy::LegacyItemOps {
public:
    std::optional<nlohmann::json> getDatByunitId(double uid) override
    {
        return uid == 70 ? std::optional<nlohmann::json>({{"Icon", "item_70"}, {"Quality", 2}, {"Type", 2}})
                         : std::nullopt;
    }
    int getUnitCountByDataId(std::int64_t) override { return 0; }
    std::optional<nlohmann::json> getHoleDatByunit(double) override { return std::nullopt; }
    void sendLevelUpRequestEvent(const nlohmann::json&) override {}
    void sendJihuofenglingEvent(const nlohmann::json&) override {}
    void sendFenglingSaveEventRequest(const nlohmann::json&) override {}
};

// The line-up and replace-card screens opened from their inits against the peer's player: the
// slots are the peer's "default" line-up, placed through the peer; the carousel stands on the
// chosen slot; an item waiting to be worn goes on through the peer; and a card chosen in the
// replace-card list goes into the chosen slot through the peer. Every line-up packet is checked
// at the peer.
TEST_F(OldGrowthRoad, OpensTheOldLineupAndTheReplaceCardScreen)
{
    auto& client = install();
    OneItem items;
    client.setItemOps(&items);
    ASSERT_TRUE(pollUntil(client, [&] { return client.player()->cardMgr().units().size() >= 3; }));
    for (const char* module : {"win07b", "win07c"}) {
        h.app().modules().exec(module);
    }
    // Two of the peer's cards go into the peer's line-up.
    auto* army = client.player()->armyMgr();
    auto lineupHolds = [&](const char* field, double uid) {
        const legacy::Unit* u = army->units().getUnit(legacy::FieldValue{std::string("default")});
        return u != nullptr && u->real(field).value_or(0) == uid;
    };
    army->sendSetArmyRequest("default", 1, 1.0);
    army->sendSetArmyRequest("default", 3, 2.0);
    ASSERT_TRUE(pollUntil(client, [&] { return lineupHolds("army1", 1) && lineupHolds("army3", 2); }));
    client.player()->basicInfo().unit().set("Level", std::int64_t{10});
    const legacy::Unit& lineup = *army->units().getUnit(legacy::FieldValue{std::string("default")});

    app::openScreen(h.app(), legacy::kLineupScene, {2, 70});
    ASSERT_TRUE(runningIs("zhengrongScene"));
    h.frames(2);
    auto& b = legacy::win07bData(h.app());
    for (int s = 1; s <= 5; ++s) {
        const double uid = lineup.real("army" + std::to_string(s)).value_or(0);
        const auto& held = b.inCombatCards[static_cast<std::size_t>(s - 1)];
        EXPECT_EQ(held.isExist, s == 1 || s == 3) << "slot " << s;
        EXPECT_EQ(held.isExist ? static_cast<double>(held.card.UID.value_or(0)) : 0.0, uid) << "slot " << s;
        EXPECT_EQ(b.isOpenSlotTable[static_cast<std::size_t>(s - 1)], s <= 4) << "slot " << s;
    }
    EXPECT_EQ(b.currIndex, 2) << "the carousel stands on the chosen slot";
    auto root = app::rootLayerOf(*h.app().director().runningScene());
    ASSERT_TRUE(root);
    auto cp = legacy::memberOf<host::LabelTTF>(*root, "lblTotalCP");
    ASSERT_TRUE(cp);
    EXPECT_EQ(cp->getString(), b.totalCP);

    // The waiting item (type 2) worn in position 2 of slot 2: through the peer, then shown.
    legacy::equipButton(h.app(), 2);
    ASSERT_TRUE(pollUntil(client, [&] { return b.equipment[1].item == 70; }));
    EXPECT_TRUE(lineupHolds("equip2_2", 70));
    EXPECT_EQ(b.equipment[1].icon, "item_70");
    EXPECT_EQ(b.pendingItem, 0);

    legacy::nextSlot(h.app());
    h.advance(0.5);
    EXPECT_EQ(b.currIndex, 3) << "the carousel scrolled on to the next slot";

    // The replace-card screen on slot 2, then the first list card into it.
    app::openScreen(h.app(), legacy::kReplaceCardScene, {2});
    ASSERT_TRUE(runningIs("genghuanScene"));
    auto& c = legacy::win07cData(h.app());
    ASSERT_EQ(c.touchButtonIndex, 2);
    ASSERT_FALSE(c.cards.empty());
    EXPECT_EQ(c.countLabel, std::to_string(c.cards.size()) + "/40");
    for (const auto& card : c.cards) {
        for (int s = 1; s <= 5; ++s) {
            EXPECT_NE(static_cast<double>(card.UID.value_or(0)), lineup.real("army" + std::to_string(s)).value_or(0))
                << "a line-up card in the list";
        }
    }
    const auto chosen = c.cards.front().UID.value_or(0);
    const std::size_t before = c.cards.size();
    legacy::chooseListCard(h.app(), 1);
    ASSERT_TRUE(pollUntil(client, [&] { return c.slots[1].isExist; }));
    EXPECT_EQ(static_cast<long long>(lineup.real("army2").value_or(0)), chosen);
    EXPECT_EQ(c.slots[1].card.UID, chosen);
    EXPECT_EQ(c.cards.size() + 1, before) << "the placed card left the list";

    // Every line-up packet reached the peer and was answered.
    const auto placed = logOf(legacy::packet::setArmyRequest);
    ASSERT_EQ(placed.size(), 3u);
    for (const auto& e : placed) {
        EXPECT_EQ(e.code, 0) << e.body;
    }
    const auto worn = logOf(legacy::packet::equipItemRequest);
    ASSERT_EQ(worn.size(), 1u);
    EXPECT_EQ(worn[0].code, 0);
}

} // namespace
