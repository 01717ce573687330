/*
 * Turns the draw records, the ticket count and the red-dot flag into badges on the bottom bar. One
 * pass over the records notes types 3, 6 and 7 and keeps the last type 4 and type 8 records; the
 * steps after it work on the badge. The free single draw comes first because it may take the badge
 * away, which after the ten-draw or ticket step would undo their result.
 */
#include "ui/shop_badge.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "host/engine/node_path.h"
#include "ui/shared_bars.h"

namespace ui {

namespace {

class Badge {
public:
    Badge(host::Node& bar, const ShopBadgeInputs& inputs) : bar_(bar), inputs_(inputs) {}

    bool present() const { return bar_.getChildByTag(kShopBadgeTag) != nullptr; }
    void remove() { bar_.removeChildByTag(kShopBadgeTag); }
    void add()
    {
        const host::Node* shop = bottomBarEntry(&bar_, kShopButtonEntry);
        auto badge = inputs_.makeBadge ? inputs_.makeBadge() : nullptr;
        if (shop == nullptr || !badge) {
            return;
        }
        badge->setPosition(shop->getPositionX() - 20, shop->getPositionY() + 10);
        bar_.addChild(badge, 0, kShopBadgeTag);
    }
    void replace()
    {
        // Removing first keeps one badge under the tag; the old one is gone even when add() finds
        // no shop button or gets no badge.
        remove();
        add();
    }
    void addUnlessPresent()
    {
        if (!present()) {
            add();
        }
    }

private:
    host::Node& bar_;
    const ShopBadgeInputs& inputs_;
};

// Whole seconds since a commit time in milliseconds.
double secondsSince(double commitTime, long long serverTime)
{
    // The commit time is cut to whole seconds first: 1999 ms at server time 10 gives 10 - 1 = 9.
    return static_cast<double>(serverTime) - std::floor(commitTime / 1000);
}

} // namespace

data::Result<std::vector<CardDrawRecord>> readCardDrawRecords(const nlohmann::json& list)
{
    // Null counts as an empty list, not an error; the scan then finds neither type 3 nor type 6
    // and asks for the badge.
    if (list.is_null()) {
        return std::vector<CardDrawRecord>{};
    }
    if (!list.is_array()) {
        return data::fail("cardDrawInfo: not a list");
    }
    return data::listFromJson<CardDrawRecord>(list, "cardDrawInfo");
}

ShopBadgeScan MakeshopTips(host::Node* bottomBar, const ShopBadgeInputs& inputs)
{
    ShopBadgeScan scan;
    bool hasType3 = false;
    bool hasType6 = false;
    std::optional<CardDrawRecord> last4;
    std::optional<CardDrawRecord> last8;
    for (const auto& record : inputs.records) {
        switch (record.type) {
        case 3:
            hasType3 = true;
            break;
        case 4:
            last4 = record;
            break;
        case 6:
            hasType6 = true;
            break;
        case 7:
            scan.firstTenDrawMade = true;
            break;
        case 8:
            last8 = record;
            break;
        default:
            break;
        }
    }
    // Checked after the scan, so firstTenDrawMade is reported without a bar too.
    if (bottomBar == nullptr) {
        return scan;
    }
    Badge badge(*bottomBar, inputs);
    // The free single draw.
    if (!hasType3) {
        badge.replace();
    } else if (last4) {
        // With a freeDrawCd of 300, 299 seconds remove the badge and 300 show it. A type 3 record
        // without a type 4 one skips both and leaves the badge alone.
        if (secondsSince(last4->commitTime, inputs.serverTime) < inputs.freeDrawCd) {
            badge.remove();
        } else {
            badge.replace();
        }
    }
    // The free ten-draw: this step only ever adds.
    if (!hasType6) {
        badge.addUnlessPresent();
    } else if (last8 && secondsSince(last8->commitTime, inputs.serverTime) >= inputs.tenDrawCd) {
        badge.addUnlessPresent();
    }
    // Three tickets rebuild the badge three times and leave one; zero keeps the earlier result.
    for (int i = 0; i < inputs.heldTickets; ++i) {
        badge.replace();
    }
    return scan;
}

void MakeEquipmentTips(host::Node* bottomBar, bool promptSet)
{
    if (bottomBar == nullptr) {
        return;
    }
    if (auto badge = bottomBar->getChildByTag(kEquipmentBadgeTag)) {
        badge->setVisible(promptSet);
    }
}

} // namespace ui
