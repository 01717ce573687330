#pragma once
// The tutorial guide engine (module `freshGuider`). Screens show the step that belongs to a point
// of their own flow with `freshGuider(step, scene, guide)`; the engine looks the step up in the
// catalogue (guide_catalogue.h), covers the scene with the guide mask (guide_mask.h) and, on a tap
// on that mask, runs the tap action of the step that is current at that moment. The widget under a
// hole gets the tap as well and carries the flow on to the next screen.
//
// Steps are texts: the battle guides' numbers as their shortest decimal text ("9.5", "31"), the
// others' names as they are ("bagview_2.33"); "-1" removes the mask. Tapped steps are remembered
// per player in the settings store under "<userId>_<step>".

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "data/guide_catalogue.h"
#include "host/engine/geometry.h"
#include "host/engine/node.h"
#include "screens/tutorial/tutorial_entries.h"

namespace app {
class App;
}

namespace tutorial {

inline constexpr std::string_view kRemoveStep = "-1";
inline constexpr std::string_view kBlockerGuide = "zhezhao";
inline constexpr std::string_view kSelfChoiceGuide = "chooseSelf";
inline constexpr std::string_view kFirstBattleGuide = "battle_fight";
inline constexpr int kSelfChoiceText = 9;
inline constexpr int kSelfChoiceSpeaker = 3;
inline constexpr int kHintTag = 400;
inline constexpr int kHintZ = 101;
// Text 6 of section combat goes on the mission board the first battle raises.
inline constexpr int kMissionBoardText = 6;

// A step as a number, written the way the catalogue names it: 2 -> "2", 9.5 -> "9.5".
std::string stepText(double number);

// Writes the step flag true and flushes the settings store at once.
void recordGuideStep(app::App& app, std::string_view step);
// The settings key of a step flag: the user id in decimal, "_", the step name.
std::string guideFlagKey(long long userId, std::string_view step);

// Whether a level guide may show now: the level-guide flag (`guideStep` of win02aTable) is 1 and
// the player's level is the guide's.
bool levelGuideDue(app::App& app, std::string_view guide);
// A screen about to send a request that belongs to the tutorial: sets `YDconnect` when the
// running scene carries the guide mask, so that a failure reaches the slot's handler 51.
void markTutorialRequest(app::App& app);

// The module body: the catalogue, the state and the `freshGuider` entry of the shared windows.
void freshGuiderModule(app::App& app);

} // namespace tutorial
