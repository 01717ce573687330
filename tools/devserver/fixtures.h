#pragma once
// Reply fixtures under one folder (res/devserver by default): platform/*.json, game/<c>.<m>.json,
// team/<type>.json or team/<NAME>.json. Files are read on every use, so they can be edited while the server runs.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "devserver/result.h"

namespace devserver {

class FixtureStore {
public:
    explicit FixtureStore(std::string dir = "res/devserver") : dir_(std::move(dir)) {}

    void setDir(std::string dir) { dir_ = std::move(dir); }
    const std::string& dir() const { return dir_; }

    // relPath such as "game/Task.getDailyInfo.json"; it must be a plain relative name.
    bool exists(std::string_view relPath) const;
    Result<nlohmann::json> document(std::string_view relPath) const;
    // A document that must be a reply envelope: an object with an errorCode.
    Result<nlohmann::json> envelope(std::string_view relPath) const;

private:
    std::string dir_;
};

// Names that may stand in a fixture file name: letters, digits, '_' and '-', 1 to 64 of them.
bool isFixtureName(std::string_view name);

} // namespace devserver
