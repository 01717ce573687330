/*
 * Assembles the application and takes it down again. The constructor first settles whether the
 * data folder can be used, since both stores depend on that, then fills in the services the caller
 * did not supply, and finally wires up the parts that need several others to exist. Store problems
 * found on the way are logged and condensed into one notice that can be taken once.
 */
#include "app/application.h"

#include <cxxabi.h>

#include <cstdlib>
#include <utility>

#include <spdlog/spdlog.h>

#include "app/core_states.h"
#include "app/entry_points.h"
#include "app/error_hook.h"
#include "app/host_parts.h"
#include "app/long_connection_module.h"
#include "host/engine/audio_recording.h"
#include "host/engine/director.h"
#include "host/engine/engine_services.h"
#include "host/engine/layout.h"
#include "host/engine/layout_types.h"
#include "host/engine/picture_set.h"
#include "host/net/curl_http_client.h"
#include "host/net/posix_tcp_client.h"
#include "host/store/data_dir.h"
#include "host/store/protected_store.h"
#include "host/store/settings_store.h"

namespace app {

namespace {

constexpr const char* kStoresResetNotice = "本地保存的账号和服务器记录已损坏，已重置。";
constexpr const char* kStoresUnreadNotice = "本地保存的账号记录无法读取，本次运行不保存更改。";
constexpr const char* kNoDataDirNotice = "数据目录不可用，本次运行不保存任何设置和账号。";

// The data folder, or nothing when it cannot be used: the stores then stay in memory, and a
// folder someone else planted is never written to.
std::optional<std::filesystem::path> usableDataDir(const AppOptions& o)
{
    if (o.dataDir.empty()) {
        return std::nullopt;
    }
    if (auto refused = host::store::ensureDataDir(o.dataDir)) {
        spdlog::error("data folder not used, nothing will be saved: {}", *refused);
        return std::nullopt;
    }
    return o.dataDir;
}

std::unique_ptr<host::store::SettingsStore> makeSettings(const std::optional<std::filesystem::path>& dir)
{
    if (!dir) {
        return std::make_unique<host::store::SettingsStore>();
    }
    return std::make_unique<host::store::SettingsStore>(*dir / "settings.json");
}

std::unique_ptr<host::store::ProtectedStore> makeSecrets(const std::optional<std::filesystem::path>& dir)
{
    if (!dir) {
        return std::make_unique<host::store::ProtectedStore>();
    }
    return std::make_unique<host::store::ProtectedStore>(*dir);
}

// Logs what each store found at load and gives the player's notice, if any.
std::optional<std::string> storeNotice(const AppOptions& o, bool dirUsable, const host::store::SettingsStore& settings,
                                       const host::store::ProtectedStore& secrets)
{
    // An empty path is a choice to stay in memory and gives no notice; a path that was given but
    // refused does. This comes first because the stores then run without files.
    if (!o.dataDir.empty() && !dirUsable) {
        return kNoDataDirNotice;
    }
    bool reset = false;
    bool unread = false;
    const auto report = [&](const std::optional<std::string>& error, bool wasReset, bool keptUnread) {
        if (!error) {
            return;
        }
        if (wasReset) {
            spdlog::error("store reset, saved values lost (the old file is kept as .corrupt): {}", *error);
        } else if (keptUnread) {
            spdlog::error("store kept unread and will not be written: {}", *error);
        } else {
            spdlog::warn("store: {}", *error);
        }
        reset = reset || wasReset;
        unread = unread || keptUnread;
    };
    report(settings.loadError(), settings.wasReset(), settings.keptUnread());
    report(secrets.loadError(), secrets.wasReset(), secrets.keptUnread());
    // Both stores have reported by now and the player sees a single text. Unread outranks reset:
    // with the settings reset and the secrets unread, only the unread notice is returned, while
    // the log holds both.
    if (unread) {
        return kStoresUnreadNotice;
    }
    if (reset) {
        return kStoresResetNotice;
    }
    return std::nullopt;
}

} // namespace

std::string stateTypeName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, hence free as the deleter. If demangling fails,
    // the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

App::App(AppOptions options) : App(std::move(options), HostParts{}) {}

// Members are initialised in the order the class declares them, whatever the order written here.
// options_ must stay first because later members read it, engine_ must precede layouts_, and
// dataDir_ must precede both stores.
App::App(AppOptions options, HostParts parts)
    : options_(std::move(options)), director_(std::make_unique<host::Director>()),
      engine_(std::make_unique<host::EngineServices>(options_.resDir)),
      layouts_(std::make_unique<host::LayoutReader>(options_.resDir / "layouts", engine_.get())),
      handlers_(std::make_unique<host::HandlerRegistry>()), dataDir_(usableDataDir(options_)),
      settings_(makeSettings(dataDir_)), secrets_(makeSecrets(dataDir_)),
      http_(parts.http ? std::move(parts.http) : std::make_unique<host::net::CurlHttpClient>()),
      tcp_(parts.tcp ? std::move(parts.tcp) : std::make_unique<host::net::PosixTcpClient>()),
      audio_(parts.audio ? std::move(parts.audio) : std::make_unique<host::RecordingAudioEngine>()),
      entries_(std::make_unique<EntryPoints>())
{
    debug_.setDebug(options_.debug);
    storeNotice_ = storeNotice(options_, dataDir_.has_value(), *settings_, *secrets_);
    // These callbacks capture this, which stays valid because the App owns the registry and can be
    // neither copied nor moved.
    modules_.setTrace([this](const std::string& line) { debug_.echo(line); });
    modules_.setUnknownModule([this](const std::string& name) {
        if (isNotYetBuilt(name)) {
            debug_.echo("module " + name + " is not built; skipped");
        } else {
            warning(*this, "module " + name + " is unknown: neither registered nor on the not-yet-built list");
        }
    });
    // The default frame of 640 by 960 is exactly twice the design size on both axes.
    director_->setFrameSize(options_.frameSize);
    director_->setDesignResolutionSize({320, 480}, host::ResolutionPolicy::ExactFit);
    host::registerStandardLayoutTypes(*layouts_, *engine_);
    if (!options_.picturesDir.empty()) {
        // Without the set every picture is drawn as its placeholder: the game still runs.
        if (auto set = host::readPictureSet(options_.picturesDir, false)) {
            host::usePictureSet(engine_->textures, *set);
        } else {
            spdlog::warn("generated pictures not used: {}", set.error());
        }
    }
    host::native::NativeConfig nc;
    // With no usable folder the native services get an empty path, not the refused one.
    nc.dataDir = dataDir_.value_or(std::filesystem::path{});
    nc.resourceDir = options_.resDir;
    // Built in the body because it needs the finished config and a live settings store. The core
    // states and the long connection receive the whole App, so they follow once native_ is set.
    native_ = std::make_unique<host::native::NativeServices>(nc, *settings_, std::move(parts.native));
    buildCoreStates(*this);
    longConnection_ = std::make_unique<AppLongConnection>(*this);
}

App::~App()
{
    // Scenes go first: their nodes may call back into game state while they leave.
    director_->end();
    // Cleared by hand so the states go while longConnection_ still exists; automatic destruction
    // runs in reverse declaration order and would remove longConnection_ first.
    states_.clear();
}

std::optional<std::string> App::takeStoreNotice()
{
    // The exchange empties the member; a plain move would leave the optional engaged, and a second
    // call would return a moved-from string.
    return std::exchange(storeNotice_, std::nullopt);
}

LongConnection& App::longConnection()
{
    return longConnection_->connection();
}

std::vector<host::Pollable*> App::pollables()
{
    // The pointers are borrowed and last only as long as the App.
    return {http_.get(), tcp_.get(), native_.get(), &engine_->pollable()};
}

} // namespace app
