// One recorded frame of a team battle (a shot's notice: the field's 8 ball positions and 20
// monsters) cut from the inbound bytes, decoded and dispatched by the long connection to its
// registered handler. The reference, timed in the same iterations, is protobuf's own
// ParseFromString of the same bytes: the envelope, then its content as the notice's class;
// `ratio` is decode plus dispatch over the reference (the goal: at most 2).

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

#include "app/long_connection.h"
#include "host/native/wall_clock.h"
#include "host/net/scripted_tcp_client.h"
#include "host/net/varint_frame.h"
#include "host/store/settings_store.h"
#include "proto/game_msg.pb.h"
#include "proto/team_msg.pb.h"
#include "source_dir.h"

namespace {

namespace pb = com::vekt::velin::network::proto;

// The rest of the game, as far as the long connection asks while dispatching.
class QuietGame final : public app::LongConnectionGame {
public:
    std::string loginKey() override { return "bench"; }
    double serverTimeMilli() override { return 0; }
    // Errors are only counted here, so the timed loop does no output; the benchmark checks after
    // the loop that the count is still zero.
    void reportError(const std::string&) override { ++errors; }
    void trace(const std::string&) override {}
    void showConnectionTip(int) override {}
    host::Scene* runningScene() override { return nullptr; }
    bool runningSceneIs(std::string_view) override { return false; }
    void showFreshConnectionMask() override {}
    void refreshWorldBoss() override {}
    void logoutToLoginScreen() override {}
    void offerWayHome(int, std::function<void()>) override {}

    int errors = 0;
};

// The frame as the team server sends it: the varint length, then the envelope.
std::string recordedFrame(int type)
{
    // The mutable accessor creates the nested message inside the notice and returns a pointer the
    // notice owns, so the fields below are written in place and nothing is freed here.
    pb::ScrollNotice_S2C_Msg notice;
    pb::ScrollInfoDTO* info = notice.mutable_scrollinfodto();
    info->set_memberposition(2);
    info->set_cardposition(1);
    info->set_x(1234);
    info->set_y(-5678);
    info->set_ourhp(45210);
    info->set_random(987654);
    // The trailing underscore is protobuf's own, because the field's name is a C++ keyword.
    info->set_auto_(false);
    info->set_angle(73);
    info->set_screenno(2);
    info->set_timstamp(1'700'000'123'456);
    info->set_bossround(0);
    info->set_bigskill(false);
    // Two cards for each of four members: i = 5 gives member 3, card 2, at x 1950 and y 1325.
    for (int i = 0; i < 8; ++i) {
        pb::PostionDTO* at = info->add_postiondto();
        at->set_memberposition(1 + i / 2);
        at->set_cardposition(1 + i % 2);
        at->set_x(400 + 310 * i);
        at->set_y(1800 - 95 * i);
        at->set_playerskillpoint(i * 3);
    }
    // Numbers run from 11 to 30 and HP falls from 12000 to 3450, so it stays positive; i = 7 gives
    // the skill text "[3,0,1,1]".
    for (int i = 0; i < 20; ++i) {
        pb::MonsterDTO* monster = info->add_monsterdto();
        monster->set_n(11 + i);
        monster->set_hp(12000 - 450 * i);
        monster->set_monsterskillpoint("[" + std::to_string(i % 4) + ",0," + std::to_string(i % 3) + ",1]");
    }
    // The notice travels as serialized bytes inside the envelope, which is why reading a frame
    // takes two parses.
    pb::GameMsg envelope;
    envelope.set_type(type);
    envelope.set_flag(0);
    envelope.set_content(notice.SerializeAsString());
    envelope.set_timestamp(1'700'000'123'460);
    envelope.set_id(0);
    return host::net::makeFrame(envelope.SerializeAsString());
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_TeamFrame(benchmark::State& state)
{
    host::net::ScriptedTcpClient tcp;
    host::store::SettingsStore settings;
    host::native::FakeWallClock clock{1'700'000'000'000};
    QuietGame game;
    app::LongConnection connection{tcp, settings, clock, game};
    auto dictionaries =
        app::loadMsgTypeDictionaries(std::string(BALL_SOURCE_DIR) + "/res/PdlMsgType.json", [](const std::string&) {});
    if (!dictionaries.ok()) {
        state.SkipWithError(dictionaries.error().c_str());
        return;
    }
    connection.setDictionaries(std::move(dictionaries.value()));
    // The number comes from the loaded dictionary, so this lookup has to follow setDictionaries;
    // the frame built below carries the same number.
    const auto type = connection.dictionaries().s2c("ScrollNotice");
    if (!type) {
        state.SkipWithError("no type number for ScrollNotice");
        return;
    }
    // The handler adds the monsters of each notice it receives, 20 for this frame, which later
    // proves that dispatch really happened.
    long monsters = 0;
    connection.onMessage<pb::ScrollNotice_S2C_Msg>(
        [&monsters](const pb::ScrollNotice_S2C_Msg& notice) { monsters += notice.scrollinfodto().monsterdto_size(); });

    const std::string frame = recordedFrame(*type);
    // The reference parses the bare envelope, so the varint length prefix is cut off once, outside
    // the timed part.
    const std::string payload = frame.substr(host::net::decodeVarint(frame).length);
    host::net::FrameSplitter splitter;
    double referenceSeconds = 0;
    double frameSeconds = 0;
    for (auto _ : state) {
        // The messages live in the inner block, so building and destroying them counts towards the
        // reference time too.
        auto start = std::chrono::steady_clock::now();
        {
            pb::GameMsg envelope;
            pb::ScrollNotice_S2C_Msg notice;
            // The content is parsed only if the envelope was, and DoNotOptimize keeps the compiler
            // from dropping a result nobody uses.
            const bool parsed = envelope.ParseFromString(payload) && notice.ParseFromString(envelope.content());
            benchmark::DoNotOptimize(parsed);
        }
        referenceSeconds += secondsSince(start);

        start = std::chrono::steady_clock::now();
        for (const std::string& envelope : splitter.feed(frame).frames) {
            connection.onHandleSocket(envelope);
        }
        const double seconds = secondsSince(start);
        frameSeconds += seconds;
        // Only decode plus dispatch is reported as the iteration's time; the reference parse
        // reaches the counters alone.
        state.SetIterationTime(seconds);
    }
    // A run that dispatched nothing would look fast, so the totals must match: 1000 iterations
    // need exactly 20000 monsters and no errors.
    if (game.errors != 0 || monsters != 20 * static_cast<long>(state.iterations())) {
        state.SkipWithError("the frame did not reach its handler");
        return;
    }
    state.counters["frame_bytes"] = static_cast<double>(frame.size());
    // Total seconds become microseconds per frame: 0.002 s over 1000 iterations is 2. The ratio
    // needs no such division, as both totals cover the same iterations.
    state.counters["parse_us"] = referenceSeconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio"] = frameSeconds / referenceSeconds;
}
// Manual time makes the library use the values given to SetIterationTime; otherwise it would time
// the whole loop body, reference included.
BENCHMARK(BM_TeamFrame)->UseManualTime();

} // namespace
