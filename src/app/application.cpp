#include "app/application.h"

#include <cxxabi.h>

#include <cstdlib>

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

std::unique_ptr<host::store::SettingsStore> makeSettings(const AppOptions& o)
{
    if (o.dataDir.empty()) {
        return std::make_unique<host::store::SettingsStore>();
    }
    host::store::ensureDataDir(o.dataDir);
    return std::make_unique<host::store::SettingsStore>(o.dataDir / "settings.json");
}

std::unique_ptr<host::store::ProtectedStore> makeSecrets(const AppOptions& o)
{
    if (o.dataDir.empty()) {
        return std::make_unique<host::store::ProtectedStore>();
    }
    return std::make_unique<host::store::ProtectedStore>(o.dataDir);
}

} // namespace

std::string stateTypeName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

App::App(AppOptions options) : App(std::move(options), HostParts{}) {}

App::App(AppOptions options, HostParts parts)
    : options_(std::move(options)), director_(std::make_unique<host::Director>()),
      engine_(std::make_unique<host::EngineServices>(options_.resDir)),
      layouts_(std::make_unique<host::LayoutReader>(options_.resDir / "layouts", engine_.get())),
      handlers_(std::make_unique<host::HandlerRegistry>()), settings_(makeSettings(options_)),
      secrets_(makeSecrets(options_)),
      http_(parts.http ? std::move(parts.http) : std::make_unique<host::net::CurlHttpClient>()),
      tcp_(parts.tcp ? std::move(parts.tcp) : std::make_unique<host::net::PosixTcpClient>()),
      audio_(parts.audio ? std::move(parts.audio) : std::make_unique<host::RecordingAudioEngine>()),
      entries_(std::make_unique<EntryPoints>())
{
    debug_.setDebug(options_.debug);
    modules_.setTrace([this](const std::string& line) { debug_.echo(line); });
    modules_.setUnknownModule([this](const std::string& name) {
        if (isNotYetBuilt(name)) {
            debug_.echo("module " + name + " is not built; skipped");
        } else {
            warning(*this, "module " + name + " is unknown: neither registered nor on the not-yet-built list");
        }
    });
    director_->setFrameSize(options_.frameSize);
    director_->setDesignResolutionSize({320, 480}, host::ResolutionPolicy::ExactFit);
    host::registerStandardLayoutTypes(*layouts_, *engine_);
    if (!options_.picturesDir.empty()) {
        // Without the set every picture is drawn as its placeholder: the game still runs.
        if (auto set = host::readPictureSet(options_.picturesDir)) {
            host::usePictureSet(engine_->textures, *set);
        } else {
            spdlog::warn("generated pictures not used: {}", set.error());
        }
    }
    host::native::NativeConfig nc;
    nc.dataDir = options_.dataDir.empty() ? std::filesystem::path{} : options_.dataDir;
    nc.resourceDir = options_.resDir;
    native_ = std::make_unique<host::native::NativeServices>(nc, *settings_, std::move(parts.native));
    buildCoreStates(*this);
    longConnection_ = std::make_unique<AppLongConnection>(*this);
}

App::~App()
{
    // Scenes go first: their nodes may call back into game state while they leave.
    director_->end();
    states_.clear();
}

LongConnection& App::longConnection()
{
    return longConnection_->connection();
}

std::vector<host::Pollable*> App::pollables()
{
    return {http_.get(), tcp_.get(), native_.get(), &engine_->pollable()};
}

} // namespace app
