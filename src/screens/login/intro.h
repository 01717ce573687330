#pragma once
// The intro before the first tutorial battle (three animated layers, the last waiting for its
// button), the story sequence nothing starts, and the old boot preloader `win01a`.

#include <optional>
#include <string_view>

#include "host/engine/node.h"
#include "screens/login/login_entries.h"

namespace app {

class App;

inline constexpr std::string_view kIntroLayouts[] = {"TrickOrTreat", "TrickOrTreat1", "TrickOrTreat_Button"};
inline constexpr int kIntroButtonLayerTag = 505;
inline constexpr std::string_view kIntroContinue = "TT_continue_CCB";
inline constexpr std::string_view kStoryLayouts[] = {"Storyline", "Storyline1", "Storyline2", "Talkline1"};
inline constexpr std::string_view kStorySkip = "TTmenuSelected_skip";
inline constexpr std::string_view kStoryLabelPrefix = "storyLabel"; // + 1..5
inline constexpr std::string_view kStoryMembers[] = {"storyLabel1", "storyLabel2", "storyLabel3", "storyLabel4",
                                                     "storyLabel5"};
// The labels each story layout holds: five, two, one and five.
inline constexpr std::size_t kStoryLabelCounts[] = {5, 2, 1, 5};

// The intro's progress: the layer showing, the looping effect, whether the last step ran.
struct IntroState {
    host::WeakNodePtr layer;
    std::optional<unsigned> loopEffect;
    bool finishing = false;
    bool finished = false;
    unsigned stage = 0;
};

// Starts the intro on the running scene.
void PlaycombatEffect(App& app);
// The story sequence; nothing calls it.
void PlayStoryEffect(App& app);

// The handlers of this part; run by the login module body.
void introModule(App& app);
// The module `win01a`: the old boot preloader, which nothing runs.
void win01aModule(App& app);

} // namespace app
