#include "combat/battle_inputs.h"

namespace combat {

namespace {

std::optional<std::size_t> rankIndex(const std::string& letter)
{
    if (letter.size() != 1) {
        return std::nullopt;
    }
    const char c = letter[0];
    if (c >= 'a' && c <= 'e') {
        return static_cast<std::size_t>(c - 'a');
    }
    if (c >= 'A' && c <= 'E') {
        return static_cast<std::size_t>(c - 'A');
    }
    return std::nullopt;
}

} // namespace

const std::vector<LineupCard>* ArmyMgr::rank(const std::string& letter) const
{
    const auto index = rankIndex(letter);
    return index ? &ranks[*index] : nullptr;
}

std::vector<LineupCard>* ArmyMgr::rank(const std::string& letter)
{
    const auto index = rankIndex(letter);
    return index ? &ranks[*index] : nullptr;
}

MissionFamily missionFamilyOf(int activityAble)
{
    switch (activityAble) {
    case 1:
        return MissionFamily::Activity;
    case 2:
        return MissionFamily::Elite;
    case 3:
        return MissionFamily::Team;
    default:
        return MissionFamily::Campaign;
    }
}

const char* missionTableOf(MissionFamily family)
{
    switch (family) {
    case MissionFamily::Activity:
        return "Mission_activity";
    case MissionFamily::Elite:
        return "Mission_essence";
    case MissionFamily::Team:
        return "Mission_group";
    case MissionFamily::Campaign:
        break;
    }
    return "Mission";
}

} // namespace combat
