// The old item bag: its two orders and its rows of five, then the screen from its init against the
// dev server: the held items asked for and shown, the sort button, a tile's information pop-up and
// one pack opened from it (the store merged, the reward shown), with the current bag's handlers of
// the same names left as they were.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/entry_points.h"
#include "app/open_screen.h"
#include "app/app_fixture.h"
#include "app/scene_fuc.h"
#include "app/win01b_data.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/table_view.h"
#include "legacy/net/item_mgr.h"
#include "legacy/screens/old_item_bag.h"
#include "screens/gear/bag_screen.h"
#include "screens/gear/gear_entries.h"
#include "screens/login/login_entries.h"
#include "screens/login/login_test_support.h"
#include "screens/shop/shop_screen.h"
#include "ui/ui_services.h"

namespace legacy {
namespace {

data::ItemView item(long long id, long long num, double type)
{
    data::ItemView v;
    v.UID = id;
    v.Id = id;
    v.Num = num;
    v.Type = type;
    return v;
}

std::vector<long long> ids(const std::vector<data::ItemView>& items)
{
    std::vector<long long> out;
    for (const auto& i : items) {
        out.push_back(i.UID);
    }
    return out;
}

TEST(OldItemBagRules, TwoDescendingOrders)
{
    // Counts 3, 7, 7 of types 4, 4, 5: by count the type breaks the tie; by type the count.
    const std::vector<data::ItemView> items = {item(1, 3, 4), item(2, 7, 4), item(3, 7, 5)};
    struct Case {
        int order;
        std::vector<long long> want;
    } cases[] = {{1, {3, 2, 1}}, {2, {3, 2, 1}}};
    for (const auto& c : cases) {
        auto sorted = items;
        sortItems(sorted, c.order);
        EXPECT_EQ(ids(sorted), c.want) << c.order;
    }
    // Where the orders differ: a many-count low type against a few-count high type.
    const std::vector<data::ItemView> mixed = {item(1, 9, 1), item(2, 2, 5), item(3, 2, 1), item(4, 9, 5)};
    auto byCount = mixed;
    sortItems(byCount, 1);
    EXPECT_EQ(ids(byCount), (std::vector<long long>{4, 1, 2, 3}));
    auto byType = mixed;
    sortItems(byType, 2);
    EXPECT_EQ(ids(byType), (std::vector<long long>{4, 2, 1, 3}));
    // Twice returns to the first order.
    EXPECT_EQ(nextItemOrder(nextItemOrder(1)), 1);
    EXPECT_EQ(nextItemOrder(1), 2);
}

TEST(OldItemBagRules, RowsOfFive)
{
    struct Case {
        std::size_t items;
        std::size_t rows;
        std::size_t lastRowTiles;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {5, 1, 5}, {6, 2, 1}, {10, 2, 5}, {11, 3, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(itemRowCount(c.items), c.rows) << c.items;
        if (c.rows > 0) {
            EXPECT_EQ(itemRow(c.rows, c.items).size(), c.lastRowTiles) << c.items;
        }
        EXPECT_TRUE(itemRow(c.rows + 1, c.items).empty()) << c.items;
    }
    EXPECT_EQ(itemRow(2, 7), (std::vector<std::size_t>{5, 6}));
    EXPECT_TRUE(itemRow(0, 7).empty());
}

// Loading the old item bag and the piece pop-up, before or after the current card list and bag,
// leaves the current screens' buttons and the card list's handler 3 as those screens set them.
TEST(OldScreensKeepTheirOwn, TheCurrentListAndBagKeepTheirNamesAndHandler3)
{
    const char* names[] = {"TTmenuhomepageSelector11_08", "TTmenuhomepageSelector11_09", "TTmenuhomepageSelector11_11",
                           gear::kLeftoverBackHandler, gear::kLeftoverOpenHandler};
    struct Seen {
        std::vector<std::string> handlers;
        std::string handler3;
    };
    const auto seen = [&names](app::App& app) {
        Seen out;
        for (const char* name : names) {
            const auto fn = app.handlers().get(name);
            out.handlers.push_back(fn ? fn.target_type().name() : "none");
        }
        const auto* decoder = app.state<app::SceneFuc>().get({8, 3});
        out.handler3 = decoder != nullptr ? decoder->target_type().name() : "none";
        return out;
    };
    Seen alone;
    {
        apptest::AppHarness h;
        for (const char* module : {"gui13", "gui_packet"}) {
            h.app().modules().exec(module);
        }
        alone = seen(h.app());
    }
    for (const bool oldFirst : {false, true}) {
        SCOPED_TRACE(oldFirst ? "old modules first" : "old modules last");
        apptest::AppHarness h;
        const std::vector<const char*> current = {"gui13", "gui_packet"};
        const std::vector<const char*> old = {"gui17", "gui_cardPiece"};
        for (const auto* list : oldFirst ? std::vector{&old, &current} : std::vector{&current, &old}) {
            for (const char* module : *list) {
                h.app().modules().exec(module);
            }
        }
        const auto now = seen(h.app());
        EXPECT_EQ(now.handlers, alone.handlers);
        EXPECT_EQ(now.handler3, alone.handler3);
        EXPECT_NE(now.handler3, "none");
    }
}

struct OldItemBagRoad : logintest::LoginLoopbackTest {
    static constexpr std::int64_t kUser = 10001;
    static constexpr long long kPack = 117; // a type-5 item with an item-pack row of its code

    bool idle() const { return app->http().pending() == 0; }
    long long held(long long code) const
    {
        long long n = 0;
        for (const auto& [uid, h] : app->state<app::Win01bData>().playerHoldItemInfo) {
            n += h.itemCode == code ? h.num : 0;
        }
        return n;
    }
    // The tiles of row n (from 0) of the grid.
    std::vector<host::NodePtr> tiles(std::size_t n) const
    {
        auto list = oldItemList(*app);
        auto cell = list ? list->cellAtIndex(n) : nullptr;
        return cell ? cell->getChildren() : std::vector<host::NodePtr>{};
    }
    std::string tileCount(const host::NodePtr& tile) const
    {
        auto label = std::dynamic_pointer_cast<host::LabelTTF>(tile->getMember(std::string(kItemTileCount)));
        return label ? label->getString() : "";
    }
    std::string label(std::string_view member) const
    {
        auto root = app->state<Gui17Table>().root.lock();
        auto l = root ? std::dynamic_pointer_cast<host::LabelTTF>(root->getMember(std::string(member))) : nullptr;
        return l ? l->getString() : "";
    }
    bool activate(const host::NodePtr& under, std::string_view member)
    {
        auto item = under ? std::dynamic_pointer_cast<host::MenuItem>(under->getMember(std::string(member))) : nullptr;
        return item && item->activate();
    }
};

TEST_F(OldItemBagRoad, ListSortPopupAndOnePackAgainstTheDevServer)
{
    startAtHome();
    ASSERT_TRUE(waitFor([this] { return idle(); })) << dump();
    // The server holds two packs more; the store holds no items, so the screen asks for them.
    server.state().editProgress(kUser, [](nlohmann::json& doc) {
        doc["items"].push_back({{"id", 90}, {"itemCode", kPack}, {"num", 2}});
    });
    auto& store = app->state<app::Win01bData>();
    ASSERT_FALSE(store.playerHoldItemInfo.empty()) << "the server seeds the bag on its first answer";
    store.playerHoldItemInfo.clear();
    app->modules().exec("gui_packet"); // the current bag, loaded first: its names stay its own
    const auto bagOpen = app->handlers().get(gear::kLeftoverOpenHandler);
    app::openScreen(*app, std::string(kOldItemBagScene));
    ASSERT_TRUE(waitFor([this] { return sceneRunning(std::string(kOldItemBagScene)) && idle(); })) << dump();
    // While the grid slides in, its tiles take no taps.
    ASSERT_FALSE(tiles(0).empty()) << dump();
    ASSERT_TRUE(activate(tiles(0).front(), kItemTileButton));
    EXPECT_FALSE(oldItemPopup(*app));
    backend->frames(30);
    ASSERT_EQ(bodiesOf("Player", "getItemInfo"), std::vector<std::string>{"c=Player&m=getItemInfo&params={}&k=***"});
    EXPECT_EQ(held(kPack), 2) << "the reply is merged into the store";
    const auto& d = app->state<Gui17Data>();
    ASSERT_EQ(d.currAllItems.size(), 6u) << dump();
    EXPECT_EQ(oldItemList(*app)->numberOfCells(), 2u);
    EXPECT_EQ(tiles(0).size(), 5u);
    EXPECT_EQ(tiles(1).size(), 1u);
    // Order 1: the largest count first (6 of item 2).
    EXPECT_EQ(d.currAllItems.front().Id, 2);
    EXPECT_EQ(tileCount(tiles(0).front()), "6");
    EXPECT_EQ(label(kItemSortLabel), ui::texts(*app).textOrEmpty("gui17", 1));
    EXPECT_EQ(label(kItemCapacityLabel).substr(0, 2), "6/");
    // Order 2: the pack (type 5) first.
    ASSERT_TRUE(driver->tapHandler(std::string(kItemSortHandler))) << dump();
    backend->frames(2);
    EXPECT_EQ(d.sortCdt, 2);
    EXPECT_EQ(d.currAllItems.front().Id, kPack);
    EXPECT_EQ(label(kItemSortLabel), ui::texts(*app).textOrEmpty("gui17", 2));
    EXPECT_EQ(tileCount(tiles(0).front()), "2");

    // A plain item's pop-up hides the open button; the pack's shows it.
    const auto& tilesRow = tiles(0);
    auto plain = tilesRow.back();
    ASSERT_TRUE(activate(plain, kItemTileButton));
    backend->frames(2);
    auto popup = oldItemPopup(*app);
    ASSERT_TRUE(popup) << dump();
    EXPECT_EQ(popup->getTag(), kItemInfoPopupTag);
    EXPECT_FALSE(popup->getMember(std::string(shop::kOpenButton))->isVisible());
    ASSERT_TRUE(activate(popup, shop::kOpenClose));
    backend->frames(2);
    EXPECT_FALSE(oldItemPopup(*app));
    ASSERT_TRUE(activate(tiles(0).front(), kItemTileButton));
    backend->frames(2);
    popup = oldItemPopup(*app);
    ASSERT_TRUE(popup);
    EXPECT_EQ(app->state<app::Gui31Data>().TagitemCode, kPack);
    EXPECT_TRUE(popup->getMember(std::string(shop::kOpenButtons))->isVisible());
    ASSERT_TRUE(popup->getMember(std::string(shop::kOpenButton))->isVisible());

    // One pack: the pop-up goes, the request asks for one, the store is merged and the reward shows.
    ASSERT_TRUE(activate(popup, shop::kOpenButton));
    EXPECT_FALSE(oldItemPopup(*app));
    ASSERT_TRUE(waitFor([this] { return bodiesOf("Player", "openPack").size() == 1 && idle(); })) << dump();
    EXPECT_EQ(bodiesOf("Player", "openPack").front(), "c=Player&m=openPack&params={code:'117',nums:1}&k=***");
    backend->frames(2);
    EXPECT_EQ(held(kPack), 1);
    EXPECT_TRUE(app->state<shop::Gui3105Data>().itemPackData.empty());
    // The reward pop-up: its panel (tag 1) holds the OK menu (tag 22).
    bool award = false;
    for (const auto& child : ui::runningScene(*app)->getChildren()) {
        auto body = child->getChildByTag(1);
        award = award || (body && body->getChildByTag(22));
    }
    EXPECT_TRUE(award) << "the reward pop-up shows";
    EXPECT_TRUE(app->state<app::SceneFuc>().reachesWithoutScene(gear::OpenOnePack::code.code()));

    // A sale notice of the legacy item manager reloads the grid from the store; the room label
    // keeps its value.
    const auto room = label(kItemCapacityLabel);
    auto& heldItems = app->state<app::Win01bData>().playerHoldItemInfo;
    const auto sold = std::find_if(heldItems.begin(), heldItems.end(),
                                   [](const auto& entry) { return entry.second.itemCode != kPack; });
    ASSERT_NE(sold, heldItems.end());
    heldItems.erase(sold);
    app::callEntry<SellItemCallback>(*app, Unit{});
    backend->frames(2);
    EXPECT_EQ(d.currAllItems.size(), 5u);
    EXPECT_EQ(oldItemList(*app)->numberOfCells(), 1u);
    EXPECT_EQ(label(kItemCapacityLabel), room);

    // The current bag's buttons of the same names still run its own functions.
    ASSERT_TRUE(bagOpen);
    const auto bagOpenNow = app->handlers().get(gear::kLeftoverOpenHandler);
    ASSERT_TRUE(bagOpenNow);
    EXPECT_EQ(bagOpenNow.target_type(), bagOpen.target_type());
}

} // namespace
} // namespace legacy
