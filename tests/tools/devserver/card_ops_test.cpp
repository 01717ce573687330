// The line-up change at the game server: an accepted change is kept in the role's progress and
// answered with the line-ups, the cards' places and each line-up's figures; a card not held, one
// already in the line-up or of a family already there, and malformed fields are refused.

#include <gtest/gtest.h>

#include "logged_in_server.h"

namespace devserver {
namespace {

using nlohmann::json;

class LineupChange : public test::LoggedInServer {
protected:
    json hsing(const std::string& params) { return call("Card", "hsing", params); }

    static json entryAt(const json& result, const std::string& rank, long long position)
    {
        for (const auto& e : result["playerHoldCardHsingInfo"]) {
            if (e["rank"] == rank && e["position"] == position) {
                return e;
            }
        }
        return nullptr;
    }
};

TEST_F(LineupChange, AnAcceptedChangeIsKeptAndAnswered)
{
    json r = hsing("{position:3,masterCardId:10,rank:'b'}");
    ASSERT_EQ(r["errorCode"], 0) << r.dump();
    EXPECT_EQ(entryAt(r["result"], "b", 3)["hid"], 10);
    EXPECT_EQ(entryAt(r["result"], "b", 1)["hid"], 5) << "the other positions stay";
    bool placed = false;
    for (const auto& c : r["result"]["playerHoldCardInfo"]) {
        placed = placed || (c["id"] == 10 && c["rankMap"]["b"] == 3);
    }
    EXPECT_TRUE(placed);
    EXPECT_EQ(r["result"]["playerHoldFateCardInfo"]["b"].size(), 4u)
        << "two fighting cards, the fate card, the new one";
    // Replacing the card now in position 1 of b; the earlier change is still there.
    r = hsing("{position:1,masterCardId:11,rank:'b'}");
    ASSERT_EQ(r["errorCode"], 0) << r.dump();
    EXPECT_EQ(entryAt(r["result"], "b", 1)["hid"], 11);
    EXPECT_EQ(entryAt(r["result"], "b", 3)["hid"], 10);
}

TEST_F(LineupChange, RefusedChangesChangeNothing)
{
    struct Case {
        const char* params;
        int code;
    };
    for (const Case c : {Case{"{position:3,masterCardId:99,rank:'b'}", 9101}, // not held
                         Case{"{position:3,masterCardId:6,rank:'b'}", 9102},  // already in b
                         Case{"{position:3,masterCardId:7,rank:'b'}", 9103},  // the family of card 6
                         Case{"{position:5,masterCardId:10,rank:'b'}", 1001}, // no fighting position
                         Case{"{position:3,masterCardId:10,rank:'x'}", 1001}, // no line-up
                         Case{"{position:3,rank:'b'}", 1001}}) {
        EXPECT_EQ(hsing(c.params)["errorCode"], c.code) << c.params;
    }
    // Card 7 may replace card 6, its own family, in position 2.
    const json r = hsing("{position:2,masterCardId:7,rank:'b'}");
    ASSERT_EQ(r["errorCode"], 0) << r.dump();
    EXPECT_EQ(entryAt(r["result"], "b", 2)["hid"], 7);
    EXPECT_TRUE(entryAt(r["result"], "b", 3).is_null()) << "the refused changes left nothing behind";
}

} // namespace
} // namespace devserver
