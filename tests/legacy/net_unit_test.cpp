// Unit records over the byte stream: the three record forms both ways on a small manager, the
// field code width, and the bounds on what a packet may claim.

#include "legacy/net/net_unit.h"

#include <gtest/gtest.h>

namespace {

using host::net::ByteStream;
using legacy::FieldValue;
using legacy::NetMultiUnit;
using legacy::OldView;
using legacy::RecordError;
using legacy::Unit;

// Passes records between two managers, or from hand-written packets to one manager, and compares
// the bytes, the store and the notices. The fixture registers three fields and handlers for the
// operation "op"; recordOf writes through a second manager made from the first, so both sides
// agree on the field codes. readStream applies a record to the store and runs the matching
// handler, which pushes a Seen entry holding its own copy of the unit. A stream that was just
// written has to be rewound, or rebuilt from its bytes, before it is read.
struct Seen {
    std::string kind;
    std::string op;
    Unit unit;
    std::map<std::string, std::string> old; // every field as the old view reads it
};

// UId (double, the key), Level (8 bits), Name (text), with notices on "op" recorded.
class ThreeFields : public ::testing::Test {
protected:
    ThreeFields()
    {
        // The order of registration gives the codes: UId is 1, Level 2 and Name 3. The packets
        // written by hand below depend on these numbers.
        mgr.registerKey("UId", "ReadDouble", "WriteDouble");
        mgr.registerKey("Level", "ReadInt8", "WriteInt8");
        mgr.registerKey("Name", "ReadString", "WriteString");
        // The handlers go in the order add, delete, modify. Only a modification is handed an
        // OldView, so the first two leave Seen::old empty.
        mgr.registerNotify(
            "op",
            [this](NetMultiUnit&, const std::string& op, Unit& u) {
                seen.push_back({"add", op, u, {}});
            },
            [this](NetMultiUnit&, const std::string& op, Unit& u) {
                seen.push_back({"del", op, u, {}});
            },
            [this](NetMultiUnit&, const std::string& op, Unit& u, const OldView& old) {
                Seen s{"mod", op, u, {}};
                for (const char* f : {"UId", "Level", "Name"}) {
                    // "nil" marks a field the old view does not have, which keeps it apart from a
                    // field whose old text is empty.
                    s.old[f] = old.find(f) != nullptr ? legacy::describe(*old.find(f)) : "nil";
                }
                seen.push_back(std::move(s));
            });
    }

    // The uid is a double to match the reader and writer of the key. The level is held as a 64-bit
    // integer although only 8 bits of it travel.
    static Unit card(double uid, int level, std::string name)
    {
        Unit u;
        u.set("UId", uid);
        u.set("Level", std::int64_t{level});
        u.set("Name", std::move(name));
        return u;
    }

    // A record written by `writer` (a manager holding `unit`), for this manager to read.
    static ByteStream recordOf(const NetMultiUnit& shape, const Unit& unit, const std::vector<std::string>& names,
                               const std::string& op = "op")
    {
        // The writer shares the registered fields of `shape` but has a store of its own, so adding
        // the unit here leaves the manager under test untouched.
        NetMultiUnit writer = shape.create();
        writer.addUnit(unit);
        ByteStream out;
        // An empty `names` gives a full record, a filled one a partial record with just those
        // fields. The unit must hold a UId, because the result of find is dereferenced unchecked.
        writer.writeStream(out, op, *unit.find("UId"), names);
        return ByteStream(out.bytes());
    }

    NetMultiUnit mgr;
    // In the order the handlers ran, which is before readStream returns, so a test can look here
    // right after a read.
    std::vector<Seen> seen;
};

TEST_F(ThreeFields, FullRecordAddsThenTheSameRecordModifiesWithEveryOldValue)
{
    auto first = recordOf(mgr, card(7, 3, "甲"), {});
    // op text, deleted clear, partial clear, then the three fields in code order.
    ByteStream expected;
    expected.writeText("op");
    expected.writeFlag(false);
    expected.writeFlag(false);
    expected.writeDouble(7);
    expected.writeInt8(3);
    expected.writeText("甲");
    EXPECT_EQ(first.bytes(), expected.bytes());

    ASSERT_NE(mgr.readStream(first), nullptr);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, "add");
    EXPECT_EQ(mgr.getUnit(7.0)->integer("Level"), 3);

    // The form of this record is the same as the first one's. It counts as a modification only
    // because key 7 is held by now.
    auto again = recordOf(mgr, card(7, 9, "乙"), {});
    mgr.readStream(again);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].kind, "mod");
    EXPECT_EQ(seen[1].old["Level"], "3");
    EXPECT_EQ(seen[1].old["Name"], "甲");
    EXPECT_EQ(mgr.getUnit(7.0)->text("Name"), "乙");
    EXPECT_EQ(mgr.units().size(), 1u);
}

TEST_F(ThreeFields, PartialRecordChangesNamedFieldsAndTheOldViewFallsBack)
{
    mgr.addUnit(card(7, 3, "甲"));
    auto partial = recordOf(mgr, card(7, 4, "甲"), {"Level"});
    ByteStream expected;
    expected.writeText("op");
    expected.writeFlag(false);
    expected.writeFlag(true);
    // The key stands ahead of the change count, so the reader can find the unit before it meets a
    // change.
    expected.writeDouble(7);
    expected.writeInt8(1); // change count
    expected.writeInt8(2); // code of Level
    expected.writeInt8(4);
    // With "op" this is 3 bytes of text, 2 flags, 8 of key, then count, code and value at 1 each:
    // 16 bytes, and Name is not among them.
    EXPECT_EQ(partial.bytes(), expected.bytes());

    mgr.readStream(partial);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].old["Level"], "3");
    EXPECT_EQ(seen[0].old["Name"], "甲") << "unchanged fields read the current value";
    EXPECT_EQ(mgr.getUnit(7.0)->integer("Level"), 4);

    // A change count of 0: a modification whose old view reads the current values only.
    auto none = ByteStream();
    none.writeText("op");
    none.writeFlag(false);
    none.writeFlag(true);
    none.writeDouble(7);
    none.writeInt8(0);
    none.rewind();
    mgr.readStream(none);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].old["Level"], "4");
}

TEST_F(ThreeFields, PartialRecordThatChangesTheKeyMovesTheUnit)
{
    mgr.addUnit(card(7, 3, "甲"));
    ByteStream in;
    in.writeText("op");
    in.writeFlag(false);
    in.writeFlag(true);
    in.writeDouble(7);
    in.writeInt8(1);
    in.writeInt8(1); // UId
    // The 7 above finds the unit and this 8 becomes its new key. The store has to file the unit
    // again under 8, or a lookup of 7 would return a unit whose UId says 8.
    in.writeDouble(8);
    in.rewind();
    Unit* moved = mgr.readStream(in);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(mgr.getUnit(7.0), nullptr) << "no ghost under the old key";
    EXPECT_EQ(mgr.getUnit(8.0), moved);
    EXPECT_EQ(mgr.units().size(), 1u);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].old["UId"], "7");
}

TEST_F(ThreeFields, DeleteRecords)
{
    // Writing for a key not held: the operation, a set deleted flag and the key, nothing more.
    ByteStream out;
    // The caller does not ask for a deletion: writeStream chooses this form by itself when its
    // store has no unit under the key.
    mgr.writeStream(out, "op", 5.0);
    ByteStream expected;
    expected.writeText("op");
    expected.writeFlag(true);
    expected.writeDouble(5);
    EXPECT_EQ(out.bytes(), expected.bytes());

    // Read for a key not held: nothing changes, nobody is told.
    ByteStream in(out.bytes());
    EXPECT_EQ(mgr.readStream(in), nullptr);
    EXPECT_TRUE(seen.empty());

    mgr.addUnit(card(5, 1, "丙"));
    ByteStream again(out.bytes());
    // The result is null whether or not a unit was removed, so only the store and the notice tell
    // the two cases apart.
    EXPECT_EQ(mgr.readStream(again), nullptr);
    EXPECT_TRUE(mgr.units().empty());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, "del");
    // The handler still gets the fields of the unit being removed.
    EXPECT_EQ(seen[0].unit.text("Name"), "丙");
}

TEST_F(ThreeFields, UnitLists)
{
    mgr.addUnit(card(1, 1, "a"));
    mgr.addUnit(card(2, 1, "b"));
    // Builds a list packet: the operation, a set flag before each key, and a clear flag that ends
    // the list.
    auto list = [](std::initializer_list<double> keys) {
        ByteStream s;
        s.writeText("op");
        for (double k : keys) {
            s.writeFlag(true);
            s.writeDouble(k);
        }
        s.writeFlag(false);
        s.rewind();
        return s;
    };
    auto all = list({1, 2, 3});
    // The result has one entry for each key listed, 3 here, though just 2 of them are held.
    EXPECT_EQ(mgr.readUnitList(all).size(), 3u);
    EXPECT_EQ(mgr.units().size(), 2u) << "a listed key not held is not added";
    EXPECT_TRUE(seen.empty());

    // Units that a list leaves out are deleted, so a list without keys empties the store and gives
    // one delete notice for each unit held.
    auto empty = list({});
    mgr.readUnitList(empty);
    EXPECT_TRUE(mgr.units().empty());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, "del");
    EXPECT_EQ(seen[1].kind, "del");
}

TEST_F(ThreeFields, FailuresEndTheRecordWithTheirMessages)
{
    struct Case {
        const char* name;
        std::function<void(ByteStream&)> body;
        std::string message;
    };
    const std::vector<Case> cases{
        {"partial for a key not held",
         [](ByteStream& s) {
             s.writeText("op");
             s.writeFlag(false);
             s.writeFlag(true);
             s.writeDouble(99);
             s.writeInt8(0);
         },
         "readStream error, can NOT find the obj, primaryKey:99"},
        {"unknown code",
         [](ByteStream& s) {
             s.writeText("op");
             s.writeFlag(false);
             s.writeFlag(true);
             s.writeDouble(7);
             s.writeInt8(1);
             // The fixture's codes end at 3, so 4 is the first one without a field.
             s.writeInt8(4);
             s.writeInt8(0);
         },
         "readStream error, unknown code:4"},
        {"change count beyond the bytes left",
         [](ByteStream& s) {
             s.writeText("op");
             s.writeFlag(false);
             s.writeFlag(true);
             s.writeDouble(7);
             // A hundred changes need at least a hundred codes, and two bytes follow.
             s.writeInt8(100);
             s.writeInt8(2);
             s.writeInt8(1);
         },
         "more than the packet holds"},
        {"full record cut short",
         [](ByteStream& s) {
             s.writeText("op");
             s.writeFlag(false);
             s.writeFlag(false);
             // The key can be read, but Level, the next field in code order, has no byte left.
             s.writeDouble(7);
         },
         "the packet ends inside Level"},
        {"text length beyond the packet", [](ByteStream& s) { s.writeVarint(1000); },
         "the packet ends inside the operation name"},
    };
    for (const auto& c : cases) {
        // Puts card 7 back for each case, so that no case depends on what an earlier failed record
        // left. addUnit itself raises no notice, which keeps `seen` empty.
        mgr.addUnit(card(7, 3, "甲"));
        ByteStream s;
        c.body(s);
        s.rewind();
        try {
            mgr.readStream(s);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const RecordError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
    EXPECT_TRUE(seen.empty()) << "no notification for a failed record";
}

TEST_F(ThreeFields, RegistrationConflicts)
{
    EXPECT_THROW(mgr.registerKey("Level", "ReadInt8", "WriteInt8"), RecordError);
    try {
        // The fixture has already filled the modify handler of "op". The two null handlers claim
        // nothing, so the conflict comes from the last argument alone.
        mgr.registerNotify("op", nullptr, nullptr, [](NetMultiUnit&, const std::string&, Unit&, const OldView&) {});
        ADD_FAILURE() << "a second modify handler for one operation";
    } catch (const RecordError& e) {
        EXPECT_EQ(std::string(e.what()), "NetAbstract:registerNotify conflict, operation:op");
    }
    // An add handler and a modify handler of one operation in separate calls are fine.
    mgr.registerNotify(
        "other", [](NetMultiUnit&, const std::string&, Unit&) {}, nullptr, nullptr);
    mgr.registerNotify("other", nullptr, nullptr, [](NetMultiUnit&, const std::string&, Unit&, const OldView&) {});
    // An unknown reader: the field keeps its code.
    EXPECT_THROW(mgr.registerKey("Bad", "ReadInt12", "WriteInt8"), RecordError);
    // The failed registration has still used up code 4, the next after Name.
    EXPECT_EQ(mgr.codeOf("Bad"), 4);
}

TEST_F(ThreeFields, PerPlayerInstancesShareRegistriesNotStores)
{
    NetMultiUnit mine = mgr.create();
    mine.addUnit(card(7, 3, "甲"));
    EXPECT_EQ(mgr.getUnit(7.0), nullptr);
    auto partial = recordOf(mgr, card(7, 5, "甲"), {"Level"});
    mine.readStream(partial);
    ASSERT_EQ(seen.size(), 1u) << "the manager's notices serve its instances";
    // Registered after `mine` was created and yet counted by it: 3 fields and this one make 4.
    mgr.registerKey("Extra", "ReadInt8", "WriteInt8");
    EXPECT_EQ(mine.keySize(), 4);
}

// The 255th field's code travels in 8 bits, the 256th switches every code to 16 bits, and the
// change count follows the code width (our choice; no manager of the game comes near).
TEST(NetUnitCodeWidth, The256thFieldWidensEveryCode)
{
    NetMultiUnit mgr;
    mgr.registerKey("UId", "ReadDouble", "WriteDouble");
    // UId has code 1 and the loop gives out 2 to 255, so F255 carries 255, the largest code that
    // fits in 8 bits.
    for (int i = 2; i <= 255; ++i) {
        mgr.registerKey("F" + std::to_string(i), "ReadInt8", "WriteInt8");
    }
    Unit u;
    u.set("UId", 1.0);
    u.set("F255", std::int64_t{9});
    mgr.addUnit(u);
    // Measures the same one-field record before and after the widening. The empty operation name
    // still costs its length byte.
    auto partialSize = [&] {
        ByteStream out;
        mgr.writeStream(out, "", 1.0, {"F255"});
        return out.size();
    };
    EXPECT_EQ(mgr.keySizeBit(), 8);
    const std::size_t narrow = partialSize(); // text 1 + flags 2 + key 8 + count 1 + code 1 + value 1
    EXPECT_EQ(narrow, 14u);

    mgr.registerKey("F256", "ReadInt8", "WriteInt8");
    EXPECT_EQ(mgr.keySizeBit(), 16);
    EXPECT_EQ(partialSize(), narrow + 2) << "the count and the code take 16 bits each";

    // And a 16-bit record reads back.
    NetMultiUnit reader = mgr.create();
    // A partial record needs its unit to be held already, so the reader gets one with nothing but
    // the key. F255 can then only come from the record.
    Unit held;
    held.set("UId", 1.0);
    reader.addUnit(held);
    ByteStream out;
    mgr.writeStream(out, "", 1.0, {"F255"});
    ByteStream in(out.bytes());
    ASSERT_NE(reader.readStream(in), nullptr);
    EXPECT_EQ(reader.getUnit(1.0)->integer("F255"), 9);
}

TEST(NetSingleUnit, FullAndPartialRecords)
{
    legacy::NetSingleUnit info;
    info.registerKey("Level", "ReadInt16", "WriteInt16");
    info.registerKey("Money", "ReadInt32", "WriteInt32");
    std::vector<std::string> olds;
    // A single unit has no key and no store, so there are no add or delete notices: the one
    // handler runs for full and partial records alike.
    info.registerNotify("basic", [&](legacy::NetSingleUnit&, const std::string&, const OldView& old) {
        olds.push_back(old.find("Money") != nullptr ? legacy::describe(*old.find("Money")) : "nil");
    });
    legacy::NetSingleUnit writer = info.create();
    writer.unit().set("Level", std::int64_t{5});
    writer.unit().set("Money", std::int64_t{300});
    ByteStream full;
    writer.writeStream(full, "basic");
    ByteStream in(full.bytes());
    info.readStream(in);
    EXPECT_EQ(info.unit().integer("Level"), 5);
    writer.unit().set("Money", std::int64_t{450});
    ByteStream partial;
    writer.writeStream(partial, "basic", {"Money"});
    ByteStream in2(partial.bytes());
    info.readStream(in2);
    EXPECT_EQ(info.unit().integer("Money"), 450);
    ASSERT_EQ(olds.size(), 2u);
    // The first record finds a unit without Money; the second finds the 300 that the first one
    // set.
    EXPECT_EQ(olds[0], "nil") << "a field the unit never held reads as absent before";
    EXPECT_EQ(olds[1], "300");
}

} // namespace
