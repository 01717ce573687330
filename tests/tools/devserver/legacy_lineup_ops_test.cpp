// The legacy world peer's line-up manager, straight from the player state (no socket): the
// line-up record each placement and wear request gets, the swap of a card already placed, and
// the strict reading that refuses a request off its form.

#include "devserver/legacy_lineup_ops.h"

#include <gtest/gtest.h>

#include "app/define.h"
#include "devserver/server.h"
#include "devserver_test_support.h"
#include "host/net/byte_stream.h"
#include "legacy/net/packet_names.h"
#include "legacy/net/record_fields.h"

namespace {

using host::net::ByteStream;
using legacy::WorldFrame;

// Each test starts its own server, logs one role in, and sends hand-built request bodies to
// answerLegacyPacket as frames. lineupOf decodes the record of a successful answer, while refusals
// are judged by code, frame name and an empty body. Placements and worn items build up in the
// server's state during a test, so the order of the calls matters. The last check reads that state
// directly instead of through a packet.
constexpr std::int64_t kUser = 10001;

// The line-up's values read back from an answer's record, by field name.
std::map<std::string, double> lineupOf(const WorldFrame& frame, std::string* op)
{
    // The reads must follow the record's byte order: the operation name, two flags, then the
    // values in the order of kLineup, since the values carry no names of their own.
    ByteStream in(frame.body);
    *op = in.readText().value_or("");
    EXPECT_EQ(in.readFlag(), std::optional<bool>(false));
    EXPECT_EQ(in.readFlag(), std::optional<bool>(false));
    std::map<std::string, double> out;
    for (const auto& f : legacy::fields::kLineup) {
        if (f.kind == legacy::fields::Kind::String) {
            EXPECT_EQ(in.readText(), std::optional<std::string>("default"));
        } else {
            // A value missing from a short body becomes -1, which none of the expectations below
            // accept, so a cut record can't pass for an empty slot's 0.
            out[std::string(f.name)] = in.readDouble().value_or(-1);
        }
    }
    EXPECT_EQ(in.remaining(), 0u);
    return out;
}

class LegacyLineup : public ::testing::Test {
protected:
    // The login is part of the setup, and a failed ASSERT here keeps the test body from running on
    // a role that never logged in.
    void SetUp() override
    {
        devserver::Options o;
        o.fixtureDir = devserver::test::shippedFixtures();
        ASSERT_TRUE(server.start(o));
        ASSERT_EQ(
            devserver::answerLegacyPacket(server.context(), WorldFrame{std::string(app::C_W_PLAYER_LOGIN), kUser, {}})
                .code,
            0);
    }
    devserver::LegacyAnswer place(const std::string& army, int slot, double uid)
    {
        ByteStream s;
        s.writeText(army);
        s.writeInt8(static_cast<std::int8_t>(slot));
        s.writeDouble(uid);
        return ask(legacy::packet::setArmyRequest, s.bytes());
    }
    // The body has one byte more than a placement's, the position within the slot: slot 3 and
    // position 2 come back as the field equip3_2.
    devserver::LegacyAnswer wear(int slot, int position, double uid)
    {
        ByteStream s;
        s.writeText("default");
        s.writeInt8(static_cast<std::int8_t>(slot));
        s.writeInt8(static_cast<std::int8_t>(position));
        s.writeDouble(uid);
        return ask(legacy::packet::equipItemRequest, s.bytes());
    }
    devserver::LegacyAnswer ask(std::string_view name, std::string body)
    {
        return devserver::answerLegacyPacket(server.context(), WorldFrame{std::string(name), kUser, std::move(body)});
    }

    devserver::DevServer server;
};

TEST_F(LegacyLineup, PlacementsAndWornItemsComeBackAsTheWholeLineup)
{
    std::string op;
    auto a = place("default", 2, 1);
    ASSERT_EQ(a.code, 0);
    ASSERT_EQ(a.frames.size(), 1u);
    EXPECT_EQ(a.frames[0].name, legacy::packet::armyInfoEvent);
    EXPECT_EQ(a.frames[0].number, 0);
    auto l = lineupOf(a.frames[0], &op);
    EXPECT_EQ(op, "setArmy");
    EXPECT_EQ(l["army2"], 1);
    EXPECT_EQ(l["army1"], 0);

    ASSERT_EQ(place("default", 4, 2).code, 0);
    // Card 1 moved to slot 4: the two slots swap.
    l = lineupOf(place("default", 4, 1).frames[0], &op);
    // Before this call slot 2 held card 1 and slot 4 held card 2, so card 2 takes the slot card 1
    // left instead of dropping out.
    EXPECT_EQ(l["army4"], 1);
    EXPECT_EQ(l["army2"], 2);

    l = lineupOf(wear(3, 2, 70).frames[0], &op);
    EXPECT_EQ(op, "equipItem");
    EXPECT_EQ(l["equip3_2"], 70);
    // Worn again elsewhere: it leaves its first place.
    l = lineupOf(wear(5, 1, 70).frames[0], &op);
    EXPECT_EQ(l["equip5_1"], 70);
    EXPECT_EQ(l["equip3_2"], 0);
    EXPECT_EQ(l["army4"], 1) << "the placements stay";
}

TEST_F(LegacyLineup, RequestsOffTheirFormAreRefusedAndChangeNothing)
{
    ASSERT_EQ(place("default", 1, 1).code, 0);
    // A well-formed placement of card 2 in slot 1 with one byte after it, so only the leftover
    // byte can be the ground for refusal.
    ByteStream longer;
    longer.writeText("default");
    longer.writeInt8(1);
    longer.writeDouble(2);
    longer.writeInt8(0);
    struct Case {
        const char* what;
        std::string_view packet;
        std::string body;
    };
    auto placing = [](const std::string& army, int slot, double uid) {
        ByteStream s;
        s.writeText(army);
        s.writeInt8(static_cast<std::int8_t>(slot));
        s.writeDouble(uid);
        return s.bytes();
    };
    auto wearing = [](int slot, int position, double uid) {
        ByteStream s;
        s.writeText("default");
        s.writeInt8(static_cast<std::int8_t>(slot));
        s.writeInt8(static_cast<std::int8_t>(position));
        s.writeDouble(uid);
        return s.bytes();
    };
    // Slots 0 and 6 and positions 0 and 5 lie just outside the ranges 1 to 5 and 1 to 4. The cut
    // body keeps 12 bytes, fewer than the 16 that seven letters, a slot byte and an eight-byte
    // double need. A placement's body lacks the position byte, so as a wear request it ends one
    // byte early.
    const Case cases[] = {
        {"another line-up", legacy::packet::setArmyRequest, placing("second", 1, 2)},
        {"slot 0", legacy::packet::setArmyRequest, placing("default", 0, 2)},
        {"slot 6", legacy::packet::setArmyRequest, placing("default", 6, 2)},
        {"a card not held", legacy::packet::setArmyRequest, placing("default", 2, 999)},
        {"an empty card id", legacy::packet::setArmyRequest, placing("default", 2, 0)},
        {"a byte left over", legacy::packet::setArmyRequest, longer.bytes()},
        {"cut short", legacy::packet::setArmyRequest, placing("default", 2, 2).substr(0, 12)},
        {"position 0", legacy::packet::equipItemRequest, wearing(1, 0, 70)},
        {"position 5", legacy::packet::equipItemRequest, wearing(1, 5, 70)},
        {"slot 6", legacy::packet::equipItemRequest, wearing(6, 1, 70)},
        {"item id 0", legacy::packet::equipItemRequest, wearing(1, 1, 0)},
        {"a negative item id", legacy::packet::equipItemRequest, wearing(1, 1, -4)},
        {"a fractional item id", legacy::packet::equipItemRequest, wearing(1, 1, 1.5)},
        {"a placement's body", legacy::packet::equipItemRequest, placing("default", 1, 70)},
    };
    for (const auto& c : cases) {
        const auto a = ask(c.packet, c.body);
        EXPECT_EQ(a.code, 1) << c.what;
        ASSERT_EQ(a.frames.size(), 1u) << c.what;
        EXPECT_EQ(a.frames[0].name, legacy::packet::armyInfoEvent) << c.what;
        EXPECT_EQ(a.frames[0].number, 1) << c.what;
        EXPECT_TRUE(a.frames[0].body.empty()) << c.what;
    }
    // Slot 1 must still hold card 1, though two of the refused bodies named card 2 for it. A field
    // absent from the kept line-up reads as 0, the same as an empty one.
    const auto lineup = server.state().progress(kUser).value("legacyLineup", nlohmann::json::object());
    EXPECT_EQ(lineup.value("army1", 0.0), 1);
    for (const char* field : {"army2", "equip1_1"}) {
        EXPECT_EQ(lineup.value(field, 0.0), 0) << field;
    }
}

} // namespace
