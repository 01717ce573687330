#include "app/script_run.h"

#include <ostream>
#include <sstream>

#include "app/application.h"
#include "app/entry_points.h"
#include "data/settings_keys.h"
#include "host/backend/headless/headless_backend.h"
#include "host/backend/headless/test_driver.h"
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
        } else if (w[0] == "show" && w.size() == 1) {
            step.kind = Step::Kind::Show;
        } else {
            return lineError(
                lineNo, "expected \"account NAME PASSWORD\", \"tap HANDLER\", \"tap-text TEXT\", \"wait SECONDS\", "
                        "\"battle MISSION SECONDS\" or \"show\"");
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

bool runScript(app::App& app, host::HeadlessBackend& backend, const std::vector<Step>& steps, std::ostream& out)
{
    host::TestDriver driver(backend);
    bool allFound = true;
    for (const auto& step : steps) {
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
        case Step::Kind::Wait:
            backend.advance(step.seconds);
            out << "> wait " << step.seconds << "\n";
            break;
        case Step::Kind::Show:
            out << "> show\n";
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
