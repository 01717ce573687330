#pragma once
// The world boss screen (module `worldBoss`, scene `worldBossScene`, slot 57): the window's
// countdowns on the one-second clock, the boss bar with the other players' hits trickling in, the
// ranking, the five line-up pages, the attack and its playback, inspiration, cooldown clearing and
// automatic play, and the pop-up slot (tag 417) its windows share (boss_windows.h).

#include <deque>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/request.h"
#include "data/record.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"
#include "screens/boss/boss_rules.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace boss {

inline constexpr std::string_view kBossSceneKey = "worldBossScene";
inline constexpr std::string_view kBossModule = "worldBoss";

// Layout "WorldBoss_scene".
inline constexpr std::string_view kEffectLayer = "effectLayer";
inline constexpr std::string_view kBossSprite = "bossSprite";
// A copy of the boss picture over it, clear but for the flash of the cards' strike.
inline constexpr std::string_view kBossTwin = "bossTwin";
inline constexpr std::string_view kBossName = "bossName";
inline constexpr std::string_view kOpenSp = "openSp";
inline constexpr std::string_view kEndSp = "endSp";
inline constexpr std::string_view kActivityTime = "activityTime";
inline constexpr std::string_view kBossHpBar = "bossHpBar";
inline constexpr std::string_view kBossHpHurt = "bossHpHurt";
inline constexpr std::string_view kBossHp = "bossHp";
inline constexpr std::string_view kRankLayer = "rankLayer"; // ten rows, tags 1..10: name child 1, share child 2
inline constexpr std::string_view kMyRank = "myRank";
inline constexpr std::string_view kMyShare = "myShare";
inline constexpr std::string_view kInspireLayer = "inspireLayer"; // labels, tags 1..3
inline constexpr std::string_view kStartButton = "startButton";
inline constexpr std::string_view kClearButton = "clearButton";
inline constexpr std::string_view kReadySp = "readySp";
inline constexpr std::string_view kNotOpenSp = "notOpenSp";
inline constexpr std::string_view kCdSp1 = "cdSp1";
inline constexpr std::string_view kCdSp2 = "cdSp2";
inline constexpr std::string_view kCdLabel = "cdLabel";
inline constexpr std::string_view kAutoCombatMark = "autoCombatMark";
inline constexpr std::string_view kAutoRefreshMark = "autoRefreshMark";
inline constexpr std::string_view kTeamLayer = "teamLayer";
inline constexpr std::string_view kTeamHpLayer = "teamHpLayer";
inline constexpr std::string_view kAllPower = "allPower";
inline constexpr std::string_view kSpecialLabel = "specialLabel";
inline constexpr std::string_view kPowerText = "powerText";
inline constexpr std::string_view kPowerBar = "powerBar";
inline constexpr std::string_view kMoneyText = "moneyText";
inline constexpr std::string_view kGoldText = "goldText";
inline constexpr std::string_view kNoticeBg = "noticeBg";
inline constexpr std::string_view kBossSceneMembers[] = {
    kEffectLayer, kBossSprite, kBossTwin,     kBossName,  kOpenSp,   kEndSp,          kActivityTime,    kBossHpBar,
    kBossHpHurt,  kBossHp,     kRankLayer,    kMyRank,    kMyShare,  kInspireLayer,   kStartButton,     kClearButton,
    kReadySp,     kNotOpenSp,  kCdSp1,        kCdSp2,     kCdLabel,  kAutoCombatMark, kAutoRefreshMark, kTeamLayer,
    kTeamHpLayer, kAllPower,   kSpecialLabel, kPowerText, kPowerBar, kMoneyText,      kGoldText,        kNoticeBg};

// The buttons' names.
inline constexpr const char* kStartHandler = "TTmenuWorldBossSelector_start";
inline constexpr const char* kRefreshHandler = "TTmenuWorldBossSelector_refresh";
inline constexpr const char* kInspireHandler = "TTmenuWorldBossSelector_inspire";
inline constexpr const char* kServerInspireHandler = "TTmenuWorldBossSelector_serverInspire";
inline constexpr const char* kAutoCombatHandler = "TTmenuWorldBossSelector_autoCombat";
inline constexpr const char* kAutoRefreshHandler = "TTmenuWorldBossSelector_autoRefresh";
inline constexpr const char* kInspireConfirmHandler = "TTmenuWorldBossSelector_inspireConfirm";
inline constexpr const char* kInspireCancelHandler = "TTmenuWorldBossSelector_inspireCancel";
inline constexpr const char* kFriendHandler = "TTmenuWorldBossSelector_friend";
inline constexpr const char* kRankRewardHandler = "TTmenuWorldBossSelector_rankReward";
inline constexpr const char* kFormationHandler = "TTmenuWorldBossSelector_formation";
inline constexpr const char* kGoBackHandler = "TTmenuWorldBossSelector_goBack";
inline constexpr const char* kBackHandler = "TTmenuWorldBossSelector_back";
inline constexpr const char* kHomeHandler = "TTmenuWorldBossSelector_home";
inline constexpr const char* kShopHandler = "TTmenuWorldBossSelector_shop";

enum class StartState : int { NotOpen = 0, Ready = 1, Cooling = 2, Playing = 3 };

// The screen's state for the run; `worldBossScene_init` resets what its visit starts afresh.
struct WorldBossState {
    int page = 1;
    HeldLineup held;
    std::map<int, double> heldHealth; // position -> current health
    std::set<int> pagesInView;        // the line-up pages (1..5) the list shows now
    // The countdowns; a tick steps them in this order: cd, openTime, endTime, bossUpdate.
    std::optional<long long> cd, openTime, endTime, bossUpdate;
    bool running = true; // false once ended
    bool endSent = false;
    std::optional<data::Record> bossRow;
    std::vector<long long> specialCards;
    std::vector<RankEntry> ranking;
    std::deque<double> pendingHurts;
    double shownHealth = 0;
    double fullHealth = 0;
    long long lastRefreshTime = 0;
    // The server second of the last attack answer: a refresh answered no later went out before the
    // attack and knows nothing of its cooldown.
    long long attackAnsweredAt = 0;
    bool foregroundMark = false;
    bool playing = false;
    bool autoAttack = false;
    bool autoClear = false;
    std::deque<std::string> marquee;
    bool marqueeRunning = false;
    long long personalLevel = 1;
    long long serverLevel = kFirstServerLevel;
    std::optional<std::string> topInspirer;
    int alertKind = 1;
    std::vector<Round> fight;
    std::optional<AttackAward> award;
    long long roundNumber = 0;
    StartState startState = StartState::NotOpen;
    std::optional<host::TimerId> tick;
    bool needCon = true;
};

// --- requests ---------------------------------------------------------------------------------

struct BossIndex {
    static constexpr app::RequestCode code{kBossSlot, 1};
    using Reply = IndexFields;
    app::GameCall call() const { return app::GameCall::withoutParams("Boss", "index"); }
};
// "c=Boss&m=attack&params={r:a}": the letter bare, and only "a".."e" (the sender checks).
struct BossAttack {
    static constexpr app::RequestCode code{kBossSlot, 2};
    using Reply = AttackFields;
    std::string letter = "a";
    app::GameCall call() const;
};
struct BossRefresh {
    static constexpr app::RequestCode code{kBossSlot, 3};
    using Reply = RefreshFields;
    app::GameCall call() const { return app::GameCall::withoutParams("Boss", "refresh"); }
};
struct BossBuyAddup {
    static constexpr app::RequestCode code{kBossSlot, 4};
    using Reply = BuyAddupFields;
    int type = 1;
    app::GameCall call() const;
};
struct BossClearCd {
    static constexpr app::RequestCode code{kBossSlot, 5};
    using Reply = data::Unread;
    app::GameCall call() const { return app::GameCall::withoutParams("Boss", "clearCd"); }
};
struct BossEnd {
    static constexpr app::RequestCode code{kBossSlot, 6};
    using Reply = EndFields;
    app::GameCall call() const { return app::GameCall::withoutParams("Boss", "end"); }
};
struct BossAllAddUp {
    static constexpr app::RequestCode code{kBossSlot, 7};
    using Reply = AllAddupFields;
    app::GameCall call() const { return app::GameCall::withoutParams("Boss", "allAddUp"); }
};

// --- the screen -------------------------------------------------------------------------------

void worldBossModule(app::App& app);
void worldBossScene_init(app::App& app, host::Scene& scene);

WorldBossState& worldBossState(app::App& app);
// The screen's root layer while it runs, else null.
host::NodePtr bossLayer(app::App& app);

void timeHandle(app::App& app);
void updateWorldBossTime(app::App& app);
void updateStartMenuState(app::App& app, StartState state);
void showPage(app::App& app, int page);

// The buttons, for the script and the tests.
void attack(app::App& app);
void clearCooldown(app::App& app);
void inspire(app::App& app, int kind);
void inspireConfirm(app::App& app);
void toggleAutoCombat(app::App& app);
void toggleAutoRefresh(app::App& app);
void closePopupSlot(app::App& app);

// The pop-up slot: whether a child with tag 417 sits on the running scene.
bool popupSlotTaken(app::App& app);

} // namespace boss
