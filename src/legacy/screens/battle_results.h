#pragma once
// Pieces the earlier victory and defeat screens share: the act title, the level-experience
// table's entry and the experience bar laid over the layout's bar picture; and the picture of a
// won card or item, which the stage map's gift contents show too.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace app {
class App;
}
namespace host {
class Node;
class ProgressTimer;
class Texture;
} // namespace host

namespace legacy {

// Builds `layout` and adds its root to the running scene (no switch); null, traced for `user`,
// when there is no running scene or the layout does not build.
std::shared_ptr<host::Node> layoutOverRunningScene(app::App& app, std::string_view layout, std::string_view user);
// "<MapName>- 第<act>幕".
std::string actTitle(const std::string& mapName, std::int64_t act);
// The mission table's `MapName` of the mission code, when it has a row.
std::optional<std::string> missionMapName(app::App& app, std::int64_t mapId);
// The experience that the entry `index` of the level-experience table (`LevelUpExp`) needs; none
// when the table lacks the entry (it is not among the data files the game loads).
std::optional<std::int64_t> levelUpExp(app::App& app, std::int64_t index);
// ⌊exp / need × 100⌋; 0 when need is not above 0.
int expPercent(std::int64_t exp, std::int64_t need);
// A bar filling from the left over the picture `image` (hidden), scaled by `scale` and moved
// `dx` points across; null when the picture is no sprite.
std::shared_ptr<host::ProgressTimer> barOverPicture(host::Node& image, double scale, double dx);
// The picture of a card (its icon: the lookup knows no kind "head") or of an item (the frame its
// row's `Icon` names); null when the row, its picture or the file is missing.
std::shared_ptr<host::Texture> goodsPicture(app::App& app, bool card, std::int64_t dataId);

} // namespace legacy
