/*
 * Checks the reader of the loose object text that game requests send as params, with its unquoted
 * keys and single quotes. One table pairs accepted texts with the JSON they must equal, and a
 * second pairs refused texts with a part of the reason. Each row runs as a test of its own through
 * a parameterized suite. A last test covers the nesting limit, which the caller may pass or leave
 * at its default.
 */
#include "devserver/object_literal.h"

#include <string>

#include <gtest/gtest.h>

namespace devserver {
namespace {

using nlohmann::json;

// Both sides are compared as parsed values, so spacing and key order in the expected text do not
// matter.
struct ReadCase {
    const char* literal;
    const char* expected; // JSON
};

class ObjectLiteralReads : public testing::TestWithParam<ReadCase> {};

TEST_P(ObjectLiteralReads, AsJson)
{
    auto parsed = parseObjectLiteral(GetParam().literal);
    // The error is printed here, and the return keeps the next line from dereferencing a failed
    // result.
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(*parsed, json::parse(GetParam().expected)) << GetParam().literal;
}

// The rows fix several choices: a repeated key keeps its last value, a comma may trail, a
// backslash before an ordinary character is dropped, and a bare word such as abc or 3a5 becomes
// text. Whole numbers hold up to 18446744073709551615. The json type compares numbers by value, so
// the 1e3 row fixes the value 1000 but not whether it is stored as a float.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectLiteralReads,
    testing::Values(
        ReadCase{"{}", "{}"}, ReadCase{" { } ", "{}"}, ReadCase{"{code:'1001'}", R"({"code":"1001"})"},
        ReadCase{"{id:3,name:\"x\"}", R"({"id":3,"name":"x"})"},
        ReadCase{"{tenFlag:1,type:0}", R"({"tenFlag":1,"type":0})"},
        // A list of ids travels as one quoted text with commas inside.
        ReadCase{"{cardIdList:'12,13,14'}", R"({"cardIdList":"12,13,14"})"},
        ReadCase{"{a:'x}y{z',b:'[1]'}", R"({"a":"x}y{z","b":"[1]"})"},
        ReadCase{R"({a:'it\'s',b:"say \"hi\"",c:'back\\slash'})", R"({"a":"it's","b":"say \"hi\"","c":"back\\slash"})"},
        ReadCase{R"({a:'x\,y',b:'\{\}'})", R"({"a":"x,y","b":"{}"})"},
        ReadCase{R"({a:'\u4e2d\n',b:'\ud83d\ude00'})", "{\"a\":\"中\\n\",\"b\":\"😀\"}"},
        ReadCase{"{name:'测试'}", "{\"name\":\"测试\"}"},
        ReadCase{"{n:-12,f:2.5,e:1e3,big:9223372036854775807,plus:+7}",
                 R"({"n":-12,"f":2.5,"e":1000.0,"big":9223372036854775807,"plus":7})"},
        ReadCase{"{huge:18446744073709551615}", R"({"huge":18446744073709551615})"},
        ReadCase{"{t:true,f:false,z:null,w:abc,id:3a5}", R"({"t":true,"f":false,"z":null,"w":"abc","id":"3a5"})"},
        ReadCase{"{o:{p:{q:1}},l:[1,'a',{b:2}],e:[]}", R"({"o":{"p":{"q":1}},"l":[1,"a",{"b":2}],"e":[]})"},
        ReadCase{"{ a : 1 , 'quoted key' : 2, }", R"({"a":1,"quoted key":2})"}, ReadCase{"{a:1,a:2}", R"({"a":2})"}));

struct BadCase {
    // The reason is matched as a part, so a message may be extended without touching the table as
    // long as these words stay.
    const char* literal;
    const char* reasonPart;
};

class ObjectLiteralRefuses : public testing::TestWithParam<BadCase> {};

TEST_P(ObjectLiteralRefuses, WithAReason)
{
    auto parsed = parseObjectLiteral(GetParam().literal);
    ASSERT_FALSE(parsed.ok()) << GetParam().literal << " read as " << parsed->dump();
    EXPECT_NE(parsed.error().find(GetParam().reasonPart), std::string::npos)
        << GetParam().literal << ": " << parsed.error();
    // Every refusal must also say where in the text it happened, whatever its reason.
    EXPECT_NE(parsed.error().find("offset"), std::string::npos) << parsed.error();
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectLiteralRefuses,
                         testing::Values(BadCase{"", "empty"}, BadCase{"[1,2]", "expected '{'"},
                                         BadCase{"id:3", "expected '{'"}, BadCase{"{id:3", "unterminated object"},
                                         BadCase{"{id 3}", "expected ':' after key \"id\""},
                                         BadCase{"{id:}", "expected a value"}, BadCase{"{:3}", "expected a key"},
                                         BadCase{"{,}", "expected a key"}, BadCase{"{a:1 b:2}", "expected ',' or '}'"},
                                         BadCase{"{a:'open}", "unterminated text"}, BadCase{"{a:'x\\", "unterminated"},
                                         BadCase{"{a:[1,2}", "expected ',' or ']'"},
                                         BadCase{"{a:'\\u12'}", "bad \\u escape"},
                                         BadCase{"{a:'\\ud83d'}", "unpaired surrogate"},
                                         BadCase{"{a:1}}", "unexpected text after the object"}));

TEST(ObjectLiteral, RefusesNestingPastTheLimit)
{
    // The loop builds five nested objects around a 1. The outermost counts as the first level, so
    // a limit of 5 accepts the text and a limit of 4 refuses it.
    std::string deep;
    for (int i = 0; i < 5; ++i) {
        deep += "{a:";
    }
    deep += "1";
    deep += std::string(5, '}');
    EXPECT_TRUE(parseObjectLiteral(deep, 5).ok());
    auto tooDeep = parseObjectLiteral(deep, 4);
    ASSERT_FALSE(tooDeep.ok());
    EXPECT_NE(tooDeep.error().find("nested deeper than 4 levels"), std::string::npos);

    // Far past the default limit the reader stops early instead of recursing on.
    std::string hostile(100000, '[');
    // The brackets are never closed, so a reader that went on to the end would report something
    // else. Getting the nesting reason shows that the limit stopped it first.
    hostile = "{a:" + hostile;
    auto refused = parseObjectLiteral(hostile);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("nested deeper"), std::string::npos);
}

} // namespace
} // namespace devserver
