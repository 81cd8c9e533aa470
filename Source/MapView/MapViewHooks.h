// The map view's side of the model's hooks: every notice and request reaches the one galaxy map
// view when it exists and is dropped otherwise. The shell installs it in the services record.
#pragma once

#include "Battles/BattleHooks.h"
#include "Core/ModelHooks.h"

#include <functional>
#include <vector>

class GalaxyMapViewHooks : public IMapViewHooks {
public:
    int32_t NotifyMapViewObject(int32_t code, XRObject* object) override;
    int32_t SendMapViewEvent(int32_t code, intptr_t first, intptr_t second) override;
    void UpdateMapBonusLines(XRObject* object) override;
    void ReleaseGameGraphics() override;
    void ReleasePlanetTextureCache() override;
    void RefreshMapTiles(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow) override;
    void DeselectMapObject(XRObject* object) override;
    void DeselectMapObjectQuietly() override;
    void SelectMapObject(XRObject* object) override;
    void DeselectShip(classStarShip* ship) override;
    void DeselectPlanet(classPlanet* planet) override;
    void SelectStarSystem(classStar* star) override;
    void SelectNextShip(classStarShip* ship) override;
    void UpdateShipPathLine(classStarShip* ship) override;
    void RedrawShipGraphic(classStarShip* ship) override;
    void RefreshShipDamage(classStarShip* ship) override;
    void SelectShip(classStarShip* ship) override;
    void ScrollMapToPoint(float x, float y, float z, bool onlyWhenOutside) override;
    void ScreenStepToMapVector(int32_t columnStep, int32_t rowStep, float& x, float& y) override;
    bool IsMapViewShown() override;
    void GetMapViewCenter(float& x, float& y, float& z) override;
    void NotifyTradeRouteRemoved(int32_t civSlot, int32_t routeSlot) override;
};

// The one instance the shell installs.
GalaxyMapViewHooks& TheGalaxyMapViewHooks();

// The galaxy map's part of the battles' hooks: the camera target, scrolling and a planet's opacity
// after a battle. The shell's battle hooks build on it for the battle screens' parts.
class MapViewBattleHooks : public IBattleHooks {
public:
    bool GetMapCameraTarget(float& x, float& y) override;
    void ScrollMapToPoint(float x, float y) override;
    void RestorePlanetOpacity(classPlanet* planet) override;
    // The battle on the map when it can be shown there, else settled at once.
    void BeginSimpleShipBattle(classStarShip* attacker, classStarShip* defender, const SimpleBattleResult& result,
                               classPlanet* planet) override;
    // The two ships' models found or made in the map view's scene and the battle between them
    // handed to the game's processes, which end it as a battle settled at once would end. False,
    // with nothing started, without a map view, its scene or a model of either ship.
    bool ShowSimpleBattleOnMap(classStarShip* attacker, classStarShip* defender, const SimpleBattleResult& result,
                               classPlanet* planet);
    // The attack on the mining base on the map when it can be shown there, else settled at once.
    void BeginSimpleShipBattleVsAsteroidFieldMiningBase(classStarShip* attacker,
                                                        CAsteroidFieldMiningBase* base) override;
    // The ship's model and the base's found or made in the map view's scene, the ship turned to
    // face the base, and the attack handed to the game's processes, which demolish the base at its
    // end. False, with nothing started, without a map view, its scene or either model.
    bool ShowMiningBaseBattleOnMap(classStarShip* attacker, CAsteroidFieldMiningBase* base);
    // The terror star's strike on the star drawn in the map view's scene and handed to the game's
    // processes, which make the model change at its end. False, with nothing started, without a map
    // view, its scene or a graphic of the terror star or the star.
    bool ShowTerrorStarStrikeOnMap(classStarShip* terrorStar, classStar* star,
                                   std::function<void(classStar*, classStarShip*)> strike);
    // The explosions of the ships and fleets a fleet battle killed, each where its map graphic
    // stands, handed to the game's processes with the ship-move block released after the last.
    // False, with nothing started, without a map view, its scene or a graphic of any of them.
    bool ShowBattleDeathsOnMap(const std::vector<classStarShip*>& dying);
};
