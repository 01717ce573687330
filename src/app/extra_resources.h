#pragma once
// Extra-resource download (module `otherRes`): numbered packages fetched one after the other
// after installation, the count of finished ones kept under "DownOtherRes" so that a later run
// goes on where the last stopped. On Wi-Fi the download starts by itself; on a mobile network the
// player is asked first ("Popup_003"). Each package is checked against the resource server's
// manifest (size and SHA-256) before it is unpacked under the data folder; nothing is run.

#include <optional>
#include <string>
#include <string_view>

#include "host/engine/scheduler.h"

namespace app {

class App;

// The packages this form of the game fetches: none, so every check ends at once.
inline constexpr int kOtherResPackageCount = 0;
inline constexpr double kOtherResCheckDelay = 0.5;
inline constexpr std::string_view kOtherResPrompt = "Popup_003";
inline constexpr int kOtherResPromptTouchPriority = -128;
inline constexpr int kGuideLayerTag = 88;
inline constexpr std::string_view kOtherResSizeText = "14M";
// Paths on the resource server.
inline constexpr std::string_view kOtherResManifestPath = "/client/otherRes.json";
inline constexpr std::string_view kOtherResPackagePath = "/client/otherResStr";
// Where the packages are unpacked, beside the downloads.
inline constexpr std::string_view kOtherResFolder = "otherRes";
// The end status of a package that was fetched but refused (manifest, size, hash or content).
inline constexpr int kOtherResRefused = 100;

struct OtherResState {
    int packageCount = kOtherResPackageCount;
    bool downloading = false;
    bool promptShown = false;
    int current = 0;
    int retries = 1;
    std::optional<host::TimerId> check;
};

// The URL of package `number` on the resource server `base`.
std::string otherResPackageUrl(std::string_view base, int number);

// `checkOtherRes`: one check 0.5 s later, unless one is scheduled.
struct CheckOtherRes {
    static constexpr std::string_view name = "checkOtherRes";
    static constexpr std::string_view module = "otherRes";
    using Signature = void();
};
void checkOtherRes(App& app);

// The end of a package's download (status 0: fetched, checked and unpacked).
void onOtherResEnd(App& app, int status, const std::string& detail);

void otherResModule(App& app);

} // namespace app
