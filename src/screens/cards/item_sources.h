#pragma once
// `gui1501`: the item-source pop-up over the evolution screen ("Gui15.1", one "Gui15.2" per row):
// the item, and the places that yield it, each row leading there. Campaign and elite sources first
// ask for the player's progress (`Mission.getInfo` 11002, `Mission.getEssenceInfo` 11003, on the
// evolution screen's slot); the other kinds open at once.

#include <string_view>
#include <vector>

#include "app/request.h"
#include "data/view_trace.h"
#include "host/engine/node.h"
#include "host/engine/texture.h"
#include "screens/campaign/campaign_entries.h"
#include "screens/campaign/item_source_entries.h"
#include "screens/cards/evolve_rules.h"
#include "screens/cards/evolve_screen.h"

namespace app {
class App;
}

namespace cards {

inline constexpr const char* kItemSourceModule = "gui1501";
inline constexpr std::string_view kSourcePopupLayout = "Gui15.1";
inline constexpr std::string_view kSourceRowLayout = "Gui15.2";
inline constexpr std::string_view kSourceCloseHandler = "materialMsgItemback";
inline constexpr std::string_view kSourceRowHandler = "toGuankaCallback";
inline constexpr int kSourcePopupTag = 1000;
inline constexpr double kSourceRowHeight = 43;
inline constexpr double kSourceListWidth = 320;
// The slot's handlers registered to do nothing.
inline constexpr int kIdleHandlers[] = {4, 5};

// The pop-up's run-long state: the item last asked for and the rows shown, each row's kind, number
// and target kept in its own record (a row button's tag is its place in `rows`, from 1).
struct ItemSourceState {
    long long itemCode = 0;
    std::vector<SourceRow> rows;
};

struct GetSourceMissionInfo {
    static constexpr app::RequestCode code{kEvolveSlot, 2};
    using Reply = app::MapInfo;
    app::GameCall call() const { return app::GameCall::of("Mission", "getInfo"); }
};
struct GetSourceEssenceInfo {
    static constexpr app::RequestCode code{kEvolveSlot, 3};
    using Reply = app::EssenceInfo;
    app::GameCall call() const { return app::GameCall::of("Mission", "getEssenceInfo"); }
};

// The icon of an item row's `icon` for the pop-up and the evolution screen: the item picture when
// the name is a plain file name (`data::isPictureName`); any other name asks for no file and gets
// the ball placeholder.
host::TexturePtr itemIcon(host::TextureCache& textures, std::string_view iconName, const data::ViewTrace& trace);

void itemSourcesModule(app::App& app);
// `gui1501_msg_send`: asks for what the item's kind needs, or opens at once.
void gui1501_msg_send(app::App& app, long long itemCode);
// `gui1501_init`: builds the pop-up for the item and kind over the evolution screen.
void gui1501_init(app::App& app, long long itemCode, int kind);
// `materialMsgItemback` and `toGuankaCallback` (row `tag`, from 1).
void materialMsgItemback(app::App& app);
void toGuankaCallback(app::App& app, int tag);

} // namespace cards
