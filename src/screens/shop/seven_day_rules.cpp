/*
 * Groups the rows of `Activity_parkour` into one task list per day and answers the seven-day
 * screen's questions about them. The functions keep no state: callers pass in the grouped tasks,
 * the player's progress and the claimed day rewards, and get a value back. Tasks and progress meet
 * in `parkourEntry`, which matches on the demand code. An entry in state 1 is claimable and one in
 * state 0 is in progress, while states 1 and 2 both count as done.
 */
#include "screens/shop/seven_day_rules.h"

#include <algorithm>

#include "data/repository.h"
#include "data/table.h"

namespace shop {

namespace {

// The cast drops any fraction, and a row without the column reads as 0.
long long column(const data::Record& row, const char* name)
{
    return static_cast<long long>(row.numberOr(name, 0));
}

// For these two demand types the current value is a player figure passed in by the caller, not a
// count kept in the progress entry.
constexpr long long kLevelDemand = 5;
constexpr long long kPowerDemand = 29;

} // namespace

std::array<std::vector<ParkourTask>, kSevenDays> groupParkourTasks(const data::Repository& repo)
{
    std::array<std::vector<ParkourTask>, kSevenDays> days;
    const auto* table = repo.table("Activity_parkour");
    if (table == nullptr) {
        return days;
    }
    for (const auto& row : table->records()) {
        const long long day = column(row, "day");
        // The day becomes an array index below, so this check keeps `day - 1` within 0 to 6. A row
        // without a day reads as 0 and is dropped here too.
        if (day < 1 || day > kSevenDays) {
            continue;
        }
        days[static_cast<std::size_t>(day - 1)].push_back({.id = column(row, "ID"),
                                                           .day = day,
                                                           .turn = column(row, "turn"),
                                                           .desc = row.textOr("desc", ""),
                                                           .demandCode = column(row, "demandCode"),
                                                           .bonusCode = column(row, "bonusCode"),
                                                           .endBonus = column(row, "endBonus"),
                                                           .linkid = column(row, "linkid")});
    }
    for (auto& list : days) {
        // The stable sort keeps tasks with equal `turn` in table order, so the row index that
        // `parkourSelectedRow` returns does not vary between runs.
        std::stable_sort(list.begin(), list.end(),
                         [](const ParkourTask& a, const ParkourTask& b) { return a.turn < b.turn; });
    }
    return days;
}

std::optional<ParkourEntry> parkourEntry(const std::vector<ParkourEntry>& progress, long long code, bool byTaskCode)
{
    for (const auto& e : progress) {
        if ((byTaskCode ? e.taskCode : e.demandCode) == code) {
            // The caller gets a copy, which stays valid when the progress list is replaced.
            return e;
        }
    }
    return std::nullopt;
}

std::string parkourProgressText(const data::Repository& repo, const ParkourEntry& entry, long long demandCode,
                                long long level, long long fcEver)
{
    const auto* row = repo.find("Task_demand", static_cast<double>(demandCode));
    if (row == nullptr) {
        return "";
    }
    // The entry decides between condition A and B, but the type and the target are then read from
    // the table row.
    const bool a = entry.demandAType > 0;
    const long long type = column(*row, a ? "demandAType" : "demandBType");
    long long current = a ? entry.demandAParaB : entry.demandBParaB;
    long long target = column(*row, a ? "demandAParaB" : "demandBParaB");
    // With a level target of 30, a player at level 12 gets "12/30" and one at level 42 gets
    // "30/30".
    if (type == kLevelDemand || type == kPowerDemand) {
        current = type == kLevelDemand ? level : fcEver;
        target = column(*row, a ? "demandAParaA" : "demandBParaA");
    }
    return std::to_string(std::min(current, target)) + "/" + std::to_string(target);
}

int parkourDoneCount(const std::vector<ParkourTask>& tasks, const std::vector<ParkourEntry>& progress)
{
    int done = 0;
    for (const auto& task : tasks) {
        const auto entry = parkourEntry(progress, task.demandCode);
        if (entry && (entry->state == 1 || entry->state == 2)) {
            ++done;
        }
    }
    return done;
}

int parkourInitialDay(long long dayCount)
{
    // The comparison is made before narrowing to `int`, so a very large day count cannot overflow.
    // A count of 12 gives 7, 3 gives 3 and -1 gives 1.
    if (dayCount >= kSevenDays) {
        return kSevenDays;
    }
    return dayCount >= 1 ? static_cast<int>(dayCount) : 1;
}

bool parkourDayClaimed(const std::vector<data::ParkourDayClaimed>& endBonusInfo, int day)
{
    return std::any_of(endBonusInfo.begin(), endBonusInfo.end(),
                       [day](const data::ParkourDayClaimed& e) { return e.day == day; });
}

DayClaim parkourDayClaim(int done, int taskCount, bool claimed)
{
    // Unfinished tasks win over the claimed flag: 3 of 4 done gives `Disabled` even when `claimed`
    // is true.
    if (done < taskCount) {
        return DayClaim::Disabled;
    }
    return claimed ? DayClaim::Claimed : DayClaim::Enabled;
}

int parkourSelectedRow(const std::vector<ParkourTask>& tasks, const std::vector<ParkourEntry>& progress)
{
    std::optional<int> claimable;
    std::optional<int> running;
    // Only the first `kDayTasks` tasks can be selected, whereas `parkourDoneCount` and
    // `parkourDayDue` go through the whole list.
    const int shown = std::min(static_cast<int>(tasks.size()), kDayTasks);
    for (int i = 0; i < shown; ++i) {
        const auto entry = parkourEntry(progress, tasks[static_cast<std::size_t>(i)].demandCode);
        // Each optional keeps its first match while the loop goes on, because a claimable task
        // further down still beats a running one. States 2, 0, 1, 0 give running 1 and claimable
        // 2, so the result is 2.
        if (entry && entry->state == 1 && !claimable) {
            claimable = i;
        }
        if (entry && entry->state == 0 && !running) {
            running = i;
        }
    }
    return claimable.value_or(running.value_or(0));
}

bool parkourDayDue(int day, long long dayCount, const std::vector<ParkourTask>& tasks,
                   const std::vector<ParkourEntry>& progress, const std::vector<data::ParkourDayClaimed>& endBonusInfo)
{
    if (day > dayCount) {
        return false;
    }
    bool claimable = false;
    for (const auto& task : tasks) {
        const auto entry = parkourEntry(progress, task.demandCode);
        claimable = claimable || (entry && entry->state == 1);
    }
    if (claimable) {
        return true;
    }
    const int done = parkourDoneCount(tasks, progress);
    // Without the empty check, a day with no tasks would pass as complete, since 0 done is not
    // less than 0 tasks.
    return !tasks.empty() && done >= static_cast<int>(tasks.size()) && !parkourDayClaimed(endBonusInfo, day);
}

bool getTaskDrawState(const std::array<std::vector<ParkourTask>, kSevenDays>& days, long long dayCount,
                      const std::vector<ParkourEntry>& progress)
{
    for (const auto& tasks : days) {
        for (const auto& task : tasks) {
            // Tasks of days not yet reached are passed over even when their entry is already in
            // state 1.
            if (task.day > dayCount) {
                continue;
            }
            const auto entry = parkourEntry(progress, task.demandCode);
            if (entry && entry->state == 1) {
                return true;
            }
        }
    }
    return false;
}

} // namespace shop
