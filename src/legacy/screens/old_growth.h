#pragma once
// What the old growth screens share: their own handlers and hooks (each screen keeps its own,
// whatever module loaded last), the coloured tip and the member lookup of their layouts.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <optional>
#include <utility>

#include "app/application.h"
#include "app/entry_points.h"
#include "host/engine/layout.h"
#include "host/engine/geometry.h"
#include "host/engine/node.h"

namespace legacy {

// The handler names a screen binds, with its own functions. The module defines a name globally
// only where nothing defines it yet (so loading it changes no other screen's buttons); the
// screen's opening binds its own buttons to these functions.
class OwnHandlers {
public:
    void set(const std::string& name, host::NamedHandler fn);
    void defineMissing(app::App& app) const;
    // Binds every menu item under `root` that names one of these handlers to this screen's function.
    void bind(host::Node& root) const;
    const host::HandlerRegistry& registry() const { return own_; }

private:
    host::HandlerRegistry own_;
    std::vector<std::string> names_;
};

// A card-manager hook that runs the screen's own function while the screen is open and whatever
// stood before otherwise. `install` puts it in front of the current definition unless it is
// already in the chain: screens that share a hook and open in turns would otherwise chain each
// other in a loop (a notice with neither open never returning, and the states never freed).
template <app::EntryPoint E>
class OpenScreenHook {
public:
    using Fn = std::function<typename E::Signature>;
    OpenScreenHook(std::function<bool()> open, Fn own)
        : state_(std::make_shared<State>(State{std::move(open), std::move(own), {}}))
    {}
    void install(app::App& app) const
    {
        const auto* current = app.entries().find<E>();
        for (const Fn* link = current; link != nullptr;) {
            const auto* call = link->template target<Call>();
            if (call == nullptr) {
                break;
            }
            if (call->state == state_) {
                return;
            }
            link = &call->state->previous;
        }
        state_->previous = current != nullptr ? *current : Fn{};
        app.entries().define<E>(Fn(Call{state_}));
    }

private:
    struct State {
        std::function<bool()> open;
        Fn own;
        Fn previous;
    };
    struct Call {
        std::shared_ptr<State> state;
        template <class... Args>
        void operator()(Args... args) const
        {
            if (state->open()) {
                state->own(args...);
            } else if (state->previous) {
                state->previous(args...);
            }
        }
    };
    std::shared_ptr<State> state_;
};

// The named member of a layout root as T, or null.
template <class T>
std::shared_ptr<T> memberOf(const host::Node& root, std::string_view name)
{
    return std::dynamic_pointer_cast<T>(root.getMember(std::string(name)));
}

// The coloured tip of these screens: "{" + colour + "/" + text + "}" for 1 s on `scene` (the
// running scene when null); also written to the debug output.
void colouredTip(app::App& app, host::Node* scene, std::string_view colour, std::string_view text);
// The message pop-up with rich text; both buttons call `handler` (closing it when none).
void richPopup(app::App& app, host::Node& scene, const std::string& text,
               std::function<void(int tag, host::Node& popup)> handler = {});

// The old card picker `win07a` on `bagScene`, for choosing the main card; while its module is not
// part of this client the path stops with a trace naming `screen`.
void openOldCardPicker(app::App& app, std::string_view screen);

// True when the world point lies in the member's on-screen box (its content box through its
// anchor, scale and parents); false when the layout lacks it.
bool memberContainsWorld(const host::Node& root, std::string_view member, host::Vec2 world);

// True when `node` is on the running scene and shown with all its parents.
bool shownOnRunningScene(app::App& app, const std::shared_ptr<host::Node>& node);

} // namespace legacy

namespace data {
struct OlderCardRecord;
}

namespace legacy {

struct HpAtkDef;

// The label member's text (and colour); nothing when the layout lacks it.
void setMemberText(const host::Node& root, std::string_view member, const std::string& text,
                   std::optional<host::Color3B> colour = std::nullopt);
void showMember(const host::Node& root, std::string_view member, bool shown);
std::string wholeText(double v);

// The main card part the strengthen, refine and evolution screens share: `imgName`, `imgAvatar`,
// `lblLevelPerNum`, `lblStrength` (title in its quality colour), `lblHp`, `lblAtk`, `lblDef`, and
// `pnlMainCard` or `pnlNoMainCard`. Null: no main card.
void showGrowthCard(app::App& app, const host::Node& root, const data::OlderCardRecord* card);
// The card's name plate `imgName` and its picture `imgAvatar`.
void showCardPictures(app::App& app, const host::Node& root, const data::OlderCardRecord& card);
// The rise labels: empty unless shown with a non-zero HP rise; a rise reads "+n" in green, a
// drop the signed values in red.
void showRise(const host::Node& root, bool shown, const HpAtkDef& added);

// The 1 s success effect: the buttons disabled, `pnlSuccessTips` (hidden) moved up by 40 while
// its children 1 to `fading` fade, a rise layout beside each figure label and the banner; at the
// end the buttons are enabled again and the layouts removed.
void successEffect(app::App& app, host::Node& root, std::initializer_list<std::string_view> buttons, int fading);
// The 1 s failure effect of the refine screen: `pnlFailTips` shown, moved up by 40 while its
// children 1 to 3 fade; the buttons disabled until the end.
void failureEffect(app::App& app, host::Node& root, std::initializer_list<std::string_view> buttons);

} // namespace legacy
