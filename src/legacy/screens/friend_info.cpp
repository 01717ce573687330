/*
 * Shows a friend's card in a scene pushed over the running one and answers touches on the card and
 * its equipment slots. win03dModule has to run first: it creates the FriendInfoState that
 * everything else reads and registers the button handlers. An opener then fills friendCardInfo and
 * calls win03d_init, which pushes the layout, hangs a one-cell carousel on it and hooks up the
 * touch. The table asks for its cell through a callback, which reads the layout and lets
 * fillFriendCard put the picture in. Nodes are kept in the state as weak pointers, so the state
 * never keeps a closed scene alive.
 */
#include "legacy/screens/friend_info.h"

#include "app/application.h"
#include "app/scene_table.h"
#include "data/card_images.h"
#include "data/card_legacy.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "legacy/net/player_repository.h"
#include "legacy/screens/card_detail_push.h"
#include "ui/icon_tips.h"
#include "ui/icons.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

// Serves as both the view size and the cell size of the carousel, so its single cell fills the
// view exactly.
constexpr host::Size kCarouselSize{320, 256};
constexpr host::Vec2 kCarouselPlace{5, 95};
constexpr host::Vec2 kCardPlace{135, 60};
constexpr int kTouchPriority = -129;
// The card area of the touch, in world design units.
constexpr double kCardLeft = 120, kCardRight = 200, kCardBottom = 200, kCardTop = 300;

// Hands the table a node in every case: an index past testPicCount or a card layout that cannot be
// read gives a blank cell of the full size. The source reports one cell, so with the default count
// of 21 index 0 passes; a count of 0 would leave the carousel blank.
host::NodePtr buildCardCell(app::App& app, std::size_t index)
{
    auto cell = host::Node::create();
    cell->setContentSize(kCarouselSize);
    if (index >= friendInfoState(app).testPicCount) {
        return cell;
    }
    // Loaded anew at each opening: the slot buttons bind the names' current holders.
    auto built = ui::readLayout(app, std::string(kFriendCardLayout));
    if (!built) {
        return cell;
    }
    built->root->setAnchorPoint({0, 0});
    built->root->setPosition(kCardPlace);
    cell->addChild(built->root);
    auto& s = friendInfoState(app);
    s.cardCell = built->root;
    // Our choice: with a friend's card given, the cell's fill runs.
    if (s.friendCardInfo) {
        fillFriendCard(app, *built->root);
    }
    return cell;
}

// The tag of the tapped button is the key into the friend's item map. With item {3: 5001}, the
// button tagged 3 shows the detail of 5001, and a button whose tag has no entry does nothing.
void slotTapped(app::App& app, host::Node& button)
{
    const auto& info = friendInfoState(app).friendCardInfo;
    if (!info) {
        return;
    }
    const auto it = info->item.find(button.getTag());
    if (it == info->item.end()) {
        return;
    }
    // The item detail module `win08b` is not part of this client: the current item detail shows.
    ui::showItemDetail(app, it->second);
}

} // namespace

FriendInfoState& friendInfoState(app::App& app)
{
    return app.state<FriendInfoState>();
}

// Follows a chain from the friend's player id to the player record, from the card's unique id to
// the unit, and from its DataId to the base card. A break anywhere up to the DataId returns early
// and leaves both picture and mark as the layout has them. Past that point the mark is hidden even
// when the base card or the picture sprite is not found.
void fillFriendCard(app::App& app, host::Node& cell)
{
    const auto& info = friendInfoState(app).friendCardInfo;
    PlayerRecord* player = info ? playerRepository(app).find(info->pId) : nullptr;
    if (player == nullptr) {
        return;
    }
    const Unit* unit = player->mCardMgr.getUnit(FieldValue{static_cast<double>(info->cUId)});
    const auto dataId = unit ? unit->integer("DataId") : std::nullopt;
    if (!dataId) {
        return;
    }
    auto card = data::getBaseCardDataWithDataId(ui::repository(app), *dataId);
    auto* picture = dynamic_cast<host::Sprite*>(host::childByTags(&cell, kFriendPicturePath));
    if (card && picture != nullptr) {
        // The picture kind "all" is none the lookup knows: the card's icon is shown.
        ui::makeIcon(*picture, data::getCardSpriteFrame(ui::engine(app).textures, card->avatarPic.value_or(""), "icon",
                                                        ui::viewTrace(app)));
    }
    if (host::Node* mark = host::childByTags(&cell, kFriendMarkPath)) {
        mark->setVisible(false);
    }
}

// The card area includes its edges: (120, 200) counts as a hit, (119, 250) does not. The
// coordinates are compared as world positions, so moving the carousel or the card means moving
// these bounds too.
void friendInfoTouch(app::App& app, double x, double y)
{
    if (x < kCardLeft || x > kCardRight || y < kCardBottom || y > kCardTop) {
        return;
    }
    app.modules().exec("card");
    const auto& info = friendInfoState(app).friendCardInfo;
    // With no held cards in the store no detail is pushed, although the "card" module has been run
    // by then.
    if (ui::store(app).playerHoldCardInfo.empty()) {
        return;
    }
    pushCardDetail(app, info ? info->cUId : 0, kDetailJustDisplay);
}

void win03d_init(app::App& app, std::optional<std::string> mode)
{
    auto& s = friendInfoState(app);
    // Any mode other than "show" is stored as empty, so later code needs to test for one value
    // only.
    s.mode = mode && *mode == "show" ? "show" : "";
    auto scene = ui::pushLayoutScene(app, std::string(kFriendInfoLayout), std::string(kFriendInfoScene));
    host::NodePtr root = scene ? app::rootLayerOf(*scene) : nullptr;
    if (!root) {
        app.debug().echo("win03d_init: the layout GUIWindow03d cannot be built; stopped");
        return;
    }
    s.root = root;
    // The callbacks below run after this function has returned, so they capture a pointer to the
    // app, which must outlive them.
    app::App* a = &app;
    host::TableView::DataSource source;
    source.numberOfCells = [](host::TableView&) { return std::size_t{1}; };
    source.cellAtIndex = [a](host::TableView&, std::size_t index) { return buildCardCell(*a, index); };
    auto carousel = ui::createListView(app, kCarouselSize, host::ScrollDirection::Horizontal, source, kCarouselSize);
    carousel->setPosition(kCarouselPlace);
    root->addChild(carousel);
    carousel->reloadData();
    s.carousel = carousel;
    if (host::Node* labels = host::childByTags(root.get(), kFriendLabelsPath)) {
        // Tags and texts are paired by index, and the tags skip numbers: index 4 is tag 6 and
        // index 5 is tag 8. The loop is bounded by the tag list, so a new tag needs a text at the
        // same index.
        for (std::size_t i = 0; i < std::size(kFriendLabelTags); ++i) {
            if (auto label = std::dynamic_pointer_cast<host::LabelTTF>(labels->getChildByTag(kFriendLabelTags[i]))) {
                label->setString(kFriendInfoTexts[i]);
            }
        }
    }
    if (s.mode == "show") {
        if (host::Node* menu = host::childByTags(root.get(), kFriendShowHiddenButtonsPath)) {
            for (int tag : {1, 2}) {
                if (auto item = menu->getChildByTag(tag)) {
                    item->setVisible(false);
                }
            }
        }
        if (auto holder = root->getChildByTag(3)) {
            for (int tag : {2, 3}) {
                if (auto sprite = holder->getChildByTag(tag)) {
                    sprite->setVisible(false);
                }
            }
        }
    }
    if (auto* layer = dynamic_cast<host::Layer*>(root.get())) {
        // The touch is not claimed: its moves and end are not followed.
        layer->enableTouch(kTouchPriority, false, [a](host::Layer::TouchEvent event, const host::Touch& touch) {
            if (event == host::Layer::TouchEvent::Began) {
                friendInfoTouch(*a, touch.location.x, touch.location.y);
            }
            return false;
        });
    }
}

void win03dModule(app::App& app)
{
    app.modules().need({"clientPlayerRepository", "utils"});
    app.makeState<FriendInfoState>();
    app::App* a = &app;
    ui::setHandler(app, std::string(kFriendInfoBackHandler), [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        a->director().popScene();
    });
    // The four slot names share one handler, which tells the slots apart by the button's tag.
    for (std::string_view name : kFriendInfoSlotHandlers) {
        ui::setHandler(app, std::string(name), [a](host::Node& button) { slotTapped(*a, button); });
    }
    // These names get handlers that do nothing, so a tap on their buttons has no effect.
    for (std::string_view name : kFriendInfoEmptyHandlers) {
        ui::setHandler(app, std::string(name), [](host::Node&) {});
    }
}

} // namespace legacy
