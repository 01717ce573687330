#pragma once
// The bottom bar's "new" badges: the shop badge decided from the card-draw records and the held
// draw tickets, and the equipment badge from the red-dot prompt "8".

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/json_record.h"
#include "data/value.h"
#include "host/engine/node.h"

namespace ui {

inline constexpr int kShopBadgeTag = 888;
inline constexpr int kEquipmentBadgeTag = 999;
inline constexpr int kShopButtonEntry = 5;

// One record of the draw-info reply (`cardDrawInfo`).
struct CardDrawRecord {
    static constexpr std::string_view kJsonName = "cardDraw";
    long long type = 0;
    double commitTime = 0; // milliseconds

    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("type");
        v("type", s.type);
        v("commitTime", s.commitTime);
    }
};
// The records as the reply holds them (nothing: none); a record without a whole `type` or with a
// `commitTime` that is no number is an error naming it. A missing `commitTime` reads as 0.
data::Result<std::vector<CardDrawRecord>> readCardDrawRecords(const nlohmann::json& list);

struct ShopBadgeInputs {
    std::vector<CardDrawRecord> records;
    double freeDrawCd = 0;    // `cd` of row 4 of `Card_Draw`, seconds
    double tenDrawCd = 0;     // `cd` of row 8
    long long serverTime = 0; // seconds
    int heldTickets = 0;      // held items of code 19 or 20 with `num` above 0
    // Builds the badge layout "UI_Identifer_new" running "Default Timeline".
    std::function<host::NodePtr()> makeBadge;
};

// What the scan found besides the badge: a record of type 7 (the first ten-draw was made).
struct ShopBadgeScan {
    bool firstTenDrawMade = false;
};

// `MakeshopTips` on the bottom bar (nothing when it is absent): the badge goes under tag 888 at
// (x - 20, y + 10) of the shop button, bottom menu item 5 (child 0/1/5 of the bar).
ShopBadgeScan MakeshopTips(host::Node* bottomBar, const ShopBadgeInputs& inputs);

// `MakeEquipmentTips`: shows the equipment badge (child 999) when the prompt is set, hides it
// otherwise; nothing without the bar or the badge node.
void MakeEquipmentTips(host::Node* bottomBar, bool promptSet);

} // namespace ui
