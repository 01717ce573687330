/*
 * Carries card operations between the client and the world: senders write requests, handlers read
 * the answers, and notices pass changed cards on to the screens. cardModule has to run first,
 * because it makes the manager state, registers the key types the senders write by, and binds
 * notices, handlers and callback slots. Card records go through the player object's manager, while
 * the two XiLian info packets are unpacked here and handed straight to their slots. Each sender
 * clears the app's shared send packet, fills it and sends it before returning, so two requests
 * cannot be built at once.
 */
#include "legacy/net/card_mgr.h"

#include "app/application.h"
#include "app/define.h"
#include "app/scene_table.h"
#include "host/engine/director.h"
#include "legacy/net/card_callbacks.h"
#include "legacy/net/card_swallow.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/notice_slots.h"
#include "legacy/net/packets.h"

namespace legacy {

namespace {

constexpr std::size_t kMaxByteCount = 255; // an 8-bit count field

// A unit without a UId gives 0, so callers get a number in either case and cannot tell a missing
// id from a zero one.
double uidOf(const Unit& unit)
{
    return unit.real("UId").value_or(0);
}

// The line-up card's stats computed again (`GetArmyMgr():updateArmyCardStat`); false, with a
// trace, when the client object offers no line-up manager, and the handler stops there.
bool armyUpdate(app::App& app, const char* handler, const Unit& unit)
{
    // A missing player ends here without a trace of its own; only the missing line-up manager is
    // traced below. Callers treat both the same way and skip their screen callback.
    LegacyPlayer* player = legacyPlayer(app, handler);
    if (player == nullptr) {
        return false;
    }
    LegacyArmyMgr* army = player->armyMgr();
    if (army == nullptr) {
        traceStop(app, std::string(handler) + ": GetArmyMgr is defined nowhere; stopped");
        return false;
    }
    army->updateArmyCardStat(uidOf(unit));
    return true;
}

// Null when there is no player object; the handlers then leave the packet body unread.
NetMultiUnit* playerCards(app::App& app, const char* handler)
{
    LegacyPlayer* player = legacyPlayer(app, handler);
    return player != nullptr ? &player->cardMgr() : nullptr;
}

// Body order: the card's id, the mode byte if `mode` is not null, the count byte, then the ids. A
// level-up with two materials sends id, 2, id, id; an advance puts its mode before the 2.
bool sendCounted(app::App& app, const char* sender, std::string_view packet, double cardId,
                 const std::vector<double>& ids, const int* mode)
{
    // Checked before the send packet is cleared, so a list that is too long leaves the packet
    // untouched and nothing is sent. 255 ids pass, 256 do not.
    if (ids.size() > kMaxByteCount) {
        traceStop(app, std::string(sender) + ": " + std::to_string(ids.size()) + " ids do not fit an 8-bit count");
        return false;
    }
    auto& out = clearedSendPacket(app);
    const auto& mgr = cardMgr(app);
    // Ids are written by the type registered for the UId key, so this needs cardModule to have
    // run.
    mgr.writeField(out, "UId", cardId);
    if (mode != nullptr) {
        out.writeInt8(static_cast<std::int8_t>(*mode));
    }
    // Counts above 127 turn negative in the cast but keep their bits: 200 becomes -56, which is
    // the byte 0xC8, and that is 200 again when read unsigned.
    out.writeInt8(static_cast<std::int8_t>(ids.size()));
    for (const double id : ids) {
        app.debug().echo(describe(FieldValue{id}));
        mgr.writeField(out, "UId", id);
    }
    return worldSend(app, sender, packet);
}

// Writes the id and then one byte for each value, in the order given and without a count, so the
// order in each caller's list is the packet's layout. Values are cut to 8 bits; an empty list
// sends the id alone.
bool sendIdAndBytes(app::App& app, const char* sender, std::string_view packet, double cardId,
                    std::initializer_list<int> bytes)
{
    auto& out = clearedSendPacket(app);
    cardMgr(app).writeField(out, "UId", cardId);
    for (const int b : bytes) {
        out.writeInt8(static_cast<std::int8_t>(b));
    }
    return worldSend(app, sender, packet);
}

void lockModified(app::App& app, Unit& u, const OldView& old)
{
    echoNotice(app, "lock_mod", u, &old, {"UId", "DataId", "XiaoQiangHua", "Exp"});
}

void cardSold(app::App& app, Unit& u)
{
    // The slot's signature carries no card, so a screen learns only that a sale happened and has
    // to refresh its own lists.
    echoNotice(app, "sellCard_del", u, nullptr, {"UId", "DataId", "XiaoQiangHua", "Exp"});
    callSlot<SellCardCallback>(app);
}

void cardAdded(app::App& app, Unit& u)
{
    echoNotice(app, "addCard_add", u, nullptr, {"UId", "DataId", "Level", "IsLocked"});
}

void cardDeleted(app::App& app, Unit& u)
{
    echoNotice(app, "deleteCard_del", u, nullptr, {"UId", "DataId", "Level", "Exp"});
}

void levelUpModified(app::App& app, Unit& u, const OldView& old)
{
    echoNotice(app, "levelup_mod", u, &old, {"UId", "DataId", "Level", "Exp"});
    // The line-up stats are brought up to date before the screen is told, so a screen that reads
    // them in its callback sees the new level. If they cannot be updated, the screen is not
    // called.
    if (armyUpdate(app, "levelup_mod", u)) {
        callSlot<LevelupCardCallback>(app, u.integer("UId").value_or(0));
    }
}

void mapChestAdded(app::App& app, Unit& u)
{
    echoNotice(app, "mapChest_add", u, nullptr, {"DataId"});
}

// Does nothing, but gives the operation a modify handler, where a null in the table would register
// an empty one.
void mapChestInfoModified(app::App&, Unit&, const OldView&) {}

void advanceModified(app::App& app, Unit& u, const OldView& old)
{
    echoNotice(app, "advance_mod", u, &old, {"UId", "DataId", "Level", "Exp"});
    // Same order as for a level-up: line-up stats first, then the screen, which gets only the new
    // unit and not the old view.
    if (armyUpdate(app, "advance_mod", u)) {
        callSlot<AdvanceCardCallback>(app, u);
    }
}

void xiLianGivenUp(app::App& app, Unit& u, const OldView& old)
{
    echoNotice(app, "giveUpXiLian_mod", u, &old, {"UId", "DataId", "ShengMingZiZhi", "Exp"});
    // Shares its slot with the "xiLian" row of kModified: `true` here says the result was given
    // up, `false` there that it was kept. No line-up update comes first on this path.
    callSlot<XiLianSaveCardCallback>(app, true, u, old);
}

void skillXiLianModified(app::App& app, Unit& u, const OldView& old)
{
    echoNotice(app, "skillXiLian_mod", u, &old, {"XiLianSkill1", "XiLianSkill2", "XiLianSkill3", "XiLianSkill4"});
    callSlot<SkillXiLianSaveCardCallback>(app, u, old);
}

// A drawn card: the shop's draw screens show it, elsewhere the draw pop-up of the client object.
void cardDrawn(app::App& app, Unit& u)
{
    const auto dataId = u.integer("DataId").value_or(0);
    echoNotice(app, "chouka_add", u, nullptr, {"UId", "DataId", "Level", "IsLocked"});
    const auto running = app.director().runningScene();
    const auto& scenes = app.state<app::SceneTable>();
    // The test for a running scene comes first because a null `running` would equal a scene entry
    // that is null as well, and the card would go to the shop's slot.
    if (running && (running == scenes.scene("shopScene") || running == scenes.scene("chouka2Scene"))) {
        callSlot<ShopChouKa>(app, dataId, uidOf(u));
        return;
    }
    LegacyClient* client = legacyClient(app);
    // A false return from chouka_add is handled like a missing client object: both end in the same
    // trace.
    if (client == nullptr || !client->chouka_add(dataId)) {
        traceStop(app, "chouka_add: the draw pop-up is defined nowhere; stopped");
    }
}

// A card a battle dropped, kept in the battle's tally.
void cardDropped(app::App& app, Unit& u)
{
    app.debug().echo("savedrops card");
    LegacyClient* client = legacyClient(app);
    // A missing client and a client without a tally both leave `tally` null, so one test covers
    // them and the drop is not recorded.
    WarBalance* tally = client != nullptr ? client->warBalance() : nullptr;
    if (tally == nullptr) {
        traceStop(app, "DeaddropsCard_add: warBalance is defined nowhere; stopped");
        return;
    }
    tally->card.push_back({0, u.integer("DataId").value_or(0), uidOf(u)});
}

// A card operation's notices: what its add, delete and modify notice does (null: none).
struct CardNotice {
    const char* op;
    void (*add)(app::App& app, Unit& u);
    void (*del)(app::App& app, Unit& u);
    void (*mod)(app::App& app, Unit& u, const OldView& old);
};

// Level-up and advance update the line-up too, but stay in this table because their slots take
// other arguments than the (unit, old view) pair that kModified passes on.
constexpr CardNotice kCardNotices[] = {
    {"lock", nullptr, nullptr, lockModified},
    {"sellCard", nullptr, cardSold, nullptr},
    {"addCard", cardAdded, nullptr, nullptr},
    {"deleteCard", nullptr, cardDeleted, nullptr},
    {"levelup", nullptr, nullptr, levelUpModified},
    {"mapChest", mapChestAdded, nullptr, nullptr},
    {"mapChestInfo", nullptr, nullptr, mapChestInfoModified},
    {"advance", nullptr, nullptr, advanceModified},
    {"giveUpXiLian", nullptr, nullptr, xiLianGivenUp},
    {"skillXiLian", nullptr, nullptr, skillXiLianModified},
    {"chouka", cardDrawn, nullptr, nullptr},
    {"DeaddropsCard", cardDropped, nullptr, nullptr},
};

// The (unit, old view) notices behind a line-up update.
struct Modified {
    // `op` is the operation to register for, `handler` the name shown in traces, `field` the one
    // value echoed besides UId, DataId and Exp, and `call` runs the slot once the line-up update
    // has succeeded.
    const char* op;
    const char* handler;
    const char* field;
    void (*call)(app::App&, const Unit&, const OldView&);
};
// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// constexpr.
constexpr Modified kModified[] = {
    {"strength", "strength_mod", "DaQiangHua",
     [](app::App& ap, const Unit& u, const OldView& o) { callSlot<StrengthCardCallback>(ap, u, o); }},
    {"better", "better_mod", "XiaoQiangHua",
     [](app::App& ap, const Unit& u, const OldView& o) { callSlot<BetterCardCallback>(ap, u, o); }},
    {"xiLian", "xiLian_mod", "ShengMingZiZhi",
     [](app::App& ap, const Unit& u, const OldView& o) { callSlot<XiLianSaveCardCallback>(ap, false, u, o); }},
    {"swallow", "swallow_mod", "TunShiShengMingZiZhi",
     [](app::App& ap, const Unit& u, const OldView& o) { callSlot<SwallowCardCallback>(ap, u, o); }},
    {"swallowReset", "resetSwallow_mod", "TunShiCiShu",
     [](app::App& ap, const Unit& u, const OldView& o) { callSlot<SwallowResetCardCallback>(ap, u, o); }},
};

void registerNotifications(app::App& app, NetMultiUnit& mgr)
{
    // The handlers outlive this call, so they hold a copy of the pointer; the App has to live as
    // long as the manager that keeps them.
    app::App* a = &app;
    for (const auto& n : kCardNotices) {
        // Stays empty when the table has null. Wrapping the null pointer in a lambda would make a
        // handler that looks set and crashes when called.
        AddHandler add;
        if (n.add != nullptr) {
            add = [a, f = n.add](NetMultiUnit&, const std::string&, Unit& u) { f(*a, u); };
        }
        DeleteHandler del;
        if (n.del != nullptr) {
            del = [a, f = n.del](NetMultiUnit&, const std::string&, Unit& u) { f(*a, u); };
        }
        ModifyHandler mod;
        // `f` is copied out of the table row, so the handler does not depend on the loop variable.
        // The modify form also passes the old view, which the add and delete forms lack.
        if (n.mod != nullptr) {
            mod = [a, f = n.mod](NetMultiUnit&, const std::string&, Unit& u, const OldView& old) { f(*a, u, old); };
        }
        mgr.registerNotify(n.op, std::move(add), std::move(del), std::move(mod));
    }
    for (const auto& m : kModified) {
        mgr.registerNotify(m.op, nullptr, nullptr,
                           [a, m](NetMultiUnit&, const std::string&, Unit& u, const OldView& old) {
                               echoNotice(*a, m.handler, u, &old, {"UId", "DataId", m.field, "Exp"});
                               // The trace is written even when the update fails; only the slot
                               // call depends on it.
                               if (armyUpdate(*a, m.handler, u)) {
                                   m.call(*a, u, old);
                               }
                           });
    }
}

// The first two packets go to the player's card manager, which reads the body itself. The other
// two are read field by field here and keep nothing after the slot call. All four stop at a
// refused answer before touching the body.
void registerHandlers(app::App& app)
{
    app::App* a = &app;
    recvPacket(app, app::W_C_CARD_INFO_EVENT, "HandleCardInfoEvent");
    recvPacket(app, app::W_C_CARD_UNIT_LIST, "HandleCardUnitList");
    recvPacket(app, app::W_C_CARD_XILIAN_INFO, "HandleCardXiLianInfo");
    recvPacket(app, app::W_C_CARD_SKILL_XILIAN_INFO, "HandleCardSkillXiLianInfo");
    defineHandler(app, "HandleCardInfoEvent", [a](int result, host::net::ByteStream& in) {
        if (refusedByWorld(*a, "HandleCardInfoEvent", result)) {
            return;
        }
        if (auto* cards = playerCards(*a, "HandleCardInfoEvent")) {
            cards->readStream(in);
        }
    });
    defineHandler(app, "HandleCardUnitList", [a](int result, host::net::ByteStream& in) {
        if (refusedByWorld(*a, "HandleCardUnitList", result)) {
            return;
        }
        if (auto* cards = playerCards(*a, "HandleCardUnitList")) {
            cards->readUnitList(in);
        }
    });
    defineHandler(app, "HandleCardXiLianInfo", [a](int result, host::net::ByteStream& in) {
        if (refusedByWorld(*a, "HandleCardXiLianInfo", result)) {
            return;
        }
        const double id = asReal(readValue(in, FieldType::Double, "the card id")).value_or(0);
        const auto count = asInteger(readValue(in, FieldType::Int8, "the row count")).value_or(0);
        // A row is five 32-bit numbers, so 20 bytes: 3 rows need 60 bytes left, and 59 raise. The
        // negative test has to come before the cast to an unsigned size. Raising here means no row
        // is read or echoed for a count the packet cannot hold.
        if (count < 0 || static_cast<std::size_t>(count) * 20 > in.remaining()) {
            throw RecordError("HandleCardXiLianInfo: " + std::to_string(count) +
                              " rows are more than the packet holds");
        }
        a->debug().echo("收到的洗练数据");
        std::vector<XiLianRow> rows;
        for (std::int64_t i = 0; i < count; ++i) {
            XiLianRow row{};
            // The echoed line starts with the row number counted from 1; the rows passed to the
            // slot are indexed from 0.
            std::string line = std::to_string(i + 1);
            for (auto& v : row) {
                v = static_cast<std::int32_t>(asInteger(readValue(in, FieldType::Int32, "a row")).value_or(0));
                line += " " + std::to_string(v);
            }
            a->debug().echo(line);
            rows.push_back(row);
        }
        // Reached only after every row was read, so `count` equals rows.size(). With a count of 0
        // the slot is still called, with an empty list.
        callSlot<XiLianInfoCardCallback>(*a, id, static_cast<int>(count), rows);
    });
    defineHandler(app, "HandleCardSkillXiLianInfo", [a](int result, host::net::ByteStream& in) {
        if (refusedByWorld(*a, "HandleCardSkillXiLianInfo", result)) {
            return;
        }
        const double id = asReal(readValue(in, FieldType::Double, "the card id")).value_or(0);
        const auto count = asInteger(readValue(in, FieldType::Int8, "the skill count")).value_or(0);
        // The same bound with one 32-bit number for each skill: 10 skills need 40 bytes left.
        if (count < 0 || static_cast<std::size_t>(count) * 4 > in.remaining()) {
            throw RecordError("HandleCardSkillXiLianInfo: " + std::to_string(count) +
                              " skills are more than the packet holds");
        }
        a->debug().echo("收到的技能洗练数据");
        std::vector<std::int32_t> ids;
        for (std::int64_t i = 0; i < count; ++i) {
            ids.push_back(static_cast<std::int32_t>(asInteger(readValue(in, FieldType::Int32, "a skill")).value_or(0)));
            a->debug().echo(std::to_string(ids.back()));
        }
        callSlot<SkillXiLianInfoCardCallback>(*a, id, static_cast<int>(count), ids);
    });
}

} // namespace

// The state is made by cardModule, so calls belong after the module has loaded.
NetMultiUnit& cardMgr(app::App& app)
{
    return app.state<CardMgrState>().cardMgr;
}

void cardModule(app::App& app)
{
    // Asked for first, since the manager made on the next lines is of that module's type.
    app.modules().need({"NetMultiUnit"});
    auto& mgr = app.makeState<CardMgrState>().cardMgr;
    // These types decide how a key is read and written: every sender that calls writeField with
    // "UId" sends a double because of this line. A change here changes the packets.
    mgr.registerKey("UId", "ReadDouble", "WriteDouble");
    mgr.registerKey("DataId", "ReadInt32", "WriteInt32");
    mgr.registerKey("Level", "ReadInt8", "WriteInt8");
    mgr.registerKey("Exp", "ReadInt32", "WriteInt32");
    mgr.registerKey("IsLocked", "ReadInt8", "WriteInt8");
    registerNotifications(app, mgr);
    registerHandlers(app);
    // Declared while the card module loads, before screens put in their own functions; declaring a
    // slot again later would take the name away from the screen that holds it.
    declareEmptySlot<LockCardCallback>(app);
    declareEmptySlot<AdvanceCardCallback>(app);
    declareEmptySlot<StrengthCardCallback>(app);
    declareEmptySlot<BetterCardCallback>(app);
    declareEmptySlot<XiLianInfoCardCallback>(app);
    declareEmptySlot<XiLianSaveCardCallback>(app);
    declareEmptySlot<SwallowCardCallback>(app);
    declareEmptySlot<SwallowResetCardCallback>(app);
    declareEmptySlot<SkillXiLianInfoCardCallback>(app);
    declareEmptySlot<SkillXiLianSaveCardCallback>(app);
    declareEmptySlot<ShopChouKa>(app);
    cardSwallowPackets(app);
    // The two the current card screens call as well hold a function that does nothing.
    app.entries().define<SellCardCallback>([] {});
    app.entries().define<LevelupCardCallback>([](long long) {});
}

bool sendGenCardAndArmyRequest(app::App& app, std::int32_t number)
{
    clearedSendPacket(app).writeInt32(number);
    return worldSend(app, "sendGenCardAndArmyRequest", app::C_W_CARD_GEN_AND_ARMY);
}

bool sendExtractCardRequest(app::App& app, const std::string& text)
{
    clearedSendPacket(app).writeText(text);
    return worldSend(app, "sendExtractCardRequest", app::C_W_SEND_PLAYER_CARD_EXTRACT_REQUEST);
}

bool sendCardLockRequest(app::App& app, double cardId, int flag)
{
    return sendIdAndBytes(app, "sendCardLockRequest", app::C_W_CARD_LOCK, cardId, {flag});
}

// The count is 32 bits wide here, so the 255 limit of sendCounted does not apply and the packet is
// built separately. An empty list is still sent, with a count of 0.
bool sendCardSellRequest(app::App& app, const std::vector<double>& cardIds)
{
    auto& out = clearedSendPacket(app);
    const auto& mgr = cardMgr(app);
    out.writeInt32(static_cast<std::int32_t>(cardIds.size()));
    app.debug().echo("卖出卡：" + std::to_string(cardIds.size()));
    for (const double id : cardIds) {
        app.debug().echo("+ " + describe(FieldValue{id}));
        mgr.writeField(out, "UId", id);
    }
    return worldSend(app, "sendCardSellRequest", app::C_W_CARD_SELL);
}

bool sendCardLevelupRequest(app::App& app, double cardId, const std::vector<double>& materials)
{
    // The null mode leaves the mode byte out, which is the only difference in layout from the
    // advance request.
    return sendCounted(app, "sendCardLevelupRequest", app::C_W_CARD_LEVEL_UP, cardId, materials, nullptr);
}

bool sendCardAdvenceRequest(app::App& app, double cardId, int mode, const std::vector<double>& materials)
{
    // The address of the parameter is enough, as sendCounted reads it before it returns.
    return sendCounted(app, "sendCardAdvenceRequest", app::C_W_CARD_ADVANCE, cardId, materials, &mode);
}

bool sendCardStrengthRequest(app::App& app, double cardId, int levels)
{
    return sendIdAndBytes(app, "sendCardStrengthRequest", app::C_W_CARD_STRENGTH, cardId, {levels});
}

bool sendCardBetterRequest(app::App& app, double cardId, int first, int second)
{
    return sendIdAndBytes(app, "sendCardBetterRequest", app::C_W_CARD_BETTER, cardId, {first, second});
}

bool sendCardXiLianRequest(app::App& app, double cardId, int times, int hpLock, int attackLock, int defenceLock)
{
    // Four bytes follow the id in this order: times, then the hp, attack and defence locks.
    // Swapping two would still compile and send.
    return sendIdAndBytes(app, "sendCardXiLianRequest", app::C_W_CARD_XILIAN, cardId,
                          {times, hpLock, attackLock, defenceLock});
}

bool sendCardXiLianSaveRequest(app::App& app, double cardId, int choice)
{
    return sendIdAndBytes(app, "sendCardXiLianSaveRequest", app::C_W_CARD_XILIAN_SAVE, cardId, {choice});
}

bool sendCardSwallowRequest(app::App& app, double cardId, double materialId)
{
    auto& out = clearedSendPacket(app);
    cardMgr(app).writeField(out, "UId", cardId);
    // Written directly as a double, which matches the type registered for UId; if that type
    // changes, this line has to follow.
    out.writeDouble(materialId);
    return worldSend(app, "sendCardSwallowRequest", app::C_W_CARD_SWALLOW);
}

bool sendCardSwallowResetRequest(app::App& app, double cardId)
{
    // The empty list makes a body of the id alone.
    return sendIdAndBytes(app, "sendCardSwallowResetRequest", app::C_W_CARD_SWALLOW_RESET, cardId, {});
}

bool sendCardSkillXiLianRequest(app::App& app, double cardId)
{
    return sendIdAndBytes(app, "sendCardSkillXiLianRequest", app::C_W_CARD_SKILL_XILIAN, cardId, {});
}

bool sendCardSkillXiLianSaveRequest(app::App& app, double cardId, int choice)
{
    return sendIdAndBytes(app, "sendCardSkillXiLianSaveRequest", app::C_W_CARD_SKILL_XILIAN_SAVE, cardId, {choice});
}

} // namespace legacy
