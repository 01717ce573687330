/*
 * Shows the list of game areas, applies the player's choice and remembers the areas chosen lately.
 * The handler set by areaListModule checks the network type and the login, then calls
 * openAreaList, which orders the areas in Win01bData and hangs a table over the screen. Its rows
 * read that shared store whenever they are built or tapped, and a tap on an area that is not
 * closed leads to selectArea. That removes the list, sets the connection's address and saves the
 * choice through takeRecentArea and writeRecentAreas. The recent list is stored oldest first, and
 * both its trimming and the display order depend on that.
 */
#include "screens/login/area_list.h"

#include <algorithm>

#include "app/application.h"
#include "app/error_hook.h"
#include "app/layout_binding.h"
#include "app/long_connection.h"
#include "app/team_server_address.h"
#include "app/scene_table.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "data/settings_keys.h"
#include "data/translate.h"
#include "host/engine/director.h"
#include "host/engine/engine_services.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "host/store/settings_store.h"
#include "host/util/number_text.h"
#include "screens/login/login_screen.h"

namespace app {

namespace {

// The table takes this value minus 1, -130, to get touches ahead of the blocking layer; keep the
// two apart in that order.
constexpr int kAreaListTouchPriority = -129;
constexpr int kAreaListZOrder = 50;
constexpr int kRowsPerView = 5;
constexpr std::string_view kRowPicture = "ccb/ccbResources/common_notplist/btn_597.png";
constexpr std::string_view kRecentMark = "ccb/ccbResources/common_notplist/pnl_620.png";
constexpr std::string_view kBadgeFolder = "ccb/ccbResources/common_notplist/";

// Builds numbered settings keys, so a prefix and 3 give the prefix followed by "3". Reader and
// writer both use it and both count from 1.
std::string indexed(std::string_view prefix, int i)
{
    return std::string(prefix) + std::to_string(i);
}

host::SpritePtr pictureSprite(App& app, std::string_view file, host::Size size)
{
    return host::Sprite::create(app.engine().textures, std::string(file), size);
}

// The name is placed from the left edge, the badges and the recent mark from the right, so they
// follow the cell's width. An area state without a look still gets a row, only with no badges and
// no colour set on its name.
host::NodePtr areaRow(App& app, const data::AreaRecord& area, bool recent, host::Size size)
{
    auto row = host::Node::create();
    row->setContentSize(size);
    auto bg = pictureSprite(app, kRowPicture, {size.width - 10, size.height - 6});
    bg->setPosition({size.width / 2, size.height / 2});
    row->addChild(bg);
    const auto look = areaLook(area.areaState);
    auto name = host::LabelTTF::create(area.areaName, "", 14);
    name->setAnchorPoint({0, 0.5});
    name->setPosition({16, size.height / 2});
    if (look) {
        name->setColor(look->color);
    }
    row->addChild(name);
    if (look) {
        auto first = pictureSprite(app, std::string(kBadgeFolder) + std::string(look->badge), {16, 16});
        first->setPosition({size.width - 70, size.height / 2});
        row->addChild(first);
        auto second = pictureSprite(app, std::string(kBadgeFolder) + std::string(look->badgeText), {40, 18});
        second->setPosition({size.width - 36, size.height / 2});
        row->addChild(second);
    }
    if (recent) {
        auto mark = pictureSprite(app, kRecentMark, {28, 14});
        mark->setPosition({size.width - 104, size.height / 2});
        row->addChild(mark);
    }
    return row;
}

} // namespace

// The badge names are bare file names; areaRow puts the folder in front. States outside 0 to 3
// give nothing, which callers must test before use.
std::optional<AreaLook> areaLook(long long areaState)
{
    switch (areaState) {
    case 0:
        return AreaLook{{255, 209, 42}, "pnl_1098.png", "pnl_877.png"};
    case 1:
        return AreaLook{{63, 228, 25}, "pnl_1100.png", "pnl_879.png"};
    case 2:
        return AreaLook{{255, 0, 0}, "pnl_1099.png", "pnl_878.png"};
    case 3:
        return AreaLook{{188, 188, 188}, "pnl_1101.png", "pnl_881.png"};
    default:
        return std::nullopt;
    }
}

// Returns the entries in stored order, oldest first, with the numeric fields still as text.
std::vector<RecentArea> readRecentAreas(const host::store::SettingsStore& settings)
{
    // The clamp guards the loop against a damaged setting: a negative count reads no entries, and
    // one that is too large stops at the maximum.
    const long long count =
        std::clamp<long long>(data::readInteger(settings, data::kLastServerCount), 0, MAX_SAVED_SERVER_COUNT);
    std::vector<RecentArea> out;
    for (int i = 1; i <= count; ++i) {
        out.push_back({settings.getString(indexed(data::kLastServerNamePrefix, i)),
                       settings.getString(indexed(data::kLastServerHostPrefix, i)),
                       settings.getString(indexed(data::kLastServerPortPrefix, i)),
                       settings.getString(indexed(data::kLastServerIdPrefix, i)),
                       settings.getString(indexed(data::kLastServerStatePrefix, i))});
    }
    return out;
}

// Numbering restarts at 1 on each call, so old entries are overwritten in place. After a shorter
// list, higher-numbered leftovers stay in the settings, but the count written last keeps
// readRecentAreas from reaching them.
void writeRecentAreas(host::store::SettingsStore& settings, const std::vector<RecentArea>& areas)
{
    int i = 1;
    for (const auto& a : areas) {
        settings.setString(indexed(data::kLastServerNamePrefix, i), a.name);
        settings.setString(indexed(data::kLastServerHostPrefix, i), a.host);
        settings.setString(indexed(data::kLastServerPortPrefix, i), a.port);
        settings.setString(indexed(data::kLastServerIdPrefix, i), a.id);
        settings.setString(indexed(data::kLastServerStatePrefix, i), a.state);
        ++i;
    }
    settings.setInteger(data::kLastServerCount.key, static_cast<long long>(areas.size()));
}

// Works on its own copy and returns it, so nothing is saved until the caller writes the result.
// Areas are matched by name, not by id.
std::vector<RecentArea> takeRecentArea(std::vector<RecentArea> recent, const data::AreaRecord& area)
{
    auto same =
        std::find_if(recent.begin(), recent.end(), [&](const RecentArea& r) { return r.name == area.areaName; });
    if (same != recent.end()) {
        // Moves the match to the end, the newest place, and keeps the others in order: choosing B
        // in A, B, C gives A, C, B.
        std::rotate(same, same + 1, recent.end());
        return recent;
    }
    if (recent.size() >= static_cast<std::size_t>(MAX_SAVED_SERVER_COUNT)) {
        // The front entry is the oldest, so it makes room for the new one.
        recent.erase(recent.begin());
    }
    recent.push_back({area.areaName, area.areaHost, std::to_string(area.areaPort), std::to_string(area.areaId),
                      std::to_string(area.areaState)});
    return recent;
}

// Puts recent areas first, the latest on top, and the rest by falling id. Ids 1 to 5 with recent
// ids 2 and 4 start as 5, 4, 3, 2, 1, become 2, 5, 4, 3, 1, and end as 4, 2, 5, 3, 1.
void orderAreaList(std::vector<data::AreaRecord>& areas, const std::vector<long long>& recentIds)
{
    std::stable_sort(areas.begin(), areas.end(),
                     [](const data::AreaRecord& x, const data::AreaRecord& y) { return x.areaId > y.areaId; });
    // Each id goes to the very front, so the last one handled ends on top; this relies on
    // recentIds running oldest to newest. An id no longer in the list is skipped.
    for (long long id : recentIds) {
        auto it = std::find_if(areas.begin(), areas.end(), [id](const data::AreaRecord& a) { return a.areaId == id; });
        if (it != areas.end()) {
            std::rotate(areas.begin(), it, it + 1);
        }
    }
}

void openAreaList(App& app)
{
    auto running = app.director().runningScene();
    // With no running scene the layout is not built either, so one test covers both cases and
    // running can be used freely further down.
    auto built = running ? buildLayout(app, std::string(kAreaListLayout)) : std::nullopt;
    if (!built) {
        warning(app, "the area list \"ServerSelectLayer\" could not be built");
        return;
    }
    auto root = built->root;
    if (auto* layer = dynamic_cast<host::Layer*>(root.get())) {
        // Answering true to each touch event claims the touch, which keeps it from reaching the
        // screen underneath.
        layer->enableTouch(kAreaListTouchPriority, true,
                           [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
    auto& store = app.state<Win01bData>();
    std::vector<long long> recentIds;
    for (const auto& r : readRecentAreas(app.settings())) {
        // Ids were saved as text; one that does not parse is left out, and the others keep their
        // order.
        if (auto id = host::parseNumber<long long>(r.id)) {
            recentIds.push_back(*id);
        }
    }
    // Stored as well as used here, because the row builder looks up the recent marks after this
    // function has returned.
    store.lastServerIdTab = recentIds;
    orderAreaList(store.serverInfo, recentIds);

    const host::Size cell{kAreaListWidth, kAreaListHeight / kRowsPerView};
    // The callbacks outlive this call, so they capture the App pointer and the cell size by value,
    // never a local by reference.
    App* a = &app;
    host::TableView::DataSource source;
    source.numberOfCells = [a](host::TableView&) { return a->state<Win01bData>().serverInfo.size(); };
    source.cellSize = [cell](host::TableView&, std::size_t) { return cell; };
    source.cellAtIndex = [a, cell](host::TableView&, std::size_t i) -> host::NodePtr {
        const auto& store = a->state<Win01bData>();
        // The area list is read anew on each call and may have shrunk since the rows were counted.
        if (i >= store.serverInfo.size()) {
            return nullptr;
        }
        const auto& area = store.serverInfo[i];
        const auto& ids = store.lastServerIdTab.value_or(std::vector<long long>{});
        const bool recent = std::find(ids.begin(), ids.end(), area.areaId) != ids.end();
        return areaRow(*a, area, recent, cell);
    };
    auto table = host::TableView::create({kAreaListWidth, kAreaListHeight}, std::move(source), cell);
    table->setVerticalFillOrder(host::TableView::FillOrder::TopDown);
    // Above the layer that swallows every other touch.
    table->setTouchPriority(kAreaListTouchPriority - 1);
    table->setTapCallback([a](host::TableView&, std::size_t i, host::Node&) {
        const auto& areas = a->state<Win01bData>().serverInfo;
        // States from kClosedAreaState upwards ignore the tap, and the list stays open.
        if (i < areas.size() && areas[i].areaState < kClosedAreaState) {
            // Copied so that selectArea does not depend on a reference into the shared vector
            // while it runs.
            const auto area = areas[i];
            selectArea(*a, area);
        }
    });
    if (auto anchor = layoutMember<host::Node>(app, *root, kAreaListAnchor)) {
        table->setPosition(anchor->getPosition());
    }
    root->addChild(table);
    table->reloadData();
    auto layer = loginLayer(app);
    // The login layer serves as parent only while loadScene is running; otherwise the list goes on
    // the running scene. The tag is what selectArea later finds it by.
    if (layer && running == app.state<SceneTable>().scene("loadScene")) {
        layer->addChild(root, kAreaListZOrder, kAreaListTag);
    } else {
        running->addChild(root, kAreaListZOrder, kAreaListTag);
    }
}

// The steps on the login layer are skipped when there is none, but the address and the settings
// are handled in either case.
void selectArea(App& app, const data::AreaRecord& area)
{
    playInterfaceSound(app, kConfirmSound);
    if (auto layer = loginLayer(app)) {
        layer->removeChildByTag(kAreaListTag);
        if (auto label = layoutMember<host::LabelTTF>(app, *layer, kAreaLabel)) {
            label->setString(area.areaName);
        }
        for (auto member : {kLogoGroup, kButtonPanel}) {
            if (auto node = layoutMember<host::Node>(app, *layer, member)) {
                node->setVisible(true);
            }
        }
    }
    // The list may hang under the scene instead of the login layer, so it is removed from both
    // places.
    if (auto running = app.director().runningScene()) {
        running->removeChildByTag(kAreaListTag);
    }
    auto address = TeamServerAddress::fromPlatformReply(area.areaHost, area.areaPort);
    // A rejected address only logs a warning: the connection is not given a new address, yet the
    // choice is still saved below.
    if (address) {
        app.longConnection().SetAccountAddr(address.value());
    } else {
        warning(app, "area " + std::to_string(area.areaId) + ": " + address.error());
    }
    auto& settings = app.settings();
    settings.setString(data::kServerId1.key, std::to_string(area.areaId));
    // Reads the saved list again, moves or adds this area as the newest entry, and writes the
    // whole list back.
    writeRecentAreas(settings, takeRecentArea(readRecentAreas(settings), area));
}

// Registers the handler that opens the list. It keeps a pointer to the App, which must outlive the
// registration.
void areaListModule(App& app)
{
    App* a = &app;
    app.handlers().set(std::string(kAreaHandler), [a](host::Node&) {
        playInterfaceSound(*a, kConfirmSound);
        // The network is tested before the login, so a player without a connection sees the tip
        // and checkLogin is not called.
        if (data::readInteger(a->settings(), data::kNetworkType) == 0) {
            showTips(*a, nullptr, loginText(*a, 1));
            return;
        }
        if (!checkLogin(*a, true)) {
            return;
        }
        openAreaList(*a);
    });
}

} // namespace app
