// A role's level after an exp gain, over a player-level table of three rows and a top level.

#include <gtest/gtest.h>

#include "devserver/role_level.h"
#include "host/native/data_file.h"

namespace devserver {
namespace {

void levels(data::Repository& repo, const char* rows)
{
    auto table = host::native::parseDataFile(std::string("ID\tlevelMaxExp\n") + rows, "data/config_player.dat");
    EXPECT_TRUE(table) << table.error().text();
    repo.insertRows("Player", std::move(table).value());
}

TEST(RoleLevel, ExpFillsLevelsAndCarriesTheRestUpToTheTop)
{
    data::Repository repo;
    levels(repo, "1\t120\n2\t280\n3\t480\n4\t0\n");
    struct Case {
        RoleLevel now;
        long long gained;
        RoleLevel after;
    } cases[] = {
        {{1, 0}, 110, {1, 110}},                                                  // short of the first level's 120
        {{1, 110}, 10, {2, 0}},                                                   // exactly full
        {{1, 110}, 130, {2, 120}},                                                // one level, the rest carried
        {{1, 0}, 800, {3, 400}},                                                  // two levels at once
        {{3, 400}, 5000, {4, 0}},                                                 // the top level keeps no exp
        {{4, 0}, 50, {4, 0}},      {{2, 10}, 0, {2, 10}}, {{2, 10}, -5, {2, 10}}, // a negative gain changes nothing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gainRoleExp(repo, c.now, c.gained), c.after)
            << "level " << c.now.level << " exp " << c.now.exp << " + " << c.gained;
    }
}

TEST(RoleLevel, ALastRowWithAFillStopsAtAFullBarAndAMissingLevelKeepsItsExp)
{
    data::Repository repo;
    levels(repo, "1\t120\n2\t280\n");
    EXPECT_EQ(gainRoleExp(repo, {1, 0}, 1000), (RoleLevel{2, 280}));
    EXPECT_EQ(gainRoleExp(repo, {7, 30}, 40), (RoleLevel{7, 70}));
    const data::Repository none;
    EXPECT_EQ(gainRoleExp(none, {1, 0}, 500), (RoleLevel{1, 500}));
}

} // namespace
} // namespace devserver
