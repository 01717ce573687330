/*
 * Backs two older friend screens: a check screen that only sets up the bars and runs another
 * module, and one where a friend is added by typing an id. For the second, the module function
 * makes the state and registers the reply and the buttons, and must run before the screen's init.
 * The typed text passes through the id check, which compares it with the player's own id and the
 * friends table, and only a parsed number is sent. The text field lives in the app's state and is
 * reused from visit to visit.
 */
#include "screens/social/earlier_friends.h"

#include <algorithm>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/open_screen.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/screen_state.h"
#include "data/win01b_data.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/scheduler.h"
#include "host/engine/text_field.h"
#include "screens/social/friends_data.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace social {

namespace {

constexpr std::size_t kIdMaxChars = 14;
constexpr double kBackDelay = 0.2;

// The add-by-id screen's field, kept for the run once built.
struct AddByIdState {
    std::shared_ptr<host::CursorTextField> field;
};

// Reads plain digits only, so signs, spaces and decimal points give nothing. Leading zeros are cut
// before the length is judged: "007" is 7 and "000" is 0.
std::optional<long long> digitsValue(const std::string& typed)
{
    if (typed.empty() || !std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const auto first = typed.find_first_not_of('0');
    const std::string digits = first == std::string::npos ? "0" : typed.substr(first);
    // At most 16 digits reach the conversion, which always fit a long long, so it cannot throw for
    // range. The limit below then decides on the value itself.
    if (digits.size() > 16) {
        return std::nullopt;
    }
    const long long value = std::stoll(digits);
    return value <= data::kMaxWholeNumber ? std::optional<long long>(value) : std::nullopt;
}

} // namespace

// The first reason that applies wins: no usable id, then the player's own, then one already among
// the friends. Comparing parsed numbers means leading zeros cannot hide a match. The id is
// meaningful only when there is no refusal.
IdCheck addByIdCheck(const std::string& typed, long long ownUserId, const std::vector<FriendRecord>& friends)
{
    if (typed.empty()) {
        return {std::string(kIdPlaceholder)};
    }
    const auto id = digitsValue(typed);
    if (!id || *id < kUserIdSpan.lo) {
        // Only an id goes into the request: any other text is no id.
        return {std::string(kIdPlaceholder)};
    }
    if (*id == ownUserId) {
        return {std::string(kSelfInviteTip)};
    }
    if (std::any_of(friends.begin(), friends.end(), [&](const FriendRecord& f) { return f.friendId == *id; })) {
        return {std::string(kTwiceTip)};
    }
    return {std::nullopt, *id};
}

void gui2001_init(app::App& app, host::Scene& scene)
{
    if (auto layer = app::rootLayerOf(scene)) {
        ui::addTopAndDownCCB(app, *layer);
    }
    scene.setOnExitCallback([](host::Node&) {});
    // Runs whether or not the scene had a root layer.
    app.modules().exec("gui2005");
}

void gui2001Module(app::App& app)
{
    (void)app;
}

void gui2003_init(app::App& app, host::Scene& scene)
{
    auto layer = app::rootLayerOf(scene);
    if (!layer) {
        return;
    }
    ui::addTopAndDownCCB(app, *layer);
    auto& state = app.state<AddByIdState>();
    // Refers to the state, which outlives the scene, and releases the field's input when the
    // screen is left.
    scene.setOnExitCallback([&state](host::Node&) {
        if (state.field) {
            state.field->detachWithIME();
        }
    });
    // Built on the first visit only, so an id typed but not accepted is still there on the next
    // one.
    if (!state.field) {
        host::TextFieldConfig config;
        config.placeholder = std::string(kIdPlaceholder);
        config.maxLength = kIdMaxChars;
        state.field = host::CursorTextField::create(config);
        state.field->setScale(0.5);
    }
    // The reused field may still hang on the last visit's layout, so it leaves that parent before
    // joining this one. If the layout has no place for it, it stays without a parent.
    state.field->removeFromParent(false);
    if (auto place = app::layoutMember<host::Node>(app, *layer, kIdFieldPlace)) {
        state.field->setPosition(place->getPosition());
        if (auto parent = place->getParent()) {
            parent->addChild(state.field, 10);
        }
    }
    if (auto label = app::layoutMember<host::LabelTTF>(app, *layer, kOwnIdLabel)) {
        const auto& info = ui::store(app).playerInfo;
        // Shows 0 while no player info has arrived.
        label->setString(std::to_string(info ? info->userId : 0));
    }
}

void gui2003Module(app::App& app)
{
    // The send button reads this table, so it is set up before the handler is registered.
    ensureFriendsTable(app);
    app.makeState<AddByIdState>();
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kAddByIdSlot);
    app::App* a = &app;
    // The field belongs to the state, so an accepted request empties it even when the screen has
    // been left.
    fuc.on<RequestFriendById>([a](const data::Unread&) {
        ui::tip(*a, std::string(kInviteSentTip));
        if (auto& field = a->state<AddByIdState>().field) {
            field->setString("");
        }
    });
    ui::setHandler(app, "TTmenuhomepageSelector20_05", [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        const auto& field = a->state<AddByIdState>().field;
        const auto& info = ui::store(*a).playerInfo;
        // A missing field counts as empty text, and missing player info as own id 0.
        const auto check = addByIdCheck(field ? field->getString() : std::string(), info ? info->userId : 0,
                                        friendsTable(*a).playerHoldFriendInfo);
        if (check.refusal) {
            ui::tip(*a, *check.refusal);
            return;
        }
        app::send(*a, RequestFriendById{.friendId = check.id});
    });
    ui::setHandler(app, "TTmenuhomepageSelector20_005",
                   [a](host::Node&) { app::openScreen(*a, std::string(kFriendsScene), {.delay = kBackDelay}); });
}

} // namespace social
