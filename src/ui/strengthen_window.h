#pragma once
// The get-stronger window ("strengthen_main"): the current line-up's power and three tabs of
// advice rows from `BepowerAll` (cards, equipment, quick ways), each row leading to the screen
// where the advice is carried out.

#include <memory>
#include <vector>

#include "data/record.h"
#include "host/engine/menu.h"
#include "host/engine/node.h"
#include "host/engine/table_view.h"

namespace app {
class App;
}

namespace ui {

inline constexpr int kStrengthenTag = 998;
inline constexpr int kStrengthenPowerTag = 100;

// One opening of the window: its nodes (the scene owns them) and the rows its lists show.
struct StrengthenState {
    std::weak_ptr<host::Node> window;
    std::weak_ptr<host::Node> cardNode, equipmentNode, quickNode;
    std::weak_ptr<host::Node> cardSprite, equipmentSprite;
    std::weak_ptr<host::Node> cardFlag, equipmentFlag, quickFlag;
    std::weak_ptr<host::TableView> listView_1, listView_2, listView_3;
    std::weak_ptr<host::MenuItem> cardStrengthItem, equipmentStrengthItem, quickStrengthItem, comfirmItem;
    std::vector<const data::Record*> type_1, type_2, type_3;
    int tab = 1;
};

// Opens the window on the running scene; its root, or null when it cannot be built.
host::NodePtr popStrengthenWindow(app::App& app);
// The module "strengthen": defines the entry `popStrengthenWindow` (links::PopStrengthenWindow).
void strengthenModule(app::App& app);
// The rows of a `typeID` (a number or numeric text), sorted by `ID`.
std::vector<const data::Record*> bepowerRows(app::App& app, double typeId);
// The power of the current line-up: the sum of `cardPower` over positions 1 to 4.
long long lineupPower(app::App& app);

} // namespace ui
