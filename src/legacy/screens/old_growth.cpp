/*
 * Supplies the parts that several card growth screens have in common: button handlers kept per
 * screen, tips and pop-ups, labels and pictures filled from a card record, and the timed success
 * and failure effects. Handlers are collected with set, offered to the app's registry by
 * defineMissing and tied to one screen's buttons by bind. Layout members are looked up by name at
 * the moment of use, and a member the layout lacks is skipped. Both effects disable the given
 * buttons first and enable them again in a closing callback, which holds nodes weakly because the
 * screen may be gone by then.
 */
#include "legacy/screens/old_growth.h"

#include <algorithm>
#include <cmath>

#include "app/open_screen.h"
#include "app/tips.h"
#include "data/card_images.h"
#include "data/card_legacy.h"
#include "data/win01b_data.h"
#include "host/engine/actions_composite.h"
#include "host/engine/actions_instant.h"
#include "host/engine/actions_interval.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/rich_text.h"
#include "host/engine/sprite.h"
#include "legacy/net/packets.h"
#include "legacy/screens/old_card.h"
#include "screens/cards/evolve_legacy.h"
#include "ui/icons.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr double kTipSeconds = 1.0;
constexpr double kTipTextWidth = 200;
constexpr double kTipFontSize = 12;

// Walks the whole subtree depth first, so buttons nested in panels are reached too. An item whose
// handler name is empty or unknown to `own` keeps the handler it has.
void bindUnder(host::Node& node, const host::HandlerRegistry& own)
{
    if (auto* item = dynamic_cast<host::MenuItem*>(&node)) {
        if (!item->handlerName().empty() && own.has(item->handlerName())) {
            item->bindTapHandler(own.get(item->handlerName()), item->handlerName());
        }
    }
    for (const auto& child : node.getChildren()) {
        bindUnder(*child, own);
    }
}

} // namespace

void OwnHandlers::set(const std::string& name, host::NamedHandler fn)
{
    own_.set(name, std::move(fn));
    // The names are kept beside the registry because defineMissing walks them one by one.
    names_.push_back(name);
}

void OwnHandlers::defineMissing(app::App& app) const
{
    for (const auto& name : names_) {
        if (!app.handlers().has(name)) {
            app.handlers().set(name, own_.get(name));
        }
    }
}

void OwnHandlers::bind(host::Node& root) const
{
    bindUnder(root, own_);
}

void colouredTip(app::App& app, host::Node* scene, std::string_view colour, std::string_view text)
{
    const std::string markup = "{" + std::string(colour) + "/" + std::string(text) + "}";
    app.debug().echo("tip: " + markup);
    // The tip is opened with empty text and the coloured label is added as its child, so the two
    // move and disappear together.
    auto tip = app::showTips(app, scene, std::string(), kTipSeconds);
    if (!tip) {
        return;
    }
    auto label = host::RichText::create(markup, kTipTextWidth, "Arial", kTipFontSize);
    // Shifts the label left by 10 units for every 6 bytes of text instead of measuring it: 12
    // bytes give x = -20. The colour part of the markup does not count, and a character that takes
    // three bytes in UTF-8 counts as three.
    label->setPosition(-static_cast<double>(text.size()) / 6 * 10, 5);
    tip->addChild(label);
}

void richPopup(app::App& app, host::Node& scene, const std::string& text,
               std::function<void(int tag, host::Node& popup)> handler)
{
    // The handler needs the pop-up node, which is known only after PopupTips has returned, so the
    // lambda gets a shared slot that is filled afterwards. The slot is weak, since a strong
    // pointer could keep the pop-up alive through its own handler.
    auto held = std::make_shared<std::weak_ptr<host::Node>>();
    auto popup = app::PopupTips(
        app, scene, text,
        [held, handler](int tag, host::MenuItem&) {
            auto node = held->lock();
            if (!node) {
                return;
            }
            // With a handler given, closing the pop-up is left to that handler.
            if (handler) {
                handler(tag, *node);
            } else {
                node->removeFromParent();
            }
        },
        true);
    *held = popup;
}

void openOldCardPicker(app::App& app, std::string_view screen)
{
    const std::string module(cards::kEarlierPickerModule);
    app.modules().exec(module);
    // The loaded state is asked for after exec, so the scene opens only when the picker module is
    // really there; otherwise the current screen stays.
    if (!app.modules().isLoaded(module)) {
        traceStop(app,
                  std::string(screen) + ": the old card picker " + module + " is not part of this client; stopped");
        return;
    }
    app::openScreen(app, "bagScene");
}

// Climbs from the node through its parents. One hidden ancestor is enough for false, and so is a
// chain that ends without meeting the running scene, as with a detached node.
bool shownOnRunningScene(app::App& app, const std::shared_ptr<host::Node>& node)
{
    if (!node) {
        return false;
    }
    auto running = app.director().runningScene();
    const host::Node* n = node.get();
    for (; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
        if (n == running.get()) {
            return true;
        }
    }
    return false;
}

} // namespace legacy

namespace legacy {

namespace {

constexpr double kEffectSeconds = 1.0;
constexpr double kTipsRise = 40;
constexpr host::Vec2 kBannerPlace{160, 204};
constexpr int kEffectZ = 40;
constexpr std::string_view kRiseLayout = "GUIWindow07e01";
constexpr std::string_view kBannerLayout = "GUIWindow07e02";

void enableButtons(const host::Node& root, std::initializer_list<std::string_view> buttons, bool on)
{
    for (auto name : buttons) {
        if (auto b = memberOf<host::MenuItem>(root, name)) {
            b->setEnabled(on);
        }
    }
}

// Runs the motion of both effects. The move and the fades last equally long, and `done` follows
// the move in the sequence, so it comes when the children have faded.
void riseAndFade(host::Node& tips, int fading, std::function<void()> done)
{
    tips.stopAllActions();
    tips.setContentSize({tips.getContentSize().width, 0});
    for (int tag = 1; tag <= fading; ++tag) {
        if (auto child = tips.getChildByTag(tag)) {
            // An earlier run leaves the children at opacity 0, so they are made opaque again
            // before they fade.
            child->setOpacity(255);
            child->runAction(host::FadeOut::create(kEffectSeconds));
        }
    }
    tips.runAction(host::Sequence::create(host::MoveBy::create(kEffectSeconds, {0, kTipsRise}),
                                          host::CallFunc::create(std::move(done))));
}

} // namespace

// A member that is no text label counts as lacking, because the lookup casts to the label type.
// Without a colour the label keeps its present one.
void setMemberText(const host::Node& root, std::string_view member, const std::string& text,
                   std::optional<host::Color3B> colour)
{
    if (auto label = memberOf<host::LabelTTF>(root, member)) {
        label->setString(text);
        if (colour) {
            label->setColor(*colour);
        }
    }
}

bool memberContainsWorld(const host::Node& root, std::string_view member, host::Vec2 world)
{
    auto node = memberOf<host::Node>(root, member);
    if (!node) {
        return false;
    }
    const auto size = node->getContentSize();
    // Two opposite corners are converted and then ordered with min and max, so a mirrored node
    // works too: with corners at x 100 and 40, a point at 70 is inside. Points on the edge count
    // as inside.
    const host::Vec2 lo = node->convertToWorldSpace({0, 0});
    const host::Vec2 hi = node->convertToWorldSpace({size.width, size.height});
    return world.x >= std::min(lo.x, hi.x) && world.x <= std::max(lo.x, hi.x) && world.y >= std::min(lo.y, hi.y) &&
           world.y <= std::max(lo.y, hi.y);
}

void showMember(const host::Node& root, std::string_view member, bool shown)
{
    if (auto node = memberOf<host::Node>(root, member)) {
        node->setVisible(shown);
    }
}

// Rounds down, not towards zero: 12.9 is taken as 12 and -3.2 as -4.
std::string wholeText(double v)
{
    return std::to_string(wholeFigure(std::floor(v)));
}

void showCardPictures(app::App& app, const host::Node& root, const data::OlderCardRecord& card)
{
    const auto trace = ui::viewTrace(app);
    const std::string pic = card.avatarPic.value_or("");
    if (auto plate = memberOf<host::Sprite>(root, "imgName")) {
        ui::makeIcon(*plate, data::getCardSpriteFrame(ui::engine(app).textures, pic, "name", trace));
    }
    if (auto avatar = memberOf<host::Sprite>(root, "imgAvatar")) {
        // The picture kind "all" is none the lookup knows: the card's icon is shown.
        ui::makeIcon(*avatar, data::getCardSpriteFrame(ui::engine(app).textures, pic, "icon", trace));
    }
}

void showGrowthCard(app::App& app, const host::Node& root, const data::OlderCardRecord* card)
{
    showMember(root, "imgName", card != nullptr);
    showMember(root, "imgAvatar", card != nullptr);
    showMember(root, "pnlMainCard", card != nullptr);
    showMember(root, "pnlNoMainCard", card == nullptr);
    if (card == nullptr) {
        // The labels are emptied as well as the panels switched, so no figures of a former card
        // remain.
        for (const char* name : {"lblName", "lblLevelPerNum", "lblStrength", "lblHp", "lblAtk", "lblDef"}) {
            setMemberText(root, name, "");
        }
        return;
    }
    showCardPictures(app, root, *card);
    setMemberText(root, "lblName", card->Name.value_or(""));
    setMemberText(root, "lblLevelPerNum",
                  wholeText(card->level.value_or(0)) + "/" + wholeText(card->maxLevel.value_or(0)));
    const auto [title, colour] = oldCardRules(app).getStrengthTitleAndColorWithLevel(card->strength.value_or(0));
    // A quality colour that is not known falls back to the default Color3B.
    setMemberText(root, "lblStrength", title, data::qualityColor(colour).value_or(host::Color3B{}));
    const HpAtkDef f = finalHpAtkDef(*card);
    setMemberText(root, "lblHp", wholeText(f.hp));
    setMemberText(root, "lblAtk", wholeText(f.atk));
    setMemberText(root, "lblDef", wholeText(f.def));
}

void showRise(const host::Node& root, bool shown, const HpAtkDef& added)
{
    // HP alone decides visibility, sign and colour for all three labels. Rises of 12, 3 and 4 read
    // +12, +3 and +4 in green; -12, -3 and -4 bring their own minus and turn red; with an HP rise
    // of 0 all three stay empty.
    const bool any = shown && added.hp != 0;
    const bool up = added.hp > 0;
    const host::Color3B colour = up ? host::Color3B{0, 255, 0} : host::Color3B{255, 0, 0};
    auto text = [&](double v) { return !any ? std::string() : up ? "+" + wholeText(v) : wholeText(v); };
    setMemberText(root, "lblAddedHp", text(added.hp), colour);
    setMemberText(root, "lblAddedAtk", text(added.atk), colour);
    setMemberText(root, "lblAddedDef", text(added.def), colour);
}

void successEffect(app::App& app, host::Node& root, std::initializer_list<std::string_view> buttons, int fading)
{
    enableButtons(root, buttons, false);
    auto placed = std::make_shared<std::vector<std::weak_ptr<host::Node>>>();
    auto place = [&](std::string_view layout, host::Vec2 at) {
        if (auto built = ui::readLayout(app, std::string(layout))) {
            built->root->setPosition(at);
            root.addChild(built->root, kEffectZ);
            placed->push_back(built->root);
        }
    };
    for (const char* label : {"lblHp", "lblAtk", "lblDef"}) {
        if (auto l = memberOf<host::Node>(root, label)) {
            // The label may sit inside a nested panel, so its origin goes to world space and back
            // into root's space before the layout is placed 4 units to its right.
            place(kRiseLayout, root.convertToNodeSpace(l->convertToWorldSpace({0, 0})) + host::Vec2{4, 0});
        }
    }
    place(kBannerLayout, kBannerPlace);
    // An initializer_list does not own its array, so the names are copied for the callback that
    // runs a second later. The views still point at the caller's characters, which must outlive
    // the effect, as string literals do.
    std::vector<std::string_view> names(buttons);
    // Needs a root that is already owned by a shared_ptr. The weak pointer keeps the action from
    // prolonging the screen's life.
    std::weak_ptr<host::Node> weakRoot = root.shared_from_this();
    auto done = [placed, names, weakRoot] {
        if (auto r = weakRoot.lock()) {
            for (auto name : names) {
                if (auto b = memberOf<host::MenuItem>(*r, name)) {
                    b->setEnabled(true);
                }
            }
        }
        for (auto& n : *placed) {
            if (auto node = n.lock()) {
                node->removeFromParent();
            }
        }
    };
    auto tips = memberOf<host::Node>(root, "pnlSuccessTips");
    // Without the tips panel a plain delay on root takes its place, so the layouts still show for
    // their second and are then removed.
    if (!tips) {
        root.runAction(host::Sequence::create(host::DelayTime::create(kEffectSeconds), host::CallFunc::create(done)));
        return;
    }
    tips->setVisible(false);
    riseAndFade(*tips, fading, done);
}

void failureEffect(app::App& app, host::Node& root, std::initializer_list<std::string_view> buttons)
{
    (void)app;
    enableButtons(root, buttons, false);
    std::vector<std::string_view> names(buttons);
    std::weak_ptr<host::Node> weakRoot = root.shared_from_this();
    auto done = [names, weakRoot] {
        if (auto r = weakRoot.lock()) {
            for (auto name : names) {
                if (auto b = memberOf<host::MenuItem>(*r, name)) {
                    b->setEnabled(true);
                }
            }
        }
    };
    auto tips = memberOf<host::Node>(root, "pnlFailTips");
    if (!tips) {
        // Nothing was placed that needs time to show, so without the panel the buttons come back
        // at once.
        done();
        return;
    }
    // The panel is not hidden again at the end; its children 1 to 3 have faded out by then.
    tips->setVisible(true);
    riseAndFade(*tips, 3, done);
}

} // namespace legacy
