/*
 * Finds card art in two steps: a path built from a table's name or number, then a texture from the
 * cache the caller passes in. Card pictures fall back to a placeholder chosen by kind, while
 * frames, attack types and elements may come back null, so their callers must check. The two text
 * functions at the end use neither the cache nor the tables.
 */
#include "data/card_images.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "data/item_icons.h"
#include "data/picture_name.h"
#include "data/value.h"
#include "data/win01b_data.h"

namespace data {

namespace {

std::string commonPicture(std::string_view file)
{
    return std::string(COMMON_NOTPLIST_SOURCE_PATH) + std::string(file);
}

std::string_view cardPlaceholder(std::string_view name, std::string_view kind)
{
    if (kind == "pic") {
        return kCharPlaceholder;
    }
    // An icon whose name is no head icon shares the ball placeholder with models. Kinds not tested
    // here, "name" included, end at the head.
    if (kind == "model" || (kind == "icon" && !isHeadIconName(name))) {
        return kBallPlaceholder;
    }
    return kHeadPlaceholder;
}

} // namespace

std::optional<std::string> getCardSpriteName(std::string_view name, std::string_view kind, const ViewTrace& trace)
{
    // The name comes from a table field: a path in it stays out of the file name.
    if ((kind == "pic" || kind == "model" || kind == "icon") && !isPictureName(name)) {
        trace("getCardSpriteName: not a picture name <" + std::string(name) + ">");
        return std::nullopt;
    }
    const std::string file = std::string(name) + ".png";
    if (kind == "pic") {
        return std::string(CARD_SOURCE_PATH) + file;
    }
    if (kind == "model") {
        return std::string(BALL_SOURCE_PATH) + file;
    }
    if (kind == "icon") {
        return itemIconPath(name);
    }
    // This kind ignores `name`, which is why the picture-name check above leaves it out.
    if (kind == "name") {
        return std::string("GUI20_021.png");
    }
    const std::string error = "typeName  error  <" + std::string(kind) + ">";
    if (trace.debugBuild) {
        throw std::runtime_error(error);
    }
    trace(error);
    return std::nullopt;
}

host::TexturePtr getCardSpriteFrame(host::TextureCache& textures, std::string_view name, std::string_view kind,
                                    const ViewTrace& trace)
{
    const auto path = getCardSpriteName(name, kind, trace);
    // A refused name and a picture that fails to load both end at the placeholder. An unknown kind
    // does too, except in a debug build, where getCardSpriteName throws first.
    if (path) {
        if (auto texture = loadedTexture(textures, *path)) {
            return texture;
        }
    }
    return textures.addImage(std::string(cardPlaceholder(name, kind)));
}

host::TexturePtr getBarSpriteFrame(host::TextureCache& textures, double star, const ViewTrace& trace)
{
    const std::string path = commonPicture("bg_0" + formatNumber(star) + ".png");
    auto texture = loadedTexture(textures, path);
    if (!texture) {
        trace("getBarSpriteFrame: no picture " + path);
    }
    return texture;
}

host::TexturePtr getAttackTypeSpriteFrame(host::TextureCache& textures, double attackType)
{
    return loadedTexture(textures, commonPicture(attackType == 1 ? "fanshe.png" : "guantong.png"));
}

host::TexturePtr getSkillIconSpriteFrame(host::TextureCache& textures, const Record* skill, const ViewTrace& trace)
{
    if (skill == nullptr) {
        return nullptr;
    }
    const std::string name = skill->textOr("Skillicon", "");
    if (!isPictureName(name)) {
        trace("getSkillIconSpriteFrame: no picture name " + name);
        return textures.addImage(std::string(kHeadPlaceholder));
    }
    return textures.addImage(commonPicture(name + ".png"));
}

std::optional<double> attackNatureOf(const Record& row)
{
    // The choice goes by presence, not by content: an `attackNature` that is there but not a
    // number gives nothing and does not fall back to `AttackAttribute`.
    if (row.has("attackNature")) {
        return row.optionalNumber("attackNature");
    }
    return row.optionalNumber("AttackAttribute");
}

host::TexturePtr getAttackNatureSpriteFrame(host::TextureCache& textures, const Record& row)
{
    const auto element = attackNatureOf(row);
    return element ? getAttackAttributeSpriteFrame(textures, *element) : nullptr;
}

host::TexturePtr getAttackAttributeSpriteFrame(host::TextureCache& textures, double element)
{
    return loadedTexture(textures, commonPicture("UI2_" + formatNumber(element) + ".png"));
}

std::string getAttributeTypeName(double n)
{
    // The fifth name, "炮击型", is in the list but never given.
    static constexpr std::array<const char*, 5> kNames = {"速度型", "攻击型", "耐久型", "平衡型", "炮击型"};
    // Clamping comes before the cast so that the index stays within 0 to 3. A fraction is cut off:
    // 2.7 becomes 2 and gives "攻击型".
    const double clamped = n >= 4 ? 4 : n >= 1 ? n : 1; // NaN as 1
    return kNames[static_cast<std::size_t>(clamped) - 1];
}

std::optional<AdaptedText> getAdaptStringWithLineWidth(std::optional<std::string_view> text, double width)
{
    if (!text) {
        return std::nullopt;
    }
    AdaptedText out;
    double running = 0;
    std::size_t i = 0;
    while (i < text->size()) {
        const auto byte = static_cast<unsigned char>((*text)[i]);
        if (byte == '\n') {
            out.text += '\n';
            // A newline from the source counts as a character; the breaks inserted below do not.
            ++out.count;
            running = 0;
            ++i;
            continue;
        }
        // Text is expected to be UTF-8 with ASCII and three-byte characters only. At the end of
        // the text substr takes what is left, and `i` moving past the size ends the loop.
        const std::size_t length = byte < 128 ? 1 : 3;
        out.text += text->substr(i, length);
        ++out.count;
        running += byte < 128 ? 0.5 : 1.0;
        i += length;
        // The break follows the character that reaches the width, so a line can run over by half a
        // unit: at width 2, one ASCII letter and two wide characters give 0.5, 1.5, 2.5, then the
        // break. A last character that reaches the width leaves a newline at the end.
        if (running >= width) {
            out.text += '\n';
            running = 0;
        }
    }
    return out;
}

} // namespace data
