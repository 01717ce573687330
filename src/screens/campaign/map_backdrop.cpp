/*
 * Puts the world map's current area behind another screen as a picture. The area comes from
 * `Gui03Table`, `AddMapToScene` builds or reuses the map under the root layer, and the overlay and
 * chapter buttons are then switched off on that node. Callers have to accept a null result at
 * several points.
 */
#include "screens/campaign/map_backdrop.h"

#include <string>

#include "app/application.h"
#include "host/engine/menu.h"
#include "screens/campaign/area_map.h"
#include "screens/campaign/campaign_globals.h"
#include "screens/campaign/world_map.h"

namespace campaign {

host::NodePtr attachMapBackdrop(app::App& app, host::Node& rootLayer, std::optional<host::Vec2> at)
{
    const auto* table = app.findState<app::Gui03Table>();
    auto holder = rootLayer.getChildByTag(app::kMapHolderTag);
    if (table == nullptr || !holder) {
        return nullptr;
    }
    // Null also stands for a backdrop that is already up; its position then stays as it is, even
    // with `at` given.
    if (holder->getChildByTag(app::kAreaLayerTag)) {
        return nullptr; // the holder shows it already
    }
    const int area = table->mapIndex;
    auto map = app::AddMapToScene(app, area, &rootLayer);
    if (!map) {
        return nullptr;
    }
    if (auto overlay = map->getMember(std::string(app::kChapterOverlay))) {
        overlay->setVisible(false);
    }
    // Button places count from 1 within the area, so a chapter range of 8 to 12 disables places 1
    // to 5.
    if (const auto range = app::chaptersOfArea(area)) {
        for (int place = 1; place <= range->second - range->first + 1; ++place) {
            if (auto* button = dynamic_cast<host::MenuItem*>(map->getMember(app::chapterButtonMember(place)).get())) {
                button->setEnabled(false);
            }
        }
    }
    if (at) {
        map->setPosition(*at);
    }
    return map;
}

std::optional<host::Vec2> lastMapPosition(app::App& app)
{
    if (const auto* data = app.findState<app::Gui03Data>()) {
        return host::Vec2{data->finalMapX, data->finalMapY};
    }
    return std::nullopt;
}

void releaseMapBackdrop(app::App& app)
{
    if (app.findState<app::CampaignMapState>() != nullptr) {
        app::releaseAreaMap(app);
    }
}

} // namespace campaign
