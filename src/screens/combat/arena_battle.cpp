/*
 * Carries an arena challenge from the chosen fighters through the battle to its result screen. The
 * fighters become two sides in `ArenaBattleState`, the battle scene starts from them with a
 * one-second countdown, and the finished procedure is reported to the server. The reply is stored
 * and opens the result screen, which also reads the finished battle for damage and line-ups. The
 * battle must therefore stay alive until the result screen is left; that step hands the outcome to
 * the arena, stops the countdown and releases the battle.
 */
#include "screens/combat/arena_battle.h"

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "app/data_modules.h"
#include "app/scene_table.h"
#include "app/entry_points.h"
#include "app/error_hook.h"
#include "app/layout_binding.h"
#include "app/open_screen.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "combat/node_helpers.h"
#include "data/card_images.h"
#include "data/repository.h"
#include "data/translate.h"
#include "data/unlock_gates.h"
#include "data/view_trace.h"
#include "host/engine/actions.h"
#include "host/engine/director.h"
#include "host/engine/engine_services.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/progress_timer.h"
#include "host/engine/sprite.h"
#include "host/native/native_services.h"
#include "screens/combat/combat_screen.h"
#include "ui/button_guards.h"
#include "ui/unlock_module.h"

namespace app {

namespace {

constexpr const char* kResultKey = "arenaComitScene";
constexpr const char* kBarPicture = "ccb/ccbResources/common_notplist/pnl_981.png";

// Null when there is no combat state, no battle, or a battle whose procedure is not an arena one.
// Callers look it up each time instead of keeping the pointer, since the battle can be released
// between calls.
combat::ArenaProcedure* runningArena(App& app)
{
    auto* state = app.findState<CombatAppState>();
    if (state == nullptr || !state->globals.gCombat) {
        return nullptr;
    }
    return dynamic_cast<combat::ArenaProcedure*>(state->globals.gCombat->Procedure.get());
}

// Uses the monotonic clock, so changing the device's time does not alter the time left in a
// battle.
double hostSeconds(App& app)
{
    return static_cast<double>(app.native().clock().monotonicMilliseconds()) / 1000;
}

// May be called at any time: without a running countdown it does nothing, and the cleared handle
// prevents a second unschedule.
void stopCountdown(App& app)
{
    auto& state = app.state<ArenaBattleState>();
    if (state.countdown) {
        app.director().scheduler().unschedule(*state.countdown);
        state.countdown.reset();
    }
}

// The 1 s countdown of the time limit on the screen's scheduler: it reads the host clock, shows
// what is left and, at 0, hands the battle the time-out as a command.
void startCountdown(App& app)
{
    // A countdown left from an earlier battle ends first, so there is one timer at most and its
    // handle is never overwritten while in use.
    stopCountdown(app);
    App* a = &app;
    app.state<ArenaBattleState>().countdown = app.director().scheduler().schedule(
        [a](double) {
            combat::ArenaProcedure* p = runningArena(*a);
            // The timer ends itself once the battle is gone or decided, so a time-out cannot reach
            // a finished fight.
            if (p == nullptr || p->endResult) {
                stopCountdown(*a);
                return;
            }
            // The procedure takes whole seconds, rounded down: 12.9 is passed as 12.
            p->timeTick(static_cast<long long>(std::floor(hostSeconds(*a))));
        },
        1.0);
}

// Sends the battle's cost time, target id and result flag. The result screen does not open here
// but in `onFinish`, when the reply arrives.
void report(App& app, combat::ArenaProcedure& p)
{
    auto& state = app.state<ArenaBattleState>();
    state.reports += 1;
    send(app, ArenaFinish{p.CostTime, p.targetId, p.fightParam});
}

void onFinish(App& app, const ArenaFinishReply& reply)
{
    updateDataCache(app, reply.update);
    // Stored before the screen opens, because `gui3701_Init` refuses to build without it. The
    // module runs before that as well, as it creates the table that the screen fills.
    app.state<ArenaBattleState>().reply = reply.fields;
    app.modules().exec("gui3701");
    // Sets the 320 by 480 portrait design size for the result screen; ExactFit stretches it to the
    // whole view without keeping proportions.
    app.director().setDesignResolutionSize({320, 480}, host::ResolutionPolicy::ExactFit);
    openScreen(app, kResultKey);
}

// Turns the chosen fighters into battle sides. Assigning an empty optional for a missing one also
// clears the previous challenge, and `arenaCombatScene_init` then declines to start.
void arenaBegin(App& app)
{
    std::optional<arena::ArenaFighter> mine;
    std::optional<arena::ArenaFighter> enemy;
    callEntry<arena::ChosenFighters>(app, mine, enemy);
    auto& state = app.state<ArenaBattleState>();
    state.mine = mine ? std::optional(sideOf(*mine)) : std::nullopt;
    state.enemy = enemy ? std::optional(sideOf(*enemy)) : std::nullopt;
}

void setRow(App& app, host::Node& row, const DamageRow& entry, double maxDamage, const combat::ArenaSide& side,
            bool fromLeft)
{
    // The damage entry knows only a seat index; the line-up's seat map leads from it to the card
    // and its table row. An empty seat or an unknown card hides the whole row.
    const auto seats = combat::seatsOf(side.cards);
    const auto card = seats.find(entry.index);
    const data::Record* cardRow =
        card != seats.end()
            ? app.state<RepositoryState>().repository.find("Card", static_cast<double>(card->second.cardCode))
            : nullptr;
    if (cardRow == nullptr) {
        row.setVisible(false);
        return;
    }
    row.setVisible(true);
    const data::ViewTrace trace{};
    if (auto* frame = dynamic_cast<host::Sprite*>(row.getChildByTag(kRowFrameTag).get())) {
        if (auto texture = data::getBarSpriteFrame(app.engine().textures, cardRow->numberOr("star", 1), trace)) {
            frame->setTexture(texture);
        }
        // The icon carries tag 1 inside the frame, so filling the row again replaces it. Its order
        // of -1 draws it behind the frame's own picture.
        frame->removeChildByTag(1);
        if (auto icon = data::getCardSpriteFrame(app.engine().textures, cardRow->textOr("icon", ""), "icon", trace)) {
            auto sprite = host::Sprite::createWithTexture(icon);
            const host::Size size = frame->getContentSize();
            sprite->setPosition(size.width / 2, size.height / 2);
            frame->addChild(sprite, -1, 1);
        }
    }
    if (host::Node* holder = row.getChildByTag(kRowBarTag).get()) {
        holder->removeAllChildren();
        auto bar = host::ProgressTimer::create(host::Sprite::create(app.engine().textures, kBarPicture));
        bar->setType(host::ProgressTimerType::Bar);
        // The midpoint is the edge from which the bar grows: the left for the player's rows, the
        // right for the enemy's, so the two sides mirror each other. The change rate lets only the
        // width vary.
        bar->setMidpoint({fromLeft ? 0.0 : 1.0, 0.5});
        bar->setBarChangeRate({1, 0});
        bar->setScale(0.5);
        bar->setPercentage(combat::damagePercent(entry.num, maxDamage));
        holder->addChild(bar);
    }
    combat::setLabelText(row.getChildByTag(kRowNumberTag).get(), std::to_string(static_cast<long long>(entry.num)));
}

std::string unranked(App& app)
{
    return app.state<data::TranslateTable>().textOrEmpty("gui37", 3);
}

// -1 is the value `ownRankOf` returns when the player is not in the list, and it prints as the
// unranked text.
std::string rankText(App& app, long long rank)
{
    return rank == -1 ? unranked(app) : std::to_string(rank);
}

} // namespace

// Copies a fighter into the form the battle uses. The seat is worked out with the fighter's NPC
// flag, so a card's own fields alone do not settle its position.
combat::ArenaSide sideOf(const arena::ArenaFighter& fighter)
{
    combat::ArenaSide side;
    for (const arena::ArenaCard& card : fighter.rank) {
        combat::LineupCard c;
        c.cardCode = card.cardCode;
        c.lvl = static_cast<int>(card.lvl);
        c.hp = card.hp;
        c.attack = card.attack;
        c.speed = card.speed;
        c.position = static_cast<int>(arena::seatOf(card, fighter.npcFlag));
        side.cards.push_back(c);
    }
    side.id = std::to_string(fighter.id);
    side.nickname = fighter.nickname;
    side.ballet = fighter.ballet;
    side.index = fighter.index;
    return side;
}

// Builds a row for each slot that took part, with 0 for one that dealt no damage. Slots 1 and 2
// with damage 50 and 80 give the player's rows 80 at seat 1, then 50 at seat 0.
DamageRows damageRows(const std::map<int, double>& damage, const std::set<int>& mySlots,
                      const std::set<int>& enemySlots)
{
    DamageRows rows;
    auto num = [&damage](int slot) {
        auto it = damage.find(slot);
        return it != damage.end() ? it->second : 0.0;
    };
    for (int slot : mySlots) {
        rows.mine.push_back({num(slot), slot - 1});
    }
    for (int slot : enemySlots) {
        // Enemy slots start at 10 and the player's at 1; the subtraction brings both to seats
        // counted from 0, so slot 12 is enemy seat 2.
        rows.enemy.push_back({num(slot), slot - 10});
    }
    for (auto* list : {&rows.mine, &rows.enemy}) {
        // The stable sort keeps equal damage in slot order, so ties always list the same way.
        std::stable_sort(list->begin(), list->end(),
                         [](const DamageRow& a, const DamageRow& b) { return a.num > b.num; });
        for (const DamageRow& row : *list) {
            // One maximum covers both sides, so a bar's length can be compared across the two
            // columns.
            rows.maxDamage = std::max(rows.maxDamage, row.num);
        }
    }
    return rows;
}

long long ownRankOf(const std::vector<arena::ArenaEntry>& arenaInfo)
{
    // Status 2 marks the player's own entry; its index is the rank.
    const auto own = std::find_if(arenaInfo.begin(), arenaInfo.end(),
                                  [](const arena::ArenaEntry& entry) { return entry.status == 2; });
    return own != arenaInfo.end() ? own->index : -1;
}

// Starts the battle from the two stored sides. Missing sides or a failed start only log a warning,
// and no countdown runs in either case.
void arenaCombatScene_init(App& app, host::Scene& scene)
{
    auto& state = app.state<ArenaBattleState>();
    if (!state.mine || !state.enemy) {
        warning(app, "arena battle: no challenge was handed over");
        return;
    }
    combat::CombatContext& ctx = makeBattleContext(app);
    const Win01bData& store = app.state<Win01bData>();
    if (store.playerInfo) {
        ctx.player.nickname = store.playerInfo->nickName;
        ctx.player.vipLevel = static_cast<int>(store.playerInfo->vipLevel);
    }
    App* a = &app;
    // The hooks capture the app pointer, not the context, because the battle calls them after this
    // function has returned.
    ctx.hooks.hostSeconds = [a] { return hostSeconds(*a); };
    ctx.hooks.keepSpeedUp = [a](int level) {
        // The state and its context are looked up at the time of the call, so a change of speed
        // after the context has gone is simply dropped.
        if (auto* s = a->findState<CombatAppState>(); s != nullptr && s->context) {
            s->context->player.speedUpNum = level;
        }
    };
    const host::Status started =
        combat::arenaBegin(ctx, scene, *state.mine, *state.enemy, [a](combat::ArenaProcedure& p) { report(*a, p); });
    if (!started.ok()) {
        warning(app, started.error());
        return;
    }
    startCountdown(app);
}

void TT_Test06(App& app, host::Node* sender)
{
    if (auto* item = dynamic_cast<host::MenuItem*>(sender)) {
        if (auto* menu = dynamic_cast<host::Menu*>(item->getParent())) {
            // The menu is disabled for 0.7 s before any check, so refused taps are slowed down
            // just like accepted ones.
            ui::MenuDisableSec(*menu, 0.7);
        }
    }
    combat::ArenaProcedure* p = runningArena(app);
    if (p == nullptr || p->endResult) {
        return;
    }
    // Players whose gate is closed get no message; the button just does nothing.
    if (!data::arenaSkipFightByVIP(ui::gates(app))) {
        return;
    }
    // The check stays as the client has always made it; the server is to check the outcome again.
    if (static_cast<double>(p->myCard.ballet) < 1.5 * static_cast<double>(p->enemyCard.ballet)) {
        showTips(app, nullptr, app.state<data::TranslateTable>().textOrEmpty("combat", 12));
        return;
    }
    p->skipToWin();
}

void gui3701_Init(App& app, host::Scene& scene)
{
    auto& t = app.state<Gui3701Table>();
    // The table survives from one battle to the next. Resetting it keeps an old rank or gold from
    // showing when the new reply leaves them out.
    t = Gui3701Table{};
    const auto& state = app.state<ArenaBattleState>();
    combat::ArenaProcedure* p = runningArena(app);
    auto root = rootLayerOf(scene);
    if (!root || p == nullptr || !state.reply) {
        warning(app, "arena result: no battle or no reply to show");
        return;
    }
    const ArenaFinishFields& reply = *state.reply;
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& entry : reply.arenaInfo) {
        entries.push_back(data::toJson(entry));
    }
    // The entries are wrapped again as JSON under `arenaInfo`, so that leaving this screen can
    // pass them on as the arena's reply.
    t.result = nlohmann::json{{"arenaInfo", std::move(entries)}};
    t.myIndex = ownRankOf(reply.arenaInfo);
    // Without finish info the ranks and gold keep the table's defaults.
    if (reply.arenaFinishInfo) {
        t.lastRank = reply.arenaFinishInfo->lastRank;
        t.newRank = reply.arenaFinishInfo->newRank;
        t.gold = reply.arenaFinishInfo->gold;
    }
    // A result flag of 0 is a loss and any other value a win; titles, blocks and the returned
    // outcome follow from it.
    t.lost = p->fightParam == 0;
    t.rows = damageRows(p->damage, p->existing(true), p->existing(false));
    // Parts are found by their layout names, and one that is absent is skipped, so the rest of the
    // screen still fills in.
    auto member = [&](std::string_view name) { return layoutMember<host::Node>(app, *root, name); };
    auto show = [&](std::string_view name, bool shown) {
        if (auto node = member(name)) {
            node->setVisible(shown);
        }
    };
    auto text = [&](std::string_view name, const std::string& value) {
        if (auto node = member(name)) {
            combat::setLabelText(node.get(), value);
        }
    };
    show(kResultWinTitle, !t.lost);
    show(kResultWinBlock, !t.lost);
    show(kResultLossTitle, t.lost);
    show(kResultLossBlock, t.lost);
    text(kResultRankKept, rankText(app, t.myIndex));
    // The rank before the fight comes from the side built at the challenge, the one after it from
    // the reply's list.
    text(kResultRankBefore, rankText(app, p->myCard.index));
    text(kResultRankAfter, rankText(app, t.myIndex));
    const auto& repo = app.state<RepositoryState>().repository;
    auto leader = [&](std::string_view name, const combat::ArenaSide& side) {
        const auto seats = combat::seatsOf(side.cards);
        auto* sprite = dynamic_cast<host::Sprite*>(member(name).get());
        // The leader is the card in the first seat of the seat map; an empty line-up leaves the
        // layout's picture alone.
        const data::Record* row =
            seats.empty() ? nullptr : repo.find("Card", static_cast<double>(seats.begin()->second.cardCode));
        if (sprite != nullptr && row != nullptr) {
            if (auto texture =
                    data::getCardSpriteFrame(app.engine().textures, row->textOr("pic", ""), "pic", data::ViewTrace{})) {
                // The full picture inside the leader's box of the layout.
                const host::Size box = sprite->getContentSize();
                // Measured before the new texture changes the content size. A 100 by 80 box at
                // scale 0.5 gives a side of 50; a 200 by 250 picture then gets min(0.25, 0.2) =
                // 0.2 and fits both ways.
                const double boxSide = std::max(box.width * sprite->getScaleX(), box.height * sprite->getScaleY());
                sprite->setTexture(texture);
                const host::Size size = sprite->getContentSize();
                if (size.width > 0 && size.height > 0) {
                    sprite->setScale(std::min(boxSide / size.width, boxSide / size.height));
                }
            }
        }
    };
    leader(kResultMyLeader, p->myCard);
    leader(kResultEnemyLeader, p->enemyCard);
    const Win01bData& store = app.state<Win01bData>();
    text(kResultMyName, store.playerInfo ? store.playerInfo->nickName : std::string());
    text(kResultEnemyName, p->enemyCard.nickname);
    // There are four rows per side. Shorter lists hide the remaining rows; in longer ones the
    // entries after the fourth, which dealt the least, are not shown.
    for (std::size_t i = 0; i < 4; ++i) {
        if (auto row = member(kResultMyRows[i])) {
            if (i < t.rows.mine.size()) {
                setRow(app, *row, t.rows.mine[i], t.rows.maxDamage, p->myCard, true);
            } else {
                row->setVisible(false);
            }
        }
        if (auto row = member(kResultEnemyRows[i])) {
            if (i < t.rows.enemy.size()) {
                setRow(app, *row, t.rows.enemy[i], t.rows.maxDamage, p->enemyCard, false);
            } else {
                row->setVisible(false);
            }
        }
    }
}

// Leaves the result screen with everything the arena needs copied into its arguments, so nothing
// there depends on the battle.
void TTmenuhomepageSelector372_01(App& app)
{
    const auto& t = app.state<Gui3701Table>();
    arena::ArenaReturn back;
    back.reply = t.result;
    back.lost = t.lost;
    back.lastRank = t.lastRank;
    back.newRank = t.newRank;
    back.gold = t.gold;
    openScreen(app, arena::kArenaReturn, std::move(back));
    // Nothing reads the battle after this: the arena screen opens from the reply.
    stopCountdown(app);
    app.state<CombatAppState>().globals.releaseGcombat();
}

void arenaProcedureModule(App& app)
{
    // The combat module has to run first, because the button registration below reads its
    // `CombatAppState`.
    app.modules().need({"combatProcedure"});
    app.makeState<ArenaBattleState>();
    App* a = &app;
    auto& fuc = app.state<SceneFuc>();
    fuc.ensureSlot(kArenaBattleSlot);
    fuc.on<ArenaFinish>([a](const ArenaFinishReply& reply) { onFinish(*a, reply); });
    app.entries().define<ArenaBegin>([a] { arenaBegin(*a); });
    auto& handlers = app.handlers();
    // The arena's card buttons replace the battle module's for every battle screen.
    combat::registerUltimateButtons(handlers, app.state<CombatAppState>().globals, true);
    handlers.set("TT_Test06", [a](host::Node& sender) { TT_Test06(*a, &sender); });
    handlers.set("TT_Test5", [a](host::Node&) {
        showTips(*a, nullptr, a->state<data::TranslateTable>().textOrEmpty("combat", 1));
    });
}

// Run from `onFinish` on each reply, before the result screen opens, so the table and the leave
// button's handler exist by the time it is shown.
void gui3701Module(App& app)
{
    app.makeState<Gui3701Table>();
    App* a = &app;
    app.handlers().set("TTmenuhomepageSelector372_01", [a](host::Node&) { TTmenuhomepageSelector372_01(*a); });
}

} // namespace app
