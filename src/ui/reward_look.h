#pragma once
// The pieces every reward cell is made of: the reward entry, the count drawn with the digit atlas,
// the icon centred in its frame, and the looks of the kinds that come from a data row.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "data/record.h"
#include "data/repository.h"
#include "data/view_trace.h"
#include "host/engine/engine_services.h"
#include "host/engine/label.h"
#include "host/engine/sprite.h"
#include "ui/icons.h"

namespace ui {

// Reward kinds by `itemType`.
enum RewardKind : long long {
    kRewardMoney = 1,
    kRewardGold = 2,
    kRewardFriendship = 3,
    kRewardCard = 6,
    kRewardEquipment = 7,
    kReward9 = 9,
    kRewardFragment = 10,
    kReward11 = 11,
    kReward12 = 12,
    kRewardGem = 13,
};

// `rewardEntry`: an `itemCode` must be present; for the currencies any value will do.
struct RewardEntry {
    long long itemType = 0;
    std::optional<long long> itemCode;
    double num = 0;
    // A reply's reward list reads its entries as rewardEntryOf does: none is refused.
    static data::Result<RewardEntry> fromJsonValue(const nlohmann::json& v, const std::string& path);
};
// From a record with `itemType` (or `type`, when `typeKey` says so), `itemCode` and `num`, numbers
// or numeric text; a missing or unreadable `itemCode` stays absent, a missing count is 0.
RewardEntry rewardEntryOf(const nlohmann::json& record, const char* typeKey = "itemType");
RewardEntry rewardEntryOf(const data::Record& row);
inline data::Result<RewardEntry> RewardEntry::fromJsonValue(const nlohmann::json& v, const std::string& /*path*/)
{
    return rewardEntryOf(v);
}

// ":" and the count, or from `tenThousandsFrom` (100000 unless told) ":" the count / 10000 rounded
// up and ";"; nothing for a count of 0 or less.
inline constexpr double kTenThousandsFrom = 100000;
std::optional<std::string> rewardCountText(double num, double tenThousandsFrom = kTenThousandsFrom);

inline constexpr double kCardCountRaise = 5;
// Hides the count label and, when there is a count, draws it with the digit atlas at `scale`,
// anchored at its right middle on the label's place (`raise` higher) in the label's parent.
std::shared_ptr<host::LabelAtlas> drawRewardCount(host::EngineServices& engine, host::Node& countLabel, double num,
                                                  double scale, double raise,
                                                  double tenThousandsFrom = kTenThousandsFrom);

// The four nodes of a reward cell under `holder`: 1 the frame, 2 the icon, 3 the name, 4 the count
// (each null when the layout lacks it), and the setters that leave a missing node or texture be.
struct RewardCellNodes {
    host::Sprite* frame = nullptr;
    host::Sprite* icon = nullptr;
    host::LabelTTF* name = nullptr;
    host::Node* count = nullptr;

    static RewardCellNodes of(host::Node& holder);
    void setName(const std::string& text) const;
    void setFrame(const host::TexturePtr& texture) const;
    void setIcon(const host::TexturePtr& texture) const;
};

// The picture of a sprite frame from the cache, when it is there: the sprite shows it and true.
bool showCachedFrame(host::EngineServices& engine, host::Sprite& sprite, const std::string& name);

// The texture of "pbl_711.png" of the common loose-image folder (the gold icon).
host::TexturePtr goldIcon(host::EngineServices& engine);

// A data row's text or number column, or the fallback.
std::string rowText(const data::Record& row, const char* column);
double rowNumber(const data::Record& row, const char* column, double fallback = 0);

} // namespace ui
