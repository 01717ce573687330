// libFuzzer target: a guide catalogue file as the guide module reads it (nesting limited), then
// every step looked up again. Nothing may crash; what does not read is refused with its reason.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/guide_catalogue.h"
#include "host/util/json_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json doc;
    if (host::parseJsonLimited(std::string_view(reinterpret_cast<const char*>(data), size), doc)) {
        return 0;
    }
    auto read = tutorial::GuideCatalogue::fromJson(doc, "fuzz");
    if (!read.ok()) {
        return read.error().empty() ? 1 : 0;
    }
    const auto& catalogue = read.value();
    for (const auto& [name, guide] : catalogue.guides()) {
        for (const auto& [stepName, step] : guide.steps) {
            if (catalogue.step(name, stepName) != &step) {
                __builtin_trap();
            }
            (void)step.showsNothing();
        }
    }
    return 0;
}
