// The request builder: the bodies the servers expect, and values that cannot change the request.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "app/request_builder.h"

namespace {

using app::Form;
using app::GameCall;
using app::Params;

TEST(RequestBuilder, GameBodiesAsTheServerReadsThem)
{
    struct Case {
        GameCall call;
        const char* body;
    };
    // The params literal is not JSON: keys are bare, text stands in single quotes, and a flag is
    // written as 1. An id list is one quoted text, so {3, 5, 8} becomes '3,5,8'. A call without
    // parameters still sends params={}, while withoutParams leaves the field out altogether.
    const std::vector<Case> cases = {
        {GameCall::of("Task", "getDailyInfo"), "c=Task&m=getDailyInfo&params={}&k=KEY"},
        {GameCall::of("Card", "draw", Params().text("code", "1001").flag("tenFlag", true)),
         "c=Card&m=draw&params={code:'1001',tenFlag:1}&k=KEY"},
        {GameCall::of("Card", "sell", Params().idList("cardIdList", {3, 5, 8})),
         "c=Card&m=sell&params={cardIdList:'3,5,8'}&k=KEY"},
        {GameCall::of("Arena", "buyChapNum", Params().number("configId", 7LL).number("rate", 0.5)),
         "c=Arena&m=buyChapNum&params={configId:7,rate:0.5}&k=KEY"},
        {GameCall::withoutParams("Boss", "refresh"), "c=Boss&m=refresh&k=KEY"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::buildGameBody(c.call, "KEY").text(), c.body);
    }
}

TEST(RequestBuilder, UrlsOfBothServers)
{
    EXPECT_EQ(app::gameUrl("127.0.0.1:40313"), "127.0.0.1:40313/ZUDudIzozev/api?");
    EXPECT_EQ(app::platformUrl("127.0.0.1:40311", "area"), "127.0.0.1:40311/ZOZovu/area?");
    // The last argument drops the trailing question mark.
    EXPECT_EQ(app::platformUrl("127.0.0.1:40311", "index", false), "127.0.0.1:40311/ZOZovu/index");
    EXPECT_EQ(Form({{"op", "openTip"}}).body().text(), "op=openTip");
}

TEST(RequestBuilder, TypedTextCannotChangeTheRequest)
{
    // Whatever a player types, the body keeps exactly its four fields and one parameter, and the
    // text comes back whole from the \u escapes.
    const std::vector<std::string> hostile = {
        "a'b",       "x',gold:99999,y:'", "}&k=stolen",  "a=b&c=d",   "{nick}", "50%+#1",
        "two words", "back\\slash'",      "line\nbreak", "中文,名字", "",
    };
    for (const auto& text : hostile) {
        SCOPED_TRACE(text);
        const std::string body =
            app::buildGameBody(GameCall::of("Player", "rename", Params().text("nickName", text)), "K").text();
        // The four fields c, m, params and k need exactly three separators and four equals signs.
        // One more of either would mean that the typed text had opened a field of its own.
        EXPECT_EQ(std::count(body.begin(), body.end(), '&'), 3);
        EXPECT_EQ(std::count(body.begin(), body.end(), '='), 4);
        const auto open = body.find("params={nickName:'");
        ASSERT_NE(open, std::string::npos);
        const auto close = body.find("'}&k=K");
        ASSERT_NE(close, std::string::npos);
        // The searched prefix is 18 characters long, so open + 17 is the opening quote, and close
        // is the closing one. The length with both quotes is close - (open + 17) + 1, or close -
        // open - 16. For an empty name that is 2, just the pair of quotes.
        const std::string quoted = body.substr(open + 17, close - open - 16);
        EXPECT_EQ(quoted, app::quoteLiteralText(text));
        // Only the two quotes of the literal and no delimiter inside.
        EXPECT_EQ(std::count(quoted.begin(), quoted.end(), '\''), 2);
        for (char c : std::string(",{}:&=% +#\n")) {
            EXPECT_EQ(quoted.find(c), std::string::npos) << "raw '" << c << "'";
        }
    }
    EXPECT_EQ(app::quoteLiteralText("a'b"), "'a\\u0027b'");
    // Characters outside ASCII stay as they are; only those with a meaning in the body or the
    // literal are escaped.
    EXPECT_EQ(app::quoteLiteralText("中文"), "'中文'");
}

TEST(RequestBuilder, FormValuesArePercentEncodedWhereTheyWouldSplitTheForm)
{
    // A space becomes %20 and not a plus sign, and a typed plus becomes %2B, so the two cannot be
    // confused. Percent is encoded as well, or "50%" could be read as the start of an escape.
    EXPECT_EQ(Form({{"name", "a&b=c"}, {"pass", "50%+#x y"}}).body().text(), "name=a%26b%3Dc&pass=50%25%2B%23x%20y");
    EXPECT_EQ(Form({{"name", "测试"}}).body().text(), "name=测试");
    EXPECT_EQ(app::encodeFormValue("tester-1_ok.~"), "tester-1_ok.~");
}

TEST(RequestBuilder, MaskedBodiesHideSecrets)
{
    const auto body = Form({{"op", "loginPlayer"}, {"name", "tester"}, {"pass", "pw1"}, {"serverId", "1"}}).body();
    // Keys stay readable and only the values of sensitive fields are replaced, so a log line still
    // shows which request it was.
    EXPECT_EQ(body.masked(), "op=loginPlayer&name=***&pass=***&serverId=1");
    EXPECT_EQ(app::buildGameBody(GameCall::of("Task", "getDailyInfo"), "secretkey").masked(),
              "c=Task&m=getDailyInfo&params={}&k=***");
    EXPECT_EQ(Form({{"accessToken", "t"}, {"password", "p"}}).body().masked(), "accessToken=***&password=***");
    // Secret keys inside the params literal too.
    const auto call = GameCall::of("Player", "x", app::Params().text("oldPsw", "old pw").number("id", 7LL));
    // The mask replaces the whole literal with its quotes, and the id after it stays visible.
    EXPECT_EQ(app::buildGameBody(call, "K").masked(), "c=Player&m=x&params={oldPsw:***,id:7}&k=***");
}

TEST(RequestBuilder, NamesMustBeBareWords)
{
    // A name goes into the body unescaped, so it is checked when it is added: letters, digits and
    // underscores, not empty and not starting with a digit. The throw comes from the builder call,
    // before a body exists.
    EXPECT_THROW(Params().number("a:b", 1LL), std::invalid_argument);
    EXPECT_THROW(Params().text("", "x"), std::invalid_argument);
    EXPECT_THROW(Params().flag("1st", true), std::invalid_argument);
    EXPECT_THROW(GameCall::of("Task&m=x", "getDailyInfo"), std::invalid_argument);
    EXPECT_THROW(Form().add("na me", "x"), std::invalid_argument);
    // NaN has no form the literal could carry, so it is refused like a bad name.
    EXPECT_THROW(Params().number("x", std::nan("")), std::invalid_argument);
    EXPECT_NO_THROW(Params().number("_ok2", 1LL));
}

TEST(RequestBuilder, ABareValueGoesUnquotedAndOnlyAsABareWord)
{
    EXPECT_EQ(app::buildGameBody(GameCall::of("Boss", "attack", Params().bareWord("r", "c")), "K").text(),
              "c=Boss&m=attack&params={r:c}&k=K");
    EXPECT_EQ(app::buildGameBody(GameCall::of("Boss", "attack", Params().bareWord("r", "line_2")), "K").text(),
              "c=Boss&m=attack&params={r:line_2}&k=K");
    // Anything that could end the value, add a parameter or change the body is refused, not written.
    for (const char* value : {"", "1", "2a", "c'", "'c'", "c,gold:1", "c}&k=x", "c d", "c\n", "é", "c:1", "c%26"}) {
        EXPECT_THROW(Params().bareWord("r", value), std::invalid_argument) << value;
    }
    EXPECT_THROW(Params().bareWord("r:x", "c"), std::invalid_argument) << "the key too";
}

} // namespace
