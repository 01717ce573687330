/*
 * Builds the development server and runs its four listeners over one shared ServerContext. The
 * constructor registers the request handlers and the routine that seeds a role's progress. start
 * then checks the options, opens the log and the kept data, loads the team message types and binds
 * the listeners one by one, while stop takes all of it down again. The context outlives a stop, so
 * handlers, log and player state carry over to the next start.
 */
#include "devserver/server.h"

#include <arpa/inet.h>

#include <filesystem>

#include "devserver/activity_ops.h"
#include "devserver/clock_option.h"
#include "devserver/held_items.h"
#include "devserver/arena_ops.h"
#include "devserver/parkour_ops.h"
#include "devserver/secret_ops.h"
#include "devserver/card_ops.h"
#include "devserver/shop_ops.h"
#include "devserver/bag_ops.h"
#include "devserver/card_growth_ops.h"
#include "devserver/fight_ops.h"
#include "devserver/game_server.h"
#include "devserver/equip_ops.h"
#include "devserver/mission_ops.h"
#include "devserver/platform_server.h"
#include "devserver/role_figures.h"
#include "devserver/team_login.h"
#include "devserver/team_rooms.h"
#include "devserver/team_server.h"
#include "devserver/legacy_world.h"
#include "devserver/boss_ops.h"
#include "devserver/tower_ops.h"

namespace devserver {

bool isLoopbackHost(std::string_view host)
{
    if (host == "localhost") {
        return true;
    }
    in_addr addr{};
    // inet_pton needs a terminated string, which a string_view doesn't promise.
    std::string h(host);
    if (::inet_pton(AF_INET, h.c_str(), &addr) != 1) {
        return false;
    }
    // The address arrives in network byte order; after ntohl its first number is the top byte.
    return (ntohl(addr.s_addr) >> 24) == 127;
}

DevServer::DevServer() : ctx_(std::make_unique<ServerContext>())
{
    registerPlatformOperations(ctx_->handlers);
    registerArenaOperations(ctx_->handlers);
    registerSecretMarketOperations(ctx_->handlers);
    registerParkourOperations(ctx_->handlers);
    registerActivityOperations(ctx_->handlers);
    registerMissionOperations(ctx_->handlers);
    registerEquipOperations(ctx_->handlers);
    registerStoneOperations(ctx_->handlers);
    registerCardGrowthOperations(ctx_->handlers);
    registerBagOperations(ctx_->handlers); // over the card growth's state
    registerTowerOperations(ctx_->handlers);
    registerBossOperations(ctx_->handlers);
    registerPlayerOperations(ctx_->handlers);
    registerFriendOperations(ctx_->handlers);
    registerInviteOperations(ctx_->handlers);
    registerInfoOperations(ctx_->handlers);
    registerPaidFixtureOperations(ctx_->handlers);
    registerFightOperations(ctx_->handlers); // over the mission entries: the fight keys
    registerCardOperations(ctx_->handlers);
    registerShopOperations(ctx_->handlers);
    // The order matters: refillPower comes last because it needs the power and level that
    // seedRoleFigures has put in. The raw pointer stays valid because the context owns the state
    // that keeps this callback.
    ctx_->state.seedProgressWith([ctx = ctx_.get()](const Role& role, nlohmann::json& doc) {
        seedRoleFigures(ctx->fixtures, role, doc);
        startFreshHoldings(role, doc);
        seedHeldItems(ctx->fixtures, role, doc);
        refillPower(doc, ctx->nowMs(), powerMaxOf(ctx->gameTables(), doc.value("level", 1LL)));
    });
}

DevServer::~DevServer()
{
    stop();
}

// Checks that need no listener come first and return plainly; once the listeners exist, failures
// go through fail, which takes down those already started. The server counts as running only when
// all four are bound.
Result<Ports> DevServer::start(const Options& options)
{
    if (running_) {
        return Failure{"the dev server is already running"};
    }
    if (!isLoopbackHost(options.host)) {
        return Failure{"refusing to serve on " + options.host + ": only loopback addresses"};
    }
    ctx_->options = options;
    // A clock given in the options wins over the environment.
    if (!ctx_->options.clockMs) {
        // The game's embedded server takes its clock from the environment (clock_option.h).
        auto clock = clockFromEnvironment();
        if (!clock) {
            return Failure{clock.error()};
        }
        // The result holds an optional: an unreadable setting has already failed the start, while
        // an absent one leaves clockMs unset.
        if (clock.value()) {
            ctx_->options.clockMs = std::move(*clock.value());
        }
    }
    // The listeners get a numeric address in place of the name that isLoopbackHost lets through.
    if (ctx_->options.host == "localhost") {
        ctx_->options.host = "127.0.0.1";
    }
    ctx_->fixtures.setDir(options.fixtureDir);
    if (auto opened = ctx_->log.openFile(options.logFile); !opened) {
        return Failure{opened.error()};
    }
    const std::string accounts = "platform/accounts.json";
    if (ctx_->fixtures.exists(accounts)) {
        auto doc = ctx_->fixtures.document(accounts);
        if (!doc) {
            return Failure{doc.error()};
        }
        if (auto seeded = ctx_->state.seed(*doc); !seeded) {
            return Failure{accounts + ": " + seeded.error()};
        }
    }
    // Without a data folder no database is opened, and neither the players nor the replies are
    // attached to one.
    if (!options.dataDir.empty()) {
        const std::filesystem::path dir(options.dataDir);
        if (auto opened = ctx_->db.open(dir / kDatabaseFile); !opened) {
            return Failure{"kept players: " + opened.error()};
        }
        // A new database takes what an earlier version kept as files in the same folder.
        auto fresh = ctx_->db.empty();
        if (!fresh) {
            return Failure{"kept players: " + fresh.error()};
        }
        // fresh was read before either keepIn call, so the replies are judged by the database as
        // it was opened, even if keeping the players has since written to it. An empty path means
        // there are no older files to take in.
        if (auto kept = ctx_->state.keepIn(ctx_->db, *fresh ? dir : std::filesystem::path()); !kept) {
            return Failure{"kept players: " + kept.error()};
        }
        // Game replies only: the platform's carry login keys and tokens, which are kept nowhere.
        if (auto kept =
                ctx_->replies.keepIn(ctx_->db, {"game"}, *fresh ? dir / "replies.json" : std::filesystem::path());
            !kept) {
            return Failure{"kept replies: " + kept.error()};
        }
    }
    // Without the type table the team server would know no login and answer none: a missing
    // table is an error at start, as a broken one is.
    std::string typeTable = options.typeTableFile;
    if (typeTable.empty()) {
        std::filesystem::path dir(options.fixtureDir);
        // A trailing slash leaves the path without a file name, and its parent is then the same
        // folder. For "res/devserver/" this step gives "res/devserver", so the table is looked for
        // in "res" and not in the fixture folder.
        if (!dir.has_filename()) {
            dir = dir.parent_path(); // "res/devserver/"
        }
        typeTable = (dir.parent_path() / "PdlMsgType.json").string();
    }
    if (!std::filesystem::exists(typeTable)) {
        return Failure{"team server: no message-type table " + typeTable +
                       " (the team login's numbers are there; it belongs beside the fixture folder)"};
    }
    auto types = TeamTypes::load(typeTable);
    if (!types) {
        return Failure{types.error()};
    }
    ctx_->teamTypes = std::move(types.value());
    auto loginType = ctx_->teamTypes.c2s(kTeamLoginName);
    auto loginReply = ctx_->teamTypes.s2c(kTeamLoginName);
    // A login handler set through onTeam before the start is kept, and a second start doesn't
    // replace the one already there.
    if (loginType && loginReply && !ctx_->handlers.team(*loginType)) {
        ctx_->handlers.onTeam(*loginType, teamLogin(*loginReply));
    }
    registerTeamRooms(*ctx_);

    const std::string& host = ctx_->options.host;
    platform_ = std::make_unique<PlatformServer>(*ctx_);
    game_ = std::make_unique<GameServer>(*ctx_);
    team_ = std::make_unique<TeamServer>(*ctx_);
    legacy_ = std::make_unique<LegacyWorldServer>(*ctx_);
    // Stopping here also resets the ports recorded so far, so a failed start leaves no listener
    // behind and can be tried again.
    auto fail = [this](const std::string& why) {
        stop();
        return Failure{why};
    };
    // The game and team ports go into the platform's replies, so they are bound first.
    auto game = game_->start(host, options.gamePort);
    if (!game) {
        return fail("game server: " + game.error());
    }
    // Recorded as soon as it is known, since the platform server started below hands it out.
    ctx_->gamePort = *game;
    auto team = team_->start(host, options.teamPort);
    if (!team) {
        return fail(team.error());
    }
    ctx_->teamPort = *team;
    auto legacyWorld = legacy_->start(host, options.legacyPort);
    if (!legacyWorld) {
        return fail(legacyWorld.error());
    }
    ctx_->legacyPort = *legacyWorld;
    auto platform = platform_->start(host, options.platformPort);
    if (!platform) {
        return fail("platform server: " + platform.error());
    }
    ctx_->platformPort = *platform;
    // Every game request needs the tables (the power cap of each answer): read on first use they
    // held up the first login; read here they overlap the client's own start. Only once the start
    // has succeeded, as they are read once, from the fixture folder of the time.
    tablesAhead_ = std::thread([ctx = ctx_.get()] { (void)ctx->gameTables(); });
    running_ = true;
    return ports();
}

Ports DevServer::ports() const
{
    return {ctx_->platformPort.load(), ctx_->gamePort.load(), ctx_->teamPort.load(), ctx_->legacyPort.load()};
}

// Works from any state, including a start that failed halfway or a second call, as each listener
// is tested first. All of them are stopped before the first is destroyed.
void DevServer::stop()
{
    if (platform_) {
        platform_->stop();
    }
    if (game_) {
        game_->stop();
    }
    if (team_) {
        team_->stop();
    }
    if (legacy_) {
        legacy_->stop();
    }
    platform_.reset();
    game_.reset();
    team_.reset();
    legacy_.reset();
    // The thread reads the context, so it must end before the context goes. Destroying or
    // reassigning a std::thread that is still joinable would end the program.
    if (tablesAhead_.joinable()) {
        tablesAhead_.join();
    }
    ctx_->platformPort = 0;
    ctx_->gamePort = 0;
    ctx_->teamPort = 0;
    ctx_->legacyPort = 0;
    running_ = false;
}

void DevServer::onGame(const std::string& c, const std::string& m, GameHandler handler)
{
    ctx_->handlers.onGame(c, m, std::move(handler));
}

void DevServer::onPlatform(const std::string& path, const std::string& op, PlatformHandler handler)
{
    ctx_->handlers.onPlatform(path, op, std::move(handler));
}

// Has an effect only while a team server exists; the next start makes a new one, which doesn't
// take over this setting.
void DevServer::setTeamSilent(bool silent)
{
    if (team_) {
        team_->setSilent(silent);
    }
}

void DevServer::closeTeamConnections()
{
    if (team_) {
        team_->closeConnections();
    }
}

void DevServer::onTeam(int type, TeamHandler handler)
{
    ctx_->handlers.onTeam(type, std::move(handler));
}

std::vector<LogEntry> DevServer::logEntries() const
{
    return ctx_->log.entries();
}

void DevServer::clearLog()
{
    ctx_->log.clear();
}

// The reference stays good across stop and start, since the context is made once, in the
// constructor.
PlayerState& DevServer::state()
{
    return ctx_->state;
}

} // namespace devserver
