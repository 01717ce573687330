#pragma once
// What the other screen areas use of the gear screens (equipment, the bag, gems), without their
// screens or state.

namespace gear {} // namespace gear
