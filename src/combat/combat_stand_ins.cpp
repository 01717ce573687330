// Operations of the battle class that the later battle work fills in: until then each one says
// so in the debug output and does nothing, or gives the answer that lets a turn go on.

#include "combat/combat_procedure.h"

namespace combat {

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

} // namespace combat
