// Loading the 61 data tables at 100 times the sample size, through the real loader and the
// repository's key rules, as the login screen's start button does.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "data/repository.h"
#include "host/native/data_file.h"
#include "host/native/data_loader.h"

namespace {

constexpr int kCopies = 100;
// Key offset between copies: above every key of the sample set.
constexpr double kKeyStride = 10'000'000;

std::filesystem::path resDir()
{
    if (const char* dir = std::getenv("BALL_RES_DIR")) {
        return dir;
    }
    return std::filesystem::path(BALL_SOURCE_DIR) / "res";
}

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string escapeField(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string fieldText(const data::Value& value)
{
    return std::holds_alternative<double>(value) ? data::formatNumber(std::get<double>(value))
                                                 : escapeField(std::get<std::string>(value));
}

// The sample set with every row repeated kCopies times under fresh keys, in a scratch folder.
class LargeSet {
public:
    LargeSet()
    {
        std::random_device device;
        root_ = std::filesystem::temp_directory_path() / ("ballcards-data-bench-" + std::to_string(device()));
        std::filesystem::create_directories(root_ / "data");
        for (const data::DataFile& file : data::kDataFiles) {
            const std::string path(file.path);
            auto table = host::native::parseDataFile(readFile(resDir() / path), path);
            if (!table) {
                throw std::runtime_error(table.error().text());
            }
            writeCopies(*table, root_ / path, file.table == data::kLevelKeyedTable ? "Level" : "ID");
        }
    }
    ~LargeSet()
    {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    LargeSet(const LargeSet&) = delete;
    LargeSet& operator=(const LargeSet&) = delete;

    const std::filesystem::path& root() const { return root_; }
    long records() const { return records_; }

private:
    void writeCopies(const host::native::DataTable& table, const std::filesystem::path& out, const std::string& key)
    {
        std::ofstream file(out, std::ios::binary);
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            file << (i ? "\t" : "") << escapeField(table.columns[i]);
        }
        file << '\n';
        for (int copy = 0; copy < kCopies; ++copy) {
            for (const auto& record : table.records) {
                for (std::size_t i = 0; i < table.columns.size(); ++i) {
                    const std::string& column = table.columns[i];
                    data::Value value = record.at(column);
                    if (column == key && copy > 0) {
                        if (const double* number = std::get_if<double>(&value)) {
                            value = *number + copy * kKeyStride;
                        } else {
                            value = std::get<std::string>(value) + "_" + std::to_string(copy);
                        }
                    }
                    file << (i ? "\t" : "") << fieldText(value);
                }
                file << '\n';
                ++records_;
            }
        }
    }

    std::filesystem::path root_;
    long records_ = 0;
};

void BM_LoadAllTables(benchmark::State& state)
{
    const LargeSet set;
    for (auto _ : state) {
        host::native::DatFileLoader loader(set.root());
        data::Repository repository(loader);
        int logins = 0;
        repository.hooks().LoginToGame = [&logins] { ++logins; };
        if (auto refused = repository.load()) {
            state.SkipWithError(refused->c_str());
            return;
        }
        for (int polls = 0; polls < 1000 && loader.state() == host::native::DataLoaderState::reading; ++polls) {
            loader.poll();
        }
        if (logins != 1 || repository.tableCount() != data::kDataFiles.size()) {
            state.SkipWithError("the large set did not load");
            return;
        }
        benchmark::DoNotOptimize(repository.find("Card", 4004001.0));
    }
    state.counters["records"] = static_cast<double>(set.records());
    state.counters["records_per_second"] =
        benchmark::Counter(static_cast<double>(set.records()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

} // namespace
