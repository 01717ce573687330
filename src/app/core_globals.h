#pragma once
// State the `define`, `global` and `initialize` modules declare, and the small numeric and text
// functions of `global`.
//
// Names follow the game's own where C++ allows: `_DEBUG` and `_LOAD_FLAG` begin with an
// underscore and a capital, which C++ reserves, so they are `debugFlag` (kept by DebugOutput)
// and `loadFlag` here.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/mission_records.h"
#include "host/net/byte_stream.h"

namespace app {

class App;

// Campaign refresh flags: read and written by the world map and the stage screens.
struct FreshData {
    bool needFreshMap = true;                                        // ask for the map information again
    std::map<std::string, bool> needFreshStage;                      // by chapter key; missing: ask again
    std::map<std::string, std::vector<data::StageRecord>> info22010; // last stage records by chapter key
    std::optional<nlohmann::json> info31010;                         // last map reply

    // Asks for the map again; without `keepStages` also forgets the stage lists.
    void reset(bool keepStages = false);
};

struct CoreGlobals {
    // `define`
    bool loadFlag = false; // `_LOAD_FLAG`: the first data load has started
    // `global`
    bool block_one = false;
    bool bLowMem = false;
    host::net::ByteStream SendPacket; // the legacy packet layer's outgoing stream
    FreshData freshData;
    // `initialize`
    double delayTime = 2;
    bool isShowLoadingOpenAnimation = false;
    // The runtime's own random generator, seeded from the clock at start-up.
    std::mt19937 random{1};
};

// The low-memory rule of `global`: only on a handheld ("platform" 1) with a known figure.
bool lowMemoryFor(long long maxMemoryFigure, long long platform);

// The larger of two numbers; a missing one gives the other.
std::optional<double> getMax(std::optional<double> a, std::optional<double> b);
double getMin(double a, double b);

// Random draws, delegated to the shared generator `netCRD` of the team mode's state while a team
// battle has one. A real number in [0, 1); a whole number in 1..n; a whole number in a..b.
// An empty interval raises nothing and gives nothing; the generator still advances.
double getNetRD(App& app);
std::optional<long long> getNetRD(App& app, long long n);
std::optional<long long> getNetRD(App& app, long long a, long long b);

// Legacy battle statistics ids.
long long getDataId(long long a, long long b);

// The maximal runs of `text` that hold none of the separator characters (characters of `separators`, UTF-8).
std::vector<std::string> split(std::string_view text, std::string_view separators);

} // namespace app
