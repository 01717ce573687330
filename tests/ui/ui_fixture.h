#pragma once
// A fresh headless application per test with the sample tables and the texts loaded and an empty
// scene running, for the shared windows.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/data_modules.h"
#include "app/startup_entries.h"
#include "app/win01b_data.h"
#include "app/app_fixture.h"
#include "host/backend/headless/test_driver.h"
#include "host/engine/audio_recording.h"
#include "data/translate.h"
#include "ui/ui_entries.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "source_dir.h"

namespace uitest {

class UiTest : public ::testing::Test {
protected:
    explicit UiTest(std::map<std::string, nlohmann::json> extraLayouts = {}, std::filesystem::path dataDir = {})
        : harness(options(std::move(extraLayouts), std::move(dataDir))), driver(harness.backend())
    {
        // A private resource folder (extra layouts) gets the sample tables too.
        const auto res = harness.app().options().resDir;
        if (!std::filesystem::exists(res / "data")) {
            std::filesystem::copy(std::filesystem::path(BALL_SOURCE_DIR) / "res" / "data", res / "data");
        }
        if (harness.startUp().failedModule) {
            ADD_FAILURE() << "start-up failed";
        }
        // Loaded tables start the game (the role login, or the account screen without a saved
        // account); these tests stay on their own scene.
        harness.app().entries().define<app::EnterGameScene>([] {});
        // The home hub's answers the shared windows read, standing in for its module (built, so an
        // answer nobody defined is an error): no guide step, line-up "a".
        harness.app().entries().define<ui::HomeGuideStep>([]() -> long long* { return nullptr; });
        harness.app().entries().define<ui::CurrentLineupLetter>([] { return std::string("a"); });
        harness.app().entries().define<ui::CurrentLineupIndex>([]() -> int* { return nullptr; });
        auto& repo = harness.app().state<app::RepositoryState>().repository;
        if (auto refused = repo.load()) {
            ADD_FAILURE() << *refused;
        }
        harness.runUntil([&repo] { return repo.loadFinished(); }, 500);
        for (const char* module : {"popAward", "gui36"}) {
            harness.app().modules().exec(module);
        }
        scene = host::Scene::create();
        harness.director().replaceScene(scene);
        harness.frames(1);
    }

    app::App& app() { return harness.app(); }
    data::Win01bData& store() { return harness.app().state<data::Win01bData>(); }

    // The label texts under a node, depth first.
    static std::vector<std::string> labelTexts(host::Node& root)
    {
        std::vector<std::string> out;
        host::forEachDescendant(root, [&out](host::Node& n) {
            if (auto* label = dynamic_cast<host::LabelTTF*>(&n); label != nullptr && n.isVisibleInTree()) {
                out.push_back(label->getString());
            }
            if (auto* atlas = dynamic_cast<host::LabelAtlas*>(&n); atlas != nullptr && n.isVisibleInTree()) {
                out.push_back(atlas->getString());
            }
        });
        return out;
    }
    static bool has(const std::vector<std::string>& texts, const std::string& text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // A layer under the running scene's content that counts the touches reaching it.
    int& touchesBelow()
    {
        auto counter = std::make_shared<int>(0);
        auto under = host::Layer::create();
        under->enableTouch(0, false, [counter](host::Layer::TouchEvent e, const host::Touch&) {
            *counter += e == host::Layer::TouchEvent::Began ? 1 : 0;
            return true;
        });
        harness.director().runningScene()->addChild(under, -1);
        harness.frames(1);
        counters_.push_back(counter);
        return *counter;
    }

    // Whether a debug line holds the text (the picture lookups name what they asked for).
    bool traced(const std::string& part) const
    {
        for (const auto& line : harness.debugLines()) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    apptest::AppHarness harness;
    host::TestDriver driver;
    host::ScenePtr scene;

private:
    std::vector<std::shared_ptr<int>> counters_;

    static apptest::HarnessOptions options(std::map<std::string, nlohmann::json> extra, std::filesystem::path dataDir)
    {
        apptest::HarnessOptions o;
        o.frameSize = {320, 480};
        o.debug = 1;
        o.extraLayouts = std::move(extra);
        o.dataDir = std::move(dataDir);
        return o;
    }
};

} // namespace uitest
