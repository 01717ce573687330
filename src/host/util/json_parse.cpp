#include "host/util/json_parse.h"

#include <utility>

namespace host {

namespace {

// Thrown when a container opens too deep, so that nothing of the deep part is built or even
// scanned further.
struct TooDeep {};

// The library's own builder with a count of the containers open. Its callback parser would do the
// count too, but it looks through the whole enclosing container for a dropped value each time a
// record ends: a list of n records took n² steps.
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    DepthLimitedBuilder(nlohmann::json& out, int maxDepth) : json_sax_dom_parser(out), maxDepth_(maxDepth) {}

    bool start_object(std::size_t size)
    {
        open();
        return json_sax_dom_parser::start_object(size);
    }
    bool end_object()
    {
        --depth_;
        return json_sax_dom_parser::end_object();
    }
    bool start_array(std::size_t size)
    {
        open();
        return json_sax_dom_parser::start_array(size);
    }
    bool end_array()
    {
        --depth_;
        return json_sax_dom_parser::end_array();
    }

private:
    void open()
    {
        if (depth_ >= maxDepth_) {
            throw TooDeep{};
        }
        ++depth_;
    }

    int maxDepth_;
    int depth_ = 0;
};

} // namespace

std::optional<std::string> parseJsonLimited(std::string_view text, nlohmann::json& out, int maxDepth)
{
    try {
        nlohmann::json parsed;
        DepthLimitedBuilder builder(parsed, maxDepth);
        nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
        out = std::move(parsed);
        return std::nullopt;
    } catch (const TooDeep&) {
        return "JSON nested deeper than " + std::to_string(maxDepth) + " levels";
    } catch (const nlohmann::json::exception& e) {
        return std::string("malformed JSON: ") + e.what();
    }
}

} // namespace host
