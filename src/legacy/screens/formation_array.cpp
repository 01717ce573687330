/*
 * Builds the legacy formation upgrade screen, a carousel of attribute cells with level-up and
 * advance buttons, and the list of unlocked skills pushed on top of it. Both screens draw from the
 * eight attribute ids held by the player's LegacyZhenFaMgr; without it the handlers are still
 * registered but no screen is built. Touches drag the cells, and releasing snaps the nearest one
 * to the centre and makes it the current attribute. The buttons send requests for that attribute,
 * and the answer's callback redraws levels and buttons from the manager's record.
 */
#include "legacy/screens/formation_array.h"

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_adapt.h"
#include "app/tips.h"
#include "data/record.h"
#include "data/repository.h"
#include "data/table.h"
#include "host/engine/actions_composite.h"
#include "host/engine/actions_instant.h"
#include "host/engine/actions_interval.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "host/engine/touch.h"
#include "legacy/net/body_reader.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packet_names.h"
#include "legacy/net/packets.h"
#include "legacy/net/screen_stops.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr double kCentreX = 160;
constexpr double kCellStep = 130;
// The cells start at 30, 160, 290 and so on, so the second one stands exactly at kCentreX. The
// initial scale and current attribute in buildUpgradeScreen depend on this.
constexpr double kFirstCellX = 30;
constexpr double kCellY = 200;
constexpr double kSideScale = 0.75;
constexpr double kSnapSeconds = 0.3;
constexpr double kTipSeconds = 1.0;
constexpr int kCarouselPriority = 0;
constexpr host::Size kSkillListSize{273, 300};
constexpr host::Vec2 kSkillListPosition{25, 58};
constexpr host::Size kSkillRowSize{273, 66};
// Half the row's size, which puts the layout's origin in the middle of the row; it has to follow
// kSkillRowSize.
constexpr host::Vec2 kSkillRowPlace{136.5, 33};
constexpr std::string_view kComma = "，";

using Record = LegacyZhenFaMgr::Record;

// The skills of the list the skill screen shows.
struct FormationSkillsState {
    // Kept as application state because the list view asks for rows long after buildSkillsScreen
    // has returned.
    std::vector<FormationSkill> skills;
};

// Null has two causes: no player, or a player without the manager. Just the second is traced here.
// Callers must test the result.
LegacyZhenFaMgr* zhenFaMgr(app::App& app, std::string_view user)
{
    LegacyPlayer* player = legacyPlayer(app, user);
    LegacyZhenFaMgr* mgr = player != nullptr ? player->zhenFaMgr() : nullptr;
    if (player != nullptr && mgr == nullptr) {
        traceStop(app, std::string(user) + ": mZhenFaMgr is defined nowhere; stopped");
    }
    return mgr;
}

void setText(const host::NodePtr& owner, app::App& app, std::string_view name, const std::string& text)
{
    // A null owner is accepted, so callers can pass the result of a weak pointer's lock directly.
    if (auto label = owner ? app::layoutMember<host::LabelTTF>(app, *owner, name) : nullptr) {
        label->setString(text);
    }
}

host::NodePtr upgradeLayer(app::App& app)
{
    return formationUpgradeState(app).layer.lock();
}

// Every cell's level and every summary label from the record.
void showLevels(app::App& app, const Record& record)
{
    auto& s = formationUpgradeState(app);
    auto layer = upgradeLayer(app);
    for (std::size_t i = 0; i < LegacyZhenFaMgr::kAttributes; ++i) {
        // The last two digits of an attribute id are its level: 203 gives Lv3.
        const std::string level = std::to_string(record[i] % 100);
        const std::string name(kAttributeNames[i]);
        // There can be fewer cells than attributes, because building stops when a cell layout
        // fails; the summary labels are written regardless.
        if (i < s.cells.size()) {
            setText(s.cells[i].lock(), app, "levelLabel", "Lv" + level);
        }
        setText(layer, app, "summary" + std::to_string(i + 1), name + "+800 (Lv" + level + ")");
    }
}

// Level-up or advance, by the current attribute's `ZhenFa` row.
void updateButtons(app::App& app, const Record& record)
{
    auto layer = upgradeLayer(app);
    const int index = formationUpgradeState(app).current;
    // The current attribute counts from 1, so 0 or a number past the record has no entry to look
    // at.
    if (!layer || index < 1 || static_cast<std::size_t>(index) > record.size()) {
        return;
    }
    const data::Record* row =
        ui::repository(app).find("ZhenFa", static_cast<double>(record[static_cast<std::size_t>(index) - 1]));
    // An id without a table row counts as not ready to advance, so the level-up button is shown.
    // The two buttons are never switched on together here.
    const bool advance = row != nullptr && row->numberOr("QualityEnable", 0) == 1;
    if (auto b = app::layoutMember<host::Node>(app, *layer, "levelUpButton")) {
        b->setVisible(!advance);
    }
    if (auto b = app::layoutMember<host::Node>(app, *layer, "advanceButton")) {
        b->setVisible(advance);
    }
}

// Runs after a successful level-up or advance. The player may have left the screen while waiting,
// so the layer is checked before the tip is hung on it.
void afterAnswer(app::App& app, const char* tip)
{
    LegacyZhenFaMgr* mgr = zhenFaMgr(app, "win05b answer");
    auto layer = upgradeLayer(app);
    if (mgr == nullptr || !layer) {
        return;
    }
    // Read from the manager anew, not carried over from the request, so that the labels show the
    // ids it holds now.
    const Record record = mgr->unit();
    app::showTips(app, layer.get(), std::string(tip), kTipSeconds);
    updateButtons(app, record);
    showLevels(app, record);
}

void buildUpgradeScreen(app::App& app, const Record& record)
{
    auto scene = app::buildLayoutScene(app, std::string(kFormationUpgradeLayout));
    // The cast is needed because touch handling belongs to Layer; a root of another type stops the
    // building before anything is registered.
    auto layer = scene ? std::dynamic_pointer_cast<host::Layer>(app::rootLayerOf(*scene)) : nullptr;
    if (!layer) {
        return;
    }
    app.state<app::SceneTable>().set(std::string(kFormationUpgradeScene), scene);
    auto& s = formationUpgradeState(app);
    s.layer = layer;
    // The second cell is the one standing at the centre when the screen opens.
    s.current = 2;
    // Pointers to cells of an earlier screen would otherwise come first and shift the attribute
    // numbers.
    s.cells.clear();
    layer->setOnEnterCallback([](host::Node&) {});
    layer->setOnExitCallback([](host::Node&) {});
    app::App* a = &app;
    layer->enableTouch(kCarouselPriority, true, [a](host::Layer::TouchEvent e, const host::Touch& touch) {
        auto& st = formationUpgradeState(*a);
        switch (e) {
        case host::Layer::TouchEvent::Began:
            st.touchFrom = touch.location;
            return true;
        case host::Layer::TouchEvent::Moved:
            dragCarousel(*a, touch.location.x - st.touchFrom.x);
            // The start point moves along with the finger, so the next move passes just its own
            // step: from 100 to 110 to 125 the carousel moves 10 and then 15.
            st.touchFrom = touch.location;
            return true;
        case host::Layer::TouchEvent::Ended:
        case host::Layer::TouchEvent::Cancelled:
            // A cancelled touch snaps as well, or the cells would stay between two places.
            snapCarousel(*a);
            return true;
        }
        return true;
    });
    app::sceneNewReplaceAdpat(app, scene.get());
    app.director().replaceScene(scene);
    auto carousel = app::layoutMember<host::Node>(app, *layer, "carousel");
    for (std::size_t i = 0; i < LegacyZhenFaMgr::kAttributes; ++i) {
        auto cell = ui::readLayout(app, std::string(kFormationCellLayout));
        if (!cell || !carousel) {
            // Stopping, not skipping, keeps the position in s.cells equal to the attribute's
            // number.
            break;
        }
        const double x = static_cast<double>(i) * kCellStep + kFirstCellX;
        cell->root->setPosition({x, kCellY});
        // The same scales carouselScale gives for these places: 1 at the centre and 0.75 from 130
        // away.
        cell->root->setScale(i == 1 ? 1.0 : kSideScale);
        setText(cell->root, app, "nameLabel", std::string(kAttributeNames[i]));
        carousel->addChild(cell->root);
        s.cells.push_back(cell->root);
    }
    showLevels(app, record);
}

host::NodePtr buildSkillRow(app::App& app, std::size_t index)
{
    auto cell = host::Node::create();
    cell->setContentSize(kSkillRowSize);
    const auto& skills = app.state<FormationSkillsState>().skills;
    auto built = ui::readLayout(app, std::string(kFormationSkillRowLayout));
    // The blank cell has the row's size, so the list keeps its geometry when the layout or the
    // entry is missing.
    if (!built || index >= skills.size()) {
        return cell;
    }
    const FormationSkill& skill = skills[index];
    built->root->setPosition(kSkillRowPlace);
    cell->addChild(built->root);
    setText(built->root, app, "nameLabel", skill.name);
    // Skill ids carry the level in their last two digits too: 1205 shows Lv5.
    setText(built->root, app, "levelLabel", "Lv" + std::to_string(skill.id % 100));
    setText(built->root, app, "noteLabel", skillNoteText(skill.note));
    if (!skill.icon.empty()) {
        auto icon = app::layoutMember<host::Sprite>(app, *built->root, "icon");
        // Without a matching frame the layout's own icon stays.
        if (auto frame = icon ? app::spriteFrameByName(app, skill.icon) : nullptr) {
            icon->setSpriteFrame(frame);
        }
    }
    return cell;
}

void buildSkillsScreen(app::App& app, const Record& record)
{
    auto scene = app::buildLayoutScene(app, std::string(kFormationSkillsLayout));
    auto layer = scene ? app::rootLayerOf(*scene) : nullptr;
    if (!layer) {
        return;
    }
    app.state<app::SceneTable>().set(std::string(kFormationSkillsScene), scene);
    app::sceneNewReplaceAdpat(app, scene.get());
    // Pushed, not replaced, so the upgrade screen stays beneath it and the back handler's popScene
    // returns there; the two calls have to be changed together.
    app.director().pushScene(scene);
    // Filled before the list is created, since the data source reads its size and rows from this
    // state.
    app.state<FormationSkillsState>().skills = unlockedSkills(app, record);
    auto holder = app::layoutMember<host::Node>(app, *layer, "listLayer");
    if (!holder) {
        return;
    }
    app::App* a = &app;
    host::TableView::DataSource source;
    source.numberOfCells = [a](host::TableView&) { return a->state<FormationSkillsState>().skills.size(); };
    source.cellAtIndex = [a](host::TableView&, std::size_t index) { return buildSkillRow(*a, index); };
    auto list = ui::createListView(app, kSkillListSize, host::ScrollDirection::Vertical, source, kSkillRowSize);
    list->setPosition(kSkillListPosition);
    holder->addChild(list);
    list->reloadData();
}

} // namespace

// The scale falls evenly from 1 at the centre to 0.75 at one cell step away and stays there. At x
// 225 the distance is 65, half a step, so the scale is 0.75 + 0.25 * 65 / 130 = 0.875. Both
// branches agree at 130, so nothing jumps during a drag.
double carouselScale(double x)
{
    const double d = std::abs(kCentreX - x);
    return d >= kCellStep ? kSideScale : kSideScale + (1 - kSideScale) * (kCellStep - d) / kCellStep;
}

// Returns the position counted from 1, with 0 for an empty list. The comparison is strict, so of
// two equally near cells the earlier one wins: 95 and 225 give 1.
std::size_t nearestToCentre(const std::vector<double>& xs)
{
    std::size_t best = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (best == 0 || std::abs(xs[i] - kCentreX) < std::abs(xs[best - 1] - kCentreX)) {
            best = i + 1;
        }
    }
    return best;
}

std::string skillNoteText(const std::string& note)
{
    // Looks for the full-width comma, which takes several bytes; the cut below therefore uses
    // kComma.size() and not 1, which would split the character.
    const auto at = note.find(kComma);
    if (at == std::string::npos) {
        return note;
    }
    // The line breaks after the first comma, which is kept; later commas stay as they are. A note
    // without one is returned unchanged.
    return note.substr(0, at) + std::string(kComma) + "\n" + note.substr(at + kComma.size());
}

FormationUpgradeState& formationUpgradeState(app::App& app)
{
    return app.state<FormationUpgradeState>();
}

// A skill is unlocked when each of the eight attribute ids has reached the one its row asks for. A
// requirement of 203 is met by 203 or 205 but not by 202. The loop ends at the first one missed,
// and rows whose skill is not in the Skill table are left out.
std::vector<FormationSkill> unlockedSkills(app::App& app, const std::array<std::int64_t, 8>& record)
{
    const auto& repo = ui::repository(app);
    std::vector<FormationSkill> out;
    const data::Table* table = repo.table("ZhenFaSkill");
    if (table == nullptr) {
        return out;
    }
    for (const data::Record& row : table->records()) {
        bool reached = true;
        for (std::size_t i = 0; i < record.size() && reached; ++i) {
            // A column the row does not have reads as 0, which an id of 0 or more meets, so it
            // sets no condition.
            reached = row.numberOr("NewZhenFaId" + std::to_string(i + 1), 0) <= static_cast<double>(record[i]);
        }
        const data::Record* skill = reached ? repo.find("Skill", row.numberOr("SkillId", 0)) : nullptr;
        if (skill != nullptr) {
            out.push_back({static_cast<std::int64_t>(skill->numberOr("ID", 0)), skill->textOr("Name", ""),
                           skill->textOr("Icon", ""), skill->textOr("Note", "")});
        }
    }
    // The table's order is not fixed: by skill id.
    std::ranges::stable_sort(out, {}, &FormationSkill::id);
    return out;
}

void dragCarousel(app::App& app, double dx)
{
    for (const auto& weak : formationUpgradeState(app).cells) {
        if (auto cell = weak.lock()) {
            cell->setPositionX(cell->getPositionX() + dx);
            // The scale is taken from the position after the move, so the line above has to come
            // first.
            cell->setScale(carouselScale(cell->getPositionX()));
        }
    }
}

// Moves all cells by one common offset, so that the nearest ends at x 160 and the spacing is kept.
// Cells at 50, 180 and 310 give nearest = 2 and offset -20, and end at 30, 160 and 290.
void snapCarousel(app::App& app)
{
    auto& s = formationUpgradeState(app);
    std::vector<double> xs;
    for (const auto& weak : s.cells) {
        auto cell = weak.lock();
        // A vanished cell still takes its place in the list, so the positions match s.cells; the
        // huge value keeps it from being chosen while a living cell exists.
        xs.push_back(cell ? cell->getPositionX() : 1e9);
    }
    const std::size_t nearest = nearestToCentre(xs);
    if (nearest == 0) {
        return;
    }
    const double offset = kCentreX - xs[nearest - 1];
    app::App* a = &app;
    for (std::size_t i = 0; i < s.cells.size(); ++i) {
        auto cell = s.cells[i].lock();
        if (!cell) {
            continue;
        }
        const host::Vec2 to{xs[i] + offset, cell->getPositionY()};
        // An earlier snap may still be running, and two moves with different targets would pull at
        // the same cell.
        cell->stopAllActions();
        auto move = host::Spawn::create(host::MoveTo::create(kSnapSeconds, to),
                                        host::ScaleTo::create(kSnapSeconds, carouselScale(to.x)));
        if (i + 1 == nearest) {
            const int index = static_cast<int>(nearest);
            // The current attribute changes when the movement has finished. If another snap stops
            // this one first, the callback does not run and the later snap decides.
            cell->runAction(host::Sequence::create(move, host::CallFunc::create([a, index] {
                                                       formationUpgradeState(*a).current = index;
                                                       if (LegacyZhenFaMgr* mgr = zhenFaMgr(*a, "win05b snap")) {
                                                           updateButtons(*a, mgr->unit());
                                                       }
                                                   })));
        } else {
            cell->runAction(move);
        }
    }
}

void win05bModule(app::App& app)
{
    // Created first, as the handlers and buildUpgradeScreen work on this state.
    app.makeState<FormationUpgradeState>();
    app::App* a = &app;
    recvPacket(app, packet::zhenFaInfoResp, "zhenFaInfoCallback");
    defineHandler(app, "zhenFaInfoCallback", [a](int result, host::net::ByteStream& stream) {
        if (refusedByWorld(*a, "zhenFaInfoCallback", result)) {
            return;
        }
        BodyReader in(stream);
        Record ids{};
        for (auto& id : ids) {
            // The answer is eight 32-bit ids in attribute order; all are read before the manager
            // is looked up.
            id = in.int32("an attribute id");
        }
        if (LegacyZhenFaMgr* mgr = zhenFaMgr(*a, "zhenFaInfoCallback")) {
            mgr->answered(ids);
        }
    });
    auto& handlers = app.handlers();
    handlers.set(std::string(kAttributeLevelUpHandler), [a](host::Node&) {
        LegacyZhenFaMgr* mgr = zhenFaMgr(*a, "menuhomepageSelector05_04");
        if (mgr != nullptr) {
            // The attribute's number, counted from 1, is taken at the tap, while the callback
            // redraws for whichever attribute is current when the answer comes.
            mgr->sendLevelUpRequestEvent(formationUpgradeState(*a).current, [a] { afterAnswer(*a, "升级成功!"); });
        }
    });
    handlers.set(std::string(kAttributeAdvanceHandler), [a](host::Node&) {
        LegacyZhenFaMgr* mgr = zhenFaMgr(*a, "menuhomepageSelector05_05");
        if (mgr != nullptr) {
            mgr->sendJInJieRequestEvent(formationUpgradeState(*a).current, [a] { afterAnswer(*a, "进阶成功!"); });
        }
    });
    // From now on the skill list's opener, in place of the earlier formation screen's back.
    handlers.set(std::string(kFormationSkillsHandler),
                 [a](host::Node&) { a->modules().exec(std::string(kFormationSkillsModule)); });
    // Our back control: the home screen.
    handlers.set(std::string(kUpgradeBackHandler), [a](host::Node&) { app::switchScene(*a, "homeScene"); });
    // Comes last, so the button and packet handlers are in place before the screen can be touched.
    // The screen opens with the ids the manager already holds.
    if (LegacyZhenFaMgr* mgr = zhenFaMgr(app, "win05b")) {
        buildUpgradeScreen(app, mgr->unit());
    }
}

void win05cModule(app::App& app)
{
    app.makeState<FormationSkillsState>();
    app::App* a = &app;
    app.handlers().set(std::string(kSkillsBackHandler), [a](host::Node&) { a->director().popScene(); });
    if (LegacyZhenFaMgr* mgr = zhenFaMgr(app, "win05c")) {
        buildSkillsScreen(app, mgr->unit());
    }
}

} // namespace legacy
