/*
 * Checks that a request body is cut into fields at ampersands, that lookup tells a missing field
 * from an empty one, and that masking hides secret values while leaving the rest of the text as it
 * was.
 */
#include "devserver/form.h"

#include <gtest/gtest.h>

namespace devserver {
namespace {

TEST(Form, SplitsTheGameRequestBody)
{
    Form f = parseForm("c=Task&m=getDailyInfo&params={}&k=abc");
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(formValue(f, "c"), "Task");
    EXPECT_EQ(formValue(f, "m"), "getDailyInfo");
    EXPECT_EQ(formValue(f, "params"), "{}");
    EXPECT_EQ(formValue(f, "k"), "abc");
    EXPECT_EQ(formValue(f, "missing"), std::nullopt);
}

TEST(Form, KeepsAnAmpersandInsideQuotedParamsText)
{
    // The ampersands in 'a&b=c' and "x&y" sit inside quotes, so they must not end params; the one
    // after the closing brace does, which is why k still comes out as its own field.
    Form f = parseForm("c=Canal&m=cdkey&params={cdkey:'a&b=c',n:\"x&y\"}&k=key");
    EXPECT_EQ(formValue(f, "params"), "{cdkey:'a&b=c',n:\"x&y\"}");
    EXPECT_EQ(formValue(f, "k"), "key");
    // Only params is read that way; elsewhere a quote is an ordinary character.
    Form g = parseForm("name=o'neil&pass=x");
    EXPECT_EQ(formValue(g, "name"), "o'neil");
    EXPECT_EQ(formValue(g, "pass"), "x");
}

TEST(Form, EmptyAndBareFields)
{
    Form f = parseForm("c=Boss&m=refresh&k=");
    EXPECT_EQ(formValue(f, "k"), "");
    EXPECT_EQ(formValue(f, "params"), std::nullopt);
    EXPECT_TRUE(parseForm("").empty());
    // The empty stretch between the two ampersands yields no field, so two remain; hasValue
    // records that flag had no equals sign.
    Form bare = parseForm("flag&&x=1");
    ASSERT_EQ(bare.size(), 2u);
    EXPECT_FALSE(bare[0].hasValue);
    EXPECT_EQ(formValue(bare, "x"), "1");
}

TEST(Form, MasksSecretsOnly)
{
    EXPECT_EQ(maskForm("op=loginPlatform&name=bob&pass=pw&uuid=dev"), "op=loginPlatform&name=bob&pass=***&uuid=dev");
    EXPECT_EQ(maskForm("c=Task&m=getDailyInfo&params={}&k=0123"), "c=Task&m=getDailyInfo&params={}&k=***");
    EXPECT_EQ(maskForm("op=loginPlatform&pType=3&p1=tok&p2=a&p3=b&uuid=d"),
              "op=loginPlatform&pType=3&p1=***&p2=***&p3=***&uuid=d");
    EXPECT_EQ(maskForm("platformUserId=5&billNo=7&receipt=xyz&accessToken=t"),
              "platformUserId=5&billNo=7&receipt=***&accessToken=***");
}

} // namespace
} // namespace devserver
