#pragma once
// The labels that show a held card's figures, noted by the screens that fill them, so that a
// scripted run can hold every card on screen against the player record's (the `check-card` step).

#include <memory>
#include <string>
#include <vector>

namespace host {
class Node;
}

namespace app {

class App;

enum class CardFigure { Level, Hp, Attack, Speed, Power };

// `label` shows `figure` of the held card `uid` (until it is noted for another card or is gone).
void noteCardFigure(App& app, const std::shared_ptr<host::Node>& label, long long uid, CardFigure figure);
void noteCardFigure(App& app, host::Node* label, long long uid, CardFigure figure);

// `label` shows no card figure any more (a screen's mode writes something else in it).
void forgetCardFigure(App& app, const std::shared_ptr<host::Node>& label);

struct ShownCardsCheck {
    int figures = 0;     // noted labels visible on the running scene
    int cards = 0;       // distinct cards among them
    std::string differs; // empty when every one agrees with the player record
};
// The noted labels visible on the running scene, each read against the player record's card:
// the level exactly, HP, attack and power to within a rounding, speed to within two decimals.
ShownCardsCheck checkShownCards(App& app);

} // namespace app
