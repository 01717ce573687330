// The soul level-up's rules: the cap by star, the preview's level, cost and gains for soul items
// and card deputies, the soul skills shown, the order of the upgrade's checks, and the request body
// with its quoted ids.

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/request_builder.h"
#include "data/repository.h"
#include "host/native/data_file.h"
#include "screens/cards/soul_rules.h"

namespace cards {
namespace {

host::native::DataTable parsed(const std::string& bytes)
{
    auto table = host::native::parseDataFile(bytes, "data/t.dat");
    if (!table) {
        throw std::runtime_error(table.error().text());
    }
    return std::move(table).value();
}

// Track 1: ten levels at 1000 × level, levels 1 to 6 at three stars, 7 to 10 at four; each level
// adds 10 hp, 2 attack and 0.5 speed; soul skills at 2, 4, 6, 8, 9 and 10. Track 2 has one level.
struct SoulTables : testing::Test {
    data::Repository repo;
    void SetUp() override
    {
        std::string rows = "ID\tsoulCode\tlevel\tneedStar\tneedMoney\taddHp\taddAtt\taddSpd\tsoulskill\n";
        const int skills[] = {0, 0, 501, 0, 502, 0, 503, 0, 504, 505, 506};
        for (int level = 1; level <= 10; ++level) {
            rows += std::to_string(level) + "\t1\t" + std::to_string(level) + "\t" + (level <= 6 ? "3" : "4") + "\t" +
                    std::to_string(1000 * level) + "\t10\t2\t0.5\t" + std::to_string(skills[level]) + "\n";
        }
        rows += "11\t2\t1\t3\t500\t1\t1\t1\t0\n";
        repo.insertRows("Card_soul", parsed(rows));
    }
};

TEST_F(SoulTables, TheCapCountsTheTracksRowsAtOrBelowTheStar)
{
    EXPECT_EQ(soulLevelCap(repo, 1, 3), 6);
    EXPECT_EQ(soulLevelCap(repo, 1, 4), 10);
    EXPECT_EQ(soulLevelCap(repo, 1, 2), 0);
    EXPECT_EQ(soulLevelCap(repo, 3, 5), 0) << "no track";
}

// Track 3's rows stand past a gap in the ids (30, 31, then 40): every one of them counts.
TEST(SoulTablesWithAGap, TheCapThePreviewAndTheSkillsReadEveryRow)
{
    data::Repository repo;
    repo.insertRows("Card_soul", parsed("ID\tsoulCode\tlevel\tneedStar\tneedMoney\taddHp\taddAtt\taddSpd\tsoulskill\n"
                                        "30\t3\t1\t3\t100\t10\t1\t1\t601\n"
                                        "31\t3\t2\t3\t200\t10\t1\t1\t0\n"
                                        "40\t3\t3\t3\t300\t10\t1\t1\t602\n"));
    EXPECT_EQ(soulLevelCap(repo, 3, 3), 3);
    const SoulPreview p = soulPreview(repo, 3, 2, 3, SoulDeputy{.item = true});
    EXPECT_EQ(p.level, 3);
    EXPECT_EQ(p.price, 300);
    EXPECT_EQ(p.hp, 10);
    const auto skills = soulSkills(repo, 3);
    ASSERT_EQ(skills.size(), 2u);
    EXPECT_EQ(skills.back().level, 3);
}

TEST_F(SoulTables, ThePreviewsLevelCostAndGains)
{
    struct Case {
        const char* name;
        long long mainSoul, cap;
        SoulDeputy deputy;
        long long level;
        double needMoney, hp;
    } cases[] = {
        // A soul item at L gives L + 1 for the difference of the two levels' prices.
        {"item at 0", 0, 10, {.item = true}, 1, 1000, 10},
        {"item at 4", 4, 10, {.item = true}, 5, 1000, 10},
        // A card at soul 3 on a main card at 1: level 5, price of 5 less that of 3, gains of 2 to 5.
        {"card at 3 on 1", 1, 10, {.item = false, .soulLvl = 3}, 5, 2000, 40},
        // Main 8, deputy 3, cap 10: the level stops at the cap.
        {"past the cap", 8, 10, {.item = false, .soulLvl = 3}, 10, 2000, 20}, // base 8: 10000 − 8000
        // A deputy above the main card: the base is the deputy's level.
        {"deputy above", 1, 10, {.item = false, .soulLvl = 4}, 6, 2000, 50},
    };
    for (const auto& c : cases) {
        const auto p = soulPreview(repo, 1, c.mainSoul, c.cap, c.deputy);
        EXPECT_EQ(p.level, c.level) << c.name;
        EXPECT_EQ(p.needMoney, c.needMoney) << c.name;
        EXPECT_EQ(p.hp, c.hp) << c.name;
        EXPECT_DOUBLE_EQ(p.speed, c.hp / 20) << c.name;
    }
    EXPECT_EQ(soulPreview(repo, 1, 0, 0, {.item = true}).level, 0) << "a cap of 0";
}

TEST_F(SoulTables, SoulSkillsComeInTableOrderWithTheirLevels)
{
    const auto skills = soulSkills(repo, 1);
    ASSERT_EQ(skills.size(), 6U) << "the screen shows the first five";
    EXPECT_EQ(skills[0].skill, 501);
    EXPECT_EQ(skills[0].level, 2);
    EXPECT_EQ(skills[5].level, 10);
    EXPECT_TRUE(soulSkills(repo, 2).empty());
}

TEST(SoulChecks, TheFirstFailingCheckInOrderDecides)
{
    const SoulCheckInput ok{.hasMain = true,
                            .deputy = SoulDeputy{.item = false, .soulLvl = 1},
                            .money = 5000,
                            .needMoney = 2000,
                            .mainStar = 4,
                            .mainLevel = 10,
                            .deputyStar = 3,
                            .deputyLevel = 5,
                            .mainSoul = 2,
                            .cap = 10};
    struct Case {
        const char* name;
        SoulCheckInput in;
        SoulStep step;
    };
    auto with = [&](auto change) {
        SoulCheckInput in = ok;
        change(in);
        return in;
    };
    const Case cases[] = {
        {"fine", ok, SoulStep::kSend},
        {"no main", with([](auto& i) {
             i.hasMain = false;
             i.deputy.reset();
         }),
         SoulStep::kNoMain},
        {"no deputy", with([](auto& i) {
             i.deputy.reset();
             i.mainSoul = 10;
         }),
         SoulStep::kNoDeputy},
        // Money first: before the star and the level.
        {"money", with([](auto& i) {
             i.money = 1999;
             i.deputyStar = 5;
         }),
         SoulStep::kNoMoney},
        {"money exactly", with([](auto& i) { i.money = 2000; }), SoulStep::kSend},
        {"star", with([](auto& i) {
             i.deputyStar = 5;
             i.deputyLevel = 20;
         }),
         SoulStep::kStarTooHigh},
        {"level", with([](auto& i) { i.deputyLevel = 11; }), SoulStep::kLevelTooHigh},
        // A soul item has neither star nor level.
        {"item", with([](auto& i) {
             i.deputy = SoulDeputy{.item = true};
             i.deputyStar.reset();
             i.deputyLevel.reset();
         }),
         SoulStep::kSend},
        {"at the cap", with([](auto& i) { i.mainSoul = 10; }), SoulStep::kAtCap},
        // Main 8 + deputy 3 + 1 passes 10: the confirmation, nothing sent.
        {"over the cap", with([](auto& i) {
             i.mainSoul = 8;
             i.deputy = SoulDeputy{.item = false, .soulLvl = 3};
         }),
         SoulStep::kConfirmOverCap},
        {"up to the cap", with([](auto& i) {
             i.mainSoul = 8;
             i.deputy = SoulDeputy{.item = false, .soulLvl = 1};
         }),
         SoulStep::kSend},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(soulCheck(c.in), c.step) << c.name;
    }
}

TEST(SoulRequest, TheIdsGoQuotedFromWholeNumbers)
{
    const auto body = [](const UpShiftCard& r) { return app::buildGameBody(r.call(), "KEY").text(); };
    EXPECT_EQ(body({.deputyId = 30, .masterCardId = 12, .item = false}),
              "c=Card&m=upShift&params={cardIdList:'30',masterCardId:'12',flag:0}&k=KEY");
    EXPECT_EQ(body({.deputyId = 6, .masterCardId = 12, .item = true}),
              "c=Card&m=upShift&params={cardIdList:'6',masterCardId:'12',flag:1}&k=KEY");
}

} // namespace
} // namespace cards
