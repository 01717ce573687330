#pragma once
// The nickname screen `login07` ("Login_07", scene key "nicknameScene", slot 20): a new player
// names the crew (typed, or drawn from the `Name` table), the name is checked, sent, the tutorial
// moves to step 2 and the home screen opens once the player information has come again.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "data/player_store.h"
#include "host/engine/node.h"
#include "ui/guide_step.h"

namespace host {
class CursorTextField;
}

namespace app {

class App;

// Layout members of "Login_07".
inline constexpr std::string_view kNameFieldPlace = "nameFieldPlace";
inline constexpr std::string_view kNameHintLabel = "nameHintLabel";
inline constexpr std::string_view kNameConfirmButton = "confirmButton";
inline constexpr std::string_view kNameTopBar = "topBar";
inline constexpr std::string_view kNicknameSceneMembers[] = {kNameFieldPlace, kNameHintLabel, kNameConfirmButton,
                                                             kNameTopBar};

inline constexpr std::string_view kRandomNameHandler = "TTmenuhomepageSelector01_006";
inline constexpr std::string_view kNameConfirmHandler = "TTmenuhomepageSelector01_007";

// The name field.
inline constexpr std::string_view kNameFont = "Helvetica-Bold";
inline constexpr double kNameFontSize = 36;
inline constexpr double kNameFieldWidth = 420;
inline constexpr double kNameFieldHeight = 58;
inline constexpr double kNameFieldScale = 0.5;
inline constexpr std::size_t kNameMaxChars = 8;
inline constexpr double kNameTipSeconds = 0.8;

// "c=Player&m=updateNickName&params={nickName:'...'}", code 20001; the reply updates the player.
struct UpdateNickName {
    static constexpr RequestCode code{20, 1};
    using Reply = data::PlayerUpdate;
    std::string nickName;
    GameCall call() const { return GameCall::of("Player", "updateNickName", Params().text("nickName", nickName)); }
};
// The player information after the name, code 20002.
struct NicknamePlayerInfo {
    static constexpr RequestCode code{20, 2};
    using Reply = data::StoreUpdate;
    GameCall call() const { return GameCall::of("Player", "getInfo"); }
};
using NicknameGuideStep = ui::UpdateGuideStep<20>;

// The first check a name fails, as the index of its tip in the `login` texts; nothing when the
// name may be sent. In order: empty, the current account's name, an illegal character, a
// sensitive word.
std::optional<std::size_t> nicknameProblem(App& app, const std::string& name);

// The field's text becomes the `firstname` of one random row of `Name` followed by the `name` of
// another, drawn apart.
void randomNickname(App& app);
// Checks the field's name and sends it.
void confirmNickname(App& app);

struct Login07Visit {
    std::weak_ptr<host::CursorTextField> nameField;
};

void login07_init(App& app, host::Scene& scene);

// The module body of `login07`.
void login07Module(App& app);

} // namespace app
