// The type dictionaries read from PdlMsgType.json and the schema they name.

#include "app/msg_type_dictionaries.h"

#include <gtest/gtest.h>

#include "devserver/team_types.h"
#include "proto/team_msg.pb.h"
#include "source_dir.h"

namespace apptest {
namespace {

namespace pb = com::vekt::velin::network::proto;

// Built from the source directory, so the tests read the table in the source tree and not a copy
// beside the binary.
const std::string kShippedTable = std::string(BALL_SOURCE_DIR) + "/res/PdlMsgType.json";

// Loads the table afresh on each call. ASSERT cannot be used in a function that returns a value,
// so a load error is recorded with EXPECT and empty dictionaries come back; the caller then
// carries on with those.
app::MsgTypeDictionaries shipped()
{
    auto dicts = app::loadMsgTypeDictionaries(kShippedTable, {});
    EXPECT_TRUE(dicts.ok()) << dicts.error();
    return dicts.ok() ? dicts.value() : app::MsgTypeDictionaries{};
}

TEST(MsgTypeDictionaries, TheShippedTableFixesTheRoomNumbersAndNamesAClassForEveryServerType)
{
    const auto dicts = shipped();
    // These request types are pinned by value, so a renumbered entry fails here even when the
    // table still agrees with itself.
    const std::pair<const char*, int> fixed[] = {
        {"CreateTeam", 10007}, {"JoinTeam", 10011}, {"LeaveTeam", 10015}, {"TickMember", 10019}, {"StartGame", 10025}};
    for (const auto& [name, type] : fixed) {
        EXPECT_EQ(dicts.c2s(name), type) << name;
    }
    EXPECT_FALSE(dicts.s2c("TickMember")); // its body is a JoinTeam_C2S_Msg
    // Every client name but TickMember has its class; every server name has one in netCodeDic.
    for (const auto& [name, type] : dicts.netNTTc2sDic) {
        if (name != "TickMember") {
            // The class name is the table's name plus a suffix for the direction: CreateTeam gives
            // CreateTeam_C2S_Msg.
            EXPECT_NE(app::teamMessageClass(name + "_C2S_Msg"), nullptr) << name;
        }
    }
    for (const auto& [name, type] : dicts.netNTTs2cDic) {
        // A missing class has to stop the test here, since the next line dereferences it.
        ASSERT_NE(dicts.classOf(type), nullptr) << name;
        EXPECT_EQ(dicts.classOf(type)->name(), name + "_S2C_Msg");
    }
    // Compares pointers, not names: the dictionary must hold the very descriptor of the generated
    // class.
    EXPECT_EQ(dicts.classOf(10008), pb::CreateTeam_S2C_Msg::descriptor());
    // No number stands for two names in one direction.
    std::set<int> seen;
    // The set is shared by both passes, so a number used once by a request and once by a reply
    // fails as well.
    for (const auto* dic : {&dicts.netNTTc2sDic, &dicts.netNTTs2cDic}) {
        for (const auto& [name, type] : *dic) {
            EXPECT_TRUE(seen.insert(type).second) << name << " " << type;
        }
    }
}

TEST(MsgTypeDictionaries, TheDevServerReadsTheSameTable)
{
    const auto dicts = shipped();
    // The dev server has its own loader for the table. Both sides must get the same number for a
    // name, or one would send a type that the other takes for something else or does not know.
    auto server = devserver::TeamTypes::load(kShippedTable);
    ASSERT_TRUE(server.ok()) << server.error();
    for (const auto& [name, type] : dicts.netNTTc2sDic) {
        EXPECT_EQ(server->c2s(name), type) << name;
    }
    for (const auto& [name, type] : dicts.netNTTs2cDic) {
        EXPECT_EQ(server->s2c(name), type) << name;
    }
}

TEST(MsgTypeDictionaries, MalformedFilesFailNamingTheEntry)
{
    // Each pair is a table text and the exact error it must give. Entries are counted from 1, and
    // the entry's name and direction join the message once they are known: [1] is reported by
    // position alone, while a bad value in A's c2s is reported as entry 1 (A) c2s. The last case
    // is well formed with a valid number, and fails only because the schema has no class for that
    // server name.
    const std::pair<const char*, const char*> cases[] = {
        {"{}", "t.json: expected a list of message types"},
        {"[1]", "t.json: entry 1: expected an object with a \"@name\" text"},
        {R"([{"@name": ""}])", "t.json: entry 1: expected an object with a \"@name\" text"},
        {R"([{"@name": "A", "c2s": {"@value": "x"}}])", "t.json: entry 1 (A) c2s: \"@value\" is not a type number"},
        {R"([{"@name": "A", "c2s": {"@value": "1.5"}}])", "t.json: entry 1 (A) c2s: \"@value\" is not a type number"},
        {R"([{"@name": "A", "c2s": "10"}])", "t.json: entry 1 (A) c2s: expected an object with \"@value\""},
        {R"([{"@name": "A", "s2c": {"@value": "-1"}}])", "t.json: entry 1 (A) s2c: \"@value\" is not a type number"},
        {R"([{"@name": "NotInTheSchema", "s2c": {"@value": "5"}}])",
         "json version different with pdl version: NotInTheSchema_S2C_Msg"},
    };
    for (const auto& [text, error] : cases) {
        // The second argument is only the label that starts the error texts; the table itself
        // comes from the string.
        auto parsed = app::parseMsgTypeDictionaries(text, "t.json");
        ASSERT_FALSE(parsed.ok()) << text;
        EXPECT_EQ(parsed.error(), error);
    }
    // A number may come as a number or as digits; a client-only name needs no class.
    auto ok = app::parseMsgTypeDictionaries(
        R"([{"@name": "X", "c2s": {"@value": 7}}, {"@name": "LoginGame", "s2c": {"@value": " 8 "}}])", "t.json");
    // X passes although the schema has no such class, because only its c2s side is given.
    // LoginGame has an s2c side and so must be a real message; the spaces around its 8 are
    // ignored.
    ASSERT_TRUE(ok.ok()) << ok.error();
    EXPECT_EQ(ok->c2s("X"), 7);
    EXPECT_EQ(ok->s2c("LoginGame"), 8);
}

// The message sizes the schema fixes, and a few of its wire choices.
TEST(TeamSchema, EachMessageHasItsFieldCount)
{
    // field_count gives the fields the schema declares, whether or not a message sets them, so
    // adding or dropping one fails here until its count is changed too. A count of 0 is a message
    // whose type alone carries the meaning.
    const std::pair<const char*, int> counts[] = {
        {"TeamDTO", 13},
        {"MemberDTO", 7},
        {"CardDTO", 7},
        {"PostionDTO", 5},
        {"MonsterDTO", 3},
        {"MissionBonusDTO", 3},
        {"TeamBonusDTO", 2},
        {"ScrollInfoDTO", 15}, // and the lockstep's tick
        {"MiniTeamDTO", 9},
        {"MiniMemberDTO", 5},
        {"MiniCardDTO", 1},
        {"LoginGame_C2S_Msg", 1},
        {"CreateTeam_C2S_Msg", 6},
        {"JoinTeam_C2S_Msg", 5},
        {"Aim_C2S_Msg", 4},
        {"Scroll_C2S_Msg", 11}, // and the lockstep's tick
        {"AutoScrollEnd_C2S_Msg", 2},
        {"SynAutoScroll_C2S_Msg", 5},
        {"PushScreen_C2S_Msg", 1},
        {"LoginGame_S2C_Msg", 2},
        {"ChangeCaptainNotice_S2C_Msg", 2},
        {"ReEnterTeam_S2C_Msg", 2},
        {"AimNotice_S2C_Msg", 4},
        {"NextMemberNotice_S2C_Msg", 2},
        {"PreStartNotice_S2C_Msg", 0},
        {"CancalStart_S2C_Msg", 0},
    };
    for (const auto& [name, fields] : counts) {
        const auto* cls = app::teamMessageClass(name);
        ASSERT_NE(cls, nullptr) << name;
        EXPECT_EQ(cls->field_count(), fields) << name;
    }
    // TeamDTO's first ten fields: numbers, types and labels as every team server has them.
    const auto* team = pb::TeamDTO::descriptor();
    // The place in this list stands for the field number: entry i must be field i + 1, so captain
    // at index 9 is number 10. The entries must therefore stay in this order.
    const std::pair<const char*, google::protobuf::FieldDescriptor::Type> first[] = {
        {"serverId", google::protobuf::FieldDescriptor::TYPE_INT32},
        {"host", google::protobuf::FieldDescriptor::TYPE_STRING},
        {"port", google::protobuf::FieldDescriptor::TYPE_INT32},
        {"id", google::protobuf::FieldDescriptor::TYPE_INT32},
        {"password", google::protobuf::FieldDescriptor::TYPE_STRING},
        {"autoStart", google::protobuf::FieldDescriptor::TYPE_BOOL},
        {"instanceId", google::protobuf::FieldDescriptor::TYPE_INT32},
        {"creator", google::protobuf::FieldDescriptor::TYPE_INT64},
        {"createTime", google::protobuf::FieldDescriptor::TYPE_INT64},
        {"captain", google::protobuf::FieldDescriptor::TYPE_INT64},
    };
    for (int i = 0; i < 10; ++i) {
        // field(i) goes by the order of declaration in the schema, not by number, so the checks
        // hold both the order and the numbers.
        const auto* f = team->field(i);
        EXPECT_EQ(f->name(), first[i].first);
        EXPECT_EQ(f->number(), i + 1);
        EXPECT_EQ(f->type(), first[i].second) << f->name();
        // Required is a proto2 label: parsing a message that lacks such a field fails, so a change
        // of label affects what the other side accepts.
        EXPECT_TRUE(f->is_required()) << f->name();
    }
}

TEST(TeamSchema, TickMemberAndCreateWithoutPasswordCarryOnlyWhatIsSet)
{
    pb::JoinTeam_C2S_Msg tick;
    tick.set_userid(10002);
    tick.add_carddto();
    // userId (field 5, varint) and one empty cardDTO (field 3, length 0), nothing else.
    EXPECT_EQ(tick.SerializeAsString(), std::string("\x1A\x00\x28\x92\x4E", 5));

    pb::CreateTeam_C2S_Msg create;
    create.set_name("a");
    create.set_instanceid(3);
    // Set explicitly to its false value: with proto2 presence it is still written, and
    // has_autostart is true after the round trip.
    create.set_autostart(false);
    const std::string wire = create.SerializeAsString();
    pb::CreateTeam_C2S_Msg back;
    // ParseFromString returns false when a required field is missing, so success also shows that
    // password and the other fields left unset are not required.
    ASSERT_TRUE(back.ParseFromString(wire));
    EXPECT_FALSE(back.has_password());
    EXPECT_TRUE(back.has_autostart());
}

} // namespace
} // namespace apptest
