#pragma once
// `PropertyView`: the element chart pop-up. One element is selected at a time: its title picture
// and a row of recommended partner cards from `AttackNature`; five element buttons switch it, the
// close button shrinks the pop-up away. Over a dimmed screen that swallows every touch.

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "app/modal_layer.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"

namespace app {
class App;
}

namespace ui {

class PropertyView : public app::ModalLayer {
public:
    // The layout's tags.
    struct TAG {
        static constexpr int LABEL_PROPERTY = 11;
        static constexpr int SELECTION = 12;
        static constexpr int MENU = 13;
        static constexpr int FIRE = 1;
        static constexpr int WATER = 2;
        static constexpr int WIND = 3;
        static constexpr int LIGHT = 4;
        static constexpr int DARK = 5;
        static constexpr int BTN_CLOSE = 21;
        static constexpr int LABEL1 = 31;
        static constexpr int LABEL5 = 35;
    };
    // Title pictures by element 1 to 5.
    static constexpr std::array<std::string_view, 5> PROPERTY_TEXTURES = {
        "font_1066.png", "font_1068.png", "font_1067.png", "font_1069.png", "font_1065.png"};
    static constexpr const char* kLayout = "PropertyView";
    static constexpr const char* kSheet = "ccbResources/property_view/property_view.plist";

    // The colour a caller gives is replaced by the modal layer's black dim.
    static std::shared_ptr<PropertyView> create(app::App& app);
    std::string_view typeName() const override { return "PropertyView"; }

    // Builds the content and selects the element; false when the layout does not build.
    bool initWithProperty(int element);
    void renderTo(host::Node& parent);
    void switchProperty(int element);
    void showRecommandFellows(int element);
    void showCard(std::size_t index, long long cardId);
    void onPropertyItemClick(int element);
    void onBtnCloseClick();
    void onWindowClosed();
    void removeTextShadows();

    host::NodePtr selection;
    std::shared_ptr<host::Sprite> labelProperty;
    std::shared_ptr<host::MenuItem> btnClose;
    std::shared_ptr<host::MenuItem> fireItem;
    std::shared_ptr<host::MenuItem> waterItem;
    std::shared_ptr<host::MenuItem> windItem;
    std::shared_ptr<host::MenuItem> lightItem;
    std::shared_ptr<host::MenuItem> darkItem;
    std::vector<host::NodePtr> cards;

private:
    std::shared_ptr<host::MenuItem> itemOf(int element) const;

    app::App* app_ = nullptr;
};

} // namespace ui
