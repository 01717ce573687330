#include "app/application.h"

#include <spdlog/spdlog.h>

#include "host/engine/audio_recording.h"
#include "host/engine/layout_types.h"
#include "host/engine/picture_set.h"
#include "host/net/curl_http_client.h"
#include "host/net/posix_tcp_client.h"
#include "host/store/data_dir.h"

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

App::App(AppOptions options, HostParts parts)
    : options_(std::move(options)), engine_(options_.resDir), layouts_(options_.resDir / "layouts", &engine_),
      settings_(makeSettings(options_)), secrets_(makeSecrets(options_)),
      http_(parts.http ? std::move(parts.http) : std::make_unique<host::net::CurlHttpClient>()),
      tcp_(parts.tcp ? std::move(parts.tcp) : std::make_unique<host::net::PosixTcpClient>()),
      audio_(parts.audio ? std::move(parts.audio) : std::make_unique<host::RecordingAudioEngine>())
{
    debug_.setDebug(options_.debug);
    modules_.setTrace([this](const std::string& line) { debug_.echo(line); });
    director_.setFrameSize(options_.frameSize);
    director_.setDesignResolutionSize({320, 480}, host::ResolutionPolicy::ExactFit);
    host::registerStandardLayoutTypes(layouts_, engine_);
    if (!options_.picturesDir.empty()) {
        // Without the set every picture is drawn as its placeholder: the game still runs.
        if (auto set = host::readPictureSet(options_.picturesDir)) {
            host::usePictureSet(engine_.textures, *set);
        } else {
            spdlog::warn("generated pictures not used: {}", set.error());
        }
    }
    host::native::NativeConfig nc;
    nc.dataDir = options_.dataDir.empty() ? std::filesystem::path{} : options_.dataDir;
    nc.resourceDir = options_.resDir;
    native_ = std::make_unique<host::native::NativeServices>(nc, *settings_, std::move(parts.native));
}

App::~App()
{
    // Scenes go first: their nodes may call back into game state while they leave.
    director_.end();
    states_.clear();
}

std::vector<host::Pollable*> App::pollables()
{
    return {http_.get(), tcp_.get(), native_.get(), &engine_.pollable()};
}

} // namespace app
