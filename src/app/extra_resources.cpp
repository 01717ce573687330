/*
 * Fetches numbered resource packages one at a time, each as a manifest download followed by the
 * package it describes. A delayed check starts at once, asks the player or does nothing; after
 * that the downloader's callbacks drive the chain. Success, failure and refusal all end in
 * onOtherResEnd, which saves the count and starts the next number or tries again. OtherResState
 * carries the progress between callbacks and must exist before they run. The callbacks hold a
 * plain App pointer, so the application has to outlive pending downloads and the timer.
 */
#include "app/extra_resources.h"

#include <filesystem>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/error_hook.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "app/other_res_package.h"
#include "app/tips.h"
#include "data/settings_keys.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/layout.h"
#include "host/engine/menu.h"
#include "host/native/native_services.h"
#include "host/store/atomic_file.h"
#include "host/store/settings_store.h"

namespace app {

namespace {

constexpr std::string_view kDownloadButton = "TTmenuhomepageSelectorPop3_01";
constexpr std::string_view kNotNowButton = "TTmenuhomepageSelectorPop3_02";

// The saved count is also the number of the last finished package: numbering starts at 1 without
// gaps, so a count of 2 means that package 3 is next.
long long doneCount(App& app)
{
    return data::readInteger(app.settings(), data::kDownOtherRes);
}

// Returns the reason for a failure, or an empty string once the file has been read into `out`.
std::string readFetched(const std::string& file, std::size_t maxBytes, std::string& out)
{
    if (auto e = host::store::readWholeFile(file, out, maxBytes)) {
        return e->reason;
    }
    return {};
}

// Checks and unpacks a fetched package; gives the reason it was refused.
std::optional<std::string> acceptPackage(const std::string& file, const OtherResPackageInfo& info)
{
    std::string bytes;
    std::optional<std::string> refused;
    // Each step runs only if the one before it passed: a read capped in size, the check against
    // the manifest entry, then unpacking. A package that fails the check is never unpacked.
    if (auto e = readFetched(file, static_cast<std::size_t>(kMaxOtherResPackageBytes), bytes); !e.empty()) {
        refused = e;
    } else if (auto bad = checkOtherResPackage(bytes, info)) {
        refused = bad;
    } else {
        refused = unpackOtherResPackage(bytes, std::filesystem::path(file).parent_path() / kOtherResFolder);
    }
    std::error_code ignored;
    // The download is deleted whether it was accepted or not, and a failed delete does not change
    // the result.
    std::filesystem::remove(file, ignored);
    return refused;
}

void fetchPackage(App& app, int number, const OtherResPackageInfo& info)
{
    App* a = &app;
    const std::string url = otherResPackageUrl(data::readText(app.settings(), data::kOtherResServer), number);
    // `info` is copied into the end callback because the manifest it refers to is gone by the time
    // the package arrives.
    app.native().downloader().downLoad(
        url, "", [a](int percent) { a->debug().echo("downOtherRes " + std::to_string(percent) + "%"); },
        [a, info](int status, const std::string& detail) {
            if (status != host::native::kDownloadOk) {
                onOtherResEnd(*a, status, detail);
                return;
            }
            // On success `detail` is the path of the fetched file; on any other status it is text
            // for the trace.
            if (auto refused = acceptPackage(detail, info)) {
                warning(*a, "extra resources refused: " + *refused);
                onOtherResEnd(*a, kOtherResRefused, *refused);
                return;
            }
            onOtherResEnd(*a, host::native::kDownloadOk, "");
        });
}

// Starts the download of package `number`: the manifest first, then the package it describes.
void startDownload(App& app, int number)
{
    auto& state = app.state<OtherResState>();
    // onOtherResEnd compares `current` with the saved count and runCheck looks at `downloading`,
    // so both are set before the download can report back.
    state.current = number;
    state.downloading = true;
    App* a = &app;
    const std::string url = data::readText(app.settings(), data::kOtherResServer) + std::string(kOtherResManifestPath);
    app.native().downloader().downLoad(url, "", {}, [a, number](int status, const std::string& detail) {
        if (status != host::native::kDownloadOk) {
            onOtherResEnd(*a, status, detail);
            return;
        }
        std::string text;
        std::string reason = readFetched(detail, kMaxOtherResManifestBytes, text);
        std::error_code ignored;
        std::filesystem::remove(detail, ignored);
        if (reason.empty()) {
            auto manifest = parseOtherResManifest(text);
            if (!manifest) {
                reason = manifest.error();
            } else if (auto it = manifest->find(number); it == manifest->end()) {
                reason = "the manifest lists no package " + std::to_string(number);
            } else {
                // The download is still under way here, so this path reports no end; the callback
                // in fetchPackage does that.
                fetchPackage(*a, number, it->second);
                return;
            }
        }
        warning(*a, "extra resources: " + reason);
        onOtherResEnd(*a, kOtherResRefused, reason);
    });
}

// Climbs exactly three levels from the button; if one is missing, nothing is removed.
void removePrompt(host::Node& sender)
{
    // The button's menu, its panel, the prompt's root.
    host::Node* menu = sender.getParent();
    host::Node* panel = menu != nullptr ? menu->getParent() : nullptr;
    host::Node* root = panel != nullptr ? panel->getParent() : nullptr;
    if (root != nullptr) {
        root->removeFromParent();
    }
}

void showPrompt(App& app, host::Scene& scene, int networkType)
{
    auto built = buildLayout(app, std::string(kOtherResPrompt));
    if (!built || !built->root) {
        warning(app, "layout " + std::string(kOtherResPrompt) + " did not build");
        return;
    }
    auto root = built->root;
    root->setPosition(160, 290);
    if (auto panel = root->getChildByTag(1)) {
        if (auto size = std::dynamic_pointer_cast<host::LabelTTF>(panel->getChildByTag(1))) {
            size->setString(std::string(kOtherResSizeText));
        }
        if (auto network = std::dynamic_pointer_cast<host::LabelTTF>(panel->getChildByTag(2))) {
            // runCheck starts the download without asking on Wi-Fi, so a prompt opened from there
            // reads "2G/3G".
            network->setString(networkType == host::native::kNetworkWifi ? "WIFI" : "2G/3G");
        }
    }
    if (auto layer = std::dynamic_pointer_cast<host::Layer>(root)) {
        layer->enableTouch(kOtherResPromptTouchPriority, true, [](host::Layer::TouchEvent e, const host::Touch&) {
            return e == host::Layer::TouchEvent::Began;
        });
    }
    scene.addChild(root);
}

void runCheck(App& app)
{
    auto& state = app.state<OtherResState>();
    // The id must be cleared before any early return below; otherwise checkOtherRes would take the
    // check for still scheduled and never schedule another.
    if (state.check) {
        app.director().scheduler().unschedule(*state.check);
        state.check.reset();
    }
    const long long done = doneCount(app);
    // With 5 packages and 2 done the check goes on to package 3; with a package count of 0 it ends
    // here.
    if (state.packageCount <= done || state.downloading || state.promptShown) {
        return;
    }
    const int type = app.native().downloader().getNetworkType();
    if (type == host::native::kNetworkNone) {
        return;
    }
    if (type == host::native::kNetworkWifi) {
        startDownload(app, static_cast<int>(done) + 1);
        state.retries = 1;
        return;
    }
    const host::ScenePtr scene = app.director().runningScene();
    if (scene && scene->getChildByTag(kGuideLayerTag) == nullptr) {
        showPrompt(app, *scene, type);
    }
    state.promptShown = true;
}

} // namespace

// Number 3 gives the base followed by "/client/otherResStr_3.zip"; the path brings its own leading
// slash.
std::string otherResPackageUrl(std::string_view base, int number)
{
    return std::string(base) + std::string(kOtherResPackagePath) + "_" + std::to_string(number) + ".zip";
}

void checkOtherRes(App& app)
{
    auto& state = app.state<OtherResState>();
    if (state.check) {
        return;
    }
    App* a = &app;
    state.check = app.director().scheduler().scheduleOnce([a](double) { runCheck(*a); }, kOtherResCheckDelay);
}

void onOtherResEnd(App& app, int status, const std::string& detail)
{
    auto& state = app.state<OtherResState>();
    state.downloading = false;
    if (status == host::native::kDownloadOk) {
        const long long saved = doneCount(app);
        // Only the package right after the saved count may raise it: with 2 saved, 3 is stored,
        // while an end reported for 2 or 4 is traced and stops the chain.
        if (state.current != saved + 1) {
            app.debug().echo("error downOhterRes");
            return;
        }
        app.settings().setInteger(data::kDownOtherRes.key, state.current);
        // A failed flush is only a warning, and the chain goes on.
        if (auto e = app.settings().flush()) {
            warning(app, "extra resources: the count was not saved: " + *e);
        }
        if (state.packageCount <= state.current) {
            return;
        }
        startDownload(app, state.current + 1);
        state.retries = 1;
        return;
    }
    app.debug().echo("downOtherRes failed (" + std::to_string(status) + "): " + detail);
    // With `retries` at 1, the first failure starts the same package again and lowers it to 0; a
    // second failure in a row starts nothing. A success followed by another package sets it back
    // to 1.
    if (state.retries > 0) {
        startDownload(app, static_cast<int>(doneCount(app)) + 1);
    }
    --state.retries;
}

void otherResModule(App& app)
{
    // The state is made first because the check and the button handlers look it up.
    app.makeState<OtherResState>();
    App* a = &app;
    app.entries().define<CheckOtherRes>([a] { checkOtherRes(*a); });
    app.handlers().set(std::string(kDownloadButton), [a](host::Node& sender) {
        menuSpriteScale(&sender);
        startDownload(*a, static_cast<int>(doneCount(*a)) + 1);
        showTips(*a, nullptr, std::string("资源下载中"));
        a->state<OtherResState>().retries = 1;
        // This comes last because `sender` is itself part of the prompt being removed.
        removePrompt(sender);
    });
    app.handlers().set(std::string(kNotNowButton), [](host::Node& sender) {
        menuSpriteScale(&sender);
        removePrompt(sender);
    });
}

} // namespace app
