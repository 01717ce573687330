// The masking of request texts for logs, on any text: it must end, and a secret field's value
// must never come through.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/util/secret_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    (void)host::maskSecrets(input);
    // A login key appended to any form: whatever came before, it is masked.
    const std::string canary = "Zq9CanaryLoginKey";
    if (input.find('&') == std::string_view::npos && input.find(canary) == std::string_view::npos) {
        const std::string masked = host::maskSecrets("c=A&params=" + std::string(input) + "&k=" + canary);
        if (masked.find(canary) != std::string::npos) {
            std::abort();
        }
    }
    return 0;
}
