/*
 * Lets the player swap line-up cards by dragging them between six positions. The module function
 * must run first, since it creates the shared state and registers the handlers; the scene init
 * then stores the layer, fills the positions and enables touch. A drag works on two records: a
 * node's tag says which position it occupies now, and `filledFor` says which one it was last
 * filled for. Dropping a card on another position exchanges the tags, and once the move has
 * played, `settle` compares both records, writes the difference into the line-up and refills the
 * nodes. Layer and nodes are looked up afresh on each use, so a vanished layer turns these steps
 * into no-ops.
 */
#include "legacy/screens/formation_screen.h"

#include <optional>
#include <string>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "data/card_images.h"
#include "data/card_legacy.h"
#include "host/engine/actions_composite.h"
#include "host/engine/actions_ease.h"
#include "host/engine/actions_instant.h"
#include "host/engine/actions_interval.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "host/engine/touch.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packet_names.h"
#include "legacy/net/packets.h"
#include "legacy/net/player_repository.h"
#include "legacy/net/screen_stops.h"
#include "legacy/screens/formation_array.h"
#include "legacy/screens/stage_map.h"
#include "ui/icons.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

// Moves and scalings share this duration, so both halves of a `Spawn` end together and `settle`
// follows 0.1 seconds after the drop.
constexpr double kMoveSeconds = 0.1;
constexpr double kLiftScale = 1.1;
constexpr int kStartMenuPriority = -132;
constexpr int kStars = 6;
constexpr std::int64_t kSupportSlot = 6; // the line-up slot of the support card
constexpr const char* kLineUp = "default";

host::NodePtr positions(app::App& app)
{
    auto layer = formationScreenState(app).layer.lock();
    return layer ? app::layoutMember<host::Node>(app, *layer, "positions") : nullptr;
}

// Looks the node up by its current tag, not by its place in the layout: after a swap the same
// number yields the other node. Null when the layer is gone or no child has the tag.
host::NodePtr positionNode(app::App& app, int p)
{
    auto holder = positions(app);
    return holder ? holder->getChildByTag(p) : nullptr;
}

Unit* lineUp(app::App& app, std::string_view user)
{
    LegacyPlayer* player = legacyPlayer(app, user);
    LegacyArmyMgr* army = player != nullptr ? player->armyMgr() : nullptr;
    Unit* unit = army != nullptr ? army->units().getUnit(FieldValue{std::string(kLineUp)}) : nullptr;
    // Traced only when the player exists but has no default line-up; a missing player just gives
    // null.
    if (player != nullptr && unit == nullptr) {
        traceStop(app, std::string(user) + ": the default line-up of mArmyMgr is defined nowhere; stopped");
    }
    return unit;
}

// `centre` is the middle of the box and the edges count as inside. A 100 by 80 box at (90, 265)
// covers x 40 to 140 and y 225 to 305.
bool contains(host::Vec2 centre, host::Size size, host::Vec2 point)
{
    return point.x >= centre.x - size.width / 2 && point.x <= centre.x + size.width / 2 &&
           point.y >= centre.y - size.height / 2 && point.y <= centre.y + size.height / 2;
}

// A position without a card node yields a zero size, whose box holds nothing but its own centre
// point.
host::Size cardSize(const host::NodePtr& position)
{
    auto card = position ? position->getChildByTag(kCardNodeTag) : nullptr;
    return card ? card->getContentSize() : host::Size{};
}

// The support card as a display record (its data id and level): the chosen support player's
// captain card, or a support card by data id at level 1; none without a support.
std::optional<Unit> supportCard(app::App& app)
{
    LegacyPlayer* player = legacyPlayer(app, "win05a support");
    LegacyTeamMgr* team = player != nullptr ? player->teamMgr() : nullptr;
    if (team == nullptr) {
        return std::nullopt;
    }
    const auto& record = team->unit();
    // The captain is copied into the optional, so the result doesn't depend on how long the other
    // player's record lives. A helper without captain data counts as no support.
    if (record.Type == kHelperTeamType && team->getZhuZhanPlayerId() > 0) {
        const Unit* captain = PlayerMethod::getcaptinCardInfo(getPlayer(app, team->getZhuZhanPlayerId()));
        return captain != nullptr ? std::optional<Unit>(*captain) : std::nullopt;
    }
    // The base row is checked first, so a data id the repository doesn't know gives no support
    // instead of a record without picture or quality.
    if (record.Type == kCardTeamType && record.cardDataId > 0 &&
        data::getBaseCardDataWithDataId(ui::repository(app), record.cardDataId)) {
        Unit card;
        card.set("DataId", record.cardDataId);
        card.set("Level", 1);
        return card;
    }
    return std::nullopt;
}

// Filling position p from the line-up slot shown there.
void fillPosition(app::App& app, int p)
{
    auto node = positionNode(app, p);
    Unit* unit = node ? lineUp(app, "win05a") : nullptr;
    if (!node || unit == nullptr) {
        return;
    }
    auto& s = formationScreenState(app);
    // Recorded even when the position turns out empty, because `settle` needs the origin of hidden
    // nodes as well. It must equal the node's tag once a fill is done.
    s.filledFor[node.get()] = p;
    // `armyPos` holds a slot number, not a card: with `armyPos3` = 2, position 3 shows the card
    // whose uid is in `army2`. A missing field or 0 leaves the position empty.
    const auto slot = unit->integer("armyPos" + std::to_string(p)).value_or(0);
    const Unit* held = nullptr;
    // Declared outside the branch because `held` points into it until the end of the function.
    std::optional<Unit> support;
    if (slot == kSupportSlot) {
        support = supportCard(app);
        held = support ? &*support : nullptr;
    } else if (slot >= 1 && slot <= 5) {
        const double uid = unit->real("army" + std::to_string(slot)).value_or(0);
        LegacyPlayer* player = legacyPlayer(app, "win05a");
        held = uid > 0 && player != nullptr ? player->cardMgr().getUnit(uid) : nullptr;
    }
    // An empty position is hidden, which also keeps `touchBegan` from picking it up.
    node->setVisible(held != nullptr);
    auto cardNode = node->getChildByTag(kCardNodeTag);
    if (held == nullptr || !cardNode) {
        return;
    }
    // Brings back the children `touchBegan` hid for the drag. The leader mark stays off until the
    // slot is known to carry it.
    for (const auto& child : cardNode->getChildren()) {
        child->setVisible(child->getTag() != kCardLeaderTag);
    }
    if (auto label = std::dynamic_pointer_cast<host::LabelTTF>(cardNode->getChildByTag(kCardLevelTag))) {
        label->setString("Lv" + std::to_string(held->integer("Level").value_or(0)));
    }
    if (auto leader = cardNode->getChildByTag(kCardLeaderTag)) {
        leader->setVisible(slot == 1 || slot == 6);
    }
    // The display record's picture and quality come from the card's base row.
    const auto card = data::getBaseCardDataWithDataId(ui::repository(app), held->integer("DataId").value_or(0));
    // Without a base row the level and leader mark are already updated, while picture and stars
    // keep what they showed before.
    if (!card) {
        return;
    }
    if (auto picture = std::dynamic_pointer_cast<host::Sprite>(cardNode->getChildByTag(kCardPictureTag))) {
        // The picture kind "all" is none the lookup knows: the card's icon is shown.
        ui::makeIcon(*picture, data::getCardSpriteFrame(ui::engine(app).textures, card->avatarPic.value_or(""), "icon",
                                                        ui::viewTrace(app)));
    }
    if (auto stars = cardNode->getChildByTag(kCardStarsTag)) {
        // Quality 4 shows stars 1 to 4 and hides 5 and 6; a missing quality hides all six. Hiding
        // matters because the node may have shown a better card before.
        for (int n = 1; n <= kStars; ++n) {
            if (auto star = stars->getChildByTag(n)) {
                star->setVisible(n <= card->quality.value_or(0));
            }
        }
    }
}

// Settle: the swapped pairs into the line-up and to the server, every position filled again.
void settle(app::App& app)
{
    auto& s = formationScreenState(app);
    Unit* unit = lineUp(app, "win05a settle");
    LegacyPlayer* player = unit != nullptr ? legacyPlayer(app, "win05a settle") : nullptr;
    // Without a player or line-up the loop doesn't run at all, so nothing is swapped, sent or
    // refilled.
    for (int i = 1; i <= kPositions && player != nullptr; ++i) {
        auto node = positionNode(app, i);
        // `r` is the position this node was last filled for; a node with no record counts as
        // unmoved.
        const int r = node && s.filledFor.contains(node.get()) ? s.filledFor[node.get()] : i;
        auto card = node ? node->getChildByTag(kCardNodeTag) : nullptr;
        // The test `i < r` handles a pair once. After cards at 2 and 5 are exchanged, the node now
        // tagged 2 has r = 5, so `armyPos2` and `armyPos5` are swapped and (2, 5) is sent; at i =
        // 5 the other node has r = 2 and is skipped, which keeps the swap from being undone.
        if (node && node->isVisible() && card && i < r) {
            const std::string a = "armyPos" + std::to_string(i);
            const std::string b = "armyPos" + std::to_string(r);
            const auto first = unit->integer(a).value_or(0);
            unit->set(a, unit->integer(b).value_or(0));
            unit->set(b, first);
            // The local line-up is already changed when the request goes out.
            if (LegacyArmyMgr* army = player->armyMgr();
                army == nullptr || !army->sendSetArmyPosRequest(kLineUp, i, r)) {
                traceStop(app, "win05a: sendSetArmyPosRequest is defined nowhere; stopped");
            }
        }
        // Must come after the swap above, since it reads `armyPos` and resets this node's
        // `filledFor` to `i`.
        fillPosition(app, i);
    }
}

void guideAtLevel2(app::App& app, const char* step)
{
    LegacyPlayer* player = legacyPlayer(app, "win05a guide");
    if (player != nullptr && player->basicInfo().unit().integer("Level").value_or(0) == 2) {
        ui::freshGuider(app, "", step, ui::runningScene(app));
    }
}

bool touchBegan(app::App& app, host::Vec2 at)
{
    auto& s = formationScreenState(app);
    for (int p = 1; p <= kPositions; ++p) {
        auto node = positionNode(app, p);
        // Touch point and node position are compared without conversion, so the `positions` node's
        // coordinates have to match those of the touch.
        if (!node || !node->isVisible() || !contains(node->getPosition(), cardSize(node), at)) {
            continue;
        }
        s.dragged = p;
        node->stopAllActions();
        // While dragged, a card shows only its picture; the refill in `settle` restores the rest.
        if (auto card = node->getChildByTag(kCardNodeTag)) {
            for (const auto& child : card->getChildren()) {
                child->setVisible(child->getTag() == kCardPictureTag);
            }
        }
        node->runAction(host::ScaleTo::create(kMoveSeconds, kLiftScale));
        guideAtLevel2(app, "SceneTable.zhenxingScene.changezx.gd");
        return true;
    }
    return false;
}

void touchEnded(app::App& app, host::Vec2 at)
{
    auto& s = formationScreenState(app);
    const int from = s.dragged;
    auto dragged = from > 0 ? positionNode(app, from) : nullptr;
    if (!dragged) {
        return;
    }
    app::App* a = &app;
    // Captures only the app, as the nodes are found again by tag when it runs.
    auto settleAfter = host::CallFunc::create([a] { settle(*a); });
    const auto size = cardSize(dragged);
    for (int i = 1; i <= kPositions; ++i) {
        // The finger's point decides, not the overlap of the cards. It is tested against the fixed
        // table rather than the nodes, whose own positions change during moves. Boxes that overlap
        // go to the lower number.
        if (i == from || !contains(kCardPosition[static_cast<std::size_t>(i) - 1], size, at)) {
            continue;
        }
        // Has to be fetched before `dragged` takes tag `i`, or two nodes would answer to that tag.
        auto other = positionNode(app, i);
        dragged->runAction(host::Sequence::create(
            host::Spawn::create(
                host::EaseOut::create(
                    host::MoveTo::create(kMoveSeconds, kCardPosition[static_cast<std::size_t>(i) - 1]), 1),
                host::ScaleTo::create(kMoveSeconds, 1)),
            settleAfter));
        if (other) {
            other->runAction(host::EaseOut::create(
                host::MoveTo::create(kMoveSeconds, kCardPosition[static_cast<std::size_t>(from) - 1]), 1));
            other->setTag(from);
        }
        dragged->setTag(i);
        s.dragged = 0;
        guideAtLevel2(app, "SceneTable.zhenxingScene.finshed.gd");
        return;
    }
    // Dropped on no other position, the card glides home. The tags are unchanged, so `settle`
    // finds no swap to send for it and merely refills the card.
    dragged->runAction(host::Sequence::create(
        host::Spawn::create(host::MoveTo::create(kMoveSeconds, kCardPosition[static_cast<std::size_t>(from) - 1]),
                            host::ScaleTo::create(kMoveSeconds, 1)),
        settleAfter));
    s.dragged = 0;
}

} // namespace

FormationScreenState& formationScreenState(app::App& app)
{
    return app.state<FormationScreenState>();
}

void win05aInit(app::App& app)
{
    LegacyClient* client = legacyClient(app);
    WarBalance* tally = client != nullptr ? client->warBalance() : nullptr;
    if (client == nullptr) {
        traceStop(app, "win05aInit: g_client does not exist in this client; stopped");
        return;
    }
    if (tally == nullptr) {
        traceStop(app, "win05aInit: warBalance is defined nowhere; stopped");
        return;
    }
    const auto& store = ui::store(app);
    // Marks the card codes held on entry; several cards with the same code share one entry.
    for (const auto& [id, card] : store.playerHoldCardInfo) {
        tally->oldCard[card.cardCode] = 1;
    }
    for (const auto& [id, item] : store.playerHoldItemInfo) {
        tally->oldItem[item.itemCode] = 1;
    }
    app::addPlistByName(app, "GUIWindow05.plist");
    auto scene = app.state<app::SceneTable>().scene(std::string(kEarlierFormationScene));
    auto layer = scene ? std::dynamic_pointer_cast<host::Layer>(app::rootLayerOf(*scene)) : nullptr;
    if (!layer) {
        traceStop(app, "win05aInit: zhenxingScene is not built; stopped");
        return;
    }
    auto& s = formationScreenState(app);
    // Set before the positions are filled, because `positionNode` reaches the nodes through this
    // layer.
    s.layer = layer;
    s.dragged = 0;
    // The keys are bare node addresses that are compared, never followed. Entries from an earlier
    // scene must go, since a new node could get an old address and inherit its position.
    s.filledFor.clear();
    app::App* a = &app;
    layer->setOnEnterCallback([a](host::Node& node) {
        if (auto menu = app::layoutMember<host::Menu>(*a, node, "Guide01")) {
            menu->setTouchPriority(kStartMenuPriority);
        }
    });
    layer->enableTouch(0, true, [a](host::Layer::TouchEvent e, const host::Touch& touch) {
        switch (e) {
        case host::Layer::TouchEvent::Began:
            return touchBegan(*a, touch.location);
        case host::Layer::TouchEvent::Moved:
            if (auto node = positionNode(*a, formationScreenState(*a).dragged)) {
                node->setPosition(touch.location);
            }
            return true;
        case host::Layer::TouchEvent::Ended:
        case host::Layer::TouchEvent::Cancelled:
            touchEnded(*a, touch.location);
            return true;
        }
        return true;
    });
    for (int p = 1; p <= kPositions; ++p) {
        fillPosition(app, p);
    }
    guideAtLevel2(app, "SceneTable.zhenxingScene.xuanzhong.gd");
}

void zhenxingSceneInit(app::App& app, host::Scene& /*scene*/)
{
    win05aInit(app);
}

void EnterStage(app::App& app)
{
    traceStop(app, "EnterStage: the battle layout GUIWindow06d is none of this client's layouts; stopped");
}

void win05aModule(app::App& app)
{
    // The support card comes from the other-player records.
    app.modules().need({"clientPlayerRepository"});
    // Has to exist before the scene init or a handler asks for `formationScreenState`.
    app.makeState<FormationScreenState>();
    app::App* a = &app;
    recvPacket(app, packet::setArmyPosResp, "setArmyPosCallback");
    // `setArmyPosCallback(a, b)`: the answer does nothing.
    defineHandler(app, "setArmyPosCallback", [](int, host::net::ByteStream&) {});
    auto& handlers = app.handlers();
    // The button is disabled first so that a second tap can't stack another transition. The
    // arrival request is sent only when the animation completes, and not at all if the layout
    // can't be read or has no animation manager.
    handlers.set(std::string(kEarlierFormationStartHandler), [a](host::Node& button) {
        if (auto* item = dynamic_cast<host::MenuItem*>(&button)) {
            item->setEnabled(false);
        }
        auto layer = formationScreenState(*a).layer.lock();
        auto built = layer ? ui::readLayout(*a, std::string(kEarlierFormationTransitionLayout)) : std::nullopt;
        if (!built) {
            return;
        }
        built->root->setPosition({160, 240});
        layer->addChild(built->root, 100);
        if (auto manager = built->animationManager) {
            manager->setCompletedCallback([a](const std::string&) {
                clearedSendPacket(*a).writeInt8(1);
                worldSend(*a, "ArrivedWayPointsendRequest", packet::arrivedWayPointRequest);
            });
            manager->runAnimationsForSequenceNamed("jin");
        }
    });
    handlers.set(std::string(kEarlierFormationArrayHandler),
                 [a](host::Node&) { a->modules().exec(std::string(kFormationUpgradeModule)); });
    handlers.set(std::string(kEarlierFormationBackHandler),
                 [a](host::Node&) { app::switchScene(*a, std::string(kStageMapScene)); });
}

} // namespace legacy
