/*
 * Runs the gift code window from opening to reward. The window is built at scale 0, pops in when
 * placed in a parent, and takes clicks only after that animation. A code that passes the local
 * check closes the window and is sent off at once; the reply is handled by the module's own
 * handler, which needs no window, stores the rewards and shows them or a tip. Animation and button
 * callbacks hold the window weakly, so they do nothing once it is gone.
 */
#include "ui/cdkey_window.h"

#include "app/application.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "data/json_record.h"
#include "data/record_form.h"
#include "host/engine/actions.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "ui/pop_award.h"
#include "ui/ui_services.h"

namespace ui {

namespace {

constexpr host::Vec2 kContentPosition{0, 70};
constexpr host::Color3B kInputColour{255, 221, 172};
constexpr double kInputScale = 0.5;
constexpr double kInputBelowTitle = 45;

// Finds a button by its tag in menu 80 of the content's panel 2. The answer is null if any node on
// the way is missing or the window is gone, so callers test it.
std::shared_ptr<host::MenuItem> button(const std::weak_ptr<app::ModalLayer>& weak, int tag)
{
    auto window = weak.lock();
    auto panel = window && window->content() ? window->content()->getChildByTag(2) : nullptr;
    auto menu = panel ? panel->getChildByTag(80) : nullptr;
    return menu ? std::dynamic_pointer_cast<host::MenuItem>(menu->getChildByTag(tag)) : nullptr;
}

// An item id wins over the packs; fromJsonValue fills only one of the two.
void showRewards(app::App& app, const GiftRewards& rewards)
{
    if (rewards.itemId) {
        showPopAwardByItemId(app, *rewards.itemId);
    } else {
        showPopAwardByPackIds(app, data::packBonusList(rewards.packs));
    }
}

} // namespace

data::Result<GiftRewards> GiftRewards::fromJsonValue(const nlohmann::json& value, const std::string& path)
{
    GiftRewards out;
    // The field comes in two shapes: a list of packs, or a bare item id. An empty container counts
    // as a list without packs, while 1203 becomes itemId 1203.
    if (value.is_array() || data::detail::isEmptyContainer(value)) {
        if (auto e = data::detail::readValue(value, path, out.packs)) {
            return host::fail(*e);
        }
        return out;
    }
    out.itemId = data::detail::wholeNumberOf(value);
    // Whatever is neither a list nor a whole number ends as an error that carries the path and the
    // value.
    if (!out.itemId) {
        return host::fail(path + ": expected a list of packs or an item id, got " + data::detail::quote(value));
    }
    return out;
}

nlohmann::json GiftRewards::form()
{
    return data::replyForm<std::vector<data::PackBonus>>();
}

std::shared_ptr<CDKeyWindow> CDKeyWindow::create(app::App& app)
{
    auto built = readLayout(app, kLayout);
    if (!built) {
        return nullptr;
    }
    auto self = std::make_shared<CDKeyWindow>();
    self->app_ = &app;
    // Clicks stay ignored until onActionEnd sets this.
    self->enableClick = false;
    auto content = built->root;
    content->setPosition(kContentPosition);
    auto modal = app::ModalLayer::create();
    modal->init(content);
    // The pop-in of renderTo grows the content from this zero scale.
    content->setScale(0);
    content->setTouchEnabled(true);
    // The modal layer keeps the window object alive through this attachment, while `window` refers
    // back to the layer weakly. Until renderTo gives the layer a parent, `unplaced_` is what keeps
    // it from being destroyed when this function returns.
    modal->setAttachment("CDKeyWindow", self);
    self->window = modal;
    self->unplaced_ = modal;

    const auto& t = texts(app);
    auto panel = content->getChildByTag(2);
    auto title = panel ? std::dynamic_pointer_cast<host::LabelTTF>(panel->getChildByTag(1)) : nullptr;
    if (title) {
        title->setString(t.textOrEmpty("gui26", 4));
    }
    host::TextFieldConfig config;
    config.placeholder = t.textOrEmpty("gui26", 5);
    config.fontName = "Arial";
    config.fontSize = 32;
    config.size = {500, 70};
    config.textColor = kInputColour;
    config.placeholderColor = kInputColour;
    config.maxLength = kMaxLength;
    config.masked = false;
    self->tempInput = host::CursorTextField::create(config);
    self->tempInput->setScale(kInputScale);
    // The field is a child of the content but the title is a child of the panel, so the panel's
    // position is added to the title's. With the panel at (0, 20) and the title at (0, 100), the
    // field lands at (0, 75). Without a title it stays at the content's origin.
    host::Vec2 at{0, 0};
    if (title && panel) {
        at = {panel->getPositionX() + title->getPositionX(),
              panel->getPositionY() + title->getPositionY() - kInputBelowTitle};
    }
    self->tempInput->setPosition(at);
    self->tempInput->setSourcePosition(at);
    self->tempInput->setKeyBordFixed(true);
    content->addChild(self->tempInput);
    return self;
}

void CDKeyWindow::renderTo(host::Node& parent)
{
    auto modal = window.lock();
    if (!modal) {
        return;
    }
    parent.addChild(modal);
    // The parent owns the layer from here on. Keeping this reference would let layer and window
    // hold each other, and neither would be freed after closing.
    unplaced_.reset();
    std::weak_ptr<CDKeyWindow> self = weak_from_this();
    // Overshoots to 1.1 and settles at 1 before the buttons are connected.
    modal->content()->runAction(host::Sequence::create(host::EaseIn::create(host::ScaleTo::create(0.15, 1.1), 2),
                                                       host::ScaleTo::create(0.03, 1), host::CallFunc::create([self] {
                                                           if (auto w = self.lock()) {
                                                               w->onActionEnd();
                                                           }
                                                       })));
}

// Connects the buttons only once the window has reached full size. A layout that lacks one of them
// simply goes without it.
void CDKeyWindow::onActionEnd()
{
    std::weak_ptr<CDKeyWindow> self = weak_from_this();
    if (auto redeem = button(window, 2)) {
        redeem->setCallback([self](host::MenuItem&) {
            if (auto w = self.lock()) {
                w->onActivationBtnClicked();
            }
        });
    }
    if (auto back = button(window, 1)) {
        back->setVisible(true);
        back->setCallback([self](host::MenuItem&) {
            if (auto w = self.lock()) {
                w->onBackBtnClicked();
            }
        });
    }
    enableClick = true;
}

void CDKeyWindow::onActivationBtnClicked()
{
    if (!enableClick) {
        return;
    }
    playInterfaceSound(*app_, kConfirmSound);
    // An untouched field may report its placeholder as its text, so that counts as no input. The
    // empty test is needed as well, because verifyKey accepts an empty text.
    const std::string code = tempInput->getString();
    const auto& t = texts(*app_);
    if (code.empty() || code == tempInput->getPlaceholder()) {
        tip(*app_, t.textOrEmpty("gui26", 2));
        return;
    }
    if (!verifyKey(code)) {
        tip(*app_, t.textOrEmpty("gui26", 2));
        return;
    }
    // Closing does not wait for the reply. The code was copied out of the field earlier, so the
    // request does not depend on the window.
    onBackBtnClicked();
    app::send(*app_, RedeemGiftCode{code});
}

// Serves both the back button and a successful redeem. It only starts the shrinking; the layer is
// removed in onWindowClosed when that ends.
void CDKeyWindow::onBackBtnClicked()
{
    if (!enableClick) {
        return;
    }
    auto modal = window.lock();
    if (!modal) {
        return;
    }
    std::weak_ptr<CDKeyWindow> self = weak_from_this();
    modal->content()->runAction(
        host::Sequence::create(host::EaseOut::create(host::ScaleTo::create(0.15, 0), 2), host::CallFunc::create([self] {
                                   if (auto w = self.lock()) {
                                       w->onWindowClosed();
                                   }
                               })));
}

void CDKeyWindow::onWindowClosed()
{
    playInterfaceSound(*app_, kCancelSound);
    auto keep = shared_from_this(); // the window's attachment may hold the last reference
    if (auto modal = window.lock()) {
        modal->removeFromParent(true);
    }
}

// Accepts ASCII letters and digits only: "AB12" passes, "AB-12" fails at the hyphen, and so does
// any accented or Chinese character.
bool CDKeyWindow::verifyKey(std::string_view text)
{
    for (const unsigned char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool upper = c >= 'A' && c <= 'Z';
        const bool lower = c >= 'a' && c <= 'z';
        if (!digit && !upper && !lower) {
            return false;
        }
    }
    return true;
}

// Registers the reply handler once for the application, independent of any window.
void cdKeyWindowModule(app::App& app)
{
    app.makeState<GiftCodeState>();
    app::App* a = &app;
    app.state<app::SceneFuc>().on<RedeemGiftCode>([a](const GiftCodeReply& reply) {
        // The player data is brought up to date before the reward pop-up opens.
        app::updateDataCache(*a, reply.update);
        const auto& rewards = reply.fields.playerPackBonusInfo;
        // Stored even when the reply has no rewards, so those of an earlier code do not linger.
        a->state<GiftCodeState>().playerPackBonusInfo = rewards;
        if (rewards) {
            showRewards(*a, *rewards);
        } else {
            tip(*a, texts(*a).textOrEmpty("gui26", 6));
        }
    });
}

} // namespace ui
