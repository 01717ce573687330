// The line-up screens' rules without their screens: the hub's locks and badges, the formation's
// pages and card faces, the picker's refusals and orders, the change request and the compare
// panel's differences, the checks on table fields that become picture paths.

#include <gtest/gtest.h>

#include "data/record.h"
#include "screens/cards/card_faces.h"
#include "screens/cards/formation.h"
#include "screens/cards/lineup_picker.h"
#include "screens/cards/partner_hub.h"

namespace cards {
namespace {

using data::Columns;
using data::LineupPlacement;

// Reads the text of a request's parameters out of the call's variant. If the call holds another
// alternative, get_if gives null and the result is an empty string, so the comparison fails as an
// ordinary mismatch instead of throwing.
std::string literal(const app::GameCall& call)
{
    const auto* params = std::get_if<app::Params>(&call.params);
    return params ? params->literal() : std::string();
}

TEST(HubRows, LocksByGateAndBadgesByPrompt)
{
    data::Repository repository;
    // Each pair is a gate ID and the level that opens it. The five levels all differ, so the
    // openLevel a locked row reports also shows which gate it asked: row 2 reports 4 and so read
    // gate 17, row 4 reports 15 and so read gate 16.
    for (auto [gate, level] : std::vector<std::pair<double, double>>{{7, 10}, {16, 15}, {17, 4}, {22, 7}, {23, 13}}) {
        repository.RepositoryInsertData("Openlv", Columns{{"ID", gate}, {"openlv", level}});
    }
    data::PlayerInfo player;
    std::vector<std::string> tips;
    // The context takes the player's address, so the level set in the loop below reaches the gates
    // without building a new context per case.
    const data::GateContext gates{&repository, nullptr, &player, [&tips](const std::string& t) { tips.push_back(t); }};
    const auto all = [](std::string_view) { return true; };
    const auto none = [](std::string_view) { return false; };
    struct Case {
        long long level;
        int row;
        bool prompted;
        HubRowLook look;
    };
    // An empty look means neither lock nor badge. Levels sit on both sides of a gate: row 3 is
    // locked at level 3 because gate 7 needs 10, and at level 12 it is open and free to show its
    // badge.
    for (const Case c : {
             Case{3, 1, true, {}},                                // the formation's gate only decides its badge
             Case{7, 1, true, {.badge = true}},                   // gate 22 open and key "11" set
             Case{7, 1, false, {}},                               //
             Case{3, 2, true, {.locked = true, .openLevel = 4}},  // a closed row: its own gate's level, no badge
             Case{3, 3, true, {.locked = true, .openLevel = 10}}, //
             Case{12, 4, false, {.locked = true, .openLevel = 15}},
             Case{12, 5, true, {.locked = true, .openLevel = 13}},
             Case{12, 3, true, {.badge = true}},
             Case{12, 2, false, {}},
             Case{20, 5, true, {.badge = true}},
         }) {
        player.level = c.level;
        EXPECT_EQ(hubRowLook(c.row, gates, c.prompted ? all : none), c.look) << "level " << c.level << " row " << c.row;
    }
    EXPECT_TRUE(tips.empty()) << "the rows ask their gates silently";
}

TEST(HubRows, ThePromptRequestSendsTheLineupLetterOnly)
{
    EXPECT_EQ(literal(GetHubPrompt{"c"}.call()), "{rank:'c'}");
    // A letter that is not one of the line-ups falls back to "a" rather than being sent. The third
    // string would otherwise close the quoted value and the object early and change the shape of
    // the body.
    for (const char* bad : {"", "f", "a'}&k=x", "ab", "A"}) {
        EXPECT_EQ(literal(GetHubPrompt{bad}.call()), "{rank:'a'}") << bad;
    }
}

// Health and attack grow with the id (card 2 has 200 and 20), so a figure in a result tells which
// card it came from.
data::HeldCard held(long long id, long long code)
{
    data::HeldCard c;
    c.id = id;
    c.cardCode = code;
    c.hp = 100.0 * static_cast<double>(id);
    c.attack = 10.0 * static_cast<double>(id);
    c.speed = 100;
    return c;
}

LineupPlacement entry(long long hid, const char* rank, long long position)
{
    LineupPlacement e;
    e.hid = hid;
    e.rank = rank;
    e.position = position;
    return e;
}

TEST(FormationPages, FightingCardsWithTheLineupFigures)
{
    data::Win01bData store;
    for (auto [id, code] : std::vector<std::pair<long long, long long>>{{1, 4004001}, {2, 4004101}, {3, 4004701}}) {
        store.playerHoldCardInfo[id] = held(id, code);
    }
    // Card 2 stands before card 1 by position but after it in this list, so the expected result
    // also proves the sort by position. Position 7 is a fate slot, id 9 has no held card, and the
    // last entry belongs to another line-up.
    store.playerHoldCardHsingInfo = {entry(1, "a", 2), entry(2, "a", 1), entry(3, "a", 7), entry(9, "a", 3),
                                     entry(3, "b", 1)};
    data::LineupCard boosted;
    // Assigning through the base reference fills only the held-card part and leaves the members
    // LineupCard adds at their defaults. The 999 set next differs from the card's own 200, which
    // shows which source the page used.
    static_cast<data::HeldCard&>(boosted) = held(2, 4004101);
    boosted.hp = 999;
    store.playerHoldFateCardInfo["a"][2] = boosted;
    const auto cards = pageCards(store, "a");
    ASSERT_EQ(cards.size(), 2u) << "the fate slot and the card not held are no fighting cards";
    EXPECT_EQ(cards[0].position, 1);
    EXPECT_EQ(cards[0].hid, 2);
    EXPECT_EQ(cards[0].hp, 999) << "the line-up's figures, fate bonuses included";
    EXPECT_EQ(cards[1].hid, 1);
    EXPECT_EQ(cards[1].hp, 100) << "the card's own without line-up figures";
    EXPECT_TRUE(pageCards(store, "e").empty());
    EXPECT_EQ(pageLetter(3), "c");
    EXPECT_EQ(pageLetter(0), "a");
}

TEST(FormationPages, FramesAndPanelsByStarsAndElement)
{
    // One and two stars share a frame; from two stars on, the listed numbers follow 3078 plus the
    // stars, as in 3078 + 5 = 3083.
    for (auto [star, frame] : std::vector<std::pair<double, const char*>>{
             {1, "bg_3080.png"}, {2, "bg_3080.png"}, {3, "bg_3081.png"}, {5, "bg_3083.png"}, {6, "bg_3084.png"}}) {
        EXPECT_EQ(faceFrameName(star), frame) << star;
    }
    EXPECT_EQ(elementPanelName(1), "bg_3087.png");
    // Elements 4 and 5 map to 3089 and 3088, so the panel number does not rise with the element
    // and cannot be had by adding an offset.
    EXPECT_EQ(elementPanelName(4), "bg_3089.png");
    EXPECT_EQ(elementPanelName(5), "bg_3088.png");
    // An element without a panel gives no name. 2.5 must not be cut down to 2 and pass as a real
    // element.
    EXPECT_FALSE(elementPanelName(0));
    EXPECT_FALSE(elementPanelName(2.5));
}

// A family is the card code without its last two digits: 4004001 and 4004002 are both 40040. Card
// 4 therefore shares card 1's family and card 6 shares card 3's, while card 5 is alone in its own
// and stands only in line-up b.
class PickerRules : public ::testing::Test {
protected:
    // Line-up a: card 1 (family 40040) at 1, card 2 (40041) at 2, card 3 (40047) in a fate slot.
    data::HeldCards heldCards{{1, held(1, 4004001)}, {2, held(2, 4004101)}, {3, held(3, 4004701)},
                              {4, held(4, 4004002)}, {5, held(5, 4004201)}, {6, held(6, 4004702)}};
    std::vector<LineupPlacement> entries{entry(1, "a", 1), entry(2, "a", 2), entry(3, "a", 6), entry(5, "b", 1)};
};

TEST_F(PickerRules, RefusalsOfTheRowTap)
{
    struct Case {
        const char* name;
        std::optional<long long> occupant;
        long long target;
        Refusal refusal;
    };
    for (const Case c : {
             Case{"the card now in the position", 1, 1, Refusal::AlreadyHere},
             Case{"a card in a fate slot of this line-up", std::nullopt, 3, Refusal::AlreadyHere},
             Case{"the same family replacing its own", 1, 4, Refusal::None},
             Case{"the same family into an empty position", std::nullopt, 4, Refusal::SameFamily},
             Case{"a family of a fate slot", 2, 6, Refusal::SameFamily},
             Case{"a card of another line-up", std::nullopt, 5, Refusal::None},
         }) {
        // The test for the card itself has to win over the family test: card 3 would also match
        // its own family, yet AlreadyHere is expected. The occupant's family is left out since
        // that card makes room, so card 4 may replace card 1, but card 6 replacing card 2 still
        // meets card 3's family.
        EXPECT_EQ(rowRefusal(entries, heldCards, "a", c.occupant, c.target, heldCards.at(c.target).cardCode), c.refusal)
            << c.name;
    }
    // The named second handler tests the family alone, the occupant's included.
    EXPECT_EQ(familyRefusal(entries, heldCards, "a", true, 4004002), Refusal::SameFamily);
    EXPECT_EQ(familyRefusal(entries, heldCards, "a", false, 4004201), Refusal::None);
    // The code refused in line-up a passes in b, whose one entry is card 5 of family 40042.
    EXPECT_EQ(familyRefusal(entries, heldCards, "b", false, 4004002), Refusal::None);
}

data::CardView view(long long uid, double stars, double power, long long level, double element, double hp,
                    double attack, double speed, bool inA)
{
    data::CardView v;
    v.UID = uid;
    v.NowQuality = stars;
    v.fc = static_cast<long long>(power);
    v.Level = level;
    v.AttackAttribute = element;
    v.HP = hp;
    v.Attack = attack;
    v.Speed = speed;
    // The map must exist before it is dereferenced below; for a card outside line-up a it stays
    // empty.
    v.rankMap = std::map<std::string, long long>{};
    if (inA) {
        (*v.rankMap)["a"] = 1;
    }
    return v;
}

TEST(PickerOrders, EachOrderItsKeysDescending)
{
    // Cards 3 and 4 tie on stars, power and health, so only a further key or their input order can
    // separate them.
    const std::vector<data::CardView> cards{
        view(1, 5, 900, 10, 1, 500, 90, 100, true), view(2, 3, 400, 30, 5, 800, 40, 130, false),
        view(3, 5, 700, 20, 2, 300, 120, 90, false), view(4, 5, 700, 25, 3, 300, 60, 110, false),
        view(5, 2, 100, 5, 4, 900, 30, 80, false)};
    struct Case {
        int order;
        std::vector<long long> uids;
    };
    // In order 1 cards 4 and 3 tie at five stars and 700 power, so level 25 goes before 20, and
    // card 1 comes last despite its 900 power because it stands in line-up a. Order 2 follows the
    // element, 4 health, 5 attack and 6 speed. In order 4 the tie at 300 health leaves card 3
    // before card 4. Order 7 gives the same result as order 1.
    for (const Case& c : {Case{1, {4, 3, 2, 5, 1}}, // outside line-up a first, then stars, power, level
                          Case{2, {2, 5, 4, 3, 1}}, Case{3, {4, 3, 1, 2, 5}}, Case{4, {5, 2, 1, 3, 4}},
                          Case{5, {3, 1, 4, 2, 5}}, Case{6, {2, 4, 1, 3, 5}}, Case{7, {4, 3, 2, 5, 1}}}) {
        // Each case sorts a fresh copy, so ties cannot depend on the order the previous case left
        // behind.
        auto sorted = cards;
        sortCandidates(sorted, c.order, "a");
        std::vector<long long> uids;
        for (const auto& v : sorted) {
            uids.push_back(v.UID);
        }
        EXPECT_EQ(uids, c.uids) << "order " << c.order;
    }
}

TEST(LineupChange, TheBodyAndItsChecks)
{
    const ChangeLineup change{.position = 2, .masterCardId = 1234, .rank = "b"};
    EXPECT_TRUE(change.valid());
    EXPECT_EQ(literal(change.call()), "{position:2,masterCardId:1234,rank:'b'}");
    EXPECT_EQ(ChangeLineup::code.code(), 9001);
    // Each entry breaks one field and keeps the others good. Position 5 is already the first fate
    // slot, which this request does not fill.
    for (const ChangeLineup& bad : {ChangeLineup{.position = 0, .masterCardId = 1, .rank = "a"},
                                    ChangeLineup{.position = 5, .masterCardId = 1, .rank = "a"},
                                    ChangeLineup{.position = 1, .masterCardId = 0, .rank = "a"},
                                    ChangeLineup{.position = 1, .masterCardId = 1, .rank = "z"},
                                    ChangeLineup{.position = 1, .masterCardId = 1, .rank = "a',x:'1"}}) {
        EXPECT_FALSE(bad.valid()) << bad.position << " " << bad.masterCardId << " " << bad.rank;
        // call() still builds a body for a bad change. No parameter name contains an x, so one
        // could only come from the last case's letter.
        EXPECT_EQ(literal(bad.call()).find('x'), std::string::npos) << "no letter but a..e goes out";
    }
}

TEST(ComparePanel, DifferencesRoundDownAndHideAtZero)
{
    struct Case {
        double target, occupant;
        bool tenths;
        std::optional<std::string> text;
    };
    // The difference is floored, not cut toward zero: 100 - 110.4 = -10.4 gives -11, while 20.9
    // gives +20. With tenths the floor falls on the first decimal, so -0.25 becomes -0.3 and 0.25
    // becomes +0.2. A difference of 0.04 floors to 0.0 and shows no text.
    for (const Case& c :
         {Case{100, 100, false, std::nullopt}, Case{100, 110.4, false, "-11"}, Case{120.9, 100, false, "+20"},
          Case{100, 100.25, true, "-0.3"}, Case{100.25, 100, true, "+0.2"}, Case{100, 100, true, std::nullopt},
          Case{100.04, 100, true, std::nullopt}}) {
        EXPECT_EQ(differenceText(c.target, c.occupant, c.tenths), c.text) << c.target << " - " << c.occupant;
    }
}

TEST(TableFields, PictureNamesAndCropOriginsAreReadStrictly)
{
    for (const char* bad : {"", "../x.png", "a/b.png", "a b"}) {
        // A refused name returns the placeholder as it stands, without the directory in front, so
        // the placeholder must already be a full path.
        EXPECT_EQ(picturePath("dir/", bad, "placeholder.png"), "placeholder.png") << bad;
    }
    EXPECT_EQ(picturePath("dir/", "skill_1.png", "p.png"), "dir/skill_1.png");
    struct Case {
        const char* movexy;
        std::optional<host::Vec2> origin;
    };
    // Only an array of exactly two numbers counts; a quoted number, a third entry, another type or
    // a broken cell gives no origin. [0, 0] is a real origin and must stay distinct from none.
    for (const Case& c : {Case{"[4,-6]", host::Vec2{4, -6}}, Case{"[0, 0]", host::Vec2{0, 0}},
                          Case{"[4]", std::nullopt}, Case{"[4,-6,1]", std::nullopt}, Case{"[\"4\",1]", std::nullopt},
                          Case{"{}", std::nullopt}, Case{"[4,", std::nullopt}, Case{"7", std::nullopt}}) {
        const data::Record row(Columns{{"ID", 1.0}, {"movexy", std::string(c.movexy)}});
        EXPECT_EQ(cropOrigin(row), c.origin) << c.movexy;
    }
}

} // namespace
} // namespace cards
