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

constexpr std::int64_t kUser = 10001;

class LegacyWorld : public ::testing::Test {
protected:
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
    std::size_t heldCards() { return server.state().progress(kUser).value("cards", nlohmann::json::array()).size(); }

    devserver::DevServer server;
};

TEST_F(LegacyWorld, CardPacketsAnswerFromTheRole)
{
    const auto login = ask(app::C_W_PLAYER_LOGIN, [](ByteStream&) {});
    ASSERT_EQ(login.code, 0);
    const std::size_t cards = heldCards();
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
        for (int v : {5, 1, 1, 0}) {
            s.writeInt8(static_cast<std::int8_t>(v));
        }
    });
    ASSERT_EQ(rows.frames.size(), 1u);
    EXPECT_EQ(rows.frames[0].name, app::W_C_CARD_XILIAN_INFO);
    EXPECT_EQ(rows.frames[0].body.size(), 8u + 1u + 5u * 20u);

    const auto giveUp = ask(app::C_W_CARD_XILIAN_SAVE, [](ByteStream& s) {
        s.writeDouble(1);
        s.writeInt8(0);
    });
    ASSERT_EQ(giveUp.frames.size(), 1u);
    ByteStream in(giveUp.frames[0].body);
    EXPECT_EQ(in.readText(), "giveUpXiLian");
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
        {"an item (none held)", app::C_W_ITEM_LOCK_EVENT,
         [](ByteStream& s) {
             s.writeDouble(1);
             s.writeInt8(1);
         },
         app::W_C_ITEM_INFO_RESP},
    };
    ask(app::C_W_PLAYER_LOGIN, [](ByteStream&) {});
    const std::size_t cards = heldCards();
    for (const auto& c : cases) {
        const auto a = ask(c.packet, c.body);
        EXPECT_EQ(a.code, 1) << c.name;
        ASSERT_EQ(a.frames.size(), 1u) << c.name;
        EXPECT_EQ(a.frames[0].name, c.answer) << c.name;
        EXPECT_EQ(a.frames[0].number, 1) << c.name;
        EXPECT_TRUE(a.frames[0].body.empty()) << c.name;
    }
    EXPECT_EQ(heldCards(), cards) << "nothing changed";
    EXPECT_EQ(ask(app::C_W_CARD_GEN_AND_ARMY, [](ByteStream& s) { s.writeInt32(1); }).code, 2) << "not answered here";
}

} // namespace
