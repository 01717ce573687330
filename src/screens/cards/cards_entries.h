#pragma once
// What the other screen areas use of the card screens (the partner hub, the line-ups, the card
// list and growth, the card detail), without their screens or state.

namespace cards {} // namespace cards
