/*
 * Runs the arena's main screen, from entry to the hand-over to a battle. gui37Module must run
 * first: it creates the shared Gui37Table and registers the reply and button handlers. gui37_Init
 * then resets that table and draws the scene from an arena reply; after that, buttons mostly send
 * requests, and the replies update the table and redraw. Nodes are held weakly in the table and
 * looked up again at each use, so a reply that comes after the scene is gone finds nothing to draw
 * on. A challenge goes through the face-off animation to toLoading, which stores the chosen
 * opponent for the battle.
 */
#include "screens/arena/arena_screen.h"

#include "app/application.h"
#include "app/error_hook.h"
#include "app/error_texts.h"
#include "app/http_request.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "app/open_screen.h"
#include "app/player_store_app.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/server_time.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "data/card_images.h"
#include "data/market_records.h"
#include "data/value.h"
#include "host/engine/actions.h"
#include "host/engine/audio.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/layout.h"
#include "host/engine/layout_animation.h"
#include "host/engine/sprite.h"
#include "screens/arena/arena_panels.h"
#include "combat/battle_handover.h"
#include "ui/home_hub_entries.h"
#include "ui/button_guards.h"
#include "ui/formats.h"
#include "ui/link_entries.h"
#include "ui/link_screens.h"
#include "ui/shared_bars.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace arena {

namespace {

using app::App;

// Child tags for the nodes this screen adds itself: the purchase pop-up goes under the content
// node, the others under the root layer.
constexpr int kPurchaseTag = 450;
constexpr int kFaceOffTag = 451;
constexpr int kDarkLayerTag = 452;
constexpr int kDetailTag = 453;
constexpr int kPowerFigureTag = 60;
// Both locks are in seconds: the first holds one challenge button, the second the whole tab menu.
constexpr double kChallengeLock = 0.5;
constexpr double kViewMenuLock = 0.7;

std::string music(std::string_view file)
{
    return std::string(data::MUSIC_SOURCE_PATH) + std::string(file);
}

Gui37Table& table(App& app)
{
    return app.state<Gui37Table>();
}

// Gives null when another scene is running, so a late reply does not touch the children of a
// screen that is not the arena.
host::Scene* runningArena(App& app)
{
    host::Scene* scene = ui::runningScene(app);
    return scene != nullptr && scene->getName() == kArenaSceneKey ? scene : nullptr;
}

// The root layer of this visit's scene while it lives (the init draws before the scene runs).
host::NodePtr arenaRoot(App& app)
{
    return table(app).root.lock();
}

// Yields null when the root layer is gone or the layout has no such member of type T, so each
// caller tests the result before using it.
template <class T = host::Node>
std::shared_ptr<T> member(App& app, std::string_view name)
{
    auto root = arenaRoot(app);
    return root ? app::layoutMember<T>(app, *root, name) : nullptr;
}

void setLabel(App& app, std::string_view name, const std::string& value)
{
    if (auto label = member<host::LabelTTF>(app, name)) {
        label->setString(value);
    }
}

void setShown(App& app, std::string_view name, bool shown)
{
    if (auto node = member(app, name)) {
        node->setVisible(shown);
    }
}

// The pointer leads into the store's optional and is null until player data is there. Fetch it
// again for each use rather than keeping it.
data::PlayerInfo* player(App& app)
{
    auto& store = app.state<app::Win01bData>();
    return store.playerInfo ? &*store.playerInfo : nullptr;
}

void confirmSound(App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
}

void feedback(host::MenuItem* sender)
{
    app::menuItemScale(sender);
}

// --- reading and drawing --------------------------------------------------------------------

void takeFighters(App& app, const ArenaInfoReply& reply)
{
    // Both sides are replaced together, so references into the old `enemyData` end here.
    // `choseEnemyData` is a separate copy and is not affected.
    auto& t = table(app);
    auto read = readFighters(reply.arenaInfo);
    t.myData = std::move(read.myData);
    t.enemyData = std::move(read.enemyData);
}

// The player's power is worked out from the stored cards, not from the reply, and is written into
// `myData` as well, where the battle hand-over picks it up. Call it after takeFighters, which
// brings in a `myData` without that figure.
void drawHeader(App& app)
{
    auto& t = table(app);
    if (const auto* p = player(app)) {
        setLabel(app, kGoldLabel, ui::numberToShort(static_cast<double>(p->gold)));
    }
    const long long power = playerBallet(app.state<app::Win01bData>());
    if (t.myData) {
        t.myData->ballet = power;
    }
    if (auto holder = member(app, kPowerHolder)) {
        drawFigure(app, *holder, "number/font_753.png", 27, 43, power, 1, kPowerFigureTag);
    }
}

void drawChapNum(App& app)
{
    const auto* p = player(app);
    setLabel(app, kChapNumLabel, gui37Text(app, 2) + std::to_string(p != nullptr ? p->arenaChapNum : 0));
}

// Drawn once per visit by initArenaWith; a refresh redraws the header and the opponents but not
// this panel.
void drawOwnPanel(App& app)
{
    const auto& t = table(app);
    // -1 stands for a player with no entry in the reply, and a text is then shown in place of a
    // number.
    const long long rank = t.myData ? t.myData->index : -1;
    setLabel(app, kOwnRankLabel, rank == -1 ? gui37Text(app, 3) : std::to_string(rank));
    if (t.myData) {
        for (const auto& card : t.myData->rank) {
            const long long seat = seatOf(card, false);
            // The seat indexes the four frames below, so cards outside 1 to 4 are passed over
            // before the subtraction.
            if (seat < 1 || seat > 4) {
                continue;
            }
            const auto i = static_cast<std::size_t>(seat - 1);
            if (auto frame = member(app, kOwnSeats[i])) {
                fillCardHead(app, *frame, card.cardCode);
                frame->setVisible(true);
                setShown(app, kOwnEmpty[i], false);
            }
        }
    }
    drawChapNum(app);
}

void drawOpponents(App& app)
{
    const auto& t = table(app);
    // Bounded by the cells as well as by the opponents, since the name tables hold entries for the
    // cells and the reply may bring more or fewer fighters.
    for (std::size_t n = 0; n < static_cast<std::size_t>(kOpponentCells) && n < t.enemyData.size(); ++n) {
        const auto& enemy = t.enemyData[n];
        if (auto holder = member(app, kEnemyPowers[n])) {
            drawFigure(app, *holder, "number/font_1286.png", 21, 31, enemy.ballet, 0, kPowerFigureTag);
        }
        setLabel(app, kEnemyRanks[n], gui37Text(app, 4) + std::to_string(enemy.index));
        setLabel(app, kEnemyNames[n], "<" + enemy.nickname + ">");
        // An opponent's line-up may have no leader, for example a player's with seat 1 empty; the
        // head is then left as it is.
        if (const auto* leader = leaderOf(enemy.rank, enemy.npcFlag)) {
            if (auto frame = member(app, kEnemyHeads[n])) {
                fillCardHead(app, *frame, leader->cardCode);
                frame->setVisible(true);
            }
        }
    }
}

// Called on entry and on each refresh reply, so the waiting time starts over whenever new
// opponents are drawn.
void lockRefresh(App& app)
{
    if (auto button = member<host::MenuItem>(app, kRefreshButton)) {
        ui::MenuItemDisableSec(button.get(), kRefreshLockSeconds, true);
    }
}

// --- the purchase pop-up --------------------------------------------------------------------

void hidePurchase(App& app)
{
    // The pop-up is hidden, not removed, so purchasePopup finds it again for the next offer.
    if (auto popup = table(app).purchase.lock()) {
        popup->setVisible(false);
    }
}

void confirmPurchase(App& app)
{
    // The id sent is the one onChapNumInfo kept with the offer on display. The player's count and
    // gold change later, when the reply to this request arrives.
    auto& t = table(app);
    hidePurchase(app);
    if (t.offeredRow) {
        app::send(app, BuyChapNum{.configId = *t.offeredRow});
    }
}

// Builds the pop-up at the first offer and returns the same node afterwards. The content node owns
// it and the table holds it weakly, so a new visit builds a new one. Null means that the content
// node is gone or the layout could not be read.
host::NodePtr purchasePopup(App& app)
{
    auto& t = table(app);
    if (auto made = t.purchase.lock()) {
        return made;
    }
    auto top = t.topNode.lock();
    if (!top) {
        return nullptr;
    }
    auto built = ui::readLayout(app, std::string(kPurchaseLayout));
    if (!built) {
        return nullptr;
    }
    auto popup = built->root;
    const auto size = app.director().getWinSize();
    // The window's centre has to be converted into the content node's own coordinates, because the
    // pop-up becomes its child.
    popup->setPosition(top->convertToNodeSpace({size.width / 2, size.height / 2}));
    top->addChild(popup, 20, kPurchaseTag);
    // The callbacks keep a pointer to the app and look the pop-up up through the table when
    // pressed, so they hold no reference to the node that owns them.
    App* a = &app;
    if (auto ok = app::layoutMember<host::MenuItem>(app, *popup, kPurchaseConfirm)) {
        ok->setCallback([a](host::MenuItem&) { confirmPurchase(*a); });
    }
    if (auto cancel = app::layoutMember<host::MenuItem>(app, *popup, kPurchaseCancel)) {
        cancel->setCallback([a](host::MenuItem&) { hidePurchase(*a); });
    }
    t.purchase = popup;
    return popup;
}

void onChapNumInfo(App& app, const ChapNumInfoReply& reply)
{
    // The row's id goes back to the server in the purchase's params: only a whole number is taken.
    const auto id = reply.arenaChapNumInfo.value;
    // An unreadable id and an id without a row both end as null here and show the same tip; only
    // the unreadable one leaves a debug line.
    const data::Record* row = id ? ui::repository(app).find("Challengenum", static_cast<double>(*id)) : nullptr;
    if (row == nullptr) {
        if (reply.arenaChapNumInfo.error) {
            app.debug().echo("arena: the offered purchase is no row id: " + *reply.arenaChapNumInfo.error);
        }
        ui::tip(app, gui37Text(app, 5));
        return;
    }
    auto popup = purchasePopup(app);
    if (!popup) {
        return;
    }
    // Kept only once a pop-up exists to show it, and before it is shown, so the confirm button
    // always finds the id of the row on display.
    table(app).offeredRow = id;
    // The sentence alternates fixed texts with the row's gold price and number of challenges; the
    // order must match `kPurchaseTexts`.
    const std::string pieces[] = {gui37Text(app, 6), data::formatNumber(row->numberOr("investGold", 0)),
                                  gui37Text(app, 7), data::formatNumber(row->numberOr("num", 0)), gui37Text(app, 8)};
    std::vector<host::Node*> line;
    for (std::size_t i = 0; i < std::size(pieces); ++i) {
        if (auto label = app::layoutMember<host::LabelTTF>(app, *popup, kPurchaseTexts[i])) {
            label->setString(pieces[i]);
            // Labels that the layout lacks are left out, so placeInRow receives no null. The raw
            // pointers are good for this call because the pop-up owns the labels.
            line.push_back(label.get());
        }
    }
    placeInRow(line, 0);
    popup->setVisible(true);
}

// --- the opponent line-up pop-up ------------------------------------------------------------

void closeDetail(App& app)
{
    auto& t = table(app);
    if (auto popup = t.detail.lock()) {
        popup->setVisible(false);
    }
    // The slot holds a plain node, hence the cast. Touch is switched off along with visibility, so
    // the hidden layer does not go on taking the presses meant for the screen below.
    if (auto dark = std::dynamic_pointer_cast<host::LayerColor>(t.darkLayer.lock())) {
        dark->setVisible(false);
        dark->disableTouch();
    }
}

host::NodePtr detailPopup(App& app)
{
    auto& t = table(app);
    // The pop-up and its dark layer are made together once per visit; if the pop-up cannot be
    // made, no dark layer is created either.
    if (auto made = t.detail.lock()) {
        return made;
    }
    auto root = arenaRoot(app);
    if (!root) {
        return nullptr;
    }
    auto popup = makeLineupPopup(app, *root, kDetailTag);
    if (!popup) {
        return nullptr;
    }
    t.detail = popup;
    t.darkLayer = makeDarkLayer(app, *root, kDarkLayerTag);
    return popup;
}

// --- the face-off ---------------------------------------------------------------------------

void setFaceOffPicture(App& app, host::Node& faceOff, std::string_view name, const ArenaCard* card)
{
    auto sprite = app::layoutMember<host::Sprite>(app, faceOff, name);
    // With no leader card, or with a card code that has no row, the sprite keeps the picture it
    // already has.
    if (!sprite || card == nullptr) {
        return;
    }
    const auto* row = ui::repository(app).find("Card", static_cast<double>(card->cardCode));
    if (row == nullptr) {
        return;
    }
    sprite->setTexture(
        data::getCardSpriteFrame(ui::engine(app).textures, row->textOr("pic", ""), "pic", ui::viewTrace(app)));
}

// Hands over to the battle: stores the opponent, prepares the loading scene and switches to it. It
// is reached from the end of the face-off animation, or straight from startFaceOff when there is
// nothing to play.
void toLoading(App& app, std::size_t n)
{
    auto& t = table(app);
    // Checked again because the animation takes time, and a refresh reply may have replaced the
    // list with a shorter one meanwhile.
    if (n >= t.enemyData.size()) {
        return;
    }
    // Must be set before the battle module runs, since the ChosenFighters entry reads the opponent
    // from here. It is a copy, so later refreshes do not change it.
    t.choseEnemyData = t.enemyData[n];
    app.modules().exec("combatProcedure"); // the battle's inputs the loading reads
    auto scene = app::createSceneNeeded(app, "LoadFlashScene");
    if (!scene) {
        app.debug().echo("arena: the loading scene did not build");
        return;
    }
    scene->setAttachment(app::kCreatedMark, true);
    auto loader = std::make_shared<app::LoadFlash>();
    loader->cbtBeginFucType = 2;
    // The loader is attached before the switch, so it is already on the scene when the scene is
    // opened.
    scene->setAttachment(std::string(app::kLoadFlashAttachment), loader);
    app::openScreen(app, "LoadFlashScene");
    auto& bars = app.state<ui::SharedBarsState>();
    // The bars are taken down first and the references dropped afterwards, because the removal
    // needs them.
    app::removeTopDown(app, bars.DownMenuCCB, bars.TopTipsCCB);
    bars.TopTipsCCB.reset();
    bars.DownMenuCCB.reset();
    home::stopScreenTicker(app);
}

// `n` counts from 0 and must lie within `enemyData`; the challenge button's handler checks that
// before calling.
void startFaceOff(App& app, std::size_t n)
{
    auto root = arenaRoot(app);
    auto& t = table(app);
    if (!root || !t.myData) {
        return;
    }
    auto built = ui::readLayout(app, std::string(kFaceOffLayout));
    // Without the face-off layout the fight still goes ahead, just without the animation.
    if (!built) {
        toLoading(app, n);
        return;
    }
    auto faceOff = built->root;
    const auto& enemy = t.enemyData[n];
    const auto* mine = leaderOf(t.myData->rank, false);
    const auto* theirs = leaderOf(enemy.rank, enemy.npcFlag);
    // In `kFaceOffMembers`, 0 and 1 are the player's pictures and 2 the name; 3 and 4 are the
    // opponent's pictures and 5 the name.
    for (auto name : {kFaceOffMembers[0], kFaceOffMembers[1]}) {
        setFaceOffPicture(app, *faceOff, name, mine);
    }
    for (auto name : {kFaceOffMembers[3], kFaceOffMembers[4]}) {
        setFaceOffPicture(app, *faceOff, name, theirs);
    }
    const auto* p = player(app);
    if (auto label = app::layoutMember<host::LabelTTF>(app, *faceOff, kFaceOffMembers[2])) {
        label->setString(p != nullptr ? p->nickName : "");
    }
    if (auto label = app::layoutMember<host::LabelTTF>(app, *faceOff, kFaceOffMembers[5])) {
        label->setString(enemy.nickname);
    }
    // The three main areas are hidden so that the face-off stands alone on the root layer.
    for (int tag : {kTitleAreaTag, kContentTag, kBottomAreaTag}) {
        if (auto area = root->getChildByTag(tag)) {
            area->setVisible(false);
        }
    }
    root->addChild(faceOff, 100, kFaceOffTag);
    // While this node lives, a further challenge press is turned away, so two face-offs cannot run
    // at once.
    t.faceOff = faceOff;
    app.audio().playEffect(music("pk.mp3"));
    // Tells onExit to leave the music alone.
    t.fightFlag = true;
    App* a = &app;
    auto manager = built->animationManager;
    // Without the timeline no completion call would ever come, and the player would be stuck on
    // the face-off, so loading starts at once.
    if (!manager || !manager->hasSequence(std::string(kFaceOffTimeline))) {
        toLoading(app, n);
        return;
    }
    // Set before the animation starts. It captures the index by value, since this function has
    // long returned when it runs.
    manager->setCompletedCallback([a, n](const std::string&) { toLoading(*a, n); });
    manager->runAnimationsForSequenceNamed(std::string(kFaceOffTimeline));
}

// --- replies --------------------------------------------------------------------------------

void onRefresh(App& app, const ArenaInfoReply& reply)
{
    // The lock starts with the reply, not with the press. The fighters have to be taken in before
    // the two draws, which read them from the table.
    lockRefresh(app);
    takeFighters(app, reply);
    drawHeader(app);
    drawOpponents(app);
}

// Shared by the three panel replies: `slot` names the table member that holds the panel. The tab
// handler created it hidden; here it replaces the main view and `fill` writes the reply into it.
// If the panel is gone, the reply is dropped.
template <class Panel>
void openPanelReply(App& app, host::WeakNodePtr Gui37Table::*slot, const Panel& fill)
{
    auto panel = (table(app).*slot).lock();
    if (!panel) {
        return;
    }
    showPanel(app, *panel);
    fill(*panel);
}

void onHonourShop(App& app, const SecretInfoForHonour& reply)
{
    home::keepSecretMarket(app, reply.fields);
    app::updatePlayerCache(app, reply.update);
    const auto& ms = reply.fields.marketSecretRefreshTimeInfo;
    if (const auto seconds = ms ? data::restockSeconds(*ms) : std::nullopt) {
        // Stored as the seconds left, not as a time of day: a restock at 5000 with the server at
        // 4400 gives 600. If the reply gives no restock time, the old value stays.
        table(app).TimeNum = *seconds - app::getServerTime(app);
    }
    app.modules().exec("gui3703");
    if (auto scene = runningArena(app)) {
        scene->removeChildByTag(app::kConnectionMaskTag);
    }
    // Set before the switch, so that leaving for the shop does not bring back the main music.
    table(app).fightFlag = true;
    app::openScreen(app, "honourShopScene");
}

// --- the scene's enter and exit -------------------------------------------------------------

void onEnter(App& app, host::Node& scene)
{
    // The flag is set by gui37_Init from the battle's result, before the scene enters, so the
    // window comes up on the way back from a lost fight.
    if (home::takeArenaFightFailed(app)) {
        if (app.entries().find<ui::links::PopStrengthenWindow>() == nullptr) {
            app.modules().exec("strengthen"); // its module runs on first use, as the links run it
        }
        app::callEntry<ui::links::PopStrengthenWindow>(app);
    }
    const auto* p = player(app);
    const long long* guide = ui::homeGuideStep(app);
    // The guide is shown at level 10 while its step is 1. The challenge button tests the same
    // condition to end it and sets the step to 0.
    if (p != nullptr && p->level == 10 && guide != nullptr && *guide == 1) {
        ui::freshGuider(app, "duizhan_yindao", "DZYD_02", &scene);
    }
}

void onExit(App& app)
{
    home::clearArenaFightFailed(app);
    // The flag is set for a face-off and for the honour shop. On the other ways out it keeps its
    // default, and the arena's track gives way to the main one.
    if (!table(app).fightFlag) {
        app.audio().pauseBackgroundMusic();
        app.audio().playBackgroundMusic(music("music_main.mp3"), true);
    }
}

// Null for a missing sender or one whose parent is no menu, so the caller can simply skip the
// lock.
host::Menu* parentMenu(host::MenuItem* item)
{
    return item != nullptr ? dynamic_cast<host::Menu*>(item->getParent()) : nullptr;
}

} // namespace

// A reference into the shared table: writes are seen here as well, and each new visit resets the
// value with the rest of the table.
long long& honourShopTimeNum(App& app)
{
    return table(app).TimeNum;
}

bool& arenaFightFlag(App& app)
{
    return table(app).fightFlag;
}

// Most button handlers ask this first and do nothing while the purchase pop-up is up, which makes
// it behave as a modal window.
bool purchaseShown(App& app)
{
    auto popup = table(app).purchase.lock();
    return popup && popup->isVisible();
}

// The scene owns the node; use the pointer at once and do not keep it. It is null when no arena
// content is alive.
host::Node* arenaTopNode(App& app)
{
    return table(app).topNode.lock().get();
}

void showPanel(App& app, host::Node& panel)
{
    setShown(app, kMainView, false);
    panel.setVisible(true);
}

void showMainView(App& app)
{
    auto& t = table(app);
    // All three panels are hidden, whichever was open, so the caller need not know. Slots never
    // filled in this visit lock to null and are skipped.
    for (auto* slot : {&t.bonusPanel, &t.rankPanel, &t.recordPanel}) {
        if (auto panel = slot->lock()) {
            panel->setVisible(false);
        }
    }
    setShown(app, kMainView, true);
    // View 1 is the main view, 2 the bonus, 3 the ranking and 4 the records; the back button
    // decides by this number.
    t.viewIndex = 1;
}

// The tip goes on the screen the player is led to, once the switch to it is through.
void showTipOnceSwitched(App& app, std::optional<std::string> text)
{
    // A delay of 0 runs this from the scheduler rather than at once. While a scene is still
    // waiting to take over, it books itself again with the same text, so the tip does not land on
    // the screen being left.
    app.director().scheduler().scheduleOnce(
        [a = &app, text = std::move(text)](double) {
            if (a->director().nextScene()) {
                showTipOnceSwitched(*a, text);
            } else {
                app::showTips(*a, nullptr, text);
            }
        },
        0);
}

// An arena drawn from defaults would not be the server's: a reply that does not read is refused
// as the reply path refuses any, the error hook told the field, the tip shown, and the way leads home.
bool refusedEntry(App& app, const data::Result<ArenaInfoReply>& read)
{
    // True means that the entry was refused and the way home is already under way, so the caller
    // must draw nothing.
    if (read.ok()) {
        return false;
    }
    std::string why = read.error();
    if (const auto cut = why.find(", got "); cut != std::string::npos) {
        why.erase(cut); // the value may be anything the server sent
    }
    app::errorHook(app, "arena: the reply it opened with does not read: " + why);
    // The switch is requested before the tip is booked, so that the waiting callback finds the new
    // scene pending.
    app::openScreen(app, "homeScene");
    showTipOnceSwitched(app, app.state<app::ErrorDara>().text(app::kErrorReplyNotReadable));
    return true;
}

void initArenaWith(App& app, host::Scene& scene, const data::Result<ArenaInfoReply>& read)
{
    // Comes before the reset below, so a refused reply leaves the table as it was.
    if (refusedEntry(app, read)) {
        return;
    }
    auto& t = table(app);
    // Drops all that the last visit left: fighters, panel references, the offered row and the flag
    // that silences onExit's music change.
    t = Gui37Table{};
    auto root = app::rootLayerOf(scene);
    if (!root) {
        return;
    }
    ui::addTopAndDownCCB(app, *root, {.noTop = true});
    ui::RunButtonActCallBack(*root, std::nullopt, false);
    // Must be set before anything is drawn, because the drawing functions look their members up
    // through this reference.
    t.root = root;
    t.topNode = root->getChildByTag(kContentTag);
    app.audio().pauseBackgroundMusic();
    // The arena's track starts a second after entry. The wait is an action of the scene itself,
    // not of the scheduler.
    scene.runAction(host::Sequence::create(host::DelayTime::create(1.0), host::CallFunc::create([a = &app] {
                                               a->audio().playBackgroundMusic(music("music_pk.mp3"), true);
                                           })));
    for (int n = 1; n <= kOpponentCells; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        if (auto button = app::layoutMember<host::Node>(app, *root, kChallengeButtons[i])) {
            // The handlers learn the opponent from the tag: the first one's challenge button
            // carries 1 and the line-up button 2. Selector 07 takes 1 off again.
            button->setTag(n);
        }
        if (auto button = app::layoutMember<host::Node>(app, *root, kEnemyLineupButtons[i])) {
            button->setTag(n + 1);
        }
    }
    App* a = &app;
    scene.setOnEnterCallback([a](host::Node& node) { onEnter(*a, node); });
    scene.setOnExitCallback([a](host::Node&) { onExit(*a); });
    // The fighters come first, as the draws below read them; the header also adds the player's
    // power to `myData`.
    takeFighters(app, read.value());
    lockRefresh(app);
    drawHeader(app);
    drawOwnPanel(app);
    drawOpponents(app);
}

void gui37_Init(App& app, host::Scene& scene)
{
    if (auto back = app::takeScreenArguments(app, kArenaReturn)) {
        // Back from an arena battle's result: its reply, the strengthen window after a loss and
        // the rank-up pop-up when the reply gives both ranks.
        home::setArenaFightFailed(app, back->lost);
        // A null reply is read as an empty object, so it goes through the same field reading as
        // any other and is accepted or refused there.
        initArenaWith(app, scene,
                      data::fromJson<ArenaInfoReply>(back->reply.is_null() ? nlohmann::json::object() : back->reply));
        // One rank alone is not enough for the pop-up. A missing gold amount is passed on as 0.
        if (back->lastRank && back->newRank) {
            app.modules().exec("gui3706");
            gui3706_Init(app, RankUp{*back->lastRank, *back->newRank, back->gold.value_or(0)});
        }
        return;
    }
    // An ordinary visit uses the reply kept before the scene was opened. With none kept, a failed
    // result is made up, so the same refusal path leads the player home.
    const auto& kept = arenaEntryReply(app);
    initArenaWith(app, scene,
                  kept ? data::Result<ArenaInfoReply>(*kept)
                       : host::fail("arenaInfoReply: no Arena.getInfo reply kept"));
}

void TTmenuhomepageSelector37_01(App& app)
{
    if (purchaseShown(app)) {
        return;
    }
    ui::playInterfaceSound(app, ui::kCancelSound);
    auto& t = table(app);
    // Home is reached from the main view alone. From any panel the button goes back to the main
    // view, and the ranking gets its own closing step first.
    switch (t.viewIndex) {
    case 1:
        app::openScreen(app, "homeScene");
        return;
    case 3:
        closeRankingPanel(app);
        break;
    default:
        break;
    }
    showMainView(app);
}

void TTmenuhomepageSelector37_02(App& app, int tab, host::MenuItem* sender)
{
    if (purchaseShown(app)) {
        return;
    }
    confirmSound(app);
    if (auto* menu = parentMenu(sender)) {
        // The whole menu is locked, not just the pressed item, so that a second tab cannot be
        // chosen right after the first.
        ui::MenuDisableSec(*menu, kViewMenuLock);
    }
    feedback(sender);
    auto& t = table(app);
    auto top = t.topNode.lock();
    // Builds a panel hidden and once per visit; a later press finds it in the slot and reuses it.
    // It becomes visible when the reply arrives, through openPanelReply.
    const auto makePanel = [&](host::WeakNodePtr& slot, std::string_view layout) {
        if (slot.lock() || !top) {
            return;
        }
        if (auto built = ui::readLayout(app, std::string(layout))) {
            built->root->setVisible(false);
            top->addChild(built->root, 10);
            slot = built->root;
        }
    };
    switch (tab) {
    case 1: {
        const long long rank = t.myData ? t.myData->index : -1;
        if (!rankBonusOpen(rank)) {
            ui::tip(app, gui37Text(app, 23));
            return;
        }
        app.modules().exec("gui3702");
        app::send(app, RankBonusInfo{});
        makePanel(t.bonusPanel, kBonusLayout);
        // Set with the request rather than with the reply, so a back press while waiting leads to
        // the main view and not home.
        t.viewIndex = 2;
        return;
    }
    case 2:
        app.modules().exec("gui3705");
        app::send(app, GetRank{});
        makePanel(t.rankPanel, kRankLayout);
        t.viewIndex = 3;
        return;
    case 3:
        app.modules().exec("gui3704");
        app::send(app, GetRecord{});
        makePanel(t.recordPanel, kRecordLayout);
        t.viewIndex = 4;
        return;
    case 4:
        // No panel and no change of view here: the reply opens a separate shop screen.
        app::send(app, GetSecretInfo{});
        return;
    default:
        return;
    }
}

void TTmenuhomepageSelector37_03(App& app, host::MenuItem* sender)
{
    if (purchaseShown(app)) {
        return;
    }
    confirmSound(app);
    if (sender != nullptr) {
        // The screen change is delayed by 0.2 seconds, and the disabled button cannot ask for it
        // twice in that time.
        sender->setEnabled(false);
    }
    feedback(sender);
    // The formation on line-up 1, with the arena as the screen its back button leads to.
    app::openScreen(app, ui::kBuzhenScene, {.model = std::string(kArenaSceneKey), .lineup = 1}, {.delay = 0.2});
}

void TTmenuhomepageSelector37_04(App& app, host::MenuItem* sender)
{
    if (purchaseShown(app)) {
        return;
    }
    confirmSound(app);
    feedback(sender);
    // Nothing changes on screen until the reply reaches onRefresh, which also locks the button.
    app::send(app, GetInfo{});
}

void TTmenuhomepageSelector37_05(App& app, host::MenuItem* sender)
{
    if (purchaseShown(app)) {
        return;
    }
    confirmSound(app);
    feedback(sender);
    // Asks for the current offer; the pop-up opens when onChapNumInfo has found its row.
    app::send(app, ChapNumInfo{});
}

// `n` is the button's tag and counts from 1. The order of checks matters: the guide is ended
// first, even if the challenge is then turned away, and the player's remaining challenges are
// tested before the opponent is looked up.
void TTmenuhomepageSelector37_06(App& app, int n, host::MenuItem* sender)
{
    const auto* p = player(app);
    long long* guide = ui::homeGuideStep(app);
    if (p != nullptr && p->level == 10 && guide != nullptr && *guide == 1) {
        ui::freshGuider(app, "", "-1", nullptr);
        *guide = 0;
    }
    if (purchaseShown(app)) {
        return;
    }
    confirmSound(app);
    feedback(sender);
    ui::MenuItemDisableSec(sender, kChallengeLock);
    if (p == nullptr || p->arenaChapNum <= 0) {
        ui::tip(app, gui37Text(app, 1));
        return;
    }
    auto& t = table(app);
    // The test for less than 1 comes before the cast, which would turn a negative number into a
    // huge one. A running face-off also ends the call here.
    if (n < 1 || static_cast<std::size_t>(n) > t.enemyData.size() || t.faceOff.lock()) {
        return;
    }
    startFaceOff(app, static_cast<std::size_t>(n - 1));
}

void TTmenuhomepageSelector37_07(App& app, int tag)
{
    auto& t = table(app);
    // Undoes the offset given by initArenaWith: tag 2 is opponent 1, found at index 0.
    const int n = tag - 1;
    if (n < 1 || static_cast<std::size_t>(n) > t.enemyData.size()) {
        return;
    }
    auto popup = detailPopup(app);
    if (!popup) {
        return;
    }
    const auto& enemy = t.enemyData[static_cast<std::size_t>(n - 1)];
    popup->setVisible(true);
    if (auto dark = std::dynamic_pointer_cast<host::LayerColor>(t.darkLayer.lock())) {
        dark->setVisible(true);
        dark->setOpacity(kDarkLayerOpacity);
        // Needed at each opening, because closeDetail switches the layer's touch off.
        swallowTouches(*dark);
    }
    // The pop-up's layout has a rank field and a caption for it; neither is shown for an opponent.
    if (auto rank = app::layoutMember<host::Node>(app, *popup, kPopRank)) {
        rank->setVisible(false);
    }
    if (auto caption = popup->getChildByTag(kPopRankCaptionTag)) {
        caption->setVisible(false);
    }
    fillLineupPopup(app, *popup, enemy.rank, enemy.npcFlag, enemy.nickname, enemy.ballet);
}

// The result tells the caller whether there was an open pop-up to close; false leaves everything
// unchanged.
bool closeOpponentLineup(App& app)
{
    auto popup = table(app).detail.lock();
    if (!popup || !popup->isVisible()) {
        return false;
    }
    closeDetail(app);
    return true;
}

void gui37Module(App& app)
{
    app.modules().need({"win02a"});
    // The table must exist before any handler runs, since each of them reaches its data through
    // it.
    app.makeState<Gui37Table>();
    auto& fuc = app.state<app::SceneFuc>();
    // The slot is made ready before the reply handlers are registered.
    fuc.ensureSlot(kArenaSlot);
    App* a = &app;
    fuc.on<GetInfo>([a](const ArenaInfoReply& r) { onRefresh(*a, r); });
    fuc.on<ChapNumInfo>([a](const ChapNumInfoReply& r) { onChapNumInfo(*a, r); });
    fuc.on<BuyChapNum>([a](const data::PlayerUpdate& r) {
        // The player data is updated first, because both draws read the challenge count and the
        // gold from it.
        app::updatePlayerCache(*a, r);
        drawChapNum(*a);
        drawHeader(*a);
    });
    fuc.on<RankBonusInfo>([a](const RankBonusFields& r) {
        openPanelReply(*a, &Gui37Table::bonusPanel, [&](host::Node& panel) { gui3702_Init(*a, panel, r); });
    });
    fuc.on<GetRank>([a](const ArenaRankReply& r) {
        openPanelReply(*a, &Gui37Table::rankPanel, [&](host::Node& panel) { gui3705_Init(*a, panel, r); });
    });
    fuc.on<GetRecord>([a](const FightRecordReply& r) {
        openPanelReply(*a, &Gui37Table::recordPanel, [&](host::Node& panel) { gui3704_Init(*a, panel, r); });
    });
    fuc.on<GetSecretInfo>([a](const SecretInfoForHonour& r) { onHonourShop(*a, r); });
    // Gives null when the sender is no menu item; the handlers that take a sender accept that.
    const auto item = [](host::Node& sender) { return dynamic_cast<host::MenuItem*>(&sender); };
    ui::setHandler(app, "TTmenuhomepageSelector37_01", [a](host::Node&) { TTmenuhomepageSelector37_01(*a); });
    ui::setHandler(app, "TTmenuhomepageSelector37_02",
                   [a, item](host::Node& s) { TTmenuhomepageSelector37_02(*a, s.getTag(), item(s)); });
    ui::setHandler(app, "TTmenuhomepageSelector37_03",
                   [a, item](host::Node& s) { TTmenuhomepageSelector37_03(*a, item(s)); });
    ui::setHandler(app, "TTmenuhomepageSelector37_04",
                   [a, item](host::Node& s) { TTmenuhomepageSelector37_04(*a, item(s)); });
    ui::setHandler(app, "TTmenuhomepageSelector37_05",
                   [a, item](host::Node& s) { TTmenuhomepageSelector37_05(*a, item(s)); });
    ui::setHandler(app, "TTmenuhomepageSelector37_06",
                   [a, item](host::Node& s) { TTmenuhomepageSelector37_06(*a, s.getTag(), item(s)); });
    ui::setHandler(app, "TTmenuhomepageSelector37_07",
                   [a](host::Node& s) { TTmenuhomepageSelector37_07(*a, s.getTag()); });
    ui::setHandler(app, std::string(kClosePopHandler), [a](host::Node&) { TTmenuClosePopWin(*a); });
    // Lets other modules fetch the two sides of the fight without knowing the table. Both are
    // copies: the player's carries the power set by drawHeader, and the opponent is empty until
    // toLoading has chosen one.
    app.entries().define<ChosenFighters>([a](std::optional<ArenaFighter>& mine, std::optional<ArenaFighter>& enemy) {
        const auto& t = a->state<Gui37Table>();
        mine = t.myData;
        enemy = t.choseEnemyData;
    });
}

} // namespace arena
