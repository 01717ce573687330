#pragma once
// What the shared windows take from the application, kept to these few calls so that the windows
// depend on the engine and the data views, not on how the application core holds its state.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/equipment_view.h"
#include "data/repository.h"
#include "data/translate.h"
#include "data/view_trace.h"
#include "data/win01b_data.h"
#include "host/engine/engine_services.h"
#include "host/engine/layout.h"
#include "host/engine/menu.h"
#include "host/engine/node.h"
#include "host/engine/table_view.h"
#include "host/native/wall_clock.h"

namespace app {
class App;
}

namespace ui {

// Positions in the interface group of the sound table.
inline constexpr int kConfirmSound = 11;
inline constexpr int kCancelSound = 10;

const data::Repository& repository(app::App& app);
const data::TranslateTable& texts(app::App& app);
data::Win01bData& store(app::App& app);
host::EngineServices& engine(app::App& app);
// Debug lines of the views go to the application's debug output.
data::ViewTrace viewTrace(app::App& app);
// The running scene, or null before the first one.
host::Scene* runningScene(app::App& app);
// Plays an interface sound of the sound table by its position; nothing when it has none.
void playInterfaceSound(app::App& app, int position);
// A layout built with the game's binder; nothing when it is missing or malformed (reported).
std::optional<host::LayoutInstance> readLayout(app::App& app, const std::string& name, host::Node* owner = nullptr);
// Registers a handler under a layout name (the module that ran last wins).
void setHandler(app::App& app, const std::string& name, host::NamedHandler fn);
// The floating tip on the running scene.
void tip(app::App& app, const std::string& text);
// Loads a sprite sheet through the scene resource cache.
void addPlist(app::App& app, const std::string& sheet);
// The scene built for a key while it is alive, else the running scene.
host::ScenePtr sceneOrRunning(app::App& app, const std::string& key);
// `bChanging` of the scene table: a scene change is under way.
bool& sceneChanging(app::App& app);
// A list view with the screen adaptation's list factors applied to its view size.
std::shared_ptr<host::TableView> createListView(app::App& app, host::Size viewSize, host::ScrollDirection direction,
                                                host::TableView::DataSource source, host::Size cellSize);
// The scroll indicator of the lists: the nine-slice "pnl_141.png" (insets 1) at the given size.
void addScrollIndicator(app::App& app, host::ScrollView& view, host::Size size);
// Button guards: the item (or menu) is disabled and enabled again after `seconds`.
void disableItemFor(host::MenuItem& item, double seconds);
void disableMenuFor(host::Menu& menu, double seconds);
// The tutorial's `freshGuider`: shows a step of a guide on a scene (the guide module's own).
void freshGuider(app::App& app, const std::string& guide, const std::string& step, host::Node* scene);

// Builds the scene of a layout, stores it under `key` in the scene table, pushes it over the
// running scene and adapts it to the screen. Null when the layout does not build.
host::ScenePtr pushLayoutScene(app::App& app, const std::string& layout, const std::string& key);
// `guideStep` of the home hub's table (`win02aTable`); null while the home hub is not built.
long long* homeGuideStep(app::App& app);
// The letter "a" to "e" of the home hub's current line-up ("a" while the home hub is not built).
std::string currentLineupLetter(app::App& app);
// The current line-up number (`index` of `win02aTable`), or null while the home hub is not built.
int* currentLineupIndex(app::App& app);
// `linkToPage`: moves the player to the screen of a link id (the navigation links' own).
void linkToPage(app::App& app, long long linkId);
// The server time in seconds at the last reply, and the local time of day of a server time.
long long serverSeconds(app::App& app);
std::optional<host::native::LocalTime> localTimeOf(app::App& app, long long seconds);
// The codes of the home hub's activity list (`canalActivityInfo`); empty while there is none.
std::vector<std::string> activityCodes(app::App& app);
// The feature gates of the activities and of the invitation: open, or the gate shows its own tip
// and answers false.
bool activitiesOpen(app::App& app);
bool inviteFriendOpen(app::App& app);
// The activities screen on a tab (`openActivityView`).
void openActivityView(app::App& app, int tab);
// The shop on its recharge page (`BuyGold_Flag`, then `shopScene` with `gui31_init`).
void openShopRecharge(app::App& app);
// Screens of other modules that the shared windows open. Each answers whether it ran: the card
// detail screen's opener (`win08a_init`, which clears `bChanging`) and the equipment detail layer
// (`showDetailsLayer`).
bool openCardDetail(app::App& app, long long id, int mode, const std::optional<nlohmann::json>& extra);
bool showEquipDetailsLayer(app::App& app, const data::EquipView& view, bool standAlone);

} // namespace ui
