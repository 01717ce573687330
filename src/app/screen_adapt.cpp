/*
 * Fits scenes drawn for 320 x 480 to screens of other proportions. `initScreenAdapt` measures the
 * frame and fills the `ScreenAdaptTable` kept in the App; until it has run, both scene functions
 * return without touching anything. They read that table to pick the axis to shrink, then scale
 * the scene and put borders on its edges. The point and list view helpers take a table as an
 * argument and change no state, while `getScreenBox` works from node transforms alone.
 */
#include "app/screen_adapt.h"

#include "app/application.h"
#include "data/win01b_data.h"
#include "host/engine/sprite.h"
#include "host/engine/engine_services.h"
#include "host/engine/director.h"

namespace app {

namespace {

// Sizes the borders take when their pictures are missing: a side strip and an end strip that
// cover the widest and the tallest gap at the placement rules' scales.
constexpr host::Size kSideBorderPlaceholder{30, 960};
constexpr host::Size kEndBorderPlaceholder{640, 88};

// Moves one border under `root` with the shared border z order. A null node is skipped, so a
// caller may pass only the borders it has.
void moveInto(host::Node& root, const host::NodePtr& node, int tag)
{
    if (!node) {
        return;
    }
    host::NodePtr keep = node; // alive while it changes parent
    keep->removeFromParent(false);
    root.addChild(keep, kBorderZ, tag);
}

} // namespace

ScreenAdaptTable computeScreenAdapt(host::Size frame, double sx, double sy)
{
    ScreenAdaptTable t;
    t.ready = true;
    t.TW = 320;
    t.TH = 480;
    // Compares how far the frame stretches each axis. A 960 x 1920 frame gives 3 - 4 = -1, so it
    // is taller than 2:3; a 1280 x 1440 frame gives 4 - 3 = 1, so it is wider.
    const double d = frame.width / 320 - frame.height / 480;
    if (d == 0) {
        t.SNB = true;
        // `SVB` stays unset on this path, so readers test `SNB` first or use `value_or`.
        t.SAS = 1;
        return t;
    }
    t.SNB = false;
    if (d < 0) {
        t.SVB = true;
        // The smaller factor goes on top, which keeps `SAS` below 1. For 960 x 1920 it is 3 / 4 =
        // 0.75, and the height is the axis that shrinks.
        t.SAS = sx / sy;
    } else {
        t.SVB = false;
        t.SAS = sy / sx;
    }
    return t;
}

const ScreenAdaptTable& initScreenAdapt(App& app)
{
    const host::Size frame = app.director().getFrameSize();
    const host::Size design = app.director().getDesignResolutionSize();
    // Only the ratio of the two factors reaches `SAS`, so a 640 x 960 design size, which halves
    // both, gives the same result. The fallback of 1 avoids dividing by an unset design size.
    const double sx = design.width > 0 ? frame.width / design.width : 1;
    const double sy = design.height > 0 ? frame.height / design.height : 1;
    auto& table = app.state<ScreenAdaptTable>();
    // Replaces the whole table, which also clears any `k` and `b` that `sceneReplaceAdapt` stored.
    table = computeScreenAdapt(frame, sx, sy);
    app.debug().echo(table.SNB ? "no blank" : "has blank");
    return table;
}

void sceneNewReplaceAdpat(App& app, host::Node* scene)
{
    const auto& t = app.state<ScreenAdaptTable>();
    if (scene == nullptr || !t.ready || t.SNB) {
        return;
    }
    // Scenes shrink about their centre.
    if (scene->getContentSize().width <= 0 || scene->getContentSize().height <= 0) {
        // The centre anchor is a fraction of the content size. With an empty size it would fall on
        // the origin and the scene would shrink towards its corner.
        scene->setContentSize(app.director().getDesignResolutionSize());
    }
    scene->setAnchorPoint({0.5, 0.5});
    scene->ignoreAnchorPointForPosition(true);
    auto& textures = app.engine().textures;
    for (int tag : {kBorderLeftTag, kBorderRightTag, kBorderTopTag, kBorderBottomTag}) {
        scene->removeChildByTag(tag); // adapting twice must not stack borders
    }
    if (!t.SVB.value_or(false)) {
        scene->setScaleX(t.SAS);
        auto texture = textures.addImage("Fill.png", kSideBorderPlaceholder);
        const host::Size s = texture->getContentSize();
        // Positions and scales are in the scene's own 320 x 480 space, and the borders shrink with
        // the scene as its children. One picture serves both sides, so the left one is mirrored.
        // With the 30 x 960 placeholder the right strip is centred at x = 320 + 15 - 15 = 320 and
        // scaled to 22 x 480.
        auto right = host::Sprite::createWithTexture(texture);
        auto left = host::Sprite::createWithTexture(texture);
        right->setPosition(320 + s.width / 2 - 15, 240);
        left->setPosition(-s.width / 2 + 15, 240);
        left->setFlipX(true);
        for (auto& border : {right, left}) {
            border->setScale(22 / s.width, 480 / s.height);
        }
        scene->addChild(left, kBorderZ, kBorderLeftTag);
        scene->addChild(right, kBorderZ, kBorderRightTag);
        return;
    }
    scene->setScaleY(t.SAS);
    const std::string folder(data::COMMON_NOTPLIST_SOURCE_PATH);
    auto topTexture = textures.addImage(folder + "bg_472.png", kEndBorderPlaceholder);
    auto bottomTexture = textures.addImage(folder + "bg_473.png", kEndBorderPlaceholder);
    // Both ends are placed by the top picture's height. At the placeholder's 88 the top centre is
    // 480 + 44 - 22 = 502; drawn at half size it spans 480 to 524, so it begins right at the
    // design edge. The bottom one spans -44 to 0.
    const double h = topTexture->getContentSize().height;
    auto top = host::Sprite::createWithTexture(topTexture);
    auto bottom = host::Sprite::createWithTexture(bottomTexture);
    top->setPosition(160, 480 + h / 2 - 22);
    bottom->setPosition(160, -h / 2 + 22);
    top->setScale(0.5);
    bottom->setScale(0.5);
    scene->addChild(top, kBorderZ, kBorderTopTag);
    scene->addChild(bottom, kBorderZ, kBorderBottomTag);
}

void sceneReplaceAdapt(App& app, const host::NodePtr& side1, const host::NodePtr& side2, const host::NodePtr& end1,
                       const host::NodePtr& end2, host::Node& root, host::Node* holder, bool remap)
{
    auto& t = app.state<ScreenAdaptTable>();
    if (!t.ready || t.SNB) {
        return;
    }
    auto& debug = app.debug();
    if (!t.SVB.value_or(false)) {
        root.setScaleX(t.SAS);
        moveInto(root, side1, kBorderRightTag);
        moveInto(root, side2, kBorderLeftTag);
        debug.echo("sceneReplaceAdapt: side borders moved");
        return;
    }
    moveInto(root, end1, kBorderTopTag);
    moveInto(root, end2, kBorderBottomTag);
    debug.echo("sceneReplaceAdapt: end borders moved");
    const host::Size frame = app.director().getFrameSize();
    const double sx = frame.width / 320;
    // For a 960 x 1920 frame `sx` is 3 and `F` is 640, so the design's 480 units leave 80
    // uncovered at each end.
    const double F = frame.height / sx; // the screen's height in design units
    host::NodePtr up = holder ? holder->getMember(std::string(kUpLayer)) : nullptr;
    host::NodePtr down = holder ? holder->getMember(std::string(kDownLayer)) : nullptr;
    host::NodePtr mid = holder ? holder->getMember(std::string(kMidLayer)) : nullptr;
    const double u = up ? up->getContentSize().height : 0;
    const double d = down ? down->getContentSize().height : 0;
    if (up) {
        // With `F` = 640 and a layer 40 high this gives 560 - 40 = 520, so its top edge lies at
        // 560. Shrinking by 0.75 about the centre at 240 brings that edge back to 480, the end of
        // the screen.
        up->setPositionY((F + 480) / 2 - u);
        debug.echo("sceneReplaceAdapt: UpLayer moved");
    }
    if (down) {
        down->setPositionY((480 - F) / 2);
        debug.echo("sceneReplaceAdapt: DownLayer moved");
    }
    if (remap && (u != 0 || d != 0)) {
        // Stretches the band between the two layers to the room left after they moved. With `F` =
        // 640 and both layers 40 high, `k` = 560 / 400 = 1.4 and `b` = 40 - 56 - 80 = -96, so y =
        // 40 goes to -40 and y = 440 to 520, the inner edges of the moved layers.
        const double k = (F - u - d) / (480 - u - d);
        const double b = d - k * d - (F - 480) / 2;
        t.k = k;
        t.b = b;
        if (mid) {
            for (const auto& child : mid->getChildren()) {
                child->setPositionY(child->getPositionY() * k + b);
            }
            debug.echo("sceneReplaceAdapt: MidLayer remapped");
        }
    }
    root.setScaleY(t.SAS);
}

host::Rect getScreenBox(App& app, const host::Node& node, host::Node& root)
{
    constexpr int kRootMark = 254;
    const int ownTag = root.getTag();
    // Marks `root` for the walk below, which stops at that tag before applying the root's own
    // transform. The caller's tag has to be put back on every way out, so the depth limit uses
    // `break` and not `return`.
    root.setTag(kRootMark);
    host::Rect box = node.boundingBox();
    int levels = 0;
    for (const host::Node* p = node.getParent(); p != nullptr && p->getTag() != kRootMark; p = p->getParent()) {
        if (++levels > 64) {
            app.debug().echo("unKnown mask error!");
            break;
        }
        // The box starts in the parent's coordinates, and each pass lifts it one level up.
        box = p->nodeToParentTransform().apply(box);
    }
    root.setTag(ownTag);
    return box;
}

host::Vec2 listViewFactors(const ScreenAdaptTable& t)
{
    const double h = (t.SNB || t.SVB.value_or(false)) ? 1 : t.SAS;
    // `h` differs from 1 only when the width shrinks, and then the height keeps 1. With `SAS` =
    // 0.75 a tall screen gives {1, 0.75} and a wide one {0.75, 1}.
    const double v = (t.SNB || h != 1) ? 1 : t.SAS;
    return {h, v};
}

host::Vec2 adaptPoint(const ScreenAdaptTable& t, host::Vec2 p)
{
    if (t.SNB) {
        return p;
    }
    if (t.SVB.value_or(false)) {
        // The centre stays fixed. With `SAS` = 0.75, y = 480 goes to 240 + 240 x 0.75 = 420, and
        // `unadaptPoint` turns 420 back into 480.
        return {p.x, 240 + (p.y - 240) * t.SAS};
    }
    return {160 + (p.x - 160) * t.SAS, p.y};
}

host::Vec2 unadaptPoint(const ScreenAdaptTable& t, host::Vec2 p)
{
    if (t.SNB) {
        return p;
    }
    if (t.SVB.value_or(false)) {
        return {p.x, 240 - (240 - p.y) / t.SAS};
    }
    return {160 - (160 - p.x) / t.SAS, p.y};
}

} // namespace app
