#pragma once
// Reads our own JSON resource files (through parseJson, which limits the nesting), telling a
// missing file from a malformed one.

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "host/engine/json_util.h"
#include "host/engine/load_status.h"

namespace host {

struct JsonFile {
    std::optional<nlohmann::json> value; // set on success
    LoadStatus status = LoadStatus::success();
};

// `file` is the path to open; `displayName` names it in errors.
JsonFile readJsonFile(const std::filesystem::path& file, const std::string& displayName);

// Parses text; errors name `displayName`.
JsonFile parseJsonText(const std::string& text, const std::string& displayName);

// Game code names our JSON resources by their classic ".plist" names: "dir/foo.plist" is read
// from "dir/foo.json". Other names are kept. The result is a normalised '/' separated path.
std::string jsonFileFor(const std::string& resource);

// "a.b" style path pieces for error messages: `base` + "." + key (keys with dots are quoted).
std::string jsonFieldPath(const std::string& base, const std::string& key);

} // namespace host
