#pragma once
// The GM announcement ticker of the shared top bar: one line of text moving from right to left
// across the strip (child 100 of the top bar: background 1, label 2), rebuilt after each pass.
//
// An announcement runs for `num` passes when `num` is above 0, otherwise while the device clock is
// inside its window. Passes count for the whole run of the application: a new start filters its
// first text by the passes completed so far and goes on counting from there, so an announcement
// limited to three passes shows three times per run, however often the home screen restarts the
// ticker.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/json_record.h"
#include "data/value.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"

namespace ui {

struct Announcement {
    static constexpr std::string_view kJsonName = "announcement";
    std::string content;
    double num = 0;       // above 0: passes to run
    double startTime = 0; // milliseconds; the window includes its start
    double endTime = 0;   // and excludes its end

    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("content");
        v("content", s.content);
        v("num", s.num);
        v("startTime", s.startTime);
        v("endTime", s.endTime);
    }
};

// An announcement list as a reply holds it; an entry without `content` or with a field that is no
// number is an error naming its index and field.
data::Result<std::vector<Announcement>> readAnnouncements(const nlohmann::json& list);

inline constexpr int kTickerPanelTag = 100;
inline constexpr int kTickerBackgroundTag = 1;
inline constexpr int kTickerLabelTag = 2;
inline constexpr double kTickerInterval = 0.1;
inline constexpr double kTickerStep = 3;
inline constexpr double kTickerEntryX = 320;
inline const std::string kTickerSeparator(50, ' ');

// The text for a pass count: in list order, the pass-limited entries with `num` above the count
// and the window entries whose window holds `nowSeconds`, joined by the separator.
std::string tickerText(const std::vector<Announcement>& list, long long passes, double nowSeconds);

class AnnouncementTicker {
public:
    struct Hooks {
        // Whether the running screen still shows the top bar.
        std::function<bool()> barShown;
        // The device clock in seconds.
        std::function<double()> now;
    };

    AnnouncementTicker() = default;
    AnnouncementTicker(const AnnouncementTicker&) = delete;
    AnnouncementTicker& operator=(const AnnouncementTicker&) = delete;
    ~AnnouncementTicker() { stop(); }

    // `showGMNoticeTips_top`: (re)starts the ticker over the list in the top bar.
    void start(const std::shared_ptr<host::Scheduler>& scheduler, const host::NodePtr& topBar,
               std::vector<Announcement> list, Hooks hooks);
    void stop();

    // `showGMNoticeTipActionTime_top`: the timer entry, nothing when none runs.
    std::optional<host::TimerId> timer() const { return timer_; }
    long long passes() const { return passes_; }

private:
    void tick();
    host::Node* panel() const;
    host::Node* label() const;
    bool setText(const std::string& text);

    std::weak_ptr<host::Scheduler> scheduler_;
    host::WeakNodePtr topBar_;
    std::vector<Announcement> list_;
    Hooks hooks_;
    std::optional<host::TimerId> timer_;
    long long passes_ = 0;
};

} // namespace ui
