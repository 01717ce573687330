/*
 * Filters the announcements into one line of text and scrolls it across the strip of the top bar
 * on a repeating timer. A start shows the first text and schedules the tick; each tick moves the
 * label left, and once the text has left the strip the next pass begins with a freshly filtered
 * text. The pass count outlives a stop, and the ticker ends when no announcement qualifies or the
 * bar is gone.
 */
#include "ui/announcement_ticker.h"

#include <nlohmann/json.hpp>

#include "host/engine/label.h"
#include "host/engine/node_path.h"

namespace ui {

data::Result<std::vector<Announcement>> readAnnouncements(const nlohmann::json& list)
{
    if (!list.is_array()) {
        return data::fail("announcements: not a list");
    }
    return data::listFromJson<Announcement>(list, "msgAnnouncementInfo");
}

std::string tickerText(const std::vector<Announcement>& list, long long passes, double nowSeconds)
{
    std::string text;
    bool first = true;
    for (const auto& a : list) {
        // The window is in milliseconds and the clock in seconds: startTime 5000 and endTime 9000
        // cover 5 up to but not including 9.
        const bool runs = a.num > 0 ? a.num > static_cast<double>(passes)
                                    : a.startTime / 1000 <= nowSeconds && nowSeconds < a.endTime / 1000;
        if (!runs) {
            continue;
        }
        if (!first) {
            text += kTickerSeparator;
        }
        text += a.content;
        first = false;
    }
    return text;
}

void AnnouncementTicker::start(const std::shared_ptr<host::Scheduler>& scheduler, const host::NodePtr& topBar,
                               std::vector<Announcement> list, Hooks hooks)
{
    // A timer left from an earlier start would move the same label too and double its speed.
    stop();
    scheduler_ = scheduler;
    topBar_ = topBar;
    list_ = std::move(list);
    hooks_ = std::move(hooks);
    if (!scheduler || !topBar || !hooks_.barShown || !hooks_.barShown()) {
        return;
    }
    host::Node* strip = panel();
    if (strip == nullptr || label() == nullptr) {
        return;
    }
    strip->setVisible(true);
    if (auto* background = strip->getChildByTag(kTickerBackgroundTag).get()) {
        background->setVisible(true);
    }
    if (!setText(tickerText(list_, passes_, hooks_.now ? hooks_.now() : 0))) {
        strip->setVisible(false);
        return;
    }
    label()->setPositionX(kTickerEntryX);
    // The timer calls back into this object, so the destructor has to unschedule it.
    timer_ = scheduler->schedule([this](double) { tick(); }, kTickerInterval);
}

void AnnouncementTicker::stop()
{
    if (timer_) {
        if (auto scheduler = scheduler_.lock()) {
            scheduler->unschedule(*timer_);
        }
        timer_.reset();
    }
}

void AnnouncementTicker::tick()
{
    host::Node* text = label();
    if (text == nullptr || !hooks_.barShown || !hooks_.barShown()) {
        stop();
        return;
    }
    text->setPositionX(text->getPositionX() - kTickerStep);
    // The position is taken as the text's middle. A text 400 wide at scale 0.5 has a half width of
    // 100, so the pass ends at x = -100, 140 ticks after entering at 320.
    const double halfWidth = text->getContentSize().width * text->getScaleX() / 2;
    if (text->getPositionX() + halfWidth > 0) {
        return;
    }
    text->setPositionX(kTickerEntryX);
    // Counted before filtering, so an entry with `num` 3 drops out once three passes are complete.
    ++passes_;
    if (!setText(tickerText(list_, passes_, hooks_.now ? hooks_.now() : 0))) {
        stop();
        panel()->setVisible(false);
    }
}

host::Node* AnnouncementTicker::panel() const
{
    auto bar = topBar_.lock();
    return bar ? bar->getChildByTag(kTickerPanelTag).get() : nullptr;
}

host::Node* AnnouncementTicker::label() const
{
    return host::childByTags(panel(), {kTickerLabelTag});
}

bool AnnouncementTicker::setText(const std::string& text)
{
    if (text.empty()) {
        return false;
    }
    if (auto* ttf = dynamic_cast<host::LabelTTF*>(label())) {
        ttf->setString(text);
    }
    return true;
}

} // namespace ui
