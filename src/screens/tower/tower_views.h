#pragma once
// The tower screen's views: the tower ball (one monster or card with its power, HP bars, marks
// and effects), the monster row and the player's row of four balls each, the line-up strip that
// pages through the five line-ups, the floor's reward strip, its texts and the scenery by depth,
// and the reward cell of the tower's windows (`towerSetItemInfoByPackData`).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/record.h"
#include "host/engine/label.h"
#include "host/engine/node.h"
#include "host/engine/table_view.h"
#include "screens/campaign/campaign_entries.h"

namespace app {
class App;
}

namespace tower {

// Layout "tower_ball".
inline constexpr std::string_view kBallLayout = "tower_ball";
inline constexpr std::string_view kBallPicture = "ballPicture";
inline constexpr std::string_view kBallPicture2 = "ballPicture2";
inline constexpr std::string_view kBallShine = "ballShine";
inline constexpr std::string_view kBallBadge = "ballBadge";
inline constexpr std::string_view kPowerGroup = "powerGroup";
inline constexpr std::string_view kHpGroup = "hpGroup";
inline constexpr std::string_view kHpTrail = "hpTrail";
inline constexpr std::string_view kHpFront = "hpFront";
inline constexpr std::string_view kMarkUp = "markUp";
inline constexpr std::string_view kMarkDown = "markDown";
inline constexpr std::string_view kEffect1 = "effect1";
inline constexpr std::string_view kEffect2 = "effect2";
inline constexpr std::string_view kBossHolder = "bossHolder";
inline constexpr std::string_view kBallMembers[] = {kBallPicture, kBallPicture2, kBallShine, kBallBadge, kPowerGroup,
                                                    kHpGroup,     kHpTrail,      kHpFront,   kMarkUp,    kMarkDown,
                                                    kEffect1,     kEffect2,      kBossHolder};
inline constexpr std::string_view kBossLayout = "tower_bossbt";
inline constexpr std::string_view kRewardIconLayout = "tower_reward_icon";
inline constexpr const char* kDoorSheet = "ccb/ccbResources/tower/tower_door2.plist";

inline constexpr double kBallSpacing = 60;
inline constexpr double kFirstBallX = 70;
inline constexpr double kAboveScreen = 400;

inline constexpr const char* kPowerFont = "number/font_753.png";
inline constexpr const char* kFloorFont = "number/font_1490.png";

// The digit label of a font at a scale.
std::shared_ptr<host::LabelAtlas> digitLabel(app::App& app, const std::string& text, const char* font, double scale);

// One ball.
host::NodePtr buildBall(app::App& app, bool monster);
// Fills a ball from a `TowerMonster` or `Card` row: its picture, element and, for a monster, its
// power figure and the boss badge of a six-star.
void fillBall(app::App& app, host::Node& ball, const data::Record& row, std::optional<long long> power);
// Both bars at a percent (the front at once, the trail over `trailSeconds`).
void setBars(host::Node& ball, double percent, double trailSeconds = 0);
// The ball back in full colour, its third image shown.
void restoreBall(host::Node& ball);
void greyBall(host::Node& ball);
void showMarks(host::Node& ball, bool advantage, bool disadvantage);
void showEffects(host::Node& ball, bool shown);

// The rows.
void buildViews(app::App& app, host::Node& layer);
void showFloorMonsters(app::App& app, bool fromAbove);
// Display look (power figures) or battle look (HP bars).
void monsterRowLook(app::App& app, bool battle);
void showFormationRow(app::App& app);
// The power of a line-up and its text ("0" when not above 0).
long long lineupPower(app::App& app, const std::string& letter);

// The line-up strip: pages "a" to "e"; dragging disables the fight button, settling on a page
// takes its letter.
class LineupStrip : public host::TableView {
public:
    static std::shared_ptr<LineupStrip> create(app::App& app);
    std::string_view typeName() const override { return "LineupStrip"; }
    // Settles on a page (0 to 4), as a drag that ends there does.
    void settleOn(std::size_t page);
    std::function<void()> onDragStart;
    std::function<void(std::size_t page)> onSettle;

protected:
    bool onTouchBegan(const host::Touch& t) override;
    void onTouchEnded(const host::Touch& t) override;
};
void buildLineupStrip(app::App& app, host::Node& layer);

void fillRewardStrip(app::App& app);
void setFloorTexts(app::App& app);
void setScenery(app::App& app);

// `towerSetItemInfoByPackData`: one "tower_reward_icon" cell from a pack row (`itemType`,
// `itemCode`, `num`); without rows the name label shows the index.
void towerSetItemInfoByPackData(app::App& app, host::Node& cell, const nlohmann::json* packRows, std::size_t index);
// The same for a reward a reply granted (`type`, `code`, `num`).
void fillRewardCell(app::App& app, host::Node& cell, const campaign::TowerReward& reward);
// A reward cell built and filled at a scale; null when the layout does not build.
host::NodePtr rewardCell(app::App& app, const campaign::TowerReward& reward, double scale);

} // namespace tower
