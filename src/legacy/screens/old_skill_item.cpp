/*
 * Shows one skill item beside a grid of items that can be fed to it, sends the ticked ones as an
 * upgrade request and redraws from the answer. The item and its candidates sit in Win07iData,
 * while the module state holds one flag per candidate and weak links to the scene's nodes. Opening
 * runs in a fixed order: store the item, read its candidates, push the scene, then build the grid
 * and fill the panel. A tap flips a flag and redraws one row. The answer to an upgrade reloads
 * item and candidates, which also clears the flags.
 */
#include "legacy/screens/old_skill_item.h"

#include <cmath>
#include <memory>
#include <sstream>

#include "app/application.h"
#include "app/scene_table.h"
#include "app/screen_adapt.h"
#include "app/tips.h"
#include "data/card_legacy.h"
#include "data/item_icons.h"
#include "data/repository.h"
#include "host/engine/director.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packets.h"
#include "legacy/screens/old_growth.h"
#include "legacy/screens/old_treasure.h"
#include "legacy/screens/old_card.h"
#include "ui/icons.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr double kTipSeconds = 0.5;
constexpr host::Size kListSize{300, 200};
constexpr host::Size kRowSize{300, 66};

// The scene graph owns the nodes; these weak links become empty once the scene is gone, and the
// drawing functions then return without touching anything.
struct Win07iModuleState {
    OwnHandlers own;
    std::weak_ptr<host::Node> root;
    std::weak_ptr<host::TableView> list;
    // Runs parallel to Win07iData::candidates: readCandidates sets both together, so an index
    // means the same item in each.
    std::vector<bool> chosen; // by candidate
};

Win07iModuleState& moduleState(app::App& app)
{
    return app.state<Win07iModuleState>();
}

// The shared pointer is released before this returns, so the raw pointer is good only while the
// scene keeps the node. Use it at once, don't store it, and expect null when the screen is not up.
host::Node* root(app::App& app)
{
    return moduleState(app).root.lock().get();
}

LegacyItemRecords* records(app::App& app, std::string_view user)
{
    return itemRecordsOf(app, user);
}

// Default stream formatting drops trailing zeros, so 12.5 gives "12.5" and 3.0 gives "3";
// std::to_string would give "3.000000".
std::string plainNumber(double v)
{
    std::ostringstream out;
    out << v;
    return out.str();
}

// Draws from the stored item alone, so callers must update Win07iData first. It can be called
// again at any time, and does nothing without a root.
void fillPanel(app::App& app)
{
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    const auto& item = win07iData(app).item;
    showItemHead(app, *r, item);
    setMemberText(*r, "lblLevel", wholeText(itemNumber(item, "Level")));
    setMemberText(*r, "lblExp", wholeText(itemNumber(item, "Exp")) + "/" + wholeText(itemNumber(item, "LevelupExp")));
    if (auto bar = memberOf<host::Node>(*r, "imgExpBar")) {
        bar->setScaleX(skillItemBarScale(itemNumber(item, "Exp"), itemNumber(item, "LevelupExp")));
    }
    LegacyItemRecords* ops = records(app, "getStatsRow");
    // A missing record source and a missing row both end as nullopt, which skillBonusText turns
    // into a zero bonus instead of a failure.
    auto row = [ops](double id) { return ops != nullptr ? ops->statsRow(wholeFigure(id)) : std::nullopt; };
    setMemberText(*r, "lblBonus", skillBonusText(row(itemNumber(item, "StatsID"))));
    const auto next = nextLevelStats(ui::repository(app), wholeFigure(itemNumber(item, "DataId")));
    // Without a next level the label is written as empty text, so the line drawn for the previous
    // level does not stay on screen.
    setMemberText(*r, "lblNextBonus", next ? skillBonusText(row(static_cast<double>(*next))) : "");
}

// Builds one grid row from the cell layout. If the layout can't be read, the bare cell is returned
// with its size already set, so the table still gets a row of the right height.
host::NodePtr buildRow(app::App& app, std::size_t index)
{
    auto cell = host::Node::create();
    cell->setContentSize(kRowSize);
    auto built = ui::readLayout(app, std::string(kSkillItemCell));
    if (!built) {
        return cell;
    }
    cell->addChild(built->root);
    const auto& d = win07iData(app);
    const auto& chosen = moduleState(app).chosen;
    app::App* a = &app;
    for (int i = 1; i <= kSkillItemSlots; ++i) {
        // Slots are named from 1 but candidates count from 0: row 2, slot 3 gives 2 * 4 + 2 =
        // candidate 10. In the last row this can run past the end, and those slots are hidden.
        const std::size_t c = index * kSkillItemSlots + static_cast<std::size_t>(i - 1);
        const bool present = c < d.candidates.size();
        const std::string n = std::to_string(i);
        for (const char* stem : {"btnSlot", "imgIcon", "lblLevel", "imgQuality"}) {
            showMember(*built->root, std::string(stem) + n, present);
        }
        showMember(*built->root, "imgTick" + n, present && c < chosen.size() && chosen[c]);
        if (!present) {
            continue;
        }
        const auto& cand = d.candidates[c];
        if (auto icon = memberOf<host::Sprite>(*built->root, "imgIcon" + n)) {
            ui::makeIcon(
                *icon, data::getItemSpriteFrame(ui::engine(app).textures, itemText(cand, "Icon"), ui::viewTrace(app)));
        }
        setMemberText(*built->root, "lblLevel" + n, wholeText(itemNumber(cand, "Level")));
        auto frame = memberOf<host::Sprite>(*built->root, "imgQuality" + n);
        // The frame is swapped only when both the sprite and a frame for this quality exist;
        // otherwise the layout's own picture stays.
        if (auto f = data::getQualitySpriteFrame(ui::engine(app).spriteFrames, itemNumber(cand, "Quality"));
            frame && f) {
            frame->setSpriteFrame(f);
        }
        if (auto b = memberOf<host::MenuItem>(*built->root, "btnSlot" + n)) {
            b->setTag(static_cast<int>(c));
            // The button captures its candidate index, not the item. After a reload the same index
            // may be another item or none, which is why skillItemToggle checks the range.
            b->setCallback([a, c](host::MenuItem&) { skillItemToggle(*a, c); });
        }
    }
    return cell;
}

// Creates the list once per scene. The data source reads the live candidates on each call, so a
// later reloadData is enough to show a new set without building the list again.
void buildGrid(app::App& app)
{
    host::Node* r = root(app);
    auto holder = r != nullptr ? memberOf<host::Node>(*r, "candidateList") : nullptr;
    if (!holder) {
        return;
    }
    // Emptying the holder first keeps a repeated call from stacking a second list over the first.
    holder->removeAllChildren();
    app::App* a = &app;
    host::TableView::DataSource source;
    source.numberOfCells = [a](host::TableView&) { return skillItemRows(win07iData(*a).candidates.size()); };
    source.cellAtIndex = [a](host::TableView&, std::size_t index) { return buildRow(*a, index); };
    // The list takes the adaptation's factors (createListView).
    auto list = ui::createListView(app, kListSize, host::ScrollDirection::Vertical, source, kRowSize);
    holder->addChild(list);
    list->reloadData();
    moduleState(app).list = list;
}

// Asks for the candidates of the stored item's UId, so that item must be current. The flags are
// reset in the same step because old ones would point at different items in the new list.
void readCandidates(app::App& app)
{
    auto& d = win07iData(app);
    LegacyItemRecords* ops = records(app, "getHoleDatByunit");
    d.candidates = ops != nullptr ? ops->candidates(itemNumber(d.item, "UId")) : std::vector<nlohmann::json>{};
    moduleState(app).chosen.assign(d.candidates.size(), false);
}

} // namespace

std::string skillBonusText(const std::optional<nlohmann::json>& statsRow)
{
    double percent = 0;
    std::string name;
    if (statsRow && statsRow->is_object()) {
        name = itemText(*statsRow, "Name");
        // The first positive "Pct" field wins, and nlohmann's default object walks its keys in
        // sorted order, so the choice doesn't depend on how the row was written. A value of 1250
        // becomes 12.5 and shows as "12.5%".
        for (const auto& [field, value] : statsRow->items()) {
            if (field.find("Pct") != std::string::npos && value.is_number() && value.get<double>() > 0) {
                percent = value.get<double>() / 100;
                break;
            }
        }
    }
    return name + std::string(kJiaCheng) + plainNumber(percent) + "%";
}

std::optional<long long> nextLevelStats(const data::Repository& repository, long long dataId)
{
    const auto* row = repository.find("Item", static_cast<double>(dataId + 1));
    if (row == nullptr || row->numberOr("LevelupExp", 0) <= 0) {
        return std::nullopt;
    }
    return static_cast<long long>(row->numberOr("StatsID", 0));
}

// The sprite is full at scale 0.5, hence the factor 2: 30 of 120 experience gives 30 / 240 =
// 0.125, a quarter of the full bar.
double skillItemBarScale(double exp, double levelupExp)
{
    return levelupExp <= 0 ? 0.5 : exp / (2 * levelupExp);
}

// Adding 3 before the integer division rounds up: 8 candidates give 11 / 4 = 2 rows, 9 give 12 / 4
// = 3, and 0 give none.
std::size_t skillItemRows(std::size_t candidates)
{
    return (candidates + kSkillItemSlots - 1) / kSkillItemSlots;
}

Win07iData& win07iData(app::App& app)
{
    return app.state<Win07iData>();
}

void skillItemToggle(app::App& app, std::size_t candidate)
{
    auto& chosen = moduleState(app).chosen;
    if (candidate >= chosen.size()) {
        return;
    }
    chosen[candidate] = !chosen[candidate];
    if (auto list = moduleState(app).list.lock()) {
        // Only the row holding the slot is rebuilt; candidate 6 is in row 6 / 4 = 1.
        list->updateCellAtIndex(candidate / kSkillItemSlots);
    }
}

// Refuses with a tip when the item has no further level, otherwise gathers the UIds of the ticked
// candidates in grid order and sends them. Nothing on screen changes here; that waits for
// skillItemAnswer.
bool skillItemUpgrade(app::App& app)
{
    const auto& d = win07iData(app);
    if (itemNumber(d.item, "LevelupExp") <= 0) {
        app::showTips(app, root(app), std::string("已到上限不能升级!"), kTipSeconds);
        return false;
    }
    LegacyItemRecords* ops = records(app, "sendLevelUpRequestEvent");
    if (ops == nullptr) {
        return false;
    }
    std::vector<double> feeds;
    const auto& chosen = moduleState(app).chosen;
    for (std::size_t i = 0; i < d.candidates.size() && i < chosen.size(); ++i) {
        if (chosen[i]) {
            feeds.push_back(itemNumber(d.candidates[i], "UId"));
        }
    }
    app::App* a = &app;
    return ops->sendLevelUpRequestEvent(
        itemNumber(d.item, "UId"), [a](double uid) { skillItemAnswer(*a, uid); }, feeds);
}

// An uid of 0 or less leaves the item, the candidates and the ticks as they were. Otherwise the
// item is replaced first, because both the candidate query and the panel read it; the list reloads
// last, once candidates and flags agree again.
void skillItemAnswer(app::App& app, double uid)
{
    if (uid <= 0) {
        return;
    }
    auto& d = win07iData(app);
    if (LegacyItemRecords* ops = records(app, "getDatByunitId")) {
        if (auto fresh = ops->record(uid)) {
            d.item = *fresh;
        }
    }
    readCandidates(app);
    fillPanel(app);
    if (auto list = moduleState(app).list.lock()) {
        list->reloadData();
    }
    app::showTips(app, root(app), std::string("神通升级成功!"), kTipSeconds);
}

void win07i_init(app::App& app, const nlohmann::json& item)
{
    auto& d = win07iData(app);
    d.item = item;
    // Without the item manager's operations the screen stops here, before a scene is built.
    if (records(app, "getHoleDatByunit") == nullptr) {
        return;
    }
    readCandidates(app);
    auto scene = pushItemScene(app, kSkillItemLayout, kSkillItemSceneKey);
    if (!scene) {
        return;
    }
    host::NodePtr r = app::rootLayerOf(*scene);
    auto& m = moduleState(app);
    // The root has to be stored before the grid and panel are built: both look it up through the
    // module state and would silently do nothing without it.
    m.root = r;
    m.own.bind(*r);
    buildGrid(app);
    fillPanel(app);
}

// Creates the two states that the other functions fetch, so it has to run before win07i_init.
void win07iModule(app::App& app)
{
    app.makeState<Win07iData>();
    auto& m = app.makeState<Win07iModuleState>();
    app::App* a = &app;
    m.own.set("menuhomepageSelector07_41", [a](host::Node&) { skillItemUpgrade(*a); });
    m.own.defineMissing(app);
}

} // namespace legacy
