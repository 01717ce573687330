#pragma once
// The JSON files an earlier dev server kept its players in (read once, into the database), and the
// hashes by which secrets are kept instead of themselves.

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/result.h"

namespace devserver {

// A document written so; nothing when there is no such file; a failure when it does not read.
Result<std::optional<nlohmann::json>> readKeptFile(const std::filesystem::path& file);

// A salted hash of a password (crypto_pwhash_str, at its least cost), and whether a password
// matches one.
std::optional<std::string> hashPassword(const std::string& password);
bool passwordMatchesHash(const std::string& password, const std::string& hash);
// A hash of a random login key (the key is long and random: a fast hash will do).
std::string hashKey(const std::string& key);

} // namespace devserver
