/*
 * Runs the activities scene: a strip of icons and a paged view whose pages are built when first
 * picked. gui32Module creates the shared Gui32Table and registers the reply handlers, then
 * gui32_Init fills the table for each visit and opens the first page. A tapped icon goes to
 * swithActivityPage, which builds the page and scrolls to it; when the view rests, pageShown sends
 * that page's request, and the reply's handler draws the result. The table holds nodes weakly, so
 * they are locked and tested before use.
 */
#include "screens/shop/activity_hub.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "app/open_screen.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "screens/login/login_entries.h"
#include "data/item_icons.h"
#include "data/repository.h"
#include "data/translate.h"
#include "data/unlock_gates.h"
#include "host/engine/audio.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/layout.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/page_view.h"
#include "host/engine/progress_timer.h"
#include "host/engine/scroll_view.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "host/native/native_services.h"
#include "ui/home_hub_entries.h"
#include "screens/shop/shop_entries.h"
#include "screens/social/social_entries.h"
#include "ui/guide_step.h"
#include "ui/link_entries.h"
#include "ui/ui_entries.h"
#include "ui/shared_bars.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"
#include "ui/unlock_module.h"

namespace shop {

namespace {

using app::App;

// At 60 wide per cell, the 300 of the strip shows five icons at once.
constexpr host::Size kStripSize{300, 61};
constexpr host::Size kStripCell{60, 61};
constexpr host::Size kPageSize{320, 350};
constexpr double kPageX = 160;
constexpr double kPageY = 154;
// The invitation page is taller than its window, 565 against 245, so buildPage puts it in a scroll
// view.
constexpr host::Size kInviteView{320, 245};
constexpr host::Size kInviteContent{320, 565};
constexpr double kInviteViewY = 33;
constexpr double kInviteLayoutY = 83;
constexpr host::Vec2 kRingAt{55, 55};
constexpr host::Vec2 kRedDotAt{16, 48};
constexpr int kRedDotZ = 5;
constexpr const char* kRing = "ccb/ccbResources/activity/pnl_203.png";
constexpr const char* kMarkLayout = "UIactive_mark";
constexpr const char* kRedDotLayout = "UI_Identifer_new";
constexpr const char* kPowerFill = "ccb/ccbResources/activity/pnl_1510.png";
// Marks the fill that drawHubCurrency adds next to the power bar, so later calls find it and don't
// add another.
constexpr int kPowerFillTag = 60;
constexpr int kBottomPriority = -257;
constexpr int kOverlayTag = 50;
constexpr int kOverlayPriority = -132;
constexpr double kMusicDelay = 1;
// This and the next are positions in the music table: one track for the hub, one put back on
// leaving.
constexpr std::size_t kActivityMusic = 1;
constexpr std::size_t kHomeMusic = 8;
// Seconds for which lockSender disables a pressed button.
constexpr double kSwitchLock = 0.8;
constexpr double kShopLock = 0.5;
// The guide step at which the hub shows its guide. When the tutorial request fails, the handler in
// gui32Module moves the player on to the step after it.
constexpr long long kHubGuideStep = 6;
constexpr const char* kHubGuide = "gongneng_yindao2";
// Positions in the "gui32" texts, used by the countdown for its day unit and for the words shown
// at the end.
constexpr std::size_t kDayUnitText = 70;
constexpr std::size_t kEndedText = 6;
constexpr std::array<const char*, 2> kEntrySheets = {"ccbResources/activity/fund_font.plist",
                                                     "ccbResources/activity/totalRecharge.plist"};

// The hub's activity table: the page layout, the sheet and title picture of its showing and the
// request it sends each time it shows (none where the page is not built yet).
struct PageSpec {
    std::string_view code;
    // Null means the page has no layout, and buildPage puts an empty node in its place.
    const char* layout;
    const char* sheet;
    const char* title;
    // Called each time the page comes to rest, not just the first time. Null sends nothing.
    void (*show)(App&);
};

// This and the senders after it share one signature so that kPages can hold them as plain function
// pointers. They only ask; the drawing waits for the reply.
void showLevelPage(App& app)
{
    app::send(app, GetLevelBonusInfo{});
}
void showLoginPage(App& app)
{
    app::send(app, GetLoginBonusInfo{});
}
void showSeriesPage(App& app)
{
    app::send(app, GetSeriesLoginInfo{});
}
void showFundPage(App& app)
{
    app::send(app, GetFundInfo{});
}
void showMonthPage(App& app)
{
    app::send(app, GetMonthTicketInfo{});
}

// 24011: the invitation lists, merged into the player store.
struct GetHubInviteInfo {
    static constexpr app::RequestCode code{kActivitySlot, 11};
    using Reply = data::WithStore<social::InvitationLists>;
    app::GameCall call() const { return app::GameCall::of("Canal", "getInviteInfo", app::Params()); }
};
void showInvitePage(App& app)
{
    app::send(app, GetHubInviteInfo{});
}

// Looked up by code, so the order here does not set the order of the strip. Three codes share the
// layout Gui32.7, so the same member names occur on several pages: look members up from the page's
// own root.
constexpr PageSpec kPages[] = {
    {"QX0001", "Gui32.1", "ccbResources/activity/greetMammon_font.plist", "font_215.png", showMammonPage},
    {"QX0002", "Gui32.8", nullptr, nullptr, nullptr},
    {"QX0003", "Gui32.10", "ccbResources/activity/invite_font.plist", "font_820.png", showInvitePage},
    {"QX0004", "Gui32.2", "ccbResources/activity/totalRecharge_font.plist", "font_850.png", showRechargePage},
    {"QX0005", "Gui32.4", "ccbResources/activity/giveJewel_font.plist", "font_3122.png", showFreeGoldPage},
    {"QX0006", "Gui32.5", "ccbResources/activity/moneyFortune_font.plist", "font_816.png", showFortunePage},
    {"QX0007", "Gui32.7", "ccbResources/activity/totalLogin_font.plist", "font_3110.png", showLoginPage},
    {"QX0008", "Gui32.3", "ccbResources/activity/kissMarisel_font.plist", "font_843.png", showSeriesPage},
    {"QX0009", "Gui32.7", "ccbResources/activity/upgradePresent_font.plist", "font_871.png", showLevelPage},
    // No page of its own: an empty page (our choice), with no request.
    {"QX0010", nullptr, nullptr, nullptr, nullptr},
    {"QX0012", "Gui32.7", "ccbResources/activity/fund_font.plist", "font_3098.png", showFundPage},
    {"QX0013", "activity_month_main", "ccbResources/activity/fund_font.plist", "font_3103.png", showMonthPage},
};
// The seven-day goals open as their own pop-up from home: no page here.
constexpr std::string_view kSevenDayActivity = "QX0011";
constexpr std::string_view kInviteActivity = "QX0003";

// Null for a code the table doesn't know. Such an activity still gets its icon and an empty page,
// but no title or request.
const PageSpec* specOf(std::string_view code)
{
    const auto* it =
        std::find_if(std::begin(kPages), std::end(kPages), [code](const PageSpec& s) { return s.code == code; });
    return it == std::end(kPages) ? nullptr : it;
}

// Lets a late reply check that the hub is still the screen in front before it draws.
host::Scene* runningHub(App& app)
{
    host::Scene* scene = ui::runningScene(app);
    return scene != nullptr && scene->getName() == kActivitySceneKey ? scene : nullptr;
}

// Searches from the scene's root layer, which gui32_Init stores. Once the scene is gone the lock
// fails and callers get null, so drawing code such as drawHubCurrency does nothing.
template <class T = host::Node>
std::shared_ptr<T> member(App& app, std::string_view name)
{
    auto root = gui32Table(app).root.lock();
    return root ? app::layoutMember<T>(app, *root, name) : nullptr;
}

std::shared_ptr<host::PageView> pageView(App& app)
{
    return std::dynamic_pointer_cast<host::PageView>(gui32Table(app).pageList.lock());
}

std::shared_ptr<host::TableView> strip(App& app)
{
    return std::dynamic_pointer_cast<host::TableView>(gui32Table(app).activityList.lock());
}

// The hub has a single countdown shared by its pages. Calling this with none running is harmless,
// and the reset keeps an old handle from being unscheduled twice.
void stopCountdown(App& app)
{
    auto& t = gui32Table(app);
    if (t.countdown) {
        app.director().scheduler().unschedule(*t.countdown);
    }
    t.countdown.reset();
}

// Here page counts from 0. The offset is negative because the content moves left: a first icon of
// 2 gives x = -120.
void scrollStrip(App& app, std::size_t page, bool animated)
{
    auto& t = gui32Table(app);
    if (auto list = strip(app)) {
        const auto first = stripFirstIcon(page, t.activity.size());
        list->setContentOffset({-static_cast<double>(first) * kStripCell.width, 0}, animated);
    }
}

// Here position counts from 1 while marks counts from 0, so position 3 shows marks[2] and hides
// the others. Cells that no longer exist are skipped.
void moveMark(App& app, std::size_t position)
{
    auto& marks = gui32Table(app).marks;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (auto mark = marks[i].lock()) {
            mark->setVisible(i + 1 == position);
        }
    }
}

void setTitle(App& app, const HubActivity& activity)
{
    auto label = member<host::LabelTTF>(app, kHubTitle);
    if (!label) {
        return;
    }
    // Our frames have no title pictures: the activity's name stands in the title slot.
    const auto* row = ui::repository(app).find("Activity", activity.code.c_str());
    label->setString(row != nullptr ? row->textOr("name", "") : "");
}

// Builds page `p` (1-based) in the paged view's content the first time it shows.
void buildPage(App& app, std::size_t p)
{
    auto& t = gui32Table(app);
    auto container = t.container.lock();
    // Zero is refused before the p - 1 below, which would wrap around to a huge index.
    if (p == 0 || p > t.activity.size() || !container) {
        return;
    }
    auto& page = t.activity[p - 1];
    // Already built: the page keeps its nodes and whatever its handlers drew on them.
    if (page.rootNode.lock()) {
        return;
    }
    const auto* spec = specOf(page.config.code);
    std::optional<host::LayoutInstance> built;
    if (spec != nullptr && spec->layout != nullptr) {
        built = ui::readLayout(app, spec->layout);
    }
    host::NodePtr root = built ? built->root : host::Node::create();
    if (!built) {
        app.debug().echo("activity page " + page.config.code + " is not built yet: an empty page");
    }
    // Pages lie side by side in one container, so page 3 starts at x = 640.
    const double left = kPageSize.width * static_cast<double>(p - 1);
    if (page.config.code == kInviteActivity && built) {
        auto scroll = host::ScrollView::create(kInviteView);
        scroll->setDirection(host::ScrollDirection::Vertical);
        // The content's size, not the view's: a view as tall as its content would take the strip's
        // touches above the page.
        scroll->setContainerSize(kInviteContent);
        scroll->setPosition(left, kInviteViewY);
        root->setPosition(0, kInviteLayoutY);
        scroll->getContainer()->addChild(root);
        container->addChild(scroll);
        // The offset is 245 - 565 = -320, so the page opens at that end of its range and not at 0.
        scroll->setContentOffset({0, kInviteView.height - kInviteContent.height});
    } else {
        // The root stands at a fixed point inside its page: page 3 gets x = 160 + 640 = 800.
        root->setPosition(kPageX + left, kPageY);
        container->addChild(root);
    }
    // Set for an empty page as well, so it isn't built again. For the invitation page this is the
    // layout's root inside the scroll view, not the scroll view.
    page.rootNode = root;
}

// The overlay panel a page's layout carries over it, or null.
host::NodePtr overlayOf(const HubPage& page)
{
    host::NodePtr root = page.rootNode.lock();
    return root ? root->getChildByTag(kOverlayTag) : nullptr;
}

// The menus an overlay panel holds directly.
std::vector<host::Menu*> overlayMenus(host::Node& panel)
{
    // Plain pointers to the panel's children, valid only while the panel keeps them, so callers
    // use them at once and don't store them.
    std::vector<host::Menu*> menus;
    for (const auto& child : panel.getChildren()) {
        if (auto* menu = dynamic_cast<host::Menu*>(child.get())) {
            menus.push_back(menu);
        }
    }
    return menus;
}

// The page-shown step: the paged view comes to rest on page `i` (0-based).
void pageShown(App& app, std::size_t i)
{
    auto& t = gui32Table(app);
    if (i >= t.activity.size()) {
        return;
    }
    // Stops the timer of the page being left, which would otherwise go on writing to a label out
    // of view.
    stopCountdown(app);
    // pageIndex still names the page being left, with 0 for none. On the direct call from
    // gui32_Init it already names the page being shown, so an overlay on the first page starts
    // hidden.
    if (t.pageIndex >= 1 && t.pageIndex <= t.activity.size()) {
        if (host::NodePtr panel = overlayOf(t.activity[t.pageIndex - 1])) {
            panel->setVisible(false);
            // This is the panel onEnter kept, the one of the page open on entry, which need not be
            // the panel hidden above.
            if (host::NodePtr kept = t.overlayPanel.lock()) {
                for (auto* menu : overlayMenus(*kept)) {
                    menu->setEnabled(false);
                }
            }
        }
    }
    // The same page in two counts: i = 2 gives pageIndex 3 and currentPage 2.
    t.pageIndex = i + 1;
    t.currentPage = i;
    const auto& config = t.activity[i].config;
    // The first-charge activity is passed over here: no sheet, no request and no title from this
    // step.
    if (const auto* spec = specOf(config.code); spec != nullptr && config.code != kFirstChargeActivity) {
        if (spec->sheet != nullptr) {
            // Loaded before the request goes out, so the pictures are there by the time the reply
            // is drawn.
            ui::addPlist(app, spec->sheet);
        }
        if (spec->show != nullptr) {
            spec->show(app);
        }
        setTitle(app, config);
    }
    // The strip is moved only once its list view has asked for its cells.
    if (t.listInit) {
        scrollStrip(app, i, true);
    }
}

host::NodePtr stripCell(App& app, std::size_t index)
{
    auto cell = host::Node::create();
    cell->setContentSize(kStripCell);
    auto& t = gui32Table(app);
    // An index past the list gives a blank cell of the right size.
    if (index >= t.activity.size()) {
        return cell;
    }
    const auto& code = t.activity[index].config.code;
    const auto* row = ui::repository(app).find("Activity", code.c_str());
    auto& textures = ui::engine(app).textures;
    auto icon = host::Sprite::create();
    if (auto texture = data::getItemSpriteFrame(textures, row ? row->textOr("icon", "") : "", ui::viewTrace(app))) {
        icon->setTexture(texture);
    }
    // The ring and the mark are children of the icon and shrink with it. The red dot hangs on the
    // cell and keeps its full size.
    icon->setScale(0.5);
    icon->setPosition(kStripCell.width / 2, kStripCell.height / 2);
    cell->addChild(icon);
    // A script taps an activity's icon by its code ("activityIconQX0007"), through the strip's touch.
    cell->setMember(std::string(kStripIconMember) + code, icon);
    if (auto ring = app::addTextureByName(app, kRing)) {
        auto sprite = host::Sprite::createWithTexture(ring);
        sprite->setPosition(kRingAt);
        icon->addChild(sprite, 1);
    }
    if (auto mark = ui::readLayout(app, kMarkLayout)) {
        mark->root->setPosition(kRingAt);
        // A cell can be made at any time, so it takes its mark from the current page and does not
        // wait for moveMark.
        mark->root->setVisible(index + 1 == t.pageIndex);
        icon->addChild(mark->root, 2);
        // Grown on first need to one slot per activity. Slots whose cell isn't made yet hold empty
        // weak pointers, which moveMark skips.
        if (t.marks.size() < t.activity.size()) {
            t.marks.resize(t.activity.size());
        }
        t.marks[index] = mark->root;
    }
    // An absent answer counts as no prompt. The dot is created only when the flag is set, and its
    // entry in redDots is what lets onPrompt change it later.
    const auto flag = ui::callEntryOr<ui::links::GetPlayerPromptInfoTips>(app, std::optional<bool>{}, code);
    if (flag.value_or(false)) {
        if (auto dot = ui::readLayout(app, kRedDotLayout)) {
            dot->root->setPosition(kRedDotAt);
            cell->addChild(dot->root, kRedDotZ);
            t.redDots[code] = dot->root;
        }
    }
    return cell;
}

void makeStrip(App& app)
{
    auto holder = member(app, kHubStripHolder);
    if (!holder) {
        return;
    }
    App* a = &app;
    host::TableView::DataSource source;
    source.numberOfCells = [a](host::TableView&) {
        // Set from inside the view's own callback: the first question about the count shows that
        // the list is in use, and from then on pageShown may scroll it.
        gui32Table(*a).listInit = true;
        return gui32Table(*a).activity.size();
    };
    source.cellAtIndex = [a](host::TableView&, std::size_t i) { return stripCell(*a, i); };
    auto list = ui::createListView(app, kStripSize, host::ScrollDirection::Horizontal, std::move(source), kStripCell);
    list->setTapCallback([a](host::TableView&, std::size_t i, host::Node&) {
        // While the strip is locked a tap is dropped, not saved for later.
        if (!gui32Table(*a).stripLocked) {
            swithActivityPage(*a, i);
        }
    });
    holder->addChild(list);
    gui32Table(app).activityList = list;
    list->reloadData();
}

// Here p counts from 1 while the view counts from 0, hence p - 1. An empty activity list returns
// early, so p - 1 never reaches a view without pages.
void makePages(App& app, std::size_t p)
{
    auto& t = gui32Table(app);
    auto holder = member(app, kHubPageHolder);
    if (!holder || t.activity.empty()) {
        return;
    }
    auto view = host::PageView::create(kPageSize, t.activity.size(), p - 1);
    App* a = &app;
    view->setPageCallback([a](host::PageView&, std::size_t page) { pageShown(*a, page); });
    // Pages are built in swithActivityPage, so a swipe could come to rest on a page with nothing
    // in it.
    view->setSwipeEnabled(false);
    holder->addChild(view);
    t.pageList = view;
    t.container = view->getContainer();
    // Just the opening page is built now. The others wait until they are picked, which keeps
    // entering the hub short.
    buildPage(app, p);
}

// A position without a path starts nothing, and the music stays as the caller left it.
void playMusic(App& app, std::size_t position)
{
    if (auto path = ui::store(app).Music_Table.path("music", position)) {
        app.audio().playBackgroundMusic(*path, true);
    }
}

void onEnter(App& app, host::Scene& scene)
{
    App* a = &app;
    app.audio().pauseBackgroundMusic();
    // The home music is paused at once and the hub's track starts a second later.
    app.director().scheduler().scheduleOnce([a](double) { playMusic(*a, kActivityMusic); }, kMusicDelay, &scene);
    if (auto layer = app::rootLayerOf(scene)) {
        ui::addTopAndDownCCB(app, *layer, {.noTop = true});
    }
    // Follows child tags 0 and then 1 inside the bottom bar. If what stands there is not a menu,
    // the cast gives null and the priority is left alone.
    if (auto* menu =
            dynamic_cast<host::Menu*>(host::childByTags(app.state<ui::SharedBarsState>().DownMenuCCB.get(), {0, 1}))) {
        menu->setTouchPriority(kBottomPriority);
    }
    auto& t = gui32Table(app);
    // startPage counts from 0, so the strip moves only when the opening page is the third or
    // later. It jumps without animation, as the scene is just appearing.
    if (t.startPage > 1) {
        scrollStrip(app, t.startPage, false);
    }
    if (t.pageIndex >= 1 && t.pageIndex <= t.activity.size()) {
        if (host::NodePtr panel = overlayOf(t.activity[t.pageIndex - 1])) {
            // Kept for the whole visit so that pageShown can disable these menus later. onExit
            // lets it go.
            t.overlayPanel = panel;
            for (auto* menu : overlayMenus(*panel)) {
                menu->setTouchPriority(kOverlayPriority);
            }
        }
    }
}

// Undoes what must not reach the next visit: timers are stopped, and the switch stamp, the current
// page and the entry mode are cleared.
void onExit(App& app)
{
    app.audio().pauseBackgroundMusic();
    playMusic(app, kHomeMusic);
    auto& t = gui32Table(app);
    t.switchStamp = 0;
    t.currentPage = 0;
    stopCountdown(app);
    stopMammonReel(app);
    // The mode is cleared at its source and in the table, or the next plain visit would open the
    // page chosen for this one.
    home::clearActivityEntryMode(app);
    t.entryMode.reset();
    t.overlayPanel.reset();
}

long long guideStep(App& app)
{
    const auto& p = ui::store(app).playerInfo;
    return p ? p->guideStep : 0;
}

void onPrompt(App& app, const HubPromptReply& reply)
{
    // Stored first, because the flag read further down comes from these prompts. They are kept
    // even when no activity is waiting for its dot.
    home::setPlayerPrompts(app, reply.playerPromptInfo);
    auto& t = gui32Table(app);
    // Takes the waiting code and clears it in one step, so a later reply without a new code leaves
    // the dots alone.
    const std::string key = std::exchange(t.promptInfoKey, std::string());
    if (key.empty()) {
        return;
    }
    const auto it = t.redDots.find(key);
    // An activity whose cell was made without a dot has no entry, and there is nothing to update.
    if (it == t.redDots.end()) {
        return;
    }
    if (auto dot = it->second.lock()) {
        const auto flag = ui::callEntryOr<ui::links::GetPlayerPromptInfoTips>(app, std::optional<bool>{}, key);
        dot->setVisible(flag.value_or(false));
    }
}

void onInviteInfo(App& app, const data::WithStore<social::InvitationLists>& reply)
{
    app::updateDataCache(app, reply.update);
    // The lists are stored before anything is drawn, so they are kept even when the hub has closed
    // in the meantime.
    social::storeInvitationLists(app, reply.fields);
    app.modules().exec("gui_invite");
    auto& t = gui32Table(app);
    if (t.pageIndex == 0 || t.pageIndex > t.activity.size()) {
        return;
    }
    // Draws only while the page's root is alive and the hub is the running scene.
    if (auto root = t.activity[t.pageIndex - 1].rootNode.lock(); root && runningHub(app) != nullptr) {
        social::gui_invite_init(app, *root);
    }
}

// A sender that is no menu item has nothing to disable and is ignored.
void lockSender(host::Node& sender, double seconds)
{
    if (auto* item = dynamic_cast<host::MenuItem*>(&sender)) {
        ui::disableItemFor(*item, seconds);
    }
}

} // namespace

app::GameCall GetActivityPrompt::call() const
{
    return app::GameCall::of("Player", "getPrompt", app::Params().text("rank", rank));
}

app::GameCall GetMonthTicketInfo::call() const
{
    return app::GameCall::of("Canal", "getMonthTicketInfo", app::Params());
}

app::GameCall GetHubMiniInfo::call() const
{
    return app::GameCall::of("Player", "getMiniInfo", app::Params());
}

// The one way to the hub's shared state, which gui32Module creates with makeState, so that must
// run first.
Gui32Table& gui32Table(App& app)
{
    return app.state<Gui32Table>();
}

// Asks for the prompts again after a claim. The code is saved before sending, and onPrompt takes
// it from there to find the dot to update. A second call before the reply replaces the code.
void refreshActivityPrompt(App& app, std::string_view code)
{
    gui32Table(app).promptInfoKey = std::string(code);
    // Without a current lineup the first one is used, and a lineup that has no letter falls back
    // to "a".
    const auto letter = promptLineupLetter(ui::currentLineupIndex(app) ? *ui::currentLineupIndex(app) : 1);
    app::send(app, GetActivityPrompt{.rank = letter.value_or("a")}, {.silent = true});
}

// Draws from the player cache, so callers update that cache first. Each part is skipped when its
// node is missing, which makes a call harmless while the hub is closed.
void drawHubCurrency(App& app)
{
    const auto& p = ui::store(app).playerInfo;
    if (!p) {
        return;
    }
    if (auto bar = member<host::Sprite>(app, kHubPowerBar); bar && bar->getParent() != nullptr) {
        auto* parent = bar->getParent();
        // The fill is looked up by its tag and created only if absent, so repeated calls change
        // one timer and don't stack new ones.
        auto timer = std::dynamic_pointer_cast<host::ProgressTimer>(parent->getChildByTag(kPowerFillTag));
        if (!timer) {
            if (auto texture = app::addTextureByName(app, kPowerFill)) {
                auto fill = host::Sprite::createWithTexture(texture);
                timer = host::ProgressTimer::create(fill);
                timer->setType(host::ProgressTimerType::Bar);
                // With the midpoint at the left edge and change along x only, the bar grows from
                // left to right.
                timer->setMidpoint({0, 0.5});
                timer->setBarChangeRate({1, 0});
                timer->setScale(0.5);
                timer->setPosition(bar->getPosition());
                parent->addChild(timer, bar->getZOrder() + 1, kPowerFillTag);
            }
        }
        if (timer) {
            const double max = static_cast<double>(p->powerMax);
            // 30 of 120 gives 25 per cent. A maximum of 0 gives an empty bar and avoids dividing
            // by zero.
            timer->setPercentage(max > 0 ? static_cast<double>(p->power) / max * 100 : 0);
        }
    }
    if (auto text = member<host::LabelTTF>(app, kHubPowerText)) {
        text->setString(std::to_string(p->power) + "/" + std::to_string(p->powerMax));
    }
    if (auto money = member<host::LabelTTF>(app, kHubMoney)) {
        money->setString(hubCurrency(static_cast<double>(p->money)));
    }
    if (auto gold = member<host::LabelTTF>(app, kHubGold)) {
        gold->setString(hubCurrency(static_cast<double>(p->gold)));
    }
}

// Null for a code that isn't listed as well as for a page not built yet, so callers can't tell the
// two apart.
host::NodePtr hubPageRoot(App& app, std::string_view code)
{
    for (const auto& page : gui32Table(app).activity) {
        if (page.config.code == code) {
            return page.rootNode.lock();
        }
    }
    return nullptr;
}

host::Vec2 hubPageLocal(App& app, host::Vec2 designPoint)
{
    // A page root stands at (160, 154) of its page in the paged view, which fills its holder.
    auto holder = member(app, kHubPageHolder);
    // Without a holder the point is taken as already being in the holder's space. A holder point
    // of (200, 254) becomes (40, 100) on the page.
    const host::Vec2 inHolder = holder ? holder->convertToNodeSpace(designPoint) : designPoint;
    return {inHolder.x - kPageX, inHolder.y - kPageY};
}

// Writes the time left into the label and keeps it running. True means the label was set, even if
// nothing is left to count. False means the activity isn't listed, no player is loaded or no
// remaining time could be worked out, and the label is untouched. The former countdown is stopped
// in each case.
bool startEndCountdown(App& app, host::LabelTTF& label, std::string_view code, const std::string& prefix)
{
    stopCountdown(app);
    auto& t = gui32Table(app);
    const auto it =
        std::find_if(t.activity.begin(), t.activity.end(), [code](const HubPage& p) { return p.config.code == code; });
    const auto& player = ui::store(app).playerInfo;
    if (it == t.activity.end() || !player) {
        return false;
    }
    // The end is worked out from the player's registration time, so two players can see different
    // times for one activity.
    const auto remaining =
        activityRemainingMs(it->config.endDay, static_cast<double>(player->registerTime), ui::serverSeconds(app));
    if (!remaining) {
        return false;
    }
    const auto& texts = ui::texts(app);
    const std::string unit = texts.textOrEmpty("gui32", kDayUnitText);
    const std::string ended = texts.textOrEmpty("gui32", kEndedText);
    const auto first = hubCountdown(*remaining, unit, ended);
    // Written at once, because the first tick comes only a second later.
    label.setString(prefix + first.text);
    if (!first.ticks) {
        return true;
    }
    // Held weakly so the timer doesn't keep the label alive after its page has gone. The tick that
    // finds it gone stops the countdown.
    host::WeakNodePtr weak = label.shared_from_this();
    App* a = &app;
    // Shared, so the ticks, and copies of the callback if there are any, lower the same number.
    // Each takes off 1000 ms without asking the server again: 5000 is 3000 after two ticks.
    auto left = std::make_shared<long long>(*remaining);
    t.countdown = app.director().scheduler().schedule(
        [a, weak, left, unit, ended, prefix](double) {
            auto shown = std::dynamic_pointer_cast<host::LabelTTF>(weak.lock());
            if (!shown) {
                stopCountdown(*a);
                return;
            }
            *left -= 1000;
            const auto next = hubCountdown(*left, unit, ended);
            shown->setString(prefix + next.text);
            if (!next.ticks) {
                stopCountdown(*a);
            }
        },
        1.0);
    return true;
}

void swithActivityPage(App& app, std::size_t position)
{
    auto& t = gui32Table(app);
    // While the mammon reel turns no switch is allowed, so its page stays in front until the reel
    // stops.
    if (position >= t.activity.size() || t.mammon.turning) {
        return;
    }
    // The stamp comes from the monotonic clock: a wall clock set back would stall every switch.
    const long long stamp = app.native().clock().monotonicMilliseconds() / 1000 + 1;
    // Replaced before the checks below, so a refused tap also counts as the latest attempt.
    const long long previous = std::exchange(t.switchStamp, stamp);
    const auto& code = t.activity[position].config.code;
    // Two activities have an unlock gate of their own. When it says no, the tap ends here and the
    // page isn't built.
    if (code == kMoneyFortuneActivity && !data::firstOpenGetMoney(ui::gates(app))) {
        return;
    }
    if (code == kInviteActivity && !data::firstOpenInviteFriend(ui::gates(app))) {
        return;
    }
    if (!mayShowPage(previous, stamp, position, t.currentPage)) {
        return;
    }
    // Comes before the scroll, so the page has its content while it slides in. The request follows
    // from pageShown once the view rests.
    buildPage(app, position + 1);
    if (auto view = pageView(app)) {
        view->scrollToPage(position);
    }
    moveMark(app, position + 1);
    // Set at once and not when the scroll ends, so a tap made during the scroll is judged against
    // the page being scrolled to.
    t.currentPage = position;
}

// Prepares the table and the nodes for one visit. The order matters: members are found through the
// root, cells read the activities and pageIndex, and the paged view needs the number of
// activities.
void gui32_Init(App& app, host::Scene& scene)
{
    auto& t = gui32Table(app);
    for (const char* sheet : kEntrySheets) {
        ui::addPlist(app, sheet);
    }
    t.entryMode = home::activityEntryMode(app);
    // Nodes of an earlier visit may still be alive. If these pointers stayed, a reply such as the
    // fund's would reload the old list and the new page would get none.
    t.pageList.reset();
    t.container.reset();
    t.redDots.clear();
    t.marks.clear();
    t.listInit = false;
    t.stripLocked = false;
    t.levelList.reset();
    t.loginList.reset();
    t.fundList.reset();
    t.monthList.reset();
    t.chargeList.reset();
    stopMammonReel(app);
    t.root = app::rootLayerOf(scene);
    std::vector<HubActivity> listed;
    for (const auto& row : home::activityList(app)) {
        // Rows without a code are dropped, as the page, the icon and the red dot are all found by
        // it.
        if (row.code && *row.code != kSevenDayActivity) {
            listed.push_back({.code = *row.code, .sort = row.sort, .endDay = row.endDay});
        }
    }
    t.activity.clear();
    for (auto& a : shownActivities(listed, ui::repository(app))) {
        t.activity.push_back({.config = std::move(a), .rootNode = {}});
    }
    // The page counts from 1, and the two lines below rely on it never being 0.
    const std::size_t p = firstPageForMode(t.entryMode, [&t] {
        std::vector<HubActivity> shown;
        for (const auto& page : t.activity) {
            shown.push_back(page.config);
        }
        return shown;
    }());
    // Set before makeStrip, because stripCell compares it with its own index to mark the opening
    // icon.
    t.pageIndex = p;
    t.startPage = p - 1;
    makeStrip(app);
    makePages(app, p);
    // Runs the page-shown step by hand, so the opening page loads its sheet, sends its request and
    // gets its title without a tap.
    pageShown(app, p - 1);
    drawHubCurrency(app);
    if (guideStep(app) == kHubGuideStep) {
        ui::freshGuider(app, kHubGuide, "state3_2", &scene);
    }
    App* a = &app;
    // What needs the scene on screen, such as the music, the shared bars and the touch priorities,
    // waits for this callback.
    scene.setOnEnterCallback([a](host::Node& node) {
        if (auto* s = dynamic_cast<host::Scene*>(&node)) {
            onEnter(*a, *s);
        }
    });
    scene.setOnExitCallback([a](host::Node&) { onExit(*a); });
}

// Sets up the hub once for the whole program. The state and the request slot come first, since the
// handlers and the page modules called at the end work on them.
void gui32Module(App& app)
{
    app.modules().need({"win02a"});
    app.makeState<Gui32Table>();
    App* a = &app;
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kActivitySlot);
    fuc.on<GetHubInviteInfo>([a](const data::WithStore<social::InvitationLists>& r) { onInviteInfo(*a, r); });
    fuc.on<ui::UpdateGuideStep<kActivitySlot>>([a](const data::PlayerUpdate& r) {
        a->state<app::AnalyticsTracker>().MissionCompleted(*a);
        // The cache takes the update before the currency is drawn from it.
        app::updatePlayerCache(*a, r);
        drawHubCurrency(*a);
    });
    fuc.onTutorialFailure(kActivitySlot, [a](const app::ErrorReply&) {
        // If the guide request fails at this step, the player is moved to step 7 and sent home, so
        // the tutorial can't hold them here. At other steps nothing happens.
        if (guideStep(*a) == kHubGuideStep) {
            ui::updateGuideStep(*a, kHubGuideStep + 1, std::string(kActivitySceneKey));
            app::openScreen(*a, "homeScene");
        }
    });
    fuc.on<GetActivityPrompt>([a](const HubPromptReply& r) { onPrompt(*a, r); });
    // Lets other code name the activity whose dot the next prompt reply updates, for a request it
    // sends itself.
    app.entries().define<ActivityPromptKey>([a](std::string_view code) { gui32Table(*a).promptInfoKey = code; });
    // After a paid month card (the payment path runs this module first): the card's record and the
    // player's summary again; the days come from the server's record.
    app.entries().define<app::BuyAsynMonthEndCallback>([a] {
        app::send(*a, GetMonthTicketInfo{});
        app::send(*a, GetHubMiniInfo{});
    });
    fuc.on<GetHubMiniInfo>([a](const data::StoreUpdate& r) {
        app::updateDataCache(*a, r);
        drawHubCurrency(*a);
    });
    ui::setHandler(app, "TTmenuhomepageSelector32_01", [a](host::Node& sender) {
        lockSender(sender, kSwitchLock);
        const auto& pages = gui32Table(*a).activity;
        const auto it = std::find_if(pages.begin(), pages.end(),
                                     [](const HubPage& p) { return p.config.code == kMoneyFortuneActivity; });
        // The button jumps to the money fortune page only if that activity is listed in this
        // visit. The switch still goes through the gates and checks of swithActivityPage.
        if (it != pages.end()) {
            swithActivityPage(*a, static_cast<std::size_t>(it - pages.begin()));
        }
    });
    ui::setHandler(app, "TTmenuhomepageSelector32_02", [a](host::Node& sender) {
        lockSender(sender, kShopLock);
        app::menuItemScale(dynamic_cast<host::MenuItem*>(&sender));
        ui::openShopRecharge(*a);
    });
    ui::setHandler(app, "TTmenuhomepageSelector32_03", [a](host::Node& sender) {
        lockSender(sender, kSwitchLock);
        app::openScreen(*a, "homeScene");
    });
    // Each page module registers its own replies and buttons on the state and slot made above.
    bonusPagesModule(app);
    fundPageModule(app);
    monthPageModule(app);
    mammonPageModule(app);
    rechargePagesModule(app);
    goldPagesModule(app);
}

} // namespace shop
