// Runs the loopback platform, game and team servers until SIGINT or SIGTERM. SIGUSR1 makes the
// team server silent and SIGUSR2 lets it answer again, so that a test in other processes can
// have a silent server.

#include <csignal>
#include <cstdio>
#include <string>
#include <utility>

#include <CLI/CLI.hpp>

#include "devserver/clock_option.h"
#include "devserver/server.h"

// Parses and checks the options, masks the signals, starts the servers and then spends its life in
// sigwait. The exit code is 2 for a refused clock or host, 1 when the servers cannot start and 0
// after a stop by signal; the parse macro returns by itself on a bad command line or on --help.
int main(int argc, char** argv)
{
    devserver::Options options;
    CLI::App app{"Loopback platform, game and team servers for the client"};
    app.add_option("--host", options.host, "address to listen on (loopback only)")->capture_default_str();
    app.add_option("--platform-port", options.platformPort, "platform server port (0: any free)")
        ->check(CLI::Range(0, 65535));
    app.add_option("--game-port", options.gamePort, "game server port (0: any free)")->check(CLI::Range(0, 65535));
    app.add_option("--team-port", options.teamPort, "team server port (0: any free)")->check(CLI::Range(0, 65535));
    app.add_option("--legacy-port", options.legacyPort, "legacy world peer port (0: any free)")
        ->check(CLI::Range(0, 65535));
    app.add_option("--fixtures", options.fixtureDir, "fixture folder")->capture_default_str();
    app.add_option("--log", options.logFile, "request log file (JSON lines, secrets masked)");
    app.add_flag("--team-auto-start", options.teamAutoStart, "a team room that fills up starts by itself");
    app.add_flag("--team-maintenance", options.teamMaintenance, "every team login hears of a maintenance");
    app.add_option("--team-start-delay-ms", options.teamStartDelayMs,
                   "the team start notice this long after the pre-start notice; a member count change meanwhile "
                   "cancels the start")
        ->check(CLI::Range(0, 60000));
    app.add_option("--data", options.dataDir,
                   "folder keeping the players, sessions and answered requests across restarts (default: none)");
    std::string clockAt;
    app.add_option("--clock-at", clockAt,
                   "start the server clock at this local time of today, HH:MM or HH:MM:SS, running on from there "
                   "(12:20: inside the world boss's midday window)");
    CLI11_PARSE(app, argc, argv);
    if (!clockAt.empty()) {
        auto clock = devserver::clockAt(clockAt);
        if (!clock) {
            std::fprintf(stderr, "devserver: --clock-at %s is no time of day (HH:MM or HH:MM:SS)\n", clockAt.c_str());
            return 2;
        }
        options.clockMs = std::move(*clock);
    }

    // Checked before start, so no socket is opened for a refused address.
    if (!devserver::isLoopbackHost(options.host)) {
        std::fprintf(stderr, "devserver: refusing --host %s: only loopback addresses (127.x.x.x)\n",
                     options.host.c_str());
        return 2;
    }

    // Block the signals before any server thread exists, so that they all inherit the mask and
    // only sigwait below receives them.
    sigset_t signals;
    sigemptyset(&signals);
    for (const int s : {SIGINT, SIGTERM, SIGUSR1, SIGUSR2}) {
        sigaddset(&signals, s);
    }
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    devserver::DevServer server;
    // The signal mask is already in place here. Starting earlier would leave server threads with
    // SIGUSR1 unblocked, and its default action ends the process.
    auto ports = server.start(options);
    if (!ports) {
        std::fprintf(stderr, "devserver: %s\n", ports.error().c_str());
        return 1;
    }
    // The ports come from the result of start and not from the options, since an option of 0 only
    // asks for a free port.
    std::printf("devserver %s platform=%d game=%d team=%d legacy=%d\n", server.context().options.host.c_str(),
                ports->platform, ports->game, ports->team, ports->legacy);
    // Stdout is fully buffered when it goes to a pipe, so without the flush a parent process
    // waiting for the ports would not see this line.
    std::fflush(stdout);

    int signal = 0;
    // SIGUSR1 and SIGUSR2 keep the loop going, and SIGINT, SIGTERM or a failing sigwait ends it.
    // Because the signals arrive here as return values and not in a handler, calling printf and
    // the server's methods is allowed.
    while (sigwait(&signals, &signal) == 0 && (signal == SIGUSR1 || signal == SIGUSR2)) {
        server.setTeamSilent(signal == SIGUSR1);
        std::printf("devserver: the team server %s\n", signal == SIGUSR1 ? "is silent" : "answers again");
        std::fflush(stdout);
    }
    server.stop();
    return 0;
}
