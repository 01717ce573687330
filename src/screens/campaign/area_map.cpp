/*
 * Puts the campaign's area map layer on screen and maps areas to chapter ranges, layout names and
 * numbered member names. The built layer is held in CampaignMapState, so AddMapToScene builds it
 * once and afterwards moves the same node to whichever layer asks for it. While a layer is held,
 * the area argument doesn't choose a layout; releaseAreaMap has to run before another area can be
 * built. The title and the path line are added only when the layer is built with the world map
 * running.
 */
#include "screens/campaign/area_map.h"

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/scene_table.h"
#include "app/win01b_data.h"
#include "data/json_record.h"
#include "host/engine/director.h"
#include "host/engine/layout_animation.h"
#include "screens/campaign/campaign_globals.h"
#include "screens/campaign/world_map.h"

namespace app {

namespace {

// Indexed by area minus 1: the highest step the path line of that area may play.
constexpr std::array<int, kAreaCount> kLastPathStep{7, 12, 18, 23};
constexpr const char* kAreaTitleLayout = "Map_title";

// Appends the number without padding, so "chest" and 3 give "chest3"; the result has to match the
// member name in the layout.
std::string numbered(std::string_view base, int n)
{
    return std::string(base) + std::to_string(n);
}

void runTimeline(const host::Node& root, const std::string& name)
{
    if (auto manager = animationManagerOf(&root)) {
        manager->runAnimationsForSequenceNamed(name);
    }
}

// The arrows' timelines, and the title shown on the world map only.
void replayArrows(App& app, const host::Node& areaLayer, bool previousToo)
{
    // A freshly built layer plays only the next arrow, while a reattached one plays both.
    for (auto member : {kNextArea, kPreviousArea}) {
        if (member == kPreviousArea && !previousToo) {
            continue;
        }
        if (auto arrow = areaLayer.getMember(std::string(member))) {
            (void)app;
            runTimeline(*arrow, member == kNextArea ? "next" : "previous");
        }
    }
}

bool onWorldMap(App& app)
{
    auto running = currentScene(app);
    auto map = app.state<SceneTable>().scene("mapScene");
    // The null check keeps a missing running scene from equalling a missing "mapScene" entry.
    return running && running == map;
}

// A null layer stands for the running scene's root layer. The child tagged kMapHolderTag is
// preferred, then the layer itself; the result is null only when there is no layer at all.
host::Node* holderOf(App& app, host::Node* layer)
{
    host::NodePtr root;
    if (layer == nullptr) {
        if (auto running = currentScene(app)) {
            root = rootLayerOf(*running);
        }
        layer = root.get();
    }
    if (layer == nullptr) {
        return nullptr;
    }
    auto holder = layer->getChildByTag(kMapHolderTag);
    return holder ? holder.get() : layer;
}

void addPathAndTitle(App& app, host::Node& areaLayer, int area)
{
    const auto& store = app.state<Win01bData>();
    if (auto title = buildLayout(app, kAreaTitleLayout)) {
        if (auto holder = areaLayer.getMember(std::string(kAreaTitleHolder))) {
            holder->addChild(title->root);
        } else {
            areaLayer.addChild(title->root, 5);
        }
        // The title's timelines are named by area number, so area 2 plays "2".
        runTimeline(*title->root, std::to_string(area));
    }
    // Area 2 gives "map3b_line", with a small m, unlike the names from areaLayoutName.
    auto line =
        buildLayout(app, "map3" + std::string(1, static_cast<char>('a' + std::min(area, kAreaCount) - 1)) + "_line");
    if (!line) {
        return;
    }
    if (auto holder = areaLayer.getMember(std::string(kPathHolder))) {
        holder->addChild(line->root);
    } else {
        areaLayer.addChild(line->root, 1);
    }
    const long long top = store.missionInfo.value_or(200101);
    // Hundreds above 200000 count the steps from one: 200101 gives 1, so step 0, and 200913 gives
    // 9, so step 8, which area 1 then caps at 7.
    long long step = data::wholeNumberClamped(std::floor(static_cast<double>(top - 200000) / 100)) - 1;
    step = std::clamp<long long>(step, 0, kLastPathStep[static_cast<std::size_t>(std::min(area, kAreaCount) - 1)]);
    runTimeline(*line->root, std::to_string(step));
}

} // namespace

std::optional<std::pair<int, int>> chaptersOfArea(int area)
{
    if (area < 1 || area > kAreaCount) {
        return std::nullopt;
    }
    // An area ends one chapter before the next one starts, so kFirstChapters needs an extra entry
    // after the last area's.
    return std::make_pair(kFirstChapters[static_cast<std::size_t>(area - 1)],
                          kFirstChapters[static_cast<std::size_t>(area)] - 1);
}

std::optional<int> areaOfChapter(long long chapter)
{
    for (int area = 1; area <= kAreaCount; ++area) {
        // The dereference relies on the loop staying within 1 to kAreaCount, where chaptersOfArea
        // always has a value.
        const auto [first, last] = *chaptersOfArea(area);
        if (chapter >= first && chapter <= last) {
            return area;
        }
    }
    return std::nullopt;
}

std::string areaLayoutName(int area)
{
    // Out-of-range areas fall to the nearest end: 0 gives "Map3a".
    const int letter = std::clamp(area, 1, kAreaCount);
    return "Map3" + std::string(1, static_cast<char>('a' + letter - 1));
}

std::string chapterNameMember(int place)
{
    return numbered("chapterName", place);
}
std::string chapterProgressMember(int place)
{
    return numbered("chapterProgress", place);
}
std::string chapterButtonMember(int place)
{
    return numbered("chapterButton", place);
}
std::string landmarkMember(int place)
{
    return numbered("landmark", place);
}
std::string chestGroupMember(int place)
{
    return numbered("chestGroup", place);
}
std::string chestMember(int place)
{
    return numbered("chest", place);
}
std::string chestGlowMember(int place)
{
    return numbered("chestGlow", place);
}
std::string backgroundMember(int piece)
{
    return numbered("background", piece);
}

host::NodePtr AddMapToScene(App& app, int area, host::Node* layer)
{
    app.state<Gui03Table>().mapIndex = area;
    // A reference, so assigning the built root below also stores it for later calls.
    auto& held = app.state<CampaignMapState>().mapccb;
    host::Node* holder = holderOf(app, layer);
    if (held) {
        if (holder == nullptr) {
            return nullptr;
        }
        // Detached first because a node has one parent; the held pointer keeps it alive in
        // between.
        held->removeFromParent(false);
        holder->addChild(held, 0, kAreaLayerTag);
        replayArrows(app, *held, true);
        if (!onWorldMap(app)) {
            if (auto title = held->getMember(std::string(kAreaTitleHolder))) {
                title->setVisible(false);
            }
        }
        return held;
    }
    auto built = buildLayout(app, areaLayoutName(area));
    // A failed build leaves nothing held, so the next call tries again.
    if (!built) {
        return nullptr;
    }
    held = built->root;
    if (auto overlay = held->getMember(std::string(kChapterOverlay))) {
        overlay->setVisible(false);
    }
    replayArrows(app, *held, false);
    if (onWorldMap(app)) {
        addPathAndTitle(app, *held, area);
    }
    // Without a holder the layer is still kept and returned unattached, and a later call can
    // attach it.
    if (holder != nullptr) {
        holder->addChild(held, 0, kAreaLayerTag);
    }
    return held;
}

void releaseAreaMap(App& app)
{
    auto& held = app.state<CampaignMapState>().mapccb;
    if (held) {
        held->removeFromParent();
        held.reset();
    }
}

double areaMapHeight(App& app, const host::Node& areaLayer)
{
    (void)app;
    // Adds up unscaled content heights; a missing piece counts as zero.
    double h = 0;
    for (int piece = 1; piece <= kBackgroundPieces; ++piece) {
        if (auto bg = areaLayer.getMember(backgroundMember(piece))) {
            h += bg->getContentSize().height;
        }
    }
    return h;
}

} // namespace app
