/*
 * Replays a tower fight whose outcome is already in the fight record: nothing here decides who
 * wins, it only times and draws it. Control runs as a chain of callbacks, each step started by the
 * end of a timeline, a countdown or a delay: tower_enter_fight, the first banner, roundOne with
 * its parallel duels, betweenRounds, roundTwo and then results, which opens one of two windows.
 * Closing that window clears the second round's layer and returns to the tower screen. The steps
 * share TowerBattleTable (duel counters, the running skill sound, the second layer) and the tower
 * visit, which holds weak pointers to the balls. Since the delays run on the tower's layer, a step
 * that finds its layer or node gone simply returns and the chain ends there.
 */
#include "screens/tower/tower_fight.h"

#include <algorithm>
#include <memory>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "data/card_images.h"
#include "host/engine/actions.h"
#include "host/engine/audio.h"
#include "host/engine/label.h"
#include "host/engine/layout.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/progress_actions.h"
#include "host/engine/progress_timer.h"
#include "host/engine/scroll_view.h"
#include "host/engine/sprite.h"
#include "screens/campaign/campaign_entries.h"
#include "screens/tower/tower_main.h"
#include "screens/tower/tower_rules.h"
#include "screens/tower/tower_views.h"
#include "ui/button_guards.h"
#include "ui/popup_layer.h"
#include "ui/ui_services.h"

namespace tower {

namespace {

using app::App;

// Waits in seconds. The first banner comes after 2.2 when a restraint arrow was placed, which
// leaves its timeline time to be seen, and after 1.0 otherwise.
constexpr double kRestraintWait = 2.2;
constexpr double kPlainWait = 1.0;
constexpr double kAfterEnd = 0.75;
constexpr double kBetweenBars = 0.3;
constexpr double kBannerWait = 1.0;
constexpr double kTrail = 0.15;
constexpr double kBarsAfterEnter = 1.0;
constexpr double kStartHitAfterBars = 0.5;
constexpr double kAfterResult = 1.0;
constexpr double kRowGap = 70; // the monster row stands this far above the player's row
constexpr host::Color3B kGrey{90, 90, 90};

// The table is created by towerFightModule, so that module has to run before any step of the
// fight.
TowerBattleTable& battle(App& app)
{
    return app.state<TowerBattleTable>();
}

const campaign::TowerFightInfo& record(App& app)
{
    return towerRecords(app).towerFightInfo;
}

// Slots count from 1 to 4 while the array starts at 0, so slot 0 must not be passed. The result is
// null outside a tower visit or once the ball is gone, and callers check for that.
host::NodePtr monsterBall(App& app, int slot)
{
    auto* visit = towerVisit(app);
    return visit != nullptr ? visit->monsterBalls[static_cast<std::size_t>(slot - 1)].lock() : nullptr;
}

host::NodePtr cardBall(App& app, int slot)
{
    auto* visit = towerVisit(app);
    return visit != nullptr ? visit->formationBalls[static_cast<std::size_t>(slot - 1)].lock() : nullptr;
}

// Searches by the round's own number, not by its position in the list, and gives null when the
// record has no such round. The pointer leads into the record and is good only while that stays
// unchanged.
const campaign::TowerRound* roundOf(App& app, long long number)
{
    for (const auto& r : record(app).tsl) {
        if (r.round == number) {
            return &r;
        }
    }
    return nullptr;
}

// The record keys its slots as decimal text, so slot 3 is looked up as "3".
const campaign::TowerUnit* unitAt(const std::map<std::string, campaign::TowerUnit>& units, int slot)
{
    auto it = units.find(std::to_string(slot));
    return it != units.end() ? &it->second : nullptr;
}

// Without a tower layer `fn` is dropped, not run at once, so whatever the fight still had to do
// does not follow.
void later(App& app, double seconds, std::function<void()> fn)
{
    auto layer = towerLayer(app);
    if (!layer) {
        return;
    }
    layer->scheduleOnce([fn = std::move(fn)](double) { fn(); }, seconds);
}

// Forgetting the handle matters as much as stopping the sound: startSkillSound refuses to play
// while one is held.
void stopSkillSound(App& app)
{
    auto& b = battle(app);
    if (b.skillSound) {
        app.audio().stopEffect(*b.skillSound);
        b.skillSound.reset();
    }
}

// All duels of round one begin together and each calls this; the held handle makes the first call
// play and the others do nothing.
void startSkillSound(App& app, const char* file)
{
    auto& b = battle(app);
    if (!b.skillSound) {
        b.skillSound = app.audio().playEffect(file);
    }
}

// Runs a countdown on the tower screen, writing the two bars each tick; `done` at its end.
void runCountdown(App& app, Countdown countdown, std::function<void(double a, double b)> bars,
                  std::function<void()> done)
{
    auto layer = towerLayer(app);
    if (!layer) {
        return;
    }
    const int ticks = countdown.ticks();
    // The tick count and the timer's id are shared cells because the callback outlives this call,
    // and the id is known only after schedule() has returned.
    auto tick = std::make_shared<int>(0);
    auto timer = std::make_shared<host::TimerId>(0);
    // A plain pointer, since a shared one held by the layer's own timer would keep the layer
    // alive.
    host::Node* node = layer.get();
    *timer = layer->schedule(
        [countdown, ticks, tick, timer, node, bars = std::move(bars), done = std::move(done)](double) {
            ++*tick;
            // Both bars are worked out from their start values and the tick number, so no rounding
            // error builds up from tick to tick.
            bars(countdown.barAfter(countdown.a, *tick), countdown.barAfter(countdown.b, *tick));
            // The test follows the write, so the bars are set at least once even for a countdown
            // of no ticks, and `done` comes after the last write.
            if (*tick >= ticks) {
                node->unschedule(*timer);
                done();
            }
        },
        kTick);
}

// Declared ahead because the steps are defined roughly in playing order while duelOver and
// endRoundTwo already call forward to these two.
void results(App& app);
void betweenRounds(App& app);

// Ends one duel: removes the hit effect, lets the loser or losers fall and, if this was the last
// duel running, moves the fight on. The units are captured by value since the callback runs after
// the caller has returned.
void duelOver(App& app, int slot, const campaign::TowerUnit& monster, const campaign::TowerUnit& card,
              const host::NodePtr& hit)
{
    playThen(hit, "over", [a = &app, slot, monster, card, hit] {
        hit->removeFromParent();
        playSound(*a, "pata_die.mp3");
        auto m = monsterBall(*a, slot);
        auto c = cardBall(*a, slot);
        for (const auto& ball : {m, c}) {
            if (ball) {
                showEffects(*ball, false);
                showMarks(*ball, false, false);
            }
        }
        // The side with the lower `hurt` falls, and a tie fells both: 300 for the monster against
        // 500 for the card greys the monster alone, 400 against 400 greys both.
        const bool monsterFalls = monster.hurt <= card.hurt;
        const bool cardFalls = card.hurt <= monster.hurt;
        if (m) {
            if (monsterFalls) {
                greyBall(*m);
            }
            playThen(m, monsterFalls ? "die 1" : "stop_1", [] {});
        }
        if (c) {
            if (cardFalls) {
                greyBall(*c);
            }
            playThen(c, cardFalls ? "die 2" : "stop_2", [] {});
        }
        auto& b = battle(*a);
        // The duels run side by side and may end in any order, so each one counts itself and only
        // the one that completes the number goes on. With three set up, the first two stop here
        // and the third calls betweenRounds.
        if (++b.duelsFinished == b.duelsSetUp) {
            if (auto layer = towerLayer(*a)) {
                playThen(layer, "end", [] {});
            }
            stopSkillSound(*a);
            later(*a, kAfterEnd, [a] { betweenRounds(*a); });
        }
    });
}

// Runs the blow between the two balls of a slot. The countdown, not the shake timelines, decides
// when the duel is over and duelOver is called.
void exchange(App& app, int slot, const campaign::TowerUnit& monster, const campaign::TowerUnit& card)
{
    auto m = monsterBall(app, slot);
    auto c = cardBall(app, slot);
    auto* visit = towerVisit(app);
    auto layer = towerLayer(app);
    auto row = layer ? layer->getMember(std::string(kMonsterRow)) : nullptr;
    if (!m || !c || visit == nullptr || !row) {
        return;
    }
    startSkillSound(app, "pata_skill_1.mp3");
    auto hit = app::buildLayout(app, kHitLayout);
    // If the layout cannot be built an empty node takes its place, so the code below always has a
    // root to position and to pass on.
    host::NodePtr hitRoot = hit ? hit->root : host::Node::create();
    // In the row's own coordinates: the monster's x, and y = -70 / 2 + 10 = -25, a little above
    // the middle between the two rows.
    hitRoot->setPosition(m->getPositionX(), -kRowGap / 2 + 10);
    row->addChild(hitRoot, 10);
    playThen(hitRoot, "circle", [] {});
    showEffects(*m, true);
    showEffects(*c, true);
    App* a = &app;
    const Countdown countdown{monster.hurt, card.hurt};
    // Weak pointers, so the countdown does not keep a ball alive; if one disappears midway, its
    // bar is skipped and the other goes on.
    host::WeakNodePtr weakM = m;
    host::WeakNodePtr weakC = c;
    runCountdown(
        app, countdown,
        [weakM, weakC](double mBar, double cBar) {
            if (auto ball = weakM.lock()) {
                setBars(*ball, mBar, kTrail);
            }
            if (auto ball = weakC.lock()) {
                setBars(*ball, cBar, kTrail);
            }
        },
        [a, slot, monster, card, hitRoot] { duelOver(*a, slot, monster, card, hitRoot); });
    playThen(m, "shake 1", [] {});
    playThen(c, "shake 2", [] {});
    playThen(layer, "shake", [] {});
}

// Starts a duel in each slot that the first round's record fills on both sides. Monsters in slots
// 1 to 3 and cards in 2 to 4 make two duels, in slots 2 and 3.
void roundOne(App& app)
{
    auto& b = battle(app);
    // The table outlives a single fight, so the counters of the previous one have to be cleared
    // first.
    b.duelsSetUp = 0;
    b.duelsFinished = 0;
    const auto* r1 = roundOf(app, 1);
    std::vector<int> slots;
    if (r1 != nullptr) {
        for (int slot = 1; slot <= 4; ++slot) {
            if (unitAt(r1->monsterMap, slot) != nullptr && unitAt(r1->userCardMap, slot) != nullptr) {
                slots.push_back(slot);
            }
        }
    }
    // The full number must stand before the first duel starts, because duelOver compares against
    // it; counting up inside the loop below could let an early finisher pass for the last.
    b.duelsSetUp = static_cast<int>(slots.size());
    // With no duel there is nobody to count up to the end, so this branch takes the step that
    // duelOver would otherwise take.
    if (slots.empty()) {
        if (auto layer = towerLayer(app)) {
            playThen(layer, "end", [] {});
        }
        App* a = &app;
        later(app, kAfterEnd, [a] { betweenRounds(*a); });
        return;
    }
    for (int slot : slots) {
        // Copies, because the callbacks use the units long after this loop and must not depend on
        // the record staying as it is.
        const auto monster = *unitAt(r1->monsterMap, slot);
        const auto card = *unitAt(r1->userCardMap, slot);
        auto m = monsterBall(app, slot);
        auto c = cardBall(app, slot);
        App* a = &app;
        if (c) {
            playThen(c, "start 2", [] {});
        }
        // The exchange hangs on the monster's timeline; the card's "start 2" plays beside it and
        // nothing waits for it.
        playThen(m, "start 1", [a, slot, monster, card] { exchange(*a, slot, monster, card); });
    }
}

// Builds the round banner hidden and leaves it to the caller to show it, play "Timeline1" or
// "Timeline2" and remove it. The root is never null: an empty node stands in for a layout that
// cannot be built.
host::NodePtr banner(App& app, host::Node& parent)
{
    auto built = app::buildLayout(app, kRoundLayout);
    host::NodePtr root = built ? built->root : host::Node::create();
    root->setVisible(false);
    root->setPosition(160, 260);
    parent.addChild(root, 60);
    return root;
}

// Hides all three places, then fills those that picturePlaces chooses for this number of pictures.
// Positions are changed relative to the layout's own, so this must run once per freshly built
// layout; a second run would shift the pictures again.
void placePictures(App& app, host::Node& second, const std::vector<std::pair<std::string, double>>& pictures,
                   const char* prefix, double up)
{
    const auto places = picturePlaces(static_cast<int>(pictures.size()));
    for (int place = 0; place < 3; ++place) {
        if (auto sprite = second.getMember(prefix + std::to_string(place + 1))) {
            sprite->setVisible(false);
        }
    }
    // Bounded by both lists: a picture without a place is left out.
    for (std::size_t i = 0; i < places.size() && i < pictures.size(); ++i) {
        auto sprite =
            std::dynamic_pointer_cast<host::Sprite>(second.getMember(prefix + std::to_string(places[i].place + 1)));
        // A unit without a picture still took part in choosing the places; its own place just
        // stays hidden.
        if (!sprite || pictures[i].first.empty()) {
            continue;
        }
        sprite->setTexture(
            data::getCardSpriteFrame(ui::engine(app).textures, pictures[i].first, "pic", ui::viewTrace(app)));
        sprite->setScale(pictures[i].second);
        sprite->setVisible(true);
        // Place 0 moves right and the others move left, all towards the middle: a shift of 20
        // gives +20 for place 0 and -20 for place 2. The vertical offset `up` applies only to a
        // picture that is shifted.
        const double toMiddle = places[i].place == 0 ? places[i].shift : -places[i].shift;
        sprite->setPosition(sprite->getPositionX() + toMiddle, sprite->getPositionY() + (places[i].shift > 0 ? up : 0));
    }
}

// The front bar jumps to the value while the trail slides after it in 0.15 seconds. The trail's
// running action is stopped first, because the next tick may come before it has ended and two
// actions would then pull at the same bar.
void setTeamBar(host::Node& second, const char* prefix, double percent)
{
    if (auto front = std::dynamic_pointer_cast<host::ProgressTimer>(second.getMember(std::string(prefix) + "Front"))) {
        front->setPercentage(percent);
    }
    if (auto trail = std::dynamic_pointer_cast<host::ProgressTimer>(second.getMember(std::string(prefix) + "Trail"))) {
        trail->stopAllActions();
        trail->runAction(host::ProgressTo::create(kTrail, percent));
    }
}

using Pictures = std::vector<std::pair<std::string, double>>;

// The second round's pictures by slot: the floor's monsters and the line-up's cards, each a
// picture and its scale.
std::pair<Pictures, Pictures> roundTwoPictures(App& app, const campaign::TowerRound& r2)
{
    const auto& table = towerMainTable(app);
    const auto& repo = ui::repository(app);
    Pictures monsters;
    Pictures cards;
    for (int slot = 1; slot <= 4; ++slot) {
        if (const auto* unit = unitAt(r2.monsterMap, slot)) {
            std::pair<std::string, double> pic{"", 1};
            if (table.towerCurLayerData != nullptr) {
                // The column is chosen by the unit's `position`, not by its slot: position 3 reads
                // "monster3" of the floor's row. No such column leaves the id at 0.
                const auto id = static_cast<long long>(
                    table.towerCurLayerData->numberOr("monster" + std::to_string(unit->position), 0));
                if (const auto* t = repo.table("TowerMonster")) {
                    for (const auto& row : t->records()) {
                        // An id of 0 means no monster. The extra test is needed because a row
                        // without `monsterId` also reads as 0 and would match.
                        if (static_cast<long long>(row.numberOr("monsterId", 0)) == id && id != 0) {
                            // `picStyle` is a percentage: 80 becomes a scale of 0.8, and a row
                            // without it keeps 1.
                            pic = {row.textOr("pic", ""), row.numberOr("picStyle", 100) / 100};
                            break;
                        }
                    }
                }
            }
            // Pushed even when no picture was found, since the length of the list decides which
            // places are used.
            monsters.push_back(pic);
        }
        if (unitAt(r2.userCardMap, slot) != nullptr) {
            auto it = table.formationTeam.find(slot);
            cards.push_back(it != table.formationTeam.end() ? std::pair{it->second->textOr("pic", ""),
                                                                        it->second->numberOr("ModelStyle", 100) / 100}
                                                            : std::pair<std::string, double>{"", 1});
        }
    }
    return {monsters, cards};
}

// The second round's end: the result's timeline, the losing side greyed, then the results.
void endRoundTwo(App* a, const host::WeakNodePtr& weak, bool success)
{
    auto s4 = weak.lock();
    if (!s4) {
        return;
    }
    playSound(*a, "pata_skill_end.mp3");
    stopSkillSound(*a);
    playThen(s4, success ? "win" : "lose", [a, weak, success] {
        if (auto s5 = weak.lock()) {
            // The recorded result alone picks the losing side, and all three of its places are
            // greyed, hidden ones included.
            const char* losers = success ? "monsterPlace" : "cardPlace";
            for (int i = 1; i <= 3; ++i) {
                if (auto pic = s5->getMember(losers + std::to_string(i))) {
                    pic->setColor(kGrey);
                }
            }
        }
        later(*a, kAfterResult, [a] { results(*a); });
    });
}

// The second round's fight: its sound and timeline while the team bars count down to the damage.
void fightRoundTwo(App* a, const host::WeakNodePtr& weak, Countdown countdown, bool success)
{
    auto s3 = weak.lock();
    if (!s3) {
        return;
    }
    // Stopped first because startSkillSound ignores a request while a sound is held, and the
    // second round's sound would then not be heard.
    stopSkillSound(*a);
    startSkillSound(*a, "pata_skill_2.mp3");
    playThen(s3, "fight", [] {});
    runCountdown(
        *a, countdown,
        [weak](double m, double u) {
            if (auto n = weak.lock()) {
                setTeamBar(*n, "monsterTeam", m);
                setTeamBar(*n, "cardTeam", u);
            }
        },
        [a, weak, success] { endRoundTwo(a, weak, success); });
}

// The team bars shown full, then the first hit and the fight.
void showRoundTwoBars(App* a, const host::WeakNodePtr& weak, Countdown countdown, bool success)
{
    auto s = weak.lock();
    if (!s) {
        return;
    }
    // The bars appear only now, a second after the "enter" timeline has ended, and are filled
    // before the hit is scheduled.
    for (const char* bar : {"monsterTeamFront", "monsterTeamTrail", "cardTeamFront", "cardTeamTrail"}) {
        if (auto n = s->getMember(bar)) {
            n->setVisible(true);
        }
    }
    setTeamBar(*s, "monsterTeam", 99.9);
    setTeamBar(*s, "cardTeam", 99.9);
    later(*a, kStartHitAfterBars, [a, weak, countdown, success] {
        auto s2 = weak.lock();
        if (!s2) {
            return;
        }
        playThen(s2, "starthit", [a, weak, countdown, success] { fightRoundTwo(a, weak, countdown, success); });
    });
}

// Builds the second round's layer and starts its chain: enter, bars, first hit, fight, end. Here
// whole teams fight, so the bars use the round's totals in place of the values of single units.
void roundTwo(App& app)
{
    auto layer = towerLayer(app);
    const auto* r2 = roundOf(app, 2);
    auto built = app::buildLayout(app, kSecondLayout);
    // If anything needed is absent, the round is skipped and the fight still ends with its result
    // window.
    if (!layer || r2 == nullptr || !built) {
        results(app);
        return;
    }
    auto second = built->root;
    layer->addChild(second, 80);
    // Kept in the table because the layer stays up behind the result window; afterSecondLayer
    // finds and removes it when that window is closed.
    battle(app).secondFightRootLayer = second;
    const auto [monsters, cards] = roundTwoPictures(app, *r2);
    // Shifted monster pictures go up by 10 and shifted cards down by 10, which moves the two sides
    // apart.
    placePictures(app, *second, monsters, "monsterPlace", 10);
    placePictures(app, *second, cards, "cardPlace", -10);
    playSound(app, "pata_boss_appear.mp3");
    App* a = &app;
    host::WeakNodePtr weak = second;
    const Countdown countdown{r2->totalHurt_m, r2->totalHurt_u};
    // Taken from the record, not from comparing the totals, so the ending shown agrees with the
    // window that results() opens.
    const bool success = record(app).success;
    playThen(second, "enter", [a, weak, countdown, success] {
        later(*a, kBarsAfterEnter, [a, weak, countdown, success] { showRoundTwoBars(a, weak, countdown, success); });
    });
}

// Leads from the duels to the second round, or straight to the results when the record holds fewer
// than two rounds.
void betweenRounds(App& app)
{
    if (record(app).tsl.size() < 2) {
        results(app);
        return;
    }
    auto layer = towerLayer(app);
    if (!layer) {
        return;
    }
    auto round2 = banner(app, *layer);
    const auto* r1 = roundOf(app, 1);
    const auto* r2 = roundOf(app, 2);
    if (r1 != nullptr && r2 != nullptr) {
        for (int slot = 1; slot <= 4; ++slot) {
            const auto* card = unitAt(r1->userCardMap, slot);
            // Only a unit that also appears in round two gets its bar raised again, to what
            // keptBar works out from its first-round values; a fallen one stays as it is.
            if (unitAt(r2->userCardMap, slot) != nullptr && card != nullptr) {
                if (auto ball = cardBall(app, slot)) {
                    setBars(*ball, keptBar(card->hurt, card->fc), kBetweenBars);
                }
            }
            const auto* monster = unitAt(r1->monsterMap, slot);
            if (unitAt(r2->monsterMap, slot) != nullptr && monster != nullptr) {
                if (auto ball = monsterBall(app, slot)) {
                    setBars(*ball, keptBar(monster->hurt, monster->fc), kBetweenBars);
                }
            }
        }
    }
    App* a = &app;
    host::WeakNodePtr weak = round2;
    later(app, kBannerWait, [a, weak] {
        auto b = weak.lock();
        auto l = towerLayer(*a);
        if (!b || !l) {
            return;
        }
        b->setVisible(true);
        playSound(*a, "pata_round_2.mp3");
        // Both rows are hidden because the second round plays on a layer of its own; resetBalls
        // later sets their visibility anew.
        for (auto row : {kMonsterRow, kFormationRow}) {
            if (auto n = l->getMember(std::string(row))) {
                n->setVisible(false);
            }
        }
        playThen(b, "Timeline2", [a, weak] {
            if (auto n = weak.lock()) {
                n->removeFromParent();
            }
            roundTwo(*a);
        });
    });
}

// Brings the screen back to its state between fights: the cards recover, the monster balls are
// hidden one by one, the monster row is visible again, and the strip takes the place of the
// formation row.
void resetBalls(App& app)
{
    auto layer = towerLayer(app);
    for (int slot = 1; slot <= 4; ++slot) {
        if (auto m = monsterBall(app, slot)) {
            playThen(m, "fh 1", [] {});
            m->setVisible(false);
        }
        if (auto c = cardBall(app, slot)) {
            playThen(c, "fh 2", [] {});
        }
    }
    if (!layer) {
        return;
    }
    if (auto row = layer->getMember(std::string(kMonsterRow))) {
        row->setVisible(true);
    }
    if (auto row = layer->getMember(std::string(kFormationRow))) {
        row->setVisible(false);
    }
    if (auto* visit = towerVisit(app)) {
        if (auto strip = visit->strip.lock()) {
            strip->setVisible(true);
        }
    }
}

// The module runs before its window opens, because it registers the handler of the window's close
// button. A victory resets the balls right away; after a defeat they stay as they fell until
// closeFailedWindow.
void results(App& app)
{
    if (record(app).success) {
        resetBalls(app);
        app.modules().exec(std::string(kSettlementModule));
        popTowerSettlementWindow(app);
    } else {
        app.modules().exec(std::string(kFailedModule));
        popTowerBattleFailedWindow(app);
    }
}

// Removes the round-2 layer after its "stop" timeline, then calls back into the tower screen.
void afterSecondLayer(App& app, std::function<void()> then)
{
    auto& b = battle(app);
    auto second = b.secondFightRootLayer.lock();
    if (!second) {
        // A fight that ended after one round has no second layer, so the callback runs at once.
        then();
        return;
    }
    App* a = &app;
    // The callback holds the layer strongly, so that it is still there to be removed when "stop"
    // has ended.
    playThen(second, "stop", [a, second, then = std::move(then)] {
        second->removeFromParent();
        battle(*a).secondFightRootLayer.reset();
        then();
    });
}

// Both result windows use the same tag, and the close functions find the popup by it.
host::NodePtr openWindow(App& app, const char* layout)
{
    return campaign::openPopup(app, layout, {.tag = kPopupTag, .at = host::Vec2{160, 240}});
}

} // namespace

// Entry point of the replay: marks which side has the advantage in each slot, then waits, plays
// the first banner and starts roundOne. It reads the teams from the tower's main table, so these
// must be filled beforehand.
void tower_enter_fight(App& app)
{
    auto layer = towerLayer(app);
    auto* visit = towerVisit(app);
    if (!layer || visit == nullptr) {
        return;
    }
    ui::addPlist(app, "ccbResources/fight/fight.plist");
    auto& b = battle(app);
    b.secondFightRootLayer.reset();
    const auto& table = towerMainTable(app);
    bool restraint = false;
    for (int slot = 1; slot <= 4; ++slot) {
        auto mi = table.monsterTeam.find(slot);
        auto ci = table.formationTeam.find(slot);
        // A slot counts only with a monster and a card that both have an `attackNature`; otherwise
        // its marks are left untouched.
        if (mi == table.monsterTeam.end() || ci == table.formationTeam.end()) {
            continue;
        }
        const auto mNature = mi->second->optionalNumber("attackNature");
        const auto cNature = ci->second->optionalNumber("attackNature");
        if (!mNature || !cNature) {
            continue;
        }
        const int code = restraintCode(static_cast<long long>(*mNature), static_cast<long long>(*cNature));
        auto m = monsterBall(app, slot);
        auto c = cardBall(app, slot);
        if (!m || !c) {
            continue;
        }
        if (code == 0) {
            showMarks(*m, false, false);
            showMarks(*c, false, false);
            continue;
        }
        restraint = true;
        // Code 1 passes (true, false) for the monster and (false, true) for the card, and code 2
        // the reverse. Any other code but 0 gives both sides (true, false).
        showMarks(*m, code != 2, code == 2);
        showMarks(*c, code != 1, code == 1);
        if (auto arrow = app::buildLayout(app, kArrowLayout)) {
            auto row = layer->getMember(std::string(kMonsterRow));
            const host::Vec2 at = row ? row->getPosition() : host::Vec2{};
            // The arrow is a child of the layer, not of the row, so the row's position is added to
            // the ball's x. Half the gap, 35, puts it midway between monster and card.
            arrow->root->setPosition(at.x + m->getPositionX(), at.y - kRowGap / 2);
            layer->addChild(arrow->root, 40);
            // Remembered so that the end of the first banner can remove it.
            visit->arrows.push_back(arrow->root);
            playThen(arrow->root, restraintTimeline(code), [] {});
        }
    }
    auto first = banner(app, *layer);
    if (restraint) {
        playSound(app, "pata_restraint.mp3");
    }
    App* a = &app;
    host::WeakNodePtr weak = first;
    // All slots share a single wait: one arrow anywhere is enough for the longer one.
    later(app, restraint ? kRestraintWait : kPlainWait, [a, weak] {
        auto b1 = weak.lock();
        if (!b1) {
            return;
        }
        b1->setVisible(true);
        playSound(*a, "pata_round_1.mp3");
        playThen(b1, "Timeline1", [a, weak] {
            if (auto n = weak.lock()) {
                n->removeFromParent();
            }
            // The arrows go with the first banner: a later fight starts without them.
            if (auto* v = towerVisit(*a)) {
                for (const auto& arrow : v->arrows) {
                    if (auto node = arrow.lock()) {
                        node->removeFromParent();
                    }
                }
                v->arrows.clear();
            }
            roundOne(*a);
        });
    });
}

void popTowerSettlementWindow(App& app)
{
    auto window = openWindow(app, kSettlementLayout);
    if (!window) {
        // Without a window there is no close button to go on from, so the closing step is called
        // directly.
        challengeVictorySettlementEndBack(app);
        return;
    }
    if (auto holder = window->getMember("rewardHolder")) {
        auto list = host::ScrollView::create({225, 75});
        list->setDirection(host::ScrollDirection::Horizontal);
        const auto& rewards = record(app).bl;
        for (std::size_t i = 0; i < rewards.size(); ++i) {
            if (auto cell = rewardCell(app, rewards[i], 0.85)) {
                cell->setPosition(56.0 * static_cast<double>(i), 5);
                list->getContainer()->addChild(cell);
            }
        }
        // Each cell takes 56: four rewards need 224 and fit the 225 wide view, five need 280 and
        // have to be scrolled.
        list->setContainerSize({56.0 * static_cast<double>(rewards.size()), 75});
        holder->addChild(list);
    }
    const auto& info = towerRecords(app).towerInfo;
    if (auto holder = window->getMember("floorHolder")) {
        holder->addChild(digitLabel(app, std::to_string(info.layerNow), kPowerFont, 0.4));
    }
    if (auto mark = window->getMember("newRecord")) {
        // Strictly greater, so repeating the best floor, such as 12 after 12, shows no mark.
        mark->setVisible(info.layerNow > towerMainTable(app).lastLayerEver);
    }
    // The music stays paused until closeSettlementWindow resumes it, so another way of closing
    // this window would have to do the same.
    app.audio().pauseBackgroundMusic();
    playSound(app, "pata_new_record.mp3");
}

void closeSettlementWindow(App& app)
{
    ui::playInterfaceSound(app, ui::kCancelSound);
    app.audio().resumeBackgroundMusic();
    campaign::closePopup(app, kPopupTag);
    App* a = &app;
    // The return to the tower screen waits until the second layer's "stop" timeline has ended and
    // the layer is gone.
    afterSecondLayer(app, [a] { challengeVictorySettlementEndBack(*a); });
}

// Picks the advice rows for a player's level, both ends of the range included, ordered by
// `typeID`. The pointers lead into the repository's table and must not outlive it.
std::vector<const data::Record*> powerUpRows(const data::Repository& repo, long long level)
{
    std::vector<const data::Record*> rows;
    if (const auto* table = repo.table("Bepower")) {
        for (const auto& row : table->records()) {
            if (row.numberOr("levelMin", 0) <= static_cast<double>(level) &&
                static_cast<double>(level) <= row.numberOr("levelMax", -1)) {
                rows.push_back(&row);
            }
        }
    }
    // The stable sort keeps rows with the same `typeID` in table order, which also settles which
    // ones survive the cut to six.
    std::stable_sort(rows.begin(), rows.end(), [](const data::Record* x, const data::Record* y) {
        return x->numberOr("typeID", 0) < y->numberOr("typeID", 0);
    });
    if (rows.size() > 6) {
        rows.resize(6);
    }
    return rows;
}

void popTowerBattleFailedWindow(App& app)
{
    auto window = openWindow(app, kFailedLayout);
    if (!window) {
        challengeFailedPopEndBack(app);
        return;
    }
    const auto& player = ui::store(app).playerInfo;
    // Without player data the level counts as 0, which may leave few rows or none; the loop below
    // hides the unused places.
    const auto rows = powerUpRows(ui::repository(app), player ? player->level : 0);
    auto& frames = ui::engine(app).spriteFrames;
    App* a = &app;
    for (std::size_t i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i + 1);
        auto button = std::dynamic_pointer_cast<host::MenuItem>(window->getMember("rowButton" + n));
        auto place = window->getMember("row" + n);
        if (i >= rows.size()) {
            if (button) {
                // Disabled as well as hidden, so an empty place cannot be pressed.
                button->setEnabled(false);
                button->setVisible(false);
            }
            if (place) {
                place->setVisible(false);
            }
            continue;
        }
        const auto& row = *rows[i];
        const auto link = static_cast<long long>(row.numberOr("linkId", 0));
        if (button) {
            // The link is captured by value, as the button outlives this loop. The visit's layouts
            // are released before the jump, while the tower is still the current page.
            button->setCallback([a, link](host::MenuItem&) {
                ui::playInterfaceSound(*a, ui::kConfirmSound);
                releaseVisitLayouts(*a);
                ui::linkToPage(*a, link);
            });
        }
        if (auto pic = std::dynamic_pointer_cast<host::Sprite>(window->getMember("rowPicture" + n))) {
            // The frame is looked up first, so an unknown name leaves the picture that the layout
            // came with.
            if (frames.spriteFrameByName(row.textOr("picIcon", "") + ".png")) {
                pic->setSpriteFrame(frames, row.textOr("picIcon", "") + ".png");
            }
        }
        if (auto title = std::dynamic_pointer_cast<host::Sprite>(window->getMember("rowTitle" + n))) {
            if (frames.spriteFrameByName(row.textOr("fontIcon", "") + ".png")) {
                title->setSpriteFrame(frames, row.textOr("fontIcon", "") + ".png");
            }
        }
        if (auto mark = window->getMember("rowRecommend" + n)) {
            mark->setVisible(row.numberOr("ifRecommend", 0) == 1);
        }
    }
    app.audio().pauseBackgroundMusic();
    playSound(app, "pata_fail.mp3");
}

void closeFailedWindow(App& app)
{
    ui::playInterfaceSound(app, ui::kCancelSound);
    // Must come before challengeFailedPopEndBack, since a defeat has left the balls fallen and the
    // rows possibly hidden until now.
    resetBalls(app);
    app.audio().resumeBackgroundMusic();
    campaign::closePopup(app, kPopupTag);
    App* a = &app;
    afterSecondLayer(app, [a] { challengeFailedPopEndBack(*a); });
}

// Asks for the tower's module first, then creates the table that battle() returns.
void towerFightModule(App& app)
{
    app.modules().need({kTowerModule});
    app.makeState<TowerBattleTable>();
}

void towerSettlementModule(App& app)
{
    App* a = &app;
    ui::setHandler(app, "TTmenuhomepageSelector_tower_settlementClose", [a](host::Node& sender) {
        if (auto* button = dynamic_cast<host::MenuItem*>(&sender)) {
            // The button is blocked for 0.2 seconds so that a quick second tap does not run the
            // closing steps twice.
            ui::MenuItemDisableSec(button, 0.2);
            app::menuItemScale(button);
        }
        closeSettlementWindow(*a);
    });
}

// Wires the defeat window's close button; like the other one it is blocked briefly against a
// double tap, but is not scaled.
void towerFailedModule(App& app)
{
    App* a = &app;
    ui::setHandler(app, "TTmenuhomepageSelector_tower_failedClose", [a](host::Node& sender) {
        if (auto* button = dynamic_cast<host::MenuItem*>(&sender)) {
            ui::MenuItemDisableSec(button, 0.2);
        }
        closeFailedWindow(*a);
    });
}

} // namespace tower
