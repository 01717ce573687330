#pragma once
// How a picture that does not exist is drawn: a box in a colour of its own (derived from its short
// name, so neighbouring widgets differ), tinted like the picture would be, outlined, with the name
// in small text.

#include <string_view>

#include "host/engine/geometry.h"

namespace host {

// The untinted colour of a placeholder named `shortName`; the same name always gives the same colour.
Color3B placeholderBaseColor(std::string_view shortName);
// The fill: the base colour multiplied by the tint, with the tint's alpha; grey when asked.
Color4B placeholderFill(std::string_view shortName, Color4B tint, bool grey);
// Outline and name colour that stands out on `fill`.
Color4B placeholderInk(Color4B fill);

} // namespace host
