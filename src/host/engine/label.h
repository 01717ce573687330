#pragma once
// Text labels: TrueType text, bitmap-font text and digit-sheet text. Their sizes come from the
// shared text metric (text_metrics.h), so a headless run lays out exactly as a window does. Labels
// hand the renderer text that is already broken into lines.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/engine/node.h"
#include "host/engine/renderer.h"

namespace host {

class Texture;
class TextureCache;

// Quotes a text for describe() lines: text="...", with quotes, backslashes and line breaks escaped.
std::string describeText(const std::string& key, const std::string& text);

class LabelTTF : public Node {
public:
    LabelTTF() { setAnchorPoint({0.5, 0.5}); }

    // `dimensions` 0 x 0 fits the text; a width wraps the text to it; a zero height stays free.
    static std::shared_ptr<LabelTTF> create(const std::string& text = "", const std::string& fontName = "",
                                            double fontSize = 12, Size dimensions = {}, HAlign hAlign = HAlign::Left,
                                            VAlign vAlign = VAlign::Top);

    std::string_view typeName() const override { return "LabelTTF"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(double size);
    double getFontSize() const { return fontSize_; }
    void setDimensions(Size dimensions);
    Size getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(HAlign a) { hAlign_ = a; }
    HAlign getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(VAlign a) { vAlign_ = a; }
    VAlign getVerticalAlignment() const { return vAlign_; }

    // The text as laid out: its lines, the widest line's width and the height of all lines.
    const std::vector<std::string>& lines() const { return lines_; }
    double measuredWidth() const { return measured_.width; }
    Size measuredSize() const { return measured_; }

    void draw(Renderer& renderer, const AffineTransform& world, double opacity, Color3B color) const override;
    std::string describe() const override;

private:
    void relayout();

    std::string text_;
    std::string fontName_;
    double fontSize_ = 12;
    Size dimensions_;
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    std::vector<std::string> lines_;
    Size measured_;
};

// Nominal size of a bitmap font: from the "size=" of a text .fnt file's "info" line, else from a JSON
// descriptor beside it (same name, extension ".json": {"size": 24}). Nothing when neither is readable.
std::optional<double> readBMFontSize(const std::filesystem::path& fntFile);

class LabelBMFont : public Node {
public:
    static constexpr double kDefaultNominalSize = 20;

    LabelBMFont() { setAnchorPoint({0.5, 0.5}); }

    // `fntFile` is looked up under `resourceRoot` when one is given.
    static std::shared_ptr<LabelBMFont> create(const std::string& text, const std::string& fntFile,
                                               const std::filesystem::path& resourceRoot = {});

    std::string_view typeName() const override { return "LabelBMFont"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFntFile() const { return fntFile_; }
    void setNominalSize(double size);
    double nominalSize() const { return nominalSize_; }
    double measuredWidth() const { return getContentSize().width; }

    void draw(Renderer& renderer, const AffineTransform& world, double opacity, Color3B color) const override;
    std::string describe() const override;

private:
    void relayout();

    std::string text_;
    std::string fntFile_;
    double nominalSize_ = kDefaultNominalSize;
};

// Text drawn from a sheet of equal glyphs laid out in rows, starting at `startChar` (digits from "0",
// or from "." for sheets that begin with the dot).
class LabelAtlas : public Node {
public:
    static std::shared_ptr<LabelAtlas> create(const std::string& text, const std::string& charMapFile, double itemWidth,
                                              double itemHeight, char startChar);
    // The same, with the sheet taken (and held) from the texture cache.
    static std::shared_ptr<LabelAtlas> create(TextureCache& cache, const std::string& text,
                                              const std::string& charMapFile, double itemWidth, double itemHeight,
                                              char startChar);

    std::string_view typeName() const override { return "LabelAtlas"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getCharMapFile() const { return charMapFile_; }
    double itemWidth() const { return itemWidth_; }
    double itemHeight() const { return itemHeight_; }
    char startChar() const { return startChar_; }

    // The sheet as the texture cache knows it. Until one is given, or while it is a placeholder, the
    // label draws its text in a plain font of the glyph height instead of glyphs.
    void setSheetTexture(const TextureRef& texture)
    {
        sheet_ = texture;
        sheetHold_.reset();
    }
    void setSheetTexture(const std::shared_ptr<Texture>& texture);
    const std::optional<TextureRef>& sheetTexture() const { return sheet_; }
    // Source rectangle of a character in the sheet (pixels, y down), or nothing for a character the
    // sheet does not hold.
    std::optional<Rect> glyphRect(char32_t c) const;

    void draw(Renderer& renderer, const AffineTransform& world, double opacity, Color3B color) const override;
    std::string describe() const override;

private:
    void relayout();

    std::string text_;
    std::string charMapFile_;
    double itemWidth_ = 0;
    double itemHeight_ = 0;
    char startChar_ = '0';
    std::optional<TextureRef> sheet_;
    std::shared_ptr<Texture> sheetHold_;
};

} // namespace host
