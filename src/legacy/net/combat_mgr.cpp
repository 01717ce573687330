/*
 * Keeps the cards of a battle as units keyed by position, 1 to 6 for the player's side and 7 to 12
 * for the other, with a stat set and a random generator beside each. The begin event builds the
 * first six from the line-up, the info, list and reset packets read units from the stream, and the
 * end and delete events clear them all. combatModule registers fields, notifications and handlers
 * on a shared manager whose schema create passes on; the handlers work on the player's own
 * manager. Union lookup adds bonuses once the cards are in place, and the senders write to a
 * shared packet cleared first.
 */
#include "legacy/net/combat_mgr.h"

#include <algorithm>
#include <set>

#include "app/application.h"
#include "app/core_globals.h"
#include "app/data_modules.h"
#include "app/scene_table.h"
#include "app/tips.h"
#include "host/engine/director.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/notice_slots.h"
#include "legacy/net/packet_names.h"
#include "legacy/net/packets.h"

namespace legacy {

namespace {

// Null when the repository state has not been made, so each caller tests the pointer before a
// lookup.
const data::Repository* repositoryOf(app::App& app)
{
    auto* s = app.findState<app::RepositoryState>();
    return s != nullptr ? &s->repository : nullptr;
}

// A missing row or column reads as 0, which the union code takes to mean an empty entry; fractions
// are cut off by the cast.
std::int64_t column(const data::Record* row, const std::string& name)
{
    return row != nullptr ? static_cast<std::int64_t>(row->numberOr(name, 0)) : 0;
}

// The stat rows of `Repository.Stats` (not among the loaded data files, so usually none).
StatTable statTable(app::App& app)
{
    // The returned function copies this pointer, so the repository must live as long as the stat
    // sets that hold the table.
    const data::Repository* repo = repositoryOf(app);
    return [repo](std::int64_t id) -> std::optional<StatRow> {
        const data::Record* row = repo != nullptr ? repo->find("Stats", static_cast<double>(id)) : nullptr;
        if (row == nullptr) {
            return std::nullopt;
        }
        // The zero row decides which stats exist: only its names are looked up, and one without a
        // column stays 0.
        StatRow out = zeroRow();
        for (auto& [name, value] : out) {
            value = row->numberOr(name, 0);
        }
        return out;
    };
}

CombatMgr* playerCombat(app::App& app, const char* user)
{
    LegacyPlayer* player = legacyPlayer(app, user);
    return player != nullptr ? &player->combatMgr() : nullptr;
}

// emplace replaces the generator, so the random sequence starts again from the unit's RandomSeed,
// or from 0 without one. A position with no extras is skipped, so the extras must be created
// first.
void newGenerator(CombatMgr& mgr, Unit& record)
{
    if (auto* x = mgr.extras(record.integer("Pos").value_or(0))) {
        x->random.emplace(static_cast<std::uint32_t>(record.integer("RandomSeed").value_or(0)));
    }
}

// A value without an integer form counts as 0.
std::int64_t readInt(host::net::ByteStream& in, FieldType type, std::string_view what)
{
    return asInteger(readValue(in, type, what)).value_or(0);
}

// The union fate sets of one side (list positions 1 to 6) added to that side's records.
void addSideUnions(app::App& app, CombatMgr& mgr, int offset)
{
    // Keys are list positions, not unit positions: with offset 6 the card at Pos 8 is entered
    // under 2, because combatUnion_getStatId accepts only 1 to 6.
    std::map<int, std::int64_t> ids;
    for (int i = 1; i <= 6; ++i) {
        if (const Unit* r = mgr.getUnit(FieldValue{std::int64_t{i + offset}})) {
            ids[i] = r->integer("DataId").value_or(0);
        }
    }
    const data::Repository* repo = repositoryOf(app);
    for (const auto& [setId, positions] : combatUnion_getStatId(app, ids)) {
        const data::Record* row = repo != nullptr ? repo->find("Union", static_cast<double>(setId)) : nullptr;
        if (row == nullptr) {
            continue;
        }
        // A card whose row names the same set in two columns is listed twice; the set brings it
        // down to one bonus.
        const std::set<int> once(positions.begin(), positions.end());
        for (const int listPos : once) {
            Unit* record = mgr.getUnit(FieldValue{std::int64_t{listPos + offset}});
            CombatCardExtras* x = record != nullptr ? mgr.extras(listPos + offset) : nullptr;
            if (x == nullptr) {
                continue;
            }
            const std::int64_t family = cardFamily(record->integer("DataId").value_or(0));
            for (int c = 1; c <= 5; ++c) {
                const std::int64_t member = column(row, "Union" + std::to_string(c));
                // The matching column also picks the bonus: a card whose family stands in Union3
                // gets the row named by Stats3ID. The test for a positive member keeps an empty
                // column from matching, and the break gives one row per card and set.
                if (member > 0 && member == family) {
                    x->combatStat.addStat("union", column(row, "Stats" + std::to_string(c) + "ID"), 1);
                    break;
                }
            }
        }
    }
}

// The packet has no body, but it must still be cleared, as it is shared and may hold an earlier
// sender's bytes.
bool sendEmpty(app::App& app, const char* sender, std::string_view packet)
{
    clearedSendPacket(app);
    return worldSend(app, sender, packet);
}

// The form is a count byte, then type (8 bits), count (16) and id (32) for each drop, so two drops
// take 1 + 2 * 7 = 15 bytes. A null tally writes the same bytes without counting.
void writeDrops(host::net::ByteStream& out, const std::vector<CombatDrop>& drops, WarBalance* tally)
{
    out.writeInt8(static_cast<std::int8_t>(drops.size()));
    for (const auto& d : drops) {
        out.writeInt8(static_cast<std::int8_t>(d.ItemType));
        out.writeInt16(static_cast<std::int16_t>(d.Count));
        out.writeInt32(static_cast<std::int32_t>(d.ItemID));
        // The tally grows by one per entry whatever its Count: a drop of type 0 with Count 5 adds
        // 1 to cardcount, and other types add 1 to itemcount.
        if (tally != nullptr) {
            (d.ItemType == 0 ? tally->cardcount : tally->itemcount) += 1;
        }
    }
}

// The stream holds the exit flag, the mode, six seeds and the session, in that order. The mode is
// stored before the managers are checked, so it stays set even when the start stops there.
void battleBegin(app::App& app, int, host::net::ByteStream& in)
{
    CombatMgr* mgr = playerCombat(app, "HandleCombatBeginEvent");
    if (mgr == nullptr) {
        return;
    }
    LegacyPlayer& player = *mgr->player;
    const bool exitFlag = asInteger(readValue(in, FieldType::Flag, "the exit flag")).value_or(0) != 0;
    app.debug().echo("HandleCombatBeginEvent exit flag " + std::to_string(exitFlag));
    const auto mode = static_cast<CombatMode>(readInt(in, FieldType::Int8, "the combat mode"));
    mgr->combatMode = mode;
    LegacyMapMgr* maps = player.mapMgr();
    LegacyArmyMgr* army = player.armyMgr();
    if (maps == nullptr || army == nullptr) {
        traceStop(app, std::string("HandleCombatBeginEvent: ") + (maps == nullptr ? "the map manager" : "GetArmyMgr") +
                           " is defined nowhere; stopped");
        return;
    }
    LegacyMapRecord* map = maps->unit();
    if (mode == CombatMode::Normal && map == nullptr) {
        traceStop(app, "HandleCombatBeginEvent: no current map record; stopped");
        return;
    }
    // The check above makes the map record certain in Normal mode only; other modes may have none
    // and take the mask from the map manager.
    const std::int64_t mask = mode == CombatMode::Normal ? map->HPMask : maps->enumHPMask();
    for (int pos = 1; pos <= 6; ++pos) {
        // The seed is read before the card is looked up because the stream carries one for each of
        // the six positions, empty ones included; skipping one would shift every later read.
        const std::int64_t seed = readInt(in, FieldType::Int32, "a seed");
        const StatSet* set = army->getCardStatSetByPos("default", pos);
        const auto uid = army->getCardUIdByPos("default", pos);
        const Unit* card = uid ? player.cardMgr().getUnit(FieldValue{*uid}) : nullptr;
        if (card == nullptr) {
            continue;
        }
        Unit record;
        record.set("Ready", std::int64_t{0});
        record.set("Pos", std::int64_t{pos});
        record.set("DataId", card->integer("DataId").value_or(0));
        record.set("Level", card->integer("Level").value_or(0));
        record.set("RandomSeed", seed);
        // Bit pos of the mask says whether that card lives, and bit 0 is not used. A mask of 10
        // (binary 1010) marks positions 1 and 3 as alive and the others as dead, and a dead card
        // then starts with 0 HP.
        record.set("Live", std::int64_t{(mask >> pos) & 1});
        mgr->addCombatCard(app, std::move(record), set);
    }
    mgr->sessionId = static_cast<int>(readInt(in, FieldType::Int8, "the session"));
    // This has to follow the loop: a union counts only when its members are present, and
    // addCombatCard starts a new stat set that would drop bonuses added earlier.
    mgr->addUnionStat(app);
    const auto running = app.director().runningScene();
    // The first test keeps an absent running scene from comparing equal to an absent table entry.
    const bool onCombat = running && running == app.state<app::SceneTable>().scene("combatScene");
    const auto opening =
        battleOpening(mode, map != nullptr ? map->mapId : 0, map != nullptr ? map->wayPoint : "", onCombat);
    // Without an opening no screen is asked for, but the cards and the session set above stay in
    // place.
    if (!opening) {
        return;
    }
    if (!callSlot<LegacyBattleOpen>(app, *opening)) {
        traceStop(app, "HandleCombatBeginEvent: no battle start for the legacy framework; stopped");
    }
}

void battleReset(app::App& app, host::net::ByteStream& in)
{
    CombatMgr* mgr = playerCombat(app, "HandleCombatResetEvent");
    if (mgr == nullptr) {
        return;
    }
    showTips(app, nullptr, std::string("Σ(￣。￣ﾉ)ﾉ客户端数据错误，恢复中……"), 5);
    // Twelve units follow each other with no count ahead of them, and the session and formation
    // points come after, so all twelve must be read.
    for (int i = 0; i < 12; ++i) {
        mgr->readStream(in);
    }
    mgr->sessionId = static_cast<int>(readInt(in, FieldType::Int8, "the session"));
    const auto own = readInt(in, FieldType::Int8, "the formation points");
    const auto enemy = readInt(in, FieldType::Int8, "the enemy formation points");
    LegacyMapMgr* maps = mgr->player->mapMgr();
    // Without a map record the two point values are dropped, yet the reset slot below is still
    // called.
    if (LegacyMapRecord* map = maps != nullptr ? maps->unit() : nullptr) {
        map->zhenFaPoint = own;
        map->zhenFaEnemyPoint = enemy;
    } else {
        traceStop(app, "HandleCombatResetEvent: the map manager is defined nowhere");
    }
    if (!callSlot<ResetCombatState>(app)) {
        traceStop(app, "HandleCombatResetEvent: resetCombatState is defined nowhere");
    }
}

} // namespace

// Only the schema is taken over; units, extras and session are not copied. The owner is kept as a
// plain pointer, must outlive the manager, and has to be set before battleBegin or battleReset
// uses it.
CombatMgr::CombatMgr(const CombatMgr& manager, LegacyPlayer* owner) : NetMultiUnit(manager.schema_), player(owner) {}

CombatMgr CombatMgr::create(LegacyPlayer* owner) const
{
    return CombatMgr(*this, owner);
}

// Looks up with find, so asking about a position without a card returns null and does not create
// an entry.
CombatCardExtras* CombatMgr::extras(std::int64_t pos)
{
    const auto it = extras_.find(pos);
    return it == extras_.end() ? nullptr : &it->second;
}

// Units and extras go together, so no stat set or generator is left for a position whose card is
// gone. Positions that were empty are passed over the same way, and the combat mode is not
// changed.
void CombatMgr::clearBattle()
{
    for (std::int64_t pos = 1; pos <= 12; ++pos) {
        removeUnit(FieldValue{pos});
        extras_.erase(pos);
    }
    sessionId = -1;
}

// Returns null and stores nothing when the record lacks Pos or DataId, since the first is the key
// and the second finds the card's data.
Unit* CombatMgr::addCombatCard(app::App& app, Unit record, const StatSet* given)
{
    if (record.find("Pos") == nullptr || record.find("DataId") == nullptr) {
        return nullptr;
    }
    Unit* stored = addUnit(std::move(record));
    // The fresh extras come before newGenerator, which does nothing for a position without them.
    // addCombatStat then replaces only the stat set, so the generator stays.
    extras_[stored->integer("Pos").value_or(0)] = CombatCardExtras{};
    newGenerator(*this, *stored);
    addCombatStat(app, *stored, given);
    return stored;
}

void CombatMgr::addCombatStat(app::App& app, Unit& record, const StatSet* given)
{
    const std::int64_t pos = record.integer("Pos").value_or(0);
    // Indexing creates the entry when it is missing, which the init notification relies on, as it
    // calls this before any generator is made.
    CombatCardExtras& x = extras_[pos];
    // A new set discards all earlier contributions, union bonuses included.
    x.combatStat = StatSet(statTable(app));
    if (given != nullptr) {
        // With a given set, its finished sum is the only source, as for the player's line-up
        // cards; otherwise the card's own data row and level supply the stats.
        x.combatStat.addStatToSum(given->sum(), 1);
        x.combatStat.calculateStat();
    } else {
        const data::Repository* repo = repositoryOf(app);
        const data::Record* row =
            repo != nullptr ? repo->find("Card", static_cast<double>(record.integer("DataId").value_or(0))) : nullptr;
        if (row == nullptr) {
            return; // a set without computed values, no defaults
        }
        x.combatStat.addStat("card", app::getDataId(column(row, "StatsID"), record.integer("Level").value_or(0)), 1);
        x.combatStat.calculateStat();
    }
    const double maxHp = x.combatStat.derived("MaxHP").value_or(0);
    // Values already on the record win. Without an HP field, Live 0 gives 0 and a missing Live
    // counts as 1, so the card starts at its full MaxHP.
    if (record.find("HP") == nullptr) {
        record.set("HP", record.integer("Live").value_or(1) == 0 ? 0.0 : maxHp);
    }
    x.HPMAX = maxHp;
    // Unlike HP and SP, the maximum is overwritten on each call, so it follows the stat set just
    // computed.
    record.set("HPMAX", maxHp);
    if (record.find("SP") == nullptr) {
        const double vigour = x.combatStat.derived("Vigour").value_or(0);
        // Vigour lowers the starting SP: it is the limit less vigour, and 0 once vigour reaches
        // the limit.
        record.set("SP", std::max(0.0, kJuejiMaxPoint - std::min(vigour, kJuejiMaxPoint)));
    }
}

void CombatMgr::addUnionStat(app::App& app)
{
    // The sides are handled apart so that cards of both cannot complete one union together.
    addSideUnions(app, *this, 0);
    addSideUnions(app, *this, 6);
}

// The unit's own field comes first, so a current value such as HP is preferred to a computed one.
// Only a missing field falls through to the stat set, and nothing is returned when neither has it.
std::optional<double> CombatMgr::read(const Unit& record, std::string_view name) const
{
    if (const auto v = record.real(name)) {
        return v;
    }
    const auto it = extras_.find(record.integer("Pos").value_or(0));
    return it != extras_.end() ? it->second.combatStat.derived(name) : std::nullopt;
}

// Mode is decided first, and map and way point matter in Normal mode only. There the first digit
// of the map id chooses the branch: a 3 opens at once, a 2 goes on to the way point, and anything
// else, such as the 0 passed for a missing map, gives no opening.
std::optional<BattleOpening> battleOpening(CombatMode mode, std::int64_t mapId, const std::string& wayPoint,
                                           bool runningIsCombatScene)
{
    // The second name is used while combatScene is running, so the next battle scene does not
    // share its name with the current one.
    const std::string battleScene = runningIsCombatScene ? "combatScene2" : "combatScene";
    if (mode == CombatMode::Hero) {
        return BattleOpening{"combatScene", "GUIWindow06d", true};
    }
    if (mode != CombatMode::Normal) {
        return BattleOpening{"PVPcombatScene", "GUIWindow06f", true};
    }
    const std::string id = std::to_string(mapId);
    if (id.front() == '3') {
        return BattleOpening{"", "GUIWindow06d", true};
    }
    if (id.front() != '2') {
        return std::nullopt;
    }
    const bool first = mapId == 200001;
    // Way point 4 is left out on map 200001: there it falls through to no opening, while on 200002
    // it opens with the flag set to true.
    if (wayPoint == "3" || (wayPoint == "4" && !first)) {
        return BattleOpening{battleScene, "GUIWindow06d", true};
    }
    if (wayPoint == "2" || wayPoint == "1") {
        return BattleOpening{battleScene, "GUIWindow06d", false};
    }
    return std::nullopt;
}

// Works in two passes: collect the sets named by the cards with the families present, then drop
// each set that lacks a member. If a set needs families 10 and 20, cards of these at positions 1
// and 4 give that set with {1, 4}; with family 10 alone it is removed.
std::map<std::int64_t, std::vector<int>> combatUnion_getStatId(app::App& app,
                                                               const std::map<int, std::int64_t>& cardIds)
{
    const data::Repository* repo = repositoryOf(app);
    std::map<std::int64_t, std::set<std::int64_t>> present;
    std::map<std::int64_t, std::vector<int>> positions;
    for (const auto& [pos, id] : cardIds) {
        // Positions outside 1 to 6 are ignored, as are cards without a data row.
        const data::Record* row =
            repo != nullptr && pos >= 1 && pos <= 6 ? repo->find("Card", static_cast<double>(id)) : nullptr;
        if (row == nullptr) {
            continue;
        }
        for (int c = 1; c <= 5; ++c) {
            const std::int64_t set = column(row, "Set" + std::to_string(c));
            if (set > 0) {
                // Families are stored instead of card ids, so any card of a family can stand for
                // that member.
                present[set].insert(cardFamily(id));
                positions[set].push_back(pos);
            }
        }
    }
    for (auto it = positions.begin(); it != positions.end();) {
        // The repository cannot be null here: positions gets entries only after a card row was
        // found in it.
        const data::Record* row = repo->find("Union", static_cast<double>(it->first));
        bool complete = row != nullptr;
        for (int c = 1; complete && c <= 5; ++c) {
            const std::int64_t member = column(row, "Union" + std::to_string(c));
            // An empty member column counts as fulfilled, so sets of fewer than five members can
            // be complete. A set without a Union row was already ruled out above.
            complete = member <= 0 || present[it->first].contains(member);
        }
        if (complete) {
            std::sort(it->second.begin(), it->second.end());
            ++it;
        } else {
            // erase returns the next entry, so the loop steps forward by hand only in the branch
            // that keeps the set.
            it = positions.erase(it);
        }
    }
    return positions;
}

// This is the shared manager that combatModule fills with the schema; the battle handlers reach
// the player's manager through playerCombat instead.
CombatMgr& combatMgr(app::App& app)
{
    return app.state<CombatMgrState>().combatMgr;
}

// Nothing to register: the union lookup is a plain function that keeps no state.
void combatUnionModule(app::App&) {}

void combatModule(app::App& app)
{
    app.modules().need({"NetMultiUnit"});
    auto& state = app.makeState<CombatMgrState>();
    auto& mgr = state.combatMgr;
    // Units are keyed by position, which is what lets getUnit, extras and clearBattle address a
    // card by its place in the battle.
    mgr.setPrimaryKey("Pos");
    // Each field names its stream reader and writer, and the two must agree in width. HP and SP
    // travel as 32-bit integers although addCombatStat sets them as real numbers.
    mgr.registerKey("Pos", "ReadInt8", "WriteInt8");
    mgr.registerKey("DataId", "ReadInt32", "WriteInt32");
    mgr.registerKey("Level", "ReadInt16", "WriteInt16");
    mgr.registerKey("RandomSeed", "ReadInt32", "WriteInt32");
    mgr.registerKey("HP", "ReadInt32", "WriteInt32");
    mgr.registerKey("SP", "ReadInt32", "WriteInt32");
    mgr.registerKey("Ready", "ReadInt8", "WriteInt8");
    mgr.registerKey("SynStatSet", "ReadInt8", "WriteInt8");
    mgr.registerKey("Rounds", "ReadInt8", "WriteInt8");
    app::App* a = &app;
    mgr.registerNotify(
        "init",
        [a](NetMultiUnit& m, const std::string&, Unit& u) {
            a->state<CombatMgrState>().HaveCardMgr = true;
            // The cast holds only while this schema is used by CombatMgr objects, so it must not
            // be given to a plain NetMultiUnit.
            auto& combat = static_cast<CombatMgr&>(m);
            // The stats come first because this call creates the extras entry that newGenerator
            // needs.
            combat.addCombatStat(*a, u, nullptr);
            newGenerator(combat, u);
        },
        nullptr, nullptr);
    mgr.registerNotify(
        "destroy", nullptr, [](NetMultiUnit&, const std::string&, Unit&) {}, nullptr);
    mgr.registerNotify("inspect", nullptr, nullptr, [](NetMultiUnit&, const std::string&, Unit&, const OldView&) {});
    mgr.registerNotify("reset", nullptr, nullptr, [](NetMultiUnit& m, const std::string&, Unit& u, const OldView&) {
        // A reset restarts the card's random sequence from its RandomSeed and leaves the stat set
        // alone.
        newGenerator(static_cast<CombatMgr&>(m), u);
    });
    // Packets are tied to handlers by name, so each name here must match the one given to
    // defineHandler below exactly.
    recvPacket(app, packet::combatInfoEvent, "HandleCombatInfoEvent");
    recvPacket(app, packet::combatUnitList, "HandleCombatUnitList");
    recvPacket(app, packet::combatBeginEvent, "HandleCombatBeginEvent");
    recvPacket(app, packet::combatEndEvent, "HandleCombatEndEvent");
    recvPacket(app, app::W_C_COMBAT_RESET_EVENT, "HandleCombatResetEvent");
    recvPacket(app, app::W_C_COMBAT_DELE_EVENT, "HandleCombatdelEvent");
    defineHandler(app, "HandleCombatInfoEvent", [a](int result, host::net::ByteStream& in) {
        // A refused result gives a null manager, so nothing is read from the stream.
        CombatMgr* mgr =
            refusedByWorld(*a, "HandleCombatInfoEvent", result) ? nullptr : playerCombat(*a, "HandleCombatInfoEvent");
        Unit* u = mgr != nullptr ? mgr->readStream(in) : nullptr;
        if (u == nullptr) {
            return;
        }
        const auto syn = u->integer("SynStatSet").value_or(0);
        // This bit says that a stat set follows the unit on the stream. It is cleared on the
        // stored unit so that it does not stay set after the set is read, and the other bits are
        // kept.
        if ((syn & kSynNeedSyn) != 0) {
            u->set("SynStatSet", syn & ~std::int64_t{kSynNeedSyn});
            CombatCardExtras* x = mgr->extras(u->integer("Pos").value_or(0));
            if (x == nullptr) {
                // The stat bytes can only be read into an existing set, so a card without extras
                // ends the handling here.
                throw RecordError("HandleCombatInfoEvent: the card has no attribute set");
            }
            x->combatStat.readStream(in);
        }
    });
    defineHandler(app, "HandleCombatUnitList", [a](int result, host::net::ByteStream& in) {
        if (refusedByWorld(*a, "HandleCombatUnitList", result)) {
            return;
        }
        if (CombatMgr* mgr = playerCombat(*a, "HandleCombatUnitList")) {
            mgr->readUnitList(in);
        }
    });
    defineHandler(app, "HandleCombatBeginEvent", [a](int result, host::net::ByteStream& in) {
        if (!refusedByWorld(*a, "HandleCombatBeginEvent", result)) {
            battleBegin(*a, result, in);
        }
    });
    defineHandler(app, "HandleCombatEndEvent", [a](int result, host::net::ByteStream&) {
        if (refusedByWorld(*a, "HandleCombatEndEvent", result)) {
            return;
        }
        if (CombatMgr* mgr = playerCombat(*a, "HandleCombatEndEvent")) {
            // The battle is cleared before the callback runs, so the callback finds no cards and a
            // session of -1.
            mgr->clearBattle();
            if (!callSlot<CombatEndCallback>(*a)) {
                traceStop(*a, "HandleCombatEndEvent: combatEndCallback is defined nowhere");
            }
        }
    });
    defineHandler(app, "HandleCombatResetEvent", [a](int result, host::net::ByteStream& in) {
        if (!refusedByWorld(*a, "HandleCombatResetEvent", result)) {
            battleReset(*a, in);
        }
    });
    defineHandler(app, "HandleCombatdelEvent", [a](int result, host::net::ByteStream&) {
        if (refusedByWorld(*a, "HandleCombatdelEvent", result)) {
            return;
        }
        if (CombatMgr* mgr = playerCombat(*a, "HandleCombatdelEvent")) {
            // The same clearing as at the end of a battle, but without telling the end callback.
            mgr->clearBattle();
        }
    });
    declareEmptySlot<LegacyBattleOpen>(app);
    declareEmptySlot<CombatEndCallback>(app);
    declareEmptySlot<ResetCombatState>(app);
}

bool sendCombatEndRequest(app::App& app)
{
    return sendEmpty(app, "sendCombatEndRequest", packet::CombatEndRequest);
}

bool sendCombatEndLoseRequest(app::App& app)
{
    return sendEmpty(app, "sendCombatEndLoseRequest", packet::CombatLoseEndRequest);
}

bool sendCombatOverRequest(app::App& app)
{
    return sendEmpty(app, "sendCombatOverRequest", packet::CombatOverRequest);
}

// The body is the session, three bytes and the hit count, then for each hit its target, damage and
// drop list. A hit marked ready carries a second list, taken from battleDrops by target. Both hits
// and battleDrops are changed on the way, before the result of the hand-over is known.
bool sendCombatCastSpellRequest(app::App& app, int first, int second, int third, std::vector<CombatHit>& hits,
                                std::map<int, PendingDrops>& battleDrops)
{
    CombatMgr* mgr = playerCombat(app, "sendCombatCastSpellRequest");
    if (mgr == nullptr) {
        return false;
    }
    LegacyClient* client = legacyClient(app);
    WarBalance* tally = client->warBalance();
    auto& out = clearedSendPacket(app);
    out.writeInt8(static_cast<std::int8_t>(mgr->sessionId));
    for (const int v : {first, second, third}) {
        out.writeInt8(static_cast<std::int8_t>(v));
    }
    out.writeInt8(static_cast<std::int8_t>(hits.size()));
    for (auto& hit : hits) {
        out.writeInt8(static_cast<std::int8_t>(hit.target));
        out.writeInt32(hit.damage);
        if (hit.bDropOrDropsTable.empty()) {
            out.writeInt8(0);
        } else {
            writeDrops(out, hit.bDropOrDropsTable, nullptr);
        }
        if (!hit.readyToSend) {
            continue;
        }
        auto pending = battleDrops.find(hit.target);
        if (pending == battleDrops.end()) {
            // Our choice for a hit marked ready whose target has no pending entry: a count of 0.
            out.writeInt8(0);
            continue;
        }
        // The mark is taken off once a pending entry has been found, so sending the same hits
        // again does not add the second list.
        hit.readyToSend = false;
        // A pending entry with its number set has no list to send: it goes out as a count of 0 and
        // is removed.
        if (pending->second.number) {
            out.writeInt8(0);
            battleDrops.erase(pending);
        } else {
            // Only pending drops are tallied; the hit's own list above is written with a null
            // tally.
            writeDrops(out, pending->second.drops, tally);
        }
    }
    return worldSend(app, "sendCombatCastSpellRequest", app::C_W_CAST_SPELL);
}

bool sendCombatStarLevelRequest(app::App& app, int starLevel, int second)
{
    auto& out = clearedSendPacket(app);
    out.writeInt8(static_cast<std::int8_t>(starLevel));
    out.writeInt8(static_cast<std::int8_t>(second));
    return worldSend(app, "sendCombatStarLevelRequest", app::C_W_COMBAT_RANK_EVENT);
}

bool sendCombatResetRequest(app::App& app)
{
    return sendEmpty(app, "sendCombatResetRequest", app::C_W_COMBAT_RESET_EVENT);
}

bool sendCombatDropRequest(app::App& app, const std::vector<CombatDrop>& drops)
{
    // An empty list is turned away before the shared packet is cleared, and false then means there
    // was nothing to send.
    if (drops.empty()) {
        return false;
    }
    CombatMgr* mgr = playerCombat(app, "sendCombatDropRequest");
    if (mgr == nullptr) {
        return false;
    }
    auto& out = clearedSendPacket(app);
    out.writeInt8(static_cast<std::int8_t>(mgr->sessionId));
    // Each entry is the type in 8 bits and the id in 32, placed straight after the session.
    for (const auto& d : drops) {
        out.writeInt8(static_cast<std::int8_t>(d.ItemType));
        out.writeInt32(static_cast<std::int32_t>(d.ItemID));
    }
    return worldSend(app, "sendCombatDropRequest", app::C_W_CAST_SPELL);
}

} // namespace legacy
