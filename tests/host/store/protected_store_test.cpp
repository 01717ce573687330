/*
 * Exercises ProtectedStore on real files: set changes values in memory, flush seals them into
 * secrets.bin under the key in secrets.key, and a new store on the same folder reads them back.
 * Construction does the loading, so a test that damages a file does so before building the store
 * and then looks at loadError. Two outcomes must stay apart: a table that was read but cannot be
 * decrypted is moved to a .corrupt file and the store starts empty, while a file that could not be
 * opened stays in place and flush refuses to write.
 */
#include "host/store/protected_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "store_faults.h"
#include "store_test_util.h"

namespace host::store {
namespace {

using test_util::modeOf;
using test_util::readBytes;
using test_util::TempDir;
using test_util::writeBytes;
using ::testing::HasSubstr;
using ::testing::Not;

// Mixes ASCII with multi-byte UTF-8, so the round trip also covers text beyond ASCII.
constexpr const char* kPassword = "hunter2-密码-Passw0rd";
constexpr const char* kToken = "tok-0123456789abcdef";

// A store in `dir` holding the password and token, flushed.
void writeCredentials(const std::filesystem::path& dir)
{
    // An ASSERT in this void helper returns from the helper only, so a calling test goes on after
    // a failure here.
    ProtectedStore store(dir);
    ASSERT_EQ(store.loadError(), std::nullopt);
    ASSERT_EQ(store.set("Password", kPassword), std::nullopt);
    ASSERT_EQ(store.set("accessToken", kToken), std::nullopt);
    // An empty value is still an entry: get must later give "" for it, and an empty optional only
    // for a name that was never set.
    ASSERT_EQ(store.set("key", ""), std::nullopt);
    ASSERT_EQ(store.flush(), std::nullopt);
}

TEST(ProtectedStoreTest, ValuesRoundTripAcrossInstances)
{
    TempDir dir;
    writeCredentials(dir.path());
    ProtectedStore store(dir.path());
    ASSERT_EQ(store.loadError(), std::nullopt);
    EXPECT_EQ(store.get("Password"), kPassword);
    EXPECT_EQ(store.get("accessToken"), kToken);
    EXPECT_EQ(store.get("key"), "");
    EXPECT_EQ(store.get("AccountName"), std::nullopt);

    store.remove("accessToken");
    ASSERT_EQ(store.set("Password", "changed"), std::nullopt);
    ASSERT_EQ(store.flush(), std::nullopt);
    // A third instance reads from disk, so it shows that both the removal and the changed value
    // went out with the flush.
    ProtectedStore again(dir.path());
    EXPECT_EQ(again.get("Password"), "changed");
    EXPECT_FALSE(again.has("accessToken"));
}

TEST(ProtectedStoreTest, FilesArePrivateAndHideNamesAndValues)
{
    TempDir dir;
    writeCredentials(dir.path());
    EXPECT_EQ(modeOf(dir / "secrets.key"), 0600u);
    EXPECT_EQ(modeOf(dir / "secrets.bin"), 0600u);
    EXPECT_EQ(std::filesystem::file_size(dir / "secrets.key"), crypto_secretbox_KEYBYTES);

    const std::string bytes = readBytes(dir / "secrets.bin");
    // "hunter2" is a piece of the password, so a partly readable value fails too; the last two
    // entries are names, which must be sealed like the values.
    for (const char* plain : {kPassword, "hunter2", kToken, "Password", "accessToken"}) {
        EXPECT_THAT(bytes, Not(HasSubstr(plain))) << plain;
    }
}

TEST(ProtectedStoreTest, EveryWriteUsesAFreshNonce)
{
    TempDir dir;
    ProtectedStore store(dir.path());
    ASSERT_EQ(store.set("Password", kPassword), std::nullopt);
    ASSERT_EQ(store.flush(), std::nullopt);
    const std::string first = readBytes(dir / "secrets.bin");
    // Setting another value and then the first one again leaves the same content but marks the
    // store as changed. Setting the same value directly would make the flush write nothing, and
    // both reads would return the same file.
    ASSERT_EQ(store.set("Password", "other"), std::nullopt);
    ASSERT_EQ(store.set("Password", kPassword), std::nullopt);
    ASSERT_EQ(store.flush(), std::nullopt);
    const std::string second = readBytes(dir / "secrets.bin");
    ASSERT_EQ(first.size(), second.size());
    // The nonce starts at byte 8, right after the magic. Equal content under the same key differs
    // in the file only because this part is fresh each time; reusing a nonce with secretbox would
    // expose relations between the two plaintexts.
    EXPECT_NE(first.substr(8, crypto_secretbox_NONCEBYTES), second.substr(8, crypto_secretbox_NONCEBYTES));
    EXPECT_NE(first, second);
}

TEST(ProtectedStoreTest, NothingIsWrittenUntilSomethingIsSet)
{
    TempDir dir;
    const auto folder = dir / "data";
    ProtectedStore store(folder);
    EXPECT_EQ(store.loadError(), std::nullopt);
    EXPECT_EQ(store.flush(), std::nullopt);
    // Not even the folder is created by a load or by a flush with nothing to save.
    EXPECT_FALSE(std::filesystem::exists(folder));

    ASSERT_EQ(store.set("key", "login-key"), std::nullopt);
    ASSERT_EQ(store.flush(), std::nullopt);
    EXPECT_EQ(modeOf(folder), 0700u);
    // With the file gone, a write by the next flush would show as a new file.
    std::filesystem::remove(folder / "secrets.bin");
    ASSERT_EQ(store.set("key", "login-key"), std::nullopt);
    ASSERT_EQ(store.flush(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(folder / "secrets.bin")) << "unchanged value, no write";
}

TEST(ProtectedStoreTest, TamperedOrUnreadableSecretsAreReportedAndDropped)
{
    struct Case {
        const char* name;
        // Damages the file's bytes in place; it may also shorten, extend or replace them.
        void (*spoil)(std::string&);
        const char* reason;
    };
    // The offsets follow the layout: 8 bytes of magic, the nonce, the authentication tag, then the
    // ciphertext. Byte 10 is thus in the nonce, and 8 + crypto_secretbox_NONCEBYTES is the first
    // tag byte. The magic is judged before the full length: the plain JSON has 22 bytes, fewer
    // than the 30 of the truncated case, yet it is expected to report an unknown format.
    const Case cases[] = {
        {"flipped ciphertext byte", [](std::string& b) { b[b.size() - 1] ^= 0x01; }, "authentication failed"},
        {"flipped nonce byte", [](std::string& b) { b[10] ^= 0x80; }, "authentication failed"},
        {"flipped tag byte", [](std::string& b) { b[8 + crypto_secretbox_NONCEBYTES] ^= 0x01; },
         "authentication failed"},
        {"wrong magic", [](std::string& b) { b[0] = 'X'; }, "unknown format"},
        {"truncated", [](std::string& b) { b.resize(30); }, "truncated"},
        {"empty", [](std::string& b) { b.clear(); }, "truncated"},
        {"extra byte", [](std::string& b) { b.push_back('\0'); }, "authentication failed"},
        {"plain JSON", [](std::string& b) { b = R"({"Password":"hunter2"})"; }, "unknown format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeCredentials(dir.path());
        std::string bytes = readBytes(dir / "secrets.bin");
        c.spoil(bytes);
        writeBytes(dir / "secrets.bin", bytes);

        ProtectedStore store(dir.path());
        ASSERT_TRUE(store.loadError().has_value());
        EXPECT_THAT(*store.loadError(), HasSubstr(c.reason));
        // The message may end up in logs, so it must not quote what the file held, even when that
        // was plain JSON.
        EXPECT_THAT(*store.loadError(), Not(HasSubstr("hunter2")));
        EXPECT_FALSE(store.has("Password"));
        EXPECT_FALSE(store.has("accessToken"));
        // The moved file must hold the damaged bytes exactly, so that nothing is lost by the
        // reset.
        EXPECT_EQ(readBytes(dir / "secrets.bin.corrupt"), bytes);

        // The same key seals the fresh store, and the next start is clean.
        ASSERT_EQ(store.set("Password", "new"), std::nullopt);
        ASSERT_EQ(store.flush(), std::nullopt);
        ProtectedStore next(dir.path());
        EXPECT_EQ(next.loadError(), std::nullopt);
        EXPECT_EQ(next.get("Password"), "new");
    }
}

TEST(ProtectedStoreTest, AnotherKeyCannotOpenTheSecrets)
{
    TempDir dir;
    writeCredentials(dir.path());
    // A random key of the right length passes the size check, so the mismatch only comes out when
    // the table is authenticated.
    std::string otherKey(crypto_secretbox_KEYBYTES, '\0');
    randombytes_buf(otherKey.data(), otherKey.size());
    writeBytes(dir / "secrets.key", otherKey);

    ProtectedStore store(dir.path());
    ASSERT_TRUE(store.loadError().has_value());
    EXPECT_THAT(*store.loadError(), HasSubstr("authentication failed"));
    EXPECT_FALSE(store.has("Password"));
    EXPECT_EQ(readBytes(dir / "secrets.key"), otherKey) << "a working key is kept";
}

TEST(ProtectedStoreTest, MissingKeyMakesSecretsUnreadable)
{
    TempDir dir;
    writeCredentials(dir.path());
    std::filesystem::remove(dir / "secrets.key");
    ProtectedStore store(dir.path());
    ASSERT_TRUE(store.loadError().has_value());
    // Without its key the table can never be opened, so this counts as a reset: it is moved aside
    // and the store starts empty.
    EXPECT_THAT(*store.loadError(), HasSubstr("no valid key file"));
    EXPECT_FALSE(store.has("Password"));
    EXPECT_TRUE(std::filesystem::exists(dir / "secrets.bin.corrupt"));

    // The next flush has to make a new key file before it can seal anything, again with owner-only
    // mode.
    ASSERT_EQ(store.set("Password", "again"), std::nullopt);
    ASSERT_EQ(store.flush(), std::nullopt);
    EXPECT_EQ(modeOf(dir / "secrets.key"), 0600u);
    EXPECT_EQ(ProtectedStore(dir.path()).get("Password"), "again");
}

TEST(ProtectedStoreTest, KeyFileOfWrongSizeIsReplaced)
{
    TempDir dir;
    writeCredentials(dir.path());
    // Five bytes instead of crypto_secretbox_KEYBYTES. Unlike a key of the right size that does
    // not fit the table, this one is itself moved aside, which lets the flush below create a new
    // one.
    writeBytes(dir / "secrets.key", "short");
    ProtectedStore store(dir.path());
    ASSERT_TRUE(store.loadError().has_value());
    EXPECT_THAT(*store.loadError(), HasSubstr("wrong size"));
    EXPECT_FALSE(store.has("Password"));
    EXPECT_EQ(readBytes(dir / "secrets.key.corrupt"), "short");

    ASSERT_EQ(store.set("Password", "fresh"), std::nullopt);
    ASSERT_EQ(store.flush(), std::nullopt);
    ProtectedStore next(dir.path());
    EXPECT_EQ(next.loadError(), std::nullopt);
    EXPECT_EQ(next.get("Password"), "fresh");
}

TEST(ProtectedStoreTest, WideKeyFilePermissionsAreTightened)
{
    TempDir dir;
    writeCredentials(dir.path());
    std::filesystem::permissions(dir / "secrets.key", std::filesystem::perms(0644));
    ASSERT_EQ(modeOf(dir / "secrets.key"), 0644u);
    // Loading alone narrows the mode; no set or flush is needed, and the values stay readable.
    ProtectedStore store(dir.path());
    EXPECT_EQ(store.loadError(), std::nullopt);
    EXPECT_EQ(store.get("Password"), kPassword);
    EXPECT_EQ(modeOf(dir / "secrets.key"), 0600u);
}

TEST(ProtectedStoreTest, SymlinkedKeyFileIsRefused)
{
    TempDir dir;
    writeCredentials(dir.path());
    std::filesystem::rename(dir / "secrets.key", dir / "elsewhere.key");
    // The link leads to the genuine key, so the refusal comes from the link itself and not from a
    // wrong key.
    std::filesystem::create_symlink(dir / "elsewhere.key", dir / "secrets.key");
    ProtectedStore store(dir.path());
    ASSERT_TRUE(store.loadError().has_value());
    EXPECT_FALSE(store.has("Password"));
    // set only changes memory and therefore succeeds; the refusal appears at flush.
    ASSERT_EQ(store.set("Password", "x"), std::nullopt);
    EXPECT_TRUE(store.flush().has_value()) << "never writes a key through a link";
}

// A key file that is there but cannot be opened says nothing about the secrets: they stay in
// place, untouched, for when the key can be read again.
TEST(ProtectedStoreTest, KeyFileThatCannotBeOpenedLeavesTheSecretsInPlace)
{
    TempDir dir;
    writeCredentials(dir.path());
    const std::string sealed = readBytes(dir / "secrets.bin");
    std::filesystem::rename(dir / "secrets.key", dir / "elsewhere.key");
    std::filesystem::create_symlink(dir / "elsewhere.key", dir / "secrets.key");
    {
        // The store is gone before the files are compared, so a write during its destruction would
        // show as well.
        ProtectedStore store(dir.path());
        ASSERT_TRUE(store.loadError().has_value());
        EXPECT_THAT(*store.loadError(), Not(HasSubstr(kPassword)));
        EXPECT_FALSE(store.has("Password"));
        ASSERT_EQ(store.set("Password", "x"), std::nullopt);
        EXPECT_TRUE(store.flush().has_value());
    }
    EXPECT_EQ(readBytes(dir / "secrets.bin"), sealed);
    EXPECT_FALSE(std::filesystem::exists(dir / "secrets.bin.corrupt"));

    std::filesystem::remove(dir / "secrets.key");
    // With the real key back under its name the untouched table opens again, which a reset would
    // have made impossible.
    std::filesystem::rename(dir / "elsewhere.key", dir / "secrets.key");
    ProtectedStore repaired(dir.path());
    EXPECT_EQ(repaired.loadError(), std::nullopt);
    EXPECT_EQ(repaired.get("Password"), kPassword);
}

TEST(ProtectedStoreTest, SecretsThatCannotBeReadAreNeverWrittenOver)
{
    TempDir dir;
    writeCredentials(dir.path());
    const std::string sealed = readBytes(dir / "secrets.bin");
    {
        // Makes opening for reading fail with EACCES without changing file modes, which root would
        // ignore. It is declared before the store that holds its address, so it is destroyed after
        // it.
        test_util::FailingSyscalls denied(test_util::Syscall::openForReading, 1, EACCES);
        ProtectedStore store(dir.path(), &denied);
        ASSERT_TRUE(store.loadError().has_value());
        EXPECT_THAT(*store.loadError(), HasSubstr("Permission denied"));
        // The two flags tell the cases apart: here the file was kept and flush stays blocked,
        // whereas a reset has moved it aside and allows writing.
        EXPECT_TRUE(store.keptUnread());
        EXPECT_FALSE(store.wasReset());
        ASSERT_EQ(store.set("Password", "x"), std::nullopt);
        const auto refused = store.flush();
        ASSERT_TRUE(refused.has_value());
        EXPECT_THAT(*refused, HasSubstr("could not be read at start-up"));
    }
    EXPECT_EQ(readBytes(dir / "secrets.bin"), sealed);
    EXPECT_FALSE(std::filesystem::exists(dir / "secrets.bin.corrupt"));
    ProtectedStore next(dir.path());
    EXPECT_EQ(next.loadError(), std::nullopt);
    EXPECT_EQ(next.get("Password"), kPassword);

    // Secrets that do not open are a reset: moved aside, the store starts empty.
    std::string spoilt = sealed;
    // One changed bit makes authentication fail although the file itself can be read, which is
    // what turns this case into a reset.
    spoilt.back() ^= 0x01;
    writeBytes(dir / "secrets.bin", spoilt);
    ProtectedStore reset(dir.path());
    EXPECT_TRUE(reset.wasReset());
    EXPECT_FALSE(reset.keptUnread());
}

TEST(ProtectedStoreTest, NonUtf8TextIsRefusedWithoutQuotingIt)
{
    ProtectedStore store;
    // The byte 0xff never occurs in valid UTF-8. The rejected value must not be stored, and the
    // message must not repeat its readable part.
    const auto valueError = store.set("Password", "secret\xff");
    ASSERT_TRUE(valueError.has_value());
    EXPECT_THAT(*valueError, Not(HasSubstr("secret")));
    EXPECT_FALSE(store.has("Password"));
    // Names follow the same rule as values.
    EXPECT_TRUE(store.set("bad\xfe", "v").has_value());
    EXPECT_FALSE(store.has("bad\xfe"));
}

TEST(ProtectedStoreTest, InMemoryStoreKeepsValuesOnly)
{
    ProtectedStore store;
    EXPECT_EQ(store.loadError(), std::nullopt);
    ASSERT_EQ(store.set("key", "k"), std::nullopt);
    // Without a folder there is nowhere to write, and flush reports success instead of an error.
    EXPECT_EQ(store.flush(), std::nullopt);
    EXPECT_EQ(store.get("key"), "k");
    EXPECT_TRUE(store.dir().empty());
}

} // namespace
} // namespace host::store
