// The guild, guild member and elite map managers with a client object that records what it
// sends: what loading registers, the senders' bytes, and the replies' lists, chains and tips.

#include <gtest/gtest.h>

#include "app/define.h"
#include "legacy/net/elite_map_mgr.h"
#include "legacy/net/party_member_mgr.h"
#include "legacy/net/party_mgr.h"
#include "legacy/net/record_fields.h"
#include "legacy_test_support.h"

namespace {

using host::net::ByteStream;
using legacy::Unit;

// Nothing here reaches a network. Requests collect in client->sent as pairs of name and body, and
// deliver() hands in replies through the legacy packet dispatch, so a test sees both directions as
// bytes.
class Party : public ::testing::Test {
protected:
    Party() : h(apptest::debugHarnessOptions())
    {
        legacytest::runLegacyModules(h.app());
        h.app().modules().exec("party");
        h.app().modules().exec("eliteMapMgr");
        client = &legacytest::installRecordingClient(h.app());
    }
    app::App& app() { return h.app(); }
    legacy::PartyGlobals& g() { return legacy::partyGlobals(app()); }
    legacy::PartyMemberGlobals& m() { return legacy::partyMemberGlobals(app()); }
    // Names only, in the order of sending. Tests that care about a body read client->sent
    // themselves.
    std::vector<std::string> sentNames() const
    {
        std::vector<std::string> out;
        for (const auto& [name, body] : client->sent) {
            out.push_back(name);
        }
        return out;
    }
    // Returns what the dispatch returns, which is false when the body can't be read, for example
    // when a count is larger than the bytes could hold.
    bool deliver(std::string_view packet, const std::function<void(ByteStream&)>& write)
    {
        ByteStream s;
        write(s);
        return legacy::deliverPacket(app(), packet, 0, s.bytes());
    }
    // A full record of a class's fields from `values` (fields not named are 0 or "").
    static void record(ByteStream& out, std::span<const legacy::fields::Field> cls,
                       const std::map<std::string, legacy::FieldValue>& values)
    {
        // The values are written in class order without their names, so a field that isn't given
        // must still be written as 0 or "" to keep the ones after it in place.
        out.writeText("add");
        out.writeFlag(false);
        out.writeFlag(false);
        for (const auto& f : cls) {
            // Only names that belong to the class are looked up. A misspelled name in values is
            // passed over silently, and its field is written as 0 or "".
            const auto it = values.find(std::string(f.name));
            switch (f.kind) {
            case legacy::fields::Kind::Int8:
                // std::get throws if the variant holds another type, so whole numbers must be
                // passed as std::int64_t even for an 8-bit field. That is why callers write
                // std::int64_t{301}.
                out.writeInt8(it == values.end() ? 0 : static_cast<std::int8_t>(std::get<std::int64_t>(it->second)));
                break;
            case legacy::fields::Kind::Int32:
                out.writeInt32(it == values.end() ? 0 : static_cast<std::int32_t>(std::get<std::int64_t>(it->second)));
                break;
            case legacy::fields::Kind::Double:
                out.writeDouble(it == values.end() ? 0 : std::get<double>(it->second));
                break;
            case legacy::fields::Kind::String:
                out.writeText(it == values.end() ? "" : std::get<std::string>(it->second));
                break;
            }
        }
    }
    static void member(ByteStream& out, std::int64_t id, std::int64_t office, const std::string& name)
    {
        // The id goes out twice, once ahead of the record and once as its UId. The leading one is
        // what the reader looks at to decide whether a record follows at all.
        out.writeInt32(static_cast<std::int32_t>(id));
        record(out, legacy::fields::kPartyMember, {{"UId", id}, {"PId", std::int64_t{301}}, {"Official", office}});
        out.writeText(name);
        out.writeInt32(1000);
        out.writeInt32(5);
        out.writeInt32(30);
        out.writeFlag(false);
    }
    static void guild(ByteStream& out, std::int64_t id, const std::string& name, std::int64_t newMoney)
    {
        record(out, legacy::fields::kPartyBase, {{"PId", id}, {"Name", name}, {"NewMoney", newMoney}});
    }

    apptest::AppHarness h;
    legacytest::RecordingClient* client = nullptr;
};

TEST_F(Party, LoadingRegistersTheClassesAndHandlers)
{
    const auto& s = legacy::partyState(app());
    // keySize is the number of fields in the class, so adding or dropping a field must be matched
    // here.
    EXPECT_EQ(s.partyBaseMgr.keySize(), 18);
    EXPECT_EQ(s.partyBaseMgr.primaryKey(), "PId");
    EXPECT_EQ(s.partyBossMgr.keySize(), 5);
    EXPECT_EQ(s.partyPlayMgr.keySize(), 9);
    EXPECT_EQ(legacy::partyMemberMgr(app()).keySize(), 9);
    EXPECT_EQ(legacy::eliteMapMgr(app()).keySize(), 2);
    const auto& recv = app().state<legacy::LegacyPackets>().recv;
    for (const auto& [packet, handler] : std::vector<std::pair<std::string, std::string>>{
             {"QueryAllPartyData", "HandleAllPartyInfo"},
             {"query party play integral resp", "Handle2Integral"},
             {std::string(app::W_C_PROCESS_APPLY_PARTY_INFO_RESP), "HandleApplyEvent"},
             {"QueryPartyMember", "HandelMemberInfo"},
             {"query player party share info resp", "HandlePartyShare"},
             {std::string(app::W_C_ELITEMAP_INFO_EVENT), "HandleEliteMapInfoEvent"},
             {std::string(app::W_C_ELITEMAP_UNIT_LIST), "HandleEliteMapUnitList"}}) {
        // An assertion rather than an expectation, because at() on the next line would throw for a
        // packet that isn't bound.
        ASSERT_TRUE(recv.contains(packet)) << packet;
        EXPECT_EQ(recv.at(packet), handler);
    }

    // What each module adds, loaded one by one in a harness of its own.
    apptest::AppHarness fresh(apptest::debugHarnessOptions());
    legacytest::runLegacyModules(fresh.app());
    // A lambda, so that the size is read anew before and after each module is loaded.
    const auto bound = [&] { return fresh.app().state<legacy::LegacyPackets>().recv.size(); };
    std::vector<std::size_t> added;
    for (const char* module : {"partyMember", "party", "eliteMapMgr", "clientPlayerRepository"}) {
        const std::size_t before = bound();
        fresh.app().modules().exec(module);
        added.push_back(bound() - before);
    }
    // The numbers hold for this loading order only. A packet name is held once, so one that was
    // already bound when a module loads is not counted for that module.
    EXPECT_EQ(added, (std::vector<std::size_t>{11, 20, 2, 1}));
}

TEST_F(Party, FoundingAndQuickJoinRequestTheNewGuildInOrder)
{
    // The reply is a result, the guild's id, its name and a reason code. Result 1 means success,
    // and the reason then is 0.
    ASSERT_TRUE(deliver("HandleBuildParty OK", [](ByteStream& s) {
        s.writeInt32(1);
        s.writeInt32(301);
        s.writeText("青云洞");
        s.writeInt32(0);
    }));
    // The whole list is compared, so an extra request or a changed order fails too.
    EXPECT_EQ(sentNames(),
              (std::vector<std::string>{"query player party info", "see the party", "download party user"}));
    EXPECT_EQ(m().partyPos, 1);
    EXPECT_EQ(client->player()->basicInfo().unit().integer("Party"), 301);
    ByteStream users;
    users.writeInt32(301);
    users.writeInt32(0); // sent before the counter rose
    EXPECT_EQ(client->sent[2].second, users.bytes());

    client->sent.clear();
    ASSERT_TRUE(legacy::partyBaseMgr::joinParty(app(), 302, true));
    // Unlike the founding reply, this one carries the result alone, with neither id nor name. The
    // same three requests must follow all the same.
    ASSERT_TRUE(deliver("HandleJoinParty OK", [](ByteStream& s) { s.writeInt32(1); }));
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"i want join the party", "query player party info",
                                                     "see the party", "download party user"}));
    EXPECT_EQ(m().partyPos, 2);
    // Result 0 with reason -1 is a failure that ends in the tip for missing permission.
    ASSERT_TRUE(deliver("HandleBuildParty OK", [](ByteStream& s) {
        s.writeInt32(0);
        s.writeInt32(0);
        s.writeText("");
        s.writeInt32(-1);
    }));
    EXPECT_EQ(h.countLines("tip: 创建洞府失败，没有权限!"), 1u);
}

TEST_F(Party, MemberListOfficesAndAppointments)
{
    // A count of 0 leaves the list and refreshes nothing.
    int refreshed = 0;
    m().refreshMembersList = [&] { ++refreshed; };
    m().partyPos = 2;
    ASSERT_TRUE(deliver("QueryPartyMember", [](ByteStream& s) {
        // The count covers entries that are skipped. The four turns read 甲, 乙, the id 7 and 丙; an
        // id of 7 uses up its turn without any further bytes, so three members are kept while
        // recvPartyCount is 4.
        s.writeInt32(4);
        member(s, 50000001, 0, "甲");
        member(s, 50000002, 2, "乙");
        s.writeInt32(7); // at or below the floor: nothing further
        member(s, 50000003, 1, "丙");
    }));
    EXPECT_EQ(m().recvPartyCount, 4);
    EXPECT_EQ(refreshed, 1);
    ASSERT_EQ(m().partyMembers.size(), 3u);
    // Members are sorted by office, 1 first and then 2, with 0 placed last: 丙 (1), 乙 (2), 甲 (0).
    EXPECT_EQ(m().partyMembers[0].text("playerName"), "丙");
    EXPECT_EQ(m().partyMembers[2].text("playerName"), "甲") << "no office comes last";
    ASSERT_TRUE(deliver("QueryPartyMember", [](ByteStream& s) { s.writeInt32(0); }));
    EXPECT_EQ(m().partyMembers.size(), 3u);
    EXPECT_EQ(refreshed, 1);

    // The officials reply ends at the first id at or below the floor; a repeat does not double.
    for (int i = 0; i < 2; ++i) {
        // This reply has no count in front, and its entries are shorter than those of the member
        // list: id, record and name, without the three numbers and the flag.
        ASSERT_TRUE(deliver("QueryPartyMemberofficer", [](ByteStream& s) {
            s.writeInt32(50000002);
            record(s, legacy::fields::kPartyMember, {{"UId", std::int64_t{50000002}}, {"Official", std::int64_t{2}}});
            s.writeText("乙");
            s.writeInt32(50000003);
            record(s, legacy::fields::kPartyMember, {{"UId", std::int64_t{50000003}}, {"Official", std::int64_t{1}}});
            s.writeText("丙");
            s.writeInt32(0);
        }));
    }
    ASSERT_EQ(m().OfficialList.size(), 2u);
    // 丙 was delivered second but holds office 1, so this list is sorted by office as well.
    EXPECT_EQ(m().OfficialList[0].text("playerName"), "丙");

    // Appointing the holder of office 1 to it again changes no other member.
    m().g_OfficialState[0].uid = 50000003;
    // The index counts from 1, so entry 1 is partyMembers[0].
    m().g_win10k_index = 1; // 丙
    m().g_win10k_item = 1;
    m().g_Official = 1;
    ASSERT_TRUE(deliver("HandleSetPartyOffice OK", [](ByteStream& s) {
        s.writeFlag(true);
        s.writeInt32(0);
    }));
    EXPECT_EQ(m().partyMembers[1].integer("Official"), 2);
    EXPECT_EQ(m().partyMembers[2].integer("Official"), 0);
    // Appointing 甲 (now entry 3) in 乙's place: 乙 loses the office, 甲 takes the officials entry.
    m().g_OfficialState[1].uid = 50000002;
    m().g_win10k_index = 3;
    m().g_win10k_item = 2;
    m().g_Official = 2;
    ASSERT_TRUE(deliver("HandleSetPartyOffice OK", [](ByteStream& s) {
        s.writeFlag(true);
        s.writeInt32(0);
    }));
    EXPECT_EQ(m().OfficialList[1].text("playerName"), "甲");
    // The list is sorted again after the change. 甲 now holds office 2 and moves up to index 1,
    // while 乙, left without office, drops to index 2. The indexes mean other people than they did
    // before the reply.
    EXPECT_EQ(m().partyMembers[2].text("playerName"), "乙");
    EXPECT_EQ(m().partyMembers[2].integer("Official"), 0);
    // With the flag clear, the number after it selects the tip that tells why the appointment
    // failed.
    ASSERT_TRUE(deliver("HandleSetPartyOffice OK", [](ByteStream& s) {
        s.writeFlag(false);
        s.writeInt32(3);
    }));
    EXPECT_EQ(h.countLines("tip: 副洞主与洞主性别为同性"), 1u);
}

TEST_F(Party, RequestRepliesSearchAndSenders)
{
    ASSERT_TRUE(deliver("query apply party resp", [](ByteStream& s) {
        s.writeInt32(3);
        s.writeInt32(50000021);
        s.writeText("行者");
        for (int v : {1, 2, 3, 4}) {
            s.writeInt32(v);
        }
        s.writeInt32(0); // ends the body
    }));
    // The reply announces 3 entries but ends at an id of 0 in the second. The entry begun for that
    // id stays in the list without fields, which makes two.
    ASSERT_EQ(m().requestPlayers.size(), 2u);
    // The four numbers follow the name, and lv is the last of them.
    EXPECT_EQ(m().requestPlayers[0].integer("lv"), 4);
    EXPECT_TRUE(m().requestPlayers[1].fields.empty());
    // A count that the bytes cannot hold ends the packet before anything is kept.
    EXPECT_FALSE(deliver("Query Player for Party resp", [](ByteStream& s) { s.writeInt32(1000000); }));
    EXPECT_EQ(m().searchCount, 0);

    // The applicant is taken off the list by the call itself, with no reply delivered. What is
    // left is the entry without fields.
    ASSERT_TRUE(legacy::addMember(app(), 50000021, 1, 1));
    EXPECT_EQ(m().requestPlayers.size(), 1u) << "the entry goes before the request";
    ASSERT_TRUE(legacy::invitePlayer(app(), 50000031));
    ByteStream invite;
    invite.writeInt32(50000031);
    EXPECT_EQ(client->sent.back(), std::make_pair(std::string("Invite Player Join Party"), invite.bytes()))
        << "only the invited player's id";
    ASSERT_TRUE(legacy::search(app(), 1, "云"));
    ByteStream search;
    // The body has the text first and the number after it, the reverse of the order in which
    // search() takes them.
    search.writeText("云");
    search.writeInt32(1);
    EXPECT_EQ(client->sent.back().second, search.bytes());
}

TEST_F(Party, FundRankingEntryCheckOpponentAndScores)
{
    client->player()->basicInfo().unit().set("Party", std::int64_t{301});
    // The player's guild is set to 301 beforehand, so this reply is about the player's own guild,
    // and its fund of 6000 is what the entry check uses.
    ASSERT_TRUE(deliver("QueryPartyData", [](ByteStream& s) { guild(s, 301, "青云洞", 6000); }));
    ASSERT_TRUE(g().PlayerPartyMoreInfo);
    // Two guilds read, so the check compares with entry 2, whose fund equals the player's
    // (its own record, kept from the details reply): refused, since it must be greater.
    ASSERT_TRUE(legacy::partyBaseMgr::getPartyMoneyList(app(), 1, "win10p"));
    // Emptied so that the check below proves that the refused entry sent nothing, whatever the
    // earlier calls sent.
    client->sent.clear();
    ASSERT_TRUE(deliver("query party play list info resp", [](ByteStream& s) {
        s.writeUInt(2, 8);
        guild(s, 302, "紫霞府", 9000);
        guild(s, 303, "玄武门", 6000);
    }));
    ASSERT_EQ(g().PartyMoneyList.size(), 3u) << "the record kept from the details reply counts too";
    // The list runs from the largest fund down, so 9000 comes first.
    EXPECT_EQ(g().PartyMoneyList[0].text("Name"), "紫霞府");
    EXPECT_TRUE(client->sent.empty());
    EXPECT_EQ(h.countLines("tip: 所在洞府排名不够,不能参加公会战,可以参与竞猜"), 1u);

    // Own position 4 gives 3, own 5 gives 6; the war result then asks for the scores.
    g().PartyMoneyList = {};
    // The order matters, because a ranking in the position reply is a place in this list counted
    // from 1: ranking 1 is guild 302, and ranking 2 is the player's guild 301.
    for (auto [name, pid] : std::vector<std::pair<std::string, std::int64_t>>{{"紫霞府", 302}, {"青云洞", 301}}) {
        Unit u;
        u.set("Name", name);
        u.set("PId", pid);
        g().PartyMoneyList.push_back(u);
    }
    g().PositionFrom = "win10p";
    ASSERT_TRUE(deliver("query party play list position resp", [](ByteStream& s) {
        // Two pairs of ranking and position follow. Positions are matched as 1-2, 3-4, 5-6, so the
        // player's guild at 4 meets position 3. That position belongs to ranking 1, which is guild
        // 302.
        s.writeUInt(2, 8);
        s.writeInt8(2); // ranking 2 (the player's guild) at position 4
        s.writeInt8(4);
        s.writeInt8(1);
        s.writeInt8(3);
    }));
    EXPECT_EQ(g().enemy.pos, 3);
    EXPECT_EQ(g().enemy.PId, 302);
    ASSERT_FALSE(client->sent.empty());
    ByteStream battle;
    // The player's own guild comes first in the body and the opponent second.
    battle.writeInt32(301);
    battle.writeInt32(302);
    EXPECT_EQ(client->sent.back(), std::make_pair(std::string("query party battle info"), battle.bytes()));
    // Dropped so that the next reply stands alone and no pair from the first one can fill the
    // opponent's place.
    g().PartyPosition.clear();
    ASSERT_TRUE(deliver("query party play list position resp", [](ByteStream& s) {
        s.writeUInt(1, 8);
        s.writeInt8(2);
        s.writeInt8(5);
    }));
    // Position 5 is odd, so the opponent is one above it. The reply names nobody at 6, which leads
    // to the tip that the opponent could not be found.
    EXPECT_EQ(g().enemy.pos, 6);
    EXPECT_EQ(h.countLines("tip: 获取敌方错误3，请稍后再试"), 1u);

    // Scores listing the opponent first are shown with the player's guild first.
    ASSERT_TRUE(deliver("query party play integral resp", [](ByteStream& s) {
        s.writeUInt(2, 8);
        s.writeInt32(302);
        s.writeInt32(70);
        s.writeInt32(301);
        s.writeInt32(40);
    }));
    // The reply lists 302 with 70 first and 301 with 40 second. The two entries change places as
    // whole records, so the score moves along with its guild.
    EXPECT_EQ(g().Party2Integral[0].integer("PId"), 301);
    EXPECT_EQ(g().Party2Integral[0].integer("Integral"), 40);
    // A champion reply with the flag clear.
    ASSERT_TRUE(deliver("query party play recently championship resp", [](ByteStream& s) {
        // When the flag is clear the guild's name is the only thing that follows, so KingName
        // stays empty.
        s.writeFlag(false);
        s.writeText("紫霞府");
    }));
    EXPECT_EQ(g().lastChampion.PartyName, "紫霞府");
    EXPECT_EQ(g().lastChampion.KingName, "");
}

class EliteCooldowns : public legacy::LegacyCooldownMgr {
public:
    std::int64_t calcUId(std::string_view, std::int64_t id) const override { return id * 10; }
    bool isTimeout(std::int64_t key) const override
    {
        asked.push_back(key);
        return key == 3001010;
    }
    std::int64_t getRemainingTime(std::int64_t) const override { return 0; }
    // Mutable because isTimeout is const but has to note each key it was asked about.
    mutable std::vector<std::int64_t> asked;
};

TEST_F(Party, EliteMapRemainingEntries)
{
    legacytest::RecordingClient::Player& player = static_cast<legacytest::RecordingClient::Player&>(*client->player());
    EliteCooldowns cooldowns;
    player.cooldowns = &cooldowns;
    // Set to a number that differs from both stored counts, 0 and 1, so a result of 3 can only be
    // the default.
    app().state<legacy::EliteMapMgrState>().enumDefaultTimes = 3;
    auto& maps = legacy::eliteMapMgrOf(app(), player);
    for (auto [id, times] : std::vector<std::pair<std::int64_t, std::int64_t>>{{300101, 0}, {300102, 1}}) {
        Unit u;
        u.set("UId", id);
        u.set("times", times);
        maps.addUnit(u);
    }
    EXPECT_EQ(legacy::getRemainingTimes(app(), player, 300101), 3) << "cooldown over: the default, even at 0";
    // The cooldown for key 3001020 is still running, so the stored count of 1 stands.
    EXPECT_EQ(legacy::getRemainingTimes(app(), player, 300102), 1);
    cooldowns.asked.clear();
    EXPECT_EQ(legacy::getRemainingTimes(app(), player, 300199), 3);
    EXPECT_TRUE(cooldowns.asked.empty()) << "no record: the cooldown manager is not asked";
    EXPECT_EQ(legacy::GetEliteMapMgrByAccount(app(), 1), nullptr);
}

} // namespace
