/*
 * Supplies the shared logic of the re-roll screens: per-card aptitudes and skills, price and
 * colour rules, result marks, lock flags and the widgets that show them. One state object, held by
 * the app, stores the rules and two maps keyed by card UID; the keep functions write the maps, and
 * the record and skill readers overlay them on table data or start values. Marks and labels are
 * computed as plain values first, and the show functions then put them on a screen's nodes. The
 * answer hooks at the end tie a screen's own functions to the network callbacks while that screen
 * is shown.
 */
#include "legacy/screens/old_reroll.h"

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "app/scene_table.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "legacy/screens/old_growth.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr host::Color3B kGreen{0, 255, 0};
constexpr host::Color3B kRed{255, 0, 0};
constexpr host::Color3B kWhite{255, 255, 255};

struct RerollState {
    // Null until rerollRules first needs it, and null again after setRerollRules is given a null
    // pointer.
    std::unique_ptr<RerollRules> rules;
    std::map<long long, Aptitudes> aptitudes;
    std::map<long long, std::array<long long, kRerollSkills>> skills;
};

// The state is created on first use, so callers need no set-up step and share the same maps.
RerollState& rerollState(app::App& app)
{
    if (auto* s = app.findState<RerollState>()) {
        return *s;
    }
    return app.makeState<RerollState>();
}

// Null when the card has no ID or the lookup finds no row; callers must test it before reading
// columns.
const data::Record* cardRow(app::App& app, const data::OlderCardRecord& card)
{
    return card.ID ? ui::repository(app).find("Card", static_cast<double>(*card.ID)) : nullptr;
}

} // namespace

// The limits are tested from the top down, so the order matters: 85 fails the 100 test and stops
// at 80, while with the 40 test first it would come out green.
host::Color3B RerollRules::getZiZhiColor(double value) const
{
    if (value >= 100) {
        return {255, 154, 46};
    }
    if (value >= 80) {
        return {176, 103, 240};
    }
    if (value >= 60) {
        return {62, 155, 255};
    }
    if (value >= 40) {
        return {92, 200, 90};
    }
    return kWhite;
}

double RerollRules::getXiLianMoneyOrGold(bool gold) const
{
    return gold ? 0 : 1000;
}

// The first argument has no effect on the price; two locked aptitudes cost 20 either way.
double RerollRules::getXiLianGold(bool, int locked) const
{
    return 10.0 * locked;
}

double RerollRules::getSkillXiLianMoney() const
{
    return 5000;
}

// The reference points into the shared state and dies when setRerollRules replaces the object, so
// fetch it anew for each use rather than storing it.
const RerollRules& rerollRules(app::App& app)
{
    auto& s = rerollState(app);
    if (!s.rules) {
        s.rules = std::make_unique<RerollRules>();
    }
    return *s.rules;
}

void setRerollRules(app::App& app, std::unique_ptr<RerollRules> rules)
{
    rerollState(app).rules = std::move(rules);
}

std::optional<data::OlderCardRecord> rerollCardRecord(app::App& app, long long uid)
{
    auto card = oldCardRecord(app, uid);
    if (!card) {
        return card;
    }
    // Kept aptitudes replace whatever the base record holds, whereas the swallowed values below
    // are only filled with 0 when absent. Later code can therefore rely on all six fields being
    // set.
    const auto& kept = rerollState(app).aptitudes;
    const auto it = kept.find(uid);
    const Aptitudes a = it != kept.end() ? it->second : Aptitudes{};
    card->hpZiZhi = a.hp;
    card->atkZiZhi = a.atk;
    card->defZiZhi = a.def;
    card->hpTunShiZiZhi = card->hpTunShiZiZhi.value_or(0);
    card->atkTunShiZiZhi = card->atkTunShiZiZhi.value_or(0);
    card->defTunShiZiZhi = card->defTunShiZiZhi.value_or(0);
    return card;
}

Aptitudes aptitudeMaxima(app::App& app, const data::OlderCardRecord& card)
{
    const data::Record* row = cardRow(app, card);
    if (row == nullptr) {
        // The zeros must be written out, because a default-built Aptitudes holds the start value
        // 50 in each field.
        return {0, 0, 0};
    }
    return {row->numberOr("GiftMaxHP", 0), row->numberOr("GiftMaxPhyDmg", 0), row->numberOr("GiftMaxPhyDfs", 0)};
}

void keepAptitudes(app::App& app, long long uid, const Aptitudes& kept)
{
    rerollState(app).aptitudes[uid] = kept;
}

CardSkills cardSkills(app::App& app, const data::OlderCardRecord& card)
{
    CardSkills out;
    if (const data::Record* row = cardRow(app, card)) {
        out.defaultSkill = static_cast<long long>(row->numberOr("activeSkillCode", 0));
        out.xiLian = {static_cast<long long>(row->numberOr("passiveSkillCode", 0)),
                      static_cast<long long>(row->numberOr("leadSkillCode", 0)),
                      static_cast<long long>(row->numberOr("commonSkillCode", 0)), 0};
    }
    // A kept set replaces all four re-rollable skills at once, even if the Card row is missing;
    // the default skill still comes from the row. A card without a UID is looked up under key 0.
    const auto& kept = rerollState(app).skills;
    if (const auto it = kept.find(card.UID.value_or(0)); it != kept.end()) {
        out.xiLian = it->second;
    }
    return out;
}

void keepSkills(app::App& app, long long uid, const std::array<long long, kRerollSkills>& kept)
{
    rerollState(app).skills[uid] = kept;
}

// Swallowed aptitude is not added here. A figure of 1200 HP with an aptitude of 50 gives 1250.
HpAtkDef rerollStats(const data::OlderCardRecord& card)
{
    const HpAtkDef f = finalHpAtkDef(card);
    return {f.hp + card.hpZiZhi.value_or(0), f.atk + card.atkZiZhi.value_or(0), f.def + card.defZiZhi.value_or(0)};
}

bool isPhysical(const data::OlderCardRecord& card)
{
    // A card without a profession gets -1 and so counts as not physical.
    const double prof = card.prof.value_or(-1);
    return prof == 0 || prof == 1;
}

// For the row 60, 70, 55, 80, 45 a physical card gets 60/70/55 and any other card 60/80/45; HP is
// common to both.
Aptitudes rowAptitudes(const XiLianRow& row, bool physical)
{
    return {static_cast<double>(row[0]), static_cast<double>(physical ? row[1] : row[3]),
            static_cast<double>(physical ? row[2] : row[4])};
}

ChangeMark changeMark(double now, double was)
{
    const double d = now - was;
    if (d > 0) {
        return {1, "+" + wholeText(d), kGreen};
    }
    if (d < 0) {
        // The difference is negated before formatting because the sign is written by hand: 43
        // against 50 gives "-7", not "--7".
        return {-1, "-" + wholeText(-d), kRed};
    }
    return {0, "-", kWhite};
}

// An aptitude missing from the card counts as 0, which would show the whole new value as a gain;
// pass a record filled by rerollCardRecord.
std::array<ChangeMark, 3> changeMarks(const Aptitudes& now, const data::OlderCardRecord& card)
{
    return {changeMark(now.hp, card.hpZiZhi.value_or(0)), changeMark(now.atk, card.atkZiZhi.value_or(0)),
            changeMark(now.def, card.defZiZhi.value_or(0))};
}

// Takes a ready difference, unlike changeMark, and writes "0" rather than "-" when nothing
// changed.
ChangeMark changeFigure(double delta)
{
    if (delta > 0) {
        return {1, "+" + wholeText(delta), kGreen};
    }
    if (delta < 0) {
        return {-1, "-" + wholeText(-delta), kRed};
    }
    return {0, "0", kWhite};
}

std::optional<CostFrames> costFrames(double gold)
{
    if (gold <= 0) {
        return std::nullopt;
    }
    // The limits lie midway between the prices 10, 20 and 30, so a changed price still finds a
    // picture: 14 takes the first pair, 15 the second, and 25 or more the third.
    if (gold < 15) {
        return CostFrames{"GUI21_021.png", "GUI21_022.png"};
    }
    if (gold < 25) {
        return CostFrames{"GUI21_023.png", "GUI21_025.png"};
    }
    return CostFrames{"GUI21_024.png", "GUI21_026.png"};
}

// Call it after each toggle with the same enabled array, since that array remembers which button
// was disabled. Flags 0, 0, 1 disable the third button; unlocking HP gives 1, 0, 1, and the third
// is enabled again.
void applyLockRule(const std::array<int, 3>& flags, std::array<bool, 3>& enabled)
{
    if (flags[0] + flags[1] + flags[2] <= 1) {
        for (std::size_t i = 0; i < 3; ++i) {
            if (flags[i] == 1) {
                enabled[i] = false;
            }
        }
        return;
    }
    for (auto& on : enabled) {
        if (!on) {
            on = true;
            return;
        }
    }
}

std::vector<XiLianRow> rowsOnScreen(int count, const std::vector<XiLianRow>& rows, std::size_t cells)
{
    // A negative count is raised to 0 before the cast, as it would otherwise turn into a huge
    // unsigned number. Count 8 with 6 rows and 5 cells keeps 5 rows.
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(count, 0)), rows.size(), cells});
    return {rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(n)};
}

void showAptitudeCard(app::App& app, const host::Node& root, const data::OlderCardRecord* card, const Aptitudes& maxima,
                      bool withSwallowed)
{
    showMember(root, "imgName", card != nullptr);
    showMember(root, "imgAvatar", card != nullptr);
    if (card == nullptr) {
        for (const char* name : {"lblHp", "lblAtk", "lblDef"}) {
            setMemberText(root, name, "");
        }
        return;
    }
    showCardPictures(app, root, *card);
    const auto& rules = rerollRules(app);
    // The colour follows the sum shown, not the bare aptitude: 60 with 25 swallowed and a maximum
    // of 80 reads "(85/105)" and takes the colour for 85.
    const auto line = [&](const char* member, double aptitude, double swallowed, double max) {
        const double extra = withSwallowed ? swallowed : 0;
        setMemberText(root, member, "(" + wholeText(aptitude + extra) + "/" + wholeText(max + extra) + ")",
                      rules.getZiZhiColor(aptitude + extra));
    };
    line("lblHp", card->hpZiZhi.value_or(0), card->hpTunShiZiZhi.value_or(0), maxima.hp);
    line("lblAtk", card->atkZiZhi.value_or(0), card->atkTunShiZiZhi.value_or(0), maxima.atk);
    line("lblDef", card->defZiZhi.value_or(0), card->defTunShiZiZhi.value_or(0), maxima.def);
}

void showChangeMark(app::App& app, const host::Node& root, std::string_view arrow, std::string_view label,
                    const ChangeMark& mark, const std::string& up, const std::string& down)
{
    if (auto picture = memberOf<host::Sprite>(root, arrow)) {
        picture->setVisible(mark.arrow != 0);
        if (mark.arrow != 0) {
            auto frame = app::spriteFrameByName(app, mark.arrow > 0 ? up : down);
            if (frame) {
                picture->setDisplayFrame(frame);
            }
            // Without the sheet's arrows the layout's picture points the way in the mark's colour.
            picture->setFlipY(!frame && mark.arrow < 0);
            // White leaves the sheet's frame in its own colours and clears a tint an earlier mark
            // may have left on the same sprite.
            picture->setColor(frame ? host::Color3B{255, 255, 255} : mark.colour);
        }
    }
    showMember(root, label, true);
    setMemberText(root, label, mark.text, mark.colour);
}

// Any index other than 0 or 1 selects the defence flag. The reference lets toggle change the field
// in place.
int& AptitudeLocks::flag(int aptitude)
{
    return aptitude == 0 ? isLockHp : aptitude == 1 ? isLockAtk : isLockDef;
}

void AptitudeLocks::toggle(int aptitude)
{
    int& f = flag(aptitude);
    f = f == 1 ? 0 : 1;
}

void showLockButtons(const host::Node& root, const AptitudeLocks& locks, const std::array<bool, 3>* enabled)
{
    constexpr std::string_view kButtons[] = {"btnLockHp", "btnLockAtk", "btnLockDef"};
    const auto flags = locks.flags();
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (auto b = memberOf<host::MenuItem>(root, kButtons[i])) {
            // Both states are set explicitly on every call, so buttons can be redrawn from the
            // flags at any time; a null `enabled` leaves their enabled state as it was.
            flags[i] == 0 ? b->selected() : b->unselected();
            if (enabled != nullptr) {
                b->setEnabled((*enabled)[i]);
            }
        }
    }
}

// `open` is copied into both hooks; moving it into the first would leave the second without its
// test.
AptitudeHooks::AptitudeHooks(std::function<bool()> open, Info info, Save save)
    : info_(open, std::move(info)), save_(open, std::move(save))
{}

std::unique_ptr<AptitudeHooks>
AptitudeHooks::forScreen(app::App& app, std::function<std::shared_ptr<host::Node>()> root,
                         void (*info)(app::App&, double, int, const std::vector<XiLianRow>&),
                         void (*save)(app::App&, bool, const Unit&, const OldView&))
{
    // The lambdas keep this plain pointer, so the app must outlive the hooks. The root getter runs
    // at each test instead of once here, so a screen whose root node is replaced is still
    // recognised.
    app::App* a = &app;
    return std::make_unique<AptitudeHooks>(
        [a, root = std::move(root)] { return shownOnRunningScene(*a, root()); },
        [a, info](double id, int count, const std::vector<XiLianRow>& rows) { info(*a, id, count, rows); },
        [a, save](bool gaveUp, const Unit& unit, const OldView& old) { save(*a, gaveUp, unit, old); });
}

void AptitudeHooks::install(app::App& app) const
{
    info_.install(app);
    save_.install(app);
}

} // namespace legacy
