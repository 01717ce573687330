#pragma once
// Two small modules of the earlier card screens, loaded by nothing in the game:
// - `gui1301`: an older entry of the card list, `gui13_init(mode, data)` on `bagScene` ("GUI13",
//   its picker part): the mode's header and bottom panel and a list view whose callbacks are
//   global functions that nothing defines. The current card list's own `gui13_init` stays in force;
//   this entry keeps its own copy of the mode and the widgets it finds.
// - `gui1202`: a confirm-selection stub on `sureScene` ("Gui12.2" with "Gui12.3" laid into its
//   second group), whose two buttons lead to the line-up screen and to the card list. Its handlers
//   `TTmenuhomepageSelector11_08` and `11_09` are its own; the card list keeps its own.
// Neither sends a request.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace app {
class App;
}
namespace host {
class Node;
class TableView;
} // namespace host

namespace legacy {

inline constexpr std::string_view kOlderListModule = "gui1301";
inline constexpr std::string_view kConfirmStubModule = "gui1202";
inline constexpr std::string_view kConfirmStubLayout = "Gui12.3";
inline constexpr std::string_view kConfirmStubMembers[] = {"lblTitle", "btnToLineup", "btnToCardList"};
inline constexpr std::string_view kConfirmStubHandlers[] = {"TTmenuhomepageSelector11_08",
                                                            "TTmenuhomepageSelector11_09"};

// `gui13Model` values the older entry reads; any other value is treated as `kLevelUpMaterialsSelect`.
enum class OlderListMode : int {
    kNormal = 0,
    kLevelUpCardSelect = 1,
    kLevelUpMaterialsSelect = 2,
    kAdvanceMaterialsSelect = 3,
    kCardList = 4,
};

// The older entry's own copy of the card list's `model`, `modelData` and widgets.
struct Gui1301State {
    int model = 0;
    std::optional<std::vector<long long>> modelData;
    std::weak_ptr<host::Node> root;
    std::weak_ptr<host::Node> shownPanel; // null in card-list mode
    std::weak_ptr<host::TableView> lvCards;
    bool openPlayed = false;
    int undefinedCalls = 0; // calls of the global functions nothing defines
};

// Which bottom panel a mode shows: 0 none (card-list mode), 1 or 2.
int olderListPanel(int mode);
// The list's size in rows of cells: 4.3 in card-list mode, 3.3 otherwise.
double olderListRows(int mode);

void gui1301Module(app::App& app);
void gui1202Module(app::App& app);
Gui1301State& gui1301State(app::App& app);
// `gui13_init` of `gui1301` on the built `bagScene`: no mode is `kNormal` with no data.
void olderGui13Init(app::App& app, std::optional<int> mode = std::nullopt,
                    std::optional<std::vector<long long>> modeData = std::nullopt);
// `gui1202_init` on the built `sureScene`.
void gui1202_init(app::App& app);

} // namespace legacy
