// The preferences reach every map graphics class's switches, the ships' among them, and the
// defaults put them back.
#include "Graphics/AnomalyGraphic.h"
#include "Graphics/AsteroidGraphic.h"
#include "Graphics/GraphicsPreferences.h"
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

#include <gtest/gtest.h>

namespace {

// Feeds preference sets through ApplyMapGraphicsPreferences and reads back the static switches of
// the map graphics classes. Those switches are shared by the whole process, so each test ends by
// applying the defaults and resetting the starbox and ship switches; without that, later tests
// would start from altered state. Each apply is expected to replace the earlier one in full: a
// flag absent from the new set must come out cleared in its class.
TEST(GraphicsPreferences, EachClassTakesItsOwnSwitchAndTheFixedPathFromAll) {
    MapGraphicsPreferences p;
    p.noTexPlanets = true;
    p.noTexResources = true;
    p.noCityLights = true;
    p.noBump = true;
    p.noPointSprites = true;
    p.specularIntensity = 0.5f;
    p.levelOfDetailDistance = 1192.0f;
    ApplyMapGraphicsPreferences(p);
    // Untextured planets, moons and rings (and so their fixed path); stars keep their effect.
    EXPECT_TRUE(CPlanetoidGraphic::Switches().forceNoTex && CPlanetoidGraphic::Switches().forceTnL);
    EXPECT_TRUE(COrbitingGraphic::Switches().forceNoTex);
    EXPECT_TRUE(CRingGraphic::Switches().forceNoTex);
    EXPECT_TRUE(CPlanetoidGraphic::Switches().forceNoCityLights);
    EXPECT_TRUE(CResourceGraphic::Switches().forceNoTex);
    // None of the flags set above belongs to stars, anomalies or rally points, so an apply that
    // spread one group's flag over all classes would fail here.
    EXPECT_FALSE(CStarGraphic::Switches().forceTnL);
    EXPECT_FALSE(CAnomalyGraphic::Switches().forceNoTex);
    EXPECT_FALSE(CRallyPointGraphic::Switches().forceNoTex);
    EXPECT_TRUE(CAsteroidGraphic::ForceNoBump());
    // Exact comparison works because 0.5 has an exact float form and the value is expected through
    // unchanged.
    EXPECT_EQ(CAsteroidGraphic::SpecularIntensity(), 0.5f);
    EXPECT_TRUE(CStarbox::IsForceNoPointSprites());
    EXPECT_EQ(LevelOfDetailDistance(), 1192.0f);
    EXPECT_FALSE(CWeaponFire::Switches().forceNoTex);
    EXPECT_FALSE(CShockwaveGraphic::Switches().forceNoTex);

    // The battle effects: shots and defences untextured on the fixed path; the shock wave untextured
    // but still on its effect.
    p = MapGraphicsPreferences();
    // The set starts again from defaults, so only the weapon and damage flags are on for this
    // apply.
    p.noTexWeaponsDefenses = true;
    p.noTexDamage = true;
    ApplyMapGraphicsPreferences(p);
    for (GraphicsSwitches* s : {&CWeaponDefense::Switches(), &CWeaponFire::Switches()}) {
        EXPECT_TRUE(s->forceNoTex);
        EXPECT_TRUE(s->forceTnL);
    }
    EXPECT_TRUE(CShockwaveGraphic::Switches().forceNoTex);
    // GraphicsSwitches::SetForceNoTex turns forceTnL on as well, so the damage flag must reach the
    // shock wave without that coupling showing.
    EXPECT_FALSE(CShockwaveGraphic::Switches().forceTnL);

    p = MapGraphicsPreferences();
    p.forceTnL = true;
    ApplyMapGraphicsPreferences(p);
    // A braced list in a range-for needs one element type, so the planetoid's switches, which also
    // carry the city-lights flag, are cast to GraphicsSwitches.
    for (GraphicsSwitches* s :
         {&CStarGraphic::Switches(), static_cast<GraphicsSwitches*>(&CPlanetoidGraphic::Switches()),
          &COrbitingGraphic::Switches(), &CRingGraphic::Switches(), &CAnomalyGraphic::Switches(),
          &CRallyPointGraphic::Switches(), &CResourceGraphic::Switches(), &CAsteroidGraphic::Switches(),
          &CWeaponDefense::Switches(), &CWeaponFire::Switches(), &CShockwaveGraphic::Switches()}) {
        EXPECT_TRUE(s->forceTnL);
        // The link runs one way: forcing the fixed path must not drop textures. For weapons and
        // the shock wave this also shows that the previous apply's forceNoTex was cleared.
        EXPECT_FALSE(s->forceNoTex);
    }

    ApplyMapGraphicsPreferences(MapGraphicsPreferences());
    CStarbox::ResetSwitches();
    CShipGraphic::Switches() = ShipGraphicSwitches();
    EXPECT_FALSE(CPlanetoidGraphic::Switches().forceTnL);
    EXPECT_EQ(LevelOfDetailDistance(), 800.0f);
}

// The ships take the fixed path, the untextured switch (which forces the fixed path), no bump maps,
// the specular factor, merged rendering (on unless switched off) and animated components.
TEST(GraphicsPreferences, TheShipGraphicsTakeTheirSwitches) {
    MapGraphicsPreferences p;
    ApplyMapGraphicsPreferences(p);
    // Checks the defaults first. Merged rendering and animation start on, so switching them off
    // below is a visible change.
    EXPECT_FALSE(IsShipTnLForced());
    EXPECT_TRUE(CShipGraphic::Switches().useEnhancedRendering);
    EXPECT_TRUE(CShipGraphic::Switches().animatedComponents);
    p.noTexShips = true;
    p.noBump = true;
    p.specularIntensity = 0.25f;
    p.shipEnhancedRendering = false;
    p.shipAnimatedComponents = false;
    ApplyMapGraphicsPreferences(p);
    // A reference to the live switches, not a copy, so the check after the next apply sees the new
    // values.
    const ShipGraphicSwitches& ships = CShipGraphic::Switches();
    EXPECT_TRUE(ships.forceNoTex);
    // p.forceTnL is still false here, so the forced path can only come from noTexShips.
    EXPECT_TRUE(IsShipTnLForced());
    EXPECT_TRUE(ships.forceNoBump);
    EXPECT_EQ(ships.specularIntensity, 0.25f);
    EXPECT_FALSE(ships.useEnhancedRendering);
    EXPECT_FALSE(ships.animatedComponents);
    p = MapGraphicsPreferences();
    p.forceTnL = true;
    ApplyMapGraphicsPreferences(p);
    EXPECT_TRUE(IsShipTnLForced());
    EXPECT_FALSE(ships.forceNoTex);

    ApplyMapGraphicsPreferences(MapGraphicsPreferences());
    CStarbox::ResetSwitches();
    CShipGraphic::Switches() = ShipGraphicSwitches();
}

} // namespace
