#pragma once
// The team mission list's and the team reward screen's rules, without a screen: the boards and
// their lock levels from a mission-list reply, the entry check with spirit or team tickets, the
// count-up step, and the reward screen's totals and merged icons from a room record.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/repository.h"
#include "data/win01b_data.h"
#include "proto/team_msg.pb.h"
#include "data/mission_art.h"

namespace team {

inline constexpr int kTeamTicketItem = 21;
// The board order of the mission types.
inline constexpr int kBoardOrder[] = {5, 6, 7, 4, 8, 9, 10, 11, 1};

// One entry of `missionGroupInfo`: only its code is read; the rest is kept.
struct GroupEntry {
    static constexpr std::string_view kJsonName = "missionGroupEntry";
    long long code = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("code");
        v("code", s.code);
    }
};
struct GroupInfo {
    static constexpr std::string_view kJsonName = "missionGroupInfo";
    std::vector<GroupEntry> missionGroupInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("missionGroupInfo", s.missionGroupInfo);
    }
};

// `multiModelDatas`: mission type -> code -> the reply entry; types 1 and 4..11 only.
using MultiModelDatas = std::map<int, std::map<long long, GroupEntry>>;
struct BoardSort {
    MultiModelDatas datas;
    std::vector<int> allMissionType; // the present types in the board order
    std::vector<long long> skipped;  // codes without a row, or of a type without a board
};
BoardSort sortBoards(const std::vector<GroupEntry>& entries, const data::Repository& repo);
// The lowest `lvlLimit` of a type's listed codes (nothing without any).
std::optional<long long> lockLevel(const MultiModelDatas& datas, int type, const data::Repository& repo);
// The group a board shows: that of its first listed code.
std::optional<long long> boardGroup(const MultiModelDatas& datas, int type);

// The board art of a mission type: background and its two label frames.
struct BoardArt {
    const char* background;
    const char* firstFrame;
    const char* secondFrame;
};
BoardArt boardArt(int type);
// The difficulty name frame of a code's last digit, shared with the activity board.
using data::difficultyFrame;
// The two difficulties the toggle shows beside the current one, in ascending order.
std::vector<int> otherDifficulties(int current);

// The count of team tickets: the summed `num` of the held items of code 21.
long long teamTickets(const data::Win01bData& store);
// `checkCondition`: spirit >= spiritCost, or else tickets >= itemCost.
bool checkCondition(const data::Record& row, long long spirit, long long tickets);

// The count-up's step for a total: max(1, floor(total / 120)).
long long countStep(long long total);
// One frame of a count-up: the counter after the frame and what it shows; `done` once it has
// reached the total (the total shown). The shown value never exceeds the total.
struct CountFrame {
    long long counter = 0;
    long long shown = 0;
    bool done = false;
};
CountFrame countFrame(long long counter, long long total);

// The reward screen's totals and icons from a room record.
struct RewardIconEntry {
    int kind = 0; // 6 card, 10 card piece, 7 equipment, 4 item
    long long code = 0;
    long long num = 0;
};
struct RewardSummary {
    long long coins = 0;
    long long exp = 0;
    std::vector<RewardIconEntry> icons; // cards, card pieces, equipment, items; one per code
};
// `missionRow`: the `Mission_group` row of the battle's mission (its base money and experience),
// null when there is none.
RewardSummary gatherRewards(const com::vekt::velin::network::proto::TeamDTO& team, const data::Record* missionRow);

} // namespace team
