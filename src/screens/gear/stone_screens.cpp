/*
 * Runs the gem inlay screen, the compose pop-up and the recipe screen, which keep their state in
 * `StoneMainScene`, `StoneMerge` and `StoneRecipeScene` on the app. Taps arrive through handlers
 * that `stoneMainModule` registers, with the sender's tag as slot, socket, page or gem code. On
 * the inlay screen a slot choice leads to a socket, the socket to a chain row, and the row to the
 * panel and its button. Wear and compose requests change nothing by themselves: their replies
 * update the store first, and the screens are then drawn again from it. Both screens open the same
 * pop-up, and the socket kept with it tells whether closing it must reselect a socket.
 */
#include "screens/gear/stone_screens.h"

#include <algorithm>

#include "app/application.h"
#include "app/node_utils.h"
#include "app/open_screen.h"
#include "app/player_store_app.h"
#include "app/request.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/tips.h"
#include "data/item_icons.h"
#include "data/win01b_data.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/scroll_view.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "screens/gear/equipment_rules.h"
#include "ui/equipment_images.h"
#include "ui/link_entries.h"
#include "ui/shared_bars.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace gear {

namespace {

constexpr const char* kMainSection = "stoneMain";
constexpr const char* kMergeSection = "stoneMerge";
constexpr const char* kRecipeSection = "stoneRecipe";
constexpr const char* kShortTip = "材料不足";
constexpr const char* kComposedTip = "合成成功";
constexpr const char* kBadgeFrame = "font_1649.png";
constexpr const char* kArrowFrame = "pnl_1660.png";
constexpr int kTapSound = 11;
constexpr int kBackSound = 10;
// A lower priority number is served earlier. The black layers stand at -128 and take each touch
// that reaches them, so what must work above them needs a smaller number: the chain list has -129,
// the explanation's scroll view -131.
constexpr int kPopupPriority = -128;
constexpr int kAlertZ = 500;
constexpr double kMenuDisableSec = 0.2;
constexpr int kExplainScrollPriority = -131;
constexpr double kExplainWidth = 250;
constexpr const char* kBoldFace = "Helvetica-Bold";

// Stone_main's tags.
constexpr int kPositionLayerTag = 2;
constexpr int kMainLayerTag = 4;
// Tags are distinct among siblings, not across the tree: 6 directly under the root is this panel,
// while 6 under the main layer is the bonus layer. A tag path therefore has to name the right
// parent.
constexpr int kPanelTag = 6;
constexpr int kDetailLayerTag = 1;
constexpr int kIconLayerTag = 3;
constexpr int kBonusLayerTag = 6;
constexpr int kHighlightsTag = 7;
constexpr int kPowerTag = 9;
// Both the panel and the slot detail layout hold their menu under this tag. In the panel the
// button inside it is 101; in the detail layout the buttons are 1 to 4, the socket numbers.
constexpr int kPanelMenuTag = 100;
constexpr int kPanelButtonTag = 101;
constexpr int kShortcutTag = 30;

constexpr host::Color3B kNormalColour{254, 251, 0};
constexpr host::Color3B kRed{255, 0, 0};
// Caption colours of closed sockets, entry `socket - 1`. Socket n opens from tone n + 2, so the
// first colour goes with tone 3 and the last with tone 6.
constexpr std::array<host::Color3B, 4> kClosedColours = {host::Color3B{0, 255, 0}, host::Color3B{0, 205, 255},
                                                         host::Color3B{227, 0, 255}, host::Color3B{255, 255, 0}};
// Indexed by `slot - 1`, like the summary places below; both tables need one entry for each slot
// up to `kSlotCount`.
constexpr std::array<const char*, 6> kSlotPictures = {"pnl_1640.png", "pnl_1638.png", "pnl_1639.png",
                                                      "pnl_1642.png", "pnl_1643.png", "pnl_1641.png"};
// Slots 1, 2, 3 down the left column, 5, 4, 6 down the right.
constexpr std::array<host::Vec2, 6> kSummaryPlaces = {host::Vec2{115, 300}, host::Vec2{115, 235}, host::Vec2{115, 170},
                                                      host::Vec2{205, 235}, host::Vec2{205, 300}, host::Vec2{205, 170}};

// The three state getters rely on `stoneMainModule` having made the states, so nothing here may
// run before it.
StoneMainScene& mainState(app::App& app)
{
    return app.state<StoneMainScene>();
}

StoneMerge& merge(app::App& app)
{
    return app.state<StoneMerge>();
}

StoneRecipeScene& recipe(app::App& app)
{
    return app.state<StoneRecipeScene>();
}

std::string text(app::App& app, const char* section, std::size_t index)
{
    return ui::texts(app).textOrEmpty(section, index);
}

// Gives a borrowed pointer that lives as long as the tree holds the node; a rebuild such as
// `removeAllChildren` can end it, so it is looked up again for each use instead of being stored. A
// null root gives null, which lets callers pass an expired screen's `lock()` straight in.
host::Node* child(const host::NodePtr& root, std::initializer_list<int> tags)
{
    return root ? host::childByTags(root.get(), tags) : nullptr;
}

// A null node or one that is not a `LabelTTF` is passed over, since the cast gives null for both.
// Without a colour the label keeps the one it has, so a label that may have turned red needs its
// colour passed again.
void setLabel(host::Node* node, const std::string& value, std::optional<host::Color3B> colour = std::nullopt)
{
    if (auto* label = dynamic_cast<host::LabelTTF*>(node)) {
        label->setString(value);
        if (colour) {
            label->setColor(*colour);
        }
    }
}

void show(host::Node* node, bool on)
{
    if (node != nullptr) {
        node->setVisible(on);
    }
}

// A null sender marks a selection made by code, which stays silent; only a real tap passes its
// node.
void sound(app::App& app, host::Node* sender, int entry = kTapSound)
{
    if (sender != nullptr) {
        ui::playInterfaceSound(app, entry);
    }
}

void setButton(host::Node* node, bool enabled)
{
    if (auto* item = dynamic_cast<host::MenuItem*>(node)) {
        item->setEnabled(enabled);
    }
}

// A frame as a button with a touch area 50 points taller, tagged with a gem code.
host::NodePtr badgeButton(app::App& app, long long code, std::function<void(long long)> onTap)
{
    auto frame = ui::engine(app).spriteFrames.spriteFrameByName(kBadgeFrame);
    host::NodePtr normal = frame ? host::NodePtr(host::Sprite::createWithSpriteFrame(frame)) : host::Sprite::create();
    auto item = host::MenuItemSprite::create(normal);
    const auto size = item->getContentSize();
    item->setContentSize({size.width, size.height + 50});
    // The frame sits at the bottom of the item: raised so that it shows at the icon's top corner.
    item->setPosition(12, 12 + 25);
    // The tag holds the code as an int, while the callback hands on the captured code itself and
    // does not read the tag.
    item->setTag(static_cast<int>(code));
    item->setCallback([onTap, code](host::MenuItem&) { onTap(code); });
    auto menu = host::Menu::create({item});
    menu->setPosition(0, 0);
    return menu;
}

// --- the inlay screen ---

void loadStoneSheets(app::App& app)
{
    for (const auto sheet : {kStoneSheet, kStoneFontSheet, kStoneComposeFontSheet, kStoneComposeSheet}) {
        ui::addPlist(app, std::string(sheet));
    }
}

// `refreshPlayerInfo` of the top bar, for the money a reply changed.
void refreshTop(app::App& app)
{
    // The bar may not be built yet and the refresh entry may not be defined; either way the
    // reply's other work goes on without it.
    const auto bar = app.state<ui::SharedBarsState>().TopTipsCCB;
    if (!bar) {
        return;
    }
    if (const auto* refresh = app.entries().find<ui::links::RefreshPlayerInfo>()) {
        (*refresh)(*bar);
    }
}

std::string currentLetter(app::App& app)
{
    return ui::currentLineupLetter(app);
}

// Without a card the tone is empty, which `activationCount` turns into no open socket, so the
// drawing code needs no card test of its own.
std::optional<long long> slotTone(app::App& app, long long slot)
{
    const auto& s = mainState(app);
    if (!s.card) {
        return std::nullopt;
    }
    return getEquipmentQuality(ui::repository(app), ui::store(app), app.state<data::EquipsDataInDb>(),
                               currentLetter(app), s.card->UID, slot);
}

// Refills the two caches the socket pictures and selections are taken from. It has to follow a
// store change and precede `updateDesplayIcon`, or the icons show the gems from before the change.
void readStones(app::App& app)
{
    auto& s = mainState(app);
    s.positionStones = stoneCommon::getCardPositionStoneData(ui::store(app), s.position);
    s.slotStones = stoneCommon::getStonePositionStoneData(s.positionStones, s.slot);
}

// Sums from the store, not from the cached gems. For sums of 100 HP and 50 attack and a card speed
// of 150 the power is 150 + 50 + 50 = 250; without a card the speed is 0 and the last term falls
// away.
void updateBuffData(app::App& app)
{
    const auto& s = mainState(app);
    const auto root = s.topNode.lock();
    const auto buff = stoneCommon::getBuffData(ui::repository(app), ui::store(app), s.position);
    setLabel(child(root, {kMainLayerTag, kBonusLayerTag, 2}), text(app, kMainSection, 1) + std::to_string(buff.attack));
    setLabel(child(root, {kMainLayerTag, kBonusLayerTag, 1}), text(app, kMainSection, 2) + std::to_string(buff.hp));
    // The power label is no part of the layout: `StoneMainScene_Init` adds it, and must do so
    // before the first call here for the figure to show.
    if (auto* power = dynamic_cast<host::LabelAtlas*>(child(root, {kMainLayerTag, kBonusLayerTag, kPowerTag}))) {
        power->setString(std::to_string(stonePower(buff, s.card ? s.card->Speed : 0)));
    }
}

// An open socket's picture: the gem there, else the empty socket of its type.
void showSocket(app::App& app, host::Node* sprite, long long slot, long long socket,
                const std::map<long long, data::HeldStone>& stones)
{
    if (sprite == nullptr) {
        return;
    }
    if (const auto it = stones.find(socket); it != stones.end()) {
        stoneCommon::replaceStoneIcon(app, *sprite, it->second.code);
    } else {
        // A socket's type and its background index share their numbers, 1 for attack and 2 for HP,
        // so the type goes in as the index without a conversion.
        stoneCommon::replaceStoneBg(app, *sprite, stoneCommon::getStonePositionType(ui::repository(app), slot, socket));
    }
}

// Draws one slot of the summary. `slot` has to lie in 1 to 6, as it indexes the places by `slot -
// 1`; it also becomes the tag of the added layout.
void createIconPosition(app::App& app, host::Node& iconLayer, long long slot)
{
    auto layout = ui::readLayout(app, std::string(kStoneIconLayout));
    if (!layout || !layout->root) {
        return;
    }
    layout->root->setPosition(kSummaryPlaces[static_cast<std::size_t>(slot - 1)]);
    iconLayer.addChild(layout->root, 0, static_cast<int>(slot));
    const int open = activationCount(slotTone(app, slot));
    const auto stones = stoneCommon::getStonePositionStoneData(mainState(app).positionStones, slot);
    // Sockets past the open count keep the layout's own picture. A piece of tone 4 opens two, so
    // sockets 1 and 2 are drawn and 3 and 4 are left as they are.
    for (int socket = 1; socket <= open; ++socket) {
        showSocket(app, layout->root->getChildByTag(socket).get(), slot, socket, stones);
    }
}

// Draws the large view of the selected slot. The gems come from `s.slotStones`, not from `slot`,
// so the caller must have set that cache for the same slot first.
void createIconDetail(app::App& app, host::Node& detailLayer, long long slot)
{
    auto layout = ui::readLayout(app, std::string(kStoneDetailsLayout));
    if (!layout || !layout->root) {
        return;
    }
    auto& s = mainState(app);
    detailLayer.addChild(layout->root);
    // The highlight marks of `TTmenuStoneSelector_selStone` are looked up under this node, so it
    // has to point at the newest layout after each rebuild.
    s.detailNode = layout->root;
    if (auto* picture = dynamic_cast<host::Sprite*>(layout->root->getChildByTag(0).get())) {
        if (auto frame =
                ui::engine(app).spriteFrames.spriteFrameByName(kSlotPictures[static_cast<std::size_t>(slot - 1)])) {
            picture->setDisplayFrame(frame);
        }
    }
    const int open = activationCount(slotTone(app, slot));
    for (int socket = 1; socket <= kSocketCount; ++socket) {
        auto* button = child(layout->root, {kPanelMenuTag, socket});
        auto* caption = child(layout->root, {20 + socket});
        // A closed socket gets a dead button and the text that belongs to it: index 4 + socket, so
        // 5 for socket 1 up to 8 for socket 4. Text 9 is the caption of an open socket without a
        // gem.
        if (socket > open) {
            setButton(button, false);
            setLabel(caption, text(app, kMainSection, static_cast<std::size_t>(4 + socket)),
                     kClosedColours[static_cast<std::size_t>(socket - 1)]);
            continue;
        }
        showSocket(app, layout->root->getChildByTag(socket).get(), slot, socket, s.slotStones);
        setLabel(caption, s.slotStones.count(socket) != 0 ? "" : text(app, kMainSection, 9));
    }
}

// Rebuilds all slots and the detail view from nothing. The new detail layout has not had its
// socket mark set, so callers follow with `refrshLevelupData`, which selects a socket again where
// it can.
void updateDesplayIcon(app::App& app, long long slot)
{
    const auto root = mainState(app).topNode.lock();
    auto* icons = child(root, {kMainLayerTag, kIconLayerTag});
    auto* details = child(root, {kMainLayerTag, kDetailLayerTag});
    if (icons == nullptr || details == nullptr) {
        return;
    }
    icons->removeAllChildren();
    details->removeAllChildren();
    for (long long n = 1; n <= kSlotCount; ++n) {
        createIconPosition(app, *icons, n);
    }
    createIconDetail(app, *details, slot);
}

void changeBtnState(host::Node* panel, int face)
{
    if (panel == nullptr) {
        return;
    }
    // The loop leaves the one matching face visible and hides the rest; it depends on the four
    // face constants being consecutive, 11 to 14.
    for (int tag = kLevelUpFace; tag <= kInlayDisabledFace; ++tag) {
        show(panel->getChildByTag(tag).get(), tag == face);
    }
}

// Empties the panel, then takes the first case that fits: a gem at the top of its chain, the same
// socket again, socket 1 of a slot with two or more open, or a hint in place of the panel. The
// last three arguments of the decision are the two flags and the slot's tone.
void refrshLevelupData(app::App& app, long long slot, bool reselect, bool topOfChain)
{
    auto& s = mainState(app);
    const auto root = s.topNode.lock();
    auto* panel = child(root, {kPanelTag});
    for (int tag : {6, 7, 8, 23, 24}) {
        setLabel(child(root, {kPanelTag, tag}), "");
    }
    for (int tag : {21, 22}) {
        if (auto* sprite = child(root, {kPanelTag, tag})) {
            stoneCommon::replaceStoneBg(app, *sprite, kEmptyBg);
        }
    }
    // The button stays dead until `updateLevelupData` has a target to judge, so no tap can act on
    // a cleared panel.
    setButton(child(root, {kPanelTag, kPanelMenuTag, kPanelButtonTag}), false);
    // This case must come first and return. `updateLevelupData` calls back into this function for
    // a finished chain, and selecting the socket again from here would lead to the same row and
    // repeat without end.
    if (topOfChain) {
        show(panel, false);
        setLabel(child(root, {kMainLayerTag, 11}), "");
        setLabel(child(root, {kMainLayerTag, 12}), "");
        setLabel(child(root, {kMainLayerTag, 13}), text(app, kMainSection, 13));
        return;
    }
    // Used after a wear reply: the socket number is unchanged, but it now holds a gem, so the
    // selection turns from inlay to level-up.
    if (reselect) {
        TTmenuStoneSelector_selStone(app, s.socket, nullptr);
        return;
    }
    // The panel opens by itself only from two open sockets; a slot of one waits for a tap.
    if (activationCount(slotTone(app, slot)) >= 2) {
        TTmenuStoneSelector_selStone(app, 1, nullptr);
        return;
    }
    show(panel, false);
    setLabel(child(root, {kMainLayerTag, 11}), text(app, kMainSection, 10));
    setLabel(child(root, {kMainLayerTag, 13}), "");
    setLabel(child(root, {kMainLayerTag, 12}), text(app, kMainSection, slot >= 4 ? 11 : 12));
}

// Fills the panel for one chain row. `s.mode`, `s.slot` and `s.socket` must be set beforehand,
// because `levelupPanel` judges the row by them.
void updateLevelupData(app::App& app, const data::Record& row)
{
    auto& s = mainState(app);
    // Kept for the panel button: `TTmenuStoneSelector_stoneLevelup` reads the code of the gem to
    // wear from this row.
    s.chainRow = row;
    const auto root = s.topNode.lock();
    auto* panel = child(root, {kPanelTag});
    for (int tag : {11, 12, 13}) {
        setLabel(child(root, {kMainLayerTag, tag}), "");
    }
    show(panel, true);
    for (int tag : {6, 7, 8}) {
        setLabel(child(root, {kPanelTag, tag}), "", kNormalColour);
    }
    // The target sprite belongs to the panel and stays from one selection to the next, so the
    // shortcut of the former target is taken off before another may be added under the same tag.
    if (auto* target = child(root, {kPanelTag, 22})) {
        target->removeChildByTag(kShortcutTag);
    }
    s.panel = levelupPanel(ui::repository(app), ui::store(app), s.mode, row, s.slot, s.socket);
    const auto& p = s.panel;
    if (auto* current = child(root, {kPanelTag, 21})) {
        if (p.mode == PanelMode::Inlay) {
            stoneCommon::replaceStoneBg(app, *current, kEmptyBg);
            setLabel(child(root, {kPanelTag, 23}), "");
        } else {
            const auto icon = stoneCommon::replaceStoneIcon(app, *current, p.currentCode);
            setLabel(child(root, {kPanelTag, 23}),
                     icon.row != nullptr ? stoneCommon::getStoneBuffInfo(ui::texts(app), *icon.row) : "");
        }
    }
    // There is no next gem to show, cost or wear. The call clears the target side, hides the panel
    // and puts the top-of-chain text in its place.
    if (p.topOfChain) {
        refrshLevelupData(app, s.slot, false, true);
        return;
    }
    auto* button = child(root, {kPanelTag, kPanelMenuTag, kPanelButtonTag});
    setButton(button, true);
    if (auto* target = child(root, {kPanelTag, 22})) {
        const auto icon = stoneCommon::replaceStoneIcon(app, *target, p.targetCode);
        setLabel(child(root, {kPanelTag, 24}),
                 icon.row != nullptr ? stoneCommon::getStoneBuffInfo(ui::texts(app), *icon.row) : "");
        setLabel(child(root, {kPanelTag, 6}), icon.row != nullptr ? icon.row->textOr("name", "") : "",
                 p.held ? kNormalColour : kRed);
        if (p.shortcut) {
            // The callback runs after this function has returned, so it captures a pointer to the
            // app, which has to outlive the node that holds the callback.
            app::App* a = &app;
            auto badge =
                badgeButton(app, p.targetCode, [a](long long code) { TTmenuStoneSelector_stoneMerge(*a, code); });
            target->addChild(badge, 5, kShortcutTag);
        }
    }
    // Every cost type but gold gets the money label, including 0, which a target without a cost
    // row leaves.
    setLabel(child(root, {kPanelTag, 4}),
             p.costType == kGold ? text(app, kMainSection, 4) : text(app, kMainSection, 3));
    setLabel(child(root, {kPanelTag, 7}), std::to_string(p.cost), p.costShort ? kRed : kNormalColour);
    setLabel(child(root, {kPanelTag, 8}), std::to_string(p.needLvl), p.levelShort ? kRed : kNormalColour);
    // Replaces the enabling above with the panel's verdict; the face is set from the same result,
    // so picture and state agree.
    setButton(button, p.enabled);
    changeBtnState(panel, p.face);
}

// The gem of slot 1 at position 1, the guide's mark.
std::optional<long long> guideGemLevel(app::App& app)
{
    // The first match in the store's order decides. A gem whose code has no table row counts as
    // level 0, which is different from the empty result for no such gem at all.
    for (const auto& [id, stone] : ui::store(app).playerHoldStoneInfo) {
        if (stone.position == 1 && stone.equipType == 1) {
            const auto* row = ui::repository(app).find("stone", static_cast<double>(stone.code));
            return row != nullptr ? static_cast<long long>(row->numberOr("stoneLvl", 0)) : 0;
        }
    }
    return std::nullopt;
}

// Needs the exact guide level, not at least that level, and a home guide step that exists and
// equals 1. Past that level the guide no longer starts here.
bool stoneGuideRuns(app::App& app)
{
    const long long* step = ui::homeGuideStep(app);
    return playerLevel(app) == kStoneGuideLevel && step != nullptr && *step == 1;
}

void stoneGuide(app::App& app, const std::string& step)
{
    ui::freshGuider(app, kStoneGuide, step, nullptr);
}

// The bottom bar's menu takes no tap for the first 0.2 s of a visit.
void disableBottomMenu(app::App& app)
{
    ui::pauseBottomMenu(app, kMenuDisableSec);
}

void onMainEnter(app::App& app)
{
    const auto root = mainState(app).topNode.lock();
    if (!root) {
        return;
    }
    ui::addTopAndDownCCB(app, *root);
    ui::RunButtonActCallBack(*root, 3);
    disableBottomMenu(app);
    if (!stoneGuideRuns(app)) {
        return;
    }
    const auto level = guideGemLevel(app);
    // A level of 2 or more goes to the later step; a level below that and no gem at all both go to
    // the earlier one.
    stoneGuide(app, level && *level >= 2 ? "BSYD_07" : "BSYD_03");
}

// The store and the top bar are updated even if the player has left the screen. Only the drawing
// depends on the root still being alive.
void onWearReply(app::App& app, const data::StoreUpdate& update)
{
    app::updateDataCache(app, update);
    refreshTop(app);
    auto& s = mainState(app);
    if (!s.topNode.lock()) {
        return;
    }
    // The order counts: the cache is read from the new store, the icons are built from the cache,
    // and the reselection then works on the new detail layout.
    readStones(app);
    updateDesplayIcon(app, s.slot);
    refrshLevelupData(app, s.slot, true, false);
    // Has to follow the reselection above, which itself sets the guide to BSYD_04; set earlier,
    // this step would be overwritten at once.
    if (stoneGuideRuns(app)) {
        if (const auto level = guideGemLevel(app)) {
            stoneGuide(app, *level <= 1 ? "BSYD_05" : "BSYD_07");
        }
    }
    updateBuffData(app);
}

void onGoBack(app::App& app)
{
    const auto& s = mainState(app);
    if (!s.card) {
        return;
    }
    app::openScreen(app, kEquipmentScene, EquipmentSceneArguments{*s.card});
}

void onStoneScroll(app::App& app)
{
    ui::playInterfaceSound(app, kTapSound);
    const auto& s = mainState(app);
    if (!s.card) {
        return;
    }
    // The card and position travel with the player, because `onRecipeBack` hands the same two back
    // to open the inlay screen again.
    app::openScreen(app, kStoneRecipeScene, StoneSceneArguments{*s.card, s.position});
}

// --- the compose pop-up ---

host::NodePtr mergeRoot(app::App& app)
{
    // Null once the pop-up has gone, so it also serves as the test for whether the pop-up is open.
    return merge(app).mergeLayer.lock();
}

void updateStoneMaterial(app::App& app, long long code)
{
    auto& m = merge(app);
    const auto root = mergeRoot(app);
    const auto view = composeView(ui::repository(app), ui::texts(app), ui::store(app), code);
    // Stored for the compose buttons, which read this figure instead of working out the shortage
    // again. It is set before the lookup of the material layer, so it is current even if that
    // layer is not found.
    m.shortage = view.shortage;
    // A recipe without a currency cost clears the label rather than keep the last gem's cost.
    setLabel(child(root, {2}), view.costText);
    auto* materials = child(root, {7});
    if (materials == nullptr) {
        return;
    }
    materials->removeAllChildren();
    app::App* a = &app;
    for (std::size_t i = 0; i < view.places.size(); ++i) {
        const auto& place = view.places[i];
        auto cell = host::Node::create();
        // Places stand 60 points apart around the layer's origin: -90, -30, 30 and 90 for a full
        // four.
        cell->setPosition(-90 + 60 * static_cast<double>(i), 0);
        materials->addChild(cell, 0, static_cast<int>(i + 1));
        std::string name;
        if (place.stone) {
            auto icon = stoneCommon::createStoneIcon(app, place.code);
            icon.sprite->setScale(0.5);
            cell->addChild(icon.sprite, 0, 1);
            name = place.row != nullptr ? place.row->textOr("name", "") : "";
            // Tapping the badge makes this material the new compose target and adds it to the
            // chain, so a missing gem can be made first.
            if (place.badge) {
                cell->addChild(
                    badgeButton(app, place.code, [a](long long c) { TTmenuStoneMergeSelector_stone(*a, c); }), 2, 4);
            }
        } else {
            auto frame = host::Sprite::createWithTexture(
                ui::getEquipBorder(ui::engine(app).textures, place.row->numberOr("quality", 0)));
            frame->setScale(0.35);
            auto picture = host::Sprite::createWithTexture(
                data::getItemSpriteFrame(ui::engine(app).textures, place.row->textOr("icon", ""), ui::viewTrace(app)));
            // The picture is a child of the border, so the border's scale of 0.35 shrinks both,
            // and the centre is given in the border's own unscaled points.
            picture->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
            frame->addChild(picture);
            cell->addChild(frame, 0, 1);
            name = place.row->textOr("name", "");
        }
        auto label = host::LabelTTF::create(name, "", 10);
        label->setPosition(0, -24);
        cell->addChild(label, 0, 2);
        auto count = host::LabelTTF::create(std::to_string(place.held) + "/" + std::to_string(place.need), "", 10);
        count->setPosition(0, -36);
        if (place.shortOf) {
            count->setColor(kRed);
        }
        cell->addChild(count, 0, 3);
    }
}

// Makes `code` the gem the compose buttons send and redraws the pop-up for it. Callers that change
// the chain pass its last entry, which keeps the target and the chain's end the same. A code
// without a table row leaves name and bonus empty.
void updateStoneData(app::App& app, long long code)
{
    auto& m = merge(app);
    m.target = code;
    const auto root = mergeRoot(app);
    const auto* row = ui::repository(app).find("stone", static_cast<double>(code));
    setLabel(child(root, {3}), row != nullptr ? row->textOr("name", "") : "");
    std::string bonus;
    if (row != nullptr) {
        const auto type = static_cast<long long>(row->numberOr("type", 0));
        if (type == kAttackStone) {
            bonus = text(app, kMergeSection, 5) + "+" +
                    std::to_string(static_cast<long long>(row->numberOr("baseAttack", 0)));
        } else if (type == kHpStone) {
            bonus =
                text(app, kMergeSection, 6) + "+" + std::to_string(static_cast<long long>(row->numberOr("baseHp", 0)));
        }
    }
    setLabel(child(root, {4}), bonus);
    if (auto* icon = child(root, {5})) {
        stoneCommon::replaceStoneIcon(app, *icon, code);
    }
    setLabel(child(root, {6}),
             text(app, kMergeSection, 4) + std::to_string(stoneCommon::getStoneCount(ui::store(app), code)));
    updateStoneMaterial(app, code);
}

constexpr host::Size kChainViewSize{226, 48};
// Three cells fill the 226-point view exactly, about 75.3 points each, which is where the limit of
// three in `updateListView` comes from.
constexpr host::Size kChainCellSize{226.0 / 3, 48};

// A chain cell: the gem's formula icon, and an arrow to the next entry unless it is the last.
host::NodePtr chainCell(app::App& app, std::size_t index)
{
    const auto& m = merge(app);
    if (index >= m.stoneList.size()) {
        return nullptr;
    }
    auto cell = host::Node::create();
    cell->setContentSize(kChainCellSize);
    auto icon = stoneCommon::createStoneFormulaIcon(app, m.stoneList[index]);
    icon.sprite->setScale(0.5);
    icon.sprite->setPosition(kChainCellSize.width / 2, kChainCellSize.height / 2);
    cell->addChild(icon.sprite, 0, 1);
    // The arrow is centred on the cell's right edge, so half of it reaches over the next cell; the
    // last entry has no neighbour and gets none.
    if (index + 1 < m.stoneList.size()) {
        if (auto frame = ui::engine(app).spriteFrames.spriteFrameByName(kArrowFrame)) {
            auto arrow = host::Sprite::createWithSpriteFrame(frame);
            arrow->setPosition(kChainCellSize.width, kChainCellSize.height / 2);
            cell->addChild(arrow, 1, 2);
        }
    }
    return cell;
}

// Reloads the chain; past three entries the view goes to its last cell, sliding when `animate`.
void updateListView(app::App& app, bool animate)
{
    auto list = std::dynamic_pointer_cast<host::TableView>(merge(app).listView.lock());
    if (!list) {
        return;
    }
    // The reload comes before the offsets are read, so that they fit the new number of cells. Four
    // entries span about 301 points in the 226-point view, hence the move to the end.
    list->reloadData();
    if (merge(app).stoneList.size() > 3) {
        list->setContentOffset(list->minContainerOffset(), animate);
    } else {
        list->setContentOffset(list->maxContainerOffset(), false);
    }
}

void createStoneListView(app::App& app)
{
    auto& m = merge(app);
    auto* holder = child(mergeRoot(app), {8});
    if (holder == nullptr) {
        return;
    }
    // The pop-up may already be open when a new chain starts, so the former list is removed before
    // another is added under the same tag.
    holder->removeChildByTag(1);
    app::App* a = &app;
    host::TableView::DataSource source;
    // Both callbacks read the chain from the state when the list asks, so after a change to
    // `stoneList` a reload is enough and the list need not be rebuilt.
    source.numberOfCells = [a](host::TableView&) { return merge(*a).stoneList.size(); };
    source.cellAtIndex = [a](host::TableView&, std::size_t i) { return chainCell(*a, i); };
    auto list =
        ui::createListView(app, kChainViewSize, host::ScrollDirection::Horizontal, std::move(source), kChainCellSize);
    // Above the pop-up's black layer, which takes every other touch.
    list->setTouchPriority(kPopupPriority - 1);
    list->setTapCallback([a](host::TableView&, std::size_t i, host::Node&) { tapChainCell(*a, i); });
    holder->addChild(list, 0, 1);
    m.listView = list;
    updateListView(app, false);
}

// Serves single and bulk composing alike. The store is updated first because `refreshMergeData`
// counts the held gems and materials from it; the call does nothing if the pop-up has been closed
// meanwhile.
void onComposeReply(app::App& app, const data::StoreUpdate& update)
{
    app::updateDataCache(app, update);
    app::showTips(app, nullptr, std::string(kComposedTip), 1);
    refreshMergeData(app);
    refreshTop(app);
}

// --- the recipe screen ---

constexpr host::Size kRecipeRowSize{216, 50};
// Four cells of 54 points fill the 216-point row, so a fifth gem is the first to need scrolling.
constexpr host::Size kRecipeCellSize{54, 50};
// Added to the row number, giving the lists tags 1001 to 1003, clear of the row captions 11 to 13
// in the same layer.
constexpr int kRecipeRowTag = 1000;

// A recipe cell: the recipe-style icon of the gem at `index` of the row's gems, at half scale, centred.
void createCellView(app::App& app, host::Node& cell, std::size_t index, const std::vector<long long>& codes)
{
    if (index >= codes.size()) {
        return;
    }
    auto icon = stoneCommon::createStoneFormulaIcon(app, codes[index]);
    icon.sprite->setScale(0.5);
    icon.sprite->setPosition(cell.getContentSize().width / 2, cell.getContentSize().height / 2);
    cell.addChild(icon.sprite, 0, 1);
    cell.setTag(static_cast<int>(codes[index]));
}

host::NodePtr recipeCell(app::App& app, int row, std::size_t index)
{
    const auto& codes = recipe(app).stoneSubTypeData[static_cast<std::size_t>(row - 1)];
    if (index >= codes.size()) {
        return nullptr;
    }
    auto cell = host::Node::create();
    // The size has to be set before `createCellView`, which centres the icon by it: in a cell of
    // 54 by 50 the icon stands at 27, 25.
    cell->setContentSize(kRecipeCellSize);
    createCellView(app, *cell, index, codes);
    return cell;
}

// A page change keeps the three lists and only reloads them from `stoneSubTypeData`. Each goes
// back to its start, so a scroll position from the former page does not carry over.
void refrshListView(app::App& app)
{
    const auto root = recipe(app).topNode.lock();
    auto* pageLayer = child(root, {4, 2});
    if (pageLayer == nullptr) {
        return;
    }
    for (int row = 1; row <= 3; ++row) {
        if (auto list = std::dynamic_pointer_cast<host::TableView>(pageLayer->getChildByTag(kRecipeRowTag + row))) {
            list->reloadData();
            list->setContentOffset(list->maxContainerOffset(), false);
        }
    }
}

// Three horizontal rows of gems, each a list that scrolls when it holds more than four.
void createListView(app::App& app)
{
    const auto root = recipe(app).topNode.lock();
    auto* pageLayer = child(root, {4, 2});
    if (pageLayer == nullptr) {
        return;
    }
    app::App* a = &app;
    for (int row = 1; row <= 3; ++row) {
        pageLayer->removeChildByTag(kRecipeRowTag + row);
        host::TableView::DataSource source;
        // The row number is captured by value, since the loop variable is gone when the list calls
        // back; the gems are looked up at that time, so a later page needs no new source.
        source.numberOfCells = [a, row](host::TableView&) {
            return recipe(*a).stoneSubTypeData[static_cast<std::size_t>(row - 1)].size();
        };
        source.cellAtIndex = [a, row](host::TableView&, std::size_t i) { return recipeCell(*a, row, i); };
        auto list = ui::createListView(app, kRecipeRowSize, host::ScrollDirection::Horizontal, std::move(source),
                                       kRecipeCellSize);
        // The rows stand 70 points apart from the top down, at heights 300, 230 and 160.
        list->setPosition(52, 300 - 70 * (row - 1));
        list->setTapCallback([a, row](host::TableView&, std::size_t i, host::Node&) { tapRecipeCell(*a, row, i); });
        pageLayer->addChild(list, 0, kRecipeRowTag + row);
    }
}

// The explanation's three titled texts, read top to bottom 7 to 12, in the scroll view's emptied
// container; the view opens at the top.
void createExplainContent(app::App& app)
{
    auto view = std::dynamic_pointer_cast<host::ScrollView>(recipe(app).scrollView.lock());
    if (!view) {
        return;
    }
    auto& content = *view->getContainer();
    content.removeAllChildren();
    // Above the pop-up's own priority, so drags scroll the text.
    view->setTouchPriority(kExplainScrollPriority);
    const host::Color3B titleColour = data::qualityColor(3).value_or(host::Color3B{255, 255, 255});
    const host::Color3B bodyColour = data::qualityColor(4).value_or(host::Color3B{255, 255, 255});
    // Built bottom up: 5 points at the bottom, 5 between each body and its title above it,
    // 10 above each title.
    double y = 5;
    // Odd texts 7, 9 and 11 are titles, even ones bodies. With a body 100 high and a title 40
    // high, both halved on screen, text 12 stands at 5 and ends at 55, title 11 stands at 60 and
    // ends at 80, and text 10 starts at 90.
    for (std::size_t i = 12; i >= 7; --i) {
        const bool title = i % 2 == 1;
        auto label = host::LabelTTF::create(text(app, kRecipeSection, i), kBoldFace, title ? 32 : 24, {480, 0},
                                            host::HAlign::Left, host::VAlign::Top);
        // Text is set at twice its size and halved: 24 shows as 12, and the wrap width of 480
        // becomes 240, which leaves 5 points on either side of the 250-point container.
        label->setScale(0.5);
        label->setAnchorPoint({0, 0});
        label->setColor(title ? titleColour : bodyColour);
        if (title) {
            y += 5;
        }
        label->setPosition(5, y);
        content.addChild(label);
        y += label->getContentSize().height * 0.5 + (title ? 10 : 0);
    }
    // The container takes the summed height before the offset is read, since the offset that shows
    // the top depends on that height.
    view->setContainerSize({kExplainWidth, y});
    view->setContentOffset(view->minContainerOffset());
}

void onAlert(app::App& app)
{
    auto* scene = ui::runningScene(app);
    // The explanation and the compose pop-up share one tag on the scene, so this opens nothing
    // while either of them is up.
    if (scene == nullptr || scene->getChildByTag(kStonePopupTag)) {
        return;
    }
    auto layout = ui::readLayout(app, std::string(kStoneAlertLayout));
    if (!layout || !layout->root) {
        return;
    }
    auto alert = layout->root;
    alert->setPosition(0, -20);
    if (auto* layer = dynamic_cast<host::Layer*>(alert.get())) {
        // Answering true takes each touch that gets this far, so the screen below does not react
        // while the explanation is open.
        layer->enableTouch(kPopupPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
    scene->addChild(alert, kAlertZ, kStonePopupTag);
    recipe(app).stoneAlert = alert;
    recipe(app).scrollView = alert->getChildByTag(1);
    // Runs last, because it finds the scroll view through the state set just above.
    createExplainContent(app);
}

void onAlertClose(app::App& app)
{
    ui::playInterfaceSound(app, kTapSound);
    if (auto alert = recipe(app).stoneAlert.lock()) {
        alert->removeFromParent();
    }
    recipe(app).stoneAlert.reset();
    recipe(app).scrollView.reset();
}

void onRecipeBack(app::App& app)
{
    ui::playInterfaceSound(app, kBackSound);
    const auto& r = recipe(app);
    if (!r.card) {
        return;
    }
    app::openScreen(app, kStoneMainScene, StoneSceneArguments{*r.card, r.position});
}

} // namespace

// Selects a slot, by tap or from `StoneMainScene_Init`, then redraws the icons and lets
// `refrshLevelupData` choose the socket. A tag outside the slot range is ignored before any state
// changes, which protects the table lookups by `slot - 1`.
void TTmenuStoneSelector_selStoneBox(app::App& app, long long slot, host::Node* sender)
{
    if (slot < 1 || slot > kSlotCount) {
        return;
    }
    sound(app, sender);
    auto& s = mainState(app);
    const auto root = s.topNode.lock();
    for (int n = 1; n <= kSlotCount; ++n) {
        show(child(root, {kMainLayerTag, kHighlightsTag, n}), n == slot);
    }
    s.slot = slot;
    // Slot and gem cache are set before the two calls below: the detail view draws from the cache,
    // and the socket selection reads both. The gems are picked from the cached position list, so
    // the store is not read again for them.
    s.slotStones = stoneCommon::getStonePositionStoneData(s.positionStones, slot);
    updateDesplayIcon(app, slot);
    refrshLevelupData(app, slot, false, false);
}

namespace {

// Inlay target: the socket's first chain step in the selected slot.
void insetStone(app::App& app, long long socket)
{
    auto& s = mainState(app);
    // The mode is set before the panel is built, as it decides both what the panel shows and which
    // code of the row the button wears later.
    s.mode = PanelMode::Inlay;
    if (const auto* row = firstWearRow(ui::repository(app), s.slot, socket)) {
        updateLevelupData(app, *row);
    }
}

// Level-up target: the chain step of the gem in the selected socket.
void levelupStone(app::App& app, long long code)
{
    auto& s = mainState(app);
    s.mode = PanelMode::LevelUp;
    if (const auto* row = wearRowOf(ui::repository(app), code, s.slot, s.socket)) {
        updateLevelupData(app, *row);
    }
}

} // namespace

// Selects a socket and fills the panel: a socket with a gem leads to the next step of that gem, an
// empty one to the first step of its chain. It is also called by code, with a null sender, after a
// redraw or when the pop-up closes.
void TTmenuStoneSelector_selStone(app::App& app, long long socket, host::Node* sender)
{
    if (socket < 1 || socket > kSocketCount) {
        return;
    }
    sound(app, sender);
    if (stoneGuideRuns(app)) {
        stoneGuide(app, "BSYD_04");
    }
    auto& s = mainState(app);
    auto detail = s.detailNode.lock();
    for (int n = 1; n <= kSocketCount; ++n) {
        // The marks are tagged 11 to 14 in the detail layout, one for each socket.
        show(child(detail, {10 + n}), n == socket);
    }
    // Must be stored before `levelupStone`, which looks the chain row up by this socket.
    s.socket = socket;
    if (const auto it = s.slotStones.find(socket); it != s.slotStones.end()) {
        levelupStone(app, it->second.code);
    } else {
        insetStone(app, socket);
    }
}

void TTmenuStoneSelector_stoneLevelup(app::App& app)
{
    ui::playInterfaceSound(app, kTapSound);
    const auto& s = mainState(app);
    if (!s.chainRow) {
        return;
    }
    // In inlay mode the row describes the gem to put in, in level-up mode the gem already there.
    // For a row with code 101 and next code 102, inlay wears 101 and level-up wears 102.
    const auto code =
        static_cast<long long>(s.chainRow->numberOr(s.mode == PanelMode::Inlay ? "stoneCode" : "nextCode", 0));
    // The request names one held gem by its id, not a code, so a loose one is picked from the
    // store at the time of the tap; with none left the player gets the tip and nothing is sent.
    const auto id = stoneCommon::getUnequipStoneId(ui::store(app), code);
    if (!id) {
        app::showTips(app, nullptr, std::string(kShortTip), 1);
        return;
    }
    app::send(app, StoneWear{.position = s.position, .equipType = s.slot, .stoneId = *id, .stonePosition = s.socket});
}

void TTmenuStoneSelector_stoneMerge(app::App& app, long long code)
{
    ui::playInterfaceSound(app, kTapSound);
    // Hands over the selected socket, so that closing the pop-up can select it again and show
    // whether the composed gem is now held.
    stoneMerge_init(app, code, mainState(app).socket);
}

// Opens the pop-up on a gem, or starts a new chain in one already open. `socket` is the one to
// reselect on closing, or 0 when the call comes from the recipe screen.
void stoneMerge_init(app::App& app, long long code, long long socket)
{
    auto& m = merge(app);
    m.socket = socket;
    auto* scene = ui::runningScene(app);
    if (scene == nullptr) {
        return;
    }
    // Built only when the scene has no pop-up node or the kept layout has expired; otherwise the
    // existing layout is filled again.
    if (!scene->getChildByTag(kStonePopupTag) || !m.mergeLayer.lock()) {
        auto layout = ui::readLayout(app, std::string(kStoneMergeLayout));
        if (!layout || !layout->root) {
            return;
        }
        // The black layer and the pop-up side by side: a child of the layer would take its
        // colour and opacity.
        auto popup = host::Node::create();
        auto dim = host::LayerColor::create({0, 0, 0, 150});
        dim->enableTouch(kPopupPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
        popup->addChild(dim);
        popup->addChild(layout->root, 1);
        scene->addChild(popup, kAlertZ, kStonePopupTag);
        m.touchLayer = dim;
        m.mergeLayer = layout->root;
    }
    // The chain has to hold its first gem before the list is created, as creating it loads the
    // cells straight away.
    m.stoneList = {code};
    createStoneListView(app);
    updateStoneData(app, code);
}

void refreshMergeData(app::App& app)
{
    if (!mergeRoot(app)) {
        return;
    }
    // Redraws for the gem being composed and leaves the chain as it is, so after a reply the
    // player stays at the same step.
    updateStoneData(app, merge(app).target);
}

void TTmenuStoneMergeSelector_stone(app::App& app, long long code)
{
    auto& m = merge(app);
    // The chain is the path back: composing 103 and tapping its material 102 gives 103, 102, and
    // 102 becomes the target until the player taps 103 again.
    m.stoneList.push_back(code);
    updateStoneData(app, code);
    updateListView(app, true);
}

void tapChainCell(app::App& app, std::size_t index)
{
    auto& m = merge(app);
    // The last cell is the current target, so tapping it does nothing. Adding 1 to the index, not
    // taking 1 from the size, keeps the unsigned comparison right for an empty chain.
    if (index + 1 >= m.stoneList.size()) {
        return;
    }
    // Drops what lies beyond the tapped gem: index 1 of 103, 102, 101 leaves 103, 102 and makes
    // 102 the target.
    m.stoneList.resize(index + 1);
    updateListView(app, false);
    updateStoneData(app, m.stoneList.back());
}

void TTmenuStoneMergeSelector_merge(app::App& app, bool all)
{
    ui::playInterfaceSound(app, kTapSound);
    const auto& m = merge(app);
    if (m.shortage != kShortNone) {
        // The shortage number doubles as the text index: 1 for money, 2 for gold, 3 for materials.
        app::showTips(app, nullptr, text(app, kMergeSection, static_cast<std::size_t>(m.shortage)), 1);
        return;
    }
    if (all) {
        app::send(app, StoneOcCompose{m.target});
    } else {
        app::send(app, StoneCompose{m.target});
    }
}

void TTmenuStoneMergeSelector_back(app::App& app)
{
    ui::playInterfaceSound(app, kTapSound);
    if (auto* scene = ui::runningScene(app)) {
        // Black layer and layout hang on one node under this tag, so removing it takes both away.
        scene->removeChildByTag(kStonePopupTag);
    }
    auto& m = merge(app);
    m.mergeLayer.reset();
    m.touchLayer.reset();
    // From the inlay screen the socket is selected again, which judges the panel anew against a
    // store that composing may have changed. From the recipe screen it is 0 and there is nothing
    // to reselect.
    if (m.socket != 0) {
        TTmenuStoneSelector_selStone(app, m.socket, nullptr);
    }
}

void TTmenuStoneRecipeSelector_selPage(app::App& app, long long page, host::Node* sender)
{
    auto& r = recipe(app);
    // The page already shown is left alone, scroll positions included. This is why
    // `StoneRecipeScene_init` sets the page to 0 before it asks for page 1.
    if (page == r.page) {
        return;
    }
    ui::playInterfaceSound(app, kTapSound);
    app::menuItemScale(dynamic_cast<host::MenuItem*>(sender));
    r.page = page;
    if (page == 0) {
        return;
    }
    const auto root = r.topNode.lock();
    show(child(root, {4, 2}), true);
    show(child(root, {4, 3}), false);
    for (int row = 1; row <= 3; ++row) {
        // Page 1 takes texts 1 to 3 for its row captions, any other page 4 to 6.
        setLabel(child(root, {4, 2, 10 + row}),
                 text(app, kRecipeSection, static_cast<std::size_t>((page == 1 ? 0 : 3) + row)));
    }
    // The gems are replaced before the reload, because the lists read their cells from this array.
    r.stoneSubTypeData = recipePage(ui::repository(app), page);
    refrshListView(app);
}

void tapRecipeCell(app::App& app, int row, std::size_t index)
{
    const auto& r = recipe(app);
    // The row is tested before the array is indexed with it; the order of the conditions keeps a
    // bad row from reaching the lookup.
    if (row < 1 || row > 3 || index >= r.stoneSubTypeData[static_cast<std::size_t>(row - 1)].size()) {
        return;
    }
    stoneMerge_init(app, r.stoneSubTypeData[static_cast<std::size_t>(row - 1)][index], 0);
}

// Prepares the inlay screen for a card and position. If no arguments were handed over, those of
// the last visit stand; without a card or a root layer nothing is set up.
void StoneMainScene_Init(app::App& app, host::Scene& scene)
{
    loadStoneSheets(app);
    auto& s = mainState(app);
    if (auto handed = app::takeScreenArguments(app, kStoneMainScene)) {
        s.card = handed->card;
        s.position = handed->position;
    }
    auto root = app::rootLayerOf(scene);
    if (!root || !s.card) {
        return;
    }
    readStones(app);
    // Set before the bonus and slot calls below, which find their nodes through it and would draw
    // nothing with an older or empty root.
    s.topNode = root;
    app::App* a = &app;
    scene.setOnEnterCallback([a](host::Node&) { onMainEnter(*a); });
    scene.setOnExitCallback([](host::Node&) {});
    if (auto* holder = root->getChildByTag(kPositionLayerTag).get()) {
        holder->removeAllChildren();
        holder->addChild(host::LabelAtlas::create(ui::engine(app).textures, std::to_string(s.position),
                                                  "ccb/ccbResources/stone/font_1701.png", 20, 26, '0'));
    }
    if (auto* bonus = child(root, {kMainLayerTag, kBonusLayerTag})) {
        bonus->removeChildByTag(kPowerTag);
        auto power =
            host::LabelAtlas::create(ui::engine(app).textures, "0", "ccb/ccbResources/stone/font_753.png", 16, 22, '0');
        power->setPosition(70, -4);
        bonus->addChild(power, 0, kPowerTag);
    }
    updateBuffData(app);
    // Starts at slot 1 without a sound. This draws the icons and fills the panel or its hint, so
    // no other first draw is needed.
    TTmenuStoneSelector_selStoneBox(app, 1, nullptr);
}

void StoneRecipeScene_init(app::App& app, host::Scene& scene)
{
    auto& r = recipe(app);
    if (auto handed = app::takeScreenArguments(app, kStoneRecipeScene)) {
        r.card = handed->card;
        r.position = handed->position;
    }
    r.page = 0;
    auto root = app::rootLayerOf(scene);
    if (!root) {
        return;
    }
    r.topNode = root;
    r.stoneSubTypeData = {};
    app::App* a = &app;
    // The scene keeps this callback, so a shared pointer in it would hold the root for as long as
    // the scene keeps the callback; the weak one lets the root go with its tree.
    std::weak_ptr<host::Node> weakRoot = root;
    scene.setOnEnterCallback([a, weakRoot](host::Node&) {
        if (auto top = weakRoot.lock()) {
            ui::addTopAndDownCCB(*a, *top);
            ui::RunButtonActCallBack(*top, 3);
            disableBottomMenu(*a);
        }
    });
    // The explanation hangs on the scene, not on the root layer, so it is taken off here and both
    // references to it are dropped.
    scene.setOnExitCallback([a](host::Node&) {
        if (auto alert = recipe(*a).stoneAlert.lock()) {
            alert->removeFromParent();
        }
        recipe(*a).stoneAlert.reset();
        recipe(*a).scrollView.reset();
    });
    // The lists are built over the emptied gem rows first, since the page selection below only
    // fills and reloads lists it finds by tag.
    createListView(app);
    TTmenuStoneRecipeSelector_selPage(app, 1, nullptr);
}

void stoneMainModule(app::App& app)
{
    app.modules().need({"gui_equipment"});
    // The states are made before any reply or tap is hooked up, as the callbacks below fetch them
    // without testing that they exist.
    app.makeState<StoneMainScene>();
    app.makeState<StoneMerge>();
    app.makeState<StoneRecipeScene>();
    // The layouts name the sheets' frames: they are loaded before the first layout builds.
    loadStoneSheets(app);
    app::App* a = &app;
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kStoneSlot);
    fuc.on<StoneWear>([a](const data::StoreUpdate& r) { onWearReply(*a, r); });
    fuc.on<StoneCompose>([a](const data::StoreUpdate& r) { onComposeReply(*a, r); });
    fuc.on<StoneOcCompose>([a](const data::StoreUpdate& r) { onComposeReply(*a, r); });

    ui::setHandler(app, kStoneGoBackHandler, [a](host::Node&) { onGoBack(*a); });
    ui::setHandler(app, kStoneScrollHandler, [a](host::Node&) { onStoneScroll(*a); });
    ui::setHandler(app, kSelStoneBoxHandler,
                   [a](host::Node& sender) { TTmenuStoneSelector_selStoneBox(*a, sender.getTag(), &sender); });
    ui::setHandler(app, kSelStoneHandler,
                   [a](host::Node& sender) { TTmenuStoneSelector_selStone(*a, sender.getTag(), &sender); });
    ui::setHandler(app, kStoneLevelupHandler, [a](host::Node&) { TTmenuStoneSelector_stoneLevelup(*a); });
    ui::setHandler(app, kStoneMergeHandler,
                   [a](host::Node& sender) { TTmenuStoneSelector_stoneMerge(*a, sender.getTag()); });
    ui::setHandler(app, kMergeBackHandler, [a](host::Node&) { TTmenuStoneMergeSelector_back(*a); });
    ui::setHandler(app, kMergeHandler, [a](host::Node&) { TTmenuStoneMergeSelector_merge(*a, false); });
    ui::setHandler(app, kAllMergeHandler, [a](host::Node&) { TTmenuStoneMergeSelector_merge(*a, true); });
    ui::setHandler(app, kMergeStoneHandler,
                   [a](host::Node& sender) { TTmenuStoneMergeSelector_stone(*a, sender.getTag()); });
    ui::setHandler(app, kRecipeGoBackHandler, [a](host::Node&) { onRecipeBack(*a); });
    ui::setHandler(app, kSelPageHandler,
                   [a](host::Node& sender) { TTmenuStoneRecipeSelector_selPage(*a, sender.getTag(), &sender); });
    ui::setHandler(app, kAlertHandler, [a](host::Node&) { onAlert(*a); });
    ui::setHandler(app, kAlertCloseHandler, [a](host::Node&) { onAlertClose(*a); });
    // The way in for other modules, which open the inlay screen with a card and a position and
    // need not know the scene or its arguments type.
    app.entries().define<StoneMainSceneInit>([a](const data::CardView& card, long long position) {
        app::openScreen(*a, kStoneMainScene, StoneSceneArguments{card, position});
    });
}

} // namespace gear
