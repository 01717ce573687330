/*
 * Implements a text field that edits at the end of its UTF-8 text and tracks whether it has the
 * keyboard. Touches lead to attachWithIME and detachWithIME, whose callbacks may refuse; a change
 * of focus then goes through setKeyboard, which counts and reports it. Typed input comes in
 * through insertText and deleteBackward. Lengths are counted in characters, not bytes. A
 * remembered password stands in while the text is empty, and the first edit drops it.
 */
#include "host/engine/text_field.h"

#include <algorithm>
#include <cmath>

#include "host/engine/label.h"
#include "host/engine/renderer.h"
#include "host/engine/text_metrics.h"

namespace host {

namespace {

std::string stars(std::size_t n)
{
    return std::string(n, '*');
}

Color4B withOpacity(Color3B c, Color3B cascaded, double opacity)
{
    // Each channel is scaled by the cascaded colour, where 255 leaves it as it is: 200 under 128
    // gives 200 * 128 / 255 = 100. Opacity is clamped first so that it fits into a byte.
    return {static_cast<std::uint8_t>(c.r * cascaded.r / 255), static_cast<std::uint8_t>(c.g * cascaded.g / 255),
            static_cast<std::uint8_t>(c.b * cascaded.b / 255),
            static_cast<std::uint8_t>(std::lround(std::clamp(opacity, 0.0, 255.0)))};
}

} // namespace

CursorTextField::CursorTextField()
{
    setAnchorPoint({0.5, 0.5});
    auto h = std::make_shared<TouchHandler>();
    h->priority = kMenuTouchPriority;
    h->swallow = false;
    // The dispatcher only calls these while the node is alive.
    h->began = [this](const Touch& t) {
        // A hidden field ignores touches altogether, so tapping elsewhere doesn't detach it
        // either.
        if (!isVisibleInTree()) {
            return false;
        }
        if (hitTest(t.location)) {
            pressed_ = true;
            return true;
        }
        if (attached_) {
            detachWithIME(); // a tap elsewhere lets go of the keyboard
        }
        return false;
    };
    h->ended = [this](const Touch& t) {
        // Focus comes on release, not on press: the touch must end on the field and within
        // kTapSlop of where it started, so a drag doesn't open the keyboard.
        const bool tap = pressed_ && t.location.distance(t.start) <= kTapSlop && hitTest(t.location);
        pressed_ = false;
        if (tap && !attached_) {
            attachWithIME();
        }
    };
    h->cancelled = [this](const Touch&) { pressed_ = false; };
    setTouchHandler(h);
    setTouchEnabled(true);
}

std::shared_ptr<CursorTextField> CursorTextField::create(const TextFieldConfig& config)
{
    auto field = std::make_shared<CursorTextField>();
    field->config_ = config;
    field->setContentSize(config.size);
    return field;
}

std::shared_ptr<CursorTextField> CursorTextField::create(const std::string& placeholder, const std::string& fontName,
                                                         double fontSize, Size size, std::size_t maxLength, bool masked)
{
    TextFieldConfig c;
    c.placeholder = placeholder;
    c.fontName = fontName;
    c.fontSize = fontSize;
    c.size = size;
    c.maxLength = maxLength;
    c.masked = masked;
    return create(c);
}

void CursorTextField::setString(const std::string& text)
{
    // A limit of 0 means no limit. Setting the text here doesn't run the change callback; only
    // insertText and deleteBackward do.
    text_ = config_.maxLength > 0 ? utf8Truncate(text, config_.maxLength) : text;
}

std::size_t CursorTextField::characterCount() const
{
    return utf8Count(text_);
}

void CursorTextField::setMaxLength(std::size_t chars)
{
    config_.maxLength = chars;
    if (chars > 0) {
        text_ = utf8Truncate(text_, chars);
    }
}

std::optional<std::string> CursorTextField::password() const
{
    if (!text_.empty()) {
        return text_;
    }
    return remembered_;
}

bool CursorTextField::isShowingPlaceholder() const
{
    return text_.empty() && (!remembered_ || remembered_->empty());
}

std::string CursorTextField::displayText() const
{
    if (!text_.empty()) {
        // One star per character rather than per byte, so a masked "é" shows a single star.
        return config_.masked ? stars(utf8Count(text_)) : text_;
    }
    if (remembered_ && !remembered_->empty()) {
        return config_.masked ? stars(utf8Count(*remembered_)) : *remembered_;
    }
    return config_.placeholder;
}

bool CursorTextField::insertText(const std::string& text)
{
    NodePtr keep = weak_from_this().lock(); // a callback may remove the field
    const std::size_t newline = text.find('\n');
    // A newline acts as the return key and whatever follows it is dropped: "ab\ncd" inserts "ab".
    // Without one, find gives npos and substr takes the whole text.
    std::string piece = text.substr(0, newline);
    bool inserted = false;
    if (!piece.empty()) {
        if (config_.maxLength > 0) {
            const std::size_t have = utf8Count(text_);
            // The comparison keeps the unsigned subtraction from wrapping when the text is already
            // at or over the limit. With a limit of 8 and 6 characters present, a piece of 5 is
            // cut to 2.
            const std::size_t room = have >= config_.maxLength ? 0 : config_.maxLength - have;
            piece = utf8Truncate(piece, room);
        }
        // The callback sees the piece already cut to fit, and returning false refuses it.
        if (!piece.empty() && (!onInsert_ || onInsert_(*this, piece))) {
            text_ += piece;
            remembered_.reset();
            inserted = true;
            changed();
        }
    }
    // Return is handled even when no text went in, and the result still tells only about the text.
    // The callback runs before the field detaches.
    if (newline != std::string::npos) {
        if (onReturn_) {
            auto cb = onReturn_;
            cb(*this);
        }
        detachWithIME();
    }
    return inserted;
}

bool CursorTextField::deleteBackward()
{
    NodePtr keep = weak_from_this().lock();
    if (text_.empty()) {
        if (remembered_ && !remembered_->empty()) {
            remembered_.reset(); // deleting a remembered password clears it at once
            changed();
            return true;
        }
        return false;
    }
    const std::size_t count = utf8Count(text_);
    // Cuts a whole character, which may be several bytes: in "né" the first character takes 1
    // byte, so both bytes of "é" go. The text isn't empty here, so count - 1 can't wrap.
    const std::size_t cut = utf8PrefixBytes(text_, count - 1);
    const std::string deleted = text_.substr(cut);
    text_.erase(cut);
    remembered_.reset();
    // Runs after the cut: the callback finds the shortened text in the field and gets the removed
    // character as an argument.
    if (onDelete_) {
        auto cb = onDelete_;
        cb(*this, deleted);
    }
    changed();
    return true;
}

void CursorTextField::changed()
{
    if (onChanged_) {
        auto cb = onChanged_;
        cb(*this);
    }
}

void CursorTextField::setKeyboard(bool open)
{
    if (keyboardOpen_ == open) {
        return;
    }
    // State and counter are updated before the callback, so a call back into the field from there
    // sees the new state. The check above keeps repeated requests from being counted or reported.
    keyboardOpen_ = open;
    ++(open ? keyboardOpens_ : keyboardCloses_);
    if (keyboard_) {
        auto cb = keyboard_;
        cb(*this, open);
    }
}

bool CursorTextField::attachWithIME()
{
    if (attached_) {
        return true;
    }
    NodePtr keep = weak_from_this().lock();
    if (onAttach_) {
        auto cb = onAttach_;
        // A refusal leaves the field detached and the keyboard untouched.
        if (!cb(*this)) {
            return false;
        }
    }
    // Set before the keyboard callback runs, so that callback already finds the field attached.
    attached_ = true;
    setKeyboard(true);
    return true;
}

bool CursorTextField::detachWithIME()
{
    if (!attached_) {
        return true;
    }
    NodePtr keep = weak_from_this().lock();
    if (onDetach_) {
        auto cb = onDetach_;
        // A refusal keeps both focus and keyboard, so neither a return nor a tap elsewhere is
        // certain to end the input.
        if (!cb(*this)) {
            return false;
        }
    }
    attached_ = false;
    setKeyboard(false);
    return true;
}

void CursorTextField::setTouchPriority(int priority)
{
    auto h = touchHandler();
    if (!h || h->priority == priority) {
        return;
    }
    h->priority = priority;
    setTouchHandler(h); // registers again under the new priority
}

int CursorTextField::touchPriority() const
{
    return touchHandler() ? touchHandler()->priority : 0;
}

void CursorTextField::onExit()
{
    // A field leaving the screen gives the keyboard back, whatever its detach callback says.
    if (attached_) {
        // Cleared directly rather than through detachWithIME, so onDetach_ isn't called at all;
        // the keyboard callback still is.
        attached_ = false;
        setKeyboard(false);
    }
    pressed_ = false;
    Node::onExit();
}

void CursorTextField::draw(Renderer& renderer, const AffineTransform& world, double opacity, Color3B color) const
{
    const Size box = getContentSize();
    const bool placeholder = isShowingPlaceholder();
    const std::string shown = displayText();
    TextStyle style;
    style.font = config_.fontName;
    style.fontSize = config_.fontSize;
    style.color = withOpacity(placeholder ? config_.placeholderColor : config_.textColor, color, opacity);
    style.hAlign = HAlign::Left;
    style.vAlign = VAlign::Center;
    if (!shown.empty()) {
        renderer.drawText(world, Rect{0, 0, box.width, box.height}, shown, style);
    }
    if (attached_) {
        // The cursor after the text: the text's width by the same metric the back-end lays out with.
        const double x = placeholder ? 0.0 : std::min(textWidth(shown, config_.fontSize), box.width);
        // The cursor is 2 wide and centred vertically: a box 40 high with a line height of 24 puts
        // it at y = (40 - 24) / 2 = 8. Beside a placeholder it stands at the left edge, and for
        // text wider than the box its x stops at the box width.
        const double h = lineHeight(config_.fontSize);
        renderer.fillRect(world, Rect{x, (box.height - h) / 2, 2, h}, withOpacity(config_.textColor, color, opacity));
    }
}

std::string CursorTextField::describe() const
{
    // Built from displayText, so a masked field is described by its stars and not by what was
    // typed.
    std::string out = Node::describe() + " " + describeText("text", displayText());
    if (isShowingPlaceholder()) {
        out += " placeholder";
    }
    if (attached_) {
        out += " focused";
    }
    return out;
}

} // namespace host
