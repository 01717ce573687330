// The legacy world peer's answers, straight from the player state (no socket): the records and
// rows each card packet gets, and the strict reading that refuses a body off its form.

#include "devserver/legacy_world.h"

#include <gtest/gtest.h>

#include "app/define.h"
#include "devserver/server.h"
#include "devserver_test_support.h"
#include "host/net/byte_stream.h"
#include "legacy/net/packet_names.h"

namespace {

using host::net::ByteStream;
using legacy::WorldFrame;

// Sends card packets to a fresh server in each test and checks the answers byte by byte as well as
// through the server's own state. The body of a request is written by a callback passed to ask, so
// each test spells out the widths and order of the fields. An aptitude or skill roll leaves a
// result pending until a save request keeps or discards it, and many checks depend on that
// sequence. rowsOf turns a roll's answer into numbers, so that a later roll can be compared with
// the row that was kept.
constexpr std::int64_t kUser = 10001;

class LegacyWorld : public ::testing::Test {
protected:
    // No login happens here: each test sends its own before any other card packet, and the first
    // test also counts the frames it brings.
    void SetUp() override
    {
        devserver::Options o;
        o.fixtureDir = devserver::test::shippedFixtures();
        ASSERT_TRUE(server.start(o));
    }
    devserver::LegacyAnswer ask(std::string_view name, const std::function<void(ByteStream&)>& body)
    {
        ByteStream s;
        body(s);
        return devserver::answerLegacyPacket(server.context(), WorldFrame{std::string(name), kUser, s.bytes()});
    }
    // Counts the cards in the server's state, not in the answers, so a sale or a refusal is
    // checked by its effect. A role without a cards entry counts as 0.
    std::size_t heldCards() { return server.state().progress(kUser).value("cards", nlohmann::json::array()).size(); }

    devserver::DevServer server;
};

TEST_F(LegacyWorld, CardPacketsAnswerFromTheRole)
{
    const auto login = ask(app::C_W_PLAYER_LOGIN, [](ByteStream&) {});
    ASSERT_EQ(login.code, 0);
    const std::size_t cards = heldCards();
    // The steps below name cards 1, 2 and 3: 2 and 3 are sold, and 1 stays for the roll after the
    // sale.
    ASSERT_GE(cards, 3u);
    const std::size_t eliteMaps = devserver::eliteMapFrames(server.context()).size();
    EXPECT_EQ(eliteMaps, 3u) << "two elite map records and their list";
    EXPECT_EQ(login.frames.size(), cards + 2 + eliteMaps)
        << "one addCard each, the card list, the item list, then the elite maps";

    const auto lock = ask(app::C_W_CARD_LOCK, [](ByteStream& s) {
        s.writeDouble(1);
        s.writeInt8(1);
    });
    ASSERT_EQ(lock.frames.size(), 1u);
    // The expected record is written by hand and compared as raw bytes, so the width and order of
    // the fields count as much as their values.
    ByteStream record;
    record.writeText("lock");
    record.writeFlag(false);
    record.writeFlag(true);
    record.writeDouble(1);
    record.writeInt8(1);
    record.writeInt8(5); // IsLocked
    record.writeInt8(1);
    EXPECT_EQ(lock.frames[0].name, app::W_C_CARD_INFO_EVENT);
    EXPECT_EQ(lock.frames[0].body, record.bytes());

    const auto sell = ask(app::C_W_CARD_SELL, [](ByteStream& s) {
        s.writeInt32(2);
        s.writeDouble(2);
        s.writeDouble(3);
    });
    EXPECT_EQ(sell.code, 0);
    EXPECT_EQ(sell.frames.size(), 2u);
    EXPECT_EQ(heldCards(), cards - 2);

    const auto rows = ask(app::C_W_CARD_XILIAN, [](ByteStream& s) {
        s.writeDouble(1);
        // The number of rolls, then a flag each for HP, attack and defence: 1 lets the value roll
        // and 0 locks it, so here defence is locked.
        for (int v : {5, 1, 1, 0}) {
            s.writeInt8(static_cast<std::int8_t>(v));
        }
    });
    ASSERT_EQ(rows.frames.size(), 1u);
    EXPECT_EQ(rows.frames[0].name, app::W_C_CARD_XILIAN_INFO);
    // An eight-byte card id, a one-byte row count and five rows of five four-byte integers: 8 + 1
    // + 100 = 109 bytes.
    EXPECT_EQ(rows.frames[0].body.size(), 8u + 1u + 5u * 20u);

    const auto giveUp = ask(app::C_W_CARD_XILIAN_SAVE, [](ByteStream& s) {
        s.writeDouble(1);
        // Choice 0 throws the pending rows away; choices from 1 up pick the row to keep.
        s.writeInt8(0);
    });
    ASSERT_EQ(giveUp.frames.size(), 1u);
    ByteStream in(giveUp.frames[0].body);
    EXPECT_EQ(in.readText(), "giveUpXiLian");
}

// The rows of an aptitude roll, read back from the info packet.
std::vector<std::array<std::int32_t, 5>> rowsOf(const devserver::LegacyAnswer& a)
{
    std::vector<std::array<std::int32_t, 5>> rows;
    if (a.frames.size() != 1 || a.frames[0].name != app::W_C_CARD_XILIAN_INFO) {
        return rows;
    }
    ByteStream in(a.frames[0].body);
    in.readDouble();
    // A refused roll comes back under the same packet name with an empty body, so the missing
    // count reads as 0 and no rows result. The callers assert the number of rows before they index
    // into them.
    const auto count = in.readInt8().value_or(0);
    for (int r = 0; r < count; ++r) {
        std::array<std::int32_t, 5> row{};
        for (auto& v : row) {
            v = in.readInt32().value_or(-1);
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(LegacyWorld, AptitudeRollsKeepLockedValuesAndOnlyARowReceivedIsKept)
{
    ask(app::C_W_PLAYER_LOGIN, [](ByteStream&) {});
    const auto roll = [&](int times, int hp, int atk, int def) {
        return ask(app::C_W_CARD_XILIAN, [&](ByteStream& s) {
            s.writeDouble(1);
            for (int v : {times, hp, atk, def}) {
                s.writeInt8(static_cast<std::int8_t>(v));
            }
        });
    };
    const auto save = [&](std::string_view packet, int choice) {
        return ask(packet, [&](ByteStream& s) {
            s.writeDouble(1);
            s.writeInt8(static_cast<std::int8_t>(choice));
        });
    };
    // HP and defence locked: values 1, 3 and 5 stay at the start aptitude 50 in every row.
    const auto five = rowsOf(roll(5, 0, 1, 0));
    ASSERT_EQ(five.size(), 5u);
    for (const auto& row : five) {
        EXPECT_EQ(row[0], 50);
        EXPECT_EQ(row[2], 50);
        EXPECT_EQ(row[4], 50);
        EXPECT_GE(row[1], 30);
        EXPECT_LE(row[1], 89);
    }
    // Choices count from 1, so 6 is one past the last row. This refusal must leave the five rows
    // pending, or the next save could not succeed.
    EXPECT_EQ(save(app::C_W_CARD_XILIAN_SAVE, 6).code, 1) << "a row beyond the five received";
    const auto kept = save(app::C_W_CARD_XILIAN_SAVE, 3);
    ASSERT_EQ(kept.code, 0);
    ByteStream notice(kept.frames.at(0).body);
    EXPECT_EQ(notice.readText(), "xiLian");
    EXPECT_EQ(save(app::C_W_CARD_XILIAN_SAVE, 1).code, 1) << "the result went with the keep";

    // The kept row is the card's now: with everything locked a single roll gives it back.
    const auto same = rowsOf(roll(1, 0, 0, 0));
    ASSERT_EQ(same.size(), 1u);
    // Choice 3 kept the third row, five[2], and a roll with all three locks set returns the card's
    // current values unchanged.
    EXPECT_EQ(same[0], five[2]);
    const auto discarded = save(app::C_W_CARD_XILIAN_SAVE, 0);
    ASSERT_EQ(discarded.code, 0);
    ByteStream gaveUp(discarded.frames.at(0).body);
    EXPECT_EQ(gaveUp.readText(), "giveUpXiLian");

    // Skills: four rolled ids, kept with choice 1 only.
    const auto skills = ask(app::C_W_CARD_SKILL_XILIAN, [](ByteStream& s) { s.writeDouble(1); });
    ASSERT_EQ(skills.frames.size(), 1u);
    // An eight-byte card id, a count byte and four four-byte ids: 8 + 1 + 16 = 25 bytes.
    EXPECT_EQ(skills.frames[0].body.size(), 8u + 1u + 4u * 4u);
    // The refused choice 2 must leave the ids pending for the keep that follows.
    EXPECT_EQ(save(app::C_W_CARD_SKILL_XILIAN_SAVE, 2).code, 1);
    EXPECT_EQ(save(app::C_W_CARD_SKILL_XILIAN_SAVE, 1).code, 0);
    EXPECT_EQ(save(app::C_W_CARD_SKILL_XILIAN_SAVE, 1).code, 1) << "nothing pending after the keep";
}

TEST_F(LegacyWorld, BodiesOffTheirFormAreRefused)
{
    struct Case {
        const char* name;
        std::string_view packet;
        std::function<void(ByteStream&)> body;
        std::string_view answer;
    };
    const std::vector<Case> cases{
        {"a card not held", app::C_W_CARD_LOCK,
         [](ByteStream& s) {
             s.writeDouble(999);
             s.writeInt8(1);
         },
         app::W_C_CARD_INFO_EVENT},
        {"bytes left over", app::C_W_CARD_SWALLOW_RESET,
         [](ByteStream& s) {
             s.writeDouble(1);
             s.writeInt8(0);
         },
         app::W_C_CARD_INFO_EVENT},
        {"a sell count beyond the body", app::C_W_CARD_SELL,
         [](ByteStream& s) {
             // One id follows where a million are announced: 8 bytes against 8,000,000.
             s.writeInt32(1000000);
             s.writeDouble(1);
         },
         app::W_C_CARD_INFO_EVENT},
        {"the card as its own material", app::C_W_CARD_LEVEL_UP,
         [](ByteStream& s) {
             s.writeDouble(1);
             s.writeInt8(1);
             s.writeDouble(1);
         },
         app::W_C_CARD_INFO_EVENT},
        {"an advance mode outside 1 and 2", app::C_W_CARD_ADVANCE,
         [](ByteStream& s) {
             s.writeDouble(1);
             s.writeInt8(3);
             s.writeInt8(0);
         },
         app::W_C_CARD_INFO_EVENT},
        {"a refine of 2 rolls", app::C_W_CARD_XILIAN,
         [](ByteStream& s) {
             s.writeDouble(1);
             for (int v : {2, 1, 1, 1}) {
                 s.writeInt8(static_cast<std::int8_t>(v));
             }
         },
         app::W_C_CARD_XILIAN_INFO},
        {"a lock flag that is neither 0 nor 1", app::C_W_CARD_XILIAN,
         [](ByteStream& s) {
             s.writeDouble(1);
             for (int v : {1, 1, 2, 1}) {
                 s.writeInt8(static_cast<std::int8_t>(v));
             }
         },
         app::W_C_CARD_XILIAN_INFO},
        {"an aptitude keep with no roll pending", app::C_W_CARD_XILIAN_SAVE,
         [](ByteStream& s) {
             // The body itself has the right form; it is refused because no roll is pending, so
             // the two refused rolls above must leave no result behind.
             s.writeDouble(1);
             s.writeInt8(1);
         },
         app::W_C_CARD_INFO_EVENT},
        {"a skill keep with no roll pending", app::C_W_CARD_SKILL_XILIAN_SAVE,
         [](ByteStream& s) {
             s.writeDouble(1);
             s.writeInt8(1);
         },
         app::W_C_CARD_INFO_EVENT},
        {"an item (none held)", app::C_W_ITEM_LOCK_EVENT,
         [](ByteStream& s) {
             s.writeDouble(1);
             s.writeInt8(1);
         },
         app::W_C_ITEM_INFO_RESP},
    };
    ask(app::C_W_PLAYER_LOGIN, [](ByteStream&) {});
    const std::size_t cards = heldCards();
    // The cases share one logged-in role and run in order, so a request applied by mistake could
    // change the outcome of those after it.
    for (const auto& c : cases) {
        const auto a = ask(c.packet, c.body);
        EXPECT_EQ(a.code, 1) << c.name;
        ASSERT_EQ(a.frames.size(), 1u) << c.name;
        EXPECT_EQ(a.frames[0].name, c.answer) << c.name;
        EXPECT_EQ(a.frames[0].number, 1) << c.name;
        EXPECT_TRUE(a.frames[0].body.empty()) << c.name;
    }
    EXPECT_EQ(heldCards(), cards) << "nothing changed";
    // Code 2 marks a packet that is not answered here, as opposed to code 1 for a request that was
    // read and refused.
    EXPECT_EQ(ask(app::C_W_CARD_GEN_AND_ARMY, [](ByteStream& s) { s.writeInt32(1); }).code, 2) << "not answered here";
}

} // namespace
