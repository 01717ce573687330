/*
 * Opens detail views over the running scene and makes the tap targets that lead to them. A target
 * carries a data id as its tag; a tap hands that tag to a TipHandler, which calls the matching
 * show function. Items and stones share one pop-up, built from a layout and filled from a table
 * row, while cards get a pushed scene and equipment a layer. The show functions test the app's
 * scene-changing flag before they open anything, and the card path also sets it, so a second tap
 * during the switch does nothing.
 */
#include "ui/icon_tips.h"

#include "app/application.h"
#include "app/node_utils.h"
#include "data/equipment_view.h"
#include "data/item_icons.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/sprite.h"
#include "ui/equipment_images.h"
#include "ui/reward_look.h"
#include "ui/ui_services.h"

namespace ui {

namespace {

constexpr const char* kTapPicture = "stringRes/masmOne.png";
constexpr const char* kCardDetailLayout = "Gui18";
constexpr const char* kCardDetailKey = "liebiaoScene";
constexpr host::Vec2 kItemDetailPosition{160, 240};

// The target: a one-point picture scaled up to a square of 54 × factor points.
std::shared_ptr<host::MenuItem> makeTapTarget(app::App& app, long long id, double factor, TipHandler handler)
{
    auto& textures = engine(app).textures;
    auto normal = host::Sprite::create(textures, kTapPicture, host::Size{1, 1});
    auto pressed = host::Sprite::create(textures, kTapPicture, host::Size{1, 1});
    auto target = host::MenuItemSprite::create(normal, pressed);
    // The picture is 1 × 1, so the scale is also the side in points: a factor of 1.5 gives 54 ×
    // 1.5 = 81.
    target->setScale(kTapTargetSide * factor);
    if (!handler) {
        // Captured as a pointer because the handler runs long after this call; the app has to
        // outlive the target.
        app::App* a = &app;
        handler = [a](int tag, host::MenuItem& sender) { doSCD(*a, tag, sender); };
    }
    // The tag is read at the tap, so giving the target another tag later changes what it opens.
    target->setCallback([handler](host::MenuItem& sender) { handler(sender.getTag(), sender); });
    target->setEnabled(true);
    // The handler gets the id back only through this int, so the id has to fit one.
    target->setTag(static_cast<int>(id));
    return target;
}

} // namespace

void showCardDetail(app::App& app, long long id, const std::optional<nlohmann::json>& extra)
{
    // A reference to the shared flag: writing through it is what the other openers see.
    bool& changing = sceneChanging(app);
    if (changing) {
        return;
    }
    // Set before the push so that a request arriving meanwhile returns early. Each failing path
    // has to put it back, or later detail views would stay blocked.
    changing = true;
    auto scene = pushLayoutScene(app, kCardDetailLayout, kCardDetailKey);
    if (!scene) {
        changing = false;
        return;
    }
    app::App* a = &app;
    // The opener runs from the new scene's scheduler, after this function has returned. It
    // therefore holds copies of id and extra; a reference to extra could dangle by then.
    scene->scheduleOnce(
        [a, id, extra](double) {
            if (!openCardDetail(*a, id, kJustTose, extra)) {
                // Nobody cleared the flag: without the opener the screen stays as built.
                sceneChanging(*a) = false;
            }
        },
        0);
}

host::NodePtr showItemDetail(app::App& app, long long id, const data::Table* rows, bool byTone)
{
    if (sceneChanging(app)) {
        return nullptr;
    }
    // A given table is searched alone: an id missing there is not looked up in `Item` afterwards.
    const data::Record* row =
        rows != nullptr ? rows->get(static_cast<double>(id)) : repository(app).find("Item", static_cast<double>(id));
    host::Scene* scene = runningScene(app);
    if (row == nullptr || scene == nullptr) {
        return nullptr;
    }
    auto built = readLayout(app, kItemDetailLayout);
    if (!built) {
        return nullptr;
    }
    auto root = built->root;
    root->setPosition(kItemDetailPosition);
    scene->addChild(root, kItemDetailTag, kItemDetailTag);
    if (auto* layer = dynamic_cast<host::Layer*>(root.get())) {
        // Returning true claims each touch for the pop-up. Its priority -257 lies between the tap
        // targets' -256 and the close menu's -258; keep that order when changing one of them.
        layer->enableTouch(kItemDetailPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
    // The pop-up is already on the scene here, so a missing child only leaves its own part
    // unfilled and the root is still returned.
    auto panel = root->getChildByTag(1);
    if (!panel) {
        return root;
    }
    if (auto menu = std::dynamic_pointer_cast<host::Menu>(panel->getChildByTag(7))) {
        menu->setTouchPriority(kItemDetailMenuPriority);
        // The close: the cancel sound, and the pop-up goes.
        if (auto close = std::dynamic_pointer_cast<host::MenuItem>(menu->getChildByTag(1))) {
            app::App* a = &app;
            // The callback hangs below root, so a strong pointer in it would close an ownership
            // cycle and keep the pop-up alive after its removal.
            host::WeakNodePtr weak = root;
            close->setCallback([a, weak](host::MenuItem&) {
                playInterfaceSound(*a, kCancelSound);
                if (auto popup = weak.lock()) {
                    popup->removeFromParent(true);
                }
            });
        }
    }
    if (auto name = std::dynamic_pointer_cast<host::LabelTTF>(panel->getChildByTag(2))) {
        name->setString(rowText(*row, "name"));
    }
    if (auto desc = std::dynamic_pointer_cast<host::LabelTTF>(panel->getChildByTag(6))) {
        desc->setString(rowText(*row, "desc"));
    }
    auto box = panel->getChildByTag(1);
    auto frame = box ? std::dynamic_pointer_cast<host::Sprite>(box->getChildByTag(1)) : nullptr;
    if (frame) {
        auto& textures = engine(app).textures;
        frame->setTexture(ui::getEquipBorder(textures, rowNumber(*row, byTone ? "tone" : "quality")));
        makeIcon(*frame, data::getItemSpriteFrame(textures, rowText(*row, "icon"), viewTrace(app)));
    }
    return root;
}

host::NodePtr showStoneDetail(app::App& app, long long id)
{
    return showItemDetail(app, id, repository(app).table("stone"), true);
}

void showEquipDetail(app::App& app, long long id)
{
    if (sceneChanging(app)) {
        return;
    }
    if (auto view = data::getCommonEquipmentData(repository(app), id, viewTrace(app))) {
        showEquipDetailsLayer(app, *view, true);
    }
}

void doSCD(app::App& app, int tag, host::MenuItem&)
{
    // The 0 still counts as an `extra`; without one the tag would be taken for an owned card's
    // unique id.
    showCardDetail(app, tag, nlohmann::json(0));
}

void doSID(app::App& app, int tag, host::MenuItem&)
{
    showEquipDetail(app, tag);
}

std::shared_ptr<host::Menu> addItemMenu(app::App& app, host::Node* icon, long long id, double factor,
                                        TipHandler handler)
{
    if (icon == nullptr) {
        return nullptr;
    }
    auto menu = host::Menu::create();
    menu->setTag(kItemMenuTag);
    menu->ignoreAnchorPointForPosition(true);
    menu->setPosition(0, 0);
    menu->setAnchorPoint({0.5, 0.5});
    menu->setTouchPriority(kItemMenuPriority);
    auto target = makeTapTarget(app, id, factor, std::move(handler));
    // With its anchor in the corner the target reaches right and up from the icon's origin: factor
    // 1 covers 0 to 54 on both axes.
    target->setAnchorPoint({0, 0});
    menu->addChild(target);
    icon->addChild(menu);
    return menu;
}

std::shared_ptr<host::MenuItem> addItemMenu2(app::App& app, host::Menu& menu, long long id, double factor,
                                             TipHandler handler)
{
    // Anchor and position are left as created; the caller places the returned target.
    auto target = makeTapTarget(app, id, factor, std::move(handler));
    menu.addChild(target);
    return target;
}

TipHandler itemDetailHandler(app::App& app)
{
    app::App* a = &app;
    // Relies on the defaults of showItemDetail: the `Item` table and the border by `quality`.
    return [a](int tag, host::MenuItem&) { showItemDetail(*a, tag); };
}

TipHandler stoneDetailHandler(app::App& app)
{
    app::App* a = &app;
    return [a](int tag, host::MenuItem&) { showStoneDetail(*a, tag); };
}

TipHandler equipDetailHandler(app::App& app)
{
    app::App* a = &app;
    return [a](int tag, host::MenuItem& sender) { doSID(*a, tag, sender); };
}

} // namespace ui
