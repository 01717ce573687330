/*
 * Reads a picture set's index, checks it and registers the set with a texture cache.
 * readPictureSet loads the text and hands it to parsePictureSet, which stops at the first bad
 * field and returns an error instead of a partly filled set. usePictureSet then passes the folder,
 * density and substitutes on; the picture sizes stay in the set for callers that want them.
 */
#include "host/engine/picture_set.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "host/util/json_parse.h"

namespace host {

namespace {

// The type test must come first, because get<double> throws on a value such as a string.
bool positive(const nlohmann::json& v)
{
    return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() > 0;
}

} // namespace

Result<PictureSet> parsePictureSet(const std::string& text, const std::filesystem::path& dir, const std::string& where)
{
    nlohmann::json j;
    if (auto bad = parseJsonLimited(text, j)) {
        return fail(where + ": " + *bad);
    }
    if (!j.is_object()) {
        return fail(where + ": expected an object");
    }
    PictureSet set;
    set.dir = dir;
    // All three fields are optional: without this one the density stays 1, and without the others
    // their maps stay empty.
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
            // An entry that is not an object, or has no size, becomes null here and so shares the
            // error below with a malformed size.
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
            // An empty folder key or picture name is refused here, so neither can reach the cache.
            if (folder.empty() || !picture.is_string() || picture.get<std::string>().empty()) {
                return fail(where + ": substitutes.\"" + folder + "\": expected a folder and a picture name");
            }
            set.substitutes[folder] = picture.get<std::string>();
        }
    }
    return set;
}

// The full path serves as `where`, so parse errors name the file that was actually read.
Result<PictureSet> readPictureSet(const std::filesystem::path& dir, bool sizes)
{
    const std::filesystem::path file = dir / (sizes ? kPictureSetIndex : kPictureSetGameIndex);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return fail(file.string() + ": cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parsePictureSet(text.str(), dir, file.string());
}

// Only adds to the cache: calling it for a second set leaves the first set's root registered.
void usePictureSet(TextureCache& cache, const PictureSet& set)
{
    cache.addPictureRoot(PictureRoot{set.dir, set.density});
    for (const auto& [folder, picture] : set.substitutes) {
        cache.setSubstitute(folder, picture);
    }
}

} // namespace host
