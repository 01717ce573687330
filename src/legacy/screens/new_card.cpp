/*
 * Pushes a pop-up for one card, with its stars, text and picture, and pops it when a touch begins.
 * win06eModule must have created the state before win06e_init runs. The init stores the opener's
 * tag there, and the touch handler reads it later to decide whether the victory screen's reveal
 * has to be restarted before the pop.
 */
#include "legacy/screens/new_card.h"

#include <algorithm>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/scene_table.h"
#include "data/card_images.h"
#include "data/card_legacy.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/sprite.h"
#include "host/engine/texture.h"
#include "legacy/net/packets.h"
#include "legacy/screens/victory.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr int kTouchPriority = -128;
// The largest width and height a card picture may take on screen, before any scaling of its
// parents.
constexpr host::Size kCardBox{150, 170};

void showPicture(app::App& app, const host::Node& root, std::string_view member, const std::string& name,
                 std::string_view kind)
{
    auto sprite = app::layoutMember<host::Sprite>(app, root, member);
    auto texture = data::getCardSpriteFrame(ui::engine(app).textures, name, kind, ui::viewTrace(app));
    // A picture that is not found (the lookup's placeholder) leaves the layout's image.
    if (sprite && texture && !texture->isPlaceholder()) {
        sprite->setTexture(texture);
        // The picture fits the layout's card box.
        const host::Size size = sprite->getContentSize();
        if (size.width > 0 && size.height > 0) {
            // The smaller ratio wins, so the whole picture fits and keeps its proportions: 300 by
            // 170 gives min(0.5, 1) = 0.5. The size check above keeps a zero side from being
            // divided by.
            sprite->setScale(std::min(kCardBox.width / size.width, kCardBox.height / size.height));
        }
    }
}

} // namespace

NewCardState& newCardState(app::App& app)
{
    return app.state<NewCardState>();
}

std::string newCardText(int stars)
{
    return "排名第" + std::to_string(stars) + "的卡牌，非常厉害";
}

// The scene is popped in every case. The reveal is restarted only when the victory module is
// loaded; otherwise a trace is left.
void newCardTouched(app::App& app)
{
    if (newCardState(app).callerTag == "win06a") {
        if (app.modules().isLoaded(std::string(kVictoryModule))) {
            restartAutoOut(app, kVictoryRevealAgainSeconds);
        } else {
            traceStop(app, "autoOut: the victory settlement win06a is not loaded; not restarted");
        }
    }
    app.director().popScene();
}

void win06e_init(app::App& app, std::int64_t cardCode, const std::string& tag)
{
    auto& s = newCardState(app);
    auto card = data::getBaseCardDataWithDataId(ui::repository(app), cardCode);
    // Quality counts from 0 and stars from 1: quality 3 gives 4 stars. An unknown card or one
    // without a quality gives 1.
    s.stars = static_cast<int>(card ? card->quality.value_or(0) : 0) + 1;
    auto scene = ui::pushLayoutScene(app, std::string(kNewCardLayout), std::string(kNewCardScene));
    host::NodePtr root = scene ? app::rootLayerOf(*scene) : nullptr;
    if (!root) {
        app.debug().echo("win06e_init: the layout GUIWindow06e cannot be built; stopped");
        return;
    }
    if (auto label = app::layoutMember<host::LabelTTF>(app, *root, "infoLabel")) {
        label->setString(newCardText(s.stars));
    }
    s.callerTag = tag;
    if (auto stars = app::layoutMember<host::Node>(app, *root, "starNode")) {
        for (int n = 1; n <= kNewCardStarMarks; ++n) {
            if (auto mark = stars->getChildByTag(n)) {
                // Marks 1 to the star count are shown and the others hidden; a count above the
                // number of marks shows them all.
                mark->setVisible(n <= s.stars);
            }
        }
    }
    if (card && card->avatarPic && !card->avatarPic->empty()) {
        // The kind "all" is none the lookup knows: the full picture is its "pic". The lookup's
        // "name" kind names one file that no picture set holds, so the name banner stays.
        showPicture(app, *root, "cardPicture", *card->avatarPic, "pic");
    }
    if (auto* layer = dynamic_cast<host::Layer*>(root.get())) {
        app::App* a = &app;
        // Returning true claims the touch, unlike a handler that only watches it.
        layer->enableTouch(kTouchPriority, true, [a](host::Layer::TouchEvent event, const host::Touch&) {
            if (event == host::Layer::TouchEvent::Began) {
                newCardTouched(*a);
            }
            return true;
        });
    }
}

void win06eModule(app::App& app)
{
    app.modules().need({"NetAbstract"});
    app.makeState<NewCardState>();
}

} // namespace legacy
