#pragma once
// Padlocks on the pictures of features that are still closed. A padlock is the picture
// "icon_1453.png" of the common loose-image folder, added to the locked picture with tag 10 at
// z-order 100 near its top-right corner. Each function does nothing for gates that are open, and
// adds a second padlock when called twice on the same picture (callers call once per build).

#include "data/unlock_gates.h"
#include "host/engine/engine_services.h"
#include "host/engine/node.h"

namespace ui {

inline constexpr int kPadlockTag = 10;
inline constexpr int kPadlockZOrder = 100;
inline constexpr const char* kHomeSheet = "ccbResources/mainIterface/mainIterface.plist";

// Adds a padlock to `picture` at (width + dx, height + dy) when the gate is locked; the padlock,
// or null when the gate is open or the picture absent.
host::NodePtr addPadlock(const data::GateContext& context, host::EngineServices& engine, host::Node* picture,
                         data::Gate gate, host::Vec2 offset);

// The home screen's pictures the padlocks go on, by their tags from the root of its layout "Gui01"
// (the layout sweep checks each).
inline constexpr const char* kHomeLockLayout = "Gui01";
inline constexpr int kActivityLockPath[] = {1, 1, 999, 2};
inline constexpr int kActivityMissionLockPath[] = {3, 1, 999, 8};
inline constexpr int kArenaLockPath[] = {3, 1, 999, 9};
inline constexpr int kGroupMissionLockPath[] = {3, 1, 999, 7};
inline constexpr int kRandomStoreLockPath[] = {1, 1, 999, 1};

// The home screen's layer: activities, activity missions, arena, team missions and the secret
// shop, each shown, greyed and locked while closed. Loads the home sprite sheet first.
void mainInterfaceAddLock(const data::GateContext& context, host::EngineServices& engine, host::Node& homeLayer);
// Gate 3 on child 1/1 of the node; nothing without a node.
void equipmentAddLock(const data::GateContext& context, host::EngineServices& engine, host::Node* node);
// Gate 8 on child 3/80/80/2 of the layer.
void topoAddLock(const data::GateContext& context, host::EngineServices& engine, host::Node& layer);
// Gate 5 on child 1/2/1, and gate 9 on 1/2/2 unless `tenSweep`.
void sweepAddLock(const data::GateContext& context, host::EngineServices& engine, host::Node& layer, bool tenSweep);
// Kept for their callers; they lock nothing.
inline void getMoneyAddLock() {}
inline void formationFourAddLock() {}

} // namespace ui
