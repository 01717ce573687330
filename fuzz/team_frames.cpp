// libFuzzer target: bytes a team server sends, through the whole inbound road of the long
// connection: the frame splitter (in slices the input chooses), the GameMsg envelope, the message
// of the type's class, and the handlers registered in longFuc. Nothing may crash, hang or grow
// without bound; bad input is dropped and reported, and the connection goes on. Every relayed
// shot it decodes also goes through the battle's snapshot check, after which each entry kept must
// meet the check's rules. The same stream then goes to an application with the room module
// and the team battle modules loaded, whose room and battle handlers take it with no room or
// battle screen showing, and to one in a small team battle, whose battle handlers take it with the
// battle running (a few frames after it play what it queued).
//
// Input: byte 0 is the slice length (1 + its value), the rest is the stream.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/application.h"
#include "app/data_modules.h"
#include "app/host_parts.h"
#include "app/long_connection.h"
#include "app/module_list.h"
#include "app/team_mode_state.h"
#include "app/team_messages.h"
#include "app/win01b_data.h"
#include "app/entry_points.h"
#include "app/open_screen.h"
#include "data/settings_keys.h"
#include "combat/net_cbt_procedure.h"
#include "combat/seeded_random.h"
#include "host/backend/headless/headless_backend.h"
#include "host/engine/director.h"
#include "host/native/wall_clock.h"
#include "host/net/scripted_tcp_client.h"
#include "host/store/settings_store.h"
#include "legacy/room/room_hub.h"
#include "proto/team_msg.pb.h"
#include "screens/combat/combat_entries.h"
#include "screens/combat/net_combat_screen.h"
#include "screens/team/team_room.h"
#include "ui/services_app.h"
#include "source_dir.h"

namespace {

namespace pb = com::vekt::velin::network::proto;

class QuietGame final : public app::LongConnectionGame {
public:
    explicit QuietGame(host::Director& director) : director_(director) {}
    std::string loginKey() override { return "fuzz-key"; }
    double serverTimeMilli() override { return 0; }
    void reportError(const std::string&) override {}
    void trace(const std::string&) override {}
    void showConnectionTip(int) override {}
    host::Scene* runningScene() override { return director_.runningScene().get(); }
    bool runningSceneIs(std::string_view) override { return false; }
    void showFreshConnectionMask() override {}
    void refreshWorldBoss() override {}
    void logoutToLoginScreen() override {}

private:
    host::Director& director_;
};

// The snapshot check of a battle of two members with enemies in slots 11 to 16.
void checkRelayedShot(const pb::ScrollInfoDTO& info, std::size_t& seen)
{
    static const combat::SnapshotLimits limits = [] {
        combat::SnapshotLimits l;
        l.balls = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};
        for (int slot = 11; slot <= 16; ++slot) {
            l.enemyMaxHp[slot] = 500.5;
        }
        l.teamHp = 1200;
        l.teamMaxHp = 3000;
        return l;
    }();
    combat::ShotSnapshot shot = app::shotOf(info);
    seen += static_cast<std::size_t>(combat::checkShot(shot, limits, {}));
    if (shot.ourHp < 0 || shot.ourHp > limits.teamMaxHp) {
        __builtin_trap();
    }
    for (const combat::SnapshotBall& ball : shot.balls) {
        if (ball.x < 0 || ball.x > combat::kFieldWidth || ball.y < 0 || ball.y > combat::kFieldHeight ||
            ball.playerSkillPoint < 0) {
            __builtin_trap();
        }
    }
    for (const combat::SnapshotMonster& monster : shot.monsters) {
        if (monster.n < 11 || monster.n > 16 || monster.hp < 0 || monster.hp > 501 ||
            !combat::parseCountdowns(monster.monsterSkillPoint)) {
            __builtin_trap();
        }
    }
}

// The old team-room hub's seating of a team, as its handlers run it for every member: it seats a
// team of two to four with two cards each, or refuses; a seated player's slots are 2 to 5.
void seatAsTheHub(const pb::TeamDTO& team, std::size_t& seen)
{
    for (const pb::MemberDTO& member : team.memberdto()) {
        const legacy::SeatingResult r = legacy::seatTeam(team, member.userid());
        if (!r.seating) {
            seen += r.error.size();
            continue;
        }
        if (r.seating->seated && (r.seating->myPos1 < 2 || r.seating->myPos1 > 5 || r.seating->myPos2 < 0 ||
                                  r.seating->myPos2 > 5 || team.memberdto_size() > legacy::kMaxMembers)) {
            __builtin_trap();
        }
    }
}

// Handlers that read what the room and the battle read, so that every field is touched.
void registerHandlers(app::LongConnection& connection, std::size_t& seen)
{
    connection.onMessage<pb::LoginGame_S2C_Msg>([&](const pb::LoginGame_S2C_Msg& m) { seen += m.inteam(); });
    connection.onMessage<pb::JoinTeam_S2C_Msg>([&](const pb::JoinTeam_S2C_Msg& m) {
        for (const auto& member : m.teamdto().memberdto()) {
            seen += member.name().size() + static_cast<std::size_t>(member.carddto_size());
        }
        seatAsTheHub(m.teamdto(), seen);
    });
    // The old team-room hub's readers of the room answers and notices.
    connection.onMessage<pb::CreateTeam_S2C_Msg>(
        [&](const pb::CreateTeam_S2C_Msg& m) { seatAsTheHub(m.teamdto(), seen); });
    connection.onMessage<pb::StartNotice_S2C_Msg>(
        [&](const pb::StartNotice_S2C_Msg& m) { seatAsTheHub(m.teamdto(), seen); });
    connection.onMessage<pb::AutoStartNotice_S2C_Msg>(
        [&](const pb::AutoStartNotice_S2C_Msg& m) { seatAsTheHub(m.teamdto(), seen); });
    connection.onMessage<pb::ChangeCaptainNotice_S2C_Msg>([&](const pb::ChangeCaptainNotice_S2C_Msg& m) {
        seen += static_cast<std::size_t>(m.newcaptaindto().carddto_size()) + m.newcaptaindto().name().size();
    });
    connection.onMessage<pb::BeTickedNotice_S2C_Msg>(
        [&](const pb::BeTickedNotice_S2C_Msg& m) { seen += static_cast<std::size_t>(m.memberdto().userid() & 1); });
    connection.onMessage<pb::ReEnterTeam_S2C_Msg>([&](const pb::ReEnterTeam_S2C_Msg& m) {
        for (const auto& monster : m.scrollinfodto().monsterdto()) {
            seen += monster.monsterskillpoint().size();
        }
        checkRelayedShot(m.scrollinfodto(), seen);
    });
    connection.onMessage<pb::ScrollNotice_S2C_Msg>([&](const pb::ScrollNotice_S2C_Msg& m) {
        seen += static_cast<std::size_t>(m.scrollinfodto().postiondto_size());
        checkRelayedShot(m.scrollinfodto(), seen);
    });
    connection.onMessage<pb::EndNotice_S2C_Msg>([&](const pb::EndNotice_S2C_Msg& m) { seen += m.win(); });
}

// The type table is read once: a run only copies it.
const app::MsgTypeDictionaries& dictionaries()
{
    static const app::MsgTypeDictionaries loaded = [] {
        auto dicts = app::loadMsgTypeDictionaries(std::string(BALL_SOURCE_DIR) + "/res/PdlMsgType.json", {});
        return dicts ? std::move(dicts.value()) : app::MsgTypeDictionaries{};
    }();
    return loaded;
}

struct Rig {
    Rig()
    {
        connection.setDictionaries(dictionaries());
        connection.attach(nullptr);
        registerHandlers(connection, seen);
    }

    host::Director director;
    host::net::ScriptedTcpClient tcp;
    host::store::SettingsStore settings;
    host::native::FakeWallClock clock;
    QuietGame game{director};
    app::LongConnection connection{tcp, settings, clock, game};
    std::size_t seen = 0;
};

// One application for the whole run, its long connection on a scripted TCP client, with the room
// module's handlers and the team battle module's (its notices, the re-entry entries the room's
// ReEnterTeam and LoginGame call) registered.
// An application of the shipped resources whose long connection runs on a scripted TCP client.
std::unique_ptr<app::App> scriptedApp(host::net::ScriptedTcpClient*& tcp)
{
    app::AppOptions o;
    o.resDir = std::string(BALL_SOURCE_DIR) + "/res";
    app::HostParts parts;
    auto scripted = std::make_unique<host::net::ScriptedTcpClient>();
    tcp = scripted.get();
    parts.tcp = std::move(scripted);
    auto made = std::make_unique<app::App>(o, std::move(parts));
    app::registerModules(*made);
    return made;
}

struct AppRig {
    AppRig() : app(scriptedApp(tcp))
    {
        for (const char* module : {"connection", "Error", "translate", "multiModelRoom", "netCbtProcedure"}) {
            app->modules().exec(module);
        }
        app->director().runWithScene(host::Scene::create());
    }

    host::net::ScriptedTcpClient* tcp = nullptr;
    std::unique_ptr<app::App> app;
};

// A second application in a small team battle of two members (this phone the first, balls 2
// and 3), so that the battle's handlers take every inbound battle message with a battle running.
// The battle goes on from input to input and is started again once it ended or was left, so a
// crash found here may need the inputs run before it.
struct BattleRig {
    BattleRig() : app(scriptedApp(tcp)), backend(std::make_unique<host::HeadlessBackend>(app->director()))
    {
        for (auto* p : app->pollables()) {
            backend->addPollable(p);
        }
        for (const char* module : {"httpPost", "connection", "Error", "repository", "translate", "combatProcedure",
                                   "LoadFlash", "multiModelRoom", "netCbtProcedure"}) {
            app->modules().exec(module);
        }
        app->director().runWithScene(host::Scene::create());
        backend->frame();
        auto& repo = app->state<app::RepositoryState>().repository;
        repo.hooks().LoginToGame = {};
        repo.hooks().updateLoadingProgress = {};
        (void)repo.load();
        (void)backend->runUntil([&repo] { return repo.loadFinished(); }, 2000);
        auto& store = app->state<app::Win01bData>();
        store.playerInfo.emplace();
        store.playerInfo->userId = kUser;
        store.playerInfo->level = 30;
        team.set_id(1001);
        team.set_instanceid(500001);
        team.set_status(2);
        team.set_captain(kUser);
        for (int member = 1; member <= 2; ++member) {
            pb::MemberDTO* m = team.add_memberdto();
            m->set_userid(kUser + member - 1);
            m->set_position(member);
            m->set_status(1);
            for (int card = 0; card < 2; ++card) {
                pb::CardDTO* c = m->add_carddto();
                c->set_cardcode(4004001 + 100 * card);
                c->set_hp(3000);
                c->set_attack(200);
                c->set_speed(300);
                c->set_position(card + 1);
            }
        }
    }

    combat::NetCbtProcedure* battle() { return app::runningTeamBattle(*app); }

    // The battle in its first turn, started anew unless one runs.
    void ensureBattle()
    {
        combat::NetCbtProcedure* p = battle();
        if (p != nullptr && !p->released() && !p->combatEndState && p->record() != nullptr) {
            return;
        }
        // Seated as the room seats its members, the generator from the start notice's seed.
        auto& state = app->state<app::TeamModeState>();
        state.TeamInfo = team;
        state.netCRD = combat::GetRandomLCG(4711);
        app->state<app::BattleInputs>().mission = {3, team.instanceid()};
        (void)team::assignRoomSeats(*app);
        ui::saveMultiModelData(*app, data::kMModelState, 21LL);
        app::openScreen(*app, "netCombatScene");
        app::callEntry<app::NetCbtBegin>(*app, false);
        (void)backend->runUntil(
            [this] {
                combat::NetCbtProcedure* b = battle();
                return b != nullptr && b->record() != nullptr && b->record()->combatState == 1;
            },
            1500);
    }

    static constexpr long long kUser = 90001;
    host::net::ScriptedTcpClient* tcp = nullptr;
    std::unique_ptr<app::App> app;
    std::unique_ptr<host::HeadlessBackend> backend;
    pb::TeamDTO team;
};

void feed(host::net::ScriptedTcpClient& tcp, std::string_view stream, std::size_t slice)
{
    tcp.connect("127.0.0.1", 1);
    tcp.injectConnected(true);
    tcp.poll();
    while (!stream.empty() && tcp.isConnected()) {
        const std::size_t n = stream.size() < slice ? stream.size() : slice;
        tcp.injectInbound(stream.substr(0, n));
        tcp.poll();
        stream.remove_prefix(n);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    Rig rig;
    const std::size_t slice = 1 + data[0];
    const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
    feed(rig.tcp, stream, slice);

    static AppRig room;
    room.app->state<app::TeamModeState>().TeamInfo.reset();
    feed(*room.tcp, stream, slice);
    room.tcp->disconnect();
    room.tcp->poll();

    // The same stream into a running battle, a few frames after it so that what it queued plays.
    // A fresh application now and then, so that what one battle gathers stays small.
    static std::unique_ptr<BattleRig> fight;
    static int inputs = 0;
    if (!fight || ++inputs % 256 == 0) {
        fight.reset();
        fight = std::make_unique<BattleRig>();
    }
    fight->ensureBattle();
    feed(*fight->tcp, stream, slice);
    fight->backend->frames(20);
    fight->tcp->disconnect();
    fight->tcp->poll();
    return 0;
}
