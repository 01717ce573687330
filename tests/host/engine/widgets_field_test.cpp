/*
 * Drives a CursorTextField the way a user and a screen would: by typed and deleted text, by
 * callbacks and by touches. The first three tests call the field directly and need no scene; the
 * last one puts it into a running scene, because taps reach it through the Director's touch
 * dispatcher. Text, remembered value and keyboard state stay in the field from step to step, so
 * the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include "host/engine/director.h"
#include "host/engine/text_field.h"

using namespace host;

TEST(TextField, MaxLengthCountsCharactersNotBytes)
{
    auto field = CursorTextField::create("请输入", "Arial", 14, Size{150, 30}, 4);
    // Six characters are offered and four fit: the insert cuts the text and still returns true.
    // Each character takes three bytes in UTF-8, so a limit counted in bytes would leave room for
    // just one.
    EXPECT_TRUE(field->insertText("中文字符测试"));
    EXPECT_EQ(field->getString(), "中文字符");
    EXPECT_EQ(field->characterCount(), 4u);
    EXPECT_FALSE(field->insertText("x")); // full
    std::string deleted;
    field->setOnDelete([&](CursorTextField&, const std::string& d) { deleted = d; });
    EXPECT_TRUE(field->deleteBackward());
    EXPECT_EQ(deleted, "符"); // a whole character, never a byte of it
    // The deletion left three of the four places filled, so "a" goes in and "b" is dropped.
    EXPECT_TRUE(field->insertText("ab"));
    EXPECT_EQ(field->getString(), "中文字a");

    // Text set by code is cut the same way.
    field->setString("一二三四五六");
    EXPECT_EQ(field->getString(), "一二三四");
    field->setMaxLength(2);
    EXPECT_EQ(field->getString(), "一二");

    // Created without a size or a maximum, the field takes all 100 characters.
    auto unlimited = CursorTextField::create("", "Arial", 14);
    unlimited->insertText(std::string(100, 'x'));
    EXPECT_EQ(unlimited->characterCount(), 100u);
    EXPECT_TRUE(unlimited->deleteBackward());
    EXPECT_EQ(unlimited->getString().size(), 99u);
}

TEST(TextField, MaskedDisplayAndRememberedValue)
{
    auto field = CursorTextField::create("密码", "Arial", 14, Size{150, 30}, 10, true);
    // A masked field shows its placeholder as written; stars stand for entered or remembered text.
    EXPECT_EQ(field->displayText(), "密码");
    EXPECT_TRUE(field->isShowingPlaceholder());
    EXPECT_FALSE(field->password().has_value()); // an empty field gives no value at all
    EXPECT_NE(field->describe().find("text=\"密码\" placeholder"), std::string::npos) << field->describe();

    field->setRememberedValue("pw12");
    EXPECT_EQ(field->displayText(), "****");
    EXPECT_EQ(field->password(), "pw12");
    EXPECT_EQ(field->getString(), "");

    // Typing replaces the remembered value.
    field->insertText("中a");
    // One star per character, not per byte: "中a" is four bytes and two characters.
    EXPECT_EQ(field->displayText(), "**");
    EXPECT_EQ(field->password(), "中a");
    EXPECT_FALSE(field->rememberedValue().has_value());
    EXPECT_NE(field->describe().find("text=\"**\""), std::string::npos);

    // A remembered empty password is a value.
    field->setString("");
    field->setRememberedValue(std::string{});
    EXPECT_EQ(field->password(), "");
    // There is nothing to draw as stars, so the placeholder stays although password() now holds a
    // value.
    EXPECT_TRUE(field->isShowingPlaceholder());

    // Deleting a remembered password clears it at once.
    field->setRememberedValue("secret");
    // One deletion drops all six characters, and it counts as a deletion even though getString()
    // is already empty.
    EXPECT_TRUE(field->deleteBackward());
    EXPECT_FALSE(field->password().has_value());

    field->setMasked(false);
    field->insertText("abc");
    EXPECT_EQ(field->displayText(), "abc");
}

TEST(TextField, CallbacksMayRefuseAndReturnEndsInput)
{
    auto field = CursorTextField::create("", "Arial", 14, Size{150, 30}, 8);
    std::vector<std::string> log;
    // The return value decides. On false the text is refused, insertText returns false and the
    // changed callback does not run.
    field->setOnInsert([&](CursorTextField&, const std::string& t) {
        log.push_back("insert " + t);
        return t.find(' ') == std::string::npos; // no spaces
    });
    field->setOnChanged([&](CursorTextField& f) { log.push_back("changed " + f.getString()); });
    field->setOnReturn([&](CursorTextField& f) { log.push_back("return " + f.getString()); });
    field->setKeyboardListener([&](CursorTextField&, bool open) { log.push_back(open ? "open" : "close"); });

    ASSERT_TRUE(field->attachWithIME());
    EXPECT_FALSE(field->insertText("a b"));
    // The line break acts as the return key: "ab" is inserted and reported, then the return
    // callback runs, then the keyboard closes. "cd" after the break is dropped.
    EXPECT_TRUE(field->insertText("ab\ncd"));
    EXPECT_EQ(field->getString(), "ab");
    EXPECT_FALSE(field->isAttached());
    EXPECT_FALSE(field->isKeyboardOpen());
    EXPECT_EQ(log, (std::vector<std::string>{"open", "insert a b", "insert ab", "changed ab", "return ab", "close"}));

    // A refused focus leaves the keyboard closed.
    field->setOnAttach([](CursorTextField&) { return false; });
    EXPECT_FALSE(field->attachWithIME());
    EXPECT_FALSE(field->isKeyboardOpen());
    EXPECT_EQ(field->keyboardOpenCount(), 1);
}

TEST(TextField, TapFocusesAndTapElsewhereLetsGo)
{
    Director director;
    auto scene = Scene::create();
    director.runWithScene(scene);
    director.mainLoop(1.0 / 60, nullptr);

    auto field = CursorTextField::create("id", "Arial", 12, Size{100, 30}, 8);
    field->setPosition(160, 240); // centred: box 110..210 x 225..255
    scene->addChild(field);
    int focus = 0;
    field->setOnAttach([&](CursorTextField&) {
        ++focus;
        return true;
    });
    auto& touch = director.touchDispatcher();

    touch.touchBegan({150, 240});
    touch.touchEnded({151, 241});
    EXPECT_TRUE(field->isAttached());
    EXPECT_TRUE(field->isKeyboardOpen());
    EXPECT_EQ(focus, 1);
    EXPECT_NE(field->describe().find("focused"), std::string::npos);

    touch.touchBegan({20, 20});
    touch.touchEnded({20, 20});
    EXPECT_FALSE(field->isAttached());
    EXPECT_EQ(field->keyboardCloseCount(), 1);

    // A drag that starts on the field is not a tap.
    touch.touchBegan({150, 240});
    touch.touchMoved({190, 240});
    // The finger lifts at x 190, still inside the box, so it is the 40 units of travel that rule
    // out a tap. One unit, as above, does not.
    touch.touchEnded({190, 240});
    EXPECT_FALSE(field->isAttached());

    // Leaving the screen gives the keyboard back.
    field->attachWithIME();
    // The local pointer keeps the field alive after its removal, so its state can still be read.
    field->removeFromParent();
    EXPECT_FALSE(field->isKeyboardOpen());
    EXPECT_FALSE(field->isAttached());
}
