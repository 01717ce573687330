#pragma once
// The social-sharing SDK: opened with the application key, configured per share target, and
// asked to show its share menu.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/util/clock.h"

namespace host::native {

enum class ShareTarget { textMessage, wechatChat, wechatTimeline, wechatFavourites, qq, googlePlus };
enum class ShareArrow { up, down, left, right, any };

struct ShareResult {
    bool success = false;
    nlohmann::json details;
};

class SocialShare : public host::Pollable {
public:
    using ResultCallback = std::function<void(const ShareResult& result)>;

    // False when this host has no sharing SDK; the game then only warns.
    virtual bool available() const = 0;
    // The application key is configuration and never reaches a log.
    virtual void open(std::string_view appKey, bool flag) = 0;
    // Settings of a target (app ids, OAuth client id and secret...): never logged.
    virtual void setPlatformConfig(ShareTarget target, std::map<std::string, std::string> settings) = 0;
    virtual void showShareMenu(const nlohmann::json& content, double x, double y, ShareArrow arrow,
                               ResultCallback onResult) = 0;
};

// A stand-in that records every call and answers a share menu at the next poll() with the
// configured result (success by default).
class LocalSocialShare final : public SocialShare {
public:
    struct MenuCall {
        nlohmann::json content;
        double x = 0;
        double y = 0;
        ShareArrow arrow = ShareArrow::any;
    };

    bool available() const override { return true; }
    void open(std::string_view appKey, bool flag) override;
    void setPlatformConfig(ShareTarget target, std::map<std::string, std::string> settings) override;
    void showShareMenu(const nlohmann::json& content, double x, double y, ShareArrow arrow,
                       ResultCallback onResult) override;
    void poll() override;

    void setShareSucceeds(bool succeeds) { succeeds_ = succeeds; }
    bool opened() const { return opened_; }
    const std::string& appKey() const { return appKey_; }
    // Targets in the order they were configured, with their settings.
    const std::vector<std::pair<ShareTarget, std::map<std::string, std::string>>>& configs() const { return configs_; }
    const std::vector<MenuCall>& menus() const { return menus_; }

private:
    bool succeeds_ = true;
    bool opened_ = false;
    std::string appKey_;
    std::vector<std::pair<ShareTarget, std::map<std::string, std::string>>> configs_;
    std::vector<MenuCall> menus_;
    std::vector<std::function<void()>> pending_;
};

} // namespace host::native
