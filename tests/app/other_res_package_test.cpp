// The extra-resource manifest and packages: what is accepted, what is refused before anything is
// written.

#include "app/other_res_package.h"

#include <gtest/gtest.h>

#include "other_res_test_support.h"

namespace {

using apptest::makeZip;

// Has the form of a SHA-256 in lower-case hex, 64 characters, which is all the manifest parser can
// check without the package itself.
const std::string kHash(64, 'a');

TEST(OtherResManifest, ReadsEachPackagesSizeAndHash)
{
    // Package 2 is listed before package 1, and both are found by number, so the result is keyed
    // by number and not by position.
    auto m = app::parseOtherResManifest(R"({"packages": [{"number": 2, "size": 10, "sha256": ")" + kHash +
                                        R"("}, {"number": 1, "size": 5, "sha256": ")" + std::string(64, '0') + "\"}]}");
    ASSERT_TRUE(m) << m.error();
    ASSERT_EQ(m->size(), 2u);
    EXPECT_EQ(m->at(2).size, 10);
    EXPECT_EQ(m->at(2).sha256, kHash);
    EXPECT_EQ(m->at(1).size, 5);
}

TEST(OtherResManifest, RefusesWhatItCannotTrust)
{
    const auto entry = [](const std::string& fields) { return R"({"packages": [{)" + fields + "}]}"; };
    // Valid on its own, so in the "listed twice" case only the repetition can be the reason for
    // the refusal.
    const std::string good = R"("number": 1, "size": 5, "sha256": ")" + kHash + "\"";
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // Each reason is a piece of the expected message, which shows that the entry failed on the
    // intended field. The "too large" text is one byte over the limit and all spaces, so the size
    // has to be refused before JSON parsing gets to complain.
    const std::vector<Case> cases = {
        {"not JSON", "{", "manifest: "},
        {"no list", "{}", "\"packages\""},
        {"entry not an object", R"({"packages": [1]})", "packages[0]: expected an object"},
        {"number 0", entry(R"("number": 0, "size": 5, "sha256": ")" + kHash + "\""), ".number"},
        {"number as text", entry(R"("number": "1", "size": 5, "sha256": ")" + kHash + "\""), ".number"},
        {"size 0", entry(R"("number": 1, "size": 0, "sha256": ")" + kHash + "\""), ".size"},
        {"negative size", entry(R"("number": 1, "size": -5, "sha256": ")" + kHash + "\""), ".size"},
        {"short hash", entry(R"("number": 1, "size": 5, "sha256": "abc")"), ".sha256"},
        {"upper-case hash", entry(R"("number": 1, "size": 5, "sha256": ")" + std::string(64, 'A') + "\""), ".sha256"},
        {"no hash", entry(R"("number": 1, "size": 5)"), ".sha256"},
        {"listed twice", R"({"packages": [{)" + good + "}, {" + good + "}]}", "listed twice"},
        {"too deep", std::string(100, '[') + std::string(100, ']'), "manifest: "},
        {"too large", std::string(app::kMaxOtherResManifestBytes + 1, ' '), "larger than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = app::parseOtherResManifest(c.text);
        ASSERT_FALSE(m);
        EXPECT_NE(m.error().find(c.reason), std::string::npos) << m.error();
    }
}

TEST(OtherResPackage, AcceptedOnlyWithTheManifestsSizeAndHash)
{
    const std::string bytes = makeZip({{"a.txt", "hello"}});
    const app::OtherResPackageInfo info{static_cast<std::int64_t>(bytes.size()), app::sha256Hex(bytes)};
    // No value means accepted; a refusal returns its reason as text.
    EXPECT_EQ(app::checkOtherResPackage(bytes, info), std::nullopt);
    // A known digest pins the hash function itself. The check above hashes the same bytes with the
    // same function on both sides, so a wrong algorithm would still agree with itself.
    EXPECT_EQ(app::sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    std::string changed = bytes;
    // Flips one bit in the middle and keeps the length, so only the hash can catch it.
    changed[changed.size() / 2] ^= 1;
    EXPECT_NE(app::checkOtherResPackage(changed, info)->find("SHA-256"), std::string::npos);
    // One more byte changes both size and hash; the reason has to mention the size.
    EXPECT_NE(app::checkOtherResPackage(bytes + "x", info)->find("size"), std::string::npos);
}

TEST(OtherResPackage, PathChecks)
{
    struct Case {
        const char* path;
        bool safe;
    };
    // Names are judged part by part: "a..b/c" passes because ".." is not a whole part there, while
    // "pics/.." fails even though it would stay inside the folder. A trailing slash is fine, as
    // directories have one, but an empty part in the middle, a backslash or a drive letter is not.
    const std::vector<Case> cases = {
        {"a.txt", true},        {"pics/a.png", true},   {"pics/", true},         {"a..b/c", true},   {"", false},
        {"/etc/passwd", false}, {"../a", false},        {"pics/../../a", false}, {"pics/..", false}, {"./a", false},
        {"pics//a", false},     {"pics\\..\\a", false}, {"C:/a", false},         {"c:a", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::isSafeArchivePath(c.path), c.safe) << c.path;
    }
    // The explicit length keeps the zero byte in the view. Without it the view would end after
    // "a", which is an acceptable path.
    EXPECT_FALSE(app::isSafeArchivePath(std::string_view("a\0b", 3)));
}

TEST(OtherResPackage, UnpacksPlainFilesWithoutExecuteRights)
{
    testsupport::TempDir dir;
    // makeZip marks its entries 0755, so run.sh carries execute bits in the archive and the
    // unpacker has to drop them.
    const auto bytes = makeZip({{"pics/", "", AE_IFDIR}, {"pics/a.png", "PNG"}, {"run.sh", "#!/bin/sh\n"}});
    ASSERT_EQ(app::unpackOtherResPackage(bytes, dir.path() / "out"), std::nullopt);
    std::string text;
    std::ifstream(dir.path() / "out/pics/a.png") >> text;
    EXPECT_EQ(text, "PNG");
    const auto perms = std::filesystem::status(dir.path() / "out/run.sh").permissions();
    using std::filesystem::perms;
    EXPECT_EQ(perms & (perms::owner_exec | perms::group_exec | perms::others_exec), perms::none);
}

TEST(OtherResPackage, AnUnsafeEntryRefusesTheWholePackageBeforeAnythingIsWritten)
{
    struct Case {
        const char* name;
        std::vector<apptest::ZipEntry> entries;
    };
    // The bad entry comes after a good a.txt. An unpacker that checked while writing would already
    // have left that file behind, so the missing "out" folder proves that the entries are checked
    // first.
    const std::vector<Case> cases = {
        {"parent path", {{"a.txt", "1"}, {"../escape.txt", "2"}}},
        {"absolute path", {{"a.txt", "1"}, {"/tmp/escape.txt", "2"}}},
        {"symbolic link", {{"a.txt", "1"}, {"link", "", AE_IFLNK, "/etc/passwd"}}},
        {"not an archive", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        // An empty entry list stands for bytes that are no archive at all.
        const std::string bytes = c.entries.empty() ? std::string("not a zip at all") : makeZip(c.entries);
        EXPECT_TRUE(app::unpackOtherResPackage(bytes, dir.path() / "out"));
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "out"));
        // This is where "../escape.txt" would land when resolved from "out".
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "escape.txt"));
    }
}

} // namespace
