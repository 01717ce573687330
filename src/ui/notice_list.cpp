/*
 * Reads notices from JSON and stacks them in a scroll view. readNotices checks that it has a list
 * and leaves the fields to the shared JSON reader. layoutNotices then sorts the notices and places
 * their labels upwards from y = 5, so the highest id ends up just below the header.
 */
#include "ui/notice_list.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "host/engine/label.h"
#include "host/engine/sprite.h"

namespace ui {

namespace {

constexpr const char* kBoldFace = "Helvetica-Bold";

// A label of the list: bold, half size, wrapped at 480 (240 on screen), anchored at its bottom left.
std::shared_ptr<host::LabelTTF> listLabel(const std::string& text, double size, host::Color3B color, host::HAlign align)
{
    // Height 0 sets no limit, so the label grows with its wrapped text; layoutNotices stacks by
    // that height.
    auto label = host::LabelTTF::create(text, kBoldFace, size, {480, 0}, align, host::VAlign::Top);
    label->setScale(0.5);
    label->setColor(color);
    label->setAnchorPoint({0, 0});
    return label;
}

} // namespace

data::Result<std::vector<Notice>> readNotices(const nlohmann::json& list)
{
    if (!list.is_array()) {
        return data::fail("notices: not a list");
    }
    return data::listFromJson<Notice>(list, "msgNoticeInfo");
}

void layoutNotices(host::ScrollView& view, std::vector<Notice>& notices, host::EngineServices& engine)
{
    // Stable, so notices with equal ids keep their incoming order.
    std::stable_sort(notices.begin(), notices.end(), [](const Notice& a, const Notice& b) { return a.id < b.id; });
    host::Node& container = *view.getContainer();
    container.removeAllChildren();
    double y = 5;
    for (const auto& notice : notices) {
        auto content = listLabel(notice.content, 24, {224, 201, 131}, host::HAlign::Left);
        content->setPosition(5, y);
        container.addChild(content);
        // The content size leaves out the label's 0.5 scale, hence the halving: a height of 48 at
        // y = 5 moves y to 5 + 24 + 5 = 34.
        y += content->getContentSize().height / 2 + 5;
        auto title = listLabel(notice.title, 32, {45, 188, 255}, host::HAlign::Center);
        title->setPosition(5, y);
        container.addChild(title);
        y += title->getContentSize().height / 2 + 15;
    }
    host::SpritePtr header = host::Sprite::createWithSpriteFrameName(engine.spriteFrames, kNoticeHeaderPicture);
    if (!header) {
        header = host::Sprite::create(engine.textures, std::string(kNoticeSheetFolder) + kNoticeHeaderPicture);
    }
    header->setScale(0.5);
    header->setAnchorPoint({0, 0});
    header->setPosition(5, y);
    auto caption = host::LabelTTF::create(kNoticeHeaderText, kBoldFace, 36);
    caption->setColor({224, 201, 131});
    const host::Size headerSize = header->getContentSize();
    // In the header's own unscaled coordinates; the caption also inherits the header's 0.5 scale.
    caption->setPosition(headerSize.width / 2, headerSize.height / 2);
    header->addChild(caption);
    container.addChild(header);
    y += headerSize.height / 2;
    view.setContainerSize({kNoticeContentWidth, y});
    // Comes after the container size is set, because the offset that shows the top depends on it.
    view.setContentOffset(view.minContainerOffset());
}

} // namespace ui
