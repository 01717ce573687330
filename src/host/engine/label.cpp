/*
 * Measures and draws three kinds of text node. Setters that change the text or its measurements
 * run relayout(), which stores the content size, and draw() later reads that size as the box to
 * fill. The TrueType label also keeps its broken lines, while the sheet label cuts one cell per
 * character. The bitmap label first looks up a nominal font size on disk, since its measurements
 * depend on it.
 */
#include "host/engine/label.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "host/engine/json_util.h"
#include "host/engine/text_metrics.h"
#include "host/engine/texture.h"
#include "host/util/number_text.h"

namespace host {

namespace {

// Clamping comes before the cast because a value outside 0 to 255 would not fit the byte: 300
// gives 255, and 127.5 rounds to 128.
Color4B textColor(Color3B color, double opacity)
{
    const double a = std::clamp(opacity, 0.0, 255.0);
    return {color.r, color.g, color.b, static_cast<std::uint8_t>(std::lround(a))};
}

std::string joinLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            out += '\n';
        }
        out += lines[i];
    }
    return out;
}

// An unopened file gives nothing, while an empty one that opens gives an empty string.
std::optional<std::string> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// "size=32" (or "size=-32") on the "info" line of a text .fnt file.
std::optional<double> fntInfoSize(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The first line starting with "info" settles the answer; if it has no usable size, later
        // lines are not tried.
        if (line.rfind("info", 0) != 0) {
            continue;
        }
        // The leading space stops a match inside a longer key ending in "size". The 6 below is the
        // length of this search text.
        const auto at = line.find(" size=");
        if (at == std::string::npos) {
            return std::nullopt;
        }
        const auto v = parseLeadingNumber<double>(std::string_view(line).substr(at + 6));
        // The sign is dropped, so -32 gives 32; zero counts as no size.
        return v && std::fabs(*v) > 0 ? std::optional<double>(std::fabs(*v)) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::string describeText(const std::string& key, const std::string& text)
{
    std::string out = key + "=\"";
    for (char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    out += '"';
    return out;
}

// --- LabelTTF ------------------------------------------------------------------------------

std::shared_ptr<LabelTTF> LabelTTF::create(const std::string& text, const std::string& fontName, double fontSize,
                                           Size dimensions, HAlign hAlign, VAlign vAlign)
{
    auto label = std::make_shared<LabelTTF>();
    label->text_ = text;
    label->fontName_ = fontName;
    label->fontSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->hAlign_ = hAlign;
    label->vAlign_ = vAlign;
    // The fields were written directly, so one layout at the end covers them all.
    label->relayout();
    return label;
}

void LabelTTF::setString(const std::string& text)
{
    text_ = text;
    relayout();
}

void LabelTTF::setFontName(const std::string& name)
{
    // No relayout here: the shared metric takes text, size and wrap width but not the font, so the
    // stored lines and size still hold.
    fontName_ = name;
}

void LabelTTF::setFontSize(double size)
{
    fontSize_ = size;
    relayout();
}

void LabelTTF::setDimensions(Size dimensions)
{
    dimensions_ = dimensions;
    relayout();
}

// Lines and measurements must come from the same text, size and wrap width, or the drawn text
// would not match its box. Each fixed dimension wins over the measured one separately: dimensions
// 200 x 0 with text measuring 150 x 40 give a content size of 200 x 40.
void LabelTTF::relayout()
{
    const double wrapWidth = dimensions_.width > 0 ? dimensions_.width : 0;
    lines_ = wrapText(text_, fontSize_, wrapWidth);
    measured_ = measureText(text_, fontSize_, wrapWidth);
    setContentSize({dimensions_.width > 0 ? dimensions_.width : measured_.width,
                    dimensions_.height > 0 ? dimensions_.height : measured_.height});
}

void LabelTTF::draw(Renderer& renderer, const AffineTransform& world, double opacity, Color3B color) const
{
    if (lines_.empty()) {
        return;
    }
    TextStyle style;
    style.font = fontName_;
    style.fontSize = fontSize_;
    style.color = textColor(color, opacity);
    style.hAlign = hAlign_;
    style.vAlign = vAlign_;
    style.wrap = false; // already broken into lines by the shared metric
    const Size s = getContentSize();
    renderer.drawText(world, Rect{0, 0, s.width, s.height}, joinLines(lines_), style);
}

std::string LabelTTF::describe() const
{
    return Node::describe() + " " + describeText("text", text_);
}

// --- LabelBMFont ---------------------------------------------------------------------------

std::optional<double> readBMFontSize(const std::filesystem::path& fntFile)
{
    // The JSON descriptor is tried both when the .fnt file cannot be opened and when it opens but
    // yields no size.
    if (auto text = readFile(fntFile)) {
        if (auto size = fntInfoSize(*text)) {
            return size;
        }
    }
    std::filesystem::path json = fntFile;
    json.replace_extension(".json");
    auto text = readFile(json);
    if (!text) {
        return std::nullopt;
    }
    auto parsed = parseJson(*text);
    const auto* value = std::get_if<nlohmann::json>(&parsed);
    // A parse error leaves the pointer null, so that test must come before the object check.
    if (value == nullptr || !value->is_object()) {
        return std::nullopt;
    }
    auto it = value->find("size");
    // The type is checked before the conversion, which would throw on a string; zero and negative
    // sizes are refused.
    if (it == value->end() || !it->is_number() || it->get<double>() <= 0) {
        return std::nullopt;
    }
    return it->get<double>();
}

std::shared_ptr<LabelBMFont> LabelBMFont::create(const std::string& text, const std::string& fntFile,
                                                 const std::filesystem::path& resourceRoot)
{
    auto label = std::make_shared<LabelBMFont>();
    label->text_ = text;
    label->fntFile_ = fntFile;
    // Without a font file no disk lookup happens and the default nominal size stays.
    if (!fntFile.empty()) {
        const std::filesystem::path path =
            resourceRoot.empty() ? std::filesystem::path(fntFile) : resourceRoot / fntFile;
        label->nominalSize_ = readBMFontSize(path).value_or(kDefaultNominalSize);
    }
    label->relayout();
    return label;
}

void LabelBMFont::setString(const std::string& text)
{
    text_ = text;
    relayout();
}

void LabelBMFont::setNominalSize(double size)
{
    // Zero or a negative size goes back to the default, so the metric is given a positive size.
    nominalSize_ = size > 0 ? size : kDefaultNominalSize;
    relayout();
}

void LabelBMFont::relayout()
{
    // No wrap width is passed, so only line breaks in the text itself can start a new line.
    setContentSize(measureText(text_, nominalSize_));
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& world, double opacity, Color3B color) const
{
    if (text_.empty()) {
        return;
    }
    TextStyle style;
    style.font = fntFile_;
    style.fontSize = nominalSize_;
    style.color = textColor(color, opacity);
    const Size s = getContentSize();
    renderer.drawText(world, Rect{0, 0, s.width, s.height}, text_, style);
}

std::string LabelBMFont::describe() const
{
    return Node::describe() + " " + describeText("text", text_);
}

// --- LabelAtlas ----------------------------------------------------------------------------

std::shared_ptr<LabelAtlas> LabelAtlas::create(const std::string& text, const std::string& charMapFile,
                                               double itemWidth, double itemHeight, char startChar)
{
    auto label = std::make_shared<LabelAtlas>();
    label->text_ = text;
    label->charMapFile_ = charMapFile;
    // Negative cell sizes become 0, for which glyphRect() answers nothing.
    label->itemWidth_ = std::max(0.0, itemWidth);
    label->itemHeight_ = std::max(0.0, itemHeight);
    label->startChar_ = startChar;
    label->relayout();
    return label;
}

std::shared_ptr<LabelAtlas> LabelAtlas::create(TextureCache& cache, const std::string& text,
                                               const std::string& charMapFile, double itemWidth, double itemHeight,
                                               char startChar)
{
    auto label = create(text, charMapFile, itemWidth, itemHeight, startChar);
    // Setting the sheet after the layout is fine, since the label's size depends on the cell size
    // and text, not on the sheet.
    label->setSheetTexture(cache.addImage(charMapFile));
    return label;
}

void LabelAtlas::setSheetTexture(const std::shared_ptr<Texture>& texture)
{
    // The shared pointer keeps the texture alive for as long as the label uses the reference taken
    // from it. A null texture clears both, and draw() goes back to plain text.
    sheetHold_ = texture;
    if (texture) {
        sheet_ = texture->ref();
    } else {
        sheet_.reset();
    }
}

void LabelAtlas::setString(const std::string& text)
{
    text_ = text;
    relayout();
}

void LabelAtlas::relayout()
{
    // Counts characters, not bytes, to match the one cell per character that draw() advances:
    // "120" with 16 wide cells is 48 wide. Empty text is 0 x 0.
    setContentSize({static_cast<double>(utf8Count(text_)) * itemWidth_, text_.empty() ? 0.0 : itemHeight_});
}

// Cells are numbered from the start character, left to right and then down. With a 160 x 64 sheet,
// 16 x 32 cells and start '0', there are 10 per row and 2 rows: '7' has index 7 and lies at (112,
// 0), while '<' has index 12 and lies at (32, 32).
std::optional<Rect> LabelAtlas::glyphRect(char32_t c) const
{
    // Going through unsigned char keeps a start character above 127 from turning negative where
    // char is signed.
    const long index = static_cast<long>(c) - static_cast<long>(static_cast<unsigned char>(startChar_));
    if (index < 0 || index > 255 || itemWidth_ <= 0 || itemHeight_ <= 0) {
        return std::nullopt;
    }
    long perRow = index + 1; // unknown sheet: one row
    long rows = 1;
    if (sheet_ && sheet_->size.width > 0) {
        // The small addition keeps a quotient such as 9.9999999999 from losing a column. At least
        // 1 is kept because the index is divided by this below.
        perRow = std::max(1L, static_cast<long>(std::floor(sheet_->size.width / itemWidth_ + 1e-9)));
        rows = std::max(1L, static_cast<long>(std::floor(sheet_->size.height / itemHeight_ + 1e-9)));
    }
    const long row = index / perRow;
    if (row >= rows) {
        return std::nullopt;
    }
    return Rect{static_cast<double>(index % perRow) * itemWidth_, static_cast<double>(row) * itemHeight_, itemWidth_,
                itemHeight_};
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& world, double opacity, Color3B color) const
{
    if (text_.empty()) {
        return;
    }
    const Color4B tint = textColor(color, opacity);
    if (!sheet_ || sheet_->placeholder) {
        TextStyle style;
        style.font = charMapFile_;
        // Divides by the line height factor so that one line of text comes out as tall as a glyph
        // cell.
        style.fontSize = itemHeight_ / kLineHeightFactor;
        style.color = tint;
        style.hAlign = HAlign::Center;
        style.vAlign = VAlign::Center;
        renderer.drawText(world, Rect{0, 0, getContentSize().width, itemHeight_}, text_, style);
        return;
    }
    double x = 0;
    for (const Utf8Char& c : utf8Decode(text_)) {
        if (auto source = glyphRect(c.code)) {
            renderer.drawTexture(world, Rect{x, 0, itemWidth_, itemHeight_}, *sheet_, *source, tint, false, false,
                                 BlendMode::Normal);
        }
        // The advance happens even for a character without a glyph, leaving a blank cell, so later
        // glyphs keep their places and the total matches the content size.
        x += itemWidth_;
    }
}

std::string LabelAtlas::describe() const
{
    return Node::describe() + " " + describeText("text", text_);
}

} // namespace host
