#include "legacy/screens/old_lineup.h"

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/open_screen.h"
#include "app/scene_id_stack.h"
#include "app/tips.h"
#include "host/engine/director.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packets.h"
#include "legacy/screens/old_card.h"
#include "legacy/screens/old_growth.h"
#include "legacy/screens/old_strengthen.h"
#include "screens/cards/cards_entries.h"
#include "screens/cards/evolve_legacy.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr const char* kLineup = "default";
constexpr int kSlots = 5;
constexpr int kPositions = 4;

LegacyPlayer* player(app::App& app, std::string_view user)
{
    return legacyPlayer(app, user);
}

const Unit* lineupRecord(app::App& app)
{
    LegacyPlayer* p = player(app, "win07b");
    LegacyArmyMgr* army = p != nullptr ? p->armyMgr() : nullptr;
    return army != nullptr ? army->units().getUnit(FieldValue{std::string(kLineup)}) : nullptr;
}

void guide(app::App& app, std::string_view step)
{
    ui::freshGuider(app, "", std::string(step), app.director().runningScene().get());
}

void pushSceneId(app::App& app, const char* id)
{
    auto& stack = app.state<app::SceneIdStack>();
    stack.push(std::string(id), app.debug());
    stack.print(app.debug());
}

void openPicker(app::App& app)
{
    openOldCardPicker(app, "win07b");
}

} // namespace

Win07bData& win07bData(app::App& app)
{
    return app.state<Win07bData>();
}

bool slotOpen(double level, int slot)
{
    return slot >= 1 && slot <= kSlots && level >= kSlotOpenLevels[static_cast<std::size_t>(slot - 1)];
}

CarouselState carouselAt(double x)
{
    CarouselState c;
    c.scales.fill(0.8);
    const double ax = std::abs(x);
    const int k = std::clamp(static_cast<int>(std::floor(ax / kCarouselCell)), 0, 4);
    const double f = std::fmod(ax, kCarouselCell) / kCarouselCell;
    c.scales[static_cast<std::size_t>(k)] = 1 - 0.2 * f;
    if (k + 1 < kSlots) {
        c.scales[static_cast<std::size_t>(k + 1)] = 1 - 0.2 * (1 - f);
    }
    c.current = std::clamp(static_cast<int>(std::floor(std::abs(x - kCarouselCell / 2) / kCarouselCell)), 0, 4) + 1;
    return c;
}

void carouselScrolled(app::App& app, double x)
{
    auto& d = win07bData(app);
    const auto c = carouselAt(x);
    d.currIndex = c.current;
    d.touchButtonIndex = c.current;
    refreshEquipment(app);
}

void refreshEquipment(app::App& app)
{
    auto& d = win07bData(app);
    const int t = d.touchButtonIndex <= 0 ? 1 : d.touchButtonIndex;
    const Unit* record = lineupRecord(app);
    LegacyPlayer* p = player(app, "win07b");
    LegacyItemOps* items = p != nullptr ? p->itemOps() : nullptr;
    for (int pos = 1; pos <= kPositions; ++pos) {
        auto& e = d.equipment[static_cast<std::size_t>(pos - 1)];
        const std::string field = "equip" + std::to_string(t) + "_" + std::to_string(pos);
        const double u = record != nullptr ? record->real(field).value_or(0) : 0;
        if (u <= 0) {
            e = {};
            continue;
        }
        if (auto dat = items != nullptr ? items->getDatByunitId(u) : std::nullopt) {
            e.item = u;
            e.icon = dat->value("Icon", std::string());
            e.quality = dat->value("Quality", 1) - 1;
        }
    }
}

void win07b_init(app::App& app, int slot, double item, bool marker)
{
    auto& d = win07bData(app);
    d.touchButtonIndex = std::clamp(slot, 1, kSlots);
    d.currIndex = d.touchButtonIndex;
    d.pendingItem = item;
    d.itemMarker = marker;
    const double level = legacyLevel(app);
    const Unit* record = lineupRecord(app);
    for (int s = 1; s <= kSlots; ++s) {
        auto& held = d.inCombatCards[static_cast<std::size_t>(s - 1)];
        held = {};
        const double uid = record != nullptr ? record->real("army" + std::to_string(s)).value_or(0) : 0;
        if (auto card = uid != 0 ? oldCardRecord(app, static_cast<long long>(uid)) : std::nullopt) {
            held.card = *card;
            held.isExist = true;
        }
        d.isOpenSlotTable[static_cast<std::size_t>(s - 1)] = slotOpen(level, s);
    }
    const double cp = record != nullptr ? record->real("totalCP").value_or(0) : 0;
    d.totalCP = std::to_string(static_cast<long long>(std::floor(cp / 10)));
    refreshEquipment(app);
    if (level == 3) {
        guide(app, slot == 3 ? "SceneTable.qujingScene.zhenrong_level3_finshed.gd"
                             : "SceneTable.qujingScene.zhenrong_level3_1.gd");
    } else if (level == 4) {
        guide(app, slot == 1 && marker ? "SceneTable.zhenrongScene_level4_finshed.gd"
                                       : "SceneTable.zhenrongScene._level4_1.gd");
    } else if (level == 5) {
        guide(app, "SceneTable.zhenrongScene_level5_card.gd");
    } else if (level == 20) {
        guide(app, "SceneTable.zhenrongScene_level20_card.gd");
    }
}

// An empty slot opens the picker for it; a card opens its details, which take no handling mode.
void slotAction(app::App& app, int slot)
{
    if (slot < 1 || slot > kSlots) {
        return;
    }
    auto& d = win07bData(app);
    if (!d.inCombatCards[static_cast<std::size_t>(slot - 1)].isExist) {
        openPicker(app);
        return;
    }
    traceStop(app, "win07b: the card detail takes no handling mode (" +
                       std::string(slot == 1 ? "kReplace" : "kDisbaord") + "); stopped");
}

void previousSlot(app::App& app)
{
    auto& d = win07bData(app);
    if (d.currIndex - 1 >= 1) {
        d.touchButtonIndex = d.currIndex - 1;
        d.currIndex = d.touchButtonIndex;
        refreshEquipment(app);
    }
}

void nextSlot(app::App& app)
{
    auto& d = win07bData(app);
    if (d.currIndex + 1 <= kSlots) {
        d.touchButtonIndex = d.currIndex + 1;
        d.currIndex = d.touchButtonIndex;
        refreshEquipment(app);
    }
}

void equipButton(app::App& app, int position)
{
    auto& d = win07bData(app);
    if (d.touchButtonIndex <= 0) {
        return;
    }
    LegacyPlayer* p = player(app, "win07b");
    LegacyItemOps* items = p != nullptr ? p->itemOps() : nullptr;
    if (d.pendingItem > 0) {
        auto dat = items != nullptr ? items->getDatByunitId(d.pendingItem) : std::nullopt;
        if (!dat) {
            d.pendingItem = 0;
            return;
        }
        if (dat->value("Type", 0) != position) {
            app.debug().echo("tip: 道具类型不匹配");
            app::showTips(app, nullptr, std::string("道具类型不匹配"));
            return;
        }
        LegacyArmyMgr* army = p->armyMgr();
        if (army == nullptr) {
            traceStop(app, "win07b: the legacy client has no line-up manager; stopped");
            return;
        }
        const double item = d.pendingItem;
        d.pendingItem = 0;
        app::App* a = &app;
        army->sendEquipItemRequest(kLineup, d.touchButtonIndex, position, item, [a] { ItemEquipEventCallBack(*a); });
        return;
    }
    if (d.equipment[static_cast<std::size_t>(position - 1)].item > 0) {
        traceStop(app, "win07b: the item detail win08b is not part of this client; stopped");
        return;
    }
    openPicker(app);
}

void ItemEquipEventCallBack(app::App& app)
{
    refreshEquipment(app);
}

void growthButton(app::App& app, int handler)
{
    auto& d = win07bData(app);
    const auto& slot = d.inCombatCards[static_cast<std::size_t>(std::clamp(d.currIndex, 1, kSlots) - 1)];
    const long long uid = slot.isExist ? slot.card.UID.value_or(0) : 0;
    switch (handler) {
    case 33:
        if (!slot.isExist) {
            return;
        }
        if (data::isCanAdvance(slot.card) == 0) {
            app.modules().exec(cards::kEarlierEvolutionModule);
            app::callEntry<cards::Win07gOpen>(app, uid);
            pushSceneId(app, "win07g");
        } else {
            app.modules().exec("win07d");
            app::callEntry<cards::Win07dInit>(app, uid, std::vector<long long>{});
            pushSceneId(app, "win07d");
        }
        return;
    case 34:
        app.modules().exec(std::string(kStrengthenModule));
        app::openScreen(app, kStrengthScene, {uid});
        pushSceneId(app, "win07e");
        return;
    case 32:
        traceStop(app, "win07b: the batch re-roll screen win07l is not part of this client; stopped");
        return;
    default:
        openPicker(app);
    }
}

void win07bModule(app::App& app)
{
    app.makeState<Win07bData>();
    oldCardModule(app);
}

} // namespace legacy
