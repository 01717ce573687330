/*
 * Builds the details pop-up of one equipment piece from tagged layout children and answers its
 * buttons. showDetailsLayer picks the parent, reads the layout, fills it, trims the buttons for
 * the mode and attaches the result last. On the equipment screen the handlers take the piece from
 * the shared EquipmentScreenState, not from the pop-up, and lead on to the package list or the
 * strengthening pop-up. In outside mode the close button gets a handler of its own that leaves the
 * screen state alone.
 */
#include "screens/gear/equipment_details.h"

#include "app/application.h"
#include "app/scene_table.h"
#include "data/unlock_gates.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/sprite.h"
#include "screens/gear/equipment_intensify.h"
#include "screens/gear/equipment_screen.h"
#include "ui/equipment_images.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"
#include "ui/unlock_module.h"

namespace gear {

namespace {

constexpr int kPanelTag = 1;
constexpr int kMenuTag = 7;
constexpr int kCloseItem = 1;
constexpr int kChangeItem = 2;
constexpr int kIntensifyItem = 3;
constexpr int kChangeCaption = 22;
constexpr int kIntensifyCaption = 33;
constexpr int kBackgroundTone = 6;

// Tags are walked from the panel, the root's child 1, so {7, 2} means root, 1, 7, 2. The result is
// null when the root or the panel is absent, and callers test it before use.
host::Node* panelPart(const host::NodePtr& root, std::initializer_list<int> tags)
{
    auto* panel = root ? root->getChildByTag(kPanelTag).get() : nullptr;
    return panel != nullptr ? host::childByTags(panel, tags) : nullptr;
}

void setSprite(host::Node* node, const host::TexturePtr& texture)
{
    // A node of another type or a null texture leaves the layout's own picture in place.
    if (auto* sprite = dynamic_cast<host::Sprite*>(node); sprite != nullptr && texture) {
        sprite->setTexture(texture);
    }
}

void fill(app::App& app, const host::NodePtr& root, const data::EquipView& piece)
{
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    setSprite(panelPart(root, {1, 1}), ui::getEquipBorder(textures, piece.tone));
    setSprite(panelPart(root, {1, 2}), ui::getEquipSpriteFrame(textures, piece.localData.textOr("icon", ""), trace));
    setSprite(panelPart(root, {11}), ui::getEquipBg(textures, kBackgroundTone, trace));
    if (auto* stars = panelPart(root, {10})) {
        ui::showEquipStars(textures, *stars, static_cast<int>(piece.tone));
    }
    if (auto* desc = dynamic_cast<host::LabelTTF*>(panelPart(root, {6}))) {
        desc->setString(piece.localData.textOr("equipesc", ""));
    }
    auto* name = dynamic_cast<host::LabelTTF*>(panelPart(root, {2}));
    auto* level = dynamic_cast<host::LabelTTF*>(panelPart(root, {3}));
    if (name != nullptr) {
        name->setString(piece.localData.textOr("name", ""));
    }
    // The name's text must be set by now, because the placing measures its width. The start is the
    // label's current x, so a second fill of the same root would drift: 200 with width 80 becomes
    // 180, then 160.
    if (name != nullptr && level != nullptr) {
        placeNameAndLevel(*name, *level, name->getPositionX(), piece.Level); // filled once per pop-up
    }
    // When no attribute lines are found the block is still set, with empty lists, so no sample
    // text of the layout stays.
    if (auto* block = panelPart(root, {4})) {
        const auto lines = data::getAttributeAttack(ui::repository(app), ui::texts(app), &piece.localData, piece.Level);
        ui::setEquipAttacks(*block, lines ? lines->labels : std::vector<std::string>{},
                            lines ? lines->values : std::vector<std::string>{}, 0, false);
    }
}

// Slot mode keeps both buttons. Row mode drops the change button and moves the strengthen button
// into its place. Outside mode does the same and then hides the strengthen button too, whatever
// rowMode says.
void placeButtons(app::App& app, const host::NodePtr& root, bool rowMode, bool outside)
{
    if (!rowMode && !outside) {
        return;
    }
    auto* change = panelPart(root, {kMenuTag, kChangeItem});
    auto* intensify = panelPart(root, {kMenuTag, kIntensifyItem});
    auto* changeCaption = panelPart(root, {kChangeCaption});
    auto* intensifyCaption = panelPart(root, {kIntensifyCaption});
    for (auto* node : {change, changeCaption}) {
        if (node != nullptr) {
            node->setVisible(false);
        }
    }
    if (auto* item = dynamic_cast<host::MenuItem*>(change)) {
        item->setEnabled(false);
    }
    if (change != nullptr && intensify != nullptr) {
        // The strengthen button takes the middle, where the change button stood.
        const double dx = change->getPositionX() - intensify->getPositionX();
        intensify->setPositionX(intensify->getPositionX() + dx);
        // The caption moves by the same distance as its button and so keeps its offset: with
        // change at 100 and strengthen at 300, dx is -200 and both shift left by 200.
        if (intensifyCaption != nullptr) {
            intensifyCaption->setPositionX(intensifyCaption->getPositionX() + dx);
        }
    }
    if (!outside) {
        return;
    }
    for (auto* node : {intensify, intensifyCaption}) {
        if (node != nullptr) {
            node->setVisible(false);
        }
    }
    if (auto* item = dynamic_cast<host::MenuItem*>(intensify)) {
        item->setEnabled(false);
    }
    if (auto* close = dynamic_cast<host::MenuItem*>(panelPart(root, {kMenuTag, kCloseItem}))) {
        // The screen's cancel handler calls refreshPanel, which belongs to the equipment screen;
        // here closing is only the sound and the removal.
        app::App* a = &app;
        close->bindTapHandler(
            [a](host::Node& sender) {
                ui::playInterfaceSound(*a, 10);
                removePopUpOf(sender);
            },
            kOutsideCancelHandler);
    }
}

void onCancel(app::App& app, host::Node& sender)
{
    refreshPanel(app);
    ui::playInterfaceSound(app, 10);
    removePopUpOf(sender);
}

// Turns the pop-up into a choice of replacement for the current piece. Without a current piece
// there is nothing to replace, and the pop-up just closes.
void onChange(app::App& app, host::Node& sender)
{
    ui::playInterfaceSound(app, 11);
    auto& state = app.state<EquipmentScreenState>();
    if (!state.current) {
        removePopUpOf(sender);
        return;
    }
    // The mode and the replaced ID are stored before the list is touched; the strengthening
    // pop-up's cancel reads both later when it rebuilds the package.
    state.changeMode = true;
    state.replacedId = state.current->ID;
    // A false return means the list has yet to be opened, so the pieces of the current type are
    // gathered and sorted before openPackageList shows them.
    if (!reloadPackageList(app)) {
        state.package =
            piecesOfType(app, static_cast<long long>(state.current->localData.numberOr("type", 0)), state.current->ID);
        sortPackage(app, state.package);
        openPackageList(app);
    }
    // Reset on both paths, so that an index from an earlier list does not carry over.
    state.packageSelected = 0;
    removePopUpOf(sender);
}

void onIntensify(app::App& app, host::Node& sender)
{
    ui::playInterfaceSound(app, 11);
    // The gate comes before the removal: while strengthening is locked, the details pop-up stays
    // open.
    if (!data::firstOpenEquipIntensify(ui::gates(app))) {
        return;
    }
    auto& state = app.state<EquipmentScreenState>();
    // The sender goes with the pop-up, so nothing below may use it. The piece comes from the
    // screen state, which outlives the pop-up.
    removePopUpOf(sender);
    if (state.current) {
        addIntensifyToScreen(app, *state.current);
    }
}

} // namespace

// The name's text must be final before the call, since its width decides both places. With nameX
// 200, width 80 and value 5, the name starts at 180 and "+5" at 260. Both branches set the name's
// anchor, so a label that goes from level 0 to 1 switches cleanly from centred to left-aligned.
void placeNameAndLevel(host::LabelTTF& name, host::LabelTTF& level, double nameX, long long value)
{
    if (value == 0) {
        level.setString(" ");
        name.setAnchorPoint({0.5, 0.5});
        name.setPositionX(nameX);
        return;
    }
    level.setString("+" + std::to_string(value));
    const double width = name.getContentSize().width;
    name.setAnchorPoint({0, 0.5});
    name.setPositionX(nameX - width / 4);
    level.setAnchorPoint({0, 0.5});
    level.setPositionX(name.getPositionX() + width);
}

void removePopUpOf(host::Node& button)
{
    host::Node* root = &button;
    // The steps lead from button to menu, from menu to panel and from panel to root. A button with
    // fewer ancestors ends in null and nothing is removed. Callers do this after their other work
    // with the button, as the removal may destroy it.
    for (int i = 0; i < 3 && root != nullptr; ++i) {
        root = root->getParent();
    }
    if (root != nullptr) {
        root->removeFromParent();
    }
}

void showDetailsLayer(app::App& app, const data::EquipView& piece, bool outside)
{
    host::NodePtr parent;
    if (outside) {
        host::Scene* scene = ui::runningScene(app);
        parent = scene != nullptr ? scene->shared_from_this() : nullptr;
    } else {
        parent = screenRoot(app);
    }
    // Without the equipment screen, or a running scene in outside mode, there is nowhere to attach
    // the pop-up, so the layout is not even read.
    if (!parent) {
        return;
    }
    auto built = ui::readLayout(app, std::string(kDetailsLayout));
    if (!built) {
        return;
    }
    auto root = built->root;
    const auto win = app.director().getWinSize();
    const auto size = root->getContentSize();
    root->setPosition((win.width - size.width) / 2, (win.height - size.height) / 2);
    if (auto* layer = dynamic_cast<host::Layer*>(root.get())) {
        // The layer claims every touch, which keeps taps from reaching what lies beneath. The menu
        // therefore needs its own, different priority below, or its buttons would compete with the
        // layer.
        layer->enableTouch(kDetailsPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
    if (auto* menu = dynamic_cast<host::Menu*>(panelPart(root, {kMenuTag}))) {
        menu->setTouchPriority(kDetailsMenuPriority);
    }
    fill(app, root, piece);
    placeButtons(app, root, app.state<EquipmentScreenState>().rowMode, outside);
    parent->addChild(root, outside ? kOutsideZ : kDetailsZ, kDetailsTag);
}

void equipmentDetailsModule(app::App& app)
{
    // The handlers and the entry keep this plain pointer, so the app must outlive them.
    app::App* a = &app;
    ui::setHandler(app, kDetailsCancelHandler, [a](host::Node& sender) { onCancel(*a, sender); });
    ui::setHandler(app, kDetailsChangeHandler, [a](host::Node& sender) { onChange(*a, sender); });
    ui::setHandler(app, kDetailsIntensifyHandler, [a](host::Node& sender) { onIntensify(*a, sender); });
    app.entries().define<ui::ShowDetailsLayer>(
        [a](const data::EquipView& view, bool standAlone) { showDetailsLayer(*a, view, standAlone); });
}

} // namespace gear
