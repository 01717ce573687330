// The SDL back-end's input: events to touches, typing and focus.

#include <cmath>

#include "host/backend/sdl/sdl_backend.h"
#include "host/engine/text_field.h"
#include "host/native/app_events.h"

namespace host {

namespace {

// The first field of the subtree that holds the keyboard.
std::shared_ptr<CursorTextField> attachedField(const NodePtr& node)
{
    // A node is tested before its children, and children in order, so the first match depth-first
    // wins. The node must not be null.
    if (auto field = std::dynamic_pointer_cast<CursorTextField>(node); field && field->isAttached()) {
        return field;
    }
    for (const NodePtr& child : node->getChildren()) {
        if (auto found = attachedField(child)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

// touch_ names the one source that owns the current touch from press to release. While the mouse
// is held, a finger's down, motion and up are all ignored, and a release with no press of its own
// does nothing.
void SdlBackend::handleEvent(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        requestQuit();
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(e.window);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Touches arrive as finger events too; the mouse copies of them are dropped.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && touch_ == TouchSource::None) {
            touch_ = TouchSource::Mouse;
            touchBegan(Vec2{static_cast<double>(e.button.x), static_cast<double>(e.button.y)});
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && touch_ == TouchSource::Mouse) {
            touchMoved(Vec2{static_cast<double>(e.motion.x), static_cast<double>(e.motion.y)});
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && touch_ == TouchSource::Mouse) {
            // Cleared before the dispatch, so a touch callback that throws cannot leave the mouse
            // counted as held and block later touches.
            touch_ = TouchSource::None;
            touchEnded(Vec2{static_cast<double>(e.button.x), static_cast<double>(e.button.y)});
        }
        break;
    case SDL_FINGERDOWN:
        // One touch at a time, as the dispatcher takes them: other fingers are ignored.
        if (touch_ == TouchSource::None) {
            touch_ = TouchSource::Finger;
            finger_ = e.tfinger.fingerId;
            touchBegan(fingerToWindow(e.tfinger.x, e.tfinger.y));
        }
        break;
    case SDL_FINGERMOTION:
        // The id is compared as well, so a second finger on the screen cannot drag or end the
        // first one's touch.
        if (touch_ == TouchSource::Finger && e.tfinger.fingerId == finger_) {
            touchMoved(fingerToWindow(e.tfinger.x, e.tfinger.y));
        }
        break;
    case SDL_FINGERUP:
        if (touch_ == TouchSource::Finger && e.tfinger.fingerId == finger_) {
            touch_ = TouchSource::None;
            touchEnded(fingerToWindow(e.tfinger.x, e.tfinger.y));
        }
        break;
    case SDL_TEXTINPUT:
        // The field may have been destroyed or detached by an earlier event of the same frame, so
        // it is checked for each piece of text.
        if (auto field = field_.lock(); field && field->isAttached()) {
            field->insertText(e.text.text);
        }
        break;
    case SDL_KEYDOWN:
        handleKey(e.key);
        break;
    default:
        break;
    }
}

void SdlBackend::handleWindowEvent(const SDL_WindowEvent& e)
{
    // Events of other windows are ignored; an offscreen back-end has no window to compare with and
    // takes them all.
    if (window_ && e.windowID != SDL_GetWindowID(window_.get())) {
        return;
    }
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        focusChanged(false);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        focusChanged(true);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        requestQuit();
        break;
    default:
        break;
    }
}

void SdlBackend::handleKey(const SDL_KeyboardEvent& e)
{
    auto field = field_.lock();
    if (!field || !field->isAttached()) {
        return;
    }
    // These keys do not arrive as SDL text input, so they are handled here. Held backspace goes on
    // deleting with the key repeat, while a held return gives a single newline.
    switch (e.keysym.sym) {
    case SDLK_BACKSPACE:
        field->deleteBackward();
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        if (e.repeat == 0) {
            field->insertText("\n");
        }
        break;
    default:
        break;
    }
}

void SdlBackend::focusChanged(bool focused)
{
    if (!focused && touch_ != TouchSource::None) {
        // The touch is cancelled rather than ended, as its release may happen outside the window.
        // With the source cleared, a release that does arrive later is ignored.
        touch_ = TouchSource::None;
        director_.touchDispatcher().touchCancelled();
    }
    if (onFocus_) {
        onFocus_(focused);
    }
    if (lifeEvents_ != nullptr) {
        // Raised only when the focus and the life state disagree, so the focus gained at start-up
        // raises nothing if the application is not in the background.
        if (!focused && !lifeEvents_->inBackground()) {
            lifeEvents_->raiseEnterBackground();
        } else if (focused && lifeEvents_->inBackground()) {
            lifeEvents_->raiseEnterForeground();
        }
    }
}

void SdlBackend::touchBegan(Vec2 windowPoint)
{
    director_.touchDispatcher().touchBegan(windowToDesign(windowPoint));
}

void SdlBackend::touchMoved(Vec2 windowPoint)
{
    director_.touchDispatcher().touchMoved(windowToDesign(windowPoint));
}

void SdlBackend::touchEnded(Vec2 windowPoint)
{
    director_.touchDispatcher().touchEnded(windowToDesign(windowPoint));
}

Vec2 SdlBackend::fingerToWindow(float x, float y) const
{
    // SDL gives finger positions as fractions of the window: (0.5, 0.25) in a 640x960 window
    // becomes (320, 240). Scaling to window units lets fingers share the mouse's path into design
    // units.
    int w = 0, h = 0;
    if (window_) {
        SDL_GetWindowSize(window_.get(), &w, &h);
    } else if (surface_) {
        w = surface_->w;
        h = surface_->h;
    }
    return Vec2{static_cast<double>(x) * w, static_cast<double>(y) * h};
}

void SdlBackend::syncTextInput()
{
    auto field = field_.lock();
    // The known field is kept while it is attached and running, which saves walking the scene;
    // otherwise the tree is searched on each call until a field turns up.
    if (!field || !field->isAttached() || !field->isRunning()) {
        const ScenePtr scene = director_.runningScene();
        field = scene ? attachedField(scene) : nullptr;
        field_ = field;
    }
    const bool wanted = field != nullptr;
    // SDL is told only when the state changes, not on every frame.
    if (wanted != textInput_) {
        if (wanted) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
        textInput_ = wanted;
    }
    if (wanted) {
        // Tells the IME where the field is, so its candidate list opens beside it.
        const Size s = field->getContentSize();
        // Two opposite corners are converted, and the minimum and absolute difference below make a
        // proper rectangle whichever way the axes run: corners (100, 240) and (300, 200) give
        // 200x40 at (100, 200).
        const Vec2 a = designToWindow(field->convertToWorldSpace(Vec2{0, s.height}));
        const Vec2 b = designToWindow(field->convertToWorldSpace(Vec2{s.width, 0}));
        SDL_Rect r{static_cast<int>(std::lround(std::min(a.x, b.x))), static_cast<int>(std::lround(std::min(a.y, b.y))),
                   static_cast<int>(std::lround(std::fabs(b.x - a.x))),
                   static_cast<int>(std::lround(std::fabs(b.y - a.y)))};
        if (!textInputRect_ || !SDL_RectEquals(&r, &*textInputRect_)) {
            SDL_SetTextInputRect(&r);
            textInputRect_ = r;
        }
    } else {
        // Forgotten so that the next field is announced to the IME even if it sits at the same
        // place.
        textInputRect_.reset();
    }
}

} // namespace host
