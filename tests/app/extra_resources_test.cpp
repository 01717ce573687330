// The extra-resource download: the check, the prompt, the manifest's say over each package, the
// one retry.

#include "app/extra_resources.h"

#include <gtest/gtest.h>

#include "app/entry_points.h"
#include "app/other_res_package.h"
#include "app_fixture.h"
#include "data/settings_keys.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layout.h"
#include "host/store/settings_store.h"
#include "other_res_test_support.h"

namespace {

// The downloader's answers are keyed by full URL, so serve() and the request counts must build
// theirs from this same base.
constexpr const char* kBase = "http://127.0.0.1:9";

// Runs the extra-resource check against a downloader that answers from a table of files. A test
// sets the package count, fills the table through serve(), calls check() and then looks at the
// stored count, the recorded requests and the unpacked files.
class ExtraResources : public ::testing::Test {
protected:
    ExtraResources() : h(apptest::debugHarnessOptions(), parts()) {}

    host::native::NativeParts parts()
    {
        host::native::NativeParts p;
        auto d = std::make_unique<apptest::ServedDownloader>(folder.path());
        // Ownership passes on with the parts; this raw pointer lets tests edit the served files
        // and read the requests while the harness lives.
        downloader = d.get();
        p.downloader = std::move(d);
        return p;
    }

    void SetUp() override
    {
        // Full start-up is not run here, so the module under test is executed by hand and gets an
        // empty scene, where any child is something the check added.
        h.app().modules().exec("otherRes");
        h.app().settings().setString(data::kOtherResServer.key, kBase);
        scene = host::Scene::create();
        h.director().runWithScene(scene);
        h.frames(1);
    }

    // Serves package `number` and lists it in the manifest (with the bytes the manifest names).
    void serve(int number, const std::string& bytes, const std::string& listed)
    {
        downloader->files[app::otherResPackageUrl(kBase, number)] = bytes;
        // Size and hash come from the listed bytes, not the served ones, so passing two different
        // strings makes a package that contradicts its manifest. The manifest is written out again
        // on each call and so names the packages served so far.
        manifest["packages"].push_back(
            {{"number", number}, {"size", listed.size()}, {"sha256", app::sha256Hex(listed)}});
        downloader->files[std::string(kBase) + "/client/otherRes.json"] = manifest.dump();
    }
    void check()
    {
        app::callEntry<app::CheckOtherRes>(h.app());
        h.advance(0.6);
        h.frames(10);
    }
    long long done() { return data::readInteger(h.app().settings(), data::kDownOtherRes); }
    app::OtherResState& state() { return h.app().state<app::OtherResState>(); }
    int packageRequests(int number)
    {
        // Matches the package's exact URL, so a fetch of the manifest is not counted.
        return static_cast<int>(std::count(downloader->requests.begin(), downloader->requests.end(),
                                           app::otherResPackageUrl(kBase, number)));
    }

    // The folder and the downloader pointer must stay declared before the harness: parts() runs
    // while the harness is being built, reads the folder and sets the pointer. Declared later, the
    // pointer's own initializer would put it back to null.
    testsupport::TempDir folder;
    apptest::ServedDownloader* downloader = nullptr;
    apptest::AppHarness h;
    host::ScenePtr scene;
    nlohmann::json manifest = {{"packages", nlohmann::json::array()}};
};

TEST_F(ExtraResources, WithNoPackagesACheckFetchesAndAsksNothing)
{
    // On this network a pending package would bring up the prompt, so the empty scene shows that
    // having no packages is enough to stay silent.
    downloader->networkType = host::native::kNetworkMobile;
    check();
    EXPECT_TRUE(downloader->requests.empty());
    EXPECT_EQ(scene->getChildren().size(), 0u);
}

TEST_F(ExtraResources, OnWifiEachPackageIsCheckedUnpackedAndCounted)
{
    state().packageCount = 2;
    const auto one = apptest::makeZip({{"one.txt", "1"}});
    const auto two = apptest::makeZip({{"sub/two.txt", "2"}});
    serve(1, one, one);
    serve(2, two, two);
    check();
    EXPECT_EQ(done(), 2);
    EXPECT_FALSE(state().downloading);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "otherRes/one.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "otherRes/sub/two.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "otherResStr_1.zip")) << "the package goes once unpacked";

    // All done: a later check fetches nothing.
    downloader->requests.clear();
    check();
    EXPECT_TRUE(downloader->requests.empty());
}

TEST_F(ExtraResources, APackageWhoseHashDoesNotMatchIsRefusedAndTriedOnceMore)
{
    state().packageCount = 1;
    const auto good = apptest::makeZip({{"one.txt", "1"}});
    auto served = good;
    // One flipped bit leaves the length equal to the manifest's size, so only the hash can tell
    // the two apart.
    served[served.size() / 2] ^= 1; // same size, other bytes
    serve(1, served, good);
    check();
    EXPECT_EQ(packageRequests(1), 2) << "one retry";
    EXPECT_EQ(done(), 0);
    EXPECT_FALSE(state().downloading);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "otherRes"));
    // Two lines, one for the first attempt and one for the retry.
    EXPECT_EQ(h.countLines("extra resources refused: package SHA-256 does not match the manifest"), 2u);
}

TEST_F(ExtraResources, APackageTheManifestDoesNotListIsNeverFetched)
{
    state().packageCount = 1;
    downloader->files[std::string(kBase) + "/client/otherRes.json"] = R"({"packages": []})";
    check();
    EXPECT_EQ(packageRequests(1), 0);
    EXPECT_EQ(done(), 0);
}

TEST_F(ExtraResources, ASuccessForAnotherPackageThanTheNextChangesNothing)
{
    state().packageCount = 3;
    // With one package done, the next is 2. A success reported for 3 must leave the count at 1, or
    // package 2 would be passed over.
    h.app().settings().setInteger(data::kDownOtherRes.key, 1);
    state().current = 3;
    app::onOtherResEnd(h.app(), host::native::kDownloadOk, "");
    EXPECT_EQ(done(), 1);
    EXPECT_EQ(h.countLines("error downOhterRes"), 1u);
    EXPECT_TRUE(downloader->requests.empty());
}

TEST_F(ExtraResources, OnAMobileNetworkThePlayerIsAskedOnce)
{
    state().packageCount = 1;
    const auto one = apptest::makeZip({{"one.txt", "1"}});
    serve(1, one, one);
    downloader->networkType = host::native::kNetworkMobile;
    check();
    EXPECT_TRUE(downloader->requests.empty());
    auto prompt = scene->getChildren().empty() ? nullptr : scene->getChildren().back();
    ASSERT_TRUE(prompt);
    auto panel = prompt->getChildByTag(1);
    ASSERT_TRUE(panel);
    EXPECT_EQ(std::dynamic_pointer_cast<host::LabelTTF>(panel->getChildByTag(1))->getString(), "14M");
    EXPECT_EQ(std::dynamic_pointer_cast<host::LabelTTF>(panel->getChildByTag(2))->getString(), "2G/3G");

    auto download = h.app().handlers().get("TTmenuhomepageSelectorPop3_01");
    ASSERT_TRUE(download);
    auto item = panel->getChildByTag(4)->getChildByTag(1);
    // Calls the registered handler directly with the menu item, so no touch has to hit the button.
    download(*item);
    h.frames(10);
    EXPECT_EQ(done(), 1);
    // The local pointer keeps the prompt alive after its removal, so its parent can still be asked
    // for.
    EXPECT_EQ(prompt->getParent(), nullptr) << "the prompt goes";

    // Shown once a run.
    h.advance(2); // the tip goes
    // One of two packages is now left to fetch, so the empty scene below comes from the prompt
    // having been shown already, not from a lack of work.
    state().packageCount = 2;
    check();
    EXPECT_EQ(scene->getChildren().size(), 0u);
}

} // namespace
