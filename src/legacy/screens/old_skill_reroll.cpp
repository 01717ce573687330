/*
 * Runs the skill re-roll screen: it shows a card's five skill slots, requests a roll for money,
 * and shows the rolled skills until a save is answered. Win07oData holds all that is drawn, and
 * its isShowCurrCard flag decides whether slots 2 to 5 come from the card or from the last roll.
 * The button handlers only send requests; the two card callbacks defined by the module change the
 * data and redraw. Changes to the data must come before the draw calls, which read nothing else
 * for the skills.
 */
#include "legacy/screens/old_skill_reroll.h"

#include <memory>

#include "app/application.h"
#include "app/scene_table.h"
#include "data/card_images.h"
#include "host/engine/layer.h"
#include "host/engine/sprite.h"
#include "legacy/net/card_callbacks.h"
#include "legacy/net/card_mgr.h"
#include "legacy/net/packets.h"
#include "legacy/screens/old_growth.h"
#include "legacy/screens/old_card.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr double kDetailWidth = 18;
constexpr int kSlots = 5;

// Holds the root weakly, so an answer that arrives after the scene has closed still updates the
// data but draws nothing.
struct Win07oModuleState {
    OwnHandlers own;
    std::weak_ptr<host::Node> root;
};

Win07oModuleState& moduleState(app::App& app)
{
    return app.state<Win07oModuleState>();
}

host::Node* root(app::App& app)
{
    return moduleState(app).root.lock().get();
}

// Builds a numbered layout name, such as "imgSkill" and 3 to "imgSkill3"; slots count from 1.
std::string slotMember(const char* kind, int slot)
{
    return std::string(kind) + std::to_string(slot);
}

// Copies balance and price into the screen data without drawing them, so it is followed by
// drawPurse wherever the labels must change. rollSkills also tests against these copies, not
// against the live balance.
void purseRefresh(app::App& app)
{
    auto& d = win07oData(app);
    d.haveMoney = legacyMoney(app);
    d.haveGold = legacyGold(app);
    d.costMoney = rerollRules(app).getSkillXiLianMoney();
}

void drawPurse(app::App& app)
{
    auto& d = win07oData(app);
    if (host::Node* r = root(app)) {
        setMemberText(*r, "lblHaveMoney", wholeText(d.haveMoney));
        setMemberText(*r, "lblHaveGold", wholeText(d.haveGold));
        setMemberText(*r, "lblCostMoney", wholeText(d.costMoney));
    }
}

// The skill id a slot shows (0: none).
long long slotSkill(const Win07oData& d, int slot)
{
    // Slot 1 is the default skill, which a roll does not replace, so it reads the same in both
    // modes.
    if (slot == 1) {
        return d.skills.defaultSkill;
    }
    // Slots 2 to 5 map to indexes 0 to 3, so slot 4 reads entry 2. Past the end of the chosen list
    // the result is 0: a short roll leaves slots blank instead of showing the card's old skills
    // there.
    const auto k = static_cast<std::size_t>(slot - 2);
    if (d.isShowCurrCard) {
        return k < d.skills.xiLian.size() ? d.skills.xiLian[k] : 0;
    }
    return k < d.xiLianSkills.size() ? d.xiLianSkills[k] : 0;
}

// An id of 0 hides both icon and label. For a shown skill without a sprite frame, the icon keeps
// the picture it had while the label still takes the new name.
void drawSlot(app::App& app, const host::Node& r, int slot, long long id)
{
    const bool shown = id != 0;
    showMember(r, slotMember("imgSkill", slot), shown);
    showMember(r, slotMember("lblSkill", slot), shown);
    if (!shown) {
        return;
    }
    const auto skill = data::getSkillCommonDataWithDataID(ui::repository(app), id);
    if (auto icon = memberOf<host::Sprite>(r, slotMember("imgSkill", slot))) {
        if (auto frame = data::getSkillSpriteFrame(ui::engine(app).spriteFrames, id)) {
            icon->setDisplayFrame(frame);
        }
    }
    setMemberText(r, slotMember("lblSkill", slot), skill.Name);
}

// Goes through all five slots on each call, since a slot filled before may now be empty and has to
// be hidden.
void drawSkills(app::App& app)
{
    auto& d = win07oData(app);
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    const auto skill = data::getSkillCommonDataWithDataID(ui::repository(app), d.skills.defaultSkill);
    app.debug().echo("win07o: default skill " + std::to_string(skill.ID.value_or(0)) + " " + skill.Name + " " +
                     skill.Icon);
    for (int slot = 1; slot <= kSlots; ++slot) {
        drawSlot(app, *r, slot, slotSkill(d, slot));
    }
}

void drawCard(app::App& app)
{
    auto& d = win07oData(app);
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    // A record without a UID, or with UID 0, counts as no card; the card area then gets a null
    // pointer in place of an empty record.
    const bool has = d.currCard.UID.value_or(0) != 0;
    showAptitudeCard(app, *r, has ? &d.currCard : nullptr, {0, 0, 0}, false);
    drawSkills(app);
}

// Shows the note of the selected slot, taken from whichever skill the slot shows at the moment,
// rolled or kept.
void drawDetail(app::App& app)
{
    auto& d = win07oData(app);
    const long long id = slotSkill(d, d.currSkillIndex);
    // Cleared first so that an empty slot, or a note that can't be wrapped, blanks the label
    // instead of leaving the previous skill's text.
    d.detail.clear();
    if (id != 0) {
        const auto skill = data::getSkillCommonDataWithDataID(ui::repository(app), id);
        if (auto text = data::getAdaptStringWithLineWidth(skill.Note, kDetailWidth)) {
            d.detail = text->text;
        }
    }
    if (host::Node* r = root(app)) {
        setMemberText(*r, "lblSkillDetail", d.detail);
    }
}

// The two panels are exclusive: the save panel while a roll waits to be kept, the initial one
// otherwise.
void showPanels(app::App& app, bool saving)
{
    if (host::Node* r = root(app)) {
        showMember(*r, "pnlSaveXiLian", saving);
        showMember(*r, "pnlInitXiLian", !saving);
    }
}

// Takes in a roll result. The answer names its card, and one for a card other than the one on
// screen is dropped before any data changes.
void infoCallback(app::App& app, double id, int count, const std::vector<std::int32_t>& ids)
{
    auto& d = win07oData(app);
    if (wholeFigure(id) != d.currCard.UID.value_or(0)) {
        app.debug().echo("UID不同");
        return;
    }
    // At most the four re-rollable slots, whatever count the answer gives.
    const auto n = std::min({static_cast<std::size_t>(std::max(count, 0)), ids.size(), kRerollSkills});
    d.xiLianSkills.assign(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(n));
    // Switches slotSkill over to the rolled list, so it must be set before the two draw calls
    // below. Selecting slot 1 puts the description back on the default skill.
    d.isShowCurrCard = false;
    d.currSkillIndex = 1;
    drawSkills(app);
    drawDetail(app);
    purseRefresh(app);
    drawPurse(app);
    showPanels(app, true);
}

// Finishes a save: writes the rolled skills to the card, reads the card back and returns the
// screen to its normal mode.
void saveCallback(app::App& app, const Unit& unit, const OldView&)
{
    auto& d = win07oData(app);
    const auto uid = wholeFigure(unit.real("UId").value_or(0));
    // The rolled skills are written only for the card on screen and only while a roll is showing.
    // The flag turns true further down, so a repeated answer does not write them twice.
    if (uid == d.currCard.UID.value_or(0) && !d.isShowCurrCard) {
        // Starts zero-filled, so a roll of three leaves the fourth entry 0. The copy stays in
        // bounds because infoCallback never stores more than kRerollSkills entries.
        std::array<long long, kRerollSkills> kept{};
        for (std::size_t k = 0; k < d.xiLianSkills.size(); ++k) {
            kept[k] = d.xiLianSkills[k];
        }
        legacy::keepSkills(app, uid, kept);
    }
    d.currCard = rerollCardRecord(app, uid).value_or(data::OlderCardRecord{});
    d.skills = cardSkills(app, d.currCard);
    d.isShowCurrCard = true;
    d.currSkillIndex = 1;
    drawCard(app);
    drawDetail(app);
    purseRefresh(app);
    drawPurse(app);
    showPanels(app, false);
}

} // namespace

Win07oData& win07oData(app::App& app)
{
    return app.state<Win07oData>();
}

// The money test comes before the tag test, so a button with any tag gives the tip when the
// balance is short. Money is not deducted here; the purse is read again when the result arrives.
void rollSkills(app::App& app, int tag)
{
    auto& d = win07oData(app);
    if (d.haveMoney < d.costMoney) {
        colouredTip(app, root(app), "cr", "银子不足");
        return;
    }
    if ((tag == 1 || tag == 3) && d.currCard.UID.value_or(0) != 0) {
        sendCardSkillXiLianRequest(app, static_cast<double>(*d.currCard.UID));
    }
}

// Only sends the request. The rolled skills stay on screen, and can be sent again, until
// saveCallback runs.
void keepRolledSkills(app::App& app)
{
    auto& d = win07oData(app);
    if (d.isShowCurrCard || d.currCard.UID.value_or(0) == 0) {
        // No result received: nothing to keep.
        app.debug().echo("win07o: no result to keep");
        return;
    }
    sendCardSkillXiLianSaveRequest(app, static_cast<double>(*d.currCard.UID), 1);
}

// Selects the first slot whose icon holds the point and redraws just the description. A miss
// returns false and keeps the current selection.
bool touchSkillSlot(app::App& app, host::Vec2 world)
{
    host::Node* r = root(app);
    if (r == nullptr) {
        return false;
    }
    for (int slot = 1; slot <= kSlots; ++slot) {
        const std::string icon = slotMember("imgSkill", slot);
        if (memberContainsWorld(*r, icon, world)) {
            win07oData(app).currSkillIndex = slot;
            drawDetail(app);
            return true;
        }
    }
    return false;
}

void win07o_init(app::App& app, host::Scene& scene, long long uid)
{
    host::NodePtr r = app::rootLayerOf(scene);
    if (!r) {
        traceStop(app, "win07o_init: skillXiLianScene has no layout; stopped");
        return;
    }
    auto& m = moduleState(app);
    m.root = r;
    m.own.bind(*r);
    app::App* a = &app;
    auto layer = host::Layer::create();
    layer->enableTouch(kSkillTouchPriority, false, [a](host::Layer::TouchEvent event, const host::Touch& touch) {
        // Only the start of a touch can select a slot; other events return false.
        return event == host::Layer::TouchEvent::Began && touchSkillSlot(*a, touch.location);
    });
    scene.addChild(layer);
    auto& d = win07oData(app);
    // Resets the roll, the selection and the mode left from an earlier visit. It must come before
    // purseRefresh, whose figures it would otherwise wipe out. The reference stays valid because
    // the object is assigned in place.
    d = Win07oData{};
    purseRefresh(app);
    d.currCard = rerollCardRecord(app, uid).value_or(data::OlderCardRecord{});
    d.skills = cardSkills(app, d.currCard);
    drawCard(app);
    drawPurse(app);
    drawDetail(app);
    showPanels(app, false);
}

// Takes the card's UID from the arguments left for this screen; without arguments the screen opens
// with UID 0.
void skillXiLianSceneInit(app::App& app, host::Scene& scene)
{
    const auto args = app::takeScreenArguments(app, kSkillXiLianScene);
    win07o_init(app, scene, args ? args->uid : 0);
}

void win07oModule(app::App& app)
{
    app.makeState<Win07oData>();
    oldCardModule(app);
    app.makeState<Win07oModuleState>();
    auto& m = moduleState(app);
    app::App* a = &app;
    // The button's tag is passed on because rollSkills sends for tags 1 and 3 only.
    m.own.set("menuhomepageSelector07_82", [a](host::Node& b) { rollSkills(*a, b.getTag()); });
    m.own.set("menuhomepageSelector07_83", [a](host::Node&) { keepRolledSkills(*a); });
    m.own.defineMissing(app);
    // Nothing else answers under these hooks: they are the screen's while the module is loaded.
    app.entries().define<SkillXiLianInfoCardCallback>(
        [a](double id, int count, const std::vector<std::int32_t>& ids) { infoCallback(*a, id, count, ids); });
    app.entries().define<SkillXiLianSaveCardCallback>(
        [a](const Unit& unit, const OldView& old) { saveCallback(*a, unit, old); });
}

} // namespace legacy
