#pragma once
// A one-line text-input field. The back-end (or a test driver) feeds it: insertText() for typed text
// (a "\n" is the return key), deleteBackward() for the delete key. The field keeps at most
// `maxLength` characters (UTF-8 characters, not bytes), can show its text masked with one "*" per
// character, and can hold a remembered value: a password known from before, shown masked while
// nothing has been typed and given by password() until the player edits the field.
//
// Focus: attachWithIME() gives the field the keyboard, detachWithIME() takes it away; a tap inside
// the field focuses it and a tap elsewhere lets go; a field leaving the screen always lets go. The
// keyboard listener is how the back-end learns that the on-screen keyboard should open or close;
// headless runs only record it.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/engine/node.h"
#include "host/engine/touch.h"

namespace host {

struct TextFieldConfig {
    std::string placeholder;
    std::string fontName;
    double fontSize = 12;
    Size size; // the field's box
    Color3B textColor{255, 255, 255};
    Color3B placeholderColor{255, 255, 255};
    std::size_t maxLength = 0; // in characters; 0: no limit
    bool masked = false;
};

class CursorTextField : public Node {
public:
    // Answers false to refuse the focus change.
    using FocusCallback = std::function<bool(CursorTextField&)>;
    // Called before `text` goes in; answers false to refuse it.
    using InsertCallback = std::function<bool(CursorTextField&, const std::string& text)>;
    using DeleteCallback = std::function<void(CursorTextField&, const std::string& deleted)>;
    using FieldCallback = std::function<void(CursorTextField&)>;
    using KeyboardListener = std::function<void(CursorTextField&, bool open)>;

    static constexpr double kTapSlop = 10; // a touch that moves further is not a tap

    CursorTextField();

    static std::shared_ptr<CursorTextField> create(const TextFieldConfig& config);
    static std::shared_ptr<CursorTextField> create(const std::string& placeholder, const std::string& fontName,
                                                   double fontSize, Size size = {}, std::size_t maxLength = 0,
                                                   bool masked = false);

    std::string_view typeName() const override { return "CursorTextField"; }

    // --- content --------------------------------------------------------------------------------
    // Sets the text without callbacks, cut to the maximum length.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    std::size_t characterCount() const;
    void setPlaceholder(const std::string& text) { config_.placeholder = text; }
    const std::string& getPlaceholder() const { return config_.placeholder; }
    void setMaxLength(std::size_t chars);
    std::size_t maxLength() const { return config_.maxLength; }
    void setMasked(bool masked) { config_.masked = masked; }
    bool isMasked() const { return config_.masked; }
    const TextFieldConfig& config() const { return config_; }
    void setTextColor(Color3B c) { config_.textColor = c; }
    void setPlaceholderColor(Color3B c) { config_.placeholderColor = c; }

    // A remembered value is shown masked (or plain when not masked) while the text is empty; typing
    // or deleting forgets it.
    void setRememberedValue(std::optional<std::string> value) { remembered_ = std::move(value); }
    const std::optional<std::string>& rememberedValue() const { return remembered_; }
    // The typed text when there is any, else the remembered value; nothing for an empty field
    // without a remembered value.
    std::optional<std::string> password() const;

    // What the field shows: the text (masked), else the remembered value (masked), else the placeholder.
    std::string displayText() const;
    bool isShowingPlaceholder() const;

    // --- editing ----------------------------------------------------------------------------------
    // Inserts typed text, cut to the room left. A "\n" ends the input: the part before it goes in, then
    // the return callback runs and the field lets go of the keyboard. False when nothing went in.
    bool insertText(const std::string& text);
    // Removes the last character; false when there was none.
    bool deleteBackward();

    // --- focus and keyboard ----------------------------------------------------------------------
    bool attachWithIME();
    bool detachWithIME();
    bool isAttached() const { return attached_; }
    bool isKeyboardOpen() const { return keyboardOpen_; }
    // Times the keyboard was asked to open / to close.
    int keyboardOpenCount() const { return keyboardOpens_; }
    int keyboardCloseCount() const { return keyboardCloses_; }

    void setOnAttach(FocusCallback cb) { onAttach_ = std::move(cb); }
    void setOnDetach(FocusCallback cb) { onDetach_ = std::move(cb); }
    void setOnInsert(InsertCallback cb) { onInsert_ = std::move(cb); }
    void setOnDelete(DeleteCallback cb) { onDelete_ = std::move(cb); }
    void setOnReturn(FieldCallback cb) { onReturn_ = std::move(cb); }
    // After any edit by insertText or deleteBackward.
    void setOnChanged(FieldCallback cb) { onChanged_ = std::move(cb); }
    void setKeyboardListener(KeyboardListener cb) { keyboard_ = std::move(cb); }

    // Where the field sits when the keyboard is away, and whether it stays there while the keyboard is
    // up (otherwise the back-end may lift it above the keyboard).
    void setSourcePosition(Vec2 p) { sourcePosition_ = p; }
    const std::optional<Vec2>& sourcePosition() const { return sourcePosition_; }
    void setKeyBordFixed(bool fixed) { keyboardFixed_ = fixed; }
    bool isKeyBordFixed() const { return keyboardFixed_; }

    // Taps go through the touch dispatcher at this priority (default that of menus), not swallowing.
    void setTouchPriority(int priority);
    int touchPriority() const;

    void onExit() override;
    void draw(Renderer& renderer, const AffineTransform& world, double opacity, Color3B color) const override;
    std::string describe() const override;

private:
    void changed();
    void setKeyboard(bool open);

    TextFieldConfig config_;
    std::string text_;
    std::optional<std::string> remembered_;
    bool attached_ = false;
    bool keyboardOpen_ = false;
    int keyboardOpens_ = 0;
    int keyboardCloses_ = 0;
    bool pressed_ = false;
    std::optional<Vec2> sourcePosition_;
    bool keyboardFixed_ = false;
    FocusCallback onAttach_;
    FocusCallback onDetach_;
    InsertCallback onInsert_;
    DeleteCallback onDelete_;
    FieldCallback onReturn_;
    FieldCallback onChanged_;
    KeyboardListener keyboard_;
};

} // namespace host
