/*
 * Turns markup into coloured runs and lays them out as positioned pieces of text. Parsing yields
 * the runs; relayout joins them into one plain string, has layoutLines split it, and cuts each
 * line wherever the run changes, so line breaking sees no colour borders. The setters defined here
 * store a value and rebuild runs, pieces and content size at once, while draw only walks the
 * finished pieces. The font name takes no part in measuring and is read at draw time.
 */
#include "host/engine/rich_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "host/engine/label.h"
#include "host/engine/renderer.h"
#include "host/engine/text_metrics.h"
#include "host/util/form_text.h"

namespace host {

namespace {

struct NamedColor {
    std::string_view code;
    Color3B color;
};

constexpr std::array<NamedColor, 6> kColors{{
    {"cw", {255, 255, 255}},
    {"cy", {255, 255, 0}},
    {"cr", {255, 0, 0}},
    {"cg", {0, 255, 0}},
    {"cb", {0, 0, 255}},
    {"ck", {0, 0, 0}},
}};

// Extends the last run when that is plain too, which happens after a coloured part with no text
// was dropped: "a{cr/}b" gives the single run "ab".
void appendPlain(std::vector<RichRun>& runs, std::string_view text, Color3B defaultColor)
{
    if (text.empty()) {
        return;
    }
    if (!runs.empty() && !runs.back().fromMarkup && !runs.back().lineBreak) {
        runs.back().text += text;
        return;
    }
    runs.push_back({std::string(text), defaultColor, false, false});
}

// The product is computed as int, so 255 * 255 does not overflow. The division rounds down: 128
// and 128 give 64, while 255 leaves the other channel unchanged.
std::uint8_t scaleChannel(std::uint8_t a, std::uint8_t b)
{
    return static_cast<std::uint8_t>(a * b / 255);
}

} // namespace

std::optional<Color3B> richTextColor(std::string_view code)
{
    for (const auto& c : kColors) {
        if (c.code == code) {
            return c.color;
        }
    }
    // One leading '#' is optional, and exactly six hex digits must remain: "#ff8800" gives 15 * 16
    // + 15 = 255, 8 * 16 + 8 = 136 and 0.
    if (!code.empty() && code.front() == '#') {
        code.remove_prefix(1);
    }
    if (code.size() != 6) {
        return std::nullopt;
    }
    std::array<int, 6> d{};
    for (std::size_t i = 0; i < 6; ++i) {
        d[i] = hexDigitValue(code[i]);
        if (d[i] < 0) {
            return std::nullopt;
        }
    }
    return Color3B{static_cast<std::uint8_t>(d[0] * 16 + d[1]), static_cast<std::uint8_t>(d[2] * 16 + d[3]),
                   static_cast<std::uint8_t>(d[4] * 16 + d[5])};
}

// `plainFrom` marks the start of the text not yet emitted, `pos` the place where the search goes
// on. A brace that opens no valid markup moves only `pos`, so it stays in the pending plain text.
std::vector<RichRun> parseRichText(std::string_view markup, Color3B defaultColor)
{
    std::vector<RichRun> runs;
    std::size_t plainFrom = 0;
    std::size_t pos = 0;
    while (pos < markup.size()) {
        const std::size_t open = markup.find('{', pos);
        if (open == std::string_view::npos) {
            break;
        }
        const std::size_t close = markup.find('}', open + 1);
        const std::size_t slash = markup.find('/', open + 1);
        if (close == std::string_view::npos || slash == std::string_view::npos || slash > close) {
            pos = open + 1; // not markup: the brace stays as text
            continue;
        }
        const std::string_view code = markup.substr(open + 1, slash - open - 1);
        const std::string_view text = markup.substr(slash + 1, close - slash - 1);
        std::optional<RichRun> run;
        if (code == "h") {
            run = RichRun{"", defaultColor, true, true};
        } else if (auto color = richTextColor(code)) {
            run = RichRun{std::string(text), *color, true, false};
        }
        if (!run) {
            // Resume right after this brace, not after `close`, since valid markup may start
            // inside: in "{a{cr/x}" the code "a{cr" is unknown, but the next brace still gives a
            // red "x" after the plain "{a".
            pos = open + 1;
            continue;
        }
        appendPlain(runs, markup.substr(plainFrom, open - plainFrom), defaultColor);
        // Coloured markup with empty text makes no run, but it is still consumed below.
        if (run->lineBreak || !run->text.empty()) {
            runs.push_back(std::move(*run));
        }
        pos = close + 1;
        plainFrom = pos;
    }
    appendPlain(runs, markup.substr(plainFrom), defaultColor);
    return runs;
}

std::shared_ptr<RichText> RichText::create(const std::string& markup, double maxWidth, const std::string& fontName,
                                           double fontSize)
{
    auto label = std::make_shared<RichText>();
    label->markup_ = markup;
    label->maxWidth_ = maxWidth;
    label->fontName_ = fontName;
    label->fontSize_ = fontSize;
    label->relayout();
    return label;
}

void RichText::setString(const std::string& markup)
{
    markup_ = markup;
    relayout();
}

void RichText::setMaxWidth(double w)
{
    maxWidth_ = w;
    relayout();
}

void RichText::setFontSize(double size)
{
    fontSize_ = size;
    relayout();
}

void RichText::setDefaultColor(Color3B c)
{
    defaultColor_ = c;
    relayout();
}

std::string RichText::plainText() const
{
    std::string out;
    for (const RichRun& r : runs_) {
        out += r.lineBreak ? std::string("\n") : r.text;
    }
    return out;
}

void RichText::relayout()
{
    runs_ = parseRichText(markup_, defaultColor_);
    pieces_.clear();
    // The plain text, with the run each byte came from.
    std::string plain;
    // Line spans are byte ranges, so this leads from a byte back to its colour: "ab{cr/cd}" gives
    // 0, 0, 1, 1. A line break takes one byte, its newline, which keeps the indices in step with
    // `plain`.
    std::vector<std::size_t> runOfByte;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        const std::string& t = runs_[i].lineBreak ? std::string("\n") : runs_[i].text;
        plain += t;
        runOfByte.insert(runOfByte.end(), t.size(), i);
    }
    const std::vector<LineSpan> lines = layoutLines(plain, fontSize_, maxWidth_);
    lineCount_ = lines.size();
    const double lh = lineHeight(fontSize_);
    const double height = static_cast<double>(lines.size()) * lh;
    double width = 0;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const LineSpan& line = lines[li];
        width = std::max(width, line.width);
        // y points up, so the first line lies highest: three lines of height 10 start at 20, 10
        // and 0.
        const double y = height - static_cast<double>(li + 1) * lh;
        double x = 0;
        for (std::size_t b = line.begin; b < line.end;) {
            std::size_t e = b;
            // Grow the piece while the bytes share a run; a run that wraps over two lines becomes
            // two pieces.
            while (e < line.end && runOfByte[e] == runOfByte[b]) {
                ++e;
            }
            const std::string text = plain.substr(b, e - b);
            const double w = textWidth(text, fontSize_);
            pieces_.push_back({text, runs_[runOfByte[b]].color, Rect{x, y, w, lh}});
            x += w;
            b = e;
        }
    }
    setContentSize({width, height});
}

void RichText::draw(Renderer& renderer, const AffineTransform& world, double opacity, Color3B color) const
{
    const auto alpha = static_cast<std::uint8_t>(std::lround(std::clamp(opacity, 0.0, 255.0)));
    for (const Piece& p : pieces_) {
        TextStyle style;
        style.font = fontName_;
        style.fontSize = fontSize_;
        // The node's colour tints each piece's own colour, while alpha comes from the opacity
        // alone.
        style.color = {scaleChannel(p.color.r, color.r), scaleChannel(p.color.g, color.g),
                       scaleChannel(p.color.b, color.b), alpha};
        renderer.drawText(world, p.rect, p.text, style);
    }
}

std::string RichText::describe() const
{
    return Node::describe() + " " + describeText("text", plainText());
}

} // namespace host
