#pragma once
// `ErrorDara`: the texts shown for the server's error codes, read once at start-up (module
// `Error`) from res/texts/error_texts.json, an object of code -> text:
//
//   { "1": "系统错误", "3": "用户不存在", ... }

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/value.h"

namespace app {

class App;

class ErrorDara {
public:
    ErrorDara() = default;

    // Errors name the source and the entry at fault.
    static data::Result<ErrorDara> fromJson(const nlohmann::json& json, std::string_view sourceName);
    static data::Result<ErrorDara> loadFile(const std::filesystem::path& file);

    // The text of a code, or nothing when it has no entry.
    std::optional<std::string> text(long long code) const;
    std::size_t size() const { return texts_.size(); }
    const std::map<long long, std::string>& all() const { return texts_; }

private:
    std::map<long long, std::string> texts_;
};

inline constexpr std::string_view kErrorTextsFile = "texts/error_texts.json";

// The `Error` module: reads the texts into the application's ErrorDara. A malformed file raises a
// ScriptError naming it (start-up reports it through the error hook); a missing one leaves the
// table empty with a debug line.
void loadErrorModule(App& app);

} // namespace app
