// The rank-up pop-up over the arena screen after a won battle that moved the player's rank: the
// previous rank, the new one, the places gained and the gold granted.

#include "app/application.h"
#include "app/layout_binding.h"
#include "data/win01b_data.h"
#include "host/engine/actions.h"
#include "host/engine/audio.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "screens/arena/arena_panels.h"
#include "screens/arena/arena_screen.h"
#include "ui/ui_services.h"

namespace arena {

namespace {

using app::App;

constexpr const char* kDigits = "number/font_1128.png";
// The atlas cuts the sheet by this size, starting at '0', so size and sheet have to change
// together.
constexpr double kGlyphWidth = 31;
constexpr double kGlyphHeight = 34;

// A rank as the pop-up's bitmap digits, at half scale and left-aligned, in place of the holder's
// children.
std::shared_ptr<host::LabelAtlas> rankDigits(App& app, host::Node& holder, long long rank)
{
    holder.removeAllChildren();
    auto digits = host::LabelAtlas::create(ui::engine(app).textures, std::to_string(rank), kDigits, kGlyphWidth,
                                           kGlyphHeight, '0');
    digits->setAnchorPoint({0, 0.5});
    digits->setScale(0.5);
    holder.addChild(digits);
    // Returned so that the caller can place what follows by the width of the digits.
    return digits;
}

void setShownMember(App& app, host::Node& root, std::string_view name, bool shown)
{
    if (auto node = app::layoutMember<host::Node>(app, root, name)) {
        node->setVisible(shown);
    }
}

} // namespace

// Rank 1 is the best, so the gain is the old rank minus the new: from 12 to 9 gives "3）". The
// checked subtraction avoids signed overflow, which is undefined, and falls back to 0.
std::string placesGainedText(const RankUp& r)
{
    long long gained = 0;
    if (__builtin_sub_overflow(r.lastRank, r.newRank, &gained)) {
        gained = 0; // ranks no server sends
    }
    return std::to_string(gained) + "）";
}

// Stores the result and builds the pop-up beside the arena's top node. When that node has no
// parent or the layout does not build, the data is kept but nothing is shown.
void gui3706_Init(App& app, const RankUp& r)
{
    auto& t = app.state<Gui3706Table>();
    t = Gui3706Table{};
    t.myData = r;
    host::Node* root = arenaTopNode(app) != nullptr ? arenaTopNode(app)->getParent() : nullptr;
    if (root == nullptr) {
        return;
    }
    auto built = ui::readLayout(app, std::string(kRankUpLayout));
    if (!built) {
        return;
    }
    auto layer = built->root;
    // Takes away a pop-up still open under this tag, so two never lie on each other.
    root->removeChildByTag(kRankUpTag);
    root->addChild(layer, 100, kRankUpTag);
    t.topNode = layer;
    // The cover beside the panel, not around it, so that the panel is not drawn as dark as it.
    if (auto cover = app::layoutMember<host::Layer>(app, *layer, kRankUpCover)) {
        // Claims touches at their start, so the arena below does not react while the pop-up is
        // open.
        cover->enableTouch(kDarkLayerPriority, true, [](host::Layer::TouchEvent e, const host::Touch&) {
            return e == host::Layer::TouchEvent::Began;
        });
    }
    if (auto menu = app::layoutMember<host::Menu>(app, *layer, kRankUpMenu)) {
        // Puts the menu ahead of the cover, which would otherwise take the touch meant for the
        // close button.
        menu->setTouchPriority(kPopMenuPriority);
    }
    // A previous rank of -1 is no number to count from, so the "no rank" mark replaces the digits
    // and the places-gained parts are hidden.
    const bool unranked = r.lastRank == -1;
    setShownMember(app, *layer, kRankUpNoRank, unranked);
    if (auto holder = app::layoutMember<host::Node>(app, *layer, kRankUpLastHolder)) {
        holder->setVisible(!unranked);
        if (!unranked) {
            rankDigits(app, *holder, r.lastRank);
        }
    }
    double after = 0;
    if (auto holder = app::layoutMember<host::Node>(app, *layer, kRankUpNewHolder)) {
        auto digits = rankDigits(app, *holder, r.newRank);
        // The content size ignores the half scale, hence the factor 0.5. With the holder at 100,
        // rank 12 is two glyphs of 31, so 62 wide and 31 on screen, and the next part starts at
        // 100 + 31 + 4 = 135.
        after = holder->getPositionX() + digits->getContentSize().width * 0.5 + 4;
    }
    setShownMember(app, *layer, kRankUpGainedParts[0], !unranked);
    setShownMember(app, *layer, kRankUpGainedParts[1], !unranked);
    if (auto gained = app::layoutMember<host::LabelTTF>(app, *layer, kRankUpGained)) {
        gained->setVisible(!unranked);
        gained->setString(placesGainedText(r));
    }
    // The places-gained parts follow the new rank's digits one after the other.
    for (std::string_view name : {kRankUpGainedParts[0], kRankUpGainedParts[1], kRankUpGained}) {
        if (auto part = app::layoutMember<host::Node>(app, *layer, name)) {
            part->setPositionX(after);
            // The width depends on the text, so `kRankUpGained` had to get its string before this
            // loop. A part 40 wide at scale 1 moves the next from 135 to 177.
            after += part->getContentSize().width * part->getScaleX() + 2;
        }
    }
    if (auto gold = app::layoutMember<host::LabelTTF>(app, *layer, kRankUpGold)) {
        gold->setString("× " + std::to_string(r.gold));
    }
    // With no gold the mark is hidden, while the label still reads "× 0".
    setShownMember(app, *layer, kRankUpGoldMark, r.gold != 0);
    app.audio().playEffect(std::string(data::MUSIC_SOURCE_PATH) + "level_up.mp3");
    if (auto panel = app::layoutMember<host::Node>(app, *layer, kRankUpPanel)) {
        // Starts from nothing and bounces through 0.5, 0.25 and 0.5 to full size in 0.4 seconds.
        // Only the panel is scaled, so the cover has its full size from the start.
        panel->setScale(0);
        panel->runAction(host::Sequence::create(host::ScaleTo::create(0.1, 0.5), host::ScaleTo::create(0.1, 0.25),
                                                host::ScaleTo::create(0.1, 0.5), host::ScaleTo::create(0.1, 1)));
    }
}

// The layer is held weakly, so a second tap after the removal finds nothing to remove and only
// plays the sound.
void TTmenuSelectorConfirm3706(App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& t = app.state<Gui3706Table>();
    if (auto layer = t.topNode.lock()) {
        layer->removeFromParent(true);
    }
    t.topNode.reset();
}

void gui3706Module(App& app)
{
    // `gui3706_Init` and the close handler both use this state, so the module has to run before a
    // pop-up is opened.
    app.makeState<Gui3706Table>();
    App* a = &app;
    ui::setHandler(app, std::string(kRankUpCloseHandler), [a](host::Node&) { TTmenuSelectorConfirm3706(*a); });
}

} // namespace arena
