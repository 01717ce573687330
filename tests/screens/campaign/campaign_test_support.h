#pragma once
// The campaign screens' tests: small data tables written as the data files are, the sample tables
// and texts loaded, a player record, and the fight hand-over state.

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/player_store.h"
#include "data/repository.h"
#include "host/native/data_file.h"
#include "screens/campaign/fight_handover.h"
#include "ui/ui_fixture.h"
#include "ui/ui_services.h"

namespace campaigntest {

inline host::native::DataTable parsed(std::string_view bytes)
{
    auto table = host::native::parseDataFile(std::string(bytes), "data/t.dat");
    if (!table) {
        throw std::runtime_error(table.error().text());
    }
    return std::move(table).value();
}

// `Mission` rows for the chapters and stage counts given (chapter c has stages 1..n, no gaps
// unless `skip` names a code to leave out).
inline std::string missionRows(const std::vector<std::pair<int, int>>& chapters, long long skip = 0)
{
    std::string out = "ID\tname\tsubName\tpowerCost\tlvlLimit\thidecastle\tmapArea\n";
    for (const auto& [chapter, stages] : chapters) {
        for (int s = 1; s <= stages; ++s) {
            const long long code = (2000 + chapter) * 100 + s;
            if (code == skip) {
                continue;
            }
            out += std::to_string(code) + "\t第" + std::to_string(chapter) + "章\t关" + std::to_string(s) + "\t" +
                   std::to_string(4 + s) + "\t" + std::to_string(s) + "\t0\t1\n";
        }
    }
    return out;
}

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
    app::CampaignGlobals& globals() { return campaign::globals(app()); }
    app::Gui06Table& tally() { return campaign::gui06Table(app()); }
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
