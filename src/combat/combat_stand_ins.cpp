// Operations of the battle class that the later battle work fills in: until then each one says
// so in the debug output and does nothing, or gives the answer that lets a turn go on.

#include "combat/combat_procedure.h"
#include "data/value.h"
#include "host/engine/actions.h"

namespace combat {

void CombatProcedure::selfKicked()
{
    notBuiltYet("selfKicked");
}

void CombatProcedure::createReliveView()
{
    notBuiltYet("createReliveView");
}

void CombatProcedure::combatEndRelease()
{
    notBuiltYet("combatEndRelease");
}

std::string CombatProcedure::getCombatStr()
{
    notBuiltYet("getCombatStr");
    return {};
}

void CombatProcedure::combatEnd(bool)
{
    notBuiltYet("combatEnd");
}

void CombatProcedure::addBuffItemYindao()
{
    notBuiltYet("addBuffItemYindao");
}

void CombatProcedure::pushStopCallBack()
{
    notBuiltYet("pushStopCallBack");
}

void CombatProcedure::pauseScene()
{
    notBuiltYet("pauseScene");
}

void CombatProcedure::resumeScene()
{
    notBuiltYet("resumeScene");
}

void CombatProcedure::addBalletEfc(int, const data::Record&)
{
    notBuiltYet("addBalletEfc");
}

host::Layer::TouchCallback jumpTouchInit(CombatProcedure& procedure)
{
    procedure.context().echo("jumpTouchInit: not built yet");
    return {};
}

// Until the coin collection is built the battle goes straight on to its end.
void jumpCoinForMoney(CombatProcedure& procedure, double total)
{
    procedure.context().echo("jumpCoinForMoney " + data::formatNumber(total) + ": not built yet");
    procedure.doAutoCombat(3);
}

} // namespace combat
