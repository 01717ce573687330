#pragma once
// Local notifications: a text shown after a delay, under an identifier.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/store/background_writer.h"
#include "host/util/clock.h"

namespace host::native {

class WallClock;

struct ScheduledNotification {
    std::string identifier;
    std::string text;
    long long delaySeconds = 0;
    int flags = 0;                  // the third argument of `notification`; callers pass 0
    std::int64_t scheduledAtMs = 0; // epoch milliseconds
    std::int64_t fireAtMs = 0;      // scheduledAtMs + delaySeconds * 1000
};

class NotificationManager : public host::Pollable {
public:
    // Schedules `text` to show after `delaySeconds`. A second notification under an identifier
    // already in use is added beside the first, not put in its place.
    virtual void notification(std::string_view text, long long delaySeconds, int flags,
                              std::string_view identifier) = 0;
    // Cancels every pending notification under `identifier`.
    virtual void cancel(std::string_view identifier) = 0;
    virtual void cancelAll() = 0;
    // Pending notifications, soonest first (in scheduling order among equal times).
    virtual std::vector<ScheduledNotification> list() const = 0;
};

// A stand-in that keeps the pending notifications in a JSON file (written atomically, at the
// next poll() after a change, or by flush()), so a later run finds what an earlier one
// scheduled. With background writes the poll hands the file's new content to a writer thread,
// which writes only the newest; flush() and the manager's end wait for it, so the last schedule
// is the one on disk. Instead of showing a notification, poll() moves each one that is due to
// delivered(). A file that cannot be read as ours is set aside as "<name>.corrupt" and reported
// by loadError(); the manager then starts empty.
class FileNotificationManager final : public NotificationManager {
public:
    enum class Writes { inPoll, inBackground };

    FileNotificationManager(std::filesystem::path file, const WallClock& clock, Writes writes = Writes::inPoll);
    ~FileNotificationManager() override;
    FileNotificationManager(const FileNotificationManager&) = delete;
    FileNotificationManager& operator=(const FileNotificationManager&) = delete;

    void notification(std::string_view text, long long delaySeconds, int flags, std::string_view identifier) override;
    void cancel(std::string_view identifier) override;
    void cancelAll() override;
    std::vector<ScheduledNotification> list() const override { return pending_; }
    void poll() override;

    // Writes pending changes now (waiting for a background write); gives the reason on failure
    // (the changes stay pending).
    std::optional<std::string> flush();

    const std::vector<ScheduledNotification>& delivered() const { return delivered_; }
    const std::optional<std::string>& loadError() const { return loadError_; }
    const std::optional<std::string>& lastWriteError() const { return writeError_; }
    const std::filesystem::path& file() const { return file_; }

private:
    void load();
    void deliverDue();
    std::string content() const;
    // A background write that failed leaves the changes pending again.
    void collectBackgroundWrite();

    std::filesystem::path file_;
    const WallClock& clock_;
    std::vector<ScheduledNotification> pending_;
    std::vector<ScheduledNotification> delivered_;
    std::optional<std::string> loadError_;
    std::optional<std::string> writeError_;
    bool dirty_ = false;
    std::optional<host::store::BackgroundFileWriter> writer_; // with background writes
};

} // namespace host::native
