#pragma once
// The account screens against the dev server on loopback: the start-up of a player without a
// saved account, which opens the account screen by itself, and access to the screens' fields.

#include <string>

#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_state.h"
#include "host/engine/director.h"
#include "host/engine/text_field.h"
#include "screens/account/account_login.h"
#include "screens/account/quick_register.h"
#include "screens/account/saved_accounts.h"
#include "screens/login/game_start.h"
#include "screens/login/login_test_support.h"

namespace accounttest {

class AccountLoopbackTest : public logintest::LoginLoopbackTest {
protected:
    bool running(const std::string& key) const
    {
        auto scene = app->state<app::SceneTable>().scene(key);
        return scene && app->director().runningScene() == scene;
    }

    // A start-up without a saved own account: the start button opens the account screen.
    void startAtAccountScreen()
    {
        start();
        ASSERT_TRUE(driver->tapHandler(std::string(app::kStartHandler)));
        ASSERT_TRUE(waitFor([this] { return running("loginScene"); })) << dump();
    }

    // A new own account registers its role and reaches the first-card choice.
    void startAtFirstCard(const std::string& account = "rookie")
    {
        start(1, account, "pw1");
        pressStart();
        ASSERT_TRUE(waitFor([this] { return running("selectedScene"); })) << dump();
    }

    // The latest request of a game method the server saw, or nothing.
    std::optional<devserver::LogEntry> lastRequest(const std::string& method) const
    {
        std::optional<devserver::LogEntry> found;
        for (const auto& e : server.logEntries()) {
            if (e.m == method) {
                found = e;
            }
        }
        return found;
    }

    host::NodePtr layoutNode(const std::string& key, const std::string& member)
    {
        auto scene = app->state<app::SceneTable>().scene(key);
        auto layer = scene ? app::rootLayerOf(*scene) : nullptr;
        return layer ? layer->getMember(member) : nullptr;
    }

    app::Win01cVisit& accountVisit()
    {
        auto* visit = app::visitState<app::Win01cVisit>(app->state<app::SceneTable>().scene("loginScene").get());
        EXPECT_NE(visit, nullptr);
        return *visit;
    }
    host::CursorTextField& accountField() { return *accountVisit().accountField.lock(); }
    host::CursorTextField& passwordField() { return *accountVisit().passwordField.lock(); }

    app::Win01dVisit& signVisit()
    {
        auto* visit = app::visitState<app::Win01dVisit>(app->state<app::SceneTable>().scene("signScene").get());
        EXPECT_NE(visit, nullptr);
        return *visit;
    }

    // The rows of the drop-down, by the names they show.
    std::vector<std::string> dropDownNames()
    {
        std::vector<std::string> names;
        auto layer = accountVisit().layer.lock();
        auto list = layer ? layer->getChildByTag(app::kAccountListTag) : nullptr;
        if (!list) {
            return names;
        }
        for (const auto& row : list->getChildren()) {
            if (auto label = row->getMember(std::string(app::kCellAccountLabel))) {
                names.push_back(host::shownText(*label).value_or(""));
            }
        }
        return names;
    }

    // Saves accounts as earlier logins would have.
    void saveAccounts(const std::vector<app::SavedAccount>& accounts)
    {
        for (const auto& a : accounts) {
            if (app::checkAccountAndPasswordIsExist(*app, a.account, a.password)) {
                app::pushAccountAndPassword(*app, a.account, a.password);
            }
        }
    }

    std::vector<std::string> savedNames()
    {
        std::vector<std::string> names;
        for (const auto& a : app::readSavedAccounts(*app)) {
            names.push_back(a.account);
        }
        return names;
    }
};

} // namespace accounttest
