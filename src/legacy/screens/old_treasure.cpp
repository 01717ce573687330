/*
 * Shows one treasure record on a pushed scene and turns taps into requests to the item record
 * operations. Opening it stores a copy of the record, clears the locks and pushes the scene; the
 * labels are filled only when the scene's enter callback runs. Each answer reads the record again
 * from the held items and then redraws the rows concerned, so the screen shows the stored record
 * and not the answer itself. The module function has to run before the scene opens, because it
 * creates the state and the handler table that opening binds. The record, lock and scene helpers
 * outside the unnamed namespace also serve the batch re-roll screen.
 */
#include "legacy/screens/old_treasure.h"

#include <algorithm>
#include <memory>

#include "app/application.h"
#include "app/scene_table.h"
#include "app/screen_adapt.h"
#include "data/card_legacy.h"
#include "data/item_icons.h"
#include "host/engine/director.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packets.h"
#include "legacy/screens/old_growth.h"
#include "legacy/screens/old_treasure_batch.h"
#include "legacy/screens/old_card.h"
#include "ui/icons.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

// `root` is weak, so this state does not keep a closed scene's layer alive; late answers then find
// null and draw nothing.
struct Win07jModuleState {
    OwnHandlers own;
    std::weak_ptr<host::Node> root;
};

Win07jModuleState& moduleState(app::App& app)
{
    return app.state<Win07jModuleState>();
}

// The pointer is borrowed: the lock is released on return, so it is valid only while the scene
// holds the layer. Fetch it again in each callback and test it for null.
host::Node* root(app::App& app)
{
    return moduleState(app).root.lock().get();
}

std::string row(std::string_view stem, int i)
{
    return std::string(stem) + std::to_string(i);
}

// The same number picks the label and the record field: for i = 2, `lblName2` shows
// `FengLingName2`. Absent fields give an empty text or the figure for 0.
void fillRow(host::Node& r, const nlohmann::json& t, int i)
{
    setMemberText(r, row("lblName", i), fengLingText(t, "FengLingName", i));
    setMemberText(r, row("lblValue", i), getFengLingStatsValue(fengLingKey(t, i), fengLingValue(t, i)));
    setMemberText(r, row("lblRange", i), fengLingText(t, "FengLingRange", i));
}

void showLocks(app::App& app)
{
    if (host::Node* r = root(app)) {
        showLockButtons(*r, win07jData(app).locks);
    }
}

LegacyItemRecords* records(app::App& app, std::string_view user)
{
    return itemRecordsOf(app, user);
}

// The record read anew from the player's held items.
void reread(app::App& app)
{
    auto& d = win07jData(app);
    if (LegacyItemRecords* ops = records(app, "getDatByunitId")) {
        // When the lookup finds nothing the stored copy stays as it was, so the screen keeps its
        // last known record.
        if (auto fresh = ops->record(itemNumber(d.treasure, "UId"))) {
            d.treasure = *fresh;
        }
    }
}

} // namespace

double itemNumber(const nlohmann::json& item, std::string_view field)
{
    // A record that is no object takes `end()` on both sides of the test below, so it reads as 0
    // just like an absent field.
    const auto it = item.is_object() ? item.find(field) : item.end();
    return it != item.end() && it->is_number() ? it->get<double>() : 0;
}

std::string itemText(const nlohmann::json& item, std::string_view field)
{
    const auto it = item.is_object() ? item.find(field) : item.end();
    return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// An absent key reads as 0, which `treasureRows` and both screens take as an attribute not yet
// activated.
std::int64_t fengLingKey(const nlohmann::json& t, int i)
{
    return wholeFigure(itemNumber(t, row("FengLingkey", i)));
}

double fengLingValue(const nlohmann::json& t, int i)
{
    return itemNumber(t, row("FengLingValue", i));
}

std::string fengLingText(const nlohmann::json& t, std::string_view stem, int i)
{
    return itemText(t, row(stem, i));
}

bool toggleTreasureLock(TreasureLocks& locks, int r)
{
    // The range test must come before the index: `treasureRowOf` returns 0 for a button outside
    // the rows, and 0 - 1 would wrap to a huge index.
    if (r < 1 || r > kTreasureAttributes) {
        return false;
    }
    auto& flag = locks[static_cast<std::size_t>(r - 1)];
    // With locks {true, true, false}, row 3 is refused, while rows 1 and 2 can still be unlocked.
    // This keeps at least one attribute open to a re-roll.
    if (!flag && !treasureLockButtons(locks)[static_cast<std::size_t>(r - 1)]) {
        return false;
    }
    flag = !flag;
    return true;
}

std::array<bool, kTreasureAttributes> treasureLockButtons(const TreasureLocks& locks)
{
    const auto set = std::count(locks.begin(), locks.end(), true);
    std::array<bool, kTreasureAttributes> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        // A set lock keeps its button enabled whatever the count, otherwise two locks could never
        // be undone. {true, false, true} gives {true, false, true}; a single lock leaves all three
        // enabled.
        out[i] = set < 2 || locks[i];
    }
    return out;
}

// Attributes open in order, so the first zero key from the second on decides the result; the first
// row is shown without a test. Keys 5, 7, 0 give two rows and the control for 3; three keys that
// are not 0 give {3, 0}.
TreasureRows treasureRows(const nlohmann::json& t)
{
    if (fengLingKey(t, 2) == 0) {
        return {1, 2};
    }
    if (fengLingKey(t, 3) == 0) {
        return {2, 3};
    }
    return {3, 0};
}

std::vector<int> rerollAttributes(const nlohmann::json& t, const TreasureLocks& locks)
{
    std::vector<int> out;
    for (int i = 1; i <= kTreasureAttributes; ++i) {
        // Values 12, 0, 30 with row 3 locked give {1}: 2 is not active and 3 is locked.
        if (!locks[static_cast<std::size_t>(i - 1)] && fengLingValue(t, i) > 0) {
            out.push_back(i);
        }
    }
    return out;
}

std::string getFengLingStatsValue(std::int64_t /*key*/, double value)
{
    return wholeText(value);
}

void showItemHead(app::App& app, const host::Node& root, const nlohmann::json& item)
{
    if (auto icon = memberOf<host::Sprite>(root, "imgIcon")) {
        ui::makeIcon(*icon,
                     data::getItemSpriteFrame(ui::engine(app).textures, itemText(item, "Icon"), ui::viewTrace(app)));
    }
    // `getSmallQualitySpriteFrame` (quality, "square"): the quality frame of the card table's sheet.
    auto frame = memberOf<host::Sprite>(root, "imgQuality");
    // The layout's own picture stays when either the member or the quality frame is missing.
    if (auto f = data::getQualitySpriteFrame(ui::engine(app).spriteFrames, itemNumber(item, "Quality")); frame && f) {
        frame->setSpriteFrame(f);
    }
    setMemberText(root, "lblName", itemText(item, "Name"));
}

LegacyItemRecords* itemRecordsOf(app::App& app, std::string_view user)
{
    LegacyPlayer* p = legacyPlayer(app, user);
    LegacyItemRecords* ops = p != nullptr ? p->itemRecords() : nullptr;
    // Null has two causes, no player or a player without these operations; just the second is
    // traced here. Callers stop on both.
    if (p != nullptr && ops == nullptr) {
        traceStop(app, std::string(user) + ": the item manager's skill-item and treasure operations are defined "
                                           "nowhere; stopped");
    }
    return ops;
}

std::shared_ptr<host::Scene> pushItemScene(app::App& app, std::string_view layout, std::string_view key)
{
    auto scene = app::buildLayoutScene(app, std::string(layout));
    // Both callers dereference the root layer without a test of their own, so a scene lacking one
    // is refused here, before it is named, stored or pushed.
    if (!scene || !app::rootLayerOf(*scene)) {
        traceStop(app, "the layout " + std::string(layout) + " does not build; stopped");
        return nullptr;
    }
    scene->setName(std::string(key));
    app.state<app::SceneTable>().set(std::string(key), scene);
    app::sceneNewReplaceAdpat(app, scene.get());
    app.director().pushScene(scene);
    return scene;
}

void showLockButtons(const host::Node& root, const TreasureLocks& locks)
{
    const auto enabled = treasureLockButtons(locks);
    for (int i = 1; i <= kTreasureAttributes; ++i) {
        if (auto b = memberOf<host::MenuItem>(root, row("btnLock", i))) {
            // Enabled and selected are separate: selected shows the lock, enabled tells whether it
            // may change. Two locks leave the third button unselected and disabled.
            b->setEnabled(enabled[static_cast<std::size_t>(i - 1)]);
            if (locks[static_cast<std::size_t>(i - 1)]) {
                b->selected();
            } else {
                b->unselected();
            }
        }
    }
}

int treasureRowOf(const host::Node& button)
{
    // The walk starts at the button and climbs through its parents, so the button may lie at any
    // depth inside its row panel.
    for (const host::Node* n = &button; n != nullptr; n = n->getParent()) {
        for (int i = 1; i <= kTreasureAttributes; ++i) {
            if (n->getName() == row("pnlRow", i)) {
                return i;
            }
        }
    }
    return 0;
}

Win07jData& win07jData(app::App& app)
{
    return app.state<Win07jData>();
}

void treasureFill(app::App& app)
{
    // Reading comes first so that values changed since the record was handed over are the ones
    // drawn.
    reread(app);
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    const auto& t = win07jData(app).treasure;
    showItemHead(app, *r, t);
    fillRow(*r, t, 1);
    const TreasureRows shown = treasureRows(t);
    // For keys 5, 7, 0 this shows and fills row 2, hides `pnlActivate2` and row 3, and shows
    // `pnlActivate3`. A hidden row's labels are left alone.
    for (int i = 2; i <= kTreasureAttributes; ++i) {
        showMember(*r, row("pnlRow", i), i <= shown.rows);
        showMember(*r, row("pnlActivate", i), shown.activation == i);
        if (i <= shown.rows) {
            fillRow(*r, t, i);
        }
    }
    showLocks(app);
}

void treasureReroll(app::App& app)
{
    auto& d = win07jData(app);
    LegacyItemRecords* ops = records(app, "sendJihuofenglingEvent");
    if (ops == nullptr) {
        return;
    }
    // The answer can come after this function has returned, so the callback takes only the app
    // pointer and looks up the layer and the data again.
    app::App* a = &app;
    ops->sendJihuofenglingEvent(
        itemNumber(d.treasure, "UId"),
        [a](const nlohmann::json&) {
            reread(*a);
            host::Node* r = root(*a);
            const auto& dd = win07jData(*a);
            for (int i = 1; r != nullptr && i <= kTreasureAttributes; ++i) {
                // Locked rows keep their text. Rows not yet active are written too, but
                // `treasureFill` has hidden their panels.
                if (!dd.locks[static_cast<std::size_t>(i - 1)]) {
                    fillRow(*r, dd.treasure, i);
                }
            }
        },
        rerollAttributes(d.treasure, d.locks));
}

// Activation is the same request as the re-roll, with the single attribute number `n` as its list.
void treasureActivate(app::App& app, int n)
{
    LegacyItemRecords* ops = records(app, "sendJihuofenglingEvent");
    if (ops == nullptr) {
        return;
    }
    app::App* a = &app;
    ops->sendJihuofenglingEvent(itemNumber(win07jData(app).treasure, "UId"),
                                [a](const nlohmann::json&) {
                                    reread(*a);
                                    host::Node* r = root(*a);
                                    if (r == nullptr) {
                                        return;
                                    }
                                    const auto& t = win07jData(*a).treasure;
                                    // The row to open is judged from the record just read, not
                                    // from `n`: a third key still 0 means the second attribute was
                                    // opened, so its row appears and the control for the third
                                    // follows.
                                    if (fengLingKey(t, 3) == 0) {
                                        showMember(*r, "pnlActivate2", false);
                                        showMember(*r, "pnlRow2", true);
                                        fillRow(*r, t, 2);
                                        showMember(*r, "pnlActivate3", true);
                                        showMember(*r, "pnlRow3", false);
                                    } else {
                                        showMember(*r, "pnlActivate3", false);
                                        showMember(*r, "pnlRow3", true);
                                        fillRow(*r, t, 3);
                                    }
                                },
                                {n});
}

void treasureToggleLock(app::App& app, int r)
{
    if (toggleTreasureLock(win07jData(app).locks, r)) {
        // All three buttons are redrawn because one toggle can change the others: with row 1
        // locked, locking row 2 disables row 3.
        showLocks(app);
    }
}

void win07j_init(app::App& app, const nlohmann::json& treasure)
{
    auto& d = win07jData(app);
    // The record and the locks are set before the push because the fill on enter reads them.
    d.treasure = treasure;
    // Our choice: a new opening starts with every attribute unlocked, as its buttons show.
    d.locks = {};
    auto scene = pushItemScene(app, kTreasureLayout, kTreasureSceneKey);
    if (!scene) {
        return;
    }
    auto& m = moduleState(app);
    m.root = app::rootLayerOf(*scene);
    m.own.bind(*app::rootLayerOf(*scene));
    app::App* a = &app;
    // This callback is the only source of the first fill; nothing is drawn by this function
    // itself.
    scene->setOnEnterCallback([a](host::Node&) { treasureFill(*a); });
}

void win07jModule(app::App& app)
{
    app.makeState<Win07jData>();
    auto& m = app.makeState<Win07jModuleState>();
    app::App* a = &app;
    m.own.set("menuhomepageSelector07_43", [a](host::Node&) { treasureReroll(*a); });
    m.own.set("menuhomepageSelector07_44", [a](host::Node&) {
        // The batch module has to run first: it creates the state and handlers that `win07k_init`
        // uses.
        a->modules().exec(std::string(kTreasureBatchModule));
        win07k_init(*a, win07jData(*a).treasure);
    });
    m.own.set("menuhomepageSelector07_45", [a](host::Node&) { treasureActivate(*a, 2); });
    m.own.set("menuhomepageSelector07_46", [a](host::Node&) { treasureActivate(*a, 3); });
    for (const char* name : {"menuhomepageSelector07_47", "menuhomepageSelector07_48", "menuhomepageSelector07_49"}) {
        // One handler serves the three names; the row comes from the panel around the tapped
        // button, not from the handler's name.
        m.own.set(name, [a](host::Node& b) { treasureToggleLock(*a, treasureRowOf(b)); });
    }
    m.own.defineMissing(app);
}

} // namespace legacy
