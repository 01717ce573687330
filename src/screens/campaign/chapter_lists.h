#pragma once
// The campaign's chapter list `gkListProp` (chapters up to the top mission, with their reached
// and all stages) and activity list `gkAListProp`, built from mission codes (campaign_entries.h)
// and the data tables.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/repository.h"
#include "screens/campaign/campaign_entries.h"

namespace app {

struct StageEntry {
    std::string xgName; // the stage's `subName`
    std::string dgName; // the chapter's `name`
    long long id = 0;
    long long minLev = 0;
    long long powerReq = 0;
    long long hide = 0;
};

struct ChapterEntry {
    std::string dgName;
    long long powerReq = 0;
    long long dgId = 0;
    std::vector<StageEntry> xg;    // reached stages, newest first
    std::vector<StageEntry> Subxg; // every stage of the chapter, in stage order
};

// A server row of an activity mission (`missionActivityInfo`).
struct ActivityRow {
    static constexpr std::string_view kJsonName = "missionActivity";
    long long code = 0;
    std::string name;
    std::string subName;
    long long weekDay = 0;
    long long challengeType = 0;
    std::string beginTime;
    std::string endTime;
    long long powerCost = 0;
    long long lvlLimit = 0;
    long long challengeLimit = 0;
    long long challengeNum = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("code");
        v("code", s.code);
        v("name", s.name);
        v("subName", s.subName);
        v("weekDay", s.weekDay);
        v("challengeType", s.challengeType);
        v("beginTime", s.beginTime);
        v("endTime", s.endTime);
        v("powerCost", s.powerCost);
        v("lvlLimit", s.lvlLimit);
        v("challengeLimit", s.challengeLimit);
        v("challengeNum", s.challengeNum);
    }
};

struct ActivityEntry {
    std::string dgName;
    long long weekDay = 0;
    long long challengeType = 0;
    std::string beginTime;
    std::string endTime;
    std::string xgName;
    long long powerReq = 0;
    long long lvlLimit = 0;
    long long id = 0;
    long long challengeLimit = 0;
    long long challengeNum = 0;
    std::string desc; // the `Mission_activity` row's, "0" when the table has none
};

// The lists of the run: declared when the world map module first runs.
struct CampaignLists {
    std::vector<ChapterEntry> gkListProp;
    std::vector<ActivityEntry> gkAListProp;
    long long curGkIndex = 0; // the chapter whose stage list or star chest was opened last
};

// The stage entry of a `Mission` row; nothing when the code has no row.
std::optional<StageEntry> stageEntryOf(const data::Repository& repo, long long code);

// `parseChapterList` over a top mission code.
std::vector<ChapterEntry> parseChapterList(const data::Repository& repo, long long top);
// `parseActivityList` over the stored server rows.
std::vector<ActivityEntry> parseActivityList(const data::Repository& repo, const std::vector<ActivityRow>& rows);
// `filtrateActivityData`: the rows of difficulty 1, in order.
std::vector<ActivityEntry> filtrateActivityData(const std::vector<ActivityEntry>& rows);
// Handler 1's order (`sortCdt` 1): the larger code first.
void sortActivityRows(std::vector<ActivityRow>& rows, long long sortCdt);

} // namespace app
