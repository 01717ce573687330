/*
 * Draws one secret market entry either into a list slot or into the goods pop-up. Both paths look
 * up two records: the shop row, which gives price and currency, and the data row of the goods
 * themselves, which gives name, icon and rarity and comes from a table chosen by the goods' kind.
 * Slots and the pop-up are redrawn in place, so each path first clears what an earlier entry may
 * have left and then fills in the new one. Nodes that a layout lacks are skipped, and the screen
 * argument selects the differences between the two shops.
 */
#include "screens/shop/secret_goods_view.h"

#include <string>

#include "app/application.h"
#include "app/layout_binding.h"
#include "data/card_images.h"
#include "data/equipment_view.h"
#include "data/item_icons.h"
#include "data/repository.h"
#include "data/translate.h"
#include "data/value.h"
#include "data/win01b_data.h"
#include "data/win01b_data_utils.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "ui/home_hub_entries.h"
#include "ui/card_badges.h"
#include "ui/equipment_images.h"
#include "ui/formats.h"
#include "ui/icon_tips.h"
#include "ui/reward_look.h"
#include "ui/ui_services.h"

namespace shop {

namespace {

using app::App;

constexpr host::Color3B kSoldTint{95, 95, 95};
constexpr host::Color3B kPlainTint{255, 255, 255};
constexpr int kCountGlyphWidth = 23;
constexpr int kCountGlyphHeight = 28;
// The 23 by 28 glyphs come out at about 9 by 11 at this scale.
constexpr double kCountScale = 0.4;
constexpr double kStarScale = 0.25;
constexpr double kStarStep = 8;
constexpr double kStarRowDrop = 24; // below the name label

// Compared with an entry's goodsType to choose its table and its drawing. kItem and kPiece are
// also handed to the type flag helpers as the kind, so the numbers matter beyond this code.
enum GoodsType : long long { kItem = 4, kPackItem = 5, kCard = 6, kEquipment = 7, kPiece = 10, kGem = 13 };

// Gives null both for a missing child and for one of another type. The pointer does not own the
// child, so it holds only while the parent keeps it.
template <class T>
T* childAs(host::Node& parent, int tag)
{
    return dynamic_cast<T*>(parent.getChildByTag(tag).get());
}

// Goods and pack items share the Item table. An unknown kind or a code without a record gives
// null, which callers show as an empty name and no new picture.
const data::Record* dataRowOf(App& app, const SecretGoods& goods)
{
    const auto& repo = ui::repository(app);
    const auto code = static_cast<double>(goods.goodsCode);
    switch (goods.goodsType) {
    case kItem:
    case kPackItem:
        return repo.find("Item", code);
    case kCard:
        return repo.find("Card", code);
    case kEquipment:
        return repo.find("Equipment", code);
    case kPiece:
        return repo.find("CardPiece", code);
    case kGem:
        return repo.find("stone", code);
    default:
        return nullptr;
    }
}

// The row of `Secret_goods`: its price and currency are what the lists show.
const data::Record* goodsRowOf(App& app, const SecretGoods& goods)
{
    return ui::repository(app).find("Secret_goods", static_cast<double>(goods.id));
}

// Visibility is set on each draw, since the same sprite may have been hidden for an earlier entry
// whose currency has no picture on this screen. When the name is empty the old texture stays on
// the hidden sprite.
void showCurrency(App& app, host::Sprite* picture, long long costType, SecretScreen screen)
{
    if (picture == nullptr) {
        return;
    }
    const auto name = currencyPicture(costType, screen);
    picture->setVisible(!name.empty());
    if (!name.empty()) {
        picture->setTexture(ui::engine(app).textures.addImage(std::string(data::COMMON_NOTPLIST_SOURCE_PATH) +
                                                              std::string(name) + ".png"));
    }
}

// The shown price: the row's `costNum`, 10000 for a row without one (the table is left as it is).
std::string priceText(const data::Record* row)
{
    // The fallback covers both a missing row and a row without costNum.
    return ui::numberToShort(row != nullptr ? row->numberOr("costNum", kShownPriceWithoutCost)
                                            : static_cast<double>(kShownPriceWithoutCost));
}

// Shows the count as a bitmap number in place of the layout's own count node, which is hidden but
// still marks the position. The number is created once under the given tag and reused by later
// draws, so the caller must pass the same tag for the same place. A count of 0 or less hides it.
void drawCount(App& app, host::Node& parent, host::Node* plain, int tag, long long count)
{
    if (plain != nullptr) {
        plain->setVisible(false);
    }
    auto old = parent.getChildByTag(tag);
    const auto text = goodsCountText(count);
    if (!text) {
        if (old) {
            old->setVisible(false);
        }
        return;
    }
    auto* atlas = dynamic_cast<host::LabelAtlas*>(old.get());
    if (atlas == nullptr) {
        auto made = host::LabelAtlas::create(ui::engine(app).textures, *text,
                                             std::string(data::NUM_SOURCE_PATH) + "font_564.png", kCountGlyphWidth,
                                             kCountGlyphHeight, '0');
        // Anchored at its right edge, so longer counts grow to the left of the plain node's
        // position.
        made->setAnchorPoint({1, 0.5});
        made->setScale(kCountScale);
        if (plain != nullptr) {
            made->setPosition(plain->getPosition());
        }
        parent.addChild(made, 5, tag);
        // The raw pointer stays good after the local one is gone, because the parent now holds the
        // label.
        atlas = made.get();
    }
    // Needed for the reused label, which still carries the previous entry's count.
    atlas->setString(*text);
    atlas->setVisible(true);
}

// Draws maxStar marks centred under the frame, the first ones lit up to the card's star. With star
// 3 and maxStar 5 the row starts 16 left of the frame's centre, (5 - 1) * 8 / 2, and ends 16 right
// of it, with three marks of the first picture and two of the second.
void cardStarRow(App& app, host::Node& slot, host::Node& frame, int k, const data::Record& card)
{
    auto& textures = ui::engine(app).textures;
    auto row = host::Node::create();
    const int star = static_cast<int>(card.numberOr("star", 1));
    // A card without maxStar gets as many marks as it has stars, so none is drawn unlit.
    const int maxStar = static_cast<int>(card.numberOr("maxStar", star));
    const double left = frame.getPositionX() - (maxStar - 1) * kStarStep / 2;
    // On the line of the slot's own star marks, below the name.
    const auto mark1 = slot.getChildByTag(kSlotFirstStar);
    const double y =
        mark1 ? mark1->getPositionY() : frame.getPositionY() - frame.getContentSize().height / 2 - kStarRowDrop;
    for (int i = 1; i <= maxStar; ++i) {
        auto mark = host::Sprite::create(textures, std::string(data::COMMON_NOTPLIST_SOURCE_PATH) +
                                                       (i <= star ? "pnl_389.png" : "pnl_388.png"));
        mark->setScale(kStarScale);
        mark->setPosition(left + (i - 1) * kStarStep, y);
        row->addChild(mark);
    }
    // The tag carries the slot number so that drawGoodsSlot can find and remove this row at its
    // next draw.
    slot.addChild(row, 6, kSlotStarRow + k);
}

} // namespace

// Money and gold have a picture in both shops, soul only in the secret shop and honour only in the
// honour shop. showCurrency hides its sprite on an empty name.
std::string_view currencyPicture(long long costType, SecretScreen screen)
{
    switch (costType) {
    case kCostMoney:
        return "icon_549";
    case kCostGold:
        return "icon_825";
    case kCostSoul:
        return screen == SecretScreen::SecretShop ? "icon_1377" : "";
    case kCostHonour:
        return screen == SecretScreen::HonourShop ? "icon_1398" : "";
    default:
        return "";
    }
}

namespace {

// The goods' picture on its slot by its kind (the stars of equipment and pieces, a card's star
// row in the secret shop); whether the goods are rare enough to glow.
bool drawSlotPicture(App& app, host::Node& slot, host::Sprite& icon, host::Sprite& frame, int k,
                     const SecretGoods& goods, SecretScreen screen, const data::Record& d)
{
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    // Stays false for a kind that the switch does not know.
    bool glow = false;
    const std::string iconName = d.textOr("icon", "");
    switch (goods.goodsType) {
    case kItem:
    case kPackItem:
        icon.setTexture(data::getItemSpriteFrame(textures, iconName, trace));
        frame.setTexture(ui::getEquipBorder(textures, d.numberOr("quality", 1)));
        // Pack items share the picture and border but get no type flag. The flag also needs the
        // slot to be attached to a parent already.
        if (goods.goodsType == kItem && slot.getParent() != nullptr) {
            ui::setCardpieceTypeFlagByBar(textures, frame, slot, kItem,
                                          static_cast<long long>(d.numberOr("subType", 0)));
        }
        // The limit is strict: quality 5 glows, quality 4 does not, and a record without a quality
        // counts as 1. The other kinds use the same limit on their star or tone.
        glow = d.numberOr("quality", 1) > 4;
        break;
    case kCard:
        icon.setTexture(data::getCardSpriteFrame(textures, iconName, "icon", trace));
        frame.setTexture(data::getBarSpriteFrame(textures, d.numberOr("star", 1), trace));
        // The honour shop's slots show cards without a star row.
        if (screen == SecretScreen::SecretShop) {
            cardStarRow(app, slot, frame, k, d);
        }
        glow = d.numberOr("star", 1) > 4;
        break;
    case kEquipment:
    case kGem: {
        icon.setTexture(data::getItemSpriteFrame(textures, iconName, trace));
        // Equipment and gems are both graded by tone, but only equipment turns it into stars.
        const double tone = d.numberOr("tone", 1);
        frame.setTexture(ui::getEquipBorder(textures, tone));
        if (goods.goodsType == kEquipment) {
            // Lights the first marks up to the tone and at most the slot's six: tone 3 shows tags
            // 11 to 13, tone 8 shows 11 to 16. It only switches marks on, so it relies on
            // drawGoodsSlot having hidden them.
            for (int i = 0; i < kSlotStars && i < static_cast<int>(tone); ++i) {
                if (auto* star = slot.getChildByTag(kSlotFirstStar + i).get()) {
                    star->setVisible(true);
                }
            }
        }
        glow = tone > 4;
        break;
    }
    case kPiece: {
        icon.setTexture(data::getCardSpriteFrame(textures, iconName, "icon", trace));
        const double star = d.numberOr("star", 1);
        frame.setTexture(data::getBarSpriteFrame(textures, star, trace));
        ui::setCardpieceTypeFlagByBar(textures, frame, slot, kPiece, static_cast<long long>(d.numberOr("subType", 0)));
        // Pieces reuse the slot's own marks in the same way, here counted by star.
        for (int i = 0; i < kSlotStars && i < static_cast<int>(star); ++i) {
            if (auto* mark = slot.getChildByTag(kSlotFirstStar + i).get()) {
                mark->setVisible(true);
            }
        }
        glow = star > 4;
        break;
    }
    default:
        break;
    }
    return glow;
}

} // namespace

// Redraws a slot for a new entry. The stars, type flags and star row of the last entry are cleared
// first, because the picture step only adds or shows such nodes. The slot number k goes into the
// tags of the star row and the count, so a slot must keep its number from one draw to the next.
void drawGoodsSlot(App& app, host::Node& slot, host::MenuItem* button, int k, const SecretGoods& goods,
                   SecretScreen screen)
{
    for (int i = 0; i < kSlotStars; ++i) {
        if (auto* star = slot.getChildByTag(kSlotFirstStar + i).get()) {
            star->setVisible(false);
        }
    }
    auto* icon = childAs<host::Sprite>(slot, kSlotIcon);
    auto* frame = childAs<host::Sprite>(slot, kSlotFrame);
    // Flags are looked for among the siblings of the icon and the frame, and the loop runs until
    // none is left under that tag. If both sprites share a parent, the second pass finds nothing.
    for (auto* n : {static_cast<host::Node*>(icon), static_cast<host::Node*>(frame)}) {
        if (n != nullptr && n->getParent() != nullptr) {
            while (auto flag = n->getParent()->getChildByTag(ui::kItemTypeFlagTag)) {
                flag->removeFromParent(true);
            }
        }
    }
    // Slot 3 keeps its star row under tag 1993.
    if (auto old = slot.getChildByTag(kSlotStarRow + k)) {
        old->removeFromParent(true);
    }
    const data::Record* row = goodsRowOf(app, goods);
    if (auto* price = childAs<host::LabelTTF>(slot, kSlotPrice)) {
        price->setString(priceText(row));
    }
    // The shop row's currency goes before the entry's own. The entry's costType is used only when
    // there is no row; a row lacking the column counts as 0.
    showCurrency(app, childAs<host::Sprite>(slot, kSlotCurrency),
                 row != nullptr ? static_cast<long long>(row->numberOr("costType", 0)) : goods.costType, screen);

    const data::Record* d = dataRowOf(app, goods);
    // The picture step takes references, so the data row and both sprites must exist before it is
    // called. If one is missing, the earlier textures stay and the slot does not glow.
    const bool glow = d != nullptr && icon != nullptr && frame != nullptr &&
                      drawSlotPicture(app, slot, *icon, *frame, k, goods, screen, *d);
    if (auto* name = childAs<host::LabelTTF>(slot, kSlotName)) {
        name->setString(d != nullptr ? d->textOr("name", "") : "");
    }
    auto* glowNode = slot.getChildByTag(kSlotGlow).get();
    if (auto* sold = slot.getChildByTag(kSlotSold).get()) {
        sold->setVisible(goods.buyFlag);
    }
    // Sold goods do not glow, however rare they are.
    if (glowNode != nullptr) {
        glowNode->setVisible(glow && !goods.buyFlag);
    }
    // The plain tint must be set as well, or a slot that last showed sold goods would stay dark.
    const host::Color3B tint = goods.buyFlag ? kSoldTint : kPlainTint;
    for (host::Node* n :
         {static_cast<host::Node*>(icon), static_cast<host::Node*>(frame), static_cast<host::Node*>(button)}) {
        if (n != nullptr) {
            n->setColor(tint);
        }
    }
    if (button != nullptr) {
        button->setEnabled(!goods.buyFlag);
    }
    // Slot numbers start at 1, so slot 1 uses tag 2001; the bare base tag is left to the pop-up.
    drawCount(app, slot, slot.getChildByTag(kSlotCount).get(), kSlotCountAtlas + k, goods.goodsNum);
}

namespace {

// The pop-up's members that its goods' kind fills.
struct GoodsPopupParts {
    // The icon and frame are looked up first, the other members after the header is drawn. A
    // member that the layout lacks stays null, so the optional ones are tested before use.
    std::shared_ptr<host::Sprite> icon;
    std::shared_ptr<host::Sprite> frame;
    std::shared_ptr<host::LabelTTF> desc;
    std::shared_ptr<host::Node> ability;
    std::shared_ptr<host::Node> stars;
};

// What the goods' picture opens when pressed (no code: nothing), and the card pieces held.
struct GoodsPicture {
    std::optional<long long> detailCode;
    // Left empty for cards and pieces, which set a detail code but no handler of their own.
    ui::TipHandler detail;
    long long held = 0;
};

// The goods' name, price, currency and count.
void drawPopupHeader(App& app, host::Node& popup, const SecretGoods& goods, SecretScreen screen,
                     const data::Record* row, const data::Record* d)
{
    if (auto name = app::layoutMember<host::LabelTTF>(app, popup, kPopName)) {
        name->setString(d != nullptr ? d->textOr("name", "") : "");
    }
    if (auto price = app::layoutMember<host::LabelTTF>(app, popup, kPopPrice)) {
        price->setString(priceText(row));
    }
    showCurrency(app, app::layoutMember<host::Sprite>(app, popup, kPopCurrency).get(),
                 row != nullptr ? static_cast<long long>(row->numberOr("costType", 0)) : goods.costType, screen);
    if (auto count = app::layoutMember<host::Node>(app, popup, kPopCount)) {
        // The honour shop writes the count into the layout's own label as plain text, such as x5,
        // even for 0. The secret shop goes through drawCount, which hides the count at 0 and
        // shortens large ones.
        if (screen == SecretScreen::HonourShop) {
            if (auto* label = dynamic_cast<host::LabelTTF*>(count.get())) {
                label->setString("x" + std::to_string(goods.goodsNum));
                label->setVisible(true);
            }
        } else if (count->getParent() != nullptr) {
            // The number is added beside the count node, not under it, since drawCount hides that
            // node and copies its position.
            drawCount(app, *count->getParent(), count.get(), kSlotCountAtlas, goods.goodsNum);
        }
    }
}

// The description, the equipment's abilities, the piece line and the stars, each shown for its
// kind of goods.
void showPopupLines(App& app, host::Node& popup, const GoodsPopupParts& parts, const SecretGoods& goods,
                    const data::Record* d)
{
    // Runs before the picture is drawn: a card's description is replaced there, and the
    // equipment's stars are set there.
    if (parts.desc) {
        parts.desc->setVisible(goods.goodsType != kEquipment);
        // The text is set even while the label is hidden for equipment, so no earlier entry's text
        // remains in it.
        parts.desc->setString(d != nullptr ? d->textOr("desc", "") : "");
    }
    if (parts.ability) {
        parts.ability->setVisible(goods.goodsType == kEquipment);
    }
    if (auto pieceLine = app::layoutMember<host::Node>(app, popup, kPopPieceLine)) {
        pieceLine->setVisible(goods.goodsType == kPiece);
    }
    if (parts.stars) {
        // Clears the stars for each kind of goods; drawPopupEquipment then shows those of an
        // equipment.
        ui::showEquipStars(ui::engine(app).textures, *parts.stars, 0);
    }
}

// An equipment's picture, stars and abilities.
void drawPopupEquipment(App& app, const data::Record& d, const GoodsPopupParts& parts)
{
    // Relies on drawGoodsPopup having found the icon and the frame, which are used here without a
    // test.
    auto& textures = ui::engine(app).textures;
    parts.icon->setTexture(data::getCardSpriteFrame(textures, d.textOr("icon", ""), "icon", ui::viewTrace(app)));
    const double tone = d.numberOr("tone", 1);
    parts.frame->setTexture(data::getBarSpriteFrame(textures, tone, ui::viewTrace(app)));
    if (parts.stars) {
        ui::showEquipStars(textures, *parts.stars, static_cast<int>(tone));
    }
    if (parts.ability) {
        // If no attribute lines come back, the ability labels keep their earlier text.
        if (auto lines = data::getAttributeAttack(ui::repository(app), ui::texts(app), &d, 1)) {
            ui::setEquipAttacks(*parts.ability, lines->labels, lines->values, 6, true);
        }
    }
}

// A card piece's picture and how many of the card's pieces the player holds; the held count.
long long drawPopupPiece(App& app, host::Node& popup, const SecretGoods& goods, const data::Record& d,
                         const GoodsPopupParts& parts)
{
    auto& textures = ui::engine(app).textures;
    parts.icon->setTexture(data::getCardSpriteFrame(textures, d.textOr("icon", ""), "icon", ui::viewTrace(app)));
    parts.frame->setTexture(data::getBarSpriteFrame(textures, d.numberOr("star", 1), ui::viewTrace(app)));
    ui::setItemTypeFlagByBar(textures, *parts.frame, kPiece, static_cast<long long>(d.numberOr("subType", 0)));
    // Stays 0 when the piece list has not been set or holds no entry with this code. The first
    // match decides.
    long long held = 0;
    const auto& pieces = home::heldSecretMarket(app).pieces;
    if (pieces) {
        for (const auto& p : *pieces) {
            if (p.pieceCode == goods.goodsCode) {
                held = p.num;
                break;
            }
        }
    }
    if (auto caption = app::layoutMember<host::LabelTTF>(app, popup, kPopPieceCaption)) {
        caption->setString(ui::texts(app).textOrEmpty("gui32", 59));
    }
    if (auto line = app::layoutMember<host::LabelTTF>(app, popup, kPopPieceHeld)) {
        // Reads as held over needed: 12 pieces held with a num of 30 gives 12/30. The held count
        // is not capped, so it can pass the second number.
        line->setString(std::to_string(held) + "/" + std::to_string(static_cast<long long>(d.numberOr("num", 0))));
    }
    return held;
}

// The goods' picture by its kind, and what pressing it opens.
GoodsPicture drawPopupPicture(App& app, host::Node& popup, const SecretGoods& goods, SecretScreen screen,
                              const data::Record& d, const GoodsPopupParts& parts)
{
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    const std::string iconName = d.textOr("icon", "");
    // In the honour shop each known kind gets a detail code; in the secret shop only cards and
    // pieces do.
    const bool honour = screen == SecretScreen::HonourShop;
    auto& icon = *parts.icon;
    auto& frame = *parts.frame;
    GoodsPicture picture;
    switch (goods.goodsType) {
    case kItem:
        icon.setTexture(data::getItemSpriteFrame(textures, iconName, trace));
        frame.setTexture(ui::getEquipBorder(textures, d.numberOr("quality", 1)));
        // The honour shop passes the fixed item kind, the secret shop the type from the item's own
        // record.
        ui::setItemTypeFlagByBar(textures, frame, honour ? kItem : static_cast<long long>(d.numberOr("type", 0)),
                                 static_cast<long long>(d.numberOr("subType", 0)));
        if (honour) {
            picture.detailCode = goods.goodsCode;
            picture.detail = ui::itemDetailHandler(app);
        }
        break;
    case kPackItem:
        icon.setTexture(data::getCardSpriteFrame(textures, iconName, "icon", trace));
        frame.setTexture(data::getBarSpriteFrame(textures, d.numberOr("quality", 1), trace));
        if (honour) {
            picture.detailCode = goods.goodsCode;
            picture.detail = ui::itemDetailHandler(app);
        }
        break;
    case kCard:
        icon.setTexture(data::getCardSpriteFrame(textures, iconName, "icon", trace));
        frame.setTexture(data::getBarSpriteFrame(textures, d.numberOr("star", 1), trace));
        if (parts.desc) {
            // Overrides the plain desc text that showPopupLines has just set.
            parts.desc->setString(data::getCardDesc(ui::repository(app), d));
        }
        if (!honour) {
            ui::setHeadStarAndNumByBar(ui::engine(app), frame, d.numberOr("star", 1), d.numberOr("maxStar", 0));
        }
        picture.detailCode = goods.goodsCode;
        break;
    case kEquipment:
        drawPopupEquipment(app, d, parts);
        if (honour) {
            picture.detailCode = goods.goodsCode;
            // Keeps the app's address, so the app must outlive the pop-up's button.
            picture.detail = [a = &app](int tag, host::MenuItem&) { ui::showEquipDetail(*a, tag); };
        }
        break;
    case kPiece:
        picture.held = drawPopupPiece(app, popup, goods, d, parts);
        // A piece points to the card it belongs to, not to its own code. The code counts as set
        // even when the record has no cardCode and gives 0.
        picture.detailCode = static_cast<long long>(d.numberOr("cardCode", 0));
        break;
    case kGem:
        icon.setTexture(data::getItemSpriteFrame(textures, iconName, trace));
        frame.setTexture(ui::getEquipBorder(textures, d.numberOr("tone", 1)));
        if (honour) {
            picture.detailCode = goods.goodsCode;
            picture.detail = ui::stoneDetailHandler(app);
        }
        break;
    default:
        break;
    }
    return picture;
}

} // namespace

// Fills the pop-up in a fixed order: clear old marks, header, lines by kind, then the picture,
// which builds on what the lines step reset. The held count is passed back from the piece branch
// and is 0 for other kinds.
long long drawGoodsPopup(App& app, host::Node& popup, const SecretGoods& goods, SecretScreen screen)
{
    GoodsPopupParts parts{app::layoutMember<host::Sprite>(app, popup, kPopIcon),
                          app::layoutMember<host::Sprite>(app, popup, kPopFrame)};
    if (parts.icon) {
        if (auto tips = parts.icon->getChildByTag(10086)) {
            tips->removeFromParent(true);
        }
    }
    // As in a slot, the flags sit beside the frame, so they are removed through its parent.
    if (parts.frame && parts.frame->getParent() != nullptr) {
        while (auto flag = parts.frame->getParent()->getChildByTag(ui::kItemTypeFlagTag)) {
            flag->removeFromParent(true);
        }
    }
    const data::Record* row = goodsRowOf(app, goods);
    const data::Record* d = dataRowOf(app, goods);
    drawPopupHeader(app, popup, goods, screen, row, d);
    parts.desc = app::layoutMember<host::LabelTTF>(app, popup, kPopDesc);
    parts.ability = app::layoutMember<host::Node>(app, popup, kPopAbility);
    parts.stars = app::layoutMember<host::Node>(app, popup, kPopStars);
    showPopupLines(app, popup, parts, goods, d);
    // The price, and an empty name if the goods have no record, are already drawn by now; only the
    // picture and the detail button are left out.
    if (d == nullptr || !parts.icon || !parts.frame) {
        return 0;
    }
    const auto picture = drawPopupPicture(app, popup, goods, screen, *d, parts);
    // Goods without a detail code get no button on their icon.
    if (picture.detailCode) {
        ui::addItemMenu(app, parts.icon.get(), *picture.detailCode, 2, picture.detail);
    }
    return picture.held;
}

} // namespace shop
