#pragma once
// What the aptitude, batch aptitude and skill re-roll screens share: the card record with its
// aptitudes and skills (the legacy card units carry neither), the cost and colour rules no module
// defines, the change marks of a result and the lock rule of the batch screen.
//
// Aptitudes and skills of a card: what this client last kept for it, else the start values: every
// aptitude 50 (the dev server's legacy peer starts from the same), the default skill the Card row's
// `activeSkillCode` and the four re-rollable skills its `passiveSkillCode`, `leadSkillCode`,
// `commonSkillCode` and 0 (an empty slot). The swallowed parts are 0 here.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/card_legacy.h"
#include "host/engine/geometry.h"
#include "legacy/net/card_callbacks.h"
#include "legacy/screens/old_card.h"
#include "legacy/screens/old_growth.h"

namespace app {
class App;
}
namespace host {
class Node;
}

namespace legacy {

inline constexpr double kStartAptitude = 50;
// The result cells of the batch screen: a result is shown in at most this many rows.
inline constexpr std::size_t kRerollCells = 5;
// The re-rollable skill slots (slots 2 to 5 of the skill screen).
inline constexpr std::size_t kRerollSkills = 4;

// The rules the re-roll screens call by name. The defaults are this client's values; tests put
// fixed stubs in their place with setRerollRules.
class RerollRules {
public:
    virtual ~RerollRules() = default;
    // `getZiZhiColor(value)`: white below 40, green from 40, blue from 60, purple from 80, orange
    // from 100.
    virtual host::Color3B getZiZhiColor(double value) const;
    // `getXiLianMoneyOrGold(false)`: the money of one aptitude roll, 1000.
    virtual double getXiLianMoneyOrGold(bool gold) const;
    // `getXiLianGold(false, n)`: the gold of one batch roll with n locked aptitudes, 10 x n.
    virtual double getXiLianGold(bool single, int locked) const;
    // `getSkillXiLianMoney()`: the money of one skill roll, 5000.
    virtual double getSkillXiLianMoney() const;
};
const RerollRules& rerollRules(app::App& app);
void setRerollRules(app::App& app, std::unique_ptr<RerollRules> rules);

// The aptitudes of a card without the swallowed part: HP, attack, defence.
struct Aptitudes {
    double hp = kStartAptitude;
    double atk = kStartAptitude;
    double def = kStartAptitude;
    bool operator==(const Aptitudes&) const = default;
};
struct CardSkills {
    long long defaultSkill = 0;
    std::array<long long, kRerollSkills> xiLian{};
    bool operator==(const CardSkills&) const = default;
};

// The card's record with its aptitudes filled (`getCommonCardDataWithUId` of these screens).
std::optional<data::OlderCardRecord> rerollCardRecord(app::App& app, long long uid);
// The card's aptitude maxima from its Card row: GiftMaxHP, GiftMaxPhyDmg, GiftMaxPhyDfs (zeros
// without a row).
Aptitudes aptitudeMaxima(app::App& app, const data::OlderCardRecord& card);
void keepAptitudes(app::App& app, long long uid, const Aptitudes& kept);
CardSkills cardSkills(app::App& app, const data::OlderCardRecord& card);
void keepSkills(app::App& app, long long uid, const std::array<long long, kRerollSkills>& kept);
// The card's HP, attack and defence stats: the record's figures (`getFinalHpAtkDef`) with one
// point per aptitude point added.
HpAtkDef rerollStats(const data::OlderCardRecord& card);

// A physical card (`prof` 0 or 1) takes the row's values 2 and 3 for attack and defence, any
// other card values 4 and 5.
bool isPhysical(const data::OlderCardRecord& card);
Aptitudes rowAptitudes(const XiLianRow& row, bool physical);

// A change mark: a new value against the current one.
struct ChangeMark {
    int arrow = 0; // 1 up, -1 down, 0 hidden
    std::string text;
    host::Color3B colour;
    bool operator==(const ChangeMark&) const = default;
};
// Higher: "+d" green; lower: "-d" red; equal: "-" white.
ChangeMark changeMark(double now, double was);
// The three marks of a result row's aptitudes against the card's (without the swallowed part).
std::array<ChangeMark, 3> changeMarks(const Aptitudes& now, const data::OlderCardRecord& card);
// The change pop-up's figure: positive "+d" green, negative "-d" red, zero "0" white.
ChangeMark changeFigure(double delta);

// The x1 and x5 cost pictures of the batch screen's gold cost: none at 0; the frames for 10, 20
// and 30; for any other amount the frames of the nearest of the three.
struct CostFrames {
    std::string once;
    std::string five;
    bool operator==(const CostFrames&) const = default;
};
std::optional<CostFrames> costFrames(double gold);

// The batch screen's lock rule after a toggle, over the flags (1 re-rolled, 0 locked) and the
// three lock buttons' enabled states, in the order HP, attack, defence: with one re-rolled
// aptitude left its button is disabled; otherwise the first disabled button is enabled again.
void applyLockRule(const std::array<int, 3>& flags, std::array<bool, 3>& enabled);

// The result rows the screens keep of an answer: at most `cells` of them, whatever count the
// answer gives (the reader has already bounded the rows by the bytes present).
std::vector<XiLianRow> rowsOnScreen(int count, const std::vector<XiLianRow>& rows, std::size_t cells);

// The lock flags of the two aptitude screens, in the order HP, attack, defence: 1 re-rolled,
// 0 locked (keeps its value).
struct AptitudeLocks {
    int isLockHp = 1;
    int isLockAtk = 1;
    int isLockDef = 1;
    int& flag(int aptitude);
    // Flag 1 becomes 0 and 0 becomes 1.
    void toggle(int aptitude);
    std::array<int, 3> flags() const { return {isLockHp, isLockAtk, isLockDef}; }
    int lockedCount() const { return 3 - (isLockHp + isLockAtk + isLockDef); }
};
// The lock buttons `btnLockHp`, `btnLockAtk`, `btnLockDef`: selected while locked, and enabled as
// `enabled` says when given.
void showLockButtons(const host::Node& root, const AptitudeLocks& locks, const std::array<bool, 3>* enabled = nullptr);

// The answer hooks of the two aptitude screens: a screen's own functions while it is open.
class AptitudeHooks {
public:
    using Info = std::function<void(double cardId, int count, const std::vector<XiLianRow>& rows)>;
    using Save = std::function<void(bool gaveUp, const Unit& unit, const OldView& old)>;
    AptitudeHooks(std::function<bool()> open, Info info, Save save);
    // The hooks of a screen that is open while the node `root` gives is on the running scene,
    // calling the screen's own answer functions.
    static std::unique_ptr<AptitudeHooks> forScreen(app::App& app, std::function<std::shared_ptr<host::Node>()> root,
                                                    void (*info)(app::App&, double, int, const std::vector<XiLianRow>&),
                                                    void (*save)(app::App&, bool, const Unit&, const OldView&));
    void install(app::App& app) const;

private:
    OpenScreenHook<XiLianInfoCardCallback> info_;
    OpenScreenHook<XiLianSaveCardCallback> save_;
};

// The card part of the two aptitude screens: `imgName` and `imgAvatar` (hidden without a card)
// and the labels `lblHp`, `lblAtk`, `lblDef` as "(aptitude/maximum)" in the aptitude's colour,
// the swallowed part added on both sides when `withSwallowed`; empty without a card.
void showAptitudeCard(app::App& app, const host::Node& root, const data::OlderCardRecord* card, const Aptitudes& maxima,
                      bool withSwallowed);
// One change mark: the arrow picture (frame `up` or `down`, hidden when unchanged) and its label.
void showChangeMark(app::App& app, const host::Node& root, std::string_view arrow, std::string_view label,
                    const ChangeMark& mark, const std::string& up, const std::string& down);

} // namespace legacy
