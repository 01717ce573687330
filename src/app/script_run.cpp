#include "app/script_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/scene_table.h"
#include "app/win01b_data.h"
#include "data/json_record.h"
#include "data/settings_keys.h"
#include "host/backend/headless/headless_backend.h"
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

constexpr double kMaxWaitSeconds = 3600;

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
    const auto scene = app.director().runningScene();
    if (!scene || !scene->getName().empty()) {
        return scene ? scene->getName() : std::string();
    }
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
        host::forEachDescendant(*scene, [&](host::Node& n) {
            if (found || !n.isVisibleInTree()) {
                return;
            }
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
    const auto seconds = host::parseNumber<double>(word);
    if (!seconds || !(*seconds > 0) || *seconds > kMaxWaitSeconds) {
        return std::nullopt;
    }
    return seconds;
}

// Runs frames until `done` or `seconds` of game time have passed.
bool runUntil(host::HeadlessBackend& backend, double seconds, const std::function<bool()>& done)
{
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
    if (app.entries().find<ScriptGuideShown>() == nullptr) {
        app.modules().exec(std::string(ScriptGuideShown::module));
    }
    const auto* shown = app.entries().find<ScriptGuideShown>();
    return shown != nullptr ? (*shown)() : std::nullopt;
}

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
    host::NodePtr node;
    bool row = false;
};
std::vector<Tappable> tappablesAt(app::App& app, host::Vec2 point)
{
    std::vector<Tappable> found;
    std::function<void(host::Node&)> visit = [&](host::Node& n) {
        if (!n.isVisible() || n.typeName() == "GuideMask") {
            return;
        }
        if (auto* menu = dynamic_cast<host::Menu*>(&n); menu != nullptr && menu->isEnabled()) {
            if (auto item = menu->itemForTouch(point)) {
                found.push_back({std::move(item), false});
            }
        }
        if (auto* list = dynamic_cast<host::TableView*>(&n);
            list != nullptr && list->takesTaps() && list->hitTest(point) && host::insideClippingAncestors(n, point)) {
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
    for (const host::Node* n = t.node->getParent(); n != nullptr; n = n->getParent()) {
        for (const auto& [name, member] : n->members()) {
            if (member.lock() == t.node) {
                return name;
            }
        }
    }
    return "a button without a name";
}

} // namespace

host::Result<std::vector<Step>> parseScript(std::string_view text)
{
    std::vector<Step> steps;
    int lineNo = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNo;
        if (const auto hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        const auto w = words(line);
        if (w.empty()) {
            continue;
        }
        Step step;
        step.line = lineNo;
        if (w[0] == "account" && w.size() == 3) {
            step.kind = Step::Kind::Account;
            step.first = w[1];
            step.second = w[2];
        } else if (w[0] == "tap" && w.size() == 2) {
            step.kind = Step::Kind::Tap;
            step.first = w[1];
        } else if (w[0] == "tap-text" && w.size() >= 2) {
            step.kind = Step::Kind::TapText;
            const auto rest = line.find_first_not_of(" \t", line.find("tap-text") + 8);
            step.first = std::string(line.substr(rest));
            while (!step.first.empty() &&
                   (step.first.back() == ' ' || step.first.back() == '\t' || step.first.back() == '\r')) {
                step.first.pop_back();
            }
        } else if (w[0] == "wait-text" && w.size() >= 2) {
            step.kind = Step::Kind::WaitText;
            step.seconds = kDefaultWaitSeconds;
            auto text = w;
            if (text.size() > 2) {
                if (const auto seconds = host::parseNumber<double>(text.back())) {
                    if (!(*seconds > 0) || *seconds > kMaxWaitSeconds) {
                        return lineError(lineNo, "wait-text waits up to 3600 seconds, not \"" + text.back() + "\"");
                    }
                    step.seconds = *seconds;
                    text.pop_back();
                }
            }
            for (std::size_t i = 1; i < text.size(); ++i) {
                step.first += (i > 1 ? " " : "") + text[i];
            }
        } else if (w[0] == "wait" && w.size() == 2) {
            const auto seconds = host::parseNumber<double>(w[1]);
            if (!seconds || !(*seconds >= 0) || *seconds > kMaxWaitSeconds) {
                return lineError(lineNo, "wait takes seconds from 0 to 3600, not \"" + w[1] + "\"");
            }
            step.kind = Step::Kind::Wait;
            step.seconds = *seconds;
        } else if (w[0] == "battle" && w.size() == 3) {
            const auto mission = host::parseNumber<long long>(w[1]);
            const auto seconds = host::parseNumber<double>(w[2]);
            if (!mission || *mission <= 0 || !seconds || !(*seconds > 0) || *seconds > kMaxWaitSeconds) {
                return lineError(lineNo, "battle takes a mission code and seconds up to 3600");
            }
            step.kind = Step::Kind::Battle;
            step.first = w[1];
            step.seconds = *seconds;
        } else if (w[0] == "tap-member" && w.size() == 2) {
            step.kind = Step::Kind::TapMember;
            step.first = w[1];
        } else if ((w[0] == "wait-scene" || w[0] == "wait-member") && (w.size() == 2 || w.size() == 3)) {
            step.kind = w[0] == "wait-scene" ? Step::Kind::WaitScene : Step::Kind::WaitMember;
            step.first = w[1];
            step.seconds = kDefaultWaitSeconds;
            if (w.size() == 3) {
                const auto seconds = positiveSeconds(w[2]);
                if (!seconds) {
                    return lineError(lineNo, w[0] + " waits up to 3600 seconds, not \"" + w[2] + "\"");
                }
                step.seconds = *seconds;
            }
        } else if (w[0] == "screenshot" && w.size() == 2) {
            step.kind = Step::Kind::Screenshot;
            step.first = w[1];
        } else if (w[0] == "auto-shots" && w.size() == 2 && (w[1] == "on" || w[1] == "off")) {
            step.kind = Step::Kind::AutoShots;
            step.first = w[1];
        } else if (w[0] == "drag" && (w.size() == 5 || w.size() == 6)) {
            step.kind = Step::Kind::Drag;
            for (std::size_t i = 0; i < 4; ++i) {
                const auto v = host::parseNumber<double>(w[i + 1]);
                if (!v || !std::isfinite(*v)) {
                    return lineError(lineNo, "drag takes four numbers X1 Y1 X2 Y2, not \"" + w[i + 1] + "\"");
                }
                step.points[i] = *v;
            }
            step.seconds = kDefaultDragSeconds;
            if (w.size() == 6) {
                const auto seconds = positiveSeconds(w[5]);
                if (!seconds) {
                    return lineError(lineNo, "drag lasts up to 3600 seconds, not \"" + w[5] + "\"");
                }
                step.seconds = *seconds;
            }
        } else if ((w[0] == "wait-turn" || w[0] == "tap-hole" || w[0] == "tap-bubble" || w[0] == "shoot-boss" ||
                    w[0] == "shoot-partner" || w[0] == "wait-guide-end") &&
                   w.size() <= 2) {
            step.kind = w[0] == "wait-turn"       ? Step::Kind::WaitTurn
                        : w[0] == "tap-hole"      ? Step::Kind::TapHole
                        : w[0] == "tap-bubble"    ? Step::Kind::TapBubble
                        : w[0] == "shoot-boss"    ? Step::Kind::ShootBoss
                        : w[0] == "shoot-partner" ? Step::Kind::ShootPartner
                                                  : Step::Kind::WaitGuideEnd;
            step.seconds = kDefaultWaitSeconds;
            if (w.size() == 2) {
                const auto seconds = positiveSeconds(w[1]);
                if (!seconds) {
                    return lineError(lineNo, w[0] + " waits up to 3600 seconds, not \"" + w[1] + "\"");
                }
                step.seconds = *seconds;
            }
        } else if (w[0] == "background" && w.size() == 2) {
            const auto seconds = positiveSeconds(w[1]);
            if (!seconds) {
                return lineError(lineNo, "background takes seconds up to 3600, not \"" + w[1] + "\"");
            }
            step.kind = Step::Kind::Background;
            step.seconds = *seconds;
        } else if (w[0] == "check-bars" && w.size() == 1) {
            step.kind = Step::Kind::CheckBars;
        } else if (w[0] == "show" && w.size() == 1) {
            step.kind = Step::Kind::Show;
        } else {
            return lineError(lineNo,
                             "expected \"account NAME PASSWORD\", \"tap HANDLER\", \"tap-text TEXT\", "
                             "\"tap-member NAME\", \"wait SECONDS\", \"wait-scene KEY [SECONDS]\", "
                             "\"wait-member NAME [SECONDS]\", \"wait-text TEXT [SECONDS]\", \"screenshot "
                             "FILE\", \"auto-shots on|off\", "
                             "\"battle MISSION SECONDS\", \"drag X1 Y1 X2 Y2 [SECONDS]\", "
                             "\"wait-turn [SECONDS]\", \"tap-hole [SECONDS]\", \"tap-bubble [SECONDS]\", "
                             "\"wait-guide-end [SECONDS]\", \"background SECONDS\", \"check-bars\" or \"show\"");
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

bool runScript(app::App& app, host::HeadlessBackend& backend, const std::vector<Step>& steps, std::ostream& out,
               const ScreenshotWriter& screenshot)
{
    host::TestDriver driver(backend);
    bool allFound = true;
    bool battleOver = false; // a wait-turn found it so: on to the next wait-scene
    bool inBattle = false;   // an earlier wait-turn saw a battle running
    for (const auto& step : steps) {
        if (battleOver && step.kind != Step::Kind::WaitScene) {
            continue;
        }
        battleOver = false;
        switch (step.kind) {
        case Step::Kind::Account:
            // Saved as the account screen saves it: both in the protected store.
            if (auto failed = app.secrets().set(data::kAccountName.key, step.first)) {
                out << "> account: not saved: " << *failed << "\n";
            } else if (auto failedPass = app.secrets().set(data::kPassword.key, step.second)) {
                out << "> account: not saved: " << *failedPass << "\n";
            } else {
                out << "> account saved\n";
            }
            break;
        case Step::Kind::Tap:
            if (driver.tapHandler(step.first)) {
                out << "> tap " << step.first << "\n";
            } else {
                out << "> tap " << step.first << ": no such button on the screen\n";
                allFound = false;
            }
            break;
        case Step::Kind::TapText: {
            const auto found = driver.findAll([&](const host::Node& n) {
                const auto shown = host::shownText(n);
                return shown && *shown == step.first && n.isVisible();
            });
            if (!found.empty() && driver.tapNode(*found.front())) {
                out << "> tap-text " << step.first << "\n";
            } else {
                out << "> tap-text " << step.first << ": not on the screen\n";
                allFound = false;
            }
            break;
        }
        case Step::Kind::TapMember: {
            const auto node = visibleMember(app, step.first);
            if (node && driver.tapNode(*node)) {
                out << "> tap-member " << step.first << "\n";
            } else {
                out << "> tap-member " << step.first << ": not on the screen\n";
                allFound = false;
            }
            break;
        }
        case Step::Kind::WaitScene:
        case Step::Kind::WaitMember:
        case Step::Kind::WaitText: {
            const bool scene = step.kind == Step::Kind::WaitScene;
            const char* verb = scene                                 ? "wait-scene "
                               : step.kind == Step::Kind::WaitMember ? "wait-member "
                                                                     : "wait-text ";
            const bool reached = runUntil(backend, step.seconds, [&] {
                if (step.kind == Step::Kind::WaitText) {
                    const auto texts = driver.visibleTexts();
                    return std::find(texts.begin(), texts.end(), step.first) != texts.end();
                }
                return scene ? oneOf(step.first, runningKey(app)) : visibleMember(app, step.first) != nullptr;
            });
            if (!reached) {
                out << "> " << verb << step.first << ": FAILED, not on the screen after " << step.seconds << " s (line "
                    << step.line << "; the screen is " << runningKey(app) << ")\n";
                return false;
            }
            out << "> " << verb << step.first << "\n";
            break;
        }
        case Step::Kind::Screenshot: {
            const auto failed = screenshot ? screenshot(step.first) : std::optional<std::string>("no renderer");
            if (failed) {
                out << "> screenshot " << step.first << ": not written: " << *failed << "\n";
                allFound = false;
            } else {
                out << "> screenshot " << step.first << " (" << runningKey(app) << ")\n";
            }
            break;
        }
        case Step::Kind::AutoShots:
            app.modules().exec(std::string(ScriptAutoShots::module)); // the battle module may not have run yet
            app::callEntry<ScriptAutoShots>(app, step.first == "on");
            out << "> auto-shots " << step.first << "\n";
            break;
        case Step::Kind::Battle: {
            out << "> battle " << step.first << "\n";
            app::callEntry<ScriptBattle>(app, host::parseNumber<long long>(step.first).value_or(0), true);
            std::string outcome;
            for (double waited = 0; waited < step.seconds && outcome.empty(); waited += 0.5) {
                backend.advance(0.5);
                if (const auto* fn = app.entries().find<ScriptBattleOutcome>()) {
                    outcome = (*fn)();
                }
            }
            out << "> battle " << step.first << ": " << (outcome.empty() ? std::string("no outcome yet") : outcome)
                << "\n";
            break;
        }
        case Step::Kind::Drag: {
            const host::Vec2 from{step.points[0], step.points[1]};
            const host::Vec2 to{step.points[2], step.points[3]};
            const auto frames =
                data::wholeNumberClamped(std::round(step.seconds / backend.frameSeconds()), {1, 1'000'000});
            driver.drag(from, to, static_cast<int>(frames));
            out << "> drag " << from.x << " " << from.y << " " << to.x << " " << to.y << "\n";
            break;
        }
        case Step::Kind::WaitTurn: {
            if (app.entries().find<ScriptTurnUp>() == nullptr) {
                app.modules().exec(std::string(ScriptTurnUp::module)); // the battle module may not have run yet
            }
            const auto* turnUp = app.entries().find<ScriptTurnUp>();
            // A battle seen by this or an earlier wait-turn and gone now is over: ended, or left
            // for home when the room dropped a phone that was stopped meanwhile.
            const bool reached = runUntil(backend, step.seconds, [&] {
                const int now = turnUp != nullptr ? (*turnUp)() : -1;
                battleOver = inBattle && now < 0;
                inBattle = inBattle || now >= 0;
                return now == 1 || battleOver;
            });
            if (!reached) {
                out << "> wait-turn: FAILED, no turn to shoot after " << step.seconds << " s (line " << step.line
                    << "; the screen is " << runningKey(app) << ")\n";
                return false;
            }
            out << (battleOver ? "> wait-turn: the battle is over (" + runningKey(app) + ")\n" : "> wait-turn\n");
            break;
        }
        case Step::Kind::Background: {
            // As the platform does it: the events on the main thread, and no frame in between.
            auto& life = app.native().lifeEvents();
            life.raiseEnterBackground();
            out << "> background " << step.seconds << "\n" << std::flush;
            std::this_thread::sleep_for(std::chrono::duration<double>(step.seconds));
            life.raiseEnterForeground();
            out << "> foreground\n";
            break;
        }
        case Step::Kind::CheckBars: {
            if (app.entries().find<ScriptCheckBars>() == nullptr) {
                app.modules().exec(std::string(ScriptCheckBars::module));
            }
            const auto* check = app.entries().find<ScriptCheckBars>();
            const std::string differs = check != nullptr ? (*check)() : std::string("no top bar in this game");
            if (differs.empty()) {
                out << "> check-bars (" << runningKey(app) << ")\n";
            } else {
                out << "> check-bars: FAILED, " << differs << " (line " << step.line << "; the screen is "
                    << runningKey(app) << ")\n";
                allFound = false;
            }
            break;
        }
        case Step::Kind::TapHole:
        case Step::Kind::TapBubble: {
            const bool hole = step.kind == Step::Kind::TapHole;
            const char* verb = hole ? "> tap-hole" : "> tap-bubble";
            // A hole waits for a button under it too: a menu is disabled for a moment after a tap.
            std::optional<GuideShown> shown;
            std::vector<Tappable> buttons;
            const auto centre = [&] {
                const host::Rect& r = *shown->hole;
                return host::Vec2{r.midX(), r.midY()};
            };
            const bool reached = runUntil(backend, step.seconds, [&] {
                shown = guideShown(app);
                if (!hole) {
                    return shown && shown->bubbleReady;
                }
                buttons = shown && shown->hole ? tappablesAt(app, centre()) : decltype(buttons){};
                return !buttons.empty();
            });
            if (!reached && hole && shown && shown->hole) {
                out << verb << ": FAILED, the hole of " << describeShown(shown)
                    << " lies over no enabled button or list row after " << step.seconds << " s (line " << step.line
                    << "; the screen is " << runningKey(app) << ")\n";
                return false;
            }
            if (!reached) {
                out << verb << ": FAILED, no guide " << (hole ? "hole" : "bubble") << " after " << step.seconds
                    << " s (line " << step.line << "; the screen is " << runningKey(app) << ", " << describeShown(shown)
                    << ")\n";
                return false;
            }
            const host::Vec2 at =
                hole ? centre()
                     : host::Vec2{app.director().getWinSize().width / 2, app.director().getWinSize().height / 2};
            const std::string under = hole ? ": " + tappableName(buttons.front()) : std::string();
            const std::string sceneBefore = runningKey(app);
            out << verb << " " << describeShown(shown) << under << "\n";
            driver.tapAt(at);
            // The tap leads on: another step, no mask, or another screen.
            const bool ledOn = runUntil(backend, step.seconds,
                                        [&] { return guideShown(app) != shown || runningKey(app) != sceneBefore; });
            if (!ledOn) {
                out << verb << ": FAILED, the tap led nowhere: " << describeShown(shown) << " is still shown after "
                    << step.seconds << " s (line " << step.line << ")\n";
                return false;
            }
            break;
        }
        case Step::Kind::ShootBoss:
        case Step::Kind::ShootPartner: {
            if (app.entries().find<ScriptAimAt>() == nullptr) {
                app.modules().exec(std::string(ScriptAimAt::module));
            }
            const auto* aim = app.entries().find<ScriptAimAt>();
            const bool partner = step.kind == Step::Kind::ShootPartner;
            const char* verb = partner ? "> shoot-partner" : "> shoot-boss";
            std::optional<std::array<double, 4>> drag;
            const bool up = runUntil(backend, step.seconds, [&] {
                drag = aim != nullptr ? (*aim)(partner ? AimTarget::Partner : AimTarget::Boss) : std::nullopt;
                return drag.has_value();
            });
            if (!up) {
                out << verb << ": FAILED, no ball up to shoot after " << step.seconds << " s (line " << step.line
                    << "; the screen is " << runningKey(app) << ", " << describeShown(guideShown(app)) << ")\n";
                return false;
            }
            const auto& d = *drag;
            driver.drag({d[0], d[1]}, {d[2], d[3]}, 12);
            out << verb << " " << std::lround(d[0]) << " " << std::lround(d[1]) << " " << std::lround(d[2]) << " "
                << std::lround(d[3]) << "\n";
            break;
        }
        case Step::Kind::WaitGuideEnd: {
            std::optional<GuideShown> shown;
            const bool reached = runUntil(backend, step.seconds, [&] {
                shown = guideShown(app);
                const auto& player = app.state<app::Win01bData>().playerInfo;
                return (shown && shown->closing) || (player && player->guideStep >= kLastGuideStep);
            });
            if (!reached) {
                const auto& player = app.state<app::Win01bData>().playerInfo;
                out << "> wait-guide-end: FAILED, the tutorial is not over after " << step.seconds << " s (line "
                    << step.line << "; the screen is " << runningKey(app) << ", " << describeShown(shown)
                    << ", tutorial step " << (player ? player->guideStep : 0) << ")\n";
                return false;
            }
            out << "> wait-guide-end: " << (shown && shown->closing ? describeShown(shown) : "tutorial step 15")
                << "\n";
            break;
        }
        case Step::Kind::Wait:
            backend.advance(step.seconds);
            out << "> wait " << step.seconds << "\n";
            break;
        case Step::Kind::Show:
            out << "> show " << runningKey(app) << "\n";
            for (const auto& text : driver.visibleTexts()) {
                if (!text.empty()) {
                    out << "  " << text << "\n";
                }
            }
            break;
        }
    }
    return allFound;
}

} // namespace gamescript
