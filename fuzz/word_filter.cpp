// The word filter's patterns and texts, both arbitrary UTF-8 (or not): compiled, searched and
// replaced within the matcher's step budget, directly and through the filter.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/text_pattern.h"
#include "data/word_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // NUL-separated: bad, good, bad, good, ..., and last the text.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    while (parts.size() < 8) {
        const std::size_t end = input.find('\0', pos);
        if (end == std::string_view::npos) {
            break;
        }
        parts.push_back(input.substr(pos, end - pos));
        pos = end + 1;
    }
    const std::string_view text = input.substr(pos);

    data::WordFilter filter;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        (void)filter.append({std::string(parts[i]), std::string(parts[i + 1])});
        if (auto pattern = data::TextPattern::compile(parts[i])) {
            (void)pattern->find(text);
            (void)pattern->find(text, text.size() / 2);
            (void)pattern->replaceAll(text, parts[i + 1]);
        }
    }
    (void)filter.checkFilterWord(text);
    (void)filter.replaceFilterWordToStar(text);
    (void)data::WordFilter::checkIllegalCharactor(text);
    return 0;
}
