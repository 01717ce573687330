#pragma once
// Reply fixtures under one folder (res/devserver by default): platform/*.json, game/<c>.<m>.json,
// team/<type>.json or team/<NAME>.json. A file is read again when its time or size changed since
// its last reading, so the fixtures can be edited while the server runs.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "devserver/result.h"

namespace devserver {

class FixtureStore {
public:
    explicit FixtureStore(std::string dir = "res/devserver") : dir_(std::move(dir)) {}

    void setDir(std::string dir)
    {
        std::lock_guard lock(mutex_);
        dir_ = std::move(dir);
        read_.clear();
    }
    const std::string& dir() const { return dir_; }

    // relPath such as "game/Task.getDailyInfo.json"; it must be a plain relative name.
    bool exists(std::string_view relPath) const;
    Result<nlohmann::json> document(std::string_view relPath) const;
    // A document that must be a reply envelope: an object with an errorCode.
    Result<nlohmann::json> envelope(std::string_view relPath) const;

    // How often the file was read and parsed (a use of an unchanged file reads nothing).
    std::size_t readings(std::string_view relPath) const;

private:
    struct Reading {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        nlohmann::json document;
        std::size_t count = 0;
    };

    std::string dir_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, Reading, std::less<>> read_;
};

// Names that may stand in a fixture file name: letters, digits, '_' and '-', 1 to 64 of them.
bool isFixtureName(std::string_view name);

} // namespace devserver
