/*
 * Receives a player's item records from the world, reports changes to them, and sends the item
 * requests. Loading the module registers the record fields, two packet handlers, empty callback
 * slots and the notifications that call those slots. Incoming streams go to the player's own item
 * manager, while the senders use the shared manager only to write item ids in the registered
 * format. A sender clears the common send packet, writes its fields in a fixed order and passes
 * the packet number to worldSend. The module must therefore be loaded before any sender is used.
 */
#include "legacy/net/item_mgr.h"

#include "app/application.h"
#include "app/define.h"
#include "legacy/net/item_records.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/notice_slots.h"
#include "legacy/net/packets.h"

namespace legacy {

namespace {

NetMultiUnit* playerItems(app::App& app, const char* handler)
{
    LegacyPlayer* player = legacyPlayer(app, handler);
    return player != nullptr ? &player->itemMgr() : nullptr;
}

void registerNotifications(app::App& app, NetMultiUnit& mgr)
{
    // Copied into callbacks that outlive this function, so the application must outlive the
    // manager's notifications.
    app::App* a = &app;
    // Callbacks are given in the order added, deleted, modified. A lock only changes an existing
    // record, so the first two are null and the slot receives the unit together with its old
    // values.
    mgr.registerNotify("lock", nullptr, nullptr, [a](NetMultiUnit&, const std::string&, Unit& u, const OldView& old) {
        echoNotice(*a, "lock_mod", u, &old, {"islocked"});
        callSlot<LockItemCallback>(*a, u, old);
    });
    // A sale shows up as a deletion, so there is no old view to pass; the slot gets the unit being
    // removed.
    mgr.registerNotify(
        "sellItem", nullptr,
        [a](NetMultiUnit&, const std::string&, Unit& u) {
            echoNotice(*a, "sellItem_del", u, nullptr, {"UId", "DataId"});
            callSlot<SellItemCallback>(*a, u);
        },
        nullptr);
    mgr.registerNotify("strength", nullptr, nullptr,
                       [a](NetMultiUnit&, const std::string&, Unit& u, const OldView& old) {
                           echoNotice(*a, "strengthItem_mod", u, &old, {"StrengthLv", "StrengthExp"});
                           callSlot<StrengthItemCallback>(*a, u, old);
                       });
    // An advance is reported through the added unit, unlike strengthening and culling, which are
    // reported as modifications of an existing one.
    mgr.registerNotify(
        "advance",
        [a](NetMultiUnit&, const std::string&, Unit& u) {
            echoNotice(*a, "advance_add", u, nullptr, {"UId", "DataId", "StrengthLv", "StrengthExp"});
            callSlot<AdvanceItemCallback>(*a, u);
        },
        nullptr, nullptr);
    mgr.registerNotify(
        "culling", nullptr, nullptr, [a](NetMultiUnit&, const std::string&, Unit& u, const OldView& old) {
            echoNotice(*a, "cullingItem_mod", u, &old, {"StrengthId0", "StrengthId1", "StrengthId2", "StrengthId3"});
            callSlot<CullingItemCallback>(*a, u, old);
        });
}

} // namespace

NetMultiUnit& itemMgr(app::App& app)
{
    return app.state<ItemMgrState>().itemMgr;
}

void itemModule(app::App& app)
{
    app.modules().need({"NetMultiUnit"});
    auto& mgr = app.makeState<ItemMgrState>().itemMgr;
    // The two names select how the field is read from and written to a stream. UId travels as a
    // double, which is why the senders take item ids as double; whole numbers are exact in that
    // type up to 2 to the power 53.
    mgr.registerKey("UId", "ReadDouble", "WriteDouble");
    mgr.registerKey("DataId", "ReadInt32", "WriteInt32");
    mgr.registerKey("islocked", "ReadInt8", "WriteInt8");
    mgr.registerKey("Attri", "ReadInt8", "WriteInt8");
    mgr.registerKey("StrengthLv", "ReadInt16", "WriteInt16");
    mgr.registerKey("StrengthExp", "ReadInt32", "WriteInt32");
    mgr.registerKey("StrengthId0", "ReadInt32", "WriteInt32");
    mgr.registerKey("StrengthId1", "ReadInt32", "WriteInt32");
    mgr.registerKey("StrengthId2", "ReadInt32", "WriteInt32");
    mgr.registerKey("StrengthId3", "ReadInt32", "WriteInt32");
    mgr.registerKey("PromoteLv", "ReadInt16", "WriteInt16");
    app::App* a = &app;
    recvPacket(app, app::W_C_ITEM_INFO_RESP, "HandleItemInfoEvent");
    recvPacket(app, app::W_C_ITEM_UNIT_LIST, "HandleItemUnitList");
    itemRecordsPackets(app);
    // The name must equal the string given to recvPacket above, since that string is what joins
    // the packet number to this function.
    defineHandler(app, "HandleItemInfoEvent", [a](int result, host::net::ByteStream& in) {
        if (refusedByWorld(*a, "HandleItemInfoEvent", result)) {
            return;
        }
        a->debug().echo("HandleItemInfoEvent " + std::to_string(result));
        // Without a player there is no manager to fill, and the stream is left unread.
        if (auto* items = playerItems(*a, "HandleItemInfoEvent")) {
            items->readStream(in);
        }
    });
    defineHandler(app, "HandleItemUnitList", [a](int result, host::net::ByteStream& in) {
        if (refusedByWorld(*a, "HandleItemUnitList", result)) {
            return;
        }
        if (auto* items = playerItems(*a, "HandleItemUnitList")) {
            items->readUnitList(in);
        }
    });
    // The slots start out empty; the notifications registered below reach them by type when a
    // change arrives.
    declareEmptySlot<LockItemCallback>(app);
    declareEmptySlot<SellItemCallback>(app);
    declareEmptySlot<StrengthItemCallback>(app);
    declareEmptySlot<AdvanceItemCallback>(app);
    declareEmptySlot<CullingItemCallback>(app);
    registerNotifications(app, mgr);
}

bool sendItemLockRequest(app::App& app, double itemId, int flag)
{
    // This is a reference to a packet shared by the senders, and worldSend is not given it as an
    // argument. Nothing else may clear or write it between this line and the send.
    auto& out = clearedSendPacket(app);
    itemMgr(app).writeField(out, "UId", itemId);
    // The flag is narrowed to one byte, so only values from -128 to 127 keep their meaning; 256
    // would go out as 0.
    out.writeInt8(static_cast<std::int8_t>(flag));
    return worldSend(app, "sendItemLockRequest", app::C_W_ITEM_LOCK_EVENT);
}

bool sendItemSellRequest(app::App& app, const std::vector<double>& itemIds)
{
    auto& out = clearedSendPacket(app);
    // The count goes ahead of the ids and must match the number written by the loop. An empty list
    // is still sent, with a count of 0.
    out.writeInt32(static_cast<std::int32_t>(itemIds.size()));
    app.debug().echo("卖出item：" + std::to_string(itemIds.size()));
    for (const double id : itemIds) {
        app.debug().echo("+ " + describe(FieldValue{id}));
        itemMgr(app).writeField(out, "UId", id);
    }
    return worldSend(app, "sendItemSellRequest", app::C_W_ITEM_SELL);
}

bool sendItemStrengthRequest(app::App& app, double itemId, const std::vector<double>& materials)
{
    // Checked before the shared packet is cleared, so a list that is too long leaves the packet
    // untouched and sends nothing.
    if (materials.size() > 255) {
        traceStop(app,
                  "sendItemStrengthRequest: " + std::to_string(materials.size()) + " ids do not fit an 8-bit count");
        return false;
    }
    auto& out = clearedSendPacket(app);
    itemMgr(app).writeField(out, "UId", itemId);
    // Counts above 127 turn negative in the signed type but keep their bits: 200 becomes -56,
    // which is the same byte, so the full range up to 255 fits.
    out.writeInt8(static_cast<std::int8_t>(materials.size()));
    for (const double id : materials) {
        app.debug().echo(describe(FieldValue{id}));
        itemMgr(app).writeField(out, "UId", id);
    }
    return worldSend(app, "sendItemStrengthRequest", app::C_W_ITEM_STRENGTH);
}

bool sendItemAdvenceRequest(app::App& app, double firstId, double secondId)
{
    auto& out = clearedSendPacket(app);
    app.debug().echo(describe(FieldValue{firstId}));
    app.debug().echo(describe(FieldValue{secondId}));
    // The two ids have the same format and no marker between them, so only their order tells them
    // apart; swapping these lines would swap their roles.
    itemMgr(app).writeField(out, "UId", firstId);
    itemMgr(app).writeField(out, "UId", secondId);
    return worldSend(app, "sendItemAdvenceRequest", app::C_W_ITEM_ADVANCE);
}

bool sendItemCullingRequest(app::App& app, double itemId, int index)
{
    auto& out = clearedSendPacket(app);
    app.debug().echo(describe(FieldValue{itemId}) + " " + std::to_string(index));
    itemMgr(app).writeField(out, "UId", itemId);
    // As with the lock flag, the index is cut to one byte without a range check, so the caller
    // must keep it within -128 to 127.
    out.writeInt8(static_cast<std::int8_t>(index));
    return worldSend(app, "sendItemCullingRequest", app::C_W_ITEM_CULLING);
}

NetMultiUnit* GetItemMgr(app::App& app, std::int64_t playerId)
{
    LegacyClient* client = legacyClient(app);
    LegacyPlayer* player = client != nullptr ? client->player() : nullptr;
    // Only the client's current player can be found. Any other id gives null, as does a missing
    // client or player, so callers must test the result.
    return player != nullptr && player->playerId() == playerId ? &player->itemMgr() : nullptr;
}

NetMultiUnit* GetItemMgrByAccount(app::App& app, std::int64_t account)
{
    return GetItemMgr(app, account);
}

} // namespace legacy
