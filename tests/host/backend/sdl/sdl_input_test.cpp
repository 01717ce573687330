// Input through the SDL back-end: synthetic SDL events become touches, typing, focus and quit.

#include <cmath>
#include <memory>
#include <vector>

#include "host/backend/headless/test_driver.h"
#include "host/backend/sdl/sdl_driven_loop.h"
#include "host/engine/menu.h"
#include "host/engine/text_field.h"
#include "host/native/app_events.h"
#include "sdl_test_support.h"

namespace {

using host::Size;
using host::Vec2;

// Puts hand-made events on SDL's own queue, where the next backend.frame() picks them up. Nothing
// happens between the push and that frame, so a test decides which events arrive together. The
// button's handler counts in taps, which the tests compare after each frame.
class SdlInput : public sdl_test::SdlFixture {
protected:
    // A 80 x 40 item centred on design (100, 400).
    void addButton()
    {
        item = host::MenuItem::create([this](host::MenuItem&) { ++taps; });
        item->setContentSize(Size{80, 40});
        item->setPosition(100, 400);
        auto menu = host::Menu::create({item});
        // With the menu at the origin, the item's position is also its place in the design.
        menu->setPosition(0, 0);
        scene->addChild(menu);
        backend.frame();
    }

    // SDL copies the event into its queue, so a local one may be passed; the cast is there only
    // because the parameter is not const. A result of 1 means queued, while 0 means that a filter
    // dropped it.
    void push(const SDL_Event& e) { ASSERT_EQ(SDL_PushEvent(const_cast<SDL_Event*>(&e)), 1) << SDL_GetError(); }

    void mouse(Uint32 type, Vec2 window)
    {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(backend.window());
        // An ordinary mouse, as opposed to SDL_TOUCH_MOUSEID, which marks the copies SDL makes of
        // finger touches.
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        // The cast drops the fraction, so a point at 205.5 is clicked at pixel 205. Tests that
        // probe an edge need more than a pixel of room.
        e.button.x = static_cast<Sint32>(window.x);
        e.button.y = static_cast<Sint32>(window.y);
        push(e);
    }

    // Press and release are handled in separate frames, as with a real click.
    void click(Vec2 window)
    {
        mouse(SDL_MOUSEBUTTONDOWN, window);
        backend.frame();
        mouse(SDL_MOUSEBUTTONUP, window);
        backend.frame();
    }

    void windowEvent(Uint8 what)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(backend.window());
        e.window.event = what;
        push(e);
    }

    std::shared_ptr<host::MenuItem> item;
    int taps = 0;
};

// A frame size, window scale and resolution policy under which the same design points must hit or
// miss the button.
struct TapCase {
    const char* name;
    Size frame;
    double scale;
    host::ResolutionPolicy policy;
};

void PrintTo(const TapCase& c, std::ostream* os)
{
    *os << c.name;
}

// SdlInput is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SdlTapMapping : public SdlInput, public ::testing::WithParamInterface<TapCase> {};

TEST_P(SdlTapMapping, ClickOnAMenuItemRunsItsHandlerAndAClickBesideDoesNot)
{
    const TapCase& c = GetParam();
    // The same scale goes to windowPoint below, so that the clicks are worked out for the window
    // opened here.
    openBackend(c.frame, c.scale, false, c.policy);
    addButton();

    // Just inside the item's right edge, then just outside it.
    click(windowPoint({137, 400}, c.scale));
    // The item is 80 wide around x = 100 and so ends at 140: 137 is 3 units inside, and 146 is 6
    // units outside.
    EXPECT_EQ(taps, 1);
    click(windowPoint({146, 400}, c.scale));
    EXPECT_EQ(taps, 1);
    // The same check upwards: 40 high around y = 400 ends at 420, so 417 hits and 426 misses.
    // Testing both axes catches a mapping that is right for only one of them.
    click(windowPoint({100, 417}, c.scale));
    EXPECT_EQ(taps, 2);
    click(windowPoint({100, 426}, c.scale));
    EXPECT_EQ(taps, 2);
}

INSTANTIATE_TEST_SUITE_P(Frames, SdlTapMapping,
                         ::testing::Values(TapCase{"Frame480x720", {480, 720}, 1.0, host::ResolutionPolicy::ExactFit},
                                           TapCase{
                                               "Frame640x960Half", {640, 960}, 0.5, host::ResolutionPolicy::ExactFit},
                                           TapCase{"Wide600x600", {600, 600}, 1.0, host::ResolutionPolicy::ExactFit},
                                           TapCase{"ShowAll320x560", {320, 560}, 1.0, host::ResolutionPolicy::ShowAll}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlInput, ClickInAResizedWindowMapsThroughTheBars)
{
    openBackend({480, 720});
    addButton();
    SDL_SetWindowSize(backend.window(), 960, 720); // the frame sits 240 pixels in from the left
    backend.frame();
    const Vec2 p = windowPoint({100, 400});
    // windowPoint answers for a window without bars, so the bar's width is added by hand: (960 -
    // 480) / 2 = 240. Design x = 100 is pixel 150 in the frame and 390 in the window.
    click({p.x + 240, p.y});
    EXPECT_EQ(taps, 1);
    click(p); // where the item would be without the bar: now the bar
    EXPECT_EQ(taps, 1);
}

// Sends what SDL delivers for a touch screen: each finger event with a mouse event made from it.
// Counting both would run the handler twice for one tap.
TEST_F(SdlInput, FingerTouchesTapAndTheMouseCopiesOfThemAreIgnored)
{
    openBackend({480, 720});
    addButton();
    const Vec2 p = windowPoint({100, 400});
    auto finger = [&](Uint32 type, SDL_FingerID id) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        // SDL gives finger positions as fractions of the window from 0 to 1, not in pixels.
        e.tfinger.x = static_cast<float>(p.x / 480);
        e.tfinger.y = static_cast<float>(p.y / 720);
        push(e);
    };
    auto touchMouse = [&](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.which = SDL_TOUCH_MOUSEID;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(p.x);
        e.button.y = static_cast<Sint32>(p.y);
        push(e);
    };
    finger(SDL_FINGERDOWN, 7);
    touchMouse(SDL_MOUSEBUTTONDOWN);
    finger(SDL_FINGERDOWN, 8); // a second finger while the first is down
    backend.frame();
    finger(SDL_FINGERUP, 8);
    backend.frame();
    // Finger 7 began the touch and is still down, so lifting finger 8 must not end it.
    EXPECT_EQ(taps, 0);
    finger(SDL_FINGERUP, 7);
    touchMouse(SDL_MOUSEBUTTONUP);
    backend.frame();
    // One tap in all: neither the second finger nor the mouse copies add another.
    EXPECT_EQ(taps, 1);
}

TEST_F(SdlInput, LosingFocusCancelsTheTouchAndRaisesBackgroundThenForeground)
{
    openBackend({480, 720});
    addButton();
    host::native::AppLifeEvents events;
    int background = 0, foreground = 0;
    events.onEnterBackground([&] { ++background; });
    events.onEnterForeground([&] { ++foreground; });
    backend.bindLifeEvents(&events);
    std::vector<bool> seen;
    // Records every report, repeats included, while the background handler may run only once for
    // the two losses. That is why seen ends with two false entries and background stays at 1.
    backend.setOnFocusChanged([&](bool f) { seen.push_back(f); });

    // The press and both focus losses wait in the queue together and are handled in this order
    // within a single frame.
    mouse(SDL_MOUSEBUTTONDOWN, windowPoint({100, 400}));
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST); // a second loss is no second background
    backend.frame();
    EXPECT_TRUE(events.inBackground());
    EXPECT_EQ(background, 1);
    // The release lands on the button, so only the earlier cancelling keeps it from counting as a
    // tap.
    mouse(SDL_MOUSEBUTTONUP, windowPoint({100, 400}));
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    backend.frame();
    EXPECT_EQ(taps, 0); // the touch was cancelled with the focus
    EXPECT_EQ(foreground, 1);
    EXPECT_FALSE(events.inBackground());
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true}));
    // The events object lives only as long as this test body, while the back-end belongs to the
    // fixture, so the pointer is taken back before the object goes.
    backend.bindLifeEvents(nullptr);
}

TEST_F(SdlInput, TypingGoesToTheFocusedFieldWithTextInputOnOnlyWhileOneIsFocused)
{
    openBackend({480, 720});
    auto field = host::CursorTextField::create("名字", "", 20, Size{200, 30}, 4);
    field->setPosition(160, 240);
    scene->addChild(field);
    backend.frame();
    // Text input has to be off until a field takes the focus, even with the field already on
    // screen.
    EXPECT_FALSE(SDL_IsTextInputActive());

    // A tap on the field focuses it.
    click(windowPoint({160, 240}));
    ASSERT_TRUE(field->isAttached());
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_EQ(backend.focusedField(), field);

    auto text = [&](const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(backend.window());
        // The event holds its text in a fixed array; SDL_strlcpy cuts what does not fit and still
        // ends it with a zero.
        SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
        push(e);
    };
    auto key = [&](SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(backend.window());
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = k;
        push(e);
    };
    text("你好");
    text("ab");
    text("c"); // past the field's 4 characters
    backend.frame();
    // The limit counts characters and not bytes: the two Chinese ones take 6 bytes in UTF-8 but
    // fill only two of the four places. With a and b the field is full, and c is dropped.
    EXPECT_EQ(field->getString(), "你好ab");
    key(SDLK_BACKSPACE);
    backend.frame();
    EXPECT_EQ(field->getString(), "你好a");

    int returns = 0;
    field->setOnReturn([&](host::CursorTextField&) { ++returns; });
    key(SDLK_RETURN);
    backend.frame();
    // Return calls the handler once and also lets go of the field, which switches text input off
    // and leaves no field focused.
    EXPECT_EQ(returns, 1);
    EXPECT_FALSE(field->isAttached());
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_EQ(backend.focusedField(), nullptr);
}

// What a driven loop puts on SDL's queue: mouse events, as a person's mouse makes them.
struct QueuedMouse {
    Uint32 type;
    int x, y;
    Uint32 state; // the buttons held, for a motion
};

// An event watch is called as an event is added to the queue, so it sees the event before a frame
// has read it. The user pointer must be the vector to fill, and SDL ignores a watch's result.
int recordMouse(void* into, SDL_Event* e)
{
    auto& queued = *static_cast<std::vector<QueuedMouse>*>(into);
    if (e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_MOUSEBUTTONUP) {
        // A button event carries no mask of held buttons, so a 1 stands for the left button here.
        queued.push_back({e->type, e->button.x, e->button.y, e->button.button == SDL_BUTTON_LEFT ? 1u : 0u});
    } else if (e->type == SDL_MOUSEMOTION) {
        queued.push_back({e->type, e->motion.x, e->motion.y, e->motion.state});
    }
    return 1;
}

// Follows a touch through three places: the mouse event on SDL's queue, the touch handed to the
// dispatcher and the tap on the button.
TEST_F(SdlInput, ADrivenLoopsTouchesAreMouseEventsInWindowPixelsReadByTheWindowsOwnLoop)
{
    openBackend({480, 720}); // 1.5 window pixels a design unit
    addButton();
    std::vector<QueuedMouse> queued;
    SDL_AddEventWatch(recordMouse, &queued);
    std::vector<std::pair<char, Vec2>> seen; // what the touch dispatch got, before the menu
    auto recorder = std::make_shared<host::TouchHandler>();
    // One below the menu's priority, so the recorder is asked first. Its began accepts the touch,
    // yet the menu still gets it, as the tap count further down shows.
    recorder->priority = host::kMenuTouchPriority - 1;
    recorder->began = [&](const host::Touch& t) {
        seen.emplace_back('b', t.location);
        return true;
    };
    recorder->moved = [&](const host::Touch& t) { seen.emplace_back('m', t.location); };
    recorder->ended = [&](const host::Touch& t) { seen.emplace_back('e', t.location); };
    director.touchDispatcher().add(scene.get(), recorder);
    host::SdlDrivenLoop loop(backend);
    host::TestDriver driver(loop);

    // Queued, not handed over: the touch comes in with the next frame's events.
    const Vec2 at{137.2, 400.1};
    loop.touchBegan(at);
    EXPECT_TRUE(seen.empty());
    ASSERT_EQ(queued.size(), 1u);
    const Vec2 pixel = windowPoint(at);
    EXPECT_EQ(queued[0].type, static_cast<Uint32>(SDL_MOUSEBUTTONDOWN));
    // Mouse positions are whole pixels, so the loop must round to the nearest: 137.2 * 1.5 = 205.8
    // becomes 206, where cutting off would give 205.
    EXPECT_EQ(queued[0].x, std::lround(pixel.x));
    EXPECT_EQ(queued[0].y, std::lround(pixel.y));
    loop.frame();
    ASSERT_EQ(seen.size(), 1u);
    // Back in design units from the whole pixel, as a mouse's press comes in.
    EXPECT_NEAR(seen[0].second.x, at.x, 0.5 / 1.5);
    // Rounding moves a point by at most half a pixel, which is 0.5 / 1.5 or a third of a design
    // unit. Here pixel 206 comes back as 137.33, 0.13 away from where it began.
    EXPECT_NEAR(seen[0].second.y, at.y, 0.5 / 1.5);
    loop.touchEnded(at);
    loop.frame();
    EXPECT_EQ(taps, 1);

    driver.tapAt({146, 400}); // beside the button
    EXPECT_EQ(taps, 1);
    driver.tapAt({100, 417});
    EXPECT_EQ(taps, 2);

    seen.clear();
    queued.clear();
    driver.drag({50, 100}, {250, 300}, 4);
    // The watch holds a pointer to a local vector, so it is removed before the vector goes out of
    // scope.
    SDL_DelEventWatch(recordMouse, &queued);
    // One press, four moves and one release, so the motions checked below sit at 1 to 4.
    ASSERT_EQ(queued.size(), 6u);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(queued[i].type, static_cast<Uint32>(SDL_MOUSEMOTION));
        EXPECT_EQ(queued[i].state, static_cast<Uint32>(SDL_BUTTON_LMASK)) << "the button is held while moving";
    }
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.front().first, 'b');
    EXPECT_EQ(seen[3].first, 'm');
    EXPECT_EQ(seen.back().first, 'e');
    // Entry 2 is the second of four even steps: 50 + 200 * 2 / 4 = 150 across and 100 + 200 * 2 /
    // 4 = 200 up.
    EXPECT_NEAR(seen[2].second.x, 150, 0.5);
    EXPECT_NEAR(seen[2].second.y, 200, 0.5);
    EXPECT_NEAR(seen.back().second.x, 250, 0.5);
    EXPECT_NEAR(seen.back().second.y, 300, 0.5);
}

TEST_F(SdlInput, ADrivenLoopRunsTheWindowsFramesOnItsFixedStep)
{
    director.setDesignResolutionSize({320, 480}, host::ResolutionPolicy::ExactFit);
    host::SdlOptions o;
    o.frameSize = {320, 480};
    o.software = true;
    o.hidden = true;
    o.fixedStep = true;
    o.stepSeconds = 0;
    // open() returns a value when it fails and nothing when it succeeds, so has_value() means an
    // error here. The same options open properly once the step is positive.
    EXPECT_TRUE(backend.open(o).has_value()) << "a step must be positive";
    o.stepSeconds = 1.0 / 30;
    ASSERT_FALSE(backend.open(o).has_value());
    director.runWithScene(host::Scene::create());
    host::SdlDrivenLoop loop(backend);
    const unsigned long long before = backend.frameCount();
    // One second at 1/30 a step is 30 frames. The total time is compared with a small tolerance
    // because 1/30 has no exact binary form.
    loop.advance(1.0);
    EXPECT_EQ(backend.frameCount() - before, 30u) << "each frame the window's own, drawn and presented";
    EXPECT_NEAR(director.totalTime(), 1.0, 1e-9);
    EXPECT_DOUBLE_EQ(loop.frameSeconds(), 1.0 / 30);
}

TEST_F(SdlInput, ClosingTheWindowStopsTheLoopOnce)
{
    openBackend({480, 720});
    int quits = 0;
    backend.setOnQuit([&] { ++quits; });
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    // Both the window's close event and SDL's quit event are waiting when the loop starts, yet the
    // quit handler may run only once.
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
    const unsigned long long before = backend.frameCount();
    EXPECT_EQ(backend.run(100), 1);
    EXPECT_TRUE(backend.quitRequested());
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(backend.frameCount(), before); // the quitting frame draws nothing
}

} // namespace
