/*
 * Keeps two time fields and reads the battle's length as the gap between them. A scheduled ticker
 * adds kFightClockStep to the end field; folding sets both fields equal, so earlier ticks drop out
 * of the reading. Three ticks after a fold leave a gap of 3000, read as 3.
 */
#include "screens/campaign/stage_fight_clock.h"

#include "app/application.h"
#include "app/server_time.h"
#include "host/engine/director.h"
#include "host/engine/scheduler.h"
#include "screens/campaign/stage_list.h"

namespace campaign {

void startFightClock(app::App& app)
{
    auto& clock = app.state<Gui04Table>().clock;
    stopFightClock(app);
    clock.combatBeginTime = static_cast<double>(app::getServerTime(app));
    app::App* a = &app;
    clock.fightTimes = app.director().scheduler().schedule(
        [a](double) { a->state<Gui04Table>().clock.combatEndTime += kFightClockStep; }, kFightClockTick);
}

void stopFightClock(app::App& app)
{
    auto& clock = app.state<Gui04Table>().clock;
    if (clock.fightTimes) {
        app.director().scheduler().unschedule(*clock.fightTimes);
        clock.fightTimes.reset();
    }
}

void foldFightClock(app::App& app)
{
    auto& clock = app.state<Gui04Table>().clock;
    // The sum must be stored first: the next line copies it, which closes the gap whatever either
    // field held.
    clock.combatEndTime = clock.combatEndTime + clock.combatBeginTime;
    clock.combatBeginTime = clock.combatEndTime;
}

double fightClockSeconds(app::App& app)
{
    const auto& clock = app.state<Gui04Table>().clock;
    return (clock.combatEndTime - clock.combatBeginTime) / kFightClockStep;
}

} // namespace campaign
