/*
 * Loads the pictures of a coming battle while a loading scene runs, then opens the battle screen.
 * LoadFlashInit lists the paths, prepares over three frames and calls update, which sends requests
 * from the back of the list, up to threadMax at once; each answer comes back through loadCallback,
 * which calls update again. Once the list is empty, update builds the battle context, caches
 * layouts and starts a short wait that ends in handOver. The progress lives in a LoadFlash
 * attached to the scene, and removing that attachment is what ends a load. loadFlashModule has to
 * run first, and cbtBeginFucType has to be set on the attachment before LoadFlashInit reads it.
 */
#include "screens/combat/load_flash.h"

#include <algorithm>

#include "app/application.h"
#include "app/data_modules.h"
#include "app/entry_points.h"
#include "app/error_hook.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/screen_state.h"
#include "app/win01b_data.h"
#include "combat/combat_procedure.h"
#include "combat/node_cache.h"
#include "data/card_images.h"
#include "data/record.h"
#include "data/repository.h"
#include "data/value.h"
#include "data/view_trace.h"
#include "host/engine/actions.h"
#include "host/engine/audio.h"
#include "host/engine/director.h"
#include "host/engine/engine_services.h"
#include "screens/combat/combat_screen.h"

namespace app {

namespace {

constexpr const char* kImage = "ccb/ccbResources/image/";
constexpr const char* kCommon = "ccb/ccbResources/common_notplist/";
constexpr const char* kParticle = "ccb/ccbResources/particlesource/";
// Marks the wait before the hand-over, so that update can stop a pending one and leave a single
// wait running.
constexpr int kHandOverTag = 128;

std::string number(double value)
{
    return data::formatNumber(value);
}

// Adds the effect pictures of one skill, chosen by its SkillSubType. With effect "Fx" and element
// "3", subtype 4 gives "Fx3.png" and subtype 5 gives "Fx_03.png". A subtype without a case, or a
// row without the column (read as 0), adds nothing; a missing row is logged and the load goes on
// without it.
void addSkillPictures(LoadFlash& loader, const data::Repository& data, const std::string& element, double code,
                      const std::function<void(const std::string&)>& log)
{
    const data::Record* skill = data.find("Skill", code);
    if (skill == nullptr) {
        log("LoadFlash: no Skill row " + number(code));
        return;
    }
    const std::string effect = skill->textOr("Effect", "");
    switch (static_cast<int>(skill->numberOr("SkillSubType", 0))) {
    case 1:
        loader.insertTempPicTable(std::string(kParticle) + "ccbParticleFire.png");
        break;
    case 3:
        loader.insertTempPicTable(std::string(kParticle) + "Effect_007_14.png");
        loader.insertTempPicTable(std::string(kImage) + "Effect_007_1" + element + ".png");
        loader.insertTempPicTable(std::string(kImage) + "Effect_007_0" + element + ".png");
        break;
    case 4:
        loader.insertTempPicTable(std::string(kImage) + effect + element + ".png");
        break;
    case 5:
        loader.insertTempPicTable(std::string(kImage) + effect + "_0" + element + ".png");
        break;
    case 8:
        loader.insertTempPicTable(std::string(kParticle) + "Partblm_4.png");
        break;
    default:
        break;
    }
}

// Lists what one card of the line-up needs. The icon and model go straight to picTable; the
// pictures that depend on the element or the skill go to tempPicTable, which listBattlePictures
// appends at the end. Card code 0 counts as an empty slot and is passed over without a log line.
void addCardPictures(LoadFlash& loader, const data::Repository& data, const combat::LineupCard& card,
                     const std::function<void(const std::string&)>& log)
{
    if (card.cardCode == 0) {
        return;
    }
    const data::Record* row = data.find("Card", static_cast<double>(card.cardCode));
    if (row == nullptr) {
        log("LoadFlash: no Card row " + std::to_string(card.cardCode));
        return;
    }
    const data::ViewTrace trace{};
    if (auto icon = data::getCardSpriteName(row->textOr("icon", ""), "icon", trace)) {
        loader.picTable.push_back(*icon);
    }
    if (auto model = data::getCardSpriteName(row->textOr("model", ""), "model", trace)) {
        loader.picTable.push_back(*model);
    }
    const std::string element = number(row->numberOr("attackNature", 0));
    loader.insertTempPicTable(std::string(kCommon) + "bg_0" + element + ".png");
    const double passive = row->numberOr("passiveSkillCode", 0);
    // A missing skill row only skips the icon here; addSkillPictures below looks the same code up
    // again and logs it.
    if (const data::Record* skill = data.find("Skill", passive)) {
        loader.insertTempPicTable(std::string(kCommon) + skill->textOr("Skillicon", "") + ".png");
    }
    loader.insertTempPicTable(std::string(kImage) + "Effect_010_06" + element + ".png");
    addSkillPictures(loader, data, element, passive, log);
}

// Walks the waves of a mission and the twelve monster columns of each. Wave 2, monster 5 is read
// from "screenBmonster5ID". An id of 0 is an empty place and is skipped silently, while an id
// without a Monster row is logged. A mission without fightNum counts as one wave.
void addEnemyPictures(LoadFlash& loader, const data::Repository& data, const data::Record& mission,
                      const std::function<void(const std::string&)>& log)
{
    static constexpr const char* kLetters[] = {"A", "B", "C", "D", "E", "F"};
    const int waves = static_cast<int>(mission.numberOr("fightNum", 1));
    for (int w = 0; w < waves; ++w) {
        // The letters end at F, so a seventh or later wave reads the columns of wave A again.
        const char* letter = w < 6 ? kLetters[w] : "A";
        // Made anew for each wave: a picture is listed once within a wave but again if a later
        // wave uses it too.
        std::vector<std::string> listedThisWave;
        for (int n = 1; n <= 12; ++n) {
            const std::string column = std::string("screen") + letter + "monster" + std::to_string(n) + "ID";
            const double id = mission.numberOr(column, 0);
            const data::Record* monster = id != 0 ? data.find("Monster", id) : nullptr;
            if (monster == nullptr) {
                if (id != 0) {
                    log("LoadFlash: no Monster row " + number(id));
                }
                continue;
            }
            if (auto pic = data::getCardSpriteName(monster->textOr("pic", ""), "pic", data::ViewTrace{})) {
                if (std::find(listedThisWave.begin(), listedThisWave.end(), *pic) == listedThisWave.end()) {
                    listedThisWave.push_back(*pic);
                    loader.picTable.push_back(*pic);
                }
            }
            // One such monster is enough to have the layout cached by update before the battle, so
            // it is added a single time.
            if (monster->numberOr("gravityfieldr", 0) > 0 &&
                std::find(loader.layouts.begin(), loader.layouts.end(), "Effect_boss_telsa") == loader.layouts.end()) {
                loader.layouts.emplace_back("Effect_boss_telsa");
            }
            // attackNature wins; AttackAttribute is read only where the row has no attackNature,
            // and 0 stands in when both are absent.
            const double nature = monster->numberOr("attackNature", monster->numberOr("AttackAttribute", 0));
            const std::string element = number(nature);
            loader.insertTempPicTable(std::string(kCommon) + "UI2_" + element + ".png");
            loader.insertTempPicTable(std::string(kImage) + "Effect_010_06" + element + ".png");
            for (const char* skill : {"commonSkillCode", "passiveSkillCode", "leadSkillCode", "activeSkillCode"}) {
                const double code = monster->numberOr(skill, 0);
                if (code != 0) {
                    addSkillPictures(loader, data, element, code, log);
                }
            }
        }
    }
}

// Runs `step` one frame later, on the loading scene.
void nextFrame(host::Scene& scene, std::function<void()> step)
{
    scene.runAction(host::CallFunc::create(std::move(step)));
}

// Gives the running scene only if it still carries a loader, otherwise null. The pointer does not
// own the scene, so it is for immediate use while the director keeps that scene running.
host::Scene* loadingScene(App& app)
{
    host::ScenePtr running = app.director().runningScene();
    return running && running->hasAttachment(std::string(kLoadFlashAttachment)) ? running.get() : nullptr;
}

// Looks the loader up without making one, unlike loadFlashOf. Null means that the load was handed
// over or never began, and the callers stop on it.
LoadFlash* loaderOf(host::Scene* scene)
{
    if (scene == nullptr) {
        return nullptr;
    }
    auto* held = scene->attachment<std::shared_ptr<LoadFlash>>(std::string(kLoadFlashAttachment));
    return held != nullptr ? held->get() : nullptr;
}

// Declared ahead because loadCallback and update call each other.
void update(App& app, host::Scene& scene);

// Ends the load and opens the battle screen picked by cbtBeginFucType: 1 the net battle, 2 the
// arena, anything else the solo battle. A second call finds no loader, or addFinish already set,
// and does nothing.
void handOver(App& app, host::Scene& scene)
{
    LoadFlash* loader = loaderOf(&scene);
    if (loader == nullptr || loader->addFinish) {
        return;
    }
    loader->addFinish = true;
    loader->textureTable.clear();
    // Removed before the screen changes, so a picture still on its way no longer calls into this
    // load.
    app.state<LoadFlashState>().loader.removeCallback();
    // The type and the flag are copied out first, since removing the attachment below may free the
    // loader they are read from.
    const int type = loader->cbtBeginFucType;
    app.state<BattleInputs>().isYindao = loader->isYindao;
    const bool isYindao = loader->isYindao;
    scene.removeAttachment(std::string(kLoadFlashAttachment));
    app.state<LoadFlashState>().handOvers += 1;
    if (type == 1) {
        openScreen(app, "netCombatScene");
        callEntry<NetCbtBegin>(app, isYindao);
    } else if (type == 2) {
        openScreen(app, "arenaCombatScene", {.delay = 0.2});
        callEntry<ArenaBegin>(app);
    } else {
        openScreen(app, "combatScene");
    }
}

// Takes one answer of the image loader. The loader is found through the running scene, so an
// answer that comes while another scene runs is dropped.
void loadCallback(App& app, const host::TexturePtr& texture, const std::string& path)
{
    host::Scene* scene = loadingScene(app);
    LoadFlash* loader = loaderOf(scene);
    if (loader == nullptr) {
        return;
    }
    // Lowered for a failed picture as well; otherwise each failure would hold a request slot for
    // good and the load could stall.
    loader->threadNow -= 1;
    if (texture) {
        loader->textureTable.push_back(texture);
    } else {
        app.debug().echo("LoadFlash: could not load " + path);
    }
    // The flag is still set only when the answer came inside the request call, before update could
    // drop the path. It is dropped here instead, because the nested update below would otherwise
    // ask for the same picture again.
    if (loader->updateNotFinish && !loader->picTable.empty()) {
        loader->picTable.pop_back();
        loader->updateNotFinish = false;
    }
    update(app, *scene);
}

// Keeps up to threadMax requests open and starts the hand-over once no path is left. Take the list
// A, B with B answered at once: loadCallback drops B, clears the flag and calls update, which asks
// for A. Back in the outer loop the flag is clear, so nothing is dropped twice. If the answer
// comes later, the loop itself drops the path.
void update(App& app, host::Scene& scene)
{
    LoadFlash* loader = loaderOf(&scene);
    if (loader == nullptr) {
        return;
    }
    while (!loader->picTable.empty() && loader->threadNow < loader->threadMax) {
        loader->updateNotFinish = true;
        loader->threadNow += 1;
        app.state<LoadFlashState>().loader.request(loader->picTable.back());
        loader = loaderOf(&scene); // the answer may have come during the request
        if (loader == nullptr) {
            return;
        }
        if (loader->updateNotFinish) {
            loader->picTable.pop_back();
            loader->updateNotFinish = false;
        }
    }
    // An empty list means that all pictures were asked for, not that all have arrived. Each later
    // answer comes through here again, makes the context anew and restarts the wait.
    if (loader->picTable.empty() && !loader->addFinish && app.director().runningScene().get() == &scene) {
        // Made before the layouts, as caching them needs a context.
        combat::CombatContext& ctx = makeBattleContext(app);
        for (const char* name : {"Bufferdescription", "Warning_001"}) {
            (void)combat::cacheCCBData(ctx, name);
        }
        for (const auto& name : loader->layouts) {
            (void)combat::cacheCCBData(ctx, name);
        }
        scene.stopActionByTag(kHandOverTag);
        App* a = &app;
        // Held weakly, so the waiting action does not keep the scene alive; if the scene is gone
        // by then, no battle opens.
        host::WeakNodePtr weak = scene.weak_from_this();
        auto wait = host::Sequence::create(host::DelayTime::create(0.4), host::CallFunc::create([a, weak] {
                                               if (auto held = weak.lock()) {
                                                   handOver(*a, static_cast<host::Scene&>(*held));
                                               }
                                           }));
        wait->setTag(kHandOverTag);
        scene.runAction(wait);
    }
}

// Wraps the engine's image loader in three functions, through which the rest of the code here asks
// for pictures and sets or removes the callback. They capture a pointer into the engine, so they
// must not outlive the App.
LoadFlashLoader engineLoader(App& app)
{
    host::AsyncImageLoader* images = &app.engine().imageLoader;
    LoadFlashLoader loader;
    loader.request = [images](const std::string& path) { images->addImageAsync(path); };
    loader.setCallback = [images](LoadFlashLoader::Callback cb) { images->setCallback(std::move(cb)); };
    loader.removeCallback = [images] { images->removeCallback(); };
    return loader;
}

} // namespace

// Gives the scene's loader and makes one if there is none, so a caller can set cbtBeginFucType on
// it before LoadFlashInit. The reference must not be kept past handOver, which removes the
// attachment.
LoadFlash& loadFlashOf(host::Scene& scene)
{
    const std::string key(kLoadFlashAttachment);
    if (auto* held = scene.attachment<std::shared_ptr<LoadFlash>>(key); held != nullptr && *held) {
        return **held;
    }
    auto made = std::make_shared<LoadFlash>();
    scene.setAttachment(key, made);
    return *made;
}

// Fills picTable with the fixed pictures, then those of the mission, the line-up and the enemies.
// Since update takes paths from the back, the element and skill pictures appended last are
// requested first. Missing rows are logged and skipped, so a gap in the tables costs a picture but
// does not stop the battle.
void listBattlePictures(LoadFlash& loader, const data::Repository& data, const BattleInputs& inputs,
                        const std::function<void(const std::string&)>& log)
{
    for (int n = 1; n <= 9; ++n) {
        loader.picTable.push_back(std::string(kImage) + "NumA_" + std::to_string(n) + ".png");
    }
    for (const char* fixed :
         {"ccb/ccbResources/fight/font.png", "ccb/ccbResources/timeNumber.png", "particles/Clickeffect.png",
          "ccb/ccbResources/effects/Effect_01.png", "ccb/ccbResources/common/common.png"}) {
        loader.picTable.emplace_back(fixed);
    }
    loader.picTable.push_back(std::string(kImage) + "Bullet_001.png");
    for (const char* fixed : {"ccb/ccbResources/effects/Description_TXT.png", "ccb/ccbResources/983B1EB7.png",
                              "ccb/ccbResources/00B92263.png", "ccb/ccbResources/icon/icon4000502.png"}) {
        loader.picTable.emplace_back(fixed);
    }
    for (const char* fixed : {"bg_964.png", "pnl_1006.png", "pnl_978.png"}) {
        loader.picTable.push_back(std::string(kCommon) + fixed);
    }
    const data::Record* mission = nullptr;
    if (loader.cbtBeginFucType == 2) {
        for (const char* fixed : {"ccb/ccbResources/arena/arena_fight.png", "ccb/ccbResources/number/font_753.png",
                                  "ccb/ccbResources/number/font_975.png", "fightmap/fightmap07.png"}) {
            loader.picTable.emplace_back(fixed);
        }
    } else {
        loader.picTable.emplace_back("ccb/ccbResources/fight/fight.png");
        for (int n = 1; n <= 3; ++n) {
            loader.picTable.push_back(std::string(kImage) + "Description_HP_" + std::to_string(n) + ".png");
        }
        mission =
            data.find(combat::missionTableOf(inputs.mission.family()), static_cast<double>(inputs.mission.curGkID));
        if (mission == nullptr) {
            // Without a mission row neither a map nor enemy pictures are listed; the line-up is
            // still added.
            log("LoadFlash: no mission row " + std::to_string(inputs.mission.curGkID));
        } else if (const char* map = combat::mapImageOf(mission->textOr("pic", ""))) {
            loader.picTable.emplace_back(map);
        }
    }
    if (loader.cbtBeginFucType != 2) {
        const int index = inputs.prep().index;
        if (index < 1 || index > 5) {
            log("LoadFlash: line-up index " + std::to_string(index) + " is not 1..5");
        } else {
            // The index picks the line-up by letter: 1 is "a", 2 is "b", up to 5 for "e". The
            // range check above keeps the letter within those five.
            const std::string letter(1, static_cast<char>('a' + index - 1));
            if (const auto* lineup = inputs.army.rank(letter)) {
                // At most the first four cards are listed, and a shorter line-up ends the loop
                // early.
                for (std::size_t i = 0; i < lineup->size() && i < 4; ++i) {
                    addCardPictures(loader, data, (*lineup)[i], log);
                }
            }
        }
        if (mission != nullptr) {
            addEnemyPictures(loader, data, *mission, log);
        }
    }
    // The arena's fighters come with the arena screen, which lists its own cards.
    loader.picTable.insert(loader.picTable.end(), loader.tempPicTable.begin(), loader.tempPicTable.end());
    loader.tempPicTable.clear();
}

// Lists the pictures, then spreads the preparation over three frames: sounds and unused sprite
// frames, unused textures, and at last the first requests. Each step holds the scene weakly, and
// the chain ends if the scene has gone.
void LoadFlashInit(App& app, host::Scene& scene)
{
    LoadFlash& loader = loadFlashOf(scene);
    loader.tempPicTable.clear();
    loader.isYindao = app.state<BattleInputs>().isYindao;
    App* a = &app;
    listBattlePictures(loader, app.state<RepositoryState>().repository, app.state<BattleInputs>(),
                       [a](const std::string& line) { a->debug().echo(line); });
    // Pictures both cached and needed are held through the purge below.
    auto kept = std::make_shared<std::vector<host::TexturePtr>>();
    for (const auto& path : loader.picTable) {
        if (auto texture = app.engine().textures.textureForKey(path)) {
            kept->push_back(texture);
        }
    }
    const bool arena = loader.cbtBeginFucType == 2;
    host::WeakNodePtr weak = scene.weak_from_this();
    nextFrame(scene, [a, weak, kept, arena] {
        host::NodePtr held = weak.lock();
        if (!held) {
            return;
        }
        auto& audio = a->audio();
        if (arena) {
            audio.preloadEffect("music/ready.mp3");
            audio.preloadBackgroundMusic("music/music_map_2.mp3");
        } else {
            audio.preloadBackgroundMusic("music/music_map_1.mp3");
            audio.preloadEffect("music/ready.mp3");
            audio.preloadEffect("music/boss_enter.mp3");
        }
        a->engine().spriteFrames.removeUnusedSpriteFrames();
        nextFrame(static_cast<host::Scene&>(*held), [a, weak, kept] {
            host::NodePtr again = weak.lock();
            if (!again) {
                return;
            }
            a->engine().textures.removeUnusedTextures();
            // The purge is over, so the extra hold is given up now instead of lasting as long as
            // the closures that share it.
            kept->clear();
            nextFrame(static_cast<host::Scene&>(*again), [a, weak] {
                host::NodePtr last = weak.lock();
                if (!last) {
                    return;
                }
                auto& port = a->state<LoadFlashState>().loader;
                // A load that never reached handOver leaves its callback set, so the old one is
                // removed before this load sets its own.
                port.removeCallback();
                port.setCallback(
                    [a](const std::string& path, const host::TexturePtr& texture) { loadCallback(*a, texture, path); });
                update(*a, static_cast<host::Scene&>(*last));
            });
        });
    });
}

// Makes the state that LoadFlashInit, update and handOver read, so it has to run before a loading
// scene starts.
void loadFlashModule(App& app)
{
    app.makeState<LoadFlashState>().loader = engineLoader(app);
}

} // namespace app
