/*
 * Fills the guild's member, officer, applicant, search and share lists from the world's answers,
 * and sends the requests for them. The handlers read their bodies in wire order, and those that
 * fill a list then call a screen hook or trace a screen that is not built. Member records live in
 * a keyed manager, while the lists in `PartyMemberGlobals` hold copies, so a change to one does
 * not reach the other. Some answers only make sense against state held from before: an appointment
 * uses the officials screen's selection, and the share answer uses the length of the member list.
 */
#include "legacy/net/party_member_mgr.h"

#include <algorithm>

#include "app/application.h"
#include "legacy/net/body_reader.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packets.h"
#include "legacy/net/record_fields.h"
#include "legacy/net/screen_stops.h"

namespace legacy {

namespace {

constexpr std::string_view kName = "mPartyMemberMgr";

// Sort key for offices, lowest first. Office 0 or a missing one becomes 9, so members without an
// office come after offices 1 to 8 instead of ahead of them.
std::int64_t officeRank(const Unit& u)
{
    const std::int64_t office = u.integer("Official").value_or(0);
    return office == 0 ? 9 : office;
}

// A missing share counts as 0: a record with `LevelShare` 30 and no `LoginShare` totals 30.
std::int64_t shareOf(const Unit& u)
{
    return u.integer("LevelShare").value_or(0) + u.integer("LoginShare").value_or(0);
}

// The basic record's guild id; nothing without a client object.
std::optional<std::int64_t> playerParty(app::App& app, const char* user)
{
    LegacyPlayer* player = legacyPlayer(app, user);
    if (player == nullptr) {
        return std::nullopt;
    }
    // A record without the field gives 0, which is not the empty result, so `getPartyMemberInfo`
    // still sends its request, with guild id 0.
    return player->basicInfo().unit().integer("Party").value_or(0);
}

// The held records that have a name, each with `UID` set to its key.
std::vector<Unit> namedRecords(const NetMultiUnit& mgr)
{
    std::vector<Unit> out;
    for (const auto& [key, unit] : mgr.units()) {
        if (unit.find("playerName") != nullptr) {
            // A copy, so that `UID` is added to the list entry and not to the held record.
            Unit entry = unit;
            entry.set("UID", key);
            out.push_back(std::move(entry));
        }
    }
    sortByOffice(out);
    return out;
}

// Reads one member record into `mgr`; the held record of `id` after it (null for a delete).
Unit* readMember(NetMultiUnit& mgr, host::net::ByteStream& in, std::int64_t id)
{
    // The caller has already taken the id off the stream; the record follows it, and the lookup
    // afterwards goes by that id.
    mgr.readStream(in);
    return mgr.getUnit(FieldValue{id});
}

// Entries 1 to n of `list` are set; entries beyond keep what they held.
void fillFromOne(std::vector<Unit>& list, const std::vector<Unit>& fresh)
{
    // The list grows but never shrinks. With 5 entries held and 3 fresh, entries 4 and 5 stay;
    // with 2 held and 3 fresh it is resized to 3 first, because `std::copy` makes no room itself.
    if (list.size() < fresh.size()) {
        list.resize(fresh.size());
    }
    std::copy(fresh.begin(), fresh.end(), list.begin());
}

// An entry without the field reads as -1, so a positive uid cannot match it. The pointer is only
// good until the list grows or is sorted.
Unit* findByUid(std::vector<Unit>& list, const char* field, std::int64_t uid)
{
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const Unit& u) { return u.integer(field).value_or(-1) == uid; });
    return it == list.end() ? nullptr : &*it;
}

// Carries an accepted appointment into both lists. The member, the office slot and the new office
// value come from the globals, and the two positions count from 1: index 1 is `partyMembers[0]`.
void appoint(app::App& app, PartyMemberGlobals& g)
{
    if (g.g_win10k_index == 0 || g.g_win10k_index > g.partyMembers.size() || g.g_win10k_item == 0 ||
        g.g_win10k_item > g.g_OfficialState.size()) {
        traceStop(app, "HandleSetOffice: the officials screen named no member or office; stopped");
        return;
    }
    Unit& appointee = g.partyMembers[g.g_win10k_index - 1];
    const std::int64_t appointeeId = appointee.integer("UId").value_or(0);
    const OfficeSlot& slot = g.g_OfficialState[g.g_win10k_item - 1];
    // A uid above 0 means the office has a holder; otherwise it is vacant and the appointee is
    // simply added to the officials.
    if (slot.uid > 0) {
        Unit* holder = findByUid(g.OfficialList, "UId", slot.uid);
        if (holder == nullptr) {
            // A holder the officials list lacks: the office is filled as if it were vacant.
            appointee.set("Official", g.g_Official);
            g.OfficialList.push_back(appointee);
        } else if (appointeeId == slot.uid) {
            // The holder is appointed again: both lists hold their own copy of the record, so both
            // are set.
            holder->set("Official", g.g_Official);
            appointee.set("Official", g.g_Official);
        } else {
            // The former holder falls back to office 0 in the member list, and the appointee takes
            // over their entry among the officials. If member 20 replaces holder 10, member 10
            // gets office 0 and the officials entry of 10 becomes a copy of 20, so that list keeps
            // its length.
            if (Unit* old = findByUid(g.partyMembers, "UId", slot.uid)) {
                old->set("Official", std::int64_t{0});
            }
            // Set before the copy below, so the officials entry carries the new office too.
            appointee.set("Official", g.g_Official);
            *holder = appointee;
        }
    } else {
        appointee.set("Official", g.g_Official);
        g.OfficialList.push_back(appointee);
    }
    // Sorting waits until the end because `appointee` and `holder` refer to places in these lists,
    // and a sort would put other records there.
    sortByOffice(g.OfficialList);
    sortByOffice(g.partyMembers);
    screenNotBuilt(app, "HandleSetOffice", "win10k");
}

void handelMemberInfo(app::App& app, BodyReader& in)
{
    auto& g = partyMemberGlobals(app);
    const std::size_t count = in.count(32, 4, "the member count");
    g.recvPartyCount = static_cast<std::int64_t>(count);
    // An empty answer updates `recvPartyCount` but leaves the member list alone and calls no hook.
    if (count == 0) {
        return;
    }
    LegacyPlayer* player = legacyPlayer(app, "HandelMemberInfo");
    if (player == nullptr) {
        return;
    }
    NetMultiUnit& mgr = partyMemberMgrOf(app, *player);
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t id = in.int32("the player id");
        // An id at or below the floor is a whole entry by itself. Nothing more is read for it, and
        // the loop goes on with the next id.
        if (id <= kMemberIdFloor) {
            continue;
        }
        Unit* held = readMember(mgr, in.stream(), id);
        // The extras are read even when the record was a delete and nothing is held, since their
        // bytes must be consumed to reach the next entry.
        Unit extra;
        extra.set("playerName", in.text("playerName"));
        extra.set("fighting", in.int32("fighting"));
        extra.set("ranking", in.int32("ranking"));
        extra.set("lv", in.int32("lv"));
        extra.set("isFriend", in.flag("isFriend"));
        if (held != nullptr) {
            for (auto& [name, value] : extra.fields) {
                held->set(name, value);
            }
        }
    }
    // Rebuilt from all named records held, not only from this answer's, so answers add up: 10
    // members held and 10 new ones give a list of 20.
    g.partyMembers = namedRecords(mgr);
    // `partyPos` is also the position `getPartyMemberInfo` sends; at 0 or 1 the list is updated
    // without calling the hook.
    if (g.partyPos > 1) {
        callHook(app, g.refreshMembersList, "refreshMembersList");
    }
}

void handleGetPartyOfficial(app::App& app, BodyReader& in)
{
    auto& g = partyMemberGlobals(app);
    // Read into a manager of its own, so the officer records do not end up among the held members.
    NetMultiUnit officials = partyMemberMgr(app).create();
    while (true) {
        const std::int64_t id = in.int32("the player id");
        // The body has no count; an id at or below the floor ends it.
        if (id <= kMemberIdFloor) {
            break;
        }
        Unit* held = readMember(officials, in.stream(), id);
        std::string name = in.text("playerName");
        if (held != nullptr) {
            held->set("playerName", std::move(name));
        }
    }
    std::vector<Unit> list;
    for (const auto& [key, unit] : officials.units()) {
        Unit entry = unit;
        entry.set("UID", key);
        list.push_back(std::move(entry));
    }
    sortByOffice(list);
    // Replaced only once the whole body has been read, so an answer that fails partway leaves the
    // earlier officials in place.
    g.OfficialList = std::move(list);
    screenNotBuilt(app, "HandleGetPartyOfficial", "win10k");
}

void handelRequestPlayer(app::App& app, BodyReader& in)
{
    auto& g = partyMemberGlobals(app);
    const std::size_t count = in.count(32, 4, "the request count");
    std::vector<Unit> fresh;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t id = in.int32("pId");
        // With a count of 5 and a third id of 0, the result is three entries, the last one empty,
        // and nothing further is read.
        if (id == 0) {
            fresh.emplace_back(); // the entry stays empty and the body ends
            break;
        }
        Unit u;
        u.set("pId", id);
        u.set("playerName", in.text("playerName"));
        u.set("fighting", in.int32("fighting"));
        u.set("ranking", in.int32("ranking"));
        u.set("faceImage", in.int32("faceImage"));
        u.set("lv", in.int32("lv"));
        fresh.push_back(std::move(u));
    }
    // Written over the front of the list, so an answer with a count of 0 leaves the applicants
    // held before unchanged.
    fillFromOne(g.requestPlayers, fresh);
    screenNotBuilt(app, "HandelRequestPlayer", "win10h");
}

void handeleSearchPartyPlayer(app::App& app, BodyReader& in)
{
    auto& g = partyMemberGlobals(app);
    const std::size_t count = in.count(32, 4, "the search count");
    g.searchCount = static_cast<std::int64_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        Unit u;
        const std::int64_t id = in.int32("pId");
        u.set("pId", id);
        // An id of 0 has no further fields, but unlike in the applicants' answer the loop goes on.
        // The field order differs there too: here `faceImage` comes before the name.
        if (id != 0) {
            u.set("faceImage", in.int32("faceImage"));
            u.set("playerName", in.text("playerName"));
            u.set("lv", in.int32("lv"));
            u.set("fighting", in.int32("fighting"));
            u.set("ranking", in.int32("ranking"));
        }
        // Results are appended while `searchCount` is overwritten: answers of 3 and then 2 leave
        // five entries and a count of 2, unless the list is emptied in between.
        g.searchingPlayers.push_back(std::move(u));
    }
    callHook(app, g.refreshSearchList, "refreshSearchList");
}

void handelKickParty(app::App& app, BodyReader& in)
{
    legacyTip(app, in.flag("the flag") ? "请离成功" : "请离失败");
}

void handleLeaveParty(app::App& app, BodyReader& in)
{
    // The cast gives the byte its sign back: 255 becomes -1 and is echoed as a failure with -1.
    const std::int64_t result = static_cast<std::int8_t>(in.int8("the result"));
    app.debug().echo(result == 0   ? "leave party: left"
                     : result == 1 ? "leave party: no successor, cannot leave"
                                   : "leave party: failed (" + std::to_string(result) + ")");
}

void handleInvitePlayer(app::App& app, BodyReader& in)
{
    const bool ok = in.flag("the flag");
    const std::int64_t reason = in.int32("the reason");
    app.debug().echo(ok ? "invite player: invited"
                        : "invite player: refused, reason " + std::to_string(reason) +
                              (reason == 1   ? " (the player has a guild)"
                               : reason == 2 ? " (the guild is full)"
                               : reason == 3 ? " (no right to invite)"
                                             : ""));
}

void handelRequestAdd(app::App& app, BodyReader& in)
{
    const std::int64_t result = in.int32("the result");
    const std::int64_t decision = in.int32("the decision");
    // The decision tells which action is being answered, 1 for adding and 0 for turning down, and
    // result 1 means it worked. Decision 0 with result 1 shows the tip for a successful refusal;
    // values outside 0 and 1 show nothing.
    if (decision == 1 && (result == 0 || result == 1)) {
        legacyTip(app, result == 1 ? "添加成功" : "添加失败");
    } else if (decision == 0 && (result == 0 || result == 1)) {
        legacyTip(app, result == 1 ? "拒绝成功" : "拒绝失败");
    }
}

void handleInviteNotify(app::App& app, BodyReader& in)
{
    app.debug().echo("invited to a guild: " + std::to_string(in.int32("the value")));
}

void handleSetOffice(app::App& app, BodyReader& in)
{
    const bool ok = in.flag("the flag");
    const std::int64_t reason = in.int32("the reason");
    if (ok) {
        appoint(app, partyMemberGlobals(app));
        return;
    }
    // The tips say, in order: the target does not exist, the target may not be oneself, the deputy
    // and the leader are of the same sex, and a general failure for other reasons.
    legacyTip(app, reason == 1   ? "设定目标不存在"
                   : reason == 2 ? "不能设定对象不能是自己"
                   : reason == 3 ? "副洞主与洞主性别为同性"
                                 : "任命失败，请返回继续");
}

void handlePartyShare(app::App& app, BodyReader& in)
{
    auto& g = partyMemberGlobals(app);
    LegacyPlayer* player = legacyPlayer(app, "HandlePartyShare");
    if (player == nullptr) {
        return;
    }
    NetMultiUnit& mgr = partyMemberMgrOf(app, *player);
    // The body carries no count, so the number of entries is taken from the member list, less one:
    // 21 members mean 20 entries. The list must be loaded before this answer arrives. The test for
    // empty keeps the unsigned subtraction from wrapping round.
    const std::size_t entries = g.partyMembers.empty() ? 0 : g.partyMembers.size() - 1;
    std::vector<Unit> fresh;
    for (std::size_t i = 0; i < entries; ++i) {
        Unit u;
        const std::int64_t id = in.int32("UId");
        u.set("UId", id);
        if (id > kMemberIdFloor) {
            u.set("LevelShare", in.int32("LevelShare"));
            u.set("LoginShare", in.int32("LoginShare"));
            // The answer holds only ids and shares; name and level are copied from the held member
            // record and stay unset when there is none.
            if (const Unit* held = mgr.getUnit(FieldValue{id})) {
                for (const char* f : {"playerName", "lv"}) {
                    if (const FieldValue* v = held->find(f)) {
                        u.set(f, *v);
                    }
                }
            }
        } else {
            // No shares follow such an id in the body. The zeros are filled in so the entry still
            // has both fields.
            u.set("LevelShare", std::int64_t{0});
            u.set("LoginShare", std::int64_t{0});
        }
        fresh.push_back(std::move(u));
    }
    fillFromOne(g.shareList, fresh);
    sortByShare(g.shareList);
    screenNotBuilt(app, "HandlePartyShare", "win10j");
}

// The member module's packets, each with its handler above.
constexpr BodyHandlerRow kHandlers[] = {
    {"QueryPartyMember", "HandelMemberInfo", handelMemberInfo},
    {"QueryPartyMemberofficer", "HandleGetPartyOfficial", handleGetPartyOfficial},
    {"query apply party resp", "HandelRequestPlayer", handelRequestPlayer},
    {"Query Player for Party resp", "HandeleSearchPartyPlayer", handeleSearchPartyPlayer},
    {"HandleKickedParty OK", "HandelKickParty", handelKickParty},
    {"leave party resp", "HandleLeaveParty", handleLeaveParty},
    {"Invite Player Join Party resp", "HandleInvitePlayer", handleInvitePlayer},
    {"HandleDoApplicant OK", "HandelRequestAdd", handelRequestAdd},
    {"Notify Invite Player Party", "HandleInviteNotify", handleInviteNotify},
    {"HandleSetPartyOffice OK", "HandleSetOffice", handleSetOffice},
    {"query player party share info resp", "HandlePartyShare", handlePartyShare},
};

void registerHandlers(app::App& app)
{
    registerBodyHandlers(app, kHandlers);
}

bool sendEmpty(app::App& app, const char* sender, std::string_view packet)
{
    // Without the clear, the body of the previous request would go out under this packet name.
    clearedSendPacket(app);
    return worldSend(app, sender, packet);
}

bool sendId(app::App& app, const char* sender, std::string_view packet, std::int64_t id)
{
    // Ids travel as 32 bits, so a larger value would be cut by the cast.
    clearedSendPacket(app).writeInt32(static_cast<std::int32_t>(id));
    return worldSend(app, sender, packet);
}

} // namespace

NetMultiUnit& partyMemberMgr(app::App& app)
{
    return app.state<PartyMemberState>().partyMemberMgr;
}

PartyMemberGlobals& partyMemberGlobals(app::App& app)
{
    return app.state<PartyMemberState>().globals;
}

NetMultiUnit& partyMemberMgrOf(app::App& app, LegacyPlayer& player)
{
    return player.managerFor(kName, partyMemberMgr(app));
}

// The sort is stable: members of equal rank, such as all those without an office, keep their
// order.
void sortByOffice(std::vector<Unit>& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const Unit& x, const Unit& y) { return officeRank(x) < officeRank(y); });
}

// Highest total first: shares of 10 and 5 come before shares of 12 and 0.
void sortByShare(std::vector<Unit>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const Unit& x, const Unit& y) { return shareOf(x) > shareOf(y); });
}

bool getPartyMemberInfo(app::App& app)
{
    const auto party = playerParty(app, "getPartyMemberInfo");
    if (!party) {
        return false;
    }
    auto& out = clearedSendPacket(app);
    out.writeInt32(static_cast<std::int32_t>(*party));
    out.writeInt32(static_cast<std::int32_t>(partyMemberGlobals(app).partyPos));
    return worldSend(app, "getPartyMemberInfo", "download party user");
}

bool GetPartyOfficial(app::App& app, std::int64_t partyId)
{
    return sendId(app, "GetPartyOfficial", "download party officer", partyId);
}

bool showRequestedPlayer(app::App& app)
{
    return sendEmpty(app, "showRequestedPlayer", "query apply party");
}

// The name goes into the body ahead of the value, the reverse of the parameter order.
bool search(app::App& app, std::int64_t value, const std::string& name)
{
    auto& out = clearedSendPacket(app);
    out.writeText(name);
    out.writeInt32(static_cast<std::int32_t>(value));
    return worldSend(app, "search", "Query Player for Party");
}

bool kickParty(app::App& app, std::int64_t playerId)
{
    return sendId(app, "kickParty", "kicked party", playerId);
}

bool leaveParty(app::App& app)
{
    return sendEmpty(app, "leaveParty", "leave party");
}

bool invitePlayer(app::App& app, std::int64_t playerId)
{
    return sendId(app, "invitePlayer", "Invite Player Join Party", playerId);
}

// The applicant is dropped from the list before anything is sent, so the entry is gone even when
// the send fails. `entry` counts from 1: entry 2 of 3 erases index 1 and the third moves up. An
// entry of 0 or past the end erases nothing, but the request still goes out.
bool addMember(app::App& app, std::int64_t playerId, std::size_t entry, std::int64_t decision)
{
    auto& requests = partyMemberGlobals(app).requestPlayers;
    if (entry >= 1 && entry <= requests.size()) {
        requests.erase(requests.begin() + static_cast<std::ptrdiff_t>(entry - 1));
    }
    auto& out = clearedSendPacket(app);
    out.writeInt32(static_cast<std::int32_t>(playerId));
    out.writeInt32(static_cast<std::int32_t>(decision));
    return worldSend(app, "addMember", "do party apple for");
}

// Changes no list itself; `handleSetOffice` does that on acceptance. That answer repeats neither
// id, so the officials screen's selection must still name this appointment when it arrives.
bool appointOfficial(app::App& app, std::int64_t playerId, std::int64_t office)
{
    auto& out = clearedSendPacket(app);
    out.writeInt32(static_cast<std::int32_t>(playerId));
    out.writeInt32(static_cast<std::int32_t>(office));
    return worldSend(app, "appointOfficial", "set party office");
}

bool getPartyShareInfo(app::App& app)
{
    return sendEmpty(app, "getPartyShareInfo", "query player party share info");
}

void partyMemberModule(app::App& app)
{
    app.modules().need({"NetMultiUnit"});
    auto& mgr = app.makeState<PartyMemberState>().partyMemberMgr;
    // The fields are registered ahead of the handlers, so no handler can read a record into a
    // manager that does not know its fields yet.
    registerFields(mgr, fields::kPartyMember);
    registerHandlers(app);
}

} // namespace legacy
