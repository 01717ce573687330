/*
 * Builds the campaign's chapter, stage and activity lists from the data tables. `parseChapterList`
 * walks the chapters up to that of the top mission code and asks `stageEntryOf` for one `Mission`
 * row per stage; an empty result there marks a stage that does not exist. Activity rows are joined
 * with their `Mission_activity` description, then filtered or sorted by code. Nothing is cached
 * here: results are returned by value, and only `sortActivityRows` changes its argument.
 */
#include "screens/campaign/chapter_lists.h"

#include <algorithm>

namespace app {

namespace {

constexpr long long kLastStage = 99;

// A missing column gives 0, and a fraction is cut toward zero.
long long whole(const data::Record& row, std::string_view column)
{
    return static_cast<long long>(row.numberOr(column, 0));
}

} // namespace

std::optional<StageEntry> stageEntryOf(const data::Repository& repo, long long code)
{
    const auto* row = repo.find("Mission", static_cast<double>(code));
    if (row == nullptr) {
        return std::nullopt;
    }
    StageEntry e;
    e.xgName = row->textOr("subName", "");
    e.dgName = row->textOr("name", "");
    e.id = code;
    e.minLev = whole(*row, "lvlLimit");
    e.powerReq = whole(*row, "powerCost");
    e.hide = whole(*row, "hidecastle");
    return e;
}

std::vector<ChapterEntry> parseChapterList(const data::Repository& repo, long long top)
{
    std::vector<ChapterEntry> out;
    const long long chapterTop = chapterOf(top);
    for (long long c = 1; c <= chapterTop; ++c) {
        const auto first = stageEntryOf(repo, missionCode(c, 1));
        if (!first) {
            continue; // a chapter without a first stage is left out; the later ones move up
        }
        ChapterEntry chapter;
        chapter.dgName = first->dgName;
        chapter.powerReq = first->powerReq;
        chapter.dgId = c;
        // Reached stages end at the first code above `top` or the first gap in the table.
        for (long long s = 1; s <= kLastStage; ++s) {
            const long long code = missionCode(c, s);
            auto stage = code <= top ? stageEntryOf(repo, code) : std::nullopt;
            if (!stage) {
                break;
            }
            chapter.xg.push_back(std::move(*stage));
        }
        // Unlike the loop above, this one ignores `top` and steps over gaps, so stages not yet
        // reached are listed too.
        for (long long s = 1; s <= kLastStage; ++s) {
            if (auto stage = stageEntryOf(repo, missionCode(c, s))) {
                chapter.Subxg.push_back(std::move(*stage));
            }
        }
        std::reverse(chapter.xg.begin(), chapter.xg.end());
        out.push_back(std::move(chapter));
    }
    return out;
}

std::vector<ActivityEntry> parseActivityList(const data::Repository& repo, const std::vector<ActivityRow>& rows)
{
    std::vector<ActivityEntry> out;
    for (const auto& r : rows) {
        ActivityEntry e;
        e.dgName = r.name;
        e.weekDay = r.weekDay;
        e.challengeType = r.challengeType;
        e.beginTime = r.beginTime;
        e.endTime = r.endTime;
        e.xgName = r.subName;
        e.powerReq = r.powerCost;
        e.lvlLimit = r.lvlLimit;
        e.id = r.code;
        e.challengeLimit = r.challengeLimit;
        e.challengeNum = r.challengeNum;
        const auto* row = repo.find("Mission_activity", static_cast<double>(r.code));
        e.desc = row != nullptr ? row->textOr("desc", "0") : "0";
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<ActivityEntry> filtrateActivityData(const std::vector<ActivityEntry>& rows)
{
    std::vector<ActivityEntry> out;
    // The last digit of the id is the difficulty: 10011 is kept, 10012 is dropped.
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(out),
                 [](const ActivityEntry& e) { return e.id % 10 == 1; });
    return out;
}

void sortActivityRows(std::vector<ActivityRow>& rows, long long sortCdt)
{
    // Other `sortCdt` values leave the order alone; rows with equal codes keep their relative
    // order.
    if (sortCdt == 1) {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const ActivityRow& a, const ActivityRow& b) { return a.code > b.code; });
    }
}

} // namespace app
