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

void CombatProcedure::doSkill(int, long long, int, bool)
{
    notBuiltYet("doSkill");
}

// Until the skills are built an attacking enemy casts nothing, but its turn passes as a cast's
// would: it stops being ready and its countdowns step on 0.3 s later.
void CombatProcedure::doAttack(int slot)
{
    notBuiltYet("doAttack");
    cardReady[slot] = false;
    CombatRecord* rec = record();
    if (rec == nullptr || !rec->gameLayer) {
        return;
    }
    std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
    rec->gameLayer->runAction(
        host::Sequence::create(host::DelayTime::create(0.3), host::CallFunc::create([weakRecord, slot] {
                                   if (auto held = weakRecord.lock(); held && held->Procedure) {
                                       addJuejiPoint(*held->Procedure, 1, slot);
                                   }
                               })));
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

void bulletContact(CombatProcedure& procedure, int typeA, int typeB)
{
    procedure.context().echo("bulletContact " + std::to_string(typeA) + " " + std::to_string(typeB) +
                             ": not built yet");
}

} // namespace combat
