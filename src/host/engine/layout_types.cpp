/*
 * Teaches a layout reader to build the engine's nodes from JSON objects. The builders listed in
 * the type table read their fields through a helper that puts a fallback in place of a missing or
 * mistyped value and remembers the first mistake. A builder does not stop at a mistake: it runs to
 * its end, and the final step hands out either the node or the remembered error. Registration
 * stores one closure per type name, and such a closure takes the engine services from the build
 * context when a node is built, not when the type is registered. Textures and sprite frames come
 * from those shared services, so the order in which a builder asks for pictures can matter.
 */
#include "host/engine/layout_types.h"

#include <algorithm>
#include <limits>

#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/particle_system.h"
#include "host/engine/progress_timer.h"
#include "host/engine/rich_text.h"
#include "host/engine/scale9_sprite.h"
#include "host/engine/scroll_view.h"
#include "host/engine/sprite.h"
#include "host/engine/sprite_batch_node.h"
#include "host/engine/table_view.h"
#include "host/engine/text_field.h"

namespace host {

using nlohmann::json;
using Made = std::variant<NodePtr, LayoutError>;

namespace {

// Field readers that turn a wrong type into an error naming the field.
struct Fields {
    // Both references are borrowed, so a Fields must not outlive the build call it was made for.
    const json& j;
    NodeBuildContext& ctx;
    std::optional<LayoutError> error;

    std::string text(const char* key, const std::string& fallback = "")
    {
        // The presence test has to come first, because reading an absent key from a const json
        // with [] is undefined. An explicit null counts as present and so ends in the type error,
        // not in the fallback.
        if (!j.contains(key)) {
            return fallback;
        }
        if (!j[key].is_string()) {
            fail(key, "expected text");
            return fallback;
        }
        return j[key].get<std::string>();
    }
    double number(const char* key, double fallback)
    {
        if (!j.contains(key)) {
            return fallback;
        }
        if (!j[key].is_number()) {
            fail(key, "expected a number");
            return fallback;
        }
        return j[key].get<double>();
    }
    bool flag(const char* key, bool fallback)
    {
        if (!j.contains(key)) {
            return fallback;
        }
        if (!j[key].is_boolean()) {
            fail(key, "expected true or false");
            return fallback;
        }
        return j[key].get<bool>();
    }
    // An empty result stands for both an absent field and a malformed one; only the latter records
    // an error. Callers tell "no value" by emptiness, so n must be above zero. For n = 2, [3, 4]
    // is returned as is, while [3], [] and [3, "4"] are errors.
    std::vector<double> numbers(const char* key, std::size_t n)
    {
        if (!j.contains(key)) {
            return {};
        }
        const json& v = j[key];
        if (!v.is_array() || v.size() != n ||
            !std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); })) {
            fail(key, "expected a list of " + std::to_string(n) + " numbers");
            return {};
        }
        std::vector<double> out;
        for (const auto& x : v) {
            out.push_back(x.get<double>());
        }
        return out;
    }
    std::optional<Size> size(const char* key)
    {
        auto v = numbers(key, 2);
        if (v.empty()) {
            return std::nullopt;
        }
        return Size{v[0], v[1]};
    }
    std::optional<Vec2> point(const char* key)
    {
        auto v = numbers(key, 2);
        if (v.empty()) {
            return std::nullopt;
        }
        return Vec2{v[0], v[1]};
    }
    // Only the shape of the list can be an error here; the components are forced into range
    // instead. With three components the alpha is 255.
    Color4B color4(const char* key, Color4B fallback)
    {
        if (!j.contains(key)) {
            return fallback;
        }
        const json& v = j[key];
        if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
            fail(key, "expected [r, g, b] or [r, g, b, a]");
            return fallback;
        }
        // Clamping comes before the cast because converting a double outside the target's range is
        // undefined. [300, -5, 12.7] gives 255, 0, 12, and a component that is not a number reads
        // as 0.
        auto c = [&](std::size_t i) {
            return static_cast<std::uint8_t>(std::clamp(v[i].is_number() ? v[i].get<double>() : 0.0, 0.0, 255.0));
        };
        return {c(0), c(1), c(2), v.size() == 4 ? c(3) : std::uint8_t{255}};
    }
    // An absent field reads as "left". A field of the wrong type does too, but text() has already
    // recorded the error, so the node is still refused at the end.
    HAlign hAlign(const char* key)
    {
        const std::string a = text(key, "left");
        if (a == "center")
            return HAlign::Center;
        if (a == "right")
            return HAlign::Right;
        if (a != "left")
            fail(key, "expected left, center or right");
        return HAlign::Left;
    }
    VAlign vAlign(const char* key)
    {
        const std::string a = text(key, "top");
        if (a == "center")
            return VAlign::Center;
        if (a == "bottom")
            return VAlign::Bottom;
        if (a != "top")
            fail(key, "expected top, center or bottom");
        return VAlign::Top;
    }
    ScrollDirection direction(const char* key, ScrollDirection fallback)
    {
        // Absence is handled here because text() would return an empty string for it, which the
        // last branch below would report as an unknown word.
        if (!j.contains(key)) {
            return fallback;
        }
        const std::string d = text(key);
        if (d == "horizontal")
            return ScrollDirection::Horizontal;
        if (d == "vertical")
            return ScrollDirection::Vertical;
        if (d == "both")
            return ScrollDirection::Both;
        if (d == "none")
            return ScrollDirection::None;
        // For a value that is not text this is the second failure, and the message from text()
        // stays.
        fail(key, "expected horizontal, vertical, both or none");
        return fallback;
    }
    // Keeps the first error only. Later ones may merely follow from the fallback that the first
    // one left behind.
    void fail(const char* key, const std::string& message)
    {
        if (!error) {
            error = ctx.error(key, message);
        }
    }
    // Every table builder ends here. If an error was recorded, the finished node is dropped and
    // the error is returned in its place.
    Made done(NodePtr node) const
    {
        if (error) {
            return *error;
        }
        return node;
    }
};

TextureCache* texturesOf(NodeBuildContext& ctx)
{
    return ctx.services != nullptr ? &ctx.services->textures : nullptr;
}

// A sprite from "frame" (sprite-frame cache) or "file" (texture cache), "size" sizing the placeholder.
SpritePtr makeSprite(Fields& f, EngineServices& services, bool grey)
{
    const std::string frame = f.text("frame");
    const std::string file = f.text("file");
    SpritePtr sprite;
    if (!frame.empty()) {
        sprite = grey ? GreySprite::createWithSpriteFrameName(services.spriteFrames, frame)
                      : Sprite::createWithSpriteFrameName(services.spriteFrames, frame);
    }
    if (!sprite && !file.empty()) {
        auto placeholder = f.size("size");
        sprite = placeholder ? Sprite::create(services.textures, file, *placeholder)
                             : Sprite::create(services.textures, file);
        if (grey && sprite) {
            sprite->setGrey(true);
        }
        // Recorded whenever the file branch ran, even without a "size" field; a sprite made from a
        // frame leaves "size" unmarked.
        f.ctx.consumed.insert("size");
    }
    if (!sprite) {
        sprite = Sprite::create();
    }
    return sprite;
}

void add(LayoutReader& reader, const std::string& type, Made (*fn)(Fields&, EngineServices&))
{
    // The closure copies the function pointer, since it is called long after this function has
    // returned.
    reader.registerType(type, [fn](const json& j, NodeBuildContext& ctx) -> Made {
        if (ctx.services == nullptr) {
            return ctx.error("type", "no engine services for \"" + j.value("type", std::string{}) + "\"");
        }
        Fields f{j, ctx, std::nullopt};
        return fn(f, *ctx.services);
    });
}

// The default fill is opaque black. Without a "size" the layer's own one-argument create decides
// its extent.
Made buildLayerColor(Fields& f, EngineServices&)
{
    const Color4B c = f.color4("fill", {0, 0, 0, 255});
    auto size = f.size("size");
    auto layer = size ? LayerColor::create(c, *size) : LayerColor::create(c);
    return f.done(layer);
}

Made buildSprite(Fields& f, EngineServices& s)
{
    return f.done(makeSprite(f, s, false));
}

Made buildGreySprite(Fields& f, EngineServices& s)
{
    return f.done(makeSprite(f, s, true));
}

// "file" is read only when no frame was found, so a mistyped "file" beside a good frame goes
// unreported. Missing insets become a default Rect.
Made buildScale9Sprite(Fields& f, EngineServices& s)
{
    auto insets = f.numbers("insets", 4);
    const Rect capInsets = insets.empty() ? Rect{} : Rect{insets[0], insets[1], insets[2], insets[3]};
    const std::string frame = f.text("frame");
    std::shared_ptr<Scale9Sprite> sprite =
        frame.empty() ? nullptr : Scale9Sprite::createWithSpriteFrameName(s.spriteFrames, frame, capInsets);
    if (!sprite) { // no such frame (its sheet is missing): the file, as for a sprite
        sprite = Scale9Sprite::create(s.textures, f.text("file"), capInsets);
    }
    return f.done(sprite);
}

Made buildSpriteBatchNode(Fields& f, EngineServices& s)
{
    return f.done(SpriteBatchNode::create(s.textures, f.text("file")));
}

// The bar's picture takes the same fields as a sprite, including the fall back from frame to file.
Made buildProgressTimer(Fields& f, EngineServices& s)
{
    auto bar = ProgressTimer::create(makeSprite(f, s, false));
    // "bar" needs no call, as the timer keeps the type it was created with. An unknown word is
    // recorded and the remaining fields are still applied.
    if (const std::string type = f.text("barType", "bar"); type == "radial") {
        bar->setType(ProgressTimerType::Radial);
    } else if (type != "bar") {
        f.fail("barType", "expected bar or radial");
    }
    if (auto m = f.point("midpoint")) {
        bar->setMidpoint(*m);
    }
    if (auto r = f.point("barChangeRate")) {
        bar->setBarChangeRate(*r);
    }
    bar->setPercentage(f.number("percent", 100));
    return f.done(bar);
}

Made buildParticleSystem(Fields& f, EngineServices& s)
{
    auto p = ParticleSystem::create(s.textures, f.text("file"));
    p->setAutoRemoveOnFinish(f.flag("autoRemove", false));
    return f.done(p);
}

// The fields are read inside one argument list, whose evaluation order C++ leaves open. With two
// bad fields, which of them gets reported is therefore not fixed.
Made buildLabelTTF(Fields& f, EngineServices&)
{
    auto dims = f.size("dimensions");
    auto label = LabelTTF::create(f.text("text"), f.text("font"), f.number("fontSize", 12), dims.value_or(Size{}),
                                  f.hAlign("hAlign"), f.vAlign("vAlign"));
    return f.done(label);
}

Made buildLabelBMFont(Fields& f, EngineServices& s)
{
    return f.done(LabelBMFont::create(f.text("text"), f.text("fnt"), s.resourceRoot()));
}

Made buildLabelAtlas(Fields& f, EngineServices& s)
{
    auto glyph = f.size("glyph").value_or(Size{16, 16});
    // Only the first byte is used: "A1" starts the sheet at 'A'. An empty string falls back to
    // '0', the same as an absent field.
    const std::string start = f.text("startChar", "0");
    return f.done(LabelAtlas::create(s.textures, f.text("text"), f.text("sheet"), glyph.width, glyph.height,
                                     start.empty() ? '0' : start[0]));
}

Made buildRichText(Fields& f, EngineServices&)
{
    return f.done(RichText::create(f.text("text"), f.number("maxWidth", 0), f.text("font"), f.number("fontSize", 12)));
}

Made buildTextField(Fields& f, EngineServices&)
{
    TextFieldConfig c;
    c.placeholder = f.text("placeholder");
    c.fontName = f.text("font");
    c.fontSize = f.number("fontSize", 12);
    c.size = f.size("size").value_or(Size{});
    // Converting a number past the integer range is undefined: such a field is an error.
    const double maxLength = f.number("maxLength", 0);
    if (maxLength > 1e9) {
        f.fail("maxLength", "expected at most 1000000000");
    }
    // The clamp still matters after a recorded failure, because the builder carries on and the
    // cast must stay defined. 12.9 becomes 12 and -5 becomes 0 without an error, while 2e9 becomes
    // 1e9 in a field that is then refused.
    c.maxLength = static_cast<std::size_t>(std::clamp(maxLength, 0.0, 1e9));
    c.masked = f.flag("masked", false);
    return f.done(CursorTextField::create(c));
}

Made buildMenu(Fields& f, EngineServices&)
{
    auto menu = Menu::create();
    // Without the field the priority set by the Menu constructor stays untouched.
    if (f.j.contains("priority")) {
        const double priority = f.number("priority", kMenuTouchPriority);
        constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
        if (priority < lo || priority > hi) {
            f.fail("priority", "expected a number within the integer range");
        }
        // Clamped for the same reason as a text field's length: the failure above does not return.
        // The cast drops fractions, so -128.7 gives -128.
        menu->setTouchPriority(static_cast<int>(std::clamp(priority, lo, hi)));
    }
    menu->setEnabled(f.flag("enabled", true));
    return f.done(menu);
}

Made buildMenuItemImage(Fields& f, EngineServices& s)
{
    // A missing picture's placeholder takes the button's size (the cache keeps the first size asked).
    if (auto size = f.size("size")) {
        for (const char* key : {"normal", "selected", "disabled"}) {
            if (const std::string file = f.text(key); !file.empty()) {
                s.textures.addImage(file, *size);
            }
        }
        f.ctx.consumed.insert("size");
    }
    auto item = MenuItemImage::create(s.textures, f.text("normal"), f.text("selected"), f.text("disabled"));
    item->setEnabled(f.flag("enabled", true));
    return f.done(item);
}

// The enabled state is set after the label is in place, so that a disabled item can save the
// label's colour and grey it.
Made buildMenuItemLabel(Fields& f, EngineServices&)
{
    auto label = LabelTTF::create(f.text("text"), f.text("font"), f.number("fontSize", 12));
    auto item = MenuItemLabel::create(label);
    item->setEnabled(f.flag("enabled", true));
    return f.done(item);
}

Made buildScrollView(Fields& f, EngineServices&)
{
    auto view = ScrollView::create(f.size("viewSize").value_or(Size{}));
    if (auto c = f.size("containerSize")) {
        view->setContainerSize(*c);
    }
    view->setDirection(f.direction("direction", ScrollDirection::Vertical));
    // "size" is marked even though it is not read here; the extent comes from "viewSize", and the
    // content's from "containerSize".
    f.ctx.consumed.insert("size");
    return f.done(view);
}

Made buildTableView(Fields& f, EngineServices&)
{
    auto view = TableView::create(f.size("viewSize").value_or(Size{}), {}, f.size("cellSize").value_or(Size{}),
                                  f.direction("direction", ScrollDirection::Vertical));
    f.ctx.consumed.insert("size");
    return f.done(view);
}

// The types that need the engine's services, each with what builds it.
constexpr struct {
    const char* type;
    Made (*build)(Fields& f, EngineServices& services);
} kTypes[] = {
    {"LayerColor", buildLayerColor},
    {"Sprite", buildSprite},
    {"GreySprite", buildGreySprite},
    {"Scale9Sprite", buildScale9Sprite},
    {"SpriteBatchNode", buildSpriteBatchNode},
    {"ProgressTimer", buildProgressTimer},
    {"ParticleSystem", buildParticleSystem},
    {"LabelTTF", buildLabelTTF},
    {"LabelBMFont", buildLabelBMFont},
    {"LabelAtlas", buildLabelAtlas},
    {"RichText", buildRichText},
    {"TextField", buildTextField},
    {"Menu", buildMenu},
    {"MenuItemImage", buildMenuItemImage},
    {"MenuItemLabel", buildMenuItemLabel},
    {"ScrollView", buildScrollView},
    {"TableView", buildTableView},
};

} // namespace

// Scene and Layer are registered directly and skip the services check, so they can be built even
// when the context has no services. The table's types return an error in that case.
void registerStandardLayoutTypes(LayoutReader& reader, EngineServices& services)
{
    (void)services;
    (void)texturesOf;
    reader.registerType("Scene", [](const json&, NodeBuildContext&) -> Made { return Scene::create(); });
    reader.registerType("Layer", [](const json&, NodeBuildContext&) -> Made { return Layer::create(); });
    for (const auto& [type, build] : kTypes) {
        add(reader, type, build);
    }
}

} // namespace host
