/*
 * Maps a cell's icon, tone and item type to picture files, and builds or fills the nodes that show
 * them. The name functions are plain lookups from numbers to file names; the functions beside them
 * load those files through the caller's texture cache. Both flag setters share one builder and
 * differ in which node receives the result. Nothing is remembered between calls: attribute labels
 * and flags are found again by child tag, so the tag numbers are a contract with the layouts.
 */
#include "ui/equipment_images.h"

#include "data/item_icons.h"
#include "data/picture_name.h"
#include "data/win01b_data.h"
#include "host/engine/label.h"
#include "host/engine/sprite.h"

namespace ui {

namespace {

std::string commonPicture(std::string_view file)
{
    return std::string(data::COMMON_NOTPLIST_SOURCE_PATH) + std::string(file);
}

// Tries the three label classes in turn, as the call needs the concrete type; a null node or one
// of another class is left alone.
void setLabelText(const host::NodePtr& node, const std::string& text)
{
    if (auto ttf = std::dynamic_pointer_cast<host::LabelTTF>(node)) {
        ttf->setString(text);
    } else if (auto bm = std::dynamic_pointer_cast<host::LabelBMFont>(node)) {
        bm->setString(text);
    } else if (auto atlas = std::dynamic_pointer_cast<host::LabelAtlas>(node)) {
        atlas->setString(text);
    }
}

// Builds the flag without attaching it. The position comes unconverted from the frame's bounding
// box, so the node that receives the flag must use the coordinates that box is in.
host::NodePtr typeFlag(host::TextureCache& textures, const host::Node& frame, long long itemType, long long subType)
{
    const auto flag = getItemTypeFlagIconName(itemType, subType);
    if (!flag) {
        return nullptr;
    }
    auto node = host::Node::create();
    auto bg = host::Sprite::create(textures, commonPicture("bg_806.png"));
    // Background first: the flag picture added after it has to draw on top.
    node->addChild(bg);
    node->addChild(host::Sprite::create(textures, commonPicture(*flag)));
    // Scaling the container keeps both pictures in proportion to the frame.
    node->setScaleX(frame.getScaleX());
    node->setScaleY(frame.getScaleY());
    const host::Rect box = frame.boundingBox();
    node->setPosition(box.maxX(), box.maxY());
    node->setTag(kItemTypeFlagTag);
    return node;
}

} // namespace

host::TexturePtr getEquipSpriteFrame(host::TextureCache& textures, std::string_view icon, const data::ViewTrace& trace)
{
    // The name is checked before it becomes part of a path; a rejected one is traced and gets the
    // same placeholder as a missing picture.
    if (!data::isPictureName(icon)) {
        trace("getEquipSpriteFrame: not a picture name <" + std::string(icon) + ">");
        return textures.addImage(std::string(data::kBallPlaceholder));
    }
    return textureOrPlaceholder(textures, std::string(data::ITEMICON_SOURCE_PATH) + std::string(icon) + ".png",
                                data::kBallPlaceholder, trace);
}

// Tones are compared exactly, so 3.5 gets the default frame rather than that of 3.
std::string equipBorderName(double tone)
{
    if (tone == 3) {
        return "pnl_650.png";
    }
    if (tone == 4) {
        return "pnl_647.png";
    }
    if (tone == 5) {
        return "pnl_648.png";
    }
    if (tone == 6) {
        return "pnl_649.png";
    }
    return "pnl_656.png";
}

host::TexturePtr getEquipBorder(host::TextureCache& textures, double tone)
{
    return textures.addImage(commonPicture(equipBorderName(tone)));
}

std::optional<std::string> equipBgName(double tone)
{
    if (tone == 1 || tone == 2) {
        return "pnl_657.png";
    }
    if (tone == 3) {
        return "pnl_661.png";
    }
    if (tone == 4) {
        return "pnl_659.png";
    }
    if (tone == 5) {
        return "pnl_660.png";
    }
    if (tone == 6) {
        return "pnl_658.png";
    }
    return std::nullopt;
}

host::TexturePtr getEquipBg(host::TextureCache& textures, double tone, const data::ViewTrace& trace)
{
    // A tone such as 0 or 2.5 ends here with null, although getEquipBorder still returns a frame
    // for it; callers must handle the two separately.
    const auto name = equipBgName(tone);
    if (!name) {
        trace("getEquipBg: no background for tone " + data::formatNumber(tone));
        return nullptr;
    }
    return textures.addImage(commonPicture(*name));
}

std::optional<std::string> getItemTypeFlagIconName(long long itemType, long long subType)
{
    // Type 10 is flagged whatever its sub-type, while type 4 with sub-type 1, for example, gets
    // none.
    if (itemType == 10) {
        return "font_799.png";
    }
    if (itemType == 4 && subType == 3) {
        return "font_801.png";
    }
    if (itemType == 4 && subType == 4) {
        return "font_800.png";
    }
    return std::nullopt;
}

host::NodePtr setItemTypeFlagByBar(host::TextureCache& textures, host::Node& frame, long long itemType,
                                   long long subType)
{
    host::Node* parent = frame.getParent();
    // The frame must already be attached; a detached one gives null, just like a type without a
    // flag.
    if (parent == nullptr) {
        return nullptr;
    }
    auto node = typeFlag(textures, frame, itemType, subType);
    if (node) {
        parent->addChild(node, 0, kItemTypeFlagTag);
    }
    return node;
}

host::NodePtr setCardpieceTypeFlagByBar(host::TextureCache& textures, const host::Node& frame, host::Node& parent,
                                        long long itemType, long long subType)
{
    auto node = typeFlag(textures, frame, itemType, subType);
    if (node) {
        parent.addChild(node, 0, kItemTypeFlagTag);
    }
    return node;
}

void setEquipAttacks(host::Node& node, const std::vector<std::string>& labels, const std::vector<std::string>& values,
                     int colourIndex, bool useColour)
{
    const auto colour = data::qualityColor(colourIndex);
    // Hiding all six first clears what a previous piece left: with two labels and two values, tags
    // 1, 2, 4 and 5 come back and 3 and 6 stay hidden.
    for (int tag = 1; tag <= 6; ++tag) {
        if (auto child = node.getChildByTag(tag)) {
            child->setVisible(false);
            if (useColour && colour) {
                child->setColor(*colour);
            }
        }
    }
    const auto show = [&node](const std::vector<std::string>& texts, int firstTag) {
        // The limit of three keeps a fourth label from overwriting tag 4, the first value.
        for (std::size_t i = 0; i < texts.size() && i < 3; ++i) {
            if (auto child = node.getChildByTag(firstTag + static_cast<int>(i))) {
                setLabelText(child, texts[i]);
                child->setVisible(true);
            }
        }
    };
    show(labels, 1);
    show(values, 4);
}

void showEquipStars(host::TextureCache& textures, host::Node& node, int n)
{
    // Old stars go first, so repeated calls don't pile up; with n of 0 or less the node just ends
    // up empty.
    node.removeAllChildren();
    constexpr double kGap = 38;
    const host::Size size = node.getContentSize();
    for (int i = 0; i < n; ++i) {
        auto star = host::Sprite::create(textures, commonPicture("pnl_389.png"));
        // Offsets are symmetric about the middle: -19 and 19 for two stars, -38, 0 and 38 for
        // three. Dividing by 2.0 keeps the half step for even counts.
        star->setPosition(size.width / 2 + (i - (n - 1) / 2.0) * kGap, size.height / 2);
        node.addChild(star);
    }
}

} // namespace ui
