// libFuzzer target: an extra-resource package (a zip archive) through the reader that decides
// what may be unpacked. Every entry it lets through has a safe relative path, and nothing it
// reads passes the size limits.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/other_res_package.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto entries = app::readOtherResPackage(bytes);
    if (!entries) {
        return 0;
    }
    if (entries->size() > app::kMaxOtherResEntries) {
        std::abort();
    }
    for (const auto& e : entries.value()) {
        if (!app::isSafeArchivePath(e.path) || (e.folder && !e.bytes.empty())) {
            std::abort();
        }
    }
    return 0;
}
