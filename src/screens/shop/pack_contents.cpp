// The pack-contents pop-up (module `gui3105`): what a pack item gives, one row each, or the item
// itself; the shop's buttons close it or go on to buy the row it was opened from.

#include <string>

#include "app/application.h"
#include "app/node_utils.h"
#include "app/layout_binding.h"
#include "app/module_registry.h"
#include "app/scene_table.h"
#include "data/card_images.h"
#include "ui/card_badges.h"
#include "ui/equipment_images.h"
#include "data/item_icons.h"
#include "data/repository.h"
#include "data/translate.h"
#include "data/win01b_data_utils.h"
#include "host/engine/actions_composite.h"
#include "host/engine/actions_interval.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "screens/login/login_entries.h"
#include "screens/shop/shop_entries.h"
#include "screens/shop/shop_screen.h"
#include "ui/button_guards.h"
#include "ui/icons.h"
#include "ui/market_lists.h"
#include "ui/reward_look.h"
#include "ui/ui_services.h"

namespace shop {

namespace {

using app::App;

constexpr host::Size kListSize{320, 224};
constexpr host::Size kCellSize{256, 73};
constexpr int kPopupZ = 25;
// gui3105_init gives this to the menus found inside the pop-up.
constexpr int kPopupMenuPriority = -130;

std::string text(App& app, std::string_view section, std::size_t index)
{
    return ui::texts(app).textOrEmpty(section, index);
}

// Reads a field that may be a number or numeric text. A missing key, another JSON type, or text
// that std::stoll cannot parse or fit gives 0, so a bad row still draws instead of throwing.
long long whole(const nlohmann::json& row, const char* key)
{
    auto it = row.find(key);
    if (it == row.end()) {
        return 0;
    }
    if (it->is_number()) {
        return it->get<long long>();
    }
    if (it->is_string()) {
        try {
            return std::stoll(it->get<std::string>());
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

// What lookOf found for one row, ready for fillRow to draw. lookOf and buildRow fill it by
// position as name, desc, icon, frame, so a new field belongs after those four or the brace lists
// shift. The record pointers are borrowed from the repository and are used while the row is being
// built.
struct RowLook {
    std::string name;
    std::optional<std::string> desc; // none: the layout's own
    host::TexturePtr icon;
    host::TexturePtr frame;
    const data::Record* card = nullptr;      // a card: its head inside the frame, its element and stars
    const data::Record* pieceCard = nullptr; // a card piece: that card's element and the piece flag
    std::string cachedIcon;                  // a sprite frame shown when it is loaded
};

// Turns an entry of itemType, itemCode and num into a look. The currency-like types take their
// name from the text tables and ignore the code; the others look their record up by code. A code
// without a record returns an empty look, which makes fillRow blank the name and leave the
// layout's description, icon and frame in place.
RowLook lookOf(App& app, const nlohmann::json& entry)
{
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    const auto& repo = ui::repository(app);
    const long long type = whole(entry, "itemType");
    const long long code = whole(entry, "itemCode");
    const std::string count = std::to_string(whole(entry, "num"));
    const std::string countLine = text(app, "gui31", 26) + count;
    RowLook look;
    auto border6 = [&] { return ui::getEquipBorder(textures, 6); };
    switch (type) {
    case ui::kRewardCard:
        if (const auto* card = repo.find("Card", static_cast<double>(code))) {
            look.name = card->textOr("name", "") + "X" + count;
            look.desc = data::getCardDesc(repo, *card);
            look.frame = data::getBarSpriteFrame(textures, card->numberOr("star", 1), trace);
            // This is the head picture, which fillRow puts inside the frame because look.card is
            // set.
            look.icon = data::getCardSpriteFrame(textures, card->textOr("icon", ""), "icon", trace);
            look.card = card;
        }
        return look;
    case ui::kRewardGold:
        return {text(app, "gui31", 2), countLine, ui::goldIcon(ui::engine(app)), border6()};
    case ui::kRewardMoney:
        return {text(app, "gui31", 1), countLine, data::getItemSpriteFrame(textures, "icon_797", trace), border6()};
    case ui::kReward11:
        look = {text(app, "popAward", 5), countLine, nullptr, border6()};
        // Set after the assignment above, which replaces the whole look and would clear it.
        look.cachedIcon = "icon_1715.png";
        return look;
    case ui::kReward12:
        look = {text(app, "gui31", 27), countLine, nullptr, border6()};
        look.cachedIcon = "icon_1404.png";
        return look;
    case ui::kRewardFriendship:
        // With neither texture set, the row keeps the icon and frame of its layout.
        return {text(app, "gui31", 7), countLine, nullptr, nullptr};
    case ui::kReward9:
        // The missing description keeps the layout's own text, unlike an empty string, which would
        // blank it.
        look = {text(app, "popAward", 4), std::nullopt, nullptr, border6()};
        look.cachedIcon = "icon_3060.png";
        return look;
    case ui::kRewardEquipment:
        if (const auto* e = repo.find("Equipment", static_cast<double>(code))) {
            look = {e->textOr("name", "") + "X" + count, e->textOr("equipesc", ""),
                    data::getItemSpriteFrame(textures, e->textOr("icon", ""), trace),
                    ui::getEquipBorder(textures, e->numberOr("tone", 1))};
        }
        return look;
    case ui::kRewardFragment:
        if (const auto* piece = repo.find("CardPiece", static_cast<double>(code))) {
            look = {piece->textOr("name", "") + "X" + count, piece->textOr("desc", ""),
                    data::getItemSpriteFrame(textures, piece->textOr("icon", ""), trace),
                    data::getBarSpriteFrame(textures, piece->numberOr("star", 1), trace)};
            // Null when the piece names no known card; fillRow then leaves out both the element
            // and the piece flag.
            look.pieceCard = repo.find("Card", piece->numberOr("cardCode", 0));
        } else {
            app.debug().echo("未找到该碎片 " + std::to_string(code));
        }
        return look;
    case ui::kRewardGem:
        if (const auto* gem = repo.find("stone", static_cast<double>(code))) {
            look = {gem->textOr("name", ""), gem->textOr("desc", ""),
                    data::getItemSpriteFrame(textures, gem->textOr("icon", ""), trace),
                    ui::getEquipBorder(textures, gem->numberOr("tone", 1))};
        }
        return look;
    // Any type not named above is taken as an item code in the Item table.
    default:
        if (const auto* item = repo.find("Item", static_cast<double>(code))) {
            look = {item->textOr("name", "") + "X" + count, item->textOr("desc", ""),
                    data::getItemSpriteFrame(textures, item->textOr("icon", ""), trace),
                    ui::getEquipBorder(textures, item->numberOr("quality", 1))};
        }
        return look;
    }
}

// Writes a look into a freshly built row. Each layout member is looked up by name and skipped when
// absent, and a texture or description the look lacks leaves the layout's own. The name is the
// exception: it is set even when empty.
void fillRow(App& app, host::Node& row, const RowLook& look)
{
    if (auto name = app::layoutMember<host::LabelTTF>(app, row, kPackRowName)) {
        name->setString(look.name);
    }
    if (auto desc = app::layoutMember<host::LabelTTF>(app, row, kPackRowDesc); desc && look.desc) {
        desc->setString(*look.desc);
    }
    auto& engine = ui::engine(app);
    const auto trace = ui::viewTrace(app);
    auto frame = app::layoutMember<host::Sprite>(app, row, kPackRowFrame);
    if (frame && look.frame) {
        frame->setTexture(look.frame);
    }
    auto icon = app::layoutMember<host::Sprite>(app, row, kPackRowIcon);
    if (look.card != nullptr) {
        // The card's head goes inside its frame; the row's own icon is hidden.
        if (icon) {
            icon->setVisible(false);
        }
        if (frame) {
            ui::makeIcon(*frame, look.icon);
            if (auto element = data::attackNatureOf(*look.card)) {
                ui::setHeadAttackNatureByBar(engine.textures, *frame, *element, false, trace);
            }
            ui::setHeadStarAndNumByBar(engine, *frame, look.card->numberOr("star", 1),
                                       look.card->numberOr("maxStar", 0));
        }
        // A card is complete here; going on would also treat its head as an ordinary icon.
        return;
    }
    // A texture wins over a cached frame name; with neither, the layout's picture stays.
    if (icon && look.icon) {
        icon->setTexture(look.icon);
    } else if (icon && !look.cachedIcon.empty()) {
        ui::showCachedFrame(engine, *icon, look.cachedIcon);
    }
    if (look.pieceCard != nullptr && frame) {
        if (auto element = data::attackNatureOf(*look.pieceCard)) {
            ui::setHeadAttackNatureByBar(engine.textures, *frame, *element, false, trace);
        }
        ui::setItemTypeFlagByBar(engine.textures, *frame, ui::kRewardFragment, 0);
    }
}

// Relies on itemPackData having been filled by the list's numberOfCells callback, so the count and
// the rows come from the same listing. If the row layout cannot be read, the cell is returned
// empty, so the list still gets a valid node.
host::NodePtr buildRow(App& app, std::size_t index)
{
    auto cell = host::Node::create();
    auto built = ui::readLayout(app, std::string(kPackRowLayout));
    if (!built) {
        return cell;
    }
    auto row = built->root;
    row->setAnchorPoint({0.5, 0.5});
    // Centred in the list, which is wider than its cells.
    row->setPosition(kListSize.width / 2, kCellSize.height / 2);
    cell->addChild(row);
    const long long code = app.state<app::Gui31Data>().TagitemCode.value_or(0);
    const auto& rows = app.state<Gui3105Data>().itemPackData;
    if (index < rows.size()) {
        // An index past the stored rows means the listing had a count but no rows, as packListing
        // gives for an item of type 4; the row then shows the item itself, from TagitemCode.
        fillRow(app, *row, lookOf(app, rows[index]));
    } else if (const auto* item = ui::repository(app).find("Item", static_cast<double>(code))) {
        auto& textures = ui::engine(app).textures;
        fillRow(app, *row,
                {item->textOr("name", ""), item->textOr("desc", ""),
                 data::getItemSpriteFrame(textures, item->textOr("icon", ""), ui::viewTrace(app)),
                 ui::getEquipBorder(textures, item->numberOr("quality", 1))});
    }
    return cell;
}

// Can be called with nothing open: the lock fails and the stored rows and references are just
// cleared. openPackContents depends on that when it calls this before each new pop-up.
void closeContents(App& app)
{
    auto& t = app.state<Gui3105Table>();
    app.state<Gui3105Data>().itemPackData.clear();
    if (auto popup = t.popup.lock()) {
        if (auto* layer = dynamic_cast<host::Layer*>(popup.get())) {
            layer->disableTouch();
        }
        popup->removeFromParent(true);
    }
    t.popup.reset();
    t.lvcards.reset();
}

// Plays the press feedback and then hands the purchase to buyRow. The sender may be null when the
// tapped node is no menu item; the pulse is skipped and the purchase still goes ahead.
void buyFromContents(App& app, host::MenuItem* sender)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (sender != nullptr) {
        app::pressPulse(sender, 1.2);
    }
    app.state<Gui3105Data>().itemPackData.clear();
    App* a = &app;
    // Closing is put off to the scheduler because it removes the pop-up that holds the tapped
    // button, and doing so here would happen inside that button's own handler. The row number is
    // read when the callback runs, from the curItemIndexTag that openPackContents stored.
    app.director().scheduler().scheduleOnce(
        [a](double) {
            closeContents(*a);
            buyRow(*a, a->state<ShopState>().curItemIndexTag, nullptr);
        },
        0);
}

} // namespace

// Says how many rows the contents list has and what they hold. An item of type 4 gives a count of
// 1 and no rows, which makes buildRow show the item itself. Type 5 gives one row per Item_Pack
// record whose reward is the item's code. An unknown item or another type returns the default
// listing.
PackListing packListing(App& app, long long itemCode)
{
    PackListing out;
    const auto& repo = ui::repository(app);
    const auto* item = repo.find("Item", static_cast<double>(itemCode));
    if (item == nullptr) {
        return out;
    }
    const long long type = static_cast<long long>(item->numberOr("type", 0));
    if (type == 4) {
        out.count = 1;
        return out;
    }
    if (type != 5) {
        return out;
    }
    if (const auto* packs = repo.table("Item_Pack")) {
        for (const auto& row : packs->records()) {
            // A record without a reward reads as -1, so it does not match an ordinary item code.
            if (static_cast<long long>(row.numberOr("reward", -1)) != itemCode) {
                continue;
            }
            // These keys are the ones lookOf reads back through whole.
            out.rows.push_back({{"itemType", static_cast<long long>(row.numberOr("itemType", 0))},
                                {"itemCode", static_cast<long long>(row.numberOr("itemCode", 0))},
                                {"num", static_cast<long long>(row.numberOr("num", 0))}});
        }
    }
    out.count = out.rows.size();
    return out;
}

// Opens the pop-up for row n, counted from 1, of the list the current tab shows. A row outside
// that list returns before the selection or an open pop-up is touched, so n = 0 or one past the
// end changes neither.
void openPackContents(App& app, long long n)
{
    host::Scene* scene = runningShop(app);
    if (scene == nullptr) {
        return;
    }
    // Its buttons bind to the module's handlers when the layout is built.
    app.modules().exec("gui3105");
    const auto& lists = app.state<ui::MarketLists>();
    // Tab 3 reads the VIP rows and the other tabs the normal ones, which may not have arrived yet;
    // the optional is tested before its size is.
    const bool vip = app.state<ShopState>().tab == 3;
    const data::MarketRow* row = nullptr;
    if (vip && n >= 1 && static_cast<std::size_t>(n) <= lists.VipmarketInfo.size()) {
        row = &lists.VipmarketInfo[static_cast<std::size_t>(n - 1)];
    } else if (!vip && lists.NormalmarketInfo && n >= 1 &&
               static_cast<std::size_t>(n) <= lists.NormalmarketInfo->size()) {
        row = &(*lists.NormalmarketInfo)[static_cast<std::size_t>(n - 1)];
    }
    if (row == nullptr) {
        return;
    }
    // Both values must be stored before gui3105_init: the list reads TagitemCode as it loads, and
    // the buy button later uses curItemIndexTag to find the row.
    app.state<ShopState>().curItemIndexTag = n;
    app.state<app::Gui31Data>().TagitemCode = row->itemCode;
    auto& t = app.state<Gui31Table>();
    t.pageIndex = true;
    t.musicFlag = true;
    closeContents(app);
    auto built = ui::readLayout(app, std::string(kPackContentsLayout));
    if (!built) {
        return;
    }
    auto popup = built->root;
    if (auto* layer = dynamic_cast<host::Layer*>(popup.get())) {
        layer->enableTouch(kShopMenuPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
    scene->addChild(popup, kPopupZ);
    // gui3105_init finds the pop-up through this reference and does nothing when it is empty, so
    // it has to be set first.
    app.state<Gui3105Table>().popup = popup;
    gui3105_init(app, std::nullopt);
}

// Prepares the stored pop-up for one of its two uses. Without a mode it shows the shop's buttons;
// with any mode it shows the opening set, and mode 0 also hides the open button and centres the
// close button. It then builds the contents list, for which TagitemCode must already name the
// item.
void gui3105_init(App& app, std::optional<int> mode)
{
    auto popup = app.state<Gui3105Table>().popup.lock();
    if (!popup) {
        return;
    }
    auto member = [&](std::string_view name) { return app::layoutMember<host::Node>(app, *popup, name); };
    const bool opening = mode.has_value();
    if (auto shopSet = member(kShopButtons)) {
        shopSet->setVisible(!opening);
    }
    if (auto openSet = member(kOpenButtons)) {
        openSet->setVisible(opening);
    }
    // An empty optional does not equal 0, so the shop's use skips this branch.
    if (mode == 0) {
        for (auto name : {kOpenButton, kOpenPicture}) {
            if (auto node = member(name)) {
                node->setVisible(false);
            }
        }
        const double middle = app.director().getWinSize().width / 2;
        for (auto name : {kOpenClose, kOpenClosePicture}) {
            if (auto node = member(name)) {
                // Only x moves; each node keeps the height its layout gave it.
                node->setPosition(middle, node->getPosition().y);
            }
        }
    }
    // Runs before the list is added, so it reaches the menus of the pop-up's layout and not
    // anything inside the rows.
    host::forEachDescendant(*popup, [](host::Node& n) {
        if (auto* menu = dynamic_cast<host::Menu*>(&n)) {
            menu->setTouchPriority(kPopupMenuPriority);
        }
    });
    auto area = member(kPackList);
    if (!area) {
        return;
    }
    App* a = &app;
    host::TableView::DataSource source;
    // Counting also refreshes itemPackData, which cellAtIndex reads through buildRow. The two
    // belong together: a count without this store would leave buildRow with old rows or none.
    // Moving the rows out leaves listing.count intact for the return.
    source.numberOfCells = [a](host::TableView&) {
        const long long code = a->state<app::Gui31Data>().TagitemCode.value_or(0);
        auto listing = packListing(*a, code);
        a->state<Gui3105Data>().itemPackData = std::move(listing.rows);
        return listing.count;
    };
    source.cellAtIndex = [a](host::TableView&, std::size_t i) { return buildRow(*a, i); };
    auto list = ui::createListView(app, kListSize, host::ScrollDirection::Vertical, std::move(source), kCellSize);
    list->setPosition(0, 126);
    area->addChild(list);
    app.state<Gui3105Table>().lvcards = list;
    list->reloadData();
}

// Creates the module's state before registering the entries and handlers that use it. Other
// screens come in through the two entries, while the pop-up's buttons come in through the two
// named handlers.
void gui3105Module(App& app)
{
    app.makeState<Gui3105Data>();
    app.makeState<Gui3105Table>();
    App* a = &app;
    app.entries().define<ClearPackContents>([a] { a->state<Gui3105Data>().itemPackData.clear(); });
    app.entries().define<Gui3105Init>([a](host::Node& popup, int mode) {
        // The caller brings its own pop-up here, so it must already be owned by a shared pointer
        // for shared_from_this to work. Passing a mode, even 0, selects the opening buttons
        // instead of the shop's.
        a->state<Gui3105Table>().popup = popup.shared_from_this();
        gui3105_init(*a, mode);
    });
    ui::setHandler(app, "TTmenuhomepageSelector31_31", [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kCancelSound);
        closeContents(*a);
    });
    // The cast gives null for a node that is no menu item, which buyFromContents accepts.
    ui::setHandler(app, "TTmenuhomepageSelector31_32",
                   [a](host::Node& n) { buyFromContents(*a, dynamic_cast<host::MenuItem*>(&n)); });
}

} // namespace shop
