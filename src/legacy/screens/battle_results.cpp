/*
 * Helpers that lay a built layout over the running scene, read data table rows, and turn
 * experience figures into a percentage and a bar. Anything missing comes back as null or an empty
 * optional, so callers have to check each result before using it. No state is kept here between
 * calls.
 */
#include "legacy/screens/battle_results.h"

#include <cmath>

#include "app/application.h"
#include "app/layout_binding.h"
#include "data/card_images.h"
#include "data/card_legacy.h"
#include "data/item_icons.h"
#include "data/json_record.h"
#include "data/record.h"
#include "data/repository.h"
#include "host/engine/director.h"
#include "host/engine/progress_timer.h"
#include "host/engine/sprite.h"
#include "host/engine/texture.h"
#include "ui/ui_services.h"

namespace legacy {

std::shared_ptr<host::Node> layoutOverRunningScene(app::App& app, std::string_view layout, std::string_view user)
{
    host::ScenePtr running = app.director().runningScene();
    // Without a running scene the layout is not built at all; both failures then end in the same
    // trace and null.
    auto built = running ? app::buildLayout(app, std::string(layout)) : std::nullopt;
    if (!built || !built->root) {
        app.debug().echo(std::string(user) + ": no running scene or no layout " + std::string(layout) + "; stopped");
        return nullptr;
    }
    running->addChild(built->root);
    return built->root;
}

std::string actTitle(const std::string& mapName, std::int64_t act)
{
    return mapName + "- 第" + std::to_string(act) + "幕";
}

std::optional<std::string> missionMapName(app::App& app, std::int64_t mapId)
{
    const data::Record* row = ui::repository(app).find("Mission", static_cast<double>(mapId));
    if (row == nullptr) {
        return std::nullopt;
    }
    // A row that lacks `MapName` gives an empty string, which is distinct from the empty optional
    // of a missing row.
    return row->textOr("MapName", "");
}

std::optional<std::int64_t> levelUpExp(app::App& app, std::int64_t index)
{
    const data::Record* row = ui::repository(app).find("LevelUpExp", static_cast<double>(index));
    if (row == nullptr) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(row->numberOr("Exp", 0));
}

int expPercent(std::int64_t exp, std::int64_t need)
{
    if (need <= 0) {
        return 0;
    }
    // 50 of 200 gives 25 and 300 of 200 gives 150: the result is held to the int range, not to
    // 100.
    return static_cast<int>(data::wholeNumberClamped(
        std::floor(static_cast<double>(exp) / static_cast<double>(need) * 100), data::kIntRange));
}

std::shared_ptr<host::ProgressTimer> barOverPicture(host::Node& image, double scale, double dx)
{
    auto* picture = dynamic_cast<host::Sprite*>(&image);
    host::Node* parent = image.getParent();
    if (picture == nullptr || parent == nullptr) {
        return nullptr;
    }
    auto bar = host::ProgressTimer::create(host::Sprite::createWithTexture(picture->getTexture()));
    bar->setType(host::ProgressTimerType::Bar);
    // Midpoint x 0 with a change rate of 1 across and 0 up pins the left edge, so the percentage
    // changes only the width.
    bar->setMidpoint({0, 0.5});
    bar->setBarChangeRate({1, 0});
    bar->setAnchorPoint(picture->getAnchorPoint());
    const auto pos = picture->getPosition();
    bar->setPosition({pos.x - dx, pos.y});
    bar->setScale(scale);
    bar->setPercentage(0);
    // The bar is a sibling of the picture, not its child, because hiding the picture would hide
    // its children too.
    parent->addChild(bar, picture->getZOrder() + 1);
    picture->setVisible(false);
    return bar;
}

std::shared_ptr<host::Texture> goodsPicture(app::App& app, bool card, std::int64_t dataId)
{
    auto& textures = ui::engine(app).textures;
    host::TexturePtr picture;
    if (card) {
        auto row = data::getBaseCardDataWithDataId(ui::repository(app), dataId);
        if (row && row->avatarPic && !row->avatarPic->empty()) {
            picture = data::getCardSpriteFrame(textures, *row->avatarPic, "icon", ui::viewTrace(app));
        }
    } else if (const data::Record* row = ui::repository(app).find("Item", static_cast<double>(dataId))) {
        const std::string icon = row->textOr("Icon", "");
        if (!icon.empty()) {
            picture = data::getItemSpriteFrame(textures, icon, ui::viewTrace(app));
        }
    }
    // A placeholder texture counts as missing, so callers need to test only for null.
    return picture && !picture->isPlaceholder() ? picture : nullptr;
}

} // namespace legacy
