/*
 * Copies one record of start-up preferences into the switches of the graphics classes, so the
 * nodes themselves never see the record. Most classes take the fixed-function flag and their own
 * untextured flag through one helper, while the shock wave, the ships and the star box are set by
 * hand. Planets, orbiters and rings share one untextured flag, as do weapon shots and defences. A
 * later call overwrites these switches with the new record's values.
 */
#include "Graphics/GraphicsPreferences.h"

#include "Graphics/AnomalyGraphic.h"
#include "Graphics/AsteroidGraphic.h"
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/OrbitingGraphic.h"
#include "Graphics/PlanetoidGraphic.h"
#include "Graphics/RallyPointGraphic.h"
#include "Graphics/ResourceGraphic.h"
#include "Graphics/RingGraphic.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/ShockwaveGraphic.h"
#include "Graphics/StarGraphic.h"
#include "Graphics/Starbox.h"
#include "Graphics/WeaponDefenseGraphic.h"
#include "Graphics/WeaponFireGraphic.h"

namespace {

// The class's fixed-function switch, then its untextured one (which also forces the fixed path).
void SetClassSwitches(GraphicsSwitches& switches, bool forceTnL, bool noTex) {
    // The order matters: SetForceNoTex can only raise forceTnL, so it must run last. With forceTnL
    // false and noTex true the pair ends as true and true; the other way round, the fixed path
    // would be cleared again.
    switches.SetForceTnL(forceTnL);
    switches.SetForceNoTex(noTex);
}

} // namespace

void ApplyMapGraphicsPreferences(const MapGraphicsPreferences& p) {
    SetClassSwitches(CStarGraphic::Switches(), p.forceTnL, p.noTexStars);
    SetClassSwitches(CPlanetoidGraphic::Switches(), p.forceTnL, p.noTexPlanets);
    CPlanetoidGraphic::Switches().forceNoCityLights = p.noCityLights;
    SetClassSwitches(COrbitingGraphic::Switches(), p.forceTnL, p.noTexPlanets);
    SetClassSwitches(CRingGraphic::Switches(), p.forceTnL, p.noTexPlanets);
    SetClassSwitches(CAnomalyGraphic::Switches(), p.forceTnL, p.noTexAnomalies);
    SetClassSwitches(CRallyPointGraphic::Switches(), p.forceTnL, p.noTexRallyPoints);
    SetClassSwitches(CResourceGraphic::Switches(), p.forceTnL, p.noTexResources);
    SetClassSwitches(CAsteroidGraphic::Switches(), p.forceTnL, p.noTexAsteroidFields);
    SetClassSwitches(CWeaponDefense::Switches(), p.forceTnL, p.noTexWeaponsDefenses);
    SetClassSwitches(CWeaponFire::Switches(), p.forceTnL, p.noTexWeaponsDefenses);
    // The shock wave alone keeps its effect when untextured: its switch does not force the fixed path.
    CShockwaveGraphic::Switches().forceTnL = p.forceTnL;
    CShockwaveGraphic::Switches().forceNoTex = p.noTexDamage;
    CAsteroidGraphic::SetForceNoBump(p.noBump);
    CAsteroidGraphic::SetSpecularIntensity(p.specularIntensity);
    ShipGraphicSwitches& ships = CShipGraphic::Switches();
    ships.forceTnL = p.forceTnL;
    ships.forceNoTex = false;
    ships.SetForceNoTex(p.noTexShips);
    ships.forceNoBump = p.noBump;
    ships.useEnhancedRendering = p.shipEnhancedRendering;
    ships.animatedComponents = p.shipAnimatedComponents;
    ships.specularIntensity = p.specularIntensity;
    CStarbox::SetForceNoPointSprites(p.noPointSprites);
    // The function returns a reference to one shared value, so this assignment changes the
    // distance for later readers.
    LevelOfDetailDistance() = p.levelOfDetailDistance;
}

// Reads the ship class's live switch, not the stored preference.
bool IsShipTnLForced() {
    return CShipGraphic::Switches().forceTnL;
}
