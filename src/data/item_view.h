#pragma once
// Item and gem views: held item stacks and held gems joined with their `Item` or `stone` row, and
// the lists of the bag's item tab (item stacks, then gem groups).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/player_store_records.h"
#include "data/repository.h"
#include "data/view_trace.h"
#include "host/engine/sprite_frame.h"
#include "host/engine/texture.h"

namespace data {

struct ItemView {
    // From the held record.
    long long UID = 0;
    long long Id = 0;
    long long Num = 0;
    std::optional<long long> position;
    // Older fields, copied when a server sends them.
    std::optional<double> Attri;
    std::optional<double> islocked;
    std::optional<double> StrengthLv;
    std::optional<double> StrengthExp;
    std::optional<double> StrengthId0;
    std::optional<double> StrengthId1;
    std::optional<double> StrengthId2;
    std::optional<double> StrengthId3;
    std::optional<double> PromoteLv;
    // From the data row.
    std::string Name;
    std::string Icon;
    double Type = 0;
    double subType = 0;
    double quality = 0;
    std::string desc;
    std::string Ico;
    double Index = 0;
    double Color = 0;
    double Buff = 0;
    double XP = 0;
    double Shop = 0;
    double Skill = 0;
    double MinLv = 0;
    double MinLvNum = 0;
    double MaxLv = 0;
    double MaxLvNum = 0;
    double NextLv = 0;
    // Fixed.
    double CurrMaxExp = 0;
    double CurrMaxLv = 0;
    bool IsInEquip = false;
    bool IsSelected = false;
};
// One group of held gems of one code: the item fields, Type 13, quality the gem's tone.
using StoneView = ItemView;

inline constexpr double kStoneItemType = 13;

// Nothing when there is no entry or no Item row (debug line "- -! no DataId:" and the code).
std::optional<ItemView> getCommonItemDataWithUId(const Repository& repository, long long uid,
                                                 const std::map<long long, HeldItem>& source, const ViewTrace& trace);
// The same for a gem, from its `stone` row; Num is the gem's count (1 when it has none).
std::optional<StoneView> getCommonStoneDataWithUId(const Repository& repository, long long uid,
                                                   const std::map<long long, HeldStone>& source,
                                                   const ViewTrace& trace);
// The views of every held stack with a count above 0, in the store's order.
std::vector<ItemView> getAllItemsDataWithExceptedUids(const Repository& repository,
                                                      const std::map<long long, HeldItem>& items,
                                                      const ViewTrace& trace);

// A group of unset gems of one code: the first gem met stands for it.
struct StoneGroup {
    HeldStone first;
    long long count = 0;
};
// The bag screen's gem fields.
struct PacketStoneState {
    std::vector<StoneGroup> StoneTable;
    std::map<long long, long long> StoneNum; // reset and never filled
};
// Groups the unset gems by code and appends a view of each group, in the order the groups were
// opened, to `packetInList`; gives that list. The held gems do not change.
std::vector<ItemView>& getAllStonesDataWithExceptedUids(const Repository& repository,
                                                        const std::map<long long, HeldStone>& stones,
                                                        PacketStoneState& state, std::vector<ItemView>& packetInList,
                                                        const ViewTrace& trace);

// Kept, though nothing calls them.
// A 400 × 400 frame of the element picture (kind 401 attack, 402 guard, 403 magic, other base);
// null for element 0 or outside 1 to 5; "thunder.png" when the picture is missing.
host::SpriteFramePtr getAttriSpriteFrame(host::TextureCache& textures, long long attri, long long kind);
// A 400 × 400 frame of "frameA" to "frameE" for colours 2 to 6 ("frameA.png" otherwise and when missing).
host::SpriteFramePtr getColorSpriteFrame(host::TextureCache& textures, long long color);
// "灰", "白", "绿", "蓝", "紫", "橙" for 1 to 6.
std::optional<std::string> getColorString(long long color);
// Removes in place the locked entries (when `locked`), those below promotion 5 (when `promoted`),
// those of another Color (unless `color` is -1) and those without a first strengthening (when
// `strengthened`).
void removeItemFromTable(std::vector<ItemView>& list, bool locked, bool promoted, double color, bool strengthened);
void setItemsTableSelectWithUids(std::vector<ItemView>& list, const std::vector<long long>& uids);

} // namespace data
