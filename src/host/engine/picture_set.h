#pragma once
// A folder of pictures made by the build (tools/picgen) rather than kept under res/: its index file
// `pictures.json` gives the density its pictures are drawn at, the size of each picture in design
// units, and the substitutes for missing pictures of folders that data fills at run time.
//
//   {"density": 2,
//    "pictures": {"ccb/ccbResources/image/btn_start.png": {"size": [120, 36]}},
//    "substitutes": {"ccb/ccbResources/itemicon/": "ccb/ccbResources/common/shadow_ball.png"}}
//
// Beside it `pictures_game.json` holds the density and the substitutes alone, the part the game
// draws with: the sizes of the thousands of pictures are most of the index and only the tests read
// them, and parsing them was the largest piece of the game's own start.

#include <filesystem>
#include <map>
#include <string>

#include "host/engine/geometry.h"
#include "host/engine/texture.h"
#include "host/util/result.h"

namespace host {

inline constexpr const char* kPictureSetIndex = "pictures.json";
inline constexpr const char* kPictureSetGameIndex = "pictures_game.json";

struct PictureSet {
    std::filesystem::path dir;
    double density = 1;
    std::map<std::string, Size> pictures;           // resource path -> size in design units
    std::map<std::string, std::string> substitutes; // folder -> picture
};

// Reads `dir`'s index; the error names the file and the field. Without `sizes` it reads the
// game's index instead: the set then has no picture sizes.
Result<PictureSet> readPictureSet(const std::filesystem::path& dir, bool sizes = true);
// The same from an index's text (`where` names it in errors).
Result<PictureSet> parsePictureSet(const std::string& text, const std::filesystem::path& dir, const std::string& where);

// Adds the set as a picture root of `cache` and sets its substitutes.
void usePictureSet(TextureCache& cache, const PictureSet& set);

} // namespace host
