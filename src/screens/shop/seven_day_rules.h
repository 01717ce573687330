#pragma once
// The seven-day goals' rules that need no screen: the tasks of each day from `Activity_parkour`,
// a task's progress entry and text, the done count, the day shown at opening, the day claim's
// state, the row selected, which days are due and whether home's seven-day marker shows
// (`getTaskDrawState`).

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/parkour_records.h"

namespace data {
class Repository;
}

namespace shop {

inline constexpr int kSevenDays = 7;
inline constexpr int kDayTasks = 4;

// One row of `Activity_parkour`.
struct ParkourTask {
    long long id = 0;
    long long day = 0;
    long long turn = 0;
    std::string desc;
    long long demandCode = 0; // also the task code
    long long bonusCode = 0;
    long long endBonus = 0;
    long long linkid = 0;
};
// The tasks of days 1 to 7, each in `turn` order; rows of another day are left out.
std::array<std::vector<ParkourTask>, kSevenDays> groupParkourTasks(const data::Repository& repo);

// A task's progress entry from the server's list.
using data::ParkourEntry;
// The first entry whose `demandCode` (or, for the claim section, `taskCode`) is the code.
std::optional<ParkourEntry> parkourEntry(const std::vector<ParkourEntry>& progress, long long code,
                                         bool byTaskCode = false);

// "current/target" of a task: condition A when the entry's `demandAType` is above 0, else B; the
// player's level (type 5) or `fcEver` (type 29) against `ParaA`, else the entry's count against
// `ParaB`; a current above the target shows as the target.
std::string parkourProgressText(const data::Repository& repo, const ParkourEntry& entry, long long demandCode,
                                long long level, long long fcEver);

// Tasks of the day in state 1 or 2 (a task without an entry counts as neither).
int parkourDoneCount(const std::vector<ParkourTask>& tasks, const std::vector<ParkourEntry>& progress);
// The day shown at opening: the day count within 1 to 7 (0 or less gives 1).
int parkourInitialDay(long long dayCount);
// Whether the day's reward is recorded as claimed (an absent list: none).
bool parkourDayClaimed(const std::vector<data::ParkourDayClaimed>& endBonusInfo, int day);

enum class DayClaim { Disabled, Enabled, Claimed };
DayClaim parkourDayClaim(int done, int taskCount, bool claimed);

// The row selected when a day shows (0-based): its first claimable task, else its first in
// progress, else the first.
int parkourSelectedRow(const std::vector<ParkourTask>& tasks, const std::vector<ParkourEntry>& progress);

// A day is due when it is reached (at most the day count) and a task of it is claimable, or all its
// tasks are done and its reward is not claimed.
bool parkourDayDue(int day, long long dayCount, const std::vector<ParkourTask>& tasks,
                   const std::vector<ParkourEntry>& progress, const std::vector<data::ParkourDayClaimed>& endBonusInfo);

// `getTaskDrawState`: a task of a reached day is claimable. Day rewards are not considered.
bool getTaskDrawState(const std::array<std::vector<ParkourTask>, kSevenDays>& days, long long dayCount,
                      const std::vector<ParkourEntry>& progress);

} // namespace shop
