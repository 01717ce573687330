/*
 * Rolls a batch of up to five outcomes for one treasure, marks each against the current values and
 * saves the one the player chooses. Opening the screen stores the record and clears the locks,
 * choice and outcomes; a batch answer fills the outcome grid, and a save reads the record again
 * and returns to the hint panel. The locks are not sent with the batch request: they decide which
 * arrows an answer shows and which attributes a save takes over. Rows, outcomes and attributes are
 * numbered from 1 in names, tags and requests, but from 0 in the arrays.
 */
#include "legacy/screens/old_treasure_batch.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/application.h"
#include "app/scene_table.h"
#include "app/screen_adapt.h"
#include "host/engine/director.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packets.h"
#include "legacy/screens/old_growth.h"

namespace legacy {

namespace {

constexpr std::string_view kArrowUpPicture = "ccb/ccbResources/swallow/arrow_up.png";
constexpr std::string_view kArrowDownPicture = "ccb/ccbResources/swallow/arrow_down.png";

struct Win07kModuleState {
    OwnHandlers own;
    std::weak_ptr<host::Node> root;
};

Win07kModuleState& moduleState(app::App& app)
{
    return app.state<Win07kModuleState>();
}

// Null once the layer is gone; the drawing functions test for it, since an answer may outlive the
// scene.
host::Node* root(app::App& app)
{
    return moduleState(app).root.lock().get();
}

std::string named(std::string_view stem, int i)
{
    return std::string(stem) + std::to_string(i);
}

// Outcome 4, attribute 2 gives `lblOutcome4_2`; the arrow sprites carry the same pair of numbers.
std::string cellName(int row, int i)
{
    return "lblOutcome" + std::to_string(row) + "_" + std::to_string(i);
}

void fillAttributes(app::App& app)
{
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    const auto& t = win07kData(app).treasure;
    showItemHead(app, *r, t);
    for (int i = 1; i <= kTreasureAttributes; ++i) {
        // Each row is tested by its own key, the first included, and no activation control is
        // touched here.
        const bool shown = fengLingKey(t, i) != 0;
        showMember(*r, named("pnlRow", i), shown);
        if (shown) {
            setMemberText(*r, named("lblName", i), fengLingText(t, "FengLingName", i));
            setMemberText(*r, named("lblValue", i), wholeText(fengLingValue(t, i)));
            setMemberText(*r, named("lblRange", i), fengLingText(t, "FengLingRange", i));
        }
    }
}

void showLocks(app::App& app)
{
    if (host::Node* r = root(app)) {
        showLockButtons(*r, win07kData(app).locks);
    }
}

void showChoices(app::App& app)
{
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    const auto& choices = win07kData(app).choices;
    // All five buttons are redrawn because choosing one outcome clears the others.
    for (int row = 1; row <= kTreasureOutcomes; ++row) {
        if (auto b = memberOf<host::MenuItem>(*r, named("btnChoose", row))) {
            choices[static_cast<std::size_t>(row - 1)] ? b->selected() : b->unselected();
        }
    }
}

LegacyItemRecords* records(app::App& app, std::string_view user)
{
    return itemRecordsOf(app, user);
}

// The outcome row (1 to 5) that holds the button: its tag.
int outcomeRowOf(const host::Node& button)
{
    const int tag = button.getTag();
    // A tag outside the range becomes 0, which `toggleTreasureChoice` refuses.
    return tag >= 1 && tag <= kTreasureOutcomes ? tag : 0;
}

} // namespace

bool toggleTreasureChoice(TreasureChoices& choices, int row)
{
    if (row < 1 || row > kTreasureOutcomes) {
        return false;
    }
    // The new value is taken before the fill clears the flags; afterwards a second tap on the same
    // row would set it again instead of clearing it. With row 2 chosen, tapping 2 leaves none and
    // tapping 4 leaves only 4.
    const bool now = !choices[static_cast<std::size_t>(row - 1)];
    choices.fill(false);
    choices[static_cast<std::size_t>(row - 1)] = now;
    return true;
}

std::optional<int> chosenOutcome(const TreasureChoices& choices)
{
    const auto it = std::find(choices.begin(), choices.end(), true);
    // The array position is turned into the outcome number: the flag at index 3 gives 4.
    return it == choices.end() ? std::nullopt : std::optional<int>(static_cast<int>(it - choices.begin()) + 1);
}

std::optional<std::string_view> outcomeArrow(double current, double outcome, bool locked)
{
    // A current value of 0 means the attribute is not active, so there is nothing to compare.
    // Otherwise 20 against 25 gives the up arrow and 20 against 15 the down arrow.
    if (current == 0 || locked) {
        return std::nullopt;
    }
    return outcome > current ? kArrowUp : kArrowDown;
}

// Unlike `rerollAttributes` this looks at the locks alone, so unlocked attributes that are not
// active are listed too: {true, false, false} gives {2, 3}.
std::vector<int> saveAttributes(const TreasureLocks& locks)
{
    std::vector<int> out;
    for (int i = 1; i <= kTreasureAttributes; ++i) {
        if (!locks[static_cast<std::size_t>(i - 1)]) {
            out.push_back(i);
        }
    }
    return out;
}

Win07kData& win07kData(app::App& app)
{
    return app.state<Win07kData>();
}

void treasureBatchAnswer(app::App& app, const nlohmann::json& outcomes)
{
    auto& d = win07kData(app);
    // An answer that is no array becomes an empty batch, and `treasureBatchSave` then refuses any
    // choice.
    d.outcomes = outcomes.is_array() ? outcomes : nlohmann::json::array();
    // A choice is a position in the batch, so one made on the previous batch must not carry over
    // to this one.
    d.choices.fill(false);
    host::Node* r = root(app);
    if (r == nullptr) {
        return;
    }
    // The panels are swapped only while the hint shows, that is for the first batch after opening
    // or after a save.
    if (auto hint = memberOf<host::Node>(*r, "pnlHint"); hint && hint->isVisible()) {
        hint->setVisible(false);
        showMember(*r, "pnlOutcomes", true);
    }
    showChoices(app);
    for (int row = 1; row <= kTreasureOutcomes; ++row) {
        const auto index = static_cast<std::size_t>(row - 1);
        // The grid always has five rows. Those beyond the answer read an empty object, so their
        // old figures are overwritten with the text for 0.
        const nlohmann::json outcome = index < d.outcomes.size() ? d.outcomes[index] : nlohmann::json::object();
        for (int i = 1; i <= kTreasureAttributes; ++i) {
            const double value = fengLingValue(outcome, i);
            const auto arrow =
                outcomeArrow(fengLingValue(d.treasure, i), value, d.locks[static_cast<std::size_t>(i - 1)]);
            // The figure shows only together with its arrow, so cells of locked or inactive
            // attributes are hidden although their text is set.
            showMember(*r, cellName(row, i), arrow.has_value());
            setMemberText(*r, cellName(row, i), wholeText(value));
            if (auto a = memberOf<host::Sprite>(*r, "imgArrow" + std::to_string(row) + "_" + std::to_string(i))) {
                a->setVisible(arrow.has_value());
                if (arrow) {
                    // The two arrow frames are our pictures: green pointing up, red pointing down.
                    const bool up = *arrow == kArrowUp;
                    a->setTexture(
                        app::addTextureByName(app, up ? std::string(kArrowUpPicture) : std::string(kArrowDownPicture)));
                    a->setRotation(up ? -90 : 90);
                }
            }
        }
    }
}

void treasureBatch(app::App& app)
{
    LegacyItemRecords* ops = records(app, "sendJihuofenglingEvent");
    if (ops == nullptr) {
        return;
    }
    app::App* a = &app;
    // The empty attribute list is what differs from the single re-roll's request, and here the
    // answer itself carries the values to show.
    ops->sendJihuofenglingEvent(itemNumber(win07kData(app).treasure, "UId"),
                                [a](const nlohmann::json& outcomes) { treasureBatchAnswer(*a, outcomes); }, {});
}

bool treasureBatchSave(app::App& app)
{
    auto& d = win07kData(app);
    const auto outcome = chosenOutcome(d.choices);
    // A keep outside the outcomes received is refused.
    if (!outcome || static_cast<std::size_t>(*outcome) > d.outcomes.size()) {
        return false;
    }
    LegacyItemRecords* ops = records(app, "sendFenglingSaveEventRequest");
    if (ops == nullptr) {
        return false;
    }
    app::App* a = &app;
    // The result tells whether the request went out; the new values arrive later, in the callback.
    return ops->sendFenglingSaveEventRequest(
        itemNumber(d.treasure, "UId"),
        [a] {
            auto& dd = win07kData(*a);
            if (LegacyItemRecords* o = records(*a, "getDatByunitId")) {
                if (auto fresh = o->record(itemNumber(dd.treasure, "UId"))) {
                    // The fresh record matters beyond the labels: the next batch's arrows are
                    // compared with it.
                    dd.treasure = *fresh;
                }
            }
            if (host::Node* r = root(*a)) {
                showMember(*r, "pnlHint", true);
                showMember(*r, "pnlOutcomes", false);
            }
            // This tests the layer itself, so it may stand outside the block above.
            fillAttributes(*a);
        },
        *outcome, saveAttributes(d.locks));
}

void treasureBatchToggleLock(app::App& app, int row)
{
    // A refused toggle, such as a third lock or row 0, leaves the buttons as they are.
    if (toggleTreasureLock(win07kData(app).locks, row)) {
        showLocks(app);
    }
}

void treasureBatchChoose(app::App& app, int row)
{
    if (toggleTreasureChoice(win07kData(app).choices, row)) {
        showChoices(app);
    }
}

void win07k_init(app::App& app, const nlohmann::json& treasure)
{
    auto& d = win07kData(app);
    d.treasure = treasure;
    // Our choice: a new opening clears the locks, the choice and the last batch, as its buttons show.
    d.locks = {};
    d.choices = {};
    d.outcomes = nlohmann::json::array();
    // The state above is cleared even when the layout does not build; the layer of an earlier
    // opening then stays bound.
    auto scene = pushItemScene(app, kTreasureBatchLayout, kTreasureBatchSceneKey);
    if (!scene) {
        return;
    }
    host::NodePtr r = app::rootLayerOf(*scene);
    auto& m = moduleState(app);
    m.root = r;
    m.own.bind(*r);
    showMember(*r, "pnlOutcomes", false);
    // The hint must start visible, because `treasureBatchAnswer` reveals the outcomes only when it
    // finds it so.
    showMember(*r, "pnlHint", true);
    // There is no enter callback here, so the record is drawn at once, as it was passed in.
    fillAttributes(app);
    showLocks(app);
}

void win07kModule(app::App& app)
{
    app.makeState<Win07kData>();
    auto& m = app.makeState<Win07kModuleState>();
    app::App* a = &app;
    // The single re-roll screen sets this name too, in its own table. Here it serves all three
    // lock buttons, told apart by their row panel, while the choice buttons below are told apart
    // by tag.
    m.own.set("menuhomepageSelector07_47", [a](host::Node& b) { treasureBatchToggleLock(*a, treasureRowOf(b)); });
    m.own.set("menuhomepageSelector07_70", [a](host::Node& b) { treasureBatchChoose(*a, outcomeRowOf(b)); });
    m.own.set("menuhomepageSelector07_71", [a](host::Node&) { treasureBatch(*a); });
    m.own.set("menuhomepageSelector07_72", [a](host::Node&) { treasureBatchSave(*a); });
    m.own.defineMissing(app);
}

} // namespace legacy
