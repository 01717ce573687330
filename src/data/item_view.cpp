/*
 * Joins held stacks and gems with their table rows through one shared builder, so both come out as
 * the same view type. The uid lookups and the two list builders reach it through thin wrappers
 * that pick the table. An entry whose row is missing yields no view, and the lists pass over it
 * and carry on. The picture functions fall back to a default texture, and the closing functions
 * filter or mark a finished list in place. No state is kept here between calls: lists and gem
 * state belong to the caller.
 */
#include "data/item_view.h"

#include <algorithm>
#include <array>

#include "data/item_icons.h"

namespace data {

namespace {

// An absent field stays empty instead of becoming 0, so the filter in removeItemFromTable can tell
// the two apart.
std::optional<double> olderField(const nlohmann::json& extra, const char* name)
{
    const auto it = extra.find(name);
    return it == extra.end() ? std::nullopt : numberOf(*it);
}

void copyHeldFields(ItemView& v, const nlohmann::json& extra)
{
    v.Attri = olderField(extra, "Attri");
    v.islocked = olderField(extra, "islocked");
    v.StrengthLv = olderField(extra, "StrengthLv");
    v.StrengthExp = olderField(extra, "StrengthExp");
    v.StrengthId0 = olderField(extra, "StrengthId0");
    v.StrengthId1 = olderField(extra, "StrengthId1");
    v.StrengthId2 = olderField(extra, "StrengthId2");
    v.StrengthId3 = olderField(extra, "StrengthId3");
    v.PromoteLv = olderField(extra, "PromoteLv");
}

// Unlike the held fields, a column the row lacks becomes empty text or 0 and can't be told from a
// stored one.
void copyRowFields(ItemView& v, const Record& row)
{
    v.Name = row.textOr("name", "");
    v.Icon = row.textOr("icon", "");
    v.Type = row.numberOr("type", 0);
    v.subType = row.numberOr("subType", 0);
    v.quality = row.numberOr("quality", 0);
    v.desc = row.textOr("desc", "");
    v.Ico = row.textOr("Ico", "");
    v.Index = row.numberOr("Index", 0);
    v.Color = row.numberOr("Color", 0);
    v.Buff = row.numberOr("Buff", 0);
    v.XP = row.numberOr("XP", 0);
    v.Shop = row.numberOr("Shop", 0);
    v.Skill = row.numberOr("Skill", 0);
    v.MinLv = row.numberOr("MinLv", 0);
    v.MinLvNum = row.numberOr("MinLvNum", 0);
    v.MaxLv = row.numberOr("MaxLv", 0);
    v.MaxLvNum = row.numberOr("MaxLvNum", 0);
    v.NextLv = row.numberOr("NextLv", 0);
}

// One view of a held stack or gem group: the held fields, then the row's.
std::optional<ItemView> viewOf(const Repository& repository, std::string_view table, long long code, long long uid,
                               long long num, std::optional<long long> position, const nlohmann::json& extra,
                               const ViewTrace& trace)
{
    const Record* row = repository.find(table, static_cast<double>(code));
    if (row == nullptr) {
        trace("- -! no DataId:" + std::to_string(code));
        return std::nullopt;
    }
    ItemView v;
    v.UID = uid;
    v.Id = code;
    v.Num = num;
    v.position = position;
    copyHeldFields(v, extra);
    copyRowFields(v, *row);
    // Has to come after copyRowFields, which has just filled both fields from the "type" and
    // "quality" columns; a gem's quality is read from "tone" instead.
    if (table == "stone") {
        v.Type = kStoneItemType;
        v.quality = row->numberOr("tone", 0);
    }
    return v;
}

std::optional<ItemView> itemViewOf(const Repository& repository, const HeldItem& held, const ViewTrace& trace)
{
    return viewOf(repository, "Item", held.itemCode, held.id, held.num, held.position, held.extra, trace);
}

// The count is passed separately because a group hands in its tally, while a single lookup hands
// in the gem's own count.
std::optional<StoneView> stoneViewOf(const Repository& repository, const HeldStone& held, long long count,
                                     const ViewTrace& trace)
{
    return viewOf(repository, "stone", held.code, held.id, count, held.position, held.extra, trace);
}

// The rectangle is fixed and not taken from the texture, so element and colour frames share one
// size.
host::SpriteFramePtr squareFrame(const host::TexturePtr& texture)
{
    constexpr double kSide = 400;
    return host::SpriteFrame::create(texture, host::Rect(0, 0, kSide, kSide));
}

} // namespace

std::optional<ItemView> getCommonItemDataWithUId(const Repository& repository, long long uid,
                                                 const std::map<long long, HeldItem>& source, const ViewTrace& trace)
{
    const auto it = source.find(uid);
    return it == source.end() ? std::nullopt : itemViewOf(repository, it->second, trace);
}

std::optional<StoneView> getCommonStoneDataWithUId(const Repository& repository, long long uid,
                                                   const std::map<long long, HeldStone>& source, const ViewTrace& trace)
{
    const auto it = source.find(uid);
    return it == source.end() ? std::nullopt : stoneViewOf(repository, it->second, it->second.count(), trace);
}

std::vector<ItemView> getAllItemsDataWithExceptedUids(const Repository& repository,
                                                      const std::map<long long, HeldItem>& items,
                                                      const ViewTrace& trace)
{
    std::vector<ItemView> out;
    for (const auto& [id, held] : items) {
        // Tested before the row lookup, so an empty stack writes no missing-row debug line either.
        if (held.num <= 0) {
            continue;
        }
        if (auto view = itemViewOf(repository, held, trace)) {
            out.push_back(std::move(*view));
        }
    }
    return out;
}

std::vector<ItemView>& getAllStonesDataWithExceptedUids(const Repository& repository,
                                                        const std::map<long long, HeldStone>& stones,
                                                        PacketStoneState& state, std::vector<ItemView>& packetInList,
                                                        const ViewTrace& trace)
{
    // Only the state is reset. `packetInList` keeps what it holds and the gems go in behind it, so
    // a second call with the same list adds the groups again.
    state.StoneNum.clear();
    state.StoneTable.clear();
    for (const auto& [id, gem] : stones) {
        if (gem.position != 0) {
            continue;
        }
        // Groups stay in the order they were opened, and the map runs by ascending key. With keys
        // 3, 5 and 8 holding codes 7, 9 and 7, the groups are 7, then 9, and the gem under key 3
        // gives group 7 its UID.
        const auto group = std::find_if(state.StoneTable.begin(), state.StoneTable.end(),
                                        [code = gem.code](const StoneGroup& g) { return g.first.code == code; });
        if (group == state.StoneTable.end()) {
            // The opening gem brings its own count: one that counts 4, followed by two more of its
            // code, makes 6.
            state.StoneTable.push_back({gem, gem.count()});
        } else {
            ++group->count; // a further gem counts one, whatever its own num
        }
    }
    // Runs after the grouping has ended, because the view copies the group's count into Num.
    for (const StoneGroup& group : state.StoneTable) {
        if (auto view = stoneViewOf(repository, group.first, group.count, trace)) {
            packetInList.push_back(std::move(*view));
        }
    }
    return packetInList;
}

host::SpriteFramePtr getAttriSpriteFrame(host::TextureCache& textures, long long attri, long long kind)
{
    // Must precede the indexing below: `attri - 1` cast to an unsigned index would wrap to a huge
    // value for 0.
    if (attri < 1 || attri > static_cast<long long>(kAttributeImages.size())) {
        return nullptr;
    }
    // Element 2 with kind 402 takes row 1, column 2: "leafGuard.png".
    const std::size_t column = kind == 401 ? 1 : kind == 402 ? 2 : kind == 403 ? 3 : 0;
    auto texture =
        loadedTexture(textures, std::string(kAttributeImages[static_cast<std::size_t>(attri - 1)][column]) + ".png");
    return squareFrame(texture ? texture : textures.addImage("thunder.png"));
}

host::SpriteFramePtr getColorSpriteFrame(host::TextureCache& textures, long long color)
{
    static constexpr std::array<const char*, 5> kFrames = {"frameA", "frameB", "frameC", "frameD", "frameE"};
    // Stays null for a colour outside 2 to 6, which then takes the same fallback as a picture that
    // failed to load. Colour 4 takes index 2, "frameC".
    host::TexturePtr texture;
    if (color >= 2 && color <= 6) {
        texture = loadedTexture(textures, std::string(kFrames[static_cast<std::size_t>(color - 2)]) + ".png");
    }
    return squareFrame(texture ? texture : textures.addImage("frameA.png"));
}

std::optional<std::string> getColorString(long long color)
{
    // The names start at colour 1 and the frames above at colour 2, so the two index offsets
    // differ.
    static constexpr std::array<const char*, 6> kNames = {"灰", "白", "绿", "蓝", "紫", "橙"};
    if (color < 1 || color > 6) {
        return std::nullopt;
    }
    return kNames[static_cast<std::size_t>(color - 1)];
}

void removeItemFromTable(std::vector<ItemView>& list, bool locked, bool promoted, double color, bool strengthened)
{
    // One matching test is enough to remove an entry. An absent `islocked` or `StrengthId0` equals
    // no number, so that test keeps the entry, while an absent `PromoteLv` counts as 0 and fails
    // the promotion test; 4 goes, 5 stays.
    std::erase_if(list, [&](const ItemView& v) {
        return (locked && v.islocked == 1.0) || (promoted && v.PromoteLv.value_or(0) < 5) ||
               (color != -1 && v.Color != color) || (strengthened && v.StrengthId0 == 0.0);
    });
}

void setItemsTableSelectWithUids(std::vector<ItemView>& list, const std::vector<long long>& uids)
{
    for (ItemView& v : list) {
        // Marks are only set, never cleared, so earlier selections in the list remain; a uid that
        // matches no view is ignored.
        if (std::find(uids.begin(), uids.end(), v.UID) != uids.end()) {
            v.IsSelected = true;
        }
    }
}

} // namespace data
