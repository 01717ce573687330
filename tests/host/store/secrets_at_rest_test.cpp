// Canary credentials through the protected store's life: written, changed, killed mid-write,
// tampered with. No file in the store's folder ever holds a canary in clear, and the key and the
// sealed table stay owner-only whatever the umask.

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "host/store/protected_store.h"
#include "store_faults.h"
#include "store_test_util.h"

namespace host::store {
namespace {

using test_util::modeOf;
using test_util::readBytes;
using test_util::runChild;
using test_util::TempDir;
using ::testing::HasSubstr;
using ::testing::Not;

const std::vector<std::string> kCanaries = {"CANARY-pw-7f3a9c", "CANARY-tok-51be0d", "CANARY-key-c0ffee"};

void setCanaries(ProtectedStore& store, long long round)
{
    ASSERT_EQ(store.set("Password", kCanaries[0] + std::to_string(round)), std::nullopt);
    ASSERT_EQ(store.set("accessToken", kCanaries[1]), std::nullopt);
    ASSERT_EQ(store.set("key", kCanaries[2]), std::nullopt);
}

// Every file of the folder, left-overs of killed writes and moved-aside files included.
void expectNoCanaryAtRest(const std::filesystem::path& dir, const std::string& when)
{
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string bytes = readBytes(entry.path());
        for (const auto& canary : kCanaries) {
            EXPECT_THAT(bytes, Not(HasSubstr(canary))) << when << ": " << entry.path().filename();
            EXPECT_THAT(bytes, Not(HasSubstr("CANARY"))) << when << ": " << entry.path().filename();
        }
        const std::string name = entry.path().filename().string();
        if (name == "secrets.key" || name == "secrets.bin" || name.find(".tmp-") != std::string::npos) {
            EXPECT_EQ(modeOf(entry.path()), 0600u) << when << ": " << name;
        }
    }
}

class UmaskZero {
public:
    UmaskZero() : saved_(::umask(0)) {}
    ~UmaskZero() { ::umask(saved_); }
    UmaskZero(const UmaskZero&) = delete;
    UmaskZero& operator=(const UmaskZero&) = delete;

private:
    mode_t saved_;
};

TEST(SecretsAtRestTest, CanariesNeverStandInClearAndFilesStayPrivate)
{
    UmaskZero open;
    TempDir root;
    const auto dir = root / "data";
    {
        ProtectedStore store(dir);
        for (const long long round : {0, 1}) { // written, then changed
            setCanaries(store, round);
            ASSERT_EQ(store.flush(), std::nullopt);
        }
    }
    EXPECT_EQ(modeOf(dir / "secrets.key"), 0600u);
    EXPECT_EQ(modeOf(dir / "secrets.bin"), 0600u);
    EXPECT_EQ(modeOf(dir), 0700u);
    expectNoCanaryAtRest(dir, "first write");

    // Writers killed at random moments leave their temporary files behind until the next open.
    std::mt19937 random(7);
    std::uniform_int_distribution<long> delay(0, 1500);
    for (int round = 1; round <= 30; ++round) {
        runChild(
            [&] {
                ProtectedStore store(dir);
                test_util::writeUntilKilled(store, round * 1000, setCanaries);
            },
            delay(random));
        expectNoCanaryAtRest(dir, "killed write " + std::to_string(round));
    }

    ProtectedStore store(dir);
    ASSERT_EQ(store.loadError(), std::nullopt);
    EXPECT_EQ(store.get("key"), kCanaries[2]);
    expectNoCanaryAtRest(dir, "after reopening");

    // A tampered table is moved aside; its report names no value.
    std::string sealed = readBytes(dir / "secrets.bin");
    sealed[sealed.size() / 2] ^= 0x55;
    test_util::writeBytes(dir / "secrets.bin", sealed);
    ProtectedStore tampered(dir);
    ASSERT_TRUE(tampered.loadError().has_value());
    for (const auto& canary : kCanaries) {
        EXPECT_THAT(*tampered.loadError(), Not(HasSubstr(canary)));
    }
    expectNoCanaryAtRest(dir, "after tampering");
}

} // namespace
} // namespace host::store
