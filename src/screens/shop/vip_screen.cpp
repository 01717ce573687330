/*
 * Builds the VIP screen and handles its taps, its details pop-up and pack purchases. guiVipModule
 * creates the shared GuiVipTable and registers the handlers; gui_Vip_Init then fills a scene for
 * the player's own level. A tap in a level list stores the new pick in the table, reloads that
 * list and refills the texts or panels that depend on it. A purchase leaves through buyVipPack and
 * comes back in onPackBought, which updates the caches before it redraws. The table holds nodes
 * weakly, so code that needs one locks it first and skips the work when it is gone.
 */
#include "screens/shop/vip_screen.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "data/card_images.h"
#include "data/item_icons.h"
#include "data/repository.h"
#include "data/translate.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/progress_timer.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "ui/home_hub_entries.h"
#include "ui/card_badges.h"
#include "ui/equipment_images.h"
#include "ui/formats.h"
#include "ui/icons.h"
#include "ui/link_entries.h"
#include "ui/market_lists.h"
#include "ui/pop_award.h"
#include "ui/reward_look.h"
#include "ui/shared_bars.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace shop {

namespace {

using app::App;

// Indexed directly by level, so entry 0 belongs to level 0. The size comes from kVipLevels: if
// that grows without a new name here, the extra entries are null pointers, and levelPicture must
// not append one of those to a string.
constexpr std::array<const char*, kVipLevels> kLevelPictures = {
    "pnl_1135.png", "pnl_359.png",  "pnl_360.png",  "pnl_361.png",  "pnl_362.png",
    "pnl_363.png",  "pnl_364.png",  "pnl_365.png",  "pnl_366.png",  "pnl_367.png",
    "pnl_368.png",  "pnl_1130.png", "pnl_1131.png", "pnl_1132.png", "pnl_1133.png"};
constexpr const char* kVipPictures = "ccb/ccbResources/shop/vip/";
constexpr const char* kMarker = "ccb/ccbResources/shop/vip/btu_3048.png";
constexpr int kMarkerTag = 30;
// Base for two tags: panelDigits adds 1 for centred digits and 2 for left-aligned ones, giving 41
// and 42. Keep both free among the siblings of the placeholders, because a child found under
// either tag is removed.
constexpr int kPanelDigitsTag = 40;
constexpr host::Size kLevelListSize{310, 55};
constexpr host::Size kLevelCellSize{78, 50};
constexpr host::Size kDetailsListSize{240, 55};
constexpr host::Size kDetailsCellSize{80, 50};
constexpr host::Size kPackListSize{185, 100};
constexpr host::Size kPackCellSize{52, 100};
constexpr host::Color3B kTextColour{255, 237, 185};
constexpr host::Color3B kCellNameColour{231, 228, 149};
constexpr host::Color3B kGreyed{100, 100, 100};
constexpr host::Color3B kFull{255, 255, 255};
// The pop-up's layer claims touches at -128 and its menus listen at -130. In cocos2d-style
// dispatch the lower number is served first, so the menus must stay below the layer or the layer
// would take the taps meant for them.
constexpr int kDetailsPriority = -128;
constexpr int kDetailsMenuPriority = -130;
constexpr std::array<const char*, 2> kSheets = {"ccbResources/activity/upgradePresent_font.plist",
                                                "ccbResources/shop/vip.plist"};

GuiVipTable& vip(App& app)
{
    return app.state<GuiVipTable>();
}

// Level used for drawing and picking, kept inside the table of levels: without player info it is
// 0, and a stored level past the end counts as the last one. buyVipPack reads the unclamped level
// from the player info instead.
long long vipLevel(App& app)
{
    const auto& p = ui::store(app).playerInfo;
    return p ? std::clamp(p->vipLevel, 0LL, kVipLevels - 1) : 0;
}

// Null unless the running scene is the VIP scene. A purchase reply can arrive after the player has
// moved to another scene, and this is how onPackBought notices.
host::Scene* runningVip(App& app)
{
    host::Scene* scene = ui::runningScene(app);
    return scene != nullptr && scene->getName() == kVipSceneKey ? scene : nullptr;
}

// Finds a named node of the main layout through topNode, so it gives null until gui_Vip_Init has
// set that, and again once the layer is destroyed. Nodes of the pop-up and of the list cells
// belong to other layouts and are looked up from their own roots.
template <class T = host::Node>
std::shared_ptr<T> member(App& app, std::string_view name)
{
    auto top = vip(app).topNode.lock();
    return top ? app::layoutMember<T>(app, *top, name) : nullptr;
}

host::TexturePtr levelPicture(App& app, long long level)
{
    const auto i = static_cast<std::size_t>(std::clamp(level, 0LL, kVipLevels - 1));
    return app::addTextureByName(app, std::string(kVipPictures) + kLevelPictures[i]);
}

// A missing sprite or texture leaves the picture as it was, so callers can pass lookup results
// straight in.
void setPicture(const std::shared_ptr<host::Sprite>& sprite, const host::TexturePtr& texture)
{
    if (sprite && texture) {
        sprite->setTexture(texture);
    }
}

// With a part given, reads one piece of a text that is split around a number; a missing piece
// gives an empty string, so the pieces can be joined unchecked.
std::string vipText(App& app, std::size_t index, std::optional<std::size_t> part = std::nullopt)
{
    const auto& t = ui::texts(app);
    return part ? t.part("gui_Vip", index, *part).value_or("") : t.textOrEmpty("gui_Vip", index);
}

// Null when the level has no row; callers then fall back to 0 or to an empty text.
const data::Record* vipRow(App& app, long long level)
{
    return ui::repository(app).find("Vip", static_cast<double>(level));
}

// Fills the recharge half of the screen: two level pictures, the tip, the figures and the bar.
// Each call adds a new progress timer beside the hidden bar sprite, so it belongs to the one-time
// setup in gui_Vip_Init and not to the redraws made by fillVipPanels.
void fillStatus(App& app)
{
    const long long level = vipLevel(app);
    const data::Record* row = vipRow(app, level);
    const long long need = row ? static_cast<long long>(row->numberOr("needgold", 0)) : 0;
    const auto& p = ui::store(app).playerInfo;
    const long long total = p ? p->totalGold : 0;
    const auto progress = vipProgress(level, total, need);
    setPicture(member<host::Sprite>(app, kNowVip), levelPicture(app, progress.currentPicture));
    setPicture(member<host::Sprite>(app, kNextVip), levelPicture(app, progress.nextPicture));
    std::string tips;
    switch (progress.text) {
    case VipProgress::Text::FirstLevel:
        tips = vipText(app, 4, 1);
        break;
    case VipProgress::Text::SecondLevel:
        tips = vipText(app, 4, 2);
        break;
    case VipProgress::Text::Top:
        tips = vipText(app, 5);
        break;
    case VipProgress::Text::ToGo:
        // The amount stands between two parts of the same text, so a translation can place words
        // on both sides of it.
        tips = vipText(app, 1, 1) + std::to_string(progress.toGo) + vipText(app, 1, 2);
        break;
    }
    if (auto label = member<host::LabelTTF>(app, kVipTips)) {
        label->setString(tips);
    }
    if (auto figures = member<host::LabelTTF>(app, kVipExpTTF)) {
        // Shows the raw total against the need of the current level's row: a total of 300 with a
        // need of 500 reads 300/500. Without a row the need is 0.
        figures->setString(std::to_string(total) + "/" + std::to_string(need));
    }
    auto bar = member<host::Sprite>(app, kVipBarExp);
    if (bar && bar->getParent() != nullptr) {
        // The layout's bar is a plain sprite that cannot be cut to a percentage, so a timer with
        // the same texture, size, position, scale, anchor, order and tag takes its place and the
        // sprite is hidden. The midpoint at x 0 and a change rate of 1 on x only make it grow from
        // the left edge, so 40 percent shows the left 40 percent.
        auto fill = host::Sprite::createWithTexture(bar->getTexture());
        fill->setContentSize(bar->getContentSize());
        auto timer = host::ProgressTimer::create(fill);
        timer->setType(host::ProgressTimerType::Bar);
        timer->setMidpoint({0, 0.5});
        timer->setBarChangeRate({1, 0});
        timer->setPercentage(progress.percent);
        timer->setPosition(bar->getPosition());
        timer->setScale(bar->getScale());
        timer->setAnchorPoint(bar->getAnchorPoint());
        bar->getParent()->addChild(timer, bar->getZOrder(), bar->getTag());
        bar->setVisible(false);
    }
}

void fillPrivileges(App& app, long long level)
{
    const data::Record* row = vipRow(app, level);
    if (auto text = member<host::LabelTTF>(app, kNowVipTTF1)) {
        text->setString(privilegesText(row ? row->textOr("desckey", "") : ""));
        text->setColor(kTextColour);
    }
}

// Digits in place of a placeholder label of the pack panel.
void panelDigits(App& app, std::string_view placeholder, long long value, bool centred)
{
    // The placeholder stays in the layout, hidden, because its position and order are read again
    // on each refill. Only the digits are replaced, and the old ones go first so that two numbers
    // never overlap.
    auto holder = member(app, placeholder);
    if (!holder || holder->getParent() == nullptr) {
        return;
    }
    holder->setVisible(false);
    auto* parent = holder->getParent();
    const int tag = kPanelDigitsTag + (centred ? 1 : 2);
    if (auto old = parent->getChildByTag(tag)) {
        old->removeFromParent(true);
    }
    auto digits = host::LabelAtlas::create(ui::engine(app).textures, std::to_string(value),
                                           std::string(data::NUM_SOURCE_PATH) + "font_1232.png", 22, 26, '0');
    digits->setScale(0.5);
    digits->setAnchorPoint({centred ? 0.5 : 0.0, 0.5});
    digits->setPosition(holder->getPosition());
    parent->addChild(digits, holder->getZOrder() + 1, tag);
}

// What a pack's reward row shows: its name and count, its frame and icon (or a cached icon), and
// the card whose element badge (a card's or a card piece's) and stars (a card's) it carries.
struct PackReward {
    std::string name;
    host::TexturePtr frame;
    host::TexturePtr icon;
    std::string cachedIcon;
    const data::Record* card = nullptr;    // a card's element badge and stars
    const data::Record* element = nullptr; // a card piece's card: its element badge
    bool pieceFlag = false;
};

// Turns one listing row into something drawable without touching any node. Absent JSON keys count
// as 0, and a code that the repository lacks leaves the reward empty, so the cell then shows a
// blank name and keeps the layout's own frame.
PackReward packReward(App& app, const nlohmann::json& entry)
{
    const long long type = entry.value("itemType", 0LL);
    const long long code = entry.value("itemCode", 0LL);
    const long long num = entry.value("num", 0LL);
    const std::string count = std::to_string(num);
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    const auto& repo = ui::repository(app);
    const auto& texts = ui::texts(app);
    auto shortCount = [&](std::size_t text) {
        // Currencies carry their amount in front of a unit text and shorten it, while cards,
        // equipment, pieces and items put the full count after the name, as in "X5".
        return ui::numberToShort(static_cast<double>(num)) + texts.textOrEmpty("gui31", text);
    };
    PackReward r;
    switch (type) {
    case ui::kRewardCard:
        r.card = repo.find("Card", static_cast<double>(code));
        if (r.card != nullptr) {
            r.name = r.card->textOr("name", "") + "X" + count;
            r.frame = data::getBarSpriteFrame(textures, r.card->numberOr("star", 1), trace);
            r.icon = data::getCardSpriteFrame(textures, r.card->textOr("icon", ""), "icon", trace);
            // A card fills both pointers, which gives it the element badge and the stars. A card
            // piece fills only element, so it gets the badge without stars.
            r.element = r.card;
        }
        break;
    case ui::kRewardGold:
        r.name = shortCount(2);
        r.icon = ui::goldIcon(ui::engine(app));
        break;
    case ui::kRewardMoney:
        r.name = shortCount(1);
        r.icon = data::getItemSpriteFrame(textures, "icon_797", trace);
        break;
    case ui::kReward12:
        r.name = shortCount(27);
        r.cachedIcon = "icon_1404.png";
        break;
    case ui::kRewardFriendship:
        r.name = shortCount(7);
        break;
    case ui::kRewardEquipment:
        if (const auto* e = repo.find("Equipment", static_cast<double>(code))) {
            r.name = e->textOr("name", "") + "X" + count;
            r.frame = ui::getEquipBorder(textures, e->numberOr("tone", 1));
            r.icon = data::getItemSpriteFrame(textures, e->textOr("icon", ""), trace);
        }
        break;
    case ui::kRewardFragment:
        if (const auto* piece = repo.find("CardPiece", static_cast<double>(code))) {
            r.name = piece->textOr("name", "") + "X" + count;
            r.element = repo.find("Card", piece->numberOr("cardCode", 0));
            // A piece borrows its frame from the star of the card it builds; if that card is
            // unknown, the frame for star 1 is used and no element badge is drawn.
            r.frame = data::getBarSpriteFrame(textures, r.element ? r.element->numberOr("star", 1) : 1, trace);
            r.icon = data::getItemSpriteFrame(textures, piece->textOr("icon", ""), trace);
            r.pieceFlag = true;
        }
        break;
    default:
        if (const auto* item = repo.find("Item", static_cast<double>(code))) {
            r.name = item->textOr("name", "") + "X" + count;
            r.frame = ui::getEquipBorder(textures, item->numberOr("quality", 1));
            r.icon = data::getItemSpriteFrame(textures, item->textOr("icon", ""), trace);
        }
        break;
    }
    return r;
}

// Applies a PackReward to one cell. The badge, stars and piece flag are all attached to the frame
// sprite, so a layout without that sprite shows the name alone.
void drawPackReward(App& app, host::Node& root, const PackReward& r)
{
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    if (auto label = app::layoutMember<host::LabelTTF>(app, root, kCellName)) {
        label->setString(r.name);
        label->setColor(kCellNameColour);
    }
    if (auto frameSprite = app::layoutMember<host::Sprite>(app, root, kCellFrame)) {
        if (r.frame) {
            frameSprite->setTexture(r.frame);
        }
        if (r.icon) {
            ui::makeIcon(*frameSprite, r.icon);
        } else if (!r.cachedIcon.empty()) {
            // Used only when no icon texture was loaded. The sprite is centred by hand at half the
            // frame's size, for instance at 40, 40 in a frame of 80 by 80, and is added only if
            // the cached frame was found.
            auto cached = host::Sprite::create();
            if (ui::showCachedFrame(ui::engine(app), *cached, r.cachedIcon)) {
                cached->setAnchorPoint({0.5, 0.5});
                const host::Size size = frameSprite->getContentSize();
                cached->setPosition(size.width / 2, size.height / 2);
                frameSprite->addChild(cached, 1, ui::kIconTag);
            }
        }
        if (r.element != nullptr) {
            if (auto nature = data::attackNatureOf(*r.element)) {
                ui::setHeadAttackNatureByBar(textures, *frameSprite, *nature, false, trace);
            }
        }
        if (r.card != nullptr) {
            ui::setHeadStarAndNumByBar(ui::engine(app), *frameSprite, r.card->numberOr("star", 1),
                                       r.card->numberOr("maxStar", 0));
        }
        if (r.pieceFlag) {
            ui::setItemTypeFlagByBar(textures, *frameSprite, ui::kRewardFragment, 0);
        }
    }
}

// Reads the rows that the list's numberOfCells callback stored in itemPackData, so the count has
// to be asked for before any cell is built. A failed layout or an index past the rows gives an
// empty node rather than null.
host::NodePtr packCell(App& app, std::size_t index)
{
    auto cell = host::Node::create();
    const auto& rows = vip(app).itemPackData;
    auto built = ui::readLayout(app, std::string(kPackCellLayout));
    if (!built || index >= rows.size()) {
        return cell;
    }
    auto root = built->root;
    root->setPosition(kPackCellSize.width / 2, kPackCellSize.height / 2);
    cell->addChild(root);
    drawPackReward(app, *root, packReward(app, rows[index]));
    return cell;
}

// Redraws everything that depends on the picked level's pack. The goods data supplies the price
// and contents, the market table tells what can be bought, and the two are looked up separately
// because either may lack the level.
void fillPack(App& app, long long level)
{
    auto& v = vip(app);
    setPicture(member<host::Sprite>(app, kNowVipSpr), levelPicture(app, level));
    const data::Record* row = vipRow(app, level);
    panelDigits(app, kVipPct, row ? static_cast<long long>(row->numberOr("discount", 0)) : 0, true);
    panelDigits(app, kVipBattle, row ? static_cast<long long>(row->numberOr("powerAdd", 0)) : 0, false);
    const auto pack = packGoods(allGoods(app), level);
    const data::MarketRow* market = packMarketRow(app.state<ui::MarketLists>().VipMarkTable, level);
    if (auto price = member<host::LabelTTF>(app, kVipPrice)) {
        price->setString(pack ? std::to_string(pack->moneyValue) : "");
    }
    // Must be set before reloadData below, since the list's callback reads it to fetch the
    // contents. Without a pack it is cleared, which makes the list empty instead of leaving the
    // previous level's rewards.
    v.TagitemCode = pack ? std::optional<long long>(pack->itemCode) : std::nullopt;
    const bool bought = packBought(market, level, vipLevel(app));
    if (auto group = member(app, kVipPriceGroup)) {
        group->setVisible(!bought);
    }
    if (auto mark = member(app, kBoughtMark)) {
        mark->setVisible(bought);
    }
    if (auto buy = member<host::MenuItem>(app, kBuyMenu)) {
        // A level whose pack the data or the market lacks sells nothing.
        const bool sells = !bought && pack && market != nullptr;
        buy->setEnabled(sells);
        buy->setColor(sells ? host::Color3B{255, 255, 255} : kGreyed);
    }
    // A new list is made on each refill, so the previous one has to leave the holder first or both
    // would be drawn on top of each other.
    if (auto old = v.PackList.lock()) {
        old->removeFromParent(true);
    }
    auto holder = member(app, kPackListHolder);
    if (!holder) {
        return;
    }
    App* a = &app;
    host::TableView::DataSource source;
    // The callbacks capture the App's address and fetch the table when they run, so they hold no
    // reference into the state. Counting also refreshes the rows that packCell draws.
    source.numberOfCells = [a](host::TableView&) {
        auto& t = vip(*a);
        t.itemPackData = t.TagitemCode ? packListing(*a, *t.TagitemCode).rows : std::vector<nlohmann::json>{};
        return t.itemPackData.size();
    };
    source.cellAtIndex = [a](host::TableView&, std::size_t i) { return packCell(*a, i); };
    auto list =
        ui::createListView(app, kPackListSize, host::ScrollDirection::Horizontal, std::move(source), kPackCellSize);
    holder->addChild(list);
    v.PackList = list;
    list->reloadData();
}

// A level button: the picture, the marker on the picked level, the badge, grey but for the own level.
host::NodePtr levelCell(App& app, long long level, long long picked, bool badge)
{
    auto cell = host::Node::create();
    auto built = ui::readLayout(app, std::string(kVipButtonLayout));
    if (!built) {
        return cell;
    }
    auto root = built->root;
    cell->addChild(root);
    const bool own = level == vipLevel(app);
    if (auto picture = app::layoutMember<host::Sprite>(app, *root, kLevelPicture)) {
        setPicture(picture, levelPicture(app, level));
        picture->setColor(own ? kFull : kGreyed);
    }
    if (auto mark = app::layoutMember<host::Node>(app, *root, kLevelBadge)) {
        mark->setVisible(badge);
    }
    if (level == picked) {
        if (auto texture = app::addTextureByName(app, kMarker)) {
            auto marker = host::Sprite::createWithTexture(texture);
            marker->setScale(0.5);
            marker->setPosition(kLevelCellSize.width / 2, kLevelCellSize.height / 2);
            root->addChild(marker, 5, kMarkerTag);
        }
    }
    return cell;
}

// Puts the given level at the left edge by moving the content left by whole cells: level 3 with
// cells 78 wide gives an offset of -234. Nothing happens when the slot is empty or is no table
// view.
void scrollTo(const host::WeakNodePtr& slot, long long level, double cellWidth, bool animated)
{
    if (auto list = std::dynamic_pointer_cast<host::TableView>(slot.lock())) {
        list->setContentOffset({-static_cast<double>(level) * cellWidth, 0}, animated);
    }
}

// Builds either level list. The details flag chooses which pick is marked, which badge rule
// applies and which function a tap calls, so the two lists never change each other's pick. The
// caller must store the list and reload it.
std::shared_ptr<host::TableView> levelList(App& app, host::Size size, host::Size cell, bool details)
{
    App* a = &app;
    host::TableView::DataSource source;
    source.numberOfCells = [](host::TableView&) { return static_cast<std::size_t>(kVipLevels); };
    source.cellAtIndex = [a, details](host::TableView&, std::size_t i) {
        const auto level = static_cast<long long>(i);
        const long long own = vipLevel(*a);
        if (details) {
            // The pop-up badges the level two above the player's own: at level 3 that is level 5.
            // For a player on one of the last two levels no cell matches, so no badge shows.
            return levelCell(*a, level, vip(*a).detailsTag, level == own + 2);
        }
        const data::Record* row = vipRow(*a, level);
        // The main list takes its badge from the level's row and leaves it off the player's own
        // level.
        const bool badge = row != nullptr && row->numberOr("ifShow", 0) == 1 && level != own;
        return levelCell(*a, level, vip(*a).IndexTag, badge);
    };
    auto list = ui::createListView(app, size, host::ScrollDirection::Horizontal, std::move(source), cell);
    list->setTapCallback([a, details](host::TableView&, std::size_t i, host::Node&) {
        if (details) {
            pickDetailsLevel(*a, static_cast<long long>(i));
        } else {
            pickLevel(*a, static_cast<long long>(i));
        }
    });
    return list;
}

// Handles a completed purchase. The cache and market rows are taken over first, because
// fillVipPanels works out the bought mark and the buy button from them; redrawing earlier would
// show the pack as still unbought.
void onPackBought(App& app, const MarketBuyReply& reply)
{
    app::updateDataCache(app, reply.update);
    takeMarketRows(app, reply.fields.marketInfo);
    nlohmann::json granted = nlohmann::json::array();
    for (const auto& bonus : reply.fields.playerPackBonusInfo.value_or(std::vector<PackBonus>{})) {
        granted.push_back({{"id", bonus.id}});
    }
    // Replaces the stored bonuses with this reply's, even with an empty array, so ids from an
    // earlier purchase do not linger.
    ui::store(app).playerPackBonusInfo = granted;
    if (!granted.empty()) {
        ui::showPopAwardByPackIds(app, granted);
    } else {
        ui::tip(app, ui::texts(app).textOrEmpty("gui31", 38));
    }
    if (runningVip(app) != nullptr) {
        fillVipPanels(app, vip(app).IndexTag);
    }
    // Runs whichever scene is showing, because the top bar is shared and its player figures may
    // have changed with the purchase.
    if (auto bar = app.state<ui::SharedBarsState>().TopTipsCCB) {
        app::callEntry<ui::links::RefreshPlayerInfo>(app, *bar);
    }
}

} // namespace

// The id travels as text and the quantity as a number, fixed at one pack per request.
app::GameCall BuyVipPack::call() const
{
    return app::GameCall::of("Market", "buy", app::Params().text("code", std::to_string(id)).number("num", 1LL));
}

void fillVipPanels(App& app, long long level)
{
    fillPrivileges(app, level);
    fillPack(app, level);
}

// Changes the level whose privileges and pack are shown. A refused level gives a tip and leaves
// the current pick and panels alone.
void pickLevel(App& app, long long level)
{
    if (!canPickLevel(vipLevel(app), level)) {
        ui::tip(app, vipText(app, 3));
        return;
    }
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& v = vip(app);
    // Stored before the reload because each cell compares its level with IndexTag to decide
    // whether to draw the marker. buyVipPack also reads it, so this is the level a purchase
    // applies to.
    v.IndexTag = level;
    if (auto list = std::dynamic_pointer_cast<host::TableView>(v.VipList.lock())) {
        list->reloadData();
    }
    fillVipPanels(app, level);
    scrollTo(v.VipList, level, kLevelCellSize.width, true);
}

// Any level in range may be read here, with no check against the player's own. Only detailsTag
// changes, so browsing in the pop-up does not alter what the buy button purchases.
void pickDetailsLevel(App& app, long long level)
{
    if (level < 0 || level >= kVipLevels) {
        return;
    }
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& v = vip(app);
    v.detailsTag = level;
    if (auto list = std::dynamic_pointer_cast<host::TableView>(v.detailsList.lock())) {
        list->reloadData();
    }
    if (auto popup = v.details.lock()) {
        if (auto text = app::layoutMember<host::LabelTTF>(app, *popup, kDetailsText)) {
            const data::Record* row = vipRow(app, level);
            text->setString(detailsText(row ? row->textOr("desc", "") : ""));
        }
    }
    scrollTo(v.detailsList, level, kDetailsCellSize.width, true);
}

// Opens at most one pop-up, and only over the VIP scene: while the weak details pointer still
// locks, a further call returns at once.
void showVipDetails(App& app)
{
    auto& v = vip(app);
    host::Scene* scene = runningVip(app);
    if (v.details.lock() || scene == nullptr) {
        return;
    }
    auto built = ui::readLayout(app, std::string(kVipDetailsLayout));
    if (!built) {
        return;
    }
    auto popup = built->root;
    if (auto* layer = dynamic_cast<host::Layer*>(popup.get())) {
        // The callback claims every touch, which keeps taps beside the pop-up's buttons from
        // reaching the screen beneath.
        layer->enableTouch(kDetailsPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
    host::forEachDescendant(*popup, [](host::Node& n) {
        if (auto* menu = dynamic_cast<host::Menu*>(&n)) {
            menu->setTouchPriority(kDetailsMenuPriority);
        }
    });
    scene->addChild(popup, 50);
    v.details = popup;
    const long long own = vipLevel(app);
    // Each opening starts at the player's own level, whatever was picked last time. It is set
    // ahead of the reload below so that the marker lands on the right cell.
    v.detailsTag = own;
    if (auto holder = app::layoutMember<host::Node>(app, *popup, kDetailsListHolder)) {
        auto list = levelList(app, kDetailsListSize, kDetailsCellSize, true);
        holder->addChild(list);
        v.detailsList = list;
        list->reloadData();
    }
    if (auto text = app::layoutMember<host::LabelTTF>(app, *popup, kDetailsText)) {
        const data::Record* row = vipRow(app, own);
        text->setString(detailsText(row ? row->textOr("desc", "") : ""));
        text->setColor(kTextColour);
    }
    if (own > 0) {
        scrollTo(v.detailsList, own, kDetailsCellSize.width, false);
    }
}

// Does no harm when nothing is open. Touch is switched off before the removal, and both weak
// pointers are cleared so that showVipDetails can open a fresh pop-up.
void closeVipDetails(App& app)
{
    auto& v = vip(app);
    if (auto popup = v.details.lock()) {
        if (auto* layer = dynamic_cast<host::Layer*>(popup.get())) {
            layer->disableTouch();
        }
        popup->removeFromParent(true);
    }
    v.details.reset();
    v.detailsList.reset();
}

void buyVipPack(App& app)
{
    const long long level = vip(app).IndexTag;
    const auto pack = packGoods(allGoods(app), level);
    const auto& p = ui::store(app).playerInfo;
    // Without player info the purse holds zero gold and level 0, so the check still has defined
    // input.
    const Balance purse{.gold = p ? p->gold : 0, .vipLevel = p ? p->vipLevel : 0};
    const BuyCheck check = checkPackBuy(level, pack ? std::optional<long long>(pack->moneyValue) : std::nullopt, purse);
    if (check == BuyCheck::VipTooLow) {
        ui::tip(app, ui::texts(app).textOrEmpty("gui31", 16));
        return;
    }
    if (check == BuyCheck::NoGold) {
        ui::tip(app, ui::texts(app).textOrEmpty("gui32", 57));
        return;
    }
    // The request needs the id of the market row, not the item code of the goods. Without a row
    // there is nothing to order, so the call ends silently.
    const data::MarketRow* row = packMarketRow(app.state<ui::MarketLists>().VipMarkTable, level);
    if (row == nullptr) {
        return;
    }
    app::send(app, BuyVipPack{row->id});
}

// Sets up a newly loaded scene, with the order mattering: arguments, picture sheets, topNode, then
// the panels and the level list.
void gui_Vip_Init(App& app, host::Scene& scene)
{
    auto args = app::takeScreenArguments(app, kVipScene).value_or(VipSceneArguments{});
    auto& v = vip(app);
    v.mode = static_cast<int>(args.mode);
    home::noteVipMode(app, v.mode);
    for (const char* sheet : kSheets) {
        ui::addPlist(app, sheet);
    }
    auto layer = app::rootLayerOf(scene);
    // Has to come before fillStatus and fillVipPanels, since member resolves names through it;
    // otherwise every lookup would give null and the panels would stay unfilled.
    v.topNode = layer;
    v.details.reset();
    if (layer) {
        ui::addTopAndDownCCB(app, *layer);
        ui::RunButtonActCallBack(*layer);
    }
    fillStatus(app);
    const long long own = vipLevel(app);
    // Set before the list is built, so the first reload already marks the player's own level.
    v.IndexTag = own;
    fillVipPanels(app, own);
    if (auto holder = member(app, kVipListHolder)) {
        auto list = levelList(app, kLevelListSize, kLevelCellSize, false);
        holder->addChild(list);
        v.VipList = list;
        list->reloadData();
    }
    App* a = &app;
    // Scrolls to the player's level once the scene is entered, so the movement can be seen: level
    // 4 ends at an offset of -312. Level 0 needs no scroll because its offset would be 0.
    scene.setOnEnterCallback([a](host::Node&) {
        const long long level = vipLevel(*a);
        if (level > 0) {
            scrollTo(vip(*a).VipList, level, kLevelCellSize.width, true);
        }
    });
}

// Must run before the other functions here are used, as it creates the table that vip returns. The
// handlers keep the App's address, so the App has to outlive them.
void guiVipModule(App& app)
{
    // The pack cells' frames come from the equipment data; the equipment screen's slot letters are
    // its own one table (gear_entries.h), which this screen leaves unread.
    app.modules().need({"win02a", "gui31", "gui_equipment"});
    app.makeState<GuiVipTable>();
    App* a = &app;
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kVipSlot);
    fuc.on<BuyVipPack>([a](const MarketBuyReply& r) { onPackBought(*a, r); });
    ui::setHandler(app, "TTmenu_Show_Vip_details", [a](host::Node&) { showVipDetails(*a); });
    ui::setHandler(app, "TT_close_Scene", [a](host::Node&) { closeVipDetails(*a); });
    ui::setHandler(app, "TTmenu_Buy_VipPack", [a](host::Node&) { buyVipPack(*a); });
}

} // namespace shop
