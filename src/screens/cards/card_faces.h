#pragma once
// Pieces the line-up screens share when they draw a card: picture paths from the tables' names,
// the six star marks, the power digits and the card rows they read.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "data/picture_name.h"
#include "data/record.h"
#include "data/repository.h"
#include "host/engine/geometry.h"
#include "host/engine/node.h"

namespace app {
class App;
}

namespace cards {

inline constexpr int kStarMarks = 6;

// The path of a single picture of a folder, or the placeholder when the table's name is unsafe
// (`data::isPictureName`).
std::string picturePath(std::string_view folder, std::string_view name, std::string_view placeholder);

// Of the marks tagged 1..6 under `row`, the first `shown` visible, the rest hidden.
void showMarks(host::Node* row, double shown);
// A bitmap-digit label of the power figure made once under `parent` at `place` (tag `tag`) and
// reused: the digits of `figure` from `sheet`, glyphs `glyph` from "0", at half scale.
void setPowerDigits(app::App& app, host::Node& parent, host::Vec2 place, int tag, const std::string& sheet,
                    host::Size glyph, long long figure);

// The `Card` and `Skill` rows of the tables, or null.
const data::Record* cardRow(const data::Repository& repository, long long cardCode);
const data::Record* skillRow(const data::Repository& repository, long long skillCode);
// A text column of a row, or empty.
std::string textOf(const data::Record* row, std::string_view column);
double numberOf(const data::Record* row, std::string_view column);

// The crop origin of a card picture from `movexy`: exactly a list of two finite numbers; anything
// else gives nothing and the picture shows uncropped.
std::optional<host::Vec2> cropOrigin(const data::Record& row);

} // namespace cards
