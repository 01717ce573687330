/*
 * Takes an invite code typed on the older entry screen, puts it through the invitation page's
 * check and sends it. The module function has to run first: it makes the state that holds the text
 * field and hooks up the reply and the buttons. The screen's init then builds the field, which the
 * send button reads and an accepted reply empties. One press both sends the code and opens the
 * next screen, so the reply works on app state and never touches this scene.
 */
#include "screens/social/earlier_code_entry.h"

#include "app/application.h"
#include "app/open_screen.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "data/win01b_data.h"
#include "host/engine/node_path.h"
#include "host/engine/node.h"
#include "host/engine/text_field.h"
#include "screens/social/friends_hub.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace social {

namespace {

constexpr std::size_t kOlderCodeMaxChars = 16;
constexpr host::Color3B kOlderTextColour{0, 0, 0};
constexpr host::Color3B kOlderPlaceholderColour{7, 189, 224};

// The screen's field, kept for the run once built: an accepted code's reply empties it even after
// the screen has gone.
struct OlderCodeState {
    std::shared_ptr<host::CursorTextField> field;
};

std::string text(app::App& app, int entry)
{
    return ui::texts(app).textOrEmpty(kOlderCodeTexts, static_cast<std::size_t>(entry));
}

// A refused code shows its tip and leaves the player here with the text still in the field. With
// no field built the code is read as empty and goes through the same check.
void submitOlderCode(app::App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    const auto& field = app.state<OlderCodeState>().field;
    const std::string code = field ? field->getString() : std::string();
    const auto& info = ui::store(app).playerInfo;
    if (auto refusal = olderCodeRefusal(code, info ? info->inviteCode : std::string(), invitationLists(app))) {
        ui::tip(app, text(app, *refusal));
        return;
    }
    // The field is not emptied here but when the reply accepts the code.
    app::send(app, EnterInviteCodeOnOlderScreen{.inviteCode = code});
    // The init the game names for the invite-code screen is defined nowhere: the screen's own runs.
    app::openScreen(app, kInviteCodeScene);
}

void onOlderCodeAccepted(app::App& app, const EnterInviteCodeOnOlderScreen::Reply& reply)
{
    reply.mergeInto(ui::store(app), app.state<data::EquipsDataInDb>());
    ui::tip(app, text(app, kOlderAcceptedTip));
    if (const auto& field = app.state<OlderCodeState>().field) {
        field->setString("");
    }
}

} // namespace

// Runs the page's check and only translates its tip number into this screen's entry, so both
// screens refuse the same codes.
std::optional<int> olderCodeRefusal(const std::string& code, const std::string& ownCode, const InvitationLists& lists)
{
    const auto refusal = inviteCodeRefusal(code, ownCode, lists);
    if (!refusal) {
        return std::nullopt;
    }
    switch (*refusal) {
    case kNoCodeTip:
        return kOlderPlaceholder;
    case kOwnCodeTip:
        return kOlderOwnCodeTip;
    // Every refusal other than the two above ends here, so one newly added to the page's check
    // would show entry 14 until it gets its own case.
    default:
        return kOlderInvitedCodeTip;
    }
}

void gui_invite01_init(app::App& app, host::Scene& scene)
{
    auto layer = app::rootLayerOf(scene);
    if (!layer) {
        return;
    }
    auto& state = app.state<OlderCodeState>();
    // The callback refers to the app's state and not to one field, so on exit it releases the
    // input of whichever field is held then.
    scene.setOnExitCallback([&state](host::Node&) {
        if (state.field) {
            state.field->detachWithIME();
        }
    });
    // The shared bars; attaching them refreshes the top bar's player panel (`refreshPlayerInfo`).
    ui::addTopAndDownCCB(app, *layer);
    // Each visit builds a new field. The previous one must leave its parent before the assignment
    // below drops the state's hold on it; its text is not carried over.
    if (state.field) {
        state.field->removeFromParent(true);
    }
    host::TextFieldConfig config;
    config.placeholder = text(app, kOlderPlaceholder);
    config.fontName = "Arial";
    config.fontSize = 16;
    config.size = {145, 30};
    config.textColor = kOlderTextColour;
    config.placeholderColor = kOlderPlaceholderColour;
    config.maxLength = kOlderCodeMaxChars;
    state.field = host::CursorTextField::create(config);
    host::Node* section = host::childByTags(layer.get(), kOlderFieldSectionPath);
    // Without this node the new field stays in the state but has no parent, so it is not on the
    // screen.
    if (section == nullptr) {
        app.debug().echo(std::string(kOlderCodeLayout) + ": no node 2/1 for the code field");
        return;
    }
    if (auto place = section->getChildByTag(kOlderFieldPlaceTag)) {
        state.field->setPosition(place->getPosition());
    }
    section->addChild(state.field, 10);
}

void guiInvite01Module(app::App& app)
{
    app.makeState<OlderCodeState>();
    invitationLists(app);
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kOlderCodeSlot);
    app::App* a = &app;
    fuc.on<EnterInviteCodeOnOlderScreen>(
        [a](const EnterInviteCodeOnOlderScreen::Reply& r) { onOlderCodeAccepted(*a, r); });
    ui::setHandler(app, std::string(kOlderCodeSendHandler), [a](host::Node&) { submitOlderCode(*a); });
    ui::setHandler(app, std::string(kOlderCodeRewardHandler), [](host::Node&) {});
}

} // namespace social
