/*
 * Sends the guild requests to the world and turns the answers into the global lists and records in
 * PartyGlobals. Senders store what the answer will not repeat (origin, guild id, amount, text),
 * and the matching handler reads it back when the packet arrives. Guild, boss and member records
 * are read into the player's unit managers, while the globals hold copies of them. The war lookup
 * is a chain: the fund list leads to the positions, then the opponent, the battle results and the
 * two scores, with handlers sending the next request. It needs the player's own guild record, so
 * seeParty must have been answered first.
 */
#include "legacy/net/party_mgr.h"

#include <algorithm>

#include "app/application.h"
#include "app/define.h"
#include "host/engine/label.h"
#include "legacy/net/body_reader.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packets.h"
#include "legacy/net/party_member_mgr.h"
#include "legacy/net/record_fields.h"
#include "legacy/net/screen_stops.h"

namespace legacy {

namespace {

// The names under which the player object is asked for its own guild and boss managers; the
// managers in PartyState are handed over alongside them.
constexpr std::string_view kBaseName = "mPartyBaseMgr";
constexpr std::string_view kBossName = "mPartyBossMgr";
// The fewest bytes of one multi-unit record: an operation text and the delete flag.
constexpr std::size_t kRecordBytes = 2;
// Limits how deep into the fund ranking moneyRanking looks when it decides whether the player's
// guild takes part in the war.
constexpr std::size_t kWarTableCap = 8;

// Reads a missing integer as 0, so a record without the field sorts as 0 and adds 0 to a sum
// instead of stopping the caller.
std::int64_t num(const Unit& u, std::string_view field)
{
    return u.integer(field).value_or(0);
}

// Entries 1 to n of `list` are set; entries beyond keep what they held.
void fillFromOne(std::vector<Unit>& list, std::vector<Unit> fresh)
{
    // The list grows but never shrinks: with 8 entries held and 3 fresh ones, entries 1 to 3 are
    // replaced and the size stays 8. Callers that sort or test the size afterwards therefore work
    // on the held list, not just on the last answer.
    if (list.size() < fresh.size()) {
        list.resize(fresh.size());
    }
    std::move(fresh.begin(), fresh.end(), list.begin());
}

// For requests whose name says everything. The packet is shared by the senders, so it has to be
// cleared even when no body follows, or the previous request's body would still be in it.
bool sendEmpty(app::App& app, const char* sender, std::string_view packet)
{
    clearedSendPacket(app);
    return worldSend(app, sender, packet);
}

// Writes the values in the order given, which is their order in the body; getBossResult and
// get2Integral rely on this to put the own guild before the other. Values are narrowed to 32 bits,
// so ids and amounts have to fit that range.
bool sendInt32(app::App& app, const char* sender, std::string_view packet, std::initializer_list<std::int64_t> values)
{
    auto& out = clearedSendPacket(app);
    for (const auto v : values) {
        out.writeInt32(static_cast<std::int32_t>(v));
    }
    return worldSend(app, sender, packet);
}

// The one-byte form of sendInt32. The value has to lie within -128 to 127; 200, for instance,
// would go out as -56.
bool sendInt8(app::App& app, const char* sender, std::string_view packet, std::int64_t value)
{
    clearedSendPacket(app).writeInt8(static_cast<std::int8_t>(value));
    return worldSend(app, sender, packet);
}

// After a founding or a quick join: the member record, the guild's details and the member list.
void requestNewGuild(app::App& app, std::int64_t partyId)
{
    // The results of the three sends are not looked at, and partyPos advances even when nothing
    // was sent. The answers arrive later and fill PlayerPartyInfo and PlayerPartyMoreInfo;
    // handelTheParty finds the guild through the basic field "Party", so callers set that field
    // before calling this.
    partyBaseMgr::getPalyerPartyInfo(app);
    partyBaseMgr::seeParty(app, partyId);
    getPartyMemberInfo(app);
    ++partyMemberGlobals(app).partyPos;
}

// Changes the local copy of the player's basic record and sends nothing; handlers use it to apply
// a result the world has just confirmed.
void setBasic(LegacyPlayer& player, const char* field, std::int64_t value)
{
    player.basicInfo().unit().set(field, value);
}

// The opponent of the war positions, or the tip that says why there is none.
void findEnemy(app::App& app, PartyGlobals& g)
{
    // Joins two lists by rank. PartyMoneyList gives a guild's rank as its 1-based index, and
    // PartyPosition maps that rank to a war position. Example: the own guild is entry 3 and its
    // position is 4, so the opponent stands at position 3; if that position has ranking 6, the
    // opponent's id is taken from PartyMoneyList[5].
    const std::string ownName = g.PlayerPartyMoreInfo ? g.PlayerPartyMoreInfo->text("Name").value_or("") : "";
    std::size_t ownRank = 0;
    // The own guild is matched by name. ownRank becomes non-zero only while PlayerPartyMoreInfo
    // holds a record, which is what allows the unchecked dereference in the last line of this
    // function.
    for (std::size_t i = 0; i < g.PartyMoneyList.size(); ++i) {
        if (g.PlayerPartyMoreInfo && g.PartyMoneyList[i].text("Name") == ownName) {
            ownRank = i + 1;
            break;
        }
    }
    if (ownRank == 0) {
        legacyTip(app, "获取敌方错误1，请稍后再试");
        return;
    }
    // A guild can be in the fund ranking and still have no position, which ends here with the
    // second tip. The numbers 1 to 4 in the tips tell which step of the lookup failed.
    const auto own = std::find_if(g.PartyPosition.begin(), g.PartyPosition.end(), [&](const Unit& u) {
        return num(u, "ranking") == static_cast<std::int64_t>(ownRank);
    });
    if (own == g.PartyPosition.end()) {
        legacyTip(app, "获取敌方错误2，请稍后再试");
        return;
    }
    const std::int64_t ownPos = num(*own, "pos");
    // Positions pair up 1 with 2, 3 with 4: the opponent of an even position is the one before.
    g.enemy.pos = ownPos % 2 == 0 ? ownPos - 1 : ownPos + 1;
    const auto other = std::find_if(g.PartyPosition.begin(), g.PartyPosition.end(),
                                    [&](const Unit& u) { return num(u, "pos") == g.enemy.pos; });
    if (other == g.PartyPosition.end()) {
        legacyTip(app, "获取敌方错误3，请稍后再试");
        return;
    }
    g.enemy.ranking = num(*other, "ranking");
    // The ranking comes from the world and is used as an index, so it must lie between 1 and the
    // list size before 1 is subtracted. The entry must also carry a PId, because num would turn a
    // missing one into guild 0.
    if (g.enemy.ranking < 1 || static_cast<std::size_t>(g.enemy.ranking) > g.PartyMoneyList.size() ||
        g.PartyMoneyList[static_cast<std::size_t>(g.enemy.ranking) - 1].find("PId") == nullptr) {
        legacyTip(app, "获取敌方错误4，请稍后再试");
        return;
    }
    // Kept beyond this call: handleBossResult reads it again to ask for the scores of the same two
    // guilds.
    g.enemy.PId = num(g.PartyMoneyList[static_cast<std::size_t>(g.enemy.ranking) - 1], "PId");
    partyPlayMgr::getBossResult(app, num(*g.PlayerPartyMoreInfo, "PId"), g.enemy.PId);
}

void moneyRanking(app::App& app, PartyGlobals& g, NetMultiUnit& guilds, std::size_t count)
{
    std::vector<Unit> list;
    // Goes through the guilds the manager holds, including those from earlier answers, so the list
    // can be longer than the count of the answer just read.
    for (const auto& [key, unit] : guilds.units()) {
        Unit entry;
        entry.set("Name", unit.text("Name").value_or(""));
        entry.set("Money", num(unit, "NewMoney"));
        entry.set("PId", num(unit, "PId"));
        list.push_back(std::move(entry));
    }
    // Largest fund first. The stable sort leaves guilds with equal funds in the manager's order,
    // so repeated answers with the same data give the same ranks.
    std::stable_sort(list.begin(), list.end(),
                     [](const Unit& x, const Unit& y) { return num(x, "Money") > num(y, "Money"); });
    g.PartyMoneyList = std::move(list);
    // The origin passed to getPartyMoneyList decides what follows: empty stands for the ranking
    // screen, "win10p" continues the war lookup, and another value just leaves the list updated.
    if (g.PartyMoneyListFrom.empty()) {
        // The fund ranking scene is not part of this client, so it is never the running one.
        screenNotBuilt(app, "HandlePartyMoneyList", "win10n");
        return;
    }
    if (g.PartyMoneyListFrom != "win10p") {
        return;
    }
    // k is the rank the player's guild is measured against: the smallest of the answer's count,
    // the cap of 8 and the list size. With 10 guilds answered and 12 held, k is 8 and the fund is
    // compared with PartyMoneyList[7]. k is 0 when the list or the answer is empty, and the test
    // for it keeps k - 1 from wrapping round.
    const std::size_t k = std::min({count, kWarTableCap, g.PartyMoneyList.size()});
    if (g.PlayerPartyMoreInfo && k > 0 &&
        num(*g.PlayerPartyMoreInfo, "NewMoney") > num(g.PartyMoneyList[k - 1], "Money")) {
        partyPlayMgr::getPartyPosition(app, 1, "win10p");
    } else {
        legacyTip(app, "所在洞府排名不够,不能参加公会战,可以参与竞猜");
    }
}

// A field of a list answer's entries and how it is read.
struct ListField {
    enum Kind { Int8, Int32, Text };
    const char* name;
    Kind kind;
};

// The `count` entries of a list answer, each read field by field in the order given.
std::vector<Unit> readUnitList(BodyReader& in, std::size_t count, std::initializer_list<ListField> fields)
{
    std::vector<Unit> units;
    for (std::size_t i = 0; i < count; ++i) {
        Unit u;
        // The body carries no field names, so the order of `fields` must match the order in the
        // packet exactly. The name serves both as the key in the unit and as the label given to
        // the reader.
        for (const auto& f : fields) {
            switch (f.kind) {
            case ListField::Int8:
                u.set(f.name, in.int8(f.name));
                break;
            case ListField::Int32:
                u.set(f.name, in.int32(f.name));
                break;
            case ListField::Text:
                u.set(f.name, in.text(f.name));
                break;
            }
        }
        units.push_back(std::move(u));
    }
    return units;
}

void handleAllPartyInfo(app::App& app, BodyReader& in)
{
    auto& g = partyGlobals(app);
    // The count is 32 bits wide here, while the other list answers use 8. The second argument is
    // the least size of one entry in bytes.
    const std::size_t count = in.count(32, kRecordBytes, "the guild count");
    g.g_PartyNum = static_cast<std::int64_t>(count);
    LegacyPlayer* player = legacyPlayer(app, "HandleAllPartyInfo");
    if (player == nullptr) {
        return;
    }
    NetMultiUnit& guilds = partyBaseMgrOf(app, *player);
    for (std::size_t i = 0; i < count; ++i) {
        guilds.readStream(in.stream());
    }
    // Both are rebuilt from the manager's whole content, not from this answer alone, so
    // PartyList.size() can differ from g_PartyNum. They hold copies: a later change to a manager's
    // unit does not show until the next guild list answer.
    g.PartyList.clear();
    g.PartyListMap.clear();
    for (const auto& [key, unit] : guilds.units()) {
        g.PartyList.push_back(unit);
        g.PartyListMap[num(unit, "PId")] = unit;
    }
    // The origin was stored by getAllParty. A request from "win10a" was meant to open the list
    // screen, while other origins refresh a list through the hook.
    if (g.win10cExecFrom == "win10a") {
        screenNotBuilt(app, "HandleAllPartyInfo", "win10c");
        return;
    }
    callHook(app, g.refreshPartyNumList, "refreshPartyNumList");
}

void handleBuildPartyResult(app::App& app, BodyReader& in)
{
    const std::int64_t result = in.int32("the result");
    const std::int64_t partyId = in.int32("the guild id");
    // Read and dropped, because the reason comes after it in the body.
    in.text("the guild name");
    const std::int64_t reason = in.int32("the reason");
    if (result != 1) {
        legacyTip(app, reason == -1 ? "创建洞府失败，没有权限!" : "创建洞府失败!");
        return;
    }
    legacyTip(app, "恭喜你创建成功");
    if (LegacyPlayer* player = legacyPlayer(app, "HandleBuildPartyResult")) {
        // Has to come before the requests: handelTheParty looks up the player's own guild by this
        // field when the seeParty answer arrives.
        setBasic(*player, "Party", partyId);
        requestNewGuild(app, partyId);
    }
}

void handelRequestParty(app::App& app, BodyReader& in)
{
    auto& g = partyGlobals(app);
    const std::int64_t result = in.int32("the result");
    if (result != 1) {
        // The reason is in the body only after a failure, and the same tip is shown whatever its
        // value.
        in.int32("the reason");
        legacyTip(app, "申请失败");
        return;
    }
    legacyTip(app, "申请成功");
    // An ordinary application still waits for the guild's approval, so the player's record stays
    // unchanged. A quick join counts as membership at once. The answer does not name the guild, so
    // the id comes from what the latest joinParty call stored.
    if (!g.g_IsQuick) {
        legacyTip(app, "请等待所申请的洞府审核！");
        return;
    }
    if (LegacyPlayer* player = legacyPlayer(app, "HandelRequestParty")) {
        setBasic(*player, "Party", g.g_RequestPId);
        requestNewGuild(app, g.g_RequestPId);
    }
}

void handleGetChampionship(app::App& app, BodyReader& in)
{
    auto& g = partyGlobals(app);
    const bool set = in.flag("the flag");
    g.lastChampion.PartyName = in.text("the guild name");
    // The champion's name follows in the body only when the flag is set; otherwise the earlier
    // name is cleared so that it does not stay beside a new guild name.
    g.lastChampion.KingName = set ? in.text("the champion's name") : "";
    screenNotBuilt(app, "HandleGetChampionship", "win10m");
}

void handleUpgradeParty(app::App& app, BodyReader& in)
{
    legacyTip(app, in.flag("the flag") ? "升级成功" : "升级失败");
}

void handlePartyShareMsg(app::App& app, BodyReader& in)
{
    auto& msg = partyGlobals(app).g_PartyShareMsg;
    msg.uid = in.int32("uid");
    msg.kind = in.int8("kind");
    msg.num = in.int32("num");
}

void handelTheParty(app::App& app, BodyReader& in)
{
    LegacyPlayer* player = legacyPlayer(app, "HandelTheParty");
    if (player == nullptr) {
        return;
    }
    NetMultiUnit& guilds = partyBaseMgrOf(app, *player);
    guilds.readStream(in.stream());
    // The answer may describe any guild the player asked about, so the own one is looked up by
    // "Party" rather than taken from the packet. PlayerPartyMoreInfo becomes empty when the
    // manager does not hold that guild.
    const std::int64_t own = player->basicInfo().unit().integer("Party").value_or(0);
    const Unit* held = guilds.getUnit(FieldValue{own});
    auto& g = partyGlobals(app);
    g.PlayerPartyMoreInfo = held != nullptr ? std::optional<Unit>(*held) : std::nullopt;
    screenNotBuilt(app, "HandelTheParty", "win10e");
}

void handlePlayerPartyInfo(app::App& app, BodyReader& in)
{
    // Without the flag no record is read, and PlayerPartyInfo keeps what it held.
    if (!in.flag("the flag")) {
        return;
    }
    LegacyPlayer* player = legacyPlayer(app, "HandlePlayerPartyInfo");
    if (player == nullptr) {
        return;
    }
    NetMultiUnit& members = partyMemberMgrOf(app, *player);
    members.readStream(in.stream());
    // The answer is read into the member manager, then the player's own entry is copied out by
    // player id. Later changes to PlayerPartyInfo, such as the one in handleOneKeyGet, do not
    // reach the manager's unit.
    const Unit* own = members.getUnit(FieldValue{player->playerId()});
    partyGlobals(app).PlayerPartyInfo = own != nullptr ? std::optional<Unit>(*own) : std::nullopt;
}

void handleOneKeyGet(app::App& app, BodyReader& in)
{
    const bool ok = in.flag("the flag");
    // One field with two meanings: the amount received on success, the reason for the refusal
    // otherwise. With Donate at 120 and a value of 30, the own record goes to 150.
    const std::int64_t value = in.int32("the value");
    if (ok) {
        auto& own = partyGlobals(app).PlayerPartyInfo;
        if (own) {
            own->set("Donate", num(*own, "Donate") + value);
        }
        legacyTip(app, "恭喜你成功领取" + std::to_string(value) + "点帮贡！");
        return;
    }
    legacyTip(app, std::string("领取失败,") + (value == 1   ? "玩家不存在"
                                               : value == 2 ? "玩家没有洞府"
                                               : value == 3 ? "洞府不存在"
                                                            : ""));
}

void handlePartyShareSum(app::App& app, BodyReader& in)
{
    const std::int64_t sum = in.int32("the sum");
    callHook(app, partyMemberGlobals(app).setShareSum, "setShareSum", sum);
}

void handleDonateMoney(app::App& app, BodyReader& in)
{
    const bool ok = in.flag("the flag");
    const std::int64_t reason = in.int32("the reason");
    if (ok) {
        if (LegacyPlayer* player = legacyPlayer(app, "HandleDonateMoney")) {
            const std::int64_t money = player->basicInfo().unit().integer("Money").value_or(0);
            // The answer does not repeat the amount, so the sum stored by donateMoney is
            // subtracted: 1000 held and 300 donated leave 700. The money is touched only after the
            // world has agreed.
            setBasic(*player, "Money", money - partyGlobals(app).donateNum);
        }
        return;
    }
    // Refusals go to the debug output and not to a tip; other reasons pass without a message.
    if (reason == 2 || reason == 3 || reason == 4) {
        app.debug().echo(reason == 2   ? "donate: not enough funds"
                         : reason == 3 ? "donate: no guild"
                                       : "donate: a donation of 0");
    }
}

void handleBetFirst(app::App& app, BodyReader& in)
{
    const bool ok = in.flag("the flag");
    // The cast brings the byte into the signed range, so that 255 compares equal to -1 below.
    const auto reason = static_cast<std::int8_t>(in.int8("the reason"));
    if (ok) {
        legacyTip(app, "提交竞猜成功");
        partyGlobals(app).isBetEnd = true;
        return;
    }
    legacyTip(app, std::string("提交竞猜失败") + (reason == -1  ? ",服务器没您的信息"
                                                  : reason == 1 ? ",您的金钱不够"
                                                                : ""));
}

void handleModifyResult(app::App& app, BodyReader& in)
{
    auto& e = partyGlobals(app).enounce;
    if (!in.flag("the flag")) {
        legacyTip(app, "宣言修改失败");
        return;
    }
    legacyTip(app, "宣言修改成功");
    // The label is held weakly because its screen may be gone before the answer comes; then there
    // is nothing to update and the text is not shown.
    if (auto label = e.label.lock()) {
        label->setString(e.str);
    }
}

void handlePartyMoneyList(app::App& app, BodyReader& in)
{
    const std::size_t count = in.count(8, kRecordBytes, "the guild count");
    LegacyPlayer* player = legacyPlayer(app, "HandlePartyMoneyList");
    if (player == nullptr) {
        return;
    }
    NetMultiUnit& guilds = partyBaseMgrOf(app, *player);
    for (std::size_t i = 0; i < count; ++i) {
        guilds.readStream(in.stream());
    }
    // The count goes along because moneyRanking uses it as one of the limits for the rank that has
    // to be beaten.
    moneyRanking(app, partyGlobals(app), guilds, count);
}

void handleApplyEvent(app::App&, BodyReader& in)
{
    // Reads the three values of the body without keeping them.
    for (int i = 0; i < 3; ++i) {
        in.int32("a value");
    }
}

void handleBossResult(app::App& app, BodyReader& in)
{
    auto& g = partyGlobals(app);
    // 13 bytes is the least an entry can take: three 32-bit numbers make 12, and the text needs at
    // least one more.
    const std::size_t count = in.count(8, 13, "the entry count");
    fillFromOne(g.PartyIntegralList, readUnitList(in, count,
                                                  {{"Rank", ListField::Int32},
                                                   {"UId", ListField::Int32},
                                                   {"playerName", ListField::Text},
                                                   {"Integral", ListField::Int32}}));
    // The next request needs the player's guild id, so the chain ends here without the detail
    // record. The list above has been filled by then.
    if (!g.PlayerPartyMoreInfo) {
        traceStop(app, "HandleBossResult: no guild record of the player; stopped");
        return;
    }
    partyBossMgr::get2Integral(app, num(*g.PlayerPartyMoreInfo, "PId"), g.enemy.PId);
}

void handleGetPartyCounter(app::App& app, BodyReader& in)
{
    auto& g = partyGlobals(app);
    // An entry takes 6 bytes: four for PId and one each for pos and ranking.
    const std::size_t count = in.count(8, 6, "the entry count");
    fillFromOne(
        g.PartyCounter,
        readUnitList(in, count, {{"PId", ListField::Int32}, {"pos", ListField::Int8}, {"ranking", ListField::Int8}}));
    sortRanking(g.PartyCounter);
    // The war table scene is not part of this client, so it is never the running one.
    screenNotBuilt(app, "HandleGetPartyCounter", "win10o");
}

void handelGetPartyPosition(app::App& app, BodyReader& in)
{
    auto& g = partyGlobals(app);
    const std::size_t count = in.count(8, 2, "the entry count");
    fillFromOne(g.PartyPosition, readUnitList(in, count, {{"ranking", ListField::Int8}, {"pos", ListField::Int8}}));
    sortRanking(g.PartyPosition);
    // PositionFrom was stored by getPartyPosition. "win10p" marks the war lookup started in
    // moneyRanking, which goes on to find the opponent; other origins only wanted the table.
    if (g.PositionFrom == "win10p") {
        findEnemy(app, g);
        return;
    }
    screenNotBuilt(app, "HandelGetPartyPosition", "win10o");
}

void handleGetBoss(app::App& app, BodyReader& in)
{
    if (LegacyPlayer* player = legacyPlayer(app, "HandleGetBoss")) {
        partyBossMgrOf(app, *player).readStream(in.stream());
    }
}

void handle2Integral(app::App& app, BodyReader& in)
{
    auto& g = partyGlobals(app);
    const std::size_t count = in.count(8, 8, "the entry count");
    fillFromOne(g.Party2Integral, readUnitList(in, count, {{"PId", ListField::Int32}, {"Integral", ListField::Int32}}));
    const std::int64_t own = g.PlayerPartyMoreInfo ? num(*g.PlayerPartyMoreInfo, "PId") : 0;
    // Puts the player's guild first whatever order the world used: with own id 7, an answer of 12
    // then 7 is swapped to 7 then 12. The size test comes first because a shorter list has no
    // second entry to swap.
    if (g.Party2Integral.size() >= 2 && num(g.Party2Integral[0], "PId") != own) {
        std::swap(g.Party2Integral[0], g.Party2Integral[1]);
    }
    screenNotBuilt(app, "Handle2Integral", "win10p");
}

// The guild module's packets, each with its handler above.
constexpr BodyHandlerRow kHandlers[] = {
    {"QueryAllPartyData", "HandleAllPartyInfo", handleAllPartyInfo},
    {"HandleBuildParty OK", "HandleBuildPartyResult", handleBuildPartyResult},
    {"HandleJoinParty OK", "HandelRequestParty", handelRequestParty},
    {"query party play recently championship resp", "HandleGetChampionship", handleGetChampionship},
    {"party level up resp", "HandleUpgradeParty", handleUpgradeParty},
    {"send partyMembers message", "HandlePartyShareMsg", handlePartyShareMsg},
    {"QueryPartyData", "HandelTheParty", handelTheParty},
    {"query player party info resp", "HandlePlayerPartyInfo", handlePlayerPartyInfo},
    {"get player party share resp", "HandleOneKeyGet", handleOneKeyGet},
    {"query player party share resp", "HandlePartyShareSum", handlePartyShareSum},
    {"HandleGivePartyMoney OK", "HandleDonateMoney", handleDonateMoney},
    {"HandleBetPartyPlay OK", "HandleBetFirst", handleBetFirst},
    {"HandleSetPartyPlacard OK", "HandleModifyResult", handleModifyResult},
    {"query party play list info resp", "HandlePartyMoneyList", handlePartyMoneyList},
    {app::W_C_PROCESS_APPLY_PARTY_INFO_RESP, "HandleApplyEvent", handleApplyEvent},
    {"query party battle info resp", "HandleBossResult", handleBossResult},
    {"query party play list resp", "HandleGetPartyCounter", handleGetPartyCounter},
    {"query party play list position resp", "HandelGetPartyPosition", handelGetPartyPosition},
    {"query party boss resp", "HandleGetBoss", handleGetBoss},
    {"query party play integral resp", "Handle2Integral", handle2Integral},
};

void registerHandlers(app::App& app)
{
    registerBodyHandlers(app, kHandlers);
}

} // namespace

PartyState& partyState(app::App& app)
{
    return app.state<PartyState>();
}

PartyGlobals& partyGlobals(app::App& app)
{
    return partyState(app).globals;
}

NetMultiUnit& partyBaseMgrOf(app::App& app, LegacyPlayer& player)
{
    return player.managerFor(kBaseName, partyState(app).partyBaseMgr);
}

NetMultiUnit& partyBossMgrOf(app::App& app, LegacyPlayer& player)
{
    return player.managerFor(kBossName, partyState(app).partyBossMgr);
}

// Entries with equal positions keep their order, and one without `pos` counts as 0 and moves to
// the front.
void sortRanking(std::vector<Unit>& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const Unit& x, const Unit& y) { return num(x, "pos") < num(y, "pos"); });
}

namespace partyBaseMgr {

bool getAllParty(app::App& app, std::int64_t value, const std::string& origin)
{
    // Stored before sending, since the answer does not say who asked; handleAllPartyInfo picks its
    // path from it. The value stays until the next call, even when the send returns false.
    partyGlobals(app).win10cExecFrom = origin;
    return sendInt32(app, "getAllParty", "download all party", {value});
}

bool buildParty(app::App& app, const std::string& name)
{
    clearedSendPacket(app).writeText(name);
    return worldSend(app, "buildParty", "i want build a party");
}

bool joinParty(app::App& app, std::int64_t partyId, bool quick)
{
    auto& g = partyGlobals(app);
    // Both values are needed by handelRequestParty, whose packet carries neither. A second call
    // before the answer replaces them.
    g.g_RequestPId = partyId;
    g.g_IsQuick = quick;
    return sendInt32(app, "joinParty", "i want join the party", {partyId});
}

bool getChampionship(app::App& app)
{
    return sendEmpty(app, "getChampionship", "query party play recently championship");
}

bool UpgradeParty(app::App& app)
{
    return sendEmpty(app, "UpgradeParty", "party level up");
}

bool seeParty(app::App& app, std::int64_t partyId)
{
    return sendInt32(app, "seeParty", "see the party", {partyId});
}

bool getPalyerPartyInfo(app::App& app)
{
    return sendEmpty(app, "getPalyerPartyInfo", "query player party info");
}

bool getPartyShareOneKey(app::App& app)
{
    return sendEmpty(app, "getPartyShareOneKey", "get player party share");
}

bool getPartyShareSum(app::App& app)
{
    return sendEmpty(app, "getPartyShareSum", "query player party share");
}

bool donateMoney(app::App& app, std::int64_t amount)
{
    // Remembered so that handleDonateMoney can subtract it; the player's money is not changed
    // here.
    partyGlobals(app).donateNum = amount;
    return sendInt32(app, "donateMoney", "give party money", {amount});
}

bool betFirst(app::App& app, const std::string& sender, std::int64_t value)
{
    partyGlobals(app).betSender = sender;
    return sendInt32(app, "betFirst", "bet party piay", {value});
}

bool modifyEnounce(app::App& app, const std::string& text, std::weak_ptr<host::LabelTTF> label)
{
    auto& e = partyGlobals(app).enounce;
    // The text and its label wait here for the answer, and handleModifyResult shows the text only
    // once the world has accepted it.
    e.str = text;
    e.label = std::move(label);
    clearedSendPacket(app).writeText(text);
    return worldSend(app, "modifyEnounce", "set party Placard");
}

bool getPartyMoneyList(app::App& app, std::int64_t value, const std::string& origin)
{
    // Passing "win10p" here starts the war lookup described at the top; an empty origin only asks
    // for the ranking.
    partyGlobals(app).PartyMoneyListFrom = origin;
    return sendInt8(app, "getPartyMoneyList", "query party play list info", value);
}

} // namespace partyBaseMgr

namespace partyPlayMgr {

bool getBossResult(app::App& app, std::int64_t ownParty, std::int64_t otherParty)
{
    return sendInt32(app, "getBossResult", "query party battle info", {ownParty, otherParty});
}

bool getPartyCounter(app::App& app, std::int64_t value)
{
    return sendInt8(app, "getPartyCounter", "query party play list", value);
}

bool getPartyPosition(app::App& app, std::int64_t value, const std::string& origin)
{
    partyGlobals(app).PositionFrom = origin;
    return sendInt8(app, "getPartyPosition", "query party play list position", value);
}

} // namespace partyPlayMgr

namespace partyBossMgr {

bool getBoss(app::App& app, std::int64_t partyId)
{
    return sendInt32(app, "getBoss", "download party boss", {partyId});
}

bool get2Integral(app::App& app, std::int64_t ownParty, std::int64_t otherParty)
{
    return sendInt32(app, "get2Integral", "query party play integral", {ownParty, otherParty});
}

} // namespace partyBossMgr

void partyModule(app::App& app)
{
    // Comes first because this module uses the multi-unit type and the member module's globals,
    // which the handlers reach through partyMemberGlobals.
    app.modules().need({"NetMultiUnit", "partyMember"});
    // The state must exist before the handlers run, as they fetch it through partyGlobals;
    // registering them is therefore the last step.
    auto& s = app.makeState<PartyState>();
    s.partyBaseMgr.setPrimaryKey("PId");
    registerFields(s.partyBaseMgr, fields::kPartyBase);
    s.partyBossMgr.setPrimaryKey("PId");
    registerFields(s.partyBossMgr, fields::kPartyBoss);
    s.partyApplicantMgr.setPrimaryKey("PId");
    registerFields(s.partyApplicantMgr, fields::kPartyApplicant);
    // This manager and the next get no primary key here, unlike the four others, which are keyed
    // by PId.
    registerFields(s.partyPlayMgr, fields::kPartyPlay);
    registerFields(s.partyPlayerBattleMgr, fields::kPartyPlayerBattle);
    s.partyShareMgr.setPrimaryKey("PId");
    registerFields(s.partyShareMgr, fields::kPartyShare);
    registerHandlers(app);
}

} // namespace legacy
