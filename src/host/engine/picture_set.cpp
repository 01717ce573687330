#include "host/engine/picture_set.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "host/util/json_parse.h"

namespace host {

namespace {

bool positive(const nlohmann::json& v)
{
    return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() > 0;
}

// Builds the document as the library's own parser does, less the top-level "pictures" member,
// whose events are passed over without building anything; refuses deep nesting as
// parseJsonLimited does.
class WithoutSizes {
public:
    using Json = nlohmann::json;
    explicit WithoutSizes(Json& out) : dom_(out, false) {}

    // The event names are the JSON library's own.
    // NOLINTBEGIN(readability-identifier-naming)
    bool null() { return skipValue() || dom_.null(); }
    bool boolean(bool v) { return skipValue() || dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return skipValue() || dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return skipValue() || dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const std::string& s) { return skipValue() || dom_.number_float(v, s); }
    bool string(std::string& v) { return skipValue() || dom_.string(v); }
    bool binary(Json::binary_t& v) { return skipValue() || dom_.binary(v); }
    bool start_object(std::size_t n) { return open() && (skip_ > 0 || dom_.start_object(n)); }
    bool start_array(std::size_t n) { return open() && (skip_ > 0 || dom_.start_array(n)); }
    bool end_object() { return close() || dom_.end_object(); }
    bool end_array() { return close() || dom_.end_array(); }
    bool key(std::string& k)
    {
        if (skip_ > 0) {
            return true;
        }
        if (depth_ == 1 && k == "pictures") {
            skip_ = 1;
            skipFrom_ = depth_;
            return true;
        }
        return dom_.key(k);
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e)
    {
        error_ = e.what();
        (void)position;
        (void)token;
        return false;
    }
    // NOLINTEND(readability-identifier-naming)
    const std::string& error() const { return error_; }

private:
    // A scalar as the skipped member's whole value ends the skip.
    bool skipValue()
    {
        if (skip_ > 0 && depth_ == skipFrom_) {
            skip_ = 0;
            return true;
        }
        return skip_ > 0;
    }
    bool open()
    {
        if (++depth_ > kMaxJsonDepth) {
            error_ = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return false;
        }
        return true;
    }
    // True when the value closed was skipped.
    bool close()
    {
        --depth_;
        if (skip_ == 0) {
            return false;
        }
        if (depth_ == skipFrom_) {
            skip_ = 0;
        }
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    int depth_ = 0;
    int skip_ = 0;
    int skipFrom_ = 0;
    std::string error_;
};

} // namespace

Result<PictureSet> parsePictureSet(const std::string& text, const std::filesystem::path& dir, const std::string& where,
                                   bool sizes)
{
    nlohmann::json j;
    if (sizes) {
        if (auto bad = parseJsonLimited(text, j)) {
            return fail(where + ": " + *bad);
        }
    } else {
        WithoutSizes reader(j);
        if (!nlohmann::json::sax_parse(text, &reader)) {
            return fail(where + ": " + (reader.error().empty() ? std::string("not JSON") : reader.error()));
        }
    }
    if (!j.is_object()) {
        return fail(where + ": expected an object");
    }
    PictureSet set;
    set.dir = dir;
    if (j.contains("density")) {
        if (!positive(j["density"]) || j["density"].get<double>() > 16) {
            return fail(where + ": density: expected a number above 0 and at most 16");
        }
        set.density = j["density"].get<double>();
    }
    if (j.contains("pictures")) {
        if (!j["pictures"].is_object()) {
            return fail(where + ": pictures: expected an object");
        }
        for (const auto& [name, entry] : j["pictures"].items()) {
            const std::string field = "pictures.\"" + name + "\".size";
            const nlohmann::json* size = entry.is_object() && entry.contains("size") ? &entry["size"] : nullptr;
            if (size == nullptr || !size->is_array() || size->size() != 2 || !positive((*size)[0]) ||
                !positive((*size)[1])) {
                return fail(where + ": " + field + ": expected [width, height] above 0");
            }
            set.pictures[name] = Size{(*size)[0].get<double>(), (*size)[1].get<double>()};
        }
    }
    if (j.contains("substitutes")) {
        if (!j["substitutes"].is_object()) {
            return fail(where + ": substitutes: expected an object");
        }
        for (const auto& [folder, picture] : j["substitutes"].items()) {
            if (folder.empty() || !picture.is_string() || picture.get<std::string>().empty()) {
                return fail(where + ": substitutes.\"" + folder + "\": expected a folder and a picture name");
            }
            set.substitutes[folder] = picture.get<std::string>();
        }
    }
    return set;
}

Result<PictureSet> readPictureSet(const std::filesystem::path& dir, bool sizes)
{
    const std::filesystem::path file = dir / kPictureSetIndex;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return fail(file.string() + ": cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parsePictureSet(text.str(), dir, file.string(), sizes);
}

void usePictureSet(TextureCache& cache, const PictureSet& set)
{
    cache.addPictureRoot(PictureRoot{set.dir, set.density});
    for (const auto& [folder, picture] : set.substitutes) {
        cache.setSubstitute(folder, picture);
    }
}

} // namespace host
