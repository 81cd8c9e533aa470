// A ship or fleet on the galaxy map, as far as the galaxy's map code reads and drives it: its
// state on the tile grid, its orbit, its path, and the reactions the sector map hands it. The ship
// rules themselves (movement, combat, orders, designs) grow on this class.
#pragma once

#include "Galaxy/AStarCalculator.h"
#include "Galaxy/XRObject.h"

#include <cstdint>

class CAscensionCrystal;
class CAsteroidField;
class CAsteroidFieldMiningBase;
class classColony;
class classPlanet;
class MemBuffer;
class classResource;
class classShipTypes;
class classStar;
class classStarbase;

// Ability flag bits the map code reads.
constexpr uint32_t kShipAbilityColony = 1u << 0;
constexpr uint32_t kShipAbilityCargo = 1u << 1;
constexpr uint32_t kShipAbilityTroops = 1u << 2;
constexpr uint32_t kShipAbilitySurvey = 1u << 5;
constexpr uint32_t kShipAbilityConstructStarbase = 1u << 6;
constexpr uint32_t kShipAbilityStarbase = 1u << 16;
constexpr uint32_t kShipAbilityFleet = 1u << 17;
// The other ability bits of a ship.
constexpr uint32_t kShipAbilityTrade = kShipAbilityCargo;
constexpr uint32_t kShipAbilityStealth = 1u << 3;
constexpr uint32_t kShipAbilityDetectStealth = 1u << 4;
constexpr uint32_t kShipAbilityAttack = 1u << 8;
constexpr uint32_t kShipAbilityDetonate = 1u << 9;
constexpr uint32_t kShipAbilityMissile = 1u << 11;
constexpr uint32_t kShipAbilityVampire = 1u << 12;
constexpr uint32_t kShipAbilityHeal = 1u << 13;
constexpr uint32_t kShipAbilityWraith = 1u << 14;
constexpr uint32_t kShipAbilityAntiWraith = 1u << 15;
constexpr uint32_t kShipAbilityMonster = 1u << 18;
constexpr uint32_t kShipAbilitySpaceTruck = 1u << 24;
constexpr uint32_t kShipAbilitySpore = 1u << 25;
// Starbase kinds a constructor founds on a resource and on an ascension crystal.
constexpr int32_t kStarbaseKindMining = 3;
constexpr int32_t kStarbaseKindAscension = 5;
// The move mode in which a moving ship meets every ship of a tile in turn.
constexpr int32_t kMoveModeMeetEveryShip = 2;

class classStarShip : public XRObject {
public:
    classStarShip();
    ~classStarShip() override;

    // Files the ship in the sector map's ship bucket and tile lists.
    void UpdateSector() override;

    // A living fleet object.
    virtual bool IsFleet() const;
    // The ship has the starbase ability.
    virtual bool IsStarbase() const;
    // A living ship that is not itself a fleet and belongs to one.
    virtual bool IsInFleet() const;
    // 0 without attack; else 2 x attack + defence + hit points / 2, rounded.
    virtual float GetPowerRating() const;
    // Attack value of a weapon class; -1 gives the sum of the classes.
    virtual int32_t GetAttack(int32_t weaponClass) const;
    // Defense value of a defense class; -1 gives the sum of the classes.
    virtual int32_t GetDefense(int32_t defenseClass) const;
    // Takes the ship out of play (kept in the galaxy's list, marked destroyed); notify 0 is a
    // silent removal.
    virtual void Destroy(int32_t notify);
    // Hands the ship to another civilization (a trade-route freighter stays where it is).
    virtual void SetToNewOwner(int32_t newOwner);
    // Maintenance per turn as last calculated.
    int32_t GetMaintenance() const { return nMaintenance; }
    // Enters (planet) or leaves (null) a planet's orbit, placed by the orbit exit value.
    virtual void SetOrbitPlanet(classPlanet* planet, int32_t exitValue);
    // Drops every order target and the path.
    virtual void ClearOrders(int32_t flag);
    virtual void ClearAutomation();
    // Turns a found path into queued single-tile moves.
    virtual void ApplyPath(const TilePath& path);

    // Reactions to meeting an object on the ship's tile.
    virtual void OnEnterStar(classStar* star);
    virtual void OnEnterPlanet(classPlanet* planet);
    virtual void OnEnterAnomaly(XRObject* anomaly);
    virtual void OnEnterResource(XRObject* resource);
    virtual void OnEnterAscensionCrystal(XRObject* crystal);
    virtual void OnReachRallyPoint(XRObject* rallyPoint);
    virtual void OnEnterAsteroidField(XRObject* field);
    virtual void OnEnterMiningBase(XRObject* base);

    // --- added for the galaxy's map objects, territory and encounters (StarShipFromGalaxy.cpp)
    // The ship's reaction to meeting another ship on its tile.
    virtual void CheckModuleRestrictionLaw(classStarShip* other);
    // Recomputes the hit points (maximum minus damage), stores and answers them.
    virtual int32_t UpdateHitPoints();
    bool IsOnTradeRoute() const { return bOnTradeRoute != 0; }
    bool CanConstructStarbase() const { return (abilityFlags & kShipAbilityConstructStarbase) != 0; }
    bool CanInvade() const { return (abilityFlags & (kShipAbilityTroops | kShipAbilitySpore)) != 0; }
    bool IsSporeShip() const { return (abilityFlags & kShipAbilitySpore) != 0; }
    classStarbase* GetStarbase() const { return pStarbase; }
    bool IsSpaceTruck() const { return (abilityFlags & kShipAbilitySpaceTruck) != 0; }
    // The industrial mining kind a space truck builds by default.
    int32_t GetDefaultTruckImprovement() const { return 4; }
    // Ends the ship's construction job (target cleared) and tells the map view.
    void CancelConstruction();
    // Whether the tile lies within the ship's supply range (tell: explain a refusal to the player).
    bool IsPositionInRange(int32_t column, int32_t row, int32_t tell) const;

    // --- the ships' own rules the map objects call, built with the ships
    bool IsMobileStarbase(bool includeTerrorStars) const;
    int32_t CanAffordStarbase(classResource* resource, CAscensionCrystal* crystal);
    classStarShip* BuildStarbase(int32_t kind, classResource* resource, CAscensionCrystal* crystal);
    classStarShip* ExecuteConstructOrder(classResource* resource, CAscensionCrystal* crystal);
    void SetAutoAttack();
    void UseSpaceTruck(CAsteroidField* field, int32_t improvement);
    void StartBaseUpgrade(CAsteroidFieldMiningBase* base);
    void SetMovesLeft(int32_t moves);
    void MoveToFreeNeighbourTile();
    void SetAIAssignment(int32_t assignment);
    int32_t CalcMaxHitPoints();
    bool IsAutomatic() const;
    void ExecuteAICommand(int32_t command);
    int32_t GetRangeMeasureTo(const classStarShip* fleet) const;
    void LoadFromBlock(MemBuffer& block);
    // --- saved games (StarShipFromSaves.cpp until the ship's own image is built)
    // Appends the ship's image as one length-prefixed chunk; answers its length (0: no image
    // could be written, which fails the save).
    uint32_t Save(MemBuffer& buffer) const;
    const classShipTypes* GetDesign() const;
    const char* GetStylePrefix() const;

    // State read and written by the map code.
    int32_t hitPoints = 0;
    int32_t damage = 0;
    int32_t maxHitPoints = 0;
    uint32_t abilityFlags = 0;
    int32_t fleetId = -1;
    int32_t attackTotal = 0;
    int32_t defenseTotal = 0;
    int32_t carriedPopulation = 0;
    int32_t roleCode = 0;
    int32_t constructionTargetId = -1;
    // The tile under which the ship stands in the sector map's tile lists.
    int32_t listedTileX = -1;
    int32_t listedTileY = -1;
    XRObject* orbitObject = nullptr;
    int32_t systemStarId = -1;
    classPlanet* orbitPlanet = nullptr;
    int32_t orbitSlot = -1;
    int32_t orbitExitValue = 0;
    TilePath path;
    TilePath queuedMoves;
    CAStarCalculator* pathFinder = nullptr;
    // The design's id, -1 none.
    int32_t nShipTypeID = -1;
    int32_t bAIMove = 0;
    int32_t nMaintenance = 0;
    // The turn the ship was destroyed on.
    int16_t nDestroyedTurn = 0;

    // Order targets, the home colony, the starbase record and the tile-reaction state the
    // galaxy's map objects and encounters read and write.
    classStarShip* pTargetShip = nullptr;
    classPlanet* pTargetPlanet = nullptr;
    XRObject* pTargetResource = nullptr;
    XRObject* pTargetAnomaly = nullptr;
    XRObject* pTargetAsteroidField = nullptr;
    XRObject* pTargetMiningBase = nullptr;
    XRObject* pTargetRallyPoint = nullptr;
    XRObject* pTargetCrystal = nullptr;
    classColony* pHomeColony = nullptr;
    XRObject* pTargetObject = nullptr;
    XRObject* pStarbaseSite = nullptr;
    classPlanet* pInvasionTarget = nullptr;
    XRObject* pDestinationCursor = nullptr;
    int32_t nMoveMode = 0;
    int32_t nStopFlags = 0;
    int32_t bOnTradeRoute = 0;
    classStarbase* pStarbase = nullptr;
    int32_t nMovesLeft = 0;
    int32_t nRange = 1;
    int32_t nAttackBonus = 0;
    int32_t nDefenseBonus = 0;
    int32_t nHitPointBonus = 0;
    int32_t nSpeedBonus = 0;
    int32_t nAttackPercentBonus = 0;
    int32_t bRelocated = 0;
    // In service: counts for military might and for computer-player missions.
    int32_t bCommissioned = 0;
    // --- record fields the colonies read and set when they launch a ship
    classShipTypes* pShipType = nullptr;
    int32_t nCreationYear = 2227;
    // The order mode the colony's build order gave the ship.
    int32_t nOrderMode = 0;
    // The ship is leaving its planet's orbit beside the planet.
    int32_t bLeavingPlanet = 0;
    int32_t nTargetId = -1;
    // The computer player's mission code, -1 none.
    int32_t aiAssignment = -1;
};

// Both ships exist, their owners differ and the first owner is at war with the second.
bool ShipsAtWar(const classStarShip* ship, const classStarShip* other);
