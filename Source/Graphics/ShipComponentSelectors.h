// The component of a ship's design that stands for each kind of ability in the ship screens'
// data bubbles. Each selector walks the design's components in order and answers the chosen one,
// or null when none qualifies (or the ship has no design).
#pragma once

class CComponentDef;
class classStarShip;

// Best value: a component replaces the choice only when both its value and its value per cost
// are greater (from 0 and 0, so a value of 0 is never chosen).
CComponentDef* SelectBestWeapon(const classStarShip& ship);       // class 1 by "Damage"
CComponentDef* SelectBestDefense(const classStarShip& ship);      // class 2 by "Absorption"
CComponentDef* SelectBestColonizer(const classStarShip& ship);    // "Colonize" by "MaxCapacity"
CComponentDef* SelectBestTroopCarrier(const classStarShip& ship); // "Troops" by "MaxCapacity"
CComponentDef* SelectBestSurveyor(const classStarShip& ship);     // "Survey" by "MaxCapacity"
CComponentDef* SelectBestEngine(const classStarShip& ship);       // class 3 by "Speed"
CComponentDef* SelectBestRange(const classStarShip& ship);        // class 5 by "Range"
CComponentDef* SelectBestSensor(const classStarShip& ship);       // class 4 by "SensorRange"
// Cheapest by Cost (unsigned); on equal cost the first stays.
CComponentDef* SelectCheapestSpaceTruck(const classStarShip& ship);      // "SpaceTruck"
CComponentDef* SelectCheapestFortitude(const classStarShip& ship);       // class 12
CComponentDef* SelectCheapestFleetDrive(const classStarShip& ship);      // class 11
CComponentDef* SelectCheapestStarbaseBuilder(const classStarShip& ship); // "ConstructStarbase"
CComponentDef* SelectCheapestSpore(const classStarShip& ship);           // "Spore"
CComponentDef* SelectCheapestTrader(const classStarShip& ship);          // "Trade"
// The last class-10 module with any Atlas strength other than 0.
CComponentDef* SelectAtlasModule(const classStarShip& ship);
// The first class-6 component.
CComponentDef* SelectFirstHitPoints(const classStarShip& ship);
