// libFuzzer target: the text of a `--script` file through its parser. Nothing may crash or hang;
// a bad line gives an error naming it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/script_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto steps = gamescript::parseScript(text);
    if (steps) {
        for (const auto& step : steps.value()) {
            if (step.kind == gamescript::Step::Kind::Wait && !(step.seconds >= 0 && step.seconds <= 3600)) {
                __builtin_trap();
            }
            const bool waitsFor =
                step.kind == gamescript::Step::Kind::WaitScene || step.kind == gamescript::Step::Kind::WaitMember;
            if (waitsFor && !(step.seconds > 0 && step.seconds <= 3600)) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
