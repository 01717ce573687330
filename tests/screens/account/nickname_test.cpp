// The nickname screen against the dev server: its checks in order with their tips, the random
// name from the `Name` table, the quiet top bar and a name the server refuses.

#include <set>

#include "account_test_support.h"
#include "app/data_modules.h"
#include "app/win01b_data.h"
#include "data/repository.h"
#include "data/settings_keys.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "screens/account/nickname.h"

namespace {

// Drives the live nickname screen by typing into its field and firing button handlers by name,
// then judges the outcome by the text shown, the field's content and the number of requests sent.
// Each test starts on a freshly opened screen, because the fixture's set-up walks there through
// home. Local checks and server refusals are kept apart: the local ones must end with no request
// sent, while the refusal waits for an answer.
class Nickname : public accounttest::AccountLoopbackTest {
protected:
    // The seeded player with the data tables loaded, on the nickname screen.
    void SetUp() override
    {
        AccountLoopbackTest::SetUp();
        startAtHome();
        app->modules().exec("login07");
        app::switchScene(*app, "nicknameScene");
        // The switch is not assumed to be immediate, so this polls for the scene. A fatal failure
        // here makes gtest skip the test body, which would otherwise look for a field that is not
        // there.
        ASSERT_TRUE(waitFor([this] { return running("nicknameScene"); })) << dump();
    }

    host::CursorTextField& field()
    {
        // The field is found through the scene's visit state and held there weakly. The returned
        // reference does not keep it alive, so call this only while the screen is up.
        auto* visit = app::visitState<app::Login07Visit>(app->state<app::SceneTable>().scene("nicknameScene").get());
        return *visit->nameField.lock();
    }

    // The index is in the same numbering that nicknameProblem returns, so a tip number can be
    // turned straight into the expected text.
    std::string loginText(std::size_t index) { return app::loginText(*app, index); }
};

TEST_F(Nickname, TheFieldAndTheHint)
{
    EXPECT_EQ(field().getPlaceholder(), loginText(9));
    EXPECT_EQ(field().config().fontName, "Helvetica-Bold");
    EXPECT_EQ(field().config().fontSize, 36);
    EXPECT_EQ(field().config().size.width, 420);
    EXPECT_EQ(field().config().size.height, 58);
    EXPECT_DOUBLE_EQ(field().getScale(), 0.5);
    EXPECT_FALSE(field().isMasked());
    EXPECT_TRUE(driver->showsText("<长度8个字以内>"));
    // Nine characters of three UTF-8 bytes each are 27 bytes; the field keeps eight characters, 24
    // bytes. A limit of eight bytes would have cut inside the third character.
    field().setString("一二三四五六七八九");
    EXPECT_EQ(field().getString(), "一二三四五六七八") << "eight characters, not bytes";
}

TEST_F(Nickname, ChecksInOrderWithTheirTips)
{
    struct Case {
        const char* name;
        const char* account; // the current account name
        const char* typed;
        std::size_t tip;
    };
    // Rows that break two rules pin the order. "管理员" trips the word check inside "小管理员" (tip 10),
    // yet gives tip 8 when it is also the account name; "队😀" likewise gives 8 instead of 14. No
    // row combines an illegal character with a sensitive word, so that order is not fixed here.
    const Case cases[] = {
        {"Empty", "tester", "", 9},
        {"TheAccountName", "tester", "tester", 8},
        {"TheAccountNameWinsOverAWord", "管理员", "管理员", 8},
        {"TheAccountNameWinsOverACharacter", "队😀", "队😀", 8},
        {"IllegalCharacter", "tester", "队😀", 14},
        {"SensitiveWord", "tester", "小管理员", 10},
        {"SensitiveWordInCapitals", "tester", "FuCk", 10},
        {"SensitivePattern", "tester", "GM7号", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The account name is stored anew for each row because the check compares against it. The
        // call returns a value that is false on success.
        ASSERT_FALSE(app->secrets().set(data::kAccountName.key, c.account));
        // The rule is asked directly first and then through the confirm button, so a screen that
        // showed another tip than the rule returns would fail.
        EXPECT_EQ(app::nicknameProblem(*app, c.typed), std::optional<std::size_t>(c.tip));
        field().setString(c.typed);
        ASSERT_TRUE(driver->tapHandler(std::string(app::kNameConfirmHandler)));
        backend->frames(3);
        EXPECT_TRUE(driver->showsText(loginText(c.tip)));
        EXPECT_EQ(field().getString(), c.typed) << "the field is left as it was";
        // Neighbouring rows expect the same tip (8 three times, then 10 three times), so the old
        // one must be gone before the next row or it would satisfy that row's check.
        backend->advance(2);
    }
    EXPECT_EQ(requests("updateNickName"), 0);
    EXPECT_FALSE(app::nicknameProblem(*app, "潮汐队"));
}

TEST_F(Nickname, TheRandomNameJoinsTwoRowsDrawnApart)
{
    const auto rows = app->state<app::RepositoryState>().repository.walkFromOne("Name");
    // With a single row both halves would come from it on each draw, and otherRows could not
    // become true.
    ASSERT_GE(rows.size(), 2u);
    std::set<std::string> firsts;
    std::set<std::string> seconds;
    std::map<std::string, std::size_t> rowOfFirst;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        firsts.insert(rows[i]->textOr("firstname", ""));
        // When two rows share a first name, the later row's index stays.
        rowOfFirst[rows[i]->textOr("firstname", "")] = i;
    }
    bool sameRow = false;
    bool otherRows = false;
    // Many draws are needed to see both outcomes: if n rows are drawn evenly, about 300/n draws
    // hit the same row twice, such as 3 for 100 rows.
    for (int draw = 0; draw < 300; ++draw) {
        ASSERT_TRUE(driver->tapHandler(std::string(app::kRandomNameHandler)));
        const std::string name = field().getString();
        ASSERT_EQ(field().characterCount(), 2u) << name;
        // Halving the bytes splits the two characters only when both have the same encoded length:
        // two of three bytes make 6, cut at 3. The lookup below confirms that the first half is a
        // whole first name.
        const std::string first = name.substr(0, name.size() / 2);
        const std::string second = name.substr(name.size() / 2);
        ASSERT_TRUE(firsts.count(first)) << name;
        const bool same = rows[rowOfFirst[first]]->textOr("name", "") == second;
        sameRow = sameRow || same;
        otherRows = otherRows || !same;
    }
    EXPECT_TRUE(sameRow && otherRows) << "both parts are drawn on their own";
    EXPECT_EQ(requests("updateNickName"), 0) << "a drawn name is only checked on confirm";
}

TEST_F(Nickname, TheTopBarShowsNothingAndIgnoresTaps)
{
    auto bar = layoutNode("nicknameScene", std::string(app::kNameTopBar));
    ASSERT_TRUE(bar);
    for (const auto& path : {std::pair{1, 1}, {1, 7}, {1, 6}, {6, 4}, {6, 5}}) {
        // The pair is a path, a child's tag and then the tag of a node under it. The cast gives
        // null for a missing node as well as for one that is not a label.
        auto* label = dynamic_cast<host::LabelTTF*>(host::childByTags(bar.get(), {path.first, path.second}));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "");
    }
    for (int tag : {2, 80}) {
        auto menu = std::dynamic_pointer_cast<host::Menu>(bar->getChildByTag(tag));
        ASSERT_TRUE(menu);
        EXPECT_FALSE(menu->isEnabled());
    }
}

TEST_F(Nickname, ATakenNameIsRefusedAndTheScreenStays)
{
    ASSERT_TRUE(server.state().changeRole(server.state().account("tester")->roles.front().userId,
                                          [](devserver::Role& r) { r.nickName = "测试玩家"; }));
    devserver::Account other;
    other.name = "someone";
    // The local check accepts this same name in the tips test, so the refusal below can only come
    // from the server.
    other.roles.push_back({0, 1, "潮汐队"});
    server.state().addAccount(other);
    field().setString("潮汐队");
    ASSERT_TRUE(driver->tapHandler(std::string(app::kNameConfirmHandler)));
    ASSERT_TRUE(waitFor([this] { return driver->showsText("昵称已存在"); })) << dump();
    EXPECT_TRUE(running("nicknameScene"));
    EXPECT_EQ(field().getString(), "潮汐队");
    // The setting holds the typed name even after a refusal, so it is no proof that the server
    // accepted it.
    EXPECT_EQ(app->settings().getString(data::kNickName.key, ""), "潮汐队") << "the refused name stays written";
    EXPECT_EQ(requests("updateGuideStep"), 0);
    backend->advance(2);
    field().setString("浪花队");
    ASSERT_TRUE(driver->tapHandler(std::string(app::kNameConfirmHandler)));
    // Home runs under this screen and asks for its own records: wait for the player's.
    ASSERT_TRUE(waitFor([this] { return app->state<app::Win01bData>().playerInfo->nickName == "浪花队"; })) << dump();
    // One request for the refused name and one for the accepted: a refusal does not block another
    // try.
    EXPECT_EQ(requests("updateNickName"), 2);
}

} // namespace
