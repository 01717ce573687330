// Equipment views over the sample tables: the ability score, the best piece for a slot, the
// attribute lines and pieces without a row.

#include <gtest/gtest.h>

#include "data/equipment_view.h"
#include "data/item_icons.h"
#include "data/win01b_data.h"
#include "host/engine/engine_services.h"
#include "host/engine/label.h"
#include "host/engine/sprites_test_support.h"
#include "view_test_support.h"

namespace data {
namespace {

// Builds held pieces in memory and checks what the equipment code makes of them with the sample
// tables: an ability score, a view, filtered lists, the best piece for a slot and the printed
// attribute lines. The ability score feeds the views, and the views feed the choice of the best
// piece. Pieces are joined to their rows by code, while id tells held pieces apart and may occur
// twice in a list. Position 0 means not worn.
HeldEquip piece(long long id, long long code, long long type, long long level = 0, long long position = 0)
{
    HeldEquip e;
    e.id = id;
    e.code = code;
    e.type = type;
    e.level = level;
    e.position = position;
    return e;
}

class EquipmentViewTest : public testing::SampleViewTest {
protected:
    // Reads the text file anew on each call, so a test keeps the result in a local.
    TranslateTable texts() const
    {
        return TranslateTable::loadFile(testing::resDir() / "texts" / "translate.json").value();
    }
};

TEST_F(EquipmentViewTest, AbilityScore)
{
    const Record plain(Columns{{"baseHp", 100.0}, {"baseAttack", 30.0}, {"baseSpeed", 5.0}});
    EXPECT_EQ(getEquipAbility(repo(), 0, plain), 181);
    // The rate counts in ten-thousandths and applies to the score already rounded: 181 × 1.2 + 0.5
    // = 217.7, cut to 217.
    EXPECT_EQ(getEquipAbility(repo(), 4, plain), 217); // StatsRate 2000: floor(181 × 1.2 + 0.5)
    // Figures written as text count the same.
    const Record asText(
        Columns{{"baseHp", std::string("100")}, {"baseAttack", 30.0}, {"baseSpeed", std::string(" 5")}});
    EXPECT_EQ(getEquipAbility(repo(), 0, asText), 181);
    // Element attacks join the attack: 20 + 5 fire.
    EXPECT_EQ(getEquipAbility(repo(), 0, *repo().find("Equipment", 8101)), 25);
}

TEST_F(EquipmentViewTest, ViewsOfHeldAndNotHeldPieces)
{
    HeldEquip worn = piece(7, 8104, 4, 2, 3);
    worn.cardId = 11;
    worn.rank = "a";
    const auto view = getEquipmentData(repo(), &worn, trace());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->ID, 7);
    EXPECT_EQ(view->EquipCode, 8104);
    EXPECT_EQ(view->Level, 2);
    EXPECT_EQ(view->HoldCardId, 11);
    EXPECT_EQ(view->position, 3);
    EXPECT_EQ(view->rank, "a");
    EXPECT_EQ(view->tone, 1);
    EXPECT_EQ(view->ability, 165); // 150 × 1.1 + 0.5
    EXPECT_EQ(view->localData.textOr("name", ""), "铁铠甲");

    // Looked up by code alone, so there is no held id and no level bonus: the ability is the plain
    // 150, against 165 at level 2 above.
    const auto common = getCommonEquipmentData(repo(), 8104, trace());
    ASSERT_TRUE(common);
    EXPECT_EQ(common->ID, 0);
    EXPECT_EQ(common->ability, 150);
    EXPECT_FALSE(getCommonEquipmentData(repo(), std::nullopt, trace()));
    EXPECT_FALSE(getEquipmentData(repo(), nullptr, trace()));
}

TEST_F(EquipmentViewTest, APieceWithoutRowHasNoViewAndListsSkipIt)
{
    // Id 1 is used twice with different codes, and code 9999 has no row.
    const std::vector<HeldEquip> list{piece(1, 8101, 1), piece(2, 9999, 1), piece(3, 8201, 1), piece(1, 8102, 2)};
    const HeldEquip missing = piece(2, 9999, 1);
    EXPECT_FALSE(getEquipmentData(repo(), &missing, trace()));
    EXPECT_TRUE(traced("9999"));
    const auto all = getAllEquipmentData(repo(), list, trace());
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].EquipCode, 8201);
    // Entries 8101 and 8201 remain; 9999 is of type 1 too but has no view.
    EXPECT_EQ(getAllEquipmentByType(repo(), list, 1, trace()).size(), 2u);
    // By id: the last entry with it; an id not held gives the empty record.
    EXPECT_EQ(getEquipmentDataWithID(repo(), list, 1, trace())->EquipCode, 8102);
    EXPECT_FALSE(getEquipmentDataWithID(repo(), list, 42, trace()));

    // The filter edits the list in place, so it works on a copy. It removes the piece with id 3
    // and keeps the order of the rest.
    auto views = all;
    filterHoldedEquip(3, views);
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[1].EquipCode, 8102);
}

TEST_F(EquipmentViewTest, BestPieceForASlot)
{
    struct Case {
        const char* what;
        std::vector<HeldEquip> list;
        long long position, type;
        std::optional<long long> best;
    };
    // Pieces are compared by qualification, then ability, then the higher id. Code 8201 therefore
    // beats 8101 even when the latter is at level 40. Candidates are pieces of the asked type that
    // are unworn or worn at the asked position: in the fifth case 8201 sits at position 3, so the
    // weaker 8101 wins slot 1.
    const Case cases[] = {
        {"equal rank and ability: the higher id, worn or not", {piece(5, 8101, 1, 0, 2), piece(7, 8101, 1)}, 2, 1, 7},
        {"equal rank and ability, the worn piece has the higher id",
         {piece(9, 8101, 1, 0, 2), piece(7, 8101, 1)},
         2,
         1,
         9},
        {"higher qualification before higher ability", {piece(1, 8101, 1, 40), piece(2, 8201, 1)}, 1, 1, 2},
        {"higher ability on equal qualification", {piece(3, 8101, 1, 0), piece(1, 8101, 1, 2)}, 1, 1, 1},
        {"a piece worn at another position is no candidate", {piece(1, 8201, 1, 0, 3), piece(2, 8101, 1)}, 1, 1, 2},
        {"no piece of that type", {piece(1, 8101, 1)}, 1, 2, std::nullopt},
        {"only pieces worn elsewhere", {piece(1, 8101, 1, 0, 3)}, 1, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto best = getAutoEquipmentData(repo(), c.list, c.position, c.type, trace());
        // No candidate is a valid outcome, so the result is tested before its ID is read.
        EXPECT_EQ(best ? std::optional<long long>(best->ID) : std::nullopt, c.best) << c.what;
    }
}

TEST_F(EquipmentViewTest, AttributeLines)
{
    const auto t = texts();
    const Record speedOnly(Columns{{"baseSpeed", 1.5}});
    // This local hides the fixture's trace lines of the same name for the rest of the test.
    // Figures the row lacks get no line, and a fractional value is printed with two decimals.
    auto lines = getAttributeAttack(repo(), t, &speedOnly, 0);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->labels, (std::vector<std::string>{"速度:"}));
    EXPECT_EQ(lines->values, (std::vector<std::string>{"+1.50"}));

    lines = getAttributeAttack(repo(), t, repo().find("Equipment", 8101), 0);
    ASSERT_TRUE(lines);
    // The fire attack has a line of its own here, although the ability score adds it to the
    // attack.
    EXPECT_EQ(lines->labels, (std::vector<std::string>{"攻击:", "火攻:"}));
    EXPECT_EQ(lines->values, (std::vector<std::string>{"+20", "+5"}));
    EXPECT_EQ(getAttributeAttack(repo(), t, repo().find("Equipment", 8104), 0)->labels[0], "HP:");
    // Rounded up in doubles, as the servers do: 100 × 1.1 is a hair above 110.
    EXPECT_EQ(getAttributeAttack(repo(), t, repo().find("Equipment", 8104), 2)->values[0], "+111");

    // Without a row or without a level there is no result at all, rather than an empty list.
    EXPECT_FALSE(getAttributeAttack(repo(), t, nullptr, 0));
    EXPECT_FALSE(getAttributeAttack(repo(), t, &speedOnly, std::nullopt));
}

} // namespace
} // namespace data
