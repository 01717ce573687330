#pragma once
// The lists of the task, mail and ranking screens that live for the run (home's openers fill them
// before a screen opens, the screens' replies replace them), rebuilt at logout.

#include <optional>
#include <vector>

#include "screens/social/social_entries.h"

namespace app {
class App;
}

namespace social {

// A card of a rival's line-up.
struct RivalCard {
    static constexpr std::string_view kJsonName = "rivalCard";
    long long cardCode = 0;
    long long position = 0;
    long long lvl = 0;
    std::optional<double> attack;
    std::optional<double> hp;
    std::optional<double> speed;
    std::optional<long long> soulLvl;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("cardCode", s.cardCode);
        v("position", s.position);
        v("lvl", s.lvl);
        v("attack", s.attack);
        v("hp", s.hp);
        v("speed", s.speed);
        v("soulLvl", s.soulLvl);
    }
};
struct RivalInfo {
    static constexpr std::string_view kJsonName = "rankTargetInfo";
    std::string nickName;
    long long fc = 0;
    std::vector<RivalCard> cardList;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("nickName", s.nickName);
        v("fc", s.fc);
        v("cardList", s.cardList);
    }
};

struct InfoTables {
    std::vector<TaskRecord> taskGrowInfo;          // `win02aTable.taskGrowInfo`
    std::vector<MailRecord> mailInfo;              // `win02aTable.mailInfo`, sorted by the mail screen
    std::optional<MailRecord> mail_islooking_info; // the mail open in the panel
    RankBoard rank;                                // `win01bData.rankInfo`, `rankUserInfo`
    std::optional<RivalInfo> rankTargetInfo;
    std::vector<long long> cardDrawResultInfo; // `win02aTable.cardDrawResultInfo`: the earlier draw's Card ids
};

InfoTables& infoTables(app::App& app);
// Builds the lists (with their logout step) unless a module already has.
void ensureInfoTables(app::App& app);

} // namespace social
