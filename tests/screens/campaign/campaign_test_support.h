#pragma once
// The campaign screens' tests: the sample tables and texts loaded, a player record, and the
// fight hand-over state.

#include "data/player_store.h"
#include "screens/campaign/fight_handover.h"
#include "ui/ui_fixture.h"
#include "ui/ui_services.h"

namespace campaigntest {

class CampaignTest : public uitest::UiTest {
protected:
    CampaignTest()
    {
        data::PlayerInfo p;
        p.level = 10;
        p.power = 20;
        p.powerMax = 60;
        p.gold = 1000;
        p.cardsLimit = 90;
        p.cardsBuyLimit = 10;
        p.bagsLimit = 60;
        p.bagsBuyLimit = 0;
        p.friendMax = 2;
        store().playerInfo = p;
    }
    data::PlayerInfo& player() { return *store().playerInfo; }
    campaign::FightHandover& fight() { return campaign::handover(app()); }
    const data::Repository& repo() { return ui::repository(app()); }
    const data::TranslateTable& texts() { return ui::texts(app()); }
};

inline campaign::SupportCandidate candidate(std::string id, std::string name, long long cardCode, double attack,
                                            bool npc, bool friendFlag)
{
    campaign::SupportCandidate c;
    c.friendId = std::move(id);
    c.friendName = std::move(name);
    c.friendLvl = 12;
    c.cardCode = cardCode;
    c.lvl = 7;
    c.attack = attack;
    c.npcFlag = npc;
    c.friendFlag = friendFlag;
    return c;
}

inline data::LineupCard lineupCard(long long id, long long cardCode, const std::string& letter, long long slot,
                                   double hp, double attack, double speed)
{
    data::LineupCard c;
    c.id = id;
    c.cardCode = cardCode;
    c.lvl = 5;
    c.hp = hp;
    c.attack = attack;
    c.speed = speed;
    c.rankMap[letter] = slot;
    return c;
}

} // namespace campaigntest
