// A card drop of the stage list's detail card opens the card detail over the stage list, and the
// back button pops it onto the stage list as it was left.

#include <gtest/gtest.h>

#include "app/scene_table.h"
#include "host/engine/menu.h"
#include "screens/campaign/campaign_globals.h"
#include "screens/cards/card_detail.h"
#include "screens/cards/cards_entries.h"
#include "campaign_test_support.h"

namespace {

using campaigntest::CampaignLoopback;

// Compares identities rather than looks: the scene, the visit and the detail card are taken before
// the tap and must be the same objects after the return, so a stage list rebuilt with equal
// content would still fail.
TEST_F(CampaignLoopback, ADropsCardDetailPopsBackOntoTheStageListItLeft)
{
    openChapter(1);
    auto* visit = campaign::stageVisit(*app);
    ASSERT_NE(visit, nullptr);
    // The visit holds the card weakly. The strong pointer taken here also keeps the card's address
    // from being reused, so the comparison at the end cannot match a new card by chance.
    auto card = visit->card.lock();
    ASSERT_TRUE(card) << "the newest stage's card, which drops the holy knight";
    const auto stage = app->state<app::SceneTable>().scene("stageScene");
    host::MenuItem* drop = nullptr;
    for (host::Node* n : apptest::findNodes(*card, [](host::Node& n) { return n.getTag() == 4004201; })) {
        // Keeps the first menu item found. A node with the tag that is no MenuItem casts to null,
        // and the search goes on.
        drop = drop != nullptr ? drop : dynamic_cast<host::MenuItem*>(n);
    }
    ASSERT_NE(drop, nullptr);
    drop->activate();
    // Read before a frame runs, so the flag must be cleared within activate() itself.
    EXPECT_FALSE(campaign::globals(*app).needCon) << "cleared before the detail covers the list";
    backend->frames(3);
    const auto detail = app->state<app::SceneTable>().scene("liebiaoScene");
    ASSERT_TRUE(detail);
    ASSERT_EQ(app->director().runningScene(), detail);
    EXPECT_EQ(app->state<cards::Win08aData>().mode, cards::kJustTose);
    EXPECT_EQ(app->state<cards::Win08aData>().shown.name, "圣光骑士");

    backend->advance(1.0);
    auto back = host::MenuItem::create();
    app->handlers().get("TTmenuhomepageSelector01_13")(*back);
    ASSERT_TRUE(waitFor([&] { return app->director().runningScene() == stage; })) << dump();
    backend->frames(3);
    EXPECT_TRUE(campaign::globals(*app).needCon) << "the return's enter sets it again";
    EXPECT_EQ(campaign::stageVisit(*app), visit) << "the stage list was not rebuilt";
    EXPECT_EQ(visit->card.lock(), card) << "its detail card stays";
}

} // namespace
