/*
 * Fills the frame, icon, name and count of a reward cell from one reward record. The record
 * becomes a RewardEntry, and Filler picks the data table and look by the entry's kind, writing
 * through setters that skip nodes the layout lacks. The two showItemPackData functions share
 * fillCell, which adds colours and the count, while fillRewardNodes runs Filler alone on nodes
 * chosen by the caller. Filling has to come before the count, because it settles whether the
 * reward is a card and so how high the count sits.
 */
#include "ui/reward_cells.h"

#include "app/application.h"
#include "data/card_images.h"
#include "data/item_icons.h"
#include "host/engine/label.h"
#include "host/engine/sprite.h"
#include "ui/card_badges.h"
#include "ui/equipment_images.h"
#include "ui/icon_tips.h"
#include "ui/reward_look.h"
#include "ui/ui_services.h"

namespace ui {

namespace {

constexpr host::Color3B kWhite{255, 255, 255};
// Currencies have no data row to read a grade from, so they share this fixed one for their border.
constexpr double kCurrencyFrame = 6;

using Cell = RewardCellNodes;

// Made for one cell and one fill: isCard is set but not cleared again. It holds plain pointers to
// the cell's nodes, so it must not outlive them.
class Filler {
public:
    Filler(app::App& app, const Cell& cell, bool taps) : app_(app), cell_(cell), taps_(taps) {}

    // Card, equipment, fragment, gem and item codes are row keys, and a code without a row leaves
    // the cell as the layout has it. The currency cases ignore the code, so an entry without one
    // still draws.
    void fill(long long kind, long long code)
    {
        const auto& repo = repository(app_);
        const double key = static_cast<double>(code);
        switch (kind) {
        case kRewardCard:
            if (const auto* card = repo.find("Card", key)) {
                cardLook(*card, code);
            }
            break;
        case kRewardGold:
            currency(texts(app_).textOrEmpty("gui31", 2), goldIcon(engine(app_)));
            break;
        case kRewardMoney:
            currency(texts(app_).textOrEmpty("gui31", 1), itemIcon("icon_797"));
            break;
        case kReward12:
            // Same icon as kRewardMoney; the name alone tells the two apart.
            currency(texts(app_).textOrEmpty("gui31", 27), itemIcon("icon_797"));
            break;
        case kRewardFriendship:
            // setIcon skips a null texture, so the layout's own icon picture stays.
            currency(texts(app_).textOrEmpty("gui31", 7), nullptr);
            break;
        case kRewardEquipment:
            if (const auto* row = repo.find("Equipment", key)) {
                graded(*row, "tone");
                tap(code, equipDetailHandler(app_));
            }
            break;
        case kRewardFragment:
            if (const auto* piece = repo.find("CardPiece", key)) {
                fragment(*piece);
            }
            break;
        case kRewardGem:
            if (const auto* row = repo.find("stone", key)) {
                graded(*row, "tone");
                tap(code, stoneDetailHandler(app_));
            }
            break;
        // Kinds without a case of their own end up here, among them kReward9, kReward11 and the 0
        // that stands for a missing type. Their code is looked up as an Item.
        default:
            if (const auto* row = repo.find("Item", key)) {
                graded(*row, "quality");
                tap(code, itemDetailHandler(app_));
            }
            break;
        }
    }

    // Read after fill. It stays false for a card reward whose code has no Card row.
    bool isCard = false;

private:
    host::TexturePtr itemIcon(const std::string& name)
    {
        return data::getItemSpriteFrame(engine(app_).textures, name, viewTrace(app_));
    }
    void tap(long long id, TipHandler handler)
    {
        // The single switch for the targets on the icon; cardLook tests taps_ itself because its
        // target goes on another node.
        if (taps_) {
            addItemMenu(app_, cell_.icon, id, kCellTapFactor, std::move(handler));
        }
    }
    void currency(const std::string& name, const host::TexturePtr& icon)
    {
        cell_.setName(name);
        cell_.setIcon(icon);
        cell_.setFrame(ui::getEquipBorder(engine(app_).textures, kCurrencyFrame));
    }
    // gradeColumn names the column that picks the border: "tone" for equipment and gems, "quality"
    // for items. A row without a number there counts as grade 0.
    void graded(const data::Record& row, const char* gradeColumn)
    {
        cell_.setName(rowText(row, "name"));
        cell_.setIcon(itemIcon(rowText(row, "icon")));
        cell_.setFrame(ui::getEquipBorder(engine(app_).textures, rowNumber(row, gradeColumn)));
    }
    void badge(const data::Record& card)
    {
        // The badge function takes the frame by reference, so a cell without a frame has to stop
        // here.
        if (cell_.frame == nullptr) {
            return;
        }
        if (auto element = data::attackNatureOf(card)) {
            ui::setHeadAttackNatureByBar(engine(app_).textures, *cell_.frame, *element, false, viewTrace(app_));
        }
    }
    // Unlike the other kinds, a card leaves the layout's icon node unused: its head is made inside
    // the frame, with the badge and stars applied to that frame. A cell without a frame therefore
    // shows just the name.
    void cardLook(const data::Record& card, long long code)
    {
        auto& eng = engine(app_);
        const auto trace = viewTrace(app_);
        isCard = true;
        cell_.setName(rowText(card, "name"));
        if (cell_.icon != nullptr) {
            cell_.icon->setVisible(false);
        }
        cell_.setFrame(data::getBarSpriteFrame(eng.textures, rowNumber(card, "star"), trace));
        if (cell_.frame != nullptr) {
            auto head =
                makeIcon(*cell_.frame, data::getCardSpriteFrame(eng.textures, rowText(card, "icon"), "icon", trace));
            badge(card);
            ui::setHeadStarAndNumByBar(eng, *cell_.frame, rowNumber(card, "star"), rowNumber(card, "maxStar"));
            // The layout's icon is hidden, so the target goes on the head in the frame.
            if (taps_ && head) {
                addItemMenu(app_, head.get(), code, kCellTapFactor);
            }
        }
    }
    // Mixes two rows: the name and icon come from the piece, the border and element badge from the
    // card it belongs to. If that card is missing the layout's border stays, but the fragment flag
    // is still applied.
    void fragment(const data::Record& piece)
    {
        auto& eng = engine(app_);
        const auto trace = viewTrace(app_);
        cell_.setName(rowText(piece, "name"));
        cell_.setIcon(itemIcon(rowText(piece, "icon")));
        const auto cardCode = static_cast<long long>(rowNumber(piece, "cardCode"));
        const auto* card = repository(app_).find("Card", static_cast<double>(cardCode));
        if (card != nullptr) {
            cell_.setFrame(data::getBarSpriteFrame(eng.textures, rowNumber(*card, "star"), trace));
            badge(*card);
        }
        if (cell_.frame != nullptr) {
            ui::setItemTypeFlagByBar(eng.textures, *cell_.frame, kRewardFragment, 0);
        }
        // The target carries the code of the card, not that of the piece.
        tap(cardCode, {});
    }

    app::App& app_;
    Cell cell_;
    bool taps_;
};

void fillCell(app::App& app, host::Node& node, const std::optional<nlohmann::json>& reward, bool showCount,
              std::optional<host::Color3B> nameColour, std::optional<host::Color3B> countColour, const char* typeKey,
              bool taps)
{
    const Cell cell = Cell::of(node);
    // Colours are set before the reward is tested, so a cell without a reward gets them too.
    if (cell.name != nullptr) {
        cell.name->setColor(nameColour.value_or(kWhite));
    }
    if (cell.count != nullptr) {
        cell.count->setColor(countColour.value_or(kWhite));
    }
    // Leaves the texts, pictures and count label as the layout made them.
    if (!reward) {
        return;
    }
    const RewardEntry entry = rewardEntryOf(*reward, typeKey);
    Filler filler(app, cell, taps);
    filler.fill(entry.itemType, entry.itemCode.value_or(0));
    if (cell.count != nullptr) {
        // A count of 0 makes drawRewardCount hide the label and draw nothing, which is how
        // showCount false works. With it true, 250000 is drawn as ":25;", 5 points higher on a
        // card.
        drawRewardCount(engine(app), *cell.count, showCount ? entry.num : 0, kCellCountScale,
                        filler.isCard ? kCardCountRaise : 0);
    }
}

} // namespace

// Leaves the count node alone; the result lets the caller pick the raise for a count it draws
// itself.
bool fillRewardNodes(app::App& app, const RewardCellNodes& cell, const nlohmann::json& reward)
{
    const RewardEntry entry = rewardEntryOf(reward);
    Filler filler(app, cell, true);
    filler.fill(entry.itemType, entry.itemCode.value_or(0));
    return filler.isCard;
}

void showItemPackData_itemType(app::App& app, host::Node& cell, const std::optional<nlohmann::json>& reward,
                               bool showCount, std::optional<host::Color3B> nameColour,
                               std::optional<host::Color3B> countColour)
{
    // Our labels draw no shadow, so turning the two labels' shadows off needs nothing here.
    fillCell(app, cell, reward, showCount, nameColour, countColour, "itemType", true);
}

void showItemPackData_type(app::App& app, host::Node& cell, const std::optional<nlohmann::json>& reward, bool showCount,
                           std::optional<host::Color3B> nameColour, std::optional<host::Color3B> countColour)
{
    fillCell(app, cell, reward, showCount, nameColour, countColour, "type", false);
}

} // namespace ui
