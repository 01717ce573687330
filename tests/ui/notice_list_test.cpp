/*
 * Checks how a parsed notice array becomes a scrollable column of labels. JSON goes through
 * readNotices, whose result must be ok before its value is used, and the notices then go to
 * layoutNotices, which fills the container of a ScrollView. The result is read back by height, so
 * the checks concern what a player sees from the top down and not the order in which children were
 * added.
 */
#include "ui/notice_list.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/engine/label.h"
#include "host/engine/sprite.h"

namespace ui {
namespace {

// The texts of the container's labels and the header, from the top down.
std::vector<std::string> fromTheTop(const host::ScrollView& view)
{
    std::vector<std::pair<double, std::string>> rows;
    for (const auto& child : view.getContainer()->getChildren()) {
        // Whatever is not a text label counts as the header, so a stray plain node in the
        // container would show up as a second "[header]".
        if (auto* label = dynamic_cast<host::LabelTTF*>(child.get())) {
            rows.emplace_back(label->getPositionY(), label->getString());
        } else {
            rows.emplace_back(child->getPositionY(), "[header]");
        }
    }
    // Larger y is higher on the screen. Rows of equal height would come out in no fixed order, so
    // the comparison relies on distinct positions.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> out;
    for (auto& [y, text] : rows) {
        out.push_back(text);
    }
    return out;
}

TEST(NoticeList, HeaderThenHighestIdFirstTitleAboveContent)
{
    host::EngineServices engine;
    auto view = host::ScrollView::create({250, 300});
    // Laying out has to empty the container first: if this node survived, the expected list below
    // would gain an extra "[header]".
    view->getContainer()->addChild(host::Node::create()); // left from an earlier opening
    auto notices = readNotices(nlohmann::json::parse(R"([
        {"id": 3, "title": "三", "content": "内容三"},
        {"id": 1, "title": "一", "content": "内容一"},
        {"id": "2", "title": "二", "content": "内容二"}])"));
    ASSERT_TRUE(notices.ok()) << notices.error();
    layoutNotices(*view, notices.value(), engine);

    // The input order is 3, 1, 2, with one id given as a string. Sorting leaves 1, 2, 3 in the
    // caller's vector, while the screen shows 3 on top.
    EXPECT_EQ(notices.value()[0].id, 1); // sorted in place
    EXPECT_EQ(fromTheTop(*view),
              (std::vector<std::string>{"[header]", "三", "内容三", "二", "内容二", "一", "内容一"}));
    EXPECT_EQ(view->getContainerSize().width, kNoticeContentWidth);
    EXPECT_EQ(view->getContentOffset(), view->minContainerOffset()); // scrolled to the top
}

TEST(NoticeList, EmptyListShowsTheHeaderAlone)
{
    host::EngineServices engine;
    auto view = host::ScrollView::create({250, 300});
    std::vector<Notice> none;
    layoutNotices(*view, none, engine);
    EXPECT_EQ(fromTheTop(*view), std::vector<std::string>{"[header]"});
}

TEST(NoticeList, ReadRefusesWrongFields)
{
    // In turn: an object instead of an array, an id that is no number, a title that is an object,
    // and an array element that is no object.
    for (const char* bad : {R"({"id": 1})", R"([{"id": "x"}])", R"([{"id": 1, "title": {"a": 1}}])", R"([3])"}) {
        EXPECT_FALSE(readNotices(nlohmann::json::parse(bad)).ok()) << bad;
    }
    // Missing fields are no error, unlike wrong ones: id and content are absent here, and content
    // reads as empty.
    auto sparse = readNotices(nlohmann::json::parse(R"([{"title": "t"}])"));
    ASSERT_TRUE(sparse.ok());
    EXPECT_EQ(sparse.value()[0].content, "");
}

} // namespace
} // namespace ui
