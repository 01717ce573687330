// The game client: in a window when a display exists, `--headless` without one on the virtual
// clock (printing what the screen shows at the end). Without `--server` it starts the loopback dev
// server in-process and plays against it.

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <thread>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/error_hook.h"
#include "app/host_parts.h"
#include "app/session.h"
#include "app/module_list.h"
#include "app/script_run.h"
#include "app/screen_listing.h"
#include "app/startup.h"
#include "app/win01b_data.h"
#include "devserver/server.h"
#include "host/backend/headless/headless_backend.h"
#include "host/backend/sdl/sdl_backend.h"
#include "host/backend/sdl/sdl_driven_loop.h"
#include "host/backend/sdl/sdl_game.h"
#include "host/backend/sdl/sdl_mixer_audio.h"
#include "host/engine/director.h"
#include "host/engine/engine_services.h"
#include "host/native/native_services.h"
#include "host/store/settings_store.h"
#include "host/store/data_dir.h"
#include "host/net/http_client.h"
#include "host/util/frame_stats.h"
#include "host/util/number_text.h"
#include "host/net/tcp_client.h"
#include "source_dir.h"

namespace {

struct RunOptions {
    int frames = -1;      // negative: headless default, or until the window closes
    long long battle = 0; // a campaign mission to fight once the player is logged in
    double scale = 1.0;
    std::string screenshot;
    std::vector<gamescript::Step> script;
    bool scripted = false;
    bool frameStats = false; // print the frames' wall time at exit
    bool draw = false;       // scripted: in the window, its touches read by the window's event loop
    double fps = 60;         // frames a second of the game's clock, headless or scripted
};

constexpr int kHeadlessDefaultFrames = 120;

// `--battle`: once the login is through (the battle module has run and the player record came),
// the mission's battle starts on the loading screen: with automatic shots headless, fought with
// the mouse in the window.
class BattleStarter final : public host::Pollable {
public:
    BattleStarter(app::App& app, long long mission, bool automatic)
        : app_(app), mission_(mission), automatic_(automatic)
    {}
    void poll() override
    {
        if (started_ || mission_ <= 0 || !app_.state<app::Win01bData>().playerInfo) {
            return;
        }
        // Two seconds after the player record: the login's own switch onwards (to the home
        // screen) is done by then and does not replace the battle's.
        const double now = app_.director().totalTime();
        if (!seenAt_) {
            seenAt_ = now;
        }
        if (now - *seenAt_ < 2) {
            return;
        }
        if (const auto* start = app_.entries().find<gamescript::ScriptBattle>()) {
            started_ = true;
            (*start)(mission_, automatic_);
        }
    }

private:
    app::App& app_;
    long long mission_;
    bool automatic_;
    bool started_ = false;
    std::optional<double> seenAt_;
};

// What --frame-stats prints when the run ends, however it ends.
class FrameStatsPrinter {
public:
    FrameStatsPrinter(bool wanted, std::string title) : wanted_(wanted), title_(std::move(title)) {}
    ~FrameStatsPrinter()
    {
        if (wanted_) {
            std::cout << stats_.report(title_) << std::flush;
        }
    }
    FrameStatsPrinter(const FrameStatsPrinter&) = delete;
    FrameStatsPrinter& operator=(const FrameStatsPrinter&) = delete;
    host::FrameStats* stats() { return wanted_ ? &stats_ : nullptr; }

private:
    bool wanted_;
    std::string title_;
    host::FrameStats stats_;
};

// The software renderer onto a surface, needing no display.
host::SdlOptions offscreenOptions(app::App& app)
{
    return {.frameSize = app.options().frameSize,
            .software = true,
            .offscreen = true,
            .fixedStep = true,
            .resourceRoot = app.options().resDir};
}

// A screenshot's folder, made when missing (writing the PNG says so when it cannot be).
void createParentFolder(const std::filesystem::path& png)
{
    if (png.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(png.parent_path(), ec);
    }
}

// The script's `screenshot` step headless: the running scene drawn once offscreen.
gamescript::ScreenshotWriter offscreenWriter(app::App& app)
{
    return [&app](const std::filesystem::path& png) -> std::optional<std::string> {
        host::SdlBackend shooter(app.director());
        if (auto failed = shooter.open(offscreenOptions(app))) {
            return failed;
        }
        createParentFolder(png);
        auto failed = shooter.saveScreenshot(png);
        shooter.close();
        return failed;
    };
}

// A script's frames: loopback replies take real time while the script's clock is virtual. While a
// request is in flight a frame waits up to 20 ms (less when its reply comes), so that a loaded
// machine's slow reply is not taken for a lost one (the reconnect panel comes after 600 such
// frames); while a connection is being made a millisecond; otherwise not at all, as no outside
// answer can come. While a long connection is open the frames keep to real time instead: the team
// server's clock is the wall's, and the other phones' too.
std::function<void()> scriptPacing(app::App& app, const host::DrivenLoop& loop)
{
    using Clock = std::chrono::steady_clock;
    return [&app, &loop, paced = std::optional<Clock::time_point>()]() mutable {
        if (app.tcp().isConnected()) {
            const auto now = Clock::now();
            if (!paced || now - *paced > std::chrono::seconds(1)) {
                paced = now; // starting, or too far behind (a stopped process) to catch up
            }
            *paced += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(loop.frameSeconds()));
            std::this_thread::sleep_until(*paced);
            return;
        }
        paced.reset();
        if (app.http().pending() > 0) {
            app.http().waitForActivity(std::chrono::milliseconds(20));
        } else if (app.tcp().isConnecting()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
}

// The start-up's frames, then the script's steps.
int runScriptOn(app::App& app, const RunOptions& run, host::DrivenLoop& loop,
                const gamescript::ScreenshotWriter& screenshot)
{
    for (int i = 0, n = run.frames < 0 ? kHeadlessDefaultFrames : run.frames; i < n; ++i) {
        loop.frame();
    }
    return gamescript::runScript(app, loop, run.script, std::cout, screenshot) ? 0 : 1;
}

int runHeadless(app::App& app, const RunOptions& run)
{
    host::HeadlessBackend backend(app.director(), 1.0 / run.fps);
    FrameStatsPrinter printer(run.frameStats, "headless: virtual frames, wall time per phase, nothing drawn");
    backend.setFrameStats(printer.stats());
    backend.setErrorHandler([&app](const std::exception& e) { app::errorHook(app, e.what()); });
    for (auto* p : app.pollables()) {
        backend.addPollable(p);
    }
    BattleStarter battle(app, run.battle, true);
    backend.addPollable(&battle);
    if (run.scripted) {
        backend.setBeforeFrame(scriptPacing(app, backend));
        return runScriptOn(app, run, backend, offscreenWriter(app));
    }
    backend.frames(run.frames < 0 ? kHeadlessDefaultFrames : run.frames);
    auto scene = app.director().runningScene();
    if (!scene) {
        std::cout << "(no scene on screen)\n";
        return 1;
    }
    std::cout << app::describeTree(*scene);
    return 0;
}

int runWindow(app::App& app, const RunOptions& run)
{
    host::SdlGameOptions o;
    o.window.frameSize = app.options().frameSize;
    o.window.scale = run.scale;
    o.window.resourceRoot = app.options().resDir;
    o.screenshot = run.screenshot;
    o.frames = run.frames;
    host::SdlGameHooks hooks;
    hooks.pollables = app.pollables();
    BattleStarter battle(app, run.battle, run.scripted);
    hooks.pollables.push_back(&battle);
    hooks.settings = &app.settings();
    hooks.lifeEvents = &app.native().lifeEvents();
    hooks.onError = [&app](const std::exception& e) { app::errorHook(app, e.what()); };
    FrameStatsPrinter printer(run.frameStats, run.scripted
                                                  ? "in the window, scripted: virtual frames, wall time per phase"
                                                  : "in the window (the wait for the display left out)");
    hooks.frameStats = printer.stats();
    hooks.textures = &app.engine().textures;
    // Measured as the window runs: the frames before the first scene take their 1/60 s too.
    o.window.pacedSteps = run.frameStats && !run.scripted;
    if (run.scripted) {
        // The script's clock: fixed steps at --fps, each frame the window's own; its touches are
        // mouse events the window's event pump reads, as a person's mouse.
        o.window.stepSeconds = 1.0 / run.fps;
        o.window.vsync = false; // no frame waits for the display
        hooks.drive = [&app, &run](host::SdlBackend& window) {
            host::SdlDrivenLoop loop(window);
            loop.setBeforeFrame(scriptPacing(app, loop));
            return runScriptOn(app, run, loop, [&window](const std::filesystem::path& png) {
                createParentFolder(png);
                return window.saveScreenshot(png);
            });
        };
    }
    return host::runSdlGame(app.director(), o, hooks);
}

// "host:port" to the pair; nothing when it doesn't read as one.
std::optional<std::pair<std::string, int>> parseServer(const std::string& text)
{
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return std::nullopt;
    }
    const auto port = host::parseNumber<int>(std::string_view(text).substr(colon + 1));
    if (!port || *port <= 0 || *port > 65535) {
        return std::nullopt;
    }
    return std::pair{text.substr(0, colon), *port};
}

std::optional<host::Size> parseFrameSize(const std::string& text)
{
    const auto x = text.find('x');
    if (x == std::string::npos) {
        return std::nullopt;
    }
    const std::string_view all(text);
    const auto w = host::parseNumber<double>(all.substr(0, x));
    const auto h = host::parseNumber<double>(all.substr(x + 1));
    if (!w || !h || *w <= 0 || *h <= 0) {
        return std::nullopt;
    }
    return host::Size{*w, *h};
}

// A set the build generates (pictures, sounds); the folder of that name beside the binary when the
// build's folder is gone.
std::filesystem::path defaultGeneratedDir(const char* built, const char* argv0, const char* name)
{
    std::error_code ec;
    if (std::filesystem::is_directory(built, ec)) {
        return built;
    }
    return std::filesystem::absolute(argv0, ec).parent_path() / name;
}

std::filesystem::path defaultResDir()
{
    const std::filesystem::path source = std::filesystem::path(BALL_SOURCE_DIR) / "res";
    std::error_code ec;
    return std::filesystem::is_directory(source, ec) ? source : std::filesystem::path("res");
}

// What the command line says.
struct CommandLine {
    bool headless = false;
    RunOptions run;
    std::string resDir;
    std::string picturesDir;
    std::string soundsDir;
    std::string dataDir;
    std::string frameSize = "640x960";
    bool debug = false;
    std::string server;
    std::string scriptFile;
    std::optional<std::uint32_t> seed;
    bool quiet = false;
};

void addOptions(CLI::App& cli, CommandLine& c)
{
    RunOptions& run = c.run;
    auto* headless = cli.add_flag("--headless", c.headless, "Run without a window on the virtual clock");
    cli.add_option("--frames", run.frames, "Frames to run (headless default 120; window: until closed)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--fps", run.fps, "Headless or scripted: frames a second of the game's clock (default 60)")
        ->check(CLI::Range(1.0, 240.0));
    cli.add_option("--scale", run.scale, "Window scale")->check(CLI::PositiveNumber);
    cli.add_option("--screenshot", run.screenshot, "Write the frame after --frames frames to this PNG and exit");
    cli.add_option("--server", c.server, "Platform server HOST:PORT (default: the embedded dev server)");
    cli.add_option("--res", c.resDir, "Resource folder (layouts, data, pictures, sounds)");
    cli.add_option("--pictures", c.picturesDir, "Generated picture folder, searched after --res");
    cli.add_option("--sounds", c.soundsDir, "Generated sound folder, searched after --res");
    cli.add_option("--data-dir", c.dataDir, "Folder of the settings and the protected store");
    cli.add_option("--frame-size", c.frameSize, "Device frame size in pixels, WxH");
    cli.add_flag("--debug", c.debug, "Debug output (_DEBUG 1)");
    cli.add_flag("--frame-stats", run.frameStats,
                 "At exit, print the p50 and p99 of the frames' wall time (input, update, drawing apart) "
                 "and the count over 16.7 ms");
    cli.add_option("--battle", run.battle,
                   "Once logged in, fight this campaign mission (e.g. 200102) from the loading screen")
        ->check(CLI::PositiveNumber);
    auto* script = cli.add_option("--script", c.scriptFile,
                                  "Run the player steps of this file (tap, wait, show, account), headless")
                       ->check(CLI::ExistingFile);
    cli.add_option("--seed", c.seed,
                   "Seed of the game's random draws, for a run that repeats (default: the start-up second)");
    cli.add_flag("--draw", run.draw,
                 "With --script: run it in the window, every frame drawn as the window draws it and every touch "
                 "a mouse event through the window's event loop (no display: SDL_VIDEODRIVER=dummy)")
        ->needs(script)
        ->excludes(headless);
    cli.add_flag("--quiet", c.quiet, "With --script: print the steps and what the screen shows, not the game's traces");
}

// `--script`: the steps of the file, run headless (in the window with --draw). False (the error
// written) when they don't read.
bool readScript(CommandLine& c)
{
    std::ifstream in(c.scriptFile);
    std::stringstream text;
    text << in.rdbuf();
    auto steps = gamescript::parseScript(text.str());
    if (!steps) {
        std::cerr << c.scriptFile << ": " << steps.error() << "\n";
        return false;
    }
    c.run.script = steps.value();
    c.run.scripted = true;
    // Each step's line goes out as it is written: a harness that follows the run reads it there.
    std::cout.setf(std::ios::unitbuf);
    c.headless = !c.run.draw;
    c.debug = !c.quiet; // the traces show where the run went; errors are written either way
    return true;
}

// The platform server's address: `--server`, or the embedded dev server started here. 0, or the
// exit code with the error in `error`.
int platformServer(devserver::DevServer& embedded, const CommandLine& c, std::string& address, std::string& error)
{
    if (c.server.empty()) {
        devserver::Options so;
        so.fixtureDir = (std::filesystem::path(c.resDir) / "devserver").string();
        // Its players come back after a restart, beside the game's own stores.
        so.dataDir = (std::filesystem::path(c.dataDir) / "devserver").string();
        auto ports = embedded.start(so);
        if (!ports) {
            error = "dev server: " + ports.error();
            return 1;
        }
        address = "127.0.0.1:" + std::to_string(ports.value().platform);
    } else if (auto hp = parseServer(c.server)) {
        address = hp->first + ":" + std::to_string(hp->second);
    } else {
        error = "--server: expected HOST:PORT, not \"" + c.server + "\"";
        return 2;
    }
    return 0;
}

// The platform server being made ready: the embedded dev server starts (its database, its
// listeners) on a thread of its own while the game sets itself up, as the two share only the data
// folder and the game sends nothing before its first frame. `await` joins it.
class ServerStart {
public:
    ServerStart(devserver::DevServer& embedded, const CommandLine& c)
    {
        if (c.server.empty()) {
            // The game's folder is made first, as the game makes it (private): the server makes its
            // own inside it, and would otherwise make the game's with its own mode when it got there first.
            // An unusable folder is the game's to report.
            (void)host::store::ensureDataDir(c.dataDir);
            thread_ = std::jthread([this, &embedded, &c] { failed_ = platformServer(embedded, c, address_, error_); });
        } else {
            failed_ = platformServer(embedded, c, address_, error_);
        }
    }

    // 0 and the address, or the exit code once the error is written.
    int await()
    {
        if (thread_.joinable()) {
            thread_.join();
        }
        if (failed_ != 0 && !error_.empty()) {
            std::cerr << error_ << "\n";
            error_.clear();
        }
        return failed_;
    }

    const std::string& address() const { return address_; }

private:
    std::string address_;
    std::string error_;
    int failed_ = 0;
    std::jthread thread_;
};

// The game itself, against the platform server `server` makes ready, until it ends.
int play(const CommandLine& c, host::Size frame, ServerStart& server, bool windowed)
{
    app::AppOptions options;
    options.resDir = c.resDir;
    options.picturesDir = c.picturesDir;
    options.dataDir = c.dataDir;
    options.debug = c.debug ? 1 : 0;
    options.frameSize = frame;
    options.randomSeed = c.seed;
    try {
        app::HostParts parts;
        if (windowed) {
            parts.audio = std::make_unique<host::SdlMixerAudioEngine>(c.resDir, c.soundsDir);
        }
        app::App game(options, std::move(parts));
        if (c.run.scripted) {
            // Flushed per line, so that the log's warnings on stderr never land inside a trace line.
            game.debug().setSink([](const std::string& line) { std::cout << "trace: " << line << "\n" << std::flush; });
        }
        app::registerModules(game);
        const auto started = app::runStartup(game);
        // A server that did not start ends the run with its error, as if the game had not started.
        if (const int failed = server.await()) {
            return failed;
        }
        // In place of the default the platform login module fills in while the address is empty.
        game.state<app::Session>().PlatformSeverIp = server.address();
        if (started.failedModule) {
            std::cerr << "start-up stopped at module " << *started.failedModule << "\n";
        }
        return windowed ? runWindow(game, c.run) : runHeadless(game, c.run);
    } catch (const std::exception& e) {
        if (const int failed = server.await()) {
            return failed;
        }
        std::cerr << "game: " << e.what() << "\n";
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A peer that goes away mid-write must give an error, not end the process (TLS writes included).
    std::signal(SIGPIPE, SIG_IGN);
    CLI::App cli{"The game client"};
    CommandLine c;
    c.resDir = defaultResDir().string();
    c.picturesDir = defaultGeneratedDir(BALL_PICTURES_DIR, argv[0], "pictures").string();
    c.soundsDir = defaultGeneratedDir(BALL_SOUNDS_DIR, argv[0], "sounds").string();
    c.dataDir = host::store::defaultDataDir().string();
    addOptions(cli, c);
    CLI11_PARSE(cli, argc, argv);
    // Standard output carries what the screen shows; warnings go to standard error.
    spdlog::set_default_logger(spdlog::stderr_color_mt("game"));

    const auto frame = parseFrameSize(c.frameSize);
    if (!frame) {
        std::cerr << "--frame-size: expected WIDTHxHEIGHT, e.g. 640x1136, not \"" << c.frameSize << "\"\n";
        return 2;
    }
    if (!c.scriptFile.empty() && !readScript(c)) {
        return 2;
    }
    const bool windowed =
        c.run.scripted ? c.run.draw : !c.headless && (!c.run.screenshot.empty() || host::displayAvailable());

    // The embedded dev server lives as long as the game runs.
    devserver::DevServer embedded;
    ServerStart server(embedded, c);
    if (!c.server.empty()) {
        // An address that does not read ends the run before the game starts.
        if (const int failed = server.await()) {
            return failed;
        }
    }
    return play(c, *frame, server, windowed);
}
