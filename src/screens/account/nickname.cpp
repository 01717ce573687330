/*
 * Takes a nickname from the player, checks it and sends it to the server. login07_init builds the
 * field and binds the confirm button; the visit keeps only a weak pointer to the field, which the
 * random and confirm handlers look up at each tap. An accepted UpdateNickName leads to
 * onNameAccepted, which sets guide step 2 and requests the player information, and the reply to
 * that request opens the home screen.
 */
#include "screens/account/nickname.h"

#include <random>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/core_globals.h"
#include "app/data_modules.h"
#include "app/error_hook.h"
#include "app/layout_binding.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_state.h"
#include "app/tips.h"
#include "data/repository.h"
#include "data/settings_keys.h"
#include "data/translate.h"
#include "data/word_filter.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/text_field.h"
#include "host/native/channel_bridge.h"
#include "host/native/native_services.h"
#include "host/store/protected_store.h"
#include "host/store/settings_store.h"
#include "screens/account/saved_accounts.h"
#include "screens/login/login_entries.h"

namespace app {

namespace {

constexpr std::string_view kNameTable = "Name";
// The top bar's five value labels (by tag path) and its two menus.
constexpr int kTopBarLabels[][2] = {{1, 1}, {1, 7}, {1, 6}, {6, 4}, {6, 5}};
constexpr int kTopBarMenus[] = {2, 80};

// Null when the scene has no visit or its field has been destroyed; both button handlers then stop
// without changing anything.
std::shared_ptr<host::CursorTextField> nameField(App& app)
{
    auto* visit = visitState<Login07Visit>(app.state<SceneTable>().scene("nicknameScene").get());
    return visit != nullptr ? visit->nameField.lock() : nullptr;
}

// The suffix tells the missions apart: this screen begins the one ending in "9", the card choice
// the one ending in "1".
std::string tutorialMission(App& app, std::string_view suffix)
{
    return app.state<data::TranslateTable>().textOrEmpty("freshGuider", 46) + std::string(suffix);
}

// The top bar shows no player values here and its buttons stay idle.
void quietTopBar(App& app, host::Node& layer)
{
    auto bar = layoutMember<host::Node>(app, layer, kNameTopBar);
    if (!bar) {
        return;
    }
    for (const auto& path : kTopBarLabels) {
        // A pair is a path of tags: {1, 7} is the child tagged 7 inside the bar's child tagged 1.
        // A node that is missing or is not a label fails the cast and is passed over.
        if (auto* label = dynamic_cast<host::LabelTTF*>(host::childByTags(bar.get(), {path[0], path[1]}))) {
            label->setString("");
        }
    }
    for (int tag : kTopBarMenus) {
        if (auto menu = std::dynamic_pointer_cast<host::Menu>(bar->getChildByTag(tag))) {
            menu->setEnabled(false);
        }
    }
}

void onNameAccepted(App& app, const data::PlayerUpdate& result)
{
    // The tracker call below is given no player data, only the app, so the result has to be in the
    // cache before it runs.
    updatePlayerCache(app, result);
    auto& tracker = app.state<AnalyticsTracker>();
    tracker.onPlayerInfo(app);
    ui::updateGuideStep(app, 2, "nicknameScene");
    tracker.MissionBegin(app, tutorialMission(app, "9"));
    // The home screen is not opened here but by the reply to this request, once the fetched data
    // has been merged.
    send(app, NicknamePlayerInfo{});
    app.native().channel().PStartplay();
}

} // namespace

// The result is the number of the login text that explains the refusal, or nothing for a name that
// may be sent. The tests run in order and the first hit decides, so a name that breaks two rules
// shows one tip.
std::optional<std::size_t> nicknameProblem(App& app, const std::string& name)
{
    if (name.empty()) {
        return 9;
    }
    if (name == data::readSecret(app.secrets(), data::kAccountName).value_or("")) {
        return 8;
    }
    // The character test is static and needs no loaded data, whereas the word test after it works
    // on the table that login07_init fills.
    if (data::WordFilter::checkIllegalCharactor(name)) {
        return 14;
    }
    if (app.state<data::WordFilter>().checkFilterWord(name)) {
        return 10;
    }
    return std::nullopt;
}

void randomNickname(App& app)
{
    playInterfaceSound(app, kConfirmSound);
    auto field = nameField(app);
    const auto rows = app.state<RepositoryState>().repository.walkFromOne(kNameTable);
    // The rows must not be empty: a distribution from 1 to 0 would be undefined behaviour.
    if (!field || rows.empty()) {
        return;
    }
    auto& random = app.state<CoreGlobals>().random;
    // Both bounds are included and count from 1, hence the - 1 at each access. The two draws are
    // independent: 3 and 7 join the "firstname" of row 3 with the "name" of row 7, and both may
    // hit the same row.
    std::uniform_int_distribution<std::size_t> pick(1, rows.size());
    const std::size_t first = pick(random);
    const std::size_t second = pick(random);
    field->setString(rows[first - 1]->textOr("firstname", "") + rows[second - 1]->textOr("name", ""));
}

void confirmNickname(App& app)
{
    playInterfaceSound(app, kConfirmSound);
    auto field = nameField(app);
    if (!field) {
        return;
    }
    const std::string name = field->getString();
    // The problem number goes straight into loginText, so a new rule in nicknameProblem needs a
    // text under the number it returns.
    if (auto problem = nicknameProblem(app, name)) {
        showTips(app, nullptr, loginText(app, *problem), kNameTipSeconds);
        return;
    }
    // The name is stored before the server has answered. A failed write only produces a warning,
    // and the request is sent all the same.
    app.settings().setString(data::kNickName.key, name);
    if (auto failed = app.settings().flush()) {
        warning(app, "settings not written: " + *failed);
    }
    send(app, UpdateNickName{name}, {.bPost = true});
}

void login07_init(App& app, host::Scene& scene)
{
    host::NodePtr layer = rootLayerOf(scene);
    if (!layer) {
        throw ScriptError("login07_init: the nickname scene has no layer");
    }
    auto& visit = startVisit<Login07Visit>(scene);
    auto& filter = app.state<data::WordFilter>();
    // The word table belongs to the app's state, so it is loaded on the first visit and reused
    // while it has entries. Problems found in loading become warnings and do not keep the screen
    // from opening.
    if (filter.WordfilterTable().empty()) {
        for (const auto& problem : filter.getWordfilterTable(app.state<RepositoryState>().repository).problems) {
            warning(app, "Wordfilter: " + problem);
        }
    }
    quietTopBar(app, *layer);
    host::TextFieldConfig config;
    config.placeholder = loginText(app, 9);
    config.fontName = std::string(kNameFont);
    config.fontSize = kNameFontSize;
    config.size = {kNameFieldWidth, kNameFieldHeight};
    config.maxLength = kNameMaxChars;
    auto field = host::CursorTextField::create(config);
    field->setScale(kNameFieldScale);
    if (auto place = layoutMember<host::Node>(app, *layer, kNameFieldPlace)) {
        // The layout only marks the spot; the field itself is created in code and takes over the
        // marker's position. Without the marker it stays at its default position.
        field->setPosition(place->getPosition());
    }
    // The layer becomes the field's owner here. The visit's weak pointer alone would let the field
    // die at the end of this function.
    layer->addChild(field, 10);
    visit.nameField = field;
    releaseFieldsOnExit(*layer, field, {});
    if (auto hint = layoutMember<host::LabelTTF>(app, *layer, kNameHintLabel)) {
        hint->setString(loginText(app, 17));
    }
    App* a = &app;
    bindMemberButton(app, *layer, kNameConfirmButton, kNameConfirmHandler, [a] { confirmNickname(*a); });
}

void login07Module(App& app)
{
    App* a = &app;
    auto& fuc = app.state<SceneFuc>();
    fuc.on<UpdateNickName>([a](const data::PlayerUpdate& result) { onNameAccepted(*a, result); });
    fuc.on<NicknamePlayerInfo>([a](const data::StoreUpdate& update) {
        // The data is merged before the switch, so the home screen opens on the current player
        // information.
        updateDataCache(*a, update);
        openScreen(*a, "homeScene");
    });
    fuc.on<NicknameGuideStep>([a](const data::PlayerUpdate& result) {
        updatePlayerCache(*a, result);
        a->state<AnalyticsTracker>().MissionCompleted(*a);
    });
    // The random button is reached by a handler name registered once and finds the current field
    // through nameField, while the confirm button is bound afresh to each layer.
    app.handlers().set(std::string(kRandomNameHandler), [a](host::Node&) { randomNickname(*a); });
}

} // namespace app
