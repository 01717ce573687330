// The skill-item, treasure and treasure batch screens: their rules, and an upgrade, an activation,
// a re-roll, a batch with its save against the dev server's legacy world peer, which keeps the
// item manager's skill items and treasures.

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "app/scene_table.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/table_view.h"
#include "legacy/net/item_records.h"
#include "legacy/net/packet_names.h"
#include "legacy/net/packets.h"
#include "legacy/screens/old_batch_swallow.h"
#include "legacy/screens/old_growth.h"
#include "legacy/screens/old_skill_item.h"
#include "legacy/screens/old_treasure.h"
#include "legacy/screens/old_treasure_batch.h"
#include "ui/ui_services.h"
#include "world_peer_fixture.h"

namespace {

using json = nlohmann::json;
using legacy::TreasureLocks;

// Rows are counted from 1, and a refused toggle leaves the locks untouched: with rows 1 and 3
// locked, the calls for 2, 0 and 4 all return false, and unlocking row 3 then gives exactly {true,
// false, false}.
TEST(TreasureRules, AtMostTwoLocksAndTheThirdButtonWaits)
{
    TreasureLocks locks{};
    using Buttons = std::array<bool, 3>;
    EXPECT_EQ(legacy::treasureLockButtons(locks), (Buttons{true, true, true}));
    ASSERT_TRUE(legacy::toggleTreasureLock(locks, 1));
    EXPECT_EQ(legacy::treasureLockButtons(locks), (Buttons{true, true, true}));
    ASSERT_TRUE(legacy::toggleTreasureLock(locks, 3));
    // The buttons of the two locked rows must stay enabled, since a lock is taken off with the
    // same toggle. Only index 1, the button of row 2, goes off.
    EXPECT_EQ(legacy::treasureLockButtons(locks), (Buttons{true, false, true})) << "the row left unlocked waits";
    EXPECT_FALSE(legacy::toggleTreasureLock(locks, 2)) << "no third lock";
    EXPECT_FALSE(legacy::toggleTreasureLock(locks, 0));
    EXPECT_FALSE(legacy::toggleTreasureLock(locks, 4));
    ASSERT_TRUE(legacy::toggleTreasureLock(locks, 3));
    EXPECT_EQ(locks, (TreasureLocks{true, false, false}));
    EXPECT_EQ(legacy::treasureLockButtons(locks), (Buttons{true, true, true})) << "unlocking enables all three";
}

TEST(TreasureRules, RowsActivationAndWhatAReRollCarries)
{
    // A key of 0 makes an attribute inactive. Key 1 is fixed at 101, so attribute 1 is active in
    // every case built here.
    auto treasure = [](long long k2, long long k3, double v1, double v2, double v3) {
        return json{{"FengLingkey1", 101},  {"FengLingkey2", k2},   {"FengLingkey3", k3},
                    {"FengLingValue1", v1}, {"FengLingValue2", v2}, {"FengLingValue3", v3}};
    };
    // The pair in rows is the number of rows shown, then the attribute offered for activation
    // next. One active attribute gives {1, 2}, and with all three active the second number is 0,
    // as nothing is left to activate.
    struct Case {
        json t;
        legacy::TreasureRows rows;
    };
    const Case cases[] = {{treasure(0, 0, 5, 0, 0), {1, 2}},
                          {treasure(0, 103, 5, 0, 9), {1, 2}}, // attribute 3 cannot stand without 2
                          {treasure(102, 0, 5, 7, 0), {2, 3}},
                          {treasure(102, 103, 5, 7, 9), {3, 0}}};
    for (const auto& c : cases) {
        EXPECT_EQ(legacy::treasureRows(c.t), c.rows) << c.t.dump();
    }
    const json all = treasure(102, 103, 5, 7, 9);
    // An empty initialiser sets all three locks to false, so every active attribute is re-rolled.
    EXPECT_EQ(legacy::rerollAttributes(all, {}), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(legacy::rerollAttributes(all, {false, true, false}), (std::vector<int>{1, 3}));
    EXPECT_EQ(legacy::rerollAttributes(treasure(0, 0, 5, 0, 0), {}), (std::vector<int>{1})) << "inactive left out";
    EXPECT_TRUE(legacy::rerollAttributes(treasure(102, 0, 5, 7, 0), {true, true, false}).empty())
        << "every active attribute locked: no number travels";
    // Values of another kind than a number read as 0 (records are outside input).
    EXPECT_EQ(legacy::fengLingValue(json{{"FengLingValue1", "12"}}, 1), 0);
    EXPECT_EQ(legacy::fengLingText(json{{"FengLingName1", 3}}, "FengLingName", 1), "");
}

TEST(TreasureRules, BatchArrowsChoiceAndSave)
{
    // The arguments are the current value, the value the batch brings and the lock. Only a
    // strictly greater outcome gets the upper arrow.
    EXPECT_EQ(legacy::outcomeArrow(10, 11, false), legacy::kArrowUp);
    EXPECT_EQ(legacy::outcomeArrow(10, 10, false), legacy::kArrowDown) << "equal shows the lower arrow";
    EXPECT_EQ(legacy::outcomeArrow(10, 3, false), legacy::kArrowDown);
    EXPECT_EQ(legacy::outcomeArrow(10, 30, true), std::nullopt) << "a locked attribute's cell is hidden";
    EXPECT_EQ(legacy::outcomeArrow(0, 30, false), std::nullopt) << "an inactive one's too";

    legacy::TreasureChoices choices{};
    EXPECT_EQ(legacy::chosenOutcome(choices), std::nullopt);
    ASSERT_TRUE(legacy::toggleTreasureChoice(choices, 2));
    ASSERT_TRUE(legacy::toggleTreasureChoice(choices, 4));
    // Outcomes are numbered from 1. Choosing 4 while 2 is chosen moves the choice instead of
    // adding one, and toggling 4 again clears it.
    EXPECT_EQ(legacy::chosenOutcome(choices), 4) << "at most one";
    EXPECT_EQ(std::count(choices.begin(), choices.end(), true), 1);
    ASSERT_TRUE(legacy::toggleTreasureChoice(choices, 4));
    EXPECT_EQ(legacy::chosenOutcome(choices), std::nullopt) << "none is allowed";
    EXPECT_FALSE(legacy::toggleTreasureChoice(choices, 6));

    // This function is given the locks alone, so it can't tell an inactive attribute from an
    // active one. rerollAttributes also takes the treasure and drops those whose key is 0.
    EXPECT_EQ(legacy::saveAttributes({false, true, false}), (std::vector<int>{1, 3}));
    EXPECT_EQ(legacy::saveAttributes({}), (std::vector<int>{1, 2, 3})) << "inactive ones are not left out here";
}

TEST(SkillItemRules, BonusTextBarAndGrid)
{
    // The table holds hundredths of a percent: 1500 / 100 gives 15 and 250 / 100 gives 2.5, with
    // the fraction kept only where there is one.
    EXPECT_EQ(legacy::skillBonusText(json{{"Name", "攻击"}, {"AtkPct", 1500}}), "攻击加成15%");
    EXPECT_EQ(legacy::skillBonusText(json{{"Name", "速度"}, {"HpPct", 0}, {"SpeedPct", 250}}), "速度加成2.5%")
        << "a field of 0 is passed over";
    // Def is not one of the percentage fields, so its 900 is ignored and the bonus reads 0%,
    // though the name still leads the text.
    EXPECT_EQ(legacy::skillBonusText(json{{"Name", "防御"}, {"Def", 900}}), "防御加成0%");
    EXPECT_EQ(legacy::skillBonusText(std::nullopt), "加成0%");
    // A full bar has scale 0.5, so the fraction reached is halved: 50 / 100 * 0.5 = 0.25.
    EXPECT_EQ(legacy::skillItemBarScale(50, 100), 0.25);
    EXPECT_EQ(legacy::skillItemBarScale(0, 0), 0.5) << "the top level: a full bar, no division by zero";
    // Four items fill a row and a started row counts as a whole one, so 5 items need 2 rows and no
    // items need none.
    for (const auto& [count, rows] : std::vector<std::pair<std::size_t, std::size_t>>{{0, 0}, {4, 1}, {5, 2}, {8, 2}}) {
        EXPECT_EQ(legacy::skillItemRows(count), rows) << count;
    }
}

// Opens the screens on top of the peer fixture and finds their nodes by member name in the running
// scene, so the tests can check what is displayed as well as the data behind it.
class ItemRoad : public legacytest::WorldPeer {
protected:
    void SetUp() override
    {
        WorldPeer::SetUp();
        loadTables();
        for (const char* module : {"win07i", "win07j", "win07k"}) {
            h.app().modules().exec(module);
        }
        // An empty scene goes in before any screen is opened, because running() dereferences the
        // director's running scene and needs one to be there.
        h.app().director().pushScene(host::Scene::create());
        h.frames(1);
    }
    legacy::PeerItemRecords& records(legacy::WorldPeerClient& client)
    {
        return *dynamic_cast<legacy::PeerItemRecords*>(client.player()->itemRecords());
    }
    // Looked up anew at each call, so text() and shown() follow the scene through every push and
    // pop.
    host::NodePtr running() { return app::rootLayerOf(*h.app().director().runningScene()); }
    std::string text(std::string_view member)
    {
        auto label = legacy::memberOf<host::LabelTTF>(*running(), member);
        return label ? label->getString() : "<none>";
    }
    bool shown(std::string_view member)
    {
        auto n = legacy::memberOf<host::Node>(*running(), member);
        // A node that doesn't exist counts as not shown. A misspelled name therefore satisfies
        // EXPECT_FALSE(shown(...)), so check the spelling when adding such a line.
        return n && n->isVisible();
    }
    // The peer's log body of the last such packet, after the unit id (hex).
    std::string argumentsOf(std::string_view packet)
    {
        const auto asked = logOf(packet);
        // The unit id takes 8 bytes, which is 16 hex digits. What remains are the packet's own
        // arguments, two digits to a byte.
        return asked.empty() ? "" : asked.back().body.substr(16);
    }
};

// The steps build on each other: the locks need the attributes activated before them, the batch
// screen takes its treasure from the treasure screen, and the packet counts include what earlier
// steps sent. Moving a step changes what the later ones see.
TEST_F(ItemRoad, UpgradeActivateReRollAndBatchSaveAgainstThePeer)
{
    auto& client = install();
    ASSERT_TRUE(pollUntil(client, [&] { return client.player()->cardMgr().units().size() >= 3; }));
    ASSERT_TRUE(records(client).requestRecords());
    // Answers arrive while polling, so each request is followed by a wait on something its answer
    // changes. Here record() returns an optional that is dereferenced below, so the records must
    // have come first.
    ASSERT_TRUE(pollUntil(client, [&] { return records(client).record(601).has_value(); }));

    // The skill item: two of its five candidates fed to it.
    legacy::win07i_init(h.app(), *records(client).record(501));
    h.frames(1);
    // A reference into the screen's state, so the wait for level 2 sees the item change when the
    // answer is applied.
    auto& i = legacy::win07iData(h.app());
    ASSERT_EQ(i.candidates.size(), 5u);
    auto holder = legacy::memberOf<host::Node>(*running(), "candidateList");
    ASSERT_TRUE(holder);
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    auto grid = std::dynamic_pointer_cast<host::TableView>(holder->getChildren()[0]);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->numberOfCells(), 2u) << "five candidates: two rows, the second with one slot";
    EXPECT_EQ(grid->visibleCells().size(), 2u);
    EXPECT_EQ(text("lblBonus"), "攻击加成15%");
    EXPECT_EQ(text("lblNextBonus"), "") << "no next row in the item table";
    // Candidates are picked by an index from 0, unlike the attributes and outcomes further down,
    // which count from 1.
    legacy::skillItemToggle(h.app(), 0);
    legacy::skillItemToggle(h.app(), 1);
    ASSERT_TRUE(legacy::skillItemUpgrade(h.app()));
    ASSERT_TRUE(pollUntil(client, [&] { return legacy::itemNumber(i.item, "Level") == 2; }));
    EXPECT_EQ(i.candidates.size(), 3u) << "the fed items are gone";
    EXPECT_EQ(text("lblLevel"), "2");
    EXPECT_EQ(text("lblExp"), "0/200");
    EXPECT_EQ(text("lblBonus"), "攻击加成25%");
    // The arguments open with the number of items fed, and two were picked, hence the byte 02.
    EXPECT_EQ(argumentsOf(legacy::packet::skillItemLevelUpRequest).substr(0, 2), "02");
    // At the top level nothing is sent.
    legacy::win07i_init(h.app(), *records(client).record(506));
    EXPECT_FALSE(legacy::skillItemUpgrade(h.app()));

    // The treasure: attribute 2, then 3, activated.
    legacy::win07j_init(h.app(), *records(client).record(601));
    h.frames(2);
    EXPECT_EQ(text("lblName1"), "攻击");
    // With only attribute 1 active the rows are {1, 2}: one row shown and activation offered for
    // attribute 2. Each activation below moves this on, to {2, 3} and then {3, 0}.
    EXPECT_FALSE(shown("pnlRow2"));
    EXPECT_TRUE(shown("pnlActivate2"));
    legacy::treasureActivate(h.app(), 2);
    ASSERT_TRUE(pollUntil(client, [&] { return shown("pnlRow2"); }));
    EXPECT_TRUE(shown("pnlActivate3"));
    EXPECT_FALSE(shown("pnlActivate2"));
    EXPECT_EQ(text("lblName2"), "防御");
    legacy::treasureActivate(h.app(), 3);
    ASSERT_TRUE(pollUntil(client, [&] { return shown("pnlRow3"); }));
    EXPECT_FALSE(shown("pnlActivate3"));
    EXPECT_FALSE(shown("pnlActivate2"));

    // Two locks: the third lock waits, and the re-roll carries only attribute 3.
    legacy::treasureToggleLock(h.app(), 1);
    legacy::treasureToggleLock(h.app(), 2);
    auto lock3 = legacy::memberOf<host::MenuItem>(*running(), "btnLock3");
    ASSERT_TRUE(lock3);
    EXPECT_FALSE(lock3->isEnabled());
    const std::string before1 = text("lblValue1");
    legacy::treasureReroll(h.app());
    // Activations and re-rolls use the same packet, so the two activations above and this re-roll
    // make three.
    ASSERT_TRUE(pollUntil(client, [&] { return logOf(legacy::packet::fengLingRequest).size() == 3; }));
    // One byte for the number of attributes, then one for each attribute: 01, then 03.
    EXPECT_EQ(argumentsOf(legacy::packet::fengLingRequest), "0103");
    h.frames(1);
    EXPECT_EQ(text("lblValue1"), before1);

    // The batch screen with its own locks: attribute 1 locked there, outcome 4 saved.
    h.app().modules().exec("win07k");
    legacy::win07k_init(h.app(), legacy::win07jData(h.app()).treasure);
    h.frames(1);
    auto& k = legacy::win07kData(h.app());
    EXPECT_EQ(k.locks, (TreasureLocks{})) << "separate from the treasure screen's";
    legacy::treasureBatchToggleLock(h.app(), 1);
    EXPECT_FALSE(legacy::treasureBatchSave(h.app())) << "nothing chosen: nothing sent";
    legacy::treasureBatch(h.app());
    // The lambda after the assertion runs only if the wait fails. It then lists every logged
    // packet with its code and body, and the recorded stops, to show where the exchange ended.
    ASSERT_TRUE(pollUntil(client, [&] { return k.outcomes.size() == 5; })) << [&] {
        std::string all;
        for (const auto& e : legacyLog()) {
            all += e.path + " " + std::to_string(e.code) + " " + e.body + "\n";
        }
        for (const auto& st : h.app().state<legacy::LegacyPackets>().stops) {
            all += "stop: " + st + "\n";
        }
        return all;
    }();
    EXPECT_TRUE(shown("pnlOutcomes"));
    EXPECT_FALSE(shown("pnlHint"));
    for (int r = 1; r <= 5; ++r) {
        // The labels are named by outcome and then attribute, so lblOutcome3_2 is attribute 2 of
        // outcome 3. The lock on attribute 1 hides its whole column.
        EXPECT_FALSE(shown("lblOutcome" + std::to_string(r) + "_1")) << "locked attribute 1, row " << r;
        EXPECT_TRUE(shown("lblOutcome" + std::to_string(r) + "_2")) << r;
    }
    legacy::treasureBatchChoose(h.app(), 2);
    legacy::treasureBatchChoose(h.app(), 4);
    // Outcome 4 is at index 3. It is copied because another batch is run before its values are
    // compared for the last time.
    const json outcome = k.outcomes[3];
    ASSERT_TRUE(legacy::treasureBatchSave(h.app()));
    ASSERT_TRUE(pollUntil(client, [&] { return shown("pnlHint"); }));
    // The bytes are the outcome (04), the number of attributes (02) and the attributes themselves
    // (02 03). Attribute 1 is locked and so left out.
    EXPECT_EQ(argumentsOf(legacy::packet::fengLingSaveRequest), "04020203") << "outcome 4, attributes 2 and 3";
    EXPECT_EQ(legacy::fengLingValue(k.treasure, 2), legacy::fengLingValue(outcome, 2));
    EXPECT_EQ(legacy::fengLingValue(k.treasure, 3), legacy::fengLingValue(outcome, 3));
    EXPECT_EQ(text("lblValue2"), legacy::wholeText(legacy::fengLingValue(outcome, 2)));
    // A new batch clears the choice.
    legacy::treasureBatch(h.app());
    ASSERT_TRUE(pollUntil(client, [&] { return shown("pnlOutcomes"); }));
    EXPECT_EQ(legacy::chosenOutcome(k.choices), std::nullopt);

    // Popping the batch screen refreshes the treasure screen from the item manager.
    h.app().director().popScene();
    h.frames(2);
    // Both screens have a label called lblValue2, so the scene's name is checked first to settle
    // which one the next line reads.
    EXPECT_EQ(h.app().director().runningScene()->getName(), legacy::kTreasureSceneKey);
    EXPECT_EQ(text("lblValue2"), legacy::wholeText(legacy::fengLingValue(outcome, 2)));

    for (const std::string_view packet : {legacy::packet::itemRecordsRequest, legacy::packet::skillItemLevelUpRequest,
                                          legacy::packet::fengLingRequest, legacy::packet::fengLingSaveRequest}) {
        for (const auto& e : logOf(packet)) {
            EXPECT_EQ(e.code, 0) << packet;
        }
        // The loop above passes on an empty log, so this makes sure that each packet was sent at
        // least once.
        EXPECT_FALSE(logOf(packet).empty()) << packet;
    }
}

// Calls the senders directly, so the screens' own checks don't stop these requests. A sender
// returns true once the packet has gone out; the refusal shows only as code 1 in the peer's log.
TEST_F(ItemRoad, ThePeerRefusesOffFormAndUnheldRecords)
{
    auto& client = install();
    auto& r = records(client);
    ASSERT_TRUE(pollUntil(client, [&] { return client.player()->cardMgr().units().size() >= 3; }));
    ASSERT_TRUE(r.requestRecords());
    ASSERT_TRUE(pollUntil(client, [&] { return r.record(601).has_value(); }));
    EXPECT_TRUE(r.sendLevelUpRequestEvent(501, {}, {501}));       // itself
    EXPECT_TRUE(r.sendJihuofenglingEvent(601, {}, {3}));          // 3 before 2
    EXPECT_TRUE(r.sendFenglingSaveEventRequest(601, {}, 1, {1})); // no batch yet
    EXPECT_TRUE(r.sendJihuofenglingEvent(999, {}, {}));           // not held
    // Two requests of this kind are expected, the activations for 601 and for 999. The wait after
    // it gives the other packets time to reach the log too.
    ASSERT_TRUE(pollUntil(client, [&] { return logOf(legacy::packet::fengLingRequest).size() == 2; }));
    ASSERT_TRUE(pollUntil(client, [&] { return legacyLog().size() >= 6; }));
    for (const std::string_view packet : {legacy::packet::skillItemLevelUpRequest, legacy::packet::fengLingRequest,
                                          legacy::packet::fengLingSaveRequest}) {
        for (const auto& e : logOf(packet)) {
            EXPECT_EQ(e.code, 1) << packet;
        }
    }
    EXPECT_EQ(legacy::fengLingKey(*r.record(601), 3), 0);
    // The refusals answered their own requests: the next answer runs its own callback.
    bool activated = false;
    // The refused requests had empty callbacks. If one of them were still waiting, this answer
    // would be matched to it and activated would stay false.
    ASSERT_TRUE(r.sendJihuofenglingEvent(601, [&](const json&) { activated = true; }, {2}));
    ASSERT_TRUE(pollUntil(client, [&] { return activated; }));
    EXPECT_NE(legacy::fengLingKey(*r.record(601), 2), 0);
}

// Without the item manager's operations the skill-item screen builds no scene.
TEST(SkillItemScreen, StopsBeforeItsSceneWithoutTheOperations)
{
    apptest::AppHarness h(apptest::debugHarnessOptions());
    legacytest::runLegacyModules(h.app());
    legacytest::installRecordingClient(h.app());
    h.app().modules().exec("win07i");
    // This recording client has been given no item records object, so the screen returns early and
    // its scene key never reaches the scene table.
    legacy::win07i_init(h.app(), json{{"UId", 1}});
    EXPECT_FALSE(h.app().state<app::SceneTable>().has(std::string(legacy::kSkillItemSceneKey)));
}

} // namespace

namespace {

// A keep outside the outcomes received is refused; the trials answer's count is clamped to the
// rows received and the five rates on screen.
TEST(ItemScreens, KeepsAndCountsStayWithinWhatWasReceived)
{
    apptest::AppHarness h(apptest::debugHarnessOptions());
    legacytest::runLegacyModules(h.app());
    auto& client = legacytest::installRecordingClient(h.app());
    int sent = 0;
    // Stands in for the network: it counts each packet and reports success, since ++sent is above
    // 0 every time.
    legacy::PeerItemRecords records([&](std::string_view, const host::net::ByteStream&) { return ++sent > 0; });
    client.records = &records;
    records.answered(
        {{"answer", ""}, {"items", json::array({{{"UId", 601}, {"FengLingkey1", 101}, {"FengLingValue1", 9}}})}});
    h.app().modules().exec("win07k");
    legacy::win07k_init(h.app(), *records.record(601));
    h.frames(1);
    legacy::treasureBatchAnswer(h.app(), json::array({{{"FengLingValue1", 3}}, {{"FengLingValue1", 12}}}));
    // The choice itself is accepted, since a batch can have up to five outcomes. Only the save
    // compares it with the two received, and it must refuse before anything is sent.
    legacy::treasureBatchChoose(h.app(), 4);
    EXPECT_FALSE(legacy::treasureBatchSave(h.app())) << "outcome 4 of two received";
    EXPECT_EQ(sent, 0);
    legacy::treasureBatchChoose(h.app(), 2);
    EXPECT_TRUE(legacy::treasureBatchSave(h.app()));
    EXPECT_EQ(sent, 1);

    h.app().modules().exec("win07n");
    auto& n = legacy::win07nData(h.app());
    n.rates = {7, 7, 7, 7, 7};
    n.costCard.card.hpTunShiZiZhi = 100;
    // The answer claims 9 rows but brings two, so only two rates are written, here the first
    // number of each row: 50 and 20. The other three keep the 7 set above.
    legacy::swallowInfoAnswer(h.app(), 1, 9, {{50, 0, 0, 0, 0}, {20, 0, 0, 0, 0}});
    EXPECT_EQ(n.rates, (std::array<int, 5>{50, 20, 7, 7, 7})) << "rates past the rows received keep their values";
}

} // namespace
