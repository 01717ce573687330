#pragma once
// The game-analytics SDK: the account in play, purchases, missions and custom events.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace host::store {
class SettingsStore;
}

namespace host::native {

class WallClock;

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;

    virtual void setAccount(std::string_view id) = 0;
    virtual void setAccountType(int type) = 0;
    virtual void setAccountName(std::string_view name) = 0;
    virtual void setLevel(long long level) = 0;
    virtual void setGameServer(std::string_view server) = 0;

    virtual void onPurchase(std::string_view item, long long count, double price) = 0;
    virtual void onMissionBegin(std::string_view mission) = 0;
    virtual void onMissionCompleted(std::string_view mission) = 0;
    virtual void onMissionFailed(std::string_view mission, std::string_view reason) = 0;
    virtual void onEvent(std::string_view name, const nlohmann::json& parameters) = 0;
    virtual void onChargeSuccess(std::string_view orderId) = 0;

    // The device id sent with every platform and role login.
    virtual const std::string& deviceId() const = 0;
};

// A stand-in that appends every report as one JSON line ({"time": epoch ms, "event": kind,
// and the report's fields}) to a file under the data directory, and keeps them in memory.
// Analytics never stops the game: a failed append is kept in lastError() and logged once.
class JsonLinesAnalytics final : public AnalyticsSdk {
public:
    JsonLinesAnalytics(std::filesystem::path file, const WallClock& clock, std::string deviceId);

    void setAccount(std::string_view id) override;
    void setAccountType(int type) override;
    void setAccountName(std::string_view name) override;
    void setLevel(long long level) override;
    void setGameServer(std::string_view server) override;
    void onPurchase(std::string_view item, long long count, double price) override;
    void onMissionBegin(std::string_view mission) override;
    void onMissionCompleted(std::string_view mission) override;
    void onMissionFailed(std::string_view mission, std::string_view reason) override;
    void onEvent(std::string_view name, const nlohmann::json& parameters) override;
    void onChargeSuccess(std::string_view orderId) override;
    const std::string& deviceId() const override { return deviceId_; }

    const std::vector<nlohmann::json>& events() const { return events_; }
    const std::optional<std::string>& lastError() const { return lastError_; }
    const std::filesystem::path& file() const { return file_; }

private:
    void report(std::string_view event, nlohmann::json fields);

    std::filesystem::path file_;
    const WallClock& clock_;
    std::string deviceId_;
    std::vector<nlohmann::json> events_;
    std::optional<std::string> lastError_;
};

// The device id kept under the setting "deviceId"; made (32 random hex digits) and stored on
// first use. The caller flushes the settings store.
std::string deviceIdFromSettings(host::store::SettingsStore& settings);

} // namespace host::native
