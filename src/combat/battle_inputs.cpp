/*
 * Translates what the screens hold into what a battle reads. A held card's figures become a
 * line-up card, a letter picks one of the five line-ups, and an activityAble number picks a
 * mission family, which in turn gives the name of its table. The conversions keep no state, and
 * unknown input gives a null line-up or the campaign.
 */
#include "combat/battle_inputs.h"

#include "data/player_store_records.h"

namespace combat {

namespace {

std::optional<std::size_t> rankIndex(const std::string& letter)
{
    // Exactly one letter is accepted: "c" and "C" both give index 2, while "" and "ab" give
    // nothing, which both rank methods turn into a null pointer.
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

LineupCard battleCardOf(const data::HeldCard& card)
{
    LineupCard out;
    out.cardCode = card.cardCode;
    out.id = std::to_string(card.id);
    out.lvl = static_cast<int>(card.lvl);
    out.hp = card.hp;
    out.attack = card.attack;
    out.speed = card.speed;
    out.soulLvl = static_cast<int>(card.soulLvl);
    return out;
}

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
