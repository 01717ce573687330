// Writes that fail or die at any point leave the old content or the new, never a mix, never a
// corrupt file, and the temporary files they leave go when the store opens next.

#include <fcntl.h>
#include <sys/file.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <string>

#include "host/store/protected_store.h"
#include "host/store/settings_store.h"
#include "store_faults.h"
#include "store_test_util.h"

namespace host::store {
namespace {

using test_util::DyingSyscalls;
using test_util::entriesOf;
using test_util::FailingSyscalls;
using test_util::readBytes;
using test_util::runChild;
using test_util::Syscall;
using test_util::TempDir;
using test_util::writeBytes;
using test_util::writeUntilKilled;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr const char* kAccount = "player-7";

// Generation `gen` of the content: every field tells the generation, so that a mix of two shows.
std::string payloadOf(long long gen)
{
    return std::string(64 + static_cast<std::size_t>(gen % 300), static_cast<char>('a' + gen % 26));
}

void writeSettingsGeneration(SettingsStore& store, long long gen)
{
    store.setString("AccountName", kAccount);
    store.setInteger("gen", gen);
    store.setString("payload", payloadOf(gen));
}

// The generation a reopened settings file holds; fails the test when it is not whole.
long long loadSettingsGeneration(const std::filesystem::path& file)
{
    SettingsStore store(file);
    EXPECT_EQ(store.loadError(), std::nullopt);
    const long long gen = store.getInteger("gen", -1);
    EXPECT_GE(gen, 0);
    EXPECT_EQ(store.getString("AccountName"), kAccount) << "generation " << gen;
    EXPECT_EQ(store.getString("payload"), payloadOf(gen)) << "generation " << gen;
    return gen;
}

void writeSecretsGeneration(ProtectedStore& store, long long gen)
{
    ASSERT_EQ(store.set("AccountName", kAccount), std::nullopt);
    ASSERT_EQ(store.set("Password", "pw-" + std::to_string(gen) + "-" + payloadOf(gen)), std::nullopt);
    ASSERT_EQ(store.set("key", std::to_string(gen)), std::nullopt);
}

// The generation a reopened protected store holds, 0 for an empty one (nothing written yet).
long long loadSecretsGeneration(const std::filesystem::path& dir)
{
    ProtectedStore store(dir);
    EXPECT_EQ(store.loadError(), std::nullopt);
    const auto key = store.get("key");
    if (!key) {
        EXPECT_FALSE(store.has("Password"));
        return 0;
    }
    const long long gen = std::stoll(*key);
    EXPECT_EQ(store.get("AccountName"), kAccount) << "generation " << gen;
    EXPECT_EQ(store.get("Password"), "pw-" + std::to_string(gen) + "-" + payloadOf(gen)) << "generation " << gen;
    return gen;
}

std::size_t temporariesIn(const std::filesystem::path& dir)
{
    std::size_t count = 0;
    for (const auto& name : entriesOf(dir)) {
        count += name.find(".tmp-") != std::string::npos ? 1 : 0;
    }
    return count;
}

struct FailureCase {
    const char* what;
    Syscall call;
    int nth;
};

TEST(CrashSafeWritesTest, FailedSettingsWriteKeepsTheOldFileAndReportsIt)
{
    const std::vector<FailureCase> cases = {
        {"write part-way", Syscall::write, 3}, {"fsync", Syscall::fsync, 1}, {"rename", Syscall::rename, 1}};
    for (const auto& c : cases) {
        TempDir dir;
        const auto file = dir / "settings.json";
        {
            SettingsStore store(file);
            writeSettingsGeneration(store, 1);
            ASSERT_EQ(store.flush(), std::nullopt);
        }
        const std::string old = readBytes(file);
        FailingSyscalls calls(c.call, c.nth, ENOSPC);
        SettingsStore store(file, &calls);
        writeSettingsGeneration(store, 2);
        const auto error = store.flush();
        ASSERT_TRUE(error.has_value()) << c.what;
        EXPECT_TRUE(calls.fired()) << c.what;
        EXPECT_THAT(*error, HasSubstr(std::strerror(ENOSPC))) << c.what;
        EXPECT_EQ(readBytes(file), old) << c.what;
        EXPECT_THAT(entriesOf(dir.path()), ElementsAre("settings.json")) << c.what;
        EXPECT_EQ(loadSettingsGeneration(file), 1) << c.what;

        // The change stayed pending: the next flush that can write saves it.
        calls.disarm();
        ASSERT_EQ(store.flush(), std::nullopt) << c.what;
        EXPECT_EQ(loadSettingsGeneration(file), 2) << c.what;
    }
}

TEST(CrashSafeWritesTest, FailedFolderSyncIsReported)
{
    TempDir dir;
    FailingSyscalls calls(Syscall::fsync, 2, EIO); // the first is the file's, the second the folder's
    SettingsStore store(dir / "settings.json", &calls);
    writeSettingsGeneration(store, 1);
    const auto error = store.flush();
    ASSERT_TRUE(error.has_value());
    EXPECT_THAT(*error, HasSubstr("cannot sync folder"));
    calls.disarm();
    EXPECT_EQ(store.flush(), std::nullopt) << "still pending";
}

TEST(CrashSafeWritesTest, FailedSecretsWriteKeepsTheOldFileAndReportsIt)
{
    const std::vector<FailureCase> cases = {
        {"write part-way", Syscall::write, 2}, {"fsync", Syscall::fsync, 1}, {"rename", Syscall::rename, 1}};
    for (const auto& c : cases) {
        TempDir dir;
        {
            ProtectedStore store(dir.path());
            writeSecretsGeneration(store, 1);
            ASSERT_EQ(store.flush(), std::nullopt);
        }
        const std::string oldSecrets = readBytes(dir / "secrets.bin");
        const std::string oldKey = readBytes(dir / "secrets.key");
        FailingSyscalls calls(c.call, c.nth, EIO);
        ProtectedStore store(dir.path(), &calls);
        writeSecretsGeneration(store, 2);
        const auto error = store.flush();
        ASSERT_TRUE(error.has_value()) << c.what;
        EXPECT_TRUE(calls.fired()) << c.what;
        EXPECT_EQ(readBytes(dir / "secrets.bin"), oldSecrets) << c.what;
        EXPECT_EQ(readBytes(dir / "secrets.key"), oldKey) << c.what;
        EXPECT_THAT(entriesOf(dir.path()), ElementsAre("secrets.bin", "secrets.key")) << c.what;
        EXPECT_EQ(loadSecretsGeneration(dir.path()), 1) << c.what;
        calls.disarm();
        ASSERT_EQ(store.flush(), std::nullopt) << c.what;
        EXPECT_EQ(loadSecretsGeneration(dir.path()), 2) << c.what;
    }
}

TEST(CrashSafeWritesTest, FailedKeyWriteLeavesNoKeyFile)
{
    const std::vector<FailureCase> cases = {
        {"write", Syscall::write, 1}, {"fsync", Syscall::fsync, 1}, {"link", Syscall::link, 1}};
    for (const auto& c : cases) {
        TempDir dir;
        FailingSyscalls calls(c.call, c.nth, EIO);
        ProtectedStore store(dir.path(), &calls);
        writeSecretsGeneration(store, 1);
        const auto error = store.flush();
        ASSERT_TRUE(error.has_value()) << c.what;
        EXPECT_THAT(*error, HasSubstr("secrets not saved")) << c.what;
        EXPECT_THAT(entriesOf(dir.path()), IsEmpty()) << c.what << ": no key, no secrets, no temporary file";
        calls.disarm();
        ASSERT_EQ(store.flush(), std::nullopt) << c.what;
        EXPECT_EQ(loadSecretsGeneration(dir.path()), 1) << c.what;
    }
}

TEST(CrashSafeWritesTest, KeyFileOnAFileSystemWithoutHardLinks)
{
    TempDir dir;
    FailingSyscalls calls(Syscall::link, 1, EPERM);
    ProtectedStore store(dir.path(), &calls);
    writeSecretsGeneration(store, 1);
    ASSERT_EQ(store.flush(), std::nullopt);
    EXPECT_TRUE(calls.fired());
    EXPECT_THAT(entriesOf(dir.path()), ElementsAre("secrets.bin", "secrets.key"));
    EXPECT_EQ(loadSecretsGeneration(dir.path()), 1);

    // Never over a key that is there.
    const auto existing = dir / "other.key";
    writeBytes(existing, "someone else's");
    FailingSyscalls noLinks(Syscall::link, 1, EPERM);
    AtomicWriteOptions options;
    options.replace = false;
    options.calls = &noLinks;
    EXPECT_TRUE(writeFileAtomically(existing, "mine", options).has_value());
    EXPECT_EQ(readBytes(existing), "someone else's");
}

// A write that dies at each of its system calls in turn, before and after the call: every restart
// finds the old content or the new one, and no temporary file survives the restart.
template <typename Write, typename Load>
int dieAtEveryCall(const std::filesystem::path& dir, const Write& write, const Load& load, long long oldGen)
{
    int deaths = 0;
    for (int nth = 1; nth < 200; ++nth) {
        bool ranToTheEnd = false;
        for (const bool after : {false, true}) {
            const bool killed = runChild([&] {
                DyingSyscalls calls(nth, after);
                write(&calls);
            });
            ranToTheEnd = ranToTheEnd || !killed;
            deaths += killed ? 1 : 0;
            const long long gen = load();
            EXPECT_TRUE(gen == oldGen || gen == oldGen + 1) << "call " << nth << (after ? " after" : " before");
            EXPECT_EQ(temporariesIn(dir), 0u) << "call " << nth;
            if (gen != oldGen) {
                return deaths; // the new content is in place: every earlier point was tried
            }
        }
        if (ranToTheEnd) {
            break;
        }
    }
    ADD_FAILURE() << "the write never finished";
    return deaths;
}

TEST(CrashSafeWritesTest, DeathAtEverySystemCallLeavesTheOldOrTheNewContent)
{
    TempDir settingsDir;
    const auto file = settingsDir / "settings.json";
    {
        SettingsStore store(file);
        writeSettingsGeneration(store, 1);
        ASSERT_EQ(store.flush(), std::nullopt);
    }
    const int settingsDeaths = dieAtEveryCall(
        settingsDir.path(),
        [&](FileSyscalls* calls) {
            SettingsStore store(file, calls);
            writeSettingsGeneration(store, 2);
            store.flush();
        },
        [&] { return loadSettingsGeneration(file); }, 1);

    // From an empty folder, so that the key file is made on the way.
    TempDir secretsDir;
    const int secretsDeaths = dieAtEveryCall(
        secretsDir.path(),
        [&](FileSyscalls* calls) {
            ProtectedStore store(secretsDir.path(), calls);
            writeSecretsGeneration(store, 1);
            store.flush();
        },
        [&] { return loadSecretsGeneration(secretsDir.path()); }, 0);
    std::cout << "deaths at a chosen call survived: " << settingsDeaths + secretsDeaths << "\n";
    EXPECT_GT(settingsDeaths, 10);
    EXPECT_GT(secretsDeaths, 10);
}

struct KillTally {
    int kills = 0;
    std::size_t stale = 0; // temporary files found left behind before a restart removed them
};

// A writer child that saves one generation after another (`writeFrom(gen)` writes from gen on and
// never returns) is killed at a random moment, `rounds` times. Every restart (`load`) finds a
// whole generation, never an older one than the restart before, and no temporary file after it.
// `fresh` (rounds apart, if not 0) empties the folder first.
template <typename WriteFrom, typename Load>
void killWritersAtRandom(const std::filesystem::path& dir, int rounds, int fresh, const WriteFrom& writeFrom,
                         const Load& load, KillTally& tally)
{
    std::mt19937 random(20261228);
    std::uniform_int_distribution<long> delay(0, 1500);
    long long last = load();
    for (int round = 0; round < rounds; ++round) {
        if (fresh != 0 && round % fresh == 0) {
            std::filesystem::remove_all(dir);
            std::filesystem::create_directory(dir);
            last = 0;
        }
        const bool killed = runChild([&] { writeFrom(last + 1); }, delay(random));
        ASSERT_TRUE(killed) << "round " << round << ": the writer failed";
        ++tally.kills;
        tally.stale += temporariesIn(dir);
        const long long gen = load();
        ASSERT_GE(gen, last) << "round " << round;
        last = gen;
        ASSERT_EQ(temporariesIn(dir), 0u) << "round " << round;
    }
}

TEST(CrashSafeWritesTest, WritersKilledAtRandomMomentsLeaveWholeContent)
{
    constexpr int kRounds = 160;
    KillTally tally;

    TempDir settingsDir;
    const auto file = settingsDir / "settings.json";
    {
        SettingsStore store(file);
        writeSettingsGeneration(store, 0);
        ASSERT_EQ(store.flush(), std::nullopt);
    }
    killWritersAtRandom(
        settingsDir.path(), kRounds, 0,
        [&](long long first) {
            SettingsStore store(file);
            writeUntilKilled(store, first, writeSettingsGeneration);
        },
        [&] { return loadSettingsGeneration(file); }, tally);

    // Now and then from nothing, so that kills hit the making of the key too.
    TempDir secretsDir;
    killWritersAtRandom(
        secretsDir.path(), kRounds, 10,
        [&](long long first) {
            ProtectedStore store(secretsDir.path());
            writeUntilKilled(store, first, writeSecretsGeneration);
        },
        [&] { return loadSecretsGeneration(secretsDir.path()); }, tally);

    std::cout << "kills survived: " << tally.kills << ", stale temporary files removed: " << tally.stale << "\n";
    EXPECT_EQ(tally.kills, 2 * kRounds);
    EXPECT_GT(tally.stale, 0u) << "some kills should have hit a write under way";
}

TEST(CrashSafeWritesTest, StaleTemporariesOfOurNamingGoWhenAStoreOpens)
{
    TempDir dir;
    for (const char* name : {".settings.json.tmp-AbC123", ".secrets.bin.tmp-q1w2e3", ".secrets.key.tmp-Z9y8X7",
                             ".settings.json.tmp-toolong", "other.json.tmp-abcdef", "settings.json.bak"}) {
        writeBytes(dir / name, "left over");
    }
    // A write still under way in another process holds its temporary file locked.
    writeBytes(dir / ".settings.json.tmp-LiVe00", "being written");
    const int live = ::open((dir / ".settings.json.tmp-LiVe00").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    SettingsStore settings(dir / "settings.json");
    ProtectedStore secrets(dir.path());
    EXPECT_THAT(entriesOf(dir.path()), ElementsAre(".settings.json.tmp-LiVe00", ".settings.json.tmp-toolong",
                                                   "other.json.tmp-abcdef", "settings.json.bak"));
    ::close(live);
    SettingsStore again(dir / "settings.json");
    EXPECT_THAT(entriesOf(dir.path()),
                ElementsAre(".settings.json.tmp-toolong", "other.json.tmp-abcdef", "settings.json.bak"));
}

} // namespace
} // namespace host::store
