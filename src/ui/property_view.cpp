/*
 * Shows one element's title picture with a row of recommended cards, and lets five buttons change
 * the element. create stores just the app, so initWithProperty has to succeed before renderTo adds
 * the view and grows its content from scale 0. The first selection and later button taps both go
 * through switchProperty, which moves the marker, changes the title and rebuilds the cards.
 * Closing shrinks the content first, and onWindowClosed then takes the view out of its parent.
 */
#include "ui/property_view.h"

#include "app/application.h"
#include "data/card_images.h"
#include "data/json_record.h"
#include "host/engine/actions.h"
#include "host/engine/director.h"
#include "ui/card_badges.h"
#include "ui/reward_look.h"
#include "ui/ui_services.h"

namespace ui {

namespace {

constexpr host::Size kContentSize{541, 695};
constexpr double kCardScale = 0.5;
constexpr double kPartnerScale = 0.85;
// Card i sits at x -100 + 50 * i, so five cards run from -100 to 100, evenly about the content's
// origin.
constexpr double kPartnerStep = 50;
constexpr host::Vec2 kFirstPartner{-100, -145};

} // namespace

std::shared_ptr<PropertyView> PropertyView::create(app::App& app)
{
    auto view = std::make_shared<PropertyView>();
    view->app_ = &app;
    return view;
}

bool PropertyView::initWithProperty(int element)
{
    auto built = readLayout(*app_, kLayout);
    if (!built) {
        return false;
    }
    auto content = built->root;
    content->setAnchorPoint({0, 0});
    content->setContentSize(kContentSize);
    init(content);
    // The content stays invisible until renderTo runs its grow action.
    content->setScale(0);

    selection = content->getChildByTag(TAG::SELECTION);
    labelProperty = std::dynamic_pointer_cast<host::Sprite>(content->getChildByTag(TAG::LABEL_PROPERTY));
    auto menu = content->getChildByTag(TAG::MENU);
    // The buttons are children of the menu node, not of the content. A missing menu, a missing tag
    // or a node of another type gives null, and the code below then skips that button.
    auto item = [&menu](int tag) {
        return menu ? std::dynamic_pointer_cast<host::MenuItem>(menu->getChildByTag(tag)) : nullptr;
    };
    btnClose = item(TAG::BTN_CLOSE);
    fireItem = item(TAG::FIRE);
    waterItem = item(TAG::WATER);
    windItem = item(TAG::WIND);
    lightItem = item(TAG::LIGHT);
    darkItem = item(TAG::DARK);

    const host::Size win = app_->director().getWinSize();
    content->setPosition(win.width / 2, win.height / 2);

    // The callbacks hold the view weakly: the view keeps the buttons alive, so a strong pointer in
    // them would form a cycle that never frees it.
    std::weak_ptr<PropertyView> self = std::static_pointer_cast<PropertyView>(shared_from_this());
    if (btnClose) {
        btnClose->setCallback([self](host::MenuItem&) {
            if (auto v = self.lock()) {
                v->onBtnCloseClick();
            }
        });
    }
    // Relies on the five element tags being consecutive, and on each tag being the element number
    // that the click passes on.
    for (int e = TAG::FIRE; e <= TAG::DARK; ++e) {
        if (auto button = itemOf(e)) {
            button->setCallback([self](host::MenuItem& sender) {
                if (auto v = self.lock()) {
                    v->onPropertyItemClick(sender.getTag());
                }
            });
        }
    }
    // Comes before switchProperty, which asks the sprite frame cache for the title picture.
    addPlist(*app_, kSheet);
    removeTextShadows();
    switchProperty(element);
    return true;
}

void PropertyView::renderTo(host::Node& parent)
{
    parent.addChild(shared_from_this());
    if (content()) {
        // Overshoots to 1.1 in 0.15 s and settles at 1 within another 0.03 s.
        content()->runAction(host::Sequence::create(host::EaseIn::create(host::ScaleTo::create(0.15, 1.1), 2),
                                                    host::ScaleTo::create(0.03, 1)));
    }
}

// An element outside 1 to 5 leaves the marker and title as they were, but the card row is still
// cleared and looked up again.
void PropertyView::switchProperty(int element)
{
    playInterfaceSound(*app_, kConfirmSound);
    if (auto button = itemOf(element); button && selection) {
        // The button's position is in the menu's space and the marker's in the content's, so
        // copying it lines them up while the menu sits unscaled at the content's origin.
        selection->setPosition(button->getPositionX() - 1, button->getPositionY());
    }
    if (labelProperty && element >= 1 && element <= 5) {
        // Elements count from 1 and the array from 0: element 2 takes entry 1, "font_1068.png".
        showCachedFrame(engine(*app_), *labelProperty, std::string(PROPERTY_TEXTURES[element - 1]));
    }
    showRecommandFellows(element);
}

void PropertyView::showRecommandFellows(int element)
{
    // The old cards go before the lookup, so an element without a row or without a readable list
    // ends with an empty card row.
    for (const auto& card : cards) {
        card->removeFromParent(true);
    }
    cards.clear();
    const auto* row = repository(*app_).find("AttackNature", element);
    if (row == nullptr) {
        return;
    }
    auto list = row->json("recommendcard");
    if (!list.ok() || !list.value().is_array()) {
        return;
    }
    std::size_t i = 0;
    for (const auto& id : list.value()) {
        if (auto number = data::detail::wholeNumberOf(id)) {
            showCard(i, *number);
        }
        // Advances for an unreadable id too, which leaves a gap: if the second of three ids is not
        // a whole number, the cards stand in slots 0 and 2, at x -100 and 0.
        ++i;
    }
}

void PropertyView::showCard(std::size_t index, long long cardId)
{
    if (!content()) {
        return;
    }
    auto node = host::Node::create();
    const auto* card = repository(*app_).find("Card", static_cast<double>(cardId));
    // A card missing from the table still adds an empty node, so cards has an entry for it.
    if (card != nullptr) {
        auto& textures = engine(*app_).textures;
        const auto trace = viewTrace(*app_);
        auto frame =
            host::Sprite::createWithTexture(data::getBarSpriteFrame(textures, rowNumber(*card, "star"), trace));
        frame->setScale(kCardScale);
        node->addChild(frame);
        auto head =
            host::Sprite::createWithTexture(data::getCardSpriteFrame(textures, rowText(*card, "icon"), "icon", trace));
        head->setScale(kCardScale);
        node->addChild(head, 1);
        if (auto element = data::attackNatureOf(*card)) {
            ui::setHeadAttackNatureByBar(textures, *frame, *element, false, trace);
        }
    }
    // Multiplies with kCardScale: the pictures are drawn at 0.5 * 0.85 = 0.425 of their size
    // within the content.
    node->setScale(kPartnerScale);
    node->setPosition(kFirstPartner.x + kPartnerStep * static_cast<double>(index), kFirstPartner.y);
    content()->addChild(node);
    cards.push_back(node);
}

void PropertyView::onPropertyItemClick(int element)
{
    switchProperty(element);
}

void PropertyView::onBtnCloseClick()
{
    if (!content()) {
        return;
    }
    std::weak_ptr<PropertyView> self = std::static_pointer_cast<PropertyView>(shared_from_this());
    content()->runAction(
        host::Sequence::create(host::EaseOut::create(host::ScaleTo::create(0.15, 0), 2), host::CallFunc::create([self] {
                                   // The locked pointer also keeps the view alive while
                                   // onWindowClosed removes it from the parent, which may hold the
                                   // last other reference.
                                   if (auto v = self.lock()) {
                                       v->onWindowClosed();
                                   }
                               })));
}

void PropertyView::onWindowClosed()
{
    playInterfaceSound(*app_, kCancelSound);
    removeFromParent(true);
}

void PropertyView::removeTextShadows()
{
    // Our labels draw no shadow: there is nothing to switch off on the labels 31 to 35.
}

// Null for a number outside the five elements as well as for a button the layout lacks, so callers
// test the result.
std::shared_ptr<host::MenuItem> PropertyView::itemOf(int element) const
{
    switch (element) {
    case TAG::FIRE:
        return fireItem;
    case TAG::WATER:
        return waterItem;
    case TAG::WIND:
        return windItem;
    case TAG::LIGHT:
        return lightItem;
    case TAG::DARK:
        return darkItem;
    default:
        return nullptr;
    }
}

} // namespace ui
