// libFuzzer target: the resource server's manifest. Any text gives a manifest or a reason; a
// manifest's entries always hold a number from 1, a size within the limit and a 64-digit hash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/other_res_package.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto manifest = app::parseOtherResManifest(text);
    if (!manifest) {
        return 0;
    }
    for (const auto& [number, info] : manifest.value()) {
        if (number < 1 || info.size < 1 || info.size > app::kMaxOtherResPackageBytes || info.sha256.size() != 64) {
            std::abort();
        }
    }
    return 0;
}
