/*
 * Builds the mask that covers a scene during the tutorial, decides which touches it keeps, and
 * fills the talk bubble placed on it. NewYindaoMask takes the old mask away and assembles a new
 * one from hands, a dark layer and nodes lifted out of the scene, then adds it under
 * kGuideMaskTag, the tag by which the other functions find it. A touch is converted to design
 * coordinates, given to the tap action, and then claimed unless it lies in a hole or the action
 * lets it through. Because that action may replace the very mask it runs on, removal goes through
 * retire, which can put it off until the touch is over.
 */
#include "screens/tutorial/guide_mask.h"

#include <algorithm>
#include <sstream>

#include "app/application.h"
#include "app/error_hook.h"
#include "app/layout_binding.h"
#include "app/scene_table.h"
#include "app/screen_adapt.h"
#include "app/tutorial_mask.h"
#include "data/card_images.h"
#include "host/engine/actions.h"
#include "host/engine/label.h"
#include "host/engine/sprite.h"
#include "ui/ui_services.h"

namespace tutorial {

namespace {

// At scale 0.5 the sheet covers 320 by 480 design units, and its centre at (160, 240) puts its
// lower corner on the origin.
constexpr host::Size kSheetSize{640, 960};
constexpr host::Vec2 kSheetPosition{160, 240};
// The hand layout's root takes the window's size; scaled about its centre, its pointer (child 1, at
// the origin) lands on the rectangle's centre.
constexpr double kHandLayoutScale = 0.5;
constexpr host::Vec2 kHandOffset{80, 120};

struct Speaker {
    const char* picture; // card picture by code
    int name;            // text of section freshGuider
};
// Speaker numbers start at 1, so number 3 reads the third entry, which shows the same picture and
// name as number 1.
constexpr Speaker kSpeakers[] = {
    {"card4003901", 1}, {"card4022401", 2}, {"card4003901", 1}, {"card4015801", 3}, {"card4023801", 4},
};

// Goes down one level per tag: {1, 1, 4} is child 4 of child 1 of child 1. The first missing
// child, or an empty list, gives null.
host::NodePtr childPath(const host::Node& root, std::initializer_list<int> tags)
{
    host::NodePtr node;
    const host::Node* at = &root;
    for (int tag : tags) {
        node = at->getChildByTag(tag);
        if (!node) {
            return nullptr;
        }
        at = node.get();
    }
    return node;
}

// A null node or one of another type is ignored, so callers can pass the result of childPath
// unchecked.
void setLabelText(const host::NodePtr& node, const std::string& text)
{
    if (auto ttf = std::dynamic_pointer_cast<host::LabelTTF>(node)) {
        ttf->setString(text);
    } else if (auto bm = std::dynamic_pointer_cast<host::LabelBMFont>(node)) {
        bm->setString(text);
    }
}

void addHand(app::App& app, GuideMask& mask, const host::Rect& r, const MaskOptions& options)
{
    auto hand = app::buildLayout(app, kHandLayout);
    if (!hand || !hand->root) {
        app::warning(app, std::string("layout ") + kHandLayout + " did not build");
        return;
    }
    hand->root->setScale(kHandLayoutScale);
    // For a rectangle centred on (200, 300), tempAdjNum 1 puts the root at (120, 180) and 2 puts
    // it at (40, 60).
    hand->root->setPosition(r.midX() - kHandOffset.x * options.tempAdjNum,
                            r.midY() - kHandOffset.y * options.tempAdjNum);
    // Scales the pointer alone, on top of the root's 0.5: a handScale of 2 draws it at its full
    // size.
    if (options.handScale) {
        if (auto pointer = hand->root->getChildByTag(1)) {
            pointer->setScale(*options.handScale);
        }
    }
    mask.addChild(hand->root, kHandZ);
}

void liftNodes(app::App& app, host::Node& scene, GuideMask& mask, const MaskOptions& options)
{
    auto& records = app.makeState<LiftRecords>();
    // Records of an earlier lift are dropped even if this scene turns out to have no layout root.
    records.byName.clear();
    auto root = app::rootLayerOf(scene);
    if (!root) {
        app::warning(app, "NewYindaoMask: the scene has no layout root to lift from");
        return;
    }
    const auto& adapt = app.state<app::ScreenAdaptTable>();
    for (const auto& name : options.lift) {
        auto node = root->getMember(name);
        host::Node* parent = node ? node->getParent() : nullptr;
        if (!node || parent == nullptr) {
            app::warning(app, "NewYindaoMask: no member " + name + " to lift");
            continue;
        }
        // Both positions are read while the node still has its parent, whose transform the
        // conversion needs. The record keeps the old one because the node's own position is
        // overwritten just below.
        const host::Vec2 old = node->getPosition();
        const host::Vec2 world = parent->convertToWorldSpace(old);
        records.byName[name] = LiftedNode{node, parent->shared_from_this(), old};
        node->setPosition(world);
        node->removeFromParent(false);
        if (!adapt.SNB && adapt.SVB.value_or(false)) {
            // Replaces the node's vertical scale instead of multiplying it; liftScaleY then
            // applies on top, so SAS 0.9 and liftScaleY 1.2 give 1.08.
            node->setScaleY(adapt.SAS);
        }
        node->setScaleX(node->getScaleX() * options.liftScaleX);
        node->setScaleY(node->getScaleY() * options.liftScaleY);
        mask.addChild(node, 1);
    }
}

} // namespace

// Takes design rectangles and stores sheet ones: {10, 20, 100, 50} becomes {20, 40, 200, 100}.
std::shared_ptr<GuideDarkLayer> GuideDarkLayer::create(std::vector<host::Rect> designRects, bool transparent)
{
    auto layer = std::make_shared<GuideDarkLayer>();
    layer->setContentSize(kSheetSize);
    layer->setAnchorPoint({0.5, 0.5});
    layer->setPosition(kSheetPosition);
    layer->setScale(0.5);
    for (const auto& r : designRects) {
        // The sheet holds the design screen at twice its size.
        layer->clear_.push_back({2 * r.minX(), 2 * r.minY(), 2 * r.size.width, 2 * r.size.height});
    }
    layer->transparent_ = transparent;
    return layer;
}

// The point is in sheet coordinates, so design point (60, 45) has to be passed as (120, 90).
// Overlapping rectangles are simply clear.
double GuideDarkLayer::alphaAt(host::Vec2 p) const
{
    if (transparent_) {
        return 0;
    }
    const bool clear =
        std::any_of(clear_.begin(), clear_.end(), [&](const host::Rect& r) { return r.containsPoint(p); });
    return clear ? 0 : kMaskDimAlpha;
}

void GuideDarkLayer::draw(host::Renderer& renderer, const host::AffineTransform& world, double opacity,
                          host::Color3B color) const
{
    (void)color;
    if (transparent_) {
        return;
    }
    // The layer's opacity scales the dimming, which is how the fade works: opacity 51 draws a
    // fifth of kMaskDimAlpha.
    app::drawDimWithHoles(renderer, world, getContentSize(), clear_, kMaskDimAlpha * opacity / 255.0, 0);
}

host::Vec2 maskDesignPoint(const app::ScreenAdaptTable& adapt, host::Vec2 touch)
{
    return app::unadaptPoint(adapt, touch);
}

std::shared_ptr<GuideMask> GuideMask::create(std::vector<host::Rect> holes, std::vector<host::Rect> clears,
                                             std::function<host::Vec2(host::Vec2)> toDesign)
{
    auto mask = std::make_shared<GuideMask>();
    mask->holes_ = std::move(holes);
    mask->clears_ = std::move(clears);
    mask->toDesign_ = std::move(toDesign);
    // The mask holds this handler, so a strong pointer in it would keep the mask alive for good.
    std::weak_ptr<GuideMask> self = mask;
    mask->enableTouch(kGuideMaskPriority, true, [self](TouchEvent e, const host::Touch& t) {
        // Held while the tap action runs: it may replace this very mask.
        auto m = self.lock();
        return m && m->onTouch(e, t);
    });
    return mask;
}

// The result counts as the claim on a beginning touch; later events return false.
bool GuideMask::onTouch(TouchEvent e, const host::Touch& t)
{
    if (e != TouchEvent::Began) {
        // A retired mask that claimed its touch stays in the tree, hidden, until that touch ends
        // or is cancelled.
        if (retired_ && (e == TouchEvent::Ended || e == TouchEvent::Cancelled)) {
            removeFromParent(true);
        }
        return false;
    }
    const host::Vec2 design = toDesign_ ? toDesign_(t.location) : t.location;
    bool passThrough = false;
    if (tapAction_) {
        // Copied: the action may replace this mask's action.
        const TapAction action = tapAction_;
        // Tells retire that it is being called from inside this mask's own action.
        inTouchBegan_ = true;
        passThrough = action(design);
        inTouchBegan_ = false;
    }
    // The action has run even for a tap inside a hole. The holes tested are this mask's own, also
    // when the action has put a new mask in its place.
    const bool claim = !passThrough && !inHole(design);
    // An unclaimed touch leaves no end to wait for, so the retired mask goes now.
    if (retired_ && !claim) {
        removeFromParent(true);
    }
    return claim;
}

void GuideMask::retire()
{
    if (!inTouchBegan_) {
        removeFromParent(true);
        return;
    }
    retired_ = true;
    // Gives up the tag so that a mask added during the action is the one found under it, while
    // this one stays hidden.
    setTag(-1);
    setVisible(false);
}

void removeGuideMask(host::Node& scene)
{
    auto node = scene.getChildByTag(kGuideMaskTag);
    // The local node pointer keeps the mask alive while retire detaches it from the scene.
    if (auto mask = std::dynamic_pointer_cast<GuideMask>(node)) {
        mask->retire();
    } else if (node) {
        scene.removeChildByTag(kGuideMaskTag, true);
    }
}

// Clear rectangles are not consulted: they lighten the dark layer but let no touch through.
// Without holes the answer is false everywhere.
bool GuideMask::inHole(host::Vec2 design) const
{
    return std::any_of(holes_.begin(), holes_.end(), [&](const host::Rect& r) { return r.containsPoint(design); });
}

std::string GuideMask::describe() const
{
    std::ostringstream out;
    out << host::Layer::describe() << " holes=" << holes_.size() << " clears=" << clears_.size();
    return out.str();
}

std::shared_ptr<GuideMask> NewYindaoMask(app::App& app, host::Node& scene, const std::vector<host::Rect>& holes,
                                         const std::vector<host::Rect>& clears, const MaskOptions& options)
{
    // Done first so that the new mask does not share the tag with the old one.
    removeGuideMask(scene);
    app::App* a = &app;
    // The adaptation table is looked up at each touch, so a change made after the mask was built
    // is followed.
    auto mask = GuideMask::create(
        holes, clears, [a](host::Vec2 touch) { return maskDesignPoint(a->state<app::ScreenAdaptTable>(), touch); });
    // drawMaskHoles: the shapes in list order, holes first; hands on sprite-drawn holes only.
    std::vector<host::Rect> shapes = holes;
    shapes.insert(shapes.end(), clears.begin(), clears.end());
    if (!options.skewX) {
        for (const auto& r : shapes) {
            addHand(app, *mask, r, options);
        }
    }
    auto dark = GuideDarkLayer::create(shapes, options.transparent);
    mask->addChild(dark, -1, kDarkLayerTag);
    // The fade affects only the drawing; the mask takes touches as soon as it is on the scene.
    if (!options.noFade) {
        dark->stopAllActions();
        dark->setOpacity(0);
        dark->runAction(host::FadeTo::create(kMaskFadeSeconds, 255));
    }
    if (!options.lift.empty()) {
        liftNodes(app, scene, *mask, options);
    }
    scene.addChild(mask, kGuideMaskZ, kGuideMaskTag);
    return mask;
}

std::shared_ptr<GuideMask> guideMaskOf(const host::Node& scene)
{
    return std::dynamic_pointer_cast<GuideMask>(scene.getChildByTag(kGuideMaskTag));
}

// Accepts any node under the tag, whereas guideMaskOf returns null for one that is not a
// GuideMask.
bool guideMaskShown(app::App& app)
{
    auto scene = app::currentScene(app);
    return scene && scene->getChildByTag(kGuideMaskTag) != nullptr;
}

host::NodePtr talkTextLabel(const host::Node& bubble)
{
    return childPath(bubble, {1, 1, 4});
}

void setTalkSpeaker(app::App& app, host::Node& bubble, int speaker)
{
    // Valid numbers are 1 to 5; any other leaves the layout's own picture and name in place.
    if (speaker < 1 || speaker > static_cast<int>(std::size(kSpeakers))) {
        app::warning(app, "setTalkSpeaker: no speaker " + std::to_string(speaker));
        return;
    }
    const Speaker& who = kSpeakers[speaker - 1];
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    for (int tag : {0, 1}) {
        if (auto sprite = std::dynamic_pointer_cast<host::Sprite>(childPath(bubble, {1, 1, tag}))) {
            sprite->setTexture(data::getCardSpriteFrame(textures, who.picture, "pic", trace));
        }
    }
    setLabelText(childPath(bubble, {1, 1, 3}), ui::texts(app).textOrEmpty("freshGuider", who.name));
}

// The text is written and entranceEnded called only when the entrance sequence completes. A bubble
// without an animation manager is returned before either is arranged.
std::optional<GuideTalk> showGuideTalk(app::App& app, GuideMask& mask, const std::string& text, int speaker,
                                       std::function<void(GuideTalk&)> entranceEnded)
{
    auto built = app::buildLayout(app, kTalkLayout);
    if (!built || !built->root) {
        app::warning(app, std::string("layout ") + kTalkLayout + " did not build");
        return std::nullopt;
    }
    GuideTalk talk{built->root, built->animationManager};
    talk.root->setAnchorPoint({0, 0});
    talk.root->setPosition(0, 0);
    setTalkSpeaker(app, *talk.root, speaker);
    mask.addChild(talk.root, kBubbleZ);
    if (!talk.animation) {
        return talk;
    }
    // The animation manager holds the callback, so strong pointers in it could keep the manager
    // and bubble alive; weak ones also show whether the bubble has gone.
    host::WeakNodePtr weakRoot = talk.root;
    std::weak_ptr<host::LayoutAnimationManager> weakAnim = talk.animation;
    talk.animation->setCompletedCallback([weakRoot, weakAnim, text, entranceEnded](const std::string& name) {
        auto root = weakRoot.lock();
        auto anim = weakAnim.lock();
        if (name != kTalkEntrance || !root || !anim) {
            return;
        }
        anim->setCompletedCallback({});
        GuideTalk ended{root, anim};
        if (entranceEnded) {
            entranceEnded(ended);
        }
        // Our labels draw no shadow, so there is none to switch off.
        setLabelText(talkTextLabel(*root), text);
    });
    talk.animation->runAnimationsForSequenceNamed(kTalkEntrance);
    return talk;
}

} // namespace tutorial
