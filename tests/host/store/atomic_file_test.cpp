/*
 * Runs writeFileAtomically and readWholeFile on real files, with a temporary folder for each test
 * so that none sees another's leftovers. Both return an empty optional on success; a failed write
 * gives a message, a failed read an error with a kind. The write tests check the content and,
 * where it matters, the permissions and the folder listing. After a refused or broken write, what
 * was there before must still be whole.
 */
#include "host/store/atomic_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "store_test_util.h"

namespace host::store {
namespace {

using test_util::entriesOf;
using test_util::FileSizeLimit;
using test_util::modeOf;
using test_util::readBytes;
using test_util::TempDir;
using test_util::writeBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(AtomicFileTest, WritesReplacesAndLeavesNoTemporaryFile)
{
    TempDir dir;
    const auto file = dir / "data.json";
    ASSERT_EQ(writeFileAtomically(file, "first"), std::nullopt);
    ASSERT_EQ(writeFileAtomically(file, "second, longer"), std::nullopt);
    EXPECT_EQ(readBytes(file), "second, longer");
    EXPECT_EQ(modeOf(file), 0644u);
    // Listing the whole folder, not just checking the target, is what would reveal a temporary
    // file left by either write.
    EXPECT_THAT(entriesOf(dir.path()), ElementsAre("data.json"));

    // Binary content with zero bytes and an empty file are written as given.
    const std::string binary("a\0b\xff", 4);
    ASSERT_EQ(writeFileAtomically(file, binary), std::nullopt);
    // The string was built with an explicit length, so all four bytes count; a write that stopped
    // at the zero byte would leave only "a".
    EXPECT_EQ(readBytes(file), binary);
    ASSERT_EQ(writeFileAtomically(file, ""), std::nullopt);
    EXPECT_EQ(readBytes(file), "");
}

TEST(AtomicFileTest, PrivatePermissionsReplaceWiderOnes)
{
    TempDir dir;
    const auto file = dir / "secret";
    ASSERT_EQ(writeFileAtomically(file, "x"), std::nullopt);
    ASSERT_EQ(modeOf(file), 0644u);
    // The permissions come from this call, not from the file being replaced, so 0644 must not
    // carry over to the new content.
    ASSERT_EQ(writeFileAtomically(file, "y", kPrivateFilePerms), std::nullopt);
    EXPECT_EQ(modeOf(file), 0600u);
}

TEST(AtomicFileTest, CreatesMissingFoldersOwnerOnly)
{
    TempDir dir;
    const auto file = dir.path() / "a" / "b" / "data.json";
    ASSERT_EQ(writeFileAtomically(file, "x"), std::nullopt);
    EXPECT_EQ(readBytes(file), "x");
    // Neither folder exists beforehand, so each level is checked: owner-only on the innermost one
    // would not be enough.
    EXPECT_EQ(modeOf(dir / "a"), 0700u);
    EXPECT_EQ(modeOf(dir.path() / "a" / "b"), 0700u);
}

TEST(AtomicFileTest, RefusesAFolderAsParentThatIsAFile)
{
    TempDir dir;
    writeBytes(dir / "plain", "x");
    // A folder cannot be made where a regular file stands, so the write has to fail without
    // removing or changing that file.
    const auto error = writeFileAtomically(dir.path() / "plain" / "data.json", "y");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(readBytes(dir / "plain"), "x");
}

TEST(AtomicFileTest, FailedWriteKeepsOldFileAndRemovesTemporary)
{
    TempDir dir;
    const auto file = dir / "data.json";
    ASSERT_EQ(writeFileAtomically(file, "old content"), std::nullopt);
    std::optional<std::string> error;
    {
        // 64 bytes cannot fit under a limit of 4, so the write breaks while the new content is
        // being stored. The inner block confines the limit to this one call, and the error is
        // declared outside it to be checked afterwards.
        FileSizeLimit limit(4);
        error = writeFileAtomically(file, std::string(64, 'n'));
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_THAT(*error, HasSubstr("cannot write"));
    EXPECT_EQ(readBytes(file), "old content");
    EXPECT_THAT(entriesOf(dir.path()), ElementsAre("data.json"));
}

TEST(AtomicFileTest, ReadOnlyFolderRefusesAndKeepsOldFile)
{
    // Root is not bound by the folder's permission bits, so the write below would succeed.
    if (test_util::runningAsRoot()) {
        GTEST_SKIP() << "root writes into read-only folders; FailedWriteKeepsOldFile covers it";
    }
    TempDir dir;
    const auto file = dir / "data.json";
    ASSERT_EQ(writeFileAtomically(file, "old"), std::nullopt);
    // The file itself stays writable; the refusal comes from the folder, where no new entry can be
    // created. Read and enter rights remain so that the old content can still be checked.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_TRUE(writeFileAtomically(file, "new").has_value());
    EXPECT_EQ(readBytes(file), "old");
}

TEST(AtomicFileTest, ReadWholeFileReportsEachKindOfFailure)
{
    TempDir dir;
    std::string out = "untouched";

    auto missing = readWholeFile(dir / "nothing", out);
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->kind, FileReadError::Kind::missing);

    auto folder = readWholeFile(dir.path(), out);
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(folder->kind, FileReadError::Kind::failed);

    writeBytes(dir / "big", std::string(11, 'b'));
    // The limit is inclusive: 11 bytes are too many for 10, but the same file is read with a limit
    // of 11 further down.
    auto big = readWholeFile(dir / "big", out, 10);
    ASSERT_TRUE(big.has_value());
    EXPECT_EQ(big->kind, FileReadError::Kind::tooLarge);
    // Checked after all three failures: none of them may clear the caller's string or leave part
    // of a file in it.
    EXPECT_EQ(out, "untouched");

    ASSERT_EQ(readWholeFile(dir / "big", out, 11), std::nullopt);
    EXPECT_EQ(out, std::string(11, 'b'));
}

TEST(AtomicFileTest, ReadsFilesLargerThanOneChunk)
{
    TempDir dir;
    std::string content;
    // The letters repeat every 26 bytes, which no power of two is a multiple of, so a block of
    // such a size that is lost, repeated or misplaced shows up in the comparison.
    for (int i = 0; i < 50000; ++i) {
        content += static_cast<char>('a' + i % 26);
    }
    ASSERT_EQ(writeFileAtomically(dir / "long", content), std::nullopt);
    std::string out;
    ASSERT_EQ(readWholeFile(dir / "long", out), std::nullopt);
    EXPECT_EQ(out, content);
}

} // namespace
} // namespace host::store
