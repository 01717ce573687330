#pragma once
// Key-value settings store kept in one JSON file under the data directory.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "host/store/atomic_file.h"

namespace host::store {

// Values are kept with their type (text, integer, boolean, float). A getter gives the fallback
// only when the key is absent or its value cannot be read as the asked type; otherwise it
// converts what is stored:
// - getString: text as stored; an integer in decimal ("12", "-3"); a boolean as "true" or
//   "false"; a float in its shortest exact form ("0.5", "12.0", "1e+300").
// - Text read by the other getters is first taken, after trimming ASCII white space, as the value
//   it spells: "true" / "false" a boolean, a decimal integer ("12", "+7", "-3") an integer, any
//   other decimal number ("2.5", "1e3", "inf", "nan") a float. Other text ("", "abc", "12abc")
//   gives the fallback.
// - getInteger: an integer as it is; a boolean 1 or 0; a float truncated towards zero, the
//   fallback when it lies outside the range of long long or is not a number.
// - getBool: a boolean as it is; a number true when it is not zero (NaN gives the fallback).
// - getFloat: a float as it is; an integer converted (nearest double); a boolean 1.0 or 0.0.
// Objects, arrays and null (only found in a hand-edited file) give the fallback everywhere but
// are kept and written back untouched.
// Text must be UTF-8; invalid bytes are written to the file as U+FFFD. A float that is not
// finite cannot be JSON and is stored as the text "nan", "inf" or "-inf", which getFloat reads
// back. Setting a key to the value and type it already holds changes nothing, so flush stays a
// no-op.
class SettingsStore {
public:
    // Opens (or creates on first flush) the store at `file`. A corrupt file is reported through
    // `loadError()` and the store starts empty; the bad file is kept beside as "<name>.corrupt".
    // Corrupt means not JSON, not an object at the top, nested deeper than kMaxJsonDepth or
    // larger than kMaxStoreFileBytes. A file that exists but cannot be read is reported too, and
    // left where it is: flush then writes nothing over it (it may hold what the player saved).
    // Temporary files that interrupted writes left beside it are removed.
    // `calls` (tests) stands in for the system calls of the writes.
    explicit SettingsStore(std::filesystem::path file, FileSyscalls* calls = nullptr);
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

    // Writes the store atomically (temporary file, fsync, rename, fsync of the folder), creating
    // missing folders. Does nothing when nothing changed since the last load or flush, and in
    // an in-memory store. Gives the reason on failure; the changes stay pending for a retry.
    // Refused while the file found at load could not be read.
    std::optional<std::string> flush();

    const std::optional<std::string>& loadError() const { return loadError_; }
    // The file was there but could not be read: it is kept and never written over.
    bool keptUnread() const { return keptUnread_; }
    // The file was corrupt and moved aside: the store started empty.
    bool wasReset() const { return wasReset_; }
    const std::filesystem::path& file() const { return file_; }

private:
    const nlohmann::json* find(std::string_view key) const;
    void assign(std::string_view key, nlohmann::json value);

    std::filesystem::path file_;
    FileSyscalls* calls_ = nullptr;
    nlohmann::json values_ = nlohmann::json::object();
    std::optional<std::string> loadError_;
    bool keptUnread_ = false;
    bool wasReset_ = false;
    bool dirty_ = false;
};

} // namespace host::store
