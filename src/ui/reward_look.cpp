/*
 * Holds the shared steps behind reward cells: reading a reward into a RewardEntry, turning its
 * count into text for the digit atlas, and setting a cell's nodes. Missing data is tolerated
 * throughout, as fields fall back to 0, empty text or an absent code, and the setters pass over
 * null nodes and textures. A caller reads the entry, finds the nodes with RewardCellNodes::of,
 * sets them, and draws the count last through drawRewardCount.
 */
#include "ui/reward_look.h"

#include <cmath>

#include "data/json_record.h"
#include "data/value.h"
#include "data/win01b_data.h"

namespace ui {

namespace {

constexpr const char* kCountSheet = "font_564.png";
constexpr double kCountGlyphWidth = 23;
constexpr double kCountGlyphHeight = 28;

std::optional<double> numberField(const nlohmann::json& record, const char* key)
{
    // A record that is not an object reads like one without the key.
    if (!record.is_object()) {
        return std::nullopt;
    }
    auto it = record.find(key);
    if (it == record.end()) {
        return std::nullopt;
    }
    return data::numberOf(*it);
}

// Type and code name a table row: a whole number or nothing.
std::optional<long long> wholeField(const nlohmann::json& record, const char* key)
{
    if (!record.is_object()) {
        return std::nullopt;
    }
    auto it = record.find(key);
    return it == record.end() ? std::nullopt : data::detail::wholeNumberOf(*it);
}

} // namespace

RewardEntry rewardEntryOf(const nlohmann::json& record, const char* typeKey)
{
    RewardEntry entry;
    // 0 matches no RewardKind, so a reward without a readable type takes whatever default the
    // caller's switch has.
    entry.itemType = wholeField(record, typeKey).value_or(0);
    if (auto code = wholeField(record, "itemCode")) {
        entry.itemCode = *code;
    }
    entry.num = numberField(record, "num").value_or(0);
    return entry;
}

RewardEntry rewardEntryOf(const data::Record& row)
{
    RewardEntry entry;
    // The cast cuts a fraction off, 6.9 giving 6, while the JSON overload accepts whole numbers
    // alone.
    entry.itemType = static_cast<long long>(row.numberOr("itemType", 0));
    if (auto code = row.optionalNumber("itemCode")) {
        entry.itemCode = static_cast<long long>(*code);
    }
    entry.num = row.numberOr("num", 0);
    return entry;
}

std::optional<std::string> rewardCountText(double num, double tenThousandsFrom)
{
    // Written as a negation so that NaN, which fails every comparison, gives nothing too.
    if (!(num > 0)) {
        return std::nullopt;
    }
    if (num >= tenThousandsFrom) {
        // With the default limit 99999 stays ":99999", 100000 becomes ":10;" and 100001 rounds up
        // to ":11;".
        return ":" + data::formatNumber(std::ceil(num / 10000)) + ";";
    }
    return ":" + data::formatNumber(num);
}

std::shared_ptr<host::LabelAtlas> drawRewardCount(host::EngineServices& engine, host::Node& countLabel, double num,
                                                  double scale, double raise, double tenThousandsFrom)
{
    // Hidden before the checks, so the label disappears even when no count is drawn. Each call
    // that does draw adds a new atlas, and the returned pointer lets the caller remove it.
    countLabel.setVisible(false);
    host::Node* parent = countLabel.getParent();
    const auto text = rewardCountText(num, tenThousandsFrom);
    if (!text || parent == nullptr) {
        return nullptr;
    }
    // The atlas finds a glyph by its distance from '0'. In ASCII ':' and ';' follow '9', so they
    // are glyphs 10 and 11, right after the digits.
    auto atlas = host::LabelAtlas::create(engine.textures, *text, std::string(data::NUM_SOURCE_PATH) + kCountSheet,
                                          kCountGlyphWidth, kCountGlyphHeight, '0');
    // Keeps the right edge in place while longer counts grow to the left: ":25;" is 4 * 23 = 92
    // wide, or 32.2 at a scale of 0.35.
    atlas->setAnchorPoint({1, 0.5});
    atlas->setScale(scale);
    atlas->setPosition(countLabel.getPositionX(), countLabel.getPositionY() + raise);
    parent->addChild(atlas);
    return atlas;
}

RewardCellNodes RewardCellNodes::of(host::Node& holder)
{
    // A child of another type counts as missing. The pointers own nothing and hold while the
    // children stay in the holder.
    return RewardCellNodes{dynamic_cast<host::Sprite*>(holder.getChildByTag(1).get()),
                           dynamic_cast<host::Sprite*>(holder.getChildByTag(2).get()),
                           dynamic_cast<host::LabelTTF*>(holder.getChildByTag(3).get()), holder.getChildByTag(4).get()};
}

void RewardCellNodes::setName(const std::string& text) const
{
    if (name != nullptr) {
        name->setString(text);
    }
}

void RewardCellNodes::setFrame(const host::TexturePtr& texture) const
{
    if (frame != nullptr && texture) {
        frame->setTexture(texture);
    }
}

void RewardCellNodes::setIcon(const host::TexturePtr& texture) const
{
    if (icon != nullptr && texture) {
        icon->setTexture(texture);
    }
}

bool showCachedFrame(host::EngineServices& engine, host::Sprite& sprite, const std::string& name)
{
    return sprite.setSpriteFrame(engine.spriteFrames, name);
}

host::TexturePtr goldIcon(host::EngineServices& engine)
{
    return engine.textures.addImage(std::string(data::COMMON_NOTPLIST_SOURCE_PATH) + "pbl_711.png");
}

std::string rowText(const data::Record& row, const char* column)
{
    auto text = row.text(column);
    // A failed read becomes an empty string, so callers can't tell it from an empty column.
    return text.ok() ? text.value() : std::string();
}

double rowNumber(const data::Record& row, const char* column, double fallback)
{
    return row.numberOr(column, fallback);
}

} // namespace ui
