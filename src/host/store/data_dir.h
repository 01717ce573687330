#pragma once
// Where settings and the protected store live.

#include <filesystem>
#include <optional>
#include <string>

namespace host::store {

// "$XDG_DATA_HOME/ballcards", else "$HOME/.local/share/ballcards", else a folder of this user in
// the temporary folder ("ballcards-<uid>"). Reads the environment.
std::filesystem::path defaultDataDir();

// The same choice from given values (null or empty means unset). A relative XDG_DATA_HOME is
// ignored, as the XDG rules ask.
std::filesystem::path defaultDataDirFrom(const char* xdgDataHome, const char* home,
                                         const std::filesystem::path& tempDir);

// Creates `dir` with mode 0700 (missing parents too, the same way). An existing folder is
// accepted as it is when it belongs to this user; one owned by someone else, or a path that is
// not a folder, is refused with the reason (a shared temporary folder could be planted).
std::optional<std::string> ensureDataDir(const std::filesystem::path& dir);

} // namespace host::store
