#pragma once
// The area list "ServerSelectLayer" over the login screen: the areas with the recent ones first,
// the colours and badges of an area's state, and the recent-area memory (up to four, oldest
// first) in the settings.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/win01b_data.h"
#include "host/engine/geometry.h"

namespace host::store {
class SettingsStore;
}

namespace app {

class App;

inline constexpr int MAX_SAVED_SERVER_COUNT = 4;
inline constexpr long long kClosedAreaState = 3;

inline constexpr std::string_view kAreaListLayout = "ServerSelectLayer";
inline constexpr std::string_view kAreaListAnchor = "areaListAnchor";
inline constexpr std::string_view kAreaListMembers[] = {kAreaListAnchor};
inline constexpr int kAreaListTag = 6; // the login layer's child that DefaultServerInf removes
inline constexpr double kAreaListWidth = 250;
inline constexpr double kAreaListHeight = 290;

// How an area's state is drawn: the name's colour and the two badges.
struct AreaLook {
    host::Color3B color;
    std::string_view badge;
    std::string_view badgeText;
};
std::optional<AreaLook> areaLook(long long areaState);

// One remembered recent area.
struct RecentArea {
    std::string name;
    std::string host;
    std::string port;
    std::string id;
    std::string state;
};
std::vector<RecentArea> readRecentAreas(const host::store::SettingsStore& settings);
void writeRecentAreas(host::store::SettingsStore& settings, const std::vector<RecentArea>& areas);
// The memory after taking `area`, matched by name: a known one moves to the end, a new one is
// added at the end, dropping the oldest beyond four.
std::vector<RecentArea> takeRecentArea(std::vector<RecentArea> recent, const data::AreaRecord& area);

// The list order: by id, highest first, then each recent id (oldest first) moved to the front.
void orderAreaList(std::vector<data::AreaRecord>& areas, const std::vector<long long>& recentIds);

// Opens the list over the running scene; taps on an open area take it.
void openAreaList(App& app);
// Takes the area: the game-area address, the area label, "serverID1" and the recent areas.
void selectArea(App& app, const data::AreaRecord& area);

// The area button and the list's handlers; run by the module body.
void areaListModule(App& app);

} // namespace app
