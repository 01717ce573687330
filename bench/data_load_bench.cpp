// Loading the 61 data tables at 1 and 100 times the sample size, through the real loader and the
// repository's key rules, as the login screen's start button does. The reference, timed in the
// same iterations, reads the same files line by line with std::getline; `ratio` is load time over
// reference time (the goal at 100 times: at most 3).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/repository.h"
#include "host/native/data_file.h"
#include "host/native/data_loader.h"
#include "source_dir.h"

namespace {

// Key offset between copies: above every key of the sample set.
constexpr double kKeyStride = 10'000'000;

// A BALL_RES_DIR set in the environment wins over the res folder of the source tree, so the
// benchmark can run on another data set without a rebuild.
std::filesystem::path resDir()
{
    if (const char* dir = std::getenv("BALL_RES_DIR")) {
        return dir;
    }
    return std::filesystem::path(BALL_SOURCE_DIR) / "res";
}

// The fields are views into the caller's text, so that string must outlive them and stay
// unchanged. Empty fields are kept: "a\t\tb" gives "a", "" and "b", and an empty line gives one
// empty field.
std::vector<std::string_view> splitTabs(std::string_view line)
{
    std::vector<std::string_view> fields;
    while (true) {
        const auto tab = line.find('\t');
        // With no tab left, `tab` is npos and substr takes the whole rest, so the last field is
        // stored before the return below.
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(tab + 1);
    }
}

// The key field of copy `copy`: numbers move up by the stride, texts get a suffix.
std::string copiedKey(std::string_view raw, int copy)
{
    // The first copy keeps its keys byte for byte, so a key of the sample set, such as the card
    // looked up in the benchmark, is still found.
    if (copy == 0) {
        return std::string(raw);
    }
    // For copy 2, the key 4004001 becomes the number 24004001, while a key that does not parse as
    // a number, such as "abc", becomes "abc_2".
    if (auto number = host::native::parseDecimalNumber(raw)) {
        return data::formatNumber(*number + copy * kKeyStride);
    }
    return std::string(raw) + "_" + std::to_string(copy);
}

// The sample set with every row repeated `copies` times under fresh keys, in a scratch folder.
class LargeSet {
public:
    // The scratch folder mirrors the relative paths of the resource folder, so the loader can take
    // it as its root. The whole set is written here, before anything is timed.
    explicit LargeSet(int copies)
    {
        // The random suffix keeps runs at the same time out of each other's folders.
        std::random_device device;
        root_ = std::filesystem::temp_directory_path() / ("ballcards-data-bench-" + std::to_string(device()));
        // std::ofstream creates no folders, so this one must exist before the first table is
        // written.
        std::filesystem::create_directories(root_ / "data");
        for (const data::DataFile& file : data::kDataFiles) {
            const std::string path(file.path);
            // One table is keyed by its Level column and the others by ID; only that column
            // changes from copy to copy.
            writeCopies(resDir() / path, root_ / path, file.table == data::kLevelKeyedTable ? "Level" : "ID", copies);
            files_.push_back(root_ / path);
        }
    }
    ~LargeSet()
    {
        // The overload with an error code reports a failed removal without throwing, which a
        // destructor must not do.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would share the folder, and the first of the two destroyed would delete the other's
    // files.
    LargeSet(const LargeSet&) = delete;
    LargeSet& operator=(const LargeSet&) = delete;

    const std::filesystem::path& root() const { return root_; }
    const std::vector<std::filesystem::path>& files() const { return files_; }
    long records() const { return records_; }

private:
    void writeCopies(const std::filesystem::path& in, const std::filesystem::path& out, std::string_view key,
                     int copies)
    {
        std::ifstream sample(in, std::ios::binary);
        if (!sample) {
            throw std::runtime_error("cannot read " + in.string());
        }
        std::vector<std::string> rows;
        std::string header;
        for (std::string line; std::getline(sample, line);) {
            // Binary mode leaves the carriage return of a CRLF line in place. Left on, it would
            // become part of the last field, and a key column standing last would not match its
            // name.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (line.empty()) {
                continue;
            }
            (header.empty() ? header : rows.emplace_back()) = line;
        }
        const auto names = splitTabs(header);
        // One past the last column stands for "no key column found"; if a name occurs twice, the
        // last one counts.
        std::size_t keyAt = names.size();
        for (std::size_t i = 0; i < names.size(); ++i) {
            keyAt = names[i] == key ? i : keyAt;
        }
        std::ofstream file(out, std::ios::binary);
        file << header << '\n';
        for (int copy = 0; copy < copies; ++copy) {
            for (const std::string& row : rows) {
                const auto fields = splitTabs(row);
                for (std::size_t i = 0; i < fields.size(); ++i) {
                    // The tab goes before every field but the first, so empty fields at the end of
                    // a row survive. splitTabs views `row`, which stays alive in `rows` meanwhile.
                    file << (i ? "\t" : "") << (i == keyAt ? copiedKey(fields[i], copy) : std::string(fields[i]));
                }
                file << '\n';
                // Headers are not counted: 10 rows at 100 copies make 1000 records.
                ++records_;
            }
        }
    }

    std::filesystem::path root_;
    std::vector<std::filesystem::path> files_;
    long records_ = 0;
};

// The reference: every line of every file through std::getline, as a plain reader would.
std::size_t readLines(const LargeSet& set)
{
    std::size_t bytes = 0;
    std::string line;
    for (const auto& path : set.files()) {
        std::ifstream in(path, std::ios::binary);
        while (std::getline(in, line)) {
            // getline drops the line end, so one byte is added back for it. The sum depends on
            // every line, which gives the caller a result to keep alive.
            bytes += line.size() + 1;
        }
    }
    return bytes;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LoadAllTables(benchmark::State& state)
{
    // Built once per run, outside the loop, so writing the files is in neither time.
    const LargeSet set(static_cast<int>(state.range(0)));
    double referenceSeconds = 0;
    double loadSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(readLines(set));
        referenceSeconds += secondsSince(start);

        start = std::chrono::steady_clock::now();
        // Loader and repository are new in each iteration and built inside the timed span, so no
        // table loaded earlier shortens a later load.
        host::native::DatFileLoader loader(set.root());
        data::Repository repository(loader);
        int logins = 0;
        // The hook is set before load() so that a login during the load is counted; exactly one is
        // expected below.
        repository.hooks().LoginToGame = [&logins] { ++logins; };
        if (auto refused = repository.load()) {
            state.SkipWithError(refused->c_str());
            return;
        }
        // The limit of 1000 polls turns a load that never finishes into the error below instead of
        // a hang.
        for (int polls = 0; polls < 1000 && loader.state() == host::native::DataLoaderState::reading; ++polls) {
            loader.poll();
        }
        // One lookup belongs to the measured time. Its key comes from the unchanged first copy.
        benchmark::DoNotOptimize(repository.find("Card", 4004001.0));
        const double seconds = secondsSince(start);
        loadSeconds += seconds;
        // Only the load is reported as the benchmark's time; the getline pass shows up in the
        // counters alone.
        state.SetIterationTime(seconds);
        if (logins != 1 || repository.tableCount() != data::kDataFiles.size()) {
            state.SkipWithError("the large set did not load");
            return;
        }
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["records"] = static_cast<double>(set.records());
    state.counters["getline_ms"] = referenceSeconds / iterations * 1e3;
    // Both sums cover the same iterations, so their quotient needs no division by the count.
    state.counters["ratio"] = loadSeconds / referenceSeconds;
}
BENCHMARK(BM_LoadAllTables)->ArgName("copies")->Arg(1)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
