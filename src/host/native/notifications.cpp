/*
 * Keeps scheduled notifications in a list ordered by due time, moves them to the delivered list
 * once the clock reaches them, and mirrors the pending ones to a JSON file. Changes only mark the
 * list dirty; poll() or flush() does the saving, through a background writer if there is one and
 * directly otherwise. A failed save leaves the list dirty, so a later poll repeats it. With an
 * empty path nothing is read or written.
 */
#include "host/native/notifications.h"

#include <algorithm>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "host/native/wall_clock.h"
#include "host/store/atomic_file.h"
#include "host/util/json_parse.h"

namespace host::native {

namespace {

// Written into each file, but load() does not look at it, so raising it alone changes nothing
// about which files are accepted.
constexpr int kFileVersion = 1;

// The keys must match those fromJson() looks up, since an entry lacking one of them makes load()
// reject the whole file.
nlohmann::json toJson(const ScheduledNotification& n)
{
    return {{"identifier", n.identifier},     {"text", n.text},
            {"delaySeconds", n.delaySeconds}, {"flags", n.flags},
            {"scheduledAt", n.scheduledAtMs}, {"fireAt", n.fireAtMs}};
}

// Types are checked before any get<>(), which would throw on a mismatch. A number with a fraction,
// such as 1.5, does not count as an integer and rejects the entry.
std::optional<ScheduledNotification> fromJson(const nlohmann::json& j)
{
    if (!j.is_object()) {
        return std::nullopt;
    }
    const auto text = j.find("text");
    const auto identifier = j.find("identifier");
    const auto delay = j.find("delaySeconds");
    const auto flags = j.find("flags");
    const auto scheduledAt = j.find("scheduledAt");
    const auto fireAt = j.find("fireAt");
    if (text == j.end() || !text->is_string() || identifier == j.end() || !identifier->is_string() ||
        delay == j.end() || !delay->is_number_integer() || flags == j.end() || !flags->is_number_integer() ||
        scheduledAt == j.end() || !scheduledAt->is_number_integer() || fireAt == j.end() ||
        !fireAt->is_number_integer()) {
        return std::nullopt;
    }
    ScheduledNotification n;
    n.text = text->get<std::string>();
    n.identifier = identifier->get<std::string>();
    n.delaySeconds = delay->get<long long>();
    n.flags = flags->get<int>();
    n.scheduledAtMs = scheduledAt->get<std::int64_t>();
    n.fireAtMs = fireAt->get<std::int64_t>();
    return n;
}

} // namespace

FileNotificationManager::FileNotificationManager(std::filesystem::path file, const WallClock& clock, Writes writes)
    : file_(std::move(file)), clock_(clock)
{
    // Loading comes before the writer exists, so no background write can overlap the read.
    load();
    if (writes == Writes::inBackground && !file_.empty()) {
        writer_.emplace(file_);
    }
}

FileNotificationManager::~FileNotificationManager()
{
    // Destructors are noexcept by default: an exception escaping from here would end the process.
    try {
        if (auto error = flush()) {
            spdlog::warn("notifications not saved: {}", *error);
        }
    } catch (const std::exception&) {
        // Nothing more to do for a store going away; the previous file stays whole.
    }
}

// Takes over the file's list as a whole or not at all: entries gather in a local vector, and
// pending_ is replaced only after the last one has parsed.
void FileNotificationManager::load()
{
    if (file_.empty()) {
        return;
    }
    std::string bytes;
    if (auto error = host::store::readWholeFile(file_, bytes)) {
        // A missing file is the normal first start and leaves no load error.
        if (error->kind != host::store::FileReadError::Kind::missing) {
            loadError_ = error->reason;
        }
        return;
    }
    nlohmann::json root;
    std::optional<std::string> problem = host::parseJsonLimited(bytes, root);
    std::vector<ScheduledNotification> loaded;
    if (!problem) {
        const auto list = root.is_object() ? root.find("notifications") : root.end();
        if (list == root.end() || !list->is_array()) {
            problem = "no notification list";
        } else {
            for (const auto& entry : *list) {
                auto n = fromJson(entry);
                if (!n) {
                    problem = "a notification entry is malformed";
                    break;
                }
                loaded.push_back(std::move(*n));
            }
        }
    }
    if (problem) {
        loadError_ = file_.string() + ": " + *problem;
        spdlog::warn("notification file set aside: {}", *loadError_);
        if (auto error = host::store::moveAsideCorrupt(file_)) {
            spdlog::warn("{}", *error);
        }
        return;
    }
    pending_ = std::move(loaded);
    // deliverDue() and the insertion in notification() rely on ascending due times, so the order
    // is not taken on trust from the file. Entries due at the same moment keep their file order.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const auto& a, const auto& b) { return a.fireAtMs < b.fireAtMs; });
    // Those that fell due while the application was not running have been shown by now.
    const std::int64_t now = clock_.nowMilliseconds();
    const auto firstPending =
        std::find_if(pending_.begin(), pending_.end(), [now](const auto& n) { return n.fireAtMs > now; });
    // With now at 5000, entries due at 3000 and 5000 go and one due at 8000 stays. They do not
    // enter delivered_; the dirty mark gets them out of the file at the next save.
    if (firstPending != pending_.begin()) {
        pending_.erase(pending_.begin(), firstPending);
        dirty_ = true;
    }
}

// An identifier already in the list is not replaced: both entries stay pending, and cancel() later
// removes both.
void FileNotificationManager::notification(std::string_view text, long long delaySeconds, int flags,
                                           std::string_view identifier)
{
    ScheduledNotification n;
    n.identifier = std::string(identifier);
    n.text = std::string(text);
    n.delaySeconds = delaySeconds;
    n.flags = flags;
    n.scheduledAtMs = clock_.nowMilliseconds();
    // A delay beyond a century is a caller's mistake; keep the arithmetic from overflowing.
    constexpr long long kMaxDelaySeconds = 100LL * 366 * 86400;
    // A delay of 60 scheduled at 1000000 ms falls due at 1060000. A negative delay lies in the
    // past and is delivered by the next poll. Only the due time uses the clamped value;
    // delaySeconds keeps what the caller passed.
    n.fireAtMs = n.scheduledAtMs + std::clamp(delaySeconds, -kMaxDelaySeconds, kMaxDelaySeconds) * 1000;
    // upper_bound finds the place after entries with the same due time, so those are delivered in
    // the order they were scheduled.
    const auto at = std::upper_bound(pending_.begin(), pending_.end(), n.fireAtMs,
                                     [](std::int64_t t, const auto& other) { return t < other.fireAtMs; });
    pending_.insert(at, std::move(n));
    dirty_ = true;
}

void FileNotificationManager::cancel(std::string_view identifier)
{
    // The list is marked dirty only if something was removed, so an unknown identifier causes no
    // write.
    if (std::erase_if(pending_, [identifier](const auto& n) { return n.identifier == identifier; }) > 0) {
        dirty_ = true;
    }
}

void FileNotificationManager::cancelAll()
{
    if (!pending_.empty()) {
        pending_.clear();
        dirty_ = true;
    }
}

void FileNotificationManager::deliverDue()
{
    const std::int64_t now = clock_.nowMilliseconds();
    // The list is sorted, so the first entry still in the future ends the search.
    while (!pending_.empty() && pending_.front().fireAtMs <= now) {
        delivered_.push_back(std::move(pending_.front()));
        pending_.erase(pending_.begin());
        dirty_ = true;
    }
}

void FileNotificationManager::poll()
{
    deliverDue();
    // Copied before this round's result is collected, so that a save failing for the same reason
    // on every poll is logged once.
    const std::optional<std::string> previous = writeError_;
    if (writer_) {
        collectBackgroundWrite();
        // Changes made while a write is running stay marked dirty and go out together once the
        // writer is idle.
        if (dirty_ && writer_->idle()) {
            writer_->write(content());
            // Cleared on handing over, not on success; collectBackgroundWrite() sets it again if
            // the write turns out to have failed.
            dirty_ = false;
        }
    } else if (dirty_) {
        flush();
    }
    if (writeError_ && writeError_ != previous) {
        // Kept pending; the next poll tries again. Logged once per new reason.
        spdlog::warn("notifications not saved: {}", *writeError_);
    }
}

void FileNotificationManager::collectBackgroundWrite()
{
    // A write still running has no result yet, so the previous error stands until it is done.
    if (!writer_->idle()) {
        return;
    }
    writeError_ = writer_->lastError();
    if (writeError_) {
        dirty_ = true;
    }
}

std::string FileNotificationManager::content() const
{
    nlohmann::json list = nlohmann::json::array();
    for (const auto& n : pending_) {
        list.push_back(toJson(n));
    }
    const nlohmann::json root = {{"version", kFileVersion}, {"notifications", std::move(list)}};
    // By default dump() throws on text that is not valid UTF-8; the replace handler substitutes
    // such bytes, so one bad text cannot block saving the rest.
    return root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<std::string> FileNotificationManager::flush()
{
    if (writer_) {
        if (dirty_) {
            writer_->write(content());
            dirty_ = false;
        }
        // Called even when nothing was dirty, because a write handed over by an earlier poll may
        // still be unfinished, and its outcome decides whether the list counts as saved.
        writeError_ = writer_->flush();
        dirty_ = writeError_.has_value();
        return writeError_;
    }
    if (!dirty_ || file_.empty()) {
        // Without a file there is nothing to save to, so the mark is dropped and the call counts
        // as a success.
        dirty_ = false;
        return std::nullopt;
    }
    // On failure dirty_ stays set, which makes the next poll() try again.
    if (auto error = host::store::writeFileAtomically(file_, content())) {
        writeError_ = error;
        return error;
    }
    writeError_.reset();
    dirty_ = false;
    return std::nullopt;
}

} // namespace host::native
