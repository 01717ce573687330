/*
 * Builds a pop-up from a named layout, puts it in the running scene under a tag, and later reaches
 * into it or removes it. openPopup hands back the root, which popupButton and setPopupText take to
 * find layout members by name. closePopup needs just the tag and looks the node up in whichever
 * scene runs at that time. No state is kept here between calls.
 */
#include "ui/popup_layer.h"

#include "app/application.h"
#include "app/layout_binding.h"
#include "host/engine/actions.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "ui/ui_services.h"

namespace campaign {

namespace {

constexpr double kGrowSeconds = 0.2;

void raiseMenus(host::Node& root)
{
    // Reaches the menus that are in the tree at this moment; one added to the pop-up later keeps
    // its own priority.
    host::forEachDescendant(root, [](host::Node& n) {
        if (auto* menu = dynamic_cast<host::Menu*>(&n)) {
            menu->setTouchPriority(kPopupPriority);
        }
    });
}

} // namespace

host::NodePtr openPopup(app::App& app, const std::string& layout, PopupPlace place)
{
    host::Scene* scene = ui::runningScene(app);
    if (scene == nullptr) {
        return nullptr;
    }
    auto built = ui::readLayout(app, layout);
    if (!built) {
        return nullptr;
    }
    auto root = built->root;
    if (auto* layer = dynamic_cast<host::Layer*>(root.get())) {
        // Returning true for each event claims the touch. A root that is not a Layer gets no
        // handler here.
        layer->enableTouch(kPopupPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
    raiseMenus(*root);
    if (place.at) {
        root->setPosition(*place.at);
    } else {
        const auto size = app.director().getWinSize();
        // Read before the scale is zeroed, because the grow action has to end at the layout's own
        // scale.
        const double scale = root->getScale();
        root->setPosition(0, 0);
        root->setScale(0);
        // Spawn runs both actions together. In a 640 by 960 window, a root of 400 by 300 ends at x
        // 320 - 200 = 120 and y 480 + 30 - 150 = 360.
        root->runAction(host::Spawn::create(
            host::ScaleTo::create(kGrowSeconds, scale),
            host::MoveTo::create(kGrowSeconds, {size.width / 2 - root->getContentSize().width / 2,
                                                size.height / 2 + 30 - root->getContentSize().height / 2})));
    }
    scene->addChild(root, place.z, place.tag);
    return root;
}

std::shared_ptr<host::MenuItem> popupButton(app::App& app, const host::NodePtr& popup, const std::string& name)
{
    return popup ? app::layoutMember<host::MenuItem>(app, *popup, name) : nullptr;
}

void setPopupText(app::App& app, const host::NodePtr& popup, const std::string& name, const std::string& text)
{
    if (!popup) {
        return;
    }
    if (auto label = app::layoutMember<host::LabelTTF>(app, *popup, name)) {
        label->setString(text);
    }
}

void closePopup(app::App& app, int tag)
{
    if (host::Scene* scene = ui::runningScene(app)) {
        if (auto node = scene->getChildByTag(tag)) {
            node->removeFromParent(true);
        }
    }
}

} // namespace campaign
