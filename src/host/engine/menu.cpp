/*
 * Implements pressable items and the menu that routes touches to them. The menu hooks itself up to
 * touches in its constructor: a touch that begins on an item starts tracking, moves shift the
 * selection between items, and an end or a cancel clears both. The enabled and selected flags live
 * in the base item, while the picture and label items override the state changes to alter their
 * look and then rely on those flags. The menu holds the selected item weakly, so an item removed
 * during a touch is simply no longer there to fire.
 */
#include "host/engine/menu.h"

#include <algorithm>

#include "host/engine/label.h"
#include "host/engine/scroll_view.h"
#include "host/engine/sprite.h"
#include "host/engine/texture.h"

namespace host {

// --- MenuItem ------------------------------------------------------------------------------

std::shared_ptr<MenuItem> MenuItem::create(Callback cb)
{
    auto item = std::make_shared<MenuItem>();
    item->setCallback(std::move(cb));
    return item;
}

bool MenuItem::activate()
{
    if (!enabled_ || !callback_) {
        return false;
    }
    NodePtr keep = weak_from_this().lock(); // the callback may remove the item
    // Run from a copy, so that a callback which sets or clears the item's callback does not
    // destroy the function being executed.
    auto cb = callback_;
    cb(*this);
    return true;
}

// Replaces whatever callback the item had. The name is stored even when fn is empty, and the item
// then no longer fires.
bool MenuItem::bindTapHandler(std::function<void(Node& sender)> fn, const std::string& handlerName)
{
    handlerName_ = handlerName;
    // Wrapping an empty function would give a callback that looks set but throws when called, so
    // it is stored as no callback.
    if (fn) {
        callback_ = [fn = std::move(fn)](MenuItem& sender) { fn(sender); };
    } else {
        callback_ = nullptr;
    }
    return true;
}

std::string MenuItem::describe() const
{
    std::string out = Node::describe();
    if (!handlerName_.empty()) {
        out += " handler=" + handlerName_;
    }
    if (!enabled_) {
        out += " disabled";
    }
    if (selected_) {
        out += " selected";
    }
    return out;
}

// --- MenuItemSprite ------------------------------------------------------------------------

std::shared_ptr<MenuItemSprite> MenuItemSprite::create(const NodePtr& normal, const NodePtr& selectedImage,
                                                       const NodePtr& disabled, Callback cb)
{
    auto item = std::make_shared<MenuItemSprite>();
    item->setNormalImage(normal);
    item->setSelectedImage(selectedImage);
    item->setDisabledImage(disabled);
    item->setCallback(std::move(cb));
    return item;
}

void MenuItemSprite::replaceImage(NodePtr& slot, const NodePtr& image)
{
    // Setting the same picture again leaves the child and its place in the child order alone.
    if (slot == image) {
        return;
    }
    if (slot) {
        removeChild(slot.get());
    }
    slot = image;
    if (image) {
        // The picture fills the item's box.
        image->removeFromParent(false);
        // With its anchor and position both at zero, the picture's corner lies on the item's
        // origin.
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image);
    }
    updateImages();
}

void MenuItemSprite::setNormalImage(const NodePtr& image)
{
    replaceImage(normalImage_, image);
    // The size is taken from the picture at this moment; removing the picture shrinks the item to
    // zero size.
    setContentSize(image ? image->getContentSize() : Size{});
}

void MenuItemSprite::setSelectedImage(const NodePtr& image)
{
    replaceImage(selectedImage_, image);
}

void MenuItemSprite::setDisabledImage(const NodePtr& image)
{
    replaceImage(disabledImage_, image);
}

// Disabled wins over selected, and a state without its own picture shows the normal one. An item
// that is disabled and selected but has no disabled picture shows the normal picture, not the
// selected one.
void MenuItemSprite::updateImages()
{
    NodePtr shown = normalImage_;
    if (!isEnabled() && disabledImage_) {
        shown = disabledImage_;
    } else if (isEnabled() && isSelected() && selectedImage_) {
        shown = selectedImage_;
    }
    // Comparing nodes rather than slots keeps a node visible when it fills two slots and one of
    // them is shown.
    for (const NodePtr* img : {&normalImage_, &selectedImage_, &disabledImage_}) {
        if (*img) {
            (*img)->setVisible(*img == shown);
        }
    }
}

void MenuItemSprite::setEnabled(bool on)
{
    // The base call comes first, because updateImages() reads the flag it sets. The same order
    // holds in selected() and unselected().
    MenuItem::setEnabled(on);
    updateImages();
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateImages();
}

// --- MenuItemImage -------------------------------------------------------------------------

std::shared_ptr<MenuItemImage> MenuItemImage::create(TextureCache& cache, const std::string& normalFile,
                                                     const std::string& selectedFile, const std::string& disabledFile,
                                                     Callback cb)
{
    auto item = std::make_shared<MenuItemImage>();
    // An empty name must give null and not an empty sprite, since a null slot is what makes
    // updateImages() fall back to the normal picture.
    auto picture = [&](const std::string& file) -> NodePtr {
        return file.empty() ? nullptr : Sprite::create(cache, file);
    };
    item->normalFile_ = normalFile;
    item->setNormalImage(picture(normalFile));
    item->setSelectedImage(picture(selectedFile));
    item->setDisabledImage(picture(disabledFile));
    item->setCallback(std::move(cb));
    return item;
}

std::string MenuItemImage::describe() const
{
    std::string out = MenuItem::describe();
    if (!normalFile_.empty()) {
        out += " " + describeText("picture", normalFile_);
    }
    return out;
}

// --- MenuItemLabel -------------------------------------------------------------------------

std::shared_ptr<MenuItemLabel> MenuItemLabel::create(const NodePtr& label, Callback cb)
{
    auto item = std::make_shared<MenuItemLabel>();
    item->setLabel(label);
    item->setCallback(std::move(cb));
    return item;
}

void MenuItemLabel::setLabel(const NodePtr& label)
{
    if (label_) {
        removeChild(label_.get());
    }
    label_ = label;
    if (label) {
        label->removeFromParent(false);
        label->setAnchorPoint({0, 0});
        label->setPosition(0, 0);
        addChild(label);
        enabledColor_ = label->getColor();
        setContentSize(label->getContentSize());
    } else {
        setContentSize({});
    }
}

void MenuItemLabel::setEnabled(bool on)
{
    // Acts only on a real change, and so must run before the base call updates the flag. Disabling
    // twice would otherwise save the grey as the enabled colour, and enabling could not bring the
    // first colour back.
    if (label_ && on != isEnabled()) {
        if (on) {
            label_->setColor(enabledColor_);
        } else {
            enabledColor_ = label_->getColor();
            label_->setColor(kDisabledColor);
        }
    }
    MenuItem::setEnabled(on);
}

void MenuItemLabel::selected()
{
    // The guard stops a repeated press from compounding: scale 1 becomes 1.2, where a second pass
    // would give 1.44 and remember 1.2 as the original.
    if (!isSelected()) {
        originalScale_ = getScale();
        setScale(originalScale_ * kPressedScale);
    }
    MenuItem::selected();
}

void MenuItemLabel::unselected()
{
    // Without a press before it, this would overwrite the item's scale with a stale or default
    // originalScale_.
    if (isSelected()) {
        setScale(originalScale_);
    }
    MenuItem::unselected();
}

// --- Menu ----------------------------------------------------------------------------------

Menu::Menu()
{
    // The handler is filled in before it is handed over, since a later change of priority needs a
    // new registration.
    auto h = std::make_shared<TouchHandler>();
    h->priority = kMenuTouchPriority;
    h->swallow = true;
    // The dispatcher only calls these while the node is alive.
    h->began = [this](const Touch& t) { return touchBegan(t); };
    h->moved = [this](const Touch& t) { touchMoved(t); };
    h->ended = [this](const Touch& t) { touchEnded(t); };
    h->cancelled = [this](const Touch& t) { touchCancelled(t); };
    setTouchHandler(h);
    setTouchEnabled(true);
}

std::shared_ptr<Menu> Menu::create()
{
    return std::make_shared<Menu>();
}

std::shared_ptr<Menu> Menu::create(const std::vector<std::shared_ptr<MenuItem>>& items)
{
    auto menu = create();
    for (const auto& item : items) {
        if (item) {
            menu->addChild(item);
        }
    }
    return menu;
}

// Disabling during a touch also ends the tracking, so the rest of that touch is ignored and its
// item does not fire.
void Menu::setEnabled(bool on)
{
    enabled_ = on;
    if (!on) {
        if (auto item = selected_.lock()) {
            item->unselected();
        }
        selected_.reset();
        tracking_ = false;
    }
}

void Menu::setTouchPriority(int priority)
{
    auto h = touchHandler();
    if (!h || h->priority == priority) {
        return;
    }
    h->priority = priority;
    setTouchHandler(h); // registers again under the new priority
}

int Menu::touchPriority() const
{
    return touchHandler() ? touchHandler()->priority : kMenuTouchPriority;
}

void Menu::setSwallowsTouches(bool swallow)
{
    if (auto h = touchHandler()) {
        h->swallow = swallow;
    }
}

bool Menu::swallowsTouches() const
{
    return touchHandler() && touchHandler()->swallow;
}

std::vector<std::shared_ptr<MenuItem>> Menu::items() const
{
    std::vector<std::shared_ptr<MenuItem>> out;
    for (const NodePtr& c : getChildren()) {
        if (auto item = std::dynamic_pointer_cast<MenuItem>(c)) {
            out.push_back(std::move(item));
        }
    }
    return out;
}

// Walks the children backwards, so the last one wins where items overlap. A hidden or disabled
// item does not block the search, and an enabled one beneath it can be returned.
std::shared_ptr<MenuItem> Menu::itemForTouch(Vec2 world) const
{
    if (!insideClippingAncestors(*this, world)) {
        return nullptr;
    }
    const auto& kids = getChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto item = std::dynamic_pointer_cast<MenuItem>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->hitTest(world)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::touchBegan(const Touch& t)
{
    // While one touch is tracked, a second finger is refused, so there is at most one selected
    // item.
    if (!enabled_ || tracking_ || !isVisibleInTree()) {
        return false;
    }
    auto item = itemForTouch(t.location);
    if (!item) {
        return false;
    }
    tracking_ = true;
    selected_ = item;
    item->selected();
    return true;
}

// Sliding off an item into a gap leaves tracking on with nothing selected, so sliding back selects
// the item again. If both are null, nothing changes.
void Menu::touchMoved(const Touch& t)
{
    if (!tracking_) {
        return;
    }
    auto now = itemForTouch(t.location);
    auto before = selected_.lock();
    if (now == before) {
        return;
    }
    if (before) {
        before->unselected();
    }
    selected_ = now;
    if (now) {
        now->selected();
    }
}

void Menu::touchEnded(const Touch& t)
{
    if (!tracking_) {
        return;
    }
    touchMoved(t); // the end point decides which item, if any, fires
    // Tracking and selection are cleared before the callback runs. A callback that disables the
    // menu or makes it exit then finds no press left to undo.
    tracking_ = false;
    auto item = selected_.lock();
    selected_.reset();
    if (item) {
        item->unselected();
        if (enabled_) {
            item->activate();
        }
    }
}

void Menu::touchCancelled(const Touch&)
{
    tracking_ = false;
    if (auto item = selected_.lock()) {
        item->unselected();
    }
    selected_.reset();
}

void Menu::onExit()
{
    // Leaving in the middle of a touch must drop the press; otherwise the item would stay selected
    // and tracking_ would refuse each new touch.
    touchCancelled(Touch{});
    Node::onExit();
}

void Menu::alignItemsVertically(double padding)
{
    const auto list = items();
    // Starting at minus one padding cancels the extra one added after the last item. Heights 40
    // and 20 with padding 5 give 65, so y starts at 32.5 and the centres land at 12.5 and -22.5.
    // Positions are centres, which relies on the items' default anchor of 0.5.
    double height = -padding;
    for (const auto& item : list) {
        height += item->getContentSize().height * item->getScaleY() + padding;
    }
    double y = height / 2;
    for (const auto& item : list) {
        const double h = item->getContentSize().height * item->getScaleY();
        item->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(double padding)
{
    const auto list = items();
    // The same scheme from left to right: widths 30 and 50 with padding 10 give 90, so x starts at
    // -45 and the centres are -30 and 20. Hidden items take up room too.
    double width = -padding;
    for (const auto& item : list) {
        width += item->getContentSize().width * item->getScaleX() + padding;
    }
    double x = -width / 2;
    for (const auto& item : list) {
        const double w = item->getContentSize().width * item->getScaleX();
        item->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

std::string Menu::describe() const
{
    std::string out = Node::describe();
    if (!enabled_) {
        out += " disabled";
    }
    return out;
}

} // namespace host
