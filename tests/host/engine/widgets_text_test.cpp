/*
 * Checks text from measuring up to drawing: UTF-8 helpers, widths and wrapping first, then the
 * labels built on them, then coloured markup. The expected sizes follow one rule: a narrow
 * character is half the font size wide, a wide one the full size, and a line is 1.2 times the size
 * high. Drawing goes to a RecordingRenderer, which lets the tests read text, boxes and colours
 * without a screen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "host/engine/label.h"
#include "host/engine/rich_text.h"
#include "host/engine/text_metrics.h"
#include "host/engine/texture.h"
#include "widgets_recording_renderer.h"

using namespace host;
using widgets_test::RecordingRenderer;

namespace {

struct WidthCase {
    const char* text;
    double width; // at font size 20
};

} // namespace

TEST(TextMetric, AdvancesByCharacterClass)
{
    const WidthCase cases[] = {
        {"abc", 30},  {"开始", 40}, {"a中b", 40}, {"，。！", 60}, // fullwidth and ideographic punctuation
        {"アあ", 40},                                             // Katakana, Hiragana
        {"한글", 40},                                             // Hangul syllables
        {"ＡＢ", 40},                                             // fullwidth Latin
        {"é—·", 30},                                              // Latin-1 and general punctuation stay narrow
        {"1 2", 30},  {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(textWidth(c.text, 20), c.width) << c.text;
    }
    // The width is that of the longest line, "bc", and the height two lines of 24. An empty text
    // has no height either, not one empty line.
    EXPECT_EQ(measureText("a\nbc", 20), (Size{20, 48}));
    EXPECT_EQ(measureText("", 20), (Size{0, 0}));
    EXPECT_EQ(measureText("中", 10), (Size{10, 12}));
}

TEST(TextMetric, Utf8Helpers)
{
    EXPECT_EQ(utf8Count("a中b"), 3u);
    EXPECT_EQ(utf8Truncate("中文abc", 2), "中文");
    EXPECT_EQ(utf8Truncate("ab中文", 3), "ab中");
    EXPECT_EQ(utf8Truncate("ab", 5), "ab");
    EXPECT_EQ(utf8Split("中a"), (std::vector<std::string>{"中", "a"}));
    // A cut-off sequence counts byte by byte and is never glued to what follows.
    const std::string broken = std::string("\xE4\xB8") + "a";
    EXPECT_EQ(utf8Count(broken), 3u);
    EXPECT_EQ(utf8Truncate(broken, 2), "\xE4\xB8");
    EXPECT_EQ(utf8Encode(U'中'), "中");
}

TEST(TextMetric, WrapsLatinAtSpacesAndWideAnywhere)
{
    struct Case {
        const char* text;
        double width;
        std::vector<std::string> lines;
    };
    // At size 10 a narrow character is 5 wide and a wide one 10. "hello" is 25 and fits in 30,
    // while the whole of "hello world" is 55. In "ab中文cd" at 20 the first line is full after 5 + 5
    // + 10.
    const Case cases[] = {
        {"hello world", 30, {"hello", "world"}},
        {"hello world", 60, {"hello world"}},
        {"中文字符测试", 25, {"中文", "字符", "测试"}},
        {"abcdefgh", 20, {"abcd", "efgh"}}, // a word wider than the line is cut
        {"ab中文cd", 20, {"ab中", "文cd"}},
        {"aa  bb", 10, {"aa", "bb"}}, // spaces at the wrap are dropped
        {"  ab", 20, {"  ab"}},       // an indent is kept
        {"a\n\nb", 100, {"a", "", "b"}},
        {"中", 5, {"中"}}, // a wide character wider than the line still shows
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wrapText(c.text, 10, c.width), c.lines) << c.text << " in " << c.width;
    }
    // The result is the width actually used, 25, and not the limit of 30.
    EXPECT_EQ(measureText("hello world", 10, 30), (Size{25, 24}));
}

TEST(LabelTTF, ContentSizeFollowsTextOrDimensions)
{
    auto fit = LabelTTF::create("开始", "Arial", 20);
    EXPECT_EQ(fit->getContentSize(), (Size{40, 24}));
    EXPECT_DOUBLE_EQ(fit->measuredWidth(), 40);

    // A width wraps the text; a zero height stays free.
    auto wrapped = LabelTTF::create("一二三四五六七", "Arial", 20, Size{100, 0});
    // Five characters of 20 fill the width of 100, and two are left for a second line: 2 * 24 =
    // 48.
    EXPECT_EQ(wrapped->getContentSize(), (Size{100, 48}));
    EXPECT_EQ(wrapped->lines(), (std::vector<std::string>{"一二三四五", "六七"}));

    auto fixed = LabelTTF::create("ab", "Arial", 20, Size{100, 50}, HAlign::Center, VAlign::Center);
    EXPECT_EQ(fixed->getContentSize(), (Size{100, 50}));
    // The box is fixed at 100, but measuredWidth() still tells how wide the text itself is.
    EXPECT_DOUBLE_EQ(fixed->measuredWidth(), 20);

    fit->setString("开始游戏啊");
    EXPECT_EQ(fit->getContentSize(), (Size{100, 24}));
    fit->setString("");
    EXPECT_EQ(fit->getContentSize(), (Size{0, 0}));
}

TEST(LabelTTF, DrawsPreWrappedTextInItsBoxWithItsAlignment)
{
    auto label = LabelTTF::create("一二三四五六七", "Arial", 20, Size{100, 60}, HAlign::Center, VAlign::Bottom);
    label->setColor({255, 0, 0});
    RecordingRenderer r;
    // The opacity is passed apart from the colour and comes out as the alpha of the text style.
    label->draw(r, AffineTransform::identity(), 128, label->getColor());
    ASSERT_EQ(r.texts.size(), 1u);
    // The label's own line breaks are sent along, so the renderer does not have to wrap and cannot
    // break lines differently from the measured size.
    EXPECT_EQ(r.texts[0].text, "一二三四五\n六七");
    EXPECT_EQ(r.texts[0].local, (Rect{0, 0, 100, 60}));
    EXPECT_EQ(r.texts[0].style.hAlign, HAlign::Center);
    EXPECT_EQ(r.texts[0].style.vAlign, VAlign::Bottom);
    EXPECT_EQ(r.texts[0].style.color, (Color4B{255, 0, 0, 128}));
    EXPECT_EQ(r.texts[0].style.font, "Arial");

    label->setTag(3);
    label->setPosition(10, 20);
    label->setString("开始");
    EXPECT_NE(label->describe().find("LabelTTF tag=3 pos=(10,20)"), std::string::npos) << label->describe();
    EXPECT_NE(label->describe().find("text=\"开始\""), std::string::npos);
}

TEST(LabelAtlas, SizeIsCountTimesGlyphAndDrawsFromTheSheet)
{
    auto label = LabelAtlas::create("1234", "number/font_753.png", 27, 43, '0');
    // The size comes from the text alone, 4 * 27 = 108, and is right before a sheet is known.
    EXPECT_EQ(label->getContentSize(), (Size{108, 43}));
    EXPECT_NE(label->describe().find("text=\"1234\""), std::string::npos);

    // Without a known sheet the text is drawn as text.
    RecordingRenderer plain;
    label->draw(plain, AffineTransform::identity(), 255, {});
    ASSERT_EQ(plain.texts.size(), 1u);
    EXPECT_EQ(plain.texts[0].text, "1234");
    EXPECT_TRUE(plain.pictures.empty());

    // A sheet of 5 glyphs a row, 2 rows.
    label->setSheetTexture(TextureRef{"res/number/font_753.png", {135, 86}, false, "font_753"});
    // '7' is 7 places after the start character '0'. With 5 glyphs in a row that is row 1, column
    // 2: x = 2 * 27, y = 43.
    EXPECT_EQ(label->glyphRect('7'), (Rect{54, 43, 27, 43}));
    // '/' comes just before '0' in the character set, so it has no place on the sheet.
    EXPECT_FALSE(label->glyphRect('/').has_value());
    EXPECT_FALSE(label->glyphRect(':').has_value()); // past the sheet's last glyph
    RecordingRenderer sheet;
    label->draw(sheet, AffineTransform::identity(), 255, {});
    ASSERT_EQ(sheet.pictures.size(), 4u);
    // The last digit, '4', is drawn at 3 * 27 = 81 in the label and taken from column 4 of the
    // sheet, 4 * 27 = 108.
    EXPECT_EQ(sheet.pictures[3].local, (Rect{81, 0, 27, 43}));
    EXPECT_EQ(sheet.pictures[3].source, (Rect{108, 0, 27, 43}));
    EXPECT_TRUE(sheet.texts.empty());

    // A sheet that starts at the dot.
    auto dot = LabelAtlas::create("0.5", "n.png", 10, 12, '.');
    dot->setSheetTexture(TextureRef{"n.png", {120, 12}, false, "n"});
    // '.', '/' and '0' follow each other in ASCII, so '0' is the third glyph even though '/' is
    // not used in the text.
    EXPECT_EQ(dot->glyphRect('0'), (Rect{20, 0, 10, 12}));
    EXPECT_EQ(dot->getContentSize(), (Size{30, 12}));

    // A placeholder sheet falls back to text.
    dot->setSheetTexture(TextureRef{"", {64, 64}, true, "n"});
    RecordingRenderer fallback;
    dot->draw(fallback, AffineTransform::identity(), 255, {});
    EXPECT_EQ(fallback.texts.size(), 1u);

    // Through the texture cache: a missing sheet is a placeholder, held by the label.
    TextureCache cache("/nonexistent-widgets-root");
    auto cached = LabelAtlas::create(cache, "12", "number/none.png", 27, 43, '0');
    ASSERT_TRUE(cached->sheetTexture().has_value());
    EXPECT_TRUE(cached->sheetTexture()->placeholder);
    EXPECT_EQ(cache.useCount("number/none.png"), 1);
}

TEST(LabelBMFont, MeasuresAtTheFontsNominalSize)
{
    auto unknown = LabelBMFont::create("123", "fonts/missing.fnt");
    EXPECT_DOUBLE_EQ(unknown->nominalSize(), 20);
    EXPECT_EQ(unknown->getContentSize(), (Size{30, 24}));

    // The process id in the name keeps test runs at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("widgets_bmfont_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before a label reads them.
    std::ofstream(dir / "digits.json") << R"({"size": 32})";
    std::ofstream(dir / "text.fnt") << "info face=\"Num\" size=24 bold=0\ncommon lineHeight=28\n";
    std::ofstream(dir / "bad.json") << R"({"size": "big"})";

    // There is no digits.fnt in the directory: the size comes from the JSON file with the same
    // base name. For text.fnt it is read from the info line.
    auto digits = LabelBMFont::create("12", "digits.fnt", dir);
    EXPECT_DOUBLE_EQ(digits->nominalSize(), 32);
    EXPECT_EQ(digits->getContentSize(), (Size{32, 32 * 1.2}));
    EXPECT_DOUBLE_EQ(LabelBMFont::create("x", "text.fnt", dir)->nominalSize(), 24);
    // A size that is not a number is ignored, and the default of 20 is used as for a missing font.
    EXPECT_DOUBLE_EQ(LabelBMFont::create("x", "bad.fnt", dir)->nominalSize(), 20);
    EXPECT_NE(digits->describe().find("text=\"12\""), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(RichText, ParsesColourRunsAndPlainText)
{
    const Color3B white{255, 255, 255};
    const auto runs = parseRichText("{cr/红色}普通{cy/黄}", white);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], (RichRun{"红色", {255, 0, 0}, true, false}));
    EXPECT_EQ(runs[1], (RichRun{"普通", white, false, false}));
    EXPECT_EQ(runs[2], (RichRun{"黄", {255, 255, 0}, true, false}));

    // Six hex digits work with or without '#', next to the short colour codes.
    const auto hex = parseRichText("{ff8800/a}{#00FF00/b}{cg/c}{cw/d}");
    ASSERT_EQ(hex.size(), 4u);
    EXPECT_EQ(hex[0].color, (Color3B{255, 136, 0}));
    EXPECT_EQ(hex[1].color, (Color3B{0, 255, 0}));
    EXPECT_EQ(hex[2].color, (Color3B{0, 255, 0}));
    EXPECT_EQ(hex[3].color, white);

    const auto br = parseRichText("{cy/a}{h/}{cg/b}");
    // The break is a run of its own between the two coloured ones, so the order of the runs is
    // enough to lay out lines.
    ASSERT_EQ(br.size(), 3u);
    EXPECT_TRUE(br[1].lineBreak);
}

TEST(RichText, MalformedMarkupShowsAsPlainText)
{
    struct Case {
        const char* markup;
        const char* plain;
    };
    // Markup that cannot be read is kept letter for letter instead of being dropped, and good
    // markup after it is still parsed. In "{{cr/x}" only the first brace is plain text.
    const Case cases[] = {
        {"{cr/abc", "{cr/abc"},   // no closing brace
        {"{abc}", "{abc}"},       // no code separator
        {"{zz/abc}", "{zz/abc}"}, // unknown colour code
        {"a{b", "a{b"},
        {"{{cr/x}", "{x"}, // a stray brace before good markup
        {"}{cr/x}/", "}x/"},
        {"{cr/}", ""},                // an empty run draws nothing
        {"{12345g/x}", "{12345g/x}"}, // not hex
        {"", ""},
    };
    for (const auto& c : cases) {
        auto label = RichText::create(c.markup);
        EXPECT_EQ(label->plainText(), c.plain) << c.markup;
    }
    // The brace of broken markup keeps the default colour.
    const auto runs = parseRichText("{{cr/x}", {1, 2, 3});
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (RichRun{"{", {1, 2, 3}, false, false}));
}

TEST(RichText, WrapsRunsToTheWidthAndKeepsTheirColours)
{
    // At size 10 a line of 40 holds four wide characters. The yellow run is split: "四" ends the
    // first line and "五" starts the second, which makes three pieces from two runs.
    auto label = RichText::create("{cr/一二三}{cy/四五}", 40, "Arial", 10);
    EXPECT_EQ(label->lineCount(), 2u);
    EXPECT_EQ(label->getContentSize(), (Size{40, 24}));
    const auto& p = label->pieces();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].text, "一二三");
    // y grows upwards, so the first line sits at 12 and the last at 0.
    EXPECT_EQ(p[0].rect, (Rect{0, 12, 30, 12}));
    EXPECT_EQ(p[1].text, "四");
    EXPECT_EQ(p[1].color, (Color3B{255, 255, 0}));
    EXPECT_EQ(p[1].rect, (Rect{30, 12, 10, 12}));
    EXPECT_EQ(p[2].text, "五");
    EXPECT_EQ(p[2].rect, (Rect{0, 0, 10, 12}));

    // Width 0 sets no limit, so the line break in the markup is what makes two lines.
    auto broken = RichText::create("{cy/您当前}{h/}{cg/+5}", 0, "Arial", 10);
    EXPECT_EQ(broken->lineCount(), 2u);
    EXPECT_EQ(broken->plainText(), "您当前\n+5");
    // describe() writes the line break as a backslash and an n, which keeps the description on one
    // line.
    EXPECT_NE(broken->describe().find("text=\"您当前\\n+5\""), std::string::npos) << broken->describe();

    RecordingRenderer r;
    label->draw(r, AffineTransform::identity(), 255, {255, 255, 255});
    // One text call per piece, each in its own colour and box; the white passed to draw does not
    // replace the run colours.
    ASSERT_EQ(r.texts.size(), 3u);
    EXPECT_EQ(r.texts[0].style.color, (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(r.texts[2].local, (Rect{0, 0, 10, 12}));
}
