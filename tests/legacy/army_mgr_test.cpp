// The line-up manager's reader: the line-up record filed into the client's line-up manager, the
// placement and slot-move callbacks, the wear answer and a refusal.

#include "legacy/net/army_mgr.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "app/entry_points.h"
#include "legacy/net/packet_names.h"
#include "legacy/net/packets.h"
#include "legacy/net/record_fields.h"
#include "legacy_frame_packets.h"
#include "legacy_test_support.h"
#include "source_dir.h"

namespace {

// Line-up manager for the tests, which owns its units, so a record filed through units() can still
// be read after the packet has been handled. lineupAnswered logs the operation names in the order
// they arrive.
class LineupArmy : public legacytest::RecordingArmy {
public:
    LineupArmy() : units_(legacy::makeLineupUnits()) {}
    legacy::NetMultiUnit& units() override { return units_; }
    // The view is copied into a string here, because the text it points at need not outlive the
    // call.
    void lineupAnswered(std::string_view op) override { answered.emplace_back(op); }
    std::vector<std::string> answered;

private:
    legacy::NetMultiUnit units_;
};

// Builds a record body: operation name, two false flags, then one value per kLineup field. A field
// absent from `values` goes out as 0, so {{"army1", 1}} also writes army2 as 0.
std::string lineupRecord(const std::string& op, const std::map<std::string, double>& values)
{
    host::net::ByteStream out;
    out.writeText(op);
    out.writeFlag(false);
    out.writeFlag(false);
    // No field name is written, so a value is known by its position alone. Walking the field table
    // keeps that order, and a key in `values` that the table lacks is dropped silently.
    for (const auto& f : legacy::fields::kLineup) {
        if (f.kind == legacy::fields::Kind::String) {
            // This is the key that lineup() later looks the unit up by.
            out.writeText("default");
        } else {
            const auto it = values.find(std::string(f.name));
            out.writeDouble(it != values.end() ? it->second : 0);
        }
    }
    return out.bytes();
}

class ArmyMgr : public ::testing::Test {
protected:
    void SetUp() override
    {
        legacytest::runLegacyModules(h.app());
        h.app().modules().exec(std::string(legacy::kArmyMgrModule));
        client = &legacytest::installRecordingClient(h.app());
        // The client gets the address of the fixture's member, so `army` has to stay in place
        // while packets are delivered.
        client->armyInstead = &army;
        // Both callbacks append to one vector, which lets a test check their order as well as
        // whether they ran.
        h.app().entries().define<legacy::SetArmyCallback>([this] { calls.emplace_back("set"); });
        h.app().entries().define<legacy::SetArmyPosCallback>([this] { calls.emplace_back("pos"); });
    }
    bool deliver(int result, const std::string& body)
    {
        return legacy::deliverPacket(h.app(), legacy::packet::armyInfoEvent, result, body);
    }
    // Looked up afresh on each call, so the caller sees the unit as the latest delivery left it.
    const legacy::Unit* lineup() { return army.units().getUnit(legacy::FieldValue{std::string("default")}); }

    apptest::AppHarness h;
    legacytest::RecordingClient* client = nullptr;
    LineupArmy army;
    std::vector<std::string> calls;
};

TEST_F(ArmyMgr, ThePlacementAnswerFilesTheLineupAndCallsTheScreensCallbacks)
{
    ASSERT_TRUE(deliver(0, lineupRecord("setArmy", {{"army1", 1}, {"army2", 2}})));
    ASSERT_NE(lineup(), nullptr);
    EXPECT_EQ(lineup()->real("army2"), 2.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"set"})) << "a new card in a slot moves nothing";

    // Cards 1 and 2 swapped: the slot positions changed.
    calls.clear();
    // Card 1 goes from slot 1 to slot 2 and card 2 the other way, so "pos" follows "set".
    ASSERT_TRUE(deliver(0, lineupRecord("setArmy", {{"army1", 2}, {"army2", 1}})));
    EXPECT_EQ(calls, (std::vector<std::string>{"set", "pos"}));

    // A worn item: the manager's own answer, no placement callback.
    calls.clear();
    // The two slots are repeated because the builder would otherwise write them as 0.
    ASSERT_TRUE(deliver(0, lineupRecord("equipItem", {{"army1", 2}, {"army2", 1}, {"equip2_3", 70}})));
    EXPECT_EQ(lineup()->real("equip2_3"), 70.0);
    EXPECT_TRUE(calls.empty());
    // Unlike `calls`, this log is not cleared between steps, so it holds all three operations.
    EXPECT_EQ(army.answered, (std::vector<std::string>{"setArmy", "setArmy", "equipItem"}));

    // A refusal: no record, the manager told with no operation; the line-up stays.
    deliver(1, {});
    EXPECT_EQ(army.answered.back(), "");
    EXPECT_EQ(lineup()->real("equip2_3"), 70.0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ArmyMgr, WithoutALineupManagerTheAnswerStops)
{
    // The client object still exists; it just has no line-up manager to offer.
    client->withArmy = false;
    deliver(0, lineupRecord("setArmy", {{"army1", 1}}));
    EXPECT_TRUE(calls.empty());
    const auto& stops = h.app().state<legacy::LegacyPackets>().stops;
    EXPECT_TRUE(std::any_of(stops.begin(), stops.end(),
                            [](const std::string& s) { return s.find("no line-up manager") != std::string::npos; }));
}

TEST_F(ArmyMgr, TheFuzzSeedIsReadWhole)
{
    const auto path = std::filesystem::path(BALL_SOURCE_DIR) / "fuzz/corpus/legacy_frames/lineup_set_army";
    // Binary mode keeps the bytes as stored, with no line-end translation.
    std::ifstream in(path, std::ios::binary);
    const std::string seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(seed.empty());
    // The first byte picks the packet and the rest is its body. The cast matters where char is
    // signed: byte 200 would become -56 and could select a different entry.
    const auto packet = legacyframes::kPackets[static_cast<unsigned char>(seed[0]) % std::size(legacyframes::kPackets)];
    // Reordering kPackets can make the same byte select another packet; this stops the test before
    // the body is read as the wrong record.
    ASSERT_EQ(packet, legacy::packet::armyInfoEvent);
    ASSERT_TRUE(legacy::deliverPacket(h.app(), packet, 0, seed.substr(1)));
    ASSERT_NE(lineup(), nullptr);
    EXPECT_EQ(lineup()->real("equip1_2"), 70.0);
}

TEST(LineupSlots, APositionChangesWhenACardStandsInAnotherSlot)
{
    struct Case {
        const char* what;
        std::map<std::string, double> before, after;
        bool changed;
    };
    // Only a card present both before and after can count as moved. In the replacement case card 1
    // leaves and card 2 arrives, so neither has changed slot.
    const Case cases[] = {
        {"a card into an empty slot", {{"army1", 1}}, {{"army1", 1}, {"army3", 2}}, false},
        {"a card replaced", {{"army1", 1}}, {{"army1", 2}}, false},
        {"a swap", {{"army1", 1}, {"army2", 2}}, {{"army1", 2}, {"army2", 1}}, true},
        {"a move to an empty slot", {{"army4", 5}}, {{"army5", 5}}, true},
        {"nothing held", {}, {}, false},
    };
    for (const auto& c : cases) {
        // Fresh units for each case keep slots from an earlier case out of the comparison.
        legacy::Unit before, after;
        for (const auto& [k, v] : c.before) {
            before.set(k, v);
        }
        for (const auto& [k, v] : c.after) {
            after.set(k, v);
        }
        EXPECT_EQ(legacy::slotPositionsChanged(before, after), c.changed) << c.what;
    }
}

} // namespace
