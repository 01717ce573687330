#pragma once
// Everything a battle is given from outside: the data tables, the engine, the layouts and how
// they bind, the random source, the battle-wide values, the records of the screens around it and
// the few services of the application it calls. The application fills one and keeps it for the
// battle's lifetime; tests fill one by hand.

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "combat/battle_inputs.h"
#include "combat/battle_random.h"
#include "combat/combat_record.h"
#include "host/engine/director.h"
#include "host/engine/engine_services.h"
#include "host/engine/layout.h"

namespace data {
class Repository;
}

namespace combat {

// What a won battle reports (the result request, 7001): the method by mission family and its
// parameters in their order. `friendId` is empty for a computer-supplied supporter (sent as a
// bare 0); `star` is empty for an activity mission.
struct CombatResult {
    std::string method = "finish"; // "finish", "finishActivity" or "finishEssence"
    long long missionCode = 0;
    std::optional<std::string> friendId;
    long long costTime = 0;
    std::string rank = "a";
    std::optional<int> star;
    std::string missionFightKey;

    // The parameter text, without braces, as the game has always written it.
    std::string text() const;
};

// The application's services the battle calls; each may be left empty.
struct CombatHooks {
    EchoFn echo; // debug lines
    // A sound effect by file name, and an entry of the sound table by group and position.
    std::function<void(const std::string& file)> playEffect;
    std::function<void(const std::string& group, int index)> playTableSound;
    // A card's or monster's picture by name and kind ("model", "pic", "icon").
    std::function<host::TexturePtr(const std::string& name, const std::string& kind)> getCardSpriteFrame;
    std::function<void(const std::string& text)> showTips;
    // An interface text by section and index.
    std::function<std::string(const std::string& section, int index)> translate;
    // An entry of parts joined around the figures (part 1, figure 1, part 2 ...).
    std::function<std::string(const std::string& section, int index, const std::vector<std::string>& figures)> compose;
    // Background music, looping: a file ("music/..."), or an entry of the sound table; and
    // whether any plays.
    std::function<void(const std::string& file)> playMusic;
    std::function<void(const std::string& group, int index)> playTableMusic;
    std::function<bool()> isMusicPlaying;
    // Shows a step of a tutorial guide on a scene (the running one when null); gives whether the
    // step was shown, or nothing while the tutorial is off.
    std::function<std::optional<bool>(const std::string& step, host::Node* scene, const std::string& guide)>
        freshGuider;
    // Whether a tutorial step (by its flag name) is marked done.
    std::function<bool(const std::string& step)> checkFreshGuider;
    // Analytics missions.
    std::function<void(const std::string& mission)> missionBegin;
    std::function<void(const std::string& mission)> missionCompleted;
    // A protected battle value failed its check (it was edited in memory): the application ends
    // the battle. Called once per battle with the value's name.
    std::function<void(const std::string& value)> protectionBroken;
    // A state the battle cannot be in (a relayed message naming a ball it does not hold): the
    // application's error hook; the battle drops what it was given and goes on.
    std::function<void(const std::string& message)> scriptError;
    // The sprite frame of an equipment icon.
    std::function<host::SpriteFramePtr(const std::string& icon)> getEquipSpriteFrame;

    // The settlement's ways out. The result request of a won battle; the revive button (the
    // application checks the gold and sends the revive request); a screen by its key (giving up
    // goes home); a navigation link by id; the design size of the screens after the battle.
    std::function<void(const CombatResult& result)> sendResult;
    std::function<void()> reviveTapped;
    std::function<void(const std::string& key)> switchScene;
    std::function<void(int linkId)> linkToPage;
    std::function<void(double width, double height)> setDesignSize;
    // Background music paused and resumed, every sound effect stopped.
    std::function<void()> pauseMusic;
    std::function<void()> resumeMusic;
    std::function<void()> stopAllEffects;
    std::function<void(const std::string& mission)> missionFailed;
    // A tutorial step reported from the battle screen.
    std::function<void(int step)> updateGuideStep;
    // The world map is to be asked again on its next opening (the stage cache stays).
    std::function<void()> freshDataReset;
    // Whether the running scene shows the tutorial guide's mask (child 88); the result request
    // then marks that its failure goes to the tutorial handler.
    std::function<void()> markGuideRequest;
    // The battle was released: the team mode's shared generator goes with it.
    std::function<void()> released;
    // Seconds of the host clock (virtual in tests): the arena's time limit and its reported time.
    std::function<double()> hostSeconds;
    // The speed-up level an ended battle leaves for the next one, into the player store.
    std::function<void(int level)> keepSpeedUp;
};

// How the screen's shape differs from the design shape (the screen adaptation's figures).
struct ScreenShape {
    bool SNB = true;  // the screen has the design shape
    double SAS = 1;   // the stretch factor when it has not
    bool SVB = false; // relatively taller (true) or wider (false)
};

// A tutorial hook: the guide step a tutorial battle shows in one of its states.
struct GuideHook {
    bool firstBattle; // the state is the first battle's (isFirstYinDao), else the guided one's
    int state;
    int step;
    const char* guide;
};

struct CombatContext {
    const data::Repository& data;
    host::Director& director;
    host::EngineServices& engine;
    host::LayoutReader& layouts;
    host::LayoutBinder& binder;
    BattleRandom& random;
    CombatGlobals& globals;
    CombatHooks hooks;
    ScreenShape screen;
    PlayerFacts player;
    MissionChoice mission;
    // The records of the screens around the battle (owned by the application; may be null).
    const ArmyMgr* army = nullptr;
    const LineupChoice* lineupChoice = nullptr;
    const SupportChoice* support = nullptr;
    BattlePreparation* preparation = nullptr;
    FightClock* fightClock = nullptr;

    void echo(const std::string& line) const
    {
        if (hooks.echo) {
            hooks.echo(line);
        }
    }
    void scriptError(const std::string& message) const
    {
        if (hooks.scriptError) {
            hooks.scriptError(message);
        } else {
            echo(message);
        }
    }
    void playEffect(const std::string& file) const
    {
        if (hooks.playEffect) {
            hooks.playEffect(file);
        }
    }
    void playTableSound(const std::string& group, int index) const
    {
        if (hooks.playTableSound) {
            hooks.playTableSound(group, index);
        }
    }
    std::string text(const std::string& section, int index) const
    {
        return hooks.translate ? hooks.translate(section, index) : std::string();
    }
    // Shows the step of the first hook whose state the battle is in.
    void guideByState(const CombatRecord& rec, std::initializer_list<GuideHook> hooksInOrder) const
    {
        for (const GuideHook& hook : hooksInOrder) {
            const std::optional<int>& state = hook.firstBattle ? rec.isFirstYinDao : rec.isYindao;
            if (state == hook.state) {
                (void)guide(hook.step, hook.guide);
                return;
            }
        }
    }
    // A tutorial guide step on the running scene; nothing while the tutorial is off.
    std::optional<bool> guide(int step, const std::string& name) const
    {
        return hooks.freshGuider ? hooks.freshGuider(std::to_string(step), director.runningScene().get(), name)
                                 : std::nullopt;
    }
};

} // namespace combat
