/*
 * Pop-ups are built, given their touch order and only then attached to the parent; closing looks
 * the child up by tag.
 */
#include "screens/social/social_popups.h"

#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "ui/ui_services.h"

namespace social {

host::NodePtr openModalPopup(app::App& app, host::Node& parent, const std::string& layout, int tag, int z, int priority)
{
    // Runs before the build, so a failed layout still removes the earlier pop-up.
    closeChild(&parent, tag);
    auto built = ui::readLayout(app, layout);
    if (!built) {
        return nullptr;
    }
    auto root = built->root;
    if (auto* layer = dynamic_cast<host::Layer*>(root.get())) {
        layer->enableTouch(priority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
    host::forEachDescendant(*root, [priority](host::Node& n) {
        if (auto* menu = dynamic_cast<host::Menu*>(&n)) {
            // With the default priority the layer sits at -128 and its menus at -129.
            menu->setTouchPriority(priority - 1);
        }
    });
    parent.addChild(root, z, tag);
    return root;
}

void closeChild(host::Node* parent, int tag)
{
    if (parent == nullptr) {
        return;
    }
    if (auto node = parent->getChildByTag(tag)) {
        node->removeFromParent(true);
    }
}

} // namespace social
