// The mammon page of the activities hub: gold invested level by level, each investment returning
// an amount the server draws, revealed on a five-digit reel whose columns roll down and stop left
// to right on the amount's digits.

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/layout_binding.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "data/repository.h"
#include "data/translate.h"
#include "data/win01b_data.h"
#include "host/engine/clipping_node.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/page_view.h"
#include "host/engine/sprite.h"
#include "screens/shop/activity_hub.h"
#include "ui/ui_services.h"

namespace shop {

namespace {

using app::App;

constexpr double kPressLock = 0.8;
constexpr int kInvestSound = 17;
constexpr int kWinSound = 18;
constexpr double kTick = 0.01;
constexpr double kFirstStop = 2.0;
constexpr double kRetryStop = 2.0;
constexpr double kNextColumn = 0.2;
constexpr double kFinishDelay = 0.5;
// How far a digit falls in one tick. The band from kStopLow to kStopHigh is exactly this wide, so
// a digit falling from above it lands inside and cannot jump over; a larger step needs a wider
// band.
constexpr double kStep = 8;
constexpr double kGap = 45;
constexpr double kFirstY = -31;
constexpr double kWrapBelow = -104;
constexpr double kStopLow = 13;
constexpr double kStopHigh = 21;
constexpr double kStopAt = 18;
// The reel's window in the design frame (lower-left corner and size) and its columns. The window
// is centred across the 320-unit frame (x 10): from x 35 its 300 units would reach 15 past it.
constexpr host::Vec2 kWindowAt{10, 157};
constexpr host::Size kWindowSize{300, 83};
constexpr double kColumnX = -117;
constexpr double kColumnGap = 52;
constexpr double kColumnY = -22;
constexpr const char* kReelFont = "font_211.png";
constexpr double kGlyphWidth = 48;
constexpr double kGlyphHeight = 68;
constexpr double kGlyphScale = 0.5;
constexpr int kFrameZ = 10;
constexpr std::size_t kNotEnoughGold = 9;
constexpr std::size_t kUsedUp = 10;
constexpr std::size_t kWonText = 11;
constexpr std::size_t kRangeText = 13;
constexpr std::size_t kFinishedText = 20;
constexpr std::size_t kEndCaption = 24;
// Just under 2^53, up to which a double holds every whole number exactly; larger amounts are
// turned away before the cast to long long.
constexpr double kMaxWhole = 9.0e15;

// The reel's state is one MammonState in the gui32 table; the timers, the reply handlers and the
// press handler below work together through its flags.
MammonState& reel(App& app)
{
    return gui32Table(app).mammon;
}

std::string gui32Text(App& app, std::size_t index)
{
    return ui::texts(app).textOrEmpty("gui32", index);
}

const data::Record* levelRow(App& app, long long id)
{
    return ui::repository(app).find("Mammon", static_cast<double>(id));
}

double priceOf(App& app, long long id)
{
    const auto* row = levelRow(app, id);
    return row != nullptr ? row->numberOr("investGold", 0) : 0;
}

// Null while the hub has no mammon page. setText and setShown then do nothing, so a reply may
// arrive after the page has gone.
template <class T = host::Node>
std::shared_ptr<T> pageMember(App& app, std::string_view name)
{
    auto page = hubPageRoot(app, kMammonActivity);
    return page ? app::layoutMember<T>(app, *page, name) : nullptr;
}

void setText(App& app, std::string_view name, const std::string& text)
{
    if (auto label = pageMember<host::LabelTTF>(app, name)) {
        label->setString(text);
    }
}

void setShown(App& app, std::string_view name, bool shown)
{
    if (auto node = pageMember(app, name)) {
        node->setVisible(shown);
    }
}

// The window and its five hidden columns, built once a visit.
void buildReel(App& app, host::Node& page)
{
    auto& r = reel(app);
    // r.window refers weakly to the node: a live window means the reel is already built, so a
    // second GetMammonInfo reply adds no duplicate.
    if (r.window.lock()) {
        return;
    }
    const host::Vec2 corner = hubPageLocal(app, kWindowAt);
    auto window = host::ClippingNode::create({corner, kWindowSize});
    page.addChild(window);
    if (auto frame = pageMember(app, kMammonFrame)) {
        frame->setZOrder(kFrameZ);
    }
    // The columns stand in the page's coordinates (the window's content keeps them).
    auto& textures = ui::engine(app).textures;
    for (std::size_t c = 0; c < kReelColumns; ++c) {
        auto column = host::Node::create();
        column->setPosition(kColumnX + kColumnGap * static_cast<double>(c), kColumnY);
        column->setVisible(false);
        r.columns[c] = reelColumnStart();
        for (std::size_t d = 0; d < 10; ++d) {
            auto label =
                host::LabelAtlas::create(textures, std::to_string(d), std::string(data::NUM_SOURCE_PATH) + kReelFont,
                                         kGlyphWidth, kGlyphHeight, '0');
            label->setScale(kGlyphScale);
            label->setAnchorPoint({0.5, 0.5});
            label->setPosition(0, r.columns[c][d]);
            column->addChild(label);
            r.labels[c][d] = label;
        }
        window->getContent()->addChild(column);
        r.columnNodes[c] = column;
    }
    r.window = window;
}

void placeColumn(App& app, std::size_t c)
{
    auto& r = reel(app);
    for (std::size_t d = 0; d < 10; ++d) {
        if (auto label = r.labels[c][d].lock()) {
            label->setPosition(0, r.columns[c][d]);
        }
    }
}

void cancelTicker(App& app)
{
    auto& r = reel(app);
    if (r.ticker) {
        app.director().scheduler().unschedule(*r.ticker);
    }
    r.ticker.reset();
}

// The reel stops: the columns hidden, the price panel back, the page free to switch.
void endTurn(App& app)
{
    auto& r = reel(app);
    cancelTicker(app);
    r.turning = false;
    r.stopRequested = false;
    for (const auto& weak : r.columnNodes) {
        if (auto column = weak.lock()) {
            column->setVisible(false);
        }
    }
    setShown(app, kMammonPricePanel, true);
}

void finish(App& app)
{
    auto& r = reel(app);
    if (!r.turning) {
        return;
    }
    ui::playInterfaceSound(app, kWinSound);
    endTurn(app);
    // onResult updated the player cache while the reel was still rolling; redrawing the bar here
    // keeps it in step with the reveal.
    drawHubCurrency(app);
    ui::tip(app, gui32Text(app, kWonText) + data::formatNumber(r.result));
}

void requestStop(App& app);

void scheduleStop(App& app, double delay)
{
    App* a = &app;
    if (auto page = hubPageRoot(app, kMammonActivity)) {
        app.director().scheduler().scheduleOnce([a](double) { requestStop(*a); }, delay, page.get());
    }
}

// A stop waits for the investment's own result.
void requestStop(App& app)
{
    auto& r = reel(app);
    if (!r.turning) {
        return;
    }
    // Without a result the digits are unknown, so the columns keep rolling and the stop is tried
    // again every 2.0 until the reply comes or the turn ends. A reply that comes 2.5 after the
    // start is therefore picked up at 4.
    if (!r.hasResult) {
        scheduleStop(app, kRetryStop);
        return;
    }
    r.stopRequested = true;
}

// Moves the whole reel one step. c and nextStop count columns from 1, the arrays from 0. Columns
// left of nextStop have stopped: with nextStop 3, columns 1 and 2 stand while 3 to 5 roll. After
// the last stop nextStop is 6, so further ticks move nothing until finish ends the turn and
// cancels the ticker.
void tick(App& app)
{
    auto& r = reel(app);
    for (std::size_t c = 1; c <= kReelColumns; ++c) {
        if (auto column = r.columnNodes[c - 1].lock()) {
            column->setVisible(true);
        }
        if (c < r.nextStop) {
            continue;
        }
        // Only the leftmost rolling column gets its digit, and a request does not stop it at once:
        // it rolls on until that digit reaches the stop band.
        const bool stopping = r.stopRequested && c == r.nextStop;
        const bool stopped =
            reelColumnTick(r.columns[c - 1], stopping ? std::optional<int>(r.digits[c - 1]) : std::nullopt);
        placeColumn(app, c - 1);
        if (stopped) {
            ++r.nextStop;
            // Cleared so that the next column waits for its own request, 0.2 later, instead of
            // stopping at its first chance.
            r.stopRequested = false;
            App* a = &app;
            auto page = hubPageRoot(app, kMammonActivity);
            if (c == kReelColumns) {
                app.director().scheduler().scheduleOnce([a](double) { finish(*a); }, kFinishDelay, page.get());
            } else {
                scheduleStop(app, kNextColumn);
            }
            return;
        }
    }
}

void drawPage(App& app)
{
    auto& r = reel(app);
    if (r.level == 0) {
        ui::tip(app, gui32Text(app, kUsedUp));
        return;
    }
    if (auto end = pageMember<host::LabelTTF>(app, kMammonEnd)) {
        startEndCountdown(app, *end, kMammonActivity, gui32Text(app, kEndCaption) + ":");
    }
    const auto* row = levelRow(app, r.level);
    setText(app, kMammonPrice, data::formatNumber(priceOf(app, r.level)));
    if (row != nullptr) {
        // Texts 1 and 2 follow the lowest return, texts 3 and 4 frame the highest.
        const auto& texts = ui::texts(app);
        const auto part = [&texts](std::size_t n) { return texts.part("gui32", kRangeText, n).value_or(""); };
        setText(app, kMammonRange,
                part(1) + data::formatNumber(row->numberOr("showlowIncome", 0)) + part(2) + part(3) +
                    data::formatNumber(row->numberOr("showtopIncome", 0)) + part(4));
    }
    if (auto page = hubPageRoot(app, kMammonActivity)) {
        buildReel(app, *page);
    }
}

void invest(App& app, host::Node& sender)
{
    if (auto* item = dynamic_cast<host::MenuItem*>(&sender)) {
        ui::disableItemFor(*item, kPressLock);
    }
    auto& r = reel(app);
    if (r.turning) {
        return;
    }
    // No level left is told first: the price of the last level no longer applies.
    if (r.level == 0) {
        ui::tip(app, gui32Text(app, kUsedUp));
        return;
    }
    const auto& player = ui::store(app).playerInfo;
    if (!player || static_cast<double>(player->gold) < priceOf(app, r.level)) {
        ui::tip(app, gui32Text(app, kNotEnoughGold));
        return;
    }
    // No window means drawPage has not built the reel, and a turn would have nothing to reveal its
    // result on.
    if (!r.window.lock()) {
        return;
    }
    ui::playInterfaceSound(app, kInvestSound);
    // The turn's state is reset before the request goes out, so a result left from the last turn
    // cannot stop this one.
    r.nextStop = 1;
    r.stopRequested = false;
    r.result = 0;
    r.hasResult = false;
    r.turning = true;
    // Kept apart because the reply moves r.level on to the next level, while the analytics still
    // need the price of the one paid for.
    r.investedLevel = r.level;
    setShown(app, kMammonPricePanel, false);
    App* a = &app;
    // Overwriting a live handle would lose the means to unschedule the old ticker, and two tickers
    // would roll the reel at double speed.
    cancelTicker(app);
    r.ticker = app.director().scheduler().schedule([a](double) { tick(*a); }, kTick);
    scheduleStop(app, kFirstStop);
    app::send(app, InvestMammon{.activityId = r.level});
}

void onResult(App& app, const app::ReplyOf<InvestMammon>& reply)
{
    auto& r = reel(app);
    const auto* ok = std::get_if<MammonReply>(&reply);
    if (ok == nullptr) {
        // A refused investment brings no result: the reel stops at once (the router shows why).
        endTurn(app);
        return;
    }
    const long long invested = r.investedLevel;
    auto& tracker = app.state<app::AnalyticsTracker>();
    tracker.ItemReq("mammon_" + std::to_string(invested), 1, priceOf(app, invested));
    tracker.ItemSuc(app);
    r.level = ok->fields.canalMammonInfo;
    // The result has a flag of its own: an amount of 0 is a result too (the reel stops on 00000);
    // a reply without an amount the reel can show leaves nothing to stop on, so the reel stops now.
    const auto amount = ok->fields.canalMammonResultInfo;
    if (amount && *amount >= 0 && *amount <= kMaxWhole) {
        r.result = *amount;
        r.hasResult = true;
        r.digits = reelDigits(*amount);
    } else if (r.turning) {
        endTurn(app);
    }
    if (r.level != 0) {
        setText(app, kMammonPrice, data::formatNumber(priceOf(app, r.level)));
    } else {
        setText(app, kMammonPrice, "");
        setText(app, kMammonRange, gui32Text(app, kFinishedText));
        if (auto range = pageMember(app, kMammonRange)) {
            range->setPositionX(0);
        }
        setShown(app, kMammonPricePicture, false);
    }
    app::updatePlayerCache(app, ok->update);
    refreshActivityPrompt(app, kMammonActivity);
}

} // namespace

app::GameCall GetMammonInfo::call() const
{
    return app::GameCall::of("Canal", "getMammonInfo", app::Params());
}
app::GameCall InvestMammon::call() const
{
    return app::GameCall::of("Canal", "mammon", app::Params().text("activityId", std::to_string(activityId)));
}

ReelColumn reelColumnStart()
{
    ReelColumn column{};
    for (std::size_t d = 0; d < column.size(); ++d) {
        column[d] = kFirstY + kGap * static_cast<double>(d);
    }
    return column;
}

// Settles the column and returns true if the wanted digit is already in the stop band, tested
// before any movement; otherwise rolls it one step down. A stopDigit outside 0 to 9 is ignored and
// the column rolls on.
bool reelColumnTick(ReelColumn& column, std::optional<int> stopDigit)
{
    constexpr std::size_t n = std::tuple_size_v<ReelColumn>;
    if (stopDigit && *stopDigit >= 0 && static_cast<std::size_t>(*stopDigit) < n) {
        const auto t = static_cast<std::size_t>(*stopDigit);
        if (column[t] >= kStopLow && column[t] <= kStopHigh) {
            const std::size_t after = (t + 1) % n;
            const std::size_t before = (t + n - 1) % n;
            for (std::size_t d = 0; d < n; ++d) {
                // Settling on 3 puts 3 at 18, 4 above it at 63 and 2 below it at -27, wherever in
                // the band 3 was found. For 9 the upper neighbour is 0, for 0 the lower one is 9.
                // The other digits take a plain step; one that drops past the wrap line here is
                // moved up by the next turn's first tick.
                column[d] = d == t        ? kStopAt
                            : d == after  ? kStopAt + kGap
                            : d == before ? kStopAt - kGap
                                          : column[d] - kStep;
            }
            return true;
        }
    }
    for (std::size_t d = 0; d < n; ++d) {
        column[d] -= kStep;
        // A digit past the bottom goes 45 above the digit before it, the topmost one. From the
        // start positions digit 0 is at -103 after nine ticks; the tenth takes it to -111, so it
        // jumps to 347, 45 over the 302 that digit 9 holds at this point of the loop.
        if (column[d] < kWrapBelow) {
            column[d] = column[(d + n - 1) % n] + kGap;
        }
    }
    return false;
}

std::array<int, kReelColumns> reelDigits(double amount)
{
    std::array<int, kReelColumns> digits{};
    // Negating >= makes a NaN give all zeros too, instead of reaching the cast.
    if (!(amount >= 0) || amount > kMaxWhole) {
        return digits;
    }
    std::string text = std::to_string(static_cast<long long>(amount));
    // Short amounts are padded on the left: 42 becomes "00042", so the columns stop on 0, 0, 0, 4,
    // 2.
    if (text.size() < kReelColumns) {
        text.insert(0, kReelColumns - text.size(), '0');
    }
    for (std::size_t c = 0; c < kReelColumns; ++c) {
        digits[c] = text[c] - '0';
    }
    return digits;
}

void showMammonPage(App& app)
{
    app::send(app, GetMammonInfo{});
}

// Can be called at any point of a turn. One-shot timers may still be pending, but requestStop and
// finish return while turning is false. r.level and investedLevel are kept, so a reply that comes
// later is still booked under the level paid for.
void stopMammonReel(App& app)
{
    auto& r = reel(app);
    cancelTicker(app);
    if (auto window = r.window.lock()) {
        window->removeFromParent();
    }
    r.window.reset();
    r.turning = false;
    r.stopRequested = false;
    r.result = 0;
    r.hasResult = false;
    r.nextStop = 1;
    for (auto& column : r.columnNodes) {
        column.reset();
    }
}

void mammonPageModule(App& app)
{
    App* a = &app;
    auto& fuc = app.state<app::SceneFuc>();
    fuc.on<GetMammonInfo>([a](const MammonReply& r) {
        reel(*a).level = r.fields.canalMammonInfo;
        drawPage(*a);
    });
    // Takes the whole ReplyOf, refusals included, because a refused investment must also stop the
    // reel.
    fuc.on<InvestMammon>([a](const app::ReplyOf<InvestMammon>& r) { onResult(*a, r); });
    ui::setHandler(app, "TTmenumailPageSelector32_1_1", [a](host::Node& sender) { invest(*a, sender); });
}

} // namespace shop
