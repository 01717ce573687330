#pragma once
// A label of coloured runs written in a small markup: "{cr/text}" shows "text" in red, "{h/}" breaks
// the line, text outside braces shows in the label's default colour. Colour codes: "cw" white,
// "cy" yellow, "cr" red, "cg" green, "cb" blue, "ck" black, or six hex digits ("ff8800",
// "#ff8800"). Markup that does not parse (no "/" or no "}", an unknown code) is shown as the plain
// text it is.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/engine/node.h"

namespace host {

struct RichRun {
    std::string text;
    Color3B color;
    bool fromMarkup = false; // false: plain text in the default colour
    bool lineBreak = false;  // "{h/}": text is empty
    bool operator==(const RichRun&) const = default;
};

// Colour of a markup code, or nothing for a code the markup does not know.
std::optional<Color3B> richTextColor(std::string_view code);
// The runs of a markup text; adjacent plain text is merged into one run.
std::vector<RichRun> parseRichText(std::string_view markup, Color3B defaultColor = {});

class RichText : public Node {
public:
    // One drawn piece: a run's text on one line, placed in the label's content space.
    struct Piece {
        std::string text;
        Color3B color;
        Rect rect;
    };

    // `maxWidth` > 0 wraps the text to that width.
    static std::shared_ptr<RichText> create(const std::string& markup, double maxWidth = 0,
                                            const std::string& fontName = "", double fontSize = 12);

    std::string_view typeName() const override { return "RichText"; }

    void setString(const std::string& markup);
    const std::string& getString() const { return markup_; }
    void setMaxWidth(double w);
    double maxWidth() const { return maxWidth_; }
    void setFontName(const std::string& name) { fontName_ = name; }
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(double size);
    double getFontSize() const { return fontSize_; }
    void setDefaultColor(Color3B c);
    Color3B defaultColor() const { return defaultColor_; }

    const std::vector<RichRun>& runs() const { return runs_; }
    // The text without markup, line breaks as "\n".
    std::string plainText() const;
    const std::vector<Piece>& pieces() const { return pieces_; }
    std::size_t lineCount() const { return lineCount_; }

    void draw(Renderer& renderer, const AffineTransform& world, double opacity, Color3B color) const override;
    std::string describe() const override;

private:
    void relayout();

    std::string markup_;
    double maxWidth_ = 0;
    std::string fontName_;
    double fontSize_ = 12;
    Color3B defaultColor_{255, 255, 255};
    std::vector<RichRun> runs_;
    std::vector<Piece> pieces_;
    std::size_t lineCount_ = 0;
};

} // namespace host
