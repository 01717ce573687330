// The stage map of the stage list: the icons of the shown stages (the reached ones, then the
// locked rest of the chapter), the dotted path between them, and the automatic opening.

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "data/json_record.h"
#include "screens/campaign/campaign_state.h"
#include "app/layout_binding.h"
#include "app/win01b_data.h"
#include "data/repository.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "screens/campaign/stage_list.h"
#include "ui/ui_services.h"

namespace campaign {

namespace {

using app::App;

// Height at which the newest or asked stage should sit: the map is shifted by 260 minus the
// stage's own y, so a stage at y 400 moves the map to -140.
constexpr double kNewestStageY = 260;
constexpr double kActivityMapY = -100;
constexpr std::string_view kDotPicture = "ccb/ccbResources/common_notplist/line0.png";

Gui04Table& table(App& app)
{
    return app.state<Gui04Table>();
}
StageListState& list(App& app)
{
    return app.state<StageListState>();
}

// A layout without the named member is left as it is, so callers need not know which marks a
// layout has.
void setVisible(App& app, const host::Node& layer, std::string_view member, bool visible)
{
    if (auto node = app::layoutMember<host::Node>(app, layer, member)) {
        node->setVisible(visible);
    }
}

} // namespace

// --- the map ----------------------------------------------------------------------------------

host::NodePtr createStageIcon(App& app, const data::Record& row, int index)
{
    // An unreadable layout gives a null icon; both callers test for it and go on with the next
    // stage.
    auto built = ui::readLayout(app, std::string(kIconLayout));
    if (!built) {
        return nullptr;
    }
    auto icon = built->root;
    icon->setPosition(row.numberOr("missionpositionx", 0), row.numberOr("missionpositiony", 0));
    if (auto button = app::layoutMember<host::MenuItem>(app, *icon, kIconButton)) {
        // The tag is the stage's place counted from 1, not its code; openChosenIcon hands this tag
        // on to the press handler.
        button->setTag(index);
    }
    styleStageIcon(app, *icon, row);
    return icon;
}

void styleStageIcon(App& app, host::Node& icon, const data::Record& row)
{
    const bool activity = globals(app).activityAble == 1;
    if (activity) {
        setVisible(app, icon, kStarRow, false);
    }
    const std::string path = std::string(data::BALL_SOURCE_PATH) + row.textOr("positionicon", "") + ".png";
    auto& textures = ui::engine(app).textures;
    auto texture = textures.addImage(path, {60, 60});
    if (!texture || texture->isPlaceholder()) {
        app.debug().echo("error!No Texture  :" + path);
    }
    // `iconstyle` is a percentage, 100 when absent. At 80, s is 0.8: the button is scaled to 0.4,
    // the name sits at about -22.3 and the star row at about -33.1, so both stay close under a
    // smaller picture.
    const double s = row.numberOr("iconstyle", 100) / 100;
    if (auto button = app::layoutMember<host::MenuItemSprite>(app, icon, kIconButton)) {
        button->setNormalImage(host::Sprite::createWithTexture(texture));
        button->setSelectedImage(host::Sprite::createWithTexture(texture));
        button->setScale(0.5 * s);
    }
    if (auto name = app::layoutMember<host::LabelTTF>(app, icon, kIconName)) {
        name->setString(row.textOr("subName", ""));
        name->setPositionY(-31 * s * 0.9);
    }
    if (auto stars = app::layoutMember<host::Node>(app, icon, kStarRow)) {
        stars->setPositionY(-46 * s * 0.9);
    }
    // The marks start hidden, and addOpenStages shows the newest one afterwards. Styling an icon
    // again therefore clears its marks too.
    setVisible(app, icon, kSelectMark, false);
    setVisible(app, icon, kNewestMark, false);
    setVisible(app, icon, kHiddenMark, false);
}

namespace {

// Every stage of the map in the table of the mission family, by id: a campaign chapter's stages
// (the chapter of the first listed one), or an elite group's.
std::vector<const data::Record*> mapStages(App& app, const char* tableName, int family)
{
    auto& s = list(app);
    const auto n = s.stageRows.size();
    std::vector<const data::Record*> all;
    if (const auto* rows = ui::repository(app).table(tableName)) {
        for (const auto& row : rows->records()) {
            const auto id = static_cast<long long>(row.numberOr("ID", 0));
            // Dividing by 100 drops the stage's last two digits and leaves the chapter: 10203 and
            // 10215 both give 102. With no listed stage there is no chapter to match, and family 1
            // matches neither branch, so the result is then empty.
            if (family == 0 && n > 0 && id / 100 == s.stageRows.front().id / 100) {
                all.push_back(&row);
            } else if (family == 2 && mapNodes(app).tempGroup &&
                       static_cast<long long>(row.numberOr("group", 0)) == *mapNodes(app).tempGroup) {
                all.push_back(&row);
            }
        }
    }
    // The ID order matters twice: the path joins neighbours in this list, and addLockedStages
    // skips its first entries by count. The entries point into the repository's table and are not
    // copies.
    std::sort(all.begin(), all.end(),
              [](const data::Record* a, const data::Record* b) { return a->numberOr("ID", 0) < b->numberOr("ID", 0); });
    return all;
}

// The icons of the listed (open) stages: the map's position at the newest or the asked stage, the
// opened stage's button, and the stars won.
void addOpenStages(App& app, host::Node& nodeAll, const char* tableName, int family, StageVisit* visit)
{
    auto& s = list(app);
    auto& t = table(app);
    const auto& repo = ui::repository(app);
    const auto n = s.stageRows.size();
    // After a sweep the stage selected before it is chosen again; otherwise it is the first listed
    // one. Both count from 1.
    const int defaultIndex = mapTable(app).isSweepFinishToBack ? t.curSelectIndex : 1;
    const auto& stars = campaign::campaignProgress(app).missionSpInfo;
    for (std::size_t i = 1; i <= n; ++i) {
        const long long code = s.stageRows[i - 1].id;
        const auto* row = repo.find(tableName, static_cast<double>(code));
        // A listed stage without a table row gets no icon, but the later ones keep their places,
        // since the tag follows the list and not the icons built.
        if (row == nullptr) {
            app.debug().echo("buildStageMap: no row " + std::to_string(code) + " in " + tableName);
            continue;
        }
        const double y = row->numberOr("missionpositiony", 0);
        if (i == 1) {
            mapNodes(app).mapPositionY = kNewestStageY - y;
        }
        // The asked stage replaces the position taken from the first listed one. If it is not in
        // the list, the first one's position stays.
        if (mapData(app).missID && code == *mapData(app).missID) {
            mapNodes(app).mapPositionY = kNewestStageY - y;
        }
        auto icon = createStageIcon(app, *row, static_cast<int>(i));
        if (!icon) {
            continue;
        }
        auto button = app::layoutMember<host::MenuItem>(app, *icon, kIconButton);
        if (i == 1 && mapData(app).TopGateID != 0 && code == mapData(app).TopGateID) {
            setVisible(app, *icon, kNewestMark, true);
        }
        if (family != 1 && static_cast<int>(i) == defaultIndex) {
            t.openedMissionMenuItem = button;
        }
        // With the default index of 1, the asked stage is met in the same pass or a later one and
        // so takes over. In family 1 this is the only way an icon gets chosen.
        if (mapData(app).missID && code == *mapData(app).missID) {
            t.openedMissionMenuItem = button;
        }
        if (family != 1) {
            const long long count = starsOf(stars, code);
            const std::string_view starNames[] = {kStar1, kStar2, kStar3};
            // Two stars won show the first two and hide the third; none won hides all three.
            for (long long k = 0; k < 3; ++k) {
                setVisible(app, *icon, starNames[k], k < count);
            }
        }
        if (visit != nullptr) {
            visit->iconButtons.push_back(button);
        }
        nodeAll.addChild(icon);
    }
}

// The icons of the stages after the listed ones, greyed: a press tells they are locked.
void addLockedStages(App& app, host::Node& nodeAll, const std::vector<const data::Record*>& all, std::size_t listed)
{
    App* a = &app;
    // Works by count alone: the listed stages are taken as the first entries of the sorted map.
    // With 3 listed out of 5, the icons for places 4 and 5 are built here.
    for (std::size_t i = listed + 1; i <= all.size(); ++i) {
        auto icon = createStageIcon(app, *all[i - 1], static_cast<int>(i));
        if (!icon) {
            continue;
        }
        if (auto button = app::layoutMember<host::MenuItem>(app, *icon, kIconButton)) {
            // The button stays enabled so that a press can explain itself. `isMoved` is read at
            // the moment of the press, not when the icon is built.
            button->setCallback([a](host::MenuItem&) {
                if (!a->state<Gui04Table>().isMoved) {
                    ui::tip(*a, std::string(kLockedStageTip));
                }
            });
            button->setColor({100, 100, 100});
        }
        setVisible(app, *icon, kStarRow, false);
        nodeAll.addChild(icon);
    }
}

// The dotted path from stage to stage.
host::NodePtr stagePath(App& app, const std::vector<const data::Record*>& all)
{
    auto path = host::Node::create();
    auto& textures = ui::engine(app).textures;
    // Each pass joins a stage to the one before it, so a map of one stage or none yields an empty
    // node, which is still added under its tag.
    for (std::size_t i = 1; i < all.size(); ++i) {
        const host::Vec2 p0{all[i - 1]->numberOr("missionpositionx", 0), all[i - 1]->numberOr("missionpositiony", 0)};
        const host::Vec2 p1{all[i]->numberOr("missionpositionx", 0), all[i]->numberOr("missionpositiony", 0)};
        for (const auto& dot : pathDots(p0, p1, dotWidth(app))) {
            auto sprite = host::Sprite::create(textures, std::string(kDotPicture), {8, 8});
            // The half size matches dotWidth, which halves the picture's width for the spacing.
            sprite->setScale(0.5);
            sprite->setPosition(dot);
            path->addChild(sprite);
        }
    }
    return path;
}

} // namespace

// Adds new nodes without taking earlier ones away; clearStageMap removes them by their two tags
// and has to run before the map is built a second time.
void buildStageMap(App& app)
{
    auto maps = mapsTableNode(app);
    if (!maps) {
        return;
    }
    const int family = globals(app).activityAble;
    const char* tableName = stageTableOf(family);
    mapNodes(app).mapPositionY = 0;
    auto nodeAll = host::Node::create();
    mapNodes(app).nodeAll = nodeAll;
    // Cleared before the icons are made, so that openChosenIcon does nothing when no stage of the
    // new map is chosen.
    table(app).openedMissionMenuItem.reset();
    auto* visit = stageVisit(app);
    if (visit != nullptr) {
        visit->iconButtons.clear();
    }
    const auto all = mapStages(app, tableName, family);
    addOpenStages(app, *nodeAll, tableName, family, visit);
    addLockedStages(app, *nodeAll, all, list(app).stageRows.size());
    if (family != 1) {
        maps->addChild(stagePath(app, all), 1, kPathTag);
    }
    maps->addChild(nodeAll, 2, kIconsTag);
    // Must follow addOpenStages, which works out `mapPositionY`; it stays 0 when no listed stage
    // has a row.
    maps->setPositionY(family == 1 ? kActivityMapY : mapNodes(app).mapPositionY.value_or(0));
}

// Never returns zero or less: without a usable picture it gives 4, half of the 8 asked for as the
// size.
double dotWidth(App& app)
{
    auto texture = ui::engine(app).textures.addImage(std::string(kDotPicture), {8, 8});
    const double w = texture ? texture->getContentSize().width * 0.5 : 4;
    return w > 0 ? w : 4;
}

// Spaces the dots 1.05 widths apart, measured from the middle of the line. From (0,0) to (100,0)
// with w 10 the step is 10.5, which gives 9 dots, the first at x 5.25 and the last at 89.25.
std::vector<host::Vec2> pathDots(host::Vec2 from, host::Vec2 to, double w)
{
    std::vector<host::Vec2> out;
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Two stages at the same point have no direction, and the division by d below would fail.
    if (d <= 0 || w <= 0) {
        return out;
    }
    // Clamped before the cast, as a distance too large for an int could not be converted.
    const auto count = static_cast<int>(data::wholeNumberClamped(std::floor(d / (1.05 * w)), data::kIntRange));
    const host::Vec2 mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
    for (int k = 1; k <= count; ++k) {
        const double along = -d / 2 + w * (k - 0.5) * 1.05;
        out.push_back({mid.x + dx / d * along, mid.y + dy / d * along});
    }
    return out;
}

// The card is removed even when the map node is already gone, because the two are held separately.
void clearStageMap(App& app)
{
    if (auto maps = mapsTableNode(app)) {
        maps->removeChildByTag(kIconsTag);
        maps->removeChildByTag(kPathTag);
        maps->setPosition(0, 0);
    }
    removeStageCard(app);
}

void openChosenIcon(App& app)
{
    // Locking the weak pointer keeps the button alive through the handler, even if that removes
    // the icon from the map.
    auto item = table(app).openedMissionMenuItem.lock();
    if (!item) {
        return;
    }
    TTmenuMissionIconSelecter(app, item->getTag(), dynamic_cast<host::MenuItem*>(item.get()));
}

void removeStageCard(App& app)
{
    if (auto* visit = stageVisit(app)) {
        if (auto card = visit->card.lock()) {
            card->removeFromParent();
        }
        visit->card.reset();
    }
    // Reset even when there is no visit or card. `buttonccb` refers to the sweep panel, a child of
    // the card; left set, the next press on the sweep button could take the panel for open.
    list(app).difficultyMenuOpen = false;
    mapTable(app).buttonccb.reset();
}

} // namespace campaign
