#pragma once
// The entry points of later modules that the start-up calls by their game names (entry_points.h).
// The login module defines the first five; a start-up that reaches one nobody defined raises an
// error naming it.

#include <string>
#include <string_view>

namespace app {

// How the loading bar is advanced: `updateLoadingProgress` (), (true) and (false, true).
enum class LoadingProgress { Step, First, Complete };

struct UpdateLoadingProgress {
    static constexpr std::string_view name = "updateLoadingProgress";
    static constexpr std::string_view module = "win01b";
    using Signature = void(LoadingProgress);
};

// The data tables are loaded: the deferred module loader starts.
struct LoginToGame {
    static constexpr std::string_view name = "LoginToGame";
    static constexpr std::string_view module = "win01b";
    using Signature = void();
};

// A data table could not be read: the loading stops and the player is told which file it was
// (the file's name, then the reason with its place).
struct ShowDataLoadFailure {
    static constexpr std::string_view name = "showDataLoadFailure";
    static constexpr std::string_view module = "win01b";
    using Signature = void(const std::string& file, const std::string& reason);
};

// The deferred loader has run every module: the role login enters the game.
struct EnterGameScene {
    static constexpr std::string_view name = "EnterGameScene";
    static constexpr std::string_view module = "win01b";
    using Signature = void();
};

// The sharing service is configured on the loader's last loading tick.
struct InitSocialShare {
    static constexpr std::string_view name = "initSocialShare";
    static constexpr std::string_view module = "socialShare";
    using Signature = void();
};

} // namespace app
