// A screenshot of every screen built so far, drawn by the SDL software renderer offscreen with the
// generated pictures and checked as screenshot_test_support.h says.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "app/data_modules.h"
#include "app/define.h"
#include "host/net/byte_stream.h"
#include "app/http_request.h"
#include "app/player_store_app.h"
#include "app/session.h"
#include "app/startup_entries.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/layout_binding.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "screens/account/first_card.h"
#include "screens/arena/arena_panels.h"
#include "screens/arena/arena_screen.h"
#include "app/entry_points.h"
#include "screens/campaign/campaign_entries.h"
#include "screens/combat/arena_battle.h"
#include "screens/combat/combat_screen.h"
#include "screens/campaign/activity_board.h"
#include "screens/campaign/card_capacity_popup.h"
#include "screens/campaign/fight_handover.h"
#include "screens/campaign/lineup_launch.h"
#include "screens/campaign/mission_results.h"
#include "screens/campaign/stage_map_tables.h"
#include "screens/campaign/stamina_purchase_popup.h"
#include "screens/campaign/support_pick.h"
#include "legacy/screens/old_card.h"
#include "legacy/screens/old_item_bag.h"
#include "legacy/screens/old_level_up.h"
#include "legacy/screens/old_lineup.h"
#include "legacy/screens/old_replace_card.h"
#include "legacy/screens/old_fate.h"
#include "legacy/screens/old_soul.h"
#include "legacy/screens/old_strengthen.h"
#include "legacy/screens/older_card_list.h"
#include "legacy/screens/old_swallow.h"
#include "legacy/screens/old_batch_swallow.h"
#include "legacy/screens/old_skill_item.h"
#include "legacy/screens/old_treasure.h"
#include "legacy/screens/old_treasure_batch.h"
#include "legacy/net/item_records.h"
#include "legacy/net/packet_names.h"
#include "legacy/net/packets.h"
#include "host/net/byte_stream.h"
#include "screens/cards/evolve_legacy.h"
#include "legacy/keyless_screen.h"
#include "legacy/legacy_test_support.h"
#include "legacy/net/card_callbacks.h"
#include "legacy/screens/old_aptitude.h"
#include "legacy/screens/old_batch_aptitude.h"
#include "legacy/screens/old_skill_reroll.h"
#include "legacy/screens/formation_array.h"
#include "legacy/screens/formation_screen.h"
#include "legacy/screens/stage_map.h"
#include "legacy/screens/add_friend.h"
#include "legacy/screens/card_picker.h"
#include "legacy/screens/card_piece_popup.h"
#include "legacy/screens/defeat.h"
#include "legacy/screens/earlier_friends.h"
#include "legacy/screens/friend_info.h"
#include "legacy/screens/new_card.h"
#include "legacy/screens/support_list.h"
#include "legacy/screens/victory.h"
#include "screens/campaign/world_map.h"
#include "host/engine/menu.h"
#include "host/engine/table_view.h"
#include "screens/home/home_screen.h"
#include "screens/login/intro.h"
#include "screens/home/home_state.h"
#include "screens/login/area_list.h"
#include "screens/login/game_start.h"
#include "screens/login/login_screen.h"
#include "screens/gear/bag_screen.h"
#include "screens/gear/stone_screens.h"
#include "screens/social/friends_data.h"
#include "screens/social/info_tables.h"
#include "screens/social/invitation_page.h"
#include "screens/social/mail_screen.h"
#include "screens/social/rank_screen.h"
#include "screens/boss/boss_screen.h"
#include "screens/boss/boss_windows.h"
#include "app/team_mode_state.h"
#include "screens/team/mission_list.h"
#include "screens/team/team_reward.h"
#include "screens/team/team_room.h"
#include "screens/team/team_entries.h"
#include "app/long_connection.h"
#include "screens/tower/tower_fight.h"
#include "screens/tower/tower_main.h"
#include "screens/tower/tower_sweep.h"
#include "screens/tower/tower_views.h"
#include "screens/tutorial/fresh_guider.h"
#include "app_fixture.h"
#include "host/backend/sdl/placeholder_style.h"
#include "host/engine/label.h"
#include "host/backend/sdl/sdl_backend.h"
#include "host/backend/sdl/sdl_test_support.h"
#include "screenshot_test_support.h"
#include "ui/links.h"
#include "ui/notice_popup.h"
#include "ui/scroll_view_ex.h"
#include "ui/strengthen_window.h"
#include "ui/shared_bars_app.h"
#include "ui/pop_award.h"
#include "screens/campaign/campaign_state.h"
#include "screens/cards/lineup_picker.h"
#include "screens/home/general_menu.h"
#include "app/open_screen.h"
#include "app/screen_registry.h"
#include "ui/link_screens.h"
#include "screens/cards/card_detail.h"
#include "screens/shop/activity_hub.h"
#include "screens/shop/honour_shop.h"
#include "screens/shop/quick_charge.h"
#include "screens/shop/seven_day_popup.h"
#include "screens/shop/secret_shop.h"
#include "screens/shop/shop_screen.h"
#include "screens/shop/vip_screen.h"
#include "ui/shared_bars.h"
#include "screens/cards/cards_entries.h"
#include "screens/cards/evolve_screen.h"
#include "screens/cards/fate_screen.h"
#include "screens/cards/soul_screen.h"
#include "screens/cards/item_sources.h"
#include "ui/ui_services.h"
#include "screens/cards/card_level_up.h"
#include "screens/cards/card_list.h"
#include "app/team_mode_state.h"
#include "legacy/room/room_flow.h"
#include "legacy/room/room_hub.h"
#include "source_dir.h"

namespace {

namespace fs = std::filesystem;

struct Screen {
    const char* name;
    host::Size frame;
    // Puts what the screenshot shows on top of the login screen (nothing for the screen itself).
    std::function<void(apptest::AppHarness&)> show;
    // The phone's clock at UTC+8 rather than the machine's (the world boss's windows and the free
    // gold hours are local times).
    bool phoneAtUtc8 = false;
};

void PrintTo(const Screen& s, std::ostream* os)
{
    *os << s.name;
}

void popup(apptest::AppHarness& h)
{
    app::PopupTips(h.app(), *h.director().runningScene(), "确定要放弃本次修改吗？");
}

void reconnect(apptest::AppHarness& h)
{
    app::showReconnectPanel(h.app());
}

// The intro before the first battle over the login screen, one picture per layer as each stands.
void intro(apptest::AppHarness& h, double seconds)
{
    app::PlaycombatEffect(h.app());
    h.advance(seconds);
}
void introLand(apptest::AppHarness& h)
{
    intro(h, 1.8);
}
void introFire(apptest::AppHarness& h)
{
    intro(h, 3.8);
}
void introPartners(apptest::AppHarness& h)
{
    intro(h, 5.5);
}

void tip(apptest::AppHarness& h)
{
    app::showTips(h.app(), nullptr, std::string("体力不足，请稍后再来"));
}

// The area list over the login screen: one area of each state, area 2 the most recent.
void areaList(apptest::AppHarness& h)
{
    auto& areas = h.app().state<app::Win01bData>().serverInfo;
    const char* names[] = {"一区 晨曦", "二区 星辰", "三区 火山", "四区 维护中", "五区 新服"};
    const long long states[] = {1, 1, 2, 3, 0};
    for (long long id = 1; id <= 5; ++id) {
        data::AreaRecord a;
        a.areaId = id;
        a.areaName = names[id - 1];
        a.areaHost = "127.0.0.1";
        a.areaPort = 8000;
        a.areaState = states[id - 1];
        areas.push_back(a);
    }
    app::writeRecentAreas(h.app().settings(), {{"二区 星辰", "127.0.0.1", "8000", "2", "1"}});
    app::openAreaList(h.app());
}

void loadingBar(apptest::AppHarness& h)
{
    app::showLoadingLayer(h.app(), true);
    app::updateLoadingProgress(h.app(), app::LoadingProgress::First);
    for (int i = 0; i < 40; ++i) {
        app::updateLoadingProgress(h.app(), app::LoadingProgress::Step);
    }
    // The tip is drawn at random; the reference shows a fixed one.
    auto layer = app::loginVisit(h.app())->loading.lock();
    app::layoutMember<host::LabelTTF>(h.app(), *layer, app::kTipLabel)
        ->setString("集齐命运伙伴一起上阵，可以激活额外的属性加成。");
}

void connecting(apptest::AppHarness& h)
{
    app::connectionMask(h.app(), true);
}

// The shared bars on a screen layer with their two areas, and the notice pop-up over them.
void bars(apptest::AppHarness& h)
{
    auto layer = host::Node::create();
    layer->addChild(host::Node::create(), 0, ui::kTopAreaTag);
    layer->addChild(host::Node::create(), 0, ui::kBottomAreaTag);
    h.director().runningScene()->addChild(layer, 5);
    h.app().modules().exec("win02a"); // the player panel of the top bar
    ui::addTopAndDownCCB(h.app(), *layer);
    ui::RunButtonActCallBack(*layer, 1);
}

// The tutorial's bubble, and its hole with the hand over the bottom bar's recruit button.
void guideOn(apptest::AppHarness& h, const char* step)
{
    h.app().modules().exec("freshGuider");
    data::PlayerInfo player;
    player.userId = 10086;
    h.app().state<app::Win01bData>().playerInfo = player;
    tutorial::freshGuider(h.app(), std::string(step), nullptr, std::string("gongneng_yindao"));
    h.advance(1.0);
}
void guideBubble(apptest::AppHarness& h)
{
    guideOn(h, "1");
}
void guideHole(apptest::AppHarness& h)
{
    bars(h);
    guideOn(h, "1.5");
}

void notice(apptest::AppHarness& h)
{
    bars(h);
    h.app().modules().exec("gui_notice");
    h.app().state<ui::SharedBarsState>().msgNoticeInfo =
        std::vector<ui::Notice>{{1, "维护", "服务器每周二早上六点例行维护，维护期间无法登录。"},
                                {2, "活动", "新手七日活动已开启，每天登录即可领取奖励。"}};
    ui::noticeInit(h.app());
}

void rewards(apptest::AppHarness& h)
{
    auto& repo = h.app().state<app::RepositoryState>().repository;
    ASSERT_FALSE(repo.load());
    h.runUntil([&repo] { return repo.loadFinished(); }, 500);
    h.app().modules().exec("popAward");
    ui::showPopAward(h.app(), std::optional(std::vector<ui::RewardEntry>{{ui::kRewardMoney, 200001, 5000},
                                                                         {ui::kRewardGold, 0, 120000},
                                                                         {ui::kRewardEquipment, 8101, 1},
                                                                         {ui::kRewardGem, 7001, 2}}));
}

void settings(apptest::AppHarness& h)
{
    h.app().modules().exec("win02a");
    h.app().modules().exec("gui35");
    app::switchScene(h.app(), "settingScene");
    h.advance(1.0);
}

// The general menu: nothing opens it and the partner hub owns its scene, so the menu's init
// stands in for the scene's.
void generalMenu(apptest::AppHarness& h)
{
    h.app().state<app::ScreenRegistry>().setInit("wujianScene", [](app::App& a, host::Scene& scene) {
        a.modules().exec("win02c");
        home::win02cInit(a, scene);
    });
    app::switchScene(h.app(), "wujianScene");
    h.advance(1.0);
}

// Home with the dev server's player: its line-up, panel, ticker, activity icons and badges.
void home(apptest::AppHarness& h)
{
    // Loaded tables start the game, which opens the account screen without a saved account.
    h.app().entries().define<app::EnterGameScene>([] {});
    auto& repo = h.app().state<app::RepositoryState>().repository;
    ASSERT_FALSE(repo.load());
    h.runUntil([&repo] { return repo.loadFinished(); }, 500);
    auto read = [](const std::string& name) {
        std::ifstream in(std::string(BALL_SOURCE_DIR) + "/res/devserver/game/" + name + ".json");
        return nlohmann::json::parse(in);
    };
    for (const char* module : {"httpPost", "connection", "Error", "win02a"}) {
        h.app().modules().exec(module);
    }
    auto& session = h.app().state<app::Session>();
    session.otherSeverIp = "game.test:1";
    session.playerKey = "KEY";
    ASSERT_FALSE(app::updateDataCache(h.app(), read("Player.getInfo")["result"]));
    h.app().state<app::Win01bData>().playerInfo->power = 60; // full: no stamina request
    app::switchScene(h.app(), "homeScene");
    h.frames(3);
    for (const auto& [code, name] :
         {std::pair{4099, "Canal.getActivityList"}, {4100, "Player.getPrompt"}, {4005, "Message.getScreenInfo"}}) {
        auto envelope = read(name);
        envelope["serverTime"] = 1'800'000'000'000LL; // the world boss is far off
        ASSERT_TRUE(h.http().answer(code, envelope.dump())) << code;
    }
    h.advance(1.2); // the switch's lock, the replies and the marks' first frames
}

// The partner hub over home's player, its prompts answered: the fate and soul rows locked at level
// 12, the level-up row's badge and the evolve row's (a prompt of 0 counts).
void partnerHub(apptest::AppHarness& h)
{
    home(h);
    app::switchScene(h.app(), "wujianScene");
    h.frames(3);
    std::ifstream in(std::string(BALL_SOURCE_DIR) + "/res/devserver/game/Player.getPrompt.json");
    ASSERT_TRUE(h.http().answer(43001, nlohmann::json::parse(in).dump()));
    h.advance(1.2);
}

// The formation on line-up b of home's player: two cards and two empty positions.
void formation(apptest::AppHarness& h)
{
    home(h);
    app::openScreen(h.app(), ui::kBuzhenScene, {.lineup = 2});
    h.advance(1.2);
}

// The slot picker for position 2 of line-up a with the compare panel of a stronger card.
void slotPicker(apptest::AppHarness& h)
{
    formation(h);
    app::openScreen(h.app(), cards::kSureScene, {.occupied = true, .position = 2, .rank = "a"});
    h.advance(1.2);
    const auto& candidates = h.app().state<cards::Gui1201Data>().allCards;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (candidates[i].UID == 9) {
            cards::showgui1203(h.app(), i + 1);
        }
    }
    h.advance(0.5);
}

// The first-recharge pop-up over home, the pack claimable.
void firstRecharge(apptest::AppHarness& h)
{
    home(h);
    h.app().state<home::HomeData>().canalFirstChargeInfo = true;
    home::popActivityFirstRechargeWindow(h.app());
    h.advance(0.5);
}

// The account screens, each opened as the game opens it.
void accountScreen(apptest::AppHarness& h, const char* module, const char* key)
{
    h.app().modules().exec(module);
    app::switchScene(h.app(), key);
    h.advance(1.0);
}

void accountLogin(apptest::AppHarness& h)
{
    accountScreen(h, "win01c", "loginScene");
}

void quickRegistration(apptest::AppHarness& h)
{
    accountScreen(h, "win01d", "signScene");
}

void nickname(apptest::AppHarness& h)
{
    accountScreen(h, "login07", "nicknameScene");
}

void firstCard(apptest::AppHarness& h)
{
    accountScreen(h, "login08", "selectedScene");
    app::showCandidate(h.app(), 2);
    h.advance(0.5);
}

// The campaign's player over the sample tables: level 12 with stamina to spend, one line-up of four.
void campaignPlayer(apptest::AppHarness& h)
{
    h.app().entries().define<app::EnterGameScene>([] {});
    auto& repo = h.app().state<app::RepositoryState>().repository;
    ASSERT_FALSE(repo.load());
    h.runUntil([&repo] { return repo.loadFinished(); }, 500);
    // Loaded tables start the modules the loading screen runs, which would reset a screen's tables.
    ASSERT_TRUE(h.runUntil([&h] { return h.app().state<app::ModuleLoader>().ended; }, 600));
    for (const char* module : {"httpPost", "connection", "Error", "win02a"}) {
        h.app().modules().exec(module);
    }
    auto& session = h.app().state<app::Session>();
    session.otherSeverIp = "game.test:1";
    session.playerKey = "KEY";
    data::PlayerInfo p;
    p.userId = 10001;
    p.userId_Str = "10001";
    p.nickName = "星野";
    p.level = 12;
    p.exp = 300;
    p.power = 48;
    p.powerMax = 60;
    p.gold = 380;
    p.money = 25600;
    p.vipLevel = 5;
    p.friendPoint = 130;
    p.friendMax = 5;
    p.cardsLimit = 50;
    p.bagsLimit = 50;
    auto& store = h.app().state<app::Win01bData>();
    auto& progress = campaign::campaignProgress(h.app());
    store.playerInfo = p;
    progress.NowLevel = p.level;
    progress.NowExp = p.exp;
    const long long cards[] = {4004001, 4004101, 4004701, 4004002};
    for (long long slot = 1; slot <= 4; ++slot) {
        data::LineupCard c;
        c.id = slot;
        c.cardCode = cards[slot - 1];
        c.lvl = 8 + slot;
        c.hp = 800 + 40.0 * slot;
        c.attack = 260 + 30.0 * slot;
        c.speed = 30;
        c.rankMap["a"] = slot;
        store.playerHoldFateCardInfo["a"][slot] = c;
    }
    store.missionInfo = 200202;
    progress.missionSweepNum = 5;
}

// Answers the waiting request of that code with `result` in the server's envelope.
bool answer(apptest::AppHarness& h, int code, nlohmann::json result)
{
    h.frames(2); // the request goes out
    return h.http().answer(code, nlohmann::json{{"errorCode", 0}, {"result", std::move(result)}}.dump());
}

// The card screens' player: the campaign player with a bag of cards, exp cards among them.
void cardsPlayer(apptest::AppHarness& h)
{
    campaignPlayer(h);
    auto& store = h.app().state<app::Win01bData>();
    const std::tuple<long long, long long, long long, bool> held[] = {
        {1, 4004001, 12, true}, {2, 4004101, 9, true},   {3, 4004701, 30, false}, {4, 4015801, 7, false},
        {5, 4004301, 5, false}, {11, 4022301, 1, false}, {12, 4022302, 1, false}, {13, 4024301, 1, false},
    };
    for (const auto& [id, code, lvl, inLineup] : held) {
        data::HeldCard c;
        c.id = id;
        c.cardCode = code;
        c.lvl = lvl;
        c.hp = 500 + 20.0 * static_cast<double>(lvl);
        c.attack = 120 + 6.0 * static_cast<double>(lvl);
        c.speed = 100;
        c.hsingFlag = inLineup;
        store.playerHoldCardInfo[id] = c;
    }
    store.cardsize = 8;
    h.app().modules().exec("gui13");
}

void cardList(apptest::AppHarness& h)
{
    cardsPlayer(h);
    app::openScreen(h.app(), ui::kBagScene, {.cardListMode = "kCardlevelup"});
    h.advance(1.0);
}

// The earlier card picker in its selling mode on the card list's scene, two cards chosen.
void earlierCardPicker(apptest::AppHarness& h)
{
    cardsPlayer(h);
    app::openScreen(h.app(), ui::kBagScene, {.cardListMode = "kCardlevelup"});
    h.advance(1.0);
    h.app().modules().exec("win07a");
    legacy::win07a_init(h.app());
    h.advance(1.0);
    for (std::size_t place : {1, 3}) {
        legacy::tapPickerCard(h.app(), place);
    }
    h.advance(0.5);
}

// The older fate and soul screens on card 1 with test bond and stats rows (the game has neither
// table): the fate candidates listed, the fate after a reply, and the soul list with two marks.
void olderCardTables(apptest::AppHarness& h)
{
    cardsPlayer(h);
    auto& store = h.app().state<app::Win01bData>();
    for (long long id : {6, 7, 8}) {
        data::HeldCard c;
        c.id = id;
        c.cardCode = 4015801;
        c.lvl = 10 + id;
        store.playerHoldCardInfo[id] = c;
    }
    auto& repo = h.app().state<app::RepositoryState>().repository;
    repo.RepositoryInsertData("Union", {{"ID", 1.0},
                                        {"needCardAcode", std::string("40158")},
                                        {"baseHp", 120.0},
                                        {"baseAttack", 0.0},
                                        {"baseSpeed", 0.5}});
    repo.RepositoryInsertData("Stats", {{"ID", 4001.0}, {"MaxHP", 640.0}, {"LightDamage", 88.0}, {"Lmpulse", 1.25}});
}

void olderFate(apptest::AppHarness& h)
{
    olderCardTables(h);
    h.app().modules().exec("gui19");
    app::openScreen(h.app(), legacy::kOldFateKey, {1});
    h.advance(1.0);
    legacy::openFateCandidates(h.app());
    h.advance(1.0);
}

void olderFateBond(apptest::AppHarness& h)
{
    olderCardTables(h);
    h.app().modules().exec("gui19");
    h.app().state<legacy::HeldFatePairs>().playerHoldCardFateInfo = {{1, 6}};
    app::openScreen(h.app(), legacy::kOldFateKey, {1});
    h.advance(1.0);
    legacy::openFateCandidates(h.app());
    auto& d = legacy::gui19Data(h.app());
    if (!d.currAllCards.empty()) {
        d.selectedTargetCard = d.currAllCards.front();
    }
    auto reply = legacy::OldFateRequest::Reply::fromJsonValue(nlohmann::json::object(), "result");
    legacy::onOldFateReply(h.app(), *reply);
    h.advance(0.5);
}

void olderSoul(apptest::AppHarness& h)
{
    olderCardTables(h);
    h.app().modules().exec("gui24");
    app::openScreen(h.app(), legacy::kOldSoulKey, {1});
    h.advance(1.0);
    legacy::openSoulCandidates(h.app());
    h.advance(1.0);
    legacy::markSoulCard(h.app(), 1);
    legacy::markSoulCard(h.app(), 2);
    h.advance(0.5);
}

// The confirm stub laid into the line-up picker's layout on `sureScene`.
void confirmStub(apptest::AppHarness& h)
{
    cardsPlayer(h);
    h.app().modules().exec("gui1202");
    ui::pushLayoutScene(h.app(), "Gui12.2", "sureScene");
    h.advance(1.0);
    legacy::gui1202_init(h.app());
    h.advance(1.0);
}

// The material pick for the level-up target 5 with two exp cards chosen.
void materialPick(apptest::AppHarness& h)
{
    cardsPlayer(h);
    app::openScreen(h.app(), cards::kLevelUpScene, {.uid = 5});
    h.advance(1.0);
    app::openScreen(h.app(), ui::kBagScene, {.cardListMode = "kCardwujiangxuanze"});
    h.advance(1.0);
    auto& list = h.app().state<cards::Gui13Data>().currAllCards;
    for (long long uid : {11, 12}) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (const auto* c = cards::cardOf(list[i]); c != nullptr && c->UID == uid) {
                cards::toggleMaterial(h.app(), i + 1);
            }
        }
    }
    h.advance(0.5);
}

// The level-up screen after a feed that gained two levels, its result panel up.
void levelUpResult(apptest::AppHarness& h)
{
    materialPick(h);
    app::openScreen(h.app(), cards::kLevelUpScene, {.uid = 0});
    h.advance(1.0);
    cards::feed(h.app(), nullptr);
    nlohmann::json target = {{"id", 5},   {"cardCode", 4004301}, {"lvl", 7},       {"exp", 120},
                             {"hp", 640}, {"attack", 186},       {"speed", 100.5}, {"hsingFlag", false}};
    ASSERT_TRUE(answer(h, 10001, {{"playerCardAddInfo", {target}}, {"playerCardDelInfo", {11, 12}}}));
    h.advance(4.0);
}

// The evolution screen from home's player on card 2, whose next form is its last.
void evolution(apptest::AppHarness& h)
{
    home(h);
    app::openScreen(h.app(), cards::kEvolveScene, {.uid = 2});
    h.advance(1.2);
}

// Its evolution answered: after the "promotion" timeline the final-form pop-up stands.
void evolutionFinalForm(apptest::AppHarness& h)
{
    evolution(h);
    cards::evolveAction(h.app(), 1, nullptr);
    nlohmann::json card = {{"id", 2}, {"cardCode", 4004102}, {"lvl", 9}, {"hp", 820}, {"attack", 160}, {"speed", 105}};
    ASSERT_TRUE(answer(h, 11001, {{"cardEvolveInfo", 2}, {"playerCardAddInfo", {card}}}));
    h.advance(3.0);
}

// A breakthrough of card 1 at its last frame.
void breakthrough(apptest::AppHarness& h)
{
    home(h);
    app::openScreen(h.app(), cards::kEvolveScene, {.uid = 1});
    h.advance(1.2);
    h.app().state<app::Win01bData>().playerInfo->level = 20; // the breakthrough's gate
    cards::evolveAction(h.app(), 2, nullptr);
    nlohmann::json card = {{"id", 1}, {"cardCode", 4004002}, {"lvl", 10}, {"hp", 900}, {"attack", 180}, {"speed", 105}};
    ASSERT_TRUE(answer(h, 11001, {{"cardEvolveInfo", 1}, {"playerCardAddInfo", {card}}}));
    h.advance(3.0);
}

// The sources of item 2 over the evolution screen of card 1: the campaign's reached chapters.
void itemSources(apptest::AppHarness& h)
{
    home(h);
    app::openScreen(h.app(), cards::kEvolveScene, {.uid = 1});
    h.advance(1.2);
    h.app().modules().exec(cards::kItemSourceModule); // as the slot button does
    cards::gui1501_msg_send(h.app(), 2);
    ASSERT_TRUE(answer(h, 11002, {{"missionInfo", 200205}, {"missionSweepNum", 0}}));
    h.advance(0.5);
}

// The fate screen on line-up a of home's player, the ice queen in its first slot (as the fate
// reply places her), the second grid row shown when `saleRow` is set.
void fateScreen(apptest::AppHarness& h)
{
    home(h);
    auto& store = h.app().state<app::Win01bData>();
    store.playerInfo->level = 14;
    store.playerHoldCardHsingInfo.push_back({.hid = 9, .rank = "a", .position = 5});
    app::openScreen(h.app(), "FateScene");
    h.advance(1.2);
    cards::selectFatePosition(h.app(), 2);
    h.advance(0.3);
}

// Its partners view of card 2.
void fatePartners(apptest::AppHarness& h)
{
    fateScreen(h);
    cards::openFatePartners(h.app());
    h.advance(0.5);
}

// A slot for sale tapped: the server names step 1 and the confirm panel asks.
void fatePurchase(apptest::AppHarness& h)
{
    fateScreen(h);
    cards::scrollFateGrid(h.app(), 1);
    h.advance(0.3);
    cards::tapFateSlot(h.app(), 1);
    ASSERT_TRUE(answer(h, 25002, {{"playerBuyFateInfo", 1}}));
    h.advance(0.5);
}

// The soul screen on card 12 of home's player with card 1 of its family as the deputy, at that
// soul level (and level, when given).
void soulScreenWith(apptest::AppHarness& h, long long deputySoul, std::optional<long long> deputyLevel)
{
    home(h);
    auto& store = h.app().state<app::Win01bData>();
    auto deputy = store.playerHoldCardInfo.at(1);
    deputy.soulLvl = deputySoul;
    if (deputyLevel) {
        deputy.lvl = *deputyLevel;
    }
    store.playerHoldCardInfo[1] = deputy;
    app::openScreen(h.app(), cards::kSoulScene, {.uid = 12});
    h.advance(1.2);
    data::CardView view;
    view.UID = 1;
    view.Id = deputy.cardCode;
    cards::gui34_initP(h.app(), view);
    h.advance(0.3);
}
void soulScreen(apptest::AppHarness& h)
{
    soulScreenWith(h, 1, std::nullopt);
}

// Its over-cap confirmation: a deputy whose soul levels would pass the main card's cap (and whose
// level is not above the main card's).
void soulOverCap(apptest::AppHarness& h)
{
    soulScreenWith(h, 30, 1);
    cards::soulUpgrade(h.app());
    h.advance(0.3);
    ASSERT_NE(cards::soulRoot(h.app())->getChildByTag(cards::kSoulConfirmTag), nullptr);
}

// The handler's menu item under the running scene (of that tag when given).
host::MenuItem* itemOf(apptest::AppHarness& h, const std::string& handler, int tag = -1)
{
    auto found = apptest::findNodes(*h.director().runningScene(), [&](host::Node& n) {
        const auto* item = dynamic_cast<const host::MenuItem*>(&n);
        return item != nullptr && item->handlerName() == handler && (tag < 0 || n.getTag() == tag);
    });
    return found.empty() ? nullptr : dynamic_cast<host::MenuItem*>(found.front());
}

// The world map from home, area 1 with chapters 1 and 2 and the chests of the silent overview.
void worldMap(apptest::AppHarness& h)
{
    campaignPlayer(h);
    h.app().modules().exec("gui03");
    app::switchScene(h.app(), "mapScene");
    h.frames(3);
    ASSERT_TRUE(answer(h, 31010, {{"missionStarBonusInfo", {{"2001", {{{"bonusCode", 1}}}}}}}));
    h.advance(1.5); // the switch's lock and the scroll to the newest chapter
}

// Chapter 1's stage list from the map, its four stages cleared with their stars and the newest
// stage's card open.
void stageList(apptest::AppHarness& h)
{
    worldMap(h);
    auto* chapter = itemOf(h, "TTmenuhomepageSelector03_001", 1);
    ASSERT_NE(chapter, nullptr);
    chapter->activate();
    h.frames(3);
    nlohmann::json stages = nlohmann::json::array();
    for (const auto& [code, stars] : {std::pair{200101, 3}, {200102, 3}, {200103, 2}, {200104, 1}}) {
        stages.push_back({{"missionCode", code}, {"state", stars}});
    }
    ASSERT_TRUE(answer(h, 22010, {{"missionSpInfo", stages}}));
    h.advance(1.5); // the switch and the card's opening
}

// A chapter's star chests over the map: 9 of 12 stars, the first reward claimed.
void starChests(apptest::AppHarness& h)
{
    worldMap(h);
    auto* chest = itemOf(h, "TTmenuSelector03_StarReward", 101);
    ASSERT_NE(chest, nullptr);
    chest->activate();
    nlohmann::json stages = nlohmann::json::array();
    for (const auto& [code, stars] : {std::pair{200101, 3}, {200102, 3}, {200103, 2}, {200104, 1}}) {
        stages.push_back({{"missionCode", code}, {"state", stars}});
    }
    ASSERT_TRUE(answer(h, 31004, {{"missionSpInfo", stages}}));
    ASSERT_TRUE(answer(h, 31005, {{"missionStarBonusInfo", {{"2001", {{{"bonusCode", 1}}}}}}}));
    h.advance(1.0);
}

// The elite page of area 1 with the first mission's card open.
void eliteMap(apptest::AppHarness& h)
{
    worldMap(h);
    auto* toggle = itemOf(h, "TTmenuSelectorSwitchMissionType");
    ASSERT_NE(toggle, nullptr);
    toggle->activate();
    nlohmann::json essence = nlohmann::json::array();
    essence.push_back(
        {{"code", 300101}, {"star", 3}, {"challengeNum", 1}, {"challengeLimit", 3}, {"firstFlag", false}});
    essence.push_back({{"code", 300102}, {"star", 0}, {"challengeNum", 0}, {"challengeLimit", 3}, {"firstFlag", true}});
    ASSERT_TRUE(answer(h, 31007,
                       {{"missionSweepNum", 5},
                        {"missionChapNum", {{"2", {{"sysNum", 3}, {"buyedAllNum", 0}, {"buyedTodayNum", 0}}}}},
                        {"missionEssenceInfo", essence}}));
    h.advance(0.5);
    host::MenuItem* icon = nullptr;
    auto elite = h.app().state<app::Gui03Table>().eliteLayer.lock();
    ASSERT_TRUE(elite);
    for (const auto& child : elite->getChildren()) {
        if (auto button = std::dynamic_pointer_cast<host::MenuItem>(child->getMember("iconButton")); button && !icon) {
            icon = button.get();
        }
    }
    ASSERT_NE(icon, nullptr);
    icon->activate();
    h.advance(1.0);
}

// The support candidates of a stage's entry: friends, passers-by and a helper of the game.
void offerSupport(apptest::AppHarness& h)
{
    auto& progress = campaign::campaignProgress(h.app());
    const char* names[] = {"好友甲", "路人乙", "助战丙", "好友丁", "路人戊"};
    const long long cards[] = {4004001, 4004101, 4004701, 4004002, 4004102};
    for (int i = 0; i < 5; ++i) {
        data::SupportCandidate c;
        c.friendId = std::to_string(11 + i);
        c.friendName = names[i];
        c.friendLvl = 10 + i;
        c.cardCode = cards[i];
        c.lvl = 7 + i;
        c.attack = 300 - 40.0 * i;
        c.npcFlag = i == 2;
        c.friendFlag = i == 0 || i == 3;
        progress.missionFriendCardInfo.push_back(c);
    }
    progress.friendCardSize = 5;
}

void supportPick(apptest::AppHarness& h)
{
    campaignPlayer(h);
    offerSupport(h);
    h.app().modules().exec("gui05");
    app::switchScene(h.app(), "zhuzhanScene");
    h.advance(1.0);
}

// The earlier support list on the support pick's scene, with the test's legacy client and a
// support list answer of three players.
void earlierSupportList(apptest::AppHarness& h)
{
    supportPick(h);
    legacytest::runLegacyModules(h.app());
    h.app().modules().exec("win03a");
    auto& client = legacytest::installRecordingClient(h.app());
    client.player()->basicInfo().unit().set("Level", std::int64_t{12});
    legacy::win03a_init(h.app(), {200120});
    host::net::ByteStream answer;
    const std::tuple<std::int32_t, const char*, std::int16_t, std::int32_t, std::int8_t, bool> players[] = {
        {50000001, "海风", 12, 4004001, 20, true},
        {50000002, "星河", 3, 0, 9, false},
        {50000003, "山鬼", 31, 4004002, 15, false}};
    answer.writeUInt(std::size(players), 8);
    for (const auto& [id, name, level, captain, captainLevel, isFriend] : players) {
        answer.writeInt32(id);
        answer.writeText(name);
        answer.writeInt16(level);
        answer.writeInt32(1);
        answer.writeInt32(captain);
        answer.writeInt8(captainLevel);
        answer.writeFlag(isFriend);
    }
    legacy::deliverPacket(h.app(), legacy::kTeamListResp, 0, answer.bytes());
    h.advance(0.5);
}

// The earlier stage map: progress at act 200301, stage 2 just completed with its gift row, three
// maps of four stages, with the test's legacy client.
void earlierStageMap(apptest::AppHarness& h)
{
    campaignPlayer(h);
    legacytest::runLegacyModules(h.app());
    auto& client = legacytest::installRecordingClient(h.app());
    static legacytest::RecordingMap maps;
    maps.record = {};
    maps.record.recordmapId = 200301;
    client.map = &maps;
    auto& basic = client.player()->basicInfo().unit();
    for (const auto& [name, value] : {std::pair{"Level", 12},
                                      {"Power", 42},
                                      {"MaxPower", 60},
                                      {"Energy", 8},
                                      {"MaxEnergy", 20},
                                      {"PackageCardMax", 100}}) {
        basic.set(name, std::int64_t{value});
    }
    auto& repo = h.app().state<app::RepositoryState>().repository;
    for (const auto& [id, act, boss] : {std::tuple{200201.0, "1", 0.0}, {200202.0, "2", 0.0}, {200203.0, "3", 1.0}}) {
        repo.RepositoryInsertData("Mission", {{"ID", id},
                                              {"MinLv", 1.0},
                                              {"Consume", 6.0},
                                              {"MuName", std::string(act)},
                                              {"EliteMonster", boss},
                                              {"MapName", std::string("幽暗森林")},
                                              {"GiftEXP", 120.0},
                                              {"GiftMoney", 3000.0}});
    }
    h.app().state<legacy::MapInfoSlot>().MAP_INFO = {
        {4, "map1", "stage1_"}, {8, "map2", "stage2_"}, {12, "map3", "stage3_"}};
    app::switchScene(h.app(), std::string(legacy::kStageMapScene));
    h.advance(1.0);
}

// Its gift panel, opened by the gift row's claim button.
void earlierStageGift(apptest::AppHarness& h)
{
    earlierStageMap(h);
    auto list = std::dynamic_pointer_cast<host::TableView>(h.app().state<app::Win04bTable>().lvScenes.lock());
    auto cell = list ? list->cellAtIndex(0) : nullptr;
    auto row = cell && !cell->getChildren().empty() ? cell->getChildren().front() : nullptr;
    if (auto claim = row ? std::dynamic_pointer_cast<host::MenuItem>(row->getMember("claimButton")) : nullptr) {
        claim->activate();
    }
    h.advance(0.5);
}

// The earlier friend list with three friends (one offline), the first selected.
void earlierFriendList(apptest::AppHarness& h)
{
    cardsPlayer(h);
    legacytest::runLegacyModules(h.app());
    legacytest::installRecordingClient(h.app());
    h.app().modules().exec("win03b");
    auto& s = legacy::earlierFriendsState(h.app());
    auto& friends = s.g_socialInfo[legacy::kSocialFriend];
    friends[50000001] = {
        .Level = 12, .playerName = "海风", .onlineFlag = true, .cardDataId = 4004001, .cardLevel = 20, .TotalCP = 5200};
    friends[50000002] = {.Level = 3, .playerName = "星河", .cardLevel = 9, .TotalCP = 800};
    friends[50000003] = {
        .Level = 31, .playerName = "山鬼", .onlineFlag = true, .cardDataId = 4004002, .cardLevel = 15, .TotalCP = 9100};
    s.socialCount[legacy::kSocialFriend] = friends.size();
    s.RecommendPlayers.resize(2);
    auto scene = ui::pushLayoutScene(h.app(), "GUIWindow03b", "friendScene");
    ASSERT_NE(scene, nullptr);
    legacy::win03b_init(h.app(), *scene);
    h.advance(0.5);
    auto list = s.listView.lock();
    auto cell = list ? list->cellAtIndex(0) : nullptr;
    auto head = cell ? cell->getChildByTag(11)->getMember("onItem1") : nullptr;
    if (head) {
        h.app().handlers().get("menuhomepageSelector03_head1")(*head);
    }
    h.advance(0.5);
}

// The earlier formation screen: four held cards in line-up slots 1 to 4, slot 5 empty.
void earlierFormation(apptest::AppHarness& h)
{
    campaignPlayer(h);
    legacytest::runLegacyModules(h.app());
    auto& client = legacytest::installRecordingClient(h.app());
    legacy::Unit lineUp;
    lineUp.set("name", std::string("default"));
    const std::int64_t positions[] = {1, 3, 2, 4, 5, 6};
    for (int p = 1; p <= 6; ++p) {
        lineUp.set("armyPos" + std::to_string(p), positions[p - 1]);
    }
    const std::int64_t cards[] = {4004001, 4004002, 4004401, 4004601};
    for (int slot = 1; slot <= 4; ++slot) {
        legacy::Unit card;
        card.set("UId", static_cast<double>(100 + slot));
        card.set("DataId", cards[slot - 1]);
        card.set("Level", std::int64_t{10 + slot});
        client.player()->cardMgr().addUnit(card);
        lineUp.set("army" + std::to_string(slot), static_cast<double>(100 + slot));
    }
    client.army.units().setPrimaryKey("name");
    client.army.units().registerKey("name", "ReadString", "WriteString");
    client.army.units().addUnit(lineUp);
    app::switchScene(h.app(), std::string(legacy::kEarlierFormationScene));
    h.advance(1.0);
}

// The formation-array upgrade screen, with the test's legacy client's eight attribute ids.
void formationUpgrade(apptest::AppHarness& h)
{
    campaignPlayer(h);
    legacytest::runLegacyModules(h.app());
    auto& client = legacytest::installRecordingClient(h.app());
    client.zhenFa.unit() = {10103, 20105, 30101, 40102, 50101, 60104, 70101, 80110};
    h.app().modules().exec(std::string(legacy::kFormationUpgradeModule));
    h.advance(0.5);
}

// Its skill list with two reached skills.
void formationSkills(apptest::AppHarness& h)
{
    formationUpgrade(h);
    auto& repo = h.app().state<app::RepositoryState>().repository;
    for (const auto& [id, skill, name, note] : {std::tuple{1.0, 9101.0, "铁壁", "防御提升百分之十，持续两回合"},
                                                {2.0, 9202.0, "疾风", "闪避提升，首回合先手"},
                                                {3.0, 9303.0, "破军", "破甲提升，无视部分防御"},
                                                {4.0, 9401.0, "鹰眼", "命中提升"}}) {
        repo.RepositoryInsertData("ZhenFaSkill", {{"ID", id}, {"SkillId", skill}});
        repo.RepositoryInsertData("Skill", {{"ID", skill}, {"Name", std::string(name)}, {"Note", std::string(note)}});
    }
    h.app().handlers().get(std::string(legacy::kFormationSkillsHandler))(*host::Node::create());
    h.advance(0.5);
}

// The earlier new-card pop-up for a card of the data tables, over the card list.
void earlierNewCard(apptest::AppHarness& h)
{
    cardsPlayer(h);
    app::openScreen(h.app(), ui::kBagScene, {.cardListMode = "kCardlevelup"});
    h.advance(1.0);
    legacytest::runLegacyModules(h.app());
    h.app().modules().exec("win06e");
    legacy::win06e_init(h.app(), 4004001);
    h.advance(0.5);
}

// The card list with the test's legacy client at level 5 with `exp` experience and 1000 in the
// level-experience table's entry `need`: what the earlier result screens are laid over.
legacytest::RecordingClient& resultsOverCards(apptest::AppHarness& h, std::int64_t exp, double need)
{
    cardsPlayer(h);
    app::openScreen(h.app(), ui::kBagScene, {.cardListMode = "kCardlevelup"});
    h.advance(1.0);
    legacytest::runLegacyModules(h.app());
    auto& client = legacytest::installRecordingClient(h.app());
    client.player()->basicInfo().unit().set("Level", 5);
    client.player()->basicInfo().unit().set("Exp", exp);
    h.app().state<app::RepositoryState>().repository.RepositoryInsertData("LevelUpExp",
                                                                          {{"ID", need}, {"Exp", 1000.0}});
    return client;
}

// The earlier defeat screen over the card list at level 5 with 250 of 1000 experience.
void earlierDefeat(apptest::AppHarness& h)
{
    resultsOverCards(h, 250, 6);
    h.app().modules().exec("campaignState");
    h.app().modules().exec("win06b");
    h.advance(0.5);
}

// The earlier victory settlement over the card list, all shown after a tap: 600 money, 3
// experience, the bar from 40 % to 75 %, three cards (two new) and two items (one new).
void earlierVictory(apptest::AppHarness& h, std::int64_t levelBefore)
{
    auto& client = resultsOverCards(h, 750, 7);
    client.levelBefore.currentLevel = levelBefore;
    static legacytest::RecordingMap maps;
    maps.record = {.mapId = 200103};
    client.map = &maps;
    h.app().state<app::RepositoryState>().repository.RepositoryInsertData("Mission",
                                                                          {{"ID", 200103.0}, {"MapName", "落日荒原"}});
    client.player()->basicInfo().unit().set("MaxPower", 60);
    client.player()->basicInfo().unit().set("MaxEnergy", 40);
    auto& balance = client.tally;
    balance.Physical = 20;
    balance.Energy = 10;
    balance.Money = 600;
    balance.Exp = 3;
    balance.oldExp = 400;
    balance.card = {{.id = 4004001}, {.id = 4004002}, {.id = 4004003}};
    balance.oldCard[4004003] = 1;
    balance.item = {{.id = 30001}, {.id = 30002}};
    balance.oldItem[30002] = 1;
    h.app().modules().exec("win06a");
    legacy::win06aInit(h.app());
    legacy::victoryTouched(h.app());
    h.advance(0.5);
}
void earlierVictoryShown(apptest::AppHarness& h)
{
    earlierVictory(h, 5);
}
// The same after a level-up from 4: the skip shows the level-up pop-up at once.
void earlierVictoryLevelUp(apptest::AppHarness& h)
{
    earlierVictory(h, 4);
}

// The earlier add-friend screen: two pending requests and two recommended players on tab 1.
void earlierAddFriend(apptest::AppHarness& h)
{
    cardsPlayer(h);
    legacytest::runLegacyModules(h.app());
    legacytest::installRecordingClient(h.app());
    h.app().modules().exec("win03c");
    auto& s = legacy::earlierFriendsState(h.app());
    auto& requests = s.g_socialInfo[legacy::kSocialTemp];
    requests[50000003] = {.Level = 31, .playerName = "山鬼", .cardDataId = 4004002, .TotalCP = 9100};
    requests[50000004] = {.Level = 8, .playerName = "云雀", .TotalCP = 1500};
    s.socialCount[legacy::kSocialFriend] = 2;
    s.RecommendPlayers = {
        {.playerId = 50000005, .Level = 15, .playerName = "青松", .cardDataId = 4004001, .TotalCP = 4300},
        {.playerId = 50000006, .Level = 22, .playerName = "白鹭", .TotalCP = 6100}};
    legacy::win03c_init(h.app(), 1);
    h.advance(0.5);
}

// The earlier friend info screen over the card list, as the layouts lay it out (nothing fills it).
void earlierFriendInfo(apptest::AppHarness& h)
{
    cardsPlayer(h);
    app::openScreen(h.app(), ui::kBagScene, {.cardListMode = "kCardlevelup"});
    h.advance(1.0);
    legacytest::runLegacyModules(h.app());
    h.app().modules().exec("win03d");
    legacy::win03d_init(h.app());
    h.advance(0.5);
}

// The test's legacy client with four cards, money and gold, for the old growth screens.
legacytest::RecordingClient& oldGrowthClient(apptest::AppHarness& h)
{
    campaignPlayer(h);
    legacytest::runLegacyModules(h.app());
    auto& client = legacytest::installRecordingClient(h.app());
    const std::tuple<double, std::int64_t, std::int64_t, std::int64_t> held[] = {
        {1, 4004301, 12, 40}, {2, 4004001, 3, 0}, {3, 4004002, 5, 0}, {4, 4004001, 1, 0}};
    for (const auto& [uid, code, level, exp] : held) {
        legacy::Unit unit;
        unit.set("UId", uid);
        unit.set("DataId", code);
        unit.set("Level", level);
        unit.set("Exp", exp);
        unit.set("IsLocked", std::int64_t{0});
        client.player()->cardMgr().addUnit(unit);
    }
    client.player()->basicInfo().unit().set("Money", std::int64_t{52000});
    client.player()->basicInfo().unit().set("Gold", std::int64_t{120});
    client.player()->basicInfo().unit().set("Level", std::int64_t{36});
    return client;
}

// The old item bag on home's items, a pack among them, by count; and the pack's information pop-up.
void oldItemBag(apptest::AppHarness& h)
{
    home(h);
    h.app().state<app::Win01bData>().playerHoldItemInfo[90] = {.id = 90, .itemCode = 117, .num = 2};
    app::openScreen(h.app(), std::string(legacy::kOldItemBagScene));
    h.advance(1.2);
}

void oldItemBagByType(apptest::AppHarness& h)
{
    oldItemBag(h);
    ASSERT_TRUE(itemOf(h, std::string(legacy::kItemSortHandler)));
    itemOf(h, std::string(legacy::kItemSortHandler))->activate();
    h.advance(0.5);
}

void oldItemPopup(apptest::AppHarness& h)
{
    oldItemBag(h);
    auto tap = h.app().handlers().get(std::string(legacy::kItemTileHandler));
    ASSERT_TRUE(tap);
    const auto& items = h.app().state<legacy::Gui17Data>().currAllItems;
    const auto pack = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.Id == 117; });
    ASSERT_NE(pack, items.end());
    auto sender = host::MenuItem::create();
    sender->setTag(static_cast<int>(pack - items.begin()) + 1);
    tap(*sender);
    h.advance(0.5);
}

// The card-piece pop-up over the card list's piece mode: a first-chapter piece and its two stages.
void cardPiecePopup(apptest::AppHarness& h)
{
    cardsPlayer(h);
    app::openScreen(h.app(), ui::kBagScene, {.cardListMode = "kCardPieceList"});
    h.advance(1.0);
    ASSERT_TRUE(answer(h, 8002, {{"playerHoldCardPieceInfo", {{{"id", 1}, {"pieceCode", 9001}, {"num", 25}}}}}));
    h.advance(0.3);
    const auto& pieces = h.app().state<cards::Gui13Data>().allCardPieces;
    ASSERT_FALSE(pieces.empty());
    h.app().modules().exec(std::string(legacy::kCardPieceModule));
    legacy::gui_cardPiece_request(h.app(), pieces.front());
    ASSERT_TRUE(answer(h, 8004, {{"missionInfo", 200103}, {"missionSweepNum", 0}}));
    h.advance(0.5);
}

// The old level-up screen on "Gui14": a main card and two of its three materials chosen, the panel
// closed.
void oldLevelUp(apptest::AppHarness& h)
{
    oldGrowthClient(h);
    h.app().modules().exec("win07d");
    app::callEntry<cards::Win07dInit>(h.app(), 1, std::vector<long long>{});
    h.advance(0.2);
    legacy::tapSlot(h.app(), 1);
    legacy::toggleMaterial(h.app(), 0);
    legacy::toggleMaterial(h.app(), 1);
    legacy::closeMaterialPanel(h.app());
    h.advance(0.5);
}

// The old strengthen and refine screens on card 1.
void oldStrengthen(apptest::AppHarness& h)
{
    oldGrowthClient(h);
    h.app().modules().exec("win07e");
    app::openScreen(h.app(), legacy::kStrengthScene, {1});
    h.advance(1.0);
}

void oldRefine(apptest::AppHarness& h)
{
    oldGrowthClient(h);
    h.app().modules().exec("win07f");
    app::openScreen(h.app(), legacy::kBetterScene, {1});
    h.advance(1.0);
}

// The swallow screen on a scene of our layout under its key (the scene list gives it none): card 1
// with two swallows done, card 2 chosen to be swallowed.
void oldSwallow(apptest::AppHarness& h)
{
    auto& client = oldGrowthClient(h);
    client.player()->cardMgr().getUnit(1.0)->set("TunShiCiShu", std::int64_t{2});
    h.app().modules().exec("win07m");
    auto scene = app::buildLayoutScene(h.app(), std::string(legacy::kSwallowLayout));
    scene->setName(std::string(legacy::kSwallowSceneKey));
    h.app().state<app::SceneTable>().set(std::string(legacy::kSwallowSceneKey), scene);
    h.app().director().pushScene(scene);
    h.frames(1);
    legacy::win07m_init(h.app(), 1, 2);
    h.advance(1.0);
}

// The batch swallow screen after five trials of card 2 by card 1.
void oldBatchSwallow(apptest::AppHarness& h)
{
    auto& client = oldGrowthClient(h);
    client.player()->cardMgr().getUnit(2.0)->set("TunShiShengMingZiZhi", std::int64_t{200});
    h.app().modules().exec("win07n");
    legacy::win07n_init(h.app(), 1, 2);
    h.frames(1);
    host::net::ByteStream trials;
    trials.writeDouble(1);
    trials.writeInt8(5);
    for (const int rate : {3, 7, 5, 9, 2}) {
        for (int v = 0; v < 5; ++v) {
            trials.writeInt32(2 * rate);
        }
    }
    legacy::deliverPacket(h.app(), legacy::packet::cardSwallowInfo, 0, trials.bytes());
    h.advance(1.0);
}

// The item manager's skill items and treasures of the dev server's fixture, on the recording
// client; the treasure with its second attribute active.
legacy::PeerItemRecords& itemRecordsClient(apptest::AppHarness& h)
{
    static std::unique_ptr<legacy::PeerItemRecords> records;
    records =
        std::make_unique<legacy::PeerItemRecords>([](std::string_view, const host::net::ByteStream&) { return true; });
    oldGrowthClient(h).records = records.get();
    std::ifstream in(std::string(BALL_SOURCE_DIR) + "/res/devserver/legacy/itemRecords.json");
    const auto doc = nlohmann::json::parse(in);
    auto items = doc["skillItems"];
    auto treasure = doc["treasures"][0];
    treasure["FengLingkey2"] = 102;
    treasure["FengLingValue2"] = 30;
    treasure["FengLingName2"] = "防御";
    treasure["FengLingRange2"] = "1-50";
    items.push_back(treasure);
    records->answered({{"answer", ""}, {"items", items}, {"stats", doc["stats"]}});
    return *records;
}

void skillItemUpgrade(apptest::AppHarness& h)
{
    auto& records = itemRecordsClient(h);
    h.app().modules().exec("win07i");
    legacy::win07i_init(h.app(), *records.record(501));
    h.frames(1);
    legacy::skillItemToggle(h.app(), 1);
    h.advance(1.0);
}

void treasureScreen(apptest::AppHarness& h)
{
    auto& records = itemRecordsClient(h);
    h.app().modules().exec("win07j");
    legacy::win07j_init(h.app(), *records.record(601));
    h.frames(2);
    legacy::treasureToggleLock(h.app(), 1);
    h.advance(1.0);
}

// The batch screen after five outcomes, attribute 1 locked and outcome 2 chosen.
void treasureBatchScreen(apptest::AppHarness& h)
{
    auto& records = itemRecordsClient(h);
    h.app().modules().exec("win07k");
    legacy::win07k_init(h.app(), *records.record(601));
    h.frames(1);
    legacy::treasureBatchToggleLock(h.app(), 1);
    nlohmann::json outcomes = nlohmann::json::array();
    for (const int v : {8, 31, 30, 44, 17}) {
        outcomes.push_back({{"FengLingValue1", v + 3}, {"FengLingValue2", v}, {"FengLingValue3", 0}});
    }
    legacy::treasureBatchAnswer(h.app(), outcomes);
    legacy::treasureBatchChoose(h.app(), 2);
    h.advance(1.0);
}

// The old evolution screen on card 1, at the level cap of its quality.
void oldEvolution(apptest::AppHarness& h)
{
    auto& client = oldGrowthClient(h);
    if (auto card = legacy::oldCardRecord(h.app(), 2)) {
        client.player()->cardMgr().getUnit(2.0)->set("Level",
                                                     static_cast<std::int64_t>(card->quality.value_or(0) * 20 + 20));
    }
    h.app().modules().exec("win07g");
    app::openScreen(h.app(), cards::kAdvanceScene, {.uid = 2, .from = 0});
    h.advance(1.0);
}

// The re-roll screens on card 1, on our layouts for keys the scene list keeps no layout for.
void deliverAptitudeRows(apptest::AppHarness& h, int count)
{
    host::net::ByteStream rows;
    rows.writeDouble(1);
    rows.writeInt8(static_cast<std::int8_t>(count));
    for (int r = 0; r < count; ++r) {
        for (const int v : {50, 43 + 7 * r, 61 - 4 * r, 44 + 5 * r, 58 - 6 * r}) {
            rows.writeInt32(v);
        }
    }
    legacy::deliverPacket(h.app(), app::W_C_CARD_XILIAN_INFO, 0, rows.bytes());
}

void aptitudeReroll(apptest::AppHarness& h)
{
    oldGrowthClient(h);
    h.app().modules().exec("win07h");
    legacytest::openKeylessScreen(h, "xilianScene", legacy::kAptitudeLayout,
                                  [&](host::Scene& s) { legacy::win07h_init(h.app(), s, 1); });
    legacy::toggleAptitudeLock(h.app(), 0);
    deliverAptitudeRows(h, 1);
    h.advance(0.5);
}

void batchAptitudeReroll(apptest::AppHarness& h)
{
    oldGrowthClient(h);
    h.app().modules().exec("win07l");
    legacytest::openKeylessScreen(h, "batchXiLianScene", legacy::kBatchAptitudeLayout,
                                  [&](host::Scene& s) { legacy::win07l_init(h.app(), s, 1); });
    legacy::toggleBatchLock(h.app(), 0);
    deliverAptitudeRows(h, 5);
    legacy::selectBatchCell(h.app(), 2);
    h.advance(0.5);
}

// The change pop-up over the batch screen, just after a keep.
void aptitudeChange(apptest::AppHarness& h)
{
    batchAptitudeReroll(h);
    legacy::batchKeep(h.app());
    legacy::Unit unit;
    unit.set("UId", 1.0);
    app::callEntry<legacy::XiLianSaveCardCallback>(h.app(), false, unit, legacy::OldView(unit));
    h.advance(0.2);
}

void skillReroll(apptest::AppHarness& h)
{
    oldGrowthClient(h);
    h.app().modules().exec("win07o");
    legacytest::openKeylessScreen(h, "skillXiLianScene", legacy::kSkillRerollLayout,
                                  [&](host::Scene& s) { legacy::win07o_init(h.app(), s, 1); });
    host::net::ByteStream ids;
    ids.writeDouble(1);
    ids.writeInt8(3);
    for (const int id : {1005, 2002, 5001}) {
        ids.writeInt32(id);
    }
    legacy::deliverPacket(h.app(), app::W_C_CARD_SKILL_XILIAN_INFO, 0, ids.bytes());
    h.advance(0.5);
}

// The old line-up on slot 1 (cards in slots 1 and 3, slot 5 closed) and the replace-card screen
// on slot 2 with the other held cards listed.
void oldLineupClient(apptest::AppHarness& h)
{
    auto& client = oldGrowthClient(h);
    client.player()->basicInfo().unit().set("Level", std::int64_t{12});
    legacy::Unit lineup;
    lineup.set("Name", std::string("default"));
    lineup.set("army1", 1.0);
    lineup.set("army3", 3.0);
    lineup.set("totalCP", 52340.0);
    client.army.units().setPrimaryKey("Name");
    client.army.units().addUnit(lineup);
    client.army.cards = {{1, 1.0}, {3, 3.0}};
}

void oldLineup(apptest::AppHarness& h)
{
    oldLineupClient(h);
    h.app().modules().exec("win07b");
    app::openScreen(h.app(), legacy::kLineupScene, {1});
    h.advance(1.0);
}

void oldReplaceCard(apptest::AppHarness& h)
{
    oldLineupClient(h);
    h.app().modules().exec("win07c");
    app::openScreen(h.app(), legacy::kReplaceCardScene, {2});
    h.advance(1.0);
}

void lineup(apptest::AppHarness& h)
{
    campaignPlayer(h);
    offerSupport(h);
    h.app().modules().exec("gui06");
    campaign::pickSupport(campaign::handover(h.app()), campaign::campaignProgress(h.app()),
                          h.app().state<app::RepositoryState>().repository, 1);
    campaign::globals(h.app()).curGkID = 200202;
    app::switchScene(h.app(), "fighterScene");
    h.advance(1.0);
}

// The stamina purchase from the map's stamina bar, on the first step of the day's ladder.
void staminaPurchase(apptest::AppHarness& h)
{
    worldMap(h);
    h.app().modules().exec("popBuyPowerDiamond");
    campaign::popBuyPowerDiamond(h.app(), false);
    h.advance(0.5);
}

// The full card bag at the launch: 52 of 50 cards.
void cardCapacity(apptest::AppHarness& h)
{
    lineup(h);
    h.app().state<app::Win01bData>().cardsize = 52;
    h.app().modules().exec("popLimitPacketDiamond");
    campaign::popLimitPacketDiamond(h.app());
    h.advance(0.5);
}

// A won stage's tally: three stars, money, exp and drops of each kind.
void wonStage(apptest::AppHarness& h)
{
    campaignPlayer(h);
    offerSupport(h);
    for (const char* module : {"gui07", "gui0703"}) {
        h.app().modules().exec(module);
    }
    campaign::globals(h.app()).curGkID = 200202;
    auto& tally = campaign::gui06Table(h.app());
    tally.combatStar = 3;
    tally.fighterMoney = 320;
    tally.fighterExp = 60;
    tally.fighterItem = {2};
    tally.fighterItemnum = {1};
    tally.fighterEquipment = {8101};
    tally.fighterEquipmentnum = {1};
    tally.fighterCard = {4004001};
    tally.fighterCardnum = {1};
}

void missionResult(apptest::AppHarness& h)
{
    wonStage(h);
    campaign::pickSupport(campaign::handover(h.app()), campaign::campaignProgress(h.app()),
                          h.app().state<app::RepositoryState>().repository, 1);
    app::switchScene(h.app(), "overScene");
    h.advance(4.0); // the stars, the counters and the drops have come in
}

// After a fight with a passer-by's card: the offer to become friends.
void friendOffer(apptest::AppHarness& h)
{
    wonStage(h);
    campaign::pickSupport(campaign::handover(h.app()), campaign::campaignProgress(h.app()),
                          h.app().state<app::RepositoryState>().repository, 2);
    app::switchScene(h.app(), "overfriendScene");
    h.advance(1.0);
}

void rewardScreen(apptest::AppHarness& h)
{
    wonStage(h);
    app::switchScene(h.app(), "rewardScene");
    h.advance(2.0);
}

// The level-up after a fight that raised the player from 11 to 12.
void levelUp(apptest::AppHarness& h)
{
    wonStage(h);
    campaign::campaignProgress(h.app()).NowLevel = 11;
    app::switchScene(h.app(), "levelupScene");
    h.advance(1.0);
}

// The activity board with the held activity stages and their challenge pools.
void activityBoard(apptest::AppHarness& h)
{
    campaignPlayer(h);
    h.app().modules().exec("gui_mission_activity");
    campaign::handover(h.app()).missionActivityInfo = {campaign::ActivityRecord{.code = 400001},
                                                       campaign::ActivityRecord{.code = 400002}};
    auto& progress = campaign::campaignProgress(h.app());
    progress.missionChapNum["6"] = data::MissionPool{.sysNum = 2};
    progress.missionChapNum["3"] = data::MissionPool{.sysNum = 0};
    campaign::handover(h.app()).openBossData = {campaign::BossStatus{.type = 1, .status = 2},
                                                campaign::BossStatus{.type = 2, .status = 0}};
    app::switchScene(h.app(), "missionActivityScene");
    h.advance(1.0);
}

// The board with its experience row opened: the stage's difficulty, costs and drops.
void activityBoardOpen(apptest::AppHarness& h)
{
    activityBoard(h);
    auto layer = app::rootLayerOf(*h.director().runningScene());
    ASSERT_NE(layer, nullptr);
    auto list = std::dynamic_pointer_cast<ui::ScrollViewEx>(layer->getChildByTag(campaign::kBoardListTag));
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->containedCells.size(), 3u);
    host::Touch touch;
    touch.location = list->containedCells[2]->convertToWorldSpace({150, 40});
    list->onContainerTouch(host::Layer::TouchEvent::Began, touch);
    list->onContainerTouch(host::Layer::TouchEvent::Ended, touch);
    h.advance(0.5);
}

void challengePurchase(apptest::AppHarness& h)
{
    activityBoard(h);
    host::MenuItem* buy = nullptr;
    host::forEachDescendant(*h.director().runningScene(), [&](host::Node& n) {
        if (auto b = std::dynamic_pointer_cast<host::MenuItem>(n.getMember("buyButton"));
            b && buy == nullptr && b->isVisible()) {
            buy = b.get();
        }
    });
    ASSERT_NE(buy, nullptr);
    buy->activate();
    h.advance(0.5);
}

// The card detail of a held card standing in line-up "a" beside its fate partner, on a tab; or the
// draw result of a card from its row.
void cardDetailSetUp(apptest::AppHarness& h)
{
    // Loaded tables start the game, which opens the account screen without a saved account.
    h.app().entries().define<app::EnterGameScene>([] {});
    auto& repo = h.app().state<app::RepositoryState>().repository;
    ASSERT_FALSE(repo.load());
    h.runUntil([&repo] { return repo.loadFinished(); }, 500);
    for (const char* module : {"win02a", "win08a"}) {
        h.app().modules().exec(module);
    }
    auto& store = h.app().state<app::Win01bData>();
    data::PlayerInfo player;
    player.userId = 10086;
    player.level = 12;
    store.playerInfo = player;
    store.playerHoldCardInfo[11] = data::HeldCard{
        .id = 11, .cardCode = 4004001, .lvl = 12, .hp = 1240.4, .attack = 236, .speed = 100.5, .soulLvl = 3};
    store.playerHoldCardInfo[12] = data::HeldCard{.id = 12, .cardCode = 4004102, .lvl = 5};
    store.playerHoldCardHsingInfo = {{.hid = 11, .rank = "a", .position = 1}, {.hid = 12, .rank = "a", .position = 6}};
}
void cardDetailOn(apptest::AppHarness& h, int tab)
{
    cardDetailSetUp(h);
    ASSERT_TRUE(ui::pushLayoutScene(h.app(), "Gui18", "liebiaoScene"));
    ASSERT_TRUE(ui::openCardDetail(h.app(), 11, cards::kJustDisplay, std::nullopt));
    h.frames(2);
    if (tab != 1) {
        cards::selectDetailTab(h.app(), tab);
    }
    h.advance(1.0);
}
void cardDetailSkills(apptest::AppHarness& h)
{
    cardDetailOn(h, 1);
}
void cardDetailFates(apptest::AppHarness& h)
{
    cardDetailOn(h, 2);
}
void cardDetailSoul(apptest::AppHarness& h)
{
    cardDetailOn(h, 3);
}
void drawResult(apptest::AppHarness& h)
{
    cardDetailSetUp(h);
    app::openScreen(h.app(), cards::kCardDetailScene, {.id = 4015801, .mode = cards::kChoukainfo, .drawResult = true});
    h.frames(3);
    cards::selectDetailTab(h.app(), 2);
    h.advance(1.0);
}

// The friend screens: a friend reply at a fixed server time, so the login gaps stay put.
bool answerAt(apptest::AppHarness& h, int code, nlohmann::json result)
{
    h.frames(2);
    return h.http().answer(
        code, nlohmann::json{{"errorCode", 0}, {"result", std::move(result)}, {"serverTime", 1798561800000LL}}.dump());
}

nlohmann::json friendRecords(int first, int count)
{
    const char* names[] = {"老朋友", "星辰旅人", "晨风", "路人甲", "林间旅人", "夜航者"};
    const long long cards[] = {4004101, 4004001, 4004701, 4004002, 4004102, 4004001};
    const long long ago[] = {40, 3 * 3600, 2 * 86400, 25 * 60, 9 * 86400, 7200};
    auto list = nlohmann::json::array();
    for (int i = first; i < first + count; ++i) {
        list.push_back({{"friendId", 20001 + i},
                        {"friendName", names[i]},
                        {"lvl", 9 + 2 * i},
                        {"lastLoginTime", (1798561800LL - ago[i]) * 1000},
                        {"cardCode", cards[i]},
                        {"hp", 820.7 + 60 * i},
                        {"attack", 205.4 + 12 * i},
                        {"speed", 1.25 + 0.05 * i}});
    }
    return list;
}

// The old team-room flow: the hub, the mission-group list from its reply, the team-info screen of
// a captain with two mates.
void roomHub(apptest::AppHarness& h)
{
    campaignPlayer(h);
    h.app().modules().exec("gui_room");
    app::switchScene(h.app(), "roomScene");
    h.frames(3);
    h.advance(1.0);
}
void roomMissionGroups(apptest::AppHarness& h)
{
    campaignPlayer(h);
    h.app().modules().exec("gui_room02");
    app::switchScene(h.app(), "teamSelectScene");
    h.frames(3);
    // The dev server's two full group records (its fixture also lists codes the team list reads).
    std::ifstream in(std::filesystem::path(BALL_SOURCE_DIR) / "res/devserver/game/Mission.getGroupInfo.json");
    nlohmann::json fixture = nlohmann::json::parse(in);
    nlohmann::json& groups = fixture["result"]["missionGroupInfo"];
    groups.erase(
        std::remove_if(groups.begin(), groups.end(), [](const nlohmann::json& g) { return !g.contains("name"); }),
        groups.end());
    ASSERT_EQ(groups.size(), 2u);
    ASSERT_TRUE(answerAt(h, 40001, fixture["result"]));
    h.advance(1.0);
}
void roomTeamInfo(apptest::AppHarness& h)
{
    campaignPlayer(h);
    h.app().modules().exec("gui_room06");
    namespace pb = com::vekt::velin::network::proto;
    pb::TeamDTO team;
    team.set_serverid(1);
    team.set_host("");
    team.set_port(0);
    team.set_id(1001);
    team.set_password("");
    team.set_autostart(false);
    team.set_instanceid(500001);
    team.set_creator(10001);
    team.set_createtime(0);
    team.set_captain(10001);
    const std::pair<long long, const char*> members[] = {{10001, "星野"}, {10002, "晨风"}, {10003, "夜航者"}};
    int position = 0;
    for (const auto& [id, name] : members) {
        pb::MemberDTO* m = team.add_memberdto();
        m->set_userid(id);
        m->set_name(name);
        m->set_position(++position);
    }
    h.app().state<app::TeamModeState>().TeamInfo = team;
    h.app().state<legacy::RoomFlowState>().curTeamIs_createOrJoin = 1;
    app::switchScene(h.app(), "teamInfoScene");
    h.frames(3);
    h.advance(1.0);
}

void friendsPlayer(apptest::AppHarness& h)
{
    campaignPlayer(h);
    h.app().state<app::Win01bData>().playerInfo->friendMax = 20;
    h.app().modules().exec("gui20");
}

void friendsHub(apptest::AppHarness& h)
{
    friendsPlayer(h);
    social::friendsTable(h.app()).newFriendList = {20002, 20003};
    app::switchScene(h.app(), "friendsScene");
    h.frames(3);
    ASSERT_TRUE(answerAt(h, 17003, {{"playerHoldFriendInfo", friendRecords(0, 3)}}));
    ASSERT_TRUE(answerAt(h, 17004, {{"playerFriendRequestInfo", friendRecords(3, 3)}}));
    h.advance(1.0);
}

void friendList(apptest::AppHarness& h)
{
    friendsPlayer(h);
    social::friendsTable(h.app()).newFriendList = {20002};
    app::switchScene(h.app(), "friendsScene");
    h.frames(3);
    ASSERT_TRUE(itemOf(h, "TTmenuhomepageSelector20_06"));
    itemOf(h, "TTmenuhomepageSelector20_06")->activate();
    ASSERT_TRUE(answerAt(h, 17001, {{"playerHoldFriendInfo", friendRecords(0, 5)}}));
    h.advance(1.0);
    ASSERT_TRUE(itemOf(h, "TTmenuhomepageSelector20_140", 1));
    itemOf(h, "TTmenuhomepageSelector20_140", 1)->activate();
    h.advance(0.5);
}

void friendRequests(apptest::AppHarness& h)
{
    friendsPlayer(h);
    app::switchScene(h.app(), "friendsScene");
    h.frames(3);
    ASSERT_TRUE(itemOf(h, "TTmenuhomepageSelector20_07"));
    itemOf(h, "TTmenuhomepageSelector20_07")->activate();
    ASSERT_TRUE(answerAt(h, 17002, {{"playerFriendRequestInfo", friendRecords(2, 4)}}));
    h.advance(1.0);
}

// The task, mail and ranking screens with the dev server's seed (tasks, mails, a rival).
nlohmann::json infoSeed()
{
    std::ifstream in(std::string(BALL_SOURCE_DIR) + "/res/devserver/game/info_state.json");
    return nlohmann::json::parse(in);
}

template <class R>
R seedRecord(const nlohmann::json& j)
{
    return data::fromJson<R>(j).value();
}

void taskScreen(apptest::AppHarness& h)
{
    campaignPlayer(h);
    social::storeGrowTasks(h.app(),
                           seedRecord<social::GrowInfoReply>({{"taskGrowInfo", infoSeed()["grow"]}}).taskGrowInfo);
    app::switchScene(h.app(), "renwuScene");
    h.advance(1.0);
}

void taskDaily(apptest::AppHarness& h)
{
    taskScreen(h);
    ASSERT_TRUE(itemOf(h, "TTmenuhomepageSelector23_03"));
    itemOf(h, "TTmenuhomepageSelector23_03")->activate();
    ASSERT_TRUE(answerAt(h, 28003, {{"taskDailyInfo", infoSeed()["daily"]}}));
    h.advance(1.0);
}

void mailPanel(apptest::AppHarness& h)
{
    campaignPlayer(h);
    social::storeMailList(h.app(),
                          seedRecord<social::MailListReply>({{"msgMailInfo", infoSeed()["mails"]}}).msgMailInfo);
    app::switchScene(h.app(), "mailScene");
    h.advance(1.0);
    social::openMail(h.app(), 2);
    ASSERT_TRUE(answerAt(h, 14001, nlohmann::json::object()));
    h.advance(0.5);
}

void powerBoardRival(apptest::AppHarness& h)
{
    campaignPlayer(h);
    app::switchScene(h.app(), "RankScene");
    h.frames(3);
    auto entries = nlohmann::json::array();
    const char* names[] = {"星辰旅人", "晨风", "路人甲", "林间旅人", "夜航者", "老朋友", "远山"};
    for (int i = 1; i <= 7; ++i) {
        entries.push_back({{"userId", 20000 + i},
                           {"nickName", names[i - 1]},
                           {"fc", 98000 - i * 3170},
                           {"rank", i},
                           {"vipLvl", 16 - 2 * i},
                           {"npcFlag", false}});
    }
    social::askBoard(h.app(), 2);
    ASSERT_TRUE(answerAt(h, 58002, {{"rankInfo", entries}, {"rankUserInfo", {{"rank", 123456}}}}));
    h.advance(1.0);
    social::askRival(h.app(), 2);
    const auto seed = infoSeed();
    ASSERT_TRUE(answerAt(
        h, 58004, {{"rankTargetInfo", {{"nickName", "晨风"}, {"fc", 91660}, {"cardList", seed["rivalCards"]}}}}));
    h.advance(0.5);
}

// The arena screen with the dev server's arena reply over the campaign's player.
nlohmann::json arenaFixture(const std::string& name)
{
    std::ifstream in(std::string(BALL_SOURCE_DIR) + "/res/devserver/game/" + name + ".json");
    return nlohmann::json::parse(in)["result"];
}

void arena(apptest::AppHarness& h)
{
    campaignPlayer(h);
    h.app().state<app::Win01bData>().playerInfo->arenaChapNum = 5;
    h.app().state<home::Win02aTable>().resultTable =
        data::fromJson<arena::ArenaInfoReply>(arenaFixture("Arena.getInfo")).value();
    app::switchScene(h.app(), "arenaScene");
    h.advance(1.5);
}

// The get-stronger pop-up over the arena, as after a lost arena battle: its lists inside its frame.
void arenaGetStronger(apptest::AppHarness& h)
{
    arena(h);
    ASSERT_NE(ui::popStrengthenWindow(h.app()), nullptr);
    h.advance(0.5);
}

void arenaPurchase(apptest::AppHarness& h)
{
    arena(h);
    arena::TTmenuhomepageSelector37_05(h.app(), nullptr);
    ASSERT_TRUE(answer(h, 45002, {{"arenaChapNumInfo", 1}}));
    h.advance(0.5);
}

void arenaLineup(apptest::AppHarness& h)
{
    arena(h);
    arena::TTmenuhomepageSelector37_07(h.app(), 2);
    h.advance(0.5);
}

void arenaBonus(apptest::AppHarness& h)
{
    arena(h);
    arena::TTmenuhomepageSelector37_02(h.app(), 1, nullptr);
    ASSERT_TRUE(answer(h, 45004, arenaFixture("Arena.rankBonusInfo")));
    h.advance(0.8);
}

// The honour shop opened from the arena on the dev server's stock, goods 4 sold; then the goods
// pop-up of the item in slot 3.
void honourShop(apptest::AppHarness& h)
{
    arena(h);
    h.app().state<app::Win01bData>().playerInfo->honour = 150;
    std::ifstream in(std::string(BALL_SOURCE_DIR) + "/res/devserver/game/secret_market_progress.json");
    auto seed = nlohmann::json::parse(in);
    seed["stock"]["4"][2]["buyFlag"] = true;
    arena::TTmenuhomepageSelector37_02(h.app(), 4, nullptr);
    ASSERT_TRUE(answerAt(h, 45008,
                         {{"marketSecretRefreshInfo", seed["steps"]},
                          {"marketSecretRefreshTimeInfo", 1798561800000LL + 3725000},
                          {"marketSecretInfo", seed["stock"]}}));
    h.frames(3);
    h.advance(1.0);
}
void honourShopGoods(apptest::AppHarness& h)
{
    honourShop(h);
    auto root = h.app().state<shop::Gui3703Table>().root.lock();
    ASSERT_TRUE(root);
    auto menu = app::layoutMember<host::Menu>(h.app(), *root, shop::kHonourGoodsMenu);
    auto* item = menu ? dynamic_cast<host::MenuItem*>(menu->getChildByTag(3).get()) : nullptr;
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->activate());
    h.advance(0.5);
}

void arenaRecords(apptest::AppHarness& h)
{
    arena(h);
    arena::TTmenuhomepageSelector37_02(h.app(), 3, nullptr);
    auto records = arenaFixture("Arena.record");
    // Read against a server clock a little after the newest record.
    nlohmann::json envelope{{"errorCode", 0}, {"result", records}, {"serverTime", 1'767'000'300'000LL}};
    h.frames(2);
    ASSERT_TRUE(h.http().answer(45007, envelope.dump()));
    h.advance(0.8);
}

void arenaRanking(apptest::AppHarness& h)
{
    arena(h);
    arena::TTmenuhomepageSelector37_02(h.app(), 2, nullptr);
    ASSERT_TRUE(answer(h, 45006, arenaFixture("Arena.rank")));
    h.advance(0.8);
}

void arenaRankingPopup(apptest::AppHarness& h)
{
    arenaRanking(h);
    arena::openRankingPopup(h.app(), 2);
    h.advance(0.5);
}

// An arena battle against the second opponent, ended as a win with made-up damage, and its
// result screen from a reply that moved the player from rank 120 to 30.
void arenaResult(apptest::AppHarness& h)
{
    arena(h);
    auto& t = h.app().state<arena::Gui37Table>();
    ASSERT_GE(t.enemyData.size(), 2u);
    t.choseEnemyData = t.enemyData[1];
    h.app().modules().exec("arenaProcedure");
    app::callEntry<app::ArenaBegin>(h.app());
    app::switchScene(h.app(), "arenaCombatScene");
    h.advance(2.0);
    auto& globals = h.app().state<app::CombatAppState>().globals;
    auto* p = globals.gCombat ? dynamic_cast<combat::ArenaProcedure*>(globals.gCombat->Procedure.get()) : nullptr;
    ASSERT_NE(p, nullptr);
    p->damage = {{2, 820}, {3, 410}, {4, 1230}, {5, 0}, {11, 600}, {12, 300}};
    p->combatEnd(2);
    h.advance(4.0);
    auto reply = arenaFixture("Arena.getInfo");
    for (auto& entry : reply["arenaInfo"]) {
        if (entry["status"] == 2) {
            entry["index"] = 30;
        }
    }
    reply["arenaFinishInfo"] = {{"lastRank", 120}, {"newRank", 30}, {"gold", 50}};
    ASSERT_TRUE(answer(h, 38001, reply));
    h.advance(1.0);
}

// Continue from that result: the arena with the rank-up pop-up over it.
void arenaRankUp(apptest::AppHarness& h)
{
    arenaResult(h);
    app::TTmenuhomepageSelector372_01(h.app());
    h.advance(1.5);
}

// The tower on floor 6 of a climb that reached floor 11, line-up "a" below.
void towerScreen(apptest::AppHarness& h)
{
    campaignPlayer(h);
    auto& tower = campaign::handover(h.app()).tower;
    tower.towerInfo = {.layerNow = 5, .layerEver = 11};
    app::switchScene(h.app(), "towerMainScene");
    h.advance(1.0);
}

// Floor 6's record: three duels, then round 2 against the monster left.
campaign::TowerFightInfo towerRecord(bool success)
{
    auto unit = [](double hurt, double fc, long long position) {
        return campaign::TowerUnit{.hurt = hurt, .fc = fc, .position = position};
    };
    campaign::TowerFightInfo record;
    record.success = success;
    campaign::TowerRound first;
    first.round = 1;
    first.monsterMap = {{"1", unit(150, 0, 1)}, {"2", unit(160, 0, 2)}, {"3", unit(240, 20, 3)}};
    first.userCardMap = {
        {"1", unit(300, 150, 1)}, {"2", unit(280, 120, 2)}, {"3", unit(220, 0, 3)}, {"4", unit(200, 200, 4)}};
    record.tsl.push_back(first);
    record.bl = {
        {.type = 1, .code = 0, .num = 600}, {.type = 2, .code = 0, .num = 5}, {.type = 1, .code = 0, .num = 120000}};
    return record;
}

void towerDuel(apptest::AppHarness& h)
{
    towerScreen(h);
    campaign::handover(h.app()).tower.towerFightInfo = towerRecord(true);
    // The face-off's look: HP bars over the monsters, the player's row in place of the strip.
    tower::monsterRowLook(h.app(), true);
    if (auto row = tower::towerLayer(h.app())->getMember(std::string(tower::kFormationRow))) {
        row->setVisible(true);
    }
    if (auto strip = tower::towerVisit(h.app())->strip.lock()) {
        strip->setVisible(false);
    }
    h.app().modules().exec("tower_fight");
    tower::tower_enter_fight(h.app());
    h.advance(4.0); // the restraint, the banner, into the duels
}

void towerVictory(apptest::AppHarness& h)
{
    towerScreen(h);
    auto& tower = campaign::handover(h.app()).tower;
    tower.towerFightInfo = towerRecord(true);
    tower.towerInfo.layerNow = 12;
    h.app().modules().exec("tower_settlement");
    tower::popTowerSettlementWindow(h.app());
    h.advance(1.0);
}

void towerDefeat(apptest::AppHarness& h)
{
    towerScreen(h);
    campaign::handover(h.app()).tower.towerFightInfo = towerRecord(false);
    h.app().modules().exec("tower_battleFailed");
    tower::popTowerBattleFailedWindow(h.app());
    h.advance(1.0);
}

void towerRewards(apptest::AppHarness& h)
{
    towerScreen(h);
    campaign::handover(h.app()).tower.towerInfo.firstBonus = 1;
    h.app().modules().exec("tower_reward");
    tower::popTowerRewardWindow(h.app());
    h.advance(1.0);
}

void towerSweepRun(apptest::AppHarness& h)
{
    towerScreen(h);
    auto& rewards = tower::towerMainTable(h.app()).sweepRewardData;
    for (long long floor = 1; floor <= 5; ++floor) {
        rewards.push_back({.type = 1, .code = 0, .num = 100.0 * static_cast<double>(floor)});
        rewards.push_back({.type = 2, .code = 0, .num = 5});
    }
    h.app().modules().exec("tower_sweep");
    tower::popTowerSweepWindow(h.app());
    h.advance(0.1);
}

// 2026-12-30 12:20:00 at UTC+8: inside the midday window of the boss of type 1.
constexpr long long kBossNoonMs = (1798560000LL + 12 * 3600 + 20 * 60) * 1000;

// `seconds` past 12:20:00 (a refresh of the same server second as the one before is ignored).
bool answerAtBossNoon(apptest::AppHarness& h, int code, nlohmann::json result, int seconds = 0)
{
    h.frames(2);
    const nlohmann::json envelope{
        {"errorCode", 0}, {"result", std::move(result)}, {"serverTime", kBossNoonMs + seconds * 1000LL}};
    return h.http().answer(code, envelope.dump());
}

// The world boss at 12:20, its cooldown running, ten players on the ranking and three hurts to walk.
void bossScreen(apptest::AppHarness& h)
{
    campaignPlayer(h);
    app::openScreen(h.app(), "worldBossScene");
    h.frames(3);
    ASSERT_TRUE(answerAtBossNoon(h, 57001, {{"bossId", 1}, {"bossAttackCd", 20}, {"bossSpecialCard", {40043}}}));
    const char* names[] = {"星辰旅人", "晨风", "老朋友", "路人甲", "林间旅人",
                           "夜航者",   "北斗", "小雨",   "青山",   "白鹭"};
    auto rank = nlohmann::json::array();
    for (int i = 0; i < 10; ++i) {
        rank.push_back({{"no", i + 1}, {"playerName", names[i]}, {"hurtPercent", std::to_string(9 - i) + ".5%"}});
    }
    ASSERT_TRUE(answerAtBossNoon(h, 57003,
                                 {{"bossRefresh",
                                   {{"bossEnd", false},
                                    {"bossHp", "3600000"},
                                    {"lastHurts", {20000, 30000, 25000}},
                                    {"rank", rank},
                                    {"myRankNo", 14},
                                    {"myHurtPercent", "0.8%"}}}}));
    h.advance(1.0);
}

// An attack round: the first card felled by the boss's answer, the second round's strike rising.
void bossAttackRound(apptest::AppHarness& h)
{
    bossScreen(h);
    auto& state = boss::worldBossState(h.app());
    ASSERT_FALSE(state.held.empty()) << "the player's line-up a";
    const long long first = state.held.begin()->second.id;
    state.cd.reset();
    boss::updateStartMenuState(h.app(), boss::StartState::Ready);
    boss::attack(h.app());
    const nlohmann::json rounds = nlohmann::json::array(
        {{{"round", 1}, {"hurtList", {12000, 9800, 15300}}, {"miss", false}, {"cardId", first}, {"cardHurt", 1e9}},
         {{"round", 2}, {"hurtList", {11800, 10200, 14900}}, {"miss", true}, {"cardId", first}, {"cardHurt", 0}}});
    ASSERT_TRUE(answerAtBossNoon(h, 57002, {{"bossAttackResult", rounds}}));
    h.advance(2.3);
}

// The end window over the boss screen: money and five drops, two rows in view.
void bossEndWindow(apptest::AppHarness& h)
{
    bossScreen(h);
    h.app().modules().exec("worldBossEndReward");
    boss::EndResult end;
    end.myTotalHurt = "1250000";
    end.myRank = "14";
    end.killerName = "星辰旅人";
    end.money = 5000;
    for (long long code : {2, 3, 4, 2, 3}) {
        end.bonus.push_back({.type = 4, .code = code, .num = 1});
    }
    const auto& row = boss::worldBossState(h.app()).bossRow;
    boss::rankRewardInit(h.app(), row ? &*row : nullptr, end);
    h.frames(3);
}

// The drop window over the boss screen after an attack: money and four drops in its list.
void bossDropWindow(apptest::AppHarness& h)
{
    bossScreen(h);
    h.app().modules().exec("worldBossDropReward");
    std::vector<boss::RewardEntry> drops = {{.type = 1, .code = 0, .num = 3000}};
    for (long long code : {2, 3, 4}) {
        drops.push_back({.type = 4, .code = code, .num = 2});
    }
    boss::dropRewardInit(h.app(), drops);
    h.frames(3);
}

// The personal inspiration's alert over the boss screen at level 0.
void bossAlert(apptest::AppHarness& h)
{
    bossScreen(h);
    boss::inspire(h.app(), 1);
    h.advance(0.5); // past its growing in
}

// The special-card window over the boss screen: the boss's family 40043 and the player's cards.
void bossSpecialCards(apptest::AppHarness& h)
{
    bossScreen(h);
    auto* button = itemOf(h, boss::kFriendHandler);
    ASSERT_TRUE(button);
    button->activate();
    h.frames(3);
}

// The boss screen under its rank-reward window.
void bossRankWindow(apptest::AppHarness& h)
{
    bossScreen(h);
    auto* button = itemOf(h, "TTmenuWorldBossSelector_rankReward");
    ASSERT_TRUE(button);
    button->activate();
    h.frames(3);
}

// The invitation page in a scene of its own (the activity screen that holds it is not built):
// three invited players, tier 1 claimed, a rebate waiting.
void invitationPage(apptest::AppHarness& h)
{
    friendsPlayer(h);
    h.app().state<app::Win01bData>().playerInfo->inviteCode = "DEV001";
    auto lists = data::fromJson<social::InvitationLists>(nlohmann::json::parse(R"({
        "playerInviteInfo": [
            {"userId": 20001, "name": "老朋友", "cardCode": 4004101, "firstPay": 30, "firstPayState": 1},
            {"userId": 30001, "name": "路人甲", "cardCode": 4004002, "firstPay": 20, "firstPayState": 0},
            {"userId": 30002, "name": "林间旅人", "cardCode": 4004001, "firstPay": 0, "firstPayState": 0}],
        "playerInviteRewardInfo": [{"rewardCode": 1}]})"));
    ASSERT_TRUE(lists);
    social::storeInvitationLists(h.app(), *lists);
    h.app().modules().exec("gui_invite");
    auto scene = ui::pushLayoutScene(h.app(), std::string(social::kInvitePageLayout), "activityScene");
    ASSERT_TRUE(scene);
    social::gui_invite_init(h.app(), *app::rootLayerOf(*scene));
    h.advance(0.5);
}

// The equipment screen over home's player: the first card wears a strengthened sword and armour,
// the second its gloves, and loose pieces wait in the bag (the dev server's equipment list).
void equipmentScreen(apptest::AppHarness& h)
{
    h.app().entries().define<app::EnterGameScene>([] {});
    auto& repo = h.app().state<app::RepositoryState>().repository;
    ASSERT_FALSE(repo.load());
    h.runUntil([&repo] { return repo.loadFinished(); }, 500);
    ASSERT_TRUE(h.runUntil([&h] { return h.app().state<app::ModuleLoader>().ended; }, 600));
    auto read = [](const std::string& name) {
        std::ifstream in(std::string(BALL_SOURCE_DIR) + "/res/devserver/game/" + name + ".json");
        return nlohmann::json::parse(in);
    };
    for (const char* module : {"httpPost", "connection", "Error", "win02a", "gui_equipment"}) {
        h.app().modules().exec(module);
    }
    auto& session = h.app().state<app::Session>();
    session.otherSeverIp = "game.test:1";
    session.playerKey = "KEY";
    auto player = read("Player.getInfo")["result"];
    player["playerHoldEquipInfo"] = read("Equip.getInfo")["result"]["playerHoldEquipInfo"];
    const std::map<long long, nlohmann::json> worn = {{1, {{"a", {{"a", 101}, {"d", 102}}}}},
                                                      {2, {{"a", {{"b", 103}}}}}};
    const auto wear = [&worn](nlohmann::json& cards) {
        for (auto& card : cards) {
            if (auto it = worn.find(card["id"].get<long long>()); it != worn.end()) {
                card["equipMap"] = it->second;
            }
        }
    };
    wear(player["playerHoldCardInfo"]);
    wear(player["playerHoldFateCardInfo"]["a"]);
    // The cards each line-up offers for equipment: those it places.
    nlohmann::json offered = nlohmann::json::object();
    for (const auto& card : player["playerHoldCardInfo"]) {
        for (const auto& [letter, position] : card["rankMap"].items()) {
            offered[letter].push_back(card);
        }
    }
    player["playerHoldEquipCardInfo"] = offered;
    ASSERT_FALSE(app::updateDataCache(h.app(), player));
    app::openScreen(h.app(), "equipmentScene");
    h.advance(1.5); // the switch, the card row's and the panel's slide-ins
}

// Slot a's details pop-up over the screen.
void equipmentDetails(apptest::AppHarness& h)
{
    equipmentScreen(h);
    ASSERT_TRUE(itemOf(h, "TTmenuEquipmentPageSelector_equipPackage", 1));
    itemOf(h, "TTmenuEquipmentPageSelector_equipPackage", 1)->activate();
    h.advance(0.5);
}

// The strengthen pop-up of slot a's sword, opened from its details.
void equipmentStrengthen(apptest::AppHarness& h)
{
    equipmentDetails(h);
    ASSERT_TRUE(itemOf(h, "TTmenuCallBack_details_intensify"));
    itemOf(h, "TTmenuCallBack_details_intensify")->activate();
    h.advance(0.5);
}

// The bag over the equipment screen's store: the cards tab, line-up cards first.
void bagScreen(apptest::AppHarness& h)
{
    equipmentScreen(h);
    h.app().modules().exec("gui_packet");
    app::openScreen(h.app(), std::string(gear::kPacketSceneKey));
    h.advance(1.5);
}

// The bag's equipment tab.
void bagEquipmentTab(apptest::AppHarness& h)
{
    bagScreen(h);
    ASSERT_TRUE(itemOf(h, gear::kEquipTabHandler));
    itemOf(h, gear::kEquipTabHandler)->activate();
    h.advance(0.5);
}

// The cards tab in sale mode: spare cards first, the sale bar below the list.
void bagSaleMode(apptest::AppHarness& h)
{
    bagScreen(h);
    ASSERT_TRUE(itemOf(h, gear::kSellHandler));
    itemOf(h, gear::kSellHandler)->activate();
    h.advance(0.5);
}

// The five-star warning of a card sale, its strip scrolling past four cells. The seeded role has
// no spare card of five stars, so the picks stand in for them.
void bagSaleWarning(apptest::AppHarness& h)
{
    bagSaleMode(h);
    h.advance(1);
    auto& t = h.app().state<gear::GuiPacketTable>();
    t.CardSellList.ids.clear();
    for (auto& card : t.cards) {
        if (!card.hsingFlag && t.CardSellList.ids.size() < 6) {
            card.NowQuality = 5;
            t.CardSellList.ids.push_back(card.UID);
        }
    }
    ASSERT_GE(t.CardSellList.ids.size(), 5U);
    ASSERT_TRUE(itemOf(h, gear::kSellHandler));
    itemOf(h, gear::kSellHandler)->activate();
    h.advance(0.5);
}

// The bag's items tab: each item in its quality frame with its icon.
void bagItemTab(apptest::AppHarness& h)
{
    bagScreen(h);
    ASSERT_TRUE(itemOf(h, gear::kItemTabHandler));
    itemOf(h, gear::kItemTabHandler)->activate();
    h.advance(0.5);
}

// The bag's pieces tab: a piece that composes, then one short of its count, greyed.
void bagPieceTab(apptest::AppHarness& h)
{
    bagScreen(h);
    ASSERT_TRUE(itemOf(h, gear::kPieceTabHandler));
    itemOf(h, gear::kPieceTabHandler)->activate();
    h.advance(0.1);
    ASSERT_TRUE(
        answer(h, 54009,
               {{"playerHoldCardPieceInfo",
                 {{{"id", 1}, {"pieceCode", 9003}, {"num", 32}}, {{"id", 2}, {"pieceCode", 9001}, {"num", 5}}}}}));
    h.advance(0.5);
}

// The count pop-up of the items tab's first row, as its open button opens it.
void bagOpenCount(apptest::AppHarness& h)
{
    bagItemTab(h);
    auto open = h.app().handlers().get(gear::kOpenPackHandler);
    ASSERT_TRUE(open);
    auto sender = host::MenuItem::create();
    sender->setTag(1);
    open(*sender);
    h.advance(0.5);
}

// The reveal of the card the first piece row composes, once its star timeline has run.
void bagComposeReveal(apptest::AppHarness& h)
{
    bagPieceTab(h);
    auto& t = h.app().state<gear::GuiPacketTable>();
    ASSERT_FALSE(t.pieces.empty());
    const auto code = static_cast<long long>(t.pieces.front().localData.numberOr("cardCode", 0));
    auto compose = h.app().handlers().get(gear::kComposeHandler);
    ASSERT_TRUE(compose);
    auto sender = host::MenuItem::create();
    sender->setTag(1);
    compose(*sender);
    ASSERT_TRUE(
        answer(h, 54001,
               {{"playerCardAddInfo", {{{"id", 27}, {"cardCode", code}}}},
                {"playerHoldCardPieceInfo",
                 {{{"id", 1}, {"pieceCode", 9003}, {"num", 2}}, {{"id", 2}, {"pieceCode", 9001}, {"num", 5}}}}}));
    h.advance(2.0);
}

// The gem screen of the card at position 3 over the equipment screen's store, with the dev server's
// gems: slot c (tone 4) opens two sockets, socket 1's inlay panel shows.
void stoneScreen(apptest::AppHarness& h)
{
    equipmentScreen(h);
    std::ifstream in(std::string(BALL_SOURCE_DIR) + "/res/devserver/game/Stone.getInfo.json");
    ASSERT_FALSE(app::updateDataCache(h.app(), nlohmann::json::parse(in)["result"]));
    auto& store = h.app().state<app::Win01bData>();
    store.playerHoldEquipCardInfo["a"][3].equipMap["a"] = {{"a", 114}, {"c", 115}};
    data::CardView card;
    card.UID = 3;
    card.Speed = 100;
    h.app().modules().exec("stoneMain");
    app::openScreen(h.app(), gear::kStoneMainScene, gear::StoneSceneArguments{card, 3});
    h.advance(1);
    gear::TTmenuStoneSelector_selStoneBox(h.app(), 3, nullptr);
    h.advance(0.2);
}

// The compose pop-up of 7003 over the gem screen: two materials and the item.
void stoneCompose(apptest::AppHarness& h)
{
    stoneScreen(h);
    gear::stoneMerge_init(h.app(), 7003, 1);
    h.advance(0.2);
}

// The recipe screen's first page.
void stoneRecipes(apptest::AppHarness& h)
{
    stoneScreen(h);
    ASSERT_TRUE(itemOf(h, gear::kStoneScrollHandler));
    itemOf(h, gear::kStoneScrollHandler)->activate();
    h.advance(1);
}

// The shop on the draw tab at a fixed server time: tier 2's countdown running, tier 3's over.
void shopDrawTab(apptest::AppHarness& h)
{
    cardDetailSetUp(h);
    auto& player = *h.app().state<app::Win01bData>().playerInfo;
    player.gold = 3200;
    player.friendPoint = 1200;
    h.app().modules().exec("gui31");
    app::switchScene(h.app(), "shopScene");
    h.frames(3);
    ASSERT_TRUE(answerAt(h, 23014, {{"canalFirstChargeInfo", false}}));
    // Tier 2 drawn free an hour ago, tier 3's two days are over.
    const auto now = static_cast<double>(ui::serverSeconds(h.app()));
    h.app().state<ui::SharedBarsState>().cardDrawInfo =
        std::vector<ui::CardDrawRecord>{{1, 0}, {3, 0}, {4, (now - 3600) * 1000}, {6, 0}, {8, (now - 172800) * 1000}};
    shop::refreshDrawTab(h.app());
    h.advance(1.0);
}
void shopTierPopup(apptest::AppHarness& h)
{
    shopDrawTab(h);
    shop::tapTier(h.app(), 3, nullptr);
    h.advance(0.5);
}
nlohmann::json drawnCards(int count)
{
    const long long cards[] = {4015801, 4004401, 4004001, 4004102, 4022301,
                               4004601, 4004101, 4004301, 4022302, 4022201};
    auto list = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back(cards[i]);
    }
    return list;
}
void shopPoster(apptest::AppHarness& h)
{
    shopTierPopup(h);
    app::send(h.app(), shop::CardDraw{8});
    ASSERT_TRUE(answerAt(h, 23006, {{"cardDrawResultInfo", drawnCards(1)}}));
    h.advance(2.0);
}
// The market tab with the fixture's goods and the bag expansions, then its pop-ups.
void shopMarketTab(apptest::AppHarness& h)
{
    shopDrawTab(h);
    auto& player = *h.app().state<app::Win01bData>().playerInfo;
    player.vipLevel = 1;
    player.money = 52000;
    shop::selectTab(h.app(), 2, nullptr);
    nlohmann::json rows = nlohmann::json::array();
    rows.push_back({{"id", 1}, {"itemCode", 2001}, {"itemBuyType", 0}, {"moneyType", 1}});
    rows.push_back({{"id", 2}, {"itemCode", 2002}, {"itemBuyType", 0}, {"buyNum", 2}, {"moneyType", 2}});
    rows.push_back({{"id", 3}, {"itemCode", 521}, {"itemBuyType", 0}, {"buyNum", 1}, {"moneyType", 2}});
    for (long long level = 0; level <= 5; ++level) {
        rows.push_back({{"id", 100 + level},
                        {"itemCode", 1000 + level},
                        {"itemBuyType", 1},
                        {"vipLvlLimit", level},
                        {"buyLimit", level != 1},
                        {"moneyType", 2}});
    }
    ASSERT_TRUE(answerAt(h, 23012, {{"marketInfo", rows}}));
    h.advance(1.0);
}
void shopVipTab(apptest::AppHarness& h)
{
    shopMarketTab(h);
    shop::selectTab(h.app(), 3, nullptr);
    h.advance(1.0);
}
void shopQuantity(apptest::AppHarness& h)
{
    shopMarketTab(h);
    shop::buyRow(h.app(), 2, nullptr);
    shop::stepQuantity(h.app(), 1);
    h.advance(3.0);
}
void shopGoldShortage(apptest::AppHarness& h)
{
    shopMarketTab(h);
    h.app().state<app::Win01bData>().playerInfo->gold = 20;
    shop::buyRow(h.app(), 4, nullptr);
    h.advance(0.5);
}
void shopPackContents(apptest::AppHarness& h)
{
    shopMarketTab(h);
    shop::openPackContents(h.app(), 2);
    h.advance(0.5);
}
void shopRechargeTab(apptest::AppHarness& h)
{
    shopDrawTab(h);
    shop::selectTab(h.app(), 4, nullptr);
    ASSERT_TRUE(answerAt(h, 23015,
                         {{"canalPayRateInfo",
                           {{"1", 1},
                            {"2", 2},
                            {"3", 1},
                            {"4", 1},
                            {"5", 2},
                            {"6", 1},
                            {"7", 1},
                            {"10000", "com.qelvyra.tolvaremund.month"}}}}));
    h.advance(1.0);
}
// The secret shop over home on tier 1, the dev server's stock with goods 1 sold, an hour and two
// minutes to the restock; then the goods pop-up of the equipment in slot 3.
// The activities hub from home's list: the level page first (tier 1 claimed, level 12 reaching
// tier 2 of the rest), the dots of home's prompts on the strip.
void activityHub(apptest::AppHarness& h)
{
    home(h);
    ui::openActivityView(h.app(), 0);
    std::ifstream in(std::string(BALL_SOURCE_DIR) + "/res/devserver/game/Canal.getActivityList.json");
    auto list = nlohmann::json::parse(in);
    // These shots keep the level page first (the dev server now leads with the total login, where
    // the guide's claim is).
    for (auto& activity : list["result"]["canalActivityInfo"]) {
        if (activity["code"] == "QX0009") {
            activity["sort"] = 1;
        } else if (activity["code"] == "QX0007") {
            activity["sort"] = 2;
        }
    }
    h.frames(2);
    ASSERT_TRUE(h.http().answer(4018, list.dump()));
    h.advance(0.5);
    ASSERT_TRUE(answer(h, 24002, {{"canalLvlUpBonusInfo", {{{"activityId", 1}}}}}));
    h.advance(1.2);
}
// Its total login page, reached by the strip's second icon: day 3 reaches tiers 1 and 2.
void activityTotalLogin(apptest::AppHarness& h)
{
    activityHub(h);
    h.advance(1.1);
    shop::swithActivityPage(h.app(), 1);
    h.advance(0.6);
    ASSERT_TRUE(answer(h, 24004, {{"canalTLoginBonusInfo", nlohmann::json::array()}}));
    h.advance(0.8);
}
// Its growth fund page (the fifth icon): bought, the level 10 payout claimed, level 12 short of
// the level 20 one.
void activityFund(apptest::AppHarness& h)
{
    activityHub(h);
    h.advance(1.1);
    shop::swithActivityPage(h.app(), 4);
    h.advance(0.6);
    ASSERT_TRUE(answer(h, 24052, {{"canalActivityFundInfo", {{"flag", true}, {"code", "1"}}}}));
    h.advance(0.8);
}
// Its month card page (the sixth icon): 12 days left, today's reward not taken, the daily pack's
// contents in the strip.
void activityMonthCard(apptest::AppHarness& h)
{
    activityHub(h);
    h.advance(1.1);
    shop::swithActivityPage(h.app(), 5);
    h.advance(0.6);
    ASSERT_TRUE(answer(
        h, 24055, {{"canalActivityMonthTicketInfo", {{"leftDays", 12}, {"todayPicked", false}, {"bonusId", 104}}}}));
    h.advance(0.8);
}
// Its series login page (the third icon): two days counted, the claim open.
void activitySeriesLogin(apptest::AppHarness& h)
{
    activityHub(h);
    h.advance(1.1);
    shop::swithActivityPage(h.app(), 2);
    h.advance(0.6);
    ASSERT_TRUE(answer(h, 24006, {{"canalSloginBonusInfo", {{"sum", 2}, {"commitTime", 0}}}}));
    h.advance(0.8);
}

// Its mammon page (the ninth icon): level 1 invested in, the server's 97 drawn, the reel turning
// with its first three columns stopped on 0, 0, 0.
void activityMammon(apptest::AppHarness& h)
{
    activityHub(h);
    h.advance(1.1);
    shop::swithActivityPage(h.app(), 8);
    h.advance(0.6);
    ASSERT_TRUE(answer(h, 24012, {{"canalMammonInfo", 1}}));
    h.advance(0.5);
    h.app().state<app::Win01bData>().playerInfo->gold = 500;
    auto page = shop::hubPageRoot(h.app(), shop::kMammonActivity);
    ASSERT_TRUE(page);
    auto invest = app::layoutMember<host::Node>(h.app(), *page, shop::kMammonInvest);
    ASSERT_TRUE(invest);
    const auto box = invest->getContentSize();
    h.tap(invest->convertToWorldSpace({box.width / 2, box.height / 2}));
    ASSERT_TRUE(answer(h, 24013, {{"canalMammonInfo", 2}, {"canalMammonResultInfo", 97}}));
    h.advance(1.5);
    ASSERT_TRUE(answer(h, 24059, {{"playerPromptInfo", {{"QX0001", 1}}}}));
    for (int i = 0; i < 600 && shop::gui32Table(h.app()).mammon.nextStop < 4; ++i) {
        h.frames(1);
    }
    h.frames(9);
}
// Its total recharge page (the tenth icon): 300 gold recharged, tier 1 claimed, tier 2 reached,
// tier 3 not; the activity has no end.
void activityTotalRecharge(apptest::AppHarness& h)
{
    activityHub(h);
    h.app().state<app::Win01bData>().playerInfo->totalGold = 300;
    h.advance(1.1);
    shop::swithActivityPage(h.app(), 9);
    h.advance(0.6);
    ASSERT_TRUE(answer(h, 24016, {{"canalSumChargeInfo", {{{"id", 1}, {"state", 2}}, {{"id", 2}, {"state", 1}}}}}));
    h.advance(0.8);
}
// Its first charge page (the fourth icon), as laid out.
void activityFirstCharge(apptest::AppHarness& h)
{
    activityHub(h);
    h.advance(1.1);
    shop::swithActivityPage(h.app(), 3);
    h.advance(0.8);
}
// Its free gold page (the eleventh icon) at 11:30 on the phone's clock (UTC+8) with the gift open:
// lit.
void activityFreeGold(apptest::AppHarness& h)
{
    activityHub(h);
    h.advance(1.1);
    shop::swithActivityPage(h.app(), 10);
    h.advance(0.6);
    h.frames(2);
    ASSERT_TRUE(h.http().answer(
        24008,
        nlohmann::json{{"errorCode", 0}, {"result", {{"canalBroadGoldInfo", true}}}, {"serverTime", 1799983800000LL}}
            .dump()));
    h.advance(0.8);
}
// Its money fortune page (the seventh icon): VIP 4 with draw 2 next, at level 12.
void activityMoneyFortune(apptest::AppHarness& h)
{
    activityHub(h);
    h.app().state<app::Win01bData>().playerInfo->vipLevel = 4;
    h.advance(1.1);
    shop::swithActivityPage(h.app(), 6);
    h.advance(0.6);
    ASSERT_TRUE(answer(h, 24018, {{"canalDrawGoldInfo", 2}}));
    h.advance(0.8);
}

void secretShop(apptest::AppHarness& h)
{
    home(h);
    std::ifstream in(std::string(BALL_SOURCE_DIR) + "/res/devserver/game/secret_market_progress.json");
    auto seed = nlohmann::json::parse(in);
    seed["stock"]["1"][1]["buyFlag"] = true;
    h.app().state<app::Win01bData>().playerInfo->gold = 2480;
    app::send(h.app(), ui::GetSecretInfo{});
    ASSERT_TRUE(answerAt(h, 4045,
                         {{"marketSecretRefreshInfo", seed["steps"]},
                          {"marketSecretRefreshTimeInfo", 1798561800000LL + 3725000},
                          {"marketSecretInfo", seed["stock"]}}));
    h.advance(1.0);
}
void secretShopGoods(apptest::AppHarness& h)
{
    secretShop(h);
    auto overlay = h.app().state<shop::RandomShopTable>().RandomShopCCB.lock();
    ASSERT_TRUE(overlay);
    auto menu = app::layoutMember<host::Menu>(h.app(), *overlay, shop::kSecretGoodsMenu);
    auto* item = menu ? dynamic_cast<host::MenuItem*>(menu->getChildByTag(3).get()) : nullptr;
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->activate());
    h.advance(0.5);
}
// The seven-day pop-up over home with the dev server's progress on day 3 of the day count (task 301
// claimable); then day 1, all four done, task 102 claimable and the day's reward to take.
void sevenDay(apptest::AppHarness& h)
{
    home(h);
    std::ifstream in(std::string(BALL_SOURCE_DIR) + "/res/devserver/game/Canal.getParkourInfo.json");
    auto seed = nlohmann::json::parse(in);
    h.app().state<app::Win01bData>().playerInfo->cumulative = 3;
    h.app().state<app::Win01bData>().playerInfo->guideStep = 20;
    app::send(h.app(), home::GetParkourInfo{});
    ASSERT_TRUE(answerAt(h, 4096, seed["result"]));
    h.advance(1.0);
}
void sevenDayFirst(apptest::AppHarness& h)
{
    sevenDay(h);
    auto strip = h.app().state<shop::Gui38Table>().activityList.lock();
    ASSERT_TRUE(strip);
    auto cell = strip->cellAtIndex(0);
    auto menu = cell ? cell->getChildByTag(1)->getChildByTag(shop::sevenday::kMenu) : nullptr;
    auto* day = menu ? dynamic_cast<host::MenuItem*>(menu->getChildByTag(1).get()) : nullptr;
    ASSERT_NE(day, nullptr);
    ASSERT_TRUE(day->activate());
    h.advance(0.5);
}
// The VIP screen from the shop at VIP 3, its own pack used up; then the details at level 5.
void vipScreen(apptest::AppHarness& h)
{
    shopVipTab(h);
    auto& player = *h.app().state<app::Win01bData>().playerInfo;
    player.vipLevel = 3;
    player.totalGold = 1500;
    h.app().modules().exec("gui_vip");
    app::openScreen(h.app(), shop::kVipScene, {.mode = shop::GuiVipModel::shopToVip});
    h.frames(5);
    h.advance(1.0);
}
void vipDetails(apptest::AppHarness& h)
{
    vipScreen(h);
    shop::showVipDetails(h.app());
    shop::pickDetailsLevel(h.app(), 5);
    h.advance(1.0);
}
void quickCharge(apptest::AppHarness& h)
{
    shopDrawTab(h);
    h.app().modules().exec("gui3101");
    shop::gui3101_init(h.app());
    h.frames(3);
    h.advance(0.5);
}
void shopRing(apptest::AppHarness& h)
{
    shopTierPopup(h);
    app::send(h.app(), shop::CardTenDraw{9});
    ASSERT_TRUE(answerAt(h, 23007, {{"cardDrawResultInfo", drawnCards(10)}}));
    for (int i = 0; i < 40; ++i) {
        h.advance(0.5);
    }
}

// The team mission list: two boards, the first open on its difficulty selector with the two
// other difficulties shown.
void teamMissionList(apptest::AppHarness& h)
{
    campaignPlayer(h);
    h.app().state<app::Win01bData>().playerInfo->spirit = 8;
    h.app().state<app::Win01bData>().playerInfo->spiritMax = 10;
    app::openScreen(h.app(), "multiModelListScene");
    h.frames(3);
    ASSERT_TRUE(
        answerAt(h, 49003, {{"missionGroupInfo", {{{"code", 500011}}, {{"code", 500012}}, {{"code", 500001}}}}}));
    h.frames(2);
    team::tapBoard(h.app(), 5);
    h.advance(0.5);
    team::toggleDifficulties(h.app(), 5);
    h.advance(0.3);
}

// The team reward screen after its count-ups: coins, experience and three icons.
void teamReward(apptest::AppHarness& h)
{
    campaignPlayer(h);
    com::vekt::velin::network::proto::TeamDTO team;
    team.set_serverid(1);
    team.set_host("127.0.0.1");
    team.set_port(1);
    team.set_id(1001);
    team.set_instanceid(500011);
    auto* wave = team.add_teambonusdto();
    const int bonuses[][3] = {{1, 0, 100}, {6, 4004001, 2}, {7, 8101, 1}, {4, 2, 3}};
    for (const auto& b : bonuses) {
        auto* entry = wave->add_missionbonusdto();
        entry->set_type(b[0]);
        entry->set_code(b[1]);
        entry->set_num(b[2]);
    }
    h.app().state<app::TeamModeState>().TeamInfo = team;
    app::openScreen(h.app(), "multiModelRewardScene");
    h.advance(7.0);
}

// The team room with two members: the captain on seat 1, a mate on seat 2, two waiting seats.
void teamRoom(apptest::AppHarness& h)
{
    campaignPlayer(h);
    h.app().state<app::Win01bData>().playerInfo->spirit = 6;
    h.app().state<app::Win01bData>().playerInfo->spiritMax = 10;
    auto address = app::TeamServerAddress::fromPlatformReply("127.0.0.1", 4000);
    ASSERT_TRUE(address);
    const auto* row = h.app().state<app::RepositoryState>().repository.find("Mission_group", 500011.0);
    ASSERT_NE(row, nullptr);
    app::openScreen(h.app(), team::kMultiModelRoomScene, team::MultiModelRoomArguments{*address, *row, std::nullopt});
    h.frames(3);
    com::vekt::velin::network::proto::CreateTeam_S2C_Msg reply;
    reply.set_retcode(1);
    auto* t = reply.mutable_teamdto();
    t->set_serverid(1);
    t->set_host("127.0.0.1");
    t->set_port(4000);
    t->set_id(1024);
    t->set_password("");
    t->set_autostart(false);
    t->set_instanceid(500011);
    t->set_creator(10001);
    t->set_createtime(0);
    t->set_captain(10001);
    const struct {
        long long userId;
        const char* name;
        int position;
        int cards[2];
    } members[] = {{20002, "晴川", 2, {4004201, 4004001}}, {10001, "星野", 1, {4004001, 4004201}}};
    for (const auto& m : members) {
        auto* member = t->add_memberdto();
        member->set_userid(m.userId);
        member->set_name(m.name);
        member->set_position(m.position);
        member->set_status(1);
        for (const int code : m.cards) {
            auto* card = member->add_carddto();
            card->set_cardcode(code);
            card->set_cardlevel(12);
        }
    }
    auto& connection = h.app().longConnection();
    const auto type = connection.dictionaries().s2c("CreateTeam");
    ASSERT_TRUE(type);
    connection.longFuc().find(*type)->handler(reply);
    h.advance(0.5);
}

// The room's exit pop-up over two members.
void teamRoomExit(apptest::AppHarness& h)
{
    teamRoom(h);
    team::openExitPopup(h.app());
    h.advance(0.5);
}

class Screenshots : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override { sdl_test::useStandInDrivers(); }
};

TEST_P(Screenshots, ScreenIsDrawnInTheGeneratedStyle)
{
    const Screen& screen = GetParam();
    apptest::HarnessOptions options;
    options.frameSize = screen.frame;
    options.picturesDir = BALL_PICTURES_DIR;
    host::native::NativeParts native;
    if (screen.phoneAtUtc8) {
        native.clock = std::make_unique<host::native::FakeWallClock>(kBossNoonMs, 8 * 60);
    }
    apptest::AppHarness h(options, std::move(native));
    ASSERT_FALSE(h.startUp().failedModule);
    h.advance(1.5); // the logo has faded in
    if (screen.show) {
        screen.show(h);
        h.frames(2);
    }

    const fs::path shot =
        screenshot_test::saveOffscreen(h.director(), screen.frame, h.app().options().resDir, screen.name);
    screenshot_test::checkScreenshot(screen.name, shot, h.app().engine().textures);
}

INSTANTIATE_TEST_SUITE_P(
    BuiltScreens, Screenshots,
    ::testing::Values(
        Screen{"Mainpage_Login", {640, 960}, {}},
        // Taller and wider devices show the border strips beside the design area.
        Screen{"Mainpage_Login_640x1136", {640, 1136}, {}}, Screen{"Mainpage_Login_768x1024", {768, 1024}, {}},
        Screen{"Popup_001", {640, 960}, popup}, Screen{"Gui_reconnect", {640, 960}, reconnect},
        Screen{"Hint001", {640, 960}, tip}, Screen{"loading", {640, 960}, connecting},
        Screen{"Gui01_bars", {640, 960}, bars}, Screen{"Gui_notice", {640, 960}, notice},
        Screen{"Popup_award", {640, 960}, rewards}, Screen{"Gui35", {640, 960}, settings},
        Screen{"ServerSelectLayer", {640, 960}, areaList}, Screen{"Gui_loading", {640, 960}, loadingBar},
        Screen{"Guide_bubble", {640, 960}, guideBubble}, Screen{"Guide_hole", {640, 960}, guideHole},
        Screen{"Gui01", {640, 960}, home}, Screen{"activity_firstRecharge", {640, 960}, firstRecharge},
        Screen{"Login_04", {640, 960}, accountLogin}, Screen{"Login_05", {640, 960}, quickRegistration},
        Screen{"Login_07", {640, 960}, nickname}, Screen{"Login_08", {640, 960}, firstCard},
        Screen{"Gui03", {640, 960}, worldMap}, Screen{"Gui04", {640, 960}, stageList},
        Screen{"GuiStarBonus_1", {640, 960}, starChests}, Screen{"Gui03_elite", {640, 960}, eliteMap},
        Screen{"Gui05", {640, 960}, supportPick}, Screen{"Cell03d", {640, 960}, earlierSupportList},
        Screen{"GUIWindow04b", {640, 960}, earlierStageMap}, Screen{"GUIWindow04d", {640, 960}, earlierStageGift},
        Screen{"GUIWindow05b", {640, 960}, formationUpgrade}, Screen{"GUIWindow05c", {640, 960}, formationSkills},
        Screen{"Gui06", {640, 960}, lineup}, Screen{"popBuyPower", {640, 960}, staminaPurchase},
        Screen{"popLimitPacket", {640, 960}, cardCapacity}, Screen{"GUI07", {640, 960}, missionResult},
        Screen{"GUI07_3", {640, 960}, friendOffer}, Screen{"GUI07_1", {640, 960}, rewardScreen},
        Screen{"GUI07_6", {640, 960}, levelUp}, Screen{"Gui_mission_activity", {640, 960}, activityBoard},
        Screen{"Gui_mission_activity_open", {640, 960}, activityBoardOpen},
        Screen{"GUIWindow03d", {640, 960}, earlierFriendInfo}, Screen{"GUIWindow03b", {640, 960}, earlierFriendList},
        Screen{"GUIWindow06e", {640, 960}, earlierNewCard}, Screen{"GUIWindow06b", {640, 960}, earlierDefeat},
        Screen{"GUIWindow06a", {640, 960}, earlierVictoryShown},
        Screen{"GUIWindow06c", {640, 960}, earlierVictoryLevelUp}, Screen{"GUIWindow03c", {640, 960}, earlierAddFriend},
        Screen{"GUIWindow05a", {640, 960}, earlierFormation},
        Screen{"Gui_mission_activity_buy", {640, 960}, challengePurchase},
        Screen{"Gui11_general", {640, 960}, generalMenu}, Screen{"Gui11", {640, 960}, partnerHub},
        Screen{"Gui12", {640, 960}, formation}, Screen{"Gui12_6", {640, 960}, slotPicker},
        Screen{"Gui31", {640, 960}, shopDrawTab}, Screen{"Gui31_7", {640, 960}, shopTierPopup},
        Screen{"wanted_icon_sub2", {640, 960}, shopPoster}, Screen{"WantedScroll", {640, 960}, shopRing},
        Screen{"Gui31_2", {640, 960}, shopMarketTab}, Screen{"Gui31_2_vip", {640, 960}, shopVipTab},
        Screen{"Gui_BuyNum", {640, 960}, shopQuantity}, Screen{"Gui31_1", {640, 960}, shopGoldShortage},
        Screen{"Gui31_5", {640, 960}, shopPackContents}, Screen{"Gui31_9", {640, 960}, shopRechargeTab},
        Screen{"GUI_VIP", {640, 960}, vipScreen}, Screen{"Gui_VIP_details", {640, 960}, vipDetails},
        Screen{"Gui32", {640, 960}, activityHub}, Screen{"Gui32_7", {640, 960}, activityTotalLogin},
        Screen{"Gui32_3", {640, 960}, activitySeriesLogin}, Screen{"activity_fund", {640, 960}, activityFund},
        Screen{"activity_month_main", {640, 960}, activityMonthCard}, Screen{"Gui32_1", {640, 960}, activityMammon},
        Screen{"Gui32_2", {640, 960}, activityTotalRecharge}, Screen{"Gui32_8", {640, 960}, activityFirstCharge},
        Screen{"Gui32_4", {640, 960}, activityFreeGold, true}, Screen{"Gui32_5", {640, 960}, activityMoneyFortune},
        Screen{"Gui32_9", {640, 960}, secretShop}, Screen{"Gui32_95", {640, 960}, secretShopGoods},
        Screen{"Gui38", {640, 960}, sevenDay}, Screen{"Gui38_day1", {640, 960}, sevenDayFirst},
        Screen{"UI_ZD01_7", {640, 960}, quickCharge}, Screen{"Gui18", {640, 960}, cardDetailSkills},
        Screen{"Gui18_fates", {640, 960}, cardDetailFates}, Screen{"Gui18_soul", {640, 960}, cardDetailSoul},
        Screen{"Gui18_draw", {640, 960}, drawResult}, Screen{"GUI13", {640, 960}, cardList},
        Screen{"GUI13_material", {640, 960}, materialPick}, Screen{"Gui14_old", {640, 960}, oldLevelUp},
        Screen{"GUIWindow07b", {640, 960}, oldLineup}, Screen{"GUIWindow07c", {640, 960}, oldReplaceCard},
        Screen{"GUIWindow07e", {640, 960}, oldStrengthen}, Screen{"GUIWindow07f", {640, 960}, oldRefine},
        Screen{"GUIWindow07g", {640, 960}, oldEvolution}, Screen{"GUIWindow07m", {640, 960}, oldSwallow},
        Screen{"GUIWindow07N", {640, 960}, oldBatchSwallow}, Screen{"GUIWindow07i", {640, 960}, skillItemUpgrade},
        Screen{"GUIWindow07j", {640, 960}, treasureScreen}, Screen{"GUIWindow07k", {640, 960}, treasureBatchScreen},
        Screen{"GUIWindow07h", {640, 960}, aptitudeReroll}, Screen{"GUIWindow07l", {640, 960}, batchAptitudeReroll},
        Screen{"Cell07N", {640, 960}, aptitudeChange}, Screen{"GUIWindow07o", {640, 960}, skillReroll},
        Screen{"Gui14_result", {640, 960}, levelUpResult}, Screen{"GUI13_picker", {640, 960}, earlierCardPicker},
        Screen{"Gui19", {640, 960}, olderFate}, Screen{"Gui19_bond", {640, 960}, olderFateBond},
        Screen{"Gui24", {640, 960}, olderSoul}, Screen{"Gui12_3", {640, 960}, confirmStub},
        Screen{"Gui15", {640, 960}, evolution}, Screen{"Gui17", {640, 960}, oldItemBag},
        Screen{"Gui17_by_type", {640, 960}, oldItemBagByType}, Screen{"Gui17_popup", {640, 960}, oldItemPopup},
        Screen{"Gui_cardPiece", {640, 960}, cardPiecePopup}, Screen{"popPublicHint", {640, 960}, evolutionFinalForm},
        Screen{"chraup", {640, 960}, breakthrough}, Screen{"Gui15_1", {640, 960}, itemSources},
        Screen{"Gui33", {640, 960}, fateScreen}, Screen{"Gui33_partners", {640, 960}, fatePartners},
        Screen{"Gui33_7", {640, 960}, fatePurchase}, Screen{"Gui34", {640, 960}, soulScreen},
        Screen{"Gui20", {640, 960}, friendsHub}, Screen{"Gui20_5", {640, 960}, friendList},
        Screen{"Gui20_6", {640, 960}, friendRequests}, Screen{"Gui_room", {640, 960}, roomHub},
        Screen{"Gui_room_02", {640, 960}, roomMissionGroups}, Screen{"Gui_room_06", {640, 960}, roomTeamInfo},
        Screen{"Gui37", {640, 960}, arena}, Screen{"strengthen_main", {640, 960}, arenaGetStronger},
        Screen{"Gui37_purchase", {640, 960}, arenaPurchase}, Screen{"Gui37_lineup", {640, 960}, arenaLineup},
        Screen{"Gui37_4", {640, 960}, arenaBonus}, Screen{"Gui37_fight_record", {640, 960}, arenaRecords},
        Screen{"Gui37_arena_rank", {640, 960}, arenaRanking}, Screen{"Gui37_2", {640, 960}, arenaResult},
        Screen{"Gui37_top_layer", {640, 960}, arenaRankUp}, Screen{"Gui37_3", {640, 960}, honourShop},
        Screen{"Gui37_35", {640, 960}, honourShopGoods}, Screen{"Gui23", {640, 960}, taskScreen},
        Screen{"Gui23_daily", {640, 960}, taskDaily}, Screen{"Gui25_panel", {640, 960}, mailPanel},
        Screen{"GUI_rank_vs", {640, 960}, powerBoardRival},
        Screen{"Gui37_arena_rank_pop", {640, 960}, arenaRankingPopup}, Screen{"tower_main", {640, 960}, towerScreen},
        Screen{"tower_duel", {640, 960}, towerDuel}, Screen{"tower_settlement", {640, 960}, towerVictory},
        Screen{"strengthen_battleFailed", {640, 960}, towerDefeat}, Screen{"tower_reward", {640, 960}, towerRewards},
        Screen{"tower_sweep", {640, 960}, towerSweepRun}, Screen{"WorldBoss_scene", {640, 960}, bossScreen, true},
        Screen{"WorldBoss_rankReward", {640, 960}, bossRankWindow, true},
        Screen{"WorldBoss_redhit", {640, 960}, bossAttackRound, true},
        Screen{"WorldBoss_endReward", {640, 960}, bossEndWindow, true},
        Screen{"WorldBoss_drop", {640, 960}, bossDropWindow, true},
        Screen{"WorldBoss_alert", {640, 960}, bossAlert, true},
        Screen{"WorldBoss_specialCard", {640, 960}, bossSpecialCards, true},
        Screen{"Gui32_10", {640, 960}, invitationPage}, Screen{"MultiModel_list", {640, 960}, teamMissionList},
        Screen{"MultiModel_reward", {640, 960}, teamReward}, Screen{"Gui_equipment", {640, 960}, equipmentScreen},
        Screen{"Gui_equip_details", {640, 960}, equipmentDetails}, Screen{"MultiModel_room", {640, 960}, teamRoom},
        Screen{"MultiModel_exitRoom", {640, 960}, teamRoomExit},
        Screen{"Gui_equip_intensify", {640, 960}, equipmentStrengthen}, Screen{"GUI_packet", {640, 960}, bagScreen},
        Screen{"GUI_packet_equip", {640, 960}, bagEquipmentTab}, Screen{"GUI_packet_sell", {640, 960}, bagSaleMode},
        Screen{"GUI_fenjietips", {640, 960}, bagSaleWarning}, Screen{"GUI_packet_item", {640, 960}, bagItemTab},
        Screen{"Gui_itemOpenNum", {640, 960}, bagOpenCount}, Screen{"GUI_packet_piece", {640, 960}, bagPieceTab},
        Screen{"GUI_packet_reveal", {640, 960}, bagComposeReveal}, Screen{"Stone_main", {640, 960}, stoneScreen},
        Screen{"Stone_merge", {640, 960}, stoneCompose}, Screen{"Stone_Recipe", {640, 960}, stoneRecipes},
        Screen{"TrickOrTreat", {640, 960}, introLand}, Screen{"TrickOrTreat1", {640, 960}, introFire},
        Screen{"TrickOrTreat_Button", {640, 960}, introPartners}, Screen{"Gui34_overcap", {640, 960}, soulOverCap}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
