#pragma once
// What the evolution screen's item sources write of the world map's records (its module `gui03`
// run first): `TopGateID` from the player store's top mission and the chapters of `gkListProp`
// up to `topMission` rebuilt in place (later entries kept); and `curGkIndex`.

namespace app {

class App;

void takeItemSourceProgress(App& app, long long topMission);
void setCurrentChapter(App& app, long long index);
// `TopGateID` from the player store's top mission alone (the card-piece pop-up's progress reply).
void takeTopGateOfStore(App& app);

} // namespace app
