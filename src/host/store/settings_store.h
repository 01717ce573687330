#pragma once
// Key-value settings store kept in one JSON file under the data directory.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace host::store {

class SettingsStore {
public:
    // Opens (or creates on first flush) the store at `file`. A corrupt file is reported through
    // `loadError()` and the store starts empty; the bad file is kept beside as "<name>.corrupt".
    explicit SettingsStore(std::filesystem::path file);
    // An in-memory store that never touches the disk (tests, stand-ins).
    SettingsStore();

    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    long long getInteger(std::string_view key, long long fallback = 0) const;
    bool getBool(std::string_view key, bool fallback = false) const;
    double getFloat(std::string_view key, double fallback = 0.0) const;
    bool has(std::string_view key) const;

    void setString(std::string_view key, std::string_view value);
    void setInteger(std::string_view key, long long value);
    void setBool(std::string_view key, bool value);
    void setFloat(std::string_view key, double value);
    void remove(std::string_view key);

    // Writes the store atomically (temporary file, fsync, rename, fsync of the folder).
    // Gives the reason on failure.
    std::optional<std::string> flush();

    const std::optional<std::string>& loadError() const { return loadError_; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
    std::optional<std::string> loadError_;
    bool dirty_ = false;
};

} // namespace host::store
