// The earlier victory settlement (`win06a`): opened from its init over the running scene with the
// test's legacy client installed, it records the act at the dev server's legacy peer, counts up on
// the virtual clock, shows the level-up pop-up, reveals the drops and leaves by its two buttons.

#include <algorithm>

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "app/scene_table.h"
#include "devserver/frame.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/progress_timer.h"
#include "legacy/net/packet_names.h"
#include "legacy/screens/support_list.h"
#include "legacy/screens/victory.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"
#include "world_peer_fixture.h"

namespace {

using legacy::WarBalanceCard;

class Victory : public legacytest::WorldPeer {
protected:
    void SetUp() override
    {
        WorldPeer::SetUp();
        h.app().entries().define<ui::FreshGuider>(
            [this](const std::string&, const std::string& step, host::Node*) { guided.push_back(step); });
        auto& repo = h.app().state<app::RepositoryState>().repository;
        repo.RepositoryInsertData("Mission", {{"ID", 200103.0}, {"MapName", "落日荒原"}, {"NextID", 200104.0}});
        repo.RepositoryInsertData("Mission", {{"ID", 200104.0}, {"MapName", "落日荒原"}, {"NextID", 200201.0}});
        // The victory reads the entry for level + 2.
        repo.RepositoryInsertData("LevelUpExp", {{"ID", 7.0}, {"Exp", 1000.0}});
        repo.RepositoryInsertData("Card", {{"ID", 990001.0}, {"star", 2.0}, {"pic", "card_990001"}});
        repo.RepositoryInsertData("Card", {{"ID", 990002.0}, {"star", 1.0}});
        h.app().modules().exec("win06a");
        below = ui::pushLayoutScene(h.app(), "GUI13", "bagScene");
        h.frames(2);
    }
    // Logged in at level 5 with 750 of 1000 experience (75 %) on the act 200103, after a battle
    // that began at 400 (40 %) and won 600 money and 3 experience.
    legacy::WorldPeerClient& loggedIn()
    {
        auto& client = install();
        EXPECT_TRUE(pollUntil(client, [&] { return client.player()->cardMgr().getUnit(1.0) != nullptr; }));
        auto& basic = client.player()->basicInfo().unit();
        basic.set("Level", 5);
        basic.set("Exp", 750);
        basic.set("MaxPower", 60);
        basic.set("MaxEnergy", 40);
        client.player()->mapMgr()->unit()->mapId = 200103;
        auto& balance = *client.warBalance();
        balance.Money = 600;
        balance.Exp = 3;
        balance.oldExp = 400;
        balance.Physical = 20;
        balance.Energy = 10;
        client.tempPlayerLevel()->currentLevel = 5;
        return client;
    }
    legacy::VictoryState& s() { return legacy::victoryState(h.app()); }
    host::NodePtr root() { return s().root.lock(); }
    std::string text(const host::NodePtr& owner, std::string_view member)
    {
        auto label = owner ? std::dynamic_pointer_cast<host::LabelTTF>(owner->getMember(std::string(member))) : nullptr;
        return label ? label->getString() : "<none>";
    }
    bool visible(std::string_view member) { return root()->getMember(std::string(member))->isVisible(); }
    bool enabled(std::string_view menu)
    {
        return std::dynamic_pointer_cast<host::Menu>(root()->getMember(std::string(menu)))->isEnabled();
    }
    // Drops of `n` codes from `first`, every other one held before the battle.
    static std::vector<WarBalanceCard> drops(std::int64_t first, int n, std::map<std::int64_t, int>& held)
    {
        std::vector<WarBalanceCard> out;
        for (int i = 0; i < n; ++i) {
            out.push_back({.id = first + i});
            if (i % 2 == 0) {
                held[first + i] = 1;
            }
        }
        return out;
    }
    // Stops the count-up timer so that a test ticks `changeValue` itself.
    void byHand()
    {
        ASSERT_TRUE(s().g_win06a_valueSchId);
        h.app().director().scheduler().unschedule(*s().g_win06a_valueSchId);
        s().g_win06a_valueSchId.reset();
    }
    host::ScenePtr running() { return h.app().director().runningScene(); }
    host::ScenePtr below;
    std::vector<std::string> guided;
};

TEST_F(Victory, FromItsInitItRecordsTheActAtThePeerRevealsTheDropsAndGoesOnToTheNextAct)
{
    auto& client = loggedIn();
    auto& balance = *client.warBalance();
    balance.card = drops(4004001, 12, balance.oldCard);
    balance.item = drops(30001, 7, balance.oldItem);
    legacy::win06aInit(h.app());
    ASSERT_TRUE(root());
    EXPECT_EQ(root()->getParent(), below.get()) << "laid over the running scene, no switch";
    EXPECT_EQ(text(root(), "titleLabel1"), "落日荒原- 第3幕");
    EXPECT_EQ(text(root(), "titleLabel2"), "落日荒原- 第3幕");
    EXPECT_EQ(text(root(), "levelLabel"), "5");
    EXPECT_EQ(balance.Level, 5);
    EXPECT_FALSE(enabled("homeMenu"));
    EXPECT_FALSE(enabled("nextMenu"));
    EXPECT_EQ(std::dynamic_pointer_cast<host::Menu>(root()->getMember("homeMenu"))->touchPriority(), -132);
    // The act goes to the peer, whose answer is the furthest act reached.
    ASSERT_TRUE(pollUntil(client, [&] { return client.player()->mapMgr()->unit()->recordmapId == 200103; }));
    const auto records = logOf(legacy::packet::recordMapRequest);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].code, 0);
    host::net::ByteStream act;
    act.writeInt32(200103);
    EXPECT_EQ(records[0].body, devserver::toHex(act.bytes()));
    // Twelve cards are cut to ten and seven items to five, the new ones first.
    ASSERT_EQ(balance.card.size(), legacy::kVictoryCardSlots);
    ASSERT_EQ(balance.item.size(), legacy::kVictoryItemSlots);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(balance.card[i].isNew, 1) << i;
    }
    EXPECT_EQ(s().newCards, 6);
    EXPECT_EQ(s().newItems, 3);
    EXPECT_FALSE(visible("cardGroup"));
    // On the clock: the figures, then the reveal, then the buttons.
    ASSERT_TRUE(h.runUntil([&] { return s().allShown; }, 60 * 30));
    EXPECT_EQ(text(root(), "moneyLabel"), "600");
    EXPECT_EQ(text(root(), "expLabel"), "3");
    EXPECT_EQ(text(root(), "percentLabel"), "(75%)");
    EXPECT_DOUBLE_EQ(s().bar.lock()->getPercentage(), 75);
    EXPECT_EQ(s().levelUpLayerStatus, 0) << "no level-up, no pop-up";
    EXPECT_EQ(below->getChildByTag(legacy::kVictoryPopUpTag), nullptr);
    for (std::size_t i = 1; i <= legacy::kVictoryCardSlots; ++i) {
        EXPECT_TRUE(visible("cardSlot" + std::to_string(i))) << i;
        EXPECT_EQ(visible("cardNew" + std::to_string(i)), i <= 6) << i;
    }
    EXPECT_TRUE(visible("itemSlot5"));
    EXPECT_TRUE(visible("itemNew3"));
    EXPECT_FALSE(visible("itemNew4"));
    EXPECT_FALSE(s().g_win06a_autoOutSchId);
    ASSERT_TRUE(enabled("homeMenu"));
    ASSERT_TRUE(enabled("nextMenu"));
    // The act has a further one: the support list opens for the current row's next act.
    std::dynamic_pointer_cast<host::MenuItem>(root()->getMember("nextButton"))->activate();
    EXPECT_FALSE(root());
    h.frames(2);
    EXPECT_EQ(running(), h.app().state<app::SceneTable>().scene(std::string(legacy::kSupportListScene)));
    ASSERT_TRUE(legacy::supportListState(h.app()).win03a_sceneData);
    EXPECT_EQ(legacy::supportListState(h.app()).win03a_sceneData->ID, 200104);
    EXPECT_TRUE(pollUntil(client, [&] { return !logOf("team list request").empty(); }));
}

TEST_F(Victory, TheFirstActIsNotRecordedAndThePeerRefusesNoAct)
{
    auto& client = loggedIn();
    auto& record = *client.player()->mapMgr()->unit();
    record.recordmapId = 200102;
    record.mapId = 200001;
    legacy::win06aInit(h.app());
    // No act (a client without a map id) is sent and refused; the record keeps its act.
    record.mapId = 0;
    legacy::win06aInit(h.app());
    ASSERT_TRUE(pollUntil(client, [&] { return !logOf(legacy::packet::recordMapRequest).empty(); }));
    h.frames(2);
    const auto records = logOf(legacy::packet::recordMapRequest);
    ASSERT_EQ(records.size(), 1u) << "the first act is not recorded";
    EXPECT_EQ(records[0].code, 1);
    EXPECT_EQ(record.recordmapId, 200102);
}

TEST_F(Victory, TheFiguresCountByTheirDurationAndTheBarFromItsOldPercentage)
{
    auto& client = loggedIn();
    legacy::win06aInit(h.app());
    EXPECT_TRUE(guided.empty());
    // At level 4 with no level-up the opening asks for the settlement's tutorial step.
    client.player()->basicInfo().unit().set("Level", 4);
    client.tempPlayerLevel()->currentLevel = 4;
    client.player()->basicInfo().unit().set("Exp", 750);
    h.app().state<app::RepositoryState>().repository.RepositoryInsertData("LevelUpExp", {{"ID", 6.0}, {"Exp", 1000.0}});
    legacy::win06aInit(h.app());
    EXPECT_EQ(guided, std::vector<std::string>{"SceneTable.combatScene.jiesuan2.gd"});
    byHand();
    // 600 in 0.4 s: 75 a tick, 600 at the eighth.
    for (int tick = 1; tick <= 8; ++tick) {
        legacy::changeValue(h.app());
        EXPECT_EQ(text(root(), "moneyLabel"), std::to_string(75 * tick)) << tick;
    }
    EXPECT_EQ(s().figure, 2);
    // 3 experience shows at the first tick.
    legacy::changeValue(h.app());
    EXPECT_EQ(text(root(), "expLabel"), "3");
    EXPECT_EQ(s().figure, 3);
    // The bar from 40 % by 35 points (8 a tick over 0.2 s) to 75 %, with no pop-up.
    legacy::changeValue(h.app());
    EXPECT_EQ(text(root(), "percentLabel"), "(48%)");
    while (s().figure == 3) {
        legacy::changeValue(h.app());
    }
    EXPECT_EQ(text(root(), "percentLabel"), "(75%)");
    EXPECT_EQ(s().levelUpLayerStatus, 0);
    // The fourth figure's target is 0; past it the reveal starts.
    legacy::changeValue(h.app());
    EXPECT_EQ(s().figure, 5);
    legacy::changeValue(h.app());
    EXPECT_TRUE(s().g_win06a_autoOutSchId);

    struct Case {
        std::int64_t target;
        double seconds;
    };
    for (const Case& c : {Case{5, 0}, Case{6, 0.15}, Case{20, 0.15}, Case{50, 0.2}, Case{100, 0.25}, Case{500, 0.3},
                          Case{1000, 0.4}, Case{3000, 0.5}, Case{3001, 0.6}}) {
        EXPECT_DOUBLE_EQ(legacy::countDuration(c.target), c.seconds) << c.target;
    }
}

TEST_F(Victory, ALevelUpFillsTheBarPausesAndShowsThePopUpUntilItsButtonOrATouch)
{
    auto& client = loggedIn();
    client.tempPlayerLevel()->currentLevel = 4; // levelled up from 4 to 5
    for (bool byButton : {true, false}) {
        legacy::win06aInit(h.app());
        ASSERT_TRUE(h.runUntil([&] { return s().levelUpLayerStatus == 1; }, 600));
        EXPECT_EQ(text(root(), "percentLabel"), "(100%)");
        EXPECT_DOUBLE_EQ(s().bar.lock()->getPercentage(), 100);
        EXPECT_FALSE(s().g_win06a_valueSchId) << "the count pauses";
        EXPECT_EQ(s().figure, 4);
        EXPECT_EQ(below->getChildByTag(legacy::kVictoryPopUpTag), nullptr) << "the pop-up comes 0.2 s later";
        h.advance(0.25);
        auto popUp = below->getChildByTag(legacy::kVictoryPopUpTag);
        ASSERT_NE(popUp, nullptr);
        EXPECT_EQ(text(popUp, "oldLevelLabel"), "4");
        EXPECT_EQ(text(popUp, "newLevelLabel"), "5");
        EXPECT_EQ(text(popUp, "oldPowerLabel"), "20");
        EXPECT_EQ(text(popUp, "newPowerLabel"), "60");
        EXPECT_EQ(text(popUp, "oldEnergyLabel"), "10");
        EXPECT_EQ(text(popUp, "newEnergyLabel"), "40");
        if (byButton) {
            std::dynamic_pointer_cast<host::MenuItem>(popUp->getMember("okButton"))->activate();
        } else {
            legacy::victoryTouched(h.app());
        }
        EXPECT_EQ(below->getChildByTag(legacy::kVictoryPopUpTag), nullptr);
        EXPECT_EQ(s().levelUpLayerStatus, 2);
        EXPECT_TRUE(s().g_win06a_valueSchId) << "the count goes on with the fourth figure";
        // At level 5 a touch asks for the settlement's tutorial step; the button does not.
        EXPECT_EQ(std::count(guided.begin(), guided.end(), "SceneTable.combatScene.jiesuan.gd"), byButton ? 0 : 1);
        // The other way of closing after the first leaves one timer.
        const auto timer = *s().g_win06a_valueSchId;
        legacy::victoryLevelUpClosed(h.app());
        EXPECT_EQ(s().g_win06a_valueSchId, timer);
        ASSERT_TRUE(h.runUntil([&] { return s().allShown; }, 600));
    }
}

TEST_F(Victory, TheItemRowMovesByTheCardRowsAndATapShowsEverythingAtOnce)
{
    auto& client = loggedIn();
    auto& balance = *client.warBalance();
    struct Case {
        int cards;
        double itemsBelowCards; // the item group's height under the card group's
    };
    for (const Case& c : {Case{0, -legacy::kVictoryItemsUp}, Case{3, legacy::kVictoryItemsBelowOneRow}, Case{6, 80}}) {
        balance.oldCard.clear();
        balance.card = drops(4004001, c.cards, balance.oldCard);
        balance.item = drops(30001, 2, balance.oldItem);
        balance.oldExp = 100; // a settlement of its own: 10 %
        legacy::win06aInit(h.app());
        EXPECT_EQ(s().levelUpLayerStatus, 0);
        EXPECT_EQ(s().oldPercent, 10);
        const double cardsAt = root()->getMember("cardGroup")->getPositionY();
        EXPECT_DOUBLE_EQ(cardsAt - root()->getMember("itemGroup")->getPositionY(), c.itemsBelowCards) << c.cards;
        h.advance(0.1);
        legacy::victoryTouched(h.app());
        EXPECT_TRUE(s().allShown);
        EXPECT_FALSE(s().g_win06a_valueSchId || s().g_win06a_autoOutSchId);
        EXPECT_EQ(text(root(), "moneyLabel"), "600");
        EXPECT_EQ(text(root(), "percentLabel"), "(75%)");
        EXPECT_EQ(visible("cardGroup"), c.cards > 0);
        EXPECT_TRUE(visible("itemGroup"));
        EXPECT_TRUE(visible("itemSlot2"));
        EXPECT_TRUE(visible("itemNew1"));
        EXPECT_FALSE(visible("itemSlot3"));
        EXPECT_TRUE(enabled("homeMenu"));
        EXPECT_TRUE(enabled("nextMenu"));
        // A further touch changes nothing.
        legacy::victoryTouched(h.app());
        EXPECT_FALSE(s().g_win06a_valueSchId);
    }
    std::size_t settlements = 0;
    for (const auto& child : below->getChildren()) {
        settlements += child->getMember("winPanel") ? 1 : 0;
    }
    EXPECT_EQ(settlements, 1u) << "each opening replaces the last";
}

TEST_F(Victory, ANewCardOfTwoStarsShowsItsDetailsAndTheRevealGoesOnAfterThem)
{
    auto& client = loggedIn();
    auto& balance = *client.warBalance();
    balance.card = {{.id = 990002, .uid = 2}, {.id = 990001, .uid = 1}, {.id = 990001}};
    legacy::win06aInit(h.app());
    ASSERT_TRUE(h.runUntil([&] { return s().waiting; }, 600));
    EXPECT_EQ(s().g_win06a_NewCount, 2) << "the one-star card before it shows no details";
    EXPECT_FALSE(s().g_win06a_autoOutSchId);
    ASSERT_TRUE(h.runUntil([&] { return running() == h.app().state<app::SceneTable>().scene("liebiaoScene"); }, 60));
    h.app().director().popScene();
    ASSERT_TRUE(h.runUntil([&] { return s().allShown; }, 600));
    EXPECT_FALSE(s().waiting);
    EXPECT_TRUE(visible("cardSlot3"));
    EXPECT_TRUE(visible("cardNew3"));
}

TEST_F(Victory, HomeAndTheStagesLastActLeaveAndLoadingTheDefeatTakesNoHandlerOver)
{
    auto& client = loggedIn();
    legacy::win06aInit(h.app());
    legacy::victoryTouched(h.app());
    // The defeat screen's module defines a home handler of the same name; the victory's own stays.
    h.app().modules().exec("campaignState");
    h.app().modules().exec("win06b");
    std::dynamic_pointer_cast<host::MenuItem>(root()->getMember("homeButton"))->activate();
    EXPECT_FALSE(root());
    EXPECT_FALSE(s().g_win06a_valueSchId || s().g_win06a_autoOutSchId || s().g_win06a_showSchId);
    h.advance(1.0);
    EXPECT_EQ(running(), h.app().state<app::SceneTable>().scene("homeScene"));
    // After the stage's last act the next button goes to the stage map.
    client.player()->mapMgr()->unit()->mapId = 200104;
    legacy::win06aInit(h.app());
    legacy::victoryTouched(h.app());
    std::dynamic_pointer_cast<host::MenuItem>(root()->getMember("nextButton"))->activate();
    h.advance(1.0);
    EXPECT_EQ(running(), h.app().state<app::SceneTable>().scene("qujingScene"));
}

TEST_F(Victory, WithoutAClientItStopsWithItsFiguresAtZeroAndTheButtonsOn)
{
    legacy::win06aInit(h.app());
    ASSERT_TRUE(root());
    EXPECT_EQ(text(root(), "moneyLabel"), "0");
    EXPECT_EQ(h.countLines("win06aInit: g_client does not exist in this client; stopped"), 1u);
    EXPECT_FALSE(s().g_win06a_valueSchId);
    EXPECT_TRUE(enabled("homeMenu"));
}

} // namespace
