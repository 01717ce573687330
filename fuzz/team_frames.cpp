// libFuzzer target: bytes a team server sends, through the whole inbound road of the long
// connection: the frame splitter (in slices the input chooses), the GameMsg envelope, the message
// of the type's class, and the handlers registered in longFuc. Nothing may crash, hang or grow
// without bound; bad input is dropped and reported, and the connection goes on. Every relayed
// shot it decodes also goes through the battle's snapshot check, after which each entry kept must
// meet the check's rules. The same stream then goes to an application with the room module and
// the team battle module loaded, whose handlers take it with no room or battle screen showing.
// The same streams' road into a standing team battle is team_battle_frames' (apart, each makes
// twice the executions a second the two made as one).
//
// Everything is built once; each input starts from the same state.
//
// Input: byte 0 is the slice length (1 + its value), the rest is the stream.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/long_connection.h"
#include "app/team_messages.h"
#include "combat/net_cbt_procedure.h"
#include "host/engine/director.h"
#include "host/native/wall_clock.h"
#include "host/net/scripted_tcp_client.h"
#include "host/store/settings_store.h"
#include "legacy/room/room_hub.h"
#include "proto/team_msg.pb.h"
#include "source_dir.h"
#include "team_battle_rig.h"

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
    void offerWayHome(int, std::function<void()>) override {}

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

// A long connection of its own with the reading handlers above. It keeps nothing from one input
// to the next that its handling reads (it logs in nowhere), so it is built once.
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

// The application with the room module's handlers and the team battle module's (its notices, the
// re-entry entries the room's ReEnterTeam and LoginGame call), no screen of its own showing.
struct AppRig {
    AppRig() : app(fuzzrig::scriptedApp(tcp))
    {
        for (const char* module : {"connection", "Error", "translate", "multiModelRoom", "netCbtProcedure"}) {
            app->modules().exec(module);
        }
        scene = host::Scene::create();
        app->director().runWithScene(scene);
        kept.emplace(*app);
    }

    void reset()
    {
        kept->restore(*app);
        scene->removeAllChildren();
        scene->stopAllActions();
        tcp->clearSent();
    }

    host::net::ScriptedTcpClient* tcp = nullptr;
    std::unique_ptr<app::App> app;
    host::ScenePtr scene;
    std::optional<fuzzrig::AppStates> kept;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    static Rig rig;
    static AppRig room;
    const std::size_t slice = 1 + data[0];
    const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
    fuzzrig::feed(rig.connection, rig.tcp, stream, slice);

    fuzzrig::feed(room.app->longConnection(), *room.tcp, stream, slice);
    room.reset();
    return 0;
}
