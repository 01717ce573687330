/*
 * Dresses one reward cell by the kind of its entry. Currencies take a fixed name text, picture and
 * frame, while the other kinds look up a row by item code and read name, picture and grade from
 * it. Cards and fragments also get an element badge next to the frame. The count is drawn last for
 * every kind, whether or not a row was found.
 */
#include "ui/award_cell.h"

#include "data/card_images.h"
#include "data/item_icons.h"
#include "ui/card_badges.h"
#include "ui/equipment_images.h"
#include "ui/ui_services.h"

namespace ui {

namespace {

constexpr double kBadgeShift = 7;
constexpr double kCurrencyFrame = 6;

using CellNodes = RewardCellNodes;

// The element badge of a card beside the frame, moved 7 right and 7 down.
void addShiftedBadge(app::App& app, const CellNodes& n, const data::Record* card)
{
    if (n.frame == nullptr || card == nullptr) {
        return;
    }
    const auto element = data::attackNatureOf(*card);
    if (!element) {
        return;
    }
    // The badge comes back placed on the frame's top left corner. Y grows upwards, so subtracting
    // the shift moves it down.
    if (auto badge = ui::setHeadAttackNatureByBar(engine(app).textures, *n.frame, *element, false, viewTrace(app))) {
        badge->setPosition(badge->getPositionX() + kBadgeShift, badge->getPositionY() - kBadgeShift);
    }
}

// `text` is the index of the name in the "popAward" texts. No table row is involved, so the frame
// grade is the fixed kCurrencyFrame.
void currencyLook(app::App& app, const CellNodes& n, std::size_t text, const host::TexturePtr& icon)
{
    n.setName(texts(app).textOrEmpty("popAward", text));
    n.setIcon(icon);
    n.setFrame(ui::getEquipBorder(engine(app).textures, kCurrencyFrame));
}

// Differs from currencyLook in that the picture is named by its sprite frame and put straight on
// the icon node, which therefore has to be checked here.
void cachedFrameLook(app::App& app, const CellNodes& n, std::size_t text, const std::string& frameName)
{
    n.setName(texts(app).textOrEmpty("popAward", text));
    if (n.icon != nullptr) {
        showCachedFrame(engine(app), *n.icon, frameName);
    }
    n.setFrame(ui::getEquipBorder(engine(app).textures, kCurrencyFrame));
}

// Kinds whose look comes from a row: equipment and gems by `tone`, items by `quality`.
void rowLook(app::App& app, const CellNodes& n, const data::Record& row, const char* gradeColumn)
{
    auto& textures = engine(app).textures;
    n.setName(rowText(row, "name"));
    n.setIcon(data::getItemSpriteFrame(textures, rowText(row, "icon"), viewTrace(app)));
    n.setFrame(ui::getEquipBorder(textures, rowNumber(row, gradeColumn)));
}

// The card picture is attached to the frame instead of the icon node, so the icon node is hidden;
// left visible, it would still show whatever the layout put there.
void cardLook(app::App& app, const CellNodes& n, const data::Record& card)
{
    auto& textures = engine(app).textures;
    const auto trace = viewTrace(app);
    n.setName(rowText(card, "name"));
    if (n.icon != nullptr) {
        n.icon->setVisible(false);
    }
    n.setFrame(data::getBarSpriteFrame(textures, rowNumber(card, "star"), trace));
    if (n.frame != nullptr) {
        makeIcon(*n.frame, data::getCardSpriteFrame(textures, rowText(card, "icon"), "icon", trace));
    }
    addShiftedBadge(app, n, &card);
}

// Name, picture and stars come from the fragment's own row, but the element belongs to the card it
// builds, found through `cardCode`. When that card has no row, the null pointer makes
// addShiftedBadge leave the badge out.
void fragmentLook(app::App& app, const CellNodes& n, const data::Record& piece)
{
    auto& textures = engine(app).textures;
    const auto trace = viewTrace(app);
    n.setName(rowText(piece, "name"));
    n.setIcon(data::getItemSpriteFrame(textures, rowText(piece, "icon"), trace));
    n.setFrame(data::getBarSpriteFrame(textures, rowNumber(piece, "star"), trace));
    addShiftedBadge(app, n, repository(app).find("Card", rowNumber(piece, "cardCode")));
}

} // namespace

void fillAwardCell(app::App& app, host::Node& holder, const RewardEntry& entry, const AwardCellStyle& style)
{
    const CellNodes n = CellNodes::of(holder);
    if (n.name != nullptr) {
        n.name->setScale(style.nameScale);
    }
    const auto& repo = repository(app);
    // An entry without an item code looks up code 0; the money, gold and friendship kinds never
    // use it.
    const double code = static_cast<double>(entry.itemCode.value_or(0));
    auto& textures = engine(app).textures;
    const auto trace = viewTrace(app);
    double raise = 0;
    switch (entry.itemType) {
    case kRewardMoney:
        currencyLook(app, n, 1, data::getItemSpriteFrame(textures, "icon_797", trace));
        break;
    case kRewardGold:
        currencyLook(app, n, 2, goldIcon(engine(app)));
        break;
    case kRewardFriendship:
        currencyLook(app, n, 3, data::getItemSpriteFrame(textures, "icon_friendship", trace));
        break;
    case kRewardCard:
        // Without a row the name, icon and frame stay as the cell had them. The raise is set
        // outside this test, so the count of a card sits at the same height either way.
        if (const auto* card = repo.find("Card", code)) {
            cardLook(app, n, *card);
        }
        raise = style.cardCountRaise;
        break;
    case kRewardEquipment:
        if (const auto* row = repo.find("Equipment", code)) {
            rowLook(app, n, *row, "tone");
        }
        break;
    case kReward9:
        cachedFrameLook(app, n, 4, "icon_3060.png");
        break;
    case kRewardFragment:
        if (const auto* piece = repo.find("CardPiece", code)) {
            fragmentLook(app, n, *piece);
        }
        break;
    case kReward11:
        cachedFrameLook(app, n, 5, "icon_1715.png");
        break;
    case kReward12:
        cachedFrameLook(app, n, 6, "icon_1404.png");
        break;
    case kRewardGem:
        if (const auto* row = repo.find("stone", code)) {
            rowLook(app, n, *row, "tone");
        }
        break;
    // Any kind not listed above is treated as an item, so a new kind with its own table needs its
    // own case.
    default:
        if (const auto* row = repo.find("Item", code)) {
            rowLook(app, n, *row, "quality");
        }
        break;
    }
    // `raise` is still 0 here for every kind but cards.
    if (n.count != nullptr) {
        drawRewardCount(engine(app), *n.count, entry.num, style.countScale, raise);
    }
}

} // namespace ui
