// The screen areas' lists as the registries join them: a key, module or screen listed twice or out
// of order fails here, naming it.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/module_list.h"
#include "app/screen_area.h"
#include "app/screen_registry.h"

namespace {

// Sorted, and no name twice; each fault names the name.
template <class List, class NameOf>
void expectSortedAndUnique(const List& list, NameOf nameOf, const std::string& what)
{
    for (std::size_t i = 1; i < list.size(); ++i) {
        const auto before = nameOf(list[i - 1]);
        const auto here = nameOf(list[i]);
        EXPECT_LT(before, here) << what << ": \"" << here << "\" "
                                << (before == here ? "is listed twice" : "is out of order");
    }
}

const auto keyOf = [](const app::ScreenEntry& e) { return e.key; };
const auto nameOf = [](const app::ModuleEntry& e) { return e.name; };

TEST(ScreenAreas, EachListAndTheJoinedListsAreSortedAndUnique)
{
    std::set<std::string_view> areaNames;
    for (const auto& area : app::screenAreas()) {
        EXPECT_TRUE(areaNames.insert(area.name).second) << area.name;
        expectSortedAndUnique(area.screens, keyOf, std::string(area.name) + " screens");
        expectSortedAndUnique(area.modules, nameOf, std::string(area.name) + " modules");
    }
    expectSortedAndUnique(app::joinedScreens(), keyOf, "screens of all areas");
    expectSortedAndUnique(app::joinedModules(), nameOf, "modules of all areas");
    // The core's modules and the areas' together.
    const auto registered = app::registeredModuleNames();
    for (std::size_t i = 1; i < registered.size(); ++i) {
        EXPECT_NE(registered[i - 1], registered[i]) << "module \"" << registered[i] << "\" is registered twice";
    }
}

// Built screens whose keys the game switches to but the scene list keeps no layout for: switching
// to them does nothing, and the tests stand in their scenes with our layouts.
const std::set<std::string_view> kKeysWithoutALayout = {"batchXiLianScene", "skillXiLianScene", "xilianScene"};

TEST(ScreenAreas, EveryScreenSitsOnItsSceneKeyWithABuiltModule)
{
    const auto registered = app::registeredModuleNames();
    const std::set<std::string_view> built(registered.begin(), registered.end());
    for (const auto& area : app::screenAreas()) {
        for (const auto& screen : area.screens) {
            const auto* entry = app::findScreen(screen.key);
            ASSERT_NE(entry, nullptr) << screen.key;
            EXPECT_EQ(entry->init, screen.init) << screen.key;
            EXPECT_EQ(entry->layout, screen.layout) << screen.key;
            EXPECT_EQ(entry->slot, screen.slot) << screen.key;
            if (screen.init == nullptr) {
                // A key whose screen is not built yet: nothing to run, no members to check.
                EXPECT_TRUE(screen.module.empty() && screen.members.empty())
                    << area.name << ": \"" << screen.key << "\" has no init";
                continue;
            }
            // A built screen comes with a layout unless switching to it does nothing.
            EXPECT_NE(screen.layout.empty(), !kKeysWithoutALayout.contains(screen.key))
                << area.name << ": \"" << screen.key << "\" has no layout";
            EXPECT_EQ(built.count(screen.module), 1u)
                << screen.key << ": module \"" << screen.module << "\" is not built";
        }
        for (const auto& module : area.modules) {
            if (module.body == nullptr) {
                EXPECT_TRUE(app::isNotYetBuilt(module.name)) << module.name;
                EXPECT_EQ(built.count(module.name), 0u) << module.name << " is built and listed as not built";
            }
        }
    }
}

} // namespace
