#include "host/net/scripted_http_client.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace host::net {
namespace {

TEST(ScriptedHttpClient, RecordsPostsAndAnswersAtTheNextPoll)
{
    ScriptedHttpClient client;
    std::vector<HttpReply> replies;
    client.setReplyHandler([&](HttpReply reply) { replies.push_back(std::move(reply)); });

    client.post("127.0.0.1:1/api?", "c=Task&m=getDailyInfo&params={}&k=key", 28003);
    client.post("127.0.0.1:1/ZOZovu/index", "op=loginPlatform", "1007", true);
    ASSERT_EQ(client.posts().size(), 2u);
    EXPECT_EQ(client.posts()[0].requestCode, "28003");
    EXPECT_FALSE(client.posts()[0].isPost);
    EXPECT_TRUE(client.lastPost()->isPost);
    EXPECT_EQ(client.waitingCodes(), (std::vector<std::string>{"28003", "1007"}));

    EXPECT_TRUE(client.answer("1007", R"({"errorCode":0})"));
    EXPECT_TRUE(client.fail(28003, HttpOutcome::Timeout));
    EXPECT_TRUE(replies.empty());
    EXPECT_EQ(client.pending(), 2u);

    client.poll();
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].requestCode, "1007");
    EXPECT_TRUE(replies[0].ok());
    EXPECT_EQ(replies[0].text, R"({"errorCode":0})");
    EXPECT_EQ(replies[1].requestCode, "28003");
    EXPECT_EQ(replies[1].outcome, HttpOutcome::Timeout);
    EXPECT_EQ(client.pending(), 0u);
}

TEST(ScriptedHttpClient, EachRequestIsAnsweredAtMostOnce)
{
    ScriptedHttpClient client;
    int calls = 0;
    client.setReplyHandler([&](HttpReply) { ++calls; });
    client.post("u?", "", 4001);
    client.post("u?", "", 4001);
    EXPECT_TRUE(client.answer(4001, "a"));
    EXPECT_TRUE(client.answer(4001, "b", 500));
    EXPECT_FALSE(client.answer(4001, "c"));
    EXPECT_FALSE(client.fail(4001, HttpOutcome::ConnectFailed));
    EXPECT_FALSE(client.answer(9999, "never posted"));
    client.poll();
    client.poll();
    EXPECT_EQ(calls, 2);
}

TEST(ScriptedHttpClient, AnsweringWithANonSuccessStatusIsAnHttpError)
{
    ScriptedHttpClient client;
    std::vector<HttpReply> replies;
    client.setReplyHandler([&](HttpReply reply) { replies.push_back(std::move(reply)); });
    client.post("u?", "", 1);
    client.post("u?", "", 2);
    client.answer(1, "down for maintenance", 503);
    client.fail(2, HttpOutcome::Ok); // a failure is never reported as success
    client.poll();
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].outcome, HttpOutcome::HttpError);
    EXPECT_EQ(replies[0].status, 503);
    EXPECT_EQ(replies[0].text, "down for maintenance");
    EXPECT_FALSE(replies[1].ok());
}

TEST(ScriptedHttpClient, AHandlerMayDestroyTheClient)
{
    auto client = std::make_unique<ScriptedHttpClient>();
    int calls = 0;
    client->setReplyHandler([&](HttpReply) {
        ++calls;
        client.reset();
    });
    client->post("u?", "", 1);
    client->post("u?", "", 2);
    client->answer(1, "");
    client->answer(2, "");
    client->poll();
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace host::net
