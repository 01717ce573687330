/*
 * Loads JSON resource text and reports the outcome in a JsonFile. A path goes from readJsonFile
 * through parseJsonText to parseJson, and failures come back as a status rather than an exception
 * for malformed text. The two string helpers stand apart and touch no file.
 */
#include "host/engine/json_file.h"

#include <fstream>
#include <sstream>

namespace host {

JsonFile parseJsonText(const std::string& text, const std::string& displayName)
{
    JsonFile out;
    auto parsed = parseJson(text);
    if (auto* bad = std::get_if<JsonError>(&parsed)) {
        out.status = LoadStatus::malformed(displayName + ": not valid JSON: " + bad->message);
        return out;
    }
    out.value = std::move(std::get<nlohmann::json>(parsed));
    return out;
}

JsonFile readJsonFile(const std::filesystem::path& file, const std::string& displayName)
{
    std::error_code ec;
    // With the error code overload a failed lookup answers false instead of throwing, so a
    // directory or an unreachable path also counts as missing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        JsonFile out;
        out.status = LoadStatus::missingFile(displayName + ": no such file");
        return out;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        JsonFile out;
        out.status = LoadStatus::malformed(displayName + ": cannot be read");
        return out;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseJsonText(text.str(), displayName);
}

std::string jsonFileFor(const std::string& resource)
{
    std::filesystem::path p(resource);
    if (p.extension() == ".plist") {
        p.replace_extension(".json");
    }
    // Normalising gives one spelling per file: "ui/../hud/a.plist" becomes "hud/a.json".
    std::string k = p.lexically_normal().generic_string();
    while (k.starts_with("./")) {
        k.erase(0, 2);
    }
    return k;
}

std::string jsonFieldPath(const std::string& base, const std::string& key)
{
    // An empty key is quoted too, so it stays visible: base "root" and key "a.b" give root."a.b".
    const bool plain = !key.empty() && key.find_first_of(". \"") == std::string::npos;
    const std::string piece = plain ? key : "\"" + key + "\"";
    return base.empty() ? piece : base + "." + piece;
}

} // namespace host
