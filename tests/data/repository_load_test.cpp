/*
 * Runs a whole load from files on disk: the sample set, a copy of it with one broken file, and a
 * scratch directory with no files put in. The load call hands the files over, and each later poll
 * of the loader reads one, so the tests must poll before they look for tables. LoadedSet keeps the
 * repository and loader together with what was reported: progress steps, errors, logins and echoed
 * lines.
 */
#include <gtest/gtest.h>

#include "data_test_support.h"

namespace data {
namespace {

using testing::LoadedSet;
using testing::ScratchDir;

TEST(RepositoryLoadTest, SampleSetFillsEveryTableInOneRun)
{
    LoadedSet set(testing::resDir());
    Repository& repository = *set.repository;
    EXPECT_FALSE(repository.loadFlag());
    // The returned optional carries a refusal, so nullopt means the load was accepted.
    ASSERT_EQ(repository.load(), std::nullopt);
    EXPECT_TRUE(repository.loadFlag()) << "set once every file is handed over";
    EXPECT_EQ(set.progressSteps, 0) << "files are read by the polls, not by load";

    // One file per poll, so the loading bar moves between files.
    set.loader->poll();
    EXPECT_EQ(set.progressSteps, 1);
    // CardExp belongs to the first file in the order, so one poll fills it while Item still waits.
    EXPECT_NE(repository.table("CardExp"), nullptr);
    EXPECT_EQ(repository.table("Item"), nullptr);

    set.pollToEnd();
    // The streamed message is evaluated just when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(set.errors.empty()) << set.errors.front().text();
    EXPECT_EQ(set.progressSteps, 61);
    EXPECT_EQ(repository.filesRead(), 61u);
    EXPECT_EQ(set.logins, 1);
    EXPECT_TRUE(repository.loadFinished());
    EXPECT_TRUE(set.echoed.empty()) << set.echoed.front();
    EXPECT_EQ(repository.getDataCount(), 61u);

    EXPECT_EQ(repository.tableCount(), 61u);
    for (const DataFile& file : kDataFiles) {
        const Table* table = repository.table(file.table);
        ASSERT_NE(table, nullptr) << file.table;
        EXPECT_FALSE(table->empty()) << file.table;
    }

    // Handing the files over again is refused, and nothing more is read.
    EXPECT_TRUE(repository.load().has_value());
    set.pollToEnd();
    EXPECT_EQ(set.logins, 1);
    EXPECT_EQ(set.progressSteps, 61);
}

TEST(RepositoryLoadTest, ReaderViewOfTheSample)
{
    const auto set = testing::loadSample();
    const Repository& repository = *set->repository;
    const Record* card = repository.find("Card", 4004001.0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->text("name").value(), "炎之剑士");
    EXPECT_EQ(card->number("adoHp").value(), 40.0);
    EXPECT_EQ(card->json("movexy").value(), nlohmann::json::array({4, -6}));
    EXPECT_EQ(repository.find("CardExp", 1.0)->number("threeStarLvlExp").value(), 90.0);
    EXPECT_NE(repository.find("Activity", "QX0001"), nullptr);
    EXPECT_EQ(repository.find("Tower", 1.0)->number("layer").value(), 1.0);
    EXPECT_EQ(repository.find("Recharge", 10000.0)->text("code").value(), "month_card");
}

TEST(RepositoryLoadTest, MalformedFileStopsLoadingWithItsPlace)
{
    ScratchDir dir;
    // A copy of the sample set with one broken file in the middle of the order.
    for (const DataFile& file : kDataFiles) {
        // Creating a directory that already exists is no error, so repeating this for each file
        // does no harm.
        std::filesystem::create_directories(dir.path() / "data");
        std::filesystem::copy_file(testing::resDir() / file.path, dir.path() / file.path);
    }
    dir.write("data/config_mission.dat", "ID\tname\tpowerCost\n200101\t初入森林\t5\n200102\t林间小道\n");

    LoadedSet set(dir.path());
    ASSERT_EQ(set.repository->load(), std::nullopt);
    set.pollToEnd();

    ASSERT_EQ(set.errors.size(), 1u);
    const auto& error = set.errors.front();
    EXPECT_EQ(error.file, "data/config_mission.dat");
    EXPECT_EQ(error.line, 3u);
    // Columns count characters, not bytes: the four Chinese characters take twelve bytes in UTF-8,
    // and a byte count would give 20.
    EXPECT_EQ(error.column, 12u) << "just past the 6 + 1 + 4 characters of the short row";
    EXPECT_NE(error.text().find("data/config_mission.dat:3:12:"), std::string::npos) << error.text();
    ASSERT_TRUE(set.repository->loadError().has_value());
    EXPECT_EQ(set.repository->loadError()->file, "data/config_mission.dat");

    EXPECT_EQ(set.logins, 0) << "the game never starts on a partial set";
    EXPECT_EQ(set.progressSteps, 14) << "the 14 files before the broken one";
    EXPECT_EQ(set.repository->table("Mission"), nullptr) << "a bad file delivers none of its records";
    EXPECT_EQ(set.repository->table("Total_login"), nullptr) << "files after it are not read";
}

TEST(RepositoryLoadTest, MissingFileIsReported)
{
    ScratchDir dir;
    LoadedSet set(dir.path());
    ASSERT_EQ(set.repository->load(), std::nullopt);
    set.pollToEnd();
    // Every file is absent, yet one error arrives, because loading stops at the first file in the
    // order.
    ASSERT_EQ(set.errors.size(), 1u);
    EXPECT_EQ(set.errors.front().file, "data/config_card_exp.dat");
    EXPECT_EQ(set.logins, 0);
    EXPECT_EQ(set.repository->tableCount(), 0u);
}

} // namespace
} // namespace data
