#pragma once
// One run of the game: the host services it runs on and every piece of game state, owned here so
// that a test can build a fresh application for each case.
//
// The services are only declared here; a file that uses one includes its header. State:
// - what the game keeps for the whole run is a module state struct owned by the App. The core's
//   are built when the App is made (core_states.cpp); a module builds its own in its body with
//   `makeState<T>()`. `state<T>()` only reads: a state nobody built is an error naming it.
// - what one visit of a screen holds lives with its scene (screen_state.h).

#include <any>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "app/globals.h"
#include "app/module_registry.h"
#include "host/engine/geometry.h"

namespace host {
class AudioEngine;
class Director;
struct EngineServices;
class HandlerRegistry;
class LayoutReader;
class Pollable;
namespace native {
class NativeServices;
}
namespace net {
class HttpClient;
class TcpClient;
} // namespace net
namespace store {
class ProtectedStore;
class SettingsStore;
} // namespace store
} // namespace host

namespace app {

class EntryPoints;
struct HostParts; // host_parts.h

struct AppOptions {
    std::filesystem::path resDir; // res/: layouts, data tables, pictures, sounds
    // The generated picture set (host/engine/picture_set.h), searched after resDir; empty for none.
    std::filesystem::path picturesDir;
    std::filesystem::path dataDir; // settings and protected store; empty keeps them in memory
    int debug = 0;                 // _DEBUG
    host::Size frameSize{640, 960};
    // The seed of the game's random draws (the battle's among them); none: the start-up second.
    std::optional<std::uint32_t> randomSeed;
};

// The readable name of a state type, for error texts.
std::string stateTypeName(const std::type_info& type);

class AppLongConnection;
class LongConnection;

class App {
public:
    explicit App(AppOptions options);
    // Services to use in place of the real ones (tests): those left empty are made by the App.
    App(AppOptions options, HostParts parts);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    const AppOptions& options() const { return options_; }
    host::Director& director() { return *director_; }
    host::EngineServices& engine() { return *engine_; }
    host::LayoutReader& layouts() { return *layouts_; }
    host::HandlerRegistry& handlers() { return *handlers_; }
    host::store::SettingsStore& settings() { return *settings_; }
    host::store::ProtectedStore& secrets() { return *secrets_; }
    // What the start-up found wrong with the stores, in words for the player; given once (the
    // login screen shows it), nothing afterwards or when all was well.
    std::optional<std::string> takeStoreNotice();
    host::net::HttpClient& http() { return *http_; }
    host::net::TcpClient& tcp() { return *tcp_; }
    host::native::NativeServices& native() { return *native_; }
    host::AudioEngine& audio() { return *audio_; }
    ModuleRegistry& modules() { return modules_; }
    EntryPoints& entries() { return *entries_; }
    Globals& globals() { return globals_; }
    DebugOutput& debug() { return debug_; }
    // Long connection (team mode): made with the App, set up by the `connection` module.
    LongConnection& longConnection();

    // A module's state. Reading a state that was never built is a programming error
    // (std::logic_error naming the type).
    template <class T>
    T& state()
    {
        if (T* found = findState<T>()) {
            return *found;
        }
        throw std::logic_error("state " + stateTypeName(typeid(T)) + " was never built (makeState in its module)");
    }
    template <class T>
    T* findState()
    {
        auto it = states_.find(std::type_index(typeid(T)));
        return it == states_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // Builds a module's state; when it exists already it is set to a fresh value in place, so
    // that references held to it stay valid (a module run again after a logout starts afresh).
    template <class T, class... Args>
    T& makeState(Args&&... args)
    {
        if (T* found = findState<T>()) {
            if constexpr (std::is_move_assignable_v<T>) {
                *found = T(std::forward<Args>(args)...);
                return *found;
            } else {
                throw std::logic_error("state " + stateTypeName(typeid(T)) + " is built once and cannot be rebuilt");
            }
        }
        auto made = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *made;
        states_.emplace(std::type_index(typeid(T)), std::move(made));
        return ref;
    }

    // Every service with ready callbacks, in the order the frame loop polls them.
    std::vector<host::Pollable*> pollables();

private:
    AppOptions options_;
    std::unique_ptr<host::Director> director_;
    std::unique_ptr<host::EngineServices> engine_;
    std::unique_ptr<host::LayoutReader> layouts_;
    std::unique_ptr<host::HandlerRegistry> handlers_;
    std::optional<std::filesystem::path> dataDir_; // the data folder in use; none: in memory
    std::unique_ptr<host::store::SettingsStore> settings_;
    std::unique_ptr<host::store::ProtectedStore> secrets_;
    std::optional<std::string> storeNotice_;
    std::unique_ptr<host::net::HttpClient> http_;
    std::unique_ptr<host::net::TcpClient> tcp_;
    std::unique_ptr<host::native::NativeServices> native_;
    std::unique_ptr<host::AudioEngine> audio_;
    ModuleRegistry modules_;
    std::unique_ptr<EntryPoints> entries_;
    Globals globals_;
    DebugOutput debug_;
    std::map<std::type_index, std::shared_ptr<void>> states_;
    // Long connection: last, so it lets go of the TCP client and the life events first.
    std::unique_ptr<AppLongConnection> longConnection_;
};

} // namespace app
