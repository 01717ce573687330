/*
 * Resets the campaign refresh flags and supplies the small number, random and text helpers of the
 * game. The random draws all pass through battleRandom, which joins the generator in CoreGlobals
 * with the team mode's netCRD, so both states must have been made before the first draw.
 */
#include "app/core_globals.h"

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "app/team_mode_state.h"
#include "app/text_utils.h"
#include "combat/battle_random.h"

namespace app {

void FreshData::reset(bool keepStages)
{
    needFreshMap = true;
    info31010.reset();
    if (!keepStages) {
        // A missing chapter key means ask again, so emptying the map marks every chapter as stale.
        needFreshStage.clear();
        info22010.clear();
    }
}

bool lowMemoryFor(long long maxMemoryFigure, long long platform)
{
    // A figure of zero or less counts as unknown and never as low. On platform 1, 399 is low and
    // 400 is not.
    if (maxMemoryFigure <= 0 || platform != 1) {
        return false;
    }
    return maxMemoryFigure < 400;
}

std::optional<double> getMax(std::optional<double> a, std::optional<double> b)
{
    if (!a) {
        return b;
    }
    if (!b) {
        return a;
    }
    return *a > *b ? a : b;
}

double getMin(double a, double b)
{
    return a < b ? a : b;
}

namespace {

combat::BattleRandom battleRandom(App& app)
{
    // The wrapper is made anew for each draw; netCRD is passed by address, so a change to it shows
    // at the next draw.
    return combat::BattleRandom(app.state<CoreGlobals>().random, &app.state<TeamModeState>().netCRD);
}

std::optional<long long> wholeDraw(App& app, long long low, long long high)
{
    return battleRandom(app).whole(low, high);
}

} // namespace

// The battle's random source draws for the whole game.
double getNetRD(App& app)
{
    return battleRandom(app).real();
}

std::optional<long long> getNetRD(App& app, long long n)
{
    return wholeDraw(app, 1, n);
}

std::optional<long long> getNetRD(App& app, long long a, long long b)
{
    return wholeDraw(app, a, b);
}

long long getDataId(long long a, long long b)
{
    // A small a is shifted by four digits: 12 and 3 give 120003. A large one has its last four
    // digits replaced through integer division: 1230045 and 7 give 1230007.
    if (a < 99999) {
        return a * 10000 + b;
    }
    return a / 10000 * 10000 + b;
}

std::vector<std::string> split(std::string_view text, std::string_view separators)
{
    const std::vector<std::string> seps = str2tab(separators);
    std::vector<std::string> out;
    std::string run;
    for (auto& ch : str2tab(text)) {
        if (std::find(seps.begin(), seps.end(), ch) != seps.end()) {
            // Empty runs are dropped, so ",a,,b," split at "," gives just "a" and "b".
            if (!run.empty()) {
                out.push_back(std::move(run));
                // A moved-from string has no specified content, so it is cleared before the next
                // run is gathered.
                run.clear();
            }
        } else {
            run += ch;
        }
    }
    if (!run.empty()) {
        out.push_back(std::move(run));
    }
    return out;
}

} // namespace app
