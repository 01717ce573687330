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

void CombatProcedure::doSkill(int, long long, int, bool)
{
    notBuiltYet("doSkill");
}

void CombatProcedure::doAttack(int)
{
    notBuiltYet("doAttack");
}

bool CombatProcedure::checkBullet()
{
    notBuiltYet("checkBullet");
    return false;
}

void CombatProcedure::speedEndUP3()
{
    notBuiltYet("speedEndUP3");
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

bool CombatProcedure::checkBuffLayer(int, const data::Record&)
{
    notBuiltYet("checkBuffLayer");
    return false;
}

void CombatProcedure::addBuff(int, int, std::optional<int>, const data::Record*)
{
    notBuiltYet("addBuff");
}

void CombatProcedure::addOpenGearsBuff()
{
    notBuiltYet("addOpenGearsBuff");
}

void CombatProcedure::checkFireWallCD(bool)
{
    notBuiltYet("checkFireWallCD");
}

void CombatProcedure::reduceBuff(bool)
{
    notBuiltYet("reduceBuff");
}

void CombatProcedure::checkGravityHandler(double)
{
    notBuiltYet("checkGravityHandler");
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

const data::Record* CombatProcedure::getBuffData()
{
    notBuiltYet("getBuffData");
    return nullptr;
}

void CombatProcedure::addBuffItemYindao()
{
    notBuiltYet("addBuffItemYindao");
}

void CombatProcedure::addBuffItem(std::optional<long long>)
{
    notBuiltYet("addBuffItem");
}

void CombatProcedure::addBuffItemEfc(int, const std::string&)
{
    notBuiltYet("addBuffItemEfc");
}

void CombatProcedure::addBuffItemToCard(const data::Record*, bool, std::optional<int>, std::optional<int>)
{
    notBuiltYet("addBuffItemToCard");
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

void CombatProcedure::resetCollisionFlag()
{
    notBuiltYet("resetCollisionFlag");
}

void CombatProcedure::scaledAvatarPartClean()
{
    notBuiltYet("scaledAvatarPartClean");
}

void CombatProcedure::showScaledAvatar(int)
{
    notBuiltYet("showScaledAvatar");
}

void CombatProcedure::dojuejicombatHandler()
{
    notBuiltYet("dojuejicombatHandler");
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

void CombatProcedure::showGo()
{
    notBuiltYet("showGo");
}

void CombatProcedure::showJuejiPressed(int)
{
    notBuiltYet("showJuejiPressed");
}

void CombatProcedure::juejiPressed(int)
{
    notBuiltYet("juejiPressed");
}

void CombatProcedure::checkFireWallDamage(int)
{
    notBuiltYet("checkFireWallDamage");
}

void CombatProcedure::addBalletEfc(int, const data::Record&)
{
    notBuiltYet("addBalletEfc");
}

void bulletContact(CombatProcedure& procedure, int typeA, int typeB)
{
    procedure.context().echo("bulletContact " + std::to_string(typeA) + " " + std::to_string(typeB) +
                             ": not built yet");
}

} // namespace combat
