/*
 * Builds the table of error texts and looks them up by code. loadErrorModule locates the file,
 * loadFile reads and parses it, and fromJson checks each entry before the table becomes
 * application state. One bad entry fails the whole load, and the reason travels up as a failed
 * Result until loadErrorModule throws it as a ScriptError.
 */
#include "app/error_texts.h"

#include <fstream>
#include <sstream>

#include "app/application.h"
#include "app/error_hook.h"
#include "host/engine/json_util.h"
#include "host/util/number_text.h"

namespace app {

data::Result<ErrorDara> ErrorDara::fromJson(const nlohmann::json& json, std::string_view sourceName)
{
    const std::string source(sourceName);
    if (!json.is_object()) {
        return data::fail(source + ": expected an object of error code -> text");
    }
    ErrorDara table;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        // The key is stored as a number, so "3" is found by text(3), while "abc" or "0" ends the
        // load.
        const auto code = host::parseNumber<long long>(key);
        if (!code || *code <= 0) {
            return data::fail(source + ": entry \"" + key + "\": the key must be a positive error code");
        }
        // The type test comes first because get_ref throws on a value that is not a string.
        if (!it.value().is_string() || it.value().get_ref<const std::string&>().empty()) {
            return data::fail(source + ": entry \"" + key + "\": expected a text");
        }
        table.texts_[*code] = it.value().get<std::string>();
    }
    return table;
}

data::Result<ErrorDara> ErrorDara::loadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return data::fail(file.string() + ": cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = host::parseJson(text.str());
    if (auto* e = std::get_if<host::JsonError>(&parsed)) {
        return data::fail(file.string() + ": " + e->message);
    }
    return fromJson(std::get<nlohmann::json>(parsed), file.string());
}

std::optional<std::string> ErrorDara::text(long long code) const
{
    auto it = texts_.find(code);
    if (it == texts_.end()) {
        return std::nullopt;
    }
    return it->second;
}

void loadErrorModule(App& app)
{
    const auto file = app.options().resDir / kErrorTextsFile;
    std::error_code ec;
    // With an error_code, exists does not throw: a path that cannot be examined counts as missing,
    // while an existing file that cannot be read fails in loadFile.
    if (!std::filesystem::exists(file, ec)) {
        // Without the file the errors show no text, as codes without an entry do.
        warning(app, "Error: " + file.string() + " is missing; error codes show no text");
        app.makeState<ErrorDara>();
        return;
    }
    auto loaded = ErrorDara::loadFile(file);
    if (!loaded) {
        throw ScriptError(loaded.error());
    }
    app.makeState<ErrorDara>(std::move(loaded).value());
}

} // namespace app
