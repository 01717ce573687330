#pragma once
// Host services a test (or the game binary) hands the App in place of the real ones.

#include <memory>

#include "host/engine/audio.h"
#include "host/native/native_services.h"
#include "host/net/http_client.h"
#include "host/net/tcp_client.h"

namespace app {

// Those left empty are made by the App.
struct HostParts {
    std::unique_ptr<host::net::HttpClient> http;
    std::unique_ptr<host::net::TcpClient> tcp;
    std::unique_ptr<host::AudioEngine> audio;
    host::native::NativeParts native;
};

} // namespace app
