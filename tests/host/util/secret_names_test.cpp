/*
 * Checks that secrets are blanked out of form-encoded request text while the rest stays readable.
 * Names are judged one by one first, then whole forms go through maskSecrets, which looks at the
 * form's fields and at the keys inside the params literal. The last tests cover the two form
 * helpers, percent decoding and finding where a value ends, whose rules on quotes and stray
 * percent signs also show in the masking cases.
 */
#include "host/util/secret_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/util/form_text.h"

namespace host {
namespace {

TEST(SecretNamesTest, NamesOfSecrets)
{
    for (const char* name : {"k",        "K",        "key",    "loginKey", "sessionKey",  "playerKey",   "pass",
                             "password", "Password", "oldPsw", "newPsw",   "oldPassword", "pwd",         "accessToken",
                             "token",    "receipt",  "p1",     "p2",       "p3",          "secretAnswer"}) {
        EXPECT_TRUE(isSecretName(name)) << name;
    }
    // Starting like a secret name is not enough: passiveSkillCode begins with "pass" and keys with
    // "key", and both must stay readable.
    for (const char* name : {"c", "m", "name", "uuid", "serverId", "billNo", "passiveSkillCode", "PassiveSkillId",
                             "keys", "kind", "p4", "op", "params", ""}) {
        EXPECT_FALSE(isSecretName(name)) << name;
    }
}

TEST(SecretNamesTest, MasksFieldsAndKeysInsideParams)
{
    struct Case {
        std::string text;
        std::string masked;
    };
    // The mask is three asterisks whatever the value's length, even for an empty k. Names are
    // compared decoded but printed as written: %6B is k, so its value is masked and %6B stays. The
    // params value is printed decoded. A secret key's value goes whole, nested braces and trailing
    // spaces included. With {a:'%27'&k=KEY the raw quotes pair up, so the field ends at the '&';
    // decoding then gives three quotes, the last one open, and the mask starts there.
    const std::vector<Case> cases = {
        {"op=loginPlatform&name=bob&pass=pw&uuid=dev", "op=loginPlatform&name=bob&pass=***&uuid=dev"},
        {"c=Task&m=getDailyInfo&params={}&k=0123", "c=Task&m=getDailyInfo&params={}&k=***"},
        {"op=loginPlatform&pType=3&p1=tok&p2=a&p3=b&uuid=d", "op=loginPlatform&pType=3&p1=***&p2=***&p3=***&uuid=d"},
        {"platformUserId=5&receipt=xyz&accessToken=t", "platformUserId=5&receipt=***&accessToken=***"},
        // inside the literal, by key, at any depth; other keys and values stand
        {"c=Player&m=change&params={oldPsw:'a1',newPsw:'b2',name:'x'}&k=K",
         "c=Player&m=change&params={oldPsw:***,newPsw:***,name:'x'}&k=***"},
        {"params={user:{password:'p',loginKey:'q'},list:[{token:'t'},3],passiveSkillCode:3}",
         "params={user:{password:***,loginKey:***},list:[{token:***},3],passiveSkillCode:3}"},
        {"params={password:{a:1,b:[2,3]},id:7}", "params={password:***,id:7}"},
        {"params={ password : 'x y' , id : 1 }", "params={ password : ***, id : 1 }"},
        // quoted keys, an '&' inside a quoted text, escapes
        {"params={\"password\":\"p&q\",\"id\":1}&k=K", "params={\"password\":***,\"id\":1}&k=***"},
        {"params={password:'it\\'s,}',id:2}", "params={password:***,id:2}"},
        // encoded on the way, or written without braces
        {"params=%7Bpassword%3A'x'%7D", "params={password:***}"},
        {"params=password:'x',id:2", "params=password:***,id:2"},
        {"%6B=secret&%70ass=pw", "%6B=***&%70ass=***"},
        // unfinished: masked from where reading stops
        {"params={password:'x", "params={password:***"},
        {"params={password:", "params={password:***"},
        // an open quote swallows the rest of the form, login key included
        {"c=A&params={name:'open&k=KEY", "c=A&params={name:***"},
        {"params={'open:1&k=KEY", "params={***"},
        {"c=A&params={a\x10'o&k=KEY", "c=A&params={a\x10***"}, // found by the fuzzer
        {"params={a:x'open&k=KEY", "params={a:x***"},
        {"params=ms=%27[A'&k=KEY", "params=ms=***"}, // an encoded quote must not close a raw one
        {"params={a:'%27'&k=KEY", "params={a:''***&k=***"},
        // shapes that are not pairs stay as they are
        {"flag&&x=1&k=", "flag&&x=1&k=***"},
        {"", ""},
        {"params={a:1}}}],,:{{password:'x'}}", "params={a:1}}}],,:{{password:***}}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(maskSecrets(c.text), c.masked) << c.text;
    }
}

TEST(SecretNamesTest, DeepNestingIsMaskedWhole)
{
    std::string text = "params=";
    for (int i = 0; i < 200; ++i) {
        text += "{a:";
    }
    // The secret sits below 200 enclosing objects. Where the mask begins is left open; the secret
    // must be gone and a mask present.
    text += "{password:'deep-secret'}";
    for (int i = 0; i < 200; ++i) {
        text += "}";
    }
    const std::string masked = maskSecrets(text);
    EXPECT_EQ(masked.find("deep-secret"), std::string::npos);
    EXPECT_NE(masked.find("***"), std::string::npos);
}

TEST(FormTextTest, PercentDecodingLeavesStrayPercentAndPlus)
{
    EXPECT_EQ(percentDecode("params=%7Bid%3A3%7D"), "params={id:3}");
    // A percent sign without two hex digits after it is kept: "%&b" and "%zz" have none, and "%4"
    // ends too early. A plus stays a plus and does not become a space.
    EXPECT_EQ(percentDecode("a=100%&b=1+1&c=%zz&d=%4"), "a=100%&b=1+1&c=%zz&d=%4");
    EXPECT_EQ(percentDecode("%41"), "A");
}

TEST(FormTextTest, ValueEndHonoursQuotesOnlyWhenAsked)
{
    const std::string text = "{a:'x&y'}&k=1";
    // The '&' at index 5 is inside quotes and the one at 9 is the separator, so the flag decides
    // which of them ends the value.
    EXPECT_EQ(formValueEnd(text, 0, true), 9u);
    EXPECT_EQ(formValueEnd(text, 0, false), 5u);
    EXPECT_EQ(formValueEnd("{a:'open&k=1", 0, true), 12u) << "an open quote runs to the end";
}

} // namespace
} // namespace host
