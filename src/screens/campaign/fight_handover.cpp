/*
 * Gives the campaign screens access to the run's shared fight state, finds mission and card rows,
 * and ends a battle's life. The accessors return references into the App's state, so what one
 * screen writes the next one reads. Battle end hangs on one flag, combatAlive, which lets the
 * release run once per battle.
 */
#include "screens/campaign/fight_handover.h"

#include <cmath>

#include "app/application.h"
#include "app/entry_points.h"
#include "data/card_view.h"
#include "screens/campaign/campaign_entries.h"

namespace campaign {

FightHandover& handover(app::App& app)
{
    return app.state<FightHandover>();
}

app::CampaignGlobals& globals(app::App& app)
{
    return app.state<app::CampaignGlobals>();
}

app::Gui06Table& gui06Table(app::App& app)
{
    return app.state<app::Gui06Table>();
}

combat::MissionChoice missionChoice(const app::CampaignGlobals& g)
{
    return {.activityAble = g.activityAble, .curGkID = g.curGkID};
}

// The choice's family picks the table and curGkID the row, so both globals must belong to the same
// mission.
const data::Record* missionRow(const data::Repository& repo, const app::CampaignGlobals& g)
{
    return repo.find(combat::missionTableOf(missionChoice(g).family()), static_cast<double>(g.curGkID));
}

int cardElement(const data::Repository& repo, long long cardCode)
{
    const auto* row = repo.find("Card", static_cast<double>(cardCode));
    if (row == nullptr) {
        return -1;
    }
    // A row without attackNature also gives -1, just like a missing row.
    return static_cast<int>(row->numberOr("attackNature", -1));
}

long long cardPower(double hp, double attack, double speed)
{
    // The speed is rounded to two decimals before it enters the formula: 1.237 becomes 123.7, then
    // 124, then 1.24.
    return data::cardPower(hp, attack, std::round(speed * 100) / 100);
}

host::Color3B elementColour(int element)
{
    switch (element) {
    case 1:
        return {255, 33, 33};
    case 2:
        return {18, 144, 255};
    case 3:
        return {15, 255, 68};
    case 4:
        return {255, 255, 0};
    case 5:
        return {188, 38, 255};
    // White also covers the -1 that cardElement returns for an unknown card.
    default:
        return {255, 255, 255};
    }
}

bool endBattleState(app::App& app)
{
    auto& fight = handover(app);
    if (!fight.combatAlive) {
        return false;
    }
    // Clearing the flag makes a second call return false until a new battle sets it again.
    fight.combatAlive = false;
    fight.isYindao.reset();
    return true;
}

void releaseGcombat(app::App& app)
{
    // The flag is already down when the release entry runs, so a repeated or nested call does not
    // release twice.
    if (endBattleState(app)) {
        app::callEntry<app::ReleaseGcombat>(app);
    }
}

} // namespace campaign

#include "data/card_images.h"
#include "host/engine/sprite.h"
#include "ui/card_badges.h"
#include "ui/icons.h"
#include "ui/ui_services.h"

namespace campaign {

void fillCardFrame(app::App& app, host::Sprite& frame, long long cardCode)
{
    const auto* row = ui::repository(app).find("Card", static_cast<double>(cardCode));
    if (row == nullptr) {
        return;
    }
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    // If no bar image is found the frame keeps its texture, and the icon and badge are still
    // applied.
    if (auto bar = data::getBarSpriteFrame(textures, row->numberOr("star", 1), trace)) {
        frame.setTexture(bar);
    }
    ui::makeIcon(frame, data::getCardSpriteFrame(textures, row->textOr("icon", ""), "icon", trace));
    ui::setHeadAttackNatureByBar(textures, frame, row->numberOr("attackNature", 1), false, trace);
}

} // namespace campaign
