#pragma once
// Buttons. A Menu holds MenuItems and takes touches for them through the touch dispatcher, at the
// menu priority (-128) by default, swallowing what it claims: a touch that begins on an enabled,
// visible item is claimed and that item is selected; moving selects the item under the finger (or
// none); lifting the finger activates the selected item. A touch that starts on no item is left to
// the handlers after the menu.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/engine/node.h"
#include "host/engine/touch.h"

namespace host {

class TextureCache;

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem& sender)>;

    MenuItem() { setAnchorPoint({0.5, 0.5}); }
    static std::shared_ptr<MenuItem> create(Callback cb = {});

    std::string_view typeName() const override { return "MenuItem"; }

    void setCallback(Callback cb) { callback_ = std::move(cb); }
    bool hasCallback() const { return static_cast<bool>(callback_); }
    // Runs the callback when the item is enabled; true when it ran. The test driver may call it.
    bool activate();

    virtual void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }

    // The handler name a layout bound the item to (for listings and the test driver).
    void setHandlerName(std::string name) { handlerName_ = std::move(name); }
    const std::string& handlerName() const { return handlerName_; }
    bool bindTapHandler(std::function<void(Node& sender)> fn, const std::string& handlerName) override;

    // The item's box in its parent's space.
    Rect rect() const { return boundingBox(); }

    std::string describe() const override;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
    std::string handlerName_;
};

// An item shown by pictures: the normal one, and the selected and disabled ones when given (else
// the normal one stays). The item's size is the normal picture's.
class MenuItemSprite : public MenuItem {
public:
    static std::shared_ptr<MenuItemSprite> create(const NodePtr& normal, const NodePtr& selectedImage = nullptr,
                                                  const NodePtr& disabled = nullptr, Callback cb = {});

    std::string_view typeName() const override { return "MenuItemSprite"; }

    void setNormalImage(const NodePtr& image);
    void setSelectedImage(const NodePtr& image);
    void setDisabledImage(const NodePtr& image);
    const NodePtr& getNormalImage() const { return normalImage_; }
    const NodePtr& getSelectedImage() const { return selectedImage_; }
    const NodePtr& getDisabledImage() const { return disabledImage_; }

    void setEnabled(bool on) override;
    void selected() override;
    void unselected() override;

private:
    void replaceImage(NodePtr& slot, const NodePtr& image);
    void updateImages();

    NodePtr normalImage_;
    NodePtr selectedImage_;
    NodePtr disabledImage_;
};

// A picture item made from files through the texture cache (empty names give no picture).
class MenuItemImage : public MenuItemSprite {
public:
    static std::shared_ptr<MenuItemImage> create(TextureCache& cache, const std::string& normalFile,
                                                 const std::string& selectedFile = "",
                                                 const std::string& disabledFile = "", Callback cb = {});
    std::string_view typeName() const override { return "MenuItemImage"; }
    std::string describe() const override;

private:
    std::string normalFile_;
};

// An item shown by a label (any node with a text); it grows while pressed and greys out when disabled.
class MenuItemLabel : public MenuItem {
public:
    static constexpr double kPressedScale = 1.2;
    static constexpr Color3B kDisabledColor{126, 126, 126};

    static std::shared_ptr<MenuItemLabel> create(const NodePtr& label, Callback cb = {});
    std::string_view typeName() const override { return "MenuItemLabel"; }

    void setLabel(const NodePtr& label);
    const NodePtr& getLabel() const { return label_; }
    void setEnabled(bool on) override;
    void selected() override;
    void unselected() override;

private:
    NodePtr label_;
    double originalScale_ = 1.0;
    Color3B enabledColor_;
};

class Menu : public Node {
public:
    Menu();
    static std::shared_ptr<Menu> create();
    static std::shared_ptr<Menu> create(const std::vector<std::shared_ptr<MenuItem>>& items);

    std::string_view typeName() const override { return "Menu"; }

    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    void setTouchPriority(int priority);
    int touchPriority() const;
    void setSwallowsTouches(bool swallow);
    bool swallowsTouches() const;

    // Its items, in child order.
    std::vector<std::shared_ptr<MenuItem>> items() const;
    MenuItem* selectedItem() const { return selected_.lock().get(); }
    // The enabled, visible item under a world point (topmost first), or null. Items outside a
    // clipping ancestor (a scroll view) do not count.
    std::shared_ptr<MenuItem> itemForTouch(Vec2 world) const;

    // Lines the items up around the menu's origin with `padding` between them.
    void alignItemsVertically(double padding = 5);
    void alignItemsHorizontally(double padding = 5);

    void onExit() override;
    std::string describe() const override;

private:
    bool touchBegan(const Touch& t);
    void touchMoved(const Touch& t);
    void touchEnded(const Touch& t);
    void touchCancelled(const Touch& t);

    bool enabled_ = true;
    bool tracking_ = false;
    std::weak_ptr<MenuItem> selected_;
};

} // namespace host
