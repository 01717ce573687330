// A quiet stream swallows what is written to it, from stdio and from the raw descriptor, while it
// lives, and nothing written before or after.

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include "host/util/quiet_stream.h"

namespace {

TEST(QuietStream, SwallowsOnlyWhatIsWrittenWhileItLives)
{
    testing::internal::CaptureStderr();
    std::fputs("before ", stderr); // still buffered when the quiet stream starts
    {
        const host::QuietStream quiet(STDERR_FILENO);
        std::fputs("library banner", stderr);
        ASSERT_EQ(::write(STDERR_FILENO, "raw complaint", 13), 13);
    }
    std::fputs("after", stderr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "before after");
}

} // namespace
