#pragma once
// Card pictures (textures through the engine's cache; the badges a card cell adds beside its frame
// are ui/card_badges.h), and the card texts that go with them (type names, line breaking).

#include <optional>
#include <string>
#include <string_view>

#include "data/record.h"
#include "data/picture_name.h"
#include "data/view_trace.h"
#include "host/engine/texture.h"

namespace data {

// The path of a card picture of a kind: "pic", "model", "icon" or "name". Any other kind gives
// nothing; in debug runs it raises the error "typeName  error  <" kind ">" instead.
std::optional<std::string> getCardSpriteName(std::string_view name, std::string_view kind, const ViewTrace& trace);
// The texture of getCardSpriteName, or the kind's placeholder when it cannot be loaded.
host::TexturePtr getCardSpriteFrame(host::TextureCache& textures, std::string_view name, std::string_view kind,
                                    const ViewTrace& trace);

// The card frame of a star rank; null (with a debug line) when the picture is missing.
host::TexturePtr getBarSpriteFrame(host::TextureCache& textures, double star, const ViewTrace& trace);
// Reflecting (1) or piercing (anything else); null when missing.
host::TexturePtr getAttackTypeSpriteFrame(host::TextureCache& textures, double attackType);
// The picture `Skillicon` of a skill row names; the head placeholder for a name that is no plain
// file name (it comes from a table), null for no row.
host::TexturePtr getSkillIconSpriteFrame(host::TextureCache& textures, const Record* skill, const ViewTrace& trace);
// The element of a row: `attackNature`, or `AttackAttribute` when that is absent.
std::optional<double> attackNatureOf(const Record& row);
host::TexturePtr getAttackNatureSpriteFrame(host::TextureCache& textures, const Record& row);
host::TexturePtr getAttackAttributeSpriteFrame(host::TextureCache& textures, double element);

// "速度型", "攻击型", "耐久型" or "平衡型" for n clamped to 1..4.
std::string getAttributeTypeName(double n);

struct AdaptedText {
    std::string text;
    long long count = 0; // characters
};
// Inserts a line break whenever the running width reaches `width` (ASCII counts 0.5, a three-byte
// character 1; a newline restarts the width). Nothing for no text.
std::optional<AdaptedText> getAdaptStringWithLineWidth(std::optional<std::string_view> text, double width);

} // namespace data
