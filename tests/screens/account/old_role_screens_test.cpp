// The old faction and role creation screens, which nothing on the live road opens: they build
// their scenes when their modules run, and the role creation's create button and its answer.

#include "account_test_support.h"
#include "app/old_login_chain.h"
#include "app/tutorial_mask.h"
#include "host/engine/menu.h"
#include "screens/account/old_role_screens.h"

namespace {

using OldRoleScreens = accounttest::AccountLoopbackTest;

// Runs the old screens' modules directly, presses their buttons by handler name and reads the
// state they leave behind. The faction test follows a choice into the next scene, while the
// creation test stays on one scene and moves the clock to watch the button's lock.
TEST_F(OldRoleScreens, TheFactionChoiceLeadsToTheRoleCreation)
{
    start();
    app->modules().exec("win01f");
    ASSERT_TRUE(waitFor([this] {
        auto scene = app->director().runningScene();
        return scene && scene->getName() == "actorScene";
    })) << dump();
    EXPECT_TRUE(app->director().runningScene()->getChildByTag(app::kTutorialMaskTag)) << "the mask over the factions";
    auto hell = driver->findByHandler("menuhomepageSelector01_17");
    ASSERT_TRUE(hell);
    std::dynamic_pointer_cast<host::MenuItem>(hell)->activate();
    // The choice is stored at once by the press, while the scene change takes time and has to be
    // waited for.
    EXPECT_EQ(app->state<app::ActorInor>().zhengyin, 2);
    ASSERT_TRUE(waitFor([this] { return app->director().runningScene()->getName() == "xingbieScene"; })) << dump();
}

TEST_F(OldRoleScreens, CreateNeedsANameAndLocksForFiveSeconds)
{
    start();
    app->modules().exec("win01g");
    ASSERT_TRUE(waitFor([this] {
        auto scene = app->director().runningScene();
        return scene && scene->getName() == "xingbieScene";
    })) << dump();
    auto field = app->state<app::Win01gState>().nameField.lock();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->getPlaceholder(), "最多六个字");
    EXPECT_EQ(field->maxLength(), 7u);
    auto create = std::dynamic_pointer_cast<host::MenuItem>(driver->findByHandler("menuhomepageSelector01_21"));
    ASSERT_TRUE(create);
    // The placeholder typed in as a name counts as no name, just like an empty field.
    for (const char* name : {"", "最多六个字"}) {
        field->setString(name);
        create->activate();
        backend->frames(2);
        EXPECT_TRUE(driver->showsText("先创建角色")) << name;
        // A refused press must not start the lock, or the player would wait before correcting the
        // name.
        EXPECT_TRUE(create->isEnabled());
        // Both rows expect the same tip, so the first has to vanish before the second is judged.
        backend->advance(2);
    }
    // The male button gives the chosen (fourth) portrait sex 1.
    const auto sexButtons = driver->findAll([](const host::Node& n) {
        // The handler name alone may match several items, so the tag picks the one wanted; the
        // size check then proves the match is unique.
        const auto* item = dynamic_cast<const host::MenuItem*>(&n);
        return item != nullptr && item->handlerName() == "menuhomepageSelector01_23" && item->getTag() == 1;
    });
    ASSERT_EQ(sexButtons.size(), 1u);
    auto male = std::dynamic_pointer_cast<host::MenuItem>(sexButtons.front());
    ASSERT_TRUE(male);
    male->activate();
    EXPECT_EQ(app->state<app::Win01gState>().portraits[3].sex, 1);
    EXPECT_TRUE(male->isSelected());
    field->setString("老船长");
    create->activate();
    EXPECT_FALSE(create->isEnabled());
    // The two steps bracket the lock: at 4.5 s the button is still off, at 5.5 s it is on again.
    backend->advance(4.5);
    EXPECT_FALSE(create->isEnabled());
    backend->advance(1);
    EXPECT_TRUE(create->isEnabled()) << "back after 5 s";
    // The answer is played by calling the callback directly with code 7, so the text does not
    // depend on what the dev server replies.
    app::CreatePlayerCallback(*app, 7);
    backend->frames(2);
    EXPECT_TRUE(driver->showsText("服务器达到最大承载人数")) << "the old login error text of the code";
}

} // namespace
