#pragma once
// Icon lookups that every cell and reward list uses: an icon name to its texture, with the
// placeholders of a missing picture; and the small gift, lock, count and worn lookups beside it.
// A texture the cache had to stand in for (the file is missing or unreadable) counts as not
// loaded, so that the placeholders here apply.

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "data/player_store_records.h"
#include "data/view_trace.h"
#include "host/engine/sprite_frame.h"
#include "host/engine/texture.h"

namespace data {

inline constexpr std::string_view kHeadPlaceholder = "ccb/ccbResources/common/shadow_headresource.png";
inline constexpr std::string_view kBallPlaceholder = "ccb/ccbResources/common/shadow_ball.png";
inline constexpr std::string_view kCharPlaceholder = "ccb/ccbResources/common/shadow_char.png";

// The texture of a picture, or null when the cache could only stand in for it.
host::TexturePtr loadedTexture(host::TextureCache& textures, const std::string& path);
// The texture of `path`; when it cannot be loaded, the debug line "error!No spriteFrame  :" and
// the path, then whatever the placeholder's load gives.
host::TexturePtr textureOrPlaceholder(host::TextureCache& textures, const std::string& path,
                                      std::string_view placeholder, const ViewTrace& trace);

// True when the first six characters of an icon name are exactly "icon40" (card heads).
bool isHeadIconName(std::string_view name);
// The file of an icon: the card-head folder for "icon40" names, the item-icon folder otherwise.
std::string itemIconPath(std::string_view name);

// The texture of an item, equipment, gem or fragment icon, or of a card head; placeholders by the
// name's prefix. Null only when even the placeholder cannot be had.
host::TexturePtr getItemSpriteFrame(host::TextureCache& textures, std::string_view iconName, const ViewTrace& trace);
host::TexturePtr getItemSpriteFrame(host::TextureCache& textures, long long iconNumber, const ViewTrace& trace);

// The login-bonus picture of a kind, 250 × 250 from the top left.
std::string giftPictureName(long long kind);
host::SpriteFramePtr getGiftSpriteFrame(host::TextureCache& textures, long long kind);
// "unlockBtn.png" for 0, "lockBtn.png" otherwise, 54 × 54 from the top left.
host::SpriteFramePtr getLockSpriteFrame(host::TextureCache& textures, long long locked);

// The number of held item stacks.
std::size_t getItemsQuantity(const std::map<long long, HeldItem>& items);

// The earlier client object's equipment record of the player: fields "equip" i "_" j (i, j 1 to
// 5) to a worn item id. No part of this client creates one; without it nothing is worn.
using LegacyEquipUnit = std::map<std::string, long long>;
bool getIsInEquip(const LegacyEquipUnit* unit, long long itemId);

// The element icon table: per element 1 to 5, the base picture and its attack, guard and magic kinds.
inline constexpr std::array<std::array<std::string_view, 4>, 5> kAttributeImages = {{
    {"thunder", "thunderAttack", "thunderGuard", "thunderMagic"},
    {"leaf", "leafAttack", "leafGuard", "leafMagic"},
    {"water", "waterAttack", "waterGuard", "waterMagic"},
    {"fire", "fireAttack", "fireGuard", "fireMagic"},
    {"earth", "earthAttack", "earthGuard", "earthMagic"},
}};

} // namespace data
