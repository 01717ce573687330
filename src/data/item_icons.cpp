/*
 * Maps item names, numbers and kinds to picture paths, textures and sprite frames, and answers two
 * small questions about held items. Item icons go through itemIconPath and textureOrPlaceholder,
 * while gift and lock pictures are fetched from the cache directly.
 */
#include "data/item_icons.h"

#include "data/win01b_data.h"

namespace data {

// Turns a placeholder from the cache into null, so callers have one test for "no picture".
host::TexturePtr loadedTexture(host::TextureCache& textures, const std::string& path)
{
    auto texture = textures.addImage(path);
    return texture && !texture->isPlaceholder() ? texture : nullptr;
}

host::TexturePtr textureOrPlaceholder(host::TextureCache& textures, const std::string& path,
                                      std::string_view placeholder, const ViewTrace& trace)
{
    if (auto texture = loadedTexture(textures, path)) {
        return texture;
    }
    trace("error!No spriteFrame  :" + path);
    return textures.addImage(std::string(placeholder));
}

// substr shortens itself for names under six characters, so "icon4" is simply no match.
bool isHeadIconName(std::string_view name)
{
    return name.substr(0, 6) == "icon40";
}

std::string itemIconPath(std::string_view name)
{
    return std::string(isHeadIconName(name) ? ICON_SOURCE_PATH : ITEMICON_SOURCE_PATH) + std::string(name) + ".png";
}

// The name test that picks the folder also picks the placeholder, so the two agree.
host::TexturePtr getItemSpriteFrame(host::TextureCache& textures, std::string_view iconName, const ViewTrace& trace)
{
    trace("getItemSpriteFrame " + std::string(iconName));
    return textureOrPlaceholder(textures, itemIconPath(iconName),
                                isHeadIconName(iconName) ? kHeadPlaceholder : kBallPlaceholder, trace);
}

// A number's text cannot start with "icon40", so this takes the item folder and kBallPlaceholder.
host::TexturePtr getItemSpriteFrame(host::TextureCache& textures, long long iconNumber, const ViewTrace& trace)
{
    return getItemSpriteFrame(textures, std::to_string(iconNumber), trace);
}

// Any kind outside 1 to 4, zero and negatives included, gets the gold picture.
std::string giftPictureName(long long kind)
{
    switch (kind) {
    case 1:
        return "login_bonus_stone.png";
    case 2:
        return "login_bonus_Golden.png";
    case 3:
        return "login_bonus_Silver.png";
    case 4:
        return "login_bonus_Bronze.png";
    default:
        return "login_bonus_gold.png";
    }
}

host::SpriteFramePtr getGiftSpriteFrame(host::TextureCache& textures, long long kind)
{
    constexpr double kSide = 250;
    return host::SpriteFrame::create(textures.addImage(giftPictureName(kind)), host::Rect(0, 0, kSide, kSide));
}

// Only 0 shows the open lock.
host::SpriteFramePtr getLockSpriteFrame(host::TextureCache& textures, long long locked)
{
    constexpr double kSide = 54;
    return host::SpriteFrame::create(textures.addImage(locked == 0 ? "unlockBtn.png" : "lockBtn.png"),
                                     host::Rect(0, 0, kSide, kSide));
}

// Counts map entries, not amounts held within them.
std::size_t getItemsQuantity(const std::map<long long, HeldItem>& items)
{
    return items.size();
}

// Looks through the 25 keys "equip1_1" to "equip5_5"; absent keys are skipped.
bool getIsInEquip(const LegacyEquipUnit* unit, long long itemId)
{
    if (unit == nullptr) {
        return false;
    }
    for (int i = 1; i <= 5; ++i) {
        for (int j = 1; j <= 5; ++j) {
            const auto it = unit->find("equip" + std::to_string(i) + "_" + std::to_string(j));
            if (it != unit->end() && it->second == itemId) {
                return true;
            }
        }
    }
    return false;
}

} // namespace data
