/*
 * Runs the world boss scene around one shared `WorldBossState`: server replies and button handlers
 * change it, and a one-second tick moves its countdowns and draws the hits still waiting.
 * `worldBossModule` makes that state and registers the handlers, so it has to run before
 * `worldBossScene_init`, which resets the visit, starts the tick and asks for the boss. The index
 * reply loads the boss row, the window's times and the full bar, then asks for a first refresh;
 * from then on `timeHandle` keeps asking while the boss runs. An attack reply starts a playback
 * that steps from round to round through timeline callbacks and ends in `combatAnimationEnd`,
 * which books the award and chooses what follows. Nodes are looked up by name through the scene's
 * layer when needed, so a late callback finds null rather than a stale node.
 */
#include "screens/boss/boss_screen.h"

#include <algorithm>
#include <random>

#include "app/application.h"
#include "app/core_globals.h"
#include "app/layout_binding.h"
#include "app/long_connection.h"
#include "app/open_screen.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/screen_state.h"
#include "app/server_time.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "data/card_images.h"
#include "data/unlock_gates.h"
#include "host/engine/actions.h"
#include "host/engine/audio.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layout.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/page_view.h"
#include "host/engine/progress_actions.h"
#include "host/engine/progress_timer.h"
#include "host/engine/sprite.h"
#include "host/native/native_services.h"
#include "screens/boss/boss_windows.h"
#include "ui/formats.h"
#include "ui/icons.h"
#include "ui/timeline_then.h"
#include "ui/ui_services.h"
#include "ui/unlock_module.h"

namespace boss {

namespace {

using app::App;

// Seconds between the end of one timeline of the playback and the next step; `kEndPause` is the
// longer wait after the last round.
constexpr double kRoundPause = 0.5;
constexpr double kEndPause = 1.0;
constexpr double kTipSeconds = 1.0;
constexpr const char* kBoldFace = "Helvetica-Bold";
constexpr double kMarqueeFontSize = 24;
constexpr int kMarqueeQuality = 3;
constexpr const char* kCardBarTrack = "ccb/ccbResources/common_notplist/bg_964.png";
constexpr const char* kCardBarTrail = "ccb/ccbResources/common_notplist/pnl_978.png";
constexpr const char* kCardBarFront = "ccb/ccbResources/common_notplist/pnl_1006.png";
// The bars' pictures are 200 wide; under a slot of the line-up they take a third of that.
constexpr double kCardBarScaleX = 0.33;
constexpr double kCardBarScaleY = 0.8;
constexpr const char* kFallenFrame = "font_1562.png";
constexpr const char* kDamageDigits = "number/Num_boss.png"; // glyph 1 is '/', then '0'..'9'
constexpr double kDamageGlyphW = 16;
constexpr double kDamageGlyphH = 24;
constexpr double kDamageRiseFrom = -30; // from the boss picture's centre
constexpr const char* kMedalFrames[] = {"icon_1541.png", "icon_1542.png", "icon_1543.png"};
// Tags 1 and 2 of a ranking row are its name and share labels, so the medal takes 3; finding that
// tag also tells `createRankListView` that the row already has its medal.
constexpr int kMedalTag = 3;
constexpr host::Size kTeamPageSize{320, 72};
constexpr int kTeamPagesTag = 60;
constexpr int kLineupPages = 5;
// Four slots of 80 across the 320-wide page, with centres at 40, 120, 200 and 280. `slotPointOf`
// computes the same x values for health bars and hit effects, so the two have to change together.
constexpr double kTeamSlotX[] = {40, 120, 200, 280};
constexpr double kTeamSlotY = 36;
constexpr std::string_view kEmptySlotLayout = "Gui04.1";
constexpr const char* kSlotPicture = "ccb/ccbResources/worldboss/wb_slot.png"; // a star frame that is missing
constexpr const char* kBossMusic = "music_boss_world.mp3";
constexpr const char* kMainMusic = "music_main.mp3";

// Ties the layer to one visit of the scene. The pointer is weak, so this record does not keep the
// layer alive and `bossLayer` gives null once it is gone.
struct BossVisit {
    host::WeakNodePtr layer;
};

// Null when the layer is gone or has no such member. Callers test for it, which lets replies and
// ticks run without the scene on screen.
host::NodePtr member(App& app, std::string_view name)
{
    auto layer = bossLayer(app);
    return layer ? layer->getMember(std::string(name)) : nullptr;
}

// Also null when the member exists but is of another type, so a changed layout shows up as a
// missing update and not as a bad cast.
template <class T>
std::shared_ptr<T> memberAs(App& app, std::string_view name)
{
    return std::dynamic_pointer_cast<T>(member(app, name));
}

// Takes a name bound to either kind of text node, a font label or a digit atlas; a member of
// another type is left as it is.
void setText(App& app, std::string_view name, const std::string& text)
{
    if (auto label = memberAs<host::LabelTTF>(app, name)) {
        label->setString(text);
    } else if (auto digits = memberAs<host::LabelAtlas>(app, name)) {
        digits->setString(text);
    }
}

void setShown(App& app, std::string_view name, bool shown)
{
    if (auto node = member(app, name)) {
        node->setVisible(shown);
    }
}

// Visibility and enabling are separate because the start button stays on screen, disabled, while
// the window is not open.
void setButton(App& app, std::string_view name, bool shown, bool enabled)
{
    if (auto item = memberAs<host::MenuItem>(app, name)) {
        item->setVisible(shown);
        item->setEnabled(enabled);
    }
}

std::string text(App& app, std::size_t index)
{
    return ui::texts(app).textOrEmpty("worldBoss", index);
}

void click(App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
}

// An entry without a path plays nothing.
void bossSound(App& app, std::size_t entry)
{
    if (auto path = app.state<app::Win01bData>().Music_Table.path("worldBoss", entry)) {
        app.audio().playEffect(*path);
    }
}

// The delay is an action of the boss layer. With no layer `fn` is dropped, and a playback waiting
// on it goes no further.
void after(App& app, double seconds, std::function<void()> fn)
{
    if (auto layer = bossLayer(app)) {
        layer->runAction(
            host::Sequence::create(host::DelayTime::create(seconds), host::CallFunc::create(std::move(fn))));
    }
}

// Personal and server-wide levels are keys of the same table, personal ones up to 11 and
// server-wide ones from 12. The result can be null, which callers have to allow for.
const data::Record* attupRow(App& app, long long level)
{
    return ui::repository(app).find("WorldBossAttup", static_cast<double>(level));
}

// Runs a root timeline and calls `then` once at its end.
void playThen(App& app, const std::string& timeline, std::function<void()> then)
{
    ui::playTimelineThen(bossLayer(app), timeline, std::move(then));
}

// --- top bar, line-up, ranking, inspiration ----------------------------------------------------

void updatePlayerInfo(App& app)
{
    const auto& info = app.state<app::Win01bData>().playerInfo;
    if (!info) {
        return;
    }
    setText(app, kPowerText, std::to_string(info->power) + "/" + std::to_string(info->powerMax));
    setText(app, kMoneyText, ui::numberToShort(static_cast<double>(info->money)));
    setText(app, kGoldText, ui::numberToShort(static_cast<double>(info->gold)));
}

// The energy bar, at entry only: power / powerMax, at most full.
void showPowerBar(App& app)
{
    const auto& info = app.state<app::Win01bData>().playerInfo;
    if (auto bar = memberAs<host::ProgressTimer>(app, kPowerBar)) {
        // Without player data or with a `powerMax` of 0 the bar is empty, which also avoids a
        // division by zero. Power can exceed its maximum: 150 of 120 gives 125, cut to 100 below.
        const double percent = info && info->powerMax > 0
                                   ? static_cast<double>(info->power) / static_cast<double>(info->powerMax) * 100
                                   : 0;
        bar->setPercentage(std::min(percent, 100.0));
    }
}

void updateCombatPowerData(App& app)
{
    const auto& s = worldBossState(app);
    setText(app, kAllPower, std::to_string(lineupPower(s.held)));
    // The text supplies the opening and the closing "%)" is added here. Two matching pairs of card
    // and family make 50, so "50%)" follows the text.
    setText(app, kSpecialLabel, text(app, 4) + std::to_string(specialBonus(s.held, s.specialCards)) + "%)");
}

void updateRank(App& app)
{
    auto layer = member(app, kRankLayer);
    if (!layer) {
        return;
    }
    // Draws the ranking of the last accepted refresh into rows whose tags are the rank numbers.
    // Ranks outside 1 to 10 are skipped, and a row whose rank is not in the list keeps what it
    // showed before.
    for (const auto& entry : worldBossState(app).ranking) {
        if (entry.no < 1 || entry.no > static_cast<long long>(kRankRows)) {
            continue;
        }
        if (auto row = layer->getChildByTag(static_cast<int>(entry.no))) {
            if (auto name = std::dynamic_pointer_cast<host::LabelTTF>(row->getChildByTag(1))) {
                name->setString(std::to_string(entry.no) + "." + entry.playerName);
            }
            if (auto share = std::dynamic_pointer_cast<host::LabelTTF>(row->getChildByTag(2))) {
                share->setString(entry.hurtPercent);
            }
        }
    }
}

void createRankListView(App& app)
{
    auto layer = member(app, kRankLayer);
    if (!layer) {
        return;
    }
    for (std::size_t n = 1; n <= kRankRows; ++n) {
        auto row = layer->getChildByTag(static_cast<int>(n));
        if (!row) {
            continue;
        }
        const host::Color3B colour = n <= 3 ? host::Color3B{255, 215, 0} : host::Color3B{180, 180, 180};
        // The tag check keeps a second call, when a boss is loaded again into the same scene, from
        // stacking another medal on the row.
        if (n <= 3 && !row->getChildByTag(kMedalTag)) {
            if (auto medal =
                    host::Sprite::createWithSpriteFrameName(ui::engine(app).spriteFrames, kMedalFrames[n - 1])) {
                // The height drops by 14 for each rank: 150, 136 and 122 for ranks 1 to 3.
                medal->setPosition(-2, 150 - 14 * static_cast<double>(n - 1));
                medal->setTag(kMedalTag);
                row->addChild(medal);
            }
        }
        if (auto name = std::dynamic_pointer_cast<host::LabelTTF>(row->getChildByTag(1))) {
            name->setString(std::to_string(n) + ".");
            name->setColor(colour);
        }
        if (auto share = std::dynamic_pointer_cast<host::LabelTTF>(row->getChildByTag(2))) {
            share->setString("0%");
            share->setColor(colour);
        }
    }
}

void updateInspireInfo(App& app)
{
    auto& s = worldBossState(app);
    auto layer = member(app, kInspireLayer);
    if (!layer) {
        return;
    }
    auto label = [&](int tag) { return std::dynamic_pointer_cast<host::LabelTTF>(layer->getChildByTag(tag)); };
    // At level 1 or below the label keeps its earlier text, as no personal inspiration has been
    // bought yet.
    if (s.personalLevel > 1) {
        if (auto l = label(3)) {
            l->setString(percentText(ui::texts(app), attupRow(app, s.personalLevel)));
        }
    }
    // The server-wide percentage waits for a name too: until a reply has brought one, neither
    // label is touched.
    if (s.topInspirer) {
        if (auto l = label(2)) {
            l->setString(percentText(ui::texts(app), attupRow(app, s.serverLevel)));
        }
        if (auto l = label(1)) {
            l->setString(*s.topInspirer);
        }
    }
}

void showBuffNotice(App& app)
{
    auto& s = worldBossState(app);
    auto bg = member(app, kNoticeBg);
    // One line runs at a time. Calls during a run return here, and the line's own end action
    // starts the next, so callers only need to queue their text and call this.
    if (s.marquee.empty() || s.marqueeRunning || !bg) {
        return;
    }
    s.marqueeRunning = true;
    bg->setVisible(true);
    const std::string line = s.marquee.front();
    auto label = host::LabelTTF::create(line, kBoldFace, kMarqueeFontSize);
    label->setAnchorPoint({0, 0.5});
    label->setPosition(bg->getContentSize().width, bg->getContentSize().height / 2);
    if (auto colour = data::qualityColor(kMarqueeQuality)) {
        label->setColor(*colour);
    }
    bg->addChild(label);
    const double width = label->getContentSize().width;
    App* a = &app;
    // The duration is fixed and the distance is twice the text's width, so longer lines move
    // faster: a width of 300 travels 600 in 20 seconds, 30 a second.
    label->runAction(host::Sequence::create(host::MoveBy::create(20.0, {-2 * width, 0}), host::CallFunc::create([a] {
                                                auto& st = worldBossState(*a);
                                                if (auto b = member(*a, kNoticeBg)) {
                                                    b->removeAllChildren();
                                                    b->setVisible(false);
                                                }
                                                // `worldBossScene_init` can empty the queue while a
                                                // line is still running, and popping from an empty
                                                // queue is undefined.
                                                if (!st.marquee.empty()) {
                                                    st.marquee.pop_front();
                                                }
                                                // The flag has to fall before the call below, which
                                                // would otherwise return at its guard and leave the
                                                // remaining lines waiting.
                                                st.marqueeRunning = false;
                                                showBuffNotice(*a);
                                            })));
}

void takeInspiration(App& app, long long myLevel, long long allLevel, const std::optional<std::string>& topName)
{
    auto& s = worldBossState(app);
    // A level of 0 is what the record holds when the reply has none, so it leaves the known level
    // alone.
    if (myLevel > 0) {
        s.personalLevel = myLevel;
    }
    if (allLevel > 0) {
        // Compared before the new level is stored, as storing it first would hide the rise. A rise
        // asks for the announcement, and `onAllAddUp` words that with the row of the level stored
        // below.
        if (s.serverLevel < allLevel) {
            app::send(app, BossAllAddUp{}, {.silent = true});
        }
        s.serverLevel = allLevel;
        if (topName) {
            s.topInspirer = *topName + text(app, 9);
        }
    }
    updateInspireInfo(app);
}

// --- the boss bar ------------------------------------------------------------------------------

void updateBossHpBar(App& app, double hurt)
{
    auto& s = worldBossState(app);
    // `shownHealth` is what the player has seen so far, not the server's figure. The two meet once
    // the queued hits have been drawn.
    s.shownHealth -= hurt;
    if (auto red = member(app, kBossHpHurt)) {
        // Up to three hits arrive in one tick. Stopping the earlier flash leaves a single
        // two-second one instead of several fades working on the same opacity.
        red->stopAllActions();
        red->runAction(host::Sequence::create(host::FadeIn::create(0.5), host::FadeOut::create(0.5),
                                              host::FadeIn::create(0.5), host::FadeOut::create(0.5)));
    }
    const auto look = barLook(s.shownHealth, s.fullHealth);
    if (auto bar = memberAs<host::ProgressTimer>(app, kBossHpBar)) {
        bar->setPercentage(look.percent);
    }
    setShown(app, kBossHp, look.textShown);
    if (look.textShown) {
        setText(app, kBossHp, healthText(s.shownHealth, s.fullHealth));
    }
    // The tint is not taken back here; `initWorldBossData` sets the picture to plain white when a
    // boss is loaded.
    if (look.tinted) {
        if (auto boss = member(app, kBossSprite)) {
            boss->setColor({255, 100, 100});
        }
    }
}

void showBossHurt(App& app)
{
    auto& s = worldBossState(app);
    auto layer = member(app, kBossSprite);
    // The runtime's generator, not one of this screen's own that lives on from one run to the next.
    auto& random = app.state<app::CoreGlobals>().random;
    std::uniform_int_distribution<int> offset(1, 20);
    // At most three hits a tick, the rest staying queued for later ticks. With a refresh every
    // three ticks, about nine hits can be drawn between two replies.
    for (int k = 1; k <= 3 && !s.pendingHurts.empty(); ++k) {
        const double hurt = s.pendingHurts.front();
        s.pendingHurts.pop_front();
        // The health is taken off before the picture is checked, so the bar's figure stays right
        // even when there is no place to hang a number.
        updateBossHpBar(app, hurt);
        if (!layer || !layer->getParent()) {
            continue;
        }
        // `healthText` writes "shown/full", so the part before the slash is the whole number
        // alone: a hurt of 1234 gives "1234/0" and the label reads "-1234".
        auto label = host::LabelTTF::create("-" + healthText(hurt, 0).substr(0, healthText(hurt, 0).find('/')), "", 14);
        const auto base = layer->getPosition();
        label->setPosition(base.x + offset(random), base.y + 40);
        label->setVisible(false);
        layer->getParent()->addChild(label, 5);
        // The bar has already dropped for all of this tick's hits; the numbers follow at 0.3, 0.6
        // and 0.9 seconds so that they do not cover each other.
        label->runAction(host::Sequence::create(host::DelayTime::create(0.3 * k), host::Show::create(),
                                                host::MoveBy::create(1.5, {10, 30}), host::RemoveSelf::create()));
    }
}

void addBossHPBar(App& app)
{
    auto& s = worldBossState(app);
    // The bar starts full whatever the boss has left. The first refresh brings the server's
    // health, and `onRefresh` works down from the value set here.
    s.fullHealth = s.bossRow ? s.bossRow->numberOr("bossBlood", 0) : 0;
    s.shownHealth = s.fullHealth;
    // Hits still waiting belong to the earlier bar and would be taken off the fresh one.
    s.pendingHurts.clear();
    if (auto bar = memberAs<host::ProgressTimer>(app, kBossHpBar)) {
        bar->setPercentage(100);
    }
    if (auto red = member(app, kBossHpHurt)) {
        red->setOpacity(0);
    }
    setShown(app, kBossHp, true);
    setText(app, kBossHp, healthText(s.fullHealth, s.fullHealth));
}

// --- window and end ----------------------------------------------------------------------------

void initWorldBossTime(App& app, long long bossType)
{
    auto& s = worldBossState(app);
    const auto w = windowCountdowns(app.native().clock(), app::getServerTime(app), bossType);
    // With no window for the type, the countdowns and `bossUpdate` keep their values. On a fresh
    // visit they are unset, so the tick shows no time and sends no refresh.
    if (!w) {
        return;
    }
    s.openTime = w->openTime;
    s.endTime = w->endTime;
    // Restarts the refresh interval as well, so the next regular refresh is three ticks away.
    s.bossUpdate = kRefreshSeconds;
}

void sendEnd(App& app)
{
    auto& s = worldBossState(app);
    // Both `endBoss` and `combatAnimationEnd` lead here. The flag lets one request through for
    // each loaded boss, and `initWorldBossData` clears it.
    if (s.endSent) {
        return;
    }
    s.endSent = true;
    app::send(app, BossEnd{});
}

void endBoss(App& app)
{
    auto& s = worldBossState(app);
    // The end is noticed in two ways, by a refresh that says so and by the closing time running
    // out; whichever comes second stops here.
    if (!s.running) {
        return;
    }
    s.running = false;
    // During a playback the request is held back. `combatAnimationEnd` finds `running` false and
    // sends it, so the end window does not open over the fight.
    if (!s.playing) {
        sendEnd(app);
    }
}

void initWorldBossData(App& app, long long bossId)
{
    auto& s = worldBossState(app);
    const auto* row = ui::repository(app).find("WorldBoss", static_cast<double>(bossId));
    // An id without a row stops the loading here: no times, no bar and no first refresh.
    if (row == nullptr) {
        return;
    }
    // The state keeps its own copy of the row, which later calls read for the boss type and hand
    // to the reward windows.
    s.bossRow = *row;
    const long long type = static_cast<long long>(row->numberOr("bossType", 0));
    initWorldBossTime(app, type);
    s.running = true;
    s.endSent = false;
    if (auto name = memberAs<host::Sprite>(app, kBossName)) {
        name->setSpriteFrame(ui::engine(app).spriteFrames, type == 2 ? "font_1682.png" : "font_1680.png");
        name->setVisible(true);
    }
    // The picture's name comes from the table and is checked as one.
    const auto picture =
        data::getCardSpriteFrame(ui::engine(app).textures, row->textOr("pic", ""), "pic", ui::viewTrace(app));
    if (auto boss = memberAs<host::Sprite>(app, kBossSprite)) {
        boss->setTexture(picture);
        boss->setColor({255, 255, 255});
    }
    if (auto twin = memberAs<host::Sprite>(app, kBossTwin)) {
        twin->setTexture(picture);
    }
    // The full bar has to be in place before the refresh below is answered, since `onRefresh`
    // compares the server's health with `shownHealth`.
    addBossHPBar(app);
    createRankListView(app);
    app::send(app, BossRefresh{}, {.silent = true});
}

// --- the playback ------------------------------------------------------------------------------

// One card's health bars at `slotPoint` in the layer of the bars, tagged with its position.
void addMemberHPBar(App& app, host::Vec2 slotPoint, int position)
{
    // The holder carries the card's position as its tag. Inside it tag 1 is the trailing bar, 2
    // the front bar, 3 the mark of a fallen card and 4 the track; `updateMemberHpBar` finds the
    // parts by these numbers.
    auto layer = member(app, kTeamHpLayer);
    if (!layer) {
        return;
    }
    auto holder = host::Node::create();
    holder->setTag(position);
    holder->setPosition(slotPoint);
    auto& textures = ui::engine(app).textures;
    auto track = host::Sprite::create(textures, kCardBarTrack);
    track->setScale(kCardBarScaleX, kCardBarScaleY);
    track->setTag(4);
    holder->addChild(track);
    // Added after the track and in this order, so the front bar is drawn over the trailing one,
    // which shows only where the front has already shrunk.
    for (auto [tag, file] : {std::pair{1, kCardBarTrail}, std::pair{2, kCardBarFront}}) {
        auto bar = host::ProgressTimer::create(host::Sprite::create(textures, file));
        bar->setTag(tag);
        // Midpoint and change rate together make the bar shrink in width alone, towards its left
        // end.
        bar->setMidpoint({0, 0});
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(99.9);
        bar->setScale(kCardBarScaleX, kCardBarScaleY);
        holder->addChild(bar);
    }
    auto fallen = host::Sprite::createWithSpriteFrameName(ui::engine(app).spriteFrames, kFallenFrame);
    if (!fallen) {
        fallen = host::Sprite::create(); // the sheet is missing: an empty mark still counts the fall
    }
    fallen->setTag(3);
    fallen->setVisible(false);
    fallen->setPosition(0, 30);
    holder->addChild(fallen);
    layer->addChild(holder);
}

// The slot of a card's position on the screen.
host::Vec2 slotPointOf(int position)
{
    return {40.0 + 80.0 * (position - 1), 0};
}

void hitEffect(App& app, int position, bool miss)
{
    auto effects = member(app, kEffectLayer);
    if (!effects) {
        return;
    }
    auto built = ui::readLayout(app, miss ? "WorldBoss_hitmiss" : "WorldBoss_redhit");
    if (!built) {
        return;
    }
    auto root = built->root;
    root->setScale(0.8);
    root->setPosition(slotPointOf(position).x, 90);
    effects->addChild(root);
    auto manager = host::layoutAnimationManager(*root);
    // Held weakly, so the finished callback does not keep alive the node it is meant to remove.
    std::weak_ptr<host::Node> weak = root;
    // The effect removes itself after its "hit" sequence. A layout without that sequence gets half
    // a second instead, so the node does not stay behind in the effect layer.
    if (manager && manager->hasSequence("hit")) {
        manager->setCompletedCallback([weak](const std::string&) {
            if (auto r = weak.lock()) {
                r->removeFromParent(true);
            }
        });
        manager->runAnimationsForSequenceNamed("hit");
    } else {
        root->runAction(host::Sequence::create(host::DelayTime::create(0.5), host::RemoveSelf::create()));
    }
}

void myDamage(App& app, int position)
{
    hitEffect(app, position, false);
}

void myMiss(App& app, int position)
{
    hitEffect(app, position, true);
}

// The position 1 to 4 of the held card of that id; 1 for none.
int getAttackNum(App& app, long long cardId)
{
    return positionOf(worldBossState(app).held, cardId);
}

void updateMemberHpBar(App& app, int position, double damage)
{
    // `position` usually comes from `getAttackNum`, which answers 1 for an unknown card id; such a
    // hit counts against the card in position 1. An empty position is skipped below.
    auto& s = worldBossState(app);
    const auto card = s.held.find(position);
    if (card == s.held.end()) {
        return;
    }
    // Kept even when the bars are not on screen. The value may go below 0, and a health at or
    // below 0 counts as fallen.
    s.heldHealth[position] -= damage;
    const auto bars = cardBarsAfter(s.heldHealth[position], card->second.hp);
    auto layer = member(app, kTeamHpLayer);
    auto holder = layer ? layer->getChildByTag(position) : nullptr;
    if (!holder) {
        return;
    }
    auto trailing = std::dynamic_pointer_cast<host::ProgressTimer>(holder->getChildByTag(1));
    auto front = std::dynamic_pointer_cast<host::ProgressTimer>(holder->getChildByTag(2));
    if (front) {
        // The front bar jumps to the new value while the trailing one follows in 0.3 seconds,
        // leaving the lost part visible for a moment. A bar still at 100 needs no such run, so its
        // duration is 0.
        front->setPercentage(bars.front);
    }
    if (trailing) {
        trailing->runAction(host::ProgressTo::create(bars.front >= 100 ? 0 : 0.3, bars.trailing));
    }
    auto fallen = holder->getChildByTag(3);
    // The mark's visibility doubles as the memory of the fall: further hits on a fallen card
    // neither replay the sound nor restart the action.
    if (bars.fell && fallen && !fallen->isVisible()) {
        bossSound(app, 6);
        fallen->setVisible(true);
        fallen->runAction(host::Sequence::create(host::DelayTime::create(0.2), host::ScaleTo::create(0.3, 0.4)));
    }
}

void bossDamage(App& app, const std::vector<double>& hurts)
{
    auto boss = member(app, kBossSprite);
    if (!boss || !boss->getParent()) {
        return;
    }
    // Draws up to four numbers and changes no health. The boss bar moves only through the hits a
    // refresh brings, so the player's own strike does not lower it here.
    for (std::size_t i = 0; i < hurts.size() && i < 4; ++i) {
        const std::string value = healthText(hurts[i], 0).substr(0, healthText(hurts[i], 0).find('/'));
        // The atlas starts at '/', which is followed in character order by '0' to '9', so digits
        // map straight to their glyphs. The slash put in front draws the first glyph: a hurt of
        // 1234 becomes "/1234".
        auto label = host::LabelAtlas::create(ui::engine(app).textures, "/" + value, kDamageDigits, kDamageGlyphW,
                                              kDamageGlyphH, '/');
        label->setAnchorPoint({0.5, 0.5});
        // On the picture's body, so that most of the rise is over the boss and below its name.
        label->setPosition(boss->getPosition().x, boss->getPosition().y + kDamageRiseFrom);
        label->setVisible(false);
        label->setScale(0.1);
        boss->getParent()->addChild(label, 6);
        // The rise starts with the growth, so the numbers one after another stand apart as they go up.
        label->runAction(
            host::Sequence::create(host::DelayTime::create(0.1 * static_cast<double>(i + 1)), host::Show::create(),
                                   host::Spawn::create(host::Sequence::create(host::ScaleTo::create(0.2, 1.0),
                                                                              host::ScaleTo::create(0.8, 0.01)),
                                                       host::MoveBy::create(0.8, {0, 160})),
                                   host::RemoveSelf::create()));
    }
}

// The playback is a loop made of callbacks: `nextRoundData` picks a round, `playRoundData` plays
// the player's strike and then the boss's answer, and the answer's callback calls `nextRoundData`
// again.
void combatAnimationEnd(App& app);
void playRoundData(App& app, bool ownStrike);

void nextRoundData(App& app)
{
    auto& s = worldBossState(app);
    // Raised before the lookup, so the 0 set by `combatAnimationStart` leads to round 1. The first
    // missing number ends the playback: of rounds 1, 2 and 4, only 1 and 2 are played.
    s.roundNumber += 1;
    if (findRound(s.fight, s.roundNumber) != nullptr) {
        playRoundData(app, true);
        return;
    }
    App* a = &app;
    after(app, kEndPause, [a] { combatAnimationEnd(*a); });
}

void playRoundData(App& app, bool ownStrike)
{
    App* a = &app;
    const auto& s = worldBossState(app);
    const Round* round = findRound(s.fight, s.roundNumber);
    if (round == nullptr) {
        return;
    }
    // Copied because the callbacks below run after this function has returned, when a reference
    // into `fight` could be stale.
    const Round r = *round;
    // First half of the round. When its timeline ends and the pause has passed, the same round is
    // entered again with `ownStrike` false for the boss's answer; `roundNumber` does not change in
    // between.
    if (ownStrike) {
        bossSound(app, 4);
        playThen(app, "bosshit", [a] { after(*a, kRoundPause, [a] { playRoundData(*a, false); }); });
        bossDamage(app, r.hurtList);
        return;
    }
    // The presence of `miss` chooses the kind of answer, not its value: present means one card is
    // struck at, absent means the hits are in `list`.
    if (r.miss) {
        bossSound(app, 5);
        const int position = getAttackNum(app, r.cardId);
        playThen(app, "attack" + std::to_string(position), [a, r, position] {
            // Here the value counts: true shows the miss and leaves the card's health alone, false
            // shows the hit and takes `cardHurt` off.
            if (*r.miss) {
                myMiss(*a, position);
            } else {
                myDamage(*a, position);
                updateMemberHpBar(*a, position, r.cardHurt);
            }
            after(*a, kRoundPause, [a] { nextRoundData(*a); });
        });
        return;
    }
    const long long type = s.bossRow ? static_cast<long long>(s.bossRow->numberOr("bossType", 1)) : 1;
    bossSound(app, type == 2 ? 8 : 7);
    playThen(app, "attack", [a, r] {
        // Every listed card is hit at the same moment, after the boss's timeline. An empty list
        // changes nothing and the playback still moves on.
        for (const auto& hit : r.list) {
            const int position = getAttackNum(*a, hit.cardId);
            myDamage(*a, position);
            updateMemberHpBar(*a, position, hit.cardHurt);
        }
        after(*a, kRoundPause, [a] { nextRoundData(*a); });
    });
}

std::shared_ptr<host::PageView> teamListView(App& app)
{
    auto team = member(app, kTeamLayer);
    return team ? std::dynamic_pointer_cast<host::PageView>(team->getChildByTag(kTeamPagesTag)) : nullptr;
}

// The line-up list stops taking touches; every held card at positions 1 to 4 gets its health bars.
void initWorldBossCombatData(App& app)
{
    auto& s = worldBossState(app);
    if (auto pages = teamListView(app)) {
        // Turning a page replaces `held` and `heldHealth`, from which the playback takes its
        // positions and health, so the list has to stay still until `combatAnimationEnd`.
        pages->setSwipeEnabled(false);
    }
    if (auto layer = member(app, kTeamHpLayer)) {
        layer->removeAllChildren();
    }
    for (const auto& [position, card] : s.held) {
        // Each fight starts from full health, whatever an earlier playback left.
        s.heldHealth[position] = card.hp;
        addMemberHPBar(app, slotPointOf(position), position);
    }
}

void combatAnimationStart(App& app)
{
    auto& s = worldBossState(app);
    s.playing = true;
    // The cooldown starts with the playback, not after it: a playback of 10 ticks leaves 21 of the
    // 31. `timeHandle` counts it down unseen in the meantime.
    s.cd = kAttackCooldown;
    updateStartMenuState(app, StartState::Playing);
    initWorldBossCombatData(app);
    s.roundNumber = 0;
    nextRoundData(app);
}

void combatAnimationEnd(App& app)
{
    auto& s = worldBossState(app);
    s.playing = false;
    if (auto pages = teamListView(app)) {
        pages->setSwipeEnabled(true);
    }
    if (auto layer = member(app, kTeamHpLayer)) {
        layer->removeAllChildren();
    }
    // Back to full health, so the held line-up is ready for the next fight.
    for (const auto& [position, card] : s.held) {
        s.heldHealth[position] = card.hp;
    }
    // The award is booked here and not when the reply arrives, so the money on the top bar does
    // not rise before the fight has been seen.
    if (s.award) {
        auto& info = app.state<app::Win01bData>().playerInfo;
        if (info) {
            info->money += s.award->money;
        }
        updatePlayerInfo(app);
        if (!s.award->bonus.empty()) {
            app.modules().exec("worldBossDropReward");
            dropRewardInit(app, s.award->bonus);
        }
    }
    // The boss ended during the playback and `endBoss` left the request to this place. Nothing
    // further is started.
    if (!s.running) {
        sendEnd(app);
        return;
    }
    // The cooldown ran out during the playback, where `timeHandle` leaves the start area alone, so
    // the step it would have taken at zero is made up for here.
    if (!s.cd) {
        if (s.autoAttack) {
            attack(app);
        } else {
            updateStartMenuState(app, StartState::Ready);
        }
        return;
    }
    // With a cooldown left and no automatic clearing nothing is done here; the next tick shows the
    // remaining time.
    if (s.autoClear) {
        const auto& info = app.state<app::Win01bData>().playerInfo;
        if (!info || info->gold < kClearCdGold) {
            app::showTips(app, nullptr, text(app, 2), kTipSeconds);
            // `autoClear` is set at this point, so the toggle takes its switching-off path and
            // opens no alert.
            toggleAutoRefresh(app);
            return;
        }
        clearCooldown(app);
    }
}

// --- replies -----------------------------------------------------------------------------------

void onIndex(App& app, const IndexFields& r)
{
    auto& s = worldBossState(app);
    // Stored before the figures are drawn, since the bonus is worked out from this list.
    s.specialCards = r.bossSpecialCard;
    updateCombatPowerData(app);
    if (r.bossAttackCd != 0) {
        // One more than the server says, because the tick takes one off before it shows the value:
        // 20 is stored as 21 and first appears as 20. A reply of 0 leaves the cooldown unset.
        s.cd = r.bossAttackCd + 1;
    }
    initWorldBossData(app, r.bossId);
}

void onRefresh(App& app, const RefreshFields& r)
{
    auto& s = worldBossState(app);
    // Set by `updateWorldBossTime`. The window's countdowns only fall with the tick, so they are
    // taken afresh from the server time here, even if the reply itself is then dropped below.
    if (s.foregroundMark) {
        s.foregroundMark = false;
        if (s.bossRow) {
            initWorldBossTime(app, static_cast<long long>(s.bossRow->numberOr("bossType", 0)));
        }
    }
    const long long now = app::getServerTime(app);
    // One reply a second is taken; a second one within the same second changes nothing more.
    if (now <= s.lastRefreshTime) {
        return;
    }
    showBuffNotice(app);
    s.lastRefreshTime = now;
    const auto& refresh = r.bossRefresh;
    // An ended boss's reply is used for that alone; its health, ranking and inspiration are not
    // read.
    if (refresh.ended()) {
        endBoss(app);
        return;
    }
    if (refresh.bossHp && *refresh.bossHp != s.shownHealth) {
        const auto walk = rebuildPendingHurts(s.shownHealth, *refresh.bossHp, refresh.lastHurts);
        // The queue is replaced and not added to: hits still waiting are part of the gap the walk
        // covers and would count twice. With the server at 700 and queued hits of 100 and 200, a
        // start of 1000 comes down to 700 once both are drawn.
        s.pendingHurts.assign(walk.hurts.begin(), walk.hurts.end());
        s.shownHealth = walk.startHealth;
    }
    s.ranking = refresh.rank;
    setText(app, kMyRank, refresh.myRankNo);
    // A reply without a share leaves the last one on screen.
    if (refresh.myHurtPercent) {
        setText(app, kMyShare, *refresh.myHurtPercent);
    }
    takeInspiration(app, refresh.myAddupId, refresh.allAddupId, refresh.maxUserName);
    // Corrects a cooldown that is already running but does not start one. A refresh handled in the
    // same second as the attack's reply is passed over, as it may still carry the cooldown from
    // before the attack.
    if (r.bossAttackCd && s.cd && now > s.attackAnsweredAt) {
        // A 0 becomes 1 so that the next tick steps it to zero, which is what shows the ready
        // state and sets off an automatic attack.
        s.cd = *r.bossAttackCd == 0 ? 1 : *r.bossAttackCd;
    }
}

void onAttack(App& app, const AttackFields& r)
{
    auto& s = worldBossState(app);
    s.attackAnsweredAt = app::getServerTime(app);
    s.fight = r.bossAttackResult;
    s.award = r.bossAttackAward;
    // When the boss has ended before the answer came, the fight is stored but not played.
    if (s.running) {
        combatAnimationStart(app);
    }
}

void onBuyAddup(App& app, const BuyAddupFields& r)
{
    auto& s = worldBossState(app);
    const auto& result = r.bossBuyAddupResult;
    if (!result.success) {
        app::showTips(app, nullptr, text(app, 10), kTipSeconds);
        return;
    }
    auto& info = app.state<app::Win01bData>().playerInfo;
    const bool personal = s.alertKind == 1;
    // Looked up before the level changes, because the price is in the row of the level being left:
    // going from 3 to 4 costs the `num` of row 3.
    const auto* row = attupRow(app, personal ? s.personalLevel : s.serverLevel);
    if (info && row != nullptr) {
        info->gold -= static_cast<long long>(row->numberOr("num", 0));
    }
    if (personal) {
        bossSound(app, 2);
        s.personalLevel = result.myAddupId;
    } else {
        bossSound(app, 3);
        // The same order as in `takeInspiration`: the rise is noticed before the level is
        // overwritten.
        if (s.serverLevel < result.allAddupId) {
            app::send(app, BossAllAddUp{}, {.silent = true});
        }
        s.serverLevel = result.allAddupId;
        if (result.maxUserName) {
            s.topInspirer = *result.maxUserName + text(app, 9);
        }
    }
    updatePlayerInfo(app);
    updateInspireInfo(app);
}

void onClearCd(App& app)
{
    auto& s = worldBossState(app);
    // Set to 1 and not unset, so the next tick runs it out and takes the usual path to the ready
    // state and, if switched on, the automatic attack.
    s.cd = 1;
    if (auto& info = app.state<app::Win01bData>().playerInfo) {
        info->gold -= kClearCdGold;
    }
    updatePlayerInfo(app);
}

void onAllAddUp(App& app, const AllAddupFields& r)
{
    auto& s = worldBossState(app);
    s.marquee.push_back(announcementText(ui::texts(app), r.bossAllAddup, attupRow(app, s.serverLevel)));
    // Starts the line if none is running; otherwise the running line's end action picks it up.
    showBuffNotice(app);
}

void onEnd(App& app, const EndFields& r)
{
    app.modules().exec("worldBossEndReward");
    const auto& s = worldBossState(app);
    // The end result is what sets this call apart from the rank reward button's, which opens the
    // same window without one.
    rankRewardInit(app, s.bossRow ? &*s.bossRow : nullptr, r.bossEndResult);
}

// --- alert -------------------------------------------------------------------------------------

// Boss.index: the boss, its times and the player's standing.
void getWorldBossData(App& app)
{
    app::send(app, BossIndex{});
}

void showAlert(App& app, const std::string& message)
{
    auto alert = openSlotWindow(app, "WorldBoss_Alert", 0, true);
    if (!alert) {
        return;
    }
    if (auto label = app::layoutMember<host::LabelTTF>(app, *alert, "alertText")) {
        label->setString(message);
    }
}

// The inspiration of the alert's kind (1 personal, 2 server-wide), only when the slot is free.
void showInspireAlert(App& app)
{
    if (popupSlotTaken(app)) {
        return;
    }
    auto& s = worldBossState(app);
    const bool personal = s.alertKind == 1;
    showAlert(app,
              inspireAlertText(ui::texts(app), attupRow(app, personal ? s.personalLevel : s.serverLevel), personal));
}

// The confirmation of automatic cooldown clearing, only when the slot is free.
void showAutoRefreshAlert(App& app)
{
    if (popupSlotTaken(app)) {
        return;
    }
    // Both alerts share one layout and one confirm handler; 0 tells `inspireConfirm` that the
    // answer is about automatic clearing and not about a purchase.
    worldBossState(app).alertKind = 0;
    showAlert(app, text(app, 13));
}

bool notPlaying(App& app)
{
    // Keeps the buttons that open other windows, change the line-up or leave the screen from
    // acting during a playback.
    return !worldBossState(app).playing;
}

// A step of one countdown at the tick; `atZero` the start area's state when it runs out.
void stepCountdown(App& app, std::optional<long long>& value, std::optional<StartState> atZero)
{
    auto& s = worldBossState(app);
    // `value` has to be set, as it is read unchecked. `ranOut` is true only on the step from 1 to
    // 0, so a value that is already 0 sets off nothing.
    const auto step = countdownStep(*value);
    value = step.value;
    if (step.ranOut && s.running && atZero) {
        updateStartMenuState(app, *atZero);
        if (*atZero == StartState::Ready && s.autoAttack) {
            attack(app);
        }
    }
}

} // namespace

WorldBossState& worldBossState(App& app)
{
    return app.state<WorldBossState>();
}

host::NodePtr bossLayer(App& app)
{
    auto scene = ui::sceneOrRunning(app, std::string(kBossSceneKey));
    if (!scene) {
        return nullptr;
    }
    // A scene that has had no boss visit started gives null here.
    auto* visit = app::visitState<BossVisit>(scene.get());
    return visit != nullptr ? visit->layer.lock() : nullptr;
}

bool popupSlotTaken(App& app)
{
    host::Scene* scene = ui::runningScene(app);
    // One window at a time: the slot is the running scene's child with this tag, and its presence
    // is the only record that it is taken.
    return scene != nullptr && scene->getChildByTag(kPopupTag) != nullptr;
}

void closePopupSlot(App& app)
{
    if (host::Scene* scene = ui::runningScene(app)) {
        if (auto node = scene->getChildByTag(kPopupTag)) {
            node->removeFromParent(true);
        }
    }
}

void updateStartMenuState(App& app, StartState state)
{
    // The whole start area follows from the state. `Playing` matches none of the three cases
    // below, so every part of it is hidden.
    worldBossState(app).startState = state;
    const bool notOpen = state == StartState::NotOpen;
    const bool ready = state == StartState::Ready;
    const bool cooling = state == StartState::Cooling;
    setButton(app, kStartButton, notOpen || ready, ready);
    setShown(app, kReadySp, ready);
    setShown(app, kNotOpenSp, notOpen);
    setButton(app, kClearButton, cooling, cooling);
    setShown(app, kCdSp1, cooling);
    setShown(app, kCdSp2, cooling);
    setShown(app, kCdLabel, cooling);
}

void timeHandle(App& app)
{
    // The order of the blocks matters. A countdown is shown only when the one before it is unset,
    // and a value reaching 0 is unset within its block, so the next one can appear in the same
    // tick. Those not shown still fall by 1 so that they stay right.
    auto& s = worldBossState(app);
    if (s.cd) {
        // Counts without touching the start area, which stays hidden during a playback;
        // `combatAnimationEnd` looks at what is left.
        if (s.playing) {
            *s.cd -= 1;
        } else {
            stepCountdown(app, s.cd, StartState::Ready);
            setText(app, kCdLabel, text(app, 5) + std::to_string(*s.cd));
            // At 0 the step above has already chosen the ready state, which must not be
            // overwritten.
            if (*s.cd > 0) {
                updateStartMenuState(app, StartState::Cooling);
            }
        }
        if (*s.cd <= 0) {
            // Unset, not 0, is what "no cooldown" means to the code that tests `cd`.
            s.cd.reset();
        }
    }
    if (s.openTime) {
        // A window that is already open comes in as 1, so the first tick without a cooldown steps
        // it to 0 and shows the ready state. With a cooldown running it falls unseen, and the
        // cooldown's own end shows that state.
        if (!s.cd) {
            stepCountdown(app, s.openTime, StartState::Ready);
            setShown(app, kOpenSp, true);
            setShown(app, kEndSp, false);
            setText(app, kActivityTime, clockText(*s.openTime));
        } else {
            *s.openTime -= 1;
        }
        if (*s.openTime <= 0) {
            s.openTime.reset();
        }
    }
    if (s.endTime) {
        // The closing time is shown only after the opening countdown has gone.
        if (!s.openTime) {
            stepCountdown(app, s.endTime, StartState::NotOpen);
            setShown(app, kEndSp, true);
            setShown(app, kOpenSp, false);
            setText(app, kActivityTime, clockText(*s.endTime));
        } else {
            *s.endTime -= 1;
        }
        // A window already closed comes in as 0. Its step does not count as running out, yet this
        // test still ends the boss at the first tick.
        if (*s.endTime <= 0) {
            s.endTime.reset();
            if (s.running) {
                if (!s.playing) {
                    updateStartMenuState(app, StartState::NotOpen);
                }
                endBoss(app);
            }
        }
    }
    if (s.bossUpdate) {
        // Has no state of the start area to set when it runs out; the refresh is sent below. It is
        // wound up again only while the boss runs, so asking stops after the end.
        stepCountdown(app, s.bossUpdate, std::nullopt);
        if (*s.bossUpdate <= 0) {
            if (s.running) {
                app::send(app, BossRefresh{}, {.silent = true});
                s.bossUpdate = kRefreshSeconds;
            } else {
                s.bossUpdate.reset();
            }
        }
    }
    showBossHurt(app);
    updateRank(app);
}

void updateWorldBossTime(App& app)
{
    // Only leaves a mark; `onRefresh` does the work with the next reply.
    worldBossState(app).foregroundMark = true;
}

void holdLineup(App& app, const std::string& letter)
{
    auto& s = worldBossState(app);
    // Replaces the held line-up as a whole; the health map is then rebuilt with the same
    // positions, each at full health.
    s.held = heldLineup(app.state<app::Win01bData>().playerHoldFateCardInfo, letter);
    s.heldHealth.clear();
    for (const auto& [position, card] : s.held) {
        s.heldHealth[position] = card.hp;
    }
}

// `createTeamCellView`: the page of line-up `page` (1..5), drawn afresh as it comes into view,
// becomes the held line-up: a slot with a card shows its star frame and icon, an empty slot the
// empty icon template.
void buildTeamPage(App& app, int page)
{
    auto pages = teamListView(app);
    const auto letter = lineupLetter(page);
    if (!pages || !letter) {
        return;
    }
    // Drawing a page also makes it the held line-up, even if it is just dragged into view.
    // `showPage` sets the line-up again for the page the list reports, and that one counts for the
    // attack.
    holdLineup(app, *letter);
    const auto& held = worldBossState(app).held;
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    // The earlier holder goes first, so a page seen again shows the present cards and not two
    // layers.
    pages->getContainer()->removeChildByTag(page);
    auto holder = host::Node::create();
    holder->setContentSize(kTeamPageSize);
    holder->setPosition(kTeamPageSize.width * (page - 1), 0);
    for (int position = 1; position <= 4; ++position) {
        const host::Vec2 at{kTeamSlotX[position - 1], kTeamSlotY};
        const auto card = held.find(position);
        const data::Record* row =
            card == held.end() ? nullptr : ui::repository(app).find("Card", static_cast<double>(card->second.cardCode));
        // Null both for an empty slot and for a card whose code has no row; either way the empty
        // template is shown.
        if (row != nullptr) {
            auto bar = data::getBarSpriteFrame(textures, row->numberOr("star", 1), trace);
            auto frame = bar ? host::Sprite::createWithTexture(bar) : host::Sprite::create(textures, kSlotPicture);
            frame->setPosition(at);
            ui::makeIcon(*frame, data::getCardSpriteFrame(textures, row->textOr("icon", ""), "icon", trace));
            holder->addChild(frame, 0, position);
        } else if (auto empty = ui::readLayout(app, std::string(kEmptySlotLayout))) {
            empty->root->setPosition(at);
            holder->addChild(empty->root, 0, position);
        }
    }
    pages->getContainer()->addChild(holder, 0, page);
}

// The pages that come into view are built as they do (each a whole page wide).
void buildPagesInView(App& app, host::ScrollView& view)
{
    auto& s = worldBossState(app);
    const double left = -view.getContentOffset().x;
    for (int page = 1; page <= kLineupPages; ++page) {
        const double from = kTeamPageSize.width * (page - 1);
        // The comparisons are strict, so a page touching only the edge does not count. At an
        // offset of -160 the view covers 160 to 480 and pages 1 and 2 are in it; at -320 it is
        // page 2 alone.
        const bool inView = from < left + kTeamPageSize.width && from + kTeamPageSize.width > left;
        // Scrolling calls this many times; the set keeps a page from being rebuilt while it stays
        // in view. Leaving the view erases it, so it is drawn afresh next time.
        if (inView && !s.pagesInView.count(page)) {
            buildTeamPage(app, page);
        }
        if (inView) {
            s.pagesInView.insert(page);
        } else {
            s.pagesInView.erase(page);
        }
    }
}

// `createTeamListView`: five pages, one a line-up; tapping a page does nothing.
void createTeamListView(App& app)
{
    auto team = member(app, kTeamLayer);
    if (!team) {
        return;
    }
    team->removeChildByTag(kTeamPagesTag);
    // Without this the new list's first page would count as already in view and stay empty.
    worldBossState(app).pagesInView.clear();
    auto pages = host::PageView::create(kTeamPageSize, kLineupPages);
    App* a = &app;
    pages->setScrollCallback([a](host::ScrollView& view) { buildPagesInView(*a, view); });
    pages->setPageCallback([a](host::PageView&, std::size_t page) { showPage(*a, static_cast<int>(page) + 1); });
    team->addChild(pages, 0, kTeamPagesTag);
    // Builds the first page at once, without waiting for a scroll.
    buildPagesInView(app, *pages);
}

void showPage(App& app, int page)
{
    auto& s = worldBossState(app);
    const auto letter = lineupLetter(page);
    if (!letter) {
        return;
    }
    // `attack` takes its line-up letter from this page. A page outside 1 to 5 has returned above
    // and leaves the line-up as it was.
    s.page = page;
    holdLineup(app, *letter);
    updateCombatPowerData(app);
}

void attack(App& app)
{
    click(app);
    auto& s = worldBossState(app);
    const auto letter = lineupLetter(s.page);
    if (!s.running || !letter) {
        return;
    }
    // Only the request goes out here; the cooldown and the playback begin when `onAttack` has the
    // reply.
    app::send(app, BossAttack{.letter = *letter});
}

void clearCooldown(App& app)
{
    click(app);
    const auto& info = app.state<app::Win01bData>().playerInfo;
    const long long gold = info ? info->gold : 0;
    // Checks the price against the gold known here; the gold is taken off in `onClearCd`, once the
    // reply is in.
    if (gold < kClearCdGold) {
        app::showTips(app, nullptr, text(app, 2), kTipSeconds);
        return;
    }
    if (worldBossState(app).running) {
        app::send(app, BossClearCd{});
    }
}

void inspire(App& app, int kind)
{
    if (!notPlaying(app)) {
        return;
    }
    click(app);
    auto& s = worldBossState(app);
    // Remembered for the confirm button and for `onBuyAddup`, whose reply does not say which kind
    // was bought.
    s.alertKind = kind;
    const bool personal = kind == 1;
    // At personal level 11 or server-wide level 22 there is nothing further to buy, so a tip takes
    // the alert's place.
    if (personal ? s.personalLevel >= kTopPersonalLevel : s.serverLevel >= kTopServerLevel) {
        ui::tip(app, text(app, 1));
        return;
    }
    showInspireAlert(app);
}

void inspireConfirm(App& app)
{
    click(app);
    closePopupSlot(app);
    auto& s = worldBossState(app);
    if (!s.running) {
        return;
    }
    // Kinds 1 and 2 are purchases; the 0 of the automatic clearing alert goes on below.
    if (s.alertKind == 1 || s.alertKind == 2) {
        app::send(app, BossBuyAddup{.type = s.alertKind});
        return;
    }
    const auto& info = app.state<app::Win01bData>().playerInfo;
    if (!info || info->gold < kClearCdGold) {
        app::showTips(app, nullptr, text(app, 2), kTipSeconds);
        return;
    }
    // Takes effect at the end of the next playback; a cooldown already running is not cleared by
    // switching this on.
    s.autoClear = true;
    setShown(app, kAutoRefreshMark, true);
}

void toggleAutoCombat(App& app)
{
    click(app);
    if (!data::firstOpenWorldBOSSAutofight(ui::gates(app))) {
        return;
    }
    auto& s = worldBossState(app);
    // Read when a countdown reaches ready and when a playback ends. Switching it on while the
    // start button is already ready sends no attack by itself.
    s.autoAttack = !s.autoAttack;
    setShown(app, kAutoCombatMark, s.autoAttack);
}

void toggleAutoRefresh(App& app)
{
    click(app);
    if (!data::firstOpenWorldBOSSRelive(ui::gates(app))) {
        return;
    }
    auto& s = worldBossState(app);
    // Switching off is immediate. Switching on spends gold from then on, so it goes through the
    // alert and `inspireConfirm` sets the flag.
    if (s.autoClear) {
        s.autoClear = false;
        setShown(app, kAutoRefreshMark, false);
        return;
    }
    showAutoRefreshAlert(app);
}

app::GameCall BossAttack::call() const
{
    return app::GameCall::of("Boss", "attack", app::Params().bareWord("r", letter));
}

app::GameCall BossBuyAddup::call() const
{
    return app::GameCall::of("Boss", "buyAddup", app::Params().number("type", static_cast<long long>(type)));
}

void worldBossScene_init(App& app, host::Scene& scene)
{
    auto& visit = app::startVisit<BossVisit>(scene);
    auto layer = app::rootLayerOf(scene);
    if (!layer) {
        return;
    }
    // Has to be set before the calls below, since every member lookup goes through this pointer.
    visit.layer = layer;
    for (const char* sheet : {"worldbosss_hit", "worldboss_main", "fight"}) {
        ui::addPlist(app, std::string("ccbResources/") + sheet + ".plist");
    }
    auto& s = worldBossState(app);
    s.marquee.clear();
    s.marqueeRunning = false;
    s.cd.reset();
    s.openTime.reset();
    s.endTime.reset();
    s.bossUpdate.reset();
    s.autoAttack = false;
    s.autoClear = false;
    s.playing = false;
    s.page = 1;
    setShown(app, kAutoCombatMark, false);
    setShown(app, kAutoRefreshMark, false);
    setShown(app, kNoticeBg, false);
    setShown(app, kBossName, false);
    updatePlayerInfo(app);
    showPowerBar(app);
    App* a = &app;
    scene.setOnEnterCallback([a](host::Node&) {
        auto& st = worldBossState(*a);
        // With `needCon` false, one exit and the enter after it are passed over: the exit keeps
        // music and tick going, and this enter only puts the flag back to true.
        if (!st.needCon) {
            st.needCon = true;
            return;
        }
        a->audio().playBackgroundMusic(kBossMusic, true);
    });
    scene.setOnExitCallback([a](host::Node&) {
        auto& st = worldBossState(*a);
        if (!st.needCon) {
            return;
        }
        a->audio().playBackgroundMusic(kMainMusic, true);
        if (st.tick) {
            // Stops the tick with the scene, so the countdowns do not run on behind another
            // screen.
            a->director().scheduler().unschedule(*st.tick);
            st.tick.reset();
        }
    });
    // An exit passed over by `needCon` leaves the tick scheduled. A second one would make the
    // countdowns run at double speed.
    if (!s.tick || !app.director().scheduler().isScheduled(*s.tick)) {
        s.tick = app.director().scheduler().schedule([a](double) { timeHandle(*a); }, 1.0);
    }
    setText(app, kActivityTime, "00:00:00");
    setText(app, kAllPower, "0");
    createTeamListView(app);
    // Needs the list made above; it fixes page 1 as the attack's line-up and draws its power.
    showPage(app, 1);
    // Stays like this until the index reply has loaded the boss and a tick has run its opening
    // time out.
    updateStartMenuState(app, StartState::NotOpen);
    getWorldBossData(app);
}

void worldBossModule(App& app)
{
    // Made before anything is registered, because the handlers below reach for it.
    app.makeState<WorldBossState>();
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kBossSlot);
    App* a = &app;
    fuc.on<BossIndex>([a](const IndexFields& r) { onIndex(*a, r); });
    fuc.on<BossAttack>([a](const AttackFields& r) { onAttack(*a, r); });
    fuc.on<BossRefresh>([a](const RefreshFields& r) { onRefresh(*a, r); });
    fuc.on<BossBuyAddup>([a](const BuyAddupFields& r) { onBuyAddup(*a, r); });
    // The content of this reply is not read; its arrival alone means the cooldown was cleared.
    fuc.on<BossClearCd>([a](const data::Unread&) { onClearCd(*a); });
    fuc.on<BossEnd>([a](const EndFields& r) { onEnd(*a, r); });
    fuc.on<BossAllAddUp>([a](const AllAddupFields& r) { onAllAddUp(*a, r); });
    app.longConnection().hooks().updateWorldBossTime = [a] {
        // The hook belongs to the connection and not to a scene, so it first asks whether the
        // state exists.
        if (a->findState<WorldBossState>() != nullptr) {
            updateWorldBossTime(*a);
        }
    };

    ui::setHandler(app, kStartHandler, [a](host::Node&) { attack(*a); });
    ui::setHandler(app, kRefreshHandler, [a](host::Node&) { clearCooldown(*a); });
    ui::setHandler(app, kInspireHandler, [a](host::Node&) { inspire(*a, 1); });
    ui::setHandler(app, kServerInspireHandler, [a](host::Node&) { inspire(*a, 2); });
    ui::setHandler(app, kAutoCombatHandler, [a](host::Node&) { toggleAutoCombat(*a); });
    ui::setHandler(app, kAutoRefreshHandler, [a](host::Node&) { toggleAutoRefresh(*a); });
    ui::setHandler(app, kInspireConfirmHandler, [a](host::Node&) { inspireConfirm(*a); });
    ui::setHandler(app, kInspireCancelHandler, [a](host::Node&) {
        click(*a);
        closePopupSlot(*a);
    });
    ui::setHandler(app, kFriendHandler, [a](host::Node&) {
        if (!notPlaying(*a)) {
            return;
        }
        click(*a);
        a->modules().exec("worldBossSpecialCard");
        specialCardInit(*a, worldBossState(*a).specialCards);
    });
    ui::setHandler(app, kRankRewardHandler, [a](host::Node&) {
        if (!notPlaying(*a)) {
            return;
        }
        click(*a);
        a->modules().exec("worldBossRankReward");
        const auto& st = worldBossState(*a);
        rankRewardInit(*a, st.bossRow ? &*st.bossRow : nullptr);
    });
    ui::setHandler(app, kFormationHandler, [a](host::Node&) {
        if (!notPlaying(*a)) {
            return;
        }
        click(*a);
        app::openScreen(*a, "buzhenScene");
    });
    ui::setHandler(app, kGoBackHandler, [a](host::Node& sender) {
        if (!notPlaying(*a)) {
            return;
        }
        // Going back is left to the home page's own handler; when that is not registered the
        // button does nothing.
        if (auto fn = a->handlers().get("TTmenuhomepageSelector01_14")) {
            fn(sender);
        }
    });
    ui::setHandler(app, kBackHandler, [a](host::Node&) {
        click(*a);
        closePopupSlot(*a);
    });
}

} // namespace boss
