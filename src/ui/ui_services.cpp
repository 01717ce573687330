/*
 * Carries the shared windows' requests to the application object, which is passed into nearly
 * every call; nothing is stored here. Simple accessors hand out references or pointers into
 * application state, and small builders prepare layouts, lists and scenes. Work that belongs to
 * other modules goes through the entry table, looked up by an entry type such as LinkToPage. Such
 * an entry can be undefined while its module is not built, so these calls either give a fallback
 * value or simply have no effect on the screen.
 */
#include "ui/ui_services.h"

#include "app/application.h"
#include "app/data_modules.h"
#include "app/layout_binding.h"
#include "app/scene_table.h"
#include "app/screen_adapt.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/server_time.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "host/engine/audio.h"
#include "host/engine/director.h"
#include "host/engine/scale9_sprite.h"
#include "host/native/native_services.h"
#include "ui/link_entries.h"
#include "ui/ui_entries.h"

namespace ui {

const data::Repository& repository(app::App& app)
{
    return app.state<app::RepositoryState>().repository;
}

const data::TranslateTable& texts(app::App& app)
{
    return app.state<data::TranslateTable>();
}

data::Win01bData& store(app::App& app)
{
    return app.state<data::Win01bData>();
}

host::EngineServices& engine(app::App& app)
{
    return app.engine();
}

data::ViewTrace viewTrace(app::App& app)
{
    // The callback keeps a plain pointer to the application, so a trace must not outlive it. The
    // enabled flag is read once, when the trace is made.
    app::App* a = &app;
    return data::ViewTrace{[a](const std::string& line) { a->debug().echo(line); }, app.debug().enabled()};
}

host::Scene* runningScene(app::App& app)
{
    // The raw pointer does not keep the scene alive; use it at once rather than storing it across
    // a scene change.
    return app.director().runningScene().get();
}

void playInterfaceSound(app::App& app, int position)
{
    if (auto path = store(app).Music_Table.path("interface", static_cast<std::size_t>(position))) {
        app.audio().playEffect(*path);
    }
}

std::optional<host::LayoutInstance> readLayout(app::App& app, const std::string& name, host::Node* owner)
{
    return app::buildLayout(app, name, owner);
}

void setHandler(app::App& app, const std::string& name, host::NamedHandler fn)
{
    app.handlers().set(name, std::move(fn));
}

void tip(app::App& app, const std::string& text)
{
    app::showTips(app, nullptr, text);
}

void addPlist(app::App& app, const std::string& sheet)
{
    app::addPlistByName(app, sheet);
}

host::ScenePtr sceneOrRunning(app::App& app, const std::string& key)
{
    if (auto scene = app.state<app::SceneTable>().scene(key)) {
        return scene;
    }
    return app.director().runningScene();
}

bool& sceneChanging(app::App& app)
{
    // Returned by reference so that callers can set or clear the flag as well as read it.
    return app.state<app::SceneTable>().bChanging;
}

std::shared_ptr<host::TableView> createListView(app::App& app, host::Size viewSize, host::ScrollDirection direction,
                                                host::TableView::DataSource source, host::Size cellSize)
{
    // Only the view is scaled, each axis by its own factor; the cell size goes through unchanged.
    // With factors 1 and 1.2, a 200 by 300 view becomes 200 by 360.
    const host::Vec2 f = app::listViewFactors(app.state<app::ScreenAdaptTable>());
    return host::TableView::create({viewSize.width * f.x, viewSize.height * f.y}, std::move(source), cellSize,
                                   direction);
}

void addScrollIndicator(app::App& app, host::ScrollView& view, host::Size size)
{
    // The centre rectangle leaves a one-unit border on each side: a size of 6 by 40 gives a centre
    // of 4 by 38. The size therefore has to exceed 2 both ways for a stretchable centre to remain.
    auto bar = host::Scale9Sprite::create(app.engine().textures,
                                          std::string(data::COMMON_NOTPLIST_SOURCE_PATH) + "pnl_141.png",
                                          host::Rect{1, 1, size.width - 2, size.height - 2});
    bar->setPreferredSize(size);
    view.setScrollIndicator(bar);
}

void disableItemFor(host::MenuItem& item, double seconds)
{
    // The timer enables the item whatever its state was before, so an item that was already
    // disabled also ends up enabled.
    item.setEnabled(false);
    // The timer holds a weak pointer, so it neither keeps a removed item alive nor touches a
    // destroyed one. The item must already be owned by a shared pointer for shared_from_this to
    // work.
    std::weak_ptr<host::MenuItem> weak = std::static_pointer_cast<host::MenuItem>(item.shared_from_this());
    item.scheduleOnce(
        [weak](double) {
            if (auto i = weak.lock()) {
                i->setEnabled(true);
            }
        },
        seconds);
}

void disableMenuFor(host::Menu& menu, double seconds)
{
    // Same guard as for a single item, applied to the menu as a whole; the weak pointer again
    // covers a menu destroyed before the time is up.
    menu.setEnabled(false);
    std::weak_ptr<host::Menu> weak = std::static_pointer_cast<host::Menu>(menu.shared_from_this());
    menu.scheduleOnce(
        [weak](double) {
            if (auto m = weak.lock()) {
                m->setEnabled(true);
            }
        },
        seconds);
}

void freshGuider(app::App& app, const std::string& guide, const std::string& step, host::Node* scene)
{
    app::callEntry<FreshGuider>(app, guide, step, scene);
}

host::ScenePtr pushLayoutScene(app::App& app, const std::string& layout, const std::string& key)
{
    auto scene = app::buildLayoutScene(app, layout);
    // On failure it leaves before the scene table and the director are touched, so an earlier
    // scene under the key stays registered.
    if (!scene) {
        return nullptr;
    }
    // Stored before the push, so a lookup by key already finds the scene when it starts running.
    app.state<app::SceneTable>().set(key, scene);
    app.director().pushScene(scene);
    app::sceneNewReplaceAdpat(app, scene.get());
    return scene;
}

long long* homeGuideStep(app::App& app)
{
    // The cast gives the fallback the entry's own pointer type. Callers must test for null before
    // they read or write the step.
    return callEntryOr<HomeGuideStep>(app, static_cast<long long*>(nullptr));
}

std::string currentLineupLetter(app::App& app)
{
    return callEntryOr<CurrentLineupLetter>(app, std::string("a"));
}

int* currentLineupIndex(app::App& app)
{
    return callEntryOr<CurrentLineupIndex>(app, static_cast<int*>(nullptr));
}

void linkToPage(app::App& app, long long linkId)
{
    app::callEntry<LinkToPage>(app, linkId);
}

long long serverSeconds(app::App& app)
{
    return app::getServerTime(app);
}

std::optional<host::native::LocalTime> localTimeOf(app::App& app, long long seconds)
{
    // The clock takes milliseconds, so 90 seconds is passed as 90000. An empty result is handed on
    // to the caller.
    return app.native().clock().localTimeAt(seconds * 1000);
}

std::vector<std::string> activityCodes(app::App& app)
{
    return callEntryOr<ActivityCodes>(app, std::vector<std::string>{});
}

bool activitiesOpen(app::App& app)
{
    // Until the gates are built nothing is locked.
    return callEntryOr<FirstOpenActivity>(app, true);
}

bool inviteFriendOpen(app::App& app)
{
    // Open by default as well; once unlockModule has defined the entry, the real gate decides.
    return callEntryOr<FirstOpenInviteFriend>(app, true);
}

void openActivityView(app::App& app, int tab)
{
    app::callEntry<links::OpenActivityView>(app, std::optional<int>(tab));
}

void openShopRecharge(app::App& app)
{
    // The flag entry runs before the screen opens, so it is already set when the shop is built.
    app::callEntry<SetBuyGoldFlag>(app);
    app::openScreen(app, "shopScene", {.delay = 0.2});
}

bool openCardDetail(app::App& app, long long id, int mode, const std::optional<nlohmann::json>& extra)
{
    // Looked up directly because the caller needs to know whether the opener ran. On false, the
    // code that clears bChanging has not run either.
    if (const auto* fn = app.entries().find<Win08aInit>()) {
        (*fn)(id, mode, extra);
        return true;
    }
    app::callEntry<Win08aInit>(app, id, mode, extra); // traced: the module is not built yet
    return false;
}

bool showEquipDetailsLayer(app::App& app, const data::EquipView& view, bool standAlone)
{
    app::callEntry<ShowDetailsLayer>(app, view, standAlone);
    // The answer tells whether the entry is defined, not what the layer did with the view.
    return app.entries().find<ShowDetailsLayer>() != nullptr;
}

} // namespace ui
