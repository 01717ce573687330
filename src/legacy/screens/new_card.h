#pragma once
// `win06e`: the earlier new-card pop-up on `cardInfoScene` ("GUIWindow06e", a key of no registry
// entry), pushed over the running scene for a newly won card: its stars, its pictures and a line
// of text; the first touch pops it. Nothing in the game loads it; a test calls `win06e_init`.

#include <cstdint>
#include <string>
#include <string_view>

namespace app {
class App;
}

namespace legacy {

inline constexpr std::string_view kNewCardModule = "win06e";
inline constexpr std::string_view kNewCardLayout = "GUIWindow06e";
inline constexpr std::string_view kNewCardScene = "cardInfoScene";
inline constexpr std::string_view kNewCardMembers[] = {"panel",    "cardPicture", "namePicture",
                                                       "starNode", "infoLabel",   "tapLabel"};
inline constexpr int kNewCardStarMarks = 6;

struct NewCardState {
    int stars = 0;         // the card's star count + 1
    std::string callerTag; // "win06a": the victory settlement
};

void win06eModule(app::App& app);
NewCardState& newCardState(app::App& app);

// Pushes the pop-up for the card code; `tag` names the opener (empty when none).
void win06e_init(app::App& app, std::int64_t cardCode, const std::string& tag = "");
// The text of the pop-up for a number of stars.
std::string newCardText(int stars);
// A touch on the pop-up: with the victory settlement's tag its reveal would restart; then the pop.
void newCardTouched(app::App& app);

} // namespace legacy
