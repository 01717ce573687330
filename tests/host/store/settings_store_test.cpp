/*
 * Exercises SettingsStore, a typed key-value store kept in one JSON file. Setters change memory,
 * flush writes the file when something changed, and constructing a store on the path loads it, so
 * most round trips destroy one store and build another. A table of cross-type reads fixes how each
 * getter treats values stored as another type, and it runs both in memory and after a reload. The
 * failure tests separate a corrupt file, which is moved aside so the store can start empty, from
 * an unreadable one, which is kept and blocks every flush.
 */
#include "host/store/settings_store.h"

#include <cmath>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/util/json_parse.h"
#include "store_faults.h"
#include "store_test_util.h"

namespace host::store {
namespace {

using test_util::entriesOf;
using test_util::FileSizeLimit;
using test_util::readBytes;
using test_util::TempDir;
using test_util::writeBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(SettingsStoreTest, EachTypeRoundTripsThroughTheFile)
{
    TempDir dir;
    const auto file = dir / "settings.json";
    {
        SettingsStore store(file);
        ASSERT_EQ(store.loadError(), std::nullopt);
        store.setString("AccountName", "玩家一号");
        store.setString("empty", "");
        store.setInteger("MModelPort12", 8000);
        // The extremes of long long have more digits than a double can hold, so they would change
        // if integers passed through floating point on the way to the file or back.
        store.setInteger("min", std::numeric_limits<long long>::min());
        store.setInteger("max", std::numeric_limits<long long>::max());
        store.setBool("12_step", true);
        store.setBool("off", false);
        store.setFloat("volume", 0.9);
        // The smallest positive double; it comes back exactly only if the text form keeps enough
        // digits and does not round to zero.
        store.setFloat("tiny", 5e-324);
        ASSERT_EQ(store.flush(), std::nullopt);
    }
    SettingsStore store(file);
    ASSERT_EQ(store.loadError(), std::nullopt);
    EXPECT_EQ(store.getString("AccountName"), "玩家一号");
    EXPECT_TRUE(store.has("empty"));
    // The fallback differs from the stored text, which shows that an empty string counts as
    // present.
    EXPECT_EQ(store.getString("empty", "fallback"), "");
    EXPECT_EQ(store.getInteger("MModelPort12"), 8000);
    EXPECT_EQ(store.getInteger("min"), std::numeric_limits<long long>::min());
    EXPECT_EQ(store.getInteger("max"), std::numeric_limits<long long>::max());
    EXPECT_TRUE(store.getBool("12_step"));
    // The fallback is the opposite of the stored value, so a getter that missed the entry would be
    // noticed.
    EXPECT_FALSE(store.getBool("off", true));
    EXPECT_EQ(store.getFloat("volume"), 0.9);
    EXPECT_EQ(store.getFloat("tiny"), 5e-324);
}

TEST(SettingsStoreTest, AbsentKeysGiveTheFallback)
{
    // A default-constructed store has no file, which is enough for tests that need no reload.
    SettingsStore store;
    EXPECT_FALSE(store.has("x"));
    EXPECT_EQ(store.getString("x"), "");
    EXPECT_EQ(store.getString("x", "dflt"), "dflt");
    EXPECT_EQ(store.getInteger("x"), 0);
    EXPECT_EQ(store.getInteger("x", 7), 7);
    EXPECT_TRUE(store.getBool("x", true));
    EXPECT_EQ(store.getFloat("x", 2.5), 2.5);
}

// Reads of a value stored as one type through the getter of another.
struct CrossRead {
    const char* name;
    // Puts the row's value under the key "k", which expectReads then queries with each getter.
    void (*store)(SettingsStore&);
    std::string asString;
    long long asInteger; // fallback -99 when not readable
    int asBool;          // -1: fallback (true is passed, so it reads as true)
    double asFloat;      // fallback -99.0 when not readable
};

// No row expects -99 as a real result, so seeing it means that the getter gave up and returned the
// fallback.
constexpr long long kNoInteger = -99;
constexpr double kNoFloat = -99.0;

// Text is read as a number if, apart from surrounding space and one sign, all of it is a number: "
// +7\n" gives 7, "12abc" and "+-1" give the fallback. Only lower-case true and false count as
// words. Integers drop the fraction towards zero, so -7.9 reads as -7. Bool asks whether the value
// is non-zero before any truncation: 0.5 is integer 0 but true. The range ends are uneven: 2^63 is
// one above the largest long long and falls back, while -2^63 is exactly the smallest and is read.
const CrossRead kCrossReads[] = {
    {"text 12", [](SettingsStore& s) { s.setString("k", "12"); }, "12", 12, 1, 12.0},
    {"text -3", [](SettingsStore& s) { s.setString("k", "-3"); }, "-3", -3, 1, -3.0},
    {"text +7 padded", [](SettingsStore& s) { s.setString("k", " +7\n"); }, " +7\n", 7, 1, 7.0},
    {"text 0", [](SettingsStore& s) { s.setString("k", "0"); }, "0", 0, 0, 0.0},
    {"text 2.75", [](SettingsStore& s) { s.setString("k", "2.75"); }, "2.75", 2, 1, 2.75},
    {"text -2.75", [](SettingsStore& s) { s.setString("k", "-2.75"); }, "-2.75", -2, 1, -2.75},
    {"text 1e3", [](SettingsStore& s) { s.setString("k", "1e3"); }, "1e3", 1000, 1, 1000.0},
    {"text true", [](SettingsStore& s) { s.setString("k", "true"); }, "true", 1, 1, 1.0},
    {"text false", [](SettingsStore& s) { s.setString("k", "false"); }, "false", 0, 0, 0.0},
    {"text empty", [](SettingsStore& s) { s.setString("k", ""); }, "", kNoInteger, -1, kNoFloat},
    {"text abc", [](SettingsStore& s) { s.setString("k", "abc"); }, "abc", kNoInteger, -1, kNoFloat},
    {"text 12abc", [](SettingsStore& s) { s.setString("k", "12abc"); }, "12abc", kNoInteger, -1, kNoFloat},
    {"text +-1", [](SettingsStore& s) { s.setString("k", "+-1"); }, "+-1", kNoInteger, -1, kNoFloat},
    {"text TRUE", [](SettingsStore& s) { s.setString("k", "TRUE"); }, "TRUE", kNoInteger, -1, kNoFloat},
    {"text beyond long long", [](SettingsStore& s) { s.setString("k", "99999999999999999999"); },
     "99999999999999999999", kNoInteger, 1, 1e20},
    {"integer 12", [](SettingsStore& s) { s.setInteger("k", 12); }, "12", 12, 1, 12.0},
    {"integer -5", [](SettingsStore& s) { s.setInteger("k", -5); }, "-5", -5, 1, -5.0},
    {"integer 0", [](SettingsStore& s) { s.setInteger("k", 0); }, "0", 0, 0, 0.0},
    {"bool true", [](SettingsStore& s) { s.setBool("k", true); }, "true", 1, 1, 1.0},
    {"bool false", [](SettingsStore& s) { s.setBool("k", false); }, "false", 0, 0, 0.0},
    {"float 0.5", [](SettingsStore& s) { s.setFloat("k", 0.5); }, "0.5", 0, 1, 0.5},
    {"float -7.9", [](SettingsStore& s) { s.setFloat("k", -7.9); }, "-7.9", -7, 1, -7.9},
    {"float 12.0", [](SettingsStore& s) { s.setFloat("k", 12.0); }, "12.0", 12, 1, 12.0},
    {"float 0.0", [](SettingsStore& s) { s.setFloat("k", 0.0); }, "0.0", 0, 0, 0.0},
    {"float 1e300", [](SettingsStore& s) { s.setFloat("k", 1e300); }, "1e+300", kNoInteger, 1, 1e300},
    {"float 2^63", [](SettingsStore& s) { s.setFloat("k", 9223372036854775808.0); }, "9.223372036854776e+18",
     kNoInteger, 1, 9223372036854775808.0},
    {"float -2^63", [](SettingsStore& s) { s.setFloat("k", -9223372036854775808.0); }, "-9.223372036854776e+18",
     std::numeric_limits<long long>::min(), 1, -9223372036854775808.0},
};

void expectReads(const SettingsStore& store, const CrossRead& c)
{
    SCOPED_TRACE(c.name);
    EXPECT_EQ(store.getString("k", "fallback"), c.asString);
    EXPECT_EQ(store.getInteger("k", kNoInteger), c.asInteger);
    // An unreadable value must hand back whichever fallback was passed, so both are tried; one
    // alone could match a fixed result by chance.
    if (c.asBool < 0) {
        EXPECT_TRUE(store.getBool("k", true));
        EXPECT_FALSE(store.getBool("k", false));
    } else {
        // Passes the opposite of the expected result as the fallback. For asBool 1 the fallback is
        // false, so true can only come from the stored value.
        EXPECT_EQ(store.getBool("k", c.asBool == 0), c.asBool == 1);
    }
    EXPECT_EQ(store.getFloat("k", kNoFloat), c.asFloat);
}

TEST(SettingsStoreTest, ValuesOfAnotherTypeAreReadByTheRule)
{
    for (const auto& c : kCrossReads) {
        SettingsStore store;
        c.store(store);
        expectReads(store, c);
    }
}

TEST(SettingsStoreTest, CrossTypeReadsHoldAfterReload)
{
    TempDir dir;
    for (const auto& c : kCrossReads) {
        // The row name becomes the file name, so names in the table must not contain a slash.
        const auto file = dir / (std::string(c.name) + ".json");
        {
            SettingsStore store(file);
            c.store(store);
            ASSERT_EQ(store.flush(), std::nullopt);
        }
        // Reads from a newly loaded store, which requires the type to survive in the file: float
        // 12.0 must be written as 12.0 and not 12, or getString would return "12".
        expectReads(SettingsStore(file), c);
    }
}

TEST(SettingsStoreTest, NonFiniteFloatsSurviveAsText)
{
    TempDir dir;
    const auto file = dir / "settings.json";
    {
        SettingsStore store(file);
        // JSON has no number form for infinity or NaN, so these three need another form in the
        // file and must still read back as floats.
        store.setFloat("inf", std::numeric_limits<double>::infinity());
        store.setFloat("-inf", -std::numeric_limits<double>::infinity());
        store.setFloat("nan", std::nan(""));
        ASSERT_EQ(store.flush(), std::nullopt);
    }
    SettingsStore store(file);
    ASSERT_EQ(store.loadError(), std::nullopt);
    EXPECT_EQ(store.getFloat("inf"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(store.getFloat("-inf"), -std::numeric_limits<double>::infinity());
    // NaN is unequal to itself, so EXPECT_EQ would fail even for a correct result.
    EXPECT_TRUE(std::isnan(store.getFloat("nan")));
    // Non-finite values have no integer form, so the getter returns its fallback instead of
    // converting, which would be undefined in C++.
    EXPECT_EQ(store.getInteger("inf", 3), 3);
    EXPECT_EQ(store.getInteger("nan", 3), 3);
    EXPECT_TRUE(store.getBool("nan", true));
    EXPECT_FALSE(store.getBool("nan", false));
}

TEST(SettingsStoreTest, SettingAnotherTypeReplacesTheValue)
{
    SettingsStore store;
    store.setInteger("k", 1);
    store.setFloat("k", 1.0);
    // "1.0" shows that the entry became a float; an integer left in place would read as "1".
    EXPECT_EQ(store.getString("k"), "1.0");
    store.setString("k", "x");
    store.remove("k");
    EXPECT_FALSE(store.has("k"));
    EXPECT_EQ(store.getString("k", "gone"), "gone");
}

TEST(SettingsStoreTest, FlushWritesOnlyWhenSomethingChanged)
{
    TempDir dir;
    const auto file = dir / "settings.json";
    SettingsStore store(file);
    ASSERT_EQ(store.flush(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing set, nothing written";

    store.setInteger("n", 1);
    ASSERT_EQ(store.flush(), std::nullopt);
    ASSERT_TRUE(std::filesystem::exists(file));

    // Removing the file shows whether a later flush writes again.
    std::filesystem::remove(file);
    // Neither setting an equal value of the same type nor removing an absent key may mark the
    // store as changed.
    store.setInteger("n", 1);
    store.remove("absent");
    ASSERT_EQ(store.flush(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(file)) << "same value, same type: no write";

    // 1 and 1.0 are equal as numbers, so a change check that compared only the numbers would skip
    // this write and lose the new type.
    store.setFloat("n", 1.0);
    ASSERT_EQ(store.flush(), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(file)) << "a change of type is a change";

    std::filesystem::remove(file);
    SettingsStore reloaded(dir / "settings2.json");
    reloaded.setBool("b", true);
    ASSERT_EQ(reloaded.flush(), std::nullopt);
    SettingsStore again(dir / "settings2.json");
    // Deleted after the load, so the flush below would recreate it if loading alone marked the
    // store as changed.
    std::filesystem::remove(dir / "settings2.json");
    ASSERT_EQ(again.flush(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(dir / "settings2.json")) << "a fresh load is clean";
}

TEST(SettingsStoreTest, FlushCreatesMissingFolders)
{
    TempDir dir;
    const auto file = dir.path() / "deep" / "er" / "settings.json";
    SettingsStore store(file);
    // A file that does not exist yet, even in a missing folder, is a normal first start and no
    // error.
    EXPECT_EQ(store.loadError(), std::nullopt);
    store.setString("a", "b");
    ASSERT_EQ(store.flush(), std::nullopt);
    EXPECT_EQ(SettingsStore(file).getString("a"), "b");
}

TEST(SettingsStoreTest, InMemoryStoreNeverTouchesTheDisk)
{
    TempDir dir;
    SettingsStore store;
    store.setString("a", "b");
    EXPECT_EQ(store.flush(), std::nullopt);
    EXPECT_EQ(store.getString("a"), "b");
    EXPECT_TRUE(store.file().empty());
}

TEST(SettingsStoreTest, StaleTemporaryFileDoesNotDisturbLoading)
{
    TempDir dir;
    const auto file = dir / "settings.json";
    {
        SettingsStore store(file);
        store.setInteger("level", 4);
        ASSERT_EQ(store.flush(), std::nullopt);
    }
    // What a crash between creating and renaming the temporary file leaves.
    writeBytes(dir / ".settings.json.tmp-ab12CD", "{\"level\": 9, \"half");
    // The left-over holds level 9 and is cut off. Reading 4 without an error shows that the loader
    // looked only at the real file.
    SettingsStore store(file);
    EXPECT_EQ(store.loadError(), std::nullopt);
    EXPECT_EQ(store.getInteger("level"), 4);
    store.setInteger("level", 5);
    ASSERT_EQ(store.flush(), std::nullopt);
    EXPECT_EQ(SettingsStore(file).getInteger("level"), 5);
}

TEST(SettingsStoreTest, FailedFlushKeepsTheOldFileAndTheChanges)
{
    TempDir dir;
    const auto file = dir / "settings.json";
    SettingsStore store(file);
    // Long enough for the saved file to exceed the 50-byte limit used below, as is the
    // 200-character value that replaces it.
    store.setString("name", std::string(100, 'a'));
    ASSERT_EQ(store.flush(), std::nullopt);
    const std::string before = readBytes(file);

    store.setString("name", std::string(200, 'b'));
    std::optional<std::string> error;
    {
        // The limit covers only this flush. It must be lifted before the retry at the end, which
        // writes more than 50 bytes.
        FileSizeLimit limit(50);
        error = store.flush();
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_THAT(*error, HasSubstr("settings not saved"));
    // The old file must be untouched byte for byte, so the new content cannot be written straight
    // over it.
    EXPECT_EQ(readBytes(file), before);
    // The failed write must also clear away its temporary file; the folder holds nothing but the
    // settings.
    EXPECT_THAT(entriesOf(dir.path()), ElementsAre("settings.json"));

    // The change is still pending and goes out with the next flush.
    ASSERT_EQ(store.flush(), std::nullopt);
    EXPECT_EQ(SettingsStore(file).getString("name"), std::string(200, 'b'));
}

TEST(SettingsStoreTest, ReadOnlyFolderFailsFlushAndKeepsTheOldFile)
{
    if (test_util::runningAsRoot()) {
        GTEST_SKIP() << "root ignores folder permissions; FailedFlushKeepsTheOldFile covers it";
    }
    TempDir dir;
    const auto folder = dir / "store";
    const auto file = folder / "settings.json";
    SettingsStore store(file);
    store.setInteger("n", 1);
    ASSERT_EQ(store.flush(), std::nullopt);
    // Without write permission on the folder no file can be created or renamed in it, although
    // settings.json itself stays readable.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    store.setInteger("n", 2);
    // EXPECT and not ASSERT, because an early return would leave the folder read-only.
    EXPECT_TRUE(store.flush().has_value());
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(SettingsStore(file).getInteger("n"), 1);
}

// Builds an object around nested arrays, which adds one level: depth 3 gives {"a":[[[]]]}, four
// levels in all. Passing kMaxJsonDepth is therefore one level too deep, and kMaxJsonDepth - 1
// lands exactly on the limit.
std::string deepArrays(int depth)
{
    return "{\"a\":" + std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']') + "}";
}

TEST(SettingsStoreTest, CorruptFilesAreReportedMovedAsideAndTheStoreStartsEmpty)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The binary row passes its length of 4 because it starts with a zero byte, at which a plain C
    // string would end. The 500000-level row must give the same error as the one just over the
    // limit, without running out of stack.
    const Case cases[] = {
        {"truncated", "{\"level\": 4, \"na", "malformed JSON"},
        {"empty file", "", "malformed JSON"},
        {"binary junk", std::string("\0\x01\xfe{", 4), "malformed JSON"},
        {"top-level array", "[1, 2]", "not an object"},
        {"top-level text", "\"settings\"", "not an object"},
        {"too deep", deepArrays(kMaxJsonDepth), "nested deeper"},
        {"far too deep", deepArrays(500000), "nested deeper"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir / "settings.json";
        writeBytes(file, c.bytes);

        SettingsStore store(file);
        ASSERT_TRUE(store.loadError().has_value());
        EXPECT_THAT(*store.loadError(), HasSubstr("corrupt"));
        EXPECT_THAT(*store.loadError(), HasSubstr(c.reason));
        // The truncated row contains a complete level entry before the cut; it must not survive as
        // a half-loaded result.
        EXPECT_FALSE(store.has("level"));
        EXPECT_FALSE(std::filesystem::exists(file));
        // The moved file keeps the original bytes, so a user can still recover settings from it by
        // hand.
        EXPECT_EQ(readBytes(dir / "settings.json.corrupt"), c.bytes);

        // The store works from empty, and the next start is clean.
        store.setInteger("level", 1);
        ASSERT_EQ(store.flush(), std::nullopt);
        SettingsStore next(file);
        EXPECT_EQ(next.loadError(), std::nullopt);
        EXPECT_EQ(next.getInteger("level"), 1);
    }
}

TEST(SettingsStoreTest, NestingJustInsideTheLimitLoads)
{
    TempDir dir;
    const auto file = dir / "settings.json";
    writeBytes(file, deepArrays(kMaxJsonDepth - 1));
    SettingsStore store(file);
    EXPECT_EQ(store.loadError(), std::nullopt);
    EXPECT_TRUE(store.has("a"));
}

// A file that is there but cannot be read (no permission; a folder in its place) may hold the
// saved accounts and servers: it is reported, kept as it is, and no flush ever writes over it.
TEST(SettingsStoreTest, UnreadableFileIsReportedAndNeverWrittenOver)
{
    const std::string saved = R"({"accounts": ["a", "b"], "server": 3})";
    {
        TempDir dir;
        const auto file = dir / "settings.json";
        writeBytes(file, saved);
        // Simulates the missing permission, so the case also works for root. The object precedes
        // the store that is given its address and so outlives it.
        test_util::FailingSyscalls denied(test_util::Syscall::openForReading, 1, EACCES);
        SettingsStore store(file, &denied);
        ASSERT_TRUE(store.loadError().has_value());
        EXPECT_THAT(*store.loadError(), HasSubstr("Permission denied"));
        EXPECT_TRUE(store.keptUnread());
        EXPECT_FALSE(store.wasReset());
        // Changes are still accepted in memory; only writing them out is refused.
        store.setInteger("server", 1);
        const auto refused = store.flush();
        ASSERT_TRUE(refused.has_value());
        EXPECT_THAT(*refused, HasSubstr("could not be read at start-up"));
        EXPECT_TRUE(store.flush().has_value()) << "and again on every later flush";
        EXPECT_EQ(readBytes(file), saved);
        EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.corrupt"));
        // Exactly the one file remains: no .corrupt copy and no temporary file from the refused
        // flushes.
        EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"settings.json"});
    }
    {
        TempDir dir;
        const auto file = dir / "settings.json";
        // Needs no simulated fault: the path exists but is no regular file, which must count as
        // unread and not as absent, or a flush would try to write there.
        std::filesystem::create_directory(file); // a folder where the file should be
        SettingsStore store(file);
        ASSERT_TRUE(store.loadError().has_value());
        EXPECT_THAT(*store.loadError(), HasSubstr("not a regular file"));
        EXPECT_TRUE(store.keptUnread());
        store.setInteger("n", 1);
        EXPECT_TRUE(store.flush().has_value());
        EXPECT_TRUE(std::filesystem::is_directory(file));
    }
    // A corrupt file is a reset, not a file kept unread.
    TempDir dir;
    writeBytes(dir / "settings.json", "{");
    SettingsStore store(dir / "settings.json");
    EXPECT_TRUE(store.wasReset());
    EXPECT_FALSE(store.keptUnread());
}

TEST(SettingsStoreTest, HandEditedValuesOfOtherKindsAreKeptButNotRead)
{
    TempDir dir;
    const auto file = dir / "settings.json";
    // Valid JSON of kinds that the setters never produce. The value of "big" is 2^64 - 1, which
    // fits an unsigned 64-bit integer but not long long.
    writeBytes(file, R"({"list": [1, 2], "obj": {"x": 1}, "none": null, "big": 18446744073709551615,
                        "n": 3})");
    {
        SettingsStore store(file);
        ASSERT_EQ(store.loadError(), std::nullopt);
        for (const char* key : {"list", "obj", "none"}) {
            // has reports the entry although each getter returns its fallback, so presence does
            // not promise a readable value.
            EXPECT_TRUE(store.has(key));
            EXPECT_EQ(store.getString(key, "fb"), "fb") << key;
            EXPECT_EQ(store.getInteger(key, -1), -1) << key;
            EXPECT_TRUE(store.getBool(key, true)) << key;
            EXPECT_EQ(store.getFloat(key, -1.0), -1.0) << key;
        }
        EXPECT_EQ(store.getInteger("big", -1), -1) << "beyond long long";
        // The text form has no range limit, so the digits come back in full where getInteger falls
        // back.
        EXPECT_EQ(store.getString("big"), "18446744073709551615");
        // Changing one key makes flush rewrite the whole file, which must carry the unreadable
        // entries along unchanged.
        store.setInteger("n", 4);
        ASSERT_EQ(store.flush(), std::nullopt);
    }
    SettingsStore store(file);
    // Parsed directly, since the store's own getters return only fallbacks for these kinds.
    nlohmann::json saved = nlohmann::json::parse(readBytes(file));
    EXPECT_EQ(saved["list"], nlohmann::json::array({1, 2}));
    EXPECT_EQ(saved["obj"]["x"], 1);
    EXPECT_TRUE(saved["none"].is_null());
    EXPECT_EQ(saved["n"], 4);
}

TEST(SettingsStoreTest, InvalidUtf8TextIsWrittenReplacedNotFatal)
{
    TempDir dir;
    const auto file = dir / "settings.json";
    SettingsStore store(file);
    // The literal is split because b is a hex digit: written together, \xffb would be read as one
    // escape.
    store.setString("bad", "a\xff"
                           "b");
    // A bad byte in a key must not make flush fail either.
    store.setString("bad key \xfe", "v");
    // Memory keeps the raw byte; the replacement happens only in the written file, so this store
    // and a reloaded one differ.
    EXPECT_EQ(store.getString("bad"), "a\xff"
                                      "b");
    ASSERT_EQ(store.flush(), std::nullopt);
    SettingsStore reloaded(file);
    ASSERT_EQ(reloaded.loadError(), std::nullopt);
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character; the single bad byte became
    // one of them and the text around it is kept.
    EXPECT_EQ(reloaded.getString("bad"), "a\xEF\xBF\xBD"
                                         "b");
}

} // namespace
} // namespace host::store
