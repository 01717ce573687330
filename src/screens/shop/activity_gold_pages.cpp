// The gold pages of the activities hub: free gold, lit at two times of the day (the server's time
// on the device's clock) while the server says the gift can be taken, and money fortune, which
// sells money for gold a number of times set by the VIP level.

#include <charconv>
#include <cmath>
#include <string>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/layout_binding.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "data/json_record.h"
#include "data/repository.h"
#include "data/translate.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "host/native/native_services.h"
#include "screens/shop/activity_hub.h"
#include "ui/formats.h"
#include "ui/ui_services.h"

namespace shop {

namespace {

using app::App;

// Seconds a page button stays disabled after a press, which holds back a second request from a
// quick double tap.
constexpr double kPressLock = 0.8;
constexpr int kWinSound = 18;
// These three are positions in the "gui32" texts: the tip for a press with no draw left, the tip
// when the page shows none left, and the words put before the money won.
constexpr std::size_t kNoDrawLeft = 19;
constexpr std::size_t kFortuneDone = 20;
constexpr std::size_t kFortuneWon = 21;
constexpr host::Color3B kDimmed{95, 95, 95};
constexpr host::Color3B kFull{255, 255, 255};

std::string gui32Text(App& app, std::size_t index)
{
    return ui::texts(app).textOrEmpty("gui32", index);
}

// Null when the page isn't built, or has no such member of type T. A reply can arrive in either
// state, so each caller tests the result.
template <class T = host::Node>
std::shared_ptr<T> pageMember(App& app, std::string_view code, std::string_view name)
{
    auto page = hubPageRoot(app, code);
    return page ? app::layoutMember<T>(app, *page, name) : nullptr;
}

void setText(App& app, std::string_view name, const std::string& text)
{
    if (auto label = pageMember<host::LabelTTF>(app, kMoneyFortuneActivity, name)) {
        label->setString(text);
    }
}

// The pictures light by the hour of the server's time on the device's clock.
void drawFreeGold(App& app)
{
    // The server's seconds become milliseconds here. An hour that can't be read comes back as -1,
    // which lies in neither window, so the lights stay off.
    const bool lit = freeGoldLit(serverHour(app.native().clock(), static_cast<double>(ui::serverSeconds(app)) * 1000),
                                 gui32Table(app).broadGold);
    for (auto name : kFreeGoldLights) {
        if (auto light = pageMember(app, kFreeGoldActivity, name)) {
            light->setVisible(lit);
        }
    }
}

void onFreeGold(App& app, const BroadGoldReply& reply)
{
    const bool flag = reply.fields.canalBroadGoldInfo.set;
    // The page's button handler reads this flag to decide whether a claim goes out, so it is
    // stored even if the page is gone and nothing can be drawn.
    gui32Table(app).broadGold = flag;
    drawFreeGold(app);
}

// The id is the number of the draw: the row for state 3 prices the third draw.
const data::Record* drawRow(App& app, long long id)
{
    return ui::repository(app).find("Draw_gold", static_cast<double>(id));
}

void drawFortune(App& app)
{
    // A reply may land after the player has left the hub. Without this test the tip below would
    // appear over another screen.
    if (ui::runningScene(app) == nullptr || ui::runningScene(app)->getName() != kActivitySceneKey) {
        return;
    }
    const auto& player = ui::store(app).playerInfo;
    const long long allowance = drawGoldAllowance(ui::repository(app), player ? player->vipLevel : 0);
    // The number of the next draw, counted from 1, with 0 when none is left.
    const long long state = gui32Table(app).drawGold;
    auto picture = pageMember<host::Sprite>(app, kMoneyFortuneActivity, kFortunePicture);
    if (state == 0) {
        ui::tip(app, gui32Text(app, kFortuneDone));
        if (picture) {
            picture->setColor(kDimmed);
        }
        // This branch returns with the money and price labels untouched.
        setText(app, kFortuneLeft, "0/" + std::to_string(allowance));
        return;
    }
    if (picture) {
        picture->setColor(kFull);
    }
    const auto* row = drawRow(app, state);
    const long long level = player ? player->level : 0;
    setText(app, kFortuneMoney, row != nullptr ? data::formatNumber(drawGoldMoney(*row, level)) : "");
    setText(app, kFortunePrice, row != nullptr ? data::formatNumber(row->numberOr("investGold", 0)) : "");
    // state - 1 draws are already used: with an allowance of 5 and state 2 the label reads "4/5".
    setText(app, kFortuneLeft, std::to_string(allowance - (state - 1)) + "/" + std::to_string(allowance));
}

// Sends the next draw if one is left. The allowance is worked out again at each press, so a
// changed VIP level counts at once: with 5 allowed, state 5 still sends and state 6 gives the tip.
void drawFortuneButton(App& app)
{
    const auto& player = ui::store(app).playerInfo;
    const long long allowance = drawGoldAllowance(ui::repository(app), player ? player->vipLevel : 0);
    const long long state = gui32Table(app).drawGold;
    // With no draw left (state 0) nothing goes out: an id of 0 names no draw.
    if (state <= 0 || allowance - (state - 1) <= 0) {
        ui::tip(app, gui32Text(app, kNoDrawLeft));
        return;
    }
    app::send(app, DrawGold{.activityId = state});
}

void onDraw(App& app, const DrawGoldReply& reply)
{
    auto& t = gui32Table(app);
    // Read before the reply overwrites drawGold below, as the tracker needs the id and price of
    // the draw just made and not of the next one.
    const long long used = t.drawGold;
    const auto* row = drawRow(app, used);
    auto& tracker = app.state<app::AnalyticsTracker>();
    tracker.ItemReq("drawGold_" + std::to_string(used), 1, row != nullptr ? row->numberOr("investGold", 0) : 0);
    tracker.ItemSuc(app);
    t.drawGold = reply.fields.canalDrawGoldInfo;
    drawFortune(app);
    // Comes before drawHubCurrency, which prints the gold and money held in this cache.
    app::updatePlayerCache(app, reply.update);
    drawHubCurrency(app);
    ui::tip(app, gui32Text(app, kFortuneWon) + data::formatNumber(reply.fields.canalDrawGoldResultInfo.value_or(0)));
    refreshActivityPrompt(app, kMoneyFortuneActivity);
}

// Shared by both page buttons. A sender that is no menu item can't be locked but still gets the
// sound.
void press(App& app, host::Node& sender)
{
    if (auto* item = dynamic_cast<host::MenuItem*>(&sender)) {
        ui::disableItemFor(*item, kPressLock);
    }
    ui::playInterfaceSound(app, ui::kConfirmSound);
}

} // namespace

app::GameCall GetBroadGoldInfo::call() const
{
    return app::GameCall::of("Canal", "broadGoldInfo", app::Params());
}
app::GameCall ClaimBroadGold::call() const
{
    return app::GameCall::of("Canal", "broadGold", app::Params());
}
app::GameCall GetDrawGoldInfo::call() const
{
    return app::GameCall::of("Canal", "drawGoldInfo", app::Params());
}
app::GameCall DrawGold::call() const
{
    // The field named activityId carries the draw's number, taken from drawGold, and travels as
    // text.
    return app::GameCall::of("Canal", "drawGold", app::Params().text("activityId", std::to_string(activityId)));
}

// Gives an empty text for NaN, infinity or a time out of range, which serverHour then turns into
// -1.
std::string localTimeText(const host::native::WallClock& clock, double timeMs, std::string_view pattern)
{
    // Beyond a few hundred thousand years no calendar answers; the bound keeps the cast defined.
    constexpr double kLimitMs = 1e16;
    if (!std::isfinite(timeMs) || std::abs(timeMs) > kLimitMs) {
        return {};
    }
    return ui::formatDate(clock, static_cast<long long>(timeMs), pattern);
}

// Gets the hour by formatting it and reading the digits back: "07" gives 7. Empty text, trailing
// characters or a value outside 0 to 23 give -1.
int serverHour(const host::native::WallClock& clock, double serverTimeMs)
{
    const std::string text = localTimeText(clock, serverTimeMs, "%H");
    int hour = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), hour);
    if (error != std::errc() || end != text.data() + text.size() || hour < 0 || hour > 23) {
        return -1;
    }
    return hour;
}

// Each window includes its first hour and excludes its last: 11, 12, 17 and 18 are lit, 13 and 19
// are not.
bool freeGoldLit(int hour, bool flag)
{
    return flag && ((hour >= 11 && hour < 13) || (hour >= 17 && hour < 19));
}

// The allowance is the highest ID among the rows whose vipLvlLimit equals the level exactly, not a
// count of rows. With IDs 1 and 2 at limit 0 and ID 3 at limit 1, VIP 1 gets 3 draws. A level with
// no row of its own gets 0.
long long drawGoldAllowance(const data::Repository& repository, long long vipLevel)
{
    long long allowance = 0;
    if (const auto* table = repository.table("Draw_gold")) {
        for (const data::Record& row : table->records()) {
            const auto id = row.optionalNumber("ID");
            // The default of -1 keeps a row without a limit from matching a real VIP level. The
            // upper bound on the ID keeps the cast to a whole number defined and exact.
            if (id && row.numberOr("vipLvlLimit", -1) == static_cast<double>(vipLevel) &&
                *id > static_cast<double>(allowance) && *id < 9.0e15) {
                allowance = static_cast<long long>(*id);
            }
        }
    }
    return allowance;
}

// A quadratic in the player's level: with paraA 2, paraB 10 and paraC 100, level 5 gives 50 + 50 +
// 100 = 200. Missing factors count as 0.
double drawGoldMoney(const data::Record& row, long long level)
{
    const auto l = static_cast<double>(level);
    return row.numberOr("paraA", 0) * l * l + row.numberOr("paraB", 0) * l + row.numberOr("paraC", 0);
}

// Draws nothing itself: the lights change when the reply reaches onFreeGold.
void showFreeGoldPage(App& app)
{
    app::send(app, GetBroadGoldInfo{});
}

void showFortunePage(App& app)
{
    app::send(app, GetDrawGoldInfo{});
}

void goldPagesModule(App& app)
{
    App* a = &app;
    auto& fuc = app.state<app::SceneFuc>();
    fuc.on<GetBroadGoldInfo>([a](const BroadGoldReply& r) { onFreeGold(*a, r); });
    fuc.on<ClaimBroadGold>([a](const BroadGoldReply& r) {
        // The claim's reply carries the new flag, so the lights are redrawn from it before the
        // sound and the currency.
        onFreeGold(*a, r);
        ui::playInterfaceSound(*a, kWinSound);
        app::updatePlayerCache(*a, r.update);
        drawHubCurrency(*a);
        refreshActivityPrompt(*a, kFreeGoldActivity);
    });
    fuc.on<GetDrawGoldInfo>([a](const DrawGoldReply& r) {
        // Stored first, because drawFortune takes its state from the table and not from the reply.
        gui32Table(*a).drawGold = r.fields.canalDrawGoldInfo;
        drawFortune(*a);
    });
    fuc.on<DrawGold>([a](const DrawGoldReply& r) { onDraw(*a, r); });
    ui::setHandler(app, "TTmenumailPageSelector32_4_1", [a](host::Node& sender) {
        press(*a, sender);
        // The button does not look at the hour: the server decides.
        if (gui32Table(*a).broadGold) {
            app::send(*a, ClaimBroadGold{});
        }
    });
    ui::setHandler(app, "TTmenumailPageSelector32_5_1", [a](host::Node& sender) {
        press(*a, sender);
        drawFortuneButton(*a);
    });
}

} // namespace shop
