// Operations of the battle class that the later battle work fills in: until then each one says
// so in the debug output and does nothing, or gives the answer that lets a turn go on.

#include "combat/combat_procedure.h"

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

bool CombatProcedure::checkEnemyOverReturn()
{
    notBuiltYet("checkEnemyOverReturn");
    return false;
}

bool CombatProcedure::checkOverReturn()
{
    notBuiltYet("checkOverReturn");
    return false;
}

void CombatProcedure::addPushWaitAct(std::function<void()>)
{
    notBuiltYet("addPushWaitAct");
}

void CombatProcedure::sharedBegin()
{
    notBuiltYet("sharedBegin");
}

std::string CombatProcedure::getReBginMusicName()
{
    notBuiltYet("getReBginMusicName");
    return {};
}

void CombatProcedure::combatReBegin()
{
    notBuiltYet("combatReBegin");
}

void CombatProcedure::removeEnemy(int)
{
    notBuiltYet("removeEnemy");
}

void CombatProcedure::closeDamegeSpr()
{
    notBuiltYet("closeDamegeSpr");
}

void CombatProcedure::addBuffItemYindao()
{
    notBuiltYet("addBuffItemYindao");
}

void CombatProcedure::setRoundTTF(int)
{
    notBuiltYet("setRoundTTF");
}

CombatUnit* CombatProcedure::checkMyTurn()
{
    notBuiltYet("checkMyTurn");
    return nullptr;
}

void CombatProcedure::resetWeakPoint()
{
    notBuiltYet("resetWeakPoint");
}

void CombatProcedure::setAngry(int, bool)
{
    notBuiltYet("setAngry");
}

void CombatProcedure::checkAngry()
{
    notBuiltYet("checkAngry");
}

void CombatProcedure::showEnemyDebut(int)
{
    notBuiltYet("showEnemyDebut");
}

void CombatProcedure::fixPos()
{
    notBuiltYet("fixPos");
}

void CombatProcedure::doACStop()
{
    notBuiltYet("doACStop");
}

void CombatProcedure::startRoundDamage()
{
    notBuiltYet("startRoundDamage");
}

bool CombatProcedure::checkRoundDamage()
{
    notBuiltYet("checkRoundDamage");
    return false;
}

void CombatProcedure::resetMist()
{
    notBuiltYet("resetMist");
}

void CombatProcedure::doAutoCombat(int state)
{
    if (CombatRecord* rec = record()) {
        rec->combatState = state;
    }
    notBuiltYet("doAutoCombat");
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
