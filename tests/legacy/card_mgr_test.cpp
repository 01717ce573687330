// The legacy card manager: registration at load, sender bytes, notices reaching their slots, and
// the paths that stop without a client object.

#include "legacy/net/card_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/define.h"
#include "app/scene_table.h"
#include "host/engine/director.h"
#include "legacy/net/card_callbacks.h"
#include "legacy/net/item_mgr.h"
#include "legacy_test_support.h"

namespace {

using host::net::ByteStream;
using legacytest::RecordingClient;

// Runs the legacy modules in the constructor but installs no client. Tests that need one install
// it themselves, which leaves the last test free to call senders and handlers without it.
class CardMgr : public ::testing::Test {
protected:
    CardMgr() : h(apptest::debugHarnessOptions()) { legacytest::runLegacyModules(h.app()); }
    app::App& app() { return h.app(); }
    legacy::LegacyPackets& packets() { return app().state<legacy::LegacyPackets>(); }

    // A card record written as the world writes it, delivered to `packet`'s handler.
    bool deliverCard(const std::string& op, double uid, int level, const std::vector<std::string>& names = {},
                     std::string_view packet = app::W_C_CARD_INFO_EVENT)
    {
        // The manager creates the writer, so the field layout comes from its own definition and is
        // not repeated here.
        legacy::NetMultiUnit writer = legacy::cardMgr(app()).create();
        legacy::Unit u;
        // The value types are spelled out: the id is a double and the other fields are 64-bit
        // integers. Exp is 0 in every record, which the refine notices below rely on.
        u.set("UId", uid);
        u.set("DataId", std::int64_t{4004001});
        u.set("Level", std::int64_t{level});
        u.set("Exp", std::int64_t{0});
        u.set("IsLocked", std::int64_t{0});
        writer.addUnit(u);
        ByteStream out;
        // `names` travels with the record; the level-up notice, for example, passes {"Level"}.
        writer.writeStream(out, op, uid, names);
        return legacy::deliverPacket(app(), packet, 0, out.bytes());
    }

    apptest::AppHarness h;
};

TEST_F(CardMgr, LoadRegistersFieldsHandlersAndEmptySlots)
{
    const auto& mgr = legacy::cardMgr(app());
    EXPECT_EQ(mgr.keySize(), 5);
    EXPECT_EQ(mgr.keySizeBit(), 8);
    // The three notice lists are summed, so moving a name from one list to another keeps this
    // check passing, while adding or losing one does not.
    EXPECT_EQ(mgr.schema().addNtf.size() + mgr.schema().delNtf.size() + mgr.schema().modNtf.size(), 17u);
    // Registration has two links: recv maps a packet to a handler name, and handlers must hold an
    // entry under that name. Both are checked for each packet.
    for (const auto& [packet, handler] : std::vector<std::pair<std::string_view, std::string>>{
             {app::W_C_CARD_INFO_EVENT, "HandleCardInfoEvent"},
             {app::W_C_CARD_UNIT_LIST, "HandleCardUnitList"},
             {app::W_C_CARD_XILIAN_INFO, "HandleCardXiLianInfo"},
             {app::W_C_CARD_SKILL_XILIAN_INFO, "HandleCardSkillXiLianInfo"},
             {app::W_C_ITEM_INFO_RESP, "HandleItemInfoEvent"},
             {app::W_C_ITEM_UNIT_LIST, "HandleItemUnitList"}}) {
        // This has to be an ASSERT, since at() on the next line throws for a missing key.
        ASSERT_TRUE(packets().recv.contains(packet)) << packet;
        EXPECT_EQ(packets().recv.at(std::string(packet)), handler);
        EXPECT_TRUE(packets().handlers.contains(handler)) << handler;
    }
    EXPECT_EQ(legacy::itemMgr(app()).keySize(), 11);
    // An entry that is declared but has no definition is found as null.
    EXPECT_EQ(app().entries().find<legacy::AdvanceCardCallback>(), nullptr) << "declared empty";
}

// The calls run in the same order as the `expected` list, and the whole list is compared, so an
// extra, missing or reordered packet fails the test as surely as a wrong byte.
TEST_F(CardMgr, SenderBytes)
{
    auto& client = legacytest::installRecordingClient(app());
    ASSERT_TRUE(legacy::sendCardSellRequest(app(), {1, 2, 3}));
    ASSERT_TRUE(legacy::sendCardLevelupRequest(app(), 9, {4, 5}));
    // An empty material list is accepted: the packet carries a count of 0 with nothing after it.
    ASSERT_TRUE(legacy::sendCardAdvenceRequest(app(), 9, 2, {}));
    ASSERT_TRUE(legacy::sendCardSwallowRequest(app(), 9, 6));
    ASSERT_TRUE(legacy::sendCardXiLianRequest(app(), 9, 5, 1, 0, 1));
    ASSERT_TRUE(legacy::sendItemSellRequest(app(), {7, 8}));
    ASSERT_TRUE(legacy::sendItemStrengthRequest(app(), 7, {}));
    ASSERT_TRUE(legacy::sendItemAdvenceRequest(app(), 7, 8));

    // Gives each expected body its own stream, so no bytes carry over from one packet to the next.
    auto bytes = [](const std::function<void(ByteStream&)>& w) {
        ByteStream s;
        w(s);
        return s.bytes();
    };
    const std::vector<std::pair<std::string, std::string>> expected{
        {std::string(app::C_W_CARD_SELL), bytes([](ByteStream& s) {
             // The sell packets count their ids in 32 bits, whereas the level-up packet below uses
             // 8 bits. Mixing the two widths would shift every id that follows.
             s.writeInt32(3);
             s.writeDouble(1);
             s.writeDouble(2);
             s.writeDouble(3);
         })},
        {std::string(app::C_W_CARD_LEVEL_UP), bytes([](ByteStream& s) {
             s.writeDouble(9);
             s.writeInt8(2);
             s.writeDouble(4);
             s.writeDouble(5);
         })},
        {std::string(app::C_W_CARD_ADVANCE), bytes([](ByteStream& s) {
             s.writeDouble(9);
             // The 2 is the plain argument of the call; the 0 after it is the length of the empty
             // material list.
             s.writeInt8(2);
             s.writeInt8(0);
         })},
        {std::string(app::C_W_CARD_SWALLOW), bytes([](ByteStream& s) {
             s.writeDouble(9);
             s.writeDouble(6);
         })},
        {std::string(app::C_W_CARD_XILIAN), bytes([](ByteStream& s) {
             s.writeDouble(9);
             // The four small arguments follow the id as one byte each, in call order.
             for (int v : {5, 1, 0, 1}) {
                 s.writeInt8(static_cast<std::int8_t>(v));
             }
         })},
        {std::string(app::C_W_ITEM_SELL), bytes([](ByteStream& s) {
             s.writeInt32(2);
             s.writeDouble(7);
             s.writeDouble(8);
         })},
        {std::string(app::C_W_ITEM_STRENGTH), bytes([](ByteStream& s) {
             s.writeDouble(7);
             s.writeInt8(0);
         })},
        {std::string(app::C_W_ITEM_ADVANCE), bytes([](ByteStream& s) {
             // Advancing an item takes a single second id, not a list, so no count is written.
             s.writeDouble(7);
             s.writeDouble(8);
         })},
    };
    EXPECT_EQ(client.sent, expected);

    // More material ids than an 8-bit count carries: nothing is sent.
    EXPECT_FALSE(legacy::sendCardLevelupRequest(app(), 9, std::vector<double>(256, 1.0)));
    // 256 ids do not fit an 8-bit count. The unchanged size shows that no partial packet went out
    // before the refusal.
    EXPECT_EQ(client.sent.size(), expected.size());
}

// The deliveries build on one another: card 11 is added first and later notices change it, so the
// expected counts depend on this order.
TEST_F(CardMgr, NoticesReachTheirSlots)
{
    auto& client = legacytest::installRecordingClient(app());
    std::vector<long long> levelled;
    app().entries().define<legacy::LevelupCardCallback>([&](long long id) { levelled.push_back(id); });
    std::vector<std::pair<bool, std::int64_t>> saves; // gave up, old exp
    app().entries().define<legacy::XiLianSaveCardCallback>(
        [&](bool gaveUp, const legacy::Unit&, const legacy::OldView& old) {
            // A missing old value would show up as -1, which keeps it apart from a real old Exp of
            // 0.
            saves.emplace_back(gaveUp, old.integer("Exp").value_or(-1));
        });

    ASSERT_TRUE(deliverCard("addCard", 11, 3));
    ASSERT_TRUE(deliverCard("levelup", 11, 4, {"Level"}));
    EXPECT_EQ(levelled, std::vector<long long>{11});
    // Two packets have been delivered but there is one update, so adding the card made none and
    // the level-up made this one.
    EXPECT_EQ(client.army.updates, std::vector<double>{11});

    ASSERT_TRUE(deliverCard("giveUpXiLian", 11, 4, {"Exp"}));
    EXPECT_EQ(client.army.updates.size(), 1u) << "giving up makes no line-up update";
    ASSERT_TRUE(deliverCard("xiLian", 11, 4, {"Exp"}));
    EXPECT_EQ(client.army.updates.size(), 2u);
    // Both notices reach the same slot and differ in the flag: true for giving up, false for the
    // saved result. The old Exp is 0 in both.
    EXPECT_EQ(saves, (std::vector<std::pair<bool, std::int64_t>>{{true, 0}, {false, 0}}));

    // Without a line-up manager the level-up handler stops before its slot.
    client.withArmy = false;
    // The delivery still returns true, because a handler that stops early does not count as a
    // failed packet; the reason goes into `stops` instead.
    ASSERT_TRUE(deliverCard("levelup", 11, 5, {"Level"}));
    EXPECT_EQ(levelled.size(), 1u);
    EXPECT_FALSE(packets().stops.empty());
    EXPECT_NE(packets().stops.back().find("GetArmyMgr"), std::string::npos);

    // A draw: the shop's own hook on the shop scene, the draw pop-up elsewhere.
    std::vector<std::int64_t> shopDraws;
    app().entries().define<legacy::ShopChouKa>([&](std::int64_t dataId, double) { shopDraws.push_back(dataId); });
    // No shop scene has been set yet, so the client records the draw. The line-up manager is still
    // switched off here, which shows that a draw does not depend on it.
    ASSERT_TRUE(deliverCard("chouka", 12, 1));
    EXPECT_TRUE(shopDraws.empty());
    EXPECT_EQ(client.draws, std::vector<std::int64_t>{4004001});
    auto shop = host::Scene::create();
    // The scene is both filed under its key and made the running one before the next draw; the
    // frame gives the director time to switch.
    app().state<app::SceneTable>().set("shopScene", shop);
    h.director().runWithScene(shop);
    h.frames(1);
    ASSERT_TRUE(deliverCard("chouka", 13, 1));
    EXPECT_EQ(shopDraws, std::vector<std::int64_t>{4004001});
}

TEST_F(CardMgr, RefineInfoRowsAndABadPacketFailsAlone)
{
    legacytest::installRecordingClient(app());
    std::vector<int> counts;
    app().entries().define<legacy::XiLianInfoCardCallback>(
        [&](double, int count, const std::vector<legacy::XiLianRow>& rows) {
            // The callback gets the count and the rows separately, so their agreement is checked
            // on each call.
            counts.push_back(count);
            EXPECT_EQ(rows.size(), static_cast<std::size_t>(count));
        });
    // The body is a card id, an 8-bit row count and then the rows; with a count of 0 it ends
    // there.
    ByteStream none;
    none.writeDouble(11);
    none.writeInt8(0);
    ASSERT_TRUE(legacy::deliverPacket(app(), app::W_C_CARD_XILIAN_INFO, 0, none.bytes()));
    EXPECT_EQ(counts, std::vector<int>{0}) << "count 0: an empty row list";

    // A count the packet cannot hold fails that packet (error hook), and the next one is read.
    ByteStream lying;
    lying.writeDouble(11);
    // The count claims 100 rows while a single 32-bit value follows. The reader has to refuse this
    // without calling the callback.
    lying.writeInt8(100);
    lying.writeInt32(1);
    EXPECT_FALSE(legacy::deliverPacket(app(), app::W_C_CARD_XILIAN_INFO, 0, lying.bytes()));
    EXPECT_TRUE(std::any_of(h.debugLines().begin(), h.debugLines().end(), [](const std::string& l) {
        return l.find("rows are more than the packet holds") != std::string::npos;
    })) << "the error hook reports it";
    ASSERT_TRUE(legacy::deliverPacket(app(), app::W_C_CARD_XILIAN_INFO, 0, none.bytes()));
    // Two calls for three deliveries: the refused packet never reached the callback.
    EXPECT_EQ(counts.size(), 2u);
    // A packet name that has no handler also makes the delivery return false.
    EXPECT_FALSE(legacy::deliverPacket(app(), "no such packet", 0, {}));
}

TEST_F(CardMgr, WithoutTheClientObjectSendersAndHandlersStop)
{
    EXPECT_FALSE(legacy::sendCardLevelupRequest(app(), 1, {2}));
    EXPECT_FALSE(legacy::sendItemLockRequest(app(), 1, 1));
    // A stopped sender returns false, but a stopped handler leaves the delivery true, even with
    // this empty body.
    EXPECT_TRUE(legacy::deliverPacket(app(), app::W_C_CARD_UNIT_LIST, 0, {}));
    // Each of the three calls leaves one reason, in call order, so index 0 belongs to the level-up
    // sender. The ASSERT also guards that index.
    ASSERT_EQ(packets().stops.size(), 3u);
    EXPECT_NE(packets().stops[0].find("sendCardLevelupRequest: g_client does not exist"), std::string::npos);
}

} // namespace
