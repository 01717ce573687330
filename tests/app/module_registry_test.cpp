/*
 * Each registry test builds its own app::ModuleRegistry and adds lambda bodies that count or log
 * their runs, so that the order and number of runs can be compared exactly. exec takes a module by
 * name, records the call under scripts/ and runs a body that has not yet completed; need, called
 * from inside a body, brings in other modules first and leaves no record. The Globals tests cover
 * the script variables: what declareVar stores, and how assign and read change once
 * disableUndeclaredVar has been called.
 */
#include <gtest/gtest.h>

#include "app/globals.h"
#include "app/module_registry.h"

namespace {

TEST(ModuleRegistry, ExecRunsOnceAndRecordsEveryCall)
{
    app::ModuleRegistry r;
    int runs = 0;
    r.add("define", [&] { ++runs; });
    r.exec("define");
    r.exec("define");
    r.exec("define");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(r.recordedKeys(), (std::vector<std::string>{"scripts/define", "scripts/define", "scripts/define"}));
}

TEST(ModuleRegistry, ADuplicateNameIsRefusedInEveryBuild)
{
    app::ModuleRegistry r;
    r.add("define", [] {});
    try {
        r.add("define", [] {});
        // Reached only when add returns normally; the handler below takes nothing but
        // std::logic_error.
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "module registered twice: define");
    }
}

TEST(ModuleRegistry, AModuleThatRaisesIsNotLoadedAndRunsAgainWhenAsked)
{
    app::ModuleRegistry r;
    int runs = 0;
    r.add("Error", [&] {
        // Only the first run throws: it takes runs to 1 and raises, and the second exec takes it
        // to 2 and completes.
        if (++runs == 1) {
            throw app::ScriptError("boom");
        }
    });
    EXPECT_THROW(r.exec("Error"), app::ScriptError);
    EXPECT_FALSE(r.isLoaded("Error"));
    r.exec("Error");
    EXPECT_TRUE(r.isLoaded("Error"));
    EXPECT_EQ(runs, 2);
}

TEST(ModuleRegistry, UnbuiltModuleIsTracedAndSkippedButRecorded)
{
    app::ModuleRegistry r;
    std::vector<std::string> trace;
    r.setTrace([&](const std::string& l) { trace.push_back(l); });
    r.exec("repository");
    EXPECT_EQ(r.recordedKeys(), std::vector<std::string>{"scripts/repository"});
    // The size is asserted first because the next line indexes the second entry.
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[1], "module repository is not built; skipped");
}

TEST(ModuleRegistry, ANeededModuleRunsBeforeTheRestOfTheBodyOnceAndUnrecorded)
{
    app::ModuleRegistry r;
    std::vector<std::string> ran;
    std::vector<std::string> unknown;
    r.setUnknownModule([&](const std::string& n) { unknown.push_back(n); });
    r.add("campaign", [&] { ran.push_back("campaign"); });
    r.add("gui03", [&] {
        r.need({"campaign"});
        ran.push_back("gui03");
    });
    r.add("gui04", [&] {
        // gui99 is never added: need reports it to the unknown-module handler and goes on, so
        // gui04 still runs, and needsOf still lists the name.
        r.need({"campaign", "gui03", "gui99"});
        ran.push_back("gui04");
    });
    // A cycle does not loop: the module that is running counts as there.
    r.add("gui05", [&] {
        // Running gui05 starts gui06 from here; the need for gui05 inside gui06 returns at once,
        // so gui06 is logged before gui05.
        r.need({"gui06"});
        ran.push_back("gui05");
    });
    r.add("gui06", [&] {
        r.need({"gui05"});
        ran.push_back("gui06");
    });
    r.exec("gui04");
    // gui03 already ran as a need of gui04, so this call adds a key to the record but no second
    // run.
    r.exec("gui03");
    r.exec("gui05");
    EXPECT_EQ(ran, (std::vector<std::string>{"campaign", "gui03", "gui04", "gui06", "gui05"}));
    EXPECT_EQ(r.recordedKeys(), (std::vector<std::string>{"scripts/gui04", "scripts/gui03", "scripts/gui05"}));
    EXPECT_EQ(unknown, std::vector<std::string>{"gui99"});
    EXPECT_EQ(r.needsOf("gui04"), (std::vector<std::string>{"campaign", "gui03", "gui99"}));
    EXPECT_TRUE(r.needsOf("campaign").empty());
    for (const char* name : {"campaign", "gui03", "gui04", "gui05", "gui06"}) {
        EXPECT_TRUE(r.isLoaded(name)) << name;
    }
    EXPECT_THROW(r.need({"campaign"}), std::logic_error); // outside any body
}

TEST(ModuleRegistry, ANeedThatRaisesLeavesBothModulesToRunAgain)
{
    app::ModuleRegistry r;
    int tries = 0;
    int bodies = 0;
    r.add("win04b", [&] {
        if (++tries == 1) {
            throw app::ScriptError("tables broke");
        }
    });
    r.add("gui04", [&] {
        // The first failure of win04b passes through need and out of this body before the count,
        // so bodies stays 0; the second exec runs both and makes it 1.
        r.need({"win04b"});
        ++bodies;
    });
    EXPECT_THROW(r.exec("gui04"), app::ScriptError);
    EXPECT_FALSE(r.isLoaded("gui04"));
    EXPECT_FALSE(r.isLoaded("win04b"));
    EXPECT_EQ(bodies, 0);
    r.exec("gui04");
    EXPECT_TRUE(r.isLoaded("gui04"));
    EXPECT_TRUE(r.isLoaded("win04b"));
    EXPECT_EQ(bodies, 1);
}

TEST(Globals, DeclareVarOfAbsentOrFalseStoresFalseAndKeepsZero)
{
    app::Globals g;
    g.declareVar("a");
    g.declareVar("b", nlohmann::json());
    g.declareVar("c", false);
    g.declareVar("d", 0);
    for (const char* name : {"a", "b", "c"}) {
        ASSERT_TRUE(g.has(name)) << name;
        EXPECT_EQ(*g.get(name), false) << name;
    }
    // A json boolean and a json number never compare equal, so this would fail if 0 had been
    // stored as false.
    EXPECT_EQ(*g.get("d"), 0);
    g.declareVar("d", "later");
    EXPECT_EQ(*g.get("d"), "later");
}

TEST(Globals, GuardRaisesOnUndeclaredNamesButDeclareVarStillWorks)
{
    app::Globals g;
    g.assign("free", 1); // no guard yet
    g.disableUndeclaredVar();
    try {
        g.assign("missing", 1);
        FAIL() << "expected an error";
    } catch (const app::ScriptError& e) {
        EXPECT_STREQ(e.what(), "变量没有定义不能赋值missing  type=string");
    }
    EXPECT_THROW((void)g.read("other"), app::ScriptError);
    g.declareVar("missing", 3);
    g.assign("missing", 4);
    EXPECT_EQ(g.read("missing"), 4);
    // A name assigned before the guard went up counts as declared and stays readable.
    EXPECT_EQ(g.read("free"), 1);
}

} // namespace
