/*
 * Drives a DatFileLoader by hand over small .dat files in a temporary folder and checks which
 * callbacks it makes, and in what order. A batch is queued with pushDataFile and started with
 * readDataFile; after that, work happens only in poll, one file per call. Recorder writes the four
 * kinds of callback into one shared list of strings, so the order between different kinds can be
 * compared too. The fixture connects the two, and a batch ends either in one "end" or in one
 * error.
 */
#include "host/native/data_loader.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace host::native {
namespace {

using testing::TempDir;

// Everything the loader told, in order.
struct Recorder {
    std::vector<std::string> events;
    std::vector<std::pair<std::string, DataRecord>> records;
    std::vector<DataFileError> errors;
    int ends = 0;

    // The lambdas hold this, so the Recorder must stay at its address for as long as the loader
    // may call them.
    DataLoaderCallbacks callbacks()
    {
        return {
            [this](std::string_view table, DataTable&& rows) {
                // The rows are taken apart into single records here, tagged with a copy of the
                // table name, so a test can look at them after the callback has returned.
                for (std::size_t row = 0; row < rows.rowCount(); ++row) {
                    records.emplace_back(std::string(table), rows.record(row));
                }
                events.push_back("table " + std::string(table) + " " + std::to_string(rows.rowCount()));
            },
            [this](std::size_t done, std::size_t total, std::string_view table) {
                events.push_back("progress " + std::to_string(done) + "/" + std::to_string(total) + " " +
                                 std::string(table));
            },
            [this] {
                ++ends;
                events.push_back("end");
            },
            [this](const DataFileError& error) {
                errors.push_back(error);
                events.push_back("error " + error.text());
            },
        };
    }
};

class DataLoaderTest : public ::testing::Test {
protected:
    // setCallbacks is called in the body and not in the initializer list because recorder is
    // declared after loader and exists only once the body runs.
    DataLoaderTest() : loader(dir.path()) { loader.setCallbacks(recorder.callbacks()); }

    // Polls until the loader stops reading; a bounded count in case it never does.
    int pollToEnd()
    {
        int polls = 0;
        // Both finished and failed end the loop, so callers must check the state or the events to
        // learn which it was.
        while (loader.state() == DataLoaderState::reading && polls < 100) {
            loader.poll();
            ++polls;
        }
        return polls;
    }

    TempDir dir;
    DatFileLoader loader;
    Recorder recorder;
};

TEST_F(DataLoaderTest, ReadsOneFilePerPollThenEndsOnce)
{
    dir.write("data/config_card_exp.dat", "Level\toneStarLvlExp\n1\t10\n2\t25\n");
    dir.write("data/config_item.dat", "ID\tname\ticon\n101\t药水\ticon40_1\n");
    dir.write("data/config_name.dat", "ID\tfirstname\tname\n1\t白\t龙\n2\t黑\t虎\n3\t红\t鹰\n");
    loader.pushDataFile("data/config_card_exp.dat", "CardExp");
    loader.pushDataFile("data/config_item.dat", "Item");
    loader.pushDataFile("data/config_name.dat", "Name");

    loader.poll(); // nothing before readDataFile
    EXPECT_TRUE(recorder.events.empty());
    // The returned value holds an error when there is one, so an empty result means the batch has
    // started.
    ASSERT_FALSE(loader.readDataFile());
    EXPECT_TRUE(recorder.events.empty()) << "reading waits for poll()";
    EXPECT_TRUE(loader.readDataFile().has_value()) << "a second read while reading is refused";

    loader.poll();
    // The table comes before its progress line: the two data rows of the first file give "table
    // CardExp 2", and only then is 1 of 3 reported.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"table CardExp 2", "progress 1/3 CardExp"}));
    loader.poll();
    EXPECT_EQ(recorder.events.back(), "progress 2/3 Item");
    EXPECT_EQ(recorder.ends, 0);
    loader.poll();
    EXPECT_EQ(recorder.ends, 1);
    EXPECT_EQ(recorder.events.back(), "end");
    // The end is told in the same poll as the last file, right after its progress, and not in a
    // poll of its own.
    EXPECT_EQ(recorder.events[recorder.events.size() - 2], "progress 3/3 Name");
    EXPECT_EQ(loader.state(), DataLoaderState::finished);

    for (int i = 0; i < 5; ++i) {
        loader.poll();
    }
    EXPECT_EQ(recorder.ends, 1);
    // The files hold 2, 1 and 3 rows, so index 2 is the single Item row and index 5 the last Name
    // row. Number cells arrive as double, other cells as string.
    ASSERT_EQ(recorder.records.size(), 6u);
    EXPECT_EQ(recorder.records[2].first, "Item");
    EXPECT_EQ(std::get<double>(recorder.records[2].second.at("ID")), 101.0);
    EXPECT_EQ(std::get<std::string>(recorder.records[2].second.at("name")), "药水");
    EXPECT_EQ(std::get<std::string>(recorder.records[5].second.at("firstname")), "红");
}

TEST_F(DataLoaderTest, EmptyBatchEndsOnFirstPoll)
{
    ASSERT_FALSE(loader.readDataFile());
    loader.poll();
    // With nothing queued there is no table and no progress line, only the end.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"end"}));
}

TEST_F(DataLoaderTest, BadRowStopsTheBatchWithoutAnyRecordOfThatFile)
{
    dir.write("data/a.dat", "ID\tname\n1\tone\n");
    dir.write("data/b.dat", "ID\tname\n1\tone\n2\ttwo\textra\n3\tthree\n");
    dir.write("data/c.dat", "ID\n1\n");
    loader.pushDataFile("data/a.dat", "A");
    loader.pushDataFile("data/b.dat", "B");
    loader.pushDataFile("data/c.dat", "C");
    ASSERT_FALSE(loader.readDataFile());
    pollToEnd();

    EXPECT_EQ(loader.state(), DataLoaderState::failed);
    // The first row of b.dat is good, yet no "table B" appears: rows are handed over only once
    // their whole file has been read. c.dat is never reached.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"table A 1", "progress 1/3 A",
                                                         "error data/b.dat:3:7: row has 3 fields, the header has 2"}));
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_EQ(recorder.errors[0].file, "data/b.dat");
    EXPECT_EQ(recorder.errors[0].line, 3u);
    EXPECT_EQ(recorder.errors[0].column, 7u);
    EXPECT_EQ(recorder.ends, 0) << "the game must not start on half the tables";
    for (int i = 0; i < 3; ++i) {
        loader.poll();
    }
    EXPECT_EQ(recorder.errors.size(), 1u);
}

TEST_F(DataLoaderTest, MissingFileIsAnErrorNamingIt)
{
    dir.write("data/a.dat", "ID\n1\n");
    loader.pushDataFile("data/a.dat", "A");
    loader.pushDataFile("data/config_missing.dat", "Missing");
    ASSERT_FALSE(loader.readDataFile());
    pollToEnd();

    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_EQ(recorder.errors[0].file, "data/config_missing.dat");
    EXPECT_EQ(recorder.errors[0].line, 0u);
    EXPECT_NE(recorder.errors[0].text().find("data/config_missing.dat: missing data file"), std::string::npos);
    EXPECT_EQ(recorder.ends, 0);
}

TEST_F(DataLoaderTest, FilesPushedAfterAFailureFormTheNextBatch)
{
    loader.pushDataFile("data/none.dat", "None");
    ASSERT_FALSE(loader.readDataFile());
    pollToEnd();
    ASSERT_EQ(loader.state(), DataLoaderState::failed);

    dir.write("data/a.dat", "ID\n1\n");
    loader.pushDataFile("data/a.dat", "A");
    // A failed loader accepts a new batch without being reset.
    ASSERT_FALSE(loader.readDataFile());
    pollToEnd();
    EXPECT_EQ(loader.state(), DataLoaderState::finished);
    EXPECT_EQ(recorder.events.back(), "end");
    // The count is 1/1, so the file that failed before is neither tried again nor counted.
    EXPECT_EQ(recorder.events[recorder.events.size() - 2], "progress 1/1 A");
}

} // namespace
} // namespace host::native
