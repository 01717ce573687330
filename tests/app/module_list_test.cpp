// The module names of the start-up lists: each is registered or explicitly not built yet, so a
// typo in a list fails here, naming it.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/module_list.h"
#include "app/startup.h"
#include "screens/cards/cards_entries.h"
#include "app_fixture.h"

namespace {

TEST(ModuleList, EveryNameTheStartUpListsIsRegisteredOrNotYetBuilt)
{
    const auto registered = app::registeredModuleNames();
    const std::set<std::string_view> built(registered.begin(), registered.end());
    const auto pending = app::notYetBuiltModules();
    std::vector<std::string_view> named{"win01b"}; // the one-shot of `initialize` loads it
    for (const auto& list : {std::span<const std::string_view>(app::kEntryPreludeModules),
                             std::span<const std::string_view>(app::kCoreModules),
                             std::span<const std::string_view>(app::kDeferredModules)}) {
        for (auto name : list) {
            named.push_back(name);
        }
    }
    for (auto name : named) {
        const bool isBuilt = built.count(name) != 0;
        const bool isPending = std::find(pending.begin(), pending.end(), name) != pending.end();
        EXPECT_TRUE(isBuilt || isPending)
            << "module \"" << name << "\" is neither registered nor on the not-yet-built list";
        EXPECT_FALSE(isBuilt && isPending) << "module \"" << name << "\" is built: take it off the not-yet-built list";
    }
    // A pending name that nothing names at all fails the names test (names_test.cpp), which also
    // reads the names code passes.
    EXPECT_TRUE(std::is_sorted(pending.begin(), pending.end()));
}

TEST(ModuleList, NoRegisteredModuleIsOnTheNotYetBuiltList)
{
    // A built module left on the list would hide a missing entry point of its behind "not built".
    const auto registered = app::registeredModuleNames();
    for (auto name : app::notYetBuiltModules()) {
        EXPECT_EQ(std::count(registered.begin(), registered.end(), name), 0)
            << "module \"" << name << "\" is built: take it off the not-yet-built list";
    }
}

TEST(ModuleList, TheFateAndSoulModulesDefineTheEntriesTheCardListCalls)
{
    apptest::AppHarness h;
    h.startUp();
    EXPECT_FALSE(app::isNotYetBuilt(cards::AddFadeCard::module));
    EXPECT_FALSE(app::isNotYetBuilt(cards::Gui34InitP::module));
    h.app().modules().exec(std::string(cards::AddFadeCard::module));
    h.app().modules().exec(std::string(cards::Gui34InitP::module));
    EXPECT_NE(h.app().entries().find<cards::AddFadeCard>(), nullptr);
    EXPECT_NE(h.app().entries().find<cards::Gui34InitP>(), nullptr);
}

TEST(ModuleList, AnUnknownNameIsAWarningAndANotYetBuiltOneATrace)
{
    apptest::HarnessOptions o;
    o.debug = 1;
    apptest::AppHarness h(o);
    h.app().modules().exec("gui_room_opera");
    h.app().modules().exec("gui4");
    EXPECT_EQ(h.countLines("module gui_room_opera is not built; skipped"), 1u);
    EXPECT_EQ(h.countLines("module gui4 is unknown: neither registered nor on the not-yet-built list"), 1u);
}

TEST(ModuleList, EveryNeedAModuleNamesIsRegisteredAndRunsFirst)
{
    apptest::AppHarness h;
    h.startUp();
    const auto registered = app::registeredModuleNames();
    const std::set<std::string_view> built(registered.begin(), registered.end());
    auto& modules = h.app().modules();
    for (auto name : registered) {
        modules.exec(std::string(name));
    }
    std::size_t needs = 0;
    for (auto name : registered) {
        EXPECT_TRUE(modules.isLoaded(std::string(name))) << name;
        for (const auto& need : modules.needsOf(std::string(name))) {
            ++needs;
            EXPECT_EQ(built.count(need), 1u)
                << "module \"" << name << "\" needs \"" << need << "\", which is not registered";
        }
    }
    EXPECT_GT(needs, 0u);
    // The campaign's shared state is there before any campaign screen's body runs.
    apptest::AppHarness fresh;
    fresh.startUp();
    fresh.app().modules().exec("gui05");
    EXPECT_TRUE(fresh.app().modules().isLoaded("campaignState"));
    EXPECT_TRUE(fresh.app().modules().isLoaded("win04b"));
    EXPECT_EQ(fresh.app().modules().needsOf("gui05"), std::vector<std::string>{"campaignState"});
}

} // namespace
