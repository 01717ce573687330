// No battle rule reads the director's clock or the wall clock: every file of src/combat/ is read
// for the calls that would.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// what is the text a failure message prints for a line that the pattern matches.
struct ClockRead {
    const char* what;
    std::regex pattern;
};

// The table is a function-local static, so the regexes are compiled on the first call only,
// although readsIn asks for them once per source line.
const std::vector<ClockRead>& clockReads()
{
    static const std::vector<ClockRead> reads{
        {"the director's elapsed time", std::regex(R"(\b(totalTime|frameCount)\s*\()")},
        // Setting the time scale is the view's speed (and holds the frame feed); reading it or
        // scheduling on that clock is a read.
        {"the director's scheduler",
         std::regex(R"(director\s*(\(\s*\))?\s*(\.|->)\s*scheduler\s*\(\s*\)(?!\s*(\.|->)\s*setTimeScale\s*\())")},
        {"the director's timers handed to a node",
         std::regex(R"(director\s*(\(\s*\))?\s*(\.|->)\s*(schedulerPtr|actionManagerPtr|actionManager)\s*\()")},
        {"a wall clock",
         std::regex(R"(std::chrono|<chrono>|<ctime>|\b(steady_clock|system_clock|high_resolution_clock|gettimeofday|)"
                    R"(clock_gettime|SDL_GetTicks\w*|SDL_GetPerformanceCounter)\b|\bstd::time\s*\(|\btime\s*\(\s*)"
                    R"((nullptr|NULL|0)\s*\)|(^|[=(,+\-*/!]|return|std::)\s*clock\s*\(\s*\))")},
    };
    return reads;
}

// The clock reads of one line of code (comments dropped).
std::vector<std::string> readsIn(std::string line)
{
    // The cut is at the first // of the line, before any pattern runs, so a comment may name
    // totalTime() without being reported.
    if (const auto comment = line.find("//"); comment != std::string::npos) {
        line.erase(comment);
    }
    std::vector<std::string> found;
    // The search goes on after a match, so a line that reads two kinds of clock gives two entries.
    for (const ClockRead& read : clockReads()) {
        if (std::regex_search(line, read.pattern)) {
            found.emplace_back(read.what);
        }
    }
    return found;
}

TEST(BattleClockCheck, TheCheckSeesEveryKindOfClockRead)
{
    // Each row is a line of code and whether it must be reported. The false rows pin how narrow
    // the patterns are: "= clock()" counts, while "p.clock()" and "BattleClock& clock()" do not,
    // because neither '.' nor '&' is among the characters allowed before a bare clock call.
    const std::vector<std::pair<const char*, bool>> lines{
        {"const double now = ctx_.director.totalTime();", true},
        {"ctx.director.scheduler().scheduleOnce([](double) {}, 0.8);", true},
        {"host::Scheduler& s = ctx_.director.scheduler();", true},
        {"if (ctx.director.scheduler().timeScale() > 1) {", true},
        {"node->setTimers(ctx_.director.schedulerPtr(), ctx_.director.actionManagerPtr());", true},
        {"auto t = std::chrono::steady_clock::now();", true},
        {"srand(time(nullptr));", true},
        {"const auto ticks = SDL_GetTicks64();", true},
        {"battleScheduler().scheduleOnce([](double) {}, 0.8);", false},
        {"const long long ms = clock_.millis();", false},
        {"const auto since = clock() - started;", true},
        {"p.clock().advanceFrame(dt);", false},
        {"BattleClock& clock() { return clock_; }", false},
        {"// the director's totalTime() is not read here", false},
        {"ctx_.director.scheduler().setTimeScale(capped / 2.0);", false}, // the view's speed, not a read
    };
    for (const auto& [line, read] : lines) {
        EXPECT_EQ(!readsIn(line).empty(), read) << line;
    }
}

TEST(BattleClockCheck, NoFileOfTheBattleReadsAClock)
{
    // The path is relative, so the test has to run with the source root as its working directory.
    // The iterator below does not descend into subdirectories.
    const std::filesystem::path dir = std::filesystem::path("src") / "combat";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << "run from the source tree";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") {
            continue;
        }
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        // Counting starts at 1, so the reported number is the one an editor shows.
        for (int number = 1; std::getline(in, line); ++number) {
            for (const std::string& what : readsIn(line)) {
                ADD_FAILURE() << entry.path().string() << ":" << number << " reads " << what << ": " << line;
            }
        }
    }
    // A floor on the number of files read: without it an empty or nearly empty directory would
    // pass with nothing checked.
    EXPECT_GT(files, 40);
}

} // namespace
