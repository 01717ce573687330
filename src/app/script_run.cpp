/*
 * Turns a script text, one step to a line, into a list of steps and plays them on a running app,
 * writing a line of output as they go. parseScript picks a row of kSteps by the line's first word
 * and lets that row's parser fill the Step; the whole text must parse before runScript is given
 * anything to play. runScript finds the row again by the step's kind and calls its runner. The
 * runners share one Run, through which a wait-turn tells the later steps that the battle is over.
 * A runner that answers false ends the run at once, while one that clears `allFound` lets it go on
 * but makes the end result false.
 */
#include "app/script_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/http_request.h"
#include "app/scene_table.h"
#include "app/shown_cards.h"
#include "app/win01b_data.h"
#include "data/json_record.h"
#include "data/settings_keys.h"
#include "host/backend/headless/driven_loop.h"
#include "host/backend/headless/test_driver.h"
#include "host/engine/director.h"
#include "host/engine/menu.h"
#include "host/engine/node.h"
#include "host/engine/scroll_view.h"
#include "host/engine/table_view.h"
#include "host/native/native_services.h"
#include "host/store/protected_store.h"
#include "host/util/number_text.h"

namespace gamescript {

namespace {

// The longest time a step may be given, 3600 itself included. The parsers' error texts spell the
// number out, so they have to change along with it.
constexpr double kMaxWaitSeconds = 3600;

// Splits at any run of white space, so indentation, tabs and the "\r" of a CRLF line end all drop
// out. A blank line gives an empty list, which parseScript skips.
std::vector<std::string> words(std::string_view line)
{
    std::istringstream in{std::string(line)};
    std::vector<std::string> out;
    for (std::string w; in >> w;) {
        out.push_back(w);
    }
    return out;
}

host::Unexpected<std::string> lineError(int line, const std::string& what)
{
    return host::fail("script line " + std::to_string(line) + ": " + what);
}

// The running scene's key: its name, or the key the scene table keeps it under (the first screen
// is no switch's).
std::string runningKey(app::App& app)
{
    // Without a running scene the key is empty. A scene that has a name answers with it and the
    // table is not asked.
    const auto scene = app.director().runningScene();
    if (!scene || !scene->getName().empty()) {
        return scene ? scene->getName() : std::string();
    }
    // The match is by the scene object itself, not by anything it holds. Without a table, or with
    // a scene the table doesn't keep, the key stays empty, and failure messages then show nothing
    // for the screen.
    if (const auto* table = app.findState<app::SceneTable>()) {
        for (const auto& key : table->keys()) {
            if (table->scene(key) == scene) {
                return key;
            }
        }
    }
    return {};
}

// The first visible node that a layout stored under `name` in the running scene.
host::NodePtr visibleMember(app::App& app, const std::string& name)
{
    host::NodePtr found;
    if (const auto scene = app.director().runningScene()) {
        // The walk is not broken off at a match: once `found` is set, the remaining nodes are
        // passed over, so the first match in walk order wins.
        host::forEachDescendant(*scene, [&](host::Node& n) {
            if (found || !n.isVisibleInTree()) {
                return;
            }
            // The holder and the member are checked apart, since a layout may store a node that
            // sits elsewhere in the tree. A hidden member doesn't end the search: another layout
            // may hold a visible one under the same name.
            if (auto m = n.getMember(name); m && m->isVisibleInTree()) {
                found = std::move(m);
            }
        });
    }
    return found;
}

// Whether `key` is one of the "|"-separated `keys`.
bool oneOf(std::string_view keys, std::string_view key)
{
    // With keys "home|battle" and key "battle": the bar is at 4, "home" differs, five characters
    // go, and the rest, "battle", has no bar and matches whole. Parts are compared in full, so
    // "bat" would not match. An empty key, as runningKey gives without a scene, matches only an
    // empty part.
    while (true) {
        const auto bar = keys.find('|');
        if (keys.substr(0, bar) == key) {
            return true;
        }
        if (bar == std::string_view::npos) {
            return false;
        }
        keys.remove_prefix(bar + 1);
    }
}

// Seconds from a word, in (0, 3600]; nothing when it is not such a number.
std::optional<double> positiveSeconds(const std::string& word)
{
    // The test is written as !(x > 0) rather than x <= 0 because a NaN fails every comparison:
    // this way it is refused as well.
    const auto seconds = host::parseNumber<double>(word);
    if (!seconds || !(*seconds > 0) || *seconds > kMaxWaitSeconds) {
        return std::nullopt;
    }
    return seconds;
}

// Runs frames until `done` or `seconds` of game time have passed.
bool runUntil(host::DrivenLoop& backend, double seconds, const std::function<bool()>& done)
{
    // `done` is asked before the first frame, so a condition that already holds costs no game
    // time, and once more after the last frame. With frames of 0.25 s and a limit of 0.5 it is
    // asked three times around two frames. Callers rely on being asked once per frame, as their
    // conditions also refresh what they captured. The frame time must be above zero, or the limit
    // is never reached.
    for (double waited = 0; !done(); waited += backend.frameSeconds()) {
        if (waited >= seconds) {
            return false;
        }
        backend.frame();
    }
    return true;
}

// What the guide shows on the running scene (the guide's module may not have run yet).
std::optional<GuideShown> guideShown(app::App& app)
{
    // The entry is looked up again after the module ran. If it is still absent the answer is the
    // same as for no guide mask, so callers need no separate case.
    if (app.entries().find<ScriptGuideShown>() == nullptr) {
        app.modules().exec(std::string(ScriptGuideShown::module));
    }
    const auto* shown = app.entries().find<ScriptGuideShown>();
    return shown != nullptr ? (*shown)() : std::nullopt;
}

// Text for output lines: guide "intro", step "2" and a hole at 10, 20 of 30 by 40 give "intro 2
// (hole 10 20 30 40)". A mask with an empty guide name is called the blocker.
std::string describeShown(const std::optional<GuideShown>& shown)
{
    if (!shown) {
        return "no guide mask";
    }
    std::ostringstream out;
    out << (shown->guide.empty() ? std::string("the blocker") : shown->guide + " " + shown->step);
    if (shown->hole) {
        const auto& r = *shown->hole;
        out << " (hole " << r.origin.x << " " << r.origin.y << " " << r.size.width << " " << r.size.height << ")";
    }
    return out.str();
}

// What a tap at a design point reaches on the running scene, the guide mask's own nodes left out,
// topmost (drawn last) first: enabled buttons, and the rows of lists that take taps on their rows.
struct Tappable {
    // Owning, so the node outlives the walk that found it, even if the screen drops it meanwhile.
    host::NodePtr node;
    bool row = false;
};
// Collects in the order the nodes are met and turns the list round at the end.
std::vector<Tappable> tappablesAt(app::App& app, host::Vec2 point)
{
    std::vector<Tappable> found;
    std::function<void(host::Node&)> visit = [&](host::Node& n) {
        // Returning here leaves out the whole subtree, so nothing under a hidden node or inside
        // the guide's mask is ever counted.
        if (!n.isVisible() || n.typeName() == "GuideMask") {
            return;
        }
        // A disabled menu adds nothing itself, but the walk still goes on into its children.
        if (auto* menu = dynamic_cast<host::Menu*>(&n); menu != nullptr && menu->isEnabled()) {
            if (auto item = menu->itemForTouch(point)) {
                found.push_back({std::move(item), false});
            }
        }
        // A row counts only if the list reacts to taps, the point is inside the list, and no
        // clipping ancestor cuts the list off there.
        if (auto* list = dynamic_cast<host::TableView*>(&n);
            list != nullptr && list->takesTaps() && list->hitTest(point) && host::insideClippingAncestors(n, point)) {
            // The point is taken into the container's own space, since the rows are placed in the
            // container and it is what moves under the list. A point beyond the rows, or an index
            // without a live cell, adds nothing.
            const auto index = list->indexAtContainerPoint(list->getContainer()->convertToNodeSpace(point));
            if (auto cell = index ? list->cellAtIndex(*index) : nullptr) {
                found.push_back({std::move(cell), true});
            }
        }
        for (const auto& child : n.getChildren()) {
            visit(*child);
        }
    };
    if (const auto scene = app.director().runningScene()) {
        visit(*scene);
    }
    // A parent is met before its children and earlier siblings before later ones, so the last one
    // met lies on top. runTapGuide names the front one in its output.
    std::reverse(found.begin(), found.end());
    return found;
}

// What the output calls it: a button's handler name, else the layout member it is stored as.
std::string tappableName(const Tappable& t)
{
    if (t.row) {
        return "a row of a list";
    }
    const auto* item = dynamic_cast<const host::MenuItem*>(t.node.get());
    if (item != nullptr && !item->handlerName().empty()) {
        return item->handlerName();
    }
    // The climb starts at the parent and the nearest holder wins. Members are weak handles, so
    // each is locked to be compared; one whose node is gone can't match.
    for (const host::Node* n = t.node->getParent(); n != nullptr; n = n->getParent()) {
        for (const auto& [name, member] : n->members()) {
            if (member.lock() == t.node) {
                return name;
            }
        }
    }
    return "a button without a name";
}

// ---- Reading a script: one function per step word, each filling the step from the line's words.
// A parser answers false when the words do not make its step (the line gets the usage error), an
// error when a value is wrong.

using Words = std::vector<std::string>;
using StepParser = host::Result<bool> (*)(const Words& w, std::string_view line, Step& step);

// For example: wait takes seconds from 0 to 3600, not "abc". parseScript puts the line number in
// front.
host::Unexpected<std::string> badValue(const std::string& what, const std::string& word)
{
    return host::fail(what + ", not \"" + word + "\"");
}

// `first` is the name and `second` the password. Both are single words, so neither can hold a
// space, nor a "#", which takeLine cuts off as a comment.
host::Result<bool> parseAccount(const Words& w, std::string_view, Step& step)
{
    if (w.size() != 3) {
        return false;
    }
    step.first = w[1];
    step.second = w[2];
    return true;
}

// tap, tap-member and screenshot: one name.
host::Result<bool> parseName(const Words& w, std::string_view, Step& step)
{
    if (w.size() != 2) {
        return false;
    }
    step.first = w[1];
    return true;
}

// tap-text: the rest of the line, spaces inside kept.
host::Result<bool> parseRestOfLine(const Words& w, std::string_view line, Step& step)
{
    if (w.size() < 2) {
        return false;
    }
    // For "  tap-text  New  game": the word starts at 2 and ends at 10, the blanks are skipped up
    // to 12, and "New  game" is kept with both inner spaces. The check for two words above
    // guarantees that something other than a blank follows, so `rest` is a real position.
    const auto rest = line.find_first_not_of(" \t", line.find(w[0]) + w[0].size());
    step.first = std::string(line.substr(rest));
    // The end needs its own trim because takeLine cuts at "\n" alone, which leaves the "\r" of a
    // CRLF file on the line.
    while (!step.first.empty() &&
           (step.first.back() == ' ' || step.first.back() == '\t' || step.first.back() == '\r')) {
        step.first.pop_back();
    }
    return true;
}

// wait-text: the words of the text, then seconds when the last of several words is a number.
host::Result<bool> parseWaitText(const Words& w, std::string_view, Step& step)
{
    if (w.size() < 2) {
        return false;
    }
    step.seconds = kDefaultWaitSeconds;
    auto text = w;
    // A lone word is text even if it is a number: "wait-text 20" waits for "20". With more words
    // the last number is the time: "wait-text Level 5" waits 5 s for "Level", and "wait-text Level
    // 5 30" waits 30 s for "Level 5".
    if (text.size() > 2) {
        if (const auto seconds = host::parseNumber<double>(text.back())) {
            // A last word that is a number but out of range is an error; it does not fall back to
            // being part of the text.
            if (!(*seconds > 0) || *seconds > kMaxWaitSeconds) {
                return badValue("wait-text waits up to 3600 seconds", text.back());
            }
            step.seconds = *seconds;
            text.pop_back();
        }
    }
    // Starts at 1 to leave out the step word. The words are joined by single spaces, so runs of
    // spaces shrink here, unlike in tap-text.
    for (std::size_t i = 1; i < text.size(); ++i) {
        step.first += (i > 1 ? " " : "") + text[i];
    }
    return true;
}

host::Result<bool> parseWait(const Words& w, std::string_view, Step& step)
{
    if (w.size() != 2) {
        return false;
    }
    const auto seconds = host::parseNumber<double>(w[1]);
    // Zero is allowed here, unlike in the steps that wait for something. The negated comparison
    // refuses a NaN too.
    if (!seconds || !(*seconds >= 0) || *seconds > kMaxWaitSeconds) {
        return badValue("wait takes seconds from 0 to 3600", w[1]);
    }
    step.seconds = *seconds;
    return true;
}

// The mission code is checked as a positive number but stored as text; runBattle reads it as a
// number again.
host::Result<bool> parseBattle(const Words& w, std::string_view, Step& step)
{
    if (w.size() != 3) {
        return false;
    }
    const auto mission = host::parseNumber<long long>(w[1]);
    const auto seconds = host::parseNumber<double>(w[2]);
    if (!mission || *mission <= 0 || !seconds || !(*seconds > 0) || *seconds > kMaxWaitSeconds) {
        return host::fail("battle takes a mission code and seconds up to 3600");
    }
    step.first = w[1];
    step.seconds = *seconds;
    return true;
}

// wait-scene and wait-member: a name and the seconds to wait for it.
host::Result<bool> parseNameAndSeconds(const Words& w, std::string_view, Step& step)
{
    if (w.size() != 2 && w.size() != 3) {
        return false;
    }
    // For wait-scene this may be several keys joined by "|". They stay one word here and are taken
    // apart by oneOf at each check.
    step.first = w[1];
    step.seconds = kDefaultWaitSeconds;
    if (w.size() == 3) {
        const auto seconds = positiveSeconds(w[2]);
        if (!seconds) {
            return badValue(w[0] + " waits up to 3600 seconds", w[2]);
        }
        step.seconds = *seconds;
    }
    return true;
}

host::Result<bool> parseAutoShots(const Words& w, std::string_view, Step& step)
{
    // A word other than on or off gives the general usage error, not a message about the value.
    if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) {
        return false;
    }
    step.first = w[1];
    return true;
}

host::Result<bool> parseDrag(const Words& w, std::string_view, Step& step)
{
    if (w.size() != 5 && w.size() != 6) {
        return false;
    }
    // Word 0 is the step's own, so coordinate i stands in word i + 1; `points` ends up as X1, Y1,
    // X2, Y2. Negative numbers pass, infinities and NaN don't.
    for (std::size_t i = 0; i < 4; ++i) {
        const auto v = host::parseNumber<double>(w[i + 1]);
        if (!v || !std::isfinite(*v)) {
            return badValue("drag takes four numbers X1 Y1 X2 Y2", w[i + 1]);
        }
        step.points[i] = *v;
    }
    step.seconds = kDefaultDragSeconds;
    if (w.size() == 6) {
        const auto seconds = positiveSeconds(w[5]);
        if (!seconds) {
            return badValue("drag lasts up to 3600 seconds", w[5]);
        }
        step.seconds = *seconds;
    }
    return true;
}

// The waits of the battle and the guide: seconds, optional.
host::Result<bool> parseOptionalSeconds(const Words& w, std::string_view, Step& step)
{
    if (w.size() > 2) {
        return false;
    }
    step.seconds = kDefaultWaitSeconds;
    if (w.size() == 2) {
        const auto seconds = positiveSeconds(w[1]);
        if (!seconds) {
            return badValue(w[0] + " waits up to 3600 seconds", w[1]);
        }
        step.seconds = *seconds;
    }
    return true;
}

// The time has no default and must be above zero. It is real time: see runBackground.
host::Result<bool> parseBackground(const Words& w, std::string_view, Step& step)
{
    if (w.size() != 2) {
        return false;
    }
    const auto seconds = positiveSeconds(w[1]);
    if (!seconds) {
        return badValue("background takes seconds up to 3600", w[1]);
    }
    step.seconds = *seconds;
    return true;
}

// Any further word makes it a usage error. The step needs no more than the line and kind that
// parseScript has set.
host::Result<bool> parseNoArguments(const Words& w, std::string_view, Step&)
{
    return w.size() == 1;
}

// ---- Running a script: one function per step kind. A runner answers false when the run stops
// there; a step that fails and lets the run go on clears `allFound`.

struct Run {
    // The references are borrowed for the length of one runScript call; the flags below are what
    // carries over from step to step.
    app::App& app;
    host::DrivenLoop& backend;
    host::TestDriver& driver;
    std::ostream& out;
    const ScreenshotWriter& screenshot;
    // Cleared by steps that miss their target but don't stop the run. No runner sets it back, so a
    // single miss decides the final answer.
    bool allFound = true;
    bool battleOver = false; // a wait-turn found it so: on to the next wait-scene
    bool inBattle = false;   // an earlier wait-turn saw a battle running
};
using StepRunner = bool (*)(Run& run, const Step& step);

bool runAccount(Run& run, const Step& step)
{
    // Saved as the account screen saves it: both in the protected store.
    if (auto failed = run.app.secrets().set(data::kAccountName.key, step.first)) {
        // The store answers with an error text on failure and with nothing on success. The
        // password is tried only once the name is saved.
        run.out << "> account: not saved: " << *failed << "\n";
    } else if (auto failedPass = run.app.secrets().set(data::kPassword.key, step.second)) {
        run.out << "> account: not saved: " << *failedPass << "\n";
    } else {
        run.out << "> account saved\n";
    }
    return true;
}

// A missing button is reported and the run goes on; the same holds for the other two taps by name
// or text.
bool runTap(Run& run, const Step& step)
{
    if (run.driver.tapHandler(step.first)) {
        run.out << "> tap " << step.first << "\n";
    } else {
        run.out << "> tap " << step.first << ": no such button on the screen\n";
        run.allFound = false;
    }
    return true;
}

bool runTapText(Run& run, const Step& step)
{
    // The whole shown text must equal the step's, so part of a label is not enough. Of several
    // matches the first is tapped.
    const auto found = run.driver.findAll([&](const host::Node& n) {
        const auto shown = host::shownText(n);
        return shown && *shown == step.first && n.isVisible();
    });
    if (!found.empty() && run.driver.tapNode(*found.front())) {
        run.out << "> tap-text " << step.first << "\n";
    } else {
        run.out << "> tap-text " << step.first << ": not on the screen\n";
        run.allFound = false;
    }
    return true;
}

bool runTapMember(Run& run, const Step& step)
{
    const auto node = visibleMember(run.app, step.first);
    // Being found is not enough: the driver must also manage the tap, and either failure gets the
    // same message.
    if (node && run.driver.tapNode(*node)) {
        run.out << "> tap-member " << step.first << "\n";
    } else {
        run.out << "> tap-member " << step.first << ": not on the screen\n";
        run.allFound = false;
    }
    return true;
}

// wait-scene, wait-member and wait-text.
bool runWaitFor(Run& run, const Step& step)
{
    // One runner for three kinds, told apart by the step's kind. Unlike a missed tap, a wait that
    // runs out ends the run.
    const bool scene = step.kind == Step::Kind::WaitScene;
    const char* verb = scene ? "wait-scene " : step.kind == Step::Kind::WaitMember ? "wait-member " : "wait-text ";
    const bool reached = runUntil(run.backend, step.seconds, [&] {
        if (step.kind == Step::Kind::WaitText) {
            // Looked up anew for each check, since the texts change as frames run. The match is on
            // a whole text.
            const auto texts = run.driver.visibleTexts();
            return std::find(texts.begin(), texts.end(), step.first) != texts.end();
        }
        return scene ? oneOf(step.first, runningKey(run.app)) : visibleMember(run.app, step.first) != nullptr;
    });
    if (!reached) {
        run.out << "> " << verb << step.first << ": FAILED, not on the screen after " << step.seconds << " s (line "
                << step.line << "; the screen is " << runningKey(run.app) << ")\n";
        return false;
    }
    run.out << "> " << verb << step.first << "\n";
    return true;
}

bool runScreenshot(Run& run, const Step& step)
{
    // The writer answers with an error text on failure and nothing on success. Without a writer
    // the step counts as failed, so a script with screenshots can't end well in a run that has no
    // means to write them.
    const auto failed = run.screenshot ? run.screenshot(step.first) : std::optional<std::string>("no renderer");
    if (failed) {
        run.out << "> screenshot " << step.first << ": not written: " << *failed << "\n";
        run.allFound = false;
    } else {
        run.out << "> screenshot " << step.first << " (" << runningKey(run.app) << ")\n";
    }
    return true;
}

bool runAutoShots(Run& run, const Step& step)
{
    run.app.modules().exec(std::string(ScriptAutoShots::module)); // the battle module may not have run yet
    app::callEntry<ScriptAutoShots>(run.app, step.first == "on");
    run.out << "> auto-shots " << step.first << "\n";
    return true;
}

bool runBattle(Run& run, const Step& step)
{
    run.out << "> battle " << step.first << "\n";
    app::callEntry<ScriptBattle>(run.app, host::parseNumber<long long>(step.first).value_or(0), true);
    std::string outcome;
    // Goes in half seconds and stops at the first outcome that isn't empty. The time is rounded up
    // to the next half: 0.7 s without an outcome takes two passes, 1.0 s of game time.
    for (double waited = 0; waited < step.seconds && outcome.empty(); waited += 0.5) {
        run.backend.advance(0.5);
        // Looked up in each pass, so an entry that is registered only after the battle has started
        // is still picked up.
        if (const auto* fn = run.app.entries().find<ScriptBattleOutcome>()) {
            outcome = (*fn)();
        }
    }
    run.out << "> battle " << step.first << ": " << (outcome.empty() ? std::string("no outcome yet") : outcome) << "\n";
    return true;
}

bool runDrag(Run& run, const Step& step)
{
    const host::Vec2 from{step.points[0], step.points[1]};
    const host::Vec2 to{step.points[2], step.points[3]};
    // Turns the time into frames: 0.5 s at 1/60 s a frame is 30. The lower bound gives a drag
    // shorter than half a frame one frame instead of none; the upper bound keeps the count within
    // an int for the cast.
    const auto frames = data::wholeNumberClamped(std::round(step.seconds / run.backend.frameSeconds()), {1, 1'000'000});
    run.driver.drag(from, to, static_cast<int>(frames));
    run.out << "> drag " << from.x << " " << from.y << " " << to.x << " " << to.y << "\n";
    return true;
}

bool runWaitTurn(Run& run, const Step& step)
{
    if (run.app.entries().find<ScriptTurnUp>() == nullptr) {
        run.app.modules().exec(std::string(ScriptTurnUp::module)); // the battle module may not have run yet
    }
    const auto* turnUp = run.app.entries().find<ScriptTurnUp>();
    // A battle seen by this or an earlier wait-turn and gone now is over: ended, or left for home
    // when the room dropped a phone that was stopped meanwhile.
    const bool reached = runUntil(run.backend, step.seconds, [&] {
        // Below 0 means no battle, 0 or more a battle running, and 1 a turn to shoot. A missing
        // entry reads as no battle.
        const int now = turnUp != nullptr ? (*turnUp)() : -1;
        // A negative answer means the end only after a battle was seen. With answers -1, 0, -1 the
        // first is just waited through, the 0 sets `inBattle`, and the last ends the wait as over.
        run.battleOver = run.inBattle && now < 0;
        run.inBattle = run.inBattle || now >= 0;
        return now == 1 || run.battleOver;
    });
    if (!reached) {
        run.out << "> wait-turn: FAILED, no turn to shoot after " << step.seconds << " s (line " << step.line
                << "; the screen is " << runningKey(run.app) << ")\n";
        return false;
    }
    // An ended battle is a success, not a failure. `battleOver` stays set and makes runScript pass
    // over the steps up to the next wait-scene.
    run.out << (run.battleOver ? "> wait-turn: the battle is over (" + runningKey(run.app) + ")\n" : "> wait-turn\n");
    return true;
}

bool runBackground(Run& run, const Step& step)
{
    // As the platform does it: the events on the main thread, and no frame in between.
    auto& life = run.app.native().lifeEvents();
    life.raiseEnterBackground();
    // Flushed so that the line is out before the thread stops. The sleep is real time, while the
    // other steps count game time.
    run.out << "> background " << step.seconds << "\n" << std::flush;
    std::this_thread::sleep_for(std::chrono::duration<double>(step.seconds));
    life.raiseEnterForeground();
    run.out << "> foreground\n";
    return true;
}

bool runCheckBars(Run& run, const Step& step)
{
    if (run.app.entries().find<ScriptCheckBars>() == nullptr) {
        run.app.modules().exec(std::string(ScriptCheckBars::module));
    }
    const auto* check = run.app.entries().find<ScriptCheckBars>();
    // The entry answers with an empty text when all agrees, else with what differs. A missing
    // entry counts as a difference, so the step can't pass without having checked anything.
    const std::string differs = check != nullptr ? (*check)() : std::string("no top bar in this game");
    if (differs.empty()) {
        run.out << "> check-bars (" << runningKey(run.app) << ")\n";
    } else {
        run.out << "> check-bars: FAILED, " << differs << " (line " << step.line << "; the screen is "
                << runningKey(run.app) << ")\n";
        run.allFound = false;
    }
    return true;
}

bool runCheckCard(Run& run, const Step& step)
{
    const auto check = app::checkShownCards(run.app);
    // At least one figure must have been compared: a screen without cards has no differences
    // either, and would otherwise pass.
    if (check.figures > 0 && check.differs.empty()) {
        run.out << "> check-card (" << runningKey(run.app) << "): " << check.figures << " figures of " << check.cards
                << (check.cards == 1 ? " card" : " cards") << "\n";
        return true;
    }
    run.out << "> check-card: FAILED, "
            << (check.figures == 0 ? std::string("the screen shows no card's figures") : check.differs) << " (line "
            << step.line << "; the screen is " << runningKey(run.app) << ")\n";
    run.allFound = false;
    return true;
}

// Whether a pending request's mask covers the running scene: it swallows every touch, a player's
// tap on the guide's hole or bubble included.
bool requestMaskShown(app::App& app)
{
    const auto scene = app.director().runningScene();
    // Only a direct child of the scene is looked for. No scene or no mask means the touches are
    // not covered.
    const auto mask = scene ? scene->getChildByTag(app::kConnectionMaskTag) : nullptr;
    return mask && mask->isVisible();
}

// tap-hole and tap-bubble.
bool runTapGuide(Run& run, const Step& step)
{
    const bool hole = step.kind == Step::Kind::TapHole;
    const char* verb = hole ? "> tap-hole" : "> tap-bubble";
    // A hole waits for a button under it too: a menu is disabled for a moment after a tap.
    std::optional<GuideShown> shown;
    std::vector<Tappable> buttons;
    // Reads the hole without a test, so it may be called only when there is one. The wait below
    // tests it first, and after a successful wait for a hole `buttons` is filled, which implies a
    // hole. A hole at 100, 200 of 40 by 20 gives 120, 210.
    const auto centre = [&] {
        const host::Rect& r = *shown->hole;
        return host::Vec2{r.midX(), r.midY()};
    };
    const bool reached = runUntil(run.backend, step.seconds, [&] {
        // Read before the request mask is tested, so that the failure messages describe the guide
        // as it was last seen, even if the mask stayed up to the end.
        shown = guideShown(run.app);
        if (requestMaskShown(run.app)) {
            return false;
        }
        if (!hole) {
            return shown && shown->bubbleReady;
        }
        // Without a hole the list is emptied, so a button from an earlier frame can't count.
        buttons = shown && shown->hole ? tappablesAt(run.app, centre()) : decltype(buttons){};
        return !buttons.empty();
    });
    // A hole that was there but not ready to tap gets its own message; other timeouts, for a hole
    // or a bubble, get the next one.
    if (!reached && hole && shown && shown->hole) {
        run.out << verb << ": FAILED, the hole of " << describeShown(shown)
                << " lies over no enabled button or list row after " << step.seconds << " s (line " << step.line
                << "; the screen is " << runningKey(run.app) << ")\n";
        return false;
    }
    if (!reached) {
        run.out << verb << ": FAILED, no guide " << (hole ? "hole" : "bubble") << " after " << step.seconds
                << " s (line " << step.line << "; the screen is " << runningKey(run.app) << ", " << describeShown(shown)
                << ")\n";
        return false;
    }
    const auto win = run.app.director().getWinSize();
    // A bubble has no target of its own, so the middle of the window is tapped.
    const host::Vec2 at = hole ? centre() : host::Vec2{win.width / 2, win.height / 2};
    // The name and the scene's key are taken before the tap, as the tap may change the screen they
    // are read from.
    const std::string under = hole ? ": " + tappableName(buttons.front()) : std::string();
    const std::string sceneBefore = runningKey(run.app);
    run.out << verb << " " << describeShown(shown) << under << "\n";
    run.driver.tapAt(at);
    // The tap leads on: another step, no mask, or another screen.
    const bool ledOn = runUntil(run.backend, step.seconds,
                                [&] { return guideShown(run.app) != shown || runningKey(run.app) != sceneBefore; });
    if (!ledOn) {
        run.out << verb << ": FAILED, the tap led nowhere: " << describeShown(shown) << " is still shown after "
                << step.seconds << " s (line " << step.line << ")\n";
        return false;
    }
    return true;
}

// shoot-boss and shoot-partner.
bool runShoot(Run& run, const Step& step)
{
    if (run.app.entries().find<ScriptAimAt>() == nullptr) {
        run.app.modules().exec(std::string(ScriptAimAt::module));
    }
    const auto* aim = run.app.entries().find<ScriptAimAt>();
    const bool partner = step.kind == Step::Kind::ShootPartner;
    const char* verb = partner ? "> shoot-partner" : "> shoot-boss";
    std::optional<std::array<double, 4>> drag;
    const bool up = runUntil(run.backend, step.seconds, [&] {
        // The aim is asked for in each frame and gives the drag to make, start point then end
        // point, or nothing while no shot can be made. Without the entry the wait simply runs out.
        drag = aim != nullptr ? (*aim)(partner ? AimTarget::Partner : AimTarget::Boss) : std::nullopt;
        return drag.has_value();
    });
    if (!up) {
        run.out << verb << ": FAILED, no ball up to shoot after " << step.seconds << " s (line " << step.line
                << "; the screen is " << runningKey(run.app) << ", " << describeShown(guideShown(run.app)) << ")\n";
        return false;
    }
    // At whole units, as a mouse gives whole pixels: the window (a pixel a unit on the battle's
    // screen) and the headless run then fight the same battle.
    auto d = *drag;
    // For example 100.4 becomes 100 and 249.6 becomes 250. The output below prints the same whole
    // numbers that were dragged, so they can be used in a drag step.
    for (double& v : d) {
        v = std::round(v);
    }
    // The drag is spread over 12 frames whatever the step's seconds, which limit only the wait for
    // the ball.
    run.driver.drag({d[0], d[1]}, {d[2], d[3]}, 12);
    run.out << verb << " " << std::lround(d[0]) << " " << std::lround(d[1]) << " " << std::lround(d[2]) << " "
            << std::lround(d[3]) << "\n";
    return true;
}

bool runWaitGuideEnd(Run& run, const Step& step)
{
    std::optional<GuideShown> shown;
    const bool reached = runUntil(run.backend, step.seconds, [&] {
        // Kept for the failure message alone; the tutorial's end is judged by the player's data.
        shown = guideShown(run.app);
        const auto& player = run.app.state<app::Win01bData>().playerInfo;
        // Without player data the tutorial counts as not over. A step beyond the last one also
        // ends the wait.
        return player && player->guideStep >= kLastGuideStep;
    });
    if (!reached) {
        const auto& player = run.app.state<app::Win01bData>().playerInfo;
        // The step is given as 0 when there is no player data.
        run.out << "> wait-guide-end: FAILED, the tutorial is not over after " << step.seconds << " s (line "
                << step.line << "; the screen is " << runningKey(run.app) << ", " << describeShown(shown)
                << ", tutorial step " << (player ? player->guideStep : 0) << ")\n";
        return false;
    }
    run.out << "> wait-guide-end: tutorial step " << kLastGuideStep << "\n";
    return true;
}

bool runWait(Run& run, const Step& step)
{
    // Runs the game for that long without looking for anything, so this step can't fail.
    run.backend.advance(step.seconds);
    run.out << "> wait " << step.seconds << "\n";
    return true;
}

bool runShow(Run& run, const Step&)
{
    run.out << "> show " << runningKey(run.app) << "\n";
    // Empty texts are left out, as they would print as bare indented lines.
    for (const auto& text : run.driver.visibleTexts()) {
        if (!text.empty()) {
            run.out << "  " << text << "\n";
        }
    }
    return true;
}

// ---- The steps: the word that starts a line, its kind, how it is read and how it is run.
struct StepSyntax {
    // parseScript finds a row by its word, runScript by its kind, so both must be unique: the
    // first match is taken.
    std::string_view word;
    Step::Kind kind;
    StepParser parse;
    StepRunner run;
};
// A new step needs its row here with both functions. Several words may share a parser or a runner;
// the shared runners then tell them apart by the kind.
constexpr std::array kSteps{
    StepSyntax{"account", Step::Kind::Account, parseAccount, runAccount},
    StepSyntax{"tap", Step::Kind::Tap, parseName, runTap},
    StepSyntax{"tap-text", Step::Kind::TapText, parseRestOfLine, runTapText},
    StepSyntax{"tap-member", Step::Kind::TapMember, parseName, runTapMember},
    StepSyntax{"wait", Step::Kind::Wait, parseWait, runWait},
    StepSyntax{"wait-scene", Step::Kind::WaitScene, parseNameAndSeconds, runWaitFor},
    StepSyntax{"wait-member", Step::Kind::WaitMember, parseNameAndSeconds, runWaitFor},
    StepSyntax{"wait-text", Step::Kind::WaitText, parseWaitText, runWaitFor},
    StepSyntax{"show", Step::Kind::Show, parseNoArguments, runShow},
    StepSyntax{"screenshot", Step::Kind::Screenshot, parseName, runScreenshot},
    StepSyntax{"auto-shots", Step::Kind::AutoShots, parseAutoShots, runAutoShots},
    StepSyntax{"battle", Step::Kind::Battle, parseBattle, runBattle},
    StepSyntax{"drag", Step::Kind::Drag, parseDrag, runDrag},
    StepSyntax{"wait-turn", Step::Kind::WaitTurn, parseOptionalSeconds, runWaitTurn},
    StepSyntax{"background", Step::Kind::Background, parseBackground, runBackground},
    StepSyntax{"check-bars", Step::Kind::CheckBars, parseNoArguments, runCheckBars},
    StepSyntax{"check-card", Step::Kind::CheckCard, parseNoArguments, runCheckCard},
    StepSyntax{"tap-hole", Step::Kind::TapHole, parseOptionalSeconds, runTapGuide},
    StepSyntax{"tap-bubble", Step::Kind::TapBubble, parseOptionalSeconds, runTapGuide},
    StepSyntax{"shoot-boss", Step::Kind::ShootBoss, parseOptionalSeconds, runShoot},
    StepSyntax{"shoot-partner", Step::Kind::ShootPartner, parseOptionalSeconds, runShoot},
    StepSyntax{"wait-guide-end", Step::Kind::WaitGuideEnd, parseOptionalSeconds, runWaitGuideEnd},
};

// Null for an unknown word, which parseScript turns into the usage error. The pointer is into the
// constant table, so it stays valid.
const StepSyntax* syntaxOf(std::string_view word)
{
    const auto it = std::find_if(kSteps.begin(), kSteps.end(), [&](const StepSyntax& s) { return s.word == word; });
    return it != kSteps.end() ? &*it : nullptr;
}

// The kind must have a row in kSteps, because the search result is used without a test. Steps made
// by parseScript meet this, as their kind comes from a row.
const StepSyntax& syntaxOf(Step::Kind kind)
{
    return *std::find_if(kSteps.begin(), kSteps.end(), [&](const StepSyntax& s) { return s.kind == kind; });
}

// The answer both to an unknown first word and to a known one with the wrong number or form of
// words. It is written out by hand, not built from the table.
constexpr std::string_view kUsage = "expected \"account NAME PASSWORD\", \"tap HANDLER\", \"tap-text TEXT\", "
                                    "\"tap-member NAME\", \"wait SECONDS\", \"wait-scene KEY [SECONDS]\", "
                                    "\"wait-member NAME [SECONDS]\", \"wait-text TEXT [SECONDS]\", \"screenshot "
                                    "FILE\", \"auto-shots on|off\", "
                                    "\"battle MISSION SECONDS\", \"drag X1 Y1 X2 Y2 [SECONDS]\", "
                                    "\"wait-turn [SECONDS]\", \"tap-hole [SECONDS]\", \"tap-bubble [SECONDS]\", "
                                    "\"wait-guide-end [SECONDS]\", \"background SECONDS\", \"check-bars\", "
                                    "\"check-card\" or \"show\"";

// The next line of `text`, taken off it, its comment cut.
std::string_view takeLine(std::string_view& text)
{
    // From "tap a # note\nshow" it returns "tap a " and leaves "show". A last line without a line
    // end leaves `text` empty, which ends parseScript's loop. The cut at "#" knows no quoting, so
    // no step's text can hold one.
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (const auto hash = line.find('#'); hash != std::string_view::npos) {
        line = line.substr(0, hash);
    }
    return line;
}

} // namespace

// Stops at the first bad line and returns its error alone, without the steps read so far.
host::Result<std::vector<Step>> parseScript(std::string_view text)
{
    std::vector<Step> steps;
    // Blank and comment lines are counted too, so the numbers in messages match the script as
    // written.
    for (int lineNo = 1; !text.empty(); ++lineNo) {
        const std::string_view line = takeLine(text);
        const auto w = words(line);
        if (w.empty()) {
            continue;
        }
        const auto* syntax = syntaxOf(w[0]);
        Step step;
        step.line = lineNo;
        // For an unknown word the kind is a mere filler: `parsed` is then false and the step is
        // dropped below.
        step.kind = syntax != nullptr ? syntax->kind : Step::Kind::Show;
        const auto parsed = syntax != nullptr ? syntax->parse(w, line, step) : host::Result<bool>(false);
        // Two levels of failure: an error carries its own message about a value, while a plain
        // false means the words don't form the step and gets the usage text.
        if (!parsed) {
            return lineError(lineNo, parsed.error());
        }
        if (!parsed.value()) {
            return lineError(lineNo, std::string(kUsage));
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

// True only if the run got to its end and no step cleared `allFound`.
bool runScript(app::App& app, host::DrivenLoop& backend, const std::vector<Step>& steps, std::ostream& out,
               const ScreenshotWriter& screenshot)
{
    host::TestDriver driver(backend);
    Run run{app, backend, driver, out, screenshot};
    for (const auto& step : steps) {
        // Once a wait-turn has found the battle over, the remaining shots and waits meant for it
        // are passed over without output. If no wait-scene follows, the script ends here and still
        // counts as complete.
        if (run.battleOver && step.kind != Step::Kind::WaitScene) {
            continue;
        }
        // Cleared before the step runs, so that a wait-scene brings the script back to normal and
        // only a new wait-turn can set it again.
        run.battleOver = false;
        if (!syntaxOf(step.kind).run(run, step)) {
            return false;
        }
    }
    return run.allFound;
}

} // namespace gamescript
