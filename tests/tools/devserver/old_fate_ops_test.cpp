// The older fate request at the game server (`Card.fate` with a master and a vice card, no slot
// position): a bond between two held cards is kept in the role's progress, up to five for a
// master; a card in a line-up, in a bond already, the master itself, a card not held and ids that
// are not whole numbers are refused and change nothing. The slot form of the same method stays
// the current fate screen's.

#include <gtest/gtest.h>

#include "logged_in_server.h"

namespace devserver {
namespace {

using nlohmann::json;

class OldFate : public test::LoggedInServer {};

TEST_F(OldFate, ABondIsKeptAndMarksTheViceCard)
{
    const json r = call("Card", "fate", "{masterCardId:12,viceCardId:26}");
    ASSERT_EQ(r["errorCode"], 0) << r.dump();
    EXPECT_EQ(r["result"]["playerHoldCardFateInfo"], (json::array({{{"masterId", 12}, {"viceId", 26}}})));
    bool marked = false;
    for (const auto& c : r["result"]["playerHoldCardInfo"]) {
        if (c["id"] == 26) {
            marked = c.value("fateFlag", false);
        }
    }
    EXPECT_TRUE(marked);
    // The slot form still reaches the current fate slots.
    EXPECT_EQ(call("Card", "fate", "{position:5,viceCardId:9,rank:'a'}")["errorCode"], 0);
}

TEST_F(OldFate, RefusedBondsChangeNothing)
{
    ASSERT_EQ(call("Card", "fate", "{masterCardId:12,viceCardId:26}")["errorCode"], 0);
    struct Case {
        const char* params;
        int code;
    };
    for (const Case c : {Case{"{masterCardId:12,viceCardId:26}", 9111},   // bound already
                         Case{"{masterCardId:26,viceCardId:12}", 9111},   // the vice is bound
                         Case{"{masterCardId:12,viceCardId:12}", 9111},   // itself
                         Case{"{masterCardId:12,viceCardId:2}", 9111},    // stands in a line-up
                         Case{"{masterCardId:12,viceCardId:99}", 9101},   // not held
                         Case{"{masterCardId:'12x',viceCardId:7}", 1001}, // not a whole number
                         Case{"{masterCardId:12.5,viceCardId:7}", 1001}, Case{"{masterCardId:12}", 1001}}) {
        EXPECT_EQ(call("Card", "fate", c.params)["errorCode"], c.code) << c.params;
    }
    // Four more free cards for the master: the sixth bond is refused.
    for (const char* vice : {"7", "10", "13", "21"}) {
        EXPECT_EQ(call("Card", "fate", std::string("{masterCardId:12,viceCardId:") + vice + "}")["errorCode"], 0)
            << vice;
    }
    EXPECT_EQ(call("Card", "fate", "{masterCardId:12,viceCardId:22}")["errorCode"], 9111);
}

} // namespace
} // namespace devserver
