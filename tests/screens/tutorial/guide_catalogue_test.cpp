// The guide catalogue as data: the reader's refusals, the shipped file's consistency with the
// texts, screens and layouts, and every hole falling on the widget it guides in our layouts.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>

#include "app/layout_binding.h"
#include "app/scene_table.h"
#include "app/screen_adapt.h"
#include "app/screen_registry.h"
#include "data/guide_catalogue.h"
#include "data/translate.h"
#include "host/engine/director.h"
#include "host/engine/menu.h"
#include "screens/campaign/stage_detail.h"
#include "screens/tutorial/live_guide_screens.h"
#include "screens/tutorial/tutorial_fixture.h"
#include "ui/pop_award.h"
#include "ui/reward_look.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"
#include "source_dir.h"

namespace tutorialtest {
namespace {

using nlohmann::json;
using tutorial::GuideCatalogue;
using tutorial::GuideStepSpec;
using tutorial::TapMove;

// The shipped catalogue is read from this path in the source tree and checked in two stages. Plain
// tests look at it as data and feed the reader small faulty documents. The fixture tests then walk
// every step against a live app: its texts, layouts and screens, and finally the widget under each
// fixed hole. That last walk builds each screen much as the game does, because holes are in screen
// coordinates and only a placed widget can be compared with them.
std::filesystem::path catalogueFile()
{
    return std::filesystem::path(BALL_SOURCE_DIR) / "res" / "guides" / "guide_catalogue.json";
}

const GuideCatalogue& shipped()
{
    // Loaded once, on first use, and kept until the program ends, so the step pointers taken from
    // it stay valid. A failed load is reported once and leaves an empty catalogue, in which every
    // lookup finds nothing.
    static const GuideCatalogue catalogue = [] {
        auto loaded = GuideCatalogue::loadFile(catalogueFile());
        EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error());
        return loaded.ok() ? loaded.value() : GuideCatalogue{};
    }();
    return catalogue;
}

TEST(GuideCatalogue, ReadsTheShippedStepsAsTheTablesGiveThem)
{
    const auto& c = shipped();
    const GuideStepSpec* one = c.step("gongneng_yindao", "1");
    // Fatal on purpose, as the lines below read through the pointer. The size check further down
    // guards the indexing in the same way.
    ASSERT_NE(one, nullptr);
    ASSERT_TRUE(one->bubble);
    EXPECT_EQ(one->bubble->text, 23);
    EXPECT_EQ(one->bubble->speaker, 1);
    ASSERT_EQ(one->tap.size(), 2u);
    EXPECT_EQ(one->tap[0].move, TapMove::Record);
    EXPECT_EQ(one->tap[1].move, TapMove::Next);
    EXPECT_EQ(one->tap[1].text, "1.5");
    EXPECT_EQ(c.step("gongneng_yindao", "1.50"), nullptr); // names, not numbers
    EXPECT_EQ(c.step("YDfive", "33"), nullptr);
    const GuideStepSpec* hint = c.step("battle_fight", "10");
    ASSERT_TRUE(hint && hint->hint);
    // The third label shows one part of its text instead of the whole text.
    EXPECT_EQ(hint->hint->labels.at(2).part, std::optional<int>(1));
    // A step that shows nothing is still an entry in the catalogue, unlike "1.50" above, which is
    // not found at all.
    EXPECT_TRUE(c.step("battle_fight", "9.5")->showsNothing());
    EXPECT_EQ(c.guide("zudui_yindao")->level, std::optional<int>(23));
    EXPECT_TRUE(c.guide("qianwang_yindao")->transparent);
    EXPECT_TRUE(c.guide("third_fight")->battle);
    // Only the home chain's screen guides record.
    const std::set<std::string> recording{"gongneng_yindao", "gongneng_yindao1", "gongneng_yindao2",
                                          "gongneng_yindao4"};
    for (const auto& [name, guide] : c.guides()) {
        for (const auto& [stepName, step] : guide.steps) {
            if (step.has(TapMove::Record)) {
                // Checked one way only: a recording guide must be in the set, but a guide in the
                // set need not record at every step.
                EXPECT_TRUE(recording.contains(name)) << name << " " << stepName;
            }
        }
    }
}

TEST(GuideCatalogue, RefusesAFaultyFileNamingWhereTheFaultIs)
{
    struct Case {
        const char* doc;
        // A fragment that must appear somewhere in the error, usually the path to the faulty field
        // and the rule it breaks.
        const char* says;
    };
    const Case cases[] = {
        {R"([])", "object \"guides\""},
        {R"({"guides": {"g": {"steps": {}}}})", "g.steps: must be an object of steps"},
        {R"({"guides": {"g": {"steps": {"1": {"hole": [1, 2, 3]}}}}})", "g.steps.1.hole: must be a list of 4"},
        {R"({"guides": {"g": {"steps": {"1": {"hole": [1, 2, -3, 4]}}}}})", "below 0"},
        {R"({"guides": {"g": {"steps": {"1": {"bubble": {"text": 3, "speaker": 6}}}}}})", "speaker: must be a whole"},
        {R"({"guides": {"g": {"steps": {"1": {"tap": ["dance"]}}}}})", "unknown tap move \"dance\""},
        {R"({"guides": {"g": {"steps": {"1": {"tap": [{"next": "2"}]}}}}})", "chains to \"2\""},
        {R"({"guides": {"g": {"steps": {"1": {"colour": 1}}}}})", "g.steps.1.colour: unknown field"},
        {R"({"guides": {"g": {"steps": {"1": {"widget": {"member": "a", "handler": "b"}}}}}})", "exactly one"},
        {R"({"guides": {"g": {"steps": {"1": {"widget": {"tags": [1]}}}}}})", "tags need the layout"},
        {R"({"guides": {"g": {"steps": {"1": {"hint": {"layout": "L", "pos": [0, 0]}, "bubble": {"text": 1}}}}}})",
         "neither a hole nor a bubble"},
        {R"({"guides": {"g": {"steps": {"1": {"hole": {"anchor": "a"}}}}}})", "needs \"anchor\" and \"size\""},
        {R"({"guides": {"g": {"level": 0, "steps": {"1": {}}}}})", "g.level: must be a whole number"},
    };
    for (const Case& c : cases) {
        // Every document is valid JSON, so a refusal comes from the catalogue's own rules. For
        // example, the step "1" that chains to "2" is refused because its guide has no step "2".
        auto read = GuideCatalogue::fromJson(json::parse(c.doc), "cat.json");
        ASSERT_FALSE(read.ok()) << c.doc;
        EXPECT_NE(read.error().find(c.says), std::string::npos) << read.error();
        // Searching backwards from position 0 can only match at the start, so this checks that the
        // error begins with the file name.
        EXPECT_EQ(read.error().rfind("cat.json", 0), 0u) << read.error();
    }
    // A missing file must come back as a failed result, like a faulty one.
    auto missing = GuideCatalogue::loadFile("/nonexistent/guide_catalogue.json");
    EXPECT_FALSE(missing.ok());
}

// Unlike the plain tests above, these need the running app for its texts, layouts and screens.
class ShippedCatalogueTest : public TutorialTest {};

TEST_F(ShippedCatalogueTest, EveryTextScreenAndLayoutItNamesExists)
{
    const auto& texts = app().state<data::TranslateTable>();
    for (const auto& [name, guide] : shipped().guides()) {
        for (const auto& [stepName, step] : guide.steps) {
            const std::string at = name + " " + stepName;
            if (step.bubble) {
                EXPECT_TRUE(texts.text("freshGuider", step.bubble->text)) << at;
            }
            if (step.hint) {
                EXPECT_TRUE(app().layouts().exists(step.hint->layout)) << at;
                for (const auto& l : step.hint->labels) {
                    // A label that names a part needs that very part to exist. The text alone
                    // would not be enough.
                    EXPECT_TRUE(l.part ? texts.part("freshGuider", l.text, *l.part) : texts.text("freshGuider", l.text))
                        << at << " text " << l.text;
                }
            }
            // Each step has to name its screen, even one that shows nothing. Fatal because the
            // next line reads the value.
            ASSERT_TRUE(step.screen) << at;
            EXPECT_NE(app::findScreen(*step.screen), nullptr) << at << ": " << *step.screen;
        }
    }
    // The hand and the talk bubble are named by the engine rather than the catalogue, so the loop
    // above does not reach them.
    for (const char* layout : {tutorial::kHandLayout, tutorial::kTalkLayout}) {
        EXPECT_TRUE(app().layouts().exists(layout)) << layout;
    }
    // A bubble's speaker number doubles as the number of its name in the same texts, so 1 to 4
    // must all be there.
    for (int speaker = 1; speaker <= 4; ++speaker) {
        EXPECT_TRUE(texts.text("freshGuider", speaker)) << speaker;
    }
    EXPECT_TRUE(texts.text("combat", tutorial::kMissionBoardText));
}

// Screens whose layouts are not written yet. When a screen's layout lands, its holes are checked
// against it and it must leave this table. Every screen a guide step falls on is built now.
constexpr std::array<std::string_view, 0> kScreensNotBuilt{};

// With the list empty this is false for every screen, so a screen without a layout is an error
// unless the widget names its own.
bool notBuilt(std::string_view screen)
{
    return std::find(std::begin(kScreensNotBuilt), std::end(kScreensNotBuilt), screen) != std::end(kScreensNotBuilt);
}

// Returns the first menu item with this handler, or null when there is none. The pointer does not
// own the item, so the tree under root must stay alive while it is used.
host::Node* menuItemByHandler(host::Node& root, const std::string& handler)
{
    auto found = apptest::findNodes(root, [&](host::Node& n) {
        auto* item = dynamic_cast<host::MenuItem*>(&n);
        return item != nullptr && item->handlerName() == handler;
    });
    return found.empty() ? nullptr : found.front();
}

// Converts two opposite corners and sorts them, so a mirrored node still gets a positive size:
// corners (100, 50) and (40, 90) give the box (40, 50, 60, 40).
host::Rect worldBox(const host::Node& node)
{
    const host::Size s = node.getContentSize();
    const host::Vec2 a = node.convertToWorldSpace({0, 0});
    const host::Vec2 b = node.convertToWorldSpace({s.width, s.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Only the centre of the hole has to lie on the widget, so a hole may be larger than its target or
// stand a little off. A hole (238, 52, 60, 60) is judged by the point (268, 82).
void expectOn(const std::string& at, const host::Rect& hole, const host::Node& target)
{
    const host::Rect box = worldBox(target);
    EXPECT_TRUE(box.containsPoint({hole.midX(), hole.midY()}))
        << at << ": the hole (" << hole.minX() << ", " << hole.minY() << ", " << hole.size.width << ", "
        << hole.size.height << ") misses its widget at (" << box.minX() << ", " << box.minY() << ", " << box.size.width
        << ", " << box.size.height << ")";
}

TEST_F(ShippedCatalogueTest, EveryHoleFallsOnTheWidgetItGuides)
{
    LiveGuideScreens live(harness);
    // The modules are run before any layout is built or screen opened below.
    harness.app().modules().exec("popAward");
    harness.app().modules().exec("win02a"); // the home screen and the top bar's player panel
    // The older card screens, loaded: the steps on bagScene and sureScene stay the current screens'.
    for (const char* module : {"gui19", "gui24", "gui1301", "gui1202"}) {
        harness.app().modules().exec(module);
    }
    int checked = 0;
    int waiting = 0;
    for (const auto& [name, guide] : shipped().guides()) {
        for (const auto& [stepName, step] : guide.steps) {
            const std::string at = name + " " + stepName;
            // Null in two cases: the step has no hole, or its hole follows an anchor. Neither has
            // a fixed place to compare.
            const auto* rect = step.hole ? std::get_if<host::Rect>(&*step.hole) : nullptr;
            if (rect == nullptr) {
                EXPECT_FALSE(step.widget) << at << ": a widget without a fixed hole";
                continue; // anchored holes follow their row
            }
            ASSERT_TRUE(step.widget) << at << ": a hole names the widget it falls on";
            const auto& w = *step.widget;
            // Handled first, because a layout built on its own would not show where the running
            // screen puts these widgets.
            if (LiveGuideScreens::placedLive(step)) {
                // Placed by the running screen: the map's scroll, the rows of the server's lists.
                host::NodePtr target = live.open(name, step);
                ASSERT_TRUE(target) << at << ": no widget on the running " << *step.screen;
                // A hidden node still has a box, so without this check a hole could pass over
                // something the player cannot see.
                EXPECT_TRUE(target->isVisible()) << at << ": its widget is hidden";
                expectOn(at, *rect, *target);
                ++checked;
                continue;
            }
            // A layout named by the widget wins over the screen's own, as for a pop-up lying over
            // that screen. A scene without a layout gives an empty name.
            const std::string layout =
                w.layout ? *w.layout : std::string(app::layoutOfScene(*step.screen).value_or(""));
            if (!app().layouts().exists(layout)) {
                // A pop-up's own layout may still be missing over a built screen.
                EXPECT_TRUE(notBuilt(*step.screen) || w.layout)
                    << at << ": " << *step.screen << " has no layout " << layout << " and is not listed as not built";
                ++waiting;
                continue;
            }
            // Build the widget where the game puts it: the bottom bar through addTopAndDownCCB, the
            // reward pop-up through its own opener, a screen's layout as its scene.
            auto scene = host::Scene::create();
            // A fresh scene for each step keeps the widgets of the previous step from being found.
            harness.director().replaceScene(scene);
            harness.frames(1);
            host::NodePtr root;
            if (layout == "Gui01.1") {
                root = host::Layer::create();
                // The bars are added to a root that already has children tagged 1 and 3, so these
                // come first.
                for (int tag : {1, 3}) {
                    root->addChild(host::Node::create(), 0, tag);
                }
                scene->addChild(root);
                ui::addTopAndDownCCB(app(), *root);
            } else if (layout == campaign::kCardLayout) {
                // The stage list's detail card, opened by itself over the first stage: its enter
                // button enters that stage.
                root = ui::readLayout(app(), layout)->root;
                // The card is placed by code and not by its layout. Left at the origin, its button
                // would miss the hole.
                root->setPosition(harness.director().getWinSize().width / 2, campaign::kCardY);
                scene->addChild(root);
            } else if (layout == "Popup_award") {
                // The pop-up gets a single reward, enough to open it and place its widgets.
                root = ui::showPopAward(app(), std::vector<ui::RewardEntry>{{ui::kRewardMoney, 200001, 10}});
            } else {
                auto built = app::buildLayoutScene(app(), layout);
                ASSERT_TRUE(built) << at << ": " << layout;
                // The built scene takes the place of the empty one, since this layout makes up a
                // whole scene by itself.
                harness.director().replaceScene(built);
                harness.frames(1);
                root = app::rootLayerOf(*built);
            }
            ASSERT_TRUE(root) << at;
            // One more frame before measuring, so that whatever was just added has been through
            // the scene's update.
            harness.frames(1);
            host::NodePtr target;
            // The reader accepts only one way of naming a widget, so the order of these branches
            // does not matter. With none of them, the tag list is empty and the target is the root
            // itself.
            if (w.member) {
                target = root->getMember(*w.member);
            } else if (w.handler) {
                host::Node* item = menuItemByHandler(*root, *w.handler);
                target = item ? item->shared_from_this() : nullptr;
            } else {
                target = root;
                for (int tag : w.tags) {
                    // Goes down one level per tag. A missing child turns the target null and the
                    // remaining tags leave it so, which the check below reports.
                    target = target ? target->getChildByTag(tag) : nullptr;
                }
            }
            ASSERT_TRUE(target) << at << ": no widget in " << layout;
            expectOn(at, *rect, *target);
            ++checked;
        }
    }
    // Keeps the test from passing without having compared anything: an empty catalogue would skip
    // the loop altogether, and fewer than 24 compared holes is a failure.
    EXPECT_GE(checked, 13 + 11); // the bottom bar's, the reward pop-up's and the running screens' holes
    // A listed screen whose layout landed is checked above and must leave the list.
    for (std::string_view screen : kScreensNotBuilt) {
        const auto layout = app::layoutOfScene(screen);
        // Fails as soon as a listed screen has a layout, so the list cannot go on excusing screens
        // that could be checked.
        EXPECT_FALSE(layout && app().layouts().exists(std::string(*layout)))
            << screen << " has its layout now: take it off kScreensNotBuilt";
    }
    // Both counts go into the test report, where a drop in checked holes can be seen even while
    // the test passes.
    RecordProperty("holesChecked", checked);
    RecordProperty("holesWaiting", waiting);
}

} // namespace
} // namespace tutorialtest
