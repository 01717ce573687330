/*
 * Runs the strengthening pop-up: it shows a piece with the cost of its next level, sends the
 * requests and redraws after each reply. GuiIntensify holds the remembered piece, a weak link to
 * the open pop-up and the automatic flag; buttons and loop both work from the remembered piece.
 * The automatic button sends one ordinary request, and the reply handler refreshes the caches and
 * the pop-up before nextAutoIntensify sends the next one quietly or ends the loop. LoopWatch stops
 * a loop whose quiet request gets no answer in time.
 */
#include "screens/gear/equipment_intensify.h"

#include <cstdio>

#include "app/application.h"
#include "app/node_utils.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/tips.h"
#include "data/win01b_data.h"
#include "host/engine/audio.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/scheduler.h"
#include "host/engine/sprite.h"
#include "screens/gear/equipment_details.h"
#include "screens/gear/equipment_rules.h"
#include "screens/gear/equipment_screen.h"
#include "ui/equipment_images.h"
#include "ui/ui_services.h"

namespace gear {

namespace {

constexpr const char* kSection = "gui_equipment";
constexpr int kBackgroundTone = 6;
constexpr int kAttributeColour = 6;
constexpr int kEquipSound = 13;
// A quiet request of the loop unanswered this long stops the loop (the reconnect offer's wait).
constexpr double kQuietReplyLimit = 10;
constexpr const char* kLoopStoppedTip = "网络异常，自动强化已停止";

// Numbering the quiet requests lets each timer recognise its own, since timers are not cancelled.
// If request 3 is answered and request 4 goes out, awaited is 4, and the timer of request 3 finds
// a mismatch and does nothing.
struct LoopWatch {
    int sent = 0;    // quiet requests sent
    int awaited = 0; // the one still unanswered, 0 for none
};

GuiIntensify& intensify(app::App& app)
{
    return app.state<GuiIntensify>();
}

std::string text(app::App& app, std::size_t index)
{
    return ui::texts(app).textOrEmpty(kSection, index);
}

// The labels and pictures sit one level deeper than in the details pop-up, under root, 1, 1. The
// menu does not: it is reached by {1, 11}.
host::Node* content(const host::NodePtr& root, std::initializer_list<int> tags)
{
    auto* inner = root ? host::childByTags(root.get(), {1, 1}) : nullptr;
    return inner != nullptr ? host::childByTags(inner, tags) : nullptr;
}

// A player not loaded yet counts as having no money, so any cost above 0 is refused.
double money(app::App& app)
{
    const auto& player = ui::store(app).playerInfo;
    return player ? static_cast<double>(player->money) : 0;
}

void tipText(app::App& app, const std::optional<std::string>& tip)
{
    if (tip) {
        app::showTips(app, nullptr, *tip);
    }
}

// The checks both buttons make; true when the request may go.
bool mayStrengthen(app::App& app, const data::EquipView& piece)
{
    const auto tip =
        refusal(ui::texts(app), piece, playerLevel(app), money(app), nextLevelCost(ui::repository(app), piece));
    tipText(app, tip);
    return !tip;
}

// Sends under the equipment screen's code or the bag's, as getSendId decides. Only quiet requests,
// the later steps of the loop, are watched for a missing answer.
void sendStrengthen(app::App& app, long long id, bool quiet)
{
    const app::SendOptions options{.silent = quiet};
    if (getSendId(app) == StrengthenEquip<kEquipmentSlot>::code.code()) {
        app::send(app, StrengthenEquip<kEquipmentSlot>{id}, options);
    } else {
        app::send(app, StrengthenEquip<kBagSlot>{id}, options);
    }
    if (!quiet) {
        return;
    }
    auto& watch = app.state<LoopWatch>();
    // The timer captures this number by value; the shared counter may have moved on by the time it
    // fires.
    const int sent = ++watch.sent;
    watch.awaited = sent;
    app::App* a = &app;
    app.director().scheduler().scheduleOnce(
        [a, sent](double) {
            auto& w = a->state<LoopWatch>();
            if (w.awaited != sent || !isAutoIntensify(*a)) {
                return;
            }
            // The flag goes off here, so a reply that still arrives late updates the data but does
            // not restart the loop.
            w.awaited = 0;
            setAutoIntensify(*a, false);
            app::showTips(*a, nullptr, kLoopStoppedTip);
        },
        kQuietReplyLimit);
}

void onSingle(app::App& app, host::Node& sender)
{
    // While the loop runs a tap is ignored, so a manual request cannot slip in between the loop's
    // own.
    if (isAutoIntensify(app)) {
        return;
    }
    ui::playInterfaceSound(app, 11);
    app::menuItemScale(dynamic_cast<host::MenuItem*>(&sender));
    const auto piece = intensify(app).remembered;
    if (!piece || !mayStrengthen(app, *piece)) {
        return;
    }
    setAutoIntensify(app, false);
    // Stored before sending, because the reply measures the rise against it: level 7 here and
    // level 8 in the reply give a rise of 1.
    app.state<GuiEquipmentTable>().lastEqLv = piece->Level;
    sendStrengthen(app, piece->ID, false);
}

void onAuto(app::App& app, host::Node& sender)
{
    if (isAutoIntensify(app)) {
        return;
    }
    ui::playInterfaceSound(app, 11);
    app::menuItemScale(dynamic_cast<host::MenuItem*>(&sender));
    const auto piece = intensify(app).remembered;
    if (!piece || !mayStrengthen(app, *piece)) {
        return;
    }
    // Set only after the checks pass, so a refused tap starts no loop. The first request is not
    // quiet and therefore starts no timer; the quiet ones follow from nextAutoIntensify.
    setAutoIntensify(app, true);
    app.state<GuiEquipmentTable>().lastEqLv = piece->Level;
    sendStrengthen(app, piece->ID, false);
}

void onCancel(app::App& app, host::Node& sender)
{
    // Comes first so that the loop is off and the link to the pop-up dropped before the nodes go;
    // a reply still on its way then neither redraws nor sends again.
    removeCurIntensifyLayer(app);
    ui::playInterfaceSound(app, 10);
    host::Node* root = &sender;
    for (int i = 0; i < 3 && root != nullptr; ++i) {
        root = root->getParent();
    }
    // Gives up the touch claim made in showIntensifyLayer before the layer leaves the tree.
    if (auto* layer = dynamic_cast<host::Layer*>(root)) {
        layer->disableTouch();
    }
    removePopUpOf(sender);
    // Without the equipment screen there is no list or panel to bring up to date.
    if (!screenRoot(app)) {
        return;
    }
    auto& state = app.state<EquipmentScreenState>();
    // The first reload doubles as the test for an open list. If it is open, the package is
    // gathered again with the new levels, sorted and reloaded; otherwise the panel is refreshed.
    // In change mode the replaced piece's ID goes into the gathering.
    if (state.current && reloadPackageList(app)) {
        const auto type = static_cast<long long>(state.current->localData.numberOr("type", 0));
        state.package = piecesOfType(app, type, state.changeMode ? std::optional(state.replacedId) : std::nullopt);
        sortPackage(app, state.package);
        reloadPackageList(app);
    } else {
        refreshPanel(app);
    }
}

// The order matters: the caches are updated first, then the current piece is read afresh from
// them, then the pop-up and its remembered piece are refreshed, and the loop steps last.
void onStrengthenReply(app::App& app, const app::ReplyOf<StrengthenEquip<kEquipmentSlot>>& reply)
{
    // Cleared for errors too, as an error is also an answer and the timer must not report silence.
    app.state<LoopWatch>().awaited = 0;
    const auto* update = std::get_if<data::StoreUpdate>(&reply);
    if (update == nullptr) {
        return; // the error's tip has shown; an automatic loop stays as it was
    }
    app::updateDataCache(app, *update);
    const auto* card = selectedCard(app);
    // The UID is copied out before the rebuild, so nothing relies on the card pointer while the
    // list is replaced.
    rebuildCardList(app, card != nullptr ? std::optional<long long>(card->UID) : std::nullopt);
    auto& state = app.state<EquipmentScreenState>();
    const auto& held = app.state<data::EquipsDataInDb>().list;
    // The current piece has precedence over the remembered one; 0 stands for neither. If the
    // lookup finds nothing, the current piece stays as it was.
    const long long id =
        state.current ? state.current->ID : (intensify(app).remembered ? intensify(app).remembered->ID : 0);
    if (auto fresh = data::getEquipmentDataWithID(ui::repository(app), held, id, ui::viewTrace(app))) {
        state.current = fresh;
    }
    if (state.current) {
        // Compares with the level stored at sending: 7 then and 10 now is a rise of 3, which
        // riseTip reports even in the loop.
        const long long rise = state.current->Level - app.state<GuiEquipmentTable>().lastEqLv;
        tipText(app, riseTip(ui::texts(app), rise, isAutoIntensify(app)));
    }
    rebuildCurrAllEquips(app);
    if (state.current) {
        updateEquipsIntensifyLayer(app, *state.current);
    }
    refreshTopBar(app);
    if (auto path = ui::store(app).Music_Table.path("equip", kEquipSound)) {
        app.audio().playEffect(std::string(data::MUSIC_SOURCE_PATH) + *path);
    }
    // Must follow the pop-up's update, which stores the new remembered piece. Called earlier, the
    // loop would check and price the old level again.
    nextAutoIntensify(app);
}

} // namespace

// The rate is in ten-thousandths: a base cost of 500 at rate 15000 gives 750. Fractions are kept,
// not rounded. No cost results when the type has no column, the tone is outside 1 to 6 or either
// number is absent; a missing tone reads as 0 and so falls outside.
std::optional<double> getCost(const data::Record& intensifyRow, const data::Record& equipmentRow)
{
    const auto column = data::intensifyCostColumn(static_cast<long long>(equipmentRow.numberOr("type", 0)));
    const auto tone = static_cast<long long>(equipmentRow.numberOr("tone", 0));
    if (!column || tone < 1 || tone > 6) {
        return std::nullopt;
    }
    const auto cost = intensifyRow.optionalNumber(*column);
    // The tone completes the column name, so tone 3 reads "starRate3".
    const auto rate = intensifyRow.optionalNumber("starRate" + std::to_string(tone));
    if (!cost || !rate) {
        return std::nullopt;
    }
    return *cost * *rate / 10000;
}

std::optional<double> nextLevelCost(const data::Repository& repository, const data::EquipView& piece)
{
    // The row is that of the level to be reached: a piece at level 4 is priced from row 5. At the
    // end of the table there is no row and hence no cost.
    const auto* row = repository.find("EquipIntensify", static_cast<double>(piece.Level + 1));
    if (row == nullptr) {
        return std::nullopt;
    }
    return getCost(*row, piece.localData);
}

std::string costText(double cost)
{
    std::array<char, 40> buffer{};
    // Prints up to 14 significant digits without trailing zeros: 750 gives "750" and 1234.5 gives
    // "1234.5". From 1e14 on the text turns to exponent form. The buffer has ample room for
    // either.
    std::snprintf(buffer.data(), buffer.size(), "%.14g", cost);
    return buffer.data();
}

// A rise of one level is told only for a manual request, which spares the loop a tip per level.
// Larger rises are told in both cases with the number appended; 0 or less gives no tip.
std::optional<std::string> riseTip(const data::TranslateTable& texts, long long rise, bool automatic)
{
    if (rise == 1 && !automatic) {
        return texts.textOrEmpty(kSection, 17);
    }
    if (rise > 1) {
        return texts.textOrEmpty(kSection, 18) + std::to_string(rise);
    }
    return std::nullopt;
}

// The first reason that applies wins, and an empty result means the request may go. A piece at the
// player's own level is already refused, 30 against 30, while money equal to the cost is enough.
// The missing cost must be ruled out before it is dereferenced for the money check.
std::optional<std::string> refusal(const data::TranslateTable& texts, const data::EquipView& piece,
                                   long long playerLevel, double money, std::optional<double> cost)
{
    if (piece.Level >= playerLevel) {
        return texts.textOrEmpty(kSection, 14);
    }
    // Without a row for the next level there is nothing to strengthen into.
    if (!cost) {
        return texts.textOrEmpty(kSection, 14);
    }
    if (money < *cost) {
        return texts.textOrEmpty(kSection, 15);
    }
    return std::nullopt;
}

bool isAutoIntensify(app::App& app)
{
    return intensify(app).automatic;
}

void setAutoIntensify(app::App& app, bool on)
{
    intensify(app).automatic = on;
}

// The presence of the equipment screen decides: with it the equipment slot's code, without it the
// bag's.
int getSendId(app::App& app)
{
    return screenRoot(app) ? StrengthenEquip<kEquipmentSlot>::code.code() : StrengthenEquip<kBagSlot>::code.code();
}

// For replies handled outside onStrengthenReply: it marks the quiet request as answered, so its
// timer will not stop the loop.
void intensifyAnswered(app::App& app)
{
    app.state<LoopWatch>().awaited = 0;
}

// Changes only the state; taking the nodes out of the tree is left to the caller. The remembered
// piece stays.
void removeCurIntensifyLayer(app::App& app)
{
    auto& state = intensify(app);
    state.automatic = false;
    state.open.reset();
}

// One step of the loop, to be called after the remembered piece is up to date. Each step repeats
// the level, cost and money checks, because the previous one has changed the piece and may have
// spent the money. Whatever ends the loop also clears the flag, which lets the buttons react
// again.
void nextAutoIntensify(app::App& app)
{
    if (!isAutoIntensify(app)) {
        return;
    }
    const auto piece = intensify(app).remembered;
    // A pop-up that went with its screen counts as closed.
    if (!piece || !intensify(app).open.lock()) {
        setAutoIntensify(app, false);
        return;
    }
    const auto cost = nextLevelCost(ui::repository(app), *piece);
    if (piece->Level >= playerLevel(app) || !cost) {
        setAutoIntensify(app, false);
        app::showTips(app, nullptr, text(app, 17));
        return;
    }
    if (money(app) < *cost) {
        setAutoIntensify(app, false);
        app::showTips(app, nullptr, text(app, 15));
        return;
    }
    // Moved up at every step, so that the next reply reports the rise of that step and not of the
    // whole loop.
    app.state<GuiEquipmentTable>().lastEqLv = piece->Level;
    sendStrengthen(app, piece->ID, true);
}

// Returns the pop-up unattached, or null without a piece or a layout. The state keeps only a weak
// link, so the caller must hold or attach the root or it is destroyed.
host::NodePtr showIntensifyLayer(app::App& app, const std::optional<data::EquipView>& piece)
{
    if (!piece) {
        return nullptr;
    }
    // A flag left over from an earlier pop-up would otherwise block both buttons of this one.
    setAutoIntensify(app, false);
    auto built = ui::readLayout(app, std::string(kIntensifyLayout));
    if (!built) {
        return nullptr;
    }
    auto root = built->root;
    root->setTag(kIntensifyTag);
    const auto win = app.director().getWinSize();
    const auto size = root->getContentSize();
    root->setPosition((win.width - size.width) / 2, (win.height - size.height) / 2);
    if (auto* layer = dynamic_cast<host::Layer*>(root.get())) {
        layer->enableTouch(kIntensifyPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
    if (auto* caption = dynamic_cast<host::LabelTTF*>(content(root, {15}))) {
        caption->setString(text(app, 22));
    }
    if (auto* caption = dynamic_cast<host::LabelTTF*>(content(root, {16}))) {
        caption->setString(text(app, 23));
    }
    // The menu's priority is set on a later scheduler run, when the caller has had its chance to
    // attach the root. The weak pointer lets a pop-up closed before then go without keeping it
    // alive.
    std::weak_ptr<host::Node> weak = root;
    app.director().scheduler().scheduleOnce(
        [weak](double) {
            auto r = weak.lock();
            if (auto* menu = r ? dynamic_cast<host::Menu*>(host::childByTags(r.get(), {1, 11})) : nullptr) {
                menu->setTouchPriority(kIntensifyMenuPriority);
            }
        },
        0);
    // The link must be set before the update below, which finds the pop-up through it.
    intensify(app).open = root;
    if (auto* name = content(root, {1})) {
        // Read before the first update moves the name, so later refreshes start from the layout's
        // place.
        intensify(app).nameX = name->getPositionX();
    }
    updateEquipsIntensifyLayer(app, *piece);
    return root;
}

void updateEquipsIntensifyLayer(app::App& app, const data::EquipView& piece)
{
    auto& state = intensify(app);
    // Stored even when no pop-up is open. The buttons and the loop read this copy, so it has to
    // follow each change of level.
    state.remembered = piece;
    auto root = state.open.lock();
    if (!root) {
        return;
    }
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    auto* name = dynamic_cast<host::LabelTTF*>(content(root, {1}));
    auto* level = dynamic_cast<host::LabelTTF*>(content(root, {5}));
    if (name != nullptr) {
        name->setString(piece.localData.textOr("name", ""));
    }
    if (auto* number = dynamic_cast<host::LabelTTF*>(content(root, {2}))) {
        number->setString(std::to_string(piece.Level));
    }
    if (name != nullptr && level != nullptr) {
        // From the layout's place every time: the loop refreshes once per level.
        placeNameAndLevel(*name, *level, state.nameX, piece.Level);
        level->setVisible(piece.Level != 0);
    }
    if (auto* block = content(root, {3})) {
        const auto lines = data::getAttributeAttack(ui::repository(app), ui::texts(app), &piece.localData, piece.Level);
        ui::setEquipAttacks(*block, lines ? lines->labels : std::vector<std::string>{},
                            lines ? lines->values : std::vector<std::string>{}, kAttributeColour, true);
    }
    // At the last level there is no cost, and the label keeps the text it had.
    if (const auto cost = nextLevelCost(ui::repository(app), piece)) {
        if (auto* label = dynamic_cast<host::LabelTTF*>(content(root, {4}))) {
            label->setString(costText(*cost));
        }
    }
    if (auto* frame = dynamic_cast<host::Sprite*>(content(root, {8, 1}))) {
        frame->setTexture(ui::getEquipBorder(textures, piece.tone));
    }
    if (auto* icon = dynamic_cast<host::Sprite*>(content(root, {8, 2}))) {
        // An icon that cannot be had leaves the previous texture instead of clearing it.
        if (auto t = ui::getEquipSpriteFrame(textures, piece.localData.textOr("icon", ""), trace)) {
            icon->setTexture(t);
        }
    }
    if (auto* bg = dynamic_cast<host::Sprite*>(content(root, {14}))) {
        if (auto t = ui::getEquipBg(textures, kBackgroundTone, trace)) {
            bg->setTexture(t);
        }
    }
    if (auto* stars = content(root, {12})) {
        ui::showEquipStars(textures, *stars, static_cast<int>(piece.tone));
    }
}

// Redraws and remembers the piece but does not step the loop; that takes a separate call of
// nextAutoIntensify.
void intensifyAndCompoundFinished(app::App& app, const data::EquipView& piece)
{
    updateEquipsIntensifyLayer(app, piece);
}

void addIntensifyToScreen(app::App& app, const data::EquipView& piece)
{
    auto root = screenRoot(app);
    // Checked before the pop-up is built, since building it already changes the shared state.
    if (!root) {
        return;
    }
    if (auto layer = showIntensifyLayer(app, piece)) {
        root->addChild(layer, kIntensifyZ, kIntensifyTag);
    }
}

void registerStrengthenReply(app::App& app)
{
    app::App* a = &app;
    // Covers only the equipment slot's code; a reply under the bag's code does not reach
    // onStrengthenReply through this registration.
    app.state<app::SceneFuc>().on<StrengthenEquip<kEquipmentSlot>>(
        [a](const app::ReplyOf<StrengthenEquip<kEquipmentSlot>>& r) { onStrengthenReply(*a, r); });
}

void equipmentIntensifyModule(app::App& app)
{
    // Both states are made before the handlers that read them are registered.
    app.makeState<GuiIntensify>();
    app.makeState<LoopWatch>();
    app::App* a = &app;
    ui::setHandler(app, kIntensifyHandler, [a](host::Node& sender) { onSingle(*a, sender); });
    ui::setHandler(app, kAutoIntensifyHandler, [a](host::Node& sender) { onAuto(*a, sender); });
    ui::setHandler(app, kIntensifyCancelHandler, [a](host::Node& sender) { onCancel(*a, sender); });
}

} // namespace gear
