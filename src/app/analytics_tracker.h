#pragma once
// The analytics wrapper (module `AnalyticsTracker`): screens tell it what a request is about
// before they send it (a card draw, an item purchase, a mission) and it reports that to the
// host's analytics service once the reply confirms it. It names the account by its platform id,
// the player's name and level; it never reads the saved credentials (account name, password,
// token) nor reports them.

#include <string>
#include <string_view>

namespace app {

class App;

inline constexpr std::string_view kReqFailReason = "进入失败";

// The remembered request, one for the run.
struct AnalyticsTracker {
    long long cardDrawType = 0; // a key of `Card_Draw`; 0 none
    long long cardDrawTenFlag = 0;
    std::string reqItem;
    long long reqItemNum = 0;
    double reqItemPrice = 0;
    std::string reqMission;

    void onPlayerInfo(App& app);
    void CardDrawReq(long long drawType, long long tenFlag);
    void CardDrawSuc(App& app);
    void ItemReq(std::string name, long long count, double price);
    void ItemSuc(App& app);
    void MissionBegin(App& app, std::string name);
    void MissionCompleted(App& app);
    void MissionFailed(App& app, std::string_view reason);
    void onEvent(App& app, std::string_view name);
    void ReqFail(App& app);
};

void analyticsTrackerModule(App& app);

} // namespace app
