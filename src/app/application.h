#pragma once
// One run of the game: the host services it runs on and every piece of game state, owned here so
// that a test can build a fresh application for each case.

#include <filesystem>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "app/globals.h"
#include "app/module_registry.h"
#include "host/engine/audio.h"
#include "host/engine/director.h"
#include "host/engine/engine_services.h"
#include "host/engine/layout.h"
#include "host/native/native_services.h"
#include "host/net/http_client.h"
#include "host/net/tcp_client.h"
#include "host/store/protected_store.h"
#include "host/store/settings_store.h"

namespace app {

struct AppOptions {
    std::filesystem::path resDir; // res/: layouts, data tables, pictures, sounds
    // The generated picture set (host/engine/picture_set.h), searched after resDir; empty for none.
    std::filesystem::path picturesDir;
    std::filesystem::path dataDir; // settings and protected store; empty keeps them in memory
    int debug = 0;                 // _DEBUG
    host::Size frameSize{640, 960};
};

// Services to use in place of the real ones (tests); those left empty are made by the App.
struct HostParts {
    std::unique_ptr<host::net::HttpClient> http;
    std::unique_ptr<host::net::TcpClient> tcp;
    std::unique_ptr<host::AudioEngine> audio;
    host::native::NativeParts native;
};

class App {
public:
    explicit App(AppOptions options, HostParts parts = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    const AppOptions& options() const { return options_; }
    host::Director& director() { return director_; }
    host::EngineServices& engine() { return engine_; }
    host::LayoutReader& layouts() { return layouts_; }
    host::HandlerRegistry& handlers() { return handlers_; }
    host::store::SettingsStore& settings() { return *settings_; }
    host::store::ProtectedStore& secrets() { return *secrets_; }
    host::net::HttpClient& http() { return *http_; }
    host::net::TcpClient& tcp() { return *tcp_; }
    host::native::NativeServices& native() { return *native_; }
    host::AudioEngine& audio() { return *audio_; }
    ModuleRegistry& modules() { return modules_; }
    Globals& globals() { return globals_; }
    DebugOutput& debug() { return debug_; }

    // The state struct of a module, made on first use (with the App when it takes one).
    template <class T>
    T& state()
    {
        auto it = states_.find(std::type_index(typeid(T)));
        if (it == states_.end()) {
            std::shared_ptr<T> made;
            if constexpr (std::is_constructible_v<T, App&>) {
                made = std::make_shared<T>(*this);
            } else {
                made = std::make_shared<T>();
            }
            it = states_.emplace(std::type_index(typeid(T)), std::move(made)).first;
        }
        return *static_cast<T*>(it->second.get());
    }
    // Drops a module's state so the next use starts afresh (logging out rebuilds some state).
    template <class T>
    void resetState()
    {
        states_.erase(std::type_index(typeid(T)));
    }

    // Every service with ready callbacks, in the order the frame loop polls them.
    std::vector<host::Pollable*> pollables();

private:
    AppOptions options_;
    host::Director director_;
    host::EngineServices engine_;
    host::LayoutReader layouts_;
    host::HandlerRegistry handlers_;
    std::unique_ptr<host::store::SettingsStore> settings_;
    std::unique_ptr<host::store::ProtectedStore> secrets_;
    std::unique_ptr<host::net::HttpClient> http_;
    std::unique_ptr<host::net::TcpClient> tcp_;
    std::unique_ptr<host::native::NativeServices> native_;
    std::unique_ptr<host::AudioEngine> audio_;
    ModuleRegistry modules_;
    Globals globals_;
    DebugOutput debug_;
    std::map<std::type_index, std::shared_ptr<void>> states_;
};

} // namespace app
