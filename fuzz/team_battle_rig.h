#pragma once
// A small team battle of two members (this phone the first, balls 2 and 3) in an application of
// the shipped resources on a scripted TCP client, prepared once for the team fuzz targets and put
// back after every input, so that each input meets the same battle.
//
// What a notice does without a frame (its queue, the flags of the wave end, the seats marked
// offline, the delayed leave, the tips) is put back field by field; a fingerprint of the battle
// (its state hash, those fields, the scene's nodes and actions) then tells whether that was
// all. When it was not (a shot fired, a wave ended, the battle left), the battle is started anew
// in the same application, and the application itself is made anew should even that not meet the
// prepared fingerprint.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/application.h"
#include "app/data_modules.h"
#include "app/entry_points.h"
#include "app/host_parts.h"
#include "app/http_request.h"
#include "app/long_connection.h"
#include "app/module_list.h"
#include "app/open_screen.h"
#include "app/team_mode_state.h"
#include "app/win01b_data.h"
#include "combat/combat_record.h"
#include "combat/net_cbt_procedure.h"
#include "combat/seeded_random.h"
#include "data/settings_keys.h"
#include "host/backend/headless/headless_backend.h"
#include "host/engine/director.h"
#include "host/net/scripted_tcp_client.h"
#include "proto/team_msg.pb.h"
#include "screens/combat/combat_entries.h"
#include "screens/combat/net_combat_screen.h"
#include "screens/team/team_room.h"
#include "source_dir.h"
#include "ui/services_app.h"

namespace fuzzrig {

namespace pb = com::vekt::velin::network::proto;

// An application of the shipped resources whose long connection runs on a scripted TCP client.
inline std::unique_ptr<app::App> scriptedApp(host::net::ScriptedTcpClient*& tcp)
{
    app::AppOptions o;
    o.resDir = std::string(BALL_SOURCE_DIR) + "/res";
    app::HostParts parts;
    auto scripted = std::make_unique<host::net::ScriptedTcpClient>();
    tcp = scripted.get();
    parts.tcp = std::move(scripted);
    auto made = std::make_unique<app::App>(o, std::move(parts));
    made->debug().setSink([](const std::string&) {});
    app::registerModules(*made);
    return made;
}

// A stream as the long connection meets it: connected through its own call (as the room
// connects), taken in slices, closed after.
inline void feed(app::LongConnection& connection, host::net::ScriptedTcpClient& tcp, std::string_view stream,
                 std::size_t slice)
{
    connection.ConnectRemoteServer("127.0.0.1", 1, [] {});
    tcp.injectConnected(true);
    tcp.poll();
    while (!stream.empty() && tcp.isConnected()) {
        const std::size_t n = stream.size() < slice ? stream.size() : slice;
        tcp.injectInbound(stream.substr(0, n));
        tcp.poll();
        stream.remove_prefix(n);
    }
    tcp.disconnect();
    tcp.poll();
}

template <class T>
std::optional<T> copyOf(app::App& app)
{
    const T* found = app.findState<T>();
    return found != nullptr ? std::optional<T>(*found) : std::nullopt;
}
template <class T>
void putBack(app::App& app, const std::optional<T>& kept)
{
    // Swapped for a whole copy, not assigned over: what the input allocated in it is freed.
    if (T* found = app.findState<T>(); found != nullptr && kept) {
        T fresh = *kept;
        std::swap(*found, fresh);
    }
}

// What the room and battle handlers write in an application's states.
struct AppStates {
    explicit AppStates(app::App& app)
        : team(copyOf<app::TeamModeState>(app)), room(copyOf<team::MultiModelRoom>(app)),
          requests(copyOf<app::HttpRequestState>(app)), modeState(ui::loadMultiModelInteger(app, data::kMModelState))
    {}
    void restore(app::App& app) const
    {
        putBack(app, team);
        putBack(app, room);
        putBack(app, requests);
        ui::saveMultiModelData(app, data::kMModelState, modeState);
    }
    std::optional<app::TeamModeState> team;
    std::optional<team::MultiModelRoom> room;
    std::optional<app::HttpRequestState> requests;
    long long modeState = 0;
};

// The battle's fields that its notices write without a frame.
struct BattleInbound {
    explicit BattleInbound(const combat::NetCbtProcedure& p)
        : seats(p.seats), isWin(p.isWin), combatEndState(p.combatEndState), scrollTimstamp(p.scrollTimstamp),
          screenReset(p.screenReset), scrollInfoDTO(p.scrollInfoDTO), linkReset(p.linkReset), speedUpNum(p.speedUpNum),
          speedUpNum3(p.speedUpNum3), framePace(p.framePace), receiveEND(p.receiveEND), receivePS(p.receivePS),
          PSSwitch(p.PSSwitch), waitingServer(p.waitingServer), remoteAim(p.remoteAim)
    {}
    void restore(combat::NetCbtProcedure& p) const
    {
        p.infoQueue.clear();
        p.tickShots.clear();
        p.stopNcbtHandle();
        p.seats = seats;
        p.isWin = isWin;
        p.combatEndState = combatEndState;
        p.scrollTimstamp = scrollTimstamp;
        p.screenReset = screenReset;
        p.scrollInfoDTO = scrollInfoDTO;
        p.linkReset = linkReset;
        p.speedUpNum = speedUpNum;
        p.speedUpNum3 = speedUpNum3;
        p.framePace = framePace;
        p.receiveEND = receiveEND;
        p.receivePS = receivePS;
        p.PSSwitch = PSSwitch;
        p.waitingServer = waitingServer;
        p.remoteAim = remoteAim;
    }
    std::map<int, combat::BallSeat> seats;
    int isWin;
    bool combatEndState;
    long long scrollTimstamp;
    bool screenReset;
    std::optional<combat::ShotSnapshot> scrollInfoDTO;
    bool linkReset;
    int speedUpNum;
    int speedUpNum3;
    int framePace;
    bool receiveEND;
    bool receivePS;
    bool PSSwitch;
    bool waitingServer;
    bool remoteAim;
};

// One application with the team battle running, brought to the state `ready` names.
class TeamBattleApp {
public:
    static constexpr long long kUser = 90001;

    TeamBattleApp(std::function<bool(const combat::CombatRecord&)> ready, const char* const* modules)
        : ready_(std::move(ready)), app_(scriptedApp(tcp_)),
          backend_(std::make_unique<host::HeadlessBackend>(app_->director()))
    {
        for (auto* p : app_->pollables()) {
            backend_->addPollable(p);
        }
        for (const char* const* module = modules; *module != nullptr; ++module) {
            app_->modules().exec(*module);
        }
        app_->director().runWithScene(host::Scene::create());
        backend_->frame();
        auto& repo = app_->state<app::RepositoryState>().repository;
        repo.hooks().LoginToGame = {};
        repo.hooks().updateLoadingProgress = {};
        (void)repo.load();
        (void)backend_->runUntil([&repo] { return repo.loadFinished(); }, 2000);
        auto& store = app_->state<app::Win01bData>();
        store.playerInfo.emplace();
        store.playerInfo->userId = kUser;
        store.playerInfo->level = 30;
        team_.set_id(1001);
        team_.set_instanceid(500001);
        team_.set_status(2);
        team_.set_captain(kUser);
        for (int member = 1; member <= 2; ++member) {
            pb::MemberDTO* m = team_.add_memberdto();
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
        start();
    }

    app::App& app() { return *app_; }
    host::net::ScriptedTcpClient& tcp() { return *tcp_; }
    combat::NetCbtProcedure* battle() { return app::runningTeamBattle(*app_); }
    // Whether the battle stands where it was prepared.
    bool prepared() const { return prepared_; }
    int restarts() const { return restarts_; }

    // What an input must leave as it found it.
    std::uint64_t fingerprint()
    {
        combat::NetCbtProcedure* p = battle();
        if (p == nullptr || p->released() || p->record() == nullptr || !scene_) {
            return 0;
        }
        std::uint64_t h = p->teamStateHash();
        const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 0x100000001b3ULL; };
        mix(static_cast<std::uint64_t>(p->record()->combatState));
        mix(p->infoQueue.size());
        mix(p->tickShots.size());
        mix(static_cast<std::uint64_t>(p->scrollTimstamp));
        mix(p->autoScrollHandle > 0 ? 1 : 0);
        mix(static_cast<std::uint64_t>(p->isWin + 1));
        mix(p->linkScheduler().timerCount());
        mix(scene_->getChildrenCount());
        mix(scene_->numberOfRunningActions());
        mix(app_->director().runningScene() == scene_ ? 1 : 0);
        mix(static_cast<std::uint64_t>(ui::loadMultiModelInteger(*app_, data::kMModelState)));
        for (const auto& [slot, seat] : p->seats) {
            mix(static_cast<std::uint64_t>(slot * 2 + (seat.isOffline ? 1 : 0)));
        }
        return h;
    }

    // Puts back what the input changed; false when the battle had to be started anew for it.
    bool reset()
    {
        tcp_->clearSent();
        combat::NetCbtProcedure* p = battle();
        if (p != nullptr && !p->released() && p->record() != nullptr) {
            inbound_->restore(*p);
            restartIdleCounter(*p);
            // The link timers the notices started (the delayed leave of a member no longer in a
            // team): the scheduler numbers its timers in order, so they are those after the last
            // probe's.
            const host::TimerId last = p->linkScheduler().scheduleOnce([](double) {}, 1);
            for (host::TimerId id = firstTimer_; id <= last; ++id) {
                if (static_cast<long long>(id) != p->autoScrollHandle) {
                    p->linkScheduler().unschedule(id);
                }
            }
            firstTimer_ = last + 1;
            while (scene_->getChildrenCount() > sceneChildren_) {
                scene_->getChildren().back()->removeFromParent();
            }
            scene_->stopActionByTag(app::kReconnectActionTag);
            scene_->stopActionByTag(app::kIdleWatchActionTag); // put there by an inbound frame
        }
        states_->restore(*app_);
        if (prepared_ && fingerprint() == mark_) {
            return true;
        }
        ++restarts_;
        start();
        return false;
    }

private:
    // The idle counter as the prepared turn had it, started anew so that no input finds it part
    // way through a second.
    void restartIdleCounter(combat::NetCbtProcedure& p)
    {
        p.checkAutoScrollHandle();
        if (idleCounter_) {
            p.startAutoScroll();
            p.autoScrollCount = idleCount_;
        }
    }

    // The battle started from the start notice's seed and run to the prepared state.
    void start()
    {
        if (combat::NetCbtProcedure* old = battle(); old != nullptr && !old->released()) {
            old->combatEndRelease();
        }
        auto& state = app_->state<app::TeamModeState>();
        state.TeamInfo = team_;
        state.netCRD = combat::GetRandomLCG(4711);
        app_->state<app::BattleInputs>().mission = {3, team_.instanceid()};
        (void)team::assignRoomSeats(*app_);
        ui::saveMultiModelData(*app_, data::kMModelState, 21LL);
        app::openScreen(*app_, "netCombatScene");
        app::callEntry<app::NetCbtBegin>(*app_, false);
        prepared_ = backend_->runUntil(
            [this] {
                combat::NetCbtProcedure* b = battle();
                return b != nullptr && b->record() != nullptr && ready_(*b->record());
            },
            3000);
        combat::NetCbtProcedure* p = battle();
        if (!prepared_ || p == nullptr) {
            std::fprintf(stderr, "team battle rig: the battle did not reach its prepared state\n");
            std::abort();
        }
        // A member dropped leaves through the application's way, which takes the battle down and
        // opens home; here it only counts.
        p->leaveBattle = [this] { ++left_; };
        scene_ = app_->director().runningScene();
        sceneChildren_ = scene_->getChildrenCount();
        const host::TimerId probe = p->linkScheduler().scheduleOnce([](double) {}, 1);
        p->linkScheduler().unschedule(probe);
        firstTimer_ = probe + 1;
        inbound_.emplace(*p);
        inbound_->restore(*p);
        idleCounter_ = p->autoScrollHandle > 0;
        idleCount_ = p->autoScrollCount;
        restartIdleCounter(*p);
        states_.emplace(*app_);
        const std::uint64_t now = fingerprint();
        if (mark_ == 0) {
            mark_ = now;
        } else if (now != mark_) {
            // The battle started anew differs from the first: the application kept something of
            // the last one. A fresh application (rare: only when starting anew is not enough).
            prepared_ = false;
        }
    }

    std::function<bool(const combat::CombatRecord&)> ready_;
    host::net::ScriptedTcpClient* tcp_ = nullptr;
    std::unique_ptr<app::App> app_;
    std::unique_ptr<host::HeadlessBackend> backend_;
    pb::TeamDTO team_;
    host::ScenePtr scene_;
    std::size_t sceneChildren_ = 0;
    std::optional<BattleInbound> inbound_;
    std::optional<AppStates> states_;
    std::uint64_t mark_ = 0;
    host::TimerId firstTimer_ = 1;
    bool idleCounter_ = false;
    int idleCount_ = 0;
    bool prepared_ = false;
    int restarts_ = 0;
    int left_ = 0;
};

} // namespace fuzzrig
