/*
 * Switches a tapped item or menu off and lets a delayed action on the same node switch it on
 * again; also plays the press bounce.
 */
#include "ui/button_guards.h"

#include "host/engine/actions.h"

namespace ui {

void MenuItemDisableSec(host::MenuItem* item, double seconds, bool grey)
{
    if (item == nullptr) {
        return;
    }
    item->setEnabled(false);
    if (grey) {
        item->setColor({90, 90, 90});
    }
    // The callback receives the node that runs the action, so no pointer to the item has to be
    // captured. The cast recovers its menu item type.
    item->runAction(host::Sequence::create(host::DelayTime::create(seconds), host::CallFuncN::create([](host::Node* n) {
                                               if (auto* i = dynamic_cast<host::MenuItem*>(n)) {
                                                   i->setEnabled(true);
                                                   i->setColor({255, 255, 255});
                                               }
                                           })));
}

void MenuDisableSec(host::Menu& menu, double seconds)
{
    menu.setEnabled(false);
    menu.runAction(host::Sequence::create(host::DelayTime::create(seconds), host::CallFuncN::create([](host::Node* n) {
                                              if (auto* m = dynamic_cast<host::Menu*>(n)) {
                                                  m->setEnabled(true);
                                              }
                                          })));
}

} // namespace ui

namespace ui {

void pressBounce(host::MenuItem* item)
{
    if (item != nullptr) {
        // Both scales are absolute, not relative to the current one, so whatever scale the item
        // had, it ends at 0.5. Use this only for items that rest at 0.5.
        item->runAction(host::Sequence::create(host::ScaleTo::create(0.1, 0.55), host::ScaleTo::create(0.1, 0.5)));
    }
}

} // namespace ui
