/*
 * Turns mission-list replies, the player's stock and a room record into plain values that the team
 * screens can show, without touching any node. The board functions build on each other: sortBoards
 * groups the reply's codes by mission type, and lockLevel and boardGroup then read the resulting
 * map. The entry check, the count-up and the reward totals stand apart from that and from one
 * another. Nothing is kept between calls, so a count-up's caller has to carry the counter from
 * frame to frame.
 */
#include "screens/team/team_rules.h"

#include <algorithm>
#include <cmath>

namespace team {

namespace pb = com::vekt::velin::network::proto;

namespace {

bool hasBoard(int type)
{
    return std::find(std::begin(kBoardOrder), std::end(kBoardOrder), type) != std::end(kBoardOrder);
}

} // namespace

BoardSort sortBoards(const std::vector<GroupEntry>& entries, const data::Repository& repo)
{
    BoardSort out;
    for (const int type : kBoardOrder) {
        // Indexing creates an empty list for each board type, so a sorted result has all nine keys
        // and a type without missions is an empty map, not an absent one.
        out.datas[type];
    }
    for (const auto& entry : entries) {
        const auto* row = repo.find("Mission_group", static_cast<double>(entry.code));
        const int type = row != nullptr ? static_cast<int>(row->numberOr("missiontype", 0)) : 0;
        // A row of a type without a board has no list slot and no art: it is left out.
        if (row == nullptr || !hasBoard(type)) {
            out.skipped.push_back(entry.code);
            continue;
        }
        // A code listed twice keeps its later entry.
        out.datas[type][entry.code] = entry;
    }
    // Walks kBoardOrder because the map itself would give ascending types: with 1, 4 and 5 present
    // the result is 5, 4, 1.
    for (const int type : kBoardOrder) {
        if (!out.datas[type].empty()) {
            out.allMissionType.push_back(type);
        }
    }
    return out;
}

std::optional<long long> lockLevel(const MultiModelDatas& datas, int type, const data::Repository& repo)
{
    std::optional<long long> level;
    auto it = datas.find(type);
    if (it == datas.end()) {
        return level;
    }
    for (const auto& [code, entry] : it->second) {
        if (const auto* row = repo.find("Mission_group", static_cast<double>(code))) {
            // A row without `lvlLimit` counts as 0 and so pulls the whole type's lock level down
            // to 0, while a code without a row is passed over.
            const auto limit = static_cast<long long>(row->numberOr("lvlLimit", 0));
            level = level ? std::min(*level, limit) : limit;
        }
    }
    return level;
}

std::optional<long long> boardGroup(const MultiModelDatas& datas, int type)
{
    auto it = datas.find(type);
    if (it == datas.end() || it->second.empty()) {
        return std::nullopt;
    }
    // The map is ordered by code, so this is the lowest code with its last digit, the difficulty,
    // cut off: 1012 and 1021 give group 101.
    return it->second.begin()->first / 10;
}

BoardArt boardArt(int type)
{
    switch (type) {
    case 1:
        return {"pnl_1332.png", "font_1345.png", "font_1348.png"};
    case 5:
        return {"pnl_1457.png", "font_1460.png", "font_1790.png"};
    case 6:
        return {"pnl_1456.png", "font_1459.png", "font_1789.png"};
    case 7:
        return {"pnl_1455.png", "font_1458.png", "font_1352.png"};
    case 4:
        return {"pnl_1331.png", "font_1344.png", "font_1350.png"};
    default:
        // Types 8 to 11 end here; they differ from type 4 in the second frame alone.
        return {"pnl_1331.png", "font_1344.png", "font_1366.png"};
    }
}

std::vector<int> otherDifficulties(int current)
{
    std::vector<int> out;
    // A `current` outside 1 to 3 removes nothing, and all three come back.
    for (int d = 1; d <= 3; ++d) {
        if (d != current) {
            out.push_back(d);
        }
    }
    return out;
}

long long teamTickets(const data::Win01bData& store)
{
    long long n = 0;
    for (const auto& [id, item] : store.playerHoldItemInfo) {
        if (item.itemCode == kTeamTicketItem) {
            n += item.num;
        }
    }
    return n;
}

bool checkCondition(const data::Record& row, long long spirit, long long tickets)
{
    if (static_cast<double>(spirit) >= row.numberOr("spiritCost", 0)) {
        return true;
    }
    // Reached when spirit falls short. A missing cost reads as 0 on either side, and nothing is
    // spent here.
    return static_cast<double>(tickets) >= row.numberOr("itemCost", 0);
}

long long countStep(long long total)
{
    // A total of 1000 steps by 8; below 120 the division gives 0, and without the floor of 1 the
    // counter would stand still.
    return std::max<long long>(1, total / 120);
}

CountFrame countFrame(long long counter, long long total)
{
    if (counter >= total) {
        // The counter goes back to 0 for the next count. With a total of 1003 the step is 8: frame
        // 126 reaches 1008 and shows 1003, and frame 127 reports done.
        return {.counter = 0, .shown = total, .done = true};
    }
    const long long next = counter + countStep(total);
    // The last step may pass a total that is no multiple of it: the count shows the total then.
    return {.counter = next, .shown = std::min(next, total), .done = false};
}

RewardSummary gatherRewards(const pb::TeamDTO& team, const data::Record* missionRow)
{
    RewardSummary out;
    // Sums by type and code over all waves, so a card dropped in two waves becomes one icon with
    // both amounts.
    std::map<int, std::map<long long, long long>> kinds;
    for (const pb::TeamBonusDTO& wave : team.teambonusdto()) {
        for (const pb::MissionBonusDTO& bonus : wave.missionbonusdto()) {
            if (!bonus.has_type()) {
                continue;
            }
            switch (bonus.type()) {
            case 1:
                out.coins += bonus.num();
                break;
            case 8:
                out.exp += bonus.num();
                break;
            case 6:
            case 10:
            case 7:
            case 4:
                kinds[bonus.type()][bonus.code()] += bonus.num();
                break;
            default:
                break; // other types change neither totals nor icons
            }
        }
    }
    // This list fixes the icon order by kind; within a kind the icons follow ascending code.
    for (const int kind : {6, 10, 7, 4}) {
        for (const auto& [code, num] : kinds[kind]) {
            out.icons.push_back({.kind = kind, .code = code, .num = num});
        }
    }
    // The mission's base money and experience are added once, not once per wave.
    if (missionRow != nullptr) {
        out.coins += static_cast<long long>(missionRow->numberOr("totalMoney", 0));
        out.exp += static_cast<long long>(missionRow->numberOr("totalExpBonus", 0));
    }
    return out;
}

} // namespace team
