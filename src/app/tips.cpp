/*
 * Builds the overlays that screens lay over a scene: a rising tip, a two-button pop-up, the
 * tutorial mask and a scrolling ticker. The tip and the pop-up come from named layouts through
 * buildHeld; the holder node is positioned and added to the parent, while the layout's root goes
 * back to the caller. Labels, panels and buttons are found by numeric tag, so the tags here must
 * match the layouts. The delayed callbacks of the tip and the ticker keep weak pointers to their
 * nodes and do nothing once those are gone.
 */
#include "app/tips.h"

#include <algorithm>

#include "app/application.h"
#include "app/error_hook.h"
#include "app/layout_binding.h"
#include "app/screen_adapt.h"
#include "app/scene_table.h"
#include "app/tutorial_mask.h"
#include "host/engine/actions.h"
#include "host/engine/label.h"
#include "host/engine/scroll_view.h"

namespace app {

namespace {

constexpr double kPopupTextMargin = 20; // each side of the pop-up's text, inside its panel

// A layout built as a holder node whose first child is the layout's root layer.
struct Holder {
    host::NodePtr holder;
    host::NodePtr root;
};

// Attaches nothing to the scene: the returned pair keeps both nodes alive until the caller adds
// the holder to a parent. Positions are set on the holder, so the root keeps its own place from
// the layout.
std::optional<Holder> buildHeld(App& app, const std::string& layout)
{
    auto inst = buildLayout(app, layout);
    if (!inst || !inst->root) {
        warning(app, "layout " + layout + " did not build");
        return std::nullopt;
    }
    auto holder = host::Node::create();
    holder->addChild(inst->root);
    return Holder{holder, inst->root};
}

// Tries both label classes in turn, because callers hold only a plain node from a tag lookup. A
// null node fails both casts and gives false, so a failed lookup may be passed in unchecked.
bool setText(const host::NodePtr& node, const std::string& text)
{
    if (auto ttf = std::dynamic_pointer_cast<host::LabelTTF>(node)) {
        ttf->setString(text);
        return true;
    }
    if (auto bm = std::dynamic_pointer_cast<host::LabelBMFont>(node)) {
        bm->setString(text);
        return true;
    }
    return false;
}

} // namespace

host::NodePtr showTips(App& app, host::Node* parent, const std::optional<std::string>& text, double seconds,
                       std::optional<host::Vec2> position)
{
    // Only an absent text stops here; an empty string still shows a tip.
    if (!text) {
        return nullptr;
    }
    // Holds the running scene for the rest of the call, since the parent taken from it is a raw
    // pointer.
    host::ScenePtr running;
    if (parent == nullptr) {
        running = currentScene(app);
        parent = running.get();
    }
    if (parent == nullptr) {
        return nullptr;
    }
    auto built = buildHeld(app, "Hint001");
    if (!built) {
        return nullptr;
    }
    auto label = built->root->getChildByTag(2);
    // Only a TTF label gets the 600 wide box and centring; a bitmap-font label keeps its layout's
    // form and still takes the text below.
    if (auto ttf = std::dynamic_pointer_cast<host::LabelTTF>(label)) {
        ttf->setDimensions({600, 0});
        ttf->setHorizontalAlignment(host::HAlign::Center);
    }
    setText(label, *text);
    const host::Size ps = parent->getContentSize();
    built->holder->setPosition(position.value_or(host::Vec2{ps.width / 2, ps.height / 2}));
    parent->addChild(built->holder, kTipZOrder);
    // The holder goes with the tip, so no empty nodes pile up on the parent.
    host::WeakNodePtr holder = built->holder;
    // The steps run one after another, so the tip lasts one and a half times the given seconds:
    // 0.8 s of rising and 0.4 s of fading make 1.2 s, and the 10 of showTips2 makes 15 s. The weak
    // pointer keeps the action from holding the node it is to remove.
    built->root->runAction(host::Sequence::create(host::MoveBy::create(seconds, {0, 20}),
                                                  host::FadeOut::create(seconds / 2), host::CallFunc::create([holder] {
                                                      if (auto h = holder.lock()) {
                                                          h->removeFromParent();
                                                      }
                                                  })));
    return built->root;
}

host::NodePtr showTips2(App& app, const std::string& text)
{
    app.debug().echo(text);
    return showTips(app, nullptr, text, 10);
}

host::NodePtr PopupTips(App& app, host::Node& parent, const std::string& text, PopupHandler handler, bool swallow)
{
    auto built = buildHeld(app, "Popup_001");
    if (!built) {
        return nullptr;
    }
    built->holder->setPosition(30, 120);
    auto panel = built->root->getChildByTag(1);
    auto menu = panel ? panel->getChildByTag(1) : nullptr;
    // A missing panel, menu or button is passed over, so the pop-up still appears with whatever
    // its layout has.
    for (int tag : {1, 2}) {
        auto item = std::dynamic_pointer_cast<host::MenuItem>(menu ? menu->getChildByTag(tag) : nullptr);
        if (!item) {
            continue;
        }
        if (handler) {
            item->setCallback([handler, tag](host::MenuItem& sender) { handler(tag, sender); });
        } else {
            // The pop-up's root layer is the button's menu's panel's parent.
            item->setCallback([](host::MenuItem& sender) {
                // Walks up from the pressed button instead of capturing the root, so the callback
                // holds no reference that would keep the pop-up alive.
                host::Node* m = sender.getParent();
                host::Node* p = m ? m->getParent() : nullptr;
                host::Node* root = p ? p->getParent() : nullptr;
                if (root != nullptr) {
                    root->removeFromParent();
                }
            });
        }
    }
    if (auto label = panel ? panel->getChildByTag(2) : nullptr) {
        // The panel's size gives both the wrap width and the label's place, 30 above the centre. A
        // panel 400 wide leaves min(460, 400 - 40) = 360 for the text; from 500 upwards it is the
        // full 460.
        const host::Size ps = panel->getContentSize();
        if (auto ttf = std::dynamic_pointer_cast<host::LabelTTF>(label)) {
            // 460 is the label's width on a wide panel; on a narrower one a long text wraps inside it.
            ttf->setDimensions({std::min(460.0, ps.width - 2 * kPopupTextMargin), 0});
        }
        setText(label, text);
        label->setPosition(ps.width / 2, ps.height / 2 + 30);
    }
    if (swallow) {
        // A root that is not a layer cannot take touches, and `swallow` then has no effect.
        // Returning true on Began is what claims the touch.
        if (auto layer = std::dynamic_pointer_cast<host::Layer>(built->root)) {
            DebugOutput* debug = &app.debug();
            layer->enableTouch(host::kMenuTouchPriority, true, [debug](host::Layer::TouchEvent e, const host::Touch&) {
                if (e == host::Layer::TouchEvent::Began) {
                    debug->echo("PopupTips: touch taken");
                    return true;
                }
                if (e == host::Layer::TouchEvent::Ended) {
                    debug->echo("PopupTips: touch ended");
                }
                return false;
            });
        }
    }
    parent.addChild(built->holder);
    return built->root;
}

std::shared_ptr<TutorialMask> yindaoMask(App& app, host::Scene& scene, const std::vector<MaskTarget>& targets)
{
    // The old mask goes first, so a second call replaces it, and a call that then fails on a
    // target leaves the scene without a mask.
    scene.removeChildByTag(kTutorialMaskTag);
    auto root = rootLayerOf(scene);
    std::vector<host::Rect> boxes;
    for (const auto& target : targets) {
        host::Rect box;
        if (const auto* rect = std::get_if<host::Rect>(&target)) {
            box = *rect;
        } else {
            // Without a root layer each name fails, while plain boxes still work. The member's box
            // is measured against the root, so both kinds of target end in the same coordinates.
            auto member = root ? root->getMember(std::get<std::string>(target)) : nullptr;
            if (!member) {
                warning(app, "yindaoMask: no member " + std::get<std::string>(target));
                return nullptr;
            }
            box = getScreenBox(app, *member, *root);
        }
        app.debug().echo("yindaoMask box (" + std::to_string(box.origin.x) + ", " + std::to_string(box.origin.y) +
                         ", " + std::to_string(box.size.width) + ", " + std::to_string(box.size.height) + ")");
        boxes.push_back(box);
    }
    const auto& adapt = app.state<ScreenAdaptTable>();
    auto mask = TutorialMask::create({adapt.TW, adapt.TH}, std::move(boxes));
    // The constant serves as z-order and as tag; the tag is how the next call finds this mask to
    // remove it.
    scene.addChild(mask, kTutorialMaskTag, kTutorialMaskTag);
    return mask;
}

std::optional<host::TimerId> setbuttomscrollview(App& app, host::Node& scrollView, const std::string& text,
                                                 double interval)
{
    (void)app;
    // A scroll view keeps its label and icon in an inner container; any other node is searched
    // directly.
    host::Node* container = &scrollView;
    if (auto* sv = dynamic_cast<host::ScrollView*>(&scrollView)) {
        container = sv->getContainer().get();
    }
    auto label = container->getChildByTag(1);
    if (!label) {
        return std::nullopt;
    }
    setText(label, text);
    // Read after the text is set, because the label's size follows its text.
    const host::Size ls = label->getContentSize();
    scrollView.setContentSize({ls.width / 2, ls.height});
    host::WeakNodePtr weakLabel = label;
    host::WeakNodePtr weakIcon = container->getChildByTag(2);
    // Once the label is gone the timer still fires but does nothing, until the caller removes it
    // by the returned id.
    return scrollView.schedule(
        [weakLabel, weakIcon](double) {
            auto l = weakLabel.lock();
            if (!l) {
                return;
            }
            // Taking x as the label's centre, each tick moves it 5 left until its right edge
            // reaches 0, then restarts it with its left edge at 0: a label 200 wide jumps from
            // -100 to 100. The width is read on each tick, so a changed text is followed.
            const double half = l->getContentSize().width / 2;
            l->setPositionX(l->getPositionX() - 5);
            if (l->getPositionX() + half <= 0) {
                l->setPositionX(half);
            }
            // The icon is optional and trails 20 to the left of the label's left edge.
            if (auto icon = weakIcon.lock()) {
                icon->setPositionX(l->getPositionX() - half - 20);
            }
        },
        interval);
}

} // namespace app
